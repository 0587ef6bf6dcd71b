# Sources of src/platform. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Num.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Imaging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderItem.cpp
  # The imaging kit's file operations: decoders, JPEG writing, colour profiles, file comment, icons,
  # file types.
  ${CMAKE_CURRENT_LIST_DIR}/CodecSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TiffCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PngCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeneralDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileComment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileType.cpp
  # Form posts to the web server.
  ${CMAKE_CURRENT_LIST_DIR}/HTTPSocket.cpp
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
  # The form builder every window is made from, and the Qt dialog service.
  ${CMAKE_CURRENT_LIST_DIR}/Forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtDialogs.cpp
  # Font lists: choosing a stored font by its name.
  ${CMAKE_CURRENT_LIST_DIR}/FontRows.cpp
)

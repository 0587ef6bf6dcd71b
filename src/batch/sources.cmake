# Sources of src/batch. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OutputNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExifToolProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExifToolCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExifToolCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegMetadata.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmpPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExifLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExifThumbnail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetadataCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Thumbnails.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhotoOrientation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhotoWrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkImg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Markfld.cpp
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SelectWindowForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/iphotowinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/iphotowin.cpp
)

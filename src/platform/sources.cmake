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
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
  # The form builder every window is made from, and the Qt dialog service.
  ${CMAKE_CURRENT_LIST_DIR}/Forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtDialogs.cpp
)

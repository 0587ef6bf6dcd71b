# Sources of src/interactive. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/InterActiveWinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InterActiveWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InterActiveWinMark.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InterActiveWinPlacing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InterActiveWinPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InterActiveWinSetups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InterActiveWinStyle.cpp
)

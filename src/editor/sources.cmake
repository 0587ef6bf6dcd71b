# Sources of src/editor. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EditTextWinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditTextWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EXIFOverviewWinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EXIFOverviewWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarPopWinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarPopWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watermark.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watermarkBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watermarkFileDates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watermarkForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watermarkImageTabs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watermarkPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watermarkPopWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watermarkTextTabs.cpp
)

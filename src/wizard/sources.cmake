# Sources of src/wizard. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
  # The Simple Setup wizard: its form, its pages and handlers, loading and saving, the preview.
  ${CMAKE_CURRENT_LIST_DIR}/BasicModeWindowForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasicModeWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasicModeSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasicModePreview.cpp
)

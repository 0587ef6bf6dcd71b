# Sources of src/app. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FileTypes.cpp
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
)

# Sources of src/online. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RateMyAppModule.cpp
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
)

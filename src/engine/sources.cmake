# Sources of src/engine. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Tokens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Orientation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetadataReaders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaterVars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureOps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageWatermark.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Layers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Frame.cpp
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
)

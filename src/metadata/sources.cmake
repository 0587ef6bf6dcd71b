# Sources of src/metadata. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ExifTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IPTCpicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IPTCpictureFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetadataFile.cpp
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
)

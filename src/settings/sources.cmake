# Sources of src/settings. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Prefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SetupFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionsFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupDefaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavedSetups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GetFolderItemModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupportFolder.cpp
)

# Sources of src/app. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FileTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupportArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuLinks.cpp
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
  # Start-up and the application object.
  ${CMAKE_CURRENT_LIST_DIR}/AppEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  # The main window and its toolbar; the progress window.
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowLinks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Toolbar1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPwinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPwin.cpp
  # The menu bar and its commands; the help and about windows.
  ${CMAKE_CURRENT_LIST_DIR}/Menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpWinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpWinTopics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutWinForm.cpp
)

# The release stage of a build, shown in the version text: 1 alpha, 2 beta, 3 final.
set(INKVANE_STAGE_CODE 3 CACHE STRING "Release stage: 1 alpha, 2 beta, 3 final")
set(INKVANE_NON_RELEASE 0 CACHE STRING "Number of an alpha or beta build")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/AppEvents.cpp PROPERTIES COMPILE_DEFINITIONS
  "INKVANE_STAGE_CODE=${INKVANE_STAGE_CODE};INKVANE_NON_RELEASE=${INKVANE_NON_RELEASE}")

include(${CMAKE_SOURCE_DIR}/resources/resources.cmake)

# Sources of src/setupwindows: the options and saved-setup windows over src/settings.
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SavedSetupWinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavedSetupWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavedSetupLoadForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavedSetupLoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavedSetupSaveForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavedSetupSave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionsWindowForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionsWindow.cpp
)

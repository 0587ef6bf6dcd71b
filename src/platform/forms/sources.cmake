# Sources of src/platform/forms.
# Core files (no Qt Widgets): the dialog service's interface and icons.
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Icons.cpp
)
# Window files (Qt Widgets): the form builder every window is made from, and the Qt dialog service.
list(APPEND INKVANE_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtDialogs.cpp
  # Font lists: choosing a stored font by its name.
  ${CMAKE_CURRENT_LIST_DIR}/FontRows.cpp
  # Modal windows that wait a bounded while for the screen to show them.
  ${CMAKE_CURRENT_LIST_DIR}/ModalWait.cpp
  # Keeping windows wholly on the screen.
  ${CMAKE_CURRENT_LIST_DIR}/ScreenPlacement.cpp
  # The program's own pictures: button icons, logos, the sample image.
  ${CMAKE_CURRENT_LIST_DIR}/BundlePictures.cpp
)

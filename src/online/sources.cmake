# Sources of src/online. Paths relative to this file: ${CMAKE_CURRENT_LIST_DIR}/Name.cpp
# Core files (no Qt Widgets):
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RateMyAppModule.cpp
  # The web server's endpoints, the update flag file, the update request and its reply, the
  # feedback request.
  ${CMAKE_CURRENT_LIST_DIR}/OnlineServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoUpdateFlag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Feedback.cpp
)
# Window files (Qt Widgets):
list(APPEND INKVANE_UI_SOURCES
  # The start-up update prompt and the update window.
  ${CMAKE_CURRENT_LIST_DIR}/CheckUpdateWinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckUpdateWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateProjectWinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateProjectWin.cpp
  # The feedback form.
  ${CMAKE_CURRENT_LIST_DIR}/FeedbackWinForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeedbackWin.cpp
)

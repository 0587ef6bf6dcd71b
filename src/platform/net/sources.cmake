# Sources of src/platform/net (core, no Qt Widgets): the form-post client of the update check and
# the feedback form.
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/HTTPSocket.cpp
)

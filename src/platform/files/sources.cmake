# Sources of src/platform/files (core, no Qt Widgets): folder items, file types, the file comment,
# messages, numbers, and writing a file complete or not at all.
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Num.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SafeFile.cpp
  # A command-line run stopped by a signal: what it leaves behind.
  ${CMAKE_CURRENT_LIST_DIR}/Interruption.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileComment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileType.cpp
  # The date type's SQL date-time text.
  ${CMAKE_CURRENT_LIST_DIR}/SqlDateTime.cpp
)

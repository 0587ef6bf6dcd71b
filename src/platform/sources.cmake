# Sources of src/platform, one list per concern in each subfolder's sources.cmake:
#   imaging/  pictures, drawing, the codecs, colour profiles, imaging operations
#   files/    folder items, file types, the file comment, messages, numbers, the dictionary
#   forms/    the form builder, its widgets and texts, icons, the dialog service
#   net/      the form-post client
# imaging/, files/ and net/ never include forms/.
foreach(sub imaging files net forms)
  include(${CMAKE_CURRENT_LIST_DIR}/${sub}/sources.cmake)
endforeach()

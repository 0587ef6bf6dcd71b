# Sources of src/platform/imaging (core, no Qt Widgets): pictures, drawing and the imaging kit's
# file operations (decoders, JPEG writing, colour profiles).
list(APPEND INKVANE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Imaging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodecSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegSegments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TiffCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PngCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PsdCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeneralDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureCompleteness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorProfile.cpp
)

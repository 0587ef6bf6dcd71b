#pragma once
// What the JPEG reader and writer share: the pixel layout libjpeg-turbo reads and writes straight
// into the picture's rows, and the error manager that turns libjpeg's fatal errors into a jump back.
// Not for use outside the platform layer.
#include <QtGlobal>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace codec {

// libjpeg-turbo writes the picture's 32-bit pixels (0xAARRGGBB as a native integer) directly.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kNativeRgb32 = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kNativeRgb32 = JCS_EXT_XRGB;
#endif

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the
// setjmp of the routine running the libjpeg calls. Warnings are counted, never printed; the text of
// the first one is kept.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char firstWarning[JMSG_LENGTH_MAX];
};

inline void OnJpegError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// libjpeg asks for the text of the first warning only.
inline void OnJpegOutput(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    if (err->firstWarning[0] == '\0')
        (*cinfo->err->format_message)(cinfo, err->firstWarning);
}

inline void InitErrors(JpegErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.firstWarning[0] = '\0';
    err.pub.error_exit = OnJpegError;
    err.pub.output_message = OnJpegOutput;
}

} // namespace codec

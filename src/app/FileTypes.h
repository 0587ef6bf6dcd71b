#pragma once
// The seven file types the program registers at start-up. Everything else names them by their name
// texts; the "special/any" type is also fetched as an object through FileTypes::Any.
#include "platform/files/FileType.h"

namespace FileTypes {

inline FileTypePtr pAnytype;
inline FileTypePtr pImageJpeg;
inline FileTypePtr pImageGif;
inline FileTypePtr pImagePng;
inline FileTypePtr pSpecialFolder;
inline FileTypePtr pImageTiff;
inline FileTypePtr pAny;

// Creates and registers the seven types in order. Catches nothing.
void _Initialize();

// The "special/any" type; nothing before _Initialize.
FileTypePtr Any();

} // namespace FileTypes

// Start-up step that registers the program's file types.
void _InitFileTypes();

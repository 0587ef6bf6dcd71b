/*
 * Builds the program's file types from one table at start-up. _InitFileTypes calls _Initialize,
 * which makes one object per row, stores it in that row's global pointer, fills in its texts and
 * registers it.
 */
#include "app/FileTypes.h"

namespace FileTypes {

namespace {

// One row of kTypes: where the new type is stored, and its four texts. Extensions are separated by
// ';', and only the two special types have none.
struct Registration {
    FileTypePtr* member;
    const char* name;
    const char* extensions;
    const char* macType;
    const char* macCreator;
};

// In the order of registration. Mac codes are kept as data only: Linux has no such codes.
const Registration kTypes[] = {
    {&pAnytype, "anytype", "*.*", "????", "????"},
    {&pImageJpeg, "image/jpeg", ".jpg;.jfif;.jpe;.jpeg", "JPEG", "prvw"},
    {&pImageGif, "image/gif", ".gif", "GIFf", "prvw"},
    {&pImagePng, "image/png", ".png", "PNGf", "prvw"},
    {&pSpecialFolder, "special/folder", "", "fold", "MACS"},
    {&pImageTiff, "image/tiff", ".jfx;.tif;.tiff", "TIFF", "????"},
    {&pAny, "special/any", "", "????", "????"},
};

} // namespace

// Each call makes new objects and overwrites all seven pointers, so the globals and Any hold only
// the types of the last call.
void _Initialize()
{
    for (const Registration& r : kTypes) {
        FileTypePtr type = FileType::Make();
        *r.member = type;
        type->Name = QString::fromLatin1(r.name);
        type->Extensions = QString::fromLatin1(r.extensions);
        type->MacType = QString::fromLatin1(r.macType);
        type->MacCreator = QString::fromLatin1(r.macCreator);
        type->ToString();   // registers it
    }
}

FileTypePtr Any()
{
    return pAny;
}

} // namespace FileTypes

void _InitFileTypes()
{
    FileTypes::_Initialize();
}

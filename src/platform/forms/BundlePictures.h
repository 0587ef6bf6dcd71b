#pragma once
// The program's own pictures: button icons, logos and the sample image. Each accessor reads its
// file the first time a window asks for it and keeps the picture for the rest of the run, so every
// window showing it shares one picture. A file that is missing or unreadable gives nothing and is
// looked for again on the next request.
#include "platform/imaging/Picture.h"

#include <QString>

namespace BundlePictures {
// Where the files are looked for: the pictures built into the program, unless a test points
// elsewhere.
inline QString Folder = QStringLiteral(":/pictures");
// Forgets every kept picture (tests start from nothing).
void ForgetAll();
} // namespace BundlePictures

PicturePtr IKVimageonimage();
PicturePtr IKVLogo2();
PicturePtr newupPict1();
PicturePtr newrightPict1();
PicturePtr newdownPict1();
PicturePtr newleftPict1();
PicturePtr TLPict1();
PicturePtr TMPict1();
PicturePtr TRPict1();
PicturePtr MLPict1();
PicturePtr MMPict1();
PicturePtr MRPict1();
PicturePtr BLPict1();
PicturePtr BMPict1();
PicturePtr BRPict1();
PicturePtr IKV_MainButton();
PicturePtr BarAdvanced1();
PicturePtr BarFolder1();
PicturePtr BarHelp1();
PicturePtr BarSave1();
PicturePtr BarPictures1();
PicturePtr BarPage1();
PicturePtr iPhoto_import();

/*
 * Loads the program's bundled pictures on demand. Each accessor names a slot and a file; Load
 * registers the linked-in resources on its first call, then reads the file under
 * BundlePictures::Folder only while the slot is empty, and keeps what it read. A picture with an
 * alpha channel gets a grey mask built from it. ForgetAll empties every slot, so the next request
 * reads from the folder as it stands then.
 */
#include "platform/forms/BundlePictures.h"

#include <QImage>
#include <array>

// The pictures are linked into a static library; without this the linker may leave them out.
// (Q_INIT_RESOURCE must stand outside any namespace.)
static void RegisterPictures()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

// One kept picture per accessor, in the accessors' order.
enum Slot {
    kImageOnImage,
    kLogo,
    kUp,
    kRight,
    kDown,
    kLeft,
    kTL,
    kTM,
    kTR,
    kML,
    kMM,
    kMR,
    kBL,
    kBM,
    kBR,
    kMainButton,
    kAdvanced,
    kFolder,
    kHelp,
    kSave,
    kPictures,
    kPage,
    kImport,
    kSlotCount
};

// A function-local static, so the slots exist on the first accessor call whatever order other
// statics are set up in; every slot starts empty.
std::array<PicturePtr, kSlotCount>& Kept()
{
    static std::array<PicturePtr, kSlotCount> kept;
    return kept;
}

// See-through parts of a PNG become the picture's mask (white lets through), so icons keep their
// shape wherever they are shown.
PicturePtr FromFile(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return nullptr;
    PicturePtr picture = Picture::FromImage(image);
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_ARGB32);
        QImage levels(alpha.size(), QImage::Format_RGB32);
        for (int y = 0; y < alpha.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(levels.scanLine(y));
            for (int x = 0; x < alpha.width(); ++x) {
                // Opacity turned into brightness: alpha 0 (see-through) gives 255, white; an
                // opaque pixel gives 0; alpha 64 gives 191.
                const int level = 255 - qAlpha(in[x]);
                out[x] = qRgb(level, level, level);
            }
        }
        picture->SetMask(Picture::FromImage(levels));
    }
    return picture;
}

PicturePtr Load(Slot slot, const char* file)
{
    // A static set by a lambda runs the registration exactly once, on the first load, even when
    // several threads load at once.
    static const bool registered = [] {
        RegisterPictures();
        return true;
    }();
    (void)registered;
    // A reference into the slot, so the assignment fills the cache; a null result leaves the slot
    // empty and the next call tries the file again.
    PicturePtr& kept = Kept()[slot];
    if (!kept)
        kept = FromFile(BundlePictures::Folder + QLatin1Char('/') + QLatin1String(file));
    return kept;
}

} // namespace

namespace BundlePictures {
void ForgetAll()
{
    Kept().fill(nullptr);
}
} // namespace BundlePictures

PicturePtr IKVimageonimage() { return Load(kImageOnImage, "IKVimageonimage.jpg"); }
PicturePtr IKVLogo2() { return Load(kLogo, "IKVLogo.png"); }
PicturePtr newupPict1() { return Load(kUp, "newupPict.png"); }
PicturePtr newrightPict1() { return Load(kRight, "newrightPict.png"); }
PicturePtr newdownPict1() { return Load(kDown, "newdownPict.png"); }
PicturePtr newleftPict1() { return Load(kLeft, "newleftPict.png"); }
PicturePtr TLPict1() { return Load(kTL, "TLPict.png"); }
PicturePtr TMPict1() { return Load(kTM, "TMPict.png"); }
PicturePtr TRPict1() { return Load(kTR, "TRPict.png"); }
PicturePtr MLPict1() { return Load(kML, "MLPict.png"); }
PicturePtr MMPict1() { return Load(kMM, "MMPict.png"); }
PicturePtr MRPict1() { return Load(kMR, "MRPict.png"); }
PicturePtr BLPict1() { return Load(kBL, "BLPict.png"); }
PicturePtr BMPict1() { return Load(kBM, "BMPict.png"); }
PicturePtr BRPict1() { return Load(kBR, "BRPict.png"); }
PicturePtr IKV_MainButton() { return Load(kMainButton, "IKV_MainButton.png"); }
PicturePtr BarAdvanced1() { return Load(kAdvanced, "advanced.png"); }
PicturePtr BarFolder1() { return Load(kFolder, "folder.png"); }
PicturePtr BarHelp1() { return Load(kHelp, "help.png"); }
PicturePtr BarSave1() { return Load(kSave, "save.png"); }
PicturePtr BarPictures1() { return Load(kPictures, "pictures.png"); }
PicturePtr BarPage1() { return Load(kPage, "page.png"); }
PicturePtr iPhoto_import() { return Load(kImport, "iPhoto_import.png"); }

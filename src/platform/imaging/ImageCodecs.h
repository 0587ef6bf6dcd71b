#pragma once
// The imaging kit's file operations: decoding every input format the program accepts, writing JPEG
// files with quality, resolution and colour profile. The file comment is in platform/files/FileComment.h.
//
// A file's transparency (PNG, TIFF, GIF, WebP alpha) becomes the picture's mask, so that a logo
// keeps its shape; a photo is flattened onto white by the flow that marks it.
// Decoders give a picture or nothing, never a failure: a missing file, a folder, a file of another
// format, a damaged file that cannot be read and a picture too large for memory all give nothing.
// They do not turn a picture by its EXIF orientation; the renderer turns by WaterVars::WRotation.
// A decoded picture carries the resolution its file states (HorizontalResolution), 72 dpi when the
// file states none.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

// ---- Decoders --------------------------------------------------------------------------------

// JPEG through libjpeg-turbo; CMYK and YCCK files become RGB. With `allowDamaged` a file whose data
// breaks off or goes wrong after decoding began gives what could be decoded (the rest white);
// without it such a file gives nothing. Recoverable corruption that the decoder itself passes over
// (a file that ends early, stray bytes) decodes either way.
PicturePtr OpenAsJPEGMBS(const FolderItemPtr& file, bool allowDamaged = true);
// The same picture turned a quarter as it is decoded (`turn` as Rotate90MBS for 1, Rotate270MBS for
// 3), pixel for pixel what the turn of the decoded picture gives, without a second picture; `turned`
// tells whether it was. A file that could not be decoded whole, or that is no plain JPEG, is
// decoded as OpenAsJPEGMBS decodes it, unturned.
PicturePtr OpenAsJPEGTurnedMBS(const FolderItemPtr& file, bool allowDamaged, int32_t turn, bool* turned);
// Why the picture the last OpenAsJPEGMBS or CIImageMBS::RenderPicture of this thread gave is
// damaged (libjpeg's text: "Corrupt JPEG data: premature end of data segment"; for a BMP or GIF cut
// short, that its file ends before its picture data does); empty when it is whole or nothing was
// given.
QString LastDecodeDamage();

// Why the last CIImageMBS::RenderPicture, PictureOpen or OpenAsPSD of this thread gave nothing for
// a file of a format the kit knows but does not read as it stands ("a Photoshop large document
// (PSB) is not read"); empty when it gave a picture or cannot tell.
QString LastDecodeRefusal();

// What the TIFF reader gives: the picture (nothing with `headerOnly` or when the pixels cannot be
// read) and the first image's pixel size.
struct TiffPictureMBS {
    PicturePtr Pict;
    int32_t Width = 0;
    int32_t Height = 0;
};
using TiffPictureMBSPtr = std::shared_ptr<TiffPictureMBS>;

// The first image of a TIFF file through libtiff (any bit depth, strips or tiles, palette, grey,
// CMYK, alpha kept as the picture's mask); nothing when the file is no TIFF.
TiffPictureMBSPtr OpenAsTiffMBS(const FolderItemPtr& file, bool headerOnly = false);

struct PNGPictureMBS {
    PicturePtr Pict;
    int32_t Width = 0;
    int32_t Height = 0;
};
using PNGPictureMBSPtr = std::shared_ptr<PNGPictureMBS>;

// A PNG file through libpng, alpha kept as the picture's mask. `gamma` 0 applies no gamma correction;
// a positive value is the display gamma the file's own gamma is corrected to. Without
// `allowDamaged` a checksum error or a file that ends early gives nothing; with it the rows that
// could be read are kept. A file that breaks off after its last row (in its end chunk) holds the
// whole picture, and gives it either way.
PNGPictureMBSPtr OpenAsPNGMBS(const FolderItemPtr& file, float gamma = 0.0f, bool allowDamaged = false);

// A Photoshop file's flattened picture, the one a file saved with "Maximize compatibility" ends
// with: RGB, grey or CMYK, 8 or 16 bits a channel, raw or RLE; the channels beyond the colours
// (alpha, spot colours) are left out, and the resolution is the file's. Nothing for any other file.
// A Photoshop file that holds no flattened picture, a large document (PSB), another colour mode or
// depth, ZIP-compressed picture data, a damaged file or one cut short give nothing, with
// LastDecodeRefusal saying why.
PicturePtr OpenAsPSD(const FolderItemPtr& file);

// The general decoder: camera raw through LibRaw (developed with the camera's white balance into
// sRGB, stood upright as the raw file says), a Photoshop file as OpenAsPSD reads it, every other
// format Qt's image readers know (GIF, BMP, WebP, ...). A BMP or GIF cut short gives the rows it holds (LastDecodeDamage says so).
class CIImageMBS {
public:
    explicit CIImageMBS(const FolderItemPtr& file);
    // The image at its own pixel size (a width and height of 0) or scaled to the given size;
    // nothing when the file could not be decoded. The renderer flag is accepted and has no effect.
    PicturePtr RenderPicture(int32_t width = 0, int32_t height = 0, bool useSoftwareRenderer = false);
    // The last picture given was developed from camera-raw data, and so stands upright already.
    bool DevelopedFromRaw() const { return m_developed; }

private:
    FolderItemPtr m_file;
    bool m_developed = false;
};

// The framework's own picture opener (Picture.Open, FolderItem.OpenAsPicture): the formats of Qt's
// image readers, with JPEG decoded by libjpeg-turbo for speed, PNG by the kit's own reader (as
// OpenAsPNGMBS without damage) and a Photoshop file as OpenAsPSD reads it. Neither camera raw nor
// the general decoder: a raw file gives nothing here.
PicturePtr PictureOpen(const FolderItemPtr& file);

// The pixel size a picture file's header states, read without decoding the picture; invalid when
// the header does not tell, and for anything but a regular file (opening a pipe could wait for ever).
QSize PictureSizeOnFile(const FolderItemPtr& file);

// The most memory one decoded picture may take: a third of half the physical memory, since marking
// a photo holds up to three pictures of its size. A larger picture decodes to nothing.
qint64 LargestPictureBytes();

// QuickTime does not exist on this platform.
inline bool QuickTimePresentMBS() { return false; }

// Resolution of a picture in dots per inch, rounded to whole dots (kept in the picture's image).
int32_t HorizontalResolution(const PicturePtr& picture);
int32_t VerticalResolution(const PicturePtr& picture);
// Sets it; a value that is not positive counts as 72.
void SetResolution(const PicturePtr& picture, double horizontal, double vertical);

// ---- JPEG writing ----------------------------------------------------------------------------

// One JPEG export. Set the properties, then Export writes the whole file. A picture with alpha or
// a mask is composited onto white first. The file is written under a temporary name and renamed
// into place only when complete: a failed export leaves no new file, and an older file of that
// name stays as it was.
class JPEGExporterMBS {
public:
    double VerticalResolution = 72;
    double HorizontalResolution = 72;
    // 1 dots per inch, 2 dots per centimetre (converted); the file always states dots per inch.
    int32_t ResolutionUnit = 1;
    FolderItemPtr File;
    PicturePtr Picture;
    // 0-100; values outside are clamped.
    int32_t Quality = 75;
    // The file holds the picture turned this many quarter turns counter-clockwise (0 to 3), then
    // mirrored when asked: the pixels TurnAndMirrorMBS gives. The rows of a picture that
    // TurnsAsEncoded are turned as they are encoded, so no turned picture is made.
    int32_t Quarters = 0;
    bool Mirror = false;

    // Whether the rows of `picture` are turned as they are encoded: a plain picture, 32-bit RGB
    // without a mask. Any other is turned first, its mask with it.
    static bool TurnsAsEncoded(const ::Picture& picture);

    // True when the file was written; otherwise ErrorMessage says why.
    bool Export();
    // The same file's bytes, kept in memory (File is not used); empty when ErrorMessage says why.
    QByteArray ExportToBytes();
    QString ErrorMessage;
};

// Writes `picture` as a JPEG file of the given quality at 72 dpi; true when written.
bool SaveAsJPEGMBS(const FolderItemPtr& file, const PicturePtr& picture, int32_t quality);

// ---- Colour profiles -------------------------------------------------------------------------

class ColorSyncProfileMBS;
using ColorSyncProfileMBSPtr = std::shared_ptr<ColorSyncProfileMBS>;

// An ICC profile that lcms2 accepts.
class ColorSyncProfileMBS {
public:
    // Nothing when lcms2 cannot read the bytes as a profile.
    static ColorSyncProfileMBSPtr FromData(const QByteArray& data);

    // The profile's bytes exactly as the file held them.
    const QByteArray& Data() const { return m_data; }
    // The colour space signature as four characters: "RGB ", "CMYK", "GRAY", ...
    QString ColorSpace() const { return m_colorSpace; }
    bool IsRGB() const { return m_colorSpace == QLatin1String("RGB "); }
    // The profile's description ("sRGB built-in"); empty when it has none.
    QString Name() const { return m_name; }

private:
    QByteArray m_data;
    QString m_colorSpace;
    QString m_name;
};

// The colour state of an image file: bit 1 set when the kit can read the file as an image, bit 2
// when it also holds a valid colour profile. 3 means a readable image with a profile; 0 nothing.
enum : int32_t { kColorSyncImageReadable = 1, kColorSyncImageHasProfile = 2 };
int32_t ColorSyncValidImageMBS(const FolderItemPtr& file);

// The file's colour profile (JPEG APP2, TIFF, PNG iCCP); `index` 1 is the only one a file holds.
// Nothing when there is none or it is not valid.
ColorSyncProfileMBSPtr ColorSyncGetImageProfileMBS(const FolderItemPtr& file, int32_t index = 1);

// What ColorSyncValidImageMBS and ColorSyncGetImageProfileMBS tell of a file together, read once:
// the valid profile of a file the kit reads as an image, and why a profile the file holds in its
// place could not be read.
struct ImageColorProfile {
    ColorSyncProfileMBSPtr profile;
    // "it could not be read": lcms2 refuses it, or the parts of a JPEG's profile do not join as
    // libjpeg joins them. Empty when the file holds none, holds one that reads, or is no image.
    QString unreadable;
};
ImageColorProfile ReadImageColorProfile(const FolderItemPtr& file);

// Writes the JPEG `source` to `target` (the same file for an in-place embed) with `profile` in its
// APP2 segments; the compressed picture is copied byte for byte. An existing profile stays unless
// `replace`. Only an RGB profile is embedded (a CMYK or grey one would make the RGB picture display
// wrongly). True when the target was written; a failure leaves the target as it was.
bool ColorSyncEmbedImageMBS(const FolderItemPtr& source, const FolderItemPtr& target, bool replace,
                            const ColorSyncProfileMBSPtr& profile);
// The same for a JPEG file's bytes in memory: the new bytes, empty when nothing could be embedded.
// `why` (when given) then gets the reason, as a line tells it of the profile: "it is a profile for
// CMYK pixels, the output's are RGB".
QByteArray ColorSyncEmbedInJpeg(const QByteArray& jpeg, bool replace, const ColorSyncProfileMBSPtr& profile,
                                QString* why = nullptr);

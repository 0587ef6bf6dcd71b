#pragma once
// Pieces shared by the decoders and writers of ImageCodecs (not for use outside the platform layer).
#include "platform/files/FolderItem.h"
#include "platform/imaging/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdio>

namespace codec {

// Opens a regular file for reading: nothing for a missing file, a folder, a pipe or a device
// (opening a pipe could wait for ever). Closes on destruction unless released.
class InputFile {
public:
    explicit InputFile(const FolderItemPtr& file);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // A stdio stream over the descriptor (which the stream then owns).
    FILE* Stream();
    // Gives up ownership of the descriptor.
    int Release();
    const QString& Path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    FILE* m_stream = nullptr;
};

// True when a picture of this size can be held: both sides positive, fewer than 2^31 pixels, and
// within the share of memory a single picture may take (a third of half the physical memory).
bool FitsInMemory(qint64 width, qint64 height, int bytesPerPixel = 4);

// The most memory one picture may take.
qint64 MaxPictureBytes();

// A new image, or a null one when the size does not fit in memory or cannot be allocated.
QImage NewImage(int width, int height, QImage::Format format);
// A deep copy of `image` made the same way, with its resolution; null when it cannot be held.
QImage CopyImage(const QImage& image);

// Stores a resolution in dots per inch in the image; a value that is not positive counts as 72.
void SetDpi(QImage& image, double xdpi, double ydpi);

// Rows [fromRow, toRow) of a w x h picture of 32-bit pixels, given at `rows` (row fromRow first,
// `rowsStride` pixels apart), put where a quarter turn of the picture takes them in `turned` (h x w):
// counter-clockwise, or clockwise. The same pixels as Rotate90MBS and Rotate270MBS give.
void TurnRowsInto(const QRgb* rows, qsizetype rowsStride, QImage& turned, int w, int h, int fromRow, int toRow,
                  bool clockwise);

// Rows [fromRow, toRow) of `image` (32-bit pixels) turned `quarters` quarter turns counter-clockwise
// (0 to 3) and then mirrored when asked, written at `out`, `outStride` pixels apart: the same pixels
// as those rows of Rotate90MBS, Rotate180MBS or Rotate270MBS and MirrorMBS give, without the moved
// picture. The rows are written into the cache: a few of them are read back at once.
void MovedRows(const QImage& image, int quarters, bool mirror, int fromRow, int toRow, QRgb* out,
               qsizetype outStride);

// Makes a picture of a decoded image; nothing when that fails (out of memory).
PicturePtr ToPicture(QImage&& image);

// The first `count` bytes of the file (fewer when it is shorter); empty when it cannot be read.
QByteArray Head(const FolderItemPtr& file, int count);

// Why the picture the last decoder of this thread gave is damaged (ImageCodecs' LastDecodeDamage);
// each decoder sets it, empty for a whole picture.
void SetLastDamage(const QString& why);

// Why the last decoder of this thread that can tell gave nothing for a file of its own format
// (ImageCodecs' LastDecodeRefusal); empty when it gave a picture.
void SetLastRefusal(const QString& why);

// File signatures. A JPEG is what libjpeg takes for one: a file that starts with the start-of-image
// marker, FF D8, whatever follows it (stray bytes before the first segment, which the decoder
// passes over, as it reads the picture all the same).
bool LooksLikeJpeg(const QByteArray& head);
bool LooksLikePng(const QByteArray& head);
bool LooksLikeTiff(const QByteArray& head);
bool LooksLikePsd(const QByteArray& head);

// The pixel size a Photoshop file's header states (its first 26 bytes); invalid when it is none.
QSize PsdSize(const QByteArray& head);

// CMYK stored inverted, as Adobe's applications store it (255 is no ink, 0 full ink), to RGB.
inline QRgb InvertedCmykToRgb(int c, int m, int y, int k)
{
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// The ICC profile a file holds in its own format's place; empty when none. For a JPEG, `held` (when
// given) tells whether it holds profile segments at all, whether or not they join into a profile.
QByteArray JpegIccProfile(const FolderItemPtr& file, bool* held = nullptr);
QByteArray TiffIccProfile(const FolderItemPtr& file);
QByteArray PngIccProfile(const FolderItemPtr& file);
QByteArray PsdIccProfile(const FolderItemPtr& file);

// Resolution stated by an EXIF block (APP1 payload after "Exif\0\0", a TIFF header and IFD0):
// XResolution/YResolution in dots per inch after the unit. False when it states none.
bool ExifResolution(const unsigned char* data, size_t size, double* xdpi, double* ydpi);

} // namespace codec

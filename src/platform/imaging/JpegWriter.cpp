// JPEG writing with libjpeg-turbo, straight from the picture's 32-bit rows; photo-sized pictures are
// encoded in bands on several threads.
#include "platform/files/Errors.h"
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/JpegSupport.h"
#include "platform/files/SafeFile.h"

#include <QPainter>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <jerror.h>

using namespace codec;

namespace {

// ---- Writing -------------------------------------------------------------------------------

struct JpegEncode {
    jpeg_compress_struct cinfo {};
    JpegErrorManager err {};
    jpeg_destination_mgr dest {};
    bool created = false;
    // Takes each full buffer; false stops the encoding as a failed write.
    std::function<bool(const char*, qint64)> out;
    std::vector<JOCTET> buffer = std::vector<JOCTET>(1 << 16);

    ~JpegEncode()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
    }
};

void InitDestination(j_compress_ptr cinfo)
{
    auto* e = static_cast<JpegEncode*>(cinfo->client_data);
    e->dest.next_output_byte = e->buffer.data();
    e->dest.free_in_buffer = e->buffer.size();
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    auto* e = static_cast<JpegEncode*>(cinfo->client_data);
    const auto size = static_cast<qint64>(e->buffer.size());
    if (!e->out(reinterpret_cast<const char*>(e->buffer.data()), size))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    e->dest.next_output_byte = e->buffer.data();
    e->dest.free_in_buffer = e->buffer.size();
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    auto* e = static_cast<JpegEncode*>(cinfo->client_data);
    const auto size = static_cast<qint64>(e->buffer.size() - e->dest.free_in_buffer);
    if (size > 0 && !e->out(reinterpret_cast<const char*>(e->buffer.data()), size))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

// The density as the JFIF header states it: whole dots per inch from 1 to 65535.
UINT16 DensityDpi(double value, int32_t unit)
{
    if (!std::isfinite(value) || value <= 0)
        return 72;
    if (unit == 2)
        value *= 2.54;
    return static_cast<UINT16>(std::clamp(std::lround(value), 1L, 65535L));
}

// The rows the encoder reads: the picture's own, or those of the picture turned and mirrored, made
// a few at a time in a strip of each encoder's that stays in the cache.
struct PixelRows {
    QImage image;        // 32-bit RGB
    int quarters = 0;    // quarter turns counter-clockwise, 0 to 3
    bool mirror = false;

    bool Moves() const { return quarters != 0 || mirror; }
    int Width() const { return quarters % 2 ? image.height() : image.width(); }
    int Height() const { return quarters % 2 ? image.width() : image.height(); }
};

// Rows read at once: as libjpeg takes them from a picture, and, where they are turned, enough of
// them that each pixel row of the picture read gives whole cache lines.
constexpr int kBatch = 16;
constexpr int kMovedBatch = 32;

// Encodes rows [top, top + height) of `pixels`; `strip` holds kMovedBatch of them where they move.
bool RunEncode(JpegEncode& e, const PixelRows& pixels, int top, int height, QRgb* strip, int quality, UINT16 xdpi,
               UINT16 ydpi, unsigned int restartInterval)
{
    if (setjmp(e.err.jump))
        return false;
    const int width = pixels.Width();
    e.cinfo.dest = &e.dest;
    e.cinfo.image_width = static_cast<JDIMENSION>(width);
    e.cinfo.image_height = static_cast<JDIMENSION>(height);
    e.cinfo.input_components = 4;
    e.cinfo.in_color_space = kNativeRgb32;
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    e.cinfo.write_JFIF_header = TRUE;
    e.cinfo.density_unit = 1;
    e.cinfo.X_density = xdpi;
    e.cinfo.Y_density = ydpi;
    e.cinfo.restart_interval = restartInterval;
    jpeg_start_compress(&e.cinfo, TRUE);

    const uchar* const bits = pixels.image.constBits();
    const qsizetype stride = pixels.image.bytesPerLine();
    const bool moves = pixels.Moves();
    JSAMPROW rows[std::max(kBatch, kMovedBatch)];
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        const int y = static_cast<int>(e.cinfo.next_scanline);
        const int n = std::min(moves ? kMovedBatch : kBatch, height - y);
        if (moves) {
            codec::MovedRows(pixels.image, pixels.quarters, pixels.mirror, top + y, top + y + n, strip, width);
            for (int i = 0; i < n; ++i)
                rows[i] = reinterpret_cast<JSAMPROW>(strip + qsizetype(i) * width);
        } else {
            for (int i = 0; i < n; ++i)
                rows[i] = const_cast<JSAMPLE*>(bits + (top + y + i) * stride);
        }
        jpeg_write_scanlines(&e.cinfo, rows, static_cast<JDIMENSION>(n));
    }
    jpeg_finish_compress(&e.cinfo);
    return true;
}

// The pixels to write: the picture's own rows when they are plain 32-bit RGB without a mask (no
// copy), else the picture composited onto white.
QImage ExportImage(const Picture& picture)
{
    const QImage& source = picture.Image();
    if (!picture.HasMask() && source.format() == QImage::Format_RGB32)
        return source;
    QImage flat = codec::NewImage(source.width(), source.height(), QImage::Format_RGB32);
    if (flat.isNull())
        return {};
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, source);
    }
    if (!picture.HasMask())
        return flat;
    // A white picture beneath, the mask's levels deciding how much of the picture covers it.
    auto white = Picture::Make(source.width(), source.height());
    auto masked = Picture::FromImage(std::move(flat));
    masked->SetMask(const_cast<Picture&>(picture).Mask(false));
    white->Graphics().DrawPicture(*masked, 0, 0);
    return white->Image();
}

// Encodes the exporter's picture, handing the bytes to `out` as they come. False with the reason.
// An encoder's output that collects the bytes in memory; it fails when memory runs out.
std::function<bool(const char*, qint64)> AppendingTo(QByteArray& bytes)
{
    return [&bytes](const char* data, qint64 size) {
        try {
            bytes.append(data, size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    };
}

// Encodes rows [top, top + height) of `pixels` as a file of their own through `out`. False when the
// encoder or `out` failed.
bool EncodeRows(const PixelRows& pixels, int top, int height, int quality, UINT16 xdpi, UINT16 ydpi,
                unsigned int restartInterval, const std::function<bool(const char*, qint64)>& out)
{
    std::unique_ptr<QRgb[]> strip;
    if (pixels.Moves()) {
        strip.reset(new (std::nothrow) QRgb[size_t(pixels.Width()) * kMovedBatch]);
        if (!strip)
            return false;
    }
    auto e = std::make_unique<JpegEncode>();
    InitErrors(e->err);
    e->cinfo.err = &e->err.pub;
    jpeg_create_compress(&e->cinfo);
    e->created = true;
    e->cinfo.client_data = e.get();
    e->out = out;
    e->dest.init_destination = InitDestination;
    e->dest.empty_output_buffer = EmptyOutputBuffer;
    e->dest.term_destination = TermDestination;
    return RunEncode(*e, pixels, top, height, strip.get(), quality, xdpi, ydpi, restartInterval);
}

// ---- Large pictures in bands -------------------------------------------------------------------
//
// A photo-sized picture is encoded in horizontal bands, on several threads at once where there are
// several cores. Each band is a whole number of MCU rows, encoded on its own with the restart
// interval set to one band's MCUs; the bands' compressed data then follow one another behind the
// first band's headers, separated by restart markers. That is exactly the file one encoder writes
// with that restart interval: a restart resets what the entropy coder carries over, and nothing
// else crosses a band's edge. The bands follow from the picture's size alone, never from the
// machine: a machine with one core writes the same restart markers with one encoder, so the same
// picture gives the same bytes everywhere.

constexpr qint64 kBandedPixels = 2000000;
constexpr int kBands = 16;
constexpr unsigned int kLongestInterval = 65535;

// The MCU's size in pixels for the encoder's defaults.
QSize McuSize()
{
    jpeg_compress_struct cinfo {};
    JpegErrorManager err {};
    InitErrors(err);
    cinfo.err = &err.pub;
    jpeg_create_compress(&cinfo);
    cinfo.input_components = 4;
    cinfo.in_color_space = kNativeRgb32;
    jpeg_set_defaults(&cinfo);
    int h = 1, v = 1;
    for (int i = 0; i < cinfo.num_components; ++i) {
        h = std::max(h, cinfo.comp_info[i].h_samp_factor);
        v = std::max(v, cinfo.comp_info[i].v_samp_factor);
    }
    jpeg_destroy_compress(&cinfo);
    return {h * DCTSIZE, v * DCTSIZE};
}

// How a picture is cut into bands: the pixel rows of each (the last may be shorter), how many, and
// the restart interval in MCUs.
struct Bands {
    int rows = 0;
    int count = 0;
    unsigned int interval = 0;
};

// The bands of a photo-sized picture; none for a smaller one, which is written in one piece
// without restart markers.
std::optional<Bands> BandsOf(int width, int height)
{
    if (qint64(width) * height < kBandedPixels)
        return std::nullopt;
    const QSize mcu = McuSize();
    const qint64 mcusPerRow = (width + mcu.width() - 1) / mcu.width();
    const int mcuRows = (height + mcu.height() - 1) / mcu.height();
    const int rowsPerBand =
        static_cast<int>(std::min<qint64>((mcuRows + kBands - 1) / kBands, kLongestInterval / mcusPerRow));
    if (rowsPerBand < 1)
        return std::nullopt;
    const int count = (mcuRows + rowsPerBand - 1) / rowsPerBand;
    if (count < 2)
        return std::nullopt;
    return Bands{rowsPerBand * mcu.height(), count, static_cast<unsigned int>(mcusPerRow * rowsPerBand)};
}

// A marker segment's place in a JPEG file's header: its offset and its whole length.
struct Segment {
    qsizetype at = -1;
    qsizetype size = 0;
};

// The segment of `marker` among the headers in front of the compressed data, and where that data
// starts (just after the start-of-scan segment); nothing when the bytes are not such a file.
bool FindHeaders(const QByteArray& bytes, uchar marker, Segment* found, qsizetype* dataStart)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype pos = 2;
    while (pos + 4 <= n && b[pos] == 0xFF) {
        const qsizetype length = qFromBigEndian<quint16>(b + pos + 2);
        if (b[pos + 1] == marker)
            *found = {pos, 2 + length};
        if (b[pos + 1] == 0xDA) {
            *dataStart = pos + 2 + length;
            return found->at >= 0 && *dataStart <= n - 2;
        }
        pos += 2 + length;
    }
    return false;
}

// The picture in `bands` on `threads` threads, joined; empty when anything failed.
QByteArray EncodeInBands(const PixelRows& pixels, const Bands& cut, int threads, int quality, UINT16 xdpi, UINT16 ydpi)
{
    const int bands = cut.count;
    const unsigned int interval = cut.interval;
    std::vector<QByteArray> encoded(static_cast<size_t>(bands));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        for (int band = next++; band < bands && !failed; band = next++) {
            const int top = band * cut.rows;
            const int height = std::min(cut.rows, pixels.Height() - top);
            QByteArray& bytes = encoded[static_cast<size_t>(band)];
            try {
                if (!EncodeRows(pixels, top, height, quality, xdpi, ydpi, interval, AppendingTo(bytes)))
                    failed = true;
            } catch (...) {
                // Out of memory on a helper thread: the picture is written in one piece instead.
                failed = true;
            }
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (int i = 1; i < std::min(threads, bands); ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than hoped for; the ones there are do the work.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failed)
        return {};

    // The first band's headers, stating the whole height, then every band's data.
    QByteArray joined = encoded[0];
    Segment frame;
    qsizetype dataStart = 0;
    if (!FindHeaders(joined, 0xC0, &frame, &dataStart) || frame.size < 9)
        return {};
    qToBigEndian<quint16>(static_cast<quint16>(pixels.Height()), joined.data() + frame.at + 5);
    joined.truncate(joined.size() - 2);   // its end-of-image marker
    for (int band = 1; band < bands; ++band) {
        const QByteArray& bytes = encoded[static_cast<size_t>(band)];
        Segment unused;
        qsizetype start = 0;
        if (!FindHeaders(bytes, 0xDA, &unused, &start))
            return {};
        joined += char(0xFF);
        joined += char(0xD0 + (band - 1) % 8);
        joined.append(bytes.constData() + start, bytes.size() - start - 2);
    }
    joined += char(0xFF);
    joined += char(0xD9);
    return joined;
}

// The picture as the exporter writes it: a plain picture is turned and mirrored as it is encoded;
// any other is turned and mirrored first, its mask with it, and then made plain.
PixelRows PixelsToWrite(const JPEGExporterMBS& exporter)
{
    PicturePtr picture = exporter.Picture;
    PixelRows pixels;
    pixels.quarters = exporter.Quarters & 3;
    pixels.mirror = exporter.Mirror;
    if (pixels.Moves() && !JPEGExporterMBS::TurnsAsEncoded(*picture)) {
        picture = TurnAndMirrorMBS(picture, pixels.quarters, pixels.mirror);
        pixels.quarters = 0;
        pixels.mirror = false;
    }
    pixels.image = ExportImage(*picture);
    return pixels;
}

bool EncodeJpeg(const JPEGExporterMBS& exporter, const std::function<bool(const char*, qint64)>& out,
                QString* error)
{
    // libjpeg refuses a longer side, and the bands' joined header would hold it cut to 16 bits.
    const Picture& picture = *exporter.Picture;
    const bool turnedAQuarter = (exporter.Quarters & 1) != 0;
    const int width = turnedAQuarter ? picture.Height() : picture.Width();
    const int height = turnedAQuarter ? picture.Width() : picture.Height();
    if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
        *error = QStringLiteral("a JPEG holds at most %1 pixels a side, the picture is %2 x %3")
                     .arg(JPEG_MAX_DIMENSION)
                     .arg(width)
                     .arg(height);
        return false;
    }
    PixelRows pixels;
    try {
        pixels = PixelsToWrite(exporter);
    } catch (const std::exception& ex) {
        *error = QString::fromLocal8Bit(ex.what());
        return false;
    }
    const QImage& image = pixels.image;
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        *error = QStringLiteral("picture too large for memory");
        return false;
    }
    const int quality = std::clamp(exporter.Quality, 1, 100);
    const UINT16 xdpi = DensityDpi(exporter.HorizontalResolution, exporter.ResolutionUnit);
    const UINT16 ydpi = DensityDpi(exporter.VerticalResolution, exporter.ResolutionUnit);
    const std::optional<Bands> bands = BandsOf(pixels.Width(), pixels.Height());
    const int threads = bands ? std::min(QThread::idealThreadCount(), bands->count) : 1;
    const QByteArray banded = threads >= 2 ? EncodeInBands(pixels, *bands, threads, quality, xdpi, ydpi) : QByteArray();
    const bool encoded = banded.isEmpty()
                             ? EncodeRows(pixels, 0, pixels.Height(), quality, xdpi, ydpi, bands ? bands->interval : 0, out)
                             : out(banded.constData(), banded.size());
    if (!encoded) {
        *error = QStringLiteral("JPEG encoding failed");
        return false;
    }
    return true;
}

} // namespace

bool JPEGExporterMBS::TurnsAsEncoded(const ::Picture& picture)
{
    return !picture.HasMask() && picture.Image().format() == QImage::Format_RGB32;
}

bool JPEGExporterMBS::Export()
{
    ErrorMessage.clear();
    if (!File || !Picture) {
        ErrorMessage = QStringLiteral("no file or no picture");
        return false;
    }
    // Complete or not at all: a failed write leaves what stood under the name as it was. The file
    // is made only once the picture is known to be writable.
    std::optional<SafeFile> out;
    const auto write = [&](const char* data, qint64 size) {
        if (!out) {
            out.emplace(File->AbsolutePath());
            if (!out->Open())
                return false;
        }
        return out->Write(data, size);
    };
    QString error;
    if (!EncodeJpeg(*this, write, &error)) {
        ErrorMessage = out && !out->ErrorString().isEmpty() ? out->ErrorString() : error;
        if (out)
            out->Cancel();
        return false;
    }
    if (!out->Commit()) {
        ErrorMessage = out->ErrorString();
        return false;
    }
    return true;
}

QByteArray JPEGExporterMBS::ExportToBytes()
{
    ErrorMessage.clear();
    if (!Picture) {
        ErrorMessage = QStringLiteral("no picture");
        return {};
    }
    QByteArray bytes;
    if (!EncodeJpeg(*this, AppendingTo(bytes), &ErrorMessage))
        return {};
    return bytes;
}

bool SaveAsJPEGMBS(const FolderItemPtr& file, const PicturePtr& picture, int32_t quality)
{
    JPEGExporterMBS exporter;
    exporter.File = file;
    exporter.Picture = picture;
    exporter.Quality = quality;
    return exporter.Export();
}

// JPEG decoding with libjpeg-turbo, straight from its scanlines into the picture's 32-bit rows
// (no intermediate buffer; a picture decoded turned goes through a strip of rows), and the colour
// profile a JPEG file holds or is given.
#include "platform/files/Errors.h"
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/JpegSegments.h"
#include "platform/imaging/JpegSupport.h"
#include "platform/files/SafeFile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <jerror.h>

using namespace codec;

namespace {

// ---- Decoding ------------------------------------------------------------------------------

// Everything one decode owns, kept outside the routine that holds the setjmp so that a jump back
// finds it intact and skips no destructor.
struct JpegDecode {
    jpeg_decompress_struct cinfo {};
    JpegErrorManager err {};
    bool created = false;
    volatile bool started = false;
    QImage image;
    std::vector<JSAMPLE> cmykRow;
    QString damage;   // why the picture is not whole
    int turn = 0;     // quarter turns counter-clockwise the picture is decoded with: 0, 1 or 3
    std::vector<QRgb> strip;   // rows decoded, before they are put turned into the picture

    ~JpegDecode()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

void ReadResolution(JpegDecode& d)
{
    const jpeg_decompress_struct& c = d.cinfo;
    if (c.saw_JFIF_marker && (c.density_unit == 1 || c.density_unit == 2) && c.X_density > 0 && c.Y_density > 0) {
        const double toInch = c.density_unit == 2 ? 2.54 : 1.0;
        codec::SetDpi(d.image, c.X_density * toInch, c.Y_density * toInch);
        return;
    }
    for (jpeg_saved_marker_ptr m = c.marker_list; m; m = m->next) {
        double x = 0, y = 0;
        if (m->marker == JPEG_APP0 + 1 && codec::ExifResolution(m->data, m->data_length, &x, &y)) {
            codec::SetDpi(d.image, x, y);
            return;
        }
    }
    codec::SetDpi(d.image, 72, 72);
}

// CMYK as Adobe applications write it is stored inverted (an Adobe marker tells); plain CMYK is not.
void CmykToRgb32(const JSAMPLE* in, QRgb* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted)
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[x] = codec::InvertedCmykToRgb(c, m, y, k);
    }
}

// Runs the libjpeg calls of one decode. Returns false when nothing usable was decoded.
bool RunDecode(JpegDecode& d, FILE* in, bool allowDamaged)
{
    if (setjmp(d.err.jump)) {
        // A turned picture is not made of what could be read: the file is decoded again as it is.
        if (d.turn != 0)
            return false;
        if (!allowDamaged || !d.started || d.cinfo.output_scanline == 0 || d.image.isNull())
            return false;
        char text[JMSG_LENGTH_MAX];
        (*d.cinfo.err->format_message)(reinterpret_cast<j_common_ptr>(&d.cinfo), text);
        d.damage = QString::fromLocal8Bit(text);
        // Keep the rows decoded so far; the rest stays white.
        for (int y = static_cast<int>(d.cinfo.output_scanline); y < d.image.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(d.image.scanLine(y)), d.image.width(), 0xFFFFFFFFu);
        return true;
    }

    jpeg_stdio_src(&d.cinfo, in);
    jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);   // EXIF, for the resolution
    if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK)
        return false;

    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : kNativeRgb32;
    jpeg_calc_output_dimensions(&d.cinfo);
    const int outWidth = static_cast<int>(d.cinfo.output_width);
    const int outHeight = static_cast<int>(d.cinfo.output_height);
    if (cmyk)
        d.turn = 0;
    d.image = d.turn != 0 ? codec::NewImage(outHeight, outWidth, QImage::Format_RGB32)
                          : codec::NewImage(outWidth, outHeight, QImage::Format_RGB32);
    if (d.image.isNull())
        return false;
    ReadResolution(d);   // before decoding, so a damaged file's picture has it too
    if (d.turn != 0) {
        // Its sides are exchanged, and so is its resolution, as a turn of the picture does.
        const int xdpm = d.image.dotsPerMeterX();
        d.image.setDotsPerMeterX(d.image.dotsPerMeterY());
        d.image.setDotsPerMeterY(xdpm);
    }
    if (cmyk)
        d.cmykRow.resize(size_t(d.cinfo.output_width) * 4);

    jpeg_start_decompress(&d.cinfo);
    d.started = true;

    constexpr int kBatch = 16;
    JSAMPROW rows[kBatch];
    if (d.turn != 0) {
        // Each batch of rows is decoded into a strip that stays in the cache, and put turned into
        // the picture from there: no second photo-sized picture is made, nor read back. Sixty-four
        // rows at a time: each row of the turned picture gets whole cache lines.
        constexpr int kTurnBatch = 64;
        JSAMPROW stripRows[kTurnBatch];
        d.strip.resize(size_t(outWidth) * kTurnBatch);
        while (d.cinfo.output_scanline < d.cinfo.output_height) {
            const int y = static_cast<int>(d.cinfo.output_scanline);
            const int n = std::min(kTurnBatch, outHeight - y);
            int got = 0;
            while (got < n) {
                for (int i = got; i < n; ++i)
                    stripRows[i - got] = reinterpret_cast<JSAMPROW>(d.strip.data() + size_t(i) * outWidth);
                const JDIMENSION read = jpeg_read_scanlines(&d.cinfo, stripRows, JDIMENSION(n - got));
                if (read == 0)
                    return false;
                got += static_cast<int>(read);
            }
            codec::TurnRowsInto(d.strip.data(), outWidth, d.image, outWidth, outHeight, y, y + n, d.turn == 3);
        }
        jpeg_finish_decompress(&d.cinfo);
        if (d.err.pub.num_warnings > 0)
            d.damage = QString::fromLocal8Bit(d.err.firstWarning);
        return true;
    }
    uchar* const bits = d.image.bits();
    const qsizetype stride = d.image.bytesPerLine();
    const int width = d.image.width();
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const JDIMENSION y = d.cinfo.output_scanline;
        if (cmyk) {
            rows[0] = d.cmykRow.data();
            if (jpeg_read_scanlines(&d.cinfo, rows, 1) != 1)
                break;
            CmykToRgb32(d.cmykRow.data(), reinterpret_cast<QRgb*>(bits + y * stride), width,
                        d.cinfo.saw_Adobe_marker);
            continue;
        }
        const int n = static_cast<int>(std::min<JDIMENSION>(kBatch, d.cinfo.output_height - y));
        for (int i = 0; i < n; ++i)
            rows[i] = bits + (y + i) * stride;
        if (jpeg_read_scanlines(&d.cinfo, rows, n) == 0)
            break;
    }
    jpeg_finish_decompress(&d.cinfo);
    // Data that libjpeg had to skip or make up (a file cut short reads as grey) is a warning only.
    if (d.err.pub.num_warnings > 0)
        d.damage = QString::fromLocal8Bit(d.err.firstWarning);
    return true;
}

// With `turn` (1 or 3), the picture is decoded turned; `turn` then tells whether it was (a CMYK
// file is decoded as it stands).
PicturePtr DecodeJpeg(const FolderItemPtr& file, bool allowDamaged, int* turn = nullptr)
{
    codec::InputFile input(file);
    FILE* in = input.Stream();
    if (!in)
        return nullptr;
    auto d = std::make_unique<JpegDecode>();
    InitErrors(d->err);
    d->cinfo.err = &d->err.pub;
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    d->turn = turn ? *turn : 0;
    if (!RunDecode(*d, in, allowDamaged))
        return nullptr;
    if (turn)
        *turn = d->turn;
    codec::SetLastDamage(d->damage);
    return codec::ToPicture(std::move(d->image));
}

} // namespace

PicturePtr OpenAsJPEGMBS(const FolderItemPtr& file, bool allowDamaged)
{
    codec::SetLastDamage({});
    try {
        return DecodeJpeg(file, allowDamaged);
    } catch (const std::exception&) {
        return nullptr;
    }
}

PicturePtr OpenAsJPEGTurnedMBS(const FolderItemPtr& file, bool allowDamaged, int32_t turn, bool* turned)
{
    *turned = false;
    if (turn == 1 || turn == 3) {
        codec::SetLastDamage({});
        try {
            int applied = turn;
            if (PicturePtr picture = DecodeJpeg(file, allowDamaged, &applied)) {
                *turned = applied != 0;
                return picture;
            }
        } catch (const std::exception&) {
        }
    }
    return OpenAsJPEGMBS(file, allowDamaged);
}

// ---- Colour profile of a JPEG file -----------------------------------------------------------

namespace {

constexpr char kIccTag[] = "ICC_PROFILE";     // with its terminating zero: 12 bytes
constexpr int kIccHeader = 14;                // tag, sequence number, count
constexpr int kIccChunk = 65533 - kIccHeader; // largest payload of one APP2 segment

struct JpegHeader {
    jpeg_decompress_struct cinfo {};
    JpegErrorManager err {};
    bool created = false;
    bool held = false;   // the file holds profile segments
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;

    ~JpegHeader()
    {
        std::free(icc);
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

bool RunReadIcc(JpegHeader& h, FILE* in)
{
    if (setjmp(h.err.jump))
        return false;
    jpeg_stdio_src(&h.cinfo, in);
    jpeg_save_markers(&h.cinfo, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(&h.cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // Segments that libjpeg takes for parts of a profile, as it tells them apart below.
    for (jpeg_saved_marker_ptr m = h.cinfo.marker_list; m && !h.held; m = m->next)
        h.held = m->marker == JPEG_APP0 + 2 && m->data_length >= unsigned(kIccHeader)
                 && std::equal(kIccTag, kIccTag + 12, reinterpret_cast<const char*>(m->data));
    return jpeg_read_icc_profile(&h.cinfo, &h.icc, &h.iccLength);
}

} // namespace

QByteArray codec::JpegIccProfile(const FolderItemPtr& file, bool* held)
{
    if (held)
        *held = false;
    codec::InputFile input(file);
    FILE* in = input.Stream();
    if (!in)
        return {};
    auto h = std::make_unique<JpegHeader>();
    InitErrors(h->err);
    h->cinfo.err = &h->err.pub;
    jpeg_create_decompress(&h->cinfo);
    h->created = true;
    const bool read = RunReadIcc(*h, in);
    if (held)
        *held = h->held;
    if (!read || !h->icc)
        return {};
    return QByteArray(reinterpret_cast<const char*>(h->icc), static_cast<qsizetype>(h->iccLength));
}

QByteArray ColorSyncEmbedInJpeg(const QByteArray& bytes, bool replace, const ColorSyncProfileMBSPtr& profile,
                                QString* why)
{
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QByteArray();
    };
    if (!profile || profile->Data().isEmpty())
        return refuse(QStringLiteral("there is none"));
    if (!profile->IsRGB()) {
        const QString space =
            profile->ColorSpace() == QLatin1String("GRAY") ? QStringLiteral("grey") : profile->ColorSpace().trimmed();
        return refuse(QStringLiteral("it is a profile for %1 pixels, the output's are RGB").arg(space));
    }
    const QByteArray& icc = profile->Data();
    const qsizetype chunks = (icc.size() + kIccChunk - 1) / kIccChunk;
    if (chunks > 255)
        return refuse(QStringLiteral("it is larger than a JPEG can hold (%1 bytes)").arg(icc.size()));

    // A file without picture data gets no profile.
    const std::optional<JpegSegments::Header> header = JpegSegments::HeaderOf(bytes);
    if (!header || header->endMarker != 0xDA)
        return refuse(QStringLiteral("the file is no JPEG with picture data"));
    const qsizetype n = bytes.size();
    const qsizetype pos = header->end;

    // The segments before the picture data: the JFIF and EXIF segments that open the file stay in
    // front, the profile follows them, every other segment keeps its order after it.
    QByteArray leading, others;
    bool hadProfile = false;
    bool inLeading = true;
    for (const JpegSegments::Segment& at : header->segments) {
        const QByteArray segment = bytes.mid(at.at, at.size);
        const bool isProfile = at.marker == 0xE2 && at.size >= 4 + kIccHeader
                               && std::equal(kIccTag, kIccTag + 12, segment.constData() + 4);
        hadProfile = hadProfile || isProfile;
        inLeading = inLeading && (at.marker == 0xE0 || at.marker == 0xE1);
        if (!isProfile || !replace)
            (inLeading ? leading : others) += segment;
    }

    QByteArray result;
    result.reserve(n + icc.size() + chunks * 18);
    result += bytes.left(2);
    result += leading;
    if (!hadProfile || replace) {
        for (qsizetype i = 0; i < chunks; ++i) {
            const QByteArray part = icc.mid(i * kIccChunk, kIccChunk);
            const quint16 length = static_cast<quint16>(2 + kIccHeader + part.size());
            result += char(0xFF);
            result += char(0xE2);
            result += char(length >> 8);
            result += char(length & 0xFF);
            result += QByteArray(kIccTag, 12);
            result += char(i + 1);
            result += char(chunks);
            result += part;
        }
    }
    result += others;
    result += bytes.mid(pos);

    return result;
}

bool ColorSyncEmbedImageMBS(const FolderItemPtr& source, const FolderItemPtr& target, bool replace,
                            const ColorSyncProfileMBSPtr& profile)
{
    if (!source || !target || !profile || !profile->IsRGB())
        return false;

    QByteArray bytes;
    {
        codec::InputFile input(source);
        if (!input.IsOpen())
            return false;
        QFile file;
        if (!file.open(input.Fd(), QIODevice::ReadOnly))
            return false;
        bytes = file.readAll();
    }
    const QByteArray result = ColorSyncEmbedInJpeg(bytes, replace, profile);
    return !result.isEmpty() && WriteFileSafely(target->AbsolutePath(), result);
}

#include "platform/imaging/Imaging.h"

#include "platform/files/Errors.h"
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/Parallel.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const Picture& MaskOf(const Picture& picture)
{
    return *const_cast<Picture&>(picture).Mask(false);
}

// A colour operation leaves the picture's see-through parts as they were: the result takes a copy of
// the source's mask and its Transparent flag.
PicturePtr WithMaskOf(const Picture& source, PicturePtr result)
{
    result->Transparent = source.Transparent;
    if (source.HasMask())
        result->SetMask(MaskOf(source).Copy());
    return result;
}

// The ways a picture is turned or mirrored, pixel for pixel. Turns are counter-clockwise.
enum class Move { Quarter, Half, ThreeQuarters, Mirror };

// Side of the square blocks a quarter turn works in: a block of rows read and a block of columns
// written both stay in the first-level cache, so a photo turns at close to the speed of a copy.
constexpr int kBlock = 64;

void MoveRows(const QRgb* s, qsizetype sStride, QRgb* d, qsizetype dStride, int w, int h, int fromRow, int toRow,
              Move move);

QImage Moved(const QImage& source, Move move)
{
    const int w = source.width();
    const int h = source.height();
    const bool swapSides = move == Move::Quarter || move == Move::ThreeQuarters;
    QImage result = codec::NewImage(swapSides ? h : w, swapSides ? w : h, QImage::Format_RGB32);
    if (result.isNull())
        throw RuntimeError("picture too large for memory");
    const QImage in = source.format() == QImage::Format_RGB32 ? source
                                                               : source.convertToFormat(QImage::Format_RGB32);
    const auto* s = reinterpret_cast<const QRgb*>(in.constBits());
    auto* d = reinterpret_cast<QRgb*>(result.bits());
    const qsizetype sStride = in.bytesPerLine() / 4;
    const qsizetype dStride = result.bytesPerLine() / 4;

    // Bands of source rows on several cores: a photo-sized move is bound by memory, and one core
    // alone does not use all of its speed.
    Parallel::ForRowBands(0, (h + kBlock - 1) / kBlock, int64_t{w} * kBlock, [&](int fromBlock, int toBlock) {
        const int fromRow = fromBlock * kBlock;
        const int toRow = std::min(h, toBlock * kBlock);
        MoveRows(s, sStride, d, dStride, w, h, fromRow, toRow, move);
    });
    result.setDotsPerMeterX(swapSides ? source.dotsPerMeterY() : source.dotsPerMeterX());
    result.setDotsPerMeterY(swapSides ? source.dotsPerMeterX() : source.dotsPerMeterY());
    return result;
}

#if defined(__SSE2__)
// A quarter turn of the square of 4 x 4 pixels whose top left corner is (x, y): its four rows read
// whole, exchanged for its columns in registers, and written as four rows of the turned picture.
inline void TurnSquare(const QRgb* s, qsizetype sStride, QRgb* d, qsizetype dStride, int w, int h, int x, int y,
                       Move move)
{
    const auto load = [&](int row) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + (y + row) * sStride + x));
    };
    // A clockwise quarter reads the column bottom to top.
    const bool clockwise = move == Move::ThreeQuarters;
    const __m128i r0 = load(clockwise ? 3 : 0);
    const __m128i r1 = load(clockwise ? 2 : 1);
    const __m128i r2 = load(clockwise ? 1 : 2);
    const __m128i r3 = load(clockwise ? 0 : 3);
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1);
    const __m128i t1 = _mm_unpacklo_epi32(r2, r3);
    const __m128i t2 = _mm_unpackhi_epi32(r0, r1);
    const __m128i t3 = _mm_unpackhi_epi32(r2, r3);
    const __m128i columns[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1), _mm_unpacklo_epi64(t2, t3),
                                _mm_unpackhi_epi64(t2, t3)};
    for (int i = 0; i < 4; ++i) {
        // Column x + i: row w - 1 - x - i from y on, or row x + i ending at h - 1 - y.
        QRgb* out = clockwise ? d + (x + i) * dStride + (h - 4 - y) : d + (w - 1 - x - i) * dStride + y;
        // Written past the cache where the place allows: the turned picture is far larger than the
        // cache, and its old contents need not be read first.
        if ((reinterpret_cast<quintptr>(out) & 15) == 0)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out), columns[i]);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), columns[i]);
    }
}
#endif

// Moves the source rows [fromRow, toRow) of a w x h picture to where `move` takes them.
void MoveRows(const QRgb* s, qsizetype sStride, QRgb* d, qsizetype dStride, int w, int h, int fromRow, int toRow,
              Move move)
{
    switch (move) {
    case Move::Half:
        for (int y = fromRow; y < toRow; ++y)
            std::reverse_copy(s + y * sStride, s + y * sStride + w, d + (h - 1 - y) * dStride);
        break;
    case Move::Mirror:
        for (int y = fromRow; y < toRow; ++y)
            std::reverse_copy(s + y * sStride, s + y * sStride + w, d + y * dStride);
        break;
    case Move::Quarter:
    case Move::ThreeQuarters:
        for (int by = fromRow; by < toRow; by += kBlock) {
            const int yEnd = std::min(by + kBlock, toRow);
            for (int bx = 0; bx < w; bx += kBlock) {
                const int xEnd = std::min(bx + kBlock, w);
                // Squares of 4 x 4 pixels, four rows read and four rows written at a time where the
                // processor has the registers for it; the rest (all of it otherwise) pixel by pixel.
#if defined(__SSE2__)
                const int yWhole = by + (yEnd - by) / 4 * 4;
                const int xWhole = bx + (xEnd - bx) / 4 * 4;
                // Four columns at a time down the block: four rows of the turned picture written
                // one after the other, each in whole cache lines.
                for (int x = bx; x < xWhole; x += 4)
                    for (int y = by; y < yWhole; y += 4)
                        TurnSquare(s, sStride, d, dStride, w, h, x, y, move);
#else
                const int yWhole = by;
                const int xWhole = bx;
#endif
                for (int x = bx; x < xEnd; ++x) {
                    const int yFrom = x < xWhole ? yWhole : by;
                    // A quarter counter-clockwise: the source's column x becomes row w - 1 - x,
                    // read top to bottom; a quarter clockwise: row x, read bottom to top.
                    if (move == Move::Quarter) {
                        QRgb* out = d + (w - 1 - x) * dStride;
                        for (int y = yFrom; y < yEnd; ++y)
                            out[y] = s[y * sStride + x];
                    } else {
                        QRgb* out = d + x * dStride + (h - 1);
                        for (int y = yFrom; y < yEnd; ++y)
                            out[-y] = s[y * sStride + x];
                    }
                }
            }
        }
#if defined(__SSE2__)
        // What was written past the cache is in memory before another thread reads it.
        _mm_sfence();
#endif
        break;
    }
}

PicturePtr MovedPicture(const PicturePtr& picture, Move move)
{
    const Picture& source = Deref(picture);
    auto result = Picture::FromImage(Moved(source.Image(), move));
    result->Transparent = source.Transparent;
    if (source.HasMask())
        result->SetMask(Picture::FromImage(Moved(MaskOf(source).Image(), move)));
    return result;
}

} // namespace

void codec::TurnRowsInto(const QRgb* rows, qsizetype rowsStride, QImage& turned, int w, int h, int fromRow, int toRow,
                         bool clockwise)
{
    // Addressed as the whole picture's rows are: row y at s + y * sStride.
    const auto* s = reinterpret_cast<const QRgb*>(reinterpret_cast<quintptr>(rows) -
                                                  quintptr(fromRow) * quintptr(rowsStride) * sizeof(QRgb));
    MoveRows(s, rowsStride, reinterpret_cast<QRgb*>(turned.bits()), turned.bytesPerLine() / 4, w, h, fromRow, toRow,
             clockwise ? Move::ThreeQuarters : Move::Quarter);
}

PicturePtr Rotate90MBS(const PicturePtr& picture) { return MovedPicture(picture, Move::Quarter); }
PicturePtr Rotate180MBS(const PicturePtr& picture) { return MovedPicture(picture, Move::Half); }
PicturePtr Rotate270MBS(const PicturePtr& picture) { return MovedPicture(picture, Move::ThreeQuarters); }
PicturePtr MirrorMBS(const PicturePtr& picture) { return MovedPicture(picture, Move::Mirror); }

PicturePtr ScaleMBS(const PicturePtr& picture, int width, int height, bool antiAlias, int)
{
    const Picture& source = Deref(picture);
    if (width <= 0 || height <= 0)
        throw RuntimeError("scale to an empty size");
    if (!codec::FitsInMemory(width, height))
        throw RuntimeError("picture too large");
    const auto mode = antiAlias ? Qt::SmoothTransformation : Qt::FastTransformation;
    auto result = Picture::FromImage(source.Image().scaled(width, height, Qt::IgnoreAspectRatio, mode));
    result->Transparent = source.Transparent;
    // The mask is resized with the picture, so that a resized copy shows what the picture it was
    // made from shows.
    if (source.HasMask())
        result->SetMask(Picture::FromImage(
            MaskOf(source).Image().scaled(width, height, Qt::IgnoreAspectRatio, mode)));
    return result;
}

PicturePtr InvertMBS(const PicturePtr& picture)
{
    const Picture& source = Deref(picture);
    QImage image = source.Image().copy();
    image.invertPixels(QImage::InvertRgb);
    return WithMaskOf(source, Picture::FromImage(std::move(image)));
}

PicturePtr ChangeBrightnessLinearMBS(const PicturePtr& picture, int amount)
{
    const Picture& source = Deref(picture);
    QImage image = source.Image().copy();
    if (amount != 0) {
        uchar table[256];
        for (int v = 0; v < 256; ++v)
            table[v] = static_cast<uchar>(std::clamp(v + amount, 0, 255));
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(table[qRed(line[x])], table[qGreen(line[x])], table[qBlue(line[x])]);
        }
    }
    return WithMaskOf(source, Picture::FromImage(std::move(image)));
}

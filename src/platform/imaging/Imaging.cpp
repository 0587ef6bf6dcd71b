#include "platform/imaging/Imaging.h"

#include "platform/files/Errors.h"
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/Parallel.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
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
                       Move move, bool pastCache)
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
        // Written past the cache where asked and the place allows: a turned picture is far larger
        // than the cache, and its old contents need not be read first.
        if (pastCache && (reinterpret_cast<quintptr>(out) & 15) == 0)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out), columns[i]);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), columns[i]);
    }
}
#endif

// Moves the source rows [fromRow, toRow) of a w x h picture to where `move` takes them; the turned
// pixels are written past the cache where the place allows.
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
                        TurnSquare(s, sStride, d, dStride, w, h, x, y, move, true);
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

namespace {

// The columns of a picture of n x h given at `s` turned a quarter into the n rows at `d`: one band of
// four source rows at a time, across all the columns, so that each source row is read once, whole,
// and the rows it is read from are asked for from memory well before they are needed: they lie a
// whole row of the picture apart, too far for the processor to guess. The rows written stay in the
// cache.
void TurnColumns(const QRgb* s, qsizetype sStride, int n, int h, QRgb* d, qsizetype dStride, Move move)
{
#if defined(__SSE2__)
    constexpr int kAhead = 32;
    const int nWhole = n / 4 * 4;
    const int hWhole = h / 4 * 4;
    const size_t rowBytes = size_t(n) * sizeof(QRgb);
    for (int y = 0; y < hWhole; y += 4) {
        for (int ahead = y + kAhead; ahead < std::min(h, y + kAhead + 4); ++ahead) {
            const char* row = reinterpret_cast<const char*>(s + ahead * sStride);
            for (size_t at = 0; at < rowBytes; at += 64)
                _mm_prefetch(row + at, _MM_HINT_T0);
            _mm_prefetch(row + rowBytes - 1, _MM_HINT_T0);
        }
        for (int x = 0; x < nWhole; x += 4)
            TurnSquare(s, sStride, d, dStride, n, h, x, y, move, false);
    }
#else
    const int nWhole = 0;
    const int hWhole = 0;
#endif
    // The rest pixel by pixel: the last columns whole, the last rows of the others.
    for (int x = 0; x < n; ++x) {
        QRgb* out = move == Move::Quarter ? d + (n - 1 - x) * dStride : d + x * dStride;
        for (int y = x < nWhole ? hWhole : 0; y < h; ++y)
            out[move == Move::Quarter ? y : h - 1 - y] = s[y * sStride + x];
    }
}

} // namespace

void codec::MovedRows(const QImage& image, int quarters, bool mirror, int fromRow, int toRow, QRgb* out,
                      qsizetype outStride)
{
    const auto* s = reinterpret_cast<const QRgb*>(image.constBits());
    const qsizetype sStride = image.bytesPerLine() / 4;
    const int w = image.width();
    const int h = image.height();
    const int n = toRow - fromRow;
    switch (quarters & 3) {
    case 0:
    case 2:
        // Row y of the picture, or of the picture turned half, read backwards.
        for (int y = fromRow; y < toRow; ++y) {
            const QRgb* in = quarters & 3 ? s + (h - 1 - y) * sStride : s + y * sStride;
            QRgb* row = out + (y - fromRow) * outStride;
            if ((quarters & 3) == 2 ? !mirror : mirror)
                std::reverse_copy(in, in + w, row);
            else
                std::copy(in, in + w, row);
        }
        return;
    case 1:
        // The rows of a quarter counter-clockwise are the columns from w - toRow to w - fromRow,
        // turned as a picture of their own; those of a quarter clockwise the columns from fromRow.
        TurnColumns(s + (w - toRow), sStride, n, h, out, outStride, Move::Quarter);
        break;
    default:
        TurnColumns(s + fromRow, sStride, n, h, out, outStride, Move::ThreeQuarters);
        break;
    }
    if (mirror)
        for (int y = 0; y < n; ++y)
            std::reverse(out + y * outStride, out + y * outStride + h);
}

PicturePtr Rotate90MBS(const PicturePtr& picture) { return MovedPicture(picture, Move::Quarter); }
PicturePtr Rotate180MBS(const PicturePtr& picture) { return MovedPicture(picture, Move::Half); }
PicturePtr Rotate270MBS(const PicturePtr& picture) { return MovedPicture(picture, Move::ThreeQuarters); }
PicturePtr MirrorMBS(const PicturePtr& picture) { return MovedPicture(picture, Move::Mirror); }

PicturePtr TurnAndMirrorMBS(const PicturePtr& picture, int quarters, bool mirror)
{
    const PicturePtr turned = quarters == 1   ? Rotate90MBS(picture)
                              : quarters == 2 ? Rotate180MBS(picture)
                              : quarters == 3 ? Rotate270MBS(picture)
                                              : picture;
    return mirror ? MirrorMBS(turned) : turned;
}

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

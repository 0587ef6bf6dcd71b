#include "platform/imaging/CodecSupport.h"

#include "platform/files/Errors.h"
#include "platform/imaging/ImageCodecs.h"

#include <QColorSpace>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <utility>
#include <vector>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace codec {

InputFile::InputFile(const FolderItemPtr& file)
{
    if (!file)
        return;
    m_path = file->AbsolutePath();
    const QByteArray native = QFile::encodeName(m_path);
    // Non-blocking so that a pipe cannot stall the open; the check below refuses it anyway.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
}

InputFile::~InputFile()
{
    if (m_stream)
        std::fclose(m_stream);
    else if (m_fd >= 0)
        ::close(m_fd);
}

FILE* InputFile::Stream()
{
    if (!m_stream && m_fd >= 0)
        m_stream = ::fdopen(m_fd, "rb");
    return m_stream;
}

int InputFile::Release()
{
    const int fd = m_fd;
    m_fd = -1;
    m_stream = nullptr;
    return fd;
}

namespace {

// The marking flow holds about three pictures of a photo's size at once (the source, the one being
// drawn, the resized or turned one); together they may take half the machine's memory. A larger
// picture could not be marked and would only push the system into swapping.
constexpr qint64 kPicturesHeld = 3;

qint64 PictureMemoryShare()
{
    static const qint64 share = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0)
            return (qint64(4) << 30) / kPicturesHeld;
        return qint64(pages) * pageSize / 2 / kPicturesHeld;
    }();
    return share;
}

// Qt's scaling and drawing count pixels in 32-bit integers.
constexpr qint64 kMaxPixels = INT32_MAX;

} // namespace

qint64 MaxPictureBytes()
{
    return PictureMemoryShare();
}

bool FitsInMemory(qint64 width, qint64 height, int bytesPerPixel)
{
    if (width <= 0 || height <= 0 || width > 1'000'000 || height > 1'000'000 || width * height > kMaxPixels)
        return false;
    return width * height * bytesPerPixel <= PictureMemoryShare();
}

namespace {

// Pictures of camera size get their rows in huge pages where the system offers them, and the rows
// of the last such picture freed are kept for the next one: a fresh 24-megapixel picture otherwise
// costs some 23,000 page faults and the zeroing of 96 MB by the kernel, a sixth of the time its
// decoding takes, for every photo of a folder run.
constexpr size_t kHugePage = size_t(2) << 20;

struct Rows {
    void* data = nullptr;
    size_t size = 0;
};

struct SparePool {
    std::mutex mutex;
    std::vector<Rows> spares;   // the most recently freed last
    int count = 1;
};

// Made once and never destroyed: a picture kept in a global of the program gives its rows back
// while the program exits, after the static objects of this file would be gone.
SparePool& Pool()
{
    static SparePool* const pool = new SparePool;
    return *pool;
}

// Lets go of the oldest spares beyond `keep`. With the lock held; the rows are freed by the caller.
std::vector<Rows> SparesBeyond(size_t keep)
{
    std::vector<Rows> gone;
    while (Pool().spares.size() > keep) {
        gone.push_back(Pool().spares.front());
        Pool().spares.erase(Pool().spares.begin());
    }
    return gone;
}

void Free(const std::vector<Rows>& rows)
{
    for (const Rows& r : rows)
        std::free(r.data);
}

Rows TakeRows(size_t bytes)
{
    const size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    std::vector<Rows> unfit;
    {
        std::lock_guard lock(Pool().mutex);
        // A spare that fits without wasting more than half of it, the most recently freed first.
        for (auto it = Pool().spares.rbegin(); it != Pool().spares.rend(); ++it) {
            if (it->size >= size && it->size / 2 <= size) {
                const Rows rows = *it;
                Pool().spares.erase(std::next(it).base());
                return rows;
            }
        }
        // None fits: pictures of another size follow, and the spares would only add to them.
        unfit = std::exchange(Pool().spares, {});
    }
    Free(unfit);
    Rows rows;
    if (::posix_memalign(&rows.data, kHugePage, size) != 0)
        return {};
    rows.size = size;
    ::madvise(rows.data, size, MADV_HUGEPAGE);
    return rows;
}

void GiveBackRows(void* info)
{
    auto* rows = static_cast<Rows*>(info);
    std::vector<Rows> gone;
    {
        std::lock_guard lock(Pool().mutex);
        Pool().spares.push_back(*rows);
        gone = SparesBeyond(static_cast<size_t>(std::max(Pool().count, 0)));
    }
    Free(gone);
    delete rows;
}

QImage NewLargeImage(int width, int height, QImage::Format format, int bytesPerPixel)
{
    const qsizetype stride = (qsizetype(width) * bytesPerPixel + 3) & ~qsizetype(3);
    auto* rows = new Rows(TakeRows(size_t(stride) * size_t(height)));
    if (!rows->data) {
        delete rows;
        return {};
    }
    QImage image(static_cast<uchar*>(rows->data), width, height, stride, format, GiveBackRows, rows);
    if (image.isNull())
        GiveBackRows(rows);
    return image;
}

} // namespace

QImage NewImage(int width, int height, QImage::Format format)
{
    const int bytesPerPixel = std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
    if (!FitsInMemory(width, height, bytesPerPixel))
        return {};
    try {
        if (qint64(width) * height * bytesPerPixel >= qint64(kHugePage) * 4)
            return NewLargeImage(width, height, format, bytesPerPixel);
        return QImage(width, height, format);   // null when the allocation fails
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace codec

SparePictureRows::SparePictureRows(int count)
{
    std::lock_guard lock(codec::Pool().mutex);
    m_previous = codec::Pool().count;
    codec::Pool().count = std::max(count, m_previous);
}

SparePictureRows::~SparePictureRows()
{
    std::vector<codec::Rows> gone;
    {
        std::lock_guard lock(codec::Pool().mutex);
        codec::Pool().count = m_previous;
        gone = codec::SparesBeyond(static_cast<size_t>(std::max(m_previous, 0)));
    }
    codec::Free(gone);
}

namespace codec {

QImage CopyImage(const QImage& image)
{
    if (image.isNull())
        return {};
    QImage copy = NewImage(image.width(), image.height(), image.format());
    if (copy.isNull())
        return {};
    const qsizetype rowBytes = std::min(image.bytesPerLine(), copy.bytesPerLine());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(copy.scanLine(y), image.constScanLine(y), static_cast<size_t>(rowBytes));
    copy.setDotsPerMeterX(image.dotsPerMeterX());
    copy.setDotsPerMeterY(image.dotsPerMeterY());
    copy.setColorTable(image.colorTable());
    copy.setColorSpace(image.colorSpace());
    return copy;
}

void SetDpi(QImage& image, double xdpi, double ydpi)
{
    auto dpm = [](double dpi) {
        if (!(dpi > 0) || !std::isfinite(dpi))
            dpi = 72;
        return static_cast<int>(std::lround(std::min(dpi, 1.0e6) / 0.0254));
    };
    image.setDotsPerMeterX(dpm(xdpi));
    image.setDotsPerMeterY(dpm(ydpi));
}

PicturePtr ToPicture(QImage&& image)
{
    if (image.isNull())
        return nullptr;
    try {
        const int xdpm = image.dotsPerMeterX();
        const int ydpm = image.dotsPerMeterY();
        auto picture = Picture::FromImage(std::move(image));
        // Splitting an image with alpha into colours and mask makes a new one; the resolution goes
        // with the picture.
        picture->Image().setDotsPerMeterX(xdpm);
        picture->Image().setDotsPerMeterY(ydpm);
        return picture;
    } catch (const std::exception&) {
        return nullptr;
    }
}

namespace {
thread_local QString t_lastDamage;
thread_local QString t_lastRefusal;
}

void SetLastDamage(const QString& why)
{
    t_lastDamage = why;
}

void SetLastRefusal(const QString& why)
{
    t_lastRefusal = why;
}

QByteArray Head(const FolderItemPtr& file, int count)
{
    InputFile in(file);
    if (!in.IsOpen())
        return {};
    QByteArray bytes(count, '\0');
    qint64 got = 0;
    while (got < count) {
        const ssize_t n = ::read(in.Fd(), bytes.data() + got, static_cast<size_t>(count - got));
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(static_cast<int>(got));
    return bytes;
}

bool LooksLikeJpeg(const QByteArray& head)
{
    return head.size() >= 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8;
}

bool LooksLikePng(const QByteArray& head)
{
    return head.startsWith("\x89PNG\r\n\x1a\n");
}

bool LooksLikeTiff(const QByteArray& head)
{
    return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4))
        || head.startsWith(QByteArray("II+\0", 4)) || head.startsWith(QByteArray("MM\0+", 4));
}

bool ExifResolution(const unsigned char* data, size_t size, double* xdpi, double* ydpi)
{
    if (size >= 6 && std::equal(data, data + 6, reinterpret_cast<const unsigned char*>("Exif\0\0")))
        data += 6, size -= 6;
    if (size < 8)
        return false;
    const bool intel = data[0] == 'I' && data[1] == 'I';
    if (!intel && !(data[0] == 'M' && data[1] == 'M'))
        return false;
    auto u16 = [&](size_t at) -> uint32_t {
        if (at + 2 > size)
            return 0;
        return intel ? data[at] | data[at + 1] << 8 : data[at] << 8 | data[at + 1];
    };
    auto u32 = [&](size_t at) -> uint32_t {
        if (at + 4 > size)
            return 0;
        return intel ? uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16 : uint32_t(u16(at)) << 16 | u16(at + 2);
    };
    auto rational = [&](size_t at) -> double {
        const uint32_t num = u32(at), den = u32(at + 4);
        return den == 0 ? 0.0 : double(num) / den;
    };
    const size_t ifd = u32(4);
    if (ifd < 8 || ifd + 2 > size)
        return false;
    const uint32_t entries = u16(ifd);
    double x = 0, y = 0;
    uint32_t unit = 2;   // inches when the tag is absent
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t entry = ifd + 2 + size_t(i) * 12;
        if (entry + 12 > size)
            break;
        const uint32_t tag = u16(entry), type = u16(entry + 2);
        if ((tag == 0x011A || tag == 0x011B) && type == 5) {
            const double value = rational(u32(entry + 8));
            (tag == 0x011A ? x : y) = value;
        } else if (tag == 0x0128 && type == 3) {
            unit = u16(entry + 8);
        }
    }
    if (!(x > 0) || !(y > 0) || (unit != 2 && unit != 3))
        return false;
    const double toInch = unit == 3 ? 2.54 : 1.0;
    *xdpi = x * toInch;
    *ydpi = y * toInch;
    return true;
}

} // namespace codec

qint64 LargestPictureBytes()
{
    return codec::MaxPictureBytes();
}

// ---- Resolution of a picture ---------------------------------------------------------------

int32_t HorizontalResolution(const PicturePtr& picture)
{
    return static_cast<int32_t>(std::lround(Deref(picture).Image().dotsPerMeterX() * 0.0254));
}

int32_t VerticalResolution(const PicturePtr& picture)
{
    return static_cast<int32_t>(std::lround(Deref(picture).Image().dotsPerMeterY() * 0.0254));
}

void SetResolution(const PicturePtr& picture, double horizontal, double vertical)
{
    codec::SetDpi(Deref(picture).Image(), horizontal, vertical);
}

QString LastDecodeDamage()
{
    return codec::t_lastDamage;
}

QString LastDecodeRefusal()
{
    return codec::t_lastRefusal;
}

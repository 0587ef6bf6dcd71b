// Colour profiles: read from the file's own place for them, checked with lcms2.
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/ImageCodecs.h"

#include <QImageReader>
#include <QFile>
#include <memory>
#include <mutex>
#include <optional>

#include <lcms2.h>

namespace {

// lcms2 prints what it cannot parse unless told otherwise; an invalid profile is simply none.
void QuietLcms(cmsContext, cmsUInt32Number, const char*) {}

void SilenceLcms()
{
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler(QuietLcms); });
}

QString SignatureText(cmsColorSpaceSignature signature)
{
    const auto s = static_cast<quint32>(signature);
    const char text[4] = {char(s >> 24), char(s >> 16), char(s >> 8), char(s)};
    return QString::fromLatin1(text, 4);
}

enum class Kind { None, Jpeg, Png, Tiff, Psd, Other };

Kind KindOf(const FolderItemPtr& file)
{
    const QByteArray head = codec::Head(file, 8);
    if (head.isEmpty())
        return Kind::None;
    if (codec::LooksLikeJpeg(head))
        return Kind::Jpeg;
    if (codec::LooksLikePng(head))
        return Kind::Png;
    if (codec::LooksLikeTiff(head))
        return Kind::Tiff;
    if (codec::LooksLikePsd(head))
        return Kind::Psd;
    return Kind::Other;
}

// The profile's bytes from the file's own place for them; `segments` (when given) tells whether a
// JPEG holds profile segments at all, which give no bytes where they do not join.
QByteArray ProfileBytes(const FolderItemPtr& file, Kind kind, bool* segments = nullptr)
{
    switch (kind) {
    case Kind::Jpeg: return codec::JpegIccProfile(file, segments);
    case Kind::Png: return codec::PngIccProfile(file);
    case Kind::Tiff: return codec::TiffIccProfile(file);
    case Kind::Psd: return codec::PsdIccProfile(file);
    default: return {};
    }
}

// Whether the file is an image the kit reads at all: its header for the formats of the kit's own
// readers, Qt's readers for the rest.
bool Readable(const FolderItemPtr& file, Kind kind)
{
    switch (kind) {
    case Kind::None: return false;
    case Kind::Jpeg:
    case Kind::Png: return true;
    case Kind::Tiff: return OpenAsTiffMBS(file, true) != nullptr;
    case Kind::Psd: return codec::PsdSize(codec::Head(file, 26)).isValid();
    case Kind::Other: {
        codec::InputFile input(file);
        QFile device;
        if (!input.IsOpen() || !device.open(input.Fd(), QIODevice::ReadOnly))
            return false;
        QImageReader reader(&device);
        reader.setDecideFormatFromContent(true);
        return reader.canRead();
    }
    }
    return false;
}

} // namespace

ColorSyncProfileMBSPtr ColorSyncProfileMBS::FromData(const QByteArray& data)
{
    if (data.size() < 128)
        return nullptr;
    SilenceLcms();
    cmsHPROFILE handle = cmsOpenProfileFromMem(data.constData(), static_cast<cmsUInt32Number>(data.size()));
    if (!handle)
        return nullptr;
    auto profile = std::make_shared<ColorSyncProfileMBS>();
    profile->m_data = data;
    profile->m_colorSpace = SignatureText(cmsGetColorSpace(handle));
    char description[256] = {};
    if (cmsGetProfileInfoASCII(handle, cmsInfoDescription, "en", "US", description, sizeof description) > 0)
        profile->m_name = QString::fromLatin1(description);
    cmsCloseProfile(handle);
    return profile;
}

namespace {

// The profile of a file the kit reads as an image, and why one it holds could not be read; nothing
// for a file that is no image.
std::optional<ImageColorProfile> ReadProfileOfImage(const FolderItemPtr& file)
{
    const Kind kind = KindOf(file);
    if (!Readable(file, kind))
        return std::nullopt;
    bool segments = false;
    const QByteArray bytes = ProfileBytes(file, kind, &segments);
    ImageColorProfile read;
    read.profile = ColorSyncProfileMBS::FromData(bytes);
    if (!read.profile && (segments || !bytes.isEmpty()))
        read.unreadable = QStringLiteral("it could not be read");
    return read;
}

} // namespace

int32_t ColorSyncValidImageMBS(const FolderItemPtr& file)
{
    try {
        const std::optional<ImageColorProfile> read = ReadProfileOfImage(file);
        if (!read)
            return 0;
        return read->profile ? kColorSyncImageReadable | kColorSyncImageHasProfile : kColorSyncImageReadable;
    } catch (const std::exception&) {
        return 0;
    }
}

ColorSyncProfileMBSPtr ColorSyncGetImageProfileMBS(const FolderItemPtr& file, int32_t index)
{
    if (index != 1)
        return nullptr;
    try {
        return ColorSyncProfileMBS::FromData(ProfileBytes(file, KindOf(file)));
    } catch (const std::exception&) {
        return nullptr;
    }
}

ImageColorProfile ReadImageColorProfile(const FolderItemPtr& file)
{
    try {
        return ReadProfileOfImage(file).value_or(ImageColorProfile());
    } catch (const std::exception&) {
        return {};
    }
}

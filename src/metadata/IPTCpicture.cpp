// The reading of a JPEG file's metadata: a walk over the file's segments that reads the IPTC
// datasets of the APP13 segment and the EXIF directories of the APP1 "Exif" segment.
//
// The walk only ever moves forward, by at least the four bytes of a marker and its length, and
// stops at the start of the compressed image data, so a reading is bounded by the file's size
// whatever its lengths and offsets say; the EXIF directories are at most four, each of at most
// 1000 entries, and every read goes through MetadataFile, which keeps it inside the file.
#include "metadata/IPTCpicture.h"

#include "metadata/ExifTables.h"
#include "metadata/MetadataFile.h"
#include "metadata/MetadataText.h"

#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/imaging/JpegSegments.h"

#include <algorithm>
#include <optional>

namespace
{

const QString kHex2Failed = QStringLiteral("Error in  iPTC.Hex2");
const QString kIntel2MotoFailed = QStringLiteral("Error in  iPTC.intel2Moto");
const QString kLookupTagFailed = QStringLiteral("Error in  iPTC.lookupTag");
const QString kLookUpTypeFailed = QStringLiteral("Error in  iPTC.lookuptype");
const QString kLookupIPTCTagFailed = QStringLiteral("Error in  iPTC.lookupIPTCTag");
const QString kOrientationFailed = QStringLiteral("Error in  iPTC.ProcessHeader_orienation");
const QString kParseFailed = QStringLiteral("Error in  iPTC.parse");

constexpr uint16_t kStartOfImage = 0xFFD8;
constexpr uint16_t kStartOfScan = 0xFFDA;
constexpr uint16_t kEndOfImage = 0xFFD9;
constexpr uint16_t kApp1 = 0xFFE1;
constexpr uint16_t kApp13 = 0xFFED;

// Longest directory that is read; a longer count is taken for a broken file and ends the reading.
constexpr int kMaxEntries = 1000;
// No single value is read beyond this many bytes: texts longer than that are not metadata a
// watermark shows, and every other value only needs its first component.
constexpr qint64 kMaxValueBytes = 65535;
// The identifier of an APP13 segment ("Photoshop 3.0") ends within this many bytes.
constexpr int kMaxIdentifier = 64;
constexpr uint16_t kIptcResource = 0x0404;
constexpr uint8_t kIptcTagMarker = 0x1C;
constexpr uint8_t kApplicationRecord = 2;

const QByteArray kExifIdentifier("Exif\0", 5);
const QByteArray kResourceSignature("8BIM");

} // namespace

// One reading of one file. Three entry points share it: the full reading, its variant Parse, and
// the orientation reader, which stops at the first orientation entry of IFD0.
class MetadataWalk
{
  public:
    enum class Mode { Full, Parse, Orientation };
    enum class End { Finished, Stopped };

    MetadataWalk(IPTCpicture& reader, const QString& path, Mode mode)
        : m_reader(reader), m_file(path), m_mode(mode), m_dictionary(std::make_shared<::Dictionary>())
    {
    }

    End Run();
    DictionaryPtr Result() const { return m_dictionary; }
    // The orientation text, once the orientation reader has met the entry.
    const std::optional<QString>& Orientation() const { return m_orientation; }

  private:
    // Ends the reading at once without publishing anything.
    struct Stop {
    };
    // The orientation reader has its answer.
    struct Found {
    };

    void WalkSegments(qint64 pos);
    void ReadIptcSegment(qint64 begin, qint64 end);
    void ReadDatasets(qint64 pos, qint64 end);
    void ReadExifSegment(qint64 markerPos, bool identified);
    // Reads the directory at `pos`; gives the position of its next-directory link.
    qint64 ReadDirectory(qint64 pos);
    void ReadEntry(qint64 pos);
    QString HexField(qint64 pos, int size, bool reversed);
    std::optional<qint64> OffsetEntry(const QString& key);

    IPTCpicture& m_reader;
    MetadataFile m_file;
    Mode m_mode;
    DictionaryPtr m_dictionary;
    std::optional<QString> m_orientation;
    bool m_exifRead = false;
    bool m_intel = false;
    qint64 m_tiffBase = 0;
};

MetadataWalk::End MetadataWalk::Run()
{
    try {
        if (m_file.U16(0) != kStartOfImage) {
            // Not a JPEG file: its bytes from position 2 on are read as the EXIF segment's.
            ReadExifSegment(0, false);
            return End::Finished;
        }
        WalkSegments(2);
        return End::Finished;
    } catch (const Stop&) {
        return End::Stopped;
    } catch (const MetadataFile::BudgetSpent&) {
        return End::Stopped;
    } catch (const Found&) {
        return End::Finished;
    }
}

void MetadataWalk::WalkSegments(qint64 pos)
{
    // Segment: marker (2 bytes), length (2 bytes, counting itself), then length - 2 bytes. What the
    // decoder passes over before a marker (stray bytes, fill bytes, restart markers) is passed over,
    // so that the segments read are those the picture is decoded and its metadata carried with.
    const auto byteAt = [this](qint64 at) { return at < m_file.Size() ? int(m_file.U8(at)) : -1; };
    while ((pos = JpegSegments::NextMarker(pos, byteAt)) >= 0) {
        const uint16_t marker = m_file.U16(pos);
        // After the start of scan comes compressed data, which has no segments to walk.
        if (marker == kStartOfScan || marker == kEndOfImage)
            return;
        const uint16_t length = m_file.U16(pos + 2);
        const qint64 end = pos + 2 + length;
        m_reader.JfifSize = QString::number(length);
        if (marker == kApp13) {
            ReadIptcSegment(pos + 4, std::min(end, m_file.Size()));
        } else if (marker == kApp1 && !m_exifRead && m_file.Field(pos + 4, 5) == kExifIdentifier) {
            // Only the first APP1 segment that says "Exif" holds the directories; others hold XMP.
            ReadExifSegment(pos, true);
        }
        pos = std::max(end, pos + 4);
    }
}

void MetadataWalk::ReadIptcSegment(qint64 begin, qint64 end)
{
    // An identifier ending in a zero byte ("Photoshop 3.0"), then image resources: signature,
    // resource number, name (a length byte and the name, padded to even), size, data padded to even.
    const QByteArray head = m_file.Bytes(begin, std::min<qint64>(kMaxIdentifier, end - begin));
    const int zero = head.indexOf('\0');
    if (zero < 0)
        return;
    qint64 pos = begin + zero + 1;
    while (pos + 12 <= end) {
        if (m_file.Field(pos, 4) != kResourceSignature)
            return;
        const uint16_t id = m_file.U16(pos + 4);
        const int nameField = (1 + m_file.U8(pos + 6) + 1) & ~1;
        const qint64 sizePos = pos + 6 + nameField;
        const qint64 size = m_file.U32(sizePos);
        const qint64 data = sizePos + 4;
        if (data > end)
            return;
        if (id == kIptcResource) {
            ReadDatasets(data, std::min(data + size, end));
            return;
        }
        pos = data + size + (size & 1);
    }
}

void MetadataWalk::ReadDatasets(qint64 pos, qint64 end)
{
    // Dataset: tag marker 1C, record number, dataset number, data length (2 bytes), data.
    while (pos + 5 <= end) {
        if (m_file.U8(pos) != kIptcTagMarker)
            return;
        const uint8_t record = m_file.U8(pos + 1);
        const uint8_t number = m_file.U8(pos + 2);
        const uint16_t length = m_file.U16(pos + 3);
        // A set high bit announces an extended length, used only for large binary data.
        if (length & 0x8000)
            return;
        const qint64 data = pos + 5;
        if (record == kApplicationRecord) {
            const QString key = m_reader.LookupIPTCTag(m_reader.Hex2(number)).trimmed();
            if (!(m_mode == Mode::Parse && key.isEmpty())) {
                const QByteArray bytes = m_file.Bytes(data, std::min<qint64>(length, end - data));
                m_dictionary->Set(key, MetadataText(bytes).trimmed());
            }
        }
        pos = data + length;
    }
}

QString MetadataWalk::HexField(qint64 pos, int size, bool reversed)
{
    const QByteArray bytes = m_file.Field(pos, size);
    QString hex;
    for (char byte : bytes)
        hex += m_reader.Hex2(static_cast<uint8_t>(byte));
    return reversed ? m_reader.intel2Moto(hex) : hex;
}

std::optional<qint64> MetadataWalk::OffsetEntry(const QString& key)
{
    if (!m_dictionary->HasKey(key))
        return std::nullopt;
    // The entry's display text: plain decimal digits for an offset of an integer type; any other
    // text (a tag of the wrong type) locates nothing.
    const QString text = m_dictionary->Text(key);
    bool ok = false;
    const qint64 offset = text.toLongLong(&ok);
    return ok && text == QString::number(offset) ? offset : 0;
}

void MetadataWalk::ReadExifSegment(qint64 markerPos, bool identified)
{
    // Marker, length, identifier "Exif" and two zero bytes, then the TIFF header: byte order "II"
    // or "MM", the number 42 and the offset of IFD0. Every offset counts from the byte order.
    m_exifRead = true;
    m_tiffBase = markerPos + 10;
    m_intel = m_file.Field(m_tiffBase, 2).compare("II", Qt::CaseInsensitive) == 0;
    const qint64 ifd0Offset = m_file.U32(m_tiffBase + 4, m_intel);
    // An IFD0 offset below the header's own size is taken as IFD0 right after the header.
    const qint64 ifd1Link = ReadDirectory(m_tiffBase + std::max<qint64>(ifd0Offset, 8));
    if (m_mode == Mode::Orientation)
        throw Found();

    // An IFD0 without the EXIF sub-directory's offset still holds the main image's tags; only
    // bytes that were never marked as EXIF (a file that is no JPEG) give no metadata then.
    const std::optional<qint64> subIfdOffset = OffsetEntry(ExifTables::kExifOffsetKey);
    if (!subIfdOffset && !identified)
        throw Stop();
    if (subIfdOffset.value_or(0) < 0)
        throw Stop();
    const qint64 ifd1Offset = m_file.U32(ifd1Link, m_intel);
    if (subIfdOffset.value_or(0) == 0)
        return;
    ReadDirectory(m_tiffBase + *subIfdOffset);

    // The thumbnail's directory follows the main image's; the interoperability directory is where
    // the sub-directory's entry a005 says.
    if (ifd1Offset != 0)
        ReadDirectory(m_tiffBase + ifd1Offset);
    const std::optional<qint64> interopOffset = OffsetEntry(ExifTables::kInteropOffsetKey);
    if (interopOffset.value_or(0) < 0)
        throw Stop();
    if (interopOffset.value_or(0) > 0)
        ReadDirectory(m_tiffBase + *interopOffset);
}

qint64 MetadataWalk::ReadDirectory(qint64 pos)
{
    // Entry count (2 bytes), entries of 12 bytes, then the link to the next directory (4 bytes).
    const int count = m_file.U16(pos, m_intel);
    if (count > kMaxEntries)
        throw Stop();
    for (int i = 0; i < count; ++i)
        ReadEntry(pos + 2 + 12 * qint64{i});
    return pos + 2 + 12 * qint64{count};
}

void MetadataWalk::ReadEntry(qint64 pos)
{
    // Tag (2 bytes), type (2), component count (4), value or value offset (4).
    const QString tag = HexField(pos, 2, m_intel);
    const QString name = m_reader.LookupTag(tag);
    const int32_t size = m_reader.LookUpType(HexField(pos + 2, 2, m_intel));
    QString typeName = m_reader.JType;
    const qint64 count = m_file.U32(pos + 4, m_intel);
    const qint64 total = count * size;

    QByteArray value;
    if (total > 4) {
        const qint64 offset = m_file.U32(pos + 8, m_intel);
        value = m_file.Bytes(m_tiffBase + offset, std::min(total, kMaxValueBytes));
    } else {
        value = HexField(pos + 8, 4, false).toLatin1();
    }
    const QString display = m_reader.FormatData(typeName, tag, m_intel, value, count).trimmed();

    if (m_mode == Mode::Orientation && name.trimmed().compare(ExifTables::kOrientationKey, Qt::CaseInsensitive) == 0) {
        m_orientation = display;
        throw Found();
    }
    m_dictionary->Set(name.trimmed(), display);
}

QString IPTCpicture::Hex2(int32_t value)
{
    return CatchAll(kHex2Failed, [&] {
        QString hex = QString::number(static_cast<uint32_t>(value), 16).toUpper();
        if (hex.size() < 2)
            hex.prepend('0');
        return hex;
    });
}

QString IPTCpicture::intel2Moto(const QString& hex)
{
    return CatchAll(kIntel2MotoFailed, [&] {
        // Only whole bytes can be reversed.
        if (hex.size() % 2 != 0)
            return QString();
        QString reversed;
        reversed.reserve(hex.size());
        for (qsizetype i = hex.size() - 2; i >= 0; i -= 2)
            reversed += hex.mid(i, 2);
        return reversed;
    });
}

QString IPTCpicture::LookupTag(const QString& tag)
{
    return CatchAll(kLookupTagFailed, [&] { return ExifTables::TagName(tag); });
}

int32_t IPTCpicture::LookUpType(const QString& type)
{
    return CatchAll(kLookUpTypeFailed, [&] {
        ExifTables::FieldType found = ExifTables::TypeOf(type);
        JType = found.name;
        return found.size;
    });
}

QString IPTCpicture::LookupIPTCTag(const QString& dataset)
{
    return CatchAll(kLookupIPTCTagFailed, [&] { return ExifTables::DatasetName(dataset); });
}

void IPTCpicture::ProcessHeader(const FolderItemPtr& file)
{
    if (!file)
        return;
    // A file that cannot be read counts as a file without metadata: the callers show none and say
    // nothing.
    CatchSilently([&] {
        MetadataWalk walk(*this, file->AbsolutePath(), MetadataWalk::Mode::Full);
        if (walk.Run() == MetadataWalk::End::Finished)
            imgEXIF = walk.Result();
    });
}

DictionaryPtr IPTCpicture::Parse(const FolderItemPtr& file)
{
    imgEXIF = nullptr;
    if (!file)
        return nullptr;
    return CatchAll(kParseFailed, [&]() -> DictionaryPtr {
        MetadataWalk walk(*this, file->AbsolutePath(), MetadataWalk::Mode::Parse);
        if (walk.Run() != MetadataWalk::End::Finished)
            return nullptr;
        imgEXIF = walk.Result();
        return imgEXIF;
    });
}

QString IPTCpicture::ProcessHeader_orienation(const FolderItemPtr& file)
{
    if (!file)
        return {};
    return CatchAll(kOrientationFailed, [&]() -> QString {
        MetadataWalk walk(*this, file->AbsolutePath(), MetadataWalk::Mode::Orientation);
        walk.Run();
        return walk.Orientation().value_or(QString());
    });
}

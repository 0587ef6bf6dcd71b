#pragma once
// What the flow tests share: a known setup in a private support folder with the real exiftool,
// recording stand-ins for the windows the flows reach, and readers that check a written JPEG from
// its bytes and through exiftool.
#include "batch/FlowHooks.h"
#include "common/CodecFixtures.h"
#include "common/TestSupport.h"
#include "platform/files/FolderItem.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace flows {

using fixtures::EstimatedJpegQuality;
using fixtures::ReadAll;
using fixtures::WriteAll;
using Density = fixtures::JfifDensity;
inline Density JfifDensity(const QString& path) { return fixtures::ReadJfifDensity(path); }
// The compressed picture: the bytes from the first start-of-scan marker to the end of the file.
QByteArray ScanData(const QString& path);

// One tag as exiftool prints it (-s -s -s); empty when the file has none.
QString ExifTag(const QString& path, const QString& tag);
// The embedded ICC profile's bytes as exiftool extracts them; empty when none.
QByteArray IccProfile(const QString& path);

// A decoded JPEG, not turned by its orientation.
QImage Decoded(const QString& path);
// The mean difference per channel of two pictures of one size, in levels.
double MeanDifference(const QImage& a, const QImage& b);

// A JPEG of flat colour written by the program's own writer, without metadata.
void WritePlainJpeg(const QString& path, int width, int height, QRgb color);

// The progress window as a log of what the flow did to it.
class RecordingProgress : public FlowHooks::Progress {
public:
    QStringList calls;       // "Show", "Maximum 3", "Value 1", "Text1 a.jpg", "Refresh", "Hide"
    bool shown = false;
    int maximum = -1;
    int value = -1;
    QString text1 = QStringLiteral("Label:");
    QString text2 = QStringLiteral("Label:");

    void Show() override;
    void SetMaximum(int maximum) override;
    void SetValue(int value) override;
    void SetText1(const QString& text) override;
    void SetText2(const QString& text) override;
    void Refresh() override;
    void Hide() override;
};

// The bytes of a camera photo with one field of its EXIF data changed, as a damaged file holds it.
class ExifBytes {
public:
    explicit ExifBytes(QByteArray bytes) : m_bytes(std::move(bytes))
    {
        m_tiff = m_bytes.indexOf(QByteArray("Exif\0\0", 6)) + 6;
        m_little = m_bytes.mid(m_tiff, 2) == "II";
        m_ifd0 = m_tiff + U32(m_tiff + 4);
    }
    const QByteArray& Bytes() const { return m_bytes; }
    bool Found() const { return m_tiff > 6; }

    // The file offset of entry `index` of IFD0.
    qsizetype Ifd0Entry(int index) const { return m_ifd0 + 2 + 12 * index; }
    // The file offset of entry `index` of the maker notes: a directory of its own, behind a header
    // for some makers ("FUJIFILM" and the directory's offset from it, always little-endian).
    qsizetype MakerNoteEntry(int index)
    {
        const qsizetype exif = m_tiff + U32(Entry(m_ifd0, 0x8769) + 8);
        const qsizetype notes = m_tiff + U32(Entry(exif, 0x927c) + 8);
        if (m_bytes.mid(notes, 8) == "FUJIFILM") {
            m_little = true;
            return notes + U32(notes + 8) + 2 + 12 * index;
        }
        // Headers of a fixed size before the directory: Olympus, early Nikon, Casio.
        for (const auto& [header, size] : {std::pair<QByteArray, int>{"OLYMP", 8}, {QByteArray("Nikon\0\1", 7), 8},
                                           {QByteArray("QVC\0", 4), 6}})
            if (m_bytes.mid(notes, header.size()) == header)
                return notes + size + 2 + 12 * index;
        return notes + 2 + 12 * index;
    }
    // The entry count of the directory whose first entry stands at `first`.
    quint16 Count(qsizetype first) const { return U16(first - 2); }
    void SetCount16(qsizetype first, quint16 count) { Put(first - 2, count, 2); }
    // An entry's format (2 bytes) and count (4 bytes), in the byte order of its directory.
    void SetFormat(qsizetype entry, quint16 format) { Put(entry + 2, format, 2); }
    void SetCount(qsizetype entry, quint32 count) { Put(entry + 4, count, 4); }
    // An entry's tag, and its value where it fits in the entry (a LONG).
    void SetTag(qsizetype entry, quint16 tag) { Put(entry, tag, 2); }
    void SetValue(qsizetype entry, quint32 value) { Put(entry + 8, value, 4); }
    // Writes over the bytes of an entry's value where they stand apart from the entry.
    void OverwriteValue(qsizetype entry, const QByteArray& bytes)
    {
        m_bytes.replace(m_tiff + U32(entry + 8), bytes.size(), bytes);
    }

private:
    quint32 U32(qsizetype at) const
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i) {
            const quint32 byte = static_cast<uchar>(m_bytes.at(at + i));
            value |= m_little ? byte << (8 * i) : byte << (8 * (3 - i));
        }
        return value;
    }
    quint16 U16(qsizetype at) const
    {
        const quint16 a = static_cast<uchar>(m_bytes.at(at)), b = static_cast<uchar>(m_bytes.at(at + 1));
        return m_little ? static_cast<quint16>(a | b << 8) : static_cast<quint16>(a << 8 | b);
    }
    // The entry of `tag` in the directory at `directory`.
    qsizetype Entry(qsizetype directory, quint16 tag) const
    {
        for (int i = 0; i < U16(directory); ++i) {
            if (U16(directory + 2 + 12 * i) == tag)
                return directory + 2 + 12 * i;
        }
        ADD_FAILURE() << "no tag " << tag;
        return directory;
    }
    void Put(qsizetype at, quint32 value, int size)
    {
        for (int i = 0; i < size; ++i)
            m_bytes[at + i] = static_cast<char>(value >> (8 * (m_little ? i : size - 1 - i)));
    }

    QByteArray m_bytes;
    qsizetype m_tiff = 0;
    qsizetype m_ifd0 = 0;
    bool m_little = true;
};

// The JPEG `jpeg` with a segment of `marker` holding `payload` right after its start of image.
QByteArray WithSegmentAfterStart(QByteArray jpeg, quint8 marker, const QByteArray& payload);

// A clean state for every flow test: module values at their start-up defaults, a support folder
// with its link to exiftool, scripted dialogs, recorded messages and recording window hooks.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Path(const QString& relative) const { return m_dir.filePath(relative); }
    FolderItemPtr Item(const QString& relative) const { return FolderItem::Make(Path(relative)); }
    // A corpus photo copied into the temp folder under `name`.
    QString CopyCorpus(const QString& corpusName, const QString& name) const;
    // A simple visible watermark: a text line and a top border strip.
    static void SetUpWatermark();

    QTemporaryDir m_dir;
    test::DialogScript m_dialogs;
    test::MessageRecorder m_messages;
    RecordingProgress m_progress;
    QStringList m_launched;                                           // paths opened for preview
    int m_editorShown = 0;
    bool m_interactiveBox = false;
    std::vector<std::pair<QString, QString>> m_interactive;           // (source, output) handed over
};

} // namespace flows

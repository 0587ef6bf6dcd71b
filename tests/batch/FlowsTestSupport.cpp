/*
 * Gives the flow tests their shared fixture and helpers. SetUp resets the engine, frame and
 * preference globals, links the exiftool found on the search path into a support folder under the
 * temporary directory, and routes progress, editor, interactive-mark and launch hooks into the
 * fixture's own records; TearDown clears those hooks and resets the globals again. The other
 * helpers take JPEG files apart, query tags through exiftool, compare decoded pictures and make
 * plain JPEGs.
 */
#include "FlowsTestSupport.h"

#include "app/FileTypes.h"
#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"

#include <QFile>
#include <cstdlib>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

#include <jpeglib.h>

namespace flows {

namespace {

QByteArray RunExifTool(const QStringList& arguments) { return fixtures::ExifTool(arguments); }

} // namespace

QByteArray ScanData(const QString& path)
{
    const QByteArray bytes = ReadAll(path);
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    // Starts at offset 2, just past the two-byte start-of-image marker, and walks the marker
    // segments from there.
    qsizetype pos = 2;
    // Stops once fewer than four bytes remain or the next byte is not 0xFF, so a file whose
    // segments are not well formed returns an empty array rather than reading past the end.
    while (pos + 4 <= bytes.size() && b[pos] == 0xFF) {
        if (b[pos + 1] == 0xDA)
            return bytes.mid(pos);
        // The big-endian length counts its own two bytes but not the marker, so an APP0 segment at
        // 2 with length 16 moves pos to 2 + 2 + 16 = 20.
        pos += 2 + qFromBigEndian<quint16>(b + pos + 2);
    }
    // No start-of-scan marker was reached.
    return {};
}

QString ExifTag(const QString& path, const QString& tag)
{
    // The triple -s makes exiftool print only the tag's value, and trimmed() drops its trailing
    // newline.
    return QString::fromUtf8(RunExifTool({"-s", "-s", "-s", "-" + tag, path})).trimmed();
}

QByteArray IccProfile(const QString& path)
{
    return RunExifTool({"-b", "-ICC_Profile", path});
}

// The mean difference per channel of two pictures of one size, in levels.
double MeanDifference(const QImage& a, const QImage& b)
{
    // Both pictures are brought to one 32-bit format so that pixel() compares like with like
    // whatever they were stored as.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Divides by three channels times the pixel count, so identical pictures give 0 and a
    // red-versus-black difference on every pixel gives 85.
    return sum / (3.0 * x.width() * x.height());
}

QImage Decoded(const QString& path)
{
    const PicturePtr picture = OpenAsJPEGMBS(FolderItem::Make(path), false);
    // A file that does not open as a picture yields a null QImage.
    return picture ? picture->Image() : QImage();
}

void WritePlainJpeg(const QString& path, int width, int height, QRgb color)
{
    ASSERT_TRUE(SaveAsJPEGMBS(FolderItem::Make(path), test::SolidPicture(width, height, color), 95));
}

void RecordingProgress::Show()
{
    shown = true;
    calls << QStringLiteral("Show");
}

void RecordingProgress::SetMaximum(int m)
{
    maximum = m;
    calls << QStringLiteral("Maximum %1").arg(m);
}

void RecordingProgress::SetValue(int v)
{
    value = v;
    calls << QStringLiteral("Value %1").arg(v);
}

void RecordingProgress::SetText1(const QString& text)
{
    text1 = text;
    calls << "Text1 " + text;
}

void RecordingProgress::SetText2(const QString& text)
{
    text2 = text;
    calls << "Text2 " + text;
}

void RecordingProgress::Refresh() { calls << QStringLiteral("Refresh"); }

void RecordingProgress::Hide()
{
    shown = false;
    calls << QStringLiteral("Hide");
}

void FlowTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    ASSERT_FALSE(exiftool.isEmpty()) << "exiftool is not installed";

    // Each test starts from the load values, whatever an earlier test left in these globals.
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
    App::CreateLoadSettingXMLonOpen();
    FileTypes::_Initialize();

    ASSERT_TRUE(QDir().mkpath(Path("Inkvane/Support")));
    // Linking rather than copying lets a test delete the support copy without touching the
    // installed tool.
    ASSERT_TRUE(QFile::link(exiftool, Path("Inkvane/Support/exiftool")));
    Prefs::appStoreFolder = Item("Inkvane");

    FlowHooks::ProgressWindow = [this] { return &m_progress; };
    FlowHooks::InteractiveBoxValue = [this] { return m_interactiveBox; };
    FlowHooks::ShowEditor = [this] { ++m_editorShown; };
    FlowHooks::InteractiveMarkModal = [this](const FolderItemPtr& source, const FolderItemPtr& output) {
        m_interactive.emplace_back(source ? source->AbsolutePath() : QString(), output ? output->AbsolutePath() : QString());
    };
    // Opened files are only recorded in order, which lets a test compare which previews were
    // opened and when.
    FlowHooks::Launch = [this](const FolderItemPtr& file) { m_launched << file->AbsolutePath(); };
}

void FlowTest::TearDown()
{
    FlowHooks::ProgressWindow = nullptr;
    FlowHooks::InteractiveBoxValue = nullptr;
    FlowHooks::ShowEditor = nullptr;
    FlowHooks::InteractiveMarkModal = nullptr;
    FlowHooks::Launch = nullptr;
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
}

QString FlowTest::CopyCorpus(const QString& corpusName, const QString& name) const
{
    const QString target = Path(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(target);
    if (!QFile::copy(test::CorpusPath(corpusName), target))
        return {};
    // The corpus is read-only; the copies are the tests' own.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

void FlowTest::SetUpWatermark()
{
    WaterVars::W1Text = QStringLiteral("<!--ZippetFileName-->");
    WaterVars::W1Color = 0xFFFFFF;
    WaterVars::BorderTop = true;
    WaterVars::BorderTopHeight = 6;
    WaterVars::BorderTopColor = 0xFF0000;
}

QByteArray WithSegmentAfterStart(QByteArray jpeg, quint8 marker, const QByteArray& payload)
{
    // The segment length covers the payload plus the two length bytes themselves.
    const qsizetype length = payload.size() + 2;
    // Inserted at offset 2, the new segment comes right after the start-of-image marker, ahead of
    // every existing segment.
    return jpeg.insert(2, QByteArray(1, char(0xFF)) + char(marker) + char(length >> 8) + char(length & 0xFF) + payload);
}

} // namespace flows

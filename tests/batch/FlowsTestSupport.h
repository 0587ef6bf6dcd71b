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

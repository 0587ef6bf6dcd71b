// What the written photos look like: a see-through logo, the emboss mask through resizing and
// thumbnails, and photos of every EXIF orientation, checked on real JPEGs read back from disk.
#include "FlowsTestSupport.h"

#include "batch/Flows.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace flows;

// The written photo beside what the same encoder makes of the unmarked photo differs, away from the
// marks, only by the rounding of a second decode and encode.
constexpr int kSameEncoderTolerance = 3;
// A patch inside a mark, averaged, against the colour expected there: JPEG rounds colours at
// sharp edges, less so on an average.
constexpr int kPatchTolerance = 14;

// The test logo: 200 x 120, see-through but for an opaque red disc and a square of black at half
// opacity.
constexpr QSize kLogoSize(200, 120);
constexpr QPoint kDiscCentre(50, 60);
constexpr int kDiscRadius = 30;
const QRect kSquare(130, 40, 50, 40);

QImage LogoImage()
{
    QImage logo(kLogoSize, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(kDiscCentre, kDiscRadius, kDiscRadius);
    p.fillRect(kSquare, QColor(0, 0, 0, 128));
    return logo;
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb MeanOf(const QImage& image, const QRect& area)
{
    Rgb sum;
    int n = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QRgb c = image.pixel(x, y);
            sum.r += qRed(c);
            sum.g += qGreen(c);
            sum.b += qBlue(c);
            ++n;
        }
    if (n > 0) {
        sum.r /= n;
        sum.g /= n;
        sum.b /= n;
    }
    return sum;
}

::testing::AssertionResult Near(const Rgb& expected, const Rgb& actual, double tolerance)
{
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
        std::abs(expected.b - actual.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << "), got (" << actual.r << ", " << actual.g << ", " << actual.b << ")";
}

// Each channel mixed: `level` of 255 shows `under`, 0 shows `over`.
Rgb Mix(const Rgb& over, const Rgb& under, double level)
{
    const double k = level / 255.0;
    return {over.r * (1 - k) + under.r * k, over.g * (1 - k) + under.g * k, over.b * (1 - k) + under.b * k};
}

// Runs `command` with `arguments`; true when it ran and succeeded.
bool RunTool(const QString& command, const QStringList& arguments)
{
    QProcess process;
    process.start(command, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class FlowsAppearance : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        ASSERT_TRUE(QDir().mkpath(Path("photos")));
        Prefs::ImageQuality = 90;
        Prefs::PreviewAfterCreation = false;
    }

    // The photo as our own encoder writes it unmarked: what the marked photo must equal away from
    // its marks.
    QImage Unmarked(const QString& source)
    {
        JPEGExporterMBS exporter;
        exporter.File = Item("out/unmarked.jpg");
        exporter.Picture = OpenAsJPEGMBS(FolderItem::Make(source), true);
        exporter.Quality = Prefs::ImageQuality;
        EXPECT_TRUE(exporter.Export());
        return Decoded(Path("out/unmarked.jpg"));
    }
};

// ---- See-through logos ---------------------------------------------------------------------------

TEST_F(FlowsAppearance, SeeThroughLogoLeavesThePhotoAroundItsShapes)
{
    const QString source = CopyCorpus("exif-org/canon-ixus.jpg", "photos/photo.jpg");   // 640 x 480
    ASSERT_TRUE(LogoImage().save(Path("logo.png")));
    const QImage reference = Unmarked(source);
    ASSERT_EQ(reference.size(), QSize(640, 480));

    const struct Case {
        const char* name;
        bool tile, invert, quarter, seeThrough;
    } cases[] = {
        {"plain", false, false, false, false},
        {"tiled", true, false, false, false},
        {"inverted", false, true, false, false},
        {"25 % of the width", false, false, true, false},
        {"see-through mode", false, false, false, true},
        {"see-through, tiled and inverted", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaterVars::ResetToLoadValues();
        WaterVars::WiPath = Path("logo.png");
        WaterVars::WIpicture = OpenPictureCascade(Item("logo.png"));
        ASSERT_TRUE(WaterVars::WIpicture);
        WaterVars::WIposition = 4;
        WaterVars::witile = c.tile;
        WaterVars::wiInvert = c.invert;
        WaterVars::WiScale = c.quarter;
        WaterVars::WiScalePop = c.quarter ? 1 : 0;
        WaterVars::W1Type = c.seeThrough;

        const QString out = Path("out/marked.jpg");
        WaterVars::MarkImg(FolderItem::Make(source), FolderItem::Make(out), false);
        ASSERT_EQ(m_messages.Messages(), QStringList());
        const QImage marked = Decoded(out);
        ASSERT_EQ(marked.size(), reference.size());

        // Where the logo lands: once at place 4, or from (0, 0) every logo width and height plus 5.
        const double scale = c.quarter ? 160.0 / kLogoSize.width() : 1.0;
        const QSize logo(qRound(kLogoSize.width() * scale), qRound(kLogoSize.height() * scale));
        std::vector<QPoint> corners;
        if (c.tile) {
            for (int x = 0; x <= marked.width(); x += logo.width() + 5)
                for (int y = 0; y <= marked.height(); y += logo.height() + 5)
                    corners.emplace_back(x, y);
        } else {
            corners.emplace_back(320 - logo.width() / 2, 240 - logo.height() / 2);
        }

        int discsSeen = 0;
        std::vector<QRect> shapes;
        for (const QPoint& corner : corners) {
            auto place = [&](const QRect& r) {
                return QRect(corner + QPoint(qRound(r.x() * scale), qRound(r.y() * scale)),
                             QSize(qRound(r.width() * scale), qRound(r.height() * scale)));
            };
            const QRect disc = place(QRect(kDiscCentre - QPoint(kDiscRadius, kDiscRadius),
                                           QSize(2 * kDiscRadius, 2 * kDiscRadius)));
            const QRect square = place(kSquare);
            shapes.push_back(disc);
            shapes.push_back(square);
            // The middle of each shape, where JPEG's rounding at the edges does not reach.
            const QRect discMiddle(disc.center() - QPoint(6, 6), QSize(12, 12));
            const QRect squareMiddle(square.center() - QPoint(6, 6), QSize(12, 12));
            const Rgb under = MeanOf(reference, discMiddle);
            const Rgb underSquare = MeanOf(reference, squareMiddle);
            const Rgb red = c.invert ? Rgb{0, 255, 255} : Rgb{255, 0, 0};
            const Rgb black = c.invert ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
            Rgb discExpected, squareExpected;
            if (!c.seeThrough) {
                discExpected = red;
                squareExpected = Mix(black, underSquare, 127);
            } else {
                // The shapes are levels of the photo's mask: the disc's grey whitens the photo; the
                // black square keeps it as it is, and so does the white one, which this mode leaves
                // out.
                const double discLevel = qGray(qRgb(int(red.r), int(red.g), int(red.b)));
                discExpected = Mix(under, {255, 255, 255}, discLevel);
                squareExpected = underSquare;
            }
            if (marked.rect().contains(discMiddle)) {
                ++discsSeen;
                EXPECT_TRUE(Near(discExpected, MeanOf(marked, discMiddle), kPatchTolerance)) << "disc at " << disc.x() << "," << disc.y();
            }
            if (marked.rect().contains(squareMiddle)) {
                EXPECT_TRUE(Near(squareExpected, MeanOf(marked, squareMiddle), kPatchTolerance))
                    << "square at " << square.x() << "," << square.y();
            }
        }
        EXPECT_GE(discsSeen, 1);

        // Everything but the shapes and the JPEG blocks they touch is the photo's own.
        QImage a = reference.convertToFormat(QImage::Format_RGB32);
        QImage b = marked.convertToFormat(QImage::Format_RGB32);
        {
            QPainter pa(&a), pb(&b);
            for (const QRect& shape : shapes) {
                pa.fillRect(shape.adjusted(-16, -16, 16, 16), Qt::black);
                pb.fillRect(shape.adjusted(-16, -16, 16, 16), Qt::black);
            }
        }
        EXPECT_TRUE(test::ImagesMatch(a, b, kSameEncoderTolerance));
    }
}

// ---- One mask rule at every size ----------------------------------------------------------------

// The pixels of a text drawn in C00000 (its own red or lightened by a mask), within `area`, and the
// median of their green channel: 0 for the plain colour, about 107 through line 1's emboss mask.
int MedianGreenOfRedLetters(const QImage& image, const QRect& area)
{
    std::vector<int> greens;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) > 150 && qRed(c) - qGreen(c) > 70 && std::abs(qGreen(c) - qBlue(c)) < 25)
                greens.push_back(qGreen(c));
        }
    if (greens.size() < 20)
        return -1;
    std::nth_element(greens.begin(), greens.begin() + greens.size() / 2, greens.end());
    return greens[greens.size() / 2];
}

TEST_F(FlowsAppearance, EmbossedLineLooksTheSameResizedAndInTheThumbnail)
{
    const QString source = CopyCorpus("exif-org/canon-ixus.jpg", "photos/photo.jpg");   // 640 x 480
    auto setUp = [] {
        WaterVars::ResetToLoadValues();
        for (int line : {1, 2}) {
            (line == 1 ? WaterVars::W1Text : WaterVars::W2Text) = QStringLiteral("MARK");
            (line == 1 ? WaterVars::W1Size : WaterVars::W2Size) = 90;
            (line == 1 ? WaterVars::W1Bold : WaterVars::W2Bold) = true;
            (line == 1 ? WaterVars::W1Color : WaterVars::W2Color) = 0xC00000;
            (line == 1 ? WaterVars::W1Transparency : WaterVars::W2Transparency) = 255;
        }
        WaterVars::W1Position = 0;
        WaterVars::W2Position = 8;
        WaterVars::W1Emboss = true;
        WaterVars::w2emboss = true;
        WaterVars::IKVThumbsSize = 320;
        WaterVars::IKVThumbsSide = 0;
    };

    setUp();
    WaterVars::MarkImg(FolderItem::Make(source), Item("out/full.jpg"), false);
    setUp();
    WaterVars::IKVScale = true;
    WaterVars::IKVscaleSize = 320;
    WaterVars::IKVThumbs = true;
    WaterVars::MarkImg(FolderItem::Make(source), Item("out/half.jpg"), false);
    ASSERT_EQ(m_messages.Messages(), QStringList());

    const QImage full = Decoded(Path("out/full.jpg"));
    const QImage half = Decoded(Path("out/half.jpg"));
    const QImage thumb = Decoded(Path("out/thumbnails/t_half.jpg"));
    ASSERT_EQ(full.size(), QSize(640, 480));
    ASSERT_EQ(half.size(), QSize(320, 240));
    ASSERT_EQ(thumb.size(), QSize(320, 240));

    // Line 1 in the upper left quarter, line 2 in the lower right one.
    const int reference = MedianGreenOfRedLetters(full, QRect(0, 0, 320, 240));
    EXPECT_NEAR(reference, 107, 20) << "line 1 comes out lightened by its emboss mask";
    EXPECT_NEAR(MedianGreenOfRedLetters(full, QRect(320, 240, 320, 240)), 0, 20);
    for (const QImage* small : {&half, &thumb}) {
        SCOPED_TRACE(small == &half ? "resized output" : "thumbnail");
        EXPECT_NEAR(MedianGreenOfRedLetters(*small, QRect(0, 0, 160, 120)), reference, 15);
        EXPECT_NEAR(MedianGreenOfRedLetters(*small, QRect(160, 120, 160, 120)), 0, 20);
    }
}

// ---- Every orientation ---------------------------------------------------------------------------

// Orientation test photos: landscape_1 to _8 stand upright 600 x 450 once turned as tagged; the
// portrait copies are their stored pixels turned a quarter, tag kept, so they stand upright 450 x 600.
// Marking a tagged photo and showing it upright must give what marking the upright photo gives.
TEST_F(FlowsAppearance, EveryOrientationIsMarkedUprightInItsPlace)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";

    auto setUp = [] {
        WaterVars::ResetToLoadValues();
        WaterVars::W1Text = QStringLiteral("Upper Left");
        WaterVars::W1Size = 40;
        WaterVars::W1Bold = true;
        WaterVars::W1Color = 0xFF0000;
        WaterVars::W1Transparency = 255;
        WaterVars::W1Position = 0;
        WaterVars::BorderTop = true;
        WaterVars::BorderTopHeight = 8;
        WaterVars::BorderTopColor = 0x0000FF;
        WaterVars::IKVThumbs = true;
        WaterVars::IKVThumbsSize = 200;
        WaterVars::IKVThumbsSide = 0;
    };
    // Decoded and shrunk to a quarter: JPEG's rounding averages out, a misplaced or mirrored
    // watermark does not. What stays is the edge of the blue strip, whose colour JPEG keeps at half
    // resolution and rounds differently in a picture stored turned: up to about 15 levels there,
    // where a watermark in the wrong place differs by a hundred.
    constexpr int kShrunkTolerance = 24;
    auto shrunk = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_RGB32)
            .scaled(image.width() / 4, image.height() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };

    for (const bool portrait : {false, true})
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(testing::Message() << (portrait ? "portrait " : "landscape ") << k);
            const QString name = QStringLiteral("%1_%2").arg(portrait ? "portrait" : "landscape").arg(k);
            QString tagged = CopyCorpus(QStringLiteral("orientation/landscape_%1.jpg").arg(k), "photos/" + name + ".jpg");
            if (portrait) {
                ASSERT_TRUE(RunTool(convert, {tagged, "-rotate", "90", "-quality", "95", tagged}));
            }
            ASSERT_EQ(ExifTag(tagged, "Orientation").isEmpty(), false);
            const QString upright = Path("photos/" + name + "_upright.jpg");
            ASSERT_TRUE(RunTool(convert, {tagged, "-auto-orient", "-quality", "95", upright}));

            setUp();
            WaterVars::MarkImg(FolderItem::Make(tagged), Item("out/" + name + ".jpg"), false);
            setUp();
            WaterVars::MarkImg(FolderItem::Make(upright), Item("out/" + name + "_upright.jpg"), false);
            ASSERT_EQ(m_messages.Messages(), QStringList());

            const QString shown = Path("out/" + name + "_shown.jpg");
            ASSERT_TRUE(RunTool(convert, {Path("out/" + name + ".jpg"), "-auto-orient", "-quality", "95", shown}));
            const QImage expected = Decoded(Path("out/" + name + "_upright.jpg"));
            const QImage actual = Decoded(shown);
            ASSERT_EQ(actual.size(), portrait ? QSize(450, 600) : QSize(600, 450));
            EXPECT_TRUE(test::ImagesMatch(shrunk(expected), shrunk(actual), kShrunkTolerance));

            // The thumbnail carries no tag: it stands upright by itself.
            const QImage thumb = Decoded(Path("out/thumbnails/t_" + name + ".jpg"));
            const QImage expectedThumb = Decoded(Path("out/thumbnails/t_" + name + "_upright.jpg"));
            EXPECT_TRUE(test::ImagesMatch(shrunk(expectedThumb), shrunk(thumb), kShrunkTolerance));
        }
}

} // namespace

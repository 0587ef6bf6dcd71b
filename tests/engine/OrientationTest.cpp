// The rotation code from a photo's orientation, and the renderer's turn by it, on camera photos.
#include "engine/MetadataReaders.h"
#include "engine/Orientation.h"
#include "engine/Renderer.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"

#include "common/TestSupport.h"
#include "platform/files/Errors.h"
#include "platform/imaging/ImageCodecs.h"

#include <QTemporaryDir>

namespace {

// Opens the corpus landscape photo stored with the given EXIF orientation, 1 to 8.
FolderItemPtr Landscape(int orientation)
{
    return FolderItem::Make(test::CorpusPath(QString("orientation/landscape_%1.jpg").arg(orientation)));
}

// A reader whose orientation reading fails outright.
class FailingReader : public IPTCpicture {
public:
    // Throws from the orientation read so that GetOrientation's error path runs.
    QString ProcessHeader_orienation(const FolderItemPtr&) override { throw RuntimeError("broken reader"); }
};

} // namespace

TEST(OrientationTest, QuarterAndHalfTurnsFromTheCameraOrientation)
{
    // EXIF orientations 1-8; 6 stands upright after three quarter turns, 8 after one, 3 after two.
    const int expected[9] = {0, 0, 0, 2, 0, 0, 3, 0, 1};
    // With the second argument true, orientations 6 and 8 trade codes 3 and 1. The half turn for 3
    // stays 2, and every other orientation gives 0 either way.
    const int swapped[9] = {0, 0, 0, 2, 0, 0, 1, 0, 3};
    // Not a fixture test, so the messages are recorded here; none are expected.
    test::MessageRecorder messages;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        EXPECT_EQ(WaterVars::GetOrientation(Landscape(orientation), false), expected[orientation]);
        EXPECT_EQ(WaterVars::GetOrientation(Landscape(orientation), true), swapped[orientation]);
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(OrientationTest, NoFileOrNoOrientationGivesZero)
{
    test::MessageRecorder messages;
    int readers = 0;
    // Swaps in a factory that counts the readers it makes, and keeps the previous factory to put
    // back.
    MetadataReaderFactory previous = SetMetadataReaderFactory([&readers] {
        ++readers;
        return std::make_unique<IPTCpicture>();
    });
    // A null file gives 0 before any reader is made.
    EXPECT_EQ(WaterVars::GetOrientation(nullptr, false), 0);
    EXPECT_EQ(readers, 0);   // no reader is made for nothing
    QTemporaryDir dir;
    // A freshly saved plain JPEG has no orientation, so one reader is made and it gives 0.
    ASSERT_TRUE(SaveAsJPEGMBS(FolderItem::Make(dir.filePath("plain.jpg")), test::SolidPicture(8, 8, 0x808080), 85));
    EXPECT_EQ(WaterVars::GetOrientation(FolderItem::Make(dir.filePath("plain.jpg")), false), 0);
    EXPECT_EQ(readers, 1);
    SetMetadataReaderFactory(previous);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(OrientationTest, FailureGivesZeroAndItsMessage)
{
    test::MessageRecorder messages;
    // The factory is put back right after the one call, before the checks, so the failing reader
    // cannot reach other tests.
    MetadataReaderFactory previous = SetMetadataReaderFactory([] { return std::make_unique<FailingReader>(); });
    EXPECT_EQ(WaterVars::GetOrientation(Landscape(6), false), 0);
    SetMetadataReaderFactory(previous);
    // The thrown error becomes a 0 result and exactly one message.
    EXPECT_EQ(messages.Messages(), QStringList{"error in getorientation"});
}

TEST(OrientationTest, RendererStandsThePhotoUprightAndTurnsItBackUnlessMetadataIsDropped)
{
    // Resets the shared WaterVars settings first and again at the end, because this test runs
    // outside the fixture.
    WaterVars::ResetToLoadValues();
    PicturePtr source = OpenPictureCascade(Landscape(6));
    ASSERT_TRUE(source);
    ASSERT_EQ(source->Width(), 450);
    ASSERT_EQ(source->Height(), 600);
    // Orientation 6 gives code 3, the three quarter turns, which makes the 450x600 photo stand
    // 600x450.
    WaterVars::WRotation = WaterVars::GetOrientation(Landscape(6), false);
    ASSERT_EQ(WaterVars::WRotation, 3);

    // With metadata dropped, the upright 600x450 result is kept; otherwise it is turned back to
    // the source's 450x600.
    for (const auto& [dropMetadata, width, height] : {std::tuple{true, 600, 450}, std::tuple{false, 450, 600}}) {
        SCOPED_TRACE(dropMetadata);
        WaterVars::DoNotCopyMetadata = dropMetadata;
        PicturePtr rendered = WaterVars::WaterMarkImg(source);
        ASSERT_TRUE(rendered);
        EXPECT_EQ(rendered->Width(), width);
        EXPECT_EQ(rendered->Height(), height);
    }
    WaterVars::ResetToLoadValues();
}

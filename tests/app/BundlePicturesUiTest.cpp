// The program's own pictures: read once, shared, and looked for again while missing.
#include "platform/forms/BundlePictures.h"

#include "common/TestSupport.h"
#include "platform/forms/FormWidgets.h"

#include <QFile>
#include <QTemporaryDir>
#include <utility>

namespace {

class BundlePicturesTest : public ::testing::Test {
protected:
    // Each test starts with no picture cached, so loading and caching are seen from the beginning.
    void SetUp() override { BundlePictures::ForgetAll(); }
    void TearDown() override
    {
        // The folder goes back to the bundled resource path before the cache is cleared, so later
        // tests load the real pictures.
        BundlePictures::Folder = QStringLiteral(":/pictures");
        BundlePictures::ForgetAll();
    }
};

TEST_F(BundlePicturesTest, EveryPictureLoadsOnceAndIsShared)
{
    // Each accessor is paired with its name so a failure trace says which picture broke.
    const std::pair<const char*, PicturePtr (*)()> accessors[] = {
        {"IKVimageonimage", &IKVimageonimage}, {"IKVLogo2", &IKVLogo2},
        {"newupPict1", &newupPict1},           {"newrightPict1", &newrightPict1},
        {"newdownPict1", &newdownPict1},       {"newleftPict1", &newleftPict1},
        {"TLPict1", &TLPict1},                 {"TMPict1", &TMPict1},
        {"TRPict1", &TRPict1},                 {"MLPict1", &MLPict1},
        {"MMPict1", &MMPict1},                 {"MRPict1", &MRPict1},
        {"BLPict1", &BLPict1},                 {"BMPict1", &BMPict1},
        {"BRPict1", &BRPict1},                 {"IKV_MainButton", &IKV_MainButton},
        {"BarAdvanced1", &BarAdvanced1},       {"BarFolder1", &BarFolder1},
        {"BarHelp1", &BarHelp1},               {"BarSave1", &BarSave1},
        {"BarPictures1", &BarPictures1},       {"BarPage1", &BarPage1},
        {"iPhoto_import", &iPhoto_import},
    };
    for (const auto& [name, accessor] : accessors) {
        SCOPED_TRACE(name);
        const PicturePtr picture = accessor();
        ASSERT_TRUE(picture);
        EXPECT_GT(picture->Width(), 0);
        // A second call gives the same pointer: the picture is read once and shared.
        EXPECT_EQ(accessor(), picture);
    }
    // The drop button's picture fits the button with a margin.
    EXPECT_LE(IKV_MainButton()->Width(), 554);
    EXPECT_LE(IKV_MainButton()->Height(), 172);
    EXPECT_EQ(IKVLogo2()->Width(), 128);
}

TEST_F(BundlePicturesTest, SeeThroughPartsOfAnIconStaySeeThrough)
{
    const PicturePtr help = BarHelp1();
    ASSERT_TRUE(help && help->HasMask());
    // Converted for display: the corner pixel must stay fully transparent (alpha 0) while the
    // centre at 16,16 stays opaque (alpha 255).
    const QImage shown = Forms::DisplayImage(*help);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(16, 16)), 255);
}

TEST_F(BundlePicturesTest, AMissingFileGivesNothingUntilItIsThere)
{
    QTemporaryDir dir;
    BundlePictures::Folder = dir.path();
    EXPECT_FALSE(BarSave1());
    // A second call still gives nothing: a missing file is not remembered as missing, so it is
    // looked for again.
    EXPECT_FALSE(BarSave1());
    // Once the file appears in the folder, the next call finds it.
    ASSERT_TRUE(QFile::copy(":/pictures/save.png", dir.filePath("save.png")));
    const PicturePtr save = BarSave1();
    ASSERT_TRUE(save);
    // Kept from now on, even when the file goes.
    ASSERT_TRUE(QFile::remove(dir.filePath("save.png")));
    // The cached picture is returned even though its file is gone.
    EXPECT_EQ(BarSave1(), save);
}

} // namespace

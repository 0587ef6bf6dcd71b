#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"

namespace {
const QString kOnOpenFailed = QStringLiteral("Error in createloadsettingXMLonOpen");
const QString kDefaultFailed = QStringLiteral("Error in createloadsettingXML Default");
const Color kBorderGrey = 0xBFBFBF;
} // namespace

namespace App {

void CreateLoadSettingXMLonOpen()
{
    CatchAll(kOnOpenFailed, [] {
        using namespace WaterVars;
        W1SizeList = 6;
        W2SizeList = 6;
        W1Rotation = 0;
        W1Transparency = 235;
        W2Transparency = 235;
        if (!App::XAvailable) {
            W1Transparency = 20;
            W2Transparency = 20;
        }
        BorderTopHeight = BorderLeftHeight = BorderRightHeight = BorderBottomHeight = 5;
        BorderBottomColor = BorderTopColor = BorderRightColor = BorderLeftColor = kBorderGrey;
        WMNotEmpty = true;
        W1Scale = true;
        W1ScalePop = 1;
        W2Scale = true;
        W2ScalePop = 1;
        W1Position = 4; // the centre of the grid
        W2Text = QStringLiteral(" ");
        IKVScale = false;
        IKVscaleSize = 600;
        IKVScaleSide = 0; // the longer side
        IKVThumbs = false;
        IKVThumbsSize = 300;
        IKVThumbsSide = 0;
        Prefs::PreviewAfterCreation = true;
        Prefs::ImgQualPop = 4;
        Prefs::ImageQuality = 85;
    });
}

void CreateLoadSettingXMLDefault()
{
    // Every setup load switches opening the results off; only the options file or the options
    // window switches it on again.
    CatchAll(kDefaultFailed, [] { Prefs::PreviewAfterCreation = false; });
}

} // namespace App

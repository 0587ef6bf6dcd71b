/*
 * Puts the watermark and run globals back to the values their declarations give: empty text, zero,
 * false, black and no picture. It also puts the frame globals back, where border width 2 and matte
 * width 5 are the only non-zero values. Tests call it to start from a known state.
 */
#include "engine/FrameVars.h"
#include "engine/WaterVars.h"

namespace WaterVars {

void ResetToLoadValues()
{
    W1Text.clear(); W1Size = 0; W1SizeList = 0; W1Font = 0; W1FontName.clear();
    W1Bold = W1Italic = W1Underline = false; W1Color = 0; W1Position = 0; W1Rotation = 0;
    W1Transparency = 0; W1Custom = false; W1PicX.clear(); W1PicY.clear(); W1Scale = false; W1ScalePop = 0;
    w1Shadow = W1Bevel = W1Emboss = false; w1BevelColor = 0; w1tile = false;

    W2Text.clear(); W2Size = 0; W2SizeList = 0; W2Font = 0; W2FontName.clear();
    W2Bold = W2Italic = W2Underline = false; W2Color = 0; W2Position = 0; W2Rotation = 0;
    W2Transparency = 0; W2Custom = false; W2PicX.clear(); W2PicY.clear(); W2Scale = false; W2ScalePop = 0;
    w2Shadow = w2bevel = w2emboss = false; w2bevelcolor = 0; w2tile = false;

    // Dropping the picture pointer releases the loaded watermark image along with its path.
    WIpicture.reset(); WiPath.clear(); WIposition = 0; WICustom = false; WIPicX.clear(); WIPicY.clear();
    WiScale = false; WiScalePop = 0; wiInvert = false; WITransparency = 0; witile = false;

    BorderTop = BorderRight = BorderLeft = BorderBottom = false;
    BorderTopColor = BorderRightColor = BorderLeftColor = BorderBottomColor = 0;
    BorderTopHeight = BorderRightHeight = BorderLeftHeight = BorderBottomHeight = 0;
    W1Type = false; ShowFrame = false; WRotation = 0;

    DoNotCopyMetadata = false; IKVScale = false; IKVscaleSize = 0; IKVScaleSide = 0;
    IKVThumbs = false; IKVThumbsSize = 0; IKVThumbsSide = 0;
    nonvisual_only = false; nonvisual_createdbox = false; nonvisual_created.clear();
    nonvisual_modifiedbox = false; nonvisual_modified.clear(); nonvisual_commentbox = false;
    nonvisual_comment.clear();

    // Clears the anchors the renderer wrote, so a later read cannot see positions left from an
    // earlier picture.
    PicX = PicY = PicX2 = PicY2 = PicX3 = PicY3 = 0;
    // Releases the working picture and thumbnail folder and empties the saved-setup list.
    p1.reset(); thumbnailFolder.reset(); SavedSetupList.clear(); WMNotEmpty = false;
}

} // namespace WaterVars

namespace FrameVars {

void ResetToLoadValues()
{
    // Frame border width and matte width reset to 2 and 5 rather than zero; every other frame
    // value returns to zero, false or nothing.
    Frame_Type = 0; Frame_border_width = 2; Frame_border_color = 0; Frame_transparency = 0;
    Matte_width = 5; Matte_color = 0; Single_image_frame.reset(); Single_image_frame_path.reset();
    single_image_scaleup = false; Frame_border = 0;
}

} // namespace FrameVars

#pragma once
// The current watermark setup and the options of the current run: process-wide values read and
// written by name from every layer (WaterVars::W1Text). Nothing is copied or passed around; a change
// is seen by the next reader at once. Every value starts at its type's empty value (false, 0, black,
// empty text, nothing) - the start-up defaults are applied by the settings layer.
//
// The module's routines live beside the code they belong to: the renderer in Renderer.h, resizing
// in PictureOps.h, the marking flows in batch/.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Color.h"
#include "platform/imaging/Picture.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace WaterVars {

// Text line 1
inline QString W1Text;
inline int32_t W1Size = 0;
inline int32_t W1SizeList = 0;
inline int32_t W1Font = 0;
inline QString W1FontName;
inline bool W1Bold = false;
inline bool W1Italic = false;
inline bool W1Underline = false;
inline Color W1Color = 0;
inline int32_t W1Position = 0;
inline int32_t W1Rotation = 0;
inline int32_t W1Transparency = 0;
inline bool W1Custom = false;
inline QString W1PicX;
inline QString W1PicY;
inline bool W1Scale = false;
inline int32_t W1ScalePop = 0;
inline bool w1Shadow = false;
inline bool W1Bevel = false;
inline bool W1Emboss = false;
inline Color w1BevelColor = 0;
inline bool w1tile = false;

// Text line 2
inline QString W2Text;
inline int32_t W2Size = 0;
inline int32_t W2SizeList = 0;
inline int32_t W2Font = 0;
inline QString W2FontName;
inline bool W2Bold = false;
inline bool W2Italic = false;
inline bool W2Underline = false;
inline Color W2Color = 0;
inline int32_t W2Position = 0;
inline int32_t W2Rotation = 0;
inline int32_t W2Transparency = 0;
inline bool W2Custom = false;
inline QString W2PicX;
inline QString W2PicY;
inline bool W2Scale = false;
inline int32_t W2ScalePop = 0;
inline bool w2Shadow = false;
inline bool w2bevel = false;
inline bool w2emboss = false;
inline Color w2bevelcolor = 0;
inline bool w2tile = false;

// Image watermark
inline PicturePtr WIpicture;
inline QString WiPath;
inline int32_t WIposition = 0;
inline bool WICustom = false;
inline QString WIPicX;
inline QString WIPicY;
inline bool WiScale = false;
inline int32_t WiScalePop = 0;
inline bool wiInvert = false;
inline int32_t WITransparency = 0;
inline bool witile = false;

// Picture-wide values
inline bool BorderTop = false;
inline bool BorderRight = false;
inline bool BorderLeft = false;
inline bool BorderBottom = false;
inline Color BorderTopColor = 0;
inline Color BorderRightColor = 0;
inline Color BorderLeftColor = 0;
inline Color BorderBottomColor = 0;
inline int32_t BorderTopHeight = 0;
inline int32_t BorderRightHeight = 0;
inline int32_t BorderLeftHeight = 0;
inline int32_t BorderBottomHeight = 0;
inline bool W1Type = false;     // see-through mode for the whole watermark
inline bool ShowFrame = false;
inline int32_t WRotation = 0;   // quarter-turn code: 0 none, 1 90, 2 180, 3 270 degrees counter-clockwise

// Output and file-property options
inline bool DoNotCopyMetadata = false;
inline bool IKVScale = false;
inline int32_t IKVscaleSize = 0;
inline int32_t IKVScaleSide = 0;
inline bool IKVThumbs = false;
inline int32_t IKVThumbsSize = 0;
inline int32_t IKVThumbsSide = 0;
inline bool nonvisual_only = false;
inline bool nonvisual_createdbox = false;
inline QString nonvisual_created;
inline bool nonvisual_modifiedbox = false;
inline QString nonvisual_modified;
inline bool nonvisual_commentbox = false;
inline QString nonvisual_comment;

// Anchors written by the renderer: pixels of the upright picture, before the frame.
inline int32_t PicX = 0;
inline int32_t PicY = 0;
inline int32_t PicX2 = 0;
inline int32_t PicY2 = 0;
inline int32_t PicX3 = 0;
inline int32_t PicY3 = 0;

// Working values of the flows
inline PicturePtr p1;
inline FolderItemPtr thumbnailFolder;
inline QStringList SavedSetupList;
inline bool WMNotEmpty = false;

// Puts every value above back to its load value (tests use it to start from a known state).
void ResetToLoadValues();

} // namespace WaterVars

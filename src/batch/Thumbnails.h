#pragma once
// Small JPEG copies of marked pictures: "t_" and the output's name, in a "thumbnails" folder beside
// the output, or in a folder the user picks once after a failed write.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Picture.h"

namespace WaterVars {

// The folder beside an output that holds its thumbnail.
inline const QString kThumbnailsFolderName = QStringLiteral("thumbnails");

// Writes the thumbnail of `picture` (the final picture of `output`) at the size of IKVThumbsSize
// and IKVThumbsSide and the outputs' quality Prefs::ImageQuality. When the write beside the output
// fails, the folder remembered in WaterVars::thumbnailFolder takes it, else the user is asked for
// one. Every failure is reported here; the caller goes on.
void CreateThumbnail(const PicturePtr& picture, const FolderItemPtr& output);

// The same in steps, for a folder run that writes on helper threads: the thumbnail's picture is
// made, then written beside the output (any thread); when that did not work the last step, on the
// thread that may ask the user, writes it into the remembered or chosen folder.
struct ThumbnailJob {
    FolderItemPtr output;
    int32_t size = 0;       // IKVThumbsSize
    int32_t side = 0;       // IKVThumbsSide
    int32_t quality = 0;    // Prefs::ImageQuality
    PicturePtr thumbnail;   // made by ScaleThumbnail
    bool scaleFailed = false;
    FolderItemPtr besideOutput;
    QString besideError;    // why the write beside the output failed: "<file>: <reason>"
};
ThumbnailJob ThumbnailJobFor(const FolderItemPtr& output);
void ScaleThumbnail(const PicturePtr& picture, ThumbnailJob& job);
// False when the thumbnail still has to go elsewhere.
bool WriteThumbnailBesideOutput(ThumbnailJob& job);
void WriteThumbnailElsewhere(const ThumbnailJob& job);

} // namespace WaterVars

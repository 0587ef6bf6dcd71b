#include "batch/PhotoOrientation.h"

#include "engine/MetadataReaders.h"
#include "engine/Orientation.h"
#include "platform/files/Errors.h"
#include "platform/imaging/Imaging.h"

#include <mutex>

namespace WaterVars {

namespace {

// The mirrored orientations as the metadata reader names them (EXIF 2, 4, 5 and 7), with the turn
// that follows the mirror: orientation 5 is a mirror and a quarter counter-clockwise, 7 a mirror
// and a quarter clockwise, 4 a mirror and a half turn.
struct MirroredOrientation {
    const char* text;
    int32_t turn;
};
constexpr MirroredOrientation kMirrored[] = {
    {"Mirrored", 0},
    {"Upsidedown Mirrored", 2},
    {"90 deg CW Mirrored", 1},
    {"90 deg CCW Mirrored", 3},
};

// Held while a folder run's thread moves a photo.
std::mutex& MovingOnePhoto()
{
    static std::mutex moving;
    return moving;
}

} // namespace

UprightTransform ReadUprightTransform(const FolderItemPtr& file)
{
    if (!file)
        return {};
    const QString text = Deref(NewMetadataReader()).ProcessHeader_orienation(file);
    for (const MirroredOrientation& m : kMirrored)
        if (text.compare(QLatin1String(m.text), Qt::CaseInsensitive) == 0)
            return {m.turn, true};
    return {RotationCodeOfText(text, false), false};
}

namespace {

// Runs `move` while no other thread of the run moves a photo.
template <class Move>
PicturePtr OneAtATime(const PicturePtr& picture, const UprightTransform& transform, Move move)
{
    if (!transform.Moves())
        return picture;
    const std::lock_guard lock(MovingOnePhoto());
    return move(picture, transform);
}

} // namespace

PicturePtr StandUpright(const PicturePtr& picture, const UprightTransform& transform)
{
    return TurnAndMirrorMBS(transform.mirror ? MirrorMBS(picture) : picture, transform.turn, false);
}

PicturePtr TurnBack(const PicturePtr& picture, const UprightTransform& transform)
{
    return TurnAndMirrorMBS(picture, transform.TurnBackQuarters(), transform.mirror);
}

PicturePtr StandUprightOneAtATime(const PicturePtr& picture, const UprightTransform& transform)
{
    return OneAtATime(picture, transform, StandUpright);
}

PicturePtr TurnBackOneAtATime(const PicturePtr& picture, const UprightTransform& transform)
{
    return OneAtATime(picture, transform, TurnBack);
}

} // namespace WaterVars

/*
 * Reads a file's orientation text through a fresh metadata reader and maps it to a rotation code,
 * with CatchAll turning any failure into a report.
 */
#include "engine/Orientation.h"

#include "engine/MetadataReaders.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"

namespace {

// Orientation texts as the metadata reader gives them.
const QString kQuarterClockwise = QStringLiteral("90 deg CW");
const QString kUpsideDown = QStringLiteral("Upsidedown");
const QString kQuarterCounterClockwise = QStringLiteral("90 deg CCW");

const QString kGetOrientationFailed = QStringLiteral("error in getorientation");

} // namespace

int32_t WaterVars::RotationCodeOfText(const QString& text, bool swapQuarterTurns)
{
    // Case is ignored but the whole text must match: "90 deg cw" gives 1, or 3 with
    // swapQuarterTurns, while "90 deg CW " with a trailing space gives 0.
    if (text.compare(kQuarterClockwise, Qt::CaseInsensitive) == 0)
        return swapQuarterTurns ? 3 : 1;
    if (text.compare(kUpsideDown, Qt::CaseInsensitive) == 0)
        return 2;
    if (text.compare(kQuarterCounterClockwise, Qt::CaseInsensitive) == 0)
        return swapQuarterTurns ? 1 : 3;
    return 0;
}

int32_t WaterVars::GetOrientation(const FolderItemPtr& file, bool swapQuarterTurns)
{
    return CatchAll(kGetOrientationFailed, [&]() -> int32_t {
        if (!file)
            return 0;
        return RotationCodeOfText(Deref(NewMetadataReader()).ProcessHeader_orienation(file), swapQuarterTurns);
    });
}

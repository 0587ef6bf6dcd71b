#pragma once
// The pieces of the single-image flow that a folder run spreads over several threads: what is read
// of a photo before its turn (on a helper thread), and the flow itself with that reading and with
// the write handed on instead of made in place.
#include "batch/PhotoOrientation.h"
#include "batch/PhotoWrite.h"
#include "engine/Tokens.h"
#include "platform/files/FolderItem.h"
#include "platform/files/Messages.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/Picture.h"

#include <QStringList>
#include <functional>

namespace WaterVars {

// What is read of a photo before its turn. Each part is read with what it had to tell kept, to be
// told when the flow comes to that part; a part that could not be read (it threw) is left unread
// and the flow reads it itself, as it would have.
struct PhotoAhead {
    FolderItemPtr source;
    bool checkOpens = false;   // a file not named as a photo is taken when it opens
    bool opensRead = false;
    bool opens = false;
    QList<HeldMessage> opensMessages;

    bool profileRead = false;
    ImageColorProfile profile;
    QList<HeldMessage> profileMessages;

    bool decodeRead = false;
    PicturePtr decoded;
    SourceAsDecoded decodedFrom;
    QList<HeldMessage> decodeMessages;

    bool uprightRead = false;
    UprightTransform upright;
    QList<HeldMessage> uprightMessages;
    // The decoded picture was stood upright by `upright` on the reading thread, and had this
    // resolution as it was decoded.
    bool decodedUpright = false;
    int32_t decodedHorizontalDpi = 72;
    int32_t decodedVerticalDpi = 72;

    Tokens::FileFacts facts;
};

// What the reading ahead follows; taken on the main thread as a run starts, unchanged during it.
struct AheadSettings {
    bool readPhoto = false;     // the marks are set up: the picture is decoded
    bool readUpright = false;   // the photo's own orientation is read (no turn set by the caller)
    QStringList texts;          // the text templates, for the facts their tokens ask for
};
AheadSettings CurrentAheadSettings();

// Any thread.
void ReadAhead(const AheadSettings& settings, PhotoAhead& ahead);

// How a photo's flow hands on its write, and waits for the writes before it when it must look at
// what they leave on disk or ask the user.
struct FolderRunHooks {
    std::function<void(PhotoWrite&&)> handOver;
    std::function<void()> waitForWrites;
};

// The single-image flow for `source` with what was read ahead, its write handed on through
// `hooks`. Unlike MarkImg it leaves the run tally alone.
void MarkImgAhead(const FolderItemPtr& source, const FolderItemPtr& destination, PhotoAhead& ahead,
                  const FolderRunHooks& hooks);

} // namespace WaterVars

// Fuzz target: the bytes become a file, which all three reading entry points read.
#include "metadata/IPTCpicture.h"

#include "platform/files/Messages.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// Each input overwrites the same file and is read by three separate IPTCpicture objects, so no
// state carries from one entry point to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once per process and kept across inputs, so each run only rewrites one file.
    static QTemporaryDir folder;
    static const QString path = folder.path() + "/input.jpg";
    // Installs once, through the comma expression in a static's initialiser, a sink that drops
    // every message.
    static const bool quiet = (SetMessageSink([](const QString&) {}), true);
    (void)quiet;

    QFile file(path);
    // An input that can't be written is skipped.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    const FolderItemPtr item = FolderItem::Make(path);
    IPTCpicture reader;
    reader.ProcessHeader(item);
    IPTCpicture orientation;
    orientation.ProcessHeader_orienation(item);
    IPTCpicture parser;
    parser.Parse(item);
    return 0;
}

#pragma once
// Camera-raw files, told by their last extension: "trip.2012.cr2" is as raw as "IMG_0001.CR2".
//
// The one list of the names the raw developer (LibRaw) takes. A folder run takes a file so named
// as a photo, it goes straight to the developer rather than to a reader that would find the small
// preview inside it, and its output gets no orientation tag, as the developer stands it upright.
// X3F is not here: the LibRaw the program is linked with is built without it.
#include "batch/OutputNames.h"

#include <QString>
#include <QStringList>

inline bool IsCameraRawName(const QString& name)
{
    static const QStringList kCameraRawExtensions = {
        QStringLiteral("3FR"), QStringLiteral("ARI"), QStringLiteral("ARW"), QStringLiteral("BAY"),
        QStringLiteral("CAP"), QStringLiteral("CR2"), QStringLiteral("CR3"), QStringLiteral("CRW"),
        QStringLiteral("DCR"), QStringLiteral("DNG"), QStringLiteral("ERF"), QStringLiteral("FFF"),
        QStringLiteral("IIQ"), QStringLiteral("K25"), QStringLiteral("KDC"), QStringLiteral("MEF"),
        QStringLiteral("MFW"), QStringLiteral("MOS"), QStringLiteral("MRW"), QStringLiteral("NEF"),
        QStringLiteral("NRW"), QStringLiteral("ORF"), QStringLiteral("ORI"), QStringLiteral("PEF"),
        QStringLiteral("RAF"), QStringLiteral("RAW"), QStringLiteral("RW2"), QStringLiteral("RWL"),
        QStringLiteral("SR2"), QStringLiteral("SRF"), QStringLiteral("SRW"),
    };
    return name.contains('.') && kCameraRawExtensions.contains(OutputNames::NameExtension(name), Qt::CaseInsensitive);
}

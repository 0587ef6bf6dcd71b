#pragma once
// Camera-raw files, told by their last extension: "trip.2012.cr2" is as raw as "IMG_0001.CR2".
#include "batch/OutputNames.h"

#include <QString>
#include <QStringList>

inline bool IsCameraRawName(const QString& name)
{
    static const QStringList kCameraRawExtensions = {
        QStringLiteral("NEF"), QStringLiteral("3FR"), QStringLiteral("DCR"), QStringLiteral("K25"),
        QStringLiteral("KDC"), QStringLiteral("IIQ"), QStringLiteral("CR2"), QStringLiteral("ERF"),
        QStringLiteral("MEF"), QStringLiteral("MOS"), QStringLiteral("ORF"), QStringLiteral("PEF"),
        QStringLiteral("RW2"), QStringLiteral("ARW"), QStringLiteral("SRF"), QStringLiteral("SR2"),
    };
    return name.contains('.') && kCameraRawExtensions.contains(OutputNames::NameExtension(name), Qt::CaseInsensitive);
}

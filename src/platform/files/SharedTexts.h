#pragma once
// Fixed texts that several layers show or log, written once.
#include <QString>

namespace SharedTexts {

// No decoder could make a picture of a file.
inline const QString kUnableToOpenPicture = QStringLiteral("unable to open picture");
// Put after a file's name (or path) in the debug log when the file cannot be read.
inline const QString kReadPermissionDenied = QStringLiteral(" cannot be opened because Read Permission is denied.");

} // namespace SharedTexts

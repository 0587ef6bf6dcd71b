#pragma once
// Whether a file holds all the picture data its own headers promise, for the formats whose readers
// give a picture from a file cut short without a word: Qt's BMP reader leaves the missing rows
// black, its GIF reader leaves them empty. (libjpeg says what it had to make up itself; a PNG, TIFF
// or WebP cut short does not open at all.)
#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace codec {

// Why the picture in `file` (a BMP or GIF, as `format` names it, lower case) is not whole: its data
// ends before its header says it does. Empty when it is whole, and for other formats. Reads from
// the start of `file` and leaves it at an unknown position.
QString MissingPictureData(const QByteArray& format, QIODevice& file);

} // namespace codec

#pragma once
// Bytes of a metadata text as the program's text. Neither EXIF ASCII values nor IPTC datasets carry
// a reliable encoding: current cameras and editors write UTF-8 and older files single-byte Latin
// text, so bytes that form valid UTF-8 are read as UTF-8 and anything else one character per byte.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

inline QString MetadataText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

#pragma once
// The program's own reader of a photo's metadata: the IPTC datasets and EXIF directories of a JPEG
// file become a dictionary from tag or dataset name to display text (the source of every EXIF token
// of a watermark text), and the EXIF orientation becomes the text the rotation code is taken from.
//
// Every file is treated as hostile: each read is bounded by the file, the walk only moves forward
// through the segments, and a reading ends in bounded time whatever the bytes say.
#include "platform/files/Dictionary.h"
#include "platform/files/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class IPTCpicture
{
  public:
    virtual ~IPTCpicture() = default;

    // Display text of one directory entry. `value` is the entry's 4-byte value field as eight hex
    // digits in file order when the value fits there, else the value's bytes as stored. `count` is
    // the entry's component count; when it is not given (-1) the form is told by the value itself:
    // exactly eight hex digits are the value field.
    virtual QString FormatData(QString& typeName, const QString& tag, bool intel, QByteArray& value, qint64 count = -1);
    // Two upper-case hex digits of a byte value ("0A").
    virtual QString Hex2(int32_t value);
    // Reverses the order of the two-digit groups of a hex text ("0E01" -> "010E").
    virtual QString intel2Moto(const QString& hex);
    // Name of an EXIF/TIFF tag given as four hex digits; "unknown tag" when the table lacks it.
    virtual QString LookupTag(const QString& tag);
    // Component size of a TIFF field type given as four hex digits; sets JType to the type's name.
    virtual int32_t LookUpType(const QString& type);
    // Reads the file; when the reading finishes, imgEXIF holds what it read. Never fails.
    virtual void ProcessHeader(const FolderItemPtr& file);
    // Name of an IPTC dataset given as two hex digits; empty when the table lacks it.
    virtual QString LookupIPTCTag(const QString& dataset);
    // Display text of the first IFD0 orientation entry; empty when there is none.
    virtual QString ProcessHeader_orienation(const FolderItemPtr& file);
    // The same reading as ProcessHeader that also returns its dictionary (nothing when it did not
    // finish) and leaves out IPTC datasets without a name.
    virtual DictionaryPtr Parse(const FolderItemPtr& file);

    // The dictionary of the last reading that finished; nothing until then.
    DictionaryPtr imgEXIF;
    // Decimal text of the length field of the last segment passed over.
    QString JfifSize;

  protected:
    // Type name that LookUpType found last.
    QString JType;

  private:
    friend class MetadataWalk;
};

#pragma once
// The constant name tables of the metadata reader: EXIF/TIFF tags, TIFF field types and IPTC
// datasets. The names are dictionary keys that stored setups hold in their tokens, so they stay
// letter for letter as they are, misspellings included ("ResultionUnit", "AperatureValue").
#include <QString>
#include <cstdint>

namespace ExifTables
{

// Name of a tag given as four hex digits (letter case ignored); "unknown tag" when not listed.
QString TagName(const QString& tagText);

struct FieldType {
    QString name; // "UBYTE", "ASCII", ... or "UNKNOWN"
    int32_t size; // bytes per component; 0 for an unknown type
};
// Type given as four hex digits (letter case ignored).
FieldType TypeOf(const QString& typeText);
// Component size of a type given by its name; 0 for "UNKNOWN" and any other text.
int32_t SizeOfTypeName(const QString& typeName);

// Name of an IPTC application-record dataset given as two hex digits; empty when not listed.
QString DatasetName(const QString& datasetText);

// The key texts the reader itself looks for.
inline const QString kUnknownTag = QStringLiteral("unknown tag");
inline const QString kUnknownType = QStringLiteral("UNKNOWN");
inline const QString kOrientationKey = QStringLiteral("Orientation");
inline const QString kExifOffsetKey = QStringLiteral("exifoffset");
inline const QString kInteropOffsetKey = QStringLiteral("ExifInteroperabilityOffset");

} // namespace ExifTables

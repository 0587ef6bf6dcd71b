/*
 * Turns hex code texts read from image metadata into names through constant tables: EXIF/TIFF
 * tags, TIFF field types with their byte sizes, and IPTC application-record datasets. Every lookup
 * scans its table in order and compares case-insensitively; the first matching key wins. A miss
 * gives kUnknownTag, an {kUnknownType, 0} field type, size 0, or an empty dataset name. The reader
 * in IPTCpicture.cpp calls these through LookupTag, LookUpType and LookupIPTCTag.
 */
#include "metadata/ExifTables.h"

#include <QLatin1StringView>
#include <iterator>

namespace ExifTables
{
namespace
{

// Both members point to string literals, so rows stay valid for the whole program and the tables
// can be constexpr.
struct Row {
    const char* key;
    const char* name;
};

// Tried in this order; the keys are all different without regard to case.
constexpr Row kTags[] = {
    {"010e", "ImageDescription"},
    {"010f", "Make"},
    {"0110", "Model"},
    {"0112", "Orientation"},
    {"011a", "xResolution"},
    {"011b", "yResolution"},
    {"0128", "ResultionUnit"},
    {"0131", "Software"},
    {"0132", "DateTime"},
    {"013e", "WhitePoint"},
    {"013f", "PrimaryChromaticities"},
    {"0211", "YCbCrCoefficients"},
    {"0213", "YCbCrPositioning"},
    {"0214", "ReferenceBlackWhite"},
    {"8298", "Copyright"},
    {"8769", "ExifOffset"},
    {"9C9B", "Title"},
    {"9C9C", "Comments"},
    {"9C9D", "Author"},
    {"9C9E", "Keywords"},
    {"9C9F", "Subject"},
    {"829a", "ExposureTime"},
    {"829d", "FNumber"},
    {"8822", "ExposureProgram"},
    {"8827", "ISOSpeedRatings"},
    {"9000", "ExifVersion"},
    {"9003", "DateTimeOriginal"},
    {"9004", "DateTimeDigitized"},
    {"9101", "ComponentsConfiguration"},
    {"9102", "CompressedBitsPerPixel"},
    {"9201", "ShutterSpeedValue"},
    {"9202", "AperatureValue"},
    {"9203", "BrightnessValue"},
    {"9204", "ExposureBiasValue"},
    {"9205", "MaxApertureValue"},
    {"9206", "SubjectDistance"},
    {"9207", "MeteringMode"},
    {"9208", "LightSource"},
    {"9209", "Flash"},
    {"920a", "FocalLength"},
    {"927c", "MakerNote"},
    {"9286", "UserComment"},
    {"9290", "SubsecTime"},
    {"9291", "SubSecTimeOriginal"},
    {"9292", "SubsecTimeDigitized"},
    {"a000", "FlashPixVersion"},
    {"a001", "ColorSpace"},
    {"a002", "ExifImageWidth"},
    {"a003", "ExifImageHeight"},
    {"a004", "RelatedSoundFile"},
    {"a005", "ExifInteroperabilityOffset"},
    {"a20e", "FocalPlaneXResolution"},
    {"a20f", "FocalPlaneYResolution"},
    {"a210", "FocalPlaneResolutionUnit"},
    {"a215", "ExposureIndex"},
    {"a217", "SensingMethod"},
    {"a300", "FileSource"},
    {"a301", "SceneType"},
    {"a302", "CFAPattern"},
    {"0001", "InteroperabilityIndex"},
    {"0002", "InteroperabilityVersion"},
    {"1000", "RelatedImageFileFormat"},
    {"1001", "RelatedImageWidth"},
    {"1002", "RelatedImageLength"},
    {"0100", "ImageWidth"},
    {"0101", "ImageLength"},
    {"0102", "BitsPerSample"},
    {"0103", "Compression"},
    {"0106", "PhotometricInterpreatation"},
    {"0111", "StripOffsets"},
    {"0115", "SamplesPerPixel"},
    {"0116", "RowsPerStrip"},
    {"0117", "StripByteCounts"},
    {"011c", "PlanarConfiguration"},
    {"0201", "JPEGIFOffset"},
    {"0202", "JPEGIFByteCount"},
    {"0212", "YCbCrSubSampling"},
    {"00fe", "NewSubfileType"},
    {"00ff", "SubfileType"},
    {"012d", "TransferFunction"},
    {"013b", "Artist"},
    {"013d", "Predictor"},
    {"0142", "TileWidth"},
    {"0143", "TileLength"},
    {"0144", "TileOffsets"},
    {"0145", "TileByteCounts"},
    {"014a", "SubIFDs"},
    {"015b", "JPEGTables"},
    {"828d", "CFARepeatPatternDim"},
    {"828e", "CFAPattern"},
    {"828f", "BatteryLevel"},
    {"83bb", "IPTC/NAA"},
    {"8773", "InterColorProfile"},
    {"8824", "SpectralSensitivity"},
    {"8825", "GPSInfo"},
    {"8828", "OECF"},
    {"8829", "Interlace"},
    {"882a", "TimeZoneOffset"},
    {"882b", "SelfTimerMode"},
    {"920b", "FlashEnergy"},
    {"920c", "SpatialFrequencyResponse"},
    {"920d", "Noise"},
    {"9211", "ImageNumber"},
    {"9212", "SecurityClassification"},
    {"9213", "ImageHistory"},
    {"9214", "SubjectLocation"},
    {"9215", "ExposureIndex"},
    {"9216", "TIFF/EPStandardID"},
    {"a20b", "FlashEnergy"},
    {"a20c", "SpatialFrequencyResponse"},
    {"a214", "SubjectLocation"},
};
// Pins the row count: adding or removing a tag row fails to compile until this number is changed
// too. Names may repeat under different keys (for example "CFAPattern" at a302 and 828e), so a
// name does not identify one tag.
static_assert(std::size(kTags) == 111);

// size is the bytes per component. For example, URATIONAL is two 4-byte integers, so 8.
struct TypeRow {
    const char* key;
    const char* name;
    int32_t size;
};

// TypeOf matches key, the type code as four hex digits, while SizeOfTypeName matches name.
constexpr TypeRow kTypes[] = {
    {"0001", "UBYTE", 1},     {"0002", "ASCII", 1},     {"0003", "USHORT", 2},    {"0004", "ULONG", 4},
    {"0005", "URATIONAL", 8}, {"0006", "SBYTE", 1},     {"0007", "UNDEFINED", 1}, {"0008", "SSHORT", 2},
    {"0009", "SLONG", 4},     {"000a", "SRATIONAL", 8}, {"000b", "FLOAT", 4},     {"000c", "DOUBLE", 8},
};

// Datasets of the IPTC application record (record 2), by dataset number.
constexpr Row kDatasets[] = {
    {"50", "Byline"},
    {"55", "BylineTitle"},
    {"6E", "Credits"},
    {"73", "Source"},
    {"05", "ObjectName"},
    {"37", "DateCreated"},
    {"5A", "City"},
    {"5F", "State"},
    {"65", "Country"},
    {"67", "OriginalTransmissionReference"},
    {"74", "CopyrightNotice"},
    {"78", "Caption"},
    {"7A", "CaptionWriter"},
    {"69", "Headline"},
    {"28", "SpecialInstructions"},
    {"0F", "Category"},
    {"14", "SupplementalCategories"},
    {"19", "Keywords"},
};
// Same guard as for kTags, for the 18 dataset rows.
static_assert(std::size(kDatasets) == 18);

// Compares the text against a Latin-1 view of the key without building a QString. "9c9b" matches
// "9C9B"; empty text matches no row, since every key has digits.
bool Same(const QString& text, const char* key)
{
    return text.compare(QLatin1StringView(key), Qt::CaseInsensitive) == 0;
}

} // namespace

// Example: "0112" or "0112" in any letter case gives "Orientation".
QString TagName(const QString& tagText)
{
    for (const Row& row : kTags) {
        if (Same(tagText, row.key))
            return QString::fromLatin1(row.name);
    }
    return kUnknownTag;
}

// "000A" gives {"SRATIONAL", 8}. On a miss, LookUpType stores "UNKNOWN" in JType and returns 0, so
// the reader's count * size is 0 and the value is taken from the entry's own four bytes.
FieldType TypeOf(const QString& typeText)
{
    for (const TypeRow& row : kTypes) {
        if (Same(typeText, row.key))
            return {QString::fromLatin1(row.name), row.size};
    }
    return {kUnknownType, 0};
}

// Matched against names, case ignored: "ushort" gives 2. "UNKNOWN" is not a row, so it gives 0
// like any other unlisted text.
int32_t SizeOfTypeName(const QString& typeName)
{
    for (const TypeRow& row : kTypes) {
        if (Same(typeName, row.name))
            return row.size;
    }
    return 0;
}

// The key is two uppercase hex digits as Hex2 writes them: dataset 5 becomes "05", which gives
// "ObjectName". In Parse mode the reader skips datasets whose name comes back empty.
QString DatasetName(const QString& datasetText)
{
    for (const Row& row : kDatasets) {
        if (Same(datasetText, row.key))
            return QString::fromLatin1(row.name);
    }
    return {};
}

} // namespace ExifTables

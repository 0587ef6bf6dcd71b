// exif_corpus_check FOLDER
//
// Reads every JPEG file below FOLDER with the program's metadata reader and with exiftool, and
// decides for every value that both read whether the program's display text means what exiftool
// reads: numbers equal within the rounding of the display, code texts standing for the same code,
// texts equal after trimming. Prints one line per value and, last,
//     exif agreement: A of B values (F files)
// and exits with status 1 below 98 % (2 when exiftool cannot be run).
#include "metadata/IPTCpicture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <optional>

namespace
{

// How a value of the program is compared with exiftool's.
enum class Kind {
    Text,       // equal after trimming
    Date,       // equal digits ("20080530" and "2008:05:30")
    Number,     // a number, ratio or APEX value, perhaps with a unit; the first of several components
    // Compare adds the file position of the TIFF header, found by TiffBase, to the reader's value
    // before comparing.
    Offset,     // an offset from the TIFF header, which exiftool gives from the file's start
    Code,       // a code text ("90 deg CW") against exiftool's number
    Version,    // "version 2.21" against "0221"
    Components, // "YCbCr" against "1 2 3 0"
    // main prints these with their reason and never counts them; Compare returns disagreement for
    // them.
    Skip,       // not read by design or left empty by rule
};

// One row of kTags: the reader's key, exiftool's tag names, and how the two values are compared.
struct Tag {
    const char* ours;
    // When more than one of these names has a value in a file, or one name has values in several
    // groups, main skips the key as shared.
    std::vector<const char*> theirs; // exiftool's names for the tags that write this key
    Kind kind;
    // Printed in brackets on the skipped line.
    const char* why = ""; // for Skip
};

// Every key of the reader's tables. Where the reader's name differs from exiftool's, exiftool's
// is given; "-listx" is the reference.
const std::vector<Tag> kTags = {
    {"ImageDescription", {"ImageDescription"}, Kind::Text},
    {"Make", {"Make"}, Kind::Text},
    {"Model", {"Model"}, Kind::Text},
    {"Orientation", {"Orientation"}, Kind::Code},
    {"xResolution", {"XResolution"}, Kind::Number},
    {"yResolution", {"YResolution"}, Kind::Number},
    {"ResultionUnit", {"ResolutionUnit"}, Kind::Code},
    {"Software", {"Software"}, Kind::Text},
    {"DateTime", {"ModifyDate"}, Kind::Text},
    {"WhitePoint", {"WhitePoint"}, Kind::Number},
    {"PrimaryChromaticities", {"PrimaryChromaticities"}, Kind::Number},
    {"YCbCrCoefficients", {"YCbCrCoefficients"}, Kind::Number},
    {"YCbCrPositioning", {"YCbCrPositioning"}, Kind::Code},
    {"ReferenceBlackWhite", {"ReferenceBlackWhite"}, Kind::Number},
    {"Copyright", {"Copyright"}, Kind::Text},
    {"ExifOffset", {"ExifOffset"}, Kind::Skip, "directory offset"},
    {"Title", {"XPTitle"}, Kind::Skip, "UBYTE"},
    {"Comments", {"XPComment"}, Kind::Skip, "UBYTE"},
    {"Author", {"XPAuthor"}, Kind::Skip, "UBYTE"},
    {"Keywords", {"XPKeywords", "Keywords"}, Kind::Text},
    {"Subject", {"XPSubject"}, Kind::Skip, "UBYTE"},
    {"ExposureTime", {"ExposureTime"}, Kind::Number},
    {"FNumber", {"FNumber"}, Kind::Number},
    {"ExposureProgram", {"ExposureProgram"}, Kind::Code},
    {"ISOSpeedRatings", {"ISO"}, Kind::Number},
    {"ExifVersion", {"ExifVersion"}, Kind::Version},
    {"DateTimeOriginal", {"DateTimeOriginal"}, Kind::Text},
    {"DateTimeDigitized", {"CreateDate"}, Kind::Text},
    {"ComponentsConfiguration", {"ComponentsConfiguration"}, Kind::Components},
    {"CompressedBitsPerPixel", {"CompressedBitsPerPixel"}, Kind::Number},
    {"ShutterSpeedValue", {"ShutterSpeedValue"}, Kind::Number},
    {"AperatureValue", {"ApertureValue"}, Kind::Number},
    {"BrightnessValue", {"BrightnessValue"}, Kind::Number},
    {"ExposureBiasValue", {"ExposureCompensation"}, Kind::Number},
    {"MaxApertureValue", {"MaxApertureValue"}, Kind::Number},
    {"SubjectDistance", {"SubjectDistance"}, Kind::Number},
    {"MeteringMode", {"MeteringMode"}, Kind::Code},
    {"LightSource", {"LightSource"}, Kind::Code},
    {"Flash", {"Flash"}, Kind::Code},
    {"FocalLength", {"FocalLength"}, Kind::Number},
    {"MakerNote", {"MakerNote"}, Kind::Skip, "UNDEFINED"},
    {"UserComment", {"UserComment"}, Kind::Skip, "UNDEFINED"},
    {"SubsecTime", {"SubSecTime"}, Kind::Text},
    {"SubSecTimeOriginal", {"SubSecTimeOriginal"}, Kind::Text},
    {"SubsecTimeDigitized", {"SubSecTimeDigitized"}, Kind::Text},
    {"FlashPixVersion", {"FlashpixVersion"}, Kind::Version},
    {"ColorSpace", {"ColorSpace"}, Kind::Code},
    {"ExifImageWidth", {"ExifImageWidth"}, Kind::Number},
    {"ExifImageHeight", {"ExifImageHeight"}, Kind::Number},
    {"RelatedSoundFile", {"RelatedSoundFile"}, Kind::Text},
    {"ExifInteroperabilityOffset", {"InteropOffset"}, Kind::Skip, "directory offset"},
    {"FocalPlaneXResolution", {"FocalPlaneXResolution"}, Kind::Number},
    {"FocalPlaneYResolution", {"FocalPlaneYResolution"}, Kind::Number},
    {"FocalPlaneResolutionUnit", {"FocalPlaneResolutionUnit"}, Kind::Number},
    {"ExposureIndex", {"ExposureIndex"}, Kind::Number},
    {"SensingMethod", {"SensingMethod"}, Kind::Code},
    {"FileSource", {"FileSource"}, Kind::Code},
    {"SceneType", {"SceneType"}, Kind::Code},
    {"CFAPattern", {"CFAPattern", "CFAPattern2"}, Kind::Skip, "UNDEFINED, UBYTE"},
    {"InteroperabilityIndex", {"InteropIndex"}, Kind::Text},
    {"InteroperabilityVersion", {"InteropVersion"}, Kind::Version},
    {"RelatedImageFileFormat", {"RelatedImageFileFormat"}, Kind::Text},
    {"RelatedImageWidth", {"RelatedImageWidth"}, Kind::Number},
    {"RelatedImageLength", {"RelatedImageHeight"}, Kind::Number},
    {"ImageWidth", {"ImageWidth"}, Kind::Number},
    {"ImageLength", {"ImageHeight"}, Kind::Number},
    {"BitsPerSample", {"BitsPerSample"}, Kind::Number},
    {"Compression", {"Compression"}, Kind::Code},
    {"PhotometricInterpreatation", {"PhotometricInterpretation"}, Kind::Code},
    {"StripOffsets", {"StripOffsets"}, Kind::Offset},
    {"SamplesPerPixel", {"SamplesPerPixel"}, Kind::Number},
    {"RowsPerStrip", {"RowsPerStrip"}, Kind::Number},
    {"StripByteCounts", {"StripByteCounts"}, Kind::Number},
    {"PlanarConfiguration", {"PlanarConfiguration"}, Kind::Number},
    {"JPEGIFOffset", {"ThumbnailOffset"}, Kind::Offset},
    {"JPEGIFByteCount", {"ThumbnailLength"}, Kind::Number},
    {"YCbCrSubSampling", {"YCbCrSubSampling"}, Kind::Number},
    {"NewSubfileType", {"SubfileType"}, Kind::Number},
    {"SubfileType", {"OldSubfileType"}, Kind::Number},
    {"TransferFunction", {"TransferFunction"}, Kind::Number},
    {"Artist", {"Artist"}, Kind::Text},
    {"Predictor", {"Predictor"}, Kind::Number},
    {"TileWidth", {"TileWidth"}, Kind::Number},
    {"TileLength", {"TileLength"}, Kind::Number},
    {"TileOffsets", {"TileOffsets"}, Kind::Offset},
    {"TileByteCounts", {"TileByteCounts"}, Kind::Number},
    {"SubIFDs", {"SubIFDs"}, Kind::Skip, "directory offset"},
    {"JPEGTables", {"JPEGTables"}, Kind::Skip, "UNDEFINED"},
    {"CFARepeatPatternDim", {"CFARepeatPatternDim"}, Kind::Number},
    {"BatteryLevel", {"BatteryLevel"}, Kind::Number},
    {"IPTC/NAA", {"IPTC-NAA"}, Kind::Skip, "binary block"},
    {"InterColorProfile", {"ICC_Profile"}, Kind::Skip, "ICC profile"},
    {"SpectralSensitivity", {"SpectralSensitivity"}, Kind::Text},
    {"GPSInfo", {"GPSInfo"}, Kind::Skip, "GPS"},
    {"OECF", {"Opto-ElectricConvFactor"}, Kind::Skip, "UNDEFINED"},
    {"Interlace", {"Interlace"}, Kind::Number},
    {"TimeZoneOffset", {"TimeZoneOffset"}, Kind::Number},
    {"SelfTimerMode", {"SelfTimerMode"}, Kind::Number},
    {"FlashEnergy", {"FlashEnergy"}, Kind::Number},
    {"SpatialFrequencyResponse", {"SpatialFrequencyResponse"}, Kind::Skip, "UNDEFINED"},
    {"Noise", {"Noise"}, Kind::Skip, "UNDEFINED"},
    {"ImageNumber", {"ImageNumber"}, Kind::Number},
    {"SecurityClassification", {"SecurityClassification"}, Kind::Text},
    {"ImageHistory", {"ImageHistory"}, Kind::Text},
    {"SubjectLocation", {"SubjectArea", "SubjectLocation"}, Kind::Number},
    {"TIFF/EPStandardID", {"TIFF-EPStandardID"}, Kind::Skip, "UBYTE"},
    // IPTC application record.
    {"Byline", {"By-line"}, Kind::Text},
    {"BylineTitle", {"By-lineTitle"}, Kind::Text},
    {"Credits", {"Credit"}, Kind::Text},
    {"Source", {"Source"}, Kind::Text},
    {"ObjectName", {"ObjectName"}, Kind::Text},
    {"DateCreated", {"DateCreated"}, Kind::Date},
    {"City", {"City"}, Kind::Text},
    {"State", {"Province-State"}, Kind::Text},
    {"Country", {"Country-PrimaryLocationName"}, Kind::Text},
    {"OriginalTransmissionReference", {"OriginalTransmissionReference"}, Kind::Text},
    {"CopyrightNotice", {"CopyrightNotice"}, Kind::Text},
    {"Caption", {"Caption-Abstract"}, Kind::Text},
    {"CaptionWriter", {"Writer-Editor"}, Kind::Text},
    {"Headline", {"Headline"}, Kind::Text},
    {"SpecialInstructions", {"SpecialInstructions"}, Kind::Text},
    {"Category", {"Category"}, Kind::Text},
    {"SupplementalCategories", {"SupplementalCategories"}, Kind::Text},
};

// The groups whose values the reader reads; GPS, maker notes, XMP and ICC it does not.
const QStringList kGroups = {"IFD0", "ExifIFD", "IFD1", "InteropIFD", "IPTC"};

// The codes each display text can stand for.
const QMap<QString, QMap<QString, QList<int>>> kCodes = {
    {"Orientation",
     {{"Normal (0 deg)", {1}},
      {"Mirrored", {2}},
      {"Upsidedown", {3}},
      {"Upsidedown Mirrored", {4}},
      {"90 deg CW Mirrored", {5}},
      {"90 deg CCW", {6}},
      {"90 deg CCW Mirrored", {7}},
      {"90 deg CW", {8}}}},
    {"ResultionUnit", {{"No Unit", {1}}, {"Inch", {2}}}},
    {"YCbCrPositioning", {{"Center of Pixel Array", {1}}, {"Datum Point", {2}}}},
    {"ExposureProgram",
     {{"Manual", {1}},
      {"Program", {2}},
      {"Aperature Priority", {3}},
      {"Shutter Priority", {4}},
      {"Program Creative", {5}},
      {"Program Action", {6}},
      {"Portrait", {7}},
      {"Landscape", {8}}}},
    {"MeteringMode",
     {{"Average", {1}},
      {"Center Weighted Average", {2}},
      {"Spot", {3}},
      {"Multi-Spot", {4}},
      {"Multi-Segment", {5}},
      {"Partial", {6}},
      {"Other", {255}}}},
    {"LightSource",
     {{"Unknown or Auto", {0}},
      {"Daylight", {1}},
      {"Flourescent", {2}},
      {"Tungsten", {3}},
      {"Flash", {10}},
      {"Standard Light A", {17}},
      {"Standard Light B", {18}},
      {"Standard Light C", {19}},
      {"D55", {20}},
      {"D65", {21}},
      {"D75", {22}},
      {"Other", {255}}}},
    {"Flash",
     {{"No Flash", {0, 16}},
      {"Flash", {1, 9}},
      {"Flash but no strobe return light detected", {5}},
      {"Flash and strobe return light detected", {7}},
      {"Red Eye", {89}}}},
    {"ColorSpace", {{"sRGB", {1}}}},
    {"Compression", {{"No Compression", {1}}, {"JPEG Compression", {6}}}},
    {"SensingMethod", {{"1 Chip Color Area Sensor", {2}}}},
    {"PhotometricInterpreatation", {{"Monochrome", {1}}, {"RGB", {2}}, {"YCbCr", {6}}}},
    {"FileSource", {{"Digital Still Camera", {3}}}},
    {"SceneType", {{"Directly Photographed", {1}}}},
};

// The outcome of one comparison; the note, when not empty, is printed after the verdict.
struct Verdict {
    bool agree = false;
    QString note;
};

// Trims the text and gives nothing for a text that is not wholly a number, such as "1/160", which
// CompareNumber splits itself.
std::optional<double> Number(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The first of several components ("8 8 8").
QString First(const QString& text)
{
    // Returns the text before the first space, for example "8" from "8 8 8".
    return text.trimmed().section(' ', 0, 0);
}

Verdict CompareNumber(const QString& key, QString ours, const QString& theirs,
                      const std::optional<std::pair<qint64, qint64>>& raw)
{
    // Strips a leading "f " or one trailing unit, so "f 7.1" becomes "7.1" and "1/160 sec" becomes
    // "1/160".
    static const QRegularExpression unit(QStringLiteral("^f |( sec| mm| EV| pixels)$"));
    ours = ours.remove(unit).trimmed();
    const QString first = First(theirs);
    // exiftool has no number for a ratio with a zero denominator: its raw numerator and
    // denominator tell what the reader must show (0 for 0/0, N/0 or, for the tags shown by their
    // numerator alone, N).
    if (first == "inf" || first == "-inf" || first == "undef") {
        if (!raw)
            return {false, "zero denominator, no raw value"};
        const QString n = QString::number(raw->first);
        // The stored denominator must be zero; a zero numerator must show as "0", any other
        // numerator N as "N/0" or as "N" alone.
        const bool agree = raw->second == 0 && (raw->first == 0 ? ours == "0" : ours == n + "/0" || ours == n);
        return {agree, "zero denominator " + n + "/0"};
    }
    const std::optional<double> b = Number(first);
    // When exiftool's value is not a number, the two texts must match exactly.
    if (!b)
        return {ours == first, {}};
    double a = 0;
    // The least tolerance is relative, one part in a billion of exiftool's value, to absorb
    // floating-point noise.
    double tolerance = 1e-9 * std::max(1.0, std::fabs(*b));
    const qsizetype slash = ours.indexOf('/');
    // A slash after the first character marks a ratio; its value is numerator divided by
    // denominator.
    if (slash > 0) {
        const auto n = Number(ours.left(slash));
        const auto d = Number(ours.mid(slash + 1));
        if (!n || !d || *d == 0)
            return {false, "not a ratio"};
        a = *n / *d;
        // "1/166" for an exposure time is 1/x rounded to a whole x.
        if (*n == 1)
            tolerance = std::max(tolerance, a * 0.5 / *d * 1.0001);
    } else {
        const auto value = Number(ours);
        if (!value)
            return {false, "not a number"};
        a = *value;
        const qsizetype dot = ours.indexOf('.');
        // APEX values are shown rounded to one decimal, other numbers to seven significant digits.
        double place = key == "AperatureValue" || key == "MaxApertureValue" || key == "ShutterSpeedValue" ? 0.05 : 0;
        if (dot >= 0)
            place = std::max(place, 0.5 * std::pow(10.0, -static_cast<double>(ours.size() - dot - 1)));
        // Half a unit in the seventh significant digit: for 135 the magnitude is 2 and this place
        // is 0.00005; zero gets magnitude 0.
        const double magnitude = a == 0 ? 0 : std::floor(std::log10(std::fabs(a)));
        place = std::max(place, 0.5 * std::pow(10.0, magnitude - 6));
        tolerance = std::max(tolerance, place * 1.0001);
    }
    return {std::fabs(a - *b) <= tolerance, {}};
}

Verdict CompareCode(const QString& key, const QString& ours, const QString& theirs)
{
    // exiftool runs with numeric output, so its value is the raw code; only its first component is
    // used, and it is cut to an integer for the lookup.
    const std::optional<double> code = Number(First(theirs));
    if (!code)
        return {false, "no code"};
    const auto table = kCodes.value(key);
    // A listed display text agrees when its list holds the code; Flash's "No Flash", for example,
    // stands for 0 and 16.
    if (table.contains(ours))
        return {table.value(ours).contains(static_cast<int>(*code)), {}};
    // "Uncalibrated" stands for every code but sRGB's.
    if (key == "ColorSpace" && ours == "Uncalibrated")
        return {*code != 1, {}};
    // Texts outside the table agree only when they are the code itself, alone or after "Unknown",
    // for example "Unknown 12" against 12.
    static const QRegularExpression other(QStringLiteral("^(Unknown ?)?(-?[0-9]+)$"));
    const auto match = other.match(ours);
    return {match.hasMatch() && match.captured(2).toDouble() == *code, {}};
}

// Dispatches on the tag's kind; tiffBase matters only for offsets and raw only for numbers.
Verdict Compare(const Tag& tag, const QString& ours, const QString& theirs, qint64 tiffBase,
                const std::optional<std::pair<qint64, qint64>>& raw)
{
    switch (tag.kind) {
    case Kind::Text: {
        if (ours.trimmed() == theirs.trimmed())
            return {true, {}};
        // exiftool's JSON writes a text such as "1.00" as the number 1.
        const auto a = Number(ours);
        const auto b = Number(theirs);
        return {a && b && *a == *b, "as numbers"};
    }
    case Kind::Offset: {
        const auto a = Number(ours);
        const auto b = Number(First(theirs));
        // A tiffBase of -1, meaning no Exif segment was found, shifts the reader's value by one
        // less than nothing.
        return {a && b && *a + tiffBase == *b, {}};
    }
    case Kind::Date: {
        static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
        // Both sides keep only their digits, so "2008:05:30" and "20080530" compare equal.
        return {QString(ours).remove(notDigit) == QString(theirs).remove(notDigit), {}};
    }
    case Kind::Number:
        return CompareNumber(tag.ours, ours, theirs, raw);
    case Kind::Code:
        return CompareCode(tag.ours, ours, theirs);
    case Kind::Version: {
        const auto b = Number(theirs);
        const auto a = ours.startsWith("version ") ? Number(ours.mid(8)) : std::nullopt;
        // "version 2.21" gives 2.21, times 100 is 221, against exiftool's "0221" read as 221;
        // lround hides 2.21 * 100 landing just below 221.
        return {a && b && std::lround(*a * 100) == std::lround(*b), {}};
    }
    case Kind::Components: {
        static const QMap<QString, QString> names = {{"1", "Y"}, {"2", "Cb"}, {"3", "Cr"},
                                                     {"4", "R"}, {"5", "G"},  {"6", "B"}};
        QString expected;
        // "1 2 3 0" maps to "Y", "Cb", "Cr" and, for 0, which is not in the map, nothing, giving
        // "YCbCr".
        for (const QString& code : theirs.split(' ', Qt::SkipEmptyParts))
            expected += names.value(code);
        return {ours == expected, {}};
    }
    case Kind::Skip:
        break;
    }
    return {false, {}};
}

QString JsonText(const QJsonValue& value)
{
    if (value.isArray()) {
        // Repeated datasets: the reader keeps the last.
        const QJsonArray items = value.toArray();
        // An empty array gives an empty text.
        return items.isEmpty() ? QString() : JsonText(items.last());
    }
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return value.toVariant().toString();
}

// File position of the TIFF header in the first APP1 "Exif" segment, from which the EXIF offsets
// count; -1 when there is none.
qint64 TiffBase(const QString& path)
{
    // Only the first MiB of the file is searched.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(1 << 20);
    // The walk starts after the 2-byte start marker; the bound keeps the 10 bytes of marker,
    // length and identifier inside what was read.
    for (qsizetype pos = 2; pos + 10 <= head.size();) {
        const auto byte = [&](qsizetype i) { return static_cast<uint8_t>(head[i]); };
        // A byte that is not a marker, or the start of the scan data, ends the search without a
        // result.
        if (byte(pos) != 0xFF || byte(pos + 1) == 0xDA)
            return -1;
        if (byte(pos + 1) == 0xE1 && head.mid(pos + 4, 6) == QByteArray("Exif\0\0", 6))
            return pos + 10;
        // The length field counts itself but not the marker, so the next segment starts 2 + length
        // bytes on.
        pos += 2 + ((byte(pos + 2) << 8) | byte(pos + 3));
    }
    return -1;
}

// The stored numerator and denominator of a rational tag, from exiftool's listing of the raw
// directory entries ("FNumber = 9 (9/1)").
std::optional<std::pair<qint64, qint64>> RawRatio(const QString& path, const QString& name)
{
    // Starts one exiftool process for one file and waits up to a minute; main calls this only for
    // ratios that exiftool could not show as numbers.
    QProcess exiftool;
    exiftool.start("exiftool", {"-v2", path});
    if (!exiftool.waitForFinished(60000))
        return std::nullopt;
    // Matches a verbose entry line such as "  5)  FNumber = 9 (9/1)" and takes the numbers in the
    // final brackets.
    const QRegularExpression line("^[ |]*[0-9]+\\)\\s+" + QRegularExpression::escape(name) +
                                  " = .*\\((-?[0-9]+)/(-?[0-9]+)\\)\\s*$");
    for (const QString& text : QString::fromUtf8(exiftool.readAllStandardOutput()).split('\n')) {
        const auto match = line.match(text);
        if (match.hasMatch())
            return std::make_pair(match.captured(1).toLongLong(), match.captured(2).toLongLong());
    }
    return std::nullopt;
}

// One exiftool run for all files; main pairs the result's array entries with the files by position
// and rejects a result of a different length.
std::optional<QJsonArray> RunExiftool(const QStringList& files)
{
    QProcess exiftool;
    // The JSON keys carry the family-1 group as "Group:Name", duplicates across directories are
    // kept, values are raw numbers, and IPTC text is decoded as UTF-8.
    exiftool.start("exiftool", QStringList{"-j", "-a", "-G1", "-n", "-charset", "iptc=UTF8"} + files);
    if (!exiftool.waitForStarted(10000))
        return std::nullopt;
    // exiftool's input is closed at once, as it reads nothing from it here.
    exiftool.closeWriteChannel();
    // All files share one five-minute limit; a run that takes longer counts as exiftool not
    // running.
    if (!exiftool.waitForFinished(300000))
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(exiftool.readAllStandardOutput());
    if (!json.isArray())
        return std::nullopt;
    return json.array();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 2) {
        QTextStream(stderr) << "usage: exif_corpus_check FOLDER\n";
        // A wrong argument count, like every setup failure below, exits with status 2, keeping 1
        // for too little agreement.
        return 2;
    }
    QStringList files;
    // Each letter case of the extension is listed, as the patterns may be matched
    // case-sensitively.
    QDirIterator it(QString::fromLocal8Bit(argv[1]), {"*.jpg", "*.jpeg", "*.JPG", "*.JPEG"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Sorting fixes the order of the output lines and of the file list passed to exiftool.
    files.sort();
    if (files.isEmpty()) {
        QTextStream(stderr) << "no JPEG files below " << argv[1] << "\n";
        return 2;
    }
    const std::optional<QJsonArray> reference = RunExiftool(files);
    if (!reference || reference->size() != files.size()) {
        QTextStream(stderr) << "exiftool could not be run\n";
        return 2;
    }

    int agreed = 0;
    int compared = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        // A new reader for each file, so a failed reading cannot leave the previous file's values
        // behind.
        IPTCpicture reader;
        reader.ProcessHeader(FolderItem::Make(file));
        const DictionaryPtr ours = reader.imgEXIF;

        // exiftool's values of the groups the reader reads, by tag name.
        QMap<QString, QStringList> theirs;
        const QJsonObject object = reference->at(i).toObject();
        for (auto entry = object.begin(); entry != object.end(); ++entry) {
            // The text before the first colon is the group; only the groups in kGroups are kept.
            const QString group = entry.key().section(':', 0, 0);
            if (kGroups.contains(group))
                theirs[entry.key().section(':', 1).toLower()] << JsonText(entry.value());
        }

        for (const Tag& tag : kTags) {
            QStringList values;
            for (const char* name : tag.theirs)
                values += theirs.value(QString::fromLatin1(name).toLower());
            // A key is counted only when exiftool read at least one of its tags; values the reader
            // alone has are never compared.
            if (values.isEmpty())
                continue;
            const QString oursText = ours && ours->HasKey(tag.ours) ? ours->Text(tag.ours) : QString();
            const QString line = file + "\t" + tag.ours + "\t" + oursText + "\t" + values.join(" | ") + "\t";
            if (tag.kind == Kind::Skip) {
                out << line << "skipped (" << tag.why << ")\n";
                continue;
            }
            // Two tags write one key, or one tag stands in two directories: the last write wins.
            if (values.size() > 1) {
                out << line << "skipped (shared key)\n";
                continue;
            }
            // Counted before the reader's dictionary is checked, so a value missing from the
            // dictionary counts as a disagreement.
            ++compared;
            Verdict verdict{false, "missing"};
            if (ours && ours->HasKey(tag.ours)) {
                std::optional<std::pair<qint64, qint64>> raw;
                // Only number tags whose exiftool value is inf, -inf or undef need the raw ratio,
                // which costs one exiftool run per name until one is found.
                if (tag.kind == Kind::Number && QStringList{"inf", "-inf", "undef"}.contains(First(values.first()))) {
                    for (const char* name : tag.theirs)
                        raw = raw ? raw : RawRatio(file, QString::fromLatin1(name));
                }
                // TiffBase opens the file again for each compared value.
                verdict = Compare(tag, oursText, values.first(), TiffBase(file), raw);
            }
            if (verdict.agree)
                ++agreed;
            out << line << (verdict.agree ? "agree" : "DIFFER")
                << (verdict.note.isEmpty() ? "" : " (" + verdict.note + ")") << "\n";
        }
    }
    out << "exif agreement: " << agreed << " of " << compared << " values (" << files.size() << " files)\n";
    out.flush();
    // The threshold is checked in integers: 49 of 50 gives 4900 against 4900 and passes, 48 of 50
    // fails; nothing compared at all exits with 1.
    return compared > 0 && agreed * 100 >= compared * 98 ? 0 : 1;
}

// Display texts of EXIF directory entries. The texts are what a photographer stamps on a picture
// ("f/<!--EXIF...FNumber-->"), so each one must mean what the tag holds: numbers in decimal, ratios
// as their quotient, APEX values turned into the f-number and exposure time they stand for.
#include "metadata/ExifTables.h"
#include "metadata/IPTCpicture.h"
#include "metadata/MetadataText.h"

#include "platform/files/CatchAll.h"
#include "platform/files/Num.h"

#include <QLatin1StringView>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace
{

const QString kFormatDataFailed = QStringLiteral("Error in  iPTC.FormatData");

// What a code table shows for a code it does not list.
enum class Otherwise {
    Number, // the code
    Glued,  // the text directly followed by the code
    Fixed,  // the text alone
};

struct Code {
    int64_t code;
    const char* text;
};

struct CodeTable {
    const char* tag;
    std::initializer_list<Code> codes;
    Otherwise otherwise;
    const char* otherText;
};

const CodeTable kCodeTables[] = {
    {"0112",
     {{1, "Normal (0 deg)"},
      {2, "Mirrored"},
      {3, "Upsidedown"},
      {4, "Upsidedown Mirrored"},
      {5, "90 deg CW Mirrored"},
      {6, "90 deg CCW"},
      {7, "90 deg CCW Mirrored"},
      {8, "90 deg CW"}},
     Otherwise::Number,
     ""},
    {"0128", {{1, "No Unit"}, {2, "Inch"}}, Otherwise::Number, ""},
    {"0213", {{1, "Center of Pixel Array"}, {2, "Datum Point"}}, Otherwise::Number, ""},
    {"8822",
     {{1, "Manual"},
      {2, "Program"},
      {3, "Aperature Priority"},
      {4, "Shutter Priority"},
      {5, "Program Creative"},
      {6, "Program Action"},
      {7, "Portrait"},
      {8, "Landscape"}},
     Otherwise::Glued,
     "Unknown"},
    {"9207",
     {{1, "Average"},
      {2, "Center Weighted Average"},
      {3, "Spot"},
      {4, "Multi-Spot"},
      {5, "Multi-Segment"},
      {6, "Partial"},
      {255, "Other"}},
     Otherwise::Glued,
     "Unknown "},
    {"9208",
     {{0, "Unknown or Auto"},
      {1, "Daylight"},
      {2, "Flourescent"},
      {3, "Tungsten"},
      {10, "Flash"},
      {17, "Standard Light A"},
      {18, "Standard Light B"},
      {19, "Standard Light C"},
      {20, "D55"},
      {21, "D65"},
      {22, "D75"},
      {255, "Other"}},
     Otherwise::Glued,
     "Unknown "},
    {"9209",
     {{0, "No Flash"},
      {1, "Flash"},
      {5, "Flash but no strobe return light detected"},
      {7, "Flash and strobe return light detected"},
      {9, "Flash"},
      {16, "No Flash"},
      {89, "Red Eye"}},
     Otherwise::Glued,
     "Unknown "},
    {"a001", {{1, "sRGB"}}, Otherwise::Fixed, "Uncalibrated "},
    {"0103", {{1, "No Compression"}, {6, "JPEG Compression"}}, Otherwise::Glued, "Unknown "},
    {"a217", {{2, "1 Chip Color Area Sensor"}}, Otherwise::Glued, "Unknown "},
    {"0106", {{1, "Monochrome"}, {2, "RGB"}, {6, "YCbCr"}}, Otherwise::Glued, "Unknown "},
};

bool Is(const QString& text, const char* literal)
{
    return text.compare(QLatin1StringView(literal), Qt::CaseInsensitive) == 0;
}

bool IsHexDigits(const QByteArray& text)
{
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// The four bytes of a value field given as eight hex digits.
QByteArray FieldBytes(const QByteArray& hexDigits)
{
    return QByteArray::fromHex(hexDigits);
}

// An unsigned number of `size` bytes at the start of `bytes`, in the file's byte order.
uint64_t Unsigned(const QByteArray& bytes, int size, bool intel)
{
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<uint8_t>(bytes[intel ? size - 1 - i : i]);
        v = (v << 8) | byte;
    }
    return v;
}

int64_t Signed(const QByteArray& bytes, int size, bool intel)
{
    const uint64_t v = Unsigned(bytes, size, intel);
    const int bits = size * 8;
    const uint64_t sign = uint64_t{1} << (bits - 1);
    return (v & sign) ? static_cast<int64_t>(v) - static_cast<int64_t>(uint64_t{1} << bits) : static_cast<int64_t>(v);
}

QString CodeText(const QString& tag, int64_t code, bool* listed)
{
    *listed = false;
    for (const CodeTable& table : kCodeTables) {
        if (!Is(tag, table.tag))
            continue;
        *listed = true;
        for (const Code& entry : table.codes) {
            if (entry.code == code)
                return QString::fromLatin1(entry.text);
        }
        switch (table.otherwise) {
        case Otherwise::Number:
            return Str(code);
        case Otherwise::Glued:
            return QString::fromLatin1(table.otherText) + Str(code);
        case Otherwise::Fixed:
            return QString::fromLatin1(table.otherText);
        }
    }
    return {};
}

// Quotient of a ratio; a zero denominator keeps the numerator and denominator apart ("5/0"), and
// 0/0 is "0".
QString RatioText(int64_t n, int64_t d)
{
    if (d != 0)
        return Str(static_cast<double>(n) / static_cast<double>(d));
    if (n != 0)
        return Str(n) + "/" + Str(d);
    return QStringLiteral("0");
}

// The quotient, or the numerator alone when the denominator is 0.
QString QuotientOrNumerator(int64_t n, int64_t d)
{
    return d != 0 ? Str(static_cast<double>(n) / static_cast<double>(d)) : Str(n);
}

// f-numbers are shown with one decimal, as lenses and cameras show them (f/7.1).
std::optional<QString> ApexAperture(double apex)
{
    const double f = std::round(std::pow(2.0, apex / 2.0) * 10.0) / 10.0;
    if (!std::isfinite(f))
        return std::nullopt;
    return Str(f);
}

// Exposure time in seconds as cameras show it: "1/166" below a quarter second, else one decimal.
std::optional<QString> ExposureTimeText(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    if (seconds < 0.25001) {
        const double denominator = std::round(1.0 / seconds);
        if (!(denominator < 1e15))
            return std::nullopt;
        return "1/" + Str(static_cast<int64_t>(denominator));
    }
    const double rounded = std::round(seconds * 10.0) / 10.0;
    if (!std::isfinite(rounded))
        return std::nullopt;
    return Str(rounded);
}

QString RationalText(const QString& typeName, const QString& tag, bool intel, const QByteArray& bytes)
{
    if (bytes.size() < 8)
        return {};
    const bool isSigned = Is(typeName, "SRATIONAL");
    const int64_t n = isSigned ? Signed(bytes, 4, intel) : static_cast<int64_t>(Unsigned(bytes, 4, intel));
    const int64_t d =
        isSigned ? Signed(bytes.mid(4), 4, intel) : static_cast<int64_t>(Unsigned(bytes.mid(4), 4, intel));
    const QString ratio = RatioText(n, d);
    const double quotient = d != 0 ? static_cast<double>(n) / static_cast<double>(d) : 0.0;

    if (Is(tag, "011a") || Is(tag, "011b"))
        return QuotientOrNumerator(n, d);
    if (Is(tag, "829a"))
        return Str(n) + "/" + Str(d) + " sec";
    if (Is(tag, "829d"))
        return "f " + QuotientOrNumerator(n, d);
    if (Is(tag, "9204"))
        return ratio + " EV";
    if (Is(tag, "9202") || Is(tag, "9205")) {
        const auto f = d != 0 ? ApexAperture(quotient) : std::nullopt;
        return "f " + f.value_or(ratio);
    }
    if (Is(tag, "920a"))
        return QuotientOrNumerator(n, d) + " mm";
    if (Is(tag, "9201")) {
        const auto time = d != 0 ? ExposureTimeText(std::pow(2.0, -quotient)) : std::nullopt;
        return time.value_or(ratio) + " sec";
    }
    return ratio;
}

QString NumericText(IPTCpicture& reader, const QString& typeName, const QString& tag, bool intel,
                    const QByteArray& bytes)
{
    const int size = ExifTables::SizeOfTypeName(typeName);
    if (size <= 0 || bytes.size() < size)
        return {};
    const QByteArray first = bytes.left(size);

    // Floating-point values show their digits, most significant byte first.
    if (Is(typeName, "FLOAT") || Is(typeName, "DOUBLE")) {
        const QString hex = QString::fromLatin1(first.toHex().toUpper());
        return intel ? reader.intel2Moto(hex) : hex;
    }

    const bool isSigned = Is(typeName, "SSHORT") || Is(typeName, "SLONG");
    const int64_t value = isSigned ? Signed(first, size, intel) : static_cast<int64_t>(Unsigned(first, size, intel));

    bool listed = false;
    const QString code = CodeText(tag, value, &listed);
    if (listed)
        return code;
    if (Is(tag, "a002") || Is(tag, "a003"))
        return Str(value) + " pixels";
    return Str(value);
}

// Values of type UNDEFINED: the few whose bytes have a known meaning.
QString UndefinedText(const QString& tag, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (Is(tag, "9000") || Is(tag, "a000") || Is(tag, "0002")) {
        // Four digit characters, "0220" for version 2.2.
        const QByteArray digits = bytes.left(4);
        if (digits.size() < 4)
            return {};
        for (char c : digits) {
            if (c < '0' || c > '9')
                return {};
        }
        return "version " + Str(digits.toInt() / 100.0);
    }
    const auto code = static_cast<uint8_t>(bytes[0]);
    if (Is(tag, "a300"))
        return code == 3 ? QStringLiteral("Digital Still Camera") : Str(int64_t{code});
    if (Is(tag, "a301"))
        return code == 1 ? QStringLiteral("Directly Photographed") : Str(int64_t{code});
    if (Is(tag, "9101")) {
        static const char* const kComponents[] = {"Y", "Cb", "Cr", "R", "G", "B"};
        QString text;
        for (char c : bytes.left(4)) {
            const auto component = static_cast<uint8_t>(c);
            if (component >= 1 && component <= 6)
                text += QLatin1StringView(kComponents[component - 1]);
        }
        return text;
    }
    return {};
}

} // namespace

QString IPTCpicture::FormatData(QString& typeName, const QString& tag, bool intel, QByteArray& value, qint64 count)
{
    return CatchAll(kFormatDataFailed, [&]() -> QString {
        const int32_t size = ExifTables::SizeOfTypeName(typeName);
        if (count == 0)
            return {};
        // The value field holds the value when the value takes four bytes or fewer.
        const bool inField = count > 0 ? count * size <= 4 : value.size() == 8 && IsHexDigits(value);
        QByteArray bytes = inField ? FieldBytes(value) : value;
        if (inField && count > 0)
            bytes.truncate(static_cast<int>(count * size));

        if (Is(typeName, "ASCII")) {
            // The text ends at its terminating zero byte; writers that pad a fixed-size field
            // leave more zeros after it, and a few leave out the terminator.
            const int end = bytes.indexOf('\0');
            value = end < 0 ? bytes : bytes.left(end);
            return MetadataText(value);
        }
        if (Is(typeName, "URATIONAL") || Is(typeName, "SRATIONAL"))
            return inField ? QString() : RationalText(typeName, tag, intel, bytes);
        if (Is(typeName, "USHORT") || Is(typeName, "SSHORT") || Is(typeName, "ULONG") || Is(typeName, "SLONG") ||
            Is(typeName, "FLOAT") || Is(typeName, "DOUBLE"))
            return NumericText(*this, typeName, tag, intel, bytes);
        if (Is(typeName, "UNDEFINED"))
            return UndefinedText(tag, bytes);
        return {};
    });
}

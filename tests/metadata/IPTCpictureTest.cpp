// The reader's primitives, name tables and value formatting, each through a table of cases.
#include "metadata/IPTCpicture.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

// Exposes the type name that LookUpType records.
struct Reader : IPTCpicture {
    using IPTCpicture::JType;
};

// Hex2 pads to two digits, so 10 gives "0A" and not "A", and uses upper-case letters.
TEST(IPTCpictureHex, Hex2GivesTwoUpperCaseDigits)
{
    Reader reader;
    EXPECT_EQ(reader.Hex2(0), "00");
    EXPECT_EQ(reader.Hex2(10), "0A");
    EXPECT_EQ(reader.Hex2(255), "FF");
}

TEST(IPTCpictureHex, Intel2MotoReversesBytePairs)
{
    Reader reader;
    // Each pair of hex digits is one byte, and the pairs come back in reverse order while the two
    // digits of a pair keep theirs: "A1B2C3D4" is read as A1, B2, C3, D4 and gives "D4C3B2A1".
    // Text of odd length yields the empty string.
    const std::pair<QString, QString> cases[] = {
        {"0E01", "010E"},
        {"2A000000", "0000002A"},
        {"A1B2C3D4", "D4C3B2A1"},
        {"0100", "0001"},
        {"", ""},
        // Half a byte cannot be reversed.
        {"ABC", ""},
    };
    // SCOPED_TRACE labels any failure with its input, so the failing row of the table can be
    // found.
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(reader.intel2Moto(in), out);
    }
}

TEST(IPTCpictureTables, TagNamesAsListed)
{
    Reader reader;
    // The hex is matched without regard to case ("010E" and "010e"), and two codes can share a
    // name (a215 and 9215). The expected names are compared exactly as the table spells them. Only
    // exactly four digits of a listed code match. Padding, a "0x" prefix, three or five digits, or
    // an unlisted code all give "unknown tag".
    const std::pair<QString, QString> cases[] = {
        {"010E", "ImageDescription"},
        {"010e", "ImageDescription"},
        {"9c9b", "Title"},
        {"a215", "ExposureIndex"},
        {"9215", "ExposureIndex"},
        {"a214", "SubjectLocation"},
        {"0128", "ResultionUnit"},
        {"9202", "AperatureValue"},
        {"0106", "PhotometricInterpreatation"},
        {"9290", "SubsecTime"},
        {"9291", "SubSecTimeOriginal"},
        {"9292", "SubsecTimeDigitized"},
        {"8769", "ExifOffset"},
        {"0001", "InteroperabilityIndex"},
        // Whole-text comparison: anything else is not a tag of the table.
        {"a213", "unknown tag"},
        {"", "unknown tag"},
        {" 010E", "unknown tag"},
        {"10E", "unknown tag"},
        {"0010E", "unknown tag"},
        {"0x010E", "unknown tag"},
    };
    for (const auto& [tag, name] : cases) {
        SCOPED_TRACE(tag.toStdString());
        EXPECT_EQ(reader.LookupTag(tag), name);
    }
}

TEST(IPTCpictureTables, TypeSizesAndNames)
{
    Reader reader;
    // LookUpType returns the size of one component in bytes and records the type's name in JType
    // as a side effect. Each JType check therefore follows the call it belongs to. An unlisted
    // code such as 000d, or empty text, gives 0 and "UNKNOWN".
    EXPECT_EQ(reader.LookUpType("000C"), 8);
    EXPECT_EQ(reader.JType, "DOUBLE");
    EXPECT_EQ(reader.LookUpType("0003"), 2);
    EXPECT_EQ(reader.JType, "USHORT");
    EXPECT_EQ(reader.LookUpType("000a"), 8);
    EXPECT_EQ(reader.JType, "SRATIONAL");
    EXPECT_EQ(reader.LookUpType("000d"), 0);
    EXPECT_EQ(reader.JType, "UNKNOWN");
    EXPECT_EQ(reader.LookUpType(""), 0);
    EXPECT_EQ(reader.JType, "UNKNOWN");
}

TEST(IPTCpictureTables, DatasetNames)
{
    Reader reader;
    // Dataset numbers are hex text of either case ("7a", "5A"). An unlisted number gives the empty
    // string, not "unknown tag" as LookupTag does.
    EXPECT_EQ(reader.LookupIPTCTag("78"), "Caption");
    EXPECT_EQ(reader.LookupIPTCTag("7a"), "CaptionWriter");
    EXPECT_EQ(reader.LookupIPTCTag("19"), "Keywords");
    EXPECT_EQ(reader.LookupIPTCTag("5A"), "City");
    EXPECT_EQ(reader.LookupIPTCTag("1A"), "");
    EXPECT_EQ(reader.LookupIPTCTag(""), "");
}

// One row for FormatData. The type is passed by reference, so CheckFormats also verifies that the
// call leaves it unchanged.
struct FormatCase {
    const char* type;
    const char* tag;
    bool intel;
    QByteArray value; // eight hex digits (the value field) or the raw bytes
    qint64 count;     // -1: the form tells
    QString expected;
};

// Builds the bytes from ints so that a row can hold zero bytes, which a string literal passed as
// const char* would end at.
QByteArray Raw(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out += static_cast<char>(b);
    return out;
}

// A rational in the given order.
QByteArray Ratio(uint32_t n, uint32_t d, bool intel)
{
    QByteArray out;
    for (uint32_t v : {n, d}) {
        // With intel the least significant byte comes first. Ratio(1, 125, true) gives 01 00 00 00
        // 7D 00 00 00, and Ratio(1, 125, false) gives 00 00 00 01 00 00 00 7D.
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * (intel ? i : 3 - i))) & 0xFF);
    }
    return out;
}

void CheckFormats(const std::vector<FormatCase>& cases)
{
    // A single reader handles every row, so any state that one FormatData call left behind would
    // show in the next rows.
    Reader reader;
    // Records messages for the whole loop; the check after it requires that no row raised any.
    test::MessageRecorder messages;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.tag + (c.intel ? " II " : " MM ") + c.value.toHex().toStdString());
        QString type = c.type;
        // A copy, since FormatData may shorten the value it is given (see
        // TextRuleShortensTheValueToo).
        QByteArray value = c.value;
        EXPECT_EQ(reader.FormatData(type, c.tag, c.intel, value, c.count), c.expected);
        EXPECT_EQ(type, c.type);
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(IPTCpictureFormat, CodeTables)
{
    // A code in a USHORT sits in the first two bytes of the value field in file order. Intel
    // "06000000" and Motorola "00060000" both give 6. Codes without a name fall back to a form
    // that differs by tag: "9", "Unknown 24" or "Unknown9", compared exactly. A trailing space, as
    // in "Uncalibrated ", is part of the expected text.
    CheckFormats({
        {"USHORT", "0112", true, "06000000", -1, "90 deg CCW"},
        {"USHORT", "0112", false, "00060000", -1, "90 deg CCW"},
        {"USHORT", "0112", true, "08000000", -1, "90 deg CW"},
        {"USHORT", "0112", false, "00080000", -1, "90 deg CW"},
        {"USHORT", "0112", false, "00010000", -1, "Normal (0 deg)"},
        {"USHORT", "0112", false, "00090000", -1, "9"},
        {"USHORT", "0112", true, "09000000", -1, "9"},
        {"USHORT", "9209", false, "00100000", -1, "No Flash"},
        {"USHORT", "9209", true, "59000000", -1, "Red Eye"},
        {"USHORT", "9209", true, "18000000", -1, "Unknown 24"},
        {"USHORT", "9208", false, "000A0000", -1, "Flash"},
        {"USHORT", "9208", false, "00FF0000", -1, "Other"},
        {"USHORT", "9208", true, "02000000", -1, "Flourescent"},
        {"USHORT", "9207", true, "FF000000", -1, "Other"},
        {"USHORT", "9207", true, "09000000", -1, "Unknown 9"},
        {"USHORT", "8822", true, "04000000", -1, "Shutter Priority"},
        {"USHORT", "8822", true, "03000000", -1, "Aperature Priority"},
        {"USHORT", "8822", false, "00080000", -1, "Landscape"},
        {"USHORT", "8822", false, "00090000", -1, "Unknown9"},
        {"USHORT", "a001", true, "FFFF0000", -1, "Uncalibrated "},
        {"USHORT", "a001", true, "01000000", -1, "sRGB"},
        {"USHORT", "0128", true, "02000000", -1, "Inch"},
        {"USHORT", "0128", true, "03000000", -1, "3"},
        {"USHORT", "0213", false, "00010000", -1, "Center of Pixel Array"},
        {"USHORT", "0103", true, "06000000", -1, "JPEG Compression"},
        {"USHORT", "0103", true, "07000000", -1, "Unknown 7"},
        {"USHORT", "a217", true, "02000000", -1, "1 Chip Color Area Sensor"},
        {"USHORT", "0106", true, "06000000", -1, "YCbCr"},
        {"USHORT", "0106", true, "05000000", -1, "Unknown 5"},
    });
}

TEST(IPTCpictureFormat, IntegersInDecimal)
{
    // Some tags add a unit (" pixels" for a002 and a003). Signed types are read in two's
    // complement, so SSHORT FFFE gives -2. The Intel ULONG "00000100" is the bytes 00 00 01 00,
    // read low byte first as 0x00010000, which is 65536. A FLOAT comes back as its eight hex
    // digits most significant first: Intel 0000803F gives 3F800000. A count of 0, or fewer bytes
    // than count times the size, gives the empty string.
    CheckFormats({
        {"USHORT", "a002", true, "80020000", -1, "640 pixels"},
        {"USHORT", "a002", false, "02800000", -1, "640 pixels"},
        {"ULONG", "a003", false, "000001E0", -1, "480 pixels"},
        {"ULONG", "8769", true, "2A080000", -1, "2090"},
        {"ULONG", "8769", false, "0000082A", -1, "2090"},
        {"USHORT", "8827", true, "64000000", -1, "100"},
        {"USHORT", "8827", false, "00640000", -1, "100"},
        {"ULONG", "0202", true, "00000100", -1, "65536"},
        {"SSHORT", "9999", false, "FFFE0000", -1, "-2"},
        {"SLONG", "9999", true, "FFFFFFFF", -1, "-1"},
        // Several components: the first.
        {"USHORT", "0212", true, "02000100", 2, "2"},
        {"USHORT", "0212", false, "00020001", 2, "2"},
        {"USHORT", "0102", true, Raw({8, 0, 9, 0, 10, 0}), 3, "8"},
        {"USHORT", "0102", false, Raw({0, 8, 0, 9, 0, 10}), 3, "8"},
        {"ULONG", "0111", false, Raw({0, 0, 1, 0, 0, 0, 2, 0}), 2, "256"},
        // A value cut short by the end of the file.
        {"ULONG", "0111", false, Raw({0, 1}), 2, ""},
        {"USHORT", "0112", false, "00060000", 0, ""},
        // Floating-point values keep their digits, most significant first.
        {"FLOAT", "9999", true, "0000803F", -1, "3F800000"},
        {"FLOAT", "9999", false, "3F800000", -1, "3F800000"},
    });
}

TEST(IPTCpictureFormat, Rationals)
{
    // 829a keeps the fraction as stored (10/1250, not 1/125). 829d and 920a show the quotient, or
    // only the numerator when the denominator is 0 ("f 9"), and 011a and 011b show the bare
    // quotient (7200/100 gives 72). The EV tag shows 0/0 as "0 EV" but 5/0 as "5/0 EV". For the
    // APEX rows, 566/100 gives 2^(5.66/2), about 7.11, so "f 7.1", and 7375/1000 gives 2^-7.375,
    // about 1/166.0, so "1/166 sec". 9102 is a plain decimal: 1/125 gives 0.008.
    CheckFormats({
        {"URATIONAL", "829a", true, Ratio(1, 125, true), -1, "1/125 sec"},
        {"URATIONAL", "829a", false, Ratio(10, 1250, false), -1, "10/1250 sec"},
        {"URATIONAL", "829a", false, Ratio(1, 0, false), -1, "1/0 sec"},
        {"URATIONAL", "829d", true, Ratio(28, 10, true), -1, "f 2.8"},
        {"URATIONAL", "829d", false, Ratio(56, 100, false), -1, "f 0.56"},
        {"URATIONAL", "829d", false, Ratio(9, 1, false), -1, "f 9"},
        {"URATIONAL", "829d", false, Ratio(9, 0, false), -1, "f 9"},
        {"URATIONAL", "920a", true, Ratio(58, 10, true), -1, "5.8 mm"},
        {"URATIONAL", "920a", true, Ratio(135, 1, true), -1, "135 mm"},
        {"URATIONAL", "920a", true, Ratio(35, 0, true), -1, "35 mm"},
        {"URATIONAL", "011a", true, Ratio(72, 1, true), -1, "72"},
        {"URATIONAL", "011b", false, Ratio(300, 0, false), -1, "300"},
        {"URATIONAL", "011a", false, Ratio(7200, 100, false), -1, "72"},
        {"SRATIONAL", "9204", false, Ratio(0, 0, false), -1, "0 EV"},
        {"SRATIONAL", "9204", false, Ratio(5, 0, false), -1, "5/0 EV"},
        {"SRATIONAL", "9204", true, Ratio(static_cast<uint32_t>(-2), 3, true), -1, "-0.6666667 EV"},
        {"SRATIONAL", "9204", true, Ratio(static_cast<uint32_t>(-1), 3, true), -1, "-0.3333333 EV"},
        // APEX values stand for the f-number 2^(v/2) and the exposure time 2^-v.
        {"URATIONAL", "9202", true, Ratio(566, 100, true), -1, "f 7.1"},
        {"URATIONAL", "9205", false, Ratio(3, 1, false), -1, "f 2.8"},
        {"URATIONAL", "9202", false, Ratio(0, 0, false), -1, "f 0"},
        {"SRATIONAL", "9201", true, Ratio(7375, 1000, true), -1, "1/166 sec"},
        {"SRATIONAL", "9201", true, Ratio(static_cast<uint32_t>(-1), 1, true), -1, "2 sec"},
        {"SRATIONAL", "9201", false, Ratio(0, 1, false), -1, "1 sec"},
        {"SRATIONAL", "9201", false, Ratio(2000000000, 1, false), -1, "2000000000 sec"},
        {"URATIONAL", "9102", true, Ratio(1, 125, true), -1, "0.008"},
        {"URATIONAL", "9102", true, Ratio(1, 3, true), -1, "0.3333333"},
        {"URATIONAL", "9102", false, Ratio(4294967295u, 1, false), -1, "4294967295"},
        // Too short to hold a ratio, and no component at all.
        {"URATIONAL", "829d", false, Raw({0, 0, 0, 28, 0}), -1, ""},
        {"URATIONAL", "829d", false, "00000000", -1, ""},
        {"URATIONAL", "829d", false, Raw({}), 1, ""},
    });
}

// Each threshold of the display texts, at the boundary and on either side of it.
TEST(IPTCpictureFormat, AtAndBesideEachBoundary)
{
    // The rows build Intel rationals from signed ints. A negative value enters as its
    // two's-complement bit pattern, and SRATIONAL reads it back as negative.
    const auto apex = [](int32_t n, int32_t d) { return Ratio(static_cast<uint32_t>(n), static_cast<uint32_t>(d), true); };
    // As worked numbers, v = 49 gives 2^49 = 562949953421312, under 10^15, so the fraction shows.
    // v = 50 gives about 1.13e15, so the raw 50 shows. An f-number of 2^(2040/2) = 2^1020 prints
    // in scientific notation. For versions, '/' (2F) lies just below '0' and ':' (3A) just above
    // '9', so either makes the text empty. In "00010607" the 0 and the out-of-range 7 are dropped,
    // and 1 and 6 give Y and B.
    CheckFormats({
        // The exposure time 2^-v: a fraction up to a quarter second (with a hair's room for the
        // rounding of v), one decimal above it.
        {"SRATIONAL", "9201", true, apex(2, 1), -1, "1/4 sec"},
        {"SRATIONAL", "9201", true, apex(200001, 100000), -1, "1/4 sec"},
        {"SRATIONAL", "9201", true, apex(199995, 100000), -1, "1/4 sec"},
        {"SRATIONAL", "9201", true, apex(19999, 10000), -1, "0.3 sec"},
        {"SRATIONAL", "9201", true, apex(1, 1), -1, "0.5 sec"},
        // A fraction's denominator below 10^15; beyond it, and where the time is too large to
        // show, the value as it stands.
        {"SRATIONAL", "9201", true, apex(49, 1), -1, "1/562949953421312 sec"},
        {"SRATIONAL", "9201", true, apex(50, 1), -1, "50 sec"},
        {"SRATIONAL", "9201", true, apex(-1020, 1), -1, "1.123558e+307 sec"},
        {"SRATIONAL", "9201", true, apex(-1021, 1), -1, "-1021 sec"},
        {"SRATIONAL", "9201", true, apex(-1024, 1), -1, "-1024 sec"},
        {"SRATIONAL", "9201", true, apex(5, 0), -1, "5/0 sec"},
        // The f-number 2^(v/2) to one decimal, the value as it stands where it is too large.
        {"URATIONAL", "9202", true, apex(0, 1), -1, "f 1"},
        {"URATIONAL", "9202", true, apex(1, 1), -1, "f 1.4"},
        {"URATIONAL", "9205", true, apex(2040, 1), -1, "f 1.123558e+307"},
        {"URATIONAL", "9205", true, apex(2042, 1), -1, "f 2042"},
        {"URATIONAL", "9205", true, apex(2048, 1), -1, "f 2048"},
        // Signed and unsigned integers at their sign bit.
        {"SSHORT", "9999", false, "7FFF0000", -1, "32767"},
        {"SSHORT", "9999", false, "80000000", -1, "-32768"},
        {"USHORT", "9999", false, "FFFF0000", -1, "65535"},
        {"SLONG", "9999", false, "7FFFFFFF", -1, "2147483647"},
        {"SLONG", "9999", false, "80000000", -1, "-2147483648"},
        {"ULONG", "9999", false, "FFFFFFFF", -1, "4294967295"},
        // Values of up to four bytes stand in the value field, longer ones elsewhere.
        {"ASCII", "010f", false, "41424344", 4, "ABCD"},
        {"ASCII", "010f", false, QByteArray("Hello"), 5, "Hello"},
        {"ULONG", "9999", false, "00000007", 1, "7"},
        {"ULONG", "9999", false, Raw({0, 0, 0, 7, 0, 0, 0, 8}), 2, "7"},
        // A version is four digits from '0' to '9'.
        {"UNDEFINED", "9000", false, "30303030", 4, "version 0"},
        {"UNDEFINED", "9000", false, "39393939", 4, "version 99.99"},
        {"UNDEFINED", "9000", false, "2F323230", 4, ""},
        {"UNDEFINED", "9000", false, "3032323A", 4, ""},
        // Components are numbered 1 to 6.
        {"UNDEFINED", "9101", false, "00010607", 4, "YB"},
        // Single codes beside the one that has a name.
        {"UNDEFINED", "a300", true, "04000000", 1, "4"},
        {"UNDEFINED", "a301", true, "00000000", 1, "0"},
        {"UNDEFINED", "a301", true, "02000000", 1, "2"},
    });
}

TEST(IPTCpictureFormat, Texts)
{
    CheckFormats({
        {"ASCII", "010f", false, QByteArray("Canon\0", 6), -1, "Canon"},
        {"ASCII", "010f", false, QByteArray("Canon"), -1, "Canon"},
        {"ASCII", "010f", false, QByteArray("Canon\0\0\0\0\0", 10), -1, "Canon"},
        {"ASCII", "010f", false, "41620000", 3, "Ab"},
        {"ASCII", "010f", true, "41424344", 4, "ABCD"},
        {"ASCII", "010f", false, "", -1, ""},
        {"ASCII", "8298", false, QByteArray("\xC2\xA9 J\xC3\xB6rg\0", 10), -1, QString::fromUtf8("\u00A9 J\u00F6rg")},
        {"ASCII", "8298", false, QByteArray("\xA9 J\xF6rg\0", 8), -1, QString::fromUtf8("\u00A9 J\u00F6rg")},
        {"UBYTE", "9c9b", true, Raw({'T', 0, 'i', 0}), 4, ""},
        {"SBYTE", "9999", true, "01000000", -1, ""},
        {"UNKNOWN", "9999", true, "01000000", -1, ""},
    });
}

TEST(IPTCpictureFormat, TextRuleShortensTheValueToo)
{
    // FormatData is called without a count here, so a default applies.
    Reader reader;
    QString type = "ASCII";
    QByteArray value("Nikon\0", 6);
    EXPECT_EQ(reader.FormatData(type, "010f", true, value), "Nikon");
    // The trailing zero is also removed from the caller's buffer, not only from the returned text.
    EXPECT_EQ(value, "Nikon");
}

TEST(IPTCpictureFormat, UndefinedValues)
{
    // A version is four ASCII digits. "0220" gives "version 2.2", "0221" gives "2.21" and "0100"
    // gives "version 1", dropping the major's leading zero and the minor's trailing zeros. For
    // 9101, components 1, 2, 3 give YCbCr and 4, 5, 6 give RGB, and a trailing 0 adds nothing. The
    // two long values, 927c and 9286, give the empty string.
    CheckFormats({
        {"UNDEFINED", "9000", true, "30323230", 4, "version 2.2"},
        {"UNDEFINED", "9000", false, "30323231", 4, "version 2.21"},
        {"UNDEFINED", "a000", true, "30313030", 4, "version 1"},
        {"UNDEFINED", "0002", false, "30313030", 4, "version 1"},
        {"UNDEFINED", "9000", false, "41424344", 4, ""},
        {"UNDEFINED", "a300", true, "03000000", 1, "Digital Still Camera"},
        {"UNDEFINED", "a300", true, "02000000", 1, "2"},
        {"UNDEFINED", "a301", false, "01000000", 1, "Directly Photographed"},
        {"UNDEFINED", "9101", true, "01020300", 4, "YCbCr"},
        {"UNDEFINED", "9101", false, "04050600", 4, "RGB"},
        {"UNDEFINED", "927c", true, QByteArray(40, 'x'), 40, ""},
        {"UNDEFINED", "9286", true, QByteArray("ASCII\0\0\0Hello", 13), 13, ""},
    });
}

} // namespace

// The settings text: entry builders, colour forms and the scanner, including text that is no
// settings text at all.
#include "SettingsFixture.h"

#include "engine/WaterVars.h"
#include "settings/AppSettings.h"
#include "settings/SettingsText.h"

#include <QRandomGenerator>
#include <vector>

namespace {

using Pair = std::pair<QString, QString>;

// Gathers the scanned pairs in the order the scanner reports them.
std::vector<Pair> Scan(const QString& text)
{
    std::vector<Pair> pairs;
    ScanSettingXML(text, [&](const QString& k, const QString& v) { pairs.emplace_back(k, v); });
    return pairs;
}

TEST(SettingsText, BuildersWriteOneEntryWithoutLineEnd)
{
    // The key is written exactly as given, trailing blank included, and the value is not escaped.
    EXPECT_EQ(App::XMLCreateName("prefs.SavedLandscape ", "a b"), "<prefs.SavedLandscape >a b</prefs.SavedLandscape >");
    EXPECT_EQ(WaterVars::XMLCreateName("W1Text", "<x>\r"), "<W1Text><x>\r</W1Text>");
}

TEST(SettingsText, ColoursAreSixUpperCaseDigits)
{
    // Red comes first, then green, then blue, each as two upper-case hex digits. For example,
    // RGB(10, 11, 12) gives "0A" "0B" "0C".
    EXPECT_EQ(WaterVars::wtrColorToString(RGB(10, 11, 12)), "0A0B0C");
    EXPECT_EQ(WaterVars::wtrColorToString(0), "000000");
    EXPECT_EQ(WaterVars::wtrColorToString(0xFFFFFF), "FFFFFF");
    EXPECT_EQ(WaterVars::wtrColorToString(0xBFBFBF), "BFBFBF");
}

TEST(SettingsText, ColoursReadBackFromTheirPairs)
{
    // Red is read from the first two characters and blue from the last two, so a two-character
    // text supplies both. "12" gives red 0x12, green 0, blue 0x12. A pair that is not hex, such as
    // "zz", gives 0.
    const std::vector<std::pair<QString, Color>> cases = {
        {"0A0B0C", RGB(10, 11, 12)},
        {"bfbfbf", 0xBFBFBF},
        {"FF", RGB(255, 0, 255)}, // the blue pair is the last two characters
        {"", 0},
        {"zz0B0C", RGB(0, 11, 12)},
        {"12", RGB(0x12, 0, 0x12)},
    };
    for (const auto& [text, color] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(WaterVars::wtrStringToColor(text), color);
    }
}

TEST(SettingsText, IntegersAreTheLeadingNumber)
{
    // Only the leading number is read: "7px" gives 7 and "3.9" gives 3. A text that does not begin
    // with a number gives 0, and a number too large for 32 bits gives 2147483647.
    const std::vector<std::pair<QString, int32_t>> cases = {
        {"12", 12}, {"-45", -45}, {"", 0}, {"a12", 0}, {"7px", 7}, {"3.9", 3}, {"99999999999", 2147483647},
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(SettingToInt(text), number);
    }
}

struct ScanCase {
    const char* name;
    QString text;
    std::vector<Pair> pairs;
};

TEST(SettingsText, ScannerCases)
{
    // The key is the text between "<" and ">". The value runs to the first closing tag of that
    // key, matched without case. Blanks and line ends between entries are skipped, but those
    // inside a value are kept. An entry with no closing tag is skipped, and the scan goes on with
    // what follows.
    const std::vector<ScanCase> cases = {
        {"empty", "", {}},
        {"white space only", " \r\n\t \r", {}},
        {"no tag", "just words > and more", {}},
        {"two entries", "<a>1</a>\r<b>2</b>\r", {{"a", "1"}, {"b", "2"}}},
        {"value holds markup", "<W1Text>(c) <!--ZippetFileName--> >x<</W1Text>\r",
         {{"W1Text", "(c) <!--ZippetFileName--> >x<"}}},
        {"closing tag in other case", "<W1Text>v</w1TEXT>\r<b>2</b>", {{"W1Text", "v"}, {"b", "2"}}},
        {"space between kept inside", "\r\n\t<W2Text> </W2Text>\r\n <b>x\r\ny\t</b>\r",
         {{"W2Text", " "}, {"b", "x\r\ny\t"}}},
        {"CRLF file", "<a>1</a>\r\n<b>2</b>\r\n", {{"a", "1"}, {"b", "2"}}},
        {"blank before >", "<W1Text >v</W1Text >\r", {{"W1Text ", "v"}}},
        {"value holding its own closing tag", "<a>x</a>y</a>\r", {{"a", "x"}}},
        {"same key twice", "<a>1</a><a>2</a>", {{"a", "1"}, {"a", "2"}}},
        {"text before an entry joins its key", "xx<a>1</a>", {}},
        {"< with no >", "<a>1</a>\r<W1Te", {{"a", "1"}}},
        {"lone <", "<", {}},
        {"missing closing tag skips that entry only", "<a>1</a><b>2\r<c>3</c>", {{"a", "1"}, {"c", "3"}}},
        {"mistyped closing tag", "<W1Text>Proof</W1Txt>\r<W2Text>two</W2Text>\r<W1Color>FF0000</W1Color>\r",
         {{"W2Text", "two"}, {"W1Color", "FF0000"}}},
        {"empty key", "<>v</>", {{"", "v"}}},
        {"> before the first <", "a>b<c>d</c>", {{"c", "d"}}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(c.text), c.pairs);
    }
}

// Texts made to defeat a scan that searches the whole rest of the text on every pass. Each is a few
// million characters: a quadratic scan would not end within the test's time, a linear one ends at
// once.
TEST(SettingsText, ScannerEndsOnLargeHostileTexts)
{
    // n is 1048576, so each text below runs to a million or more characters.
    const int n = 1 << 20;
    struct Case {
        const char* name;
        QString text;
        size_t pairs;
    };
    const std::vector<Case> cases = {
        {"many <", QString(n, u'<'), 0},
        {"many >", QString(n, u'>') + u'<', 0},
        {"many unclosed entries", QStringLiteral("<a>").repeated(n), 0},
        {"many different unclosed entries", [n] {
             QString text;
             for (int i = 0; i < n / 8; ++i)
                 text += u'<' + QString::number(i) + u'>';
             return text + "<z>1</z>";
         }(), 1},
        {"many entries", QStringLiteral("<a>1</a>\r").repeated(n), size_t(n)},
        {"many empty keys", QStringLiteral("<></>").repeated(n), size_t(n)},
        {"long key", u'<' + QString(n, u'k') + u'>' + QString(n, u'v') + "</" + QString(n, u'K') + u'>', 1},
        {"many blanks between", QStringLiteral("<a>1</a>") + QString(n, u' ') + "<b>2</b>" + QString(n, u'\r'), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(c.text).size(), c.pairs);
    }
}

TEST(SettingsText, ScannerEndsOnBinaryJunk)
{
    // A fixed seed keeps the junk the same on every run. fromUtf8 replaces bytes that are not
    // UTF-8 before the scan sees them.
    QRandomGenerator random(7);
    QByteArray junk(8 << 20, Qt::Uninitialized);
    // The count is in 32-bit words, so 2097152 words fill all 8 MiB.
    random.fillRange(reinterpret_cast<quint32*>(junk.data()), junk.size() / 4);
    size_t pairs = 0;
    ScanSettingXML(QString::fromUtf8(junk), [&](const QString&, const QString&) { ++pairs; });
    // The bound only shows the scan returned; the count itself is not checked.
    EXPECT_LE(pairs, size_t(junk.size()));
}

} // namespace

namespace {

TEST(SettingsText, SkippedEntriesAreNamed)
{
    std::vector<Pair> pairs;
    QStringList skipped;
    // The optional third callback gets the key of each skipped entry. After the unclosed "W1Text",
    // scanning resumes at its mistyped closing tag, which is read as the key "/W1Txt" and skipped
    // too. The unfinished "W1Color" at the end is the third skip.
    ScanSettingXML(
        u"<W1Text>Proof</W1Txt>\r<W2Text>two</W2Text>\r<W1Color>FF",
        [&](const QString& k, const QString& v) { pairs.emplace_back(k, v); },
        [&](const QString& key) { skipped << key; });
    EXPECT_EQ(pairs, (std::vector<Pair>{{"W2Text", "two"}}));
    EXPECT_EQ(skipped, QStringList({"W1Text", "/W1Txt", "W1Color"}));
}

} // namespace

// The update check: the request's pairs, the tagged reply and the version comparison.
#include "online/UpdateCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateCheckTest, TheRequestCarriesFivePairsInOrder)
{
    // Worked example: date and time are joined by one space and then escaped, so commas become
    // %2C, spaces become "+" and colons stay. True gives "mac X", and the version's trailing space
    // ends as "+". sProNum and sUMs3 are fixed.
    const FormData data = UpdateCheck::Request("Saturday, December 12, 2026", "3:21:07 AM", true, "3.2.1 ");
    EXPECT_EQ(HTTPSocket::EncodeForm(data),
              "sProNum=6&sUTime=Saturday%2C+December+12%2C+2026+3:21:07+AM&sUMs1=mac+X&sUMs2=3.2.1+&sUMs3=empty");
    // False gives "mac classic".
    EXPECT_EQ(UpdateCheck::Request("d", "t", false, "3.2.1  Beta 2").Value("sUMs1"), "mac classic");
    // Value holds the raw text; escaping turns each of the two spaces into its own "+".
    EXPECT_EQ(HTTPSocket::Escape(UpdateCheck::Request("d", "t", false, "3.2.1  Beta 2").Value("sUMs2")),
              "3.2.1++Beta+2");
}

TEST(UpdateCheckTest, TheClockIsReadOnceInTheSystemsLongForms)
{
    // Read before the request so the expected date is the same day. Only the long date and the
    // space after it are compared, since the time moves on.
    const QDateTime before = QDateTime::currentDateTime();
    const QString time = UpdateCheck::RequestNow(true, "1.0.0 ").Value("sUTime");
    const QLocale locale = QLocale::system();
    EXPECT_TRUE(time.startsWith(locale.toString(before.date(), QLocale::LongFormat) + u' ')) << time.toStdString();
}

TEST(UpdateCheckTest, StripTagsReadsTaggedValuesInAnyCaseAndOrder)
{
    // Mixed-case tags, stray text, tag names containing a space, and an unclosed URL tag followed
    // by a second one.
    const QString reply = QStringLiteral("<html><CHANGES>\n  Faster  \n</changes> junk <Version>3.3.0</VERSION>"
                                         "<beta version>3.3.0 beta 1</beta version><OSX>https://x/d</OSX>"
                                         "<URL>open<URL>second</URL>");
    EXPECT_EQ(UpdateCheck::StripTags(reply, "version"), "3.3.0");
    // Whitespace and newlines around a value are trimmed.
    EXPECT_EQ(UpdateCheck::StripTags(reply, "changes"), "Faster");
    EXPECT_EQ(UpdateCheck::StripTags(reply, "beta version"), "3.3.0 beta 1");
    EXPECT_EQ(UpdateCheck::StripTags(reply, "osx"), "https://x/d");
    EXPECT_EQ(UpdateCheck::StripTags(reply, "URL"), "open"); // up to the next opening mark
    // A tag absent from the reply gives an empty string.
    EXPECT_EQ(UpdateCheck::StripTags(reply, "beta URL"), "");
    EXPECT_EQ(UpdateCheck::StripTags("<version> 4 ", "version"), "4"); // no closing mark: to the end
    EXPECT_EQ(UpdateCheck::StripTags("", "version"), "");
}

TEST(UpdateCheckTest, VersionsCompareAsNumbers)
{
    // Parts compare as numbers: 3.2.10 is above 3.2.1 and 3.10.0 above 3.9.0. Missing parts count
    // as zero, leading zeros do not matter, and a 20-digit part still compares. A beta is newer
    // only on the same base with a higher beta number, or against a running release. A newer base
    // with "b1" or a bare " beta" counts as a release, and text with no digits is never newer.
    const struct {
        const char* offered;
        const char* running;
        bool release, beta;
    } cases[] = {
        {"3.2.2", "3.2.1 ", true, false},
        {"3.2.1", "3.2.1 ", false, false},
        {"4.0.0", "3.2.1 ", true, false},
        {"3.3.0", "3.2.1 ", true, false},
        {"3.2.10", "3.2.1 ", true, false},
        {"3.9.0", "3.10.0 ", false, false},
        {"3.2.1 beta 3", "3.2.1 ", false, true},
        {"3.2.1 beta 3", "3.2.1  Beta 2", false, true},
        {"3.2.1 beta 10", "3.2.1  Beta 2", false, true},
        {"3.2.1 Beta 2", "3.2.1  Beta 2", false, false},
        {"3.2.1", "3.2.1  Beta 2", false, false},
        {"3.2.2b1", "3.2.1 ", true, false},
        {"3.2.2 beta", "3.2.1 ", true, false},
        {"3.2", "3.2.0 ", false, false},
        {"3.2.0.1", "3.2 ", true, false},
        {"03.002.1", "3.2.1 ", false, false},
        {"99999999999999999999.0", "3.2.1 ", true, false},
        {"", "3.2.1 ", false, false},
        {"abc", "3.2.1 ", false, false},
        {"3.1.9 BETA 7", "3.2.1 ", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.offered) + " against " + c.running);
        EXPECT_EQ(UpdateCheck::IsNewerRelease(c.offered, c.running), c.release);
        EXPECT_EQ(UpdateCheck::IsNewerBeta(c.offered, c.running), c.beta);
    }
}

} // namespace

/*
 * Tests the numeric helpers, the case-blind Dictionary and CatchAll against tables of inputs and
 * expected results. SCOPED_TRACE tags each row so that a failing case reports its own input.
 */
#include "platform/files/CatchAll.h"
#include "platform/files/Dictionary.h"
#include "platform/files/Errors.h"
#include "platform/files/Num.h"

#include "common/TestSupport.h"

#include <cmath>
#include <limits>

TEST(Num, ToInt32TruncatesAndSaturates)
{
    // ToInt32 drops the fraction toward zero (-2.9 gives -2) and clamps values outside the int32
    // range to its ends. NaN gives 0 and infinity gives INT32_MAX.
    const struct { double in; int32_t out; } cases[] = {
        {2.9, 2}, {-2.9, -2}, {0.5, 0}, {-0.5, 0}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ToInt32(c.in), c.out);
    }
}

TEST(Num, AScaledSideIsCutOrRoundedAndNeverLessThanOnePixel)
{
    // side * to / from is cut down, but any positive result below one becomes 1: 2000*600/3000 is
    // 400, 1001*600/750 = 800.8 gives 800, and 3*100/2000 = 0.15 gives 1. A zero side, or a zero
    // or negative to or from, gives 0.
    const struct { int32_t side, to, from; int64_t out; } cut[] = {
        {2000, 600, 3000, 400}, {1001, 600, 750, 800}, {749, 600, 1000, 449}, {3, 100, 2000, 1}, {1, 1, 30000, 1},
        {30000, 60000, 20, 90000000}, {0, 100, 2000, 0}, {3, 0, 2000, 0}, {3, 100, 0, 0}, {3, -100, 2000, 0},
    };
    for (const auto& c : cut) {
        SCOPED_TRACE(testing::Message() << c.side << " * " << c.to << " / " << c.from);
        EXPECT_EQ(ScaledSide(c.side, c.to, c.from), c.out);
    }
    // With a double scale the rounding mode matters: 2000*160/3000 = 106.67 gives 106 down and 107
    // nearest, and 3*0.5 = 1.5 gives 1 or 2. 3*0.25 = 0.75 is lifted to 1 in both modes.
    const struct { int32_t side; double scale; int32_t down, nearest; } scaled[] = {
        {3000, 160.0 / 3000, 160, 160}, {2000, 160.0 / 3000, 106, 107}, {4000, 0.25, 1000, 1000}, {3, 0.25, 1, 1},
        {3, 0.5, 1, 2}, {0, 0.5, 0, 0}, {3, 0.0, 0, 0}, {3, -0.5, 0, 0},
    };
    for (const auto& c : scaled) {
        SCOPED_TRACE(testing::Message() << c.side << " * " << c.scale);
        EXPECT_EQ(ScaledSide(c.side, c.scale, SideRounding::Down), c.down);
        EXPECT_EQ(ScaledSide(c.side, c.scale, SideRounding::Nearest), c.nearest);
    }
}

TEST(Num, ValReadsTheLeadingNumber)
{
    // Val skips leading spaces and reads as much of a number as it can, giving 0 when none is
    // there. The &h prefix reads hex, so &hFF gives 255.
    const struct { const char* in; double out; } cases[] = {
        {"12abc", 12}, {"  -3.5x", -3.5}, {"", 0}, {"abc", 0}, {"1e3", 1000}, {"&hFF", 255}, {".5", 0.5}, {"-", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_DOUBLE_EQ(Val(c.in), c.out);
    }
}

TEST(Num, StrAndFormat)
{
    EXPECT_EQ(Str(-12), "-12");
    EXPECT_EQ(Str(3.0), "3");
    EXPECT_EQ(Str(0.5), "0.5");
    // Zeros in the pattern pad, so 7 gives 0007 but 12345 is not cut. Hashes round to two places
    // and drop trailing zeros and the leading zero (0.25 gives .25), yet 0 still gives "0".
    const struct { double v; const char* pattern; const char* out; } cases[] = {
        {7, "0000", "0007"}, {12345, "0000", "12345"}, {12.345, "#.##", "12.35"}, {12.0, "#.##", "12"},
        {0.25, "#.##", ".25"}, {0, "#.##", "0"}, {1.5, "0.00", "1.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format(c.v, c.pattern), c.out);
    }
}

TEST(Dictionary, KeysCompareWithoutCase)
{
    Dictionary d;
    d.Set("Make", "Canon");
    // The second Set replaces the first, because keys match without case. The stored key takes the
    // last spelling, as the Keys check below shows.
    d.Set("MAKE", "Nikon");
    EXPECT_EQ(d.Count(), 1);
    EXPECT_TRUE(d.HasKey("make"));
    EXPECT_EQ(d.Text("mAkE"), "Nikon");
    EXPECT_EQ(d.Keys(), QStringList{"MAKE"});
    d.Remove("make");
    EXPECT_FALSE(d.HasKey("Make"));
    EXPECT_EQ(d.Text("Make"), "");
}

TEST(CatchAll, ShowsTheFixedTextAndGivesTheEmptyResult)
{
    test::MessageRecorder messages;
    PicturePtr nothing;
    // Deref of an empty pointer throws. CatchAll shows its text and returns a value-initialised
    // int, here 0.
    const int r = CatchAll("Error in thing", [&] { return Deref(nothing).Width(); });
    EXPECT_EQ(r, 0);
    const QString s = CatchAll("Error in other", [&]() -> QString { throw RuntimeError("x"); });
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(CatchAll("never", [] { return 5; }), 5);
    // The successful call shows nothing, so only the two failing texts are recorded, in order.
    EXPECT_EQ(messages.Messages(), (QStringList{"Error in thing", "Error in other"}));
}

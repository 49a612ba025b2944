/*
 * Pins how an amount, held as a double in storedInt, is printed, parsed and calculated with. Text
 * in both directions depends on the suffix table, where entry i stands for 10 to the power 3i, so
 * the table's own soundness is checked first and the expected texts are then built from it.
 * Parsing either sets the whole value or reports false and leaves it alone, and neither parsing
 * nor printing may depend on the process locale. Products and quotients are rounded down, with the
 * float operand widened to double.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <cmath>
#include <set>

#include "data/big_int_tamsu.h"
#include "strings/Data.h"

namespace {

std::string sfx(int i) { return std::string(big_int_tamsu::suffixes()[i]); }

TEST(BigIntSuffixes, TableIsSoundForParsing) {
    const auto& t = big_int_tamsu::suffixes();
    EXPECT_EQ(t[0], "");
    std::set<std::string_view> seen;
    // A repeated suffix would read back as the wrong power, and one holding a digit, sign,
    // separator or the letter e could be taken for part of the number.
    for (int i = 1; i <= 65; ++i) {
        ASSERT_FALSE(t[i].empty()) << i;
        EXPECT_TRUE(seen.insert(t[i]).second) << "duplicate " << t[i];
        for (char c : t[i]) {
            EXPECT_FALSE((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',' || c == ' ' ||
                         c == 'e' || c == 'E')
                << "entry " << i << " holds '" << c << "'";
        }
        // Every suffix reads back to its own power.
        big_int_tamsu a;
        ASSERT_TRUE(a.setFromText("1" + std::string(t[i])));
        EXPECT_EQ(a.storedInt, std::pow(10.0, 3.0 * i)) << i;
    }
    // The blank entries from 66 on are why 1.5e200, which falls in group 66, prints as a bare 150.
    for (int i = 66; i < 160; ++i) EXPECT_TRUE(t[i].empty());
}

TEST(BigInt, NewAmount) {
    big_int_tamsu a;
    EXPECT_EQ(a.storedInt, 0);
    EXPECT_FALSE(a.isNegative());
    EXPECT_FALSE(a.isPositive());
    EXPECT_TRUE(a.isZeroOrLess());
    EXPECT_EQ(a.toDisplayText(), "0");
}

TEST(BigInt, DisplayText) {
    struct Case { double v; std::string text; };
    // Three digits are kept and the rest is cut. Cutting 2e18 - 256 directly would show 1.99, but
    // at 15 digits it is already 2.00000000000000e18.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.00" + sfx(1)},
        {1999, "1.99" + sfx(1)},  // cut, not rounded
        {12345, "12.3" + sfx(1)},
        {123456, "123" + sfx(1)},
        {1234567, "1.23" + sfx(2)},
        {1e15, "1.00" + sfx(5)},
        {2.5e16, "25.0" + sfx(5)},
        {2e18 - 256, "2.00" + sfx(6)},  // rounds up at 15 digits first
        {999999999999999.0, "999" + sfx(4)},
        {1e195, "1.00" + sfx(65)},
        {1.5e200, "150"},  // past the last suffix
    };
    for (const auto& c : cases) EXPECT_EQ(big_int_tamsu(c.v).toDisplayText(), c.text) << c.v;
}

TEST(BigInt, ReadText) {
    struct Case { std::string text; double v; };
    const Case cases[] = {
        {"2" + sfx(1), 2000},
        {"2.5" + sfx(2), 2500000},
        {"7", 7},
        {"3xyz", 3},              // not a suffix: unscaled
        {"1.5E+20", 1.5e20},      // exponent form ends in a digit: read whole
        {"1e+16", 1e16},
        {" 42 ", 42},
        {"-7", -7},
        {"+12", 12},
        {"1.7976931348623157e+308", 1.7976931348623157e308},
    };
    for (const auto& c : cases) {
        big_int_tamsu a;
        EXPECT_TRUE(a.setFromText(c.text)) << c.text;
        EXPECT_EQ(a.storedInt, c.v) << c.text;
    }
}

TEST(BigInt, UnreadableTextKeepsValue) {
    // A suffix with no number, a second sign, hex and a value too large for a double are all
    // refused. Starting from 5 shows that a failure does not reset the amount to 0.
    const std::vector<std::string> bads = {"", "abc", sfx(1), "1.2.3", "inf", "nan", "1e999", "--1", "+-1", "0x10"};
    for (const auto& bad : bads) {
        big_int_tamsu a(5);
        EXPECT_FALSE(a.setFromText(bad)) << bad;
        EXPECT_EQ(a.storedInt, 5) << bad;
    }
}

// Number conventions with a decimal comma and a point between thousands.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 means groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(BigInt, ReadsTheSameUnderAnyLocale) {
    // A device whose conventions use a decimal comma must not change a saved amount.
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // With a null argument setlocale only reports the current setting. The text is copied because
    // a later call may overwrite it.
    const char* cOld = std::setlocale(LC_ALL, nullptr);
    std::string savedC = cOld ? cOld : "C";
    // Installing the unnamed C++ locale leaves the C one as it was, so that one is switched
    // separately.
    bool cSwitched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    big_int_tamsu a;
    EXPECT_TRUE(a.setFromText("2.5" + sfx(1)));
    EXPECT_EQ(a.storedInt, 2500);
    EXPECT_EQ(big_int_tamsu(1234567).toDisplayText(), "1.23" + sfx(2));
    EXPECT_EQ(big_int_tamsu(12345).toDisplayText(), "12.3" + sfx(1));
    std::setlocale(LC_ALL, savedC.c_str());
    std::locale::global(old);
    if (!cSwitched) GTEST_LOG_(INFO) << "no comma C locale installed; the C++ one was checked";
}

TEST(BigInt, FloorArithmeticWidensSinglePrecision) {
    struct Case { double v; float f; bool divide; double want; };
    // Rounding goes towards minus infinity: -3.5 becomes -4. In double, 10 x 0.7f stays just below
    // 7 and gives 6, while a float product would round up to 7.
    const Case cases[] = {
        {7, 0.5f, false, 3},
        {-7, 0.5f, false, -4},
        {10, 0.7f, false, 6},     // 0.7f is just below 0.7
        {100, 1.4f, false, 139},  // 1.4f is 1.39999998
        {1000, 0.083f, false, 82},
        {10, 3.0f, true, 3},
        {-10, 3.0f, true, -4},
    };
    for (const auto& c : cases) {
        big_int_tamsu a(c.v);
        c.divide ? a.divideFloor(c.f) : a.multiplyFloor(c.f);
        EXPECT_EQ(a.storedInt, c.want) << c.v << (c.divide ? " / " : " x ") << c.f;
    }
}

TEST(BigInt, AddSubtractCompare) {
    big_int_tamsu a(1);
    a.addFloat(0.5f);
    EXPECT_EQ(a.storedInt, 1.5);
    a.subtractFloat(0.5f);
    EXPECT_EQ(a.storedInt, 1);
    a.add(a);  // itself: doubles
    EXPECT_EQ(a.storedInt, 2);
    a.subtract(a);
    EXPECT_EQ(a.storedInt, 0);

    big_int_tamsu one(1), three(3);
    EXPECT_EQ(one.ratioTo(three), 1.0f / 3.0f);
    big_int_tamsu x(3);
    EXPECT_TRUE(x.isAtLeast(three));
    EXPECT_FALSE(x.isLessThan(three));
    // Both comparisons are false for NaN, so neither can stand in for the negation of the other.
    big_int_tamsu nan(std::nan(""));
    EXPECT_FALSE(nan.isAtLeast(three));
    EXPECT_FALSE(nan.isLessThan(three));

    big_int_tamsu copy;
    copy.assign(three);
    copy.add(one);
    EXPECT_EQ(three.storedInt, 3);  // distinct objects
    EXPECT_EQ(copy.storedInt, 4);
}

}  // namespace

/*
 * Checks the conversions between texts and numbers: StrToFloat and StrToInt read, FormatCoordinate
 * and FormatFixed2 write. Floating-point texts in both directions depend on one shared decimal
 * separator, which the fixture sets to a point before a test and restores after it. Tables of
 * cases pin down the accepted grammar, the rounding and the exact error messages, and further
 * tests read written texts back. The expected values need a long double in the 80-bit x87 format.
 * The last test stays outside the fixture, because its child process must find the separator not
 * yet set.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>
#include <vector>

#include "tests/support/commaLocale.h"

namespace {

// Every test starts with a point as separator and leaves the separator as it found it.
class NumbersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FSaved = DecimalSeparator();
        SetDecimalSeparator(".");
    }
    // GoogleTest runs this even after a failed ASSERT, so a test may change the separator without
    // restoring it.
    void TearDown() override { SetDecimalSeparator(FSaved); }

  private:
    std::string FSaved;
};

// The message quotes the text as it was passed in, so " 1e5000 " must appear with its blanks.
std::string FloatError(const std::string& Text) {
    return "'" + Text + "' is not a valid floating point value";
}

std::string IntegerError(const std::string& Text) {
    return "'" + Text + "' is not a valid integer value";
}

// Hands back the message so that tests can compare its wording, not just the type of the
// exception. The text for no error cannot equal an expected message, since those start with a
// quote. Other exceptions pass through and fail the test.
template <class F> std::string ErrorOf(F&& Convert) {
    try {
        Convert();
    } catch (const EConvertError& Error) {
        return Error.what();
    }
    return "(no error)";
}

struct FloatCase {
    std::string Text;
    long double Expected;
};

TEST_F(NumbersTest, StrToFloatReadsDecimalNumbers) {
    // The smallest denormal is about 3.645e-4951 and half of it about 1.823e-4951, so 1.83e-4951
    // below rounds up to it and 1.8e-4951 rounds down to zero.
    const long double Denormal = std::numeric_limits<long double>::denorm_min();
    const std::vector<FloatCase> Cases = {
        {"5", 5.0L},
        {"5.", 5.0L},
        {".5", 0.5L},
        {"-.5", -0.5L},
        {"+2.25", 2.25L},
        {"-0", -0.0L},
        {"0.1", 0.1L},
        {"1e10", 1e10L},
        {"1E-5", 1E-5L},
        {"2.5e+3", 2500.0L},
        {"007.50", 7.5L},
        {" \t-13.44 \t", -13.44L},
        {"123456789012345678", 123456789012345678.0L},
        // 1 + 2^-64 lies exactly halfway between two extended values: ties go to even.
        {"1.0000000000000000000542101086242752217003726400434970855712890625", 1.0L},
        {"1.0000000000000000000542101086242752217003726400434970855712890626", 1.0L + LDBL_EPSILON},
        {"1.18973149535723E4932", 1.18973149535723E4932L},
        // Above the largest value but nearer to it than to the first value beyond.
        {"1.18973149535723176505E4932", LDBL_MAX},
        {"3.36210314311209E-4932", 3.36210314311209E-4932L},
        // Underflow rounds to the nearest denormal, or to zero below half the smallest.
        {"3.64519953188247E-4951", Denormal},
        {"1.83e-4951", Denormal},
        {"1.8e-4951", 0.0L},
        {"1e-5000", 0.0L},
        {"-1e-5000", -0.0L},
        {"0e999999999999999999999", 0.0L},
    };
    for (const FloatCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        const long double Value = StrToFloat(Case.Text);
        // The comparison is exact: a result one unit off in the last bit fails.
        EXPECT_EQ(Value, Case.Expected);
        // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(Value), std::signbit(Case.Expected));
    }
}

TEST_F(NumbersTest, StrToFloatRejectsOtherTextsWithTheOriginalText) {
    // Blanks and tabs around a number are accepted, but line breaks are not. The C library's
    // strtold would take "inf", "nan" and "0x10", which must fail here. Overflow is an error,
    // while underflow, as in the table above, reads as zero. 1.18973149535723176506E4932 lies just
    // past the midpoint between the largest value and the next power of two; with 505 at the end
    // it still rounds down to the largest value.
    const std::vector<std::string> Texts = {
        "",
        " ",
        "\t",
        "abc",
        "1e",
        "e5",
        "1.2.3",
        "inf",
        "-inf",
        "nan",
        "0x10",
        "1 2",
        "1,000",
        "0,5",
        "1,000.5",
        ".",
        "-",
        "+-1",
        "- 1",
        "1e+",
        "1e5.5",
        "5 e3",
        "\n5",
        "5\n",
        "1_0",
        "١",
        " 1e5000 ",
        "-1e5000",
        "1e999999999999999999",
        "1.18973149535723176506E4932",
        "1.18973149535724E4932",
    };
    for (const std::string& Text : Texts) {
        SCOPED_TRACE(Text);
        EXPECT_EQ(ErrorOf([&] { StrToFloat(Text); }), FloatError(Text));
    }
}

TEST_F(NumbersTest, CommaSeparatorIsTheOnlyOneAcceptedAndWritten) {
    SetDecimalSeparator(",");
    EXPECT_EQ(StrToFloat("0,5"), 0.5L);
    EXPECT_EQ(StrToFloat(" -,25 "), -0.25L);
    EXPECT_EQ(StrToFloat("1,5E3"), 1500.0L);
    // The point is refused altogether, even as in "1,000.5", where the comma could be taken for a
    // thousands separator.
    for (const std::string Text : {"0.5", "1.5E3", "1,000.5", "1,2,3"}) {
        SCOPED_TRACE(Text);
        EXPECT_EQ(ErrorOf([&] { StrToFloat(Text); }), FloatError(Text));
    }
    EXPECT_EQ(FormatCoordinate(0.5L), "0,5");
    EXPECT_EQ(FormatCoordinate(-2.5E-7L), "-2,5E-7");
    // The 18 digits are rounded to 15: 1.23456789012345678 becomes 1.23456789012346.
    EXPECT_EQ(FormatCoordinate(123456789012345678.0L), "1,23456789012346E17");
    EXPECT_EQ(FormatFixed2(74.5L), "74,50");
}

TEST_F(NumbersTest, MultiByteSeparatorIsReadAndWritten) {
    SetDecimalSeparator("\u066B"); // Arabic decimal separator, two bytes in UTF-8
    // A reader that took the separator for a single char would stop at its second byte.
    EXPECT_EQ(StrToFloat("1\u066B5"), 1.5L);
    EXPECT_EQ(FormatCoordinate(1.5L), "1\u066B5");
    EXPECT_EQ(FormatFixed2(1.5L), "1\u066B50");
    EXPECT_EQ(ErrorOf([] { StrToFloat("1.5"); }), FloatError("1.5"));
}

TEST_F(NumbersTest, EmptySeparatorFallsBackToPoint) {
    // With nothing between the digits, 1.5 would be written as 15 and read back as another number.
    SetDecimalSeparator("");
    EXPECT_EQ(DecimalSeparator(), ".");
}

TEST_F(NumbersTest, StrToIntReadsThe32BitRange) {
    // Leading zeros do not count towards overflow. The lowest value is written as a difference
    // because 2147483648 alone does not fit a 32-bit int.
    const std::vector<std::pair<std::string, std::int32_t>> Cases = {
        {"0", 0},
        {"-0", 0},
        {"100", 100},
        {" 100 ", 100},
        {"\t-7\t", -7},
        {"+5", 5},
        {"000000000000000000042", 42},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [Text, Expected] : Cases) {
        SCOPED_TRACE(Text);
        EXPECT_EQ(StrToInt(Text), Expected);
    }
}

TEST_F(NumbersTest, StrToIntRejectsOtherTexts) {
    // The first two lie one past either end of the range and must be refused, not wrapped. "1.0"
    // and "1e3" have whole values, but a point or an exponent is not part of an integer text.
    const std::vector<std::string> Texts = {
        "2147483648", "-2147483649", "99999999999999999999999",
        "",           " ",           "1.0",
        "abc",        "0x10",        "1e3",
        "- 5",        "+",           "--1",
        "1 2",        "5\n",
    };
    for (const std::string& Text : Texts) {
        SCOPED_TRACE(Text);
        EXPECT_EQ(ErrorOf([&] { StrToInt(Text); }), IntegerError(Text));
    }
}

struct FormatCase {
    long double Value;
    std::string Expected;
};

TEST_F(NumbersTest, FormatCoordinateWritesGeneralFormat) {
    const long double Inf = std::numeric_limits<long double>::infinity();
    // At most 15 significant digits are written, without trailing zeros and without a sign on
    // zero. Plain notation serves from 0.0001 up to below 1E15, and the choice follows the rounded
    // value: 999999999999999.4 rounds to 999999999999999 and stays plain, while 999999999999999.6
    // rounds to 1E15.
    const std::vector<FormatCase> Cases = {
        {0.5L, "0.5"},
        {-2.0L, "-2"},
        {0.0001L, "0.0001"},
        {0.00001L, "1E-5"},
        {-0.00000025L, "-2.5E-7"},
        {999999999999999.0L, "999999999999999"},
        {1e15L, "1E15"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {0.0L, "0"},
        {-0.0L, "0"},
        {-5.0L / 3.0L, "-1.66666666666667"},
        {2.0L / 3.0L, "0.666666666666667"},
        {13.44L, "13.44"},
        {0.001L, "0.001"},
        {0.000999999999999999L, "0.000999999999999999"},
        {0.0009999999999999999L, "0.001"},
        {0.00012345L, "0.00012345"},
        {999999999999999.4L, "999999999999999"},
        {999999999999999.6L, "1E15"},
        {100.0L, "100"},
        {1234.5L, "1234.5"},
        {1e16L, "1E16"},
        {1.5e300L, "1.5E300"},
        {1e4000L, "1E4000"},
        {-1e-4000L, "-1E-4000"},
        {LDBL_MAX, "1.18973149535723E4932"},
        {-LDBL_MAX, "-1.18973149535723E4932"},
        {LDBL_MIN, "3.36210314311209E-4932"},
        {std::numeric_limits<long double>::denorm_min(), "3.64519953188247E-4951"},
        {Inf, "INF"},
        {-Inf, "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const FormatCase& Case : Cases) {
        SCOPED_TRACE(Case.Expected);
        EXPECT_EQ(FormatCoordinate(Case.Value), Case.Expected);
    }
}

TEST_F(NumbersTest, FormatFixed2WritesTwoDecimals) {
    // 0.125 is exact in binary and so a true tie, which goes to the even digit: 0.12. A carry may
    // add a digit, as 99.999 becomes 100.00.
    const std::vector<FormatCase> Cases = {
        {50.0L, "50.00"},    {0.0L, "0.00"},
        {100.0L, "100.00"},  {74.5L, "74.50"},
        {0.125L, "0.12"},    {std::numeric_limits<long double>::infinity(), "INF"},
        {99.999L, "100.00"}, {-1.5L, "-1.50"},
        {12.3456L, "12.35"},
    };
    for (const FormatCase& Case : Cases) {
        SCOPED_TRACE(Case.Expected);
        EXPECT_EQ(FormatFixed2(Case.Value), Case.Expected);
    }
}

// Every text FormatCoordinate writes reads back to a value within its 15 digits, and
// that value writes the same text again.
TEST_F(NumbersTest, FormattedValuesReadBack) {
    const long double Denormal = std::numeric_limits<long double>::denorm_min();
    // Many of these lie where the notation changes or at the ends of the range. LDBL_MAX reads
    // back only because its 15 digits round down, to 1.18973149535723E4932; with 724 at the end
    // the text would overflow.
    const std::vector<long double> Values = {
        0.0L,
        0.5L,
        0.1L,
        1.0L / 3.0L,
        3.14159265358979323846L,
        1e-3L,
        9.99999999999999e-4L,
        9.999999999999995e-4L,
        1e-4L,
        9.99999999999999e-5L,
        1e15L - 1.0L,
        1e15L,
        999999999999999.6L,
        1e16L - 1.0L,
        123456789012345678.0L,
        1.0L + LDBL_EPSILON,
        LDBL_EPSILON,
        1e300L,
        1e-300L,
        LDBL_MIN,
        std::nextafter(LDBL_MIN, 0.0L),
        3.0L * Denormal,
        Denormal,
        std::nextafter(LDBL_MAX, 0.0L),
        LDBL_MAX,
    };
    for (const std::string Separator : {".", ","}) {
        SetDecimalSeparator(Separator);
        for (const long double Magnitude : Values) {
            for (const long double Value : {Magnitude, -Magnitude}) {
                const std::string Text = FormatCoordinate(Value);
                SCOPED_TRACE(Text);
                const long double Back = StrToFloat(Text);
                EXPECT_EQ(FormatCoordinate(Back), Text);
                // Half a unit in the 15th digit is at most 5e-15 of the value, reached near a
                // leading 1: 1.00000000000000 may be off by 0.000000000000005. The slightly larger
                // factor leaves room for rounding the text to 80 bits, and Denormal does so for
                // the tiniest values, where the relative part vanishes.
                EXPECT_LE(std::fabs(Back - Value), 5.0001e-15L * std::fabs(Value) + Denormal);
            }
        }
    }
}

// An x87 extended value from its 64-bit significand and its sign-and-exponent word.
long double Extended(std::uint64_t Significand, std::uint16_t SignExponent) {
    long double Value = 0.0L;
    std::memcpy(&Value, &Significand, sizeof Significand);
    // The sign and exponent follow the significand directly, in bytes 8 and 9 of the value.
    std::memcpy(reinterpret_cast<char*>(&Value) + sizeof Significand, &SignExponent,
                sizeof SignExponent);
    return Value;
}

// Encodings the FPU never produces but raw bytes (a fuzzer's input) can hold.
TEST_F(NumbersTest, NonCanonicalEncodingsFormatAsTheFpuReadsThem) {
    // The top bit is set; in this format it is the explicit integer bit. Normal values have it set
    // and denormals have it clear, so pairing it with the wrong exponent field gives the odd
    // encodings below.
    const std::uint64_t Bits = 0x8443d52fed90b5b0;
    // A pseudo-denormal means the same as the normal value with exponent field 1.
    EXPECT_EQ(FormatCoordinate(Extended(Bits, 0x8000)), FormatCoordinate(Extended(Bits, 0x8001)));
    EXPECT_EQ(FormatFixed2(Extended(Bits, 0x0000)), "0.00");
    // Unnormals and pseudo-infinities are invalid operands.
    EXPECT_EQ(FormatCoordinate(Extended(Bits >> 1, 0x3fff)), "NAN");
    // A true infinity has the same exponent field but the integer bit set, and is written as INF.
    EXPECT_EQ(FormatCoordinate(Extended(0, 0x7fff)), "NAN");
    EXPECT_EQ(FormatFixed2(Extended(0, 0x7fff)), "NAN");
}

// Callers check the floating-point flags around their own arithmetic, so conversions
// must neither raise nor clear them, even when the text overflows or underflows.
TEST_F(NumbersTest, ConversionsLeaveFloatingPointFlagsAlone) {
    // Flags are sticky, so any left by earlier code would be blamed on the conversions.
    std::feclearexcept(FE_ALL_EXCEPT);
    StrToFloat("1e-5000");
    StrToFloat("0.1");
    // The flags must stay clear on the path that throws as well.
    EXPECT_THROW(StrToFloat("1e5000"), EConvertError);
    FormatCoordinate(std::numeric_limits<long double>::denorm_min());
    FormatFixed2(0.125L);
    // FE_ALL_EXCEPT includes the inexact flag, which ordinary arithmetic raises on nearly every
    // rounding, such as that of 0.1.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

    // With one flag already up, the equality below shows both that it survives and that no other
    // joins it.
    std::feraiseexcept(FE_DIVBYZERO);
    StrToFloat("1e-5000");
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The windowing toolkit installs the user's locale process-wide; a comma there must not
// change what the conversions read and write.
TEST_F(NumbersTest, ProcessLocaleDoesNotMatter) {
    const std::string Found = CommaLocale();
    // Stops before the locale is changed, so there is nothing to restore on this way out.
    ASSERT_FALSE(Found.empty()) << "no locale with a comma separator (install locales)";

    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string Previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, Found.c_str());
    // uselocale with a zero argument only asks for the thread's locale. Asked again after the
    // conversions, it shows that they left none of their own in place.
    const locale_t ThreadLocale = uselocale(locale_t(0));
    EXPECT_EQ(StrToFloat("0.5"), 0.5L);
    EXPECT_EQ(ErrorOf([] { StrToFloat("0,5"); }), FloatError("0,5"));
    EXPECT_EQ(FormatCoordinate(-2.5E-7L), "-2.5E-7");
    EXPECT_EQ(FormatFixed2(74.5L), "74.50");
    EXPECT_EQ(uselocale(locale_t(0)), ThreadLocale);
    std::setlocale(LC_NUMERIC, Previous.c_str());
}

// Without a separator set by hand, a fresh process takes the one of its environment's
// numeric locale: LC_NUMERIC, or LC_ALL over everything.
TEST(NumbersFromTheEnvironment, FreshProcessReadsAndWritesTheLocalesSeparator) {
    const std::string Comma = CommaLocale();
    ASSERT_FALSE(Comma.empty()) << "no locale with a comma separator (install locales)";
    // The child is a new run of this program, not a copy of this one: nothing in it
    // has asked for the separator yet.
    const std::string Style = GTEST_FLAG_GET(death_test_style);
    // This style runs the program afresh for the child; the default one would fork this process
    // together with a separator already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* Variable : {"LC_ALL", "LC_NUMERIC"}) {
        SCOPED_TRACE(Variable);
        // Clears all three so that only the variable under test decides: a leftover LC_ALL would
        // override LC_NUMERIC.
        for (const char* Other : {"LC_ALL", "LC_NUMERIC", "LANG"})
            unsetenv(Other);
        // Set in the parent, since the child inherits its environment when it starts.
        setenv(Variable, Comma.c_str(), 1);
        // The block runs in the child only. The parent sees its exit code and its stderr, so the
        // results are printed there and matched against the pattern.
        EXPECT_EXIT(
            {
                std::fprintf(stderr, "separator '%s', 0,25 reads as %s, writes %s and %s\n",
                             DecimalSeparator().c_str(),
                             StrToFloat("0,25") == 0.25L ? "0.25" : "something else",
                             FormatFixed2(74.5L).c_str(), FormatCoordinate(-2.5E-7L).c_str());
                std::exit(0);
            },
            testing::ExitedWithCode(0),
            "separator ',', 0,25 reads as 0.25, writes 74,50 and -2,5E-7");
        unsetenv(Variable);
    }
    // The style is a global flag, so it is put back for the tests that follow.
    GTEST_FLAG_SET(death_test_style, Style);
}

} // namespace

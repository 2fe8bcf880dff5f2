/*
 * Pins down how numbers and dates turn into text and back, independent of the locale of the
 * process. One table of values with their expected texts feeds three tests: the plain conversion,
 * the same conversion under a German locale, and the way back from text to number. A larger set of
 * random values is compared with printf as the reference. The remaining tests fix the rules for
 * parsing, rounding, comparing with a tolerance and counting days.
 */
#include "Numbers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

using namespace environment;

namespace {

/// Switches the process to German number formats for the lifetime of the object.
class TGermanLocale {
public:
    TGermanLocale() : FOld(QLocale())
    {
        // FOld already holds the previous default here, because the initialiser list runs before
        // the body.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        // The text is copied because a later setlocale call may overwrite the storage that the
        // returned pointer refers to.
        FOldC = old ? old : "C";
        // setlocale returns null and changes nothing when the system lacks this locale; then only
        // Qt's default is German.
        FActive = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~TGermanLocale()
    {
        QLocale::setDefault(FOld);
        std::setlocale(LC_NUMERIC, FOldC.c_str());
    }
    bool CLocaleSwitched() const { return FActive; }

private:
    QLocale FOld;
    std::string FOldC;
    bool FActive = false;
};

struct TFloatCase {
    double Value;
    const char* Text;
};

// The rows sit at the edges of the format: 0.00001 stays plain while 0.0000099 becomes 9.9E-6, and
// fifteen digits before the point stay plain while 1E15 takes an exponent.
const TFloatCase FloatCases[] = {
    {0, "0"},
    {0.1, "0.1"},
    {1234.5, "1234.5"},
    {-2.5, "-2.5"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {1E20, "1E20"},
    {1.5E-7, "1.5E-7"},
    {0.000001, "1E-6"},
    {0.00001, "0.00001"},
    {0.0000099, "9.9E-6"},
    {0.0001, "0.0001"},
    {100, "100"},
    {123456789012345.0, "123456789012345"},
    {1E15, "1E15"},
    {1234567890123456.0, "1.23456789012346E15"},
    {-1.25E-10, "-1.25E-10"},
    {0.1 + 0.2, "0.3"},
    {21.05, "21.05"},
    {1.7976931348623157E308, "1.79769313486232E308"},
};

} // namespace

TEST(Numbers, FloatTextIsTheGeneralUsForm)
{
    for (const auto& c : FloatCases)
        EXPECT_EQ(FloatToStrEnUS(c.Value), QString::fromLatin1(c.Text)) << c.Text;
    EXPECT_EQ(FloatToStrEnUS(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    EXPECT_EQ(FloatToStrEnUS(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

TEST(Numbers, FloatTextIgnoresAGermanProcessLocale)
{
    TGermanLocale german;
    EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1,5")); // the switch took effect
    for (const auto& c : FloatCases)
        EXPECT_EQ(FloatToStrEnUS(c.Value), QString::fromLatin1(c.Text)) << c.Text;
    EXPECT_EQ(TryStrToFloatEnUS(u"1234.5"), 1234.5);
    EXPECT_FALSE(TryStrToFloatEnUS(u"1234,5").has_value());
    // A missing system locale is logged rather than failed, since the Qt half of the switch was
    // already checked above.
    if (!german.CLocaleSwitched())
        GTEST_LOG_(INFO) << "de_DE locale not installed; only the Qt default locale was German";
}

TEST(Numbers, FloatTextReadsBackToTheSameNumberWithinFifteenDigits)
{
    TGermanLocale german;
    for (const auto& c : FloatCases) {
        const auto back = TryStrToFloatEnUS(FloatToStrEnUS(c.Value));
        ASSERT_TRUE(back.has_value()) << c.Text;
        // The tolerance is relative, so zero must come back exactly. For 1/3 the text is off by
        // about 3.3E-16, and about 3.3E-15 is allowed.
        EXPECT_NEAR(*back, c.Value, std::fabs(c.Value) * 1E-14) << c.Text;
    }
}

// The text is rounded to fifteen significant digits exactly as printf's "%.14e" rounds, also at the
// halfway and carry cases: both read back to the same number, over values of every magnitude.
TEST(Numbers, FloatTextRoundsAsPrintfDoes)
{
    std::vector<double> values{0.5, 2.5, 0.15, 1.0000000000000049, 1.000000000000005, 9.9999999999999949,
                               9.999999999999995, 99999999999999.95, 0.0000123456789012345, 123456.78901234549,
                               4.35, 1.005, 2.675, 1E-300, 5E-324};
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 bits(20261215);
    while (values.size() < 20000) {
        // Finite doubles from 1E-30 to 1E30, every mantissa pattern alike.
        const double v = std::ldexp(double(bits() >> 11) / double(1ULL << 53), int(bits() % 200) - 100);
        values.push_back(values.size() % 2 ? v : -v);
    }
    for (const double v : values) {
        char reference[64];
        std::snprintf(reference, sizeof reference, "%.14e", v);
        const auto back = TryStrToFloatEnUS(FloatToStrEnUS(v));
        ASSERT_TRUE(back.has_value()) << reference;
        EXPECT_EQ(*back, std::strtod(reference, nullptr)) << reference;
    }
}

TEST(Numbers, ParsesUsTextAndRejectsEverythingElse)
{
    // Blanks around the number are accepted. Too large a number stops at the largest finite
    // double, so -1E400 gives -1.7976931348623157E308, and too small a one gives 0.
    const struct {
        const char* Text;
        double Value;
    } good[] = {{"1234.5", 1234.5}, {" -0.25 ", -0.25}, {"1E-6", 1E-6}, {"1.5e20", 1.5E20},
                {".5", 0.5},         {"+3", 3},          {"7", 7},         {"-1.5E-7", -1.5E-7},
                {"1.79769313486232E308", 1.7976931348623157E308}, {"-1E400", -1.7976931348623157E308}, {"1E-400", 0.0}};
    for (const auto& c : good)
        EXPECT_EQ(TryStrToFloatEnUS(QString::fromLatin1(c.Text)), c.Value) << c.Text;
    // Group separators, hexadecimal, inf and nan are refused as well, although strtod would accept
    // the last three.
    for (const char* bad : {"", " ", "1,5", "1.234,5", "1,234.5", "abc", "1.5x", "0x10", "inf", "nan", "-", "--1", "1e", "E5"})
        EXPECT_FALSE(TryStrToFloatEnUS(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_EQ(StrToFloatEnUSDef(u"1,5", 9.0), 9.0);
}

TEST(Numbers, RoundIsHalfToEven)
{
    const struct {
        double Value;
        std::int64_t Rounded;
    } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},  {-0.5, 0},    {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {1E10 + 0.5, 10000000000}, {7, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.Value), c.Rounded) << c.Value;
    // 1E30 does not fit into 64 bits; the result stops at the largest integer.
    EXPECT_EQ(Round(1E30), std::numeric_limits<std::int64_t>::max());
}

TEST(Numbers, FloatComparisonUsesTheModelTolerance)
{
    // The default tolerance is absolute: a difference of 0.0001 still counts as equal at 1.0, and
    // 0.00011 counts as different both at 1.0 and at 20.0.
    EXPECT_TRUE(FloatsEqual(1.0, 1.0001));
    EXPECT_TRUE(FloatsEqual(1.0, 0.99995));
    EXPECT_FALSE(FloatsEqual(1.0, 1.00011));
    EXPECT_FALSE(FloatsDiffer(20.0, 20.00009));
    EXPECT_TRUE(FloatsDiffer(20.0, 20.00011));
    EXPECT_TRUE(FloatsDiffer(-1.0, 1.0));
    EXPECT_TRUE(FloatsEqual(1.0, 1.4, 0.5));
}

TEST(Numbers, DayNumbersMatchTheStoredDateFormat)
{
    // Day 0 is 30 December 1899, and the fraction is the time of day. Before day 0 the fraction
    // still counts forward from midnight: -1.25 is day -1 at 06:00, not 18:00 of the day before.
    const struct {
        QDateTime Time;
        double Day;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(2009, 1, 1), QTime(12, 0)), 39814.5},
        {QDateTime(QDate(1900, 1, 1), QTime(6, 0)), 2.25},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(2026, 3, 29), QTime(2, 30)), 46110.0 + 2.5 / 24}, // a DST change night in Germany
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DateTimeToDayNumber(c.Time), c.Day) << c.Time.toString().toStdString();
        EXPECT_EQ(DayNumberToDateTime(c.Day).date(), c.Time.date()) << c.Day;
        EXPECT_EQ(DayNumberToDateTime(c.Day).time(), c.Time.time()) << c.Day;
    }
    const QDateTime withMs(QDate(2020, 2, 29), QTime(23, 59, 59, 999));
    // A millisecond is about 1.2E-8 of a day and must survive the way through the double.
    EXPECT_EQ(DayNumberToDateTime(DateTimeToDayNumber(withMs)), withMs);
    EXPECT_FALSE(DayNumberToDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_FALSE(DayNumberToDateTime(1E12).isValid());
}

// The rules of the renovation assistant: the limits of Apply with their messages, the renovated
// U-value, the chart of the flow temperatures, the fixed-radiator check, the convector series and
// the keys a size box takes.

#include "../../hydraulics/tests/HydraulicsTestSupport.h"

#include "RenovationRules.h"
#include "RestoreOnExit.h"

#include <gtest/gtest.h>

using namespace renovation;

namespace {

// The texts come from the generated text database.
class Rules : public calctest::TModelTestBase
{
};

// Both limits belong to the allowed range: 45 and 130 pass, 44 and 131 fail, and 0 is treated as
// too low rather than as no entry.
TEST_F(Rules, TargetTemperatureLimitsAndTheirMessages)
{
    struct TCase {
        int Target;
        bool Passed;
        int TextNr;
        const char* Message;
        const char* Caption;
    };
    const TCase cases[] = {
        {44, false, 7478, "Die gewünschte Vorlauftemperatur ist zu niedrig (< 45 °C).", "Fehler"},
        {45, true, 0, "", ""},
        {130, true, 0, "", ""},
        {131, false, 7479, "Die gewünschte Vorlauftemperatur ist zu hoch (> 130 °C).", "Fehler"},
        {0, false, 7478, "Die gewünschte Vorlauftemperatur ist zu niedrig (< 45 °C).", "Fehler"},
    };
    for (const TCase& c : cases) {
        const TCheckResult r = CheckTargetTemperature(c.Target);
        EXPECT_EQ(r.Passed, c.Passed) << c.Target;
        // A passed check carries text number 0 and empty texts, so callers must go by Passed and
        // not show the message.
        EXPECT_EQ(r.TextNr, c.TextNr) << c.Target;
        EXPECT_EQ(r.Message, QString::fromUtf8(c.Message)) << c.Target;
        EXPECT_EQ(r.Caption, QString::fromUtf8(c.Caption)) << c.Target;
        // FailApply turns to the result's page, so a refused target opens the assistant's first
        // tab.
        EXPECT_EQ(r.Page, 0) << c.Target;
    }
}

// The spread may be 10 to 45, both included.
TEST_F(Rules, SpreadLimitsSendTheUserBackToTheHeatPumpPage)
{
    struct TCase {
        int Spread;
        bool Passed;
        const char* Message;
    };
    const TCase cases[] = {{9, false, "Die gewünschte Spreizung ist zu klein (< 10 °K)."},
                           {10, true, ""},
                           {15, true, ""},
                           {45, true, ""},
                           {46, false, "Die gewünschte Spreizung ist zu groß (> 45 °K)."}};
    for (const TCase& c : cases) {
        const TCheckResult r = CheckSpread(c.Spread);
        EXPECT_EQ(r.Passed, c.Passed) << c.Spread;
        EXPECT_EQ(r.Message, QString::fromUtf8(c.Message)) << c.Spread;
        // The 0 of a passed check is no destination, although 0 is also a real page; Page is meant
        // to be used only after a failure.
        EXPECT_EQ(r.Page, c.Passed ? 0 : 1) << c.Spread;
    }
}

TEST(RenovatedUValue, AddedLayerOfConductivityFourHundredths)
{
    // The default locale holds for the whole process, so the guard has to exist before the next
    // line changes it. The German locale gives the decimal comma the expected texts contain.
    const testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct TCase {
        double U, D;
        const char* Text;
    };
    // 1 / (1/U + (d/100)/0.04) by hand: U 1.0, 20 cm: 1/6 = 0.1667; U 2.0, 4 cm: 1/(0.5 + 1) = 0.6667;
    // U 0.5, 1 cm: 1/(2 + 0.25) = 0.4444.
    const TCase cases[] = {{1.0, 20.0, "0,17"}, {2.0, 4.0, "0,67"}, {0.5, 1.0, "0,44"},
                           {0.0, 20.0, ""},     {1.0, 0.0, ""},     {-1.0, 20.0, ""}};
    // A U-value of zero or below, or a layer of no thickness, gives an empty text; the formula
    // would divide by zero for U = 0.
    for (const TCase& c : cases)
        EXPECT_EQ(RenovatedUValueText(c.U, c.D), QString::fromLatin1(c.Text)) << c.U << " " << c.D;
}

TEST(Chart, OneColumnPerClassWithRadiatorsInAscendingOrder)
{
    const testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TClassCounts all{};
    // The index stands for a temperature class in steps of 5: index 1 is 45, index 3 is 55 and
    // index 5 is 65.
    all[3] = 7; // 55 degC
    std::vector<TChartColumn> columns = BuildChart(all);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].Label, 55);
    EXPECT_EQ(PercentText(columns[0].Percent), QStringLiteral("100,0"));

    // Clears the 7 from the first chart, which would otherwise count in the new total.
    all.fill(0);
    all[1] = 1;  // 45
    all[12] = 2; // above 95: the column labelled 100
    all[5] = 5;  // 65
    columns = BuildChart(all);
    // The eight radiators fall into three classes, and empty classes get no column: 1/8 = 12.5 %,
    // 5/8 = 62.5 % and 2/8 = 25 %.
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].Label, 45);
    EXPECT_EQ(PercentText(columns[0].Percent), QStringLiteral("12,5"));
    EXPECT_EQ(columns[1].Label, 65);
    EXPECT_EQ(PercentText(columns[1].Percent), QStringLiteral("62,5"));
    EXPECT_EQ(columns[2].Label, 100);
    EXPECT_EQ(PercentText(columns[2].Percent), QStringLiteral("25,0"));

    // Without radiators the total is 0, and the chart is empty instead of dividing by it.
    EXPECT_TRUE(BuildChart(TClassCounts{}).empty());
}

TEST_F(Rules, FixedRadiatorsNeedingMoreThanTheTargetFail)
{
    TClassCounts fixed{};
    fixed[4] = 1; // needs 60
    TCheckResult r = CheckFixedRadiators(fixed, 55.0);
    EXPECT_FALSE(r.Passed);
    // One radiator has a text of its own in the singular; from two on, text 7487 is used.
    EXPECT_EQ(r.TextNr, 7488);
    EXPECT_EQ(r.Message, QStringLiteral("1 Heizkörper, der nicht ersetzt werden darf, benötigt eine höhere Vorlauftemperatur."));
    EXPECT_EQ(r.Caption, QStringLiteral("Fehler"));
    // A need equal to the target is met: class 60 passes at 60.
    EXPECT_TRUE(CheckFixedRadiators(fixed, 60.0).Passed);

    fixed[6] = 2; // needs 70
    // fixed[4] still holds its 1, so at 55 both classes fall short: 1 + 2 = 3 radiators.
    r = CheckFixedRadiators(fixed, 55.0);
    EXPECT_EQ(r.TextNr, 7487);
    // The blank is compared too, so a count such as 30 would not pass for 3.
    EXPECT_EQ(r.Message.left(2), QStringLiteral("3 "));
    r = CheckFixedRadiators(fixed, 65.0);
    EXPECT_EQ(r.TextNr, 7487); // the two of 70 only
    EXPECT_EQ(r.Message.left(2), QStringLiteral("2 "));
    EXPECT_TRUE(CheckFixedRadiators(TClassCounts{}, 45.0).Passed);
}

TEST(Convectors, SeriesByTheRadiatorsShare)
{
    struct TCase {
        double Load;
        const char* Name; // nullptr: no convector
        double Output;
        int Length;
    };
    // The smallest convector whose output covers the load is chosen, and an exact match is enough:
    // 650 stays with AUK 7, while 650.5 needs the 1650 W of AUK 14. Above 2900 W there is none.
    const TCase cases[] = {{0.0, "AUK 7", 650, 690},        {650.0, "AUK 7", 650, 690},
                           {650.5, "AUK 14", 1650, 890},    {1250.0, "AUK 14", 1650, 890},
                           {2000.0, "AUK 21", 2000, 1090},  {2000.1, "AUK 28", 2300, 1290},
                           {2900.0, "AUK 35", 2900, 1490},  {2900.5, nullptr, 0, 0}};
    for (const TCase& c : cases) {
        const std::optional<TConvector> k = ConvectorForLoad(c.Load);
        // This has to be an ASSERT: the lines after it read k, which must hold a value whenever a
        // name is expected.
        ASSERT_EQ(k.has_value(), c.Name != nullptr) << c.Load;
        if (!k)
            continue;
        EXPECT_EQ(k->Name, QString::fromLatin1(c.Name)) << c.Load;
        EXPECT_EQ(k->Output, c.Output) << c.Load;
        EXPECT_EQ(k->Length, c.Length) << c.Load;
    }
}

TEST(SizeBox, KeysAndNumbers)
{
    struct TCase {
        const char* Text;
        bool Selection;
        QChar Key;
        bool Accepted;
    };
    // The key is judged by the number it would make: 32767 is accepted, 32768 and 40000 are not.
    // With a selection the key replaces text instead of extending it, so 0 passes on "4000".
    // Character 8 is the backspace and passes although it is no digit.
    const TCase cases[] = {{"3276", false, QLatin1Char('7'), true},  {"3276", false, QLatin1Char('8'), false},
                           {"4000", false, QLatin1Char('0'), false}, {"4000", true, QLatin1Char('0'), true},
                           {"12", false, QLatin1Char('a'), false},   {"12", false, QLatin1Char('-'), false},
                           {"12", false, QChar(8), true},            {"", false, QLatin1Char('0'), true}};
    for (const TCase& c : cases)
        EXPECT_EQ(SizeKeyAccepted(QString::fromLatin1(c.Text), c.Selection, c.Key), c.Accepted)
            << c.Text << " " << c.Key.toLatin1();
    // An entry that is no number counts as 0 and raises no error.
    EXPECT_EQ(EntryValue(QStringLiteral("-")), 0);
    EXPECT_EQ(EntryValue(QString()), 0);
    EXPECT_EQ(EntryValue(QStringLiteral("600")), 600);
}

TEST(Texts, HeatPumpTypesAndPumpMakers)
{
    // Type 0 has a placeholder and maker 0 a real word, while numbers without an entry, 4 here and
    // 8 below, give an empty text.
    EXPECT_EQ(HeatPumpTypeText(0), QStringLiteral("---"));
    EXPECT_EQ(HeatPumpTypeText(3), QStringLiteral("Luft/Wasser"));
    EXPECT_EQ(HeatPumpTypeText(4), QString());
    EXPECT_EQ(PumpMakerText(0), QStringLiteral("Unbekannt"));
    EXPECT_EQ(PumpMakerText(6), QStringLiteral("Dab-Pumpen"));
    EXPECT_EQ(PumpMakerText(8), QString());
}

} // namespace

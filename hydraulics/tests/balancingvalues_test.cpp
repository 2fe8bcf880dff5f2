/*
 * Checks the pure arithmetic behind hydraulic balancing against tables of worked values: flow
 * temperature classes, pump head, valve pressures and the choice of a measure. Most functions are
 * called with plain numbers and need no project. The choice of a measure compares message texts
 * and so runs in the hydraulics fixture. The formatting of message arguments is checked at the
 * end.
 */
#include "HydraulicsTestSupport.h"

#include "../CalcContext.h"
#include "../FlowTemperature.h"
#include "../HydraulicBalancing.h"

#include <cmath>

using namespace calc;

namespace {

TEST(FlowTemperatureClassTest, ClassesOfFiveKelvin)
{
    struct Case { double T; int Class; };
    // A class includes its upper bound: 50 is still class 2 and 50.5 is class 3. Class 1 appears
    // for 45 itself, temperatures below 45 give 2, and from 96 upward the class stays 12.
    const Case cases[] = {{45, 1}, {47, 2}, {50, 2}, {50.5, 3}, {55, 3}, {55.1, 4}, {90, 10},
                          {95, 11}, {96, 12}, {130, 12}, {40, 2}, {44.9, 2}, {0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(FlowTemperatureClass(c.T), c.Class) << c.T;
}

TEST(PumpHeadEstimateTest, PipesAndHead)
{
    struct Case
    {
        double Area; int Length; double Flow, Fittings, Extra; bool Uniform;
        double Gradient, PipeLoss, Head;
    };
    // The gradient is the square of flow over design flow, at least 0.2, and the pipe loss is
    // gradient times length times 1.5. The head is twice the sum of pipe loss, fittings and extra,
    // at least 100: 2 * (300 + 20 + 10) = 660. With Uniform set the factor is 1.43 instead of 2.
    const Case cases[] = {
        // no strand length: least gradient, no pipe loss, least head
        {100, 0, 0.43, 0, 0, false, 0.2, 0, 100},
        // 100 m2 carry 430 l/h: 1 mbar/m, 50 m -> 75 mbar, twice that
        {100, 50, 0.43, 0, 0, false, 1.0, 75, 150},
        {100, 50, 0.43, 0, 0, true, 1.0, 75, 75 * 1.43},
        // twice the design flow: four times the gradient; fittings and heat meter join the head
        {100, 50, 0.86, 20, 10, false, 4.0, 300, 660},
        // small flow: the gradient does not fall below 0.2
        {100, 50, 0.1, 0, 0, false, 0.2, 15, 100},
        // no heated area: no design flow, least gradient
        {0, 40, 0.5, 0, 0, false, 0.2, 12, 100},
    };
    for (const Case& c : cases) {
        const TPumpHeadEstimate e = EstimatePumpHead(c.Area, c.Length, c.Flow, c.Fittings, c.Extra, c.Uniform);
        EXPECT_NEAR(e.Gradient, c.Gradient, 1e-9) << c.Length << " " << c.Flow;
        EXPECT_NEAR(e.PipeLoss, c.PipeLoss, 1e-9) << c.Length << " " << c.Flow;
        EXPECT_NEAR(e.Head, c.Head, 1e-9) << c.Length << " " << c.Flow;
    }
}

TEST(ValvePressureTest, ByDistanceAndRequiredKv)
{
    // Fittings and extra come off the head in full, the pipe loss by distance: 200 - 30 - 75 = 95
    // for far, 200 - 30 - 50 = 120 for middle and 200 - 30 - 25 = 145 for near.
    const TValvePressures p = ValvePressures(200, 75, 20, 10);
    EXPECT_DOUBLE_EQ(p.Far, 95);
    EXPECT_DOUBLE_EQ(p.Middle, 120);
    EXPECT_DOUBLE_EQ(p.Near, 145);
    // a far radiator with 0.05 m3/h at 100 mbar
    EXPECT_NEAR(RequiredKvAt(100, 0.05), 0.05 * std::sqrt(10.0), 1e-12);
    EXPECT_NEAR(RequiredKvAt(100, 0.05), 0.158, 5e-4);
    // a user-defined fitting of kv 2 at 1 m3/h
    EXPECT_DOUBLE_EQ(FittingPressureLoss(1.0, 2.0), 250.0);
    // A kv of 0 yields no loss instead of a division by zero.
    EXPECT_EQ(FittingPressureLoss(1.0, 0.0), 0.0);
}

class BalanceMeasureTest : public hydtest::THydraulicsFixture {};

TEST_F(BalanceMeasureTest, MeasureAndOutcome)
{
    struct Case { double Head; bool DDR, NewDDR; double RangeTo; bool Replaceable; int Outcome; QString Text; };
    // A present DDR decides before the head does: its range to 300 is enough, its range to 100 is
    // not, at a head of 150 as well as 250. Both outcomes share text 5695, so the outcome has to
    // be compared too.
    const Case cases[] = {
        {150, false, false, 0, false, boNoMeasure, environment::GetText(5697)},
        {150, true, false, 300, false, boDDRAdjust, environment::GetText(5695)},
        {150, true, false, 100, false, boDDRNotEnough, environment::GetText(5695)},
        {250, true, false, 100, false, boDDRNotEnough, environment::GetText(5695)},
        {250, false, true, 0, false, boDDRAdjust, environment::GetText(6267)},
        {250, false, false, 0, true, boReplacePump,
         QStringLiteral("Die Förderhöhe ist zu hoch. Die Pumpe sollte ersetzt werden. |Förderhöhe über 200 mbar "
                        "|Ersatz durch eine geregelte Pumpe")},
        {250, false, false, 0, false, boHeadTooHigh, environment::GetText(6065)},
        {200, false, false, 0, true, boNoMeasure, environment::GetText(5697)}, // 200 is not above 200
    };
    for (const Case& c : cases) {
        const TBalanceMeasure m = ChooseBalanceMeasure(c.Head, c.DDR, c.NewDDR, c.RangeTo, 150, c.Replaceable);
        EXPECT_EQ(m.Outcome, c.Outcome) << c.Head << c.DDR << c.NewDDR;
        EXPECT_EQ(m.Text, c.Text) << c.Head;
        EXPECT_FALSE(m.Text.isEmpty());
    }
    EXPECT_TRUE(environment::GetText(6069).contains(QStringLiteral("%d")));
}

TEST(FormatArgsTest, PlaceholdersInOrder)
{
    struct Case { const char* Pattern; QVariantList Args; const char* Expected; };
    // A bare %f gives two decimals, so 62.34567 becomes 62.35. A placeholder without an argument
    // and a lone % at the end stay in the text as they are.
    const Case cases[] = {
        {"vorl=%d rueckl=%f ok=%s", {130, 62.34567, "-1"}, "vorl=130 rueckl=62.35 ok=-1"},
        {"%.3f|%.0f", {0.12345, 2.4}, "0.123|2"},
        {"100%% of %d", {5}, "100% of 5"},
        {"%d and %d", {1}, "1 and %d"},
        {"trailing %", {}, "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatArgs(QString::fromLatin1(c.Pattern), c.Args), QString::fromLatin1(c.Expected)) << c.Pattern;
}

} // namespace

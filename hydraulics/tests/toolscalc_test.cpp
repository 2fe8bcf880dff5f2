#include "HydraulicsTestSupport.h"

#include "ToolsCalc.h"
#include "CircuitPreparation.h"

#include <cmath>

using namespace calc;

namespace {

TEST(ToolsCalcLmtd, MeanTemperatureDifference)
{
    struct Case { double Tv, Tr, Ti, Expected; };
    const Case cases[] = {
        {75, 65, 20, 49.8329},    // rated condition
        {70, 70, 20, 50.0},       // no spread: arithmetic mean
        {70, 69.995, 80, 0.0},    // mean rule below room temperature is clipped
        {50, 20, 20, 0.0},        // return at room temperature: not defined
        {50, 15, 20, 0.0},        // return below room temperature
        {55, 45, 20, 29.7201},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LogMeanTemperatureDifference(c.Tv, c.Tr, c.Ti), c.Expected, 1e-4)
            << c.Tv << "/" << c.Tr << "/" << c.Ti;
    EXPECT_NEAR(ReferenceLmtd(), 10.0 / std::log(55.0 / 45.0), 1e-12);
}

TEST(ToolsCalcPressure, UnitConversionBothWays)
{
    struct Case { int Unit; double Mbar, InUnit; };
    const Case cases[] = {{puMbar, 250, 250}, {puMeter, 250, 2.5}, {puKPa, 250, 25}, {puPa, 5, 500}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PressureFromMbar(c.Unit, c.Mbar), c.InUnit) << c.Unit;
        EXPECT_DOUBLE_EQ(PressureToMbar(c.Unit, c.InUnit), c.Mbar) << c.Unit;
    }
    for (int unit : {int(puNone), 5, -1}) {
        EXPECT_EQ(PressureFromMbar(unit, 250), 0.0);
        EXPECT_EQ(PressureToMbar(unit, 250), 0.0);
    }
}

TEST(ToolsCalcRadiator, ConstantAndRequiredDifference)
{
    EXPECT_NEAR(RadiatorConstant(1000, 1.3), 6.21197, 1e-5);
    EXPECT_NEAR(RequiredLmtdFor(1000, 1.3, 500), 29.2385, 1e-4);
    EXPECT_NEAR(RequiredLmtdFor(1000, 1.3, 1000), ReferenceLmtd(), 1e-12);
}

TEST(ToolsCalcRadiator, RoundToDecimalsTiesToEven)
{
    EXPECT_EQ(RoundToDecimals(0, 2.5), 2.0);
    EXPECT_EQ(RoundToDecimals(0, 3.5), 4.0);
    EXPECT_DOUBLE_EQ(RoundToDecimals(1, 0.25), 0.2);
    EXPECT_DOUBLE_EQ(RoundToDecimals(3, 0.12345), 0.123);
}

class ToolsCalcIteration : public calctest::TCalcFixture {};

// Output of a radiator of constant k at (tv, tr, ti).
double Output(double k, double n, double tv, double tr, double ti)
{
    return k * std::pow(LogMeanTemperatureDifference(tv, tr, ti), n);
}

TEST_F(ToolsCalcIteration, FindsTheReturnTemperatureOfTheLoad)
{
    // Loads as shares of the output at the start spread; the small ones make the first Newton step
    // overshoot below the room temperature, where it is held and shrunk.
    struct Case { double Tv, Ti, N, Share; };
    const Case cases[] = {{70, 20, 1.3, 0.9}, {90, 20, 1.33, 0.5}, {50, 22, 1.0, 0.2}, {75, 20, 1.3, 0.05}, {130, 15, 1.35, 0.1}};
    const double k = RadiatorConstant(1000, 1.3);
    for (const Case& c : cases) {
        const double qStart = Output(k, c.N, c.Tv, c.Tv - 5, c.Ti);
        const double q = qStart * c.Share;
        double tr = 0;
        ASSERT_TRUE(IterateRuecklaufTemp(tr, c.Tv, c.Tv - 5, c.Ti, qStart, c.N, q)) << c.Tv << " " << c.Share;
        EXPECT_GT(tr, c.Ti);
        EXPECT_LT(tr, c.Tv - 5);
        EXPECT_NEAR(Output(k, c.N, c.Tv, tr, c.Ti), q, 0.5) << c.Tv << " " << c.Share;
    }
}

TEST_F(ToolsCalcIteration, RefusesWhatTheStartSpreadCannotDeliver)
{
    struct Case { double QStart, Exponent, Q; bool ExponentLogged; };
    const Case cases[] = {
        {500, 1.3, 500, false},  // load equal to the start output
        {500, 1.3, 800, false},  // load above it
        {0.001, 1.3, 0, false},  // no start output
        {500, 0.0, 100, true},   // no exponent
    };
    for (const Case& c : cases) {
        LogLines.clear();
        double tr = -1;
        EXPECT_FALSE(IterateRuecklaufTemp(tr, 70, 65, 20, c.QStart, c.Exponent, c.Q));
        EXPECT_EQ(tr, 65.0) << "start value kept";
        EXPECT_EQ(LogContains(QStringLiteral("IterateRuecklaufTemp: Heizkoerperexponent = 0!!")), c.ExponentLogged);
    }
}

TEST_F(ToolsCalcIteration, UnreachableLoadStaysAboveRoomTemperature)
{
    // 0.01 W would need a return temperature indistinguishable from the room's: the iterate is held
    // above the room temperature and the failure is reported.
    const double qStart = Output(RadiatorConstant(2000, 1.3), 1.3, 70, 65, 20);
    double tr = 0;
    EXPECT_FALSE(IterateRuecklaufTemp(tr, 70, 65, 20, qStart, 1.3, 0.01));
    EXPECT_GT(tr, 20.0);
    EXPECT_LT(tr, 25.0);
}

TEST_F(ToolsCalcIteration, UndefinedArithmeticEndsAsFailureWithoutHanging)
{
    // Room temperature above the flow temperature: every logarithm is undefined.
    double tr = 0;
    EXPECT_FALSE(IterateRuecklaufTemp(tr, 40, 35, 60, 500, 1.3, 100));
    // (tv - ti) / (tr - ti) = -20 / -25 leaves a negative mean difference, whose power 1.3 is undefined:
    // the first step fails and the start value 35 stays
    EXPECT_EQ(tr, 35.0);
    EXPECT_TRUE(LogContains(QStringLiteral("Exception in HEDCalc.IterateRuecklaufTemp")));
    EXPECT_FALSE(LogContains(QStringLiteral("keine Konvergenz")));
}

class ToolsCalcFittings : public hydtest::THydraulicsFixture {};

TEST_F(ToolsCalcFittings, KvValueByNumberOrName)
{
    UseBaseDataWith({
        "INSERT INTO SonderEinbKVWert (SName, KVWert, Maxim, AusnNr, SprachID, \"Index\") VALUES "
        "('Leer', 0, 0, 0, 901, 1), ('Glatt', 3.456, 0, 0, 902, 1), "
        "('Zähler', 1.7, 2, 5, 903, 1), ('Zähler7', 1.7, 2, 7, 904, 1), ('Zähler9', 1.7, 2, 9, 905, 1), "
        "('Doppelt', 8, 0, 0, 906, 2), ('Doppelt', 9, 0, 0, 906, 1), ('O''Brien', 2.5, 0, 0, 907, 1)"});
    struct Case { const char* Name; int Id; bool UseFlow; double Flow; double Expected; };
    const Case cases[] = {
        {"", 901, true, 0.5, 4.0},                          // no kv: 4.0
        {"", 902, true, 0.5, 3.46},                         // rounded to hundredths
        {"", 903, true, 0.5, 0.5 / std::sqrt(0.0265)},      // fixed pressure drop 26.5 mbar
        {"", 904, true, 0.5, 0.5 / std::sqrt(0.025)},       // 25 mbar
        {"", 905, true, 0.5, 0.5 / std::sqrt(0.022)},       // any other number: 22 mbar
        {"", 903, false, 0.5, 1.7},                         // flow not to be used
        {"", 903, true, 0.0, 1.7},                          // no flow
        {"", 903, true, 2.0, 1.7},                          // at or above the device's range
        {"", 906, true, 0.5, 9.0},                          // first row by Index
        {"O'Brien", 0, true, 0.5, 2.5},                     // by name, quote and all
        {"Zähler", 0, true, 0.5, 0.5 / std::sqrt(0.0265)},
        {"", 999, true, 0.5, 0.0},                          // unknown fitting
        {"Gibt es nicht", 0, true, 0.5, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SpecialFittingKvValue(QString::fromUtf8(c.Name), c.Id, c.UseFlow, c.Flow), c.Expected, 1e-9)
            << c.Name << " " << c.Id;
    EXPECT_NEAR(SpecialFittingKvValue(QString(), 903, true, 0.5), 3.0715, 1e-4);
}

TEST_F(ToolsCalcFittings, MissingOrBrokenBaseDataGivesZero)
{
    UseBaseDataWith({"DROP TABLE SonderEinbKVWert"});
    EXPECT_EQ(SpecialFittingKvValue(QString(), 1, true, 0.5), 0.0);
    EXPECT_TRUE(LogContains(QStringLiteral("Fehler beim Öffnen der Tabelle SonderEinbKVWert/RUZorov")));
    WithoutBaseData();
    EXPECT_EQ(SpecialFittingKvValue(QString(), 1, true, 0.5), 0.0);
}

// Every kind the fitting grids offer, taken by its number as a stored row is, has a kv value.
TEST_F(ToolsCalcFittings, ShippedFittingsHaveUsableValues)
{
    for (const bool heatMeter : {true, false}) {
        const QStringList names = FittingKindNames(heatMeter);
        ASSERT_FALSE(names.isEmpty()) << heatMeter;
        for (const QString& name : names) {
            const int number = FittingKindNumber(name);
            if (number != UserFittingKind) {
                EXPECT_GT(SpecialFittingKvValue(QString(), number, true, 0.3), 0.0) << name.toStdString();
            }
        }
    }
}

} // namespace

#include "HydraulicsTestSupport.h"
#include "RestoreOnExit.h"

#include "../ValvePresetting.h"

#include <QLocale>

using namespace calc;

namespace {

TValveSteps Valve(std::array<double, 9> steps, double kvGrenz)
{
    TValveSteps v;
    v.Steps = steps;
    v.KvGrenz = kvGrenz;
    v.Prio = 1;
    return v;
}

TEST(ValvePresettingChoice, SmallestStepAtOrAboveKv)
{
    const TValveSteps withN = Valve({0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0, 0, 0.6}, 0.41);
    const TValveSteps withoutN = Valve({0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0, 0, 0}, 0.41);
    const TValveSteps gap = Valve({0.05, 0, 0.15, 0.2, 0, 0, 0, 0, 0.6}, 0.7);
    const TValveSteps eightWithN = Valve({0.02, 0.05, 0.08, 0.12, 0.16, 0.2, 0.25, 0.3, 0.6}, 0.41);
    const TValveSteps eight = Valve({0.02, 0.05, 0.08, 0.12, 0.16, 0.2, 0.25, 0.3, 0}, 0.41);
    struct Case { const TValveSteps* V; double Kv; const char* Text; int Hint; };
    const Case cases[] = {
        {&withN, 0.01, "1", 0},    // below the first step
        {&withN, 0.05, "1", 0},    // exactly the first step
        {&withN, 0.051, "2", 0},
        {&withN, 0.2, "4", 0},     // exactly a step
        {&withN, 0.31, "N", 0},    // between the last numbered step and N
        {&withN, 0.5, "N", 0},
        {&withN, 0.7, "N", txtKvAboveLimit}, // even N is too small
        {&eightWithN, 0.5, "N", 0},
        {&eight, 0.5, "8", txtKvAboveLimit},
        {&eight, 0.3, "8", 0},
        {&withoutN, 0.5, "6", txtKvAboveLimit},
        {&withoutN, 0.35, "6", txtKvBelowLimit},
        {&withoutN, 0.41, "6", 0}, // at the limit: no hint
        {&gap, 0.07, "3", 0},      // a missing step is skipped
    };
    for (const Case& c : cases) {
        const TPresettingChoice choice = ChoosePresetting(*c.V, c.Kv, false, false);
        EXPECT_EQ(choice.Text, QString::fromLatin1(c.Text)) << c.Kv;
        EXPECT_EQ(choice.HintText, c.Hint) << c.Kv;
    }
}

TEST(ValvePresettingChoice, BuiltInValveNamesAndNoLimitHint)
{
    testsupport::TDefaultLocaleGuard restoreLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const TValveSteps builtIn = BuiltInValveSteps();
    EXPECT_EQ(builtIn.Prio, BuiltInValvePrio);
    struct Case { double Kv; const char* Text; };
    const Case cases[] = {{0.01, "1"}, {0.04, "2"}, {0.05, "2,5"}, {0.1, "3"}, {0.12, "4"}, {0.19, "5"}, {0.2, "6"}};
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePresetting(builtIn, c.Kv, true, true).Text, QString::fromUtf8(c.Text)) << c.Kv;
    // Too small: its highest step, and no hint about the limit for this maker.
    const TPresettingChoice tooSmall = ChoosePresetting(builtIn, 0.5, true, true);
    EXPECT_EQ(tooSmall.Text, QStringLiteral("6"));
    EXPECT_EQ(tooSmall.HintText, 0);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(BuiltInValveStepName(3), QStringLiteral("2.5"));
}

class ValveBaseDataTest : public hydtest::THydraulicsFixture {};

TEST_F(ValveBaseDataTest, StepsByPriorityOrTypeAndLargerBody)
{
    TValveSteps v;
    ASSERT_TRUE(LoadValveSteps(v, QStringLiteral("Heimeier"), QStringLiteral("1/2"), 1));
    EXPECT_DOUBLE_EQ(v.Steps[0], 0.049);
    EXPECT_DOUBLE_EQ(v.Steps[ValveStepN], 0.86);
    EXPECT_DOUBLE_EQ(v.KvGrenz, 0.41);

    TValveSteps byType;
    ASSERT_TRUE(LoadValveSteps(byType, QStringLiteral("Danfoss"), QStringLiteral("1/2"), 0, QStringLiteral("RA-UN")));
    EXPECT_DOUBLE_EQ(byType.Steps[7], 0.9);

    // Without a row the list keeps its values.
    TValveSteps none = v;
    EXPECT_FALSE(LoadValveSteps(none, QStringLiteral("Unbekannt"), QStringLiteral("1/2"), 1));
    EXPECT_EQ(none.Steps, v.Steps);

    // Text that looks like SQL is only a value.
    TValveSteps odd;
    EXPECT_FALSE(LoadValveSteps(odd, QStringLiteral("x' OR '1'='1"), QStringLiteral("1/2"), 1));
    EXPECT_EQ(odd.Largest(), 0.0);

    // The built-in valve is too small for 0.25: the maker's larger body is read.
    TValveSteps builtIn = BuiltInValveSteps();
    EnsureValveLargeEnough(builtIn, BuiltInValveMaker(), QStringLiteral("1/2"), 0.25);
    EXPECT_EQ(builtIn.Prio, 2);
    EXPECT_GE(builtIn.Largest(), 0.25);
    EXPECT_FALSE(ValveTypeOf(BuiltInValveMaker(), QStringLiteral("1/2"), 2).isEmpty());

    // Large enough: unchanged.
    TValveSteps enough = BuiltInValveSteps();
    EnsureValveLargeEnough(enough, BuiltInValveMaker(), QStringLiteral("1/2"), 0.15);
    EXPECT_EQ(enough.Prio, BuiltInValvePrio);
}

TEST_F(ValveBaseDataTest, MissingBaseDataReadsNothing)
{
    WithoutBaseData();
    TValveSteps v;
    EXPECT_FALSE(LoadValveSteps(v, QStringLiteral("Heimeier"), QStringLiteral("1/2"), 1));
    EXPECT_EQ(v.Largest(), 0.0);
    EXPECT_TRUE(ValveTypeOf(QStringLiteral("Heimeier"), QStringLiteral("1/2"), 1).isEmpty());
}

class ValveCircuitTest : public hydtest::THydraulicsProject {};

// A circuit's presetting run reads each valve body once; every radiator still gets what it gets when
// preset on its own: radiators sharing a body, bodies by type, an unknown maker, a maker spelled
// as an empty text, the built-in valve with and without its larger body.
TEST_F(ValveCircuitTest, EachRadiatorAsWhenPresetAlone)
{
    struct Case
    {
        QString Maker;
        const char* Connection;
        const char* Type;
        double Kv;
    };
    const std::vector<Case> cases{
        {QStringLiteral("Heimeier"), "1/2", "", 0.05},     {QStringLiteral("Heimeier"), "1/2", "", 0.3},
        {QStringLiteral("Heimeier"), "3/8", "", 0.7},      {QStringLiteral("Danfoss"), "1/2", "RA-UN", 0.4},
        {QStringLiteral("Danfoss"), "1/2", "RA-UN", 5.0},  {QStringLiteral("Unbekannt"), "1/2", "", 0.2},
        {QString(""), "1/2", "", 0.2},                     {BuiltInValveMaker(), "1/2", "", 0.1},
        {BuiltInValveMaker(), "1/2", "", 0.25},            {QStringLiteral("Heimeier"), "1/2", "", 0.0},
        {QStringLiteral("Heimeier"), "1/2", "", 0.05},
    };
    TModelVirCircuit* circuit = AddCircuit();
    TModelVirRoom* room = AddRoom(circuit);
    std::vector<TModelVirRadiator*> radiators;
    for (const Case& c : cases) {
        TModelVirRadiator* r = AddRadiator(room);
        r->VentilHersteller = c.Maker;
        r->Anschlussgroesse = QString::fromLatin1(c.Connection);
        r->VentilHerstellerTyp = QString::fromLatin1(c.Type);
        r->RequiredKv = c.Kv;
        radiators.push_back(r);
    }
    CalcValvePresettings(*circuit);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.Maker, QLatin1String(c.Connection)).arg(c.Kv).toStdString());
        TModelVirRadiator alone(nullptr);
        alone.VentilHersteller = c.Maker;
        alone.Anschlussgroesse = QString::fromLatin1(c.Connection);
        alone.VentilHerstellerTyp = QString::fromLatin1(c.Type);
        alone.RequiredKv = c.Kv;
        CalcValvePresetting(alone);
        const TModelVirRadiator& r = *radiators[i];
        EXPECT_EQ(r.PresettingText, alone.PresettingText);
        EXPECT_EQ(r.ValveTypeUsed, alone.ValveTypeUsed);
        ASSERT_EQ(r.ResultMessages().Count(), alone.ResultMessages().Count());
        for (int m = 0; m < r.ResultMessages().Count(); ++m)
            EXPECT_EQ(r.ResultMessages().GetItem(m)->GetText(), alone.ResultMessages().GetItem(m)->GetText());
    }
    // The run found presettings at all (the cases are not all failures).
    EXPECT_FALSE(radiators[0]->PresettingText.isEmpty());
    EXPECT_FALSE(radiators[3]->PresettingText.isEmpty());
}

} // namespace

#include "HydraulicsTestSupport.h"

#include "../CalcContext.h"
#include "../CalcDriver.h"
#include "../FlowTemperature.h"
#include "../HydraulicBalancing.h"
#include "../PumpStages.h"
#include "../RadiatorResizing.h"
#include "../ValvePresetting.h"

#include "WriteTransaction.h"

#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

using namespace calc;

namespace {

// Rated outputs and loads are chosen with exponent 1, so that a radiator's return temperature at a
// flow temperature solves LMTD(t, Tr, 20) = RequiredLmtd exactly and can be worked out by hand
// (bisection in a pocket calculator script): for RequiredLmtd 40 K the spread is 13.268 K at 67 degC
// and 15.058 K at 68 degC, so 67 degC is the highest flow temperature within 15 K.
double LoadFor(double requiredLmtd, double rated) { return requiredLmtd * rated / ReferenceLmtd(); }

class TRecordingObserver : public ICalcObserver
{
public:
    void AddProgress(double step) override
    {
        Progress += step;
        if (OnProgress)
            OnProgress();
    }
    void ShowState(TModelVirCore* object) override { Shown.push_back(object); }
    double Progress = 0.0;
    std::vector<TModelVirCore*> Shown;
    std::function<void()> OnProgress;
};

class TFixedStages : public IPumpStageEvaluator
{
public:
    void EvaluatePumpStages(TModelVirCircuit& circuit, TPumpStageHeads& heads) override
    {
        heads = Heads;
        Circuits.push_back(&circuit);
    }
    TPumpStageHeads Heads{};
    std::vector<TModelVirCircuit*> Circuits;
};

class CircuitCalc : public hydtest::THydraulicsProject
{
protected:
    void SetUp() override
    {
        THydraulicsProject::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Context.Observer = &Observer;
        Context.PumpStages = &Stages;
        Plant = AddPlant(Building, 1, 90.0);
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        environment::Log().SetLogLevel(environment::TLog::DefaultLogLevel);
        THydraulicsProject::TearDown();
    }

    TModelVirCircuit* NewCircuit(TModelVirBuilding* building = nullptr, int length = 30)
    {
        TModelVirCircuit* c = AddCircuit(building);
        c->MaxLaenge = length;
        EXPECT_TRUE(c->Save(false));
        return c;
    }

    // A room of 20 m2 at 20 degC with one radiator of exponent 1 that needs requiredLmtd.
    TModelVirRadiator* AddRoomWithRadiator(TModelVirCircuit* c, double requiredLmtd, double rated = 1000.0)
    {
        TModelVirRoom* room = AddRoom(c, LoadFor(requiredLmtd, rated));
        room->GrundFlaeche = 20.0;
        room->NormInnenTemperatur = 20;
        EXPECT_TRUE(room->Save(false));
        return AddPlainRadiator(room, rated);
    }

    int ValidAbove(const TModelVirCircuit* c, int limit) const
    {
        int n = 0;
        for (int t = limit + 1; t <= FlowTableMaxTemperature; ++t)
            n += c->MixedReturnTable[FlowTableIndex(t)].Valid;
        return n;
    }

    static bool HasMessage(const TMeldungsListe& list, const QString& part, int kind = 0)
    {
        for (int i = 0; i < list.Count(); ++i)
            if (list.GetItem(i)->GetText().contains(part) && (kind == 0 || list.GetItem(i)->GetKind() == kind))
                return true;
        return false;
    }

    QVariant CircuitColumn(const TModelVirCircuit* c, const char* table, const char* column) const
    {
        return Column(QStringLiteral("select %1 from %2 where UUID = '%3'")
                          .arg(QLatin1String(column), QLatin1String(table), c->GetGuid().ToString()));
    }

    TModelVirPlant* Plant = nullptr;
    TRecordingObserver Observer;
    TFixedStages Stages;
    TCalcContext Context;
};

TEST_F(CircuitCalc, SingleRadiatorByHand)
{
    TModelVirCircuit* c = NewCircuit();
    TModelVirRadiator* r = AddRoomWithRadiator(c, 40.0);
    environment::Log().SetLogLevel(10);

    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    EXPECT_EQ(c->VorlaufTemperatur, 67.0);
    EXPECT_NEAR(c->RuecklaufTemperatur, 53.73214, 1e-3);
    EXPECT_EQ(c->WorstRadiator, r);
    EXPECT_TRUE(c->UniformSizing);
    EXPECT_EQ(r->VorlaufTemperatur, 67.0);
    EXPECT_NEAR(r->RuecklaufTemperatur, 53.73214, 1e-3);
    EXPECT_NEAR(r->VolumeFlow, 0.0518557, 1e-6);
    EXPECT_NEAR(c->Volumenstrom, 0.0518557, 1e-6);
    EXPECT_NE(c->State, stError);
    EXPECT_GT(Observer.Progress, 0.0);
    EXPECT_TRUE(LogContains(QStringLiteral("Das Optimum liegt bei vl=67, rl=53.73")));
    EXPECT_TRUE(LogContains(QStringLiteral("Ergebnis 4: Es sind noch")));
    EXPECT_TRUE(LogContains(QStringLiteral("Radiator=1 vorl=67 rueckl=53.73 massstromquot=1.00 ok=-1")));
    // the worst radiator is told so in its result messages
    EXPECT_TRUE(HasMessage(r->ResultMessages(), environment::GetText(5700), mkHinweis));

    // pump head: 20 m2 carry 86 l/h, 51.86 l/h give (51.86/86)^2 mbar/m over 30 m, times 1.5
    CalcPumpHead(*c);
    EXPECT_NEAR(c->PipePressureGradient, 0.3635765, 1e-6);
    EXPECT_NEAR(c->PipePressureLoss, 16.360942, 1e-5);
    EXPECT_EQ(c->PumpHeadDesign, 100.0);
    // the first building has no pump step: 100 mbar less two thirds of the pipe loss for a middle radiator
    EXPECT_TRUE(BalanceHydraulics(*c, Context, false));
    EXPECT_NEAR(r->ValveDifferentialPressure, 89.092705, 1e-5);
    EXPECT_NEAR(r->RequiredKv, 0.17373, 1e-5);
    EXPECT_EQ(c->BalanceOutcome, boNoMeasure);
    EXPECT_EQ(c->BalancedVorlaufTemperatur, 67.0);
    CalcValvePresettings(*c);
    EXPECT_EQ(r->PresettingText, QStringLiteral("4")); // V-exact II: 0.15 < 0.174 <= 0.24
    EXPECT_EQ(r->ValveTypeUsed, QStringLiteral("V-exact II"));
}

TEST_F(CircuitCalc, ReturnsMixedByVolumeFlow)
{
    TModelVirCircuit* c = NewCircuit();
    TModelVirRadiator* tight = AddRoomWithRadiator(c, 40.0, 1000.0);
    TModelVirRadiator* ample = AddRoomWithRadiator(c, 30.0, 1500.0);
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    EXPECT_EQ(c->WorstRadiator, tight);
    EXPECT_EQ(c->MaxQuotientRadiator, ample);
    EXPECT_NEAR(c->QuotMin, ReferenceLmtd() / 40.0, 1e-9);
    EXPECT_NEAR(c->QuotMax, ReferenceLmtd() / 30.0, 1e-9);
    EXPECT_FALSE(c->UniformSizing); // 1.33 apart
    // by hand: at 65 degC the returns are 55.385 and 38.773 with 71.56 and 29.51 l/h
    EXPECT_EQ(c->VorlaufTemperatur, 65.0);
    EXPECT_NEAR(c->RuecklaufTemperatur, 50.53418, 1e-3);
    EXPECT_NEAR(tight->VolumeFlow, 0.0715551, 1e-6);
    EXPECT_NEAR(ample->VolumeFlow, 0.0295127, 1e-6);
    EXPECT_NEAR(c->Volumenstrom, 0.1010678, 1e-6);
    EXPECT_NEAR(ample->ReturnTable[FlowTableIndex(65)].FlowRatio, 0.0295127 / 0.0715551, 1e-5);
}

TEST_F(CircuitCalc, PlantLimitsRemoveFlowTemperatures)
{
    // a generous radiator would run far above 70 degC
    TModelVirCircuit* c = NewCircuit();
    AddRoomWithRadiator(c, 15.0);
    Plant->MaxTemper = 70.0;
    EXPECT_TRUE(Plant->Save(false));
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    EXPECT_EQ(ValidAbove(c, 70), 0);
    // RequiredLmtd 15 K: the spread grows with the flow temperature and is smallest at 45 degC,
    // 16.894 K (return 28.106), 18.349 K at 46: no temperature within 15 or 16 K, and at 17 K only 45
    EXPECT_EQ(c->VorlaufTemperatur, 45.0);
    EXPECT_NEAR(c->RuecklaufTemperatur, 28.10608, 1e-3);

    Plant->MaxTemper = 0.0; // no limit
    Plant->MinTemperGef = true;
    Plant->MinTemper = 55.0;
    EXPECT_TRUE(Plant->Save(false));
    environment::Log().SetLogLevel(10);
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    // without maximum every temperature from 71 to 130 degC is workable (15 K below each, the spread
    // ratio above 0.2)
    EXPECT_EQ(ValidAbove(c, 70), 60);
    // the minimum leaves 55 degC, spread 30.383 K (return 24.617): the lowest and so the one chosen
    EXPECT_EQ(c->VorlaufTemperatur, 55.0);
    for (int t = FlowTableMinTemperature; t < 55; ++t) {
        EXPECT_FALSE(c->MixedReturnTable[FlowTableIndex(t)].Valid) << t;
        EXPECT_FALSE(c->WorstReturnTable[FlowTableIndex(t)].Valid) << t;
    }
    EXPECT_TRUE(c->WorstReturnTable[FlowTableIndex(55)].Valid);
    EXPECT_TRUE(LogContains(QStringLiteral("Vorlauftemperatur 54 gestrichen, da sie zu niedrig ist.")));
}

TEST_F(CircuitCalc, CommonFlowTemperatureOnlyWhereTheCircuitCanRun)
{
    TModelVirCircuit* c = NewCircuit();
    TModelVirRadiator* r = AddRoomWithRadiator(c, 30.0);
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    const double own = c->VorlaufTemperatur;
    // RequiredLmtd 30 K: spread 14.790 K at 58 degC, 16.496 K at 59
    EXPECT_EQ(own, 58.0);
    // the building runs at 64.3: the circuit without mixer follows, rounded up to a whole degree
    Context.BuildingMaxFlowTemperature = 64.3;
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmCommon));
    EXPECT_EQ(c->VorlaufTemperatur, 65.0);
    EXPECT_EQ(r->VorlaufTemperatur, 65.0);
    // above the plant's maximum there is no valid record: the circuit keeps what it can run at
    Plant->MaxTemper = 62.0;
    EXPECT_TRUE(Plant->Save(false));
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmCommon));
    // 63 and 64 are invalid, 62 (spread 21.46 K) is not within 15 K, so the step up from 61 lands on 62
    EXPECT_EQ(c->VorlaufTemperatur, 62.0);
    // a mixer keeps its own flow temperature
    Plant->MaxTemper = 90.0;
    EXPECT_TRUE(Plant->Save(false));
    c->IsTempControlled = true;
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmCommon));
    EXPECT_EQ(c->VorlaufTemperatur, own);
}

TEST_F(CircuitCalc, UndersizedRoomIsShownInTheTree)
{
    // 49.83 / 60: the radiator covers 83 % of its room's load at 75/65 degC
    TModelVirCircuit* c = NewCircuit();
    TModelVirRadiator* r = AddRoomWithRadiator(c, 60.0);
    EXPECT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    EXPECT_EQ(r->State, stWarning);
    EXPECT_NE(std::find(Observer.Shown.begin(), Observer.Shown.end(), r), Observer.Shown.end());
}

TEST_F(CircuitCalc, WideSpreadIsWarnedAtTheRadiator)
{
    TModelVirCircuit* c = NewCircuit();
    TModelVirRadiator* r = AddRoomWithRadiator(c, 40.0);
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    EXPECT_FALSE(HasMessage(r->ResultMessages(), environment::GetText(2552)));
    ApplyFlowTemperature(*c, 130);
    // RequiredLmtd 40 K at 130 degC: return 28.752, a spread of 101.248 K
    EXPECT_NEAR(r->VorlaufTemperatur - r->RuecklaufTemperatur, 101.248, 1e-3);
    EXPECT_TRUE(HasMessage(r->ResultMessages(), environment::GetText(2552) + QStringLiteral(" &gt; 30 K"), mkWarnung));
    EXPECT_TRUE(HasMessage(r->ResultMessages(), environment::GetText(5700), mkHinweis));
    Project->SimpleEntry = true; // no hint about the worst radiator in simple entry
    ApplyFlowTemperature(*c, 130);
    EXPECT_FALSE(HasMessage(r->ResultMessages(), environment::GetText(5700)));
}

TEST_F(CircuitCalc, MoreThanHundredRadiatorsWarnButAreCalculated)
{
    TModelVirCircuit* c = NewCircuit();
    TModelVirRoom* room = AddRoom(c, 101 * LoadFor(40.0, 1000.0));
    room->GrundFlaeche = 400.0;
    EXPECT_TRUE(room->Save(false));
    for (int i = 0; i < 101; ++i)
        AddPlainRadiator(room, 1000.0);
    EXPECT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    EXPECT_EQ(c->State, stWarning);
    const QString warning = FormatArgs(environment::GetText(6056), {c->Name, 100});
    EXPECT_EQ(c->LastMessageText, warning);
    EXPECT_TRUE(HasMessage(c->Messages(), environment::GetText(5677) + warning, mkWarnung));
    EXPECT_EQ(c->VorlaufTemperatur, 67.0); // the same radiators, one hundred and one times
    EXPECT_NEAR(c->Volumenstrom, 101 * 0.0518557, 1e-4);
}

TEST_F(CircuitCalc, NoFlowTemperatureIsAnErrorWithTheRadiatorsTold)
{
    // needs 67 degC, the plant allows 60
    TModelVirCircuit* c = NewCircuit();
    TModelVirRadiator* r = AddRoomWithRadiator(c, 40.0);
    c->VorlaufTemperatur = 70.0;
    EXPECT_TRUE(c->Save(false));
    Plant->MaxTemper = 60.0;
    EXPECT_TRUE(Plant->Save(false));
    EXPECT_FALSE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    EXPECT_EQ(c->State, stError);
    EXPECT_EQ(c->LastMessageText, environment::GetText(5687));
    EXPECT_EQ(c->VorlaufTemperatur, 70.0); // not applied
    // workable from 63 degC, but the spread ratio asks for 65: 9.615 / 45 >= 0.2
    EXPECT_EQ(r->MinFlowTemperature, 65.0);
    EXPECT_EQ(r->MinFlowTemperatureClass, 5);
    EXPECT_TRUE(HasMessage(r->Messages(), QStringLiteral(" kann unter der gewünschten Vorlauftemperatur = 60 °C nicht "
                                                         "betrieben werden. Die minimale zulässige Vorlauftemperatur ist 65°C."),
                           mkHinweis));
    EXPECT_TRUE(HasMessage(r->Messages(), environment::GetText(5700) + QStringLiteral(": "), mkHinweis));
    EXPECT_NE(std::find(Observer.Shown.begin(), Observer.Shown.end(), c), Observer.Shown.end());

    // a radiator that cannot deliver even at 130 degC
    TModelVirCircuit* hopeless = NewCircuit();
    TModelVirRadiator* tiny = AddRoomWithRadiator(hopeless, 120.0);
    EXPECT_FALSE(OptimizeFlowTemperature(*hopeless, Context, ftmNormal));
    EXPECT_EQ(hopeless->State, stError);
    EXPECT_EQ(tiny->State, stError);
    EXPECT_EQ(hopeless->LastMessageText, environment::GetText(5681));
    ASSERT_EQ(hopeless->Messages().Count(), 1);
    EXPECT_EQ(hopeless->Messages().GetItem(0)->GetTarget(), tiny);
}

TEST_F(CircuitCalc, ZeroVolumeFlowIsAnError)
{
    // inside the spread reduction nothing is applied: a new circuit keeps its zero volume flow
    TModelVirCircuit* c = NewCircuit();
    AddRoomWithRadiator(c, 40.0);
    ASSERT_EQ(c->Volumenstrom, 0.0);
    EXPECT_FALSE(OptimizeFlowTemperature(*c, Context, ftmSpread));
    EXPECT_EQ(c->VorlaufTemperatur, 67.0);
    EXPECT_EQ(c->State, stError);
    EXPECT_TRUE(HasMessage(c->Messages(), environment::GetText(5688), mkFehler));
}

TEST_F(CircuitCalc, PumpStagesControllerAndOverflowValve)
{
    // a circuit of a second building gets the pump step
    TModelVirBuilding* second = AddBuilding();
    AddPlant(second, 1, 90.0);
    struct Case
    {
        const char* Name;
        bool Controlled; TPumpStageHeads Heads; double From, To; double Overflow; bool Ddr; double DdrFrom, DdrTo;
        unsigned char State; double Available; const char* Stage; int Text;
    };
    const Case cases[] = {
        {"no head", false, {0, 0, 0}, 0, 0, 0, false, 0, 0, stError, 100, "-", 5690},
        {"weak stage", false, {5, 50, 200}, 0, 0, 0, false, 0, 0, stError, 100, "-", 6058},
        {"second stage", false, {60, 120, 180}, 0, 0, 0, false, 0, 0, stOk, 120, "2", 0},
        {"no stage enough", false, {20, 40, 60}, 0, 0, 0, false, 0, 0, stError, 100, "-", 5691},
        {"controlled above design", true, {}, 150, 300, 0, false, 0, 0, stWarning, 150, "-", 6270},
        {"controlled range too small", true, {}, 40, 80, 0, false, 0, 0, stWarning, 100, "-", 6063},
        {"overflow below design", true, {}, 40, 300, 90, false, 0, 0, stError, 100, "-", 5689},
        {"controller range below design", true, {}, 40, 300, 0, true, 30, 60, stOk, 60, "-", 6062},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TModelVirCircuit* c = NewCircuit(second);
        TModelVirRadiator* r = AddRoomWithRadiator(c, 40.0);
        c->IsPumpControlled = k.Controlled;
        c->PumpControlledFrom = k.From;
        c->PumpControlledTo = k.To;
        c->HasOverflowValve = k.Overflow > 0;
        c->WorkingPointOverflowValve = k.Overflow;
        c->HasDDR = k.Ddr;
        c->DDRRangeFrom = k.DdrFrom;
        c->DDRRangeTo = k.DdrTo;
        EXPECT_TRUE(c->Save(false));
        ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
        c->State = stOk;
        c->Messages().Clear();
        CalcPumpHead(*c);
        ASSERT_EQ(c->PumpHeadDesign, 100.0);
        Context.PumpStageHeads = k.Heads;
        EXPECT_TRUE(BalanceHydraulics(*c, Context, false));
        EXPECT_EQ(c->State, k.State);
        if (k.Text) {
            const QString text = environment::GetText(k.Text);
            EXPECT_TRUE(HasMessage(c->Messages(), text.left(text.indexOf(QLatin1Char('%')))));
        }
        if (k.State == stError) {
            // the presetting must not work from pressures of an earlier pass
            EXPECT_EQ(r->RequiredKv, 0.0);
            CalcValvePresettings(*c);
            EXPECT_TRUE(HasMessage(r->ResultMessages(), environment::GetText(txtNoRequiredKv), mkFehler));
            continue;
        }
        EXPECT_EQ(c->AvailablePressure, k.Available);
        EXPECT_EQ(c->PumpStage, QString::fromLatin1(k.Stage));
        EXPECT_NEAR(r->ValveDifferentialPressure, k.Available - c->PipePressureLoss * 2.0 / 3.0, 1e-9);
        // kv = V / sqrt(dp in bar): 0.0518557 m3/h through what is left of the available pressure
        // after two thirds of the 16.360942 mbar pipe loss (120 mbar: 0.157000, 60 mbar: 0.234039)
        EXPECT_NEAR(r->RequiredKv, 0.0518557 / std::sqrt((k.Available - 16.360942 * 2.0 / 3.0) / 1000.0), 1e-5);
    }

    // an overflow valve that opens below the available pressure limits the valves
    TModelVirCircuit* c = NewCircuit(second);
    TModelVirRadiator* far = AddRoomWithRadiator(c, 40.0);
    far->PumpDistance = pdFar;
    EXPECT_TRUE(far->Save(false));
    c->IsPumpControlled = false;
    c->HasOverflowValve = true;
    c->WorkingPointOverflowValve = 120.0;
    EXPECT_TRUE(c->Save(false));
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    CalcPumpHead(*c);
    Context.PumpStageHeads = {80, 200, 260};
    EXPECT_TRUE(BalanceHydraulics(*c, Context, false));
    EXPECT_EQ(c->AvailablePressure, 200.0);
    EXPECT_NEAR(far->ValveDifferentialPressure, 120.0 - c->PipePressureLoss, 1e-9);
}

TEST_F(CircuitCalc, NoPressureLeftForTheValves)
{
    // a controller that holds 60 mbar, and a fitting that alone takes more
    TModelVirCircuit* c = NewCircuit();
    TModelVirRadiator* r = AddRoomWithRadiator(c, 40.0);
    c->HasDDR = true;
    c->DDRRangeFrom = 30.0;
    c->DDRRangeTo = 60.0;
    EXPECT_TRUE(c->Save(false));
    ASSERT_TRUE(c->AddSpecialDevice(QStringLiteral("Benutzerdefiniert"), false, 480, 0.005));
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    // 1000 * (0.0518557 / 0.005)^2 mbar
    EXPECT_NEAR(c->SonderEinb, 107560.5, 1.0);
    r->RequiredKv = 0.3; // from an earlier calculation
    CalcPumpHead(*c);
    EXPECT_TRUE(BalanceHydraulics(*c, Context, false));
    EXPECT_EQ(c->State, stError);
    EXPECT_TRUE(HasMessage(c->Messages(),
                           c->Name + QStringLiteral(": ") + environment::GetText(5692) + environment::GetText(5693) +
                               environment::GetText(5694),
                           mkFehler));
    CalcValvePresettings(*c);
    EXPECT_TRUE(r->PresettingText.isEmpty());
    EXPECT_TRUE(HasMessage(r->ResultMessages(), environment::GetText(txtNoRequiredKv), mkFehler));
}

TEST_F(CircuitCalc, SpecialFittingsAndPumpHeadWithoutLength)
{
    TModelVirCircuit* c = NewCircuit();
    AddRoomWithRadiator(c, 40.0);
    ASSERT_TRUE(c->AddSpecialDevice(QStringLiteral("Benutzerdefiniert"), false, 480, 2.0));
    ASSERT_TRUE(c->AddSpecialDevice(QStringLiteral("Benutzerdefiniert"), true, 480, 1.0)); // heat meter
    c->Volumenstrom = 1.0;
    CalcSpecialFittingsLoss(*c);
    EXPECT_DOUBLE_EQ(c->SonderEinb, 1250.0);
    c->IsSEBEinmalig = true; // the heat meter counts once, through ZusDrVerl
    CalcSpecialFittingsLoss(*c);
    EXPECT_DOUBLE_EQ(c->SonderEinb, 250.0);
    EXPECT_DOUBLE_EQ(CircuitColumn(c, "CircuitInstallation", "SonderEinb").toDouble(), 250.0);

    c->MaxLaenge = 0;
    c->SonderEinb = 0.0;
    c->ZusDrVerl = 0.0;
    CalcPumpHead(*c);
    EXPECT_EQ(c->PipePressureGradient, 0.2);
    EXPECT_EQ(c->PipePressureLoss, 0.0);
    EXPECT_EQ(c->PumpHeadDesign, 100.0);
    EXPECT_EQ(PumpHeadAtFlow(*c, 5.0), 100.0);
}

TEST_F(CircuitCalc, TinyValvesLowerTheFlowTemperature)
{
    // 6 l/h at 140 mbar need kv 0.016: each pass lowers the flow temperature by 1 K until the
    // valves open far enough or the radiator can no longer deliver
    TModelVirBuilding* second = AddBuilding();
    AddPlant(second, 1, 90.0);
    TModelVirCircuit* c = NewCircuit(second);
    TModelVirRadiator* r = AddRoomWithRadiator(c, 30.0, 150.0);
    c->IsPumpControlled = false;
    EXPECT_TRUE(c->Save(false));
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    const double optimum = c->VorlaufTemperatur;
    Context.PumpStageHeads = {150, 200, 250};
    int passes = 0;
    bool done = false;
    while (!done && passes < 100) {
        CalcPumpHead(*c);
        done = BalanceHydraulics(*c, Context, false);
        ++passes;
    }
    ASSERT_TRUE(done);
    // 90.3 W (30 K of 150 W at 49.83 K) with 150 mbar from the first stage, less two thirds of the
    // pipe loss at its least gradient (0.2 mbar/m * 30 m * 1.5 = 9 mbar): 144 mbar at the valve.
    // kv = sqrt(1000 / 144) * V with V = 90.3 W * 3600 / (4.2e6 * spread): 58 degC (spread 14.790 K)
    // 0.0138, 57 (13.056 K) 0.0156, 56 (11.293 K) 0.0181, 55 (9.499 K) 0.0215 >= 0.02: four passes,
    // from 58 down to 55
    EXPECT_EQ(optimum, 58.0);
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(c->VorlaufTemperatur, optimum - (passes - 1));
    EXPECT_EQ(r->VorlaufTemperatur, c->VorlaufTemperatur);
    EXPECT_EQ(c->BalancedVorlaufTemperatur, c->VorlaufTemperatur);
    EXPECT_EQ(c->State, stWarning); // an uncontrolled pump is told to check its stage
    EXPECT_EQ(c->LastMessageText, environment::GetText(6000) + QLatin1Char(' ') + environment::GetText(6001) +
                                      QLatin1Char(' ') + environment::GetText(6002));
    // it stopped because the valve opened far enough: 54 degC (spread ratio 7.673 / 34 = 0.226) was
    // still workable
    EXPECT_NEAR(r->RequiredKv, 0.02147, 1e-4);
    EXPECT_TRUE(r->ReturnTable[FlowTableIndex(54)].Valid);
}

TEST_F(CircuitCalc, ValvePresettingOfRadiators)
{
    TModelVirCircuit* c = NewCircuit();
    TModelVirRoom* room = AddRoom(c, 1000.0);
    TModelVirRadiator* r = AddPlainRadiator(room, 1000.0);
    struct Case { double Kv; const char* Maker; const char* Type; const char* Text; const char* Used; int Message; };
    const Case cases[] = {
        {0.0, "Heimeier", "", "", "", txtNoRequiredKv},
        {0.1, "other", "", "", "", txtOtherMakerNoPresetting},
        {0.05, "Rossweiner", "", "2,5", "", 0},
        {0.25, "Rossweiner", "", "4", "RV-G", 0},  // the built-in valve is too small: the larger body
        {0.5, "Heimeier", "V-exact II", "N", "V-exact II", 0},
        {0.5, "Heimeier", "Unbekannt", "", "Unbekannt", txtNoPresetting},
        {1.2, "Heimeier", "", "N", "Standard", 0},   // the first body is too small: the larger one
        {1.5, "Heimeier", "", "N", "Standard", txtKvAboveLimit},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Kv);
        r->RequiredKv = k.Kv;
        r->VentilHersteller = QString::fromLatin1(k.Maker) == QStringLiteral("other")
                                  ? environment::GetText(txtValveOtherMaker)
                                  : QString::fromLatin1(k.Maker);
        r->VentilHerstellerTyp = QString::fromLatin1(k.Type);
        r->PresettingText = QStringLiteral("7"); // from an earlier calculation
        r->ValveTypeUsed.clear();
        r->ResultMessages().Clear();
        CalcValvePresettings(*c);
        if (k.Message == txtNoRequiredKv || k.Message == txtOtherMakerNoPresetting) {
            ASSERT_EQ(r->ResultMessages().Count(), 1);
            EXPECT_EQ(r->ResultMessages().GetItem(0)->GetText(), environment::GetText(k.Message));
            continue;
        }
        EXPECT_EQ(r->PresettingText, QString::fromLatin1(k.Text));
        EXPECT_EQ(r->ValveTypeUsed, QString::fromLatin1(k.Used));
        EXPECT_EQ(r->ResultMessages().Count(), k.Message ? 1 : 0);
        if (k.Message) {
            EXPECT_EQ(r->ResultMessages().GetItem(0)->GetText(), environment::GetText(k.Message));
        }
    }
}

TEST_F(CircuitCalc, ReturnLimitAndHeatMeterAfterTheLastPass)
{
    // district heating that takes returns up to 40 degC; the circuit returns at 53.7
    Plant->WarmErzTyp = wetFernwaerme;
    Plant->RuckTemper = 40.0;
    EXPECT_TRUE(Plant->Save(false));
    TModelVirCircuit* c = NewCircuit();
    AddRoomWithRadiator(c, 40.0);
    c->IsSEBEinmalig = true;
    c->ZusDrVerl = 20.0;
    c->HeatMeterVolumeFlow = 0.08; // the heat meter's loss was entered for another flow
    EXPECT_TRUE(c->Save(false));
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    CalcPumpHead(*c);
    EXPECT_TRUE(BalanceHydraulics(*c, Context, false));
    EXPECT_EQ(c->State, stError);
    EXPECT_EQ(c->LastMessageText, environment::GetText(5699));
    EXPECT_TRUE(HasMessage(Building->Messages(),
                           environment::GetText(5699) + FormatArgs(environment::GetText(6068), {40}) +
                               QLatin1Char(' ') + FormatArgs(environment::GetText(6067), {54}),
                           mkFehler));
    EXPECT_TRUE(c->HeatMeterWarningArmed); // the pass ended before the hint

    Plant->RuckTemper = 0.0;
    EXPECT_TRUE(Plant->Save(false));
    c->State = stOk;
    c->LastMessageText.clear();
    EXPECT_TRUE(BalanceHydraulics(*c, Context, false));
    EXPECT_EQ(c->State, stWarning);
    EXPECT_TRUE(c->LastMessageText.endsWith(QStringLiteral("\n\r") + environment::GetText(6215)));
    EXPECT_TRUE(HasMessage(c->Messages(), c->Name + QStringLiteral(": ") + environment::GetText(6215), mkWarnung));
    EXPECT_FALSE(c->HeatMeterWarningArmed);
    const int messages = c->Messages().Count();
    EXPECT_TRUE(BalanceHydraulics(*c, Context, false)); // given once
    EXPECT_EQ(c->Messages().Count(), messages);
}

TEST_F(CircuitCalc, RoomWithoutLoadDoesNotDecideTheFlowTemperature)
{
    TModelVirCircuit* plain = NewCircuit();
    AddRoomWithRadiator(plain, 40.0);
    ASSERT_TRUE(OptimizeFlowTemperature(*plain, Context, ftmNormal));
    ASSERT_EQ(plain->VorlaufTemperatur, 67.0);

    struct TCase
    {
        const char* Name;
        bool Heated;
    };
    for (const TCase& k : {TCase{"heated, 0 W", true}, TCase{"unheated", false}}) {
        TModelVirCircuit* c = NewCircuit();
        TModelVirRadiator* loaded = AddRoomWithRadiator(c, 40.0);
        TModelVirRoom* empty = AddRoom(c, 0.0, k.Heated);
        TModelVirRadiator* idle = AddPlainRadiator(empty, 300.0); // smaller than the loaded one
        EXPECT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal)) << k.Name;
        EXPECT_NE(c->State, stError) << k.Name;
        EXPECT_EQ(c->VorlaufTemperatur, plain->VorlaufTemperatur) << k.Name;
        EXPECT_EQ(c->WorstRadiator, loaded) << k.Name;
        EXPECT_EQ(idle->Leistung, 0.0) << k.Name;
        if (k.Heated) { // still in circuit order: it gets the circuit's flow temperature and no flow
            EXPECT_EQ(idle->VorlaufTemperatur, 67.0) << k.Name;
        }
        EXPECT_EQ(idle->VolumeFlow, 0.0) << k.Name;
    }
}

class CalcDriverTest : public CircuitCalc {};

TEST_F(CalcDriverTest, CircuitWrittenBackInOneTransaction)
{
    TModelVirCircuit* c = NewCircuit();
    TModelVirRadiator* r = AddRoomWithRadiator(c, 40.0);
    QVariant seenDuring;
    Observer.OnProgress = [&] {
        if (!seenDuring.isValid())
            seenDuring = CircuitColumn(c, "Regelgruppe", "VorlaufTemperatur");
    };
    TCalcDriver driver(Context);
    Context.RenovationMode = true;
    ASSERT_EQ(driver.CalcCircuit(*c), TCalcOutcome::Done);
    EXPECT_FALSE(Context.RenovationMode);
    EXPECT_FALSE(driver.IsRunning());
    EXPECT_EQ(c->VorlaufTemperatur, 67.0);
    EXPECT_EQ(r->PresettingText, QStringLiteral("4"));
    // another reader saw the file as before while the calculation ran, and as after once it ended
    EXPECT_DOUBLE_EQ(seenDuring.toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(CircuitColumn(c, "Regelgruppe", "VorlaufTemperatur").toDouble(), 67.0);
    EXPECT_DOUBLE_EQ(CircuitColumn(c, "CircuitInstallation", "Volumenstrom").toDouble(), 0.052);
    EXPECT_NEAR(c->Volumenstrom, 0.0518557, 1e-6); // unrounded in memory
    EXPECT_NEAR(Column(QStringLiteral("select RuecklaufTemperatur from Heizkoerper where UUID = '%1'")
                           .arg(r->GetGuid().ToString()))
                    .toDouble(),
                53.73214, 1e-3);
    EXPECT_NEAR(c->TotalFloorArea, 20.0, 1e-9);
}

TEST_F(CalcDriverTest, AFailedWriteBackLeavesTheFileAsBeforeAndIsToldOnce)
{
    const struct {
        const char* Name;
        const char* Fault; // run on the project's connection once the calculation shows progress
    } cases[] = {
        // Every write fails, as on a disk without room.
        {"writes fail", "PRAGMA query_only = 1"},
        // SQLite ends the transaction itself (a full disk): later writes would commit one by one.
        {"transaction ended by SQLite", "ROLLBACK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TModelVirCircuit* circuit = NewCircuit();
        TModelVirRadiator* r = AddRoomWithRadiator(circuit, 40.0);
        const QString radiatorReturn =
            QStringLiteral("select RuecklaufTemperatur from Heizkoerper where UUID = '%1'").arg(r->GetGuid().ToString());
        const QVariant returnBefore = Column(radiatorReturn);
        bool injected = false;
        Observer.OnProgress = [&] {
            if (!injected) {
                injected = true;
                QSqlQuery q(Project->Database());
                EXPECT_TRUE(q.exec(QString::fromLatin1(c.Fault)));
            }
        };
        Dialogs.Requests.clear();
        TCalcDriver driver(Context);
        EXPECT_EQ(driver.CalcCircuit(*circuit), TCalcOutcome::Failed);
        Observer.OnProgress = nullptr;
        ASSERT_TRUE(injected);
        {
            QSqlQuery q(Project->Database());
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA query_only = 0")));
        }
        EXPECT_EQ(circuit->VorlaufTemperatur, 67.0); // calculated in memory
        // the calculation ended at the first row that was not written
        EXPECT_TRUE(LogContains(QStringLiteral("Berechnung abgebrochen: Zeile nicht gespeichert: ") + r->Name));
        // nothing of the calculation reached the file, and the user was told so once
        EXPECT_DOUBLE_EQ(CircuitColumn(circuit, "Regelgruppe", "VorlaufTemperatur").toDouble(), 70.0);
        EXPECT_EQ(Column(radiatorReturn), returnBefore);
        EXPECT_FALSE(environment::TransactionActive(Project->Database()));
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_EQ(Dialogs.Requests[0].Msg, environment::GetText(txtWriteFailed));
        // the next calculation writes again
        ASSERT_EQ(driver.CalcCircuit(*circuit), TCalcOutcome::Done);
        EXPECT_DOUBLE_EQ(CircuitColumn(circuit, "Regelgruppe", "VorlaufTemperatur").toDouble(), 67.0);
        EXPECT_EQ(Dialogs.Requests.size(), 1);
    }
}

TEST_F(CalcDriverTest, NoTransactionNoCalculation)
{
    TModelVirCircuit* circuit = NewCircuit();
    AddRoomWithRadiator(circuit, 40.0);
    // A transaction someone else holds on the connection: the calculation could not begin its own.
    QSqlQuery outer(Project->Database());
    ASSERT_TRUE(outer.exec(QStringLiteral("BEGIN")));
    Dialogs.Requests.clear();
    TCalcDriver driver(Context);
    EXPECT_EQ(driver.CalcCircuit(*circuit), TCalcOutcome::Failed);
    EXPECT_TRUE(LogContains(QStringLiteral("Berechnung nicht gestartet, keine Transaktion")));
    EXPECT_EQ(circuit->VorlaufTemperatur, 70.0) << "nothing was calculated";
    EXPECT_EQ(Observer.Progress, 0.0);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, environment::GetText(txtWriteFailed));
    EXPECT_FALSE(driver.IsRunning());
    ASSERT_TRUE(outer.exec(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(driver.CalcCircuit(*circuit), TCalcOutcome::Done);
    EXPECT_EQ(circuit->VorlaufTemperatur, 67.0);
}

TEST_F(CalcDriverTest, BuildingOrPlantInErrorStopsBeforeTheCircuit)
{
    TModelVirCircuit* c = NewCircuit();
    AddRoomWithRadiator(c, 40.0);
    Plant->MinTemperGef = true;
    Plant->MinTemper = 80.0;
    Plant->MaxTemper = 70.0;
    EXPECT_TRUE(Plant->Save(false));
    Building->SetRecalcNeeded(0); // the building's check reports a pending recalculation over an error
    TCalcDriver driver(Context);
    EXPECT_EQ(driver.CalcCircuit(*c), TCalcOutcome::Failed);
    EXPECT_EQ(c->VorlaufTemperatur, 70.0);
    EXPECT_EQ(Building->State, stError);
}

TEST_F(CalcDriverTest, SecondCommandWaitsForTheFirst)
{
    TModelVirCircuit* first = NewCircuit();
    AddRoomWithRadiator(first, 40.0);
    TModelVirCircuit* second = NewCircuit();
    AddRoomWithRadiator(second, 42.0);
    TCalcDriver driver(Context);
    TCalcOutcome queuedAnswer = TCalcOutcome::Done;
    int pendingDuring = 0;
    double secondDuring = 0.0;
    Observer.OnProgress = [&] {
        if (pendingDuring == 0 && driver.IsRunning()) {
            queuedAnswer = driver.CalcCircuit(*second);
            pendingDuring = driver.Pending();
            secondDuring = second->VorlaufTemperatur;
        }
    };
    ASSERT_EQ(driver.CalcCircuit(*first), TCalcOutcome::Done);
    EXPECT_EQ(queuedAnswer, TCalcOutcome::Queued);
    EXPECT_EQ(pendingDuring, 1);
    EXPECT_EQ(secondDuring, 70.0); // not started inside the first
    EXPECT_EQ(driver.Pending(), 0);
    EXPECT_EQ(second->VorlaufTemperatur, 69.0); // 42 K: 13.3 K at 69, 15.1 K at 70
}

TEST_F(CalcDriverTest, HighFlowTemperatureWarnedByOptimisationAndDriver)
{
    Plant->MaxTemper = 0.0;
    EXPECT_TRUE(Plant->Save(false));
    TModelVirCircuit* c = NewCircuit();
    AddRoomWithRadiator(c, 75.0);
    TCalcDriver driver(Context);
    const QString warning = FormatArgs(environment::GetText(5916), {90});
    auto count = [&] {
        int n = 0;
        for (int i = 0; i < c->Messages().Count(); ++i)
            n += c->Messages().GetItem(i)->GetText().endsWith(warning);
        return n;
    };
    ASSERT_EQ(driver.CalcCircuit(*c), TCalcOutcome::Done);
    // RequiredLmtd 75 K: the spread ratio first reaches 0.2 at 104 degC (17.333 / 84 = 0.206; 103:
    // 0.186), so 104 with the tolerance grown to 18 K; the valves need no lower temperature
    ASSERT_EQ(c->VorlaufTemperatur, 104.0);
    EXPECT_EQ(count(), 1);
    ASSERT_EQ(driver.CalcCircuit(*c), TCalcOutcome::Done);
    EXPECT_EQ(count(), 2);
}

TEST_F(CalcDriverTest, CircuitsInOneTransactionStoreWhatEachAloneStores)
{
    // The same three circuits twice: one set calculated a circuit per run, the other in one run.
    const double loads[] = {42.0, 30.0, 40.0};
    std::vector<TModelVirCircuit*> alone, together;
    std::vector<TModelVirRadiator*> aloneRadiators, togetherRadiators;
    for (double load : loads) {
        alone.push_back(NewCircuit());
        aloneRadiators.push_back(AddRoomWithRadiator(alone.back(), load));
        together.push_back(NewCircuit());
        togetherRadiators.push_back(AddRoomWithRadiator(together.back(), load));
    }
    TCalcDriver driver(Context);
    for (TModelVirCircuit* c : alone)
        ASSERT_EQ(driver.CalcCircuit(*c), TCalcOutcome::Done);
    std::size_t next = 0;
    EXPECT_EQ(driver.CalcCircuits([&]() -> TModelVirCircuit* { return next < together.size() ? together[next++] : nullptr; }),
              3);
    EXPECT_TRUE(driver.Saved());
    EXPECT_FALSE(environment::TransactionActive(Project->Database()));
    auto radiatorColumn = [&](TModelVirRadiator* r, const char* column) {
        return Column(QStringLiteral("select %1 from Heizkoerper where UUID = '%2'")
                          .arg(QLatin1String(column), r->GetGuid().ToString()));
    };
    for (std::size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(together[i]->VorlaufTemperatur, alone[i]->VorlaufTemperatur);
        EXPECT_NE(CircuitColumn(together[i], "Regelgruppe", "VorlaufTemperatur").toDouble(), 70.0) << "stored";
        for (const char* column : {"VorlaufTemperatur", "RuecklaufTemperatur"})
            EXPECT_EQ(CircuitColumn(together[i], "Regelgruppe", column), CircuitColumn(alone[i], "Regelgruppe", column))
                << column;
        EXPECT_EQ(CircuitColumn(together[i], "CircuitInstallation", "Volumenstrom"),
                  CircuitColumn(alone[i], "CircuitInstallation", "Volumenstrom"));
        for (const char* column : {"RuecklaufTemperatur", "Volumenstrom"})
            EXPECT_EQ(radiatorColumn(togetherRadiators[i], column), radiatorColumn(aloneRadiators[i], column)) << column;
        EXPECT_EQ(togetherRadiators[i]->PresettingText, aloneRadiators[i]->PresettingText);
    }
}

TEST_F(CalcDriverTest, ACircuitThatBreaksOffInOneTransactionIsTakenBackAlone)
{
    std::vector<TModelVirCircuit*> circuits;
    for (double load : {42.0, 40.0, 42.0}) {
        circuits.push_back(NewCircuit());
        AddRoomWithRadiator(circuits.back(), load);
    }
    std::size_t next = 0;
    bool thrown = false;
    Observer.OnProgress = [&] {
        if (next == 2 && !thrown) { // in the second circuit's calculation
            thrown = true;
            throw std::runtime_error("abgebrochen im Test");
        }
    };
    Dialogs.Requests.clear();
    TCalcDriver driver(Context);
    EXPECT_EQ(driver.CalcCircuits([&]() -> TModelVirCircuit* { return next < circuits.size() ? circuits[next++] : nullptr; }),
              3);
    Observer.OnProgress = nullptr;
    EXPECT_TRUE(LogContains(QStringLiteral("Berechnung abgebrochen: abgebrochen im Test")));
    // the circuits before and after it are stored, it is not; the user was told once
    EXPECT_DOUBLE_EQ(CircuitColumn(circuits[0], "Regelgruppe", "VorlaufTemperatur").toDouble(), 69.0);
    EXPECT_DOUBLE_EQ(CircuitColumn(circuits[1], "Regelgruppe", "VorlaufTemperatur").toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(CircuitColumn(circuits[2], "Regelgruppe", "VorlaufTemperatur").toDouble(), 69.0);
    EXPECT_EQ(Dialogs.Requests.size(), 1u);
    EXPECT_TRUE(driver.Saved());
    EXPECT_FALSE(environment::TransactionActive(Project->Database()));
}

TEST_F(CalcDriverTest, BuildingPassesBringCircuitsToTheCommonFlowTemperature)
{
    TModelVirCircuit* warm = NewCircuit();
    AddRoomWithRadiator(warm, 42.0); // 69 degC on its own
    TModelVirCircuit* mild = NewCircuit();
    AddRoomWithRadiator(mild, 30.0); // far lower on its own
    TModelVirCircuit* mixer = NewCircuit();
    AddRoomWithRadiator(mixer, 30.0);
    mixer->IsTempControlled = true;
    EXPECT_TRUE(mixer->Save(false));

    // each circuit alone first
    TCalcDriver driver(Context);
    ASSERT_EQ(driver.CalcCircuit(*mild), TCalcOutcome::Done);
    const double mildAlone = mild->VorlaufTemperatur;
    ASSERT_EQ(mildAlone, 58.0); // RequiredLmtd 30 K: spread 14.790 K at 58 degC, 16.496 K at 59

    ASSERT_EQ(driver.CalcBuilding(*Building), TCalcOutcome::Done);
    EXPECT_EQ(Context.BuildingMaxFlowTemperature, 69.0);
    EXPECT_EQ(warm->VorlaufTemperatur, 69.0);
    EXPECT_EQ(mild->VorlaufTemperatur, 69.0); // no mixer: runs at the building's flow temperature
    EXPECT_EQ(mixer->VorlaufTemperatur, mildAlone); // a mixer keeps its own
    EXPECT_DOUBLE_EQ(CircuitColumn(mild, "Regelgruppe", "VorlaufTemperatur").toDouble(), 69.0);
    for (TModelVirCircuit* c : {warm, mild, mixer})
        EXPECT_FALSE(c->FirstRadiator()->PresettingText.isEmpty()) << c->Name.toStdString();
}

// However many circuits a building has, the bar moves as they are calculated: it stands further on
// after each circuit's presetting, and the run moves it from where the command put it (5) to 95, no
// further, leaving the rest for the result pages.
TEST_F(CalcDriverTest, ProgressMovesWithTheCircuitsOfABuilding)
{
    std::vector<TModelVirCircuit*> circuits;
    for (int i = 0; i < 12; ++i) {
        circuits.push_back(NewCircuit());
        AddRoomWithRadiator(circuits.back(), 30.0 + i);
    }
    std::vector<double> afterPresetting; // the bar when a further circuit got its presetting
    Observer.OnProgress = [&] {
        const auto preset = std::count_if(circuits.begin(), circuits.end(), [](const TModelVirCircuit* c) {
            return !c->FirstRadiator()->PresettingText.isEmpty();
        });
        if (std::size_t(preset) > afterPresetting.size())
            afterPresetting.push_back(Observer.Progress);
    };
    TCalcDriver driver(Context);
    ASSERT_EQ(driver.CalcBuilding(*Building), TCalcOutcome::Done);
    ASSERT_EQ(afterPresetting.size(), circuits.size());
    for (std::size_t i = 1; i < afterPresetting.size(); ++i)
        EXPECT_GT(afterPresetting[i], afterPresetting[i - 1]) << i;
    EXPECT_LT(afterPresetting.back(), 85.0);
    EXPECT_NEAR(Observer.Progress, 90.0, 1e-9);
}

TEST_F(CalcDriverTest, CircuitInErrorEndsTheBuildingCalculation)
{
    TModelVirCircuit* broken = NewCircuit(nullptr, 0); // no strand length: check error
    AddRoomWithRadiator(broken, 40.0);
    TModelVirCircuit* fine = NewCircuit();
    AddRoomWithRadiator(fine, 40.0);
    TCalcDriver driver(Context);
    Context.RenovationMode = true;
    EXPECT_EQ(driver.CalcBuilding(*Building), TCalcOutcome::Failed);
    EXPECT_FALSE(Context.RenovationMode);
    EXPECT_TRUE(LogContains(QStringLiteral("Problem bei berechnung Heizkreis ") + broken->Name +
                            QStringLiteral(" exit Berechnung")));
    EXPECT_EQ(fine->VorlaufTemperatur, 70.0);
}

// Grows the reference radiator by half its rating per call, as the renovation resizing would.
class TGrowingResizing : public IRadiatorResizing
{
public:
    void InitTargetQuotient(TModelVirCircuit& circuit) override
    {
        Calls << QStringLiteral("init");
        circuit.TargetQuotient = circuit.QuotMax;
    }
    void ResizeReferenceRadiator(TModelVirCircuit& circuit) override
    {
        Calls << QStringLiteral("resize");
        if (TModelVirRadiator* r = circuit.ReferenceRadiator) {
            r->NormLeistung75_65_20 *= 1.5;
            EXPECT_TRUE(r->Save(false));
        }
    }
    void ReduceSpreadByResizing(TModelVirCircuit&) override { Calls << QStringLiteral("spread"); }
    void ResetWorstRadiator(TModelVirCircuit&) override { Calls << QStringLiteral("reset"); }
    QStringList Calls;
};

TEST_F(CalcDriverTest, RenovationVariantIsResizedToItsTargetFlowTemperature)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->GebIdSan = Building->Number;
    EXPECT_TRUE(variant->Save(false));
    TModelVirPlant* plant = AddPlant(variant, 1, 90.0);
    plant->MinTemperGef = true;
    plant->MinTemper = 50.0;
    plant->RuckTemper = 60.0;
    EXPECT_TRUE(plant->Save(false));
    auto* preset = Project->NewOwned<TModelVirSanierung>();
    preset->Building = variant;
    preset->Vorlauftemperatur = 55.0;
    variant->RenovationPresets().Add(preset);
    TModelVirCircuit* c = NewCircuit(variant);
    c->IsVorlTemp = true;
    c->VorlTemp = 80;
    c->IsPumpControlled = true;
    c->PumpControlledFrom = 50.0;
    c->PumpControlledTo = 400.0;
    EXPECT_TRUE(c->Save(false));
    TModelVirRadiator* r = AddRoomWithRadiator(c, 40.0); // 67 degC as it is
    variant->SetRecalcNeeded(0);
    ASSERT_EQ(variant->GetOriginalBuilding(), Building);

    TGrowingResizing resizing;
    Context.Resizing = &resizing;
    Context.RenovationMode = true;
    TCalcDriver driver(Context);
    ASSERT_EQ(driver.CalcBuilding(*variant), TCalcOutcome::Done);
    EXPECT_FALSE(Context.RenovationMode);
    EXPECT_FALSE(c->IsVorlTemp); // the variant finds its own flow temperature
    EXPECT_FALSE(c->ResizeRadiators);
    ASSERT_GE(resizing.Calls.size(), 2);
    EXPECT_EQ(resizing.Calls.first(), QStringLiteral("init"));
    EXPECT_EQ(resizing.Calls.at(1), QStringLiteral("resize"));
    // one resize is enough: 1500 W need 40 / 1.5 = 26.667 K, workable at 54 degC with a spread of
    // 13.53 K (return 40.472), at or below the target of 55
    EXPECT_EQ(r->NormLeistung75_65_20, 1500.0);
    EXPECT_EQ(resizing.Calls.count(QStringLiteral("resize")), 1);
    // the plant's limits became the renovation target
    EXPECT_EQ(plant->MaxTemper, 55.0);
    EXPECT_EQ(plant->RuckTemper, 0.0);
    EXPECT_FALSE(plant->MinTemperGef);
    EXPECT_EQ(c->VorlaufTemperatur, 54.0);
    EXPECT_NE(c->State, stError);
    EXPECT_FALSE(r->PresettingText.isEmpty());

    // without the resizing the same variant cannot reach the target and says so
    Context.Resizing = nullptr;
    r->NormLeistung75_65_20 = 1000.0;
    EXPECT_TRUE(r->Save(false));
    Context.RenovationMode = true;
    EXPECT_EQ(driver.CalcBuilding(*variant), TCalcOutcome::Done) << "ran to its end; the circuit\'s state tells the rest";
    EXPECT_FALSE(Context.RenovationMode);
    EXPECT_FALSE(c->ResizeRadiators);
    // 1000 W needing a mean difference of 40 K works from 63 degC and the spread ratio asks for 65, as in
    // NoFlowTemperatureIsAnErrorWithTheRadiatorsTold: nothing is left at or below the target of 55
    EXPECT_EQ(c->State, stError);
    EXPECT_EQ(c->LastMessageText, environment::GetText(5687));
    EXPECT_EQ(r->MinFlowTemperature, 65.0);
    EXPECT_TRUE(HasMessage(r->Messages(), QStringLiteral(" kann unter der gewünschten Vorlauftemperatur = 55 °C nicht "
                                                         "betrieben werden. Die minimale zulässige Vorlauftemperatur ist 65°C."),
                           mkHinweis));
}


// A variant whose radiator needs 67 degC against its preset target of 55 degC.
class RenovationRun : public CalcDriverTest
{
protected:
    void SetUp() override
    {
        CalcDriverTest::SetUp();
        Variant = AddBuilding();
        Variant->GebIdSan = Building->Number;
        Variant->Sanierungsalternative = true;
        EXPECT_TRUE(Variant->Save(false));
        VariantPlant = AddPlant(Variant, 1, 90.0);
        Preset = Project->NewOwned<TModelVirSanierung>();
        Preset->Building = Variant;
        Preset->AddToBuilding();
        EXPECT_TRUE(Preset->Insert());
        Circuit = NewCircuit(Variant);
        Circuit->IsPumpControlled = true;
        Circuit->PumpControlledFrom = 50.0;
        Circuit->PumpControlledTo = 400.0;
        EXPECT_TRUE(Circuit->Save(false));
        Radiator = AddRoomWithRadiator(Circuit, 40.0);
        Variant->SetRecalcNeeded(0);
        Context.Resizing = &Resizing;
        Context.RenovationMode = true;
    }
    bool CircuitHas(const QString& text, int kind) const { return HasMessage(Circuit->Messages(), text, kind); }

    TModelVirBuilding* Variant = nullptr;
    TModelVirPlant* VariantPlant = nullptr;
    TModelVirSanierung* Preset = nullptr;
    TModelVirCircuit* Circuit = nullptr;
    TModelVirRadiator* Radiator = nullptr;
    TRadiatorResizing Resizing;
};

TEST_F(RenovationRun, PanelTooSmallForTheTargetIsGrownUntilTheCircuitRunsAtIt)
{
    // the preset turns the radiator into a panel within these limits, lengths only
    Preset->HKTyp = 2;
    Preset->HKHoeheMin = Preset->HKHoeheMax = 600;
    Preset->HKTiefeMin = Preset->HKTiefeMax = 22;
    Preset->HKLaengeMin = 400;
    Preset->HKLaengeMax = 3000;
    Preset->IsTiefeTyp = false;
    Preset->IsHoehe = false;
    EXPECT_TRUE(Preset->Save());
    TCalcDriver driver(Context);
    ASSERT_EQ(driver.CalcBuilding(*Variant), TCalcOutcome::Done);
    EXPECT_NE(Circuit->State, stError);
    EXPECT_LE(Circuit->VorlaufTemperatur, 55.0);
    EXPECT_EQ(Radiator->RadiatorType, rtPanel);
    EXPECT_EQ(Radiator->PlattenArt, QStringLiteral("22"));
    EXPECT_GT(Radiator->Breite, 400);
    EXPECT_TRUE(Radiator->Saniert);
    EXPECT_TRUE(CircuitHas(Radiator->Name, mkHinweis));
    // the message of the resized radiator leads to it
    const TMeldungsListe& messages = Circuit->Messages();
    int linked = 0;
    for (int i = 0; i < messages.Count(); ++i)
        if (messages.GetItem(i)->GetText().contains(Radiator->Name) && messages.GetItem(i)->GetKind() == mkHinweis) {
            EXPECT_EQ(messages.GetItem(i)->GetTarget(), Radiator);
            ++linked;
        }
    EXPECT_EQ(linked, 1);
    // the file holds the new size once the run's one transaction is committed
    EXPECT_EQ(Column(QStringLiteral("select Breite from Heizkoerper where UUID = '%1'").arg(Radiator->GetGuid().ToString()))
                  .toInt(),
              Radiator->Breite);
}

TEST_F(RenovationRun, ARadiatorTakesThePresetsTypeAlsoWhenNoSizeLimitIsSet)
{
    Preset->HKTyp = 2; // panels, every limit 0
    Preset->HKHoeheMin = Preset->HKHoeheMax = Preset->HKTiefeMin = Preset->HKTiefeMax = 0;
    Preset->HKLaengeMin = Preset->HKLaengeMax = 0;
    EXPECT_TRUE(Preset->Save());
    TCalcDriver driver(Context);
    ASSERT_EQ(driver.CalcBuilding(*Variant), TCalcOutcome::Done);
    EXPECT_NE(Circuit->State, stError);
    EXPECT_LE(Circuit->VorlaufTemperatur, 55.0);
    // a panel of the base data, not an other-type radiator grown in steps
    EXPECT_EQ(Radiator->RadiatorType, rtPanel);
    EXPECT_GT(Radiator->Hoehe, 0);
    EXPECT_GT(Radiator->Breite, 0);
    EXPECT_FALSE(Radiator->PlattenArt.isEmpty());
    EXPECT_GT(Radiator->NormLeistung75_65_20, 1000.0);
    EXPECT_TRUE(Radiator->Saniert);
}

TEST_F(RenovationRun, TargetOutOfReachEvenAfterResizingIsAnErrorWithTheResizingsMessage)
{
    Preset->HKTyp = 4; // other: nothing the resizing can change
    EXPECT_TRUE(Preset->Save());
    TCalcDriver driver(Context);
    EXPECT_EQ(driver.CalcBuilding(*Variant), TCalcOutcome::Done) << "ran to its end; the circuit\'s state tells the rest";
    EXPECT_EQ(Circuit->State, stError);
    EXPECT_TRUE(CircuitHas(environment::GetText(6419), mkFehler));
    EXPECT_FALSE(Circuit->ResizeRadiators);
    EXPECT_FALSE(LogContains(QStringLiteral("Problem bei berechnung Heizkreis ") + Circuit->Name)); // not in pass 1
}

// Two rooms of one circuit with a panel 22/600/1000 each, loaded so that the circuit runs well above
// 55 degC; every valve made by one maker.
class RenovationOfPanels : public RenovationRun
{
protected:
    void SetUp() override
    {
        RenovationRun::SetUp();
        Radiator->NormLeistung75_65_20 = 2000.0; // the fixture's own radiator stays out of the way
        EXPECT_TRUE(Radiator->Save(false));
        for (int i = 0; i < 2; ++i) {
            TModelVirRoom* room = AddRoom(Circuit, 1500.0);
            room->NormInnenTemperatur = 20;
            EXPECT_TRUE(room->Save(false));
            TModelVirRadiator* panel = AddRadiator(room, rtPanel, 600, 1000, "22");
            panel->VentilHersteller = QStringLiteral("Danfoss");
            panel->Anschlussgroesse = QStringLiteral("1/2");
            EXPECT_TRUE(panel->Save(false));
            Panels.push_back(panel);
        }
        Variant->SetRecalcNeeded(0);
        Preset->HKTyp = 2;
        Preset->IsGliedLaenge = Preset->IsTiefeTyp = Preset->IsHoehe = true;
    }
    std::vector<TModelVirRadiator*> Panels;
};

TEST_F(RenovationOfPanels, NoTargetFlowTemperatureResizesNothing)
{
    // the flow temperature the circuit finds on its own
    Context.RenovationMode = false;
    TCalcDriver driver(Context);
    ASSERT_EQ(driver.CalcBuilding(*Variant), TCalcOutcome::Done);
    const double ownFlow = Circuit->VorlaufTemperatur;
    ASSERT_GT(ownFlow, 60.0);
    const double rated = Panels.front()->NormLeistung75_65_20;

    for (const auto& [low, high] : {std::pair{400, 1200}, std::pair{0, 0}, std::pair{300, 3000}}) {
        SCOPED_TRACE(high);
        Preset->Vorlauftemperatur = 0.0; // stored by older files: no target
        Preset->HKHoeheMin = Preset->HKLaengeMin = low;
        Preset->HKHoeheMax = Preset->HKLaengeMax = high;
        Preset->HKTiefeMin = low ? 11 : 0;
        Preset->HKTiefeMax = high ? 33 : 0;
        EXPECT_TRUE(Preset->Save());
        Context.RenovationMode = true;
        ASSERT_EQ(driver.CalcBuilding(*Variant), TCalcOutcome::Done);
        EXPECT_NE(Circuit->State, stError);
        EXPECT_EQ(Circuit->VorlaufTemperatur, ownFlow);
        EXPECT_FALSE(Circuit->ResizeRadiators);
        EXPECT_EQ(VariantPlant->MaxTemper, 90.0) << "no target is written into the plant";
        for (TModelVirRadiator* panel : Panels) {
            EXPECT_EQ(panel->RadiatorType, rtPanel);
            EXPECT_EQ(panel->PlattenArt, QStringLiteral("22"));
            EXPECT_EQ(panel->Hoehe, 600);
            EXPECT_EQ(panel->Breite, 1000);
            EXPECT_EQ(panel->NormLeistung75_65_20, rated);
            EXPECT_FALSE(panel->Saniert);
            EXPECT_EQ(panel->VentilHersteller, QStringLiteral("Danfoss"));
            EXPECT_EQ(Column(QStringLiteral("select Breite from Heizkoerper where UUID = '%1'")
                                 .arg(panel->GetGuid().ToString())).toInt(), 1000);
        }
        EXPECT_EQ(Radiator->RadiatorType, rtOther);
        EXPECT_FALSE(Radiator->Saniert);
    }
}

TEST_F(RenovationOfPanels, SizeLimitsOfZeroLimitNothing)
{
    Preset->Vorlauftemperatur = 55.0;
    Preset->HKHoeheMin = Preset->HKHoeheMax = 0;
    Preset->HKTiefeMin = Preset->HKTiefeMax = 0;
    Preset->HKLaengeMin = Preset->HKLaengeMax = 0;
    EXPECT_TRUE(Preset->Save());
    const double rated = Panels.front()->NormLeistung75_65_20;
    TCalcDriver driver(Context);
    ASSERT_EQ(driver.CalcBuilding(*Variant), TCalcOutcome::Done);
    EXPECT_NE(Circuit->State, stError);
    EXPECT_LE(Circuit->VorlaufTemperatur, 55.0);
    for (TModelVirRadiator* panel : Panels) {
        SCOPED_TRACE(panel->Name.toStdString());
        // grown through the base data's panel sizes, not replaced by a radiator of type "other"
        EXPECT_EQ(panel->RadiatorType, rtPanel);
        EXPECT_TRUE(panel->Saniert);
        EXPECT_GT(panel->NormLeistung75_65_20, rated);
        EXPECT_GT(std::make_tuple(panel->PlattenArt.toInt(), panel->Hoehe, panel->Breite), std::make_tuple(22, 600, 1000));
    }
}

TEST_F(RenovationRun, OrdinaryRunKeepsTheErrorOfAnUnreachableLimit)
{
    Context.RenovationMode = false;
    VariantPlant->MaxTemper = 55.0;
    EXPECT_TRUE(VariantPlant->Save(false));
    TCalcDriver driver(Context);
    EXPECT_EQ(driver.CalcBuilding(*Variant), TCalcOutcome::Failed);
    EXPECT_EQ(Circuit->State, stError);
    EXPECT_TRUE(LogContains(QStringLiteral("Problem bei berechnung Heizkreis ") + Circuit->Name));
}

} // namespace

namespace {

bool SameRecords(const TRadiatorReturnTable& a, const TRadiatorReturnTable& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].Tr, &b[i].Tr, sizeof(double)) != 0 ||
            std::memcmp(&a[i].FlowRatio, &b[i].FlowRatio, sizeof(double)) != 0 || a[i].Valid != b[i].Valid)
            return false;
    return true;
}

} // namespace

TEST_F(CircuitCalc, PreparingAReturnTableLeavesTheRadiatorsOwnTableAsItWas)
{
    TModelVirCircuit* c = NewCircuit();
    TModelVirRadiator* r = AddRoomWithRadiator(c, 40.0);
    r->Leistung = LoadFor(40.0, 1000.0);
    r->CalcRedu();
    r->CalcReturnTemperatures(60);
    const TRadiatorReturnTable before = r->ReturnTable;

    r->Leistung *= 0.5;
    r->PrepareReturnTemperatures();
    EXPECT_TRUE(SameRecords(r->ReturnTable, before)); // a radiator no scan reaches keeps what it had

    r->CalcReturnTemperatures();
    const TRadiatorReturnTable prepared = r->ReturnTable;
    r->ForgetReturnTemperatures();
    r->CalcReturnTemperatures();
    EXPECT_TRUE(SameRecords(prepared, r->ReturnTable));
    EXPECT_FALSE(SameRecords(prepared, before));
}

// Circuits classified in one batch, their radiators' tables made side by side between the two
// halves, end as each classified alone: loads, tables, lowest temperatures, worst radiators and
// messages. Enough radiators that the tables are shared among helper threads.
TEST_F(CircuitCalc, ABatchOfCircuitsIsClassifiedAsEachCircuitAlone)
{
    auto fill = [&](TModelVirBuilding* building) {
        std::vector<TModelVirCircuit*> circuits;
        for (int k = 0; k < 4; ++k) {
            TModelVirCircuit* c = NewCircuit(building);
            circuits.push_back(c);
            for (int i = 0; i < 40; ++i) {
                // Rooms of differing needs; every seventh has no load, one in three two radiators.
                const double lmtd = 25.0 + (i * 7 + k * 3) % 30;
                TModelVirRoom* room = AddRoom(c, i % 7 == 6 ? 0.0 : LoadFor(lmtd, 1000.0 + 50.0 * i));
                room->NormInnenTemperatur = 18 + i % 5;
                EXPECT_TRUE(room->Save(false));
                AddPlainRadiator(room, 600.0 + 20.0 * i);
                if (i % 3 == 0)
                    AddPlainRadiator(room, 400.0 + 10.0 * k);
            }
        }
        circuits.push_back(NewCircuit(building)); // no radiator: stops in the first half
        return circuits;
    };
    const std::vector<TModelVirCircuit*> alone = fill(Building);
    const std::vector<TModelVirCircuit*> batch = fill(AddBuilding());

    for (TModelVirCircuit* c : alone) {
        TCalcContext context;
        CalcMinFlowTemperatures(*c, context);
    }
    std::vector<TCalcContext> contexts(batch.size());
    std::vector<TModelVirCircuit*> begun;
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (BeginMinFlowTemperatures(*batch[i], contexts[i]))
            begun.push_back(batch[i]);
    EXPECT_EQ(begun.size(), batch.size() - 1);
    PrepareReturnTemperatures(begun);
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (std::find(begun.begin(), begun.end(), batch[i]) != begun.end())
            FinishMinFlowTemperatures(*batch[i], contexts[i]);

    int radiators = 0;
    for (std::size_t k = 0; k < alone.size(); ++k) {
        SCOPED_TRACE(k);
        const TModelVirCircuit& a = *alone[k];
        const TModelVirCircuit& b = *batch[k];
        EXPECT_EQ(a.State, b.State);
        EXPECT_EQ(a.Messages().Count(), b.Messages().Count());
        for (std::size_t t = 0; t < a.MixedReturnTable.size(); ++t) {
            EXPECT_EQ(a.MixedReturnTable[t].Valid, b.MixedReturnTable[t].Valid) << t;
            EXPECT_EQ(a.MixedReturnTable[t].Tr, b.MixedReturnTable[t].Tr) << t;
        }
        EXPECT_EQ(a.WorstRadiator == nullptr, b.WorstRadiator == nullptr);
        const TModelVirRadiator* ra = a.FirstRadiator();
        const TModelVirRadiator* rb = b.FirstRadiator();
        for (; ra && rb; ra = a.NextRadiator(ra), rb = b.NextRadiator(rb), ++radiators) {
            EXPECT_EQ(ra == a.WorstRadiator, rb == b.WorstRadiator);
            EXPECT_EQ(ra->Leistung, rb->Leistung);
            EXPECT_EQ(ra->MinFlowTemperature, rb->MinFlowTemperature);
            EXPECT_EQ(ra->MinFlowTemperatureClass, rb->MinFlowTemperatureClass);
            EXPECT_TRUE(SameRecords(ra->ReturnTable, rb->ReturnTable)) << ra->Name.toStdString();
            EXPECT_EQ(ra->Messages().Count(), rb->Messages().Count());
        }
        EXPECT_EQ(ra, nullptr);
        EXPECT_EQ(rb, nullptr);
    }
    EXPECT_EQ(radiators, 4 * (40 + 14));
}

TEST_F(CircuitCalc, APumpWithoutHeadAtTheFlowWarnsWhoeverStartsTheCalculation)
{
    // A controlled pump without a curve in a building after the first: no head at the circuit's flow.
    TModelVirBuilding* variant = AddBuilding();
    AddPlant(variant, 1, 90.0);
    TModelVirCircuit* c = NewCircuit(variant);
    c->HasPump = true;
    c->IsPumpControlled = true;
    ASSERT_TRUE(c->Save(false));
    AddRoomWithRadiator(c, 40.0);
    const QString message = environment::GetText(5927);
    ASSERT_FALSE(message.isEmpty());
    // Without a pump evaluation of its own, as the result pages start a calculation, and with the
    // program's evaluation of the curve, as the window's commands do.
    TPumpStageEvaluator fromFile;
    TCalcContext bare;
    TCalcContext window;
    window.PumpStages = &fromFile;
    for (TCalcContext* context : {&bare, &window}) {
        SCOPED_TRACE(context == &bare ? "no evaluator given" : "the window's evaluator");
        TCalcDriver driver(*context);
        for (const bool building : {false, true}) {
            const TCalcOutcome outcome = building ? driver.CalcBuilding(*variant) : driver.CalcCircuit(*c);
            EXPECT_EQ(outcome, TCalcOutcome::Done) << (building ? "building" : "circuit");
            EXPECT_EQ(c->State, stWarning);
            EXPECT_TRUE(HasMessage(c->Messages(), message, mkWarnung));
            ASSERT_NE(c->FirstRadiator(), nullptr);
            EXPECT_FALSE(c->FirstRadiator()->PresettingText.isEmpty()) << "balanced and preset";
            // A check, as a click on the circuit's node runs it, keeps the run's outcome.
            EXPECT_EQ(c->Check(), stWarning);
            EXPECT_TRUE(HasMessage(c->Messages(), message, mkWarnung));
            EXPECT_EQ(c->CalculationState(), stWarning);
        }
    }
    // An edit makes the outcome a thing of the past: the checks alone tell the state.
    c->MaxLaenge = 31;
    ASSERT_TRUE(c->Save(true));
    EXPECT_FALSE(c->HasCalculationOutcome());
    EXPECT_EQ(c->Check(), stOk);
    EXPECT_FALSE(HasMessage(c->Messages(), message));
}

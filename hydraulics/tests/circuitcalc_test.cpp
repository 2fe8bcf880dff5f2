// The calculation of one circuit: flow temperatures, warnings, pumps, valves and return tables.

#include "CircuitCalcTestSupport.h"
#include "CalcMessages.h"

#include <cmath>
#include <functional>

using namespace calc;
using namespace circuitcalctest;

namespace {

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
    EXPECT_TRUE(HasMessage(r->ResultMessages(), environment::GetText(2552) + QStringLiteral(" > 30 K"), mkWarnung));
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
    // The cause is named: what the radiators need beside what the plant gives.
    EXPECT_EQ(c->LastMessageText, environment::GetText(5687) + QStringLiteral(" Die Heizkörper brauchen mindestens 65 °C, "
                                                                              "der Wärmeerzeuger liefert höchstens 60 °C."));
    EXPECT_EQ(c->VorlaufTemperatur, 70.0); // not applied
    // workable from 63 degC, but the spread ratio asks for 65: 9.615 / 45 >= 0.2
    EXPECT_EQ(r->MinFlowTemperature, 65.0);
    EXPECT_EQ(r->MinFlowTemperatureClass, 5);
    // Each names the radiator by its room and its own name.
    const QString named = r->Room->Name + QLatin1Char(' ') + r->Name;
    EXPECT_TRUE(HasMessage(r->Messages(), named + QStringLiteral(" kann unter der gewünschten Vorlauftemperatur = 60 °C nicht "
                                                                 "betrieben werden. Die minimale zulässige Vorlauftemperatur ist 65 °C."),
                           mkHinweis));
    EXPECT_TRUE(HasMessage(r->Messages(), named + QStringLiteral(": ") + environment::GetText(5700), mkHinweis));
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

TEST_F(CircuitCalc, ARadiatorWithoutOutputHasItsOneMessageNamingRoomAndRadiator)
{
    TModelVirCircuit* c = NewCircuit();
    AddRoomWithRadiator(c, 40.0);
    TModelVirRadiator* empty = AddRoomWithRadiator(c, 40.0);
    empty->NormLeistung75_65_20 = 0.0; // its length emptied
    ASSERT_TRUE(empty->Save(false));
    empty->Name = QStringLiteral("HK Flur");
    empty->Room->Name = QStringLiteral("Flur");
    Plant->MaxTemper = 55.0;
    ASSERT_TRUE(Plant->Save(false));
    TCalcDriver driver(Context);
    EXPECT_EQ(driver.CalcCircuit(*c), TCalcOutcome::Failed);
    // No coverage or flow temperature computed from 0 W: only that it has no output.
    QStringList texts;
    for (int i = 0; i < empty->Messages().Count(); ++i)
        texts << empty->Messages().GetItem(i)->GetText();
    EXPECT_EQ(texts.join(QLatin1Char('\n')).toStdString(),
              (QStringLiteral("Flur HK Flur: ") + environment::GetText(5712)).toStdString());
    // The tree's tip of it tells the same words.
    EXPECT_EQ(empty->LastMessageText, environment::GetText(5712));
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
        {"controlled range too small", true, {}, 40, 80, 0, false, 0, 0, stError, 100, "-", 6063},
        {"controlled without head at the flow", true, {}, 0, 0, 0, false, 0, 0, stError, 100, "-", 6063},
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
        ASSERT_NO_FATAL_FAILURE(BalanceAtTheDesignHead(c, k.Heads));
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

TEST_F(CircuitCalc, TheFirstBuildingsPumpIsNotSizedButFailsTheCircuitWhenItsCurveCannotGiveTheHead)
{
    // The design head is 100 mbar; the pump's head at the flow comes from its curve (0: no curve).
    struct Case
    {
        const char* Name;
        bool Controlled; TPumpStageHeads Heads; double To;
        unsigned char State; const char* Text;
    };
    const Case cases[] = {
        {"controlled range too small", true, {}, 80, stError, "Der Einstellbereich der geregelten Pumpe reicht nicht aus. Benötigt werden 100 mbar."},
        {"controlled range enough", true, {}, 300, stOk, nullptr},
        {"controlled without curve", true, {}, 0, stOk, nullptr},
        {"no stage enough", false, {20, 40, 60}, 0, stError, "Keine Pumpenstufe erreicht die benötigte Förderhöhe."},
        {"last stage enough", false, {20, 40, 120}, 0, stOk, nullptr},
        {"stages without curve", false, {0, 0, 0}, 0, stOk, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TModelVirCircuit* c = NewCircuit();
        TModelVirRadiator* r = AddRoomWithRadiator(c, 40.0);
        c->HasPump = true;
        c->IsPumpControlled = k.Controlled;
        c->CountSteps = 3;
        c->PumpControlledFrom = k.To > 0 ? 40 : 0;
        c->PumpControlledTo = k.To;
        ASSERT_NO_FATAL_FAILURE(BalanceAtTheDesignHead(c, k.Heads));
        EXPECT_EQ(c->State, k.State);
        EXPECT_EQ(c->Foerderhoehe, 0.0) << "not sized";
        if (k.Text) {
            EXPECT_TRUE(HasMessage(c->Messages(), c->Name + QStringLiteral(": ") + QString::fromUtf8(k.Text), mkFehler));
            // no presetting from a head the pump never gives
            EXPECT_EQ(r->RequiredKv, 0.0);
        } else {
            EXPECT_GT(r->RequiredKv, 0.0);
        }
    }
}

// A pump that falls short names the head the circuit needs at the highest flow temperature still
// open to it, where it carries the least flow: the circuit is calculated at 67 degC (least spread),
// and at 90 (or the plant's 75) degC its fitting of kv 0,05 loses a fraction of what it loses there.
// Where the pump reaches that least head, the head at the calculated flow is named.
TEST_F(CircuitCalc, APumpThatFallsShortNamesTheHeadAtTheLeastFlowOpenToTheCircuit)
{
    struct Case
    {
        const char* Name;
        bool FirstBuilding; double PlantMaximum; double To;
        int HighestOpen; // 0: the head at the calculated flow
    };
    const Case cases[] = {
        {"sized pump, plant up to 90 degC", false, 90.0, 100, 90},
        {"sized pump, plant up to 75 degC", false, 75.0, 100, 75},
        {"first building's pump, not sized", true, 90.0, 100, 90},
        {"sized pump that reaches the least head", false, 90.0, 1000, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TModelVirBuilding* building = Building;
        if (!k.FirstBuilding) {
            building = AddBuilding();
            AddPlant(building, 1, k.PlantMaximum);
        }
        TModelVirCircuit* c = NewCircuit(building);
        AddRoomWithRadiator(c, 40.0);
        c->HasPump = true;
        c->IsPumpControlled = true;
        c->PumpControlledFrom = 40;
        c->PumpControlledTo = k.To;
        ASSERT_TRUE(c->Save(false));
        ASSERT_TRUE(c->AddSpecialDevice(QStringLiteral("Benutzerdefiniert"), false, 480, 0.05));
        ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
        ASSERT_EQ(c->VorlaufTemperatur, 67.0);
        c->State = stOk;
        c->Messages().Clear();
        CalcPumpHead(*c);
        const double atCalculatedFlow = c->PumpHeadDesign;
        double needed = atCalculatedFlow;
        if (k.HighestOpen) {
            ASSERT_TRUE(c->MixedReturnTable[FlowTableIndex(k.HighestOpen)].Valid);
            ASSERT_FALSE(k.HighestOpen < FlowTableMaxTemperature && c->MixedReturnTable[FlowTableIndex(k.HighestOpen + 1)].Valid);
            // the circuit's own head, worked out at the flow of that temperature
            const double flow = SumVolumeFlowAt(*c, k.HighestOpen);
            const TPumpHeadEstimate e = EstimatePumpHead(20.0, c->MaxLaenge, flow, FittingPressureLoss(flow, 0.05), 0.0,
                                                         c->UniformSizing);
            needed = e.Head;
            ASSERT_LT(needed, atCalculatedFlow / 2.0);
            ASSERT_GT(needed, k.To);
        } else {
            ASSERT_GT(atCalculatedFlow, k.To);
        }
        EXPECT_TRUE(BalanceHydraulics(*c, Context, false));
        EXPECT_EQ(c->State, stError);
        EXPECT_TRUE(HasMessage(c->Messages(),
                               c->Name + QStringLiteral(": Der Einstellbereich der geregelten Pumpe reicht nicht aus. Benötigt werden ") +
                                   QString::number(environment::Round(needed)) + QStringLiteral(" mbar."),
                               mkFehler))
            << (c->Messages().Count() ? c->Messages().GetItem(0)->GetText().toStdString() : std::string());
    }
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

// A circuit that ends in its error state (here in its balancing, after a flow temperature was
// found) leaves the run without a complete result: the outcome says Failed, as the circuit's state,
// kept outcome and messages do, whether the circuit ran alone or in its building's passes.
TEST_F(CircuitCalc, ACircuitEndingInErrorFailsTheRunThatCalculatedIt)
{
    TModelVirBuilding* building = AddBuilding();
    AddPlant(building, 1, 90.0);
    // Neither has a pump of its own (one without a curve would fail them both).
    TModelVirCircuit* good = NewCircuit(building);
    good->HasPump = false;
    AddRoomWithRadiator(good, 40.0);
    TModelVirCircuit* bad = NewCircuit(building);
    bad->HasPump = false;
    AddRoomWithRadiator(bad, 40.0);
    // A controller that holds 60 mbar, and a fitting that alone takes more.
    bad->HasDDR = true;
    bad->DDRRangeFrom = 30.0;
    bad->DDRRangeTo = 60.0;
    ASSERT_TRUE(bad->Save(false));
    ASSERT_TRUE(bad->AddSpecialDevice(QStringLiteral("Benutzerdefiniert"), false, 480, 0.005));
    const struct {
        const char* Name;
        TModelVirCircuit* Circuit; // nullptr: the building
        TCalcOutcome Outcome;
    } cases[] = {{"the circuit alone", bad, TCalcOutcome::Failed},
                 {"the building's passes", nullptr, TCalcOutcome::Failed},
                 {"a circuit that calculates", good, TCalcOutcome::Done}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TCalcDriver driver(Context);
        EXPECT_EQ(c.Circuit ? driver.CalcCircuit(*c.Circuit) : driver.CalcBuilding(*building), c.Outcome);
        EXPECT_TRUE(driver.Saved()) << "the run's results and messages are stored all the same";
        TModelVirCircuit* calculated = c.Circuit ? c.Circuit : bad;
        const bool failed = c.Outcome == TCalcOutcome::Failed;
        EXPECT_EQ(calculated->State == stError, failed);
        EXPECT_EQ(calculated->CalculationState() == stError, failed);
    }
    EXPECT_TRUE(HasMessage(bad->Messages(),
                           bad->Name + QStringLiteral(": ") + environment::GetText(5692) + environment::GetText(5693) +
                               environment::GetText(5694),
                           mkFehler));
}

// A circuit that finds no flow temperature tells why at its radiators, as hints, and in its short
// text: after the run its own list holds that reason as its error, for the result pages and the
// printouts, and keeps it when its node is clicked (a check).
TEST_F(CircuitCalc, ACircuitThatFoundNoFlowTemperatureListsWhyAsItsError)
{
    TModelVirCircuit* c = NewCircuit();
    AddRoomWithRadiator(c, 40.0); // needs 67 degC, the plant allows 60
    // A radiator that cannot deliver even at the plant's highest: the circuit's error that says so
    // leads to the radiator, and is the radiator's to tell.
    AddRoomWithRadiator(c, 120.0);
    Plant->MaxTemper = 60.0;
    ASSERT_TRUE(Plant->Save(false));
    TCalcDriver driver(Context);
    EXPECT_EQ(driver.CalcCircuit(*c), TCalcOutcome::Failed);
    ASSERT_EQ(c->State, stError);
    ASSERT_FALSE(c->LastMessageText.trimmed().isEmpty());
    const QString reason = c->Name + QStringLiteral(": ") + c->LastMessageText.trimmed();
    EXPECT_TRUE(HasMessage(c->Messages(), reason, mkFehler));
    EXPECT_EQ(c->Check(), stError);
    EXPECT_TRUE(HasMessage(c->Messages(), reason, mkFehler));
    // Not twice when it ran again.
    EXPECT_EQ(driver.CalcCircuit(*c), TCalcOutcome::Failed);
    int errors = 0;
    for (int i = 0; i < c->Messages().Count(); ++i)
        errors += c->Messages().GetItem(i)->GetText() == reason;
    EXPECT_EQ(errors, 1);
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

// Each lowered degree raises the flow; the special fittings' loss, and with it the next pass's head,
// follows the flow the circuit is shown with, not the flow of the first optimum.
TEST_F(CircuitCalc, TheFittingsLossFollowsTheFlowOfEachLoweredFlowTemperature)
{
    TModelVirBuilding* second = AddBuilding();
    AddPlant(second, 1, 90.0);
    TModelVirCircuit* c = NewCircuit(second);
    AddRoomWithRadiator(c, 30.0, 150.0);
    c->IsPumpControlled = false;
    EXPECT_TRUE(c->Save(false));
    constexpr double kv = 0.05;
    ASSERT_TRUE(c->AddSpecialDevice(QStringLiteral("Benutzerdefiniert"), false, 480, kv));
    ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
    const double optimum = c->VorlaufTemperatur;
    const double firstLoss = c->SonderEinb;
    EXPECT_NEAR(firstLoss, std::pow(c->Volumenstrom / kv, 2.0) * 1000.0, 0.005);
    Context.PumpStageHeads = {150, 200, 250};
    bool done = false;
    for (int passes = 0; !done && passes < 100; ++passes) {
        CalcPumpHead(*c);
        done = BalanceHydraulics(*c, Context, false);
    }
    ASSERT_TRUE(done);
    ASSERT_LT(c->VorlaufTemperatur, optimum) << "the case needs a lowered flow temperature";
    EXPECT_NEAR(c->SonderEinb, std::pow(c->Volumenstrom / kv, 2.0) * 1000.0, 0.005);
    EXPECT_GT(c->SonderEinb, firstLoss);
    EXPECT_DOUBLE_EQ(CircuitColumn(c, "CircuitInstallation", "SonderEinb").toDouble(), c->SonderEinb);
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

// The building's messages about a circuit's temperatures name the circuit: two circuits of one
// building beyond the same limit give a message each, told apart by the circuit's name.
TEST_F(CircuitCalc, TheBuildingsMessagesAboutACircuitNameIt)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TModelVirPlant&, TModelVirCircuit&)> Break;
        int Text;
        int Kind;
    };
    const TCase cases[] = {
        {"a flow above the plant's maximum", [](TModelVirPlant& p, TModelVirCircuit& c) { p.MaxTemper = c.VorlaufTemperatur - 5.0; },
         5698, mkFehler},
        {"a flow below the recommended lowest", [](TModelVirPlant&, TModelVirCircuit& c) { c.VorlaufTemperatur = 40.0; }, 7418,
         mkHinweis},
        {"a return above what the district heating takes",
         [](TModelVirPlant& p, TModelVirCircuit&) {
             p.WarmErzTyp = wetFernwaerme;
             p.RuckTemper = 40.0;
         },
         5699, mkFehler},
    };
    TModelVirCircuit* circuits[] = {NewCircuit(), NewCircuit()};
    ASSERT_NE(circuits[0]->Name, circuits[1]->Name);
    for (TModelVirCircuit* c : circuits)
        AddRoomWithRadiator(c, 40.0);
    const auto generator = Plant->WarmErzTyp;
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        Plant->MaxTemper = 90.0;
        Plant->WarmErzTyp = generator;
        Plant->RuckTemper = 0.0;
        Building->Messages().Clear();
        for (TModelVirCircuit* c : circuits) {
            c->State = stOk;
            ASSERT_TRUE(OptimizeFlowTemperature(*c, Context, ftmNormal));
            CalcPumpHead(*c);
        }
        for (TModelVirCircuit* c : circuits) {
            k.Break(*Plant, *c);
            EXPECT_TRUE(BalanceHydraulics(*c, Context, false));
        }
        for (TModelVirCircuit* c : circuits) {
            const QString named = CircuitMessageText(*c, QString());
            int found = 0;
            for (int i = 0; i < Building->Messages().Count(); ++i) {
                const TMeldung* m = Building->Messages().GetItem(i);
                if (m->GetText().startsWith(named + environment::GetText(k.Text).trimmed()) && m->GetKind() == k.Kind)
                    ++found;
            }
            EXPECT_EQ(found, 1) << c->Name.toStdString();
        }
    }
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

// What each circuit showed when the project was closed (state, short text, own messages, and the
// messages every page lists for it, its building's among them) it shows when it is opened again: a
// run that only warned, one that failed, one that failed with its cause told on the building, one
// edited since, a clean one.
TEST_F(CircuitCalc, EachCircuitShowsAfterAReopenWhatItShowedBefore)
{
    struct TShown {
        unsigned char State = stNotChecked;
        QString Short;
        QStringList Messages;
    };
    const auto shown = [](TModelVirCircuit& c) {
        TShown s{c.Check(), c.LastMessageText, {}};
        // A message's link is part of it: the object the user is led to by it.
        for (int i = 0; i < c.Messages().Count(); ++i) {
            const TMeldung* m = c.Messages().GetItem(i);
            s.Messages << m->GetText() + QStringLiteral(" -> ") + (m->GetTarget() ? m->GetTarget()->Name : QString());
        }
        s.Messages.sort();
        // As the tree checks every node it shows.
        c.CheckAll();
        c.Building->Check();
        s.Messages << QStringLiteral("listed:") << CalcMessageTexts(*c.Building, &c);
        return s;
    };
    struct TCase {
        const char* Name;
        double PlantMaximum;
        bool PumpAboveTheHead; // a controlled pump of 150 to 300 mbar for a head of 100: a warning
        bool EditedAfterTheRun;
        unsigned char Expected;
        double DistrictHeatReturn = 0.0; // the return the district heat takes at most (0: a boiler)
    } const cases[] = {{"a run that only warned", 90.0, true, false, stWarning},
                       {"a failed run", 45.0, false, false, stError},
                       {"edited after the run", 90.0, false, true, stWarning},
                       {"a clean run", 90.0, false, false, stOk},
                       {"a return too warm for the district heat", 90.0, false, false, stError, 30.0}};
    std::vector<std::pair<TGuid, TShown>> before;
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        TModelVirBuilding* building = AddBuilding();
        calc::TModelVirPlant* plant = AddPlant(building, 1, k.PlantMaximum);
        if (k.DistrictHeatReturn > 0.0) {
            plant->WarmErzTyp = calc::wetFernwaerme;
            plant->RuckTemper = k.DistrictHeatReturn;
            ASSERT_TRUE(plant->Save(false));
        }
        TModelVirCircuit* c = NewCircuit(building);
        c->HasPump = k.PumpAboveTheHead;
        c->IsPumpControlled = k.PumpAboveTheHead;
        c->PumpControlledFrom = k.PumpAboveTheHead ? 150.0 : 0.0;
        c->PumpControlledTo = k.PumpAboveTheHead ? 300.0 : 0.0;
        ASSERT_TRUE(c->Save(false));
        AddRoomWithRadiator(c, 40.0);
        TCalcDriver driver(Context);
        static_cast<void>(driver.CalcBuilding(*building));
        building->MarkCalculated();
        if (k.EditedAfterTheRun) {
            c->MaxLaenge = 40;
            ASSERT_TRUE(c->Save(true));
        }
        const TShown s = shown(*c);
        EXPECT_EQ(s.State, k.Expected);
        if (k.EditedAfterTheRun) {
            EXPECT_EQ(s.Short, environment::GetText(5707));
        }
        before.emplace_back(c->GetGuid(), s);
    }

    ReopenProject();
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        TModelVirCircuit* c = Project->FindCircuit(before[i].first);
        ASSERT_NE(c, nullptr);
        const TShown after = shown(*c);
        EXPECT_EQ(after.State, before[i].second.State);
        EXPECT_EQ(after.Short, before[i].second.Short);
        EXPECT_EQ(after.Messages.join(u'\n').toStdString(), before[i].second.Messages.join(u'\n').toStdString());
    }

    // A file that keeps no circuit's outcome (an older program's) opens as before: a building left
    // marked shows its circuits waiting, the others what their inputs give.
    {
        QSqlQuery q(Project->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("update Regelgruppe set Neuberechnen = 0, Berechnungsstand = null")));
    }
    ReopenProject();
    const unsigned char older[] = {stOk, stWarning, stWarning, stOk, stWarning};
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(Project->FindCircuit(before[i].first)->Check(), older[i]);
    }
}

// An edit makes a circuit's last run a thing of the past: the circuit waits for a new
// calculation, and a failed run's numbers never become results by it, before and after a reopen.
// A circuit the user made and never calculated waits for its first calculation straight away, as
// a reopen shows it.
TEST_F(CircuitCalc, AnEditNeverMakesAFailedRunsNumbersResultsAndANewCircuitAwaitsItsCalculation)
{
    struct TCase {
        const char* Name;
        double PlantMaximum; // 45 °C leaves the circuit no flow temperature
        bool Calculated;
        bool EditedAfterTheRun;
        bool Failed;
    } const cases[] = {{"a failed run, edited", 45.0, true, true, true},
                       {"a failed run", 45.0, true, false, true},
                       {"a clean run, edited", 90.0, true, true, false},
                       {"never calculated", 90.0, false, false, false}};
    const QString awaiting = environment::GetText(5707);
    std::vector<TGuid> circuits;
    const auto expectShown = [&](const char* when) {
        for (size_t i = 0; i < circuits.size(); ++i) {
            const TCase& k = cases[i];
            SCOPED_TRACE(std::string(k.Name) + ", " + when);
            TModelVirCircuit* c = Project->FindCircuit(circuits[i]);
            ASSERT_NE(c, nullptr);
            const unsigned char state = c->Check();
            EXPECT_EQ(c->ResultFailed(), k.Failed);
            if (k.EditedAfterTheRun || !k.Calculated) {
                EXPECT_EQ(state, stWarning);
                EXPECT_EQ(c->LastMessageText, awaiting);
                EXPECT_TRUE(c->AwaitsCalculation);
            } else {
                EXPECT_EQ(state, k.Failed ? stError : stOk);
            }
        }
    };
    for (const TCase& k : cases) {
        TModelVirBuilding* building = AddBuilding();
        AddPlant(building, 1, k.PlantMaximum);
        TModelVirCircuit* c = NewCircuit(building);
        c->HasPump = false;
        ASSERT_TRUE(c->Save(false));
        AddRoomWithRadiator(c, 40.0);
        if (k.Calculated) {
            TCalcDriver driver(Context);
            static_cast<void>(driver.CalcBuilding(*building));
            building->MarkCalculated();
            ASSERT_EQ(c->ResultFailed(), k.Failed) << k.Name;
        }
        else
            c->AwaitFirstCalculation(); // as the user's new circuit
        if (k.EditedAfterTheRun)
            building->SetRecalcNeeded(1);
        circuits.push_back(c->GetGuid());
    }
    expectShown("before the reopen");

    ReopenProject();
    expectShown("after the reopen");
}

TEST_F(CircuitCalc, APumpWithoutHeadAtTheFlowFailsTheCircuitWhoeverStartsTheCalculation)
{
    // A controlled pump without a curve in a building after the first: no head at the circuit's flow
    // (its range reads 0 to 0), so nothing it could deliver is a result.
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
            EXPECT_EQ(outcome, TCalcOutcome::Failed) << (building ? "building" : "circuit");
            EXPECT_EQ(c->State, stError);
            EXPECT_TRUE(HasMessage(c->Messages(), message, mkFehler));
            EXPECT_FALSE(HasMessage(c->Messages(), message, mkWarnung));
            EXPECT_TRUE(c->ResultFailed());
            // A check, as a click on the circuit's node runs it, keeps the run's outcome.
            EXPECT_EQ(c->Check(), stError);
            EXPECT_TRUE(HasMessage(c->Messages(), message, mkFehler));
            EXPECT_EQ(c->CalculationState(), stError);
        }
    }
    // An edit makes the outcome a thing of the past: the circuit no longer looks calculated, it
    // waits for a new calculation.
    c->MaxLaenge = 31;
    ASSERT_TRUE(c->Save(true));
    EXPECT_FALSE(c->HasCalculationOutcome());
    EXPECT_TRUE(c->EditedSinceCalculation());
    EXPECT_EQ(c->Check(), stWarning);
    EXPECT_EQ(c->LastMessageText, environment::GetText(5707));
    EXPECT_FALSE(HasMessage(c->Messages(), message));
}

TEST_F(CircuitCalc, ARadiatorsFindingsOfTheRunOutliveAReCheckUntilAnEdit)
{
    // A plant too cold for the radiator: the run tells the radiator the flow temperature it needs.
    TModelVirBuilding* variant = AddBuilding();
    AddPlant(variant, 1, 45.0);
    TModelVirCircuit* c = NewCircuit(variant);
    TModelVirRadiator* r = AddRoomWithRadiator(c, 40.0);
    TCalcContext context;
    TCalcDriver driver(context);
    static_cast<void>(driver.CalcBuilding(*variant));
    const QString needs = QStringLiteral("nicht betrieben werden");
    ASSERT_TRUE(HasMessage(r->Messages(), needs, mkHinweis));
    const int told = r->Messages().Count();
    const unsigned char state = r->State;
    // Re-checked as the tree's icon, the circuit table and the pages re-check what they show.
    for (TModelVirCore* checked : std::initializer_list<TModelVirCore*>{r, r->Room, c}) {
        SCOPED_TRACE(checked->Name.toStdString());
        checked->Check();
        EXPECT_TRUE(HasMessage(r->Messages(), needs, mkHinweis));
        EXPECT_EQ(r->Messages().Count(), told);
    }
    EXPECT_EQ(r->Check(), state);
    // An edit makes the run's findings a thing of the past.
    r->NormLeistung75_65_20 += 100.0;
    ASSERT_TRUE(r->Save(true));
    r->Check();
    EXPECT_FALSE(HasMessage(r->Messages(), needs));
}

// What a building's run finds on the building itself (a circuit beyond what the plant takes, the
// spread of the building's totals) is told by every later check and totalling, once, until an edit.
TEST_F(CircuitCalc, TheBuildingsFindingsOfTheRunOutliveAReCheckUntilAnEdit)
{
    const struct {
        const char* Name;
        double Lmtd;
        double PlantMaximum;
        bool DistrictHeating; // returns taken up to 40 degC
        QString Message;
    } cases[] = {
        {"a return above what the district heating takes", 40.0, 90.0, true, environment::GetText(5699)},
        {"a spread above 15 K of the totals", 15.0, 70.0, false, QStringLiteral("Die Spreizung von 15K")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TModelVirBuilding* building = AddBuilding();
        TModelVirPlant* plant = AddPlant(building, 1, k.PlantMaximum);
        if (k.DistrictHeating) {
            plant->WarmErzTyp = wetFernwaerme;
            plant->RuckTemper = 40.0;
            ASSERT_TRUE(plant->Save(false));
        }
        TModelVirCircuit* c = NewCircuit(building);
        c->HasPump = false; // one without a curve would fail the circuit before the plant's limits
        ASSERT_TRUE(c->Save(false));
        AddRoomWithRadiator(c, k.Lmtd);
        TCalcContext context;
        TCalcDriver driver(context);
        static_cast<void>(driver.CalcBuilding(*building));
        ASSERT_TRUE(HasMessage(building->Messages(), k.Message, mkFehler));
        const int told = building->Messages().Count();
        // Re-checked and totalled again, as the tree, the building page, the result pages and the
        // printouts do, and calculated again unchanged.
        for (int visit = 0; visit < 2; ++visit) {
            building->Check();
            building->CalcTotals();
            c->Check();
            EXPECT_TRUE(HasMessage(building->Messages(), k.Message, mkFehler)) << visit;
            EXPECT_EQ(building->Messages().Count(), told) << visit;
        }
        static_cast<void>(driver.CalcBuilding(*building));
        building->Check();
        EXPECT_EQ(building->Messages().Count(), told);
        // An edit makes the run's findings a thing of the past.
        building->SetRecalcNeeded(1);
        building->Check();
        EXPECT_FALSE(HasMessage(building->Messages(), k.Message));
    }
}

// A circuit's findings that lead to one of its radiators stay with the circuit, leading there, until
// the next calculation or an edit; a radiator deleted meanwhile takes its message with it.
TEST_F(CircuitCalc, ACircuitsFindingsAboutItsRadiatorsOutliveAReCheck)
{
    const struct {
        const char* Name;
        double Lmtd;
        bool Resized;
        QString Message;
    } cases[] = {
        {"a radiator no flow temperature serves", 200.0, false, environment::GetText(5682)},
        {"a radiator the renovation resized", 40.0, true, QStringLiteral("angepasst")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TModelVirBuilding* building = AddBuilding();
        building->Sanierungsalternative = k.Resized;
        if (k.Resized) {
            // The original, whose radiator gives 800 W where the variant's gives 1000 W.
            TModelVirBuilding* original = AddBuilding();
            AddRoomWithRadiator(NewCircuit(original), k.Lmtd, 800.0);
            building->GebIdSan = original->Number;
        }
        ASSERT_TRUE(building->Save(false));
        AddPlant(building, 1, 90.0);
        TModelVirCircuit* c = NewCircuit(building);
        TModelVirRadiator* r = AddRoomWithRadiator(c, k.Lmtd);
        r->Saniert = k.Resized;
        ASSERT_TRUE(r->Save(false));
        TCalcContext context;
        TCalcDriver driver(context);
        static_cast<void>(driver.CalcBuilding(*building));
        const auto leadingTo = [&c, &k](const TModelVirCore* target) {
            int found = 0;
            for (int i = 0; i < c->Messages().Count(); ++i)
                if (const TMeldung* m = c->Messages().GetItem(i); m->GetText().contains(k.Message) && m->GetTarget() == target)
                    ++found;
            return found;
        };
        ASSERT_EQ(leadingTo(r), 1);
        const int told = c->Messages().Count();
        for (TModelVirCore* checked : std::initializer_list<TModelVirCore*>{c, r, building, c}) {
            SCOPED_TRACE(checked->Name.toStdString());
            checked->Check();
            EXPECT_EQ(leadingTo(r), 1);
            EXPECT_EQ(c->Messages().Count(), told);
        }
        ASSERT_TRUE(r->Delete());
        c->Check();
        for (int i = 0; i < c->Messages().Count(); ++i) {
            const TModelVirCore* target = c->Messages().GetItem(i)->GetTarget();
            EXPECT_TRUE(!target || target == c || Project->Radiators.IndexOf(target) >= 0 || Project->Rooms.IndexOf(target) >= 0 ||
                        Project->Buildings.IndexOf(target) >= 0)
                << c->Messages().GetItem(i)->GetText().toStdString();
        }
        EXPECT_EQ(c->Messages().Count(), told - 1);
    }
}

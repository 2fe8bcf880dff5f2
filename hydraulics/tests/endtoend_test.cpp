// A small house worked out by hand and calculated through the calculation driver: room heat loads
// from the building elements, radiator ratings from the base data, return temperatures, the flow
// temperature of the circuit, volume flows, pump head, valve pressures and presettings; then the
// project file is closed, reopened and calculated again with the same numbers.

#include "HydraulicsTestSupport.h"

#include "../../calcmodel/tests/RoomTestSupport.h"
#include "../CalcDriver.h"
#include "../HydraulicBalancing.h"

#include "Bauteil.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirBauteil.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <algorithm>
#include <cmath>

using namespace calc;
using calctest::TElementRow;

namespace {

// Hand calculation. Outdoor design temperature -12 degC, annual mean 9 degC.
//
// Room 1, living room (type 1001: 20 degC, 0.5 1/h), 5 x 4 x 2.5 m, 20 m2, 50 m3:
//   outside wall 5 x 2.5 = 12.5 m2 less the window 1.5 x 1.2 = 1.8 m2: 10.7 m2 x 0.8 x 32 K = 273.92 W
//   window 1.8 m2 x 1.3 x 32 K                                                              =  74.88 W
//   floor on the ground 4 x 5 = 20 m2 x 0.5 x (20 - 9) K                                     = 110.00 W
//   transmission 458.8 W; ventilation 0.34 x max(0.5 x 50, 0.36 x 50) x 32 K = 0.34 x 25 x 32 = 272 W
//   heat load 730.8 W
// Room 2, bath (type 1021: 24 degC, 1.5 1/h), 2.5 x 2 x 2.5 m, 5 m2, 12.5 m3:
//   outside wall 2.5 x 2.5 = 6.25 m2 less the window 0.8 x 1.0: 5.45 m2 x 0.8 x 36 K         = 156.96 W
//   window 0.8 m2 x 1.3 x 36 K                                                              =  37.44 W
//   inside wall to the hall at 15 degC, 2 x 2.5 = 5 m2 x 1.5 x 9 K                          =  67.50 W
//   transmission 261.9 W; ventilation 0.34 x max(1.5 x 12.5, 0.36 x 12.5) x 36 K = 229.5 W
//   heat load 491.4 W
//
// Radiators (base data at 75/65/20 degC), ReferenceLmtd = 10 / ln(55/45) = 49.8329 K:
//   R1 room 1, panel 22, 300 x 600: 840 W/m x 0.6 m = 504 W, n 1.30, near the pump
//   R2 room 1, steel 600/110, 8 sections x 48 W = 384 W, n 1.29, middle
//   R3 room 2, cast 600/160, 7 sections x 94 W = 658 W, n 1.30, far
//   K = rated / 49.8329^n; output at the room temperature = K x LMTD(75, 65, Ti)^n:
//   R1 504 W, R2 384 W (Ti 20: the rated output); R3 at 24 degC: LMTD 45.8183 K, 658 x (45.8183 /
//   49.8329)^1.3 = 589.937 W.
//   Room 1 shares 730.8 W by output: R1 730.8 x 504 / 888 = 414.778 W, R2 316.022 W, coverage
//   888 / 730.8 = 1.21511; room 2: R3 491.4 W, coverage 589.937 / 491.4 = 1.20052 (the worst radiator).
//   Coverage 1.21511 / 1.20052 = 1.012 < 1.2: uniformly sized.
//
// Return temperatures: K x LMTD(t, Tr, Ti)^n = load (solved by bisection on Tr). Spread of the mixed
// return (weighted by volume flow) per flow temperature: 72 degC 16.377 K, 71 degC 14.591 K, so 71 degC
// is the highest within 15 K; the worst radiator's spread ratio there is (71 - 57.392) / (71 - 24) =
// 0.2895 >= 0.2.
//   at 71 degC: R1 Tr 55.70161, R2 55.61351, R3 57.39235 degC
//   volume flow = load x 3.6 / ((71 - Tr) x 4200) m3/h:
//   R1 0.0232393, R2 0.0176048, R3 0.0309532; circuit 0.0717973 m3/h; mixed return 56.40892 degC
//
// Pump head, strand length 100 m, heated area 25 m2, a fitting of kv 0.5 m3/h:
//   X = 4.3 x 25 = 107.5 l/h; gradient (71.7973 / 107.5)^2 = 0.446066 mbar/m
//   pipe loss 100 x 0.446066 x 1.5 = 66.9099 mbar; fitting (0.0717973 / 0.5)^2 x 1000 = 20.62 mbar
//   design head (66.9099 + 20.62) x 1.43 = 125.168 mbar (uniform sizing)
// A controlled pump from 50 to 400 mbar delivers the design head. Valve pressures:
//   near 125.168 - 20.62 - 66.9099 / 3 = 82.2445, middle 125.168 - 20.62 - 2 x 66.9099 / 3 = 59.9412,
//   far 125.168 - 20.62 - 66.9099 = 37.6379 mbar
//   kv = sqrt(1000 / dp) x volume flow: R1 0.0810345, R2 0.0719065, R3 0.159549 (all >= 0.02: done)
// Presetting with the maker's first valve for 1/2" (steps 0.049, 0.09, 0.15, 0.24, ...):
//   R1 "2", R2 "2", R3 "4".

struct TExpectedRadiator
{
    double Rated, Exponent, Load, Return, VolumeFlow, ValveDp, Kv;
    const char* Presetting;
};
const TExpectedRadiator expected[] = {
    {504.0, 1.30, 414.77838, 55.70161, 0.0232393, 82.24445, 0.0810345, "2"},
    {384.0, 1.29, 316.02162, 55.61351, 0.0176048, 59.94116, 0.0719065, "2"},
    {658.0, 1.30, 491.4, 57.39235, 0.0309532, 37.63786, 0.1595486, "4"},
};
constexpr double flowTemperature = 71.0;
constexpr double mixedReturn = 56.40892;
constexpr double circuitVolumeFlow = 0.0717973;
constexpr double pipeLoss = 66.90990;
constexpr double fittingLoss = 20.62;
constexpr double pumpHead = 125.16775;

class EndToEnd : public hydtest::THydraulicsFixture
{
protected:
    void SetUp() override
    {
        THydraulicsFixture::SetUp();
        calctest::LoadBaseRoomTypes();
        CreateDataModTabellen();
        // The project comes from the generated template as it is: no table is added by the test.
        Project = NewProject();
        ASSERT_TRUE(Project);
        Project->SetAnnualMeanTemperature(9.0);
        Project->SetDesignOutdoorTemperature(-12.0);
        ASSERT_TRUE(Project->Save(false)); // as the project page stores its edits
    }

    void TearDown() override
    {
        SetCurrentProject(nullptr);
        FreeDataModTabellen();
        THydraulicsFixture::TearDown();
    }

    TModelVirBuilding* AddBuilding(const QString& name)
    {
        auto* building = Project->NewOwned<TModelVirBuilding>();
        building->ResetAsNew();
        building->Name = name;
        EXPECT_TRUE(building->Insert());
        auto* plant = Project->NewOwned<TModelVirPlant>();
        plant->AddToBuilding(building);
        EXPECT_TRUE(plant->Insert());
        return building;
    }

    TModelVirRoom* AddRoom(TModelVirCircuit* circuit, const char* name, int type, int temperature, double length,
                           double width)
    {
        auto* room = Project->NewOwned<TModelVirRoom>();
        room->AddToCircuit(circuit);
        room->Name = QString::fromLatin1(name);
        room->Laenge = length;
        room->Breite = width;
        room->RaumHoehe = 2.5;
        room->GrundFlaeche = length * width;
        room->Volumen = length * width * 2.5;
        room->Raumart = type;
        room->NormInnenTemperatur = temperature;
        EXPECT_TRUE(room->Insert());
        return room;
    }

    void AddElement(const TModelVirRoom* room, const TElementRow& e)
    {
        calctest::InsertElementRow(Project->Database(), room, e);
    }

    // Walks the room's elements as the element page does (the module stores the room heat load after
    // the posts), then lets go of the room.
    static void RefreshRoom(TModelVirRoom* room)
    {
        calctest::WalkElementRows(room);
        dmTabellen()->setFilterBauteil(nullptr);
    }

    TModelVirRadiator* AddRadiator(TModelVirRoom* room, unsigned char type, int height, int depth, int length,
                                   const char* panel, int sections, unsigned char distance)
    {
        auto* r = Project->NewOwned<TModelVirRadiator>();
        r->AddToRoom(room);
        r->RadiatorType = type;
        r->Hoehe = height;
        r->Tiefe = depth;
        r->Breite = length;
        r->PlattenArt = QString::fromLatin1(panel);
        r->Gliedanzahl = sections;
        r->PumpDistance = distance;
        r->Anschlussgroesse = QStringLiteral("1/2");
        r->VentilHersteller = QStringLiteral("Heimeier");
        r->VentilHerstellerTyp.clear();
        EXPECT_TRUE(r->Insert());
        EXPECT_TRUE(r->LookupRatedOutput(true));
        return r;
    }

    QVariant Value(const QString& sql) const { return ReadBack(FileName, sql); }
    QVariant ByGuid(const char* table, const char* column, const TModelVirCore* o) const
    {
        return Value(QStringLiteral("select %1 from %2 where UUID = '%3'")
                         .arg(QLatin1String(column), QLatin1String(table), o->GetGuid().ToString()));
    }

    double ElementLoss(const TModelVirRoom* room, int bauteilNr) const
    {
        return Value(QStringLiteral("select TransmissionsWaermeVerlust from Bauteil where GebaeudeNr = %1 and RaumNr = %2 "
                                    "and BauteilNr = %3")
                         .arg(room->BuildingNumber())
                         .arg(room->Number)
                         .arg(bauteilNr))
            .toDouble();
    }

    // Flow temperature, volume flows, pressures and presettings of a calculated circuit.
    void ExpectCalculated(const TModelVirCircuit& c, const std::vector<TModelVirRadiator*>& radiators)
    {
        EXPECT_NE(c.State, stError);
        EXPECT_EQ(c.VorlaufTemperatur, flowTemperature);
        EXPECT_NEAR(c.RuecklaufTemperatur, mixedReturn, 1e-4);
        EXPECT_NEAR(c.Volumenstrom, circuitVolumeFlow, 1e-6);
        EXPECT_TRUE(c.UniformSizing);
        EXPECT_NEAR(c.PipePressureGradient, 0.446066, 1e-6);
        EXPECT_NEAR(c.PipePressureLoss, pipeLoss, 1e-4);
        EXPECT_DOUBLE_EQ(c.SonderEinb, fittingLoss);
        EXPECT_NEAR(c.PumpHeadDesign, pumpHead, 1e-4);
        EXPECT_NEAR(c.AvailablePressure, pumpHead, 1e-4);
        EXPECT_NEAR(c.Foerderhoehe, pumpHead, 1e-4);
        EXPECT_EQ(c.BalanceOutcome, boNoMeasure);
        EXPECT_EQ(c.BalancedVorlaufTemperatur, flowTemperature);
        // heat load 730.8 + 491.4 = 1222.2 W on 25 m2: 48.888 W/m2
        EXPECT_NEAR(c.TotalHeatLoad, 1222.2, 1e-9);
        EXPECT_NEAR(c.TotalFloorArea, 25.0, 1e-9);
        EXPECT_NEAR(c.SpecificHeatLoad, 48.888, 1e-9);
        ASSERT_EQ(radiators.size(), std::size(expected));
        for (size_t i = 0; i < radiators.size(); ++i) {
            SCOPED_TRACE(i);
            const TModelVirRadiator& r = *radiators[i];
            const TExpectedRadiator& e = expected[i];
            EXPECT_DOUBLE_EQ(r.NormLeistung75_65_20, e.Rated);
            EXPECT_DOUBLE_EQ(r.Exponent, e.Exponent);
            EXPECT_NEAR(r.Leistung, e.Load, 1e-4);
            EXPECT_EQ(r.VorlaufTemperatur, flowTemperature);
            EXPECT_NEAR(r.RuecklaufTemperatur, e.Return, 1e-4);
            EXPECT_NEAR(r.VolumeFlow, e.VolumeFlow, 1e-7);
            EXPECT_NEAR(r.ValveDifferentialPressure, e.ValveDp, 1e-4);
            EXPECT_NEAR(r.RequiredKv, e.Kv, 1e-6);
            EXPECT_EQ(r.PresettingText, QString::fromLatin1(e.Presetting));
            EXPECT_EQ(r.ValveTypeUsed, QStringLiteral("V-exact II"));
        }
    }

    TModelVirProject* Project = nullptr;
    QString FileName;
};

TEST_F(EndToEnd, SmallHouseByHandThroughTheDriverAndTheProjectFile)
{
    // The project's first building is the original; its circuits get no pump step. The house is
    // calculated as the second building, so that its pump head is worked out and stored.
    AddBuilding(QStringLiteral("Bestand"));
    TModelVirBuilding* house = AddBuilding(QStringLiteral("Haus"));
    auto* circuit = Project->NewOwned<TModelVirCircuit>();
    circuit->AddToBuilding(house);
    ASSERT_TRUE(circuit->Insert());
    circuit->MaxLaenge = 100;
    circuit->HasPump = true;
    circuit->IsPumpControlled = true;
    circuit->SetPumpControlledFrom(50.0);
    circuit->SetPumpControlledTo(400.0);
    EXPECT_TRUE(circuit->Save(false));
    ASSERT_TRUE(circuit->AddSpecialDevice(QStringLiteral("Benutzerdefiniert"), false, 480, 0.5));

    TModelVirRoom* living = AddRoom(circuit, "Wohnen", 1001, 20, 5.0, 4.0);
    AddElement(living, {1, 1, bkAW, akAussenluft, -12, 2.5, 5.0, 0.8});
    AddElement(living, {2, 2, bkAF, akAussenluft, -12, 1.2, 1.5, 1.3, 1});
    AddElement(living, {3, 3, bkFB, akErdreich, 9, 4.0, 5.0, 0.5});
    RefreshRoom(living);
    TModelVirRoom* bath = AddRoom(circuit, "Bad", 1021, 24, 2.5, 2.0);
    AddElement(bath, {1, 1, bkAW, akAussenluft, -12, 2.5, 2.5, 0.8});
    AddElement(bath, {2, 2, bkAF, akAussenluft, -12, 1.0, 0.8, 1.3, 1});
    AddElement(bath, {3, 3, bkIW, akBeheizt, 15, 2.5, 2.0, 1.5});
    RefreshRoom(bath);

    EXPECT_NEAR(living->TransmissionsWaermeverlust, 458.8, 1e-9);
    EXPECT_NEAR(living->CalcVentilationLoss(), 272.0, 1e-9);
    EXPECT_NEAR(living->NormHeizlast, 730.8, 1e-9);
    EXPECT_NEAR(bath->TransmissionsWaermeverlust, 261.9, 1e-9);
    EXPECT_NEAR(bath->CalcVentilationLoss(), 229.5, 1e-9);
    EXPECT_NEAR(bath->NormHeizlast, 491.4, 1e-9);

    std::vector<TModelVirRadiator*> radiators{
        AddRadiator(living, rtPanel, 300, 0, 600, "22", 0, pdNear),
        AddRadiator(living, rtSteel, 600, 110, 0, "", 8, pdMiddle),
        AddRadiator(bath, rtCast, 600, 160, 0, "", 7, pdFar),
    };
    EXPECT_NEAR(radiators[2]->OutputAtRoomTemperature, 589.93652, 1e-4);

    // The pump's range is the one typed above; the house has no curve to evaluate it from.
    struct TTypedRange : IPumpStageEvaluator {
        void EvaluatePumpStages(TModelVirCircuit&, TPumpStageHeads& heads) override { heads.fill(0.0); }
    } typedRange;
    TCalcContext context;
    context.PumpStages = &typedRange;
    TCalcDriver driver(context);
    ASSERT_EQ(driver.CalcBuilding(*house), TCalcOutcome::Done);
    ExpectCalculated(*circuit, radiators);
    EXPECT_NEAR(radiators[2]->OutputQuotient, 1.2005220, 1e-6);
    EXPECT_EQ(circuit->WorstRadiator, radiators[2]);
    // The building's totals of its one circuit: spread 71 - 56.409 = 14.59 K, within 15 K.
    house->Messages().Clear();
    house->CalcTotals();
    EXPECT_NEAR(house->HeatLoadSum, 1222.2, 1e-9);
    EXPECT_EQ(house->MaxFlowTemperature, flowTemperature);
    EXPECT_NEAR(house->TotalVolumeFlow, circuitVolumeFlow, 1e-6);
    EXPECT_NEAR(house->MixedReturnTemperature, mixedReturn, 1e-4);
    EXPECT_EQ(house->Messages().Count(), 0);

    // What the file holds after the write-back: the circuit's volume flow rounded to litres, the
    // radiators' loads to whole watts.
    FileName = Project->GetFileName();
    EXPECT_DOUBLE_EQ(ByGuid("Regelgruppe", "VorlaufTemperatur", circuit).toDouble(), flowTemperature);
    EXPECT_NEAR(ByGuid("Regelgruppe", "RuecklaufTemperatur", circuit).toDouble(), mixedReturn, 1e-4);
    EXPECT_DOUBLE_EQ(ByGuid("CircuitInstallation", "Volumenstrom", circuit).toDouble(), 0.072);
    EXPECT_DOUBLE_EQ(ByGuid("CircuitInstallation", "SonderEinb", circuit).toDouble(), fittingLoss);
    EXPECT_NEAR(ByGuid("CircuitInstallation", "Foerderhoehe", circuit).toDouble(), pumpHead, 1e-4);
    EXPECT_NEAR(ByGuid("Raum", "NormHeizlast", living).toDouble(), 730.8, 1e-9);
    EXPECT_NEAR(ByGuid("Raum", "TransmissionsWaermeverlust", bath).toDouble(), 261.9, 1e-9);
    EXPECT_NEAR(ByGuid("Raum", "NormHeizlast", bath).toDouble(), 491.4, 1e-9);
    const double storedLoads[] = {415, 316, 491};
    for (size_t i = 0; i < radiators.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(ByGuid("Heizkoerper", "NormLeistung75_65_20", radiators[i]).toDouble(), expected[i].Rated);
        EXPECT_DOUBLE_EQ(ByGuid("Heizkoerper", "Exponent", radiators[i]).toDouble(), expected[i].Exponent);
        EXPECT_DOUBLE_EQ(ByGuid("Heizkoerper", "Leistung", radiators[i]).toDouble(), storedLoads[i]);
        EXPECT_DOUBLE_EQ(ByGuid("Heizkoerper", "VorlaufTemperatur", radiators[i]).toDouble(), flowTemperature);
        EXPECT_NEAR(ByGuid("Heizkoerper", "RuecklaufTemperatur", radiators[i]).toDouble(), expected[i].Return, 1e-4);
    }
    EXPECT_NEAR(ElementLoss(living, 1), 273.92, 1e-9);
    EXPECT_NEAR(ElementLoss(living, 2), 74.88, 1e-9);

    // Closed and reopened: the same objects with the same numbers, and calculated again alike.
    const TGuid circuitGuid = circuit->GetGuid();
    const TGuid houseGuid = house->GetGuid();
    const TGuid livingGuid = living->GetGuid(), bathGuid = bath->GetGuid();
    std::vector<TGuid> radiatorGuids;
    for (const TModelVirRadiator* r : radiators)
        radiatorGuids.push_back(r->GetGuid());
    SetCurrentProject(nullptr);

    LogLines.clear();
    auto reopened = std::make_unique<TModelVirProject>(FileName);
    reopened->OpenDatabase();
    ASSERT_TRUE(reopened->IsOpen());
    ASSERT_TRUE(reopened->LoadObjectTree());
    // The template has every table the loader reads: nothing failed, nothing was skipped.
    EXPECT_FALSE(LogContains(QStringLiteral("LoadObjectTree:"))) << LogLines.join(QLatin1Char('\n')).toStdString();
    SetCurrentProject(std::move(reopened));
    Project = CurrentProject();
    EXPECT_EQ(Project->DesignOutdoorTemperature(), -12.0);
    TModelVirBuilding* house2 = Project->FindBuilding(houseGuid);
    TModelVirCircuit* circuit2 = Project->FindCircuit(circuitGuid);
    TModelVirRoom* living2 = Project->FindRoom(livingGuid);
    TModelVirRoom* bath2 = Project->FindRoom(bathGuid);
    ASSERT_TRUE(house2 && circuit2 && living2 && bath2);
    EXPECT_EQ(circuit2->Building, house2);
    EXPECT_EQ(circuit2->VorlaufTemperatur, flowTemperature);
    EXPECT_DOUBLE_EQ(circuit2->Volumenstrom, 0.072);
    EXPECT_NEAR(circuit2->Foerderhoehe, pumpHead, 1e-4);
    EXPECT_EQ(circuit2->MaxLaenge, 100);
    EXPECT_NEAR(living2->NormHeizlast, 730.8, 1e-9);
    EXPECT_NEAR(bath2->NormHeizlast, 491.4, 1e-9);
    EXPECT_NEAR(living2->CalcHeatLoad(), 730.8, 1e-9); // from the stored element rows
    EXPECT_NEAR(bath2->CalcHeatLoad(), 491.4, 1e-9);
    std::vector<TModelVirRadiator*> radiators2;
    for (const TGuid& guid : radiatorGuids)
        radiators2.push_back(Project->FindRadiator(guid));
    ASSERT_EQ(std::count(radiators2.begin(), radiators2.end(), nullptr), 0);
    EXPECT_EQ(radiators2[0]->Room, living2);
    EXPECT_EQ(radiators2[2]->Room, bath2);
    EXPECT_EQ(radiators2[2]->GetDbPumpDistance(), 3);
    EXPECT_EQ(circuit2->FirstRadiator(), radiators2[0]);

    TCalcContext again;
    again.PumpStages = &typedRange;
    TCalcDriver driver2(again);
    ASSERT_EQ(driver2.CalcBuilding(*house2), TCalcOutcome::Done);
    ExpectCalculated(*circuit2, radiators2);
}

} // namespace

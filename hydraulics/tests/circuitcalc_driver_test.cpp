// The calculation driver over circuits and buildings: write-back in one transaction, progress, and
// the renovation variant's resizing.

#include "CircuitCalcTestSupport.h"

#include "../../catalogdb/tests/ShippedHeatPumps.h"
#include "CalcMessages.h"

using namespace calc;
using namespace circuitcalctest;

namespace {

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

// A run that lowered the flow temperature so that no valve is preset almost closed warns in the
// circuit's short text; the list every page, printout and refusal reads tells the same warning, once.
TEST_F(CalcDriverTest, ALoweredFlowTemperatureIsListedAsTheTipTellsIt)
{
    // 6 l/h at about 140 mbar need kv 0.016: the run lowers the flow temperature step by step
    TModelVirBuilding* second = AddBuilding();
    AddPlant(second, 1, 90.0);
    TModelVirCircuit* c = NewCircuit(second);
    AddRoomWithRadiator(c, 30.0, 150.0);
    c->IsPumpControlled = false;
    ASSERT_TRUE(c->Save(false));
    Stages.Heads = {150, 200, 250};
    TCalcDriver driver(Context);
    ASSERT_EQ(driver.CalcBuilding(*second), TCalcOutcome::Done);
    ASSERT_EQ(c->State, stWarning);
    const QString lowered = environment::GetText(6000);
    ASSERT_TRUE(c->LastMessageText.contains(lowered));
    EXPECT_EQ(CalcMessageTexts(*second, c).filter(lowered).size(), 1) << CalcMessageTexts(*second, c).join(u'|').toStdString();
    EXPECT_TRUE(HasMessage(c->Messages(), lowered, mkWarnung));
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

// A circuit in error fails the building's calculation, but every other circuit, before or after
// it, is left as its own calculation leaves it: balanced and preset.
TEST_F(CalcDriverTest, CircuitInErrorFailsTheBuildingAndLeavesTheOthersAsTheirOwnRun)
{
    TModelVirCircuit* before = NewCircuit();
    AddRoomWithRadiator(before, 40.0);
    TModelVirCircuit* broken = NewCircuit(nullptr, 0); // no strand length: check error
    AddRoomWithRadiator(broken, 40.0);
    TModelVirCircuit* after = NewCircuit();
    AddRoomWithRadiator(after, 40.0);
    TCalcDriver driver(Context);
    std::vector<std::pair<double, QString>> own;
    for (TModelVirCircuit* fine : {before, after}) {
        ASSERT_EQ(driver.CalcCircuit(*fine), TCalcOutcome::Done);
        own.emplace_back(fine->VorlaufTemperatur, fine->FirstRadiator()->PresettingText);
        ASSERT_FALSE(own.back().second.isEmpty());
        fine->FirstRadiator()->PresettingText.clear();
    }

    Context.RenovationMode = true;
    EXPECT_EQ(driver.CalcBuilding(*Building), TCalcOutcome::Failed);
    EXPECT_FALSE(Context.RenovationMode);
    EXPECT_EQ(broken->State, stError);
    EXPECT_TRUE(LogContains(QStringLiteral("Problem bei berechnung Heizkreis ") + broken->Name +
                            QStringLiteral(" exit Berechnung")));
    for (std::size_t i = 0; i < 2; ++i) {
        TModelVirCircuit* fine = i == 0 ? before : after;
        SCOPED_TRACE(fine->Name.toStdString());
        EXPECT_NE(fine->State, stError);
        EXPECT_EQ(fine->VorlaufTemperatur, own[i].first);
        EXPECT_EQ(fine->FirstRadiator()->PresettingText, own[i].second);
    }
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
    EXPECT_EQ(driver.CalcBuilding(*variant), TCalcOutcome::Failed) << "a circuit that ends in error fails the run";
    EXPECT_TRUE(driver.Saved()) << "its state and messages are stored";
    EXPECT_FALSE(Context.RenovationMode);
    EXPECT_FALSE(c->ResizeRadiators);
    // 1000 W needing a mean difference of 40 K works from 63 degC and the spread ratio asks for 65, as in
    // NoFlowTemperatureIsAnErrorWithTheRadiatorsTold: nothing is left at or below the target of 55
    EXPECT_EQ(c->State, stError);
    EXPECT_EQ(c->LastMessageText, environment::GetText(5687) + QStringLiteral(" Die Heizkörper brauchen mindestens 65 °C, die "
                                                                              "gewünschte Vorlauftemperatur der Sanierung ist 55 °C."));
    EXPECT_EQ(r->MinFlowTemperature, 65.0);
    EXPECT_TRUE(HasMessage(r->Messages(), QStringLiteral(" kann unter der gewünschten Vorlauftemperatur = 55 °C nicht "
                                                         "betrieben werden. Die minimale zulässige Vorlauftemperatur ist 65 °C."),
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
        // The original's circuit as the variant was copied from it: what a resizing changes is told
        // against it.
        AddRoomWithRadiator(NewCircuit(Building), 40.0);
        Variant->SetRecalcNeeded(0);
        Context.Resizing = &Resizing;
        Context.RenovationMode = true;
    }
    bool CircuitHas(const QString& text, int kind) const { return HasMessage(Circuit->Messages(), text, kind); }
    // The preset turns the radiators into panels of Type within these limits, lengths only.
    bool PresetPanelLengths(int type)
    {
        Preset->HKTyp = type;
        Preset->HKHoeheMin = Preset->HKHoeheMax = 600;
        Preset->HKTiefeMin = Preset->HKTiefeMax = 22;
        Preset->HKLaengeMin = 400;
        Preset->HKLaengeMax = 3000;
        Preset->IsTiefeTyp = Preset->IsHoehe = false;
        return Preset->Save();
    }

    TModelVirBuilding* Variant = nullptr;
    TModelVirPlant* VariantPlant = nullptr;
    TModelVirSanierung* Preset = nullptr;
    TModelVirCircuit* Circuit = nullptr;
    TModelVirRadiator* Radiator = nullptr;
    TRadiatorResizing Resizing;
};

TEST_F(RenovationRun, PanelTooSmallForTheTargetIsGrownUntilTheCircuitRunsAtIt)
{
    EXPECT_TRUE(PresetPanelLengths(2));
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
    EXPECT_EQ(driver.CalcBuilding(*Variant), TCalcOutcome::Failed) << "a circuit that ends in error fails the run";
    EXPECT_TRUE(driver.Saved()) << "its state and messages are stored";
    EXPECT_EQ(Circuit->State, stError);
    EXPECT_TRUE(CircuitHas(environment::GetText(6419), mkFehler));
    EXPECT_FALSE(Circuit->ResizeRadiators);
    // Not stopped in the renovation's first pass: its second one resized, and gave up.
    EXPECT_TRUE(LogContains(Circuit->Name + QStringLiteral(": ") + environment::GetText(6419)));
}

// Whether a renovation run resizes stands on what the stored variant gives in this run, not on what
// an earlier run of the session left in memory (its balanced flow temperature, a radiator it gave
// back): calculated opened afresh, after an ordinary run, after a renovation that gave up, and a
// second time, the same stored variant gets the same radiator, flow temperature and outcome.
TEST_F(RenovationRun, TheResizingStandsOnTheStoredVariantNotOnTheWayThere)
{
    struct TStored {
        double PlantMaximum;
        int PresetType; // 2: panels of 600 mm, lengths 400 to 3000 mm; 4: other, which the resizing cannot change
        double Target;
    };
    // Its radiator of 67 degC never runs on a plant of 60 degC (the variant's own optimum is never
    // balanced); the target of 70 degC is reachable.
    const TStored tooCold{60.0, 2, 70.0};

    const TGuid variantGuid = Variant->GetGuid();
    const auto reopen = [&] {
        ReopenProject();
        Variant = Project->FindBuilding(variantGuid);
        ASSERT_NE(Variant, nullptr);
        Circuit = Variant->Circuits().Item<TModelVirCircuit>(0);
        Radiator = Circuit->FirstRadiator();
        VariantPlant = Variant->FirstPlant();
        ASSERT_EQ(Variant->RenovationPresets().Count(), 1);
        Preset = Variant->RenovationPresets().Item<TModelVirSanierung>(0);
    };
    // The variant stored with its radiator as made.
    const auto store = [this](const TStored& stored) {
        Radiator->ChangeType(rtOther, 0, 0, 0);
        Radiator->NormLeistung75_65_20 = 1000.0;
        Radiator->Exponent = 1.0;
        Radiator->Korrekturfaktor = 1.0;
        Radiator->VentilHersteller = QStringLiteral("Heimeier");
        Radiator->VentilHerstellerTyp.clear();
        Radiator->Saniert = false;
        ASSERT_TRUE(Radiator->Save(false));
        VariantPlant->MaxTemper = stored.PlantMaximum;
        VariantPlant->RuckTemper = 0.0;
        VariantPlant->MinTemperGef = false;
        ASSERT_TRUE(VariantPlant->Save(false));
        Preset->Vorlauftemperatur = stored.Target;
        ASSERT_TRUE(PresetPanelLengths(stored.PresetType));
        Variant->SetRecalcNeeded(0);
    };
    const auto renovate = [this] {
        Context.RenovationMode = true;
        TCalcDriver driver(Context);
        const TCalcOutcome outcome = driver.CalcBuilding(*Variant);
        return QStringLiteral("%1, radiator type %2 %3/%4/%5 %6 W%7 %8, flow %9 degC, state %10")
            .arg(outcome == TCalcOutcome::Done ? QStringLiteral("done") : QStringLiteral("failed"))
            .arg(Radiator->RadiatorType)
            .arg(Radiator->Hoehe)
            .arg(Radiator->Breite)
            .arg(Radiator->PlattenArt)
            .arg(Radiator->NormLeistung75_65_20)
            .arg(Radiator->Saniert ? QStringLiteral(" replaced") : QString())
            .arg(Radiator->VentilHersteller)
            .arg(Circuit->VorlaufTemperatur)
            .arg(Circuit->State);
    };
    const auto ordinary = [this] {
        Context.RenovationMode = false;
        TCalcDriver driver(Context);
        static_cast<void>(driver.CalcBuilding(*Variant));
    };
    store(tooCold);
    reopen();
    const QString tooColdAfresh = renovate();
    // the variant as it is never runs on its plant: the run grew its radiator
    EXPECT_TRUE(tooColdAfresh.startsWith(QStringLiteral("done, radiator type %1 600/").arg(int(rtPanel))))
        << tooColdAfresh.toStdString();
    EXPECT_TRUE(tooColdAfresh.contains(QStringLiteral(" replaced"))) << tooColdAfresh.toStdString();

    const struct {
        const char* Name;
        std::function<void()> Before; // what the session did before the variant was stored
    } ways[] = {
        {"after an ordinary run on a warmer plant", [&] { store({90.0, 2, 70.0}); ordinary(); }},
        {"after a renovation that gave up", [&] {
             store({90.0, 4, 55.0});
             EXPECT_TRUE(renovate().startsWith(QStringLiteral("failed")));
         }},
        {"a second time", [&] { store(tooCold); static_cast<void>(renovate()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Name);
        reopen();
        way.Before();
        store(tooCold);
        EXPECT_EQ(renovate().toStdString(), tooColdAfresh.toStdString());
    }
}

// Every message of the variant's building, its plant, circuit, rooms and radiators, as the pages and
// the print refusal list them (order aside).
QStringList VariantMessages(TModelVirBuilding& variant)
{
    QStringList all;
    auto take = [&all](const TModelVirCore& object) {
        for (int i = 0; i < object.Messages().Count(); ++i)
            all << QString::number(object.Messages().GetItem(i)->GetKind()) + QLatin1Char(' ') + object.Name +
                       QStringLiteral(": ") + object.Messages().GetItem(i)->GetText();
    };
    take(variant);
    if (TModelVirPlant* plant = variant.FirstPlant())
        take(*plant);
    for (TModelVirCore* c : variant.Circuits()) {
        auto* circuit = static_cast<TModelVirCircuit*>(c);
        take(*circuit);
        all << circuit->Name + QStringLiteral(" state ") + QString::number(circuit->State) + QLatin1Char(' ') +
                   circuit->LastMessageText;
        for (TModelVirCore* room : circuit->Rooms()) {
            take(*room);
            for (TModelVirCore* r : static_cast<TModelVirRoom*>(room)->Radiators()) {
                take(*r);
                for (int i = 0; i < static_cast<TModelVirRadiator*>(r)->ResultMessages().Count(); ++i)
                    all << r->Name + QStringLiteral(" result: ") +
                               static_cast<TModelVirRadiator*>(r)->ResultMessages().GetItem(i)->GetText();
            }
        }
    }
    all.sort();
    return all;
}

// The assistant's run of a variant and every later calculation of the state it stored tell the same
// messages: a resizing that reached the target, and one that gave up.
TEST_F(RenovationRun, TheAssistantsRunAndARecalculationTellTheSame)
{
    const struct {
        const char* Name;
        int Type; // preset radiator type: 2 panels within limits, 4 other (nothing to resize)
        bool Fails;
    } cases[] = {{"resized to the target", 2, false}, {"resizing gave up", 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Radiator->RadiatorType = rtOther;
        Radiator->NormLeistung75_65_20 = 1000.0;
        Radiator->Saniert = false;
        EXPECT_TRUE(Radiator->Save(false));
        VariantPlant->MaxTemper = 90.0;
        EXPECT_TRUE(VariantPlant->Save(false));
        EXPECT_TRUE(PresetPanelLengths(c.Type));
        Context.RenovationMode = true;
        TCalcDriver driver(Context);
        EXPECT_EQ(driver.CalcBuilding(*Variant), c.Fails ? TCalcOutcome::Failed : TCalcOutcome::Done);
        const QStringList assistant = VariantMessages(*Variant);
        EXPECT_EQ(Radiator->Saniert, !c.Fails);
        EXPECT_EQ(HasMessage(Circuit->Messages(), environment::GetText(6419), mkFehler), c.Fails);

        EXPECT_EQ(driver.CalcBuilding(*Variant), c.Fails ? TCalcOutcome::Failed : TCalcOutcome::Done);
        EXPECT_EQ(assistant.join(QLatin1Char('\n')).toStdString(), VariantMessages(*Variant).join(QLatin1Char('\n')).toStdString());
    }
}

// A variant stored with a heat pump (its GUID; a project opened again holds no more) and a target
// above what the heat pump gives: the heat pump's maximum limits the flow temperature.
TEST_F(RenovationRun, AVariantsHeatPumpLimitsItsFlowTemperature)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    const struct {
        const char* Name;
        const char* HeatPump;
        bool Fails;
        bool NotInCatalogue;
        int Fixed; // a fixed flow temperature of the circuit, 0: none
    } cases[] = {
        {"heat pump of 58 degC", "{A50CC1D9-F9A1-586B-874F-E79ADA640B7D}", true, false, 0},
        {"heat pump of 60 degC", "{A0C94598-C9F0-56D8-B4E0-6CDC7C5E7B1C}", false, false, 0},
        {"heat pump the catalogue does not hold", "{12345678-1234-1234-1234-123456789ABC}", false, true, 0},
        {"fixed 60 degC, heat pump of 58 degC", "{A50CC1D9-F9A1-586B-874F-E79ADA640B7D}", true, false, 60},
    };
    const QString notInCatalogue = QStringLiteral("Die Wärmepumpe der Variante ist nicht mehr im Katalog");
    // 35.5 K: the spread ratio allows 60 degC, not 59 (0.8963 * 39 K < 35.5 K).
    Radiator->NormLeistung75_65_20 = 1000.0;
    Radiator->Room->NormHeizlast = LoadFor(35.5, 1000.0);
    EXPECT_TRUE(Radiator->Room->Save(false));
    EXPECT_TRUE(Radiator->Save(false));
    Preset->Vorlauftemperatur = 60.0;
    EXPECT_TRUE(Preset->Save());
    VariantPlant->MaxTemper = 60.0; // the target the renovation wrote into the plant
    EXPECT_TRUE(VariantPlant->Save(false));
    Context.RenovationMode = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Variant->hpGUID = *TGuid::Parse(QString::fromLatin1(c.HeatPump));
        EXPECT_TRUE(Variant->Save(false));
        Circuit->IsVorlTemp = c.Fixed != 0;
        Circuit->VorlTemp = c.Fixed;
        EXPECT_TRUE(Circuit->Save(false));
        Variant->SetRecalcNeeded(0);
        ASSERT_EQ(Variant->HeatPump, nullptr);
        TCalcDriver driver(Context);
        EXPECT_EQ(driver.CalcBuilding(*Variant), c.Fails ? TCalcOutcome::Failed : TCalcOutcome::Done);
        if (c.Fixed) {
            // Refused by the circuit's check before any flow temperature is tried.
            EXPECT_EQ(Circuit->State, stError);
            EXPECT_TRUE(HasMessage(Circuit->Messages(), QStringLiteral(" (60 > 58)."), mkFehler))
                << VariantMessages(*Variant).join(QLatin1Char('\n')).toStdString();
        } else if (c.Fails) {
            EXPECT_EQ(Circuit->State, stError);
            EXPECT_EQ(Circuit->LastMessageText,
                      environment::GetText(5687) + QStringLiteral(" Die Heizkörper brauchen mindestens 60 °C, die "
                                                                  "Wärmepumpe der Variante liefert höchstens 58 °C."));
        } else {
            EXPECT_NE(Circuit->State, stError);
            EXPECT_EQ(Circuit->VorlaufTemperatur, 60.0);
        }
        EXPECT_EQ(HasMessage(Variant->Messages(), notInCatalogue, mkWarnung), c.NotInCatalogue)
            << VariantMessages(*Variant).join(QLatin1Char('\n')).toStdString();
    }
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
        // A pump whose range serves the larger circuit: one that cannot give its head fails it.
        Circuit->PumpControlledTo = 1000.0;
        EXPECT_TRUE(Circuit->Save(false));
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

// A variant whose radiator the renovation grows to reach its target, on a controlled pump whose range
// (0 to 0) never gives the circuit its head: the circuit fails on the pump after the resizing. A run
// that fails stores no resizing, whichever command ran it: the radiator keeps, in memory and in the
// file, what the file held before, and no message calls it adapted.
TEST_F(RenovationRun, ARunThatFailsOnThePumpAfterResizingKeepsNoResizing)
{
    ASSERT_TRUE(PresetPanelLengths(2));
    Circuit->PumpControlledFrom = Circuit->PumpControlledTo = 0.0;
    ASSERT_TRUE(Circuit->Save(false));
    const QString guid = Radiator->GetGuid().ToString();
    const auto stored = [&] {
        return Column(QStringLiteral("select Typ || ' ' || Hoehe || '/' || Breite || '/' || Tiefe || '/' || Gliedanzahl || ' ' || "
                                     "PlattenArt || ' ' || NormLeistung75_65_20 || ' ' || Saniert || ' ' || VentilHersteller "
                                     "from Heizkoerper where UUID = '%1'")
                          .arg(guid))
            .toString();
    };
    const auto inMemory = [&] {
        return QStringLiteral("%1 %2/%3/%4/%5 %6 %7 %8")
            .arg(Radiator->RadiatorType)
            .arg(Radiator->Hoehe)
            .arg(Radiator->Breite)
            .arg(Radiator->Tiefe)
            .arg(Radiator->Gliedanzahl)
            .arg(Radiator->PlattenArt)
            .arg(Radiator->NormLeistung75_65_20)
            .arg(Radiator->Saniert);
    };
    const QString fileBefore = stored();
    const QString memoryBefore = inMemory();

    const struct {
        const char* Name;
        std::function<TCalcOutcome(TCalcDriver&)> Run;
        bool Renovation;
    } commands[] = {
        {"the assistant's run", [this](TCalcDriver& d) { return d.CalcBuilding(*Variant); }, true},
        {"all circuits of the building", [this](TCalcDriver& d) { return d.CalcBuilding(*Variant); }, false},
        {"the circuit", [this](TCalcDriver& d) { return d.CalcCircuit(*Circuit); }, false},
        {"circuits one after another", [this](TCalcDriver& d) {
             bool taken = false;
             EXPECT_EQ(d.CalcCircuits([&]() -> TModelVirCircuit* { return std::exchange(taken, true) ? nullptr : Circuit; }), 1);
             return Circuit->State == stError ? TCalcOutcome::Failed : TCalcOutcome::Done;
         }, false},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.Name);
        Context.RenovationMode = command.Renovation;
        TCalcDriver driver(Context);
        EXPECT_EQ(command.Run(driver), TCalcOutcome::Failed);
        EXPECT_TRUE(driver.Saved());
        EXPECT_EQ(Circuit->State, stError);
        EXPECT_EQ(stored().toStdString(), fileBefore.toStdString());
        EXPECT_EQ(inMemory().toStdString(), memoryBefore.toStdString());
        EXPECT_FALSE(HasMessage(Circuit->Messages(), TModelVirCircuit::RenovatedRadiatorText(*Radiator), mkHinweis));
    }

    // The same variant on a pump that serves it is resized: the failure above is the pump's alone.
    Circuit->PumpControlledFrom = 50.0;
    Circuit->PumpControlledTo = 400.0;
    ASSERT_TRUE(Circuit->Save(false));
    Context.RenovationMode = true;
    TCalcDriver driver(Context);
    EXPECT_EQ(driver.CalcBuilding(*Variant), TCalcOutcome::Done);
    EXPECT_NE(stored(), fileBefore);
}


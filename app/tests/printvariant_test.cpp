// Printing a renovation variant of the example house whose calculation fails: a variant as the
// assistant's copy leaves it, with two radiators left without a new state (no kind, no size, no
// output), with a flow temperature its radiators cannot work with, or with pumps too weak for a long
// strand. Every print command, the renovation comparison too, calculates first, prints nothing and
// tells the user why.

#include "RecordedPrints.h"
#include "ProgramTestSupport.h"

#include "PrintFunc.h"
#include "RegisterPrintouts.h"

#include "modPlant.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <functional>
#include <optional>

using namespace programtest;

namespace {

class PrintVariant : public TPrintRecordingFixture {
protected:
    void ExpectEveryPrintCommandSaysWhy(const std::function<void(calc::TModelVirBuilding&)>& breakVariant);

};

// Two radiators of the variant without a new state: the kind and sizes cleared, no output.
void ClearTwoRadiators(calc::TModelVirBuilding& variant)
{
    int cleared = 0;
    for (calc::TModelVirCore* c : variant.Circuits())
        for (calc::TModelVirCore* room : static_cast<calc::TModelVirCircuit*>(c)->Rooms())
            for (calc::TModelVirCore* o : static_cast<calc::TModelVirRoom*>(room)->Radiators()) {
                if (cleared == 2)
                    return;
                auto* r = static_cast<calc::TModelVirRadiator*>(o);
                r->RadiatorType = calc::rtOther;
                r->Gliedanzahl = r->Breite = r->Hoehe = 0;
                r->PlattenArt.clear();
                r->NormLeistung75_65_20 = 0.0;
                r->Leistung = 0.0;
                EXPECT_TRUE(r->Save(false));
                ++cleared;
            }
}

// The variant's plant holds the radiators to 45 degC, which they cannot heat the house with.
void LowFlowTemperature(calc::TModelVirBuilding& variant)
{
    calc::TModelVirPlant* plant = variant.FirstPlant();
    ASSERT_NE(plant, nullptr);
    plant->MaxTemper = 45.0;
    ASSERT_TRUE(plant->Save(false));
}

// Every print command that calculates first, on the variant broken by Break.
void PrintVariant::ExpectEveryPrintCommandSaysWhy(const std::function<void(calc::TModelVirBuilding&)>& breakVariant)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    breakVariant(*variant);
    for (const char* command : {"mbRaum", "FileDruck1", "FileDruck2", "FileDruck3", "FileDruck4", "mbKfWPrint", "FileDruck5",
                                "FileKesselDruck", "FileDruckSanierung"}) {
        SCOPED_TRACE(command);
        // A circuit of the variant selected: every command prints the variant, the plant sheet that circuit.
        ClickNode(Form->TreeFrame()->FindNode(variant->Circuits().First()));
        Dialogs.Requests.clear();
        Printed.clear();
        Run(command);
        QApplication::processEvents();
        EXPECT_TRUE(Printed.isEmpty());
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        const QString told = Dialogs.Requests[0].Msg;
        EXPECT_TRUE(told.startsWith(QStringLiteral("Es wird nichts gedruckt"))) << told.toStdString();
        EXPECT_TRUE(told.contains(variant->Name)) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("\n- "))) << "the calculation's errors: " << told.toStdString();
        EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->tabResults);
    }
    // The tree and the run agree: a circuit in error shows it, and so does its building.
    bool circuitInError = false;
    for (calc::TModelVirCore* c : variant->Circuits()) {
        mainwindow::TTreeNode* node = Form->TreeFrame()->FindNode(c);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->StateIndex(), mainwindow::StateImageIndex(c->State)) << c->Name.toStdString();
        circuitInError = circuitInError || c->State == calc::stError;
        // Its own list says why, as the result page lists it.
        bool ownError = false;
        for (int i = 0; i < c->Messages().Count(); ++i) {
            const calc::TMeldung* m = c->Messages().GetItem(i);
            ownError = ownError || (m->GetKind() == calc::mkFehler && (!m->GetTarget() || m->GetTarget() == c));
        }
        EXPECT_EQ(ownError, c->State == calc::stError) << c->Name.toStdString();
    }
    EXPECT_TRUE(circuitInError);
    EXPECT_EQ(Form->TreeFrame()->FindNode(variant)->StateIndex(), 3) << "the building shows its circuit in error";
}

TEST_F(PrintVariant, PumpsTooWeakForTheStrandPrintNothingAndEveryPrintCommandSaysWhy)
{
    ExpectEveryPrintCommandSaysWhy(WeakPumps);
}

TEST_F(PrintVariant, AControlledPumpTooWeakForTheStrandPrintsNothingAndEveryPrintCommandSaysWhy)
{
    ExpectEveryPrintCommandSaysWhy(WeakControlledPumps);
}

// The house itself with a 300 m strand: its pump is not sized, but its range at the flow ends far
// below the head the strand needs. No report prints its presettings as a result; those that print
// the house say why.
TEST_F(PrintVariant, TheHousesOwnControlledPumpTooWeakForTheStrandPrintsNothing)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    auto* house = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    auto* circuit = house->Circuits().Item<calc::TModelVirCircuit>(0);
    ASSERT_TRUE(circuit->HasPump && circuit->IsPumpControlled);
    circuit->MaxLaenge = 300;
    ASSERT_TRUE(circuit->Save(true));
    int refused = 0;
    for (const char* command : {"mbRaum", "FileDruck1", "FileDruck2", "FileDruck3", "FileDruck4", "mbKfWPrint", "FileDruck5",
                                "FileKesselDruck"}) {
        SCOPED_TRACE(command);
        ClickNode(Form->TreeFrame()->FindNode(circuit));
        Dialogs.Requests.clear();
        Printed.clear();
        Run(command);
        QApplication::processEvents();
        EXPECT_TRUE(Printed.isEmpty());
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        const QString told = Dialogs.Requests[0].Msg;
        if (!told.startsWith(QStringLiteral("Es wird nichts gedruckt")))
            continue; // a report of variants only
        ++refused;
        EXPECT_TRUE(told.contains(QStringLiteral("Der Einstellbereich der geregelten Pumpe reicht nicht aus. Benötigt werden ")))
            << told.toStdString();
    }
    EXPECT_GE(refused, 4);
    EXPECT_EQ(circuit->State, calc::stError);
}

TEST_F(PrintVariant, TwoRadiatorsWithoutANewStatePrintNothingAndEveryPrintCommandSaysWhy)
{
    ExpectEveryPrintCommandSaysWhy(ClearTwoRadiators);
}

TEST_F(PrintVariant, AFlowTemperatureOutOfReachPrintsNothingAndEveryPrintCommandSaysWhy)
{
    ExpectEveryPrintCommandSaysWhy(LowFlowTemperature);
}

} // namespace

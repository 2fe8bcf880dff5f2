// Command walk: "Heizkreis berechnen" on a circuit of the example house, then every node visited.

#include "CommandWalkSupport.h"

using namespace programtest;

namespace {

using CommandWalkCalcOne = TCommandWalk;

// Runs the single-circuit command on a new variant's first circuit, then checks the stored flow
// temperature before the walk adds anything.
TEST_F(CommandWalkCalcOne, AfterCalculatingOneCircuitEveryPageShowsWhatTheFileHolds)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    auto* circuit = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    // Run gets only the command's name, so the circuit must be selected in the tree first.
    ClickNode(Form->TreeFrame()->FindNode(circuit));
    QApplication::processEvents();
    Run("acCalcCircuit");
    QApplication::processEvents();
    // Compares file with memory; a mismatch is reported, yet the walk still runs.
    EXPECT_EQ(Stored(QStringLiteral("select VorlaufTemperatur from Regelgruppe where UUID = ?"), {circuit->GetGuid().ToString()})
                  .toDouble(),
              circuit->VorlaufTemperatur);
    WalkAndAddAfter(QStringLiteral("calculate one circuit"));
}

} // namespace

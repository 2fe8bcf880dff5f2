// Command walk: "Alle Heizkreise berechnen" on the example house, then every node visited.

#include "CommandWalkSupport.h"

using namespace programtest;

namespace {

using CommandWalkCalcAll = TCommandWalk;

// Selects a new variant's building node, runs the command for all circuits and asks each circuit
// for an outcome before the walk.
TEST_F(CommandWalkCalcAll, AfterCalculatingAllCircuitsEveryPageShowsWhatTheFileHolds)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ClickNode(Form->TreeFrame()->FindNode(variant));
    QApplication::processEvents();
    Run("acCalcAll");
    QApplication::processEvents();
    for (calc::TModelVirCore* o : variant->Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
        // No number or state is compared here, and a circuit without an outcome is named while the
        // loop goes on to the others.
        EXPECT_TRUE(circuit->HasCalculationOutcome()) << circuit->Name.toStdString();
    }
    WalkAndAddAfter(QStringLiteral("calculate all circuits"));
}

} // namespace

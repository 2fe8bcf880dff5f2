// Command walk: "Alle Heizkreise berechnen" on the example house, then every node visited.

#include "CommandWalkSupport.h"

#include "CalcSql.h"

#include <QSqlQuery>

using namespace programtest;

namespace {

using CommandWalkCalcAll = TCommandWalk;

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
        EXPECT_TRUE(circuit->HasCalculationOutcome()) << circuit->Name.toStdString();
    }
    WalkAndAddAfter(QStringLiteral("calculate all circuits"));
}

TEST_F(CommandWalkCalcAll, AfterARunWhosePumpsFallShortEveryIconStaysAWarning)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    // Controlled pumps without a curve of their own: no head at the circuits' flow.
    for (calc::TModelVirCore* o : variant->Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
        circuit->HasPump = true;
        circuit->IsPumpControlled = true;
        ASSERT_TRUE(circuit->Save(false));
        QSqlQuery q(calc::CurrentProject()->Database());
        q.prepare(QStringLiteral("delete from Kennlinien where CircuitUUID = ?"));
        q.addBindValue(calc::SqlGuid(circuit->GetGuid()));
        ASSERT_TRUE(q.exec());
    }
    ClickNode(Form->TreeFrame()->FindNode(variant));
    QApplication::processEvents();
    Form->CalcError = false;
    Run("acCalcAll");
    QApplication::processEvents();
    EXPECT_FALSE(Form->CalcError) << "a warning does not stop the run";
    for (calc::TModelVirCore* o : variant->Circuits())
        EXPECT_EQ(static_cast<calc::TModelVirCircuit*>(o)->CalculationState(), calc::stWarning) << o->Name.toStdString();
    WalkAfter(QStringLiteral("calculate all circuits, pumps without a curve"));
}

} // namespace

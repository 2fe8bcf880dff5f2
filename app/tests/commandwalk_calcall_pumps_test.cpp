// Command walk: "Alle Heizkreise berechnen" on the example house whose controlled pumps have no
// curve of their own, then every node visited.

#include "CommandWalkSupport.h"

#include "CalcSql.h"

#include <QSqlQuery>

using namespace programtest;

namespace {

using CommandWalkCalcAllPumps = TCommandWalk;

TEST_F(CommandWalkCalcAllPumps, AfterARunWhosePumpsFallShortEveryIconStaysAnError)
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
    EXPECT_TRUE(Form->CalcError) << "a pump that cannot serve its circuit fails the run";
    for (calc::TModelVirCore* o : variant->Circuits())
        EXPECT_EQ(static_cast<calc::TModelVirCircuit*>(o)->CalculationState(), calc::stError) << o->Name.toStdString();
    WalkAfter(QStringLiteral("calculate all circuits, pumps without a curve"));
}

} // namespace

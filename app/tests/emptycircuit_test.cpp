// A circuit without rooms never looks calculated: "Neuer Heizkreis" makes it waiting for its first
// calculation (its icon and tip say so), and the calculation its result tab starts ends in its error
// (no radiator to size it by), told on every result page, with no temperatures, pump data or sums.

#include "CommandWalkSupport.h"

#include "vResult.h"

#include "modBuilding.h"
#include "modVirCircuit.h"

#include <QTextBrowser>

using namespace programtest;

namespace {

class EmptyCircuit : public TCommandWalk {
protected:
    // "Neuer Heizkreis" in a variant of the example house, its strand length then given (0: as
    // made), shown before and after the calculation its result tab starts. tip: the text its tip
    // tells after the calculation; told: the message its pages list.
    void Check(int strandLength, const char* before, int tip, int told)
    {
        const QString notCurrent = QStringLiteral("Neuberechnung erforderlich");
        const QString tipText = environment::GetText(tip);
        const QString toldText = environment::GetText(told);
        ASSERT_FALSE(tipText.isEmpty() || toldText.isEmpty());
        OpenShipped(QStringLiteral("Beispielhaus.virelto"));
        calc::TModelVirBuilding* variant = MakeVariant();
        ASSERT_NE(variant, nullptr);
        ClickNode(Form->TreeFrame()->FindNode(variant));
        Run("acRegelgruppeEinfuegen");
        QApplication::processEvents();
        ASSERT_EQ(variant->Circuits().Count(), 2);
        auto* circuit = variant->Circuits().Item<calc::TModelVirCircuit>(1);
        ASSERT_EQ(circuit->Rooms().Count(), 0);
        if (strandLength > 0) {
            circuit->MaxLaenge = strandLength;
            ASSERT_TRUE(circuit->Save(true));
        }
        mainwindow::TTreeNode* node = Form->TreeFrame()->FindNode(circuit);
        ASSERT_NE(node, nullptr);
        Form->TreeFrame()->CheckNodeState(circuit, node);

        // Before "Berechnen": not calculated, and said so.
        EXPECT_NE(node->StateIndex(), mainwindow::StateImageIndex(calc::stOk));
        const QString hint = Form->TreeFrame()->HintText(node);
        EXPECT_TRUE(hint.startsWith(QString::fromUtf8(before))) << hint.toStdString();
        EXPECT_TRUE(hint.contains(notCurrent)) << hint.toStdString();

        // The result tab calculates it: an error, told on each of its pages, and no result shown.
        const QString valves = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
        EXPECT_EQ(node->StateIndex(), mainwindow::StateImageIndex(calc::stError));
        EXPECT_TRUE(circuit->ResultFailed());
        EXPECT_TRUE(Form->TreeFrame()->HintText(node).contains(tipText)) << Form->TreeFrame()->HintText(node).toStdString();
        for (const QString& page : {valves, ResultPage(*circuit, &results::TFrmResult::htmlHeizLast),
                                    ResultPage(*circuit, &results::TFrmResult::HTMLRaum)}) {
            EXPECT_TRUE(page.contains(toldText)) << page.toStdString();
            for (int text : {5823, 5743, 5822, 369}) // temperatures, pump, no pump, system data
                EXPECT_FALSE(page.contains(environment::GetText(text))) << text << "\n" << page.toStdString();
        }
        // The building's pages count it as failed: its messages, and no building sums.
        const QString building = ResultPage(*variant, &results::TFrmResult::htmlVentile);
        EXPECT_TRUE(building.contains(toldText)) << building.toStdString();
        EXPECT_FALSE(building.contains(environment::GetText(5809))) << building.toStdString();
    }
};

// As made it has no strand length: an error from the start, which its calculation tells.
TEST_F(EmptyCircuit, ANewCircuitAsMadeIsToldItsStrandLengthBeforeAndAfterACalculation)
{
    Check(0, "Fehler:", 5661, 5662);
}

// With its strand length it waits for its calculation, which finds no radiator to size it by.
TEST_F(EmptyCircuit, ANewCircuitWithItsStrandLengthIsToldItHasNoRadiatorByItsCalculation)
{
    Check(30, "Warnung:", 5679, 5679);
}

} // namespace

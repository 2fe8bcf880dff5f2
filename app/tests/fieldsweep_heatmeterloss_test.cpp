// The heat meters' pressure loss "once for all meters" on the circuit page, which takes a number only
// after the circuit was calculated: the user chooses the mode, calculates the circuit by the
// window's command and then types, swept as a hurried user types (see FieldSweep.h).

#include "FieldSweep.h"

#include "modVirCircuit.h"
#include "vHeizkreis.h"

#include <QRadioButton>

using namespace programtest;

namespace {

class FieldSweepHeatMeterLoss : public TFieldSweep {};

TEST_F(FieldSweepHeatMeterLoss, ThePressureLossOnceForAllMetersAfterTheCalculation)
{
    File = CopyOfShipped(QStringLiteral("Beispielhaus.virelto"));
    FWhich = [](const QString&) { return true; };
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->OpenProject(File);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    QTreeWidgetItem* circuitNode = nullptr;
    for (QTreeWidgetItem* node : Nodes())
        if (!circuitNode && dynamic_cast<calc::TModelVirCircuit*>(mainwindow::TreeNodeObject(node).Model))
            circuitNode = node;
    ASSERT_NE(circuitNode, nullptr);
    ClickNode(circuitNode);
    QApplication::processEvents();
    auto* page = Form->MainPageControl()->ActivePage()->findChild<views_circuit::TfrHeizKreis*>();
    ASSERT_NE(page, nullptr);
    ClickTab(page->pcHeizkreis->tabBar(), page->pcHeizkreis->indexOf(page->TabSheet3));
    // The pressure loss once for all meters, then the circuit calculated.
    auto* once = page->findChild<QRadioButton*>(QStringLiteral("rbEinmal"));
    ASSERT_NE(once, nullptr);
    QTest::mouseClick(once, Qt::LeftButton, {}, QPoint(6, 6));
    QApplication::processEvents();
    ASSERT_TRUE(once->isChecked());
    Run("acCalcCircuit");
    QApplication::processEvents();
    auto* loss = page->findChild<QLineEdit*>(QStringLiteral("nedZusDrVerl"));
    ASSERT_NE(loss, nullptr);
    ASSERT_TRUE(loss->isVisible() && loss->isEnabled() && !loss->isReadOnly()) << "the calculated circuit's pressure loss takes no input";
    Dialogs.Requests.clear();
    SweepPage(page, QStringLiteral("frHeizKreis/Sondereinbauten/einmal, berechnet"));
    Finish();
    EXPECT_TRUE(Reach.join(QLatin1Char('\n')).contains(QLatin1String("nedZusDrVerl"))) << "nedZusDrVerl was not reached";
}

} // namespace

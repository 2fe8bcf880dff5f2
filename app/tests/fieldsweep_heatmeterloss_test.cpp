// The heat meters' pressure loss "once for all meters" on the circuit page, which takes a number only
// after the circuit was calculated. Only a renovation variant's circuits are calculated: on a variant
// of the example house (made as the assistant makes it) the user chooses the mode, calculates the
// circuit by the window's command and then types, swept as a hurried user types (see FieldSweep.h).

#include "FieldSweep.h"

#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "vHeizkreis.h"

#include <QRadioButton>

using namespace programtest;

namespace {

class FieldSweepHeatMeterLoss : public TFieldSweep {};

TEST_F(FieldSweepHeatMeterLoss, ThePressureLossOnceForAllMetersAfterTheCalculation)
{
    ASSERT_NO_FATAL_FAILURE(OpenExampleHouse());
    // A variant of the first building with its presets, as the assistant makes it.
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ASSERT_GT(variant->Circuits().Count(), 0);
    QTreeWidgetItem* circuitNode = Form->TreeFrame()->FindNode(variant->Circuits().Item<calc::TModelVirCircuit>(0));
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
    // The window shows the results; back to the circuit's fittings.
    QTabBar* tabs = Form->MainPageControl()->TabBar();
    ClickTab(tabs, Form->MainPageControl()->TabIndexOf(Form->tabHeizKreis));
    ClickTab(page->pcHeizkreis->tabBar(), page->pcHeizkreis->indexOf(page->TabSheet3));
    auto* loss = page->findChild<QLineEdit*>(QStringLiteral("nedZusDrVerl"));
    ASSERT_NE(loss, nullptr);
    ASSERT_TRUE(loss->isVisible() && loss->isEnabled() && !loss->isReadOnly()) << "the calculated circuit's pressure loss takes no input (flow "
        << variant->Circuits().Item<calc::TModelVirCircuit>(0)->Volumenstrom << ")";
    Dialogs.Requests.clear();
    SweepPage(page, QStringLiteral("frHeizKreis/Sondereinbauten/einmal, berechnet"));
    Finish();
    ExpectReached({"nedZusDrVerl"});
}

} // namespace

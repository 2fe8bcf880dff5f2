// Ctrl+Tab and Ctrl+Shift+Tab in the grids of a renovation variant of the example house: the
// assistant's pages (its room and radiator table among them), and the variant's building page with
// the heat-pump grid, which "Fertig" ends the assistant with. Prints what it reached.

#include "KeySweepSupport.h"

#include <QPushButton>

using namespace programtest;

namespace {

class KeySweepVariant : public TKeySweepFixture {
protected:
    void SetUp() override
    {
        TKeySweepFixture::SetUp();
        // A question of the assistant is answered as the user mostly does.
        CloseDialogsThatOpen([](QWidget*) {});
    }
};

TEST_F(KeySweepVariant, TheAssistantsPagesAndTheVariantsHeatPumpGrid)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = StartAssistantOnVariant();
    ASSERT_NE(variant, nullptr) << "the assistant did not start on a variant";
    SweepPage(Form->TabSan, QStringLiteral("Sanierung"));

    // "Fertig" ends the assistant with the variant's building page, which shows its heat pump.
    Form->SetActiveTab(Form->tabGebDaten);
    Form->ShowInPage(mainwindow::TPageSlot::Building, mainwindow::TNodeObject{variant, nullptr});
    QApplication::processEvents();
    auto* heatPump = Form->tabGebDaten->findChild<QWidget*>(QStringLiteral("tabWP"));
    ASSERT_NE(heatPump, nullptr);
    SweepPage(Form->MainPageControl()->ActivePage(), QStringLiteral("Variante, Gebäude"));
    ExpectLeftAndReached({QStringLiteral("cGRaumTabelle"), QStringLiteral("vgPump")});
}

} // namespace

namespace {

// Started from the tree by its command, the assistant stands in the window's place and takes the
// focus: no key goes to the hidden page behind it.
TEST_F(KeySweepVariant, TheAssistantStartedByKeyTakesTheFocus)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_GT(project->Buildings.Count(), 0);
    Form->TreeFrame()->SelectObject(project->Buildings.Item<calc::TModelVirBuilding>(0));
    Tree()->setFocus(Qt::TabFocusReason);
    QAction* assistant = Form->Command(QStringLiteral("acSanierung"));
    ASSERT_NE(assistant, nullptr);
    assistant->trigger();
    // The building is calculated from the event loop first.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->IsAssistPanelShown(); }, 20000)) << "the assistant did not open";
    QApplication::processEvents();
    QWidget* focus = Focused();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->isVisible() && !Tree()->isAncestorOf(focus) && focus != Tree())
        << "the focus is on " << (focus->objectName() + QLatin1Char(' ') + focus->metaObject()->className()).toStdString()
        << (focus->isVisible() ? "" : " (hidden)");
}

} // namespace

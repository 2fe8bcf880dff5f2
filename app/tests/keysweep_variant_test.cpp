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

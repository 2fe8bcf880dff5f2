// The number fields of the renovation assistant's pages after the insulation page (the heat pump
// with the target flow temperature, the pump, the generator, the radiators with their sizes and
// spread, the radiator table), each page reached by "Weiter" as a user steps through them on the
// example house, swept as a hurried user types (see FieldSweep.h).

#include "FieldSweep.h"

#include "RenovationPages.h"
#include "vSanierungAssistent.h"

#include <QPushButton>

using namespace programtest;

namespace {

class FieldSweepAssistant : public TFieldSweep {};

TEST_F(FieldSweepAssistant, EveryPageAfterTheInsulation)
{
    File = CopyOfShipped(QStringLiteral("Beispielhaus.virelto"));
    FWhich = [](const QString&) { return true; };
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->OpenProject(File);
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_NE(project, nullptr);
    ClickNode(Form->TreeFrame()->FindNode(project->Buildings.Item<calc::TModelVirBuilding>(0)));
    Run("acSanierung");
    QApplication::processEvents();
    renovation::TFrSanierAssist* assistant = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
    ASSERT_NE(assistant, nullptr);
    // The tests' catalogue holds no heat pump to choose; the choice is taken as made.
    assistant->HeatPumpChosen = true;
    for (QWidget* page : {assistant->TabWE, assistant->tabUP, assistant->tabKessel, assistant->tabHK, assistant->tabHKUe}) {
        for (int guard = 0; guard < 6 && assistant->PageContrSan->currentWidget() != page; ++guard) {
            QTest::mouseClick(assistant->btnNextPage, Qt::LeftButton);
            QApplication::processEvents();
        }
        ASSERT_EQ(assistant->PageContrSan->currentWidget(), page) << page->objectName().toStdString() << " not reached";
        Dialogs.Requests.clear();
        SweepPage(page, QStringLiteral("FrSanierAssist/") + page->objectName());
        Reach << QStringLiteral("FrSanierAssist/") + page->objectName() + QStringLiteral(": visited");
    }
    Finish();
    const QString reach = Reach.join(QLatin1Char('\n'));
    // The spread's field (nedSpreizung) is never shown: the page hides it with its box.
    for (const char* field : {"cbNedAuswahl", "CmBHoehe", "cmbLaenge"})
        EXPECT_TRUE(reach.contains(QLatin1String(field))) << field << " was not reached";
}

} // namespace

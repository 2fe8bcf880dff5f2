// A calculation that fails shows its messages and no numbers of a state never reached: the result
// pages of the circuit list why, the valve page shows no flow and return temperature, and the
// circuit's node keeps its error icon when it is clicked and the result tab is opened again.

#include "ProgramTestSupport.h"

#include "PageControl.h"
#include "Pictures.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"

#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>

using namespace programtest;

namespace {

class FailedCalculation : public TProgramFixture {
protected:
    QString ValvePage() const
    {
        auto* browser = Form->findChild<QTextBrowser*>(QStringLiteral("htmlVentile"));
        EXPECT_NE(browser, nullptr);
        // Its sub-page is opened as a user clicks it.
        for (QTabWidget* tabs : Form->findChildren<QTabWidget*>())
            for (int i = 0; browser && i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(browser) && tabs->isVisible())
                    ClickTab(tabs->tabBar(), i);
        if (!browser)
            return QString();
        EXPECT_TRUE(QTest::qWaitFor([browser] { return !browser->toPlainText().trimmed().isEmpty(); }, 2000)) << "the valve page stayed empty";
        return browser->toPlainText();
    }
};

TEST_F(FailedCalculation, TheValvePageListsTheMessagesAndNoTemperaturesAndTheIconStaysAnError)
{
    // One circuit whose radiators need about 67 degC from a plant that gives 50 degC at most.
    const QString file = Temp.filePath(QStringLiteral("Projekte/Zu kalt.virelto"));
    ASSERT_TRUE(calc::CreateProjectFile(file));
    ASSERT_TRUE(maintest::WriteCalculableVariant(1, 50.0));
    calc::SetCurrentProject(nullptr);
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    auto* circuit = calc::CurrentProject()->Circuits.Item<calc::TModelVirCircuit>(0);
    auto* node = Form->TreeFrame()->FindNode(circuit);
    ASSERT_NE(node, nullptr);
    ClickNode(node);
    Run("acCalcCircuit");
    ASSERT_EQ(circuit->State, calc::stError);
    // What the run found is told by the radiator that needs more than the plant gives.
    calc::TModelVirRadiator* radiator = circuit->FirstRadiator();
    ASSERT_NE(radiator, nullptr);
    ASSERT_GT(radiator->Messages().Count(), 0);
    const QString message = radiator->Messages().GetItem(0)->GetText();
    const QString temperatures = environment::GetText(5823);
    ASSERT_FALSE(temperatures.isEmpty());

    for (const char* visit : {"after the command", "after a click on the node and the result tab"}) {
        SCOPED_TRACE(visit);
        EXPECT_EQ(node->StateIndex(), 3);
        const QString valves = ValvePage();
        EXPECT_TRUE(valves.contains(QTextDocumentFragment::fromHtml(message).toPlainText().left(30))) << valves.toStdString();
        EXPECT_FALSE(valves.contains(temperatures)) << valves.toStdString();
        ClickNode(node);
        QApplication::processEvents();
        ClickTab(Form->MainPageControl()->TabBar(), Form->MainPageControl()->TabIndexOf(Form->tabResults));
    }
    testsupport::SavePicture(*Form, QStringLiteral("failed_calculation"));
}

// The file keeps the building marked for a new calculation and the circuit's failed outcome, so
// that the project opened again never counts the failed run as its result and shows it as it was
// left: failed, not calculated.
TEST_F(FailedCalculation, AReopenedProjectShowsTheBuildingOfAFailedRunAsItWasLeft)
{
    const QString file = Temp.filePath(QStringLiteral("Projekte/Wieder offen.virelto"));
    ASSERT_TRUE(calc::CreateProjectFile(file));
    ASSERT_TRUE(maintest::WriteCalculableVariant(1, 50.0));
    calc::SetCurrentProject(nullptr);
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    ClickNode(Form->TreeFrame()->FindNode(building));
    Run("acCalcAll");
    ASSERT_EQ(calc::CurrentProject()->Circuits.Item<calc::TModelVirCircuit>(0)->State, calc::stError);
    EXPECT_EQ(building->RecalcNeeded(), 0) << "in the window, the run's outcome stands";
    const int closedIcon = Form->TreeFrame()->FindNode(building)->StateIndex();
    EXPECT_EQ(closedIcon, mainwindow::StateImageIndex(calc::stError));

    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    EXPECT_NE(building->RecalcNeeded(), 0);
    mainwindow::TTreeNode* node = Form->TreeFrame()->FindNode(building);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->StateIndex(), closedIcon) << "the building shows the failed run it showed when it was closed";

    // Calculated again after the plant was mended, the building counts as calculated, also in the file.
    calc::TModelVirPlant* plant = building->FirstPlant();
    ASSERT_NE(plant, nullptr);
    plant->MaxTemper = 90.0;
    ASSERT_TRUE(plant->Save(true));
    ClickNode(Form->TreeFrame()->FindNode(building));
    Run("acCalcAll");
    ASSERT_NE(calc::CurrentProject()->Circuits.Item<calc::TModelVirCircuit>(0)->State, calc::stError);
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0)->RecalcNeeded(), 0);
}

} // namespace

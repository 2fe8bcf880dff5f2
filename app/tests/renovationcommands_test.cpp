// The window's renovation commands: the building renovation of an ordinary building opens the
// assistant panel and Exit brings the work area back; the plant renovation of a variant opens its
// presets on the renovation tab.

#include "../../mainwindow/tests/MainTestSupport.h"

#include "RegisterRenovation.h"
#include "RenovationPages.h"
#include "vSanierungAssistent.h"
#include "PumpSelect.h"
#include "RestoreOnExit.h"

#include "CalcEnvironment.h"
#include "PageControl.h"
#include "modSanierung.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

using maintest::TMainFixture;

namespace {

class RenovationCommands : public TMainFixture
{
protected:
    void StartWithProject()
    {
        const QString file = MakeProjectFile(QStringLiteral("Sanierung"), {{1, 1}});
        app::RegisterRenovation();
        StartForm();
        app::BindRenovationCommands(*Form);
        Form->OpenProject(file);
        ASSERT_TRUE(calc::CurrentProject());
    }


    renovation::TFrSanierAssist* Assistant(mainwindow::TPageSlot slot) { return renovation::AssistantOf(*Form, slot); }

    /// A variant of the open project's first building with its presets, stored.
    calc::TModelVirBuilding* AddVariant(calc::TModelVirSanierung** madePresets = nullptr)
    {
        calc::TModelVirProject* project = calc::CurrentProject();
        auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
        auto* presets = new calc::TModelVirSanierung(project);
        calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(original);
        if (!variant)
            return nullptr;
        presets->AddToBuilding();
        EXPECT_TRUE(presets->Insert());
        if (madePresets)
            *madePresets = presets;
        return variant;
    }
};

TEST_F(RenovationCommands, BuildingRenovationOfAnOrdinaryBuildingUsesTheAssistantPanel)
{
    StartWithProject();
    ASSERT_NE(Assistant(mainwindow::TPageSlot::Assist), nullptr);
    ASSERT_NE(Assistant(mainwindow::TPageSlot::Renovation), nullptr);
    // The window hides the command in this edition; shown, it runs as the tree's item runs it.
    Form->Command(QStringLiteral("acDaemmung"))->setVisible(true);
    Run("acDaemmung");
    EXPECT_TRUE(Form->IsAssistPanelShown());
    EXPECT_FALSE(Form->IsWorkAreaShown());
    renovation::TFrSanierAssist* panel = Assistant(mainwindow::TPageSlot::Assist);
    EXPECT_EQ(panel->Mode(), 4);
    EXPECT_TRUE(panel->cbDaemmungKopie->isVisible());
    EXPECT_EQ(panel->PageContrSan->currentWidget(), panel->tabDaem);

    QTest::mouseClick(panel->btnExit, Qt::LeftButton);
    EXPECT_FALSE(Form->IsAssistPanelShown());
    EXPECT_TRUE(Form->IsWorkAreaShown());
    EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->tabAntragsteller);
    EXPECT_EQ(calc::CurrentProject()->Buildings.Count(), 1); // nothing made by a cancelled run
}

// "Abbrechen" leaves the assistant for the page of the node that is selected, as the tree shows it.
TEST_F(RenovationCommands, CancellingTheAssistantShowsTheSelectedNodesPage)
{
    StartWithProject();
    Form->Command(QStringLiteral("acDaemmung"))->setVisible(true);
    calc::TModelVirProject* project = calc::CurrentProject();
    calc::TModelVirCore* const selections[] = {project, project->Buildings.First(),
                                               project->Buildings.Item<calc::TModelVirBuilding>(0)->Circuits().First()};
    for (calc::TModelVirCore* object : selections) {
        SCOPED_TRACE(object->Name.toStdString());
        mainwindow::TTreeNode* node = Form->TreeFrame()->FindNode(object);
        ASSERT_NE(node, nullptr);
        Form->TreeFrame()->SelectObject(object);
        QApplication::processEvents();
        mainwindow::TTabSheet* own = Form->MainPageControl()->ActivePage();
        Run("acDaemmung");
        ASSERT_TRUE(Form->IsAssistPanelShown());
        QTest::mouseClick(Assistant(mainwindow::TPageSlot::Assist)->btnExit, Qt::LeftButton);
        ASSERT_TRUE(Form->IsWorkAreaShown());
        EXPECT_EQ(Form->TreeFrame()->Selected(), node);
        EXPECT_EQ(Form->MainPageControl()->ActivePage(), own);
        EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->TabOfObject(mainwindow::TreeNodeObject(node)));
    }
}

TEST_F(RenovationCommands, ThePumpPagesChoiceIsTheCircuitViewsPumpChoice)
{
    StartWithProject();
    int asked = 0;
    const testsupport::TRestoreOnExit restore([] { views_circuit::SetPumpPrompt(nullptr); });
    views_circuit::SetPumpPrompt([&asked](const views_circuit::TPumpList&) {
        ++asked;
        return static_cast<catalog::TModelCatalogPumpDimension*>(nullptr);
    });
    renovation::TFrSanierAssist* panel = Assistant(mainwindow::TPageSlot::Assist);
    ASSERT_NE(panel, nullptr);
    panel->btnUPselect->click();
    EXPECT_EQ(asked, 1);
}

TEST_F(RenovationCommands, PlantRenovationOfAVariantOpensItsPresetsOnTheRenovationTab)
{
    StartWithProject();
    calc::TModelVirProject* project = calc::CurrentProject();
    calc::TModelVirSanierung* presets = nullptr;
    calc::TModelVirBuilding* variant = AddVariant(&presets);
    ASSERT_NE(variant, nullptr);
    Form->TreeFrame()->BuildTree(project);
    Form->TreeFrame()->SelectObject(variant);

    Run("acSanierung");
    EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->TabSan);
    EXPECT_FALSE(Form->btnNext->isVisible());
    renovation::TFrSanierAssist* tab = Assistant(mainwindow::TPageSlot::Renovation);
    EXPECT_EQ(tab->Mode(), 3);
    EXPECT_EQ(tab->Presets(), presets);
    EXPECT_EQ(tab->Presets()->Building, variant);
    EXPECT_EQ(Assistant(mainwindow::TPageSlot::Assist)->Mode(), 0); // the panel's assistant stays idle
}

// The variant's classification runs from the event loop: a command that starts before it is done
// (a printout or a calculation reads what it gives the radiators) finds it finished.
TEST_F(RenovationCommands, ACommandStartingFindsTheVariantsClassificationFinished)
{
    StartWithProject();
    calc::TModelVirBuilding* variant = AddVariant();
    ASSERT_NE(variant, nullptr);
    renovation::TFrSanierAssist* tab = Assistant(mainwindow::TPageSlot::Renovation);
    ASSERT_NE(tab, nullptr);
    tab->Start(1, variant);
    ASSERT_TRUE(tab->ChartPending());
    // Looked at as the command starts: the events it lets through later may start the assistant anew.
    bool finishedAtStart = false;
    QObject::connect(Form.get(), &mainwindow::TVireltoMainForm::BusyStarting, tab,
                     [&finishedAtStart, tab] { finishedAtStart = !tab->ChartPending(); });
    calc::ICalcProgress* progress = calc::CalcProgress();
    ASSERT_NE(progress, nullptr);
    progress->ShowProgress(QStringLiteral("Berechnung"));
    EXPECT_TRUE(Form->IsBusy());
    EXPECT_TRUE(finishedAtStart);
    progress->HideProgress();
    EXPECT_FALSE(Form->IsBusy());
}

TEST_F(RenovationCommands, TheAssistantSaysWhyItDoesNotStartWithoutABuildingWithACircuit)
{
    // A project without a building, and one whose building has no circuit yet.
    const QString empty = Temp.filePath(QStringLiteral("Projekte/Leer.virelto"));
    ASSERT_TRUE(calc::CreateProjectFile(empty));
    calc::SetCurrentProject(nullptr);
    const QString withoutCircuit = MakeProjectFile(QStringLiteral("OhneHeizkreis"), {});
    app::RegisterRenovation();
    StartForm();
    app::BindRenovationCommands(*Form);
    for (const QString& file : {empty, withoutCircuit}) {
        Form->OpenProject(file);
        ASSERT_TRUE(calc::CurrentProject()) << file.toStdString();
        Dialogs.Requests.clear();
        Run("acSanierung");
        ASSERT_EQ(Dialogs.Requests.size(), 1) << file.toStdString();
        EXPECT_EQ(Dialogs.Requests[0].Msg, environment::GetText(9500));
        EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Der Sanierungsassistent braucht ein Gebäude")));
        EXPECT_FALSE(Form->IsAssistPanelShown());
        EXPECT_EQ(Assistant(mainwindow::TPageSlot::Assist)->Mode(), 0);
    }
}

} // namespace

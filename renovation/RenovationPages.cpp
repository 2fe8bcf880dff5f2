/*
 * Puts the renovation assistant's frame into the main window, once as a tab page and once as a
 * panel. Each page owns a host object through which the frame reaches the main form: tool bar,
 * tabs, tree, calculation and dialogs. In the other direction the page starts the frame for the
 * current building when the tree selection changes or the tab comes to the front, provided the
 * building is a renovation alternative. RegisterRenovationPages has to run before the main form
 * asks for either page.
 */
#include "RenovationPages.h"

#include "vSanierungAssistent.h"

#include "CalcCommands.h"
#include "Main.h"
#include "PageControl.h"
#include "UFlowControll.h"
#include "fraTreeView.h"
#include "frmMeldungI18N.h"
#include "modBuilding.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace renovation {

namespace {

// A circuit answers with its building and a building with itself. Anything else gives nullptr,
// which ShowWorkArea treats as not belonging to the variant.
const calc::TModelVirBuilding* OwnerBuilding(const calc::TModelVirCore& object)
{
    if (const auto* circuit = dynamic_cast<const calc::TModelVirCircuit*>(&object))
        return circuit->Building;
    return dynamic_cast<const calc::TModelVirBuilding*>(&object);
}

} // namespace

// Holds a reference to the page's frame pointer rather than the pointer's value, because the host
// is built before the frame. Methods that use the frame therefore test it first.
class TSanierAssistPage::THost : public IAssistHost {
public:
    THost(mainwindow::TVireltoMainForm& form, TFrSanierAssist*& frame) : FForm(form), FFrame(frame) {}

    bool ManualHeatLoad() const override { return FForm.ManualHeatLoad; }
    void EnableToolBar(bool enabled) override { FForm.EnableToolBar(enabled); }
    void ShowWorkArea(bool resultTab) override
    {
        FForm.ShowWorkArea();
        // If the form has no results tab, a request for it falls through to the selected node's
        // page below.
        if (resultTab && FForm.tabResults) {
            // The result in front is the selected node's, as after a calculation command: the
            // variant's own where the tree marks nothing of it (the tree then marks the variant).
            calc::TModelVirBuilding* variant = FFrame && FFrame->Presets() ? FFrame->Presets()->Building : nullptr;
            mainwindow::TTFraTreeView1* tree = FForm.TreeFrame();
            calc::TModelVirCore* shown = nullptr;
            if (mainwindow::TTreeNode* selected = tree ? tree->Selected() : nullptr)
                shown = mainwindow::ResultObjectOfSelection(selected->Object(), mainwindow::TreeNodeObject(selected->parent()).Model);
            // A selection in another building, or one without a result, gives way to the variant,
            // and the tree follows. Without a variant the selection's own result stays.
            if (!shown || (variant && OwnerBuilding(*shown) != variant)) {
                shown = variant;
                if (tree && variant)
                    tree->SelectObject(variant);
            }
            FForm.tabResults->SetTabVisible(true);
            mainwindow::ICalcCommandHost& results = FForm.CalcCommandHost();
            if (shown)
                results.ShowCalcResult(shown);
            // Comes last, so that the tab is already visible and filled when it moves to the
            // front; with nothing to show it is still activated.
            results.ActivateResultTab();
        } else if (mainwindow::TTreeNode* selected = FForm.TreeFrame() ? FForm.TreeFrame()->Selected() : nullptr) {
            // Back where the user started it: the selected node's page.
            FForm.TreeSelectionChanged(selected);
        } else if (FForm.tabAntragsteller) {
            // Last resort when no node is selected.
            FForm.SetActiveTab(FForm.tabAntragsteller);
        }
    }
    void UpdateNavButtons() override { FForm.UpdateNavButtons(); }
    void ShowRenovationTab() override
    {
        if (!FForm.TabSan)
            return;
        FForm.TabSan->SetTabVisible(true);
        FForm.SetActiveTab(FForm.TabSan);
    }
    void CalcAll(std::function<void()> then) override { FForm.acCalcAllExecute(std::move(then)); }
    calc::TModelVirCore* TreeSelection() const override
    {
        mainwindow::TTreeNode* node = FForm.TreeFrame() ? FForm.TreeFrame()->Selected() : nullptr;
        // Null both without a selection and for a node that carries no model object.
        return node ? node->Model : nullptr;
    }
    calc::TModelVirBuilding* CurrentBuilding() const override { return mainwindow::CurrentBuilding(); }
    bool DeleteBuilding(calc::TModelVirBuilding* building) override
    {
        // Read before the deletion, because the building may be freed afterwards.
        calc::TModelVirProject* project = building->Project;
        if (mainwindow::TTFraTreeView1* tree = FForm.TreeFrame())
            if (mainwindow::TTreeNode* node = tree->FindNode(building))
                tree->DeleteBuildingOfNode(node);
        // Only compared: a deleted building is freed.
        return !project || project->Buildings.IndexOf(building) < 0;
    }
    // Borrows the deletion dialog for any question; the further answer it returns by reference is
    // not needed.
    bool Confirm(const QString& question) override
    {
        bool unused = false;
        return environment::ConfirmDeletion(question, QString(), QString(), unused);
    }
    void ShowMessage(const QString& caption, const QString& message) override
    {
        environment::ShowMessageDialog(message, caption, QStringLiteral("MB_OK"));
    }
    bool Busy() const override { return FForm.IsBusy(); }
    void PageControlChanged() override
    {
        if (FForm.FlowController() && FFrame)
            FForm.FlowController()->PageControlChanged(FFrame->PageContrSan);
    }

private:
    mainwindow::TVireltoMainForm& FForm;
    TFrSanierAssist*& FFrame;
};

TSanierAssistPage::TSanierAssistPage(mainwindow::TVireltoMainForm& form, bool tabInstance)
    : FForm(form), FTabInstance(tabInstance)
{
    // The host has to come first, since the frame takes it by reference; it sees the frame as soon
    // as FFrame is assigned.
    FHost = std::make_unique<THost>(form, FFrame);
    FFrame = new TFrSanierAssist(*FHost);
    FFrame->setObjectName(tabInstance ? QStringLiteral("FrSanierAssistTab") : QStringLiteral("FrSanierAssistPanel"));
    FFrame->Initialize();
    // A command may read what the variant's classification gives its radiators (a printout, a
    // calculation): a classification still in steps is finished before it starts.
    QObject::connect(&form, &mainwindow::TVireltoMainForm::BusyStarting, FFrame, [frame = FFrame] { frame->FinishChart(); });
    FWidget = FFrame;
}

// Defaulted here, where THost is a complete type, which deleting it requires.
TSanierAssistPage::~TSanierAssistPage() = default;

QWidget* TSanierAssistPage::Widget()
{
    return FWidget;
}

void TSanierAssistPage::ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore* /*parent*/)
{
    // Tested before the tab check, so that both the panel and a tab in the background let go of
    // their building.
    if (object.IsNull()) {
        FFrame->Detach();
        return;
    }
    // A tab in the background ignores the selection; TabActivated catches up when it comes to the
    // front. The panel does not follow the tree at all.
    if (!FTabInstance || FForm.MainPageControl()->ActivePage() != FForm.TabSan)
        return;
    // Presets asked for (a result link): their assistant edits the tree's building's presets.
    if (object.As<calc::TModelVirSanierung>()) {
        // Returns even when the building is no alternative, so that presets never fall through to
        // the ordinary start below.
        if (calc::TModelVirBuilding* building = mainwindow::CurrentBuilding(); building && building->Sanierungsalternative)
            FFrame->Start(3, building);
        return;
    }
    if (auto* building = dynamic_cast<calc::TModelVirBuilding*>(mainwindow::CurrentBuilding()))
        if (building->Sanierungsalternative)
            FFrame->Start(1, building);
}

void TSanierAssistPage::TabActivated()
{
    if (!FTabInstance)
        return;
    // Asks for the current building afresh, since selections made while the tab was in the
    // background were not followed.
    calc::TModelVirBuilding* building = mainwindow::CurrentBuilding();
    if (building && building->Sanierungsalternative)
        FFrame->Start(1, building);
}

QList<QWidget*> TSanierAssistPage::BottomRowButtons()
{
    return {FFrame->btnPrevPage, FFrame->btnNextPage, FFrame->btnApply, FFrame->btnExit};
}

// Both slots get the same class; only the flag differs, and it decides whether the page follows
// the tree. The pages themselves are made when the factories are called.
void RegisterRenovationPages()
{
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Renovation, [](mainwindow::TVireltoMainForm& form) {
        return std::make_unique<TSanierAssistPage>(form, true);
    });
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Assist, [](mainwindow::TVireltoMainForm& form) {
        return std::make_unique<TSanierAssistPage>(form, false);
    });
}

TFrSanierAssist* AssistantOf(mainwindow::TVireltoMainForm& form, mainwindow::TPageSlot slot)
{
    // An empty slot and a page of another class both end in nullptr, so callers have one case to
    // test.
    auto* page = dynamic_cast<TSanierAssistPage*>(form.Page(slot));
    return page ? &page->Frame() : nullptr;
}

} // namespace renovation

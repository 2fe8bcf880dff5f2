/*
 * Walks the user through the pages of the main window in a fixed order and keeps tree selection,
 * active tab and current step in line. The order is the list FSteps of main tab and optional sub
 * tab pairs, filled by Register; FCurrentIndex is the place in it, -1 when the page shown has no
 * step. Control comes in three ways: a tree selection (SelectTreeItem), a tab change
 * (PageControlChanged) and the forward and back commands. Within a main tab the commands switch
 * sub tabs; between main tabs they move the tree selection. FShowOnSelect keeps a selection made
 * during a tab change from filling the page a second time.
 */
#include "UFlowControll.h"

#include "Main.h"
#include "MainShared.h"
#include "PageControl.h"
#include "fraTreeView.h"

#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "logger.h"

#include <QAction>
#include <QCoreApplication>
#include <QTabWidget>

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirCore;
using calc::TModelVirProject;
using calc::TModelVirRoom;

namespace mainwindow {

namespace {

// Climbs the parent chain to the nearest tab widget, because QTabWidget keeps its pages in an
// inner stack and is not their direct parent. A null sub tab gives nullptr.
QTabWidget* OwnerTabWidget(QWidget* subTab)
{
    for (QWidget* w = subTab ? subTab->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs;
    return nullptr;
}

} // namespace

TFlowController::TFlowController(TVireltoMainForm& form, TTFraTreeView1& tree) : FForm(form), FTree(tree)
{
}

// The order of the calls is the order of the walk, and the steps of one main tab must follow each
// other: GoBack looks for a tab's last step by going on while the main tab stays the same.
void TFlowController::Register(TTabSheet* mainTab, QWidget* subTab)
{
    FSteps.append({mainTab, subTab});
}

// A main tab with several sub tabs has several steps, and the first one counts: with (A,s1),
// (A,s2), (B,none) tab B gives 2. A tab without a step gives -1.
int TFlowController::FirstStepOf(const TTabSheet* mainTab) const
{
    for (int i = 0; i < FSteps.size(); ++i)
        if (FSteps[i].MainTab == mainTab)
            return i;
    return -1;
}

// Asks for the tab, not the widget: a sub page behind another one still counts as visible. Without
// an owning tab widget the answer is false.
bool TFlowController::SubTabVisible(QWidget* subTab)
{
    QTabWidget* tabs = OwnerTabWidget(subTab);
    return tabs && tabs->isTabVisible(tabs->indexOf(subTab));
}

void TFlowController::ActivateSubTab(QWidget* subTab)
{
    if (QTabWidget* tabs = OwnerTabWidget(subTab))
        tabs->setCurrentWidget(subTab);
}

// The index must be valid. A step without a sub tab depends on its main tab alone.
bool TFlowController::StepUsable(int index) const
{
    const TStep& step = FSteps[index];
    return step.MainTab && step.MainTab->TabVisible() && (!step.SubTab || SubTabVisible(step.SubTab));
}

// Starts after the given step: from 1, with step 2 hidden and step 3 usable, it gives 3.
int TFlowController::ScanForward(int from) const
{
    for (int i = from + 1; i < FSteps.size(); ++i)
        if (StepUsable(i))
            return i;
    return -1;
}

void TFlowController::SelectTreeItem(QTreeWidgetItem* node)
{
    // The circuit page is told first, even when no node follows, while it still shows the old
    // selection.
    if (IMainPage* circuitPage = FForm.Page(TPageSlot::Circuit))
        circuitPage->BeforeTreeSelection();
    if (!node) {
        LogLine(4, environment::lkInfo, QStringLiteral("TreeView1Change: node = nil"));
        return;
    }
    FLastNode = node;
    const TNodeObject object = TreeNodeObject(node);
    if (object.IsNull()) {
        LogLine(4, environment::lkInfo, QStringLiteral("TreeView1Change: nodedata = nil"));
        return;
    }

    // Must come before the steps are used again: StepUsable goes by the tab visibility that is set
    // here for the building now selected.
    FitTabsToSelection();
    const TModelVirBuilding* building = CurrentBuilding();
    const bool variant = building && building->Sanierungsalternative;

    TTabSheet* tab = FForm.TabOfObject(object);
    FCurrentIndex = FirstStepOf(tab);
    LogLine(4, environment::lkInfo, QStringLiteral("TFlowController.SelectTreeItem:TabIndex=%1").arg(FCurrentIndex));

    auto* parentObject = TreeNodeObject(node->parent()).Model;
    if (auto* circuit = object.As<TModelVirCircuit>()) {
        // The result and renovation tabs stay the active page while they are hidden (a variant's
        // results, then a circuit of a building that is none): only a variant's circuit keeps them.
        TTabSheet* active = variant ? FForm.MainPageControl()->ActivePage() : nullptr;
        if (active == FForm.tabResults) {
            tab = FForm.tabResults;
            FForm.MainPageControlChange(nullptr);
        } else if (active == FForm.TabSan) {
            // This tab gets the whole building instead of the circuit. The building cannot be null
            // here, since the active page is looked at only for a variant, and a variant needs a
            // building.
            FForm.ShowInPage(TPageSlot::Results, TNodeObject{CurrentBuilding(), nullptr});
            tab = FForm.TabSan;
        } else if (FShowOnSelect) {
            // False while PageControlChanged runs, which fills the page itself through InitView
            // after selecting the node.
            FForm.ShowInPage(TPageSlot::Circuit, object);
        }
        Q_UNUSED(circuit);
    } else if (FShowOnSelect) {
        if (object.As<TModelVirProject>())
            FForm.ShowInPage(TPageSlot::Project, object);
        else if (object.As<TModelVirBuilding>())
            FForm.ShowInPage(TPageSlot::Building, object);
        else if (object.As<TModelVirRoom>())
            FForm.ShowInPage(TPageSlot::Room, object);
        else if (object.As<TTreeItemBauteil>())
            FForm.ShowInPage(TPageSlot::Elements, object);
        else if (object.As<TTreeItemRadiator>())
            FForm.ShowInPage(TPageSlot::Radiators, object, parentObject);
        else if (object.As<TTreeItemRadiatorTable>()) {
            FForm.MainPageControl()->SetActivePage(FForm.tabTable);
            FForm.ShowInPage(TPageSlot::CircuitTable, object);
        }
    }

    // Nodes with a model are found again by it; a radiator group without one is passed as the
    // group itself.
    if (object.Model)
        FTree.RecheckState(object.Model);
    else if (auto* group = object.As<TTreeItemRadiator>())
        FTree.RecheckState(group);

    if (tab)
        FForm.SetActiveTab(tab);
    else
        LogLine(4, environment::lkInfo, QStringLiteral("unbekannte Selektion"));
}

// No current building counts as no variant: the building data tab is shown, the renovation and
// results tabs and both calculation commands are hidden.
void TFlowController::FitTabsToSelection()
{
    // Calculation and results only for renovation variants.
    const TModelVirBuilding* building = CurrentBuilding();
    const bool variant = building && building->Sanierungsalternative;
    FForm.TabSan->SetTabVisible(variant);
    FForm.tabResults->SetTabVisible(variant);
    for (const char* name : {"acCalcAll", "acCalcCircuit"})
        if (QAction* action = FForm.Command(QString::fromLatin1(name)))
            action->setVisible(variant);
    FForm.tabGebDaten->SetTabVisible(!variant);
}

// Makes the room first, then moves the step and the tab, and fills the page last. Without insert
// commands nothing changes.
void TFlowController::NewRoomIn(TModelVirCore* circuit)
{
    IInsertCommands* insert = FForm.InsertCommands();
    if (!insert)
        return;
    TModelVirCore* room = insert->CreateInsertAndInitRoom(circuit);
    FCurrentIndex = FirstStepOf(FForm.tabRaum);
    FForm.SetActiveTab(FForm.tabRaum);
    FForm.ShowInPage(TPageSlot::Room, TNodeObject{room, nullptr});
}

void TFlowController::GoForward()
{
    if (FCurrentIndex < 0 || FCurrentIndex >= FSteps.size()) {
        LogLine(4, environment::lkInfo, QStringLiteral("activeIndex < 0"));
        return;
    }
    TTabSheet* currentTab = FSteps[FCurrentIndex].MainTab;
    // Whether newTab still equals currentTab below decides the kind of move. With (A,s1), (A,s2),
    // (B,none), step 0 leads to 1, a mere change of sub tab; step 1 leads to 2, a move in the
    // tree.
    TTabSheet* newTab = currentTab;
    // The room tab moves on in the tree (its first child, or a new room) like the radiator tab.
    if (currentTab != FForm.tabRaum && FCurrentIndex + 1 < FSteps.size()) {
        const int next = ScanForward(FCurrentIndex);
        if (next < 0) {
            LogLine(4, environment::lkInfo, QStringLiteral("go forward not possible"));
            return;
        }
        FCurrentIndex = next;
        newTab = FSteps[next].MainTab;
    }

    if (newTab != currentTab) {
        TTreeNode* selected = FTree.Selected();
        if (!selected) {
            LogLine(4, environment::lkInfo, QStringLiteral("kein Element im Baum selectiert ?"));
            return;
        }
        // The next tree node decides what is selected; newTab only told that the main tab is to be
        // left. Where the tree has no next node, the level below the selection is started: a
        // building for a project, a circuit for a building, a room for a circuit.
        if (TTreeNode* next = TTFraTreeView1::NextNode(selected)) {
            FTree.SelectNode(next);
        } else {
            const TNodeObject object = selected->Object();
            if (object.As<TModelVirProject>()) {
                FCurrentIndex = FirstStepOf(FForm.tabGebDaten);
                FForm.SetActiveTab(FForm.tabGebDaten);
                FForm.ShowInPage(TPageSlot::Building, {}); // the building page makes a new building
            } else if (object.As<TModelVirBuilding>()) {
                if (IInsertCommands* insert = FForm.InsertCommands()) {
                    TModelVirCore* circuit = insert->CreateInsertAndInitCircuit(object.Model);
                    FCurrentIndex = FirstStepOf(FForm.tabHeizKreis);
                    FForm.SetActiveTab(FForm.tabHeizKreis);
                    FForm.ShowInPage(TPageSlot::Circuit, TNodeObject{circuit, nullptr});
                }
            } else if (object.As<TModelVirCircuit>()) {
                NewRoomIn(object.Model);
            }
        }
    } else if (currentTab == FForm.tabHeizkoerper || currentTab == FForm.tabRaum) {
        if (TTreeNode* selected = FTree.Selected()) {
            if (!selected->parent()) {
                LogLine(2, environment::lkError, QStringLiteral("GoForward: no parent avaiable"));
                FForm.UpdateNavButtons();
                return;
            }
            if (TTreeNode* next = TTFraTreeView1::NextNode(selected)) {
                FTree.SelectNode(next);
                LetPendingMessagesThrough();
            } else {
                // Finds the circuit for the new room from two depths. With a room selected, the
                // parent is the circuit and the grandparent the building; with a node inside a
                // room, the grandparent is already the circuit.
                QTreeWidgetItem* parent = selected->parent();
                const TNodeObject grand = TreeNodeObject(parent->parent());
                TModelVirCore* circuit = nullptr;
                if (grand.As<TModelVirCircuit>())
                    circuit = grand.Model;
                else if (grand.As<TModelVirBuilding>())
                    circuit = TreeNodeObject(parent).As<TModelVirCircuit>();
                if (circuit) {
                    NewRoomIn(circuit);
                } else {
                    LogLine(2, environment::lkError, QStringLiteral("GoForward: invalid TreeNode"));
                }
            }
        }
    } else {
        FForm.SetActiveTab(newTab);
        if (QWidget* sub = FSteps[FCurrentIndex].SubTab)
            ActivateSubTab(sub);
    }
    FForm.UpdateNavButtons();
}

void TFlowController::GoBack()
{
    if (FCurrentIndex < 0 || FCurrentIndex >= FSteps.size()) {
        LogLine(4, environment::lkInfo, QStringLiteral("activeIndex < 0"));
        return;
    }
    TTabSheet* currentTab = FSteps[FCurrentIndex].MainTab;
    // May become -1 when the first step is left; the branches below test for that or undo it.
    --FCurrentIndex;
    TTabSheet* previousTab = FCurrentIndex >= 0 ? FSteps[FCurrentIndex].MainTab : nullptr;

    if (previousTab == currentTab) {
        QWidget* sub = FSteps[FCurrentIndex].SubTab;
        // Passes hidden sub tabs backwards: from step 3, with step 2 hidden and step 1 visible in
        // the same main tab, the index ends at 1.
        while (sub && !SubTabVisible(sub) && FSteps[FCurrentIndex].MainTab == currentTab && FCurrentIndex > 1) {
            --FCurrentIndex;
            sub = FSteps[FCurrentIndex].SubTab;
        }
        if (sub && SubTabVisible(sub))
            ActivateSubTab(sub);
    } else if (TTreeNode* prev = FTree.PreviousNode(FTree.Selected())) {
        FTree.SelectNode(prev);
        LetPendingMessagesThrough();
        if (FCurrentIndex >= 0) {
            QWidget* sub = FSteps[FCurrentIndex].SubTab;
            // A page reached backwards is entered at its end: the loop runs to the last step of
            // its main tab and remembers the last visible sub tab on the way.
            while (FCurrentIndex + 1 < FSteps.size() && FSteps[FCurrentIndex + 1].MainTab == FSteps[FCurrentIndex].MainTab) {
                ++FCurrentIndex;
                if (FSteps[FCurrentIndex].SubTab && SubTabVisible(FSteps[FCurrentIndex].SubTab))
                    sub = FSteps[FCurrentIndex].SubTab;
            }
            if (sub) {
                ActivateSubTab(sub);
                QTabWidget* tabs = OwnerTabWidget(sub);
                if (tabs && tabs->currentWidget() && tabs->currentWidget()->objectName() == QLatin1String("tabKennlinie"))
                    PageControlChanged(tabs);
                // The loop above may have ended on a hidden step, so the index returns to the sub
                // tab really shown: with s1 and s2 visible and s3 hidden it goes from 2 back to 1.
                for (int i = 0; i < FSteps.size(); ++i)
                    if (FSteps[i].SubTab == sub)
                        FCurrentIndex = i;
            }
        }
    } else {
        ++FCurrentIndex; // nowhere to go back to
    }
    FForm.UpdateNavButtons();
}

// Changes nothing. The search ends at the last step even if that one is not usable, unlike
// ScanForward, which then gives -1.
int TFlowController::NextIndex() const
{
    if (FCurrentIndex < 0) {
        LogLine(2, environment::lkError, QStringLiteral("activeIndex < 0"));
        return -1;
    }
    if (FCurrentIndex >= FSteps.size() - 1) {
        LogLine(3, environment::lkWarning, QStringLiteral("last tab reached"));
        return -1;
    }
    int i = FCurrentIndex + 1;
    while (!StepUsable(i) && i + 1 < FSteps.size())
        ++i;
    return i;
}

// Last means last within the current main tab: with (A,s1), (A,s2), (B,none) all usable, step 0
// gives false and step 1 true. An invalid index also counts as last.
bool TFlowController::IsLast() const
{
    if (FCurrentIndex < 0 || FCurrentIndex >= FSteps.size())
        return true;
    const int next = NextIndex();
    return next < 0 || FSteps[next].MainTab != FSteps[FCurrentIndex].MainTab;
}

void TFlowController::PageControlChanged(QObject* control)
{
    // This value stays when the function returns early, for an unknown control or an empty tree.
    FCurrentIndex = 0;
    auto* mainControl = qobject_cast<TPageControl*>(control);
    auto* subControl = qobject_cast<QTabWidget*>(control);
    if (!mainControl && !subControl) {
        LogLine(1, environment::lkError, QStringLiteral("PageControlChangeCB from no control changed to"));
        return;
    }
    FShowOnSelect = false;
    // Sets the flag back to true on every way out, the early return for an empty tree included.
    struct TRestore {
        bool& Flag;
        ~TRestore() { Flag = true; }
    } restore{FShowOnSelect};
    const QString activeName = mainControl ? (mainControl->ActivePage() ? mainControl->ActivePage()->objectName() : QString())
                                           : (subControl->currentWidget() ? subControl->currentWidget()->objectName() : QString());
    LogLine(6, environment::lkInfo, QStringLiteral("control ") + control->objectName() + QStringLiteral(" changed to") + activeName);

    if (!FTree.RootNode()) {
        LogLine(1, environment::lkWarning, QStringLiteral("Baum ist leer"));
        for (TPageSlot slot : {TPageSlot::Project, TPageSlot::Building, TPageSlot::Circuit, TPageSlot::Room,
                               TPageSlot::Elements, TPageSlot::Radiators, TPageSlot::Results})
            FForm.ShowInPage(slot, {});
        FForm.UpdateNavButtons();
        return;
    }
    QTreeWidgetItem* node = FTree.Selected();
    if (!node) {
        LogLine(3, environment::lkWarning, QStringLiteral("keine Selektion im tree --> nehme rootNode"));
        node = FTree.RootNode();
    }
    const TNodeObject object = TreeNodeObject(node);
    if (mainControl) {
        TTabSheet* active = mainControl->ActivePage();
        if (FForm.TabOfObject(object) == active) {
            LogLine(6, environment::lkInfo, QStringLiteral("selection und tab passen zusammen"));
            // Differs only when nothing was selected and the root stood in for it; the root is
            // then selected for real.
            if (FTree.Selected() != node)
                FTree.SelectNode(node);
            FForm.InitView(object);
        } else if (TTreeNode* found = FForm.searchTreeMatchingTab(node, active)) {
            LogLine(6, environment::lkInfo, QStringLiteral("passende Selection wurde gefunden: ") + found->text(0));
            FTree.SelectNode(found);
            FForm.InitView(found->Object());
        } else {
            LogLine(3, environment::lkWarning, QStringLiteral("keine passende Selection gefunden"));
            FForm.InitView({});
        }
        // Set after the selection, because SelectTreeItem writes the index too; here the tab the
        // user picked decides.
        FCurrentIndex = FirstStepOf(active);
        if (FCurrentIndex < 0)
            LogLine(1, environment::lkError, QStringLiteral("tab not found"));
    } else {
        FCurrentIndex = -1;
        for (int i = 0; i < FSteps.size(); ++i)
            if (FSteps[i].SubTab && FSteps[i].SubTab == subControl->currentWidget())
                FCurrentIndex = i;
    }
    FForm.UpdateNavButtons();
}

} // namespace mainwindow

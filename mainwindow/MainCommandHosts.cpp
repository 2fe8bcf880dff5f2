// The window's side of the calculation and file commands: the calls they make into the window
// (ICalcCommandHost, IFileCommandHost). The commands themselves live in CalcCommands and
// MainFileCommands and never see the window.

#include "Main.h"

#include "CalcCommands.h"
#include "PageControl.h"
#include "UFlowControll.h"

#include "CalcEnvironment.h"
#include "modBuilding.h"
#include "modVirCircuit.h"

#include "GridKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDragEnterEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <utility>

namespace mainwindow {

// --- calculation commands -----------------------------------------------------------------------------------------

void TVireltoMainForm::CommitCalcEdits()
{
    // A field being typed in hands in its value first, as when the user leaves it, so that the run
    // calculates what the page shows (a name being typed in the tree is taken, too); the focus then
    // stays where it was, or goes to the grid or tree whose cell editor closed.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == this) {
        const QPointer<QWidget> typed(focus);
        const QPointer<QAbstractItemView> view(controls::ItemViewOf(focus));
        focus->clearFocus();
        if (typed && typed->isVisible())
            typed->setFocus(Qt::OtherFocusReason);
        else if (view && view->isVisible())
            view->setFocus(Qt::OtherFocusReason);
    }
    CommitPendingEdits();
}

calc::TModelVirBuilding* TVireltoMainForm::CalcBuilding() const
{
    return CurrentBuilding();
}

calc::TModelVirCircuit* TVireltoMainForm::CalcCircuit() const
{
    return SelectedCircuit();
}

bool TVireltoMainForm::CalcSelection(TNodeObject& object, calc::TModelVirCore*& parent) const
{
    if (!FTree)
        return false;
    QTreeWidgetItem* node = FTree->Selected();
    object = TreeNodeObject(node);
    parent = node ? TreeNodeObject(node->parent()).Model : nullptr;
    return true;
}

calc::ICalcProgress* TVireltoMainForm::CalcProgress() const
{
    return calc::CalcProgress();
}

void TVireltoMainForm::SetCalcProgress(double position)
{
    SetProgress(position);
}

void TVireltoMainForm::ShowCalcResult(calc::TModelVirCore* object)
{
    ShowInPage(TPageSlot::Results, TNodeObject{object, nullptr});
    FCalcResultShown = object;
    if (FPageControl->ActivePage() == tabResults)
        SelectShownResult();
}

void TVireltoMainForm::ActivateResultTab()
{
    SetActiveTab(tabResults);
    SelectShownResult();
}

// A command shows a building's results while a circuit, a room or another building is selected:
// the tree marks the building, so that the page in front is the selected node's. The selection's own
// handling would show the building's data page and calculate again; only the tabs follow it.
void TVireltoMainForm::SelectShownResult()
{
    calc::TModelVirCore* shown = std::exchange(FCalcResultShown, nullptr);
    if (!shown || !FTree)
        return;
    if (TTreeNode* selected = FTree->Selected();
        selected && ResultObjectOfSelection(selected->Object(), TreeNodeObject(selected->parent()).Model) == shown)
        return;
    TTreeNode* node = FTree->FindNode(shown);
    if (!node)
        return;
    {
        const QSignalBlocker blocker(node->treeWidget());
        FTree->SelectNode(node);
    }
    if (FFlow)
        FFlow->FitTabsToSelection();
    UpdateNavButtons();
}

void TVireltoMainForm::SetCalcError()
{
    CalcError = true;
}

bool TVireltoMainForm::ShowsCalcResults() const
{
    return ShowResults;
}

// --- file commands ------------------------------------------------------------------------------------------------

bool TVireltoMainForm::FileCommandsBusy() const
{
    return IsBusy();
}

void TVireltoMainForm::BeginFileCommand()
{
    BeginBusy();
}

void TVireltoMainForm::EndFileCommand()
{
    EndBusy();
}

bool TVireltoMainForm::FileCommandsEnabled() const
{
    return FFileCommandsEnabled;
}

void TVireltoMainForm::EnsureProjectPages()
{
    EnsurePages();
}

void TVireltoMainForm::CommitFileEdits()
{
    CommitPendingEdits();
}

QString TVireltoMainForm::ChooseProjectFile(const TFileDialogRequest& request)
{
    return RunFileDialog(request);
}

QString TVireltoMainForm::ProjectCaption() const
{
    return windowTitle();
}

void TVireltoMainForm::SetProjectCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TVireltoMainForm::DetachProjectViews()
{
    DetachViews();
}

void TVireltoMainForm::DetachProjectPages()
{
    DetachPages();
}

void TVireltoMainForm::ClearProjectTree()
{
    if (FTree)
        FTree->Initialize();
}

void TVireltoMainForm::BuildProjectTree(calc::TModelVirProject* project)
{
    if (TTFraTreeView1* tree = TreeFrame())
        tree->BuildTree(project);
}

void TVireltoMainForm::ResetProjectTree(calc::TModelVirProject* project)
{
    if (FTree)
        FTree->ResetTree(project);
}

void TVireltoMainForm::EditProjectName()
{
    if (TTFraTreeView1* tree = TreeFrame())
        tree->EditNode(tree->RootNode());
}

void TVireltoMainForm::ShowProjectWorkArea()
{
    ShowWorkArea();
    // A project opened or made: the keys go to the tree at its selected node, not to what the emptied
    // pages passed the focus on to (a logo, where Enter opens a web page). A name being typed in the
    // tree keeps it.
    if (FTree) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !FTree->isAncestorOf(focus))
            FTree->TreeView1()->setFocus(Qt::OtherFocusReason);
    }
}

void TVireltoMainForm::ShowStartFrame()
{
    ShowStartPageFrame();
}

void TVireltoMainForm::ActivateProjectTab()
{
    SetActiveTab(tabAntragsteller);
}

void TVireltoMainForm::InitProjectView(const TNodeObject& object)
{
    InitView(object);
}

void TVireltoMainForm::ShowInProjectPage(TPageSlot slot, const TNodeObject& object)
{
    ShowInPage(slot, object);
}

void TVireltoMainForm::ShowFileStatus(const QString& text)
{
    ShowStatusText(text);
}

void TVireltoMainForm::CloseWindow()
{
    close();
}

// --- the window's own parts of the file commands ------------------------------------------------------------------

void TVireltoMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (FFileCommands.AcceptsDroppedFiles() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TVireltoMainForm::dropEvent(QDropEvent* event)
{
    if (!FFileCommands.AcceptsDroppedFiles())
        return;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            OpenDroppedFile(url.toLocalFile());
    event->acceptProposedAction();
}

QString TVireltoMainForm::RunFileDialog(const TFileDialogRequest& request)
{
    return FFileDialogs ? FFileDialogs->Execute(this, request) : QString();
}

void TVireltoMainForm::DetachViews()
{
    if (FTree) {
        FTree->Initialize();
        FTree->BuildTree(nullptr);
    }
    DetachPages();
}

void TVireltoMainForm::DetachPages()
{
    for (auto& [slot, page] : FPages)
        page->ShowObject({}, nullptr);
    if (FFlow)
        FFlow->SetCurrentIndex(-1);
    UpdateNavButtons();
}

void TVireltoMainForm::ShowStartPageFrame()
{
    ShowStartPage();
    ShowInPage(TPageSlot::Start, {});
}

bool BackupCurrentProject()
{
    return BackupProject([](const QString& text) {
        if (TVireltoMainForm* form = MainForm())
            form->ShowStatusText(text);
    });
}

} // namespace mainwindow

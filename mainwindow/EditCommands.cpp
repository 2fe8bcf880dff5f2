// The edit and insert commands of the main window: new building, circuit, room and radiator, delete,
// copy, cut and paste of tree nodes, renaming in the tree, and the small commands of the extras menu.

#include "Main.h"
#include "MainShared.h"

#include "UFlowControll.h"
#include "vPreferences.h"

#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "StoredEdit.h"

#include "NumEdit.h"

#include "FormLog.h"
#include "GlobalQN.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirCore;
using calc::TModelVirProject;
using calc::TModelVirRadiator;
using calc::TModelVirRoom;

namespace mainwindow {

// A null or non-building parent becomes nullptr in the cast, and the form's method answers that
// with nullptr. A caller with the wrong kind of parent thus gets no circuit, and nothing is
// created.
TModelVirCore* TOwnInsertCommands::CreateInsertAndInitCircuit(TModelVirCore* building)
{
    return FForm.CreateInsertAndInitCircuit(dynamic_cast<TModelVirBuilding*>(building));
}

// Works like the circuit variant: anything but a circuit is cast to nullptr and yields no room.
TModelVirCore* TOwnInsertCommands::CreateInsertAndInitRoom(TModelVirCore* circuit)
{
    return FForm.CreateInsertAndInitRoom(dynamic_cast<TModelVirCircuit*>(circuit));
}

// Ties the command names to their handlers. Handlers run later through FCommands, so those that
// need a sender read FCommandSender at the time of the call, not at binding.
void TVireltoMainForm::BindEditCommands()
{
    // Set only while empty, so an implementation put in before this call stays in use.
    if (!FInsertCommands)
        FInsertCommands = &FOwnInsertCommands;
    // Commands whose method takes the sender, because the sender decides which tree node is meant.
    // A new command of this kind needs only a row here.
    const std::pair<const char*, void (TVireltoMainForm::*)(QObject*)> senderCommands[] = {
        {"acRaumEinfuegen", &TVireltoMainForm::acRaumEinfuegenExecute},
        {"acRegelgruppeEinfuegen", &TVireltoMainForm::acRegelgruppeEinfuegenExecute},
        {"acGebaeudeEinfuegen", &TVireltoMainForm::acGebaeudeEinfuegenExecute},
        {"acNeuerRadiator", &TVireltoMainForm::acNeuerRadiatorExecute},
        {"acLoeschen", &TVireltoMainForm::acLoeschenExecute},
        {"acCopy", &TVireltoMainForm::acCopyExecute},
        {"acCut", &TVireltoMainForm::acCutExecute},
        {"acPaste", &TVireltoMainForm::acPasteExecute},
        {"acCutPaste", &TVireltoMainForm::acCutPasteExecute},
    };
    // The init capture copies the member pointer into the lambda; a structured binding cannot be
    // captured by its plain name before C++20.
    for (const auto& [name, method] : senderCommands)
        SetCommandHandler(QString::fromLatin1(name), [this, method = method] { (this->*method)(FCommandSender); });
    SetCommandHandler(QStringLiteral("EditCut1"), [this] { EditClipboardExecute(QStringLiteral("cut")); });
    SetCommandHandler(QStringLiteral("EditCopy1"), [this] { EditClipboardExecute(QStringLiteral("copy")); });
    SetCommandHandler(QStringLiteral("EditPaste1"), [this] { EditClipboardExecute(QStringLiteral("paste")); });
    SetCommandHandler(QStringLiteral("mbPreferences"), [this] { mbPreferencesClick(); });
    SetCommandHandler(QStringLiteral("mbLogWindow"), [this] { mbLogWindowClick(); });
    SetCommandHandler(QStringLiteral("dxbarbtnReleaseInfo"), [this] { dxbarbtnReleaseInfoClick(); });
    // The tree's renames are bound where the tree is made (EnsureTree).
    BindElementCommands();
}

// Runs a command on behalf of the tree, with the given sender in place of the one in
// FCommandSender. An unknown or disabled command, a busy window or a command without a handler
// ends it without effect.
void TVireltoMainForm::RunTreeCommand(const QString& name, QObject* sender)
{
    QAction* action = Command(name);
    if (!action || !action->isEnabled() || IsBusy())
        return;
    const auto it = FCommands.constFind(action);
    if (it == FCommands.cend() || !it->Handler)
        return;
    // The earlier sender is put back after the handler, so a command started from within another
    // one leaves the outer sender as it was.
    QObject* previous = std::exchange(FCommandSender, sender);
    // A copy, so the callable outlives its entry in FCommands should the handler bind commands
    // anew while it runs.
    const std::function<void()> handler = it->Handler;
    handler();
    FCommandSender = previous;
}

// Looks at the action alone. RunTreeCommand also refuses while the window is busy or when no
// handler is bound, so true here does not promise a run.
bool TVireltoMainForm::TreeCommandEnabled(const QString& name) const
{
    const QAction* action = Command(name);
    return action && action->isEnabled();
}

// --- finding the parent --------------------------------------------------------------------------------

TTreeNode* TVireltoMainForm::ParentNodeFor(QObject* sender, const TTabSheet* childTab, const TTabSheet* ownTab,
                                           const QString& noNode, int noNodeLevel, const QString& notFound)
{
    // Shared search for the node a new child goes under. For a new room, childTab is tabRaum and
    // ownTab is tabHeizKreis: a room node leads to its tree parent, a circuit node to itself, and
    // a node of another tab to nullptr. Only one level is climbed, so a radiator node finds no
    // circuit. Each failure is logged, with noNode when no node is affected and notFound when the
    // node does not fit.
    if (!FTree || !FTree->RootNode()) {
        LogInfo(QStringLiteral("Baum ist leer"));
        return nullptr;
    }
    TTreeNode* node = FTree->AffectedNode(sender);
    if (!node) {
        LogInfo(noNode, noNodeLevel);
        return nullptr;
    }
    // A child's node stands for its parent; the parent's own node for itself.
    const TTabSheet* tab = TabOfObject(node->Object());
    // A top-level node has no parent, so the cast gives nullptr and the search ends as not found
    // below.
    if (tab == childTab)
        node = dynamic_cast<TTreeNode*>(node->parent());
    else if (tab != ownTab)
        node = nullptr;
    if (!node)
        LogInfo(notFound);
    return node;
}

// Accepts a room or circuit node. The tab only picks the node; the object on it is checked again
// by type, since a room's tree parent is taken without looking at its kind.
TModelVirCircuit* TVireltoMainForm::FindParentCircuit(QObject* sender)
{
    TTreeNode* node = ParentNodeFor(sender, tabRaum, tabHeizKreis, QStringLiteral("Kein passender Knoten gefunden --> exit"),
                                    5, QStringLiteral("circuit in tree not found"));
    if (!node)
        return nullptr;
    if (auto* circuit = node->Object().As<TModelVirCircuit>())
        return circuit;
    LogInfo(QStringLiteral("circuit object not found"));
    return nullptr;
}

// Same search one level higher: a circuit node leads to its building, a building node to itself.
TModelVirBuilding* TVireltoMainForm::FindParentBuilding(QObject* sender)
{
    TTreeNode* node = ParentNodeFor(sender, tabHeizKreis, tabGebDaten,
                                    QStringLiteral("Nichts selectiert --> wo Heizkreis anhaengen ?"), 4,
                                    QStringLiteral("building in tree not found"));
    if (!node)
        return nullptr;
    if (auto* building = node->Object().As<TModelVirBuilding>())
        return building;
    LogInfo(QStringLiteral("building object not found"));
    return nullptr;
}

// --- new objects ---------------------------------------------------------------------------------------

TModelVirRoom* TVireltoMainForm::CreateInsertAndInitRoom(TModelVirCircuit* circuit)
{
    // The circuit must already have a node in the tree, since the new room's node is hung under
    // it. A null circuit ends here too, so callers may pass the result of FindParentCircuit
    // unchecked.
    TTreeNode* circuitNode = circuit && FTree ? FTree->FindNode(circuit) : nullptr;
    if (!circuitNode)
        return nullptr;
    // Comes before anything is created and before ShowInPage changes the page, so that pending
    // entries are dealt with while their page is still the one shown.
    CommitPendingEdits();
    calc::TCreatedObjects made(*circuit->Project);
    auto* room = circuit->Project->NewOwned<TModelVirRoom>();
    room->AddToCircuit(circuit);
    // On a failed insert the method leaves before the tree and the page are touched, so neither
    // ever refers to a room that was not inserted.
    if (!calc::InsertOrDiscard(*room, made))
        return nullptr;
    FTree->AddRoomNode(circuitNode, room, true);
    ShowInPage(TPageSlot::Room, TNodeObject{room, nullptr});
    return room;
}

TModelVirCircuit* TVireltoMainForm::CreateInsertAndInitCircuit(TModelVirBuilding* building)
{
    // As for a room, the parent needs a node in the tree, and nullptr is a permitted argument that
    // creates nothing.
    TTreeNode* buildingNode = building && FTree ? FTree->FindNode(building) : nullptr;
    if (!buildingNode)
        return nullptr;
    CommitPendingEdits();
    calc::TCreatedObjects made(*building->Project);
    auto* circuit = building->Project->NewOwned<TModelVirCircuit>();
    circuit->AddToBuilding(building);
    if (!calc::InsertOrDiscard(*circuit, made))
        return nullptr;
    // Reached only after a successful insert and before the node and the page are made, so both
    // already see the circuit in this state.
    circuit->AwaitFirstCalculation();
    TTreeNode* node = FTree->AddCircuitNode(buildingNode, circuit, true);
    // In a project with SimpleEntry the circuit also gets a radiator table node beneath its own.
    if (node && building->Project && building->Project->SimpleEntry)
        FTree->AddRadiatorTableNode(node, circuit, false);
    ShowInPage(TPageSlot::Circuit, TNodeObject{circuit, nullptr});
    return circuit;
}

void TVireltoMainForm::acRaumEinfuegenExecute(QObject* sender)
{
    LogInfo(QStringLiteral("Button: neuer Raum"));
    CreateInsertAndInitRoom(FindParentCircuit(sender));
}

void TVireltoMainForm::acRegelgruppeEinfuegenExecute(QObject* sender)
{
    LogInfo(QStringLiteral("Aktion: neuer Heizkreis"));
    if (TModelVirBuilding* building = FindParentBuilding(sender))
        CreateInsertAndInitCircuit(building);
}

void TVireltoMainForm::acGebaeudeEinfuegenExecute(QObject* sender)
{
    // The sender does not matter here: a building always goes under the current project, whatever
    // node is selected.
    Q_UNUSED(sender);
    LogInfo(QStringLiteral("Action: neues Gebaude"));
    TModelVirProject* project = calc::CurrentProject();
    TTreeNode* projectNode = project && FTree ? FTree->FindNode(project) : nullptr;
    if (!projectNode)
        return;
    CommitPendingEdits();
    calc::TCreatedObjects made(*project);
    TModelVirBuilding* building = nullptr;
    // The building and its plant, or neither.
    if (!calc::WriteOrDiscard(*project, made, [&] {
            // Captured by reference, because the code after the write needs the building for its
            // node and page. The building is inserted before the plant that is attached to it, and
            // a false from either insert makes the whole step fail.
            building = project->NewOwned<TModelVirBuilding>();
            building->ResetAsNew();
            if (!building->Insert())
                return false;
            auto* plant = project->NewOwned<calc::TModelVirPlant>();
            plant->AddToBuilding(building);
            return plant->Insert();
        }))
        return;
    TTreeNode* node = FTree->AddBuildingNode(projectNode, building, true);
    ShowInPage(TPageSlot::Building, TNodeObject{building, nullptr});
    // The new building looks like the one shown before: the tree shows it selected and the
    // status bar says what was made.
    if (node) {
        FTree->SelectNode(node);
        if (QTreeWidget* tree = node->treeWidget())
            tree->scrollToItem(node);
        ShowStatusText(QStringLiteral("Neues Gebäude \"%1\" angelegt.").arg(node->text(0)));
    }
    LogInfo(QStringLiteral("Treeview aktualisiert"));
}

void TVireltoMainForm::acNeuerRadiatorExecute(QObject* sender)
{
    LogInfo(QStringLiteral("Button: neuer Radiator"));
    // A radiator node leads to its room, a room node to itself; other nodes end the command with a
    // log entry.
    TTreeNode* node = ParentNodeFor(sender, tabHeizkoerper, tabRaum,
                                    QStringLiteral("Nichts selectiert --> wo Radiator anhaengen ?"), 4,
                                    QStringLiteral("room in tree not found"));
    if (!node)
        return;
    auto* room = node->Object().As<TModelVirRoom>();
    if (!room) {
        LogInfo(QStringLiteral("room object not found"));
        return;
    }
    CommitPendingEdits();
    calc::TCreatedObjects made(*room->Project);
    auto* radiator = room->Project->NewOwned<TModelVirRadiator>();
    radiator->AddToRoom(room);
    if (!calc::InsertOrDiscard(*radiator, made))
        return;
    // The index is that of the last entry in the room's list, read after AddToRoom: with three
    // radiators it is 2.
    TTreeNode* group = FTree->AddRadiatorGroupNode(node, room->Radiators().Count() - 1, true, room->Radiators());
    // The node carries a TTreeItemRadiator and no model object, so the first member of TNodeObject
    // stays nullptr and the room is handed over separately. Without a group node or such an item
    // the page stays as it is.
    if (auto* item = group ? group->Object().As<TTreeItemRadiator>() : nullptr)
        ShowInPage(TPageSlot::Radiators, TNodeObject{nullptr, item}, room);
}

// --- delete, copy, cut, paste ------------------------------------------------------------------------------

void TVireltoMainForm::acLoeschenExecute(QObject* sender)
{
    LogInfo(QStringLiteral("Objekt löschen: %1")
                .arg(sender ? QString::fromLatin1(sender->metaObject()->className()) : QStringLiteral("nil")),
            4);
    if (FTree)
        FTree->DeleteAffected(sender);
}

void TVireltoMainForm::acCopyExecute(QObject* sender)
{
    if (FTree)
        FTree->CopyAffected(sender);
}

void TVireltoMainForm::acCutExecute(QObject* sender)
{
    if (FTree)
        FTree->CutAffected(sender);
}

void TVireltoMainForm::acPasteExecute(QObject* sender)
{
    if (!FTree)
        return;
    // The clipboard holds either an object or a room whose element list was copied. One of them is
    // enough, and both are passed on to PasteObject.
    const TTreeClipboard& clip = TreeClipboard();
    TModelVirCore* source = clip.Object();
    TModelVirRoom* elementListOf = clip.ElementListRoom();
    if (!source && !elementListOf) {
        LogInfo(QStringLiteral("BufferCore leer --> exit"));
        return;
    }
    TTreeNode* node = FTree->AffectedNode(sender);
    if (!node) {
        LogInfo(QStringLiteral("Kein passender Knoten gefunden --> exit"), 5);
        return;
    }
    // Both outcomes below rebuild the tree, so `node` must not be used after this call.
    TModelVirCore* copy = FTree->PasteObject(source, elementListOf, node->Model);
    if (copy)
        FTree->NamePastedObject(copy); // rebuilds the tree first
    else
        FTree->BuildTree(calc::CurrentProject());
    // Selects by object, not by node, because the rebuild has replaced the nodes.
    if (copy)
        FTree->SelectObject(copy);
    LogInfo(QStringLiteral("TreeView aktualisieren"));
}

void TVireltoMainForm::acCutPasteExecute(QObject* sender)
{
    if (!FTree)
        return;
    // The clipboard is emptied after the move, so the same cut cannot be pasted a second time.
    FTree->PasteCut(sender);
    TreeClipboard().Clear();
}

// True means that a text field has the focus and has taken the command, even if nothing changed,
// as for a cut without a selection. False, also without any focus, lets the caller try the tree. A
// word other than cut, copy or paste deletes the selection.
bool TVireltoMainForm::FocusedTextCommand(const QString& what)
{
    QWidget* focus = QApplication::focusWidget();
    // Generic because QTextEdit and QPlainTextEdit offer the same functions but share no base
    // class that declares them.
    auto run = [&what](auto* edit) {
        if (what == QLatin1String("cut"))
            edit->cut();
        else if (what == QLatin1String("copy"))
            edit->copy();
        else if (what == QLatin1String("paste"))
            edit->paste();
        else if (edit->textCursor().hasSelection())
            edit->textCursor().removeSelectedText();
    };
    // Tested before the plain line edit so that a number field's paste takes this way; its other
    // commands go on to the tests below.
    if (auto* number = qobject_cast<controls::TNumEdit*>(focus); number && what == QLatin1String("paste")) {
        number->PasteFromClipboard(); // through the field's filter and limits, as typed
    } else if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        // The last case deletes only with a selection: without one, del() would remove the
        // character to the right of the cursor.
        if (what == QLatin1String("cut"))
            line->cut();
        else if (what == QLatin1String("copy"))
            line->copy();
        else if (what == QLatin1String("paste")) {
            // As Ctrl+V: a field that refuses the text tells it, as it does for the key.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
            // Calling paste() directly would pass by the field's key handling. sendEvent delivers
            // at once, so the event may live on the stack.
            QCoreApplication::sendEvent(line, &press);
        } else if (line->hasSelectedText() && !line->isReadOnly())
            line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        run(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        run(plain);
    } else {
        return false;
    }
    return true;
}

void TVireltoMainForm::EditClipboardExecute(const QString& what)
{
    // A focused text field comes first, so that Ctrl+C in an entry field copies its text and not
    // the selected tree node.
    if (FocusedTextCommand(what))
        return;
    // Null when the command was not started by an action; a refusal then stays silent.
    auto* command = qobject_cast<QAction*>(FCommandSender);
    if (FTree && QApplication::focusWidget() == FTree->TreeView1()) {
        // In the tree the edit menu copies and pastes nodes, those the node's own menu offers.
        const QString item = what == QLatin1String("cut")    ? QStringLiteral("mbCut")
                             : what == QLatin1String("copy") ? QStringLiteral("mbCopy")
                                                             : QStringLiteral("mbPaste");
        // Checks the same list that decides the node's popup menu, so the edit menu cannot do to a
        // node what its own menu does not offer.
        if (!FTree->PopupItemsShown(FTree->Selected()).value(item)) {
            if (command)
                TellCommandRefused(command);
            return;
        }
        // A paste takes one of two ways: acCutPasteExecute when the tree says the paste moves
        // nodes, otherwise acPasteExecute, which makes a copy.
        if (what == QLatin1String("cut"))
            acCutExecute(FCommandSender);
        else if (what == QLatin1String("copy"))
            acCopyExecute(FCommandSender);
        else if (FTree->PasteMoves())
            acCutPasteExecute(FCommandSender);
        else
            acPasteExecute(FCommandSender);
    } else if (command) {
        TellCommandRefused(command); // nothing here takes it
    }
}

void TVireltoMainForm::TreeView1Edited(TTreeNode* node, const QString& text)
{
    LogInfo(QStringLiteral("OnEdited TreeView, neuer Name: ") + text, 4);
    TModelVirCore* model = node ? node->Model : nullptr;
    if (!model)
        return;
    // Cut to the maximum length before saving, so a longer name is shortened and not refused for
    // its length.
    model->Name = text.left(TTFraTreeView1::MaxNameLength);
    if (!calc::SaveOrRestore(*model, false)) {
        // Refused (told): the node shows the name the file holds, not the one typed.
        const QSignalBlocker blocker(node->treeWidget());
        // setText makes the tree widget emit its change signals; the blocker keeps this correction
        // from coming back as another edit.
        node->setText(0, TTFraTreeView1::DisplayName(model->Name));
    }
    // Runs after a refused save as well; page and headers then show the restored name.
    if (dynamic_cast<TModelVirRoom*>(model))
        ShowInPage(TPageSlot::Room, TNodeObject{model, nullptr});
    // Headers that name the renamed object (or its room, building, ...) follow the new name.
    for (const auto& [slot, page] : FPages)
        if (page)
            page->NameChanged();
}

// --- extras and help ----------------------------------------------------------------------------------------

TvPreferenves* TVireltoMainForm::Preferences()
{
    // Made on first use and kept, so later calls get the same dialog. The window is its Qt parent,
    // but the unique_ptr member is destroyed before the base class deletes its children, so it is
    // deleted once.
    if (!FPreferences)
        FPreferences = std::make_unique<TvPreferenves>(this);
    return FPreferences.get();
}

void TVireltoMainForm::mbPreferencesClick()
{
    TvPreferenves* dialog = Preferences();
    // After a cancel the pages stay untouched. After an accept the selected circuit, if there is
    // one, is put into its page again.
    if (dialog->exec() == QDialog::Accepted)
        if (TModelVirCircuit* circuit = SelectedCircuit())
            ShowInPage(TPageSlot::Circuit, TNodeObject{circuit, nullptr});
}

void TVireltoMainForm::dxbarbtnReleaseInfoClick()
{
    // The release notes are a topic of the help file.
    QString helpFile;
    // Fills helpFile with the path; the topic goes on as the URL's fragment, so the address ends
    // in #ReleaseNotes.
    environment::GetLanguageFilePath(QStringLiteral("VireltoTervona.chm"), QString(), helpFile);
    QUrl topic = QUrl::fromLocalFile(helpFile);
    topic.setFragment(QStringLiteral("ReleaseNotes"));
    LogInfo(QStringLiteral("Hilfedatei: ") + helpFile, 4);
    // If the file does not exist, nothing opens, and the path logged above is the only trace.
    if (QFileInfo::exists(helpFile))
        QDesktopServices::openUrl(topic);
}

void TVireltoMainForm::mbLogWindowClick()
{
    if (!FLogWindow)
        FLogWindow = std::make_unique<environment::TLogWindow>();
    // Goes by the window's real state and not by a stored flag, so a window hidden in some other
    // way comes back with the next click.
    FLogWindow->setVisible(!FLogWindow->isVisible());
}

} // namespace mainwindow

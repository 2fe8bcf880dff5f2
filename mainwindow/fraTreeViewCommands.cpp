// The project tree's commands: its popup menu, renaming, the standard dwelling, deleting, copying,
// cutting and pasting nodes with everything below them, and moving rooms and circuits by drag and drop.

#include "StoredEdit.h"
#include "fraTreeView.h"
#include "MainShared.h"

#include "BuildingCopy.h"
#include "CalcEnvironment.h"
#include "CalcMessages.h"
#include "CalcSql.h"
#include "StandardDwelling.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirBauteilKatType.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "frmMeldungI18N.h"
#include "logger.h"

#include "QNSettings.h"
#include "WriteTransaction.h"

#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirCore;
using calc::TModelVirCoreList;
using calc::TModelVirPlant;
using calc::TModelVirProject;
using calc::TModelVirRadiator;
using calc::TModelVirRoom;

namespace mainwindow {

// Carries out the project tree's commands on the model and then brings the tree back in line with
// it. Copying stores only an object's identity and project file in one program-wide clipboard, and
// pasting looks the object up again. Standard dwelling, delete, paste and drop call
// CommitTreeEdits before they change the model. Paste and drop write all rows or none, and on
// refusal the model is put back. Cutting only sets FPasteMoves; the source is deleted by PasteCut
// once its copy stands. A drag passes its object from start to drop through TreeDragObject.
bool ObjectsDeletedFlag = false;
// While this is true, DeleteAffected deletes a building without asking; circuits, rooms and the
// rest still go through ConfirmObjectDeletion.
bool RenovationFlag = false;
// The object being dragged, not owned here. TreeView1StartDrag sets it or leaves it null, DragFits
// compares it with the node under the pointer, and TreeView1DragDrop reads it and sets it back to
// null after a completed or refused drop.
TModelVirCore* TreeDragObject = nullptr;

namespace {

// Numbers of texts that are fetched with environment::GetText when they are needed. The last two
// go through TextOrFallback instead, which is given a German wording to fall back on.
constexpr int txtDeleteQuestion = 6132;
constexpr int txtDeleteCaption = 274;
constexpr int txtDontAskThisAgain = 6133;
constexpr int txtDontAskNotice = 6134;
constexpr int txtCopyOf = 1058;
constexpr int txtCopyNOf = 1249;
constexpr int txtVariantCopy = 6355;
constexpr int txtVariantOf = 6094;
constexpr int txtPasteWrongPlace = 9789;
constexpr int txtMoveIntoItself = 9790;

// A building name the program makes (a copy's, a variant's) keeps its original's name whole: the file
// holds names of up to MaxNameLength characters, and a name cut short lost
// the words that told a variant's house apart. Only beyond what a name may hold is it cut, and
// then at the last whole word that fits, never in the middle of a word.
QString FitMadeBuildingName(const QString& text)
{
    constexpr int longest = TTFraTreeView1::MaxNameLength;
    if (text.size() <= longest)
        return text;
    // The search runs backwards from index longest, not longest - 1, so a word that ends exactly
    // at the limit is kept whole. With a limit of 10, "Copy of Altbau" has its last usable space
    // at index 7 and becomes "Copy of". With no space, or one only at index 0, the text is cut
    // hard at the limit.
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '), longest);
    return (space > 0 ? text.left(space) : text.left(longest)).trimmed();
}

// Serves the log line of a refused drop, where the dragged object is neither a room nor a circuit.
// What matches none of the casts, a null pointer included, is reported under the base class name.
QString ClassName(const TModelVirCore* object)
{
    if (dynamic_cast<const TModelVirBuilding*>(object))
        return QStringLiteral("TModelVirBuilding");
    if (dynamic_cast<const TModelVirCircuit*>(object))
        return QStringLiteral("TModelVirCircuit");
    if (dynamic_cast<const TModelVirRoom*>(object))
        return QStringLiteral("TModelVirRoom");
    if (dynamic_cast<const TModelVirRadiator*>(object))
        return QStringLiteral("TModelVirRadiator");
    if (dynamic_cast<const TModelVirProject*>(object))
        return QStringLiteral("TModelVirProject");
    return QStringLiteral("TModelVirCore");
}

// Climbs from an object to the building it stands in, so that PasteObject can mark that building
// for recalculation. A project, a null pointer or a radiator without a room gives nullptr, and the
// caller has to test for it.
TModelVirBuilding* BuildingOf(TModelVirCore* object)
{
    if (auto* building = dynamic_cast<TModelVirBuilding*>(object))
        return building;
    if (auto* circuit = dynamic_cast<TModelVirCircuit*>(object))
        return circuit->Building;
    if (auto* room = dynamic_cast<TModelVirRoom*>(object))
        return room->Building();
    if (auto* radiator = dynamic_cast<TModelVirRadiator*>(object))
        return radiator->Room ? radiator->Room->Building() : nullptr;
    return nullptr;
}

// The items of the popup menu: name, caption text and the window command behind it (empty: the
// tree's own handler).
struct TPopupItem {
    // Becomes the action's objectName and is the key that FillPopupTree, RunPopupItem,
    // PopupItemsShown and PopupTreePopup compare as plain text, so a changed name has to be
    // changed in all of them.
    const char* Name;
    // With 0, or when the text comes back empty, FillPopupTree uses Name as the caption.
    int Text;
    const char* Command;
};
// The order here is the order in the menu. A new row also needs an entry in PopupItemsShown: a
// name missing there is treated as one of the planner's items and shows only on the project node.
const TPopupItem PopupItems[] = {
    {"mbAddBuilding", 5835, "acGebaeudeEinfuegen"}, {"mbAddCircuit", 5836, "acRegelgruppeEinfuegen"},
    {"mbAddRoom", 5837, "acRaumEinfuegen"},         {"mbAddRadiator", 5838, "acNeuerRadiator"},
    {"mb3ZKDB", 5843, ""},                          {"mbRename", 275, ""},
    {"mbCopy", 272, "acCopy"},                      {"mbCut", 5840, "acCut"},
    {"mbPaste", 273, "acPaste"},                    {"mbDelete", 5839, "acLoeschen"},
    {"mbCalcCircuit", 5841, "acCalcCircuit"},       {"mbCalcAll", 5842, "acCalcAll"},
    {"mbDaemmung", 7518, "acDaemmung"},             {"mbSanierung", 0, "acSanierung"},
    {"mbSanierLoad", 7516, "acSanierLoad"},         {"mbExport", 7519, "acVarianteExport"},
};
const TPopupItem PlannerItems[] = {
    {"mbStartRaumplaner", 7513, "acRaumplaner"},
    {"mbImportRaumplaner", 7520, "acRaumplanerImport"},
    {"mbExportRaumplaner", 7521, "acRaumplanerExport"},
};

} // namespace

// --- copy buffer -------------------------------------------------------------------------------------

TTreeClipboard& TreeClipboard()
{
    // Made at the first call and kept until the program ends, so all callers share one clipboard.
    static TTreeClipboard clipboard;
    return clipboard;
}

void TTreeClipboard::Clear()
{
    FKind = TKind::None;
    FGuid = environment::TGuid();
    FProjectFile.clear();
}

// Stores kind, identity and project file instead of the pointer, so an object deleted or reloaded
// after copying leaves no dangling pointer behind. A project or any other class leaves the
// clipboard empty, because Clear has already run and the kind stays None.
void TTreeClipboard::SetObject(const TModelVirCore* object)
{
    Clear();
    if (!object)
        return;
    if (dynamic_cast<const TModelVirBuilding*>(object))
        FKind = TKind::Building;
    else if (dynamic_cast<const TModelVirCircuit*>(object))
        FKind = TKind::Circuit;
    else if (dynamic_cast<const TModelVirRoom*>(object))
        FKind = TKind::Room;
    else if (dynamic_cast<const TModelVirRadiator*>(object))
        FKind = TKind::Radiator;
    else
        return;
    FGuid = object->GetGuid();
    FProjectFile = object->Project ? object->Project->GetFileName() : QString();
}

// Remembers the room whose element list was copied, not the elements themselves. They are read
// when pasting, so changes made to that room in between are pasted too.
void TTreeClipboard::SetElementList(const TModelVirRoom* room)
{
    Clear();
    if (!room)
        return;
    FKind = TKind::ElementList;
    FGuid = room->GetGuid();
    FProjectFile = room->Project ? room->Project->GetFileName() : QString();
}

// Gives nullptr when no project is open or when the open one has another file name than at copying
// time. Object and ElementListRoom both start here, so nothing can be pasted from one project file
// into another.
const TModelVirProject* TTreeClipboard::Project() const
{
    // Copies of a project file carry the same identities: only the project it was copied in counts.
    const TModelVirProject* project = calc::CurrentProject();
    return project && project->GetFileName() == FProjectFile ? project : nullptr;
}

// Looks the copied object up anew at each call. An element list falls into the default branch and
// gives nullptr, since ElementListRoom answers for it; at most one of the two methods returns
// something for the same clipboard.
TModelVirCore* TTreeClipboard::Object() const
{
    const TModelVirProject* project = Project();
    if (!project)
        return nullptr;
    switch (FKind) {
    case TKind::Building:
        return project->FindBuilding(FGuid);
    case TKind::Circuit:
        return project->FindCircuit(FGuid);
    case TKind::Room:
        return project->FindRoom(FGuid);
    case TKind::Radiator:
        return project->FindRadiator(FGuid);
    default:
        return nullptr;
    }
}

TModelVirRoom* TTreeClipboard::ElementListRoom() const
{
    const TModelVirProject* project = Project();
    return FKind == TKind::ElementList && project ? project->FindRoom(FGuid) : nullptr;
}

// --- popup menu -------------------------------------------------------------------------------------

void TTFraTreeView1::BuildPopupTree()
{
    // The menu is made with the frame, its items only when it is first needed: most sessions
    // start without a right click.
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("PopupTree"));
    // Covers a menu opened by any other route. ShowPopupTree fills it earlier, through
    // PopupTreePopup, because the items must exist before their visibility can be set; the second
    // call then returns at once.
    connect(FPopup, &QMenu::aboutToShow, this, &TTFraTreeView1::FillPopupTree);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTree, &QWidget::customContextMenuRequested, this, &TTFraTreeView1::ShowPopupTree);
    FTree->installEventFilter(this); // F2 renames (the eventFilter)
}

void TTFraTreeView1::ShowPopupTree(const QPoint& viewportPoint)
{
    PopupTreePopup(viewportPoint);
    // The point of the context menu signal counts from the viewport of a scroll area such as the
    // tree, not from its outer frame, so it is the viewport that maps it to the screen.
    FPopup->exec(FTree->viewport()->mapToGlobal(viewportPoint));
}

// Fills the menu before handing it out, so that a caller finds the items even if the menu has
// never been opened. The const_cast is needed because this late filling changes the frame from a
// const method.
QMenu* TTFraTreeView1::PopupTree() const
{
    const_cast<TTFraTreeView1*>(this)->FillPopupTree();
    return FPopup;
}

void TTFraTreeView1::FillPopupTree()
{
    if (FPopupFilled)
        return;
    // Set before the items are made; each further call returns above, so no entry can appear
    // twice.
    FPopupFilled = true;
    auto add = [this](QMenu* menu, const TPopupItem& item) {
        QString caption = item.Text ? environment::GetText(item.Text) : QString();
        if (caption.isEmpty())
            caption = QString::fromLatin1(item.Name);
        // The menu is the action's parent: it deletes the action with itself, and PopupTreePopup
        // finds the action through findChildren.
        auto* action = new QAction(caption, menu);
        action->setObjectName(QString::fromLatin1(item.Name));
        action->setData(QString::fromLatin1(item.Command));
        menu->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { RunPopupItem(action); });
        return action;
    };
    for (const TPopupItem& item : PopupItems) {
        QAction* action = add(FPopup, item);
        // A picture beside an entry shows what it does: a waste bin, not a node's kind.
        if (qstrcmp(item.Name, "mbDelete") == 0)
            action->setIcon(FTree->style()->standardIcon(QStyle::SP_TrashIcon, nullptr, FTree));
        // The table gives this entry text 0, so add has used its internal name as the caption; the
        // wording to show is set here.
        if (qstrcmp(item.Name, "mbSanierung") == 0)
            action->setText(QStringLiteral("Sanierungsassistent starten"));
    }
    QMenu* planner = FPopup->addMenu(environment::GetText(7422));
    planner->setObjectName(QStringLiteral("mbRaumplaner"));
    // The submenu's entry in the popup is this action, not the QMenu. PopupTreePopup goes through
    // QAction children only, so the action needs the name too, or the key mbRaumplaner in
    // PopupItemsShown would not reach it.
    planner->menuAction()->setObjectName(QStringLiteral("mbRaumplaner"));
    for (const TPopupItem& item : PlannerItems)
        add(planner, item);
}

// Rename and the standard dwelling are handled in the frame, the other entries go to the window as
// the command name kept in the action's data. Paste is decided at the click: the same entry runs
// acCutPaste after a cut and acPaste after a copy.
void TTFraTreeView1::RunPopupItem(QAction* item)
{
    const QString name = item->objectName();
    if (name == QLatin1String("mbRename"))
        mbRenameClick(item);
    else if (name == QLatin1String("mb3ZKDB"))
        mb3ZKDBClick(item);
    else if (name == QLatin1String("mbPaste"))
        FHost.RunTreeCommand(FPasteMoves ? QStringLiteral("acCutPaste") : QStringLiteral("acPaste"), item);
    else
        FHost.RunTreeCommand(item->data().toString(), item);
}

// Decides from the node's object which entries make sense, keyed by the names in the item tables.
// No node gives an empty hash. Whether a command can run at the moment is a separate matter that
// PopupTreePopup settles with TreeCommandEnabled.
QHash<QString, bool> TTFraTreeView1::PopupItemsShown(TTreeNode* node) const
{
    if (!node)
        return {};
    const TNodeObject object = node->Object();
    auto* project = object.As<TModelVirProject>();
    auto* building = object.As<TModelVirBuilding>();
    auto* circuit = object.As<TModelVirCircuit>();
    auto* room = object.As<TModelVirRoom>();
    auto* group = object.As<TTreeItemRadiator>();
    auto* elements = object.As<TTreeItemBauteil>();
    const TTreeClipboard& clip = TreeClipboard();
    TModelVirCore* copied = clip.Object();
    const bool copyable = building || circuit || room || group || elements;
    // Paste is offered only one level above what was copied: a building on the project, a circuit
    // on a building, a room on a circuit, a radiator or an element list on a room. With an empty
    // clipboard copied is null, the casts give null and paste stays hidden. PasteObject applies
    // the same levels again, since it can be given other targets.
    bool paste = false;
    if (project)
        paste = dynamic_cast<TModelVirBuilding*>(copied);
    else if (building)
        paste = dynamic_cast<TModelVirCircuit*>(copied);
    else if (circuit)
        paste = dynamic_cast<TModelVirRoom*>(copied);
    else if (room)
        paste = dynamic_cast<TModelVirRadiator*>(copied) || clip.ElementListRoom();
    const bool variantCircuit = circuit && circuit->Building && circuit->Building->Sanierungsalternative;
    return {
        {QStringLiteral("mbRaumplaner"), project != nullptr},
        {QStringLiteral("mbAddBuilding"), project != nullptr},
        {QStringLiteral("mbAddCircuit"), building != nullptr},
        {QStringLiteral("mbAddRoom"), circuit != nullptr},
        {QStringLiteral("mbAddRadiator"), room || group},
        {QStringLiteral("mbCalcCircuit"), variantCircuit},
        {QStringLiteral("mbCalcAll"), false},
        {QStringLiteral("mbExport"), false},
        {QStringLiteral("mbSanierLoad"), false},
        {QStringLiteral("mbDaemmung"), false},
        {QStringLiteral("mbSanierung"), building && !building->Sanierungsalternative},
        {QStringLiteral("mb3ZKDB"), building != nullptr},
        {QStringLiteral("mbDelete"), !project},
        {QStringLiteral("mbCopy"), copyable},
        {QStringLiteral("mbCut"), copyable},
        {QStringLiteral("mbRename"), project || building || circuit || room},
        {QStringLiteral("mbPaste"), paste},
    };
}

void TTFraTreeView1::PopupTreePopup(const QPoint& viewportPoint)
{
    LogInfo(QStringLiteral("bevore popup Tree: QMenu"));
    FPopupPoint = viewportPoint;
    TTreeNode* node = NodeAtPoint(viewportPoint.x(), viewportPoint.y());
    FillPopupTree();
    // findChildren also goes down into the planner's submenu, so its items are in this list beside
    // those of the popup itself.
    const QList<QAction*> items = FPopup->findChildren<QAction*>();
    // A click beside the nodes hides the entries, so that none is offered without an object to act
    // on; the selection stays as it was.
    if (!node) {
        for (QAction* item : items)
            item->setVisible(false);
        return;
    }
    // The clicked node becomes the selected one, so the menu and the selection speak of the same
    // object.
    SelectNode(node);
    const QHash<QString, bool> visible = PopupItemsShown(node);
    for (QAction* item : items) {
        const QString name = item->objectName();
        if (const auto it = visible.constFind(name); it != visible.cend())
            item->setVisible(*it);
        else // the planner's items go with their submenu
            item->setVisible(visible.value(QStringLiteral("mbRaumplaner")));
        // An item whose command cannot run now (none bound yet, or a calculation running) is greyed.
        QString command = item->data().toString();
        // The table holds only acPaste for this entry. After a cut the command that will run is
        // acCutPaste, so its state is the one to ask for, as in RunPopupItem.
        if (name == QLatin1String("mbPaste"))
            command = FPasteMoves ? QStringLiteral("acCutPaste") : QStringLiteral("acPaste");
        item->setEnabled(command.isEmpty() || FHost.TreeCommandEnabled(command));
    }
    if (QAction* item = FPopup->findChild<QAction*>(QStringLiteral("mbSanierung")))
        item->setText(QStringLiteral("Sanierungsassistent starten"));
}

// --- rename and standard dwelling ---------------------------------------------------------------------

void TTFraTreeView1::mbRenameClick(QObject* sender)
{
    LogInfo(QStringLiteral("renameTreeItem"));
    TTreeNode* node = AffectedNode(sender);
    const TNodeObject object = node ? node->Object() : TNodeObject{};
    if (object.As<TModelVirProject>() || object.As<TModelVirBuilding>() || object.As<TModelVirCircuit>()
        || object.As<TModelVirRoom>())
        EditNode(node);
}

void TTFraTreeView1::mb3ZKDBClick(QObject* sender)
{
    TTreeNode* node = AffectedNode(sender);
    auto* building = node ? node->Object().As<TModelVirBuilding>() : nullptr;
    if (!building) {
        LogInfo(QStringLiteral("Kein passender Knoten gefunden --> exit"), 5);
        return;
    }
    FHost.CommitTreeEdits();
    TModelVirCircuit* circuit = calc::CreateStandardDwelling(building);
    // The tree is built again from the project, so node must not be used after this. The new
    // circuit's node is looked up by its object and opened for naming.
    BuildTree(FProject);
    if (TTreeNode* circuitNode = FindNode(circuit))
        EditNode(circuitNode);
}

// --- delete ---------------------------------------------------------------------------------------

void TTFraTreeView1::DeleteNode(const TNodeObject& object, TTreeNode* node)
{
    if (!node)
        return;
    FHost.CommitTreeEdits();
    if (TModelVirCore* model = object.Model) {
        if (dynamic_cast<TModelVirProject*>(model))
            return;
        // The node goes first: the selection moves on and no page keeps showing the object. A delete
        // the file refused (told where it failed) gets the tree of what is left.
        DeleteNode(static_cast<QTreeWidgetItem*>(node));
        bool deleted = false;
        try {
            deleted = model->Delete();
        } catch (const environment::EDatabaseError& e) {
            // Refused before the model let go of the object: it stays, and the user is told.
            LogLine(2, environment::lkError, QStringLiteral("Löschen nicht gespeichert: ") + calc::SqlFailureText(e));
            calc::ReportWriteFailure();
        }
        // The node is already gone at this point, so after a refused delete only a rebuilt tree
        // shows the object again.
        if (!deleted)
            BuildTree(FProject);
        return;
    }
    // The parent has to be read while the node still hangs in the tree. The two kinds below have
    // no model object of their own and find their data through the room of this parent node.
    auto* roomNode = dynamic_cast<TTreeNode*>(node->parent());
    auto* room = roomNode ? roomNode->Object().As<TModelVirRoom>() : nullptr;
    if (auto* group = object.As<TTreeItemRadiator>()) {
        // Copied before the node is removed, so that nothing is read from the group afterwards.
        const int first = group->FirstIndex;
        DeleteNode(static_cast<QTreeWidgetItem*>(node));
        if (!room)
            return;
        try {
            // The index stays the same because the list closes up after each delete. With 5
            // radiators and first = 3, the passes see counts of 5 and 4 and delete, then 3, where
            // the test 3 < 3 fails and nothing more is touched. So a last group with fewer than
            // three is handled as well.
            for (int i = 0; i < 3; ++i)
                if (first < room->Radiators().Count())
                    room->Radiators().GetItem(first)->Delete();
        } catch (const environment::EDatabaseError& e) {
            // A refused radiator stays (those before it are gone), and the user is told.
            LogLine(2, environment::lkError, QStringLiteral("Löschen nicht gespeichert: ") + calc::SqlFailureText(e));
            calc::ReportWriteFailure();
        }
        // Also runs after a refused delete, since the radiators before the refused one are gone
        // and the groups have shifted.
        RebuildRadiatorNodesAt(room, roomNode);
        return;
    }
    if (object.As<TTreeItemBauteil>()) {
        DeleteNode(static_cast<QTreeWidgetItem*>(node));
        if (!room)
            return;
        room->DeleteBauteile();
        UpdateElementListNode(room, roomNode);
        // If the room's first child is an element list node after the update, it is selected, so
        // the user stays at the list just emptied.
        if (roomNode->childCount() > 0 && TreeNodeObject(roomNode->child(0)).As<TTreeItemBauteil>())
            SelectNode(roomNode->child(0));
    }
}

// Asks before circuits, rooms, radiators and element lists are deleted; buildings have their own
// question in DeleteAffected. The stored setting counts as 1 when it is missing, so the question
// appears until the user turns it off, and from then on the answer is yes without a box.
bool ConfirmObjectDeletion()
{
    if (QNReadInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), 1) == 0)
        return true;
    bool dontAsk = false;
    const bool yes = environment::ConfirmDeletion(environment::GetText(txtDeleteQuestion),
                                                  environment::GetText(txtDeleteCaption) + QLatin1Char('?'),
                                                  environment::GetText(txtDontAskThisAgain), dontAsk);
    // The wish not to be asked again is stored whatever the answer to the question was; yes only
    // decides about this one deletion.
    if (dontAsk) {
        environment::ShowInfoBox(QStringLiteral("Virelto"), environment::GetText(txtDontAskNotice));
        QNWriteInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), 0);
    }
    return yes;
}

// Asks the user and then deletes the affected node's object. The clipboard is emptied first, even
// if the user then says no. Buildings are asked about each time unless RenovationFlag is set, and
// the setting that silences the other question does not count for them.
void TTFraTreeView1::DeleteAffected(QObject* sender)
{
    TreeClipboard().Clear();
    TTreeNode* node = AffectedNode(sender);
    if (!node)
        return;
    const TNodeObject object = node->Object();
    const QString caption = environment::GetText(txtDeleteCaption) + QLatin1Char('?');
    if (auto* building = object.As<TModelVirBuilding>()) {
        bool unused = false;
        QString question = environment::GetText(txtDeleteQuestion);
        // Variants outlive their original, so the question names them and says what becomes of
        // them. One variant gives the singular sentence, two or more give the plural with the
        // names joined by commas.
        if (const std::vector<TModelVirBuilding*> variants = building->Variants(); !variants.empty()) {
            QStringList names;
            for (const TModelVirBuilding* variant : variants)
                names << calc::QuotedName(variant->Name);
            question += QStringLiteral("\n\n")
                        + QStringLiteral("Das Gebäude ist das Original von %1. Ohne das Original %2, ohne Bewertung der Sanierung.")
                              .arg(names.join(QStringLiteral(", ")),
                                   names.size() == 1 ? QStringLiteral("bleibt sie als gewöhnliches Gebäude erhalten")
                                                     : QStringLiteral("bleiben diese als gewöhnliche Gebäude erhalten"));
        }
        if (RenovationFlag || environment::ConfirmDeletion(question, caption, QString(), unused)) {
            DeleteNode(object, node);
            ObjectsDeletedFlag = true;
            FocusSelectedNode();
        }
        return;
    }
    if (object.As<TModelVirProject>() || object.As<TTreeItemRadiatorTable>() || object.IsNull())
        return;
    const bool circuitOrRoom = object.As<TModelVirCircuit>() || object.As<TModelVirRoom>();
    if (!ConfirmObjectDeletion())
        return;
    // Buildings, circuits and rooms raise this flag; radiators and element lists do not.
    if (circuitOrRoom)
        ObjectsDeletedFlag = true;
    DeleteNode(object, node);
    FocusSelectedNode();
}

void TTFraTreeView1::FocusSelectedNode()
{
    // The page of what was deleted went with it, and the focus with it to wherever the window put it,
    // unseen; the keys go on in the tree, at the node that is selected now.
    if (!FTree->currentItem() && FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
    FTree->setFocus(Qt::OtherFocusReason);
}

// Deletes the whole building when its node or the node of one of its circuits is given, without
// asking here. For other nodes, such as a room's, no building is found and DeleteAffected takes
// over with its question.
void TTFraTreeView1::DeleteBuildingOfNode(TTreeNode* node)
{
    TreeClipboard().Clear();
    if (!node)
        return;
    const TNodeObject object = node->Object();
    TModelVirBuilding* building = object.As<TModelVirBuilding>();
    if (!building)
        if (auto* circuit = object.As<TModelVirCircuit>())
            building = circuit->Building;
    if (!building) {
        DeleteAffected(nullptr);
        return;
    }
    DeleteNode(TNodeObject{building, nullptr}, FindNode(building));
    ObjectsDeletedFlag = true;
    FocusSelectedNode();
}

// --- copy, cut and paste ----------------------------------------------------------------------------

void TTFraTreeView1::CopyAffected(QObject* sender)
{
    // A fresh copy ends an earlier cut, so the next paste leaves the source in place.
    FPasteMoves = false;
    if (!FRoot) {
        LogInfo(QStringLiteral("Baum ist leer"));
        return;
    }
    TTreeNode* node = AffectedNode(sender);
    if (!node) {
        LogInfo(QStringLiteral("Kein passender Knoten gefunden --> exit"), 5);
        return;
    }
    const TNodeObject object = node->Object();
    if (object.Model) {
        TreeClipboard().SetObject(object.Model);
    } else if (auto* elements = object.As<TTreeItemBauteil>()) {
        LogInfo(QStringLiteral("Bauteil Knoten Kopieren"));
        TreeClipboard().SetElementList(elements->Room);
    }
    LogInfo(QStringLiteral("Action: TreeNode Kopieren"));
}

void TTFraTreeView1::CutAffected(QObject* sender)
{
    CopyAffected(sender);
    // Has to come after CopyAffected, which sets the flag to false. The source stays in the tree
    // and the model until PasteCut has written its copy.
    FPasteMoves = true;
}

// Copies source, or the element list of a room, below target and returns the new object. An
// element list makes no single object, so nullptr comes back even on success, and PasteCut has to
// tell that case from a failure by itself. The clipboard is not touched, so the same object can be
// pasted again.
TModelVirCore* TTFraTreeView1::PasteObject(TModelVirCore* source, TModelVirRoom* elementListOf, TModelVirCore* target)
{
    if (!source && !elementListOf) {
        LogInfo(QStringLiteral("BufferCore leer"));
        return nullptr;
    }
    if (!target) {
        LogInfo(QStringLiteral("Destination nicht vom Typ TModelVirCore"));
        return nullptr;
    }
    FHost.CommitTreeEdits();
    TModelVirCore* copy = nullptr;
    bool copied = false;
    // Tells a wrong target apart from a failed write. It is set as soon as source and target
    // match, and the two cases are told to the user in different ways below.
    bool fits = false;
    auto* targetBuilding = dynamic_cast<TModelVirBuilding*>(target);
    auto* targetCircuit = dynamic_cast<TModelVirCircuit*>(target);
    auto* targetRoom = dynamic_cast<TModelVirRoom*>(target);
    TModelVirProject* targetProject = target->Project ? target->Project : FProject;
    if (!targetProject)
        return nullptr;
    // The copy is written whole or not at all: a row the file refuses takes the copy's rows and
    // objects back, and the user is told once.
    calc::TCreatedObjects made(*targetProject);
    const bool written = calc::WriteOrDiscard(*targetProject, made, [&] {
        if (elementListOf) {
            if (targetRoom) {
                fits = true;
                LogInfo(QStringLiteral("Bauteilliste einfügen"));
                if (!targetRoom->CopyBauteile(*elementListOf))
                    return false;
                if (TModelVirBuilding* building = targetRoom->Building())
                    calc::PointElementsAtOwnCatalogue(*building);
                copied = true;
            }
        } else if (auto* building = dynamic_cast<TModelVirBuilding*>(source)) {
            if (dynamic_cast<TModelVirProject*>(target)) {
                fits = true;
                LogInfo(QStringLiteral("Gebäude einfügen"));
                copy = calc::CopyBuilding(*building);
            }
        } else if (auto* plant = dynamic_cast<TModelVirPlant*>(source)) {
            if (targetBuilding) {
                fits = true;
                LogInfo(QStringLiteral("Heizkreis einfügen"));
                copy = calc::CopyPlantInto(*plant, *targetBuilding);
            }
        } else if (auto* circuit = dynamic_cast<TModelVirCircuit*>(source)) {
            if (targetBuilding) {
                fits = true;
                LogInfo(QStringLiteral("Heizkreis einfügen"));
                copy = calc::CopyCircuitInto(*circuit, *targetBuilding);
                if (auto* pasted = dynamic_cast<TModelVirCircuit*>(copy))
                    pasted->AwaitFirstCalculation();
            }
        } else if (auto* room = dynamic_cast<TModelVirRoom*>(source)) {
            if (targetCircuit) {
                fits = true;
                LogInfo(QStringLiteral("Raum einfügen"));
                copy = calc::CopyRoomInto(*room, *targetCircuit);
            }
        } else if (auto* radiator = dynamic_cast<TModelVirRadiator*>(source)) {
            if (targetRoom) {
                fits = true;
                LogInfo(QStringLiteral("Radiator einfügen"));
                copy = calc::CopyRadiatorInto(*radiator, *targetRoom);
            }
        }
        // False makes WriteOrDiscard take everything back: the place was right, but neither a copy
        // nor copied elements came of it. A wrong place counts as true, because nothing was
        // written and the user gets the message about the place instead of one about a failed
        // write.
        return !fits || copy || copied;
    });
    if (!fits) {
        LogInfo(QStringLiteral("Destination falsch ---> exit"));
        environment::ShowProgramInfoBox(environment::TextOrFallback(
            txtPasteWrongPlace, "Hier kann nicht eingefügt werden: Ein Gebäude gehört in das Projekt, ein Heizkreis in ein "
                                "Gebäude, ein Raum in einen Heizkreis, ein Heizkörper oder eine Bauteilliste in einen Raum."));
        return nullptr;
    }
    if (!written) {
        LogInfo(QStringLiteral("Einfügen nicht gespeichert"));
        return nullptr;
    }
    if (TModelVirProject* project = target->Project)
        calc::SaveOrRestore(*project, true); // refused (told): the project row as the file holds it
    // A pasted element list has no copy, so the building is found through the target room; in the
    // other cases the copy leads to it.
    if (TModelVirBuilding* building = BuildingOf(copy ? copy : target))
        building->SetRecalcNeeded(1);
    return copy;
}

// Rebuilds the tree and gives a pasted building, circuit or room a name that differs from the
// siblings it meets. Radiators have no sibling list here and keep their name, which still counts
// as true; only a null object gives false.
bool TTFraTreeView1::NamePastedObject(TModelVirCore* object)
{
    BuildTree(FProject);
    if (!object) {
        LogInfo(QStringLiteral("CoreObj is no TModelVirCore"));
        return false;
    }
    const TModelVirCoreList* siblings = nullptr;
    auto* building = dynamic_cast<TModelVirBuilding*>(object);
    if (building && object->Project)
        siblings = &object->Project->Buildings;
    else if (auto* circuit = dynamic_cast<TModelVirCircuit*>(object); circuit && circuit->Building)
        siblings = &circuit->Building->Circuits();
    else if (auto* room = dynamic_cast<TModelVirRoom*>(object); room && room->Circuit)
        siblings = &room->Circuit->Rooms();
    if (!siblings) {
        LogInfo(QStringLiteral("CoreObj is TModelVirRadiator or TTreeItemBauteil"));
        return true;
    }
    const QString name = object->Name;
    const bool variant = building && building->Sanierungsalternative;
    // The name the user gave stays as it is; a name made here is fitted before it is compared with
    // the siblings, so that each new number still tells the names apart after the cut.
    auto fit = [building](const QString& text) { return building ? FitMadeBuildingName(text) : text; };
    QString candidate = name;
    int n = 0;
    // Each hit raises n and makes a new candidate for the siblings that follow. With siblings X
    // and then the txtCopyOf form of X, a pasted X hits the first (n = 1, candidate now the
    // txtCopyOf form), then the second (n = 2), and ends as the txtCopyNOf form with "(2) von X".
    // The new name is always built from name, not from the last candidate, so prefixes do not pile
    // up.
    for (const TModelVirCore* sibling : *siblings) {
        if (sibling->Name != candidate)
            continue;
        ++n;
        if (variant)
            candidate = n == 1 ? environment::GetText(txtVariantCopy) + QLatin1Char(' ') + environment::GetText(txtVariantOf)
                                     + QLatin1Char(' ') + name
                               : environment::GetText(txtVariantCopy) + QStringLiteral("(%1) ").arg(n)
                                     + environment::GetText(txtVariantOf) + QLatin1Char(' ') + name;
        else
            candidate = n == 1 ? environment::GetText(txtCopyOf) + QLatin1Char(' ') + name
                               : environment::GetText(txtCopyNOf) + QStringLiteral("(%1) von ").arg(n) + name;
        candidate = fit(candidate);
    }
    object->Name = candidate;
    // Refused (told): the object and its node keep the name the file holds.
    calc::SaveOrRestore(*object, false);
    if (TTreeNode* node = FindNode(object))
        node->setText(0, DisplayName(object->Name));
    LogInfo(QStringLiteral("Changed Displaystring in ") + candidate);
    return true;
}

// Moves by copying and then deleting the source, in that order, so that a refused paste leaves the
// source untouched. The place is checked against the source before anything is written.
void TTFraTreeView1::PasteCut(QObject* sender)
{
    TTreeClipboard& clip = TreeClipboard();
    TModelVirCore* source = clip.Object();
    TModelVirRoom* elementListOf = clip.ElementListRoom();
    if (!source && !elementListOf) {
        LogInfo(QStringLiteral("BufferCore leer --> exit"));
        return;
    }
    TTreeNode* node = AffectedNode(sender);
    if (!node) {
        LogInfo(QStringLiteral("Kein passender Knoten gefunden --> exit"), 5);
        return;
    }
    TModelVirCore* target = node->Model;
    // A building, circuit or room cannot move into what lies below itself.
    for (TModelVirCore* up = target; source && up; ) {
        if (up == source) {
            LogInfo(QStringLiteral("Destination falsch ---> exit"));
            environment::ShowProgramInfoBox(environment::TextOrFallback(
                txtMoveIntoItself, "Hier kann nicht eingefügt werden: Ein Objekt kann nicht in sich selbst oder in eines "
                                   "seiner Teile verschoben werden."));
            return;
        }
        if (auto* room = dynamic_cast<TModelVirRoom*>(up))
            up = room->Circuit;
        else if (auto* circuit = dynamic_cast<TModelVirCircuit*>(up))
            up = circuit->Building;
        else
            up = nullptr;
    }
    TModelVirCore* copy = PasteObject(source, elementListOf, target);
    // No copy is a failure, except for an element list pasted on a room, where PasteObject has no
    // object to return.
    if (!copy && !(elementListOf && dynamic_cast<TModelVirRoom*>(target)))
        return; // nothing was pasted: the source stays where it is
    if (copy)
        NamePastedObject(copy);
    if (source) {
        auto* radiator = dynamic_cast<TModelVirRadiator*>(source);
        // Read before the delete, because source must not be used after it; the room's radiator
        // groups are then built again.
        TModelVirRoom* radiatorRoom = radiator ? radiator->Room : nullptr;
        // The node is deleted together with the source only if it stands for exactly this object.
        // Otherwise the source is deleted alone, so that a node standing for something else is not
        // taken away.
        if (TTreeNode* sourceNode = FindNode(source); sourceNode && sourceNode->Model == source)
            DeleteNode(TNodeObject{source, nullptr}, sourceNode);
        else
            source->Delete();
        if (radiatorRoom)
            RebuildRadiatorNodes(radiatorRoom);
    }
    BuildTree(FProject);
    if (copy)
        SelectObject(copy);
    // Reached only at the end of a completed paste. The returns above leave the flag set, so after
    // a wrong target the user can try the move again elsewhere.
    FPasteMoves = false;
}

// --- drag and drop ---------------------------------------------------------------------------------

void TTFraTreeView1::TreeView1StartDrag()
{
    LogInfo(QStringLiteral("TreeView OnStartDrag"), 5);
    TreeDragObject = nullptr;
    TTreeNode* node = Selected();
    if (!node) {
        LogInfo(QStringLiteral("Kein passender Knoten gefunden --> exit"), 5);
        return;
    }
    TModelVirCore* model = node->Model;
    // The project's own drag out of the program belongs to the planner link; inside the tree
    // buildings, circuits and rooms are dragged.
    if (!model || dynamic_cast<TModelVirProject*>(model))
        return;
    TreeDragObject = model;
}

// Runs the handler for dragging the project out of the program. False means that nothing was
// started, because no handler is set or the selected node is not the project.
bool TTFraTreeView1::StartProjectDragOut()
{
    TTreeNode* node = Selected();
    if (!FProjectDragOut || !node || !dynamic_cast<TModelVirProject*>(node->Model))
        return false;
    FProjectDragOut();
    return true;
}

// Allows a room on a room or a circuit, and a circuit on a circuit or a building. Dropping on the
// same kind means placing before it, dropping on the parent kind means the first place there.
// Other dragged objects, and an object on its own node, are refused. Both the drag-over display
// and the drop ask here, so they cannot disagree.
bool TTFraTreeView1::DragFits(const QPoint& viewportPoint) const
{
    TTreeNode* node = NodeAtPoint(viewportPoint.x(), viewportPoint.y());
    if (!node) {
        LogInfo(QStringLiteral("Kein passender Knoten gefunden --> exit"), 5);
        return false;
    }
    if (!TreeDragObject || node->Model == TreeDragObject)
        return false;
    const TNodeObject object = node->Object();
    if (dynamic_cast<TModelVirRoom*>(TreeDragObject))
        return object.As<TModelVirRoom>() || object.As<TModelVirCircuit>();
    if (dynamic_cast<TModelVirCircuit*>(TreeDragObject))
        return object.As<TModelVirCircuit>() || object.As<TModelVirBuilding>();
    return false;
}

bool TTFraTreeView1::TreeView1DragOver(const QPoint& viewportPoint) const
{
    return DragFits(viewportPoint);
}

namespace {

// Takes Object out of its list and puts it into Target before Before (first when Before is none);
// one place less when it stood before Before in the same list.
void MoveInList(TModelVirCoreList& from, TModelVirCoreList& to, TModelVirCore* object, TModelVirCore* before)
{
    int position = before ? to.IndexOf(before) : 0;
    // Extract shifts everything behind the object down by one. In A B C D, moving A before D finds
    // D at 3, makes it 2, and after the removal inserts at 2: B C A D. Moving D before B keeps
    // position 1, because D stood behind B: A D B C.
    if (before && &from == &to && from.IndexOf(object) < position)
        --position;
    from.Extract(object);
    to.InsertAt(std::max(position, 0), object);
}

// The moved object's row, then its old and its new parent's children with their places.
bool SaveMoved(TModelVirCore& moved, TModelVirCore& oldParent, TModelVirCore& newParent)
{
    if (!moved.Save(true))
        return false;
    // Within one parent the children are written once, by the call below; the old parent needs its
    // own call only when it is another one.
    if (&oldParent != &newParent)
        oldParent.SaveChildren();
    newParent.SaveChildren();
    return true;
}

// Runs a drop's writes in one transaction. When the file refuses any of them, none stays, Undo
// puts the model back as the file holds it, and the user is told once: false.
bool WriteOrUndoMove(TModelVirProject& project, const std::function<bool()>& write, const std::function<void()>& undo)
{
    bool written = false;
    {
        environment::TWriteTransaction transaction(project.Database());
        try {
            written = write();
        } catch (const environment::EDatabaseError& e) {
            LogLine(2, environment::lkError, QStringLiteral("Verschieben nicht gespeichert: ") + calc::SqlFailureText(e));
        }
        if (!written)
            transaction.Fail(QStringLiteral("Verschieben nicht gespeichert"));
        // Finish stands on the left so that it runs even when written is false; the other way
        // round, the short circuit would skip it after a failure.
        written = transaction.Finish() && written;
    }
    if (written)
        return true;
    // Undo runs only after the transaction is finished and out of scope, because it reads the
    // objects back from the file and must not meet the rows just refused.
    undo();
    calc::ReportWriteFailure();
    return false;
}

} // namespace

// Moves the dragged room or circuit in the model first and then writes it in one transaction.
// Where it stood is noted before the move, so that the undo can put it back. The tree is rebuilt
// from the model either way, so it shows the new place or, after a refusal, the old one.
void TTFraTreeView1::TreeView1DragDrop(const QPoint& viewportPoint, const QString& sourceClass)
{
    LogInfo(QStringLiteral("OnDragDrop ") + sourceClass);
    TTreeNode* node = NodeAtPoint(viewportPoint.x(), viewportPoint.y());
    if (!node) {
        LogInfo(QStringLiteral("Kein passender Knoten gefunden --> exit"), 5);
        return;
    }
    TModelVirCore* dragged = TreeDragObject;
    if (!dragged || !DragFits(viewportPoint)) {
        if (dragged && !dynamic_cast<TModelVirRoom*>(dragged) && !dynamic_cast<TModelVirCircuit*>(dragged))
            LogLine(3, environment::lkError, QStringLiteral("OnDragDrop: Objectliste enthält ") + ClassName(dragged));
        TreeDragObject = nullptr;
        return;
    }
    FHost.CommitTreeEdits();
    const TNodeObject object = node->Object();
    if (auto* room = dynamic_cast<TModelVirRoom*>(dragged)) {
        // Circuit, number and building number are read before the move, since BuildingNumber
        // follows the room's circuit and would give the new building afterwards.
        TModelVirCircuit* oldCircuit = room->Circuit;
        const int oldRoomNumber = room->Number;
        const int oldBuildingNumber = room->BuildingNumber();
        auto* beforeRoom = object.As<TModelVirRoom>();
        // Dropped on a room, the dragged one goes before it in that room's circuit. Dropped on a
        // circuit, beforeRoom is null and MoveInList puts it in the first place.
        TModelVirCircuit* circuit = beforeRoom ? beforeRoom->Circuit : object.As<TModelVirCircuit>();
        if (!oldCircuit || !circuit)
            return;
        const int oldPosition = oldCircuit->Rooms().IndexOf(room);
        MoveInList(oldCircuit->Rooms(), circuit->Rooms(), room, beforeRoom);
        room->Circuit = circuit;
        WriteOrUndoMove(
            *FProject,
            [&] {
                // A room number counts within its building, so only a change of building calls for
                // a new one. The number is assigned first; MoveBauteile then gets the old pair of
                // numbers to find the elements still stored under it.
                if (room->BuildingNumber() != oldBuildingNumber && circuit->Building) {
                    room->NextRoomNumber(*circuit->Building);
                    room->MoveBauteile(oldBuildingNumber, oldRoomNumber);
                }
                room->SaveRadiators();
                return SaveMoved(*room, *oldCircuit, *circuit);
            },
            [&] {
                // The room is taken out before it goes back in, so oldPosition fits even when both
                // lists are the same: moved from place 2 to 0, it is extracted and inserted at 2
                // again. RestoreStored comes last, when the room hangs in its old circuit.
                circuit->Rooms().Extract(room);
                oldCircuit->Rooms().InsertAt(std::max(oldPosition, 0), room);
                room->Circuit = oldCircuit;
                calc::RestoreStored(*room);
            });
    } else if (auto* circuit = dynamic_cast<TModelVirCircuit*>(dragged)) {
        TModelVirBuilding* oldBuilding = circuit->Building;
        auto* beforeCircuit = object.As<TModelVirCircuit>();
        TModelVirBuilding* building = beforeCircuit ? beforeCircuit->Building : object.As<TModelVirBuilding>();
        if (!oldBuilding || !building)
            return;
        // Kept for MoveRoomsToBuilding, which runs when circuit->Building already points to the
        // new building and so has to be told the old number.
        const int oldBuildingNumber = oldBuilding->Number;
        const int oldPosition = oldBuilding->Circuits().IndexOf(circuit);
        MoveInList(oldBuilding->Circuits(), building->Circuits(), circuit, beforeCircuit);
        circuit->Building = building;
        WriteOrUndoMove(
            *FProject,
            [&] {
                circuit->MoveRoomsToBuilding(oldBuildingNumber);
                return SaveMoved(*circuit, *oldBuilding, *building);
            },
            [&] {
                building->Circuits().Extract(circuit);
                oldBuilding->Circuits().InsertAt(std::max(oldPosition, 0), circuit);
                circuit->Building = oldBuilding;
                calc::RestoreStored(*circuit);
                for (TModelVirCore* r : circuit->Rooms())
                    calc::RestoreStored(*r); // their numbers in the old building
            });
    }
    BuildTree(FProject);
    SelectObject(dragged);
    TreeDragObject = nullptr;
}

} // namespace mainwindow

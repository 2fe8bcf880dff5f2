#include "fraTreeView.h"

#include "CalcMessages.h"
#include "MainShared.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "ApplData.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include "QNSettings.h"

#include <QApplication>

#include <algorithm>
#include <vector>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

using calc::TModelVirCircuit;
using calc::TModelVirCore;
using calc::TModelVirCoreList;
using calc::TModelVirProject;
using calc::TModelVirRoom;

namespace mainwindow {

namespace {

constexpr int txtElementList = 364;
constexpr int txtRadiatorGroup = 4889;
constexpr int txtBuildingTree = 5861;
constexpr int txtWarningPrefix = 5677;
constexpr int txtErrorPrefix = 5225;
constexpr int txtNoRadiators = 5738;
constexpr int txtRecalcNeeded = 5707;

// The head of the hint's lines that tell a pending calculation: a result waiting for it is no
// warning of a calculation, though its icon is the warning's.
const QString OutOfDateHead = QStringLiteral("Ergebnis nicht aktuell:");

// Line feed then carriage return, as the hints have always separated their lines.
const QString LfCr = QStringLiteral("\n\r");

// The editor of a node's name takes no more than a name column holds.
class TNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(TTFraTreeView1::MaxNameLength);
        return editor;
    }

    // A name opens at its start, all of it selected (typing replaces it): the end of a long name
    // alone ("nmer mit offener Küche") does not tell which object it is.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* line = qobject_cast<QLineEdit*>(watched); line && line->selectedText() == line->text()) {
                const int length = static_cast<int>(line->text().size());
                line->setSelection(length, -length);
            }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

    // The view fills the editor again whenever its node changes (a new state icon): a name the user
    // has begun to type stays as typed.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && line->isModified())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
};

// The tree view; a drag of a node tells the frame first, which object it carries.
class TTreeWidget : public QTreeWidget {
public:
    TTreeWidget(TTFraTreeView1* frame) : QTreeWidget(frame), FFrame(frame) {}

protected:
    // Tab or Shift+Tab in a node's name keeps the name and moves on through the window, as from any
    // field; the view would open the next node's name instead (the same one when it alone is named).
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const bool next = hint == QAbstractItemDelegate::EditNextItem;
        const bool leave = next || hint == QAbstractItemDelegate::EditPreviousItem;
        QTreeWidget::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
        if (leave)
            QTreeWidget::focusNextPrevChild(next);
    }

    // A name wider than the tree widens its column, so that the tree scrolls sideways to its end
    // instead of shortening it; a narrower column still spans the tree, so that a click or a drop
    // beside a name meets its node.
    void updateGeometries() override
    {
        const int width = std::max(viewport()->width(), sizeHintForColumn(0));
        if (header()->sectionSize(0) != width)
            header()->resizeSection(0, width);
        QTreeWidget::updateGeometries();
    }

    // A node renamed or given a wider state icon widens the column too: the view lays out only on a
    // new row, and would shorten the name at the column's old width until the tree is built again.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override
    {
        QTreeWidget::dataChanged(topLeft, bottomRight, roles);
        if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::DecorationRole))
            updateGeometries();
    }

    void startDrag(Qt::DropActions supportedActions) override
    {
        if (FFrame->StartProjectDragOut())
            return;
        FFrame->TreeView1StartDrag();
        // Copy only: the frame moves the objects and rebuilds the nodes, the view removes none.
        QTreeWidget::startDrag(supportedActions & Qt::CopyAction);
        TreeDragObject = nullptr;
    }

private:
    TTFraTreeView1* FFrame;
};

// The drag format of the tree's own nodes.
const QString NodeDragFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");

} // namespace

QString TTFraTreeView1::DisplayName(const QString& name)
{
    if (name.size() <= MaxNameLength)
        return name;
    return name.left(MaxNameLength - 1) + QChar(0x2026);
}

// --- items -----------------------------------------------------------------------------------------

unsigned char TTreeItemRadiator::CheckState() const
{
    if (!List || FirstIndex >= List->Count())
        return calc::stWarning;
    // The group shows its worst radiator: a warning is not hidden by an ok radiator after it.
    unsigned char state = calc::stOk;
    for (int i = FirstIndex; i < FirstIndex + 3 && i < List->Count(); ++i) {
        state = std::max(state, List->GetItem(i)->Check());
        if (state == calc::stError)
            break;
    }
    return state;
}

QString TTreeItemRadiator::GetHintText(const calc::TModelVirRoom* room) const
{
    // An empty group tells what its room tells of it, in the same words.
    if (!List || FirstIndex == List->Count())
        return room ? room->NoRadiatorsText() : environment::GetText(txtNoRadiators);
    if (FirstIndex > List->Count())
        return {};
    QStringList lines;
    for (int i = FirstIndex; i < FirstIndex + 3 && i < List->Count(); ++i) {
        auto* radiator = static_cast<calc::TModelVirRadiator*>(List->GetItem(i));
        if (radiator->Check() == calc::stOk)
            continue;
        // Named as the pages, the refusal and the log name it: by its room and its own name.
        const QString label = calc::RadiatorLabel(*radiator);
        QString told = radiator->LastMessageText.trimmed();
        // A finding of the run without a short text (its share of the heat load not covered) is
        // told in the words of its message, which name the radiator already.
        const unsigned char kind = radiator->State == calc::stError ? calc::mkFehler : calc::mkWarnung;
        for (int m = 0; told.isEmpty() && m < radiator->Messages().Count(); ++m)
            if (radiator->Messages().GetItem(m)->GetKind() == kind)
                told = radiator->Messages().GetItem(m)->GetText().trimmed();
        if (!told.isEmpty())
            lines << (told.startsWith(label) ? told : calc::RadiatorMessageText(*radiator, told));
    }
    return lines.join(LfCr);
}

bool TTreeItemRadiator::Covers(const TModelVirCore* radiator) const
{
    if (!List)
        return false;
    const int at = List->IndexOf(radiator);
    return at >= FirstIndex && at < FirstIndex + 3;
}

TTreeNode::TTreeNode(TModelVirCore* model, std::unique_ptr<TTreeItem> item, int objImage)
    : Model(model), Item(std::move(item)), FObjImage(objImage)
{
}

TTreeNode::~TTreeNode()
{
    if (FIndex)
        FIndex->Remove(this);
}

namespace {

const void* IndexKey(const TTreeNode* node)
{
    return node->Model ? static_cast<const void*>(node->Model) : static_cast<const void*>(node->Item.get());
}

// True when a comes before b in depth-first order.
bool InTreeOrder(const QTreeWidgetItem* a, const QTreeWidgetItem* b)
{
    auto path = [](const QTreeWidgetItem* n) {
        std::vector<int> at;
        for (; n; n = n->parent())
            at.push_back(n->parent() ? n->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(n))
                                     : (n->treeWidget() ? n->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(n)) : 0));
        std::reverse(at.begin(), at.end());
        return at;
    };
    return path(a) < path(b);
}

} // namespace

TTreeNodeIndex::~TTreeNodeIndex()
{
    // Nodes the view frees later no longer report to an index that is gone.
    for (auto& entry : FNodes)
        entry.second->FIndex = nullptr;
}

void TTreeNodeIndex::Add(TTreeNode* node)
{
    node->FIndex = this;
    FNodes.emplace(IndexKey(node), node);
}

void TTreeNodeIndex::Remove(TTreeNode* node)
{
    auto [from, to] = FNodes.equal_range(IndexKey(node));
    for (auto it = from; it != to; ++it)
        if (it->second == node) {
            FNodes.erase(it);
            break;
        }
    node->FIndex = nullptr;
}

TTreeNode* TTreeNodeIndex::Find(const void* key) const
{
    if (!key)
        return nullptr;
    auto [from, to] = FNodes.equal_range(key);
    TTreeNode* first = nullptr;
    for (auto it = from; it != to; ++it)
        if (!first || InTreeOrder(it->second, first))
            first = it->second;
    return first;
}

TNodeObject TreeNodeObject(QTreeWidgetItem* node)
{
    auto* treeNode = dynamic_cast<TTreeNode*>(node);
    return treeNode ? treeNode->Object() : TNodeObject{};
}

int StateImageIndex(int state)
{
    return state == 1 || state == 2 ? state : 3;
}

bool RoomHasManualHeatLoad(const TModelVirRoom& room)
{
    return room.ManuelleEingabeHL;
}

// --- frame -----------------------------------------------------------------------------------------

TTFraTreeView1::TTFraTreeView1(ITreeHost& host, const TMainImages& images, QWidget* parent)
    : QWidget(parent), FHost(host), FImages(images), FTree(new TTreeWidget(this))
{
    setObjectName(QStringLiteral("TTFraTreeView1"));
    FTree->setObjectName(QStringLiteral("TreeView1"));
    FTree->setColumnCount(1);
    FTree->header()->hide();
    FTree->header()->setStretchLastSection(false); // the view sizes the names' column itself
    FTree->setRootIsDecorated(false); // no lines or buttons before the root
    FTree->setIndentation(27);
    FTree->setIconSize(QSize(28, 17));
    FTree->setMouseTracking(true);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setItemDelegate(new TNameDelegate(FTree));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(11);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTree);
    FTree->viewport()->installEventFilter(this);
    FTree->setDragEnabled(true);
    FTree->setAcceptDrops(true);
    FTree->viewport()->setAcceptDrops(true); // the drag events go to the viewport's filter
    FTree->setDragDropMode(QAbstractItemView::DragDrop);
    FTree->setDefaultDropAction(Qt::CopyAction);
    BuildPopupTree();

    // Unselected items on the light panel colour; the selection blue while the tree has the focus.
    QPalette pal = FTree->palette();
    const QColor light = environment::ColorFromTColor(environment::ApplValues().MainBackgroundColor);
    pal.setColor(QPalette::Base, light);
    pal.setColor(QPalette::Window, light);
    pal.setColor(QPalette::Active, QPalette::Highlight, environment::ColorFromTColor(0xFF9933));
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(185, 209, 234));
    FTree->setPalette(pal);

    connect(FTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { FHost.TreeSelectionChanged(current); });
    connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        // Only a name that differs from the one shown for the object is a rename: the item changes
        // with its icon and flags too, and a rename shows the object's page again.
        auto* node = dynamic_cast<TTreeNode*>(item);
        if (node && FRenameHandler && (node->flags() & Qt::ItemIsEditable)
            && (!node->Model || node->text(0) != DisplayName(node->Model->Name)))
            FRenameHandler(node, node->text(0));
    });
}

TTFraTreeView1::~TTFraTreeView1()
{
    // Nodes go before the frame so that no selection signal reaches a host being destroyed.
    const QSignalBlocker blocker(FTree);
    FTree->clear();
}

TTreeNode* TTFraTreeView1::Selected() const
{
    return dynamic_cast<TTreeNode*>(FTree->currentItem());
}

void TTFraTreeView1::Initialize()
{
    {
        const QSignalBlocker blocker(FTree);
        FTree->clear();
    }
    FRoot = nullptr;
    FPopupPoint = QPoint(-1, -1);
}

TTreeNode* TTFraTreeView1::AddNode(QTreeWidgetItem* parent, TModelVirCore* model, std::unique_ptr<TTreeItem> item,
                                    int objImage, const QString& text, int position, bool intoView)
{
    auto* node = new TTreeNode(model, std::move(item), objImage);
    FIndex.Add(node);
    node->setText(0, DisplayName(text));
    node->setIcon(0, Icon(objImage, -1));
    if (!parent) {
        if (intoView)
            FTree->addTopLevelItem(node);
    }
    else if (position >= 0)
        parent->insertChild(position, node);
    else
        parent->addChild(node);
    return node;
}

namespace {
// A node that holds others keeps its own state beside the one it shows: the worst of its own and
// what it holds (a room its radiator groups, a circuit its rooms, a building its circuits, the
// project its buildings), so that no node looks sound while something in it is in error or waits
// for a calculation.
bool HoldsOthers(const TTreeNode& node)
{
    return dynamic_cast<TModelVirRoom*>(node.Model) || dynamic_cast<TModelVirCircuit*>(node.Model)
           || dynamic_cast<calc::TModelVirBuilding*>(node.Model) || dynamic_cast<TModelVirProject*>(node.Model);
}

// Whether child's state counts in the state node shows. The element list has no state; the
// circuit's radiator table shows the circuit's own check.
bool CountsIn(const TTreeNode& node, const TTreeNode& child)
{
    if (dynamic_cast<TModelVirRoom*>(node.Model))
        return dynamic_cast<TTreeItemRadiator*>(child.Item.get()) != nullptr;
    if (dynamic_cast<TModelVirCircuit*>(node.Model))
        return dynamic_cast<TModelVirRoom*>(child.Model) != nullptr;
    if (dynamic_cast<calc::TModelVirBuilding*>(node.Model))
        return dynamic_cast<calc::TModelVirCircuit*>(child.Model) != nullptr;
    if (dynamic_cast<TModelVirProject*>(node.Model))
        return dynamic_cast<calc::TModelVirBuilding*>(child.Model) != nullptr;
    return false;
}
} // namespace

void TTFraTreeView1::SetState(TTreeNode* node, int stateIndex)
{
    if (!node)
        return;
    if (HoldsOthers(*node)) {
        node->FOwnState = stateIndex;
        for (int i = 0; i < node->childCount() && stateIndex < 3; ++i) {
            auto* child = static_cast<TTreeNode*>(node->child(i));
            if (child->FStateIndex > stateIndex && CountsIn(*node, *child))
                stateIndex = child->FStateIndex;
        }
    }
    if (node->FStateIndex != stateIndex) {
        node->FStateIndex = stateIndex;
        const QSignalBlocker blocker(FTree);
        node->setIcon(0, Icon(node->FObjImage, stateIndex));
    }
    if (auto* parent = dynamic_cast<TTreeNode*>(node->parent()); parent && CountsIn(*parent, *node))
        RefreshHeldState(parent);
}

void TTFraTreeView1::RefreshHeldState(TTreeNode* node)
{
    // A node whose own state is not set yet (a build in progress) takes what it holds when it is.
    if (node && node->FOwnState >= 0)
        SetState(node, node->FOwnState);
}

const QIcon& TTFraTreeView1::Icon(int objImage, int stateIndex)
{
    // A handful of pictures serve every node: each is drawn once and shared, not once per node.
    QIcon& icon = FIcons[{objImage, stateIndex}];
    if (icon.isNull())
        icon = NodeIcon(FImages, objImage, stateIndex);
    return icon;
}

void TTFraTreeView1::DeleteNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    if (node == FRoot)
        FRoot = nullptr;
    // Taken out of the tree before it is freed: the selection signal of a removed current node reaches
    // the host while the node is still whole, not from inside its destructor.
    QTreeWidgetItem* parent = node->parent();
    if (parent)
        parent->takeChild(parent->indexOfChild(node));
    else if (QTreeWidget* tree = node->treeWidget())
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
    delete node;
    // What the parent shows no longer counts what went.
    RefreshHeldState(dynamic_cast<TTreeNode*>(parent));
}

void TTFraTreeView1::BuildTree(TModelVirProject* project)
{
    FProject = project;
    if (!project)
        return;
    const int level = ReadTreeExpandLevel();
    FHost.ShowProgress(true, environment::GetText(txtBuildingTree));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore {
        TTFraTreeView1* Self;
        ~TRestore()
        {
            Self->FFilling = false;
            Self->FTree->setUpdatesEnabled(true);
            QApplication::restoreOverrideCursor();
            Self->FHost.ShowProgress(false, QString());
        }
    } restore{this};

    FTree->setUpdatesEnabled(false);
    Initialize();
    FFilling = true;
    // The nodes are made under a root that is not in the view yet and go into it at once: a node
    // added to the view's model costs a pass over every index the view keeps (one per expanded
    // node), which made the fill grow with the square of the rooms.
    FRoot = AddNode(nullptr, project, nullptr, oiProject, project->Name, -1, false);
    const int rooms = project->Rooms.Count();
    FProgressStep = rooms > 0 ? 100.0 / rooms : 1.0;
    for (TModelVirCore* b : project->Buildings) {
        auto* building = static_cast<calc::TModelVirBuilding*>(b);
        TTreeNode* buildingNode = AddBuildingNode(FRoot, building, false);
        for (TModelVirCore* c : building->Circuits()) {
            auto* circuit = static_cast<TModelVirCircuit*>(c);
            TTreeNode* circuitNode = AddCircuitNode(buildingNode, circuit, false);
            for (TModelVirCore* r : circuit->Rooms()) {
                TTreeNode* roomNode = AddRoomNode(circuitNode, static_cast<TModelVirRoom*>(r), false);
                CheckNodeState(r, roomNode);
            }
            CheckNodeState(circuit, circuitNode);
        }
        CheckNodeState(building, buildingNode);
    }
    FHost.ShowProgress(false, QString());
    FFilling = false;
    FTree->addTopLevelItem(FRoot);
    ExpandAsBuilt(level);
    FTree->setUpdatesEnabled(true);
    SelectNode(FRoot);
    RecheckState(project);
}

void TTFraTreeView1::ExpandAsBuilt(int level)
{
    // Open down to the circuits (to the buildings at level 1); rooms stay closed, and what lies in
    // them has no children to show.
    FTree->expandItem(FRoot);
    for (int b = 0; b < FRoot->childCount(); ++b) {
        QTreeWidgetItem* buildingNode = FRoot->child(b);
        buildingNode->setExpanded(true);
        if (level == 1)
            continue;
        for (int c = 0; c < buildingNode->childCount(); ++c)
            buildingNode->child(c)->setExpanded(true);
    }
}

void TTFraTreeView1::ResetTree(TModelVirProject* project)
{
    if (!project || project != FProject || !FRoot) {
        BuildTree(project);
        return;
    }
    const int level = ReadTreeExpandLevel();
    // A name still being typed into a node (the editor is on the selected node) is dropped, as a
    // build drops it with the old nodes: taken into the node below, it would never reach its object.
    if (QTreeWidgetItem* current = FTree->currentItem())
        FTree->closePersistentEditor(current, 0);
    FTree->setUpdatesEnabled(false);
    {
        // A name changed in the model without its node (a page's posted edit) shows as a build
        // would show it; no rename reaches the model from here.
        const QSignalBlocker blocker(FTree);
        for (TTreeNode* n = FRoot; n; n = NextNode(n))
            if (n->Model)
                if (const QString text = DisplayName(n->Model->Name); n->text(0) != text)
                    n->setText(0, text);
        // Nothing selected, so that selecting the project's node below shows its page even when it
        // was the selected node.
        FTree->setCurrentItem(nullptr);
    }
    FPopupPoint = QPoint(-1, -1);
    FTree->collapseAll();
    ExpandAsBuilt(level);
    FTree->setUpdatesEnabled(true);
    SelectNode(FRoot);
    FTree->scrollToTop();
    FTree->horizontalScrollBar()->setValue(0);
    RecheckState(project);
}

TTreeNode* TTFraTreeView1::AddObjectNode(QTreeWidgetItem* parent, TModelVirCore* object, int objImage, bool edit)
{
    TTreeNode* node = AddNode(parent, object, nullptr, objImage, object->Name);
    CheckNodeState(object, node);
    if (edit)
        EditNode(node);
    return node;
}

TTreeNode* TTFraTreeView1::AddBuildingNode(QTreeWidgetItem* parent, TModelVirCore* building, bool edit)
{
    return AddObjectNode(parent, building, oiBuilding, edit);
}

TTreeNode* TTFraTreeView1::AddCircuitNode(QTreeWidgetItem* parent, TModelVirCore* circuit, bool edit)
{
    return AddObjectNode(parent, circuit, oiCircuit, edit);
}

TTreeNode* TTFraTreeView1::AddRoomNode(QTreeWidgetItem* parent, TModelVirRoom* room, bool edit)
{
    FHost.AddProgress(FProgressStep);
    TTreeNode* node = AddNode(parent, room, nullptr, oiRoom, room->Name);
    CheckNodeState(room, node);
    RebuildRadiatorNodesAt(room, node);
    if (room->Beheizt && !RoomHasManualHeatLoad(*room))
        UpdateElementListNode(room, node);
    node->setExpanded(true);
    if (edit)
        EditNode(node);
    return node;
}

TTreeNode* TTFraTreeView1::AddRadiatorTableNode(QTreeWidgetItem* parent, TModelVirCircuit* circuit, bool edit)
{
    TTreeNode* node = AddNode(parent, nullptr, std::make_unique<TTreeItemRadiatorTable>(circuit), oiRadiator,
                              QStringLiteral("Heizkörpertabelle"));
    CheckNodeState(circuit, node);
    if (edit)
        EditNode(node);
    return node;
}

void TTFraTreeView1::EditNode(TTreeNode* node)
{
    if (!node)
        return;
    SelectNode(node);
    if (!FRenameHandler)
        return; // without a handler a typed name would go nowhere
    const QSignalBlocker blocker(FTree);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    FTree->editItem(node, 0);
}

TTreeNode* TTFraTreeView1::AddRadiatorGroupNode(TTreeNode* roomNode, int index, bool show, const TModelVirCoreList& list)
{
    int groups = 0;
    for (int i = 0; i < roomNode->childCount(); ++i)
        if (TreeNodeObject(roomNode->child(i)).As<TTreeItemRadiator>())
            ++groups;
    if (index >= 3 * groups) {
        TTreeNode* node = AddNode(roomNode, nullptr, std::make_unique<TTreeItemRadiator>(index, &list), oiRadiator,
                                  environment::TextOrFallback(txtRadiatorGroup, "Heizkörper"));
        SetState(node, 3);
    }
    auto* last = static_cast<TTreeNode*>(roomNode->child(roomNode->childCount() - 1));
    // While the whole tree is filled its nodes are not in the view yet (the fill ends on the
    // project's node): the empty group is shown in its page, not selected.
    if (show && !FFilling && last != Selected())
        SelectNode(last);
    if (auto* group = last->Object().As<TTreeItemRadiator>()) {
        if (show) {
            if (auto* room = roomNode->Object().As<TModelVirRoom>())
                FHost.ShowRadiatorGroup(group, room);
            else
                LogLine(1, environment::lkError, QStringLiteral("NodeObj is not TModelVirRoom"));
        }
        CheckNodeState(group, last);
    }
    return last;
}

void TTFraTreeView1::AddRadiatorGroupNodes(TTreeNode* roomNode, const TModelVirCoreList& list)
{
    if (list.Count() == 0) {
        AddRadiatorGroupNode(roomNode, 0, true, list);
        return;
    }
    for (int i = 0; i < list.Count(); ++i)
        AddRadiatorGroupNode(roomNode, i, false, list);
}

void TTFraTreeView1::RemoveRadiatorGroupNodes(TTreeNode* roomNode)
{
    for (int i = roomNode->childCount() - 1; i >= 0; --i)
        if (TreeNodeObject(roomNode->child(i)).As<TTreeItemRadiator>())
            DeleteNode(roomNode->child(i));
}

void TTFraTreeView1::RebuildRadiatorNodesAt(TModelVirRoom* room, TTreeNode* roomNode)
{
    if (!roomNode)
        return;
    RemoveRadiatorGroupNodes(roomNode);
    if (room->Beheizt)
        AddRadiatorGroupNodes(roomNode, room->Radiators());
}

void TTFraTreeView1::RebuildRadiatorNodes(TModelVirRoom* room)
{
    RebuildRadiatorNodesAt(room, FindNode(room));
}

void TTFraTreeView1::UpdateElementListNode(TModelVirRoom* room, TTreeNode* roomNode)
{
    if (!roomNode)
        return;
    const bool wanted = room->Beheizt && !RoomHasManualHeatLoad(*room);
    const bool present = roomNode->childCount() > 0 && TreeNodeObject(roomNode->child(0)).As<TTreeItemBauteil>();
    if (wanted == present)
        return;
    if (wanted)
        AddNode(roomNode, nullptr, std::make_unique<TTreeItemBauteil>(room), oiElements,
                environment::TextOrFallback(txtElementList, "Bauteile"), 0);
    else
        DeleteNode(roomNode->child(0));
}

void TTFraTreeView1::SyncElementListNode(TModelVirRoom* room)
{
    UpdateElementListNode(room, FindNode(room));
}

TTreeNode* TTFraTreeView1::FindNode(const TModelVirCore* object) const
{
    if (!object || !FRoot)
        return nullptr;
    auto* radiator = dynamic_cast<const calc::TModelVirRadiator*>(object);
    if (!radiator)
        return FIndex.Find(object);
    // A radiator's node is the group of its room's node that covers it.
    auto coveringChild = [radiator](const TTreeNode* roomNode) -> TTreeNode* {
        for (int i = 0; roomNode && i < roomNode->childCount(); ++i) {
            auto* child = static_cast<TTreeNode*>(roomNode->child(i));
            if (auto* group = child->Object().As<TTreeItemRadiator>(); group && group->Covers(radiator))
                return child;
        }
        return nullptr;
    };
    if (radiator->Room)
        return coveringChild(FIndex.Find(radiator->Room));
    for (TTreeNode* n = FRoot; n; n = NextNode(n))
        if (auto* group = n->Object().As<TTreeItemRadiator>(); group && group->Covers(radiator))
            return n;
    return nullptr;
}

TTreeNode* TTFraTreeView1::FindNode(const TTreeItem* item) const
{
    return item && FRoot ? FIndex.Find(item) : nullptr;
}

void TTFraTreeView1::SelectNode(QTreeWidgetItem* node)
{
    if (node)
        FTree->setCurrentItem(node);
}

void TTFraTreeView1::SelectObject(const TModelVirCore* object)
{
    if (TTreeNode* node = FindNode(object))
        SelectNode(node);
}

void TTFraTreeView1::SelectObjectOrFirstChild(const TModelVirCore* parent, const TModelVirCore* target)
{
    if (target) {
        SelectObject(target);
        return;
    }
    TTreeNode* parentNode = FindNode(parent);
    if (!parentNode || parentNode->childCount() == 0)
        return;
    QTreeWidgetItem* child = parentNode->child(0);
    if (TreeNodeObject(child).As<TTreeItemBauteil>())
        child = NextNode(child);
    SelectNode(child);
}

void TTFraTreeView1::CheckNodeState(TModelVirCore* object, TTreeNode* node)
{
    if (!object || !node)
        return;
    SetState(node, StateImageIndex(object->Check()));
    // A circuit's outcome that was kept, forgotten or read again changes what its rooms and
    // radiators tell: their icons follow at once, not at the next click on each, so that they show
    // what a project opened again shows.
    auto* circuit = dynamic_cast<TModelVirCircuit*>(object);
    if (!circuit || node->Item || circuit->OutcomeSerial() == node->FOutcomeShown)
        return;
    node->FOutcomeShown = circuit->OutcomeSerial();
    for (int i = 0; i < node->childCount(); ++i) {
        auto* roomNode = static_cast<TTreeNode*>(node->child(i));
        auto* room = dynamic_cast<TModelVirRoom*>(roomNode->Model);
        if (!room)
            continue;
        for (int g = 0; g < roomNode->childCount(); ++g) {
            auto* groupNode = static_cast<TTreeNode*>(roomNode->child(g));
            if (auto* group = dynamic_cast<TTreeItemRadiator*>(groupNode->Item.get()))
                SetState(groupNode, StateImageIndex(group->CheckState()));
        }
        CheckNodeState(room, roomNode);
    }
}

void TTFraTreeView1::CheckNodeState(TTreeItemRadiator* group, TTreeNode* node)
{
    if (!group || !node)
        return;
    SetState(node, StateImageIndex(group->CheckState()));
    if (auto* parent = dynamic_cast<TTreeNode*>(node->parent()))
        CheckNodeState(parent->Model, parent);
}

void TTFraTreeView1::RecheckState(TModelVirCore* object)
{
    if (!object)
        return;
    TTreeNode* node = FindNode(object);
    if (auto* group = node ? node->Object().As<TTreeItemRadiator>() : nullptr)
        CheckNodeState(group, node); // a radiator's node is its group's
    else
        CheckNodeState(object, node);
}

void TTFraTreeView1::RecheckState(TTreeItemRadiator* group)
{
    CheckNodeState(group, FindNode(group));
}

void TTFraTreeView1::ShowState(TModelVirCore* object)
{
    TTreeNode* node = FindNode(object);
    if (!node || node->Model != object)
        return;
    const int state = StateImageIndex(object->State);
    SetState(node, state);
    if (state == 3) {
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        FTree->scrollToItem(node);
    }
}

void TTFraTreeView1::ShowState(TTreeItemRadiator* group)
{
    TTreeNode* node = FindNode(group);
    if (auto* parent = node ? dynamic_cast<TTreeNode*>(node->parent()) : nullptr)
        ShowState(parent->Model);
}

TTreeNode* TTFraTreeView1::NodeAtPoint(int x, int y) const
{
    // A row takes the whole width and the pixel below it (where the next row starts, the upper one
    // wins). Asked of the view, not by walking the nodes: each node's rectangle is a search of the
    // view's rows, and a hint over a widely opened tree of thousands of rooms took seconds.
    if (!FRoot || x < 0 || x > FTree->viewport()->width() + 1)
        return nullptr;
    for (const int rowY : {y - 1, y})
        if (auto* node = dynamic_cast<TTreeNode*>(FTree->itemAt(QPoint(0, rowY))))
            return node;
    return nullptr;
}

TTreeNode* TTFraTreeView1::AffectedNode(QObject* sender) const
{
    if (sender)
        LogLine(4, environment::lkInfo,
                QStringLiteral("AffectedNode called for ") + QString::fromLatin1(sender->metaObject()->className()));
    // A popup menu or one of its items: the node under the point where the menu opened.
    auto* action = qobject_cast<QAction*>(sender);
    if (qobject_cast<QMenu*>(sender) || (action && qobject_cast<QMenu*>(action->parent()))) {
        LogLine(4, environment::lkInfo, QStringLiteral("Mausklick in den Baum."));
        TTreeNode* node = NodeAtPoint(FPopupPoint.x(), FPopupPoint.y());
        return node && !node->Object().IsNull() ? node : nullptr;
    }
    LogLine(4, environment::lkInfo, QStringLiteral("Button oder Menubar, sehe nach der Selektion"));
    return Selected();
}

TTreeNode* TTFraTreeView1::NextNode(QTreeWidgetItem* node)
{
    if (!node)
        return nullptr;
    if (node->childCount() > 0)
        return static_cast<TTreeNode*>(node->child(0));
    for (QTreeWidgetItem* n = node; n; n = n->parent()) {
        QTreeWidgetItem* parent = n->parent();
        if (!parent)
            return nullptr; // the root has no siblings
        const int at = parent->indexOfChild(n);
        if (at + 1 < parent->childCount())
            return static_cast<TTreeNode*>(parent->child(at + 1));
    }
    return nullptr;
}

TTreeNode* TTFraTreeView1::PriorNode(QTreeWidgetItem* node)
{
    if (!node || !node->parent())
        return nullptr;
    QTreeWidgetItem* parent = node->parent();
    const int at = parent->indexOfChild(node);
    if (at == 0)
        return static_cast<TTreeNode*>(parent);
    QTreeWidgetItem* n = parent->child(at - 1);
    while (n->childCount() > 0)
        n = n->child(n->childCount() - 1);
    return static_cast<TTreeNode*>(n);
}

TTreeNode* TTFraTreeView1::PreviousNode(QTreeWidgetItem* node) const
{
    TTreeNode* prior = PriorNode(node);
    if (!prior)
        return nullptr;
    if (prior == node->parent())
        return prior;
    QTreeWidgetItem* parent = node->parent();
    const int at = parent->indexOfChild(node);
    return at > 0 ? static_cast<TTreeNode*>(parent->child(at - 1)) : nullptr;
}

namespace {
// The head of a hint for a state icon: "Warnung:" beside the warning icon, "Fehler:" beside the error's.
QString LevelPrefix(int stateIndex)
{
    if (stateIndex == 2)
        return environment::GetText(txtWarningPrefix);
    if (stateIndex == 3)
        return environment::GetText(txtErrorPrefix) + QStringLiteral(": ");
    return {};
}
} // namespace

QString TTFraTreeView1::HintText(QTreeWidgetItem* node) const
{
    const TNodeObject object = TreeNodeObject(node);
    QString hint;
    bool onlyOutOfDate = false; // the node's own state says only that it waits for a calculation
    if (TModelVirCore* model = object.Model) {
        QString text = model->LastMessageText;
        QString outOfDate;
        if (model->AwaitsCalculation) {
            // The pending calculation is told apart from what the checks and the last run found.
            const QString waits = environment::GetText(txtRecalcNeeded);
            QStringList lines = text.split(LfCr);
            if (lines.removeAll(waits) > 0) {
                text = lines.join(LfCr);
                outOfDate = OutOfDateHead + LfCr + waits;
            }
        }
        if (!text.isEmpty())
            hint = LevelPrefix(StateImageIndex(model->State)) + LfCr + text;
        onlyOutOfDate = text.isEmpty() && !outOfDate.isEmpty();
        // The level its icon shows comes first, also where waiting is all it tells.
        if (onlyOutOfDate)
            hint = LevelPrefix(std::max(StateImageIndex(model->State), 2));
        if (!outOfDate.isEmpty())
            hint += (hint.isEmpty() ? QString() : LfCr) + outOfDate;
    } else if (auto* group = object.As<TTreeItemRadiator>()) {
        const auto* parent = dynamic_cast<const TTreeNode*>(node->parent());
        const QString text = group->GetHintText(parent ? dynamic_cast<const calc::TModelVirRoom*>(parent->Model) : nullptr);
        if (!text.isEmpty())
            hint = LevelPrefix(StateImageIndex(group->CheckState())) + LfCr + text;
    }
    // A node that shows worse than its own state begins with the level it shows and names what it
    // holds that makes it so (a project whose building waits for a calculation, a room whose radiator
    // is in error), before what it tells of its own; so does one whose own state only waits for a
    // calculation (a circuit never calculated whose room has no radiator).
    auto* treeNode = dynamic_cast<TTreeNode*>(node);
    if (treeNode && treeNode->Model && treeNode->FOwnState >= 0
        && (treeNode->FStateIndex > StateImageIndex(treeNode->Model->State)
            || (onlyOutOfDate && treeNode->FStateIndex == StateImageIndex(treeNode->Model->State)))) {
        for (int i = 0; i < treeNode->childCount(); ++i) {
            auto* child = static_cast<TTreeNode*>(treeNode->child(i));
            if (child->FStateIndex != treeNode->FStateIndex || !CountsIn(*treeNode, *child))
                continue;
            // The child's hint begins with the same level; it is said once, at the front.
            const QString head = LevelPrefix(treeNode->FStateIndex);
            QString told = HintText(child);
            if (told.startsWith(head + LfCr))
                told.remove(0, head.size() + LfCr.size());
            else if (told.startsWith(head))
                told.remove(0, head.size());
            // A hint that names its object already (a room's, or its radiators' lines, each named by
            // its room and its own name) is not named twice.
            QString first = told;
            while (first.startsWith(LfCr))
                first.remove(0, LfCr.size());
            const auto* group = child->Model ? nullptr : dynamic_cast<const TTreeItemRadiator*>(child->Item.get());
            const bool radiators = group && group->List && group->FirstIndex < group->List->Count();
            const bool named = radiators || (child->Model && (first.startsWith(child->Model->Name + QStringLiteral(": "))
                                                             || (dynamic_cast<const calc::TModelVirRoom*>(child->Model)
                                                                 && first.startsWith(child->Model->Name + QLatin1Char(' ')))));
            const QString carried = head + LfCr + (named ? first : child->text(0) + QStringLiteral(": ") + told);
            if (hint.startsWith(head + LfCr))
                hint.remove(0, head.size() + LfCr.size()); // the level is said once, at the front
            hint = carried + (hint.isEmpty() ? QString() : LfCr + hint);
            break;
        }
    }
    // A text that ends in a line break (a short text, a carried child's) leaves no blank line below.
    while (hint.endsWith(u'\n') || hint.endsWith(u'\r'))
        hint.chop(1);
    return hint;
}

bool TTFraTreeView1::DragEvent(QDropEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const bool ours = drag->mimeData() && drag->mimeData()->hasFormat(NodeDragFormat) && TreeDragObject;
        if (ours && (event->type() == QEvent::DragEnter || TreeView1DragOver(drag->position().toPoint()))) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept(); // an enter is taken; each move over a node that does not fit is refused
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop:
        if (event->mimeData() && event->mimeData()->hasFormat(NodeDragFormat) && TreeDragObject) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
            TreeView1DragDrop(event->position().toPoint(), QStringLiteral("TcxDragControlObject"));
        } else {
            event->ignore();
        }
        return true;
    default:
        return false;
    }
}

bool TTFraTreeView1::eventFilter(QObject* watched, QEvent* event)
{
    // F2 renames the selected node, as "Umbenennen" does; letters typed next go into its name.
    if (watched == FTree && event->type() == QEvent::KeyPress) { // an open name editor takes its keys itself
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            mbRenameClick(nullptr);
            return true;
        }
        // One node is selected at a time: Ctrl+A selects nothing more here and goes on to the
        // window, whose command of that key says it is not offered in the tree.
        if (key->matches(QKeySequence::SelectAll) && FTree->selectionMode() == QAbstractItemView::SingleSelection) {
            event->ignore();
            return true;
        }
    }
    if (watched == FTree->viewport()
        && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop))
        return DragEvent(static_cast<QDropEvent*>(event));
    if (watched == FTree->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = HintText(NodeAtPoint(help->pos().x(), help->pos().y()));
        if (hint.isEmpty())
            QToolTip::hideText();
        else // the tool tip shows each line break once
            QToolTip::showText(help->globalPos(), QString(hint).replace(LfCr, QStringLiteral("\n")), FTree);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mainwindow

#include "moc_fraTreeView.cpp"

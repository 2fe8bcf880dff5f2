#pragma once

// The project tree: the open project as buildings, circuits and rooms, each room with its
// element-list node and one node per group of up to three radiators. Every node shows the state of
// the object behind it (1 ok, 2 warning, 3 error) and a hint with its last message; selecting a node
// hands it to the flow controller through the host.

#include "MainImages.h"

#include "Guid.h"

#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

class QDropEvent;
class QKeyEvent;
class QMenu;

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirCore;
class TModelVirCoreList;
class TModelVirProject;
class TModelVirRoom;
} // namespace calc

namespace mainwindow {

/// Base of the small items a node owns instead of a model object.
class TTreeItem {
public:
    virtual ~TTreeItem() = default;
};

/// A group of up to three radiators of a room: positions FirstIndex .. FirstIndex + 2 of the list.
class TTreeItemRadiator : public TTreeItem {
public:
    TTreeItemRadiator(int firstIndex, const calc::TModelVirCoreList* list) : FirstIndex(firstIndex), List(list) {}
    /// 2 for an empty group; else the worst check of its radiators (1 ok, 2 warning, 3 error).
    unsigned char CheckState() const;
    /// For an empty group the room's own words for a room without radiators; otherwise the last
    /// messages of its radiators that are not ok, each named by its room and its own name.
    QString GetHintText(const calc::TModelVirRoom* room) const;
    bool Covers(const calc::TModelVirCore* radiator) const;

    int FirstIndex;
    const calc::TModelVirCoreList* List; // not owned
};

/// A room's building-element list.
class TTreeItemBauteil : public TTreeItem {
public:
    explicit TTreeItemBauteil(calc::TModelVirRoom* room) : Room(room) {}
    calc::TModelVirRoom* Room;
};

/// The simple-entry table of a circuit.
class TTreeItemRadiatorTable : public TTreeItem {
public:
    explicit TTreeItemRadiatorTable(calc::TModelVirCircuit* circuit) : Circuit(circuit) {}
    calc::TModelVirCircuit* Circuit;
};

/// What a node stands for: a model object or one of the items above (never both).
struct TNodeObject {
    calc::TModelVirCore* Model = nullptr;
    TTreeItem* Item = nullptr;
    bool IsNull() const { return !Model && !Item; }
    template <class T> T* As() const
    {
        if constexpr (std::is_base_of_v<TTreeItem, T>)
            return dynamic_cast<T*>(Item);
        else
            return dynamic_cast<T*>(Model);
    }
    bool operator==(const TNodeObject&) const = default;
};

class TTreeNode;

/// Which node stands for which object or item, kept in step with the nodes: a node enters it when
/// the frame makes it and leaves it when it is freed (however its parent or the view frees it), so
/// that finding an object's node does not walk the tree.
class TTreeNodeIndex {
public:
    ~TTreeNodeIndex();
    void Add(TTreeNode* node);
    void Remove(TTreeNode* node);
    /// The node of the object or item; of several, the first in tree order.
    TTreeNode* Find(const void* key) const;

private:
    std::unordered_multimap<const void*, TTreeNode*> FNodes;
};

/// A node of the tree; it owns its item, never its model object.
class TTreeNode : public QTreeWidgetItem {
public:
    TTreeNode(calc::TModelVirCore* model, std::unique_ptr<TTreeItem> item, int objImage);
    ~TTreeNode() override;
    TNodeObject Object() const { return {Model, Item.get()}; }
    int ObjImage() const { return FObjImage; }
    /// The state icon's index; -1 for none.
    int StateIndex() const { return FStateIndex; }

    calc::TModelVirCore* Model;
    std::unique_ptr<TTreeItem> Item;

private:
    friend class TTFraTreeView1;
    friend class TTreeNodeIndex;
    int FObjImage;
    int FStateIndex = -1;
    // A node that holds others: its own state beside the worst it shows (-1: not set yet). Kept
    // here, not in the item's data, so that a refresh of the states tells the view of the icon only.
    int FOwnState = -1;
    // A circuit's node: the outcome its rooms' and radiator groups' icons were last checked for.
    unsigned FOutcomeShown = 0;
    TTreeNodeIndex* FIndex = nullptr; // the frame's index while the node is in it
};

/// The node's object; empty for no node.
TNodeObject TreeNodeObject(QTreeWidgetItem* node);
/// The state icon of an object state: 1 and 2 as they are, anything else 3.
int StateImageIndex(int state);
/// True when the room's heat load is entered by hand (then it has no element list).
bool RoomHasManualHeatLoad(const calc::TModelVirRoom& room);

/// What the tree needs of the main window.
class ITreeHost {
public:
    virtual ~ITreeHost() = default;
    virtual void ShowProgress(bool show, const QString& text) = 0;
    virtual void AddProgress(double step) = 0;
    /// The selection changed (the flow controller's entry).
    virtual void TreeSelectionChanged(QTreeWidgetItem* node) = 0;
    /// Shows a radiator group in the radiator page.
    virtual void ShowRadiatorGroup(TTreeItemRadiator* group, calc::TModelVirRoom* room) = 0;
    /// Runs a command of the window for an item of the tree's popup menu (Sender: that item).
    virtual void RunTreeCommand(const QString& name, QObject* sender) { Q_UNUSED(name); Q_UNUSED(sender); }
    /// True when the window's command can run now.
    virtual bool TreeCommandEnabled(const QString& name) const { Q_UNUSED(name); return false; }
    /// Posts the pages' half-finished input before objects are deleted or moved.
    virtual void CommitTreeEdits() {}
};

/// The question before deleting a storey, room, circuit or radiator (unless the user turned it off
/// with its check box): true when the deletion goes ahead. The tree's delete and a page's delete ask it.
bool ConfirmObjectDeletion();
/// Set by the delete commands when they delete a building, circuit or room, so that the element
/// grid does not write back a room that no longer exists.
extern bool ObjectsDeletedFlag;
/// Set by the renovation assistant while it runs: its building deletions ask no question.
extern bool RenovationFlag;

/// The tree's copy buffer: a copied or cut building, circuit, room, radiator or element list. It
/// keeps the object's identity, never a pointer, so that an object a delete, a rebuild or a change
/// of project has freed is simply no longer found in it.
class TTreeClipboard {
public:
    void Clear();
    void SetObject(const calc::TModelVirCore* object);
    void SetElementList(const calc::TModelVirRoom* room);
    /// The copied model object in the open project; nullptr when empty or gone.
    calc::TModelVirCore* Object() const;
    /// The room whose element list was copied; nullptr when the buffer holds no element list.
    calc::TModelVirRoom* ElementListRoom() const;
    bool IsEmpty() const { return !Object() && !ElementListRoom(); }

private:
    enum class TKind { None, Building, Circuit, Room, Radiator, ElementList };
    const calc::TModelVirProject* Project() const;
    TKind FKind = TKind::None;
    environment::TGuid FGuid;
    QString FProjectFile;
};
TTreeClipboard& TreeClipboard();

/// The building, circuit or room whose node is being dragged inside the tree; nullptr between drags.
extern calc::TModelVirCore* TreeDragObject;

class TTFraTreeView1 : public QWidget {
    Q_OBJECT
public:
    TTFraTreeView1(ITreeHost& host, const TMainImages& images, QWidget* parent = nullptr);
    ~TTFraTreeView1() override;

    /// The longest name a node takes: the name columns of the project file hold 255 characters.
    /// A longer name read from a file is shown cut to it, so that painting never elides all of it.
    static constexpr int MaxNameLength = 255;
    static QString DisplayName(const QString& name);

    QTreeWidget* TreeView1() const { return FTree; }
    calc::TModelVirProject* Project() const { return FProject; }
    TTreeNode* RootNode() const { return FRoot; }
    TTreeNode* Selected() const;

    /// Empties the tree.
    void Initialize();
    /// Rebuilds every node for the project; nullptr keeps the nodes and only forgets the project.
    void BuildTree(calc::TModelVirProject* project);
    /// The tree of the project it shows, as BuildTree leaves it, from the nodes it has: each node
    /// named by its object, opened down to the circuits, the project's node selected (its page
    /// shown). For a project whose objects stay loaded while its file changes (save as); another
    /// project is built.
    void ResetTree(calc::TModelVirProject* project);

    TTreeNode* FindNode(const calc::TModelVirCore* object) const;
    TTreeNode* FindNode(const TTreeItem* item) const;
    void SelectNode(QTreeWidgetItem* node);
    void SelectObject(const calc::TModelVirCore* object);
    /// Target's node; for no Target the first child of Parent's node that is no element list.
    void SelectObjectOrFirstChild(const calc::TModelVirCore* parent, const calc::TModelVirCore* target);

    void RecheckState(calc::TModelVirCore* object);
    void RecheckState(TTreeItemRadiator* group);
    void ShowState(calc::TModelVirCore* object);
    void ShowState(TTreeItemRadiator* group);
    void CheckNodeState(calc::TModelVirCore* object, TTreeNode* node);
    void CheckNodeState(TTreeItemRadiator* group, TTreeNode* node);

    void SyncElementListNode(calc::TModelVirRoom* room);
    void UpdateElementListNode(calc::TModelVirRoom* room, TTreeNode* roomNode);
    void RebuildRadiatorNodes(calc::TModelVirRoom* room);
    void RebuildRadiatorNodesAt(calc::TModelVirRoom* room, TTreeNode* roomNode);

    TTreeNode* AddBuildingNode(QTreeWidgetItem* parent, calc::TModelVirCore* building, bool edit);
    TTreeNode* AddCircuitNode(QTreeWidgetItem* parent, calc::TModelVirCore* circuit, bool edit);
    TTreeNode* AddRoomNode(QTreeWidgetItem* parent, calc::TModelVirRoom* room, bool edit);
    TTreeNode* AddRadiatorGroupNode(TTreeNode* roomNode, int index, bool show, const calc::TModelVirCoreList& list);
    void AddRadiatorGroupNodes(TTreeNode* roomNode, const calc::TModelVirCoreList& list);
    TTreeNode* AddRadiatorTableNode(QTreeWidgetItem* parent, calc::TModelVirCircuit* circuit, bool edit);

    /// The node whose whole row contains the point (viewport coordinates), or nullptr.
    TTreeNode* NodeAtPoint(int x, int y) const;
    /// The node a command applies to: under the popup point for a popup item, else the selection.
    TTreeNode* AffectedNode(QObject* sender) const;
    void SetPopupPoint(const QPoint& viewportPoint) { FPopupPoint = viewportPoint; }
    /// The node before Node in tree order when that is its parent, else Node's previous sibling.
    TTreeNode* PreviousNode(QTreeWidgetItem* node) const;
    /// The next node in depth-first order (collapsed nodes included), or nullptr.
    static TTreeNode* NextNode(QTreeWidgetItem* node);
    /// The node before Node in depth-first order, or nullptr.
    static TTreeNode* PriorNode(QTreeWidgetItem* node);

    /// The hint the tree shows for a node (empty: no hint).
    QString HintText(QTreeWidgetItem* node) const;

    // --- commands of the tree (popup menu, delete, copy, cut, paste, rename) ---------------------
    /// The popup menu with its items; they are made the first time it is asked for or shown.
    QMenu* PopupTree() const;
    /// Prepares the popup menu for the node under the point (viewport coordinates): remembers and
    /// selects it and shows the items that fit its object; no node hides every item.
    void PopupTreePopup(const QPoint& viewportPoint);
    /// The popup items (by name) the node's menu shows or hides, as its object offers them: what a
    /// key of the same command may do on the node.
    QHash<QString, bool> PopupItemsShown(TTreeNode* node) const;
    void mbRenameClick(QObject* sender);
    /// Adds the standard dwelling circuit to the building of the affected node.
    void mb3ZKDBClick(QObject* sender);
    void DeleteAffected(QObject* sender);
    /// Deletes the building of the node (or of the circuit's node) without a question.
    void DeleteBuildingOfNode(TTreeNode* node);
    /// Deletes what the node stands for, and the node.
    void DeleteNode(const TNodeObject& object, TTreeNode* node);
    void CopyAffected(QObject* sender);
    void CutAffected(QObject* sender);
    /// True after a cut: the paste item then moves instead of copying.
    bool PasteMoves() const { return FPasteMoves; }
    void SetPasteMoves(bool moves) { FPasteMoves = moves; }
    /// Copies Source (or the element rows of ElementListOf) under Target; the new top object or nullptr.
    calc::TModelVirCore* PasteObject(calc::TModelVirCore* source, calc::TModelVirRoom* elementListOf,
                                     calc::TModelVirCore* target);
    /// Rebuilds the tree and gives a pasted building, circuit or room its copy name.
    bool NamePastedObject(calc::TModelVirCore* object);
    void PasteCut(QObject* sender);

    // --- drag and drop inside the tree --------------------------------------------------------------
    /// A drag of the selected node starts: a building, circuit or room becomes TreeDragObject.
    void TreeView1StartDrag();
    /// True when the node under the point takes the dragged object.
    bool TreeView1DragOver(const QPoint& viewportPoint) const;
    /// Moves the dragged room or circuit before the node under the point (or first into it).
    void TreeView1DragDrop(const QPoint& viewportPoint, const QString& sourceClass);
    /// A drag enter, drag move or drop event the tree view's viewport received (viewport
    /// coordinates): accepted when it carries a node of this tree that may go there.
    bool DragEvent(QDropEvent* event);
    /// A drag of the project node hands the project to another program through this handler;
    /// without one the project node is not dragged.
    using TProjectDragOut = std::function<void()>;
    void SetProjectDragOut(TProjectDragOut handler) { FProjectDragOut = std::move(handler); }
    /// Runs the handler when the selected node is the project's: true then, and the tree's own
    /// drag does not start.
    bool StartProjectDragOut();

    /// A node's text may be edited only once a rename handler takes the new name.
    using TRenameHandler = std::function<void(TTreeNode* node, const QString& text)>;
    void SetRenameHandler(TRenameHandler handler) { FRenameHandler = std::move(handler); }
    /// Selects the node and opens its text editor, so that the user types its name.
    void EditNode(TTreeNode* node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A top-level node goes into the view unless intoView is false (the caller adds it later).
    TTreeNode* AddNode(QTreeWidgetItem* parent, calc::TModelVirCore* model, std::unique_ptr<TTreeItem> item,
                       int objImage, const QString& text, int position = -1, bool intoView = true);
    // The node picture of an object picture with a state picture (-1: none), drawn once.
    const QIcon& Icon(int objImage, int stateIndex);
    // A node of the object under its name, with its check state; opened for editing when edit.
    TTreeNode* AddObjectNode(QTreeWidgetItem* parent, calc::TModelVirCore* object, int objImage, bool edit);
    void SetState(TTreeNode* node, int stateIndex);
    /// Shows again the worst of the node's own state and what it holds (a child came, changed or went).
    void RefreshHeldState(TTreeNode* node);
    // Opens the nodes of a built tree as the tree expand level (1 or 2) asks.
    void ExpandAsBuilt(int level);
    void DeleteNode(QTreeWidgetItem* node);
    /// The focus on the tree, at its selected node (after a delete took away what had it).
    void FocusSelectedNode();
    void BuildPopupTree();
    // Shows the popup menu for the node at the point (of the tree's viewport) and runs its choice.
    void ShowPopupTree(const QPoint& viewportPoint);
    // The menu key or Shift+F10: the popup menu of the selected node; false for other keys.
    void FillPopupTree();
    void RunPopupItem(QAction* item);
    bool DragFits(const QPoint& viewportPoint) const;
    TProjectDragOut FProjectDragOut;
    void RemoveRadiatorGroupNodes(TTreeNode* roomNode);

    ITreeHost& FHost;
    const TMainImages& FImages;
    TTreeNodeIndex FIndex;
    std::map<std::pair<int, int>, QIcon> FIcons;
    QTreeWidget* FTree;
    calc::TModelVirProject* FProject = nullptr;
    TTreeNode* FRoot = nullptr;
    double FProgressStep = 1.0;
    QPoint FPopupPoint{-1, -1};
    TRenameHandler FRenameHandler;
    QMenu* FPopup = nullptr;
    bool FPopupFilled = false;
    bool FPasteMoves = false;
    bool FFilling = false; // BuildTree is making the nodes outside the view
};

} // namespace mainwindow

#pragma once

// The main window: project tree on the left, the page control with one input page per kind of
// model object on the right, menus, tool bar and a status bar with progress. It starts the
// environment, restores its placement from "QN.ini", owns every page and the flow controller, hands
// its file and calculation commands to TFileCommands and TCalcCommands (it is their host), and
// stores its placement on closing.

#include "CalcCommands.h"
#include "FileDialogs.h"
#include "MainFileCommands.h"
#include "MainImages.h"
#include "MainPages.h"
#include "fraTreeView.h"
#include "ScreenFit.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QRect>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QContextMenuEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolBar;

namespace calc {
class ICalcObserver;
class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirProject;
class TModelVirRoom;
} // namespace calc

namespace environment {
class TLogWindow;
}

namespace mainwindow {

class TFlowController;
class TLinkLabel;
class TPageControl;
class TTabSheet;
class TVireltoMainForm;
class TvPreferenves;

/// The window's own new-circuit and new-room commands as the wizard asks for them.
class TOwnInsertCommands : public IInsertCommands {
public:
    explicit TOwnInsertCommands(TVireltoMainForm& form) : FForm(form) {}
    calc::TModelVirCore* CreateInsertAndInitCircuit(calc::TModelVirCore* building) override;
    calc::TModelVirCore* CreateInsertAndInitRoom(calc::TModelVirCore* circuit) override;

private:
    TVireltoMainForm& FForm;
};

class TVireltoMainForm : public QMainWindow, public ITreeHost, private ICalcCommandHost, private IFileCommandHost {
    Q_OBJECT
public:
    /// The environment start-up; the program's is InitAppData with the executable's name.
    using TEnvironmentStart = std::function<bool()>;

    explicit TVireltoMainForm(QWidget* parent = nullptr);
    ~TVireltoMainForm() override;

    /// The start-up. False when it ended early (environment start-up failed): the window then has
    /// no tree and no pages.
    bool Initialize(const TEnvironmentStart& environmentStart);

    // --- layout -----------------------------------------------------------------------------------
    /// The project tree (in the work area, hidden at the start): made once the start-up has passed
    /// it, right after the first paint or when something needs it before; nullptr before that.
    TTFraTreeView1* TreeFrame() const;
    /// Runs Action on the tree once it is made, at once when it already is: what the start binds to
    /// the tree does not make it before the first paint.
    void OnTreeMade(std::function<void(TTFraTreeView1&)> action);
    TPageControl* MainPageControl() const { return FPageControl; }
    /// The wizard's flow; its steps are registered once the pages are made.
    TFlowController* FlowController() const;
    const TMainImages& Images() const { return FImages; }
    /// The page installed in a slot; nullptr for an empty slot. Asking for any page but the start
    /// page makes the pages first when they are still due.
    IMainPage* Page(TPageSlot slot) const;
    /// Makes the pages the first shown window does not need (all but the start page). The start-up
    /// leaves them until the window has first been painted; whatever needs a page before that makes
    /// them here. Runs once; nothing before Initialize.
    void EnsurePages();
    /// The start-up's work left for after the first paint: the tree, the pages and the heat-pump
    /// catalogue.
    void RunAfterFirstPaint();
    /// True while the start-up has left the pages to be made.
    bool PagesDue() const { return FPagesDue; }
    /// The tab sheets by name (nullptr before Initialize).
    TTabSheet* tabAntragsteller = nullptr;
    TTabSheet* tabGebDaten = nullptr;
    TTabSheet* tabHeizKreis = nullptr;
    TTabSheet* tabRaum = nullptr;
    TTabSheet* tabBegrFlaechen = nullptr;
    TTabSheet* tabHeizkoerper = nullptr;
    TTabSheet* tabTable = nullptr;
    TTabSheet* TabSan = nullptr;
    TTabSheet* tabResults = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnNext = nullptr;

    /// A command of the window by its name (the actions of menus and tool bar); nullptr for none.
    QAction* Command(const QString& name) const;
    /// Binds a command that another subsystem carries out; a command without one stays disabled.
    void SetCommandHandler(const QString& name, std::function<void()> handler);
    QMenu* Menu(const QString& name) const;
    /// What started the command that runs now: the window's action, or the item of the tree's
    /// popup menu (the tree then applies the command to the node under the popup); nullptr outside
    /// a command.
    QObject* CommandSender() const { return FCommandSender; }

    // --- flags read by other subsystems ---------------------------------------------------------------
    bool ShowResults = true;
    bool CalcError = false;
    bool ManualHeatLoad = false;

    // --- operations of the window --------------------------------------------------------------------
    void TranslateCaptions();
    void RestoreWindowPlacement();
    /// Moves the window so that its whole frame (title bar included) lies in the screen's
    /// available area; the window manager gives the frame only once the window is shown.
    void FitFrameIntoScreen();
    void EnableToolBar(bool enabled);
    void EnableFileCommands(bool enabled);
    void ShowWorkArea();
    void ShowStartPage();
    /// The address book in the contact panel in place of the work area, start page and assistant.
    void ShowContactPanel();
    /// The panel of the second renovation assistant in place of the work area, start page and contacts.
    void ShowAssistPanel();
    bool IsAssistPanelShown() const;
    bool IsWorkAreaShown() const;
    void SetProgress(double position);
    void AddProgress(double step) override;
    void ShowProgress(bool show, const QString& statusText) override;
    QString StatusText() const;
    /// A line in the status bar's text panel, such as where a file command put its file; the next
    /// status text replaces it.
    void ShowStatusText(const QString& text);
    /// Tells why a key did nothing where it was pressed, below the focused field as every refused
    /// key is told (in the status bar while no field has the focus).
    void TellAboutKey(const QString& text);
    /// Tells that the command of a key pressed is not offered where it was pressed.
    void TellCommandRefused(const QAction* action);
    /// The command whose key Key is (the shown one where several share it), else nullptr.
    const QAction* CommandOfKey(const QKeyEvent& key) const;
    /// Puts the focus on the first field of the active page, of its shown sub-page: where a button
    /// or a link that changed the page leaves the user.
    void FocusActivePage();
    /// Where a link to an object leaves the user on the active page: its first field only when that is
    /// a text field, else the page itself (environment::FocusObjectPage).
    void FocusActivePageObject();
    /// Shortest time between two runs of pending events from the progress of long work that is no
    /// task of the event loop (the open, the tree's build, the XML exchange), in ms.
    static constexpr int ProgressEventInterval = 100;
    void CommitPendingEdits();
    calc::TModelVirCircuit* SelectedCircuit() const;
    /// True while a load, a calculation or a file command runs: the commands are disabled.
    bool IsBusy() const { return FBusy > 0; }

signals:
    /// A command is about to work on the project (IsBusy turns true): work left for later that the
    /// command may read is finished now.
    void BusyStarting();
    /// IsBusy turned false: work held back while a command ran may go on.
    void BusyEnded();

public:
    // --- calculation commands (carried out by TCalcCommands, CalcCommands.h) ------------------------------
    /// Calculates every circuit of the building of the tree selection (the project's first building
    /// without one). Sets CalcError when no complete result was reached; shows the result pages
    /// while ShowResults is set. Then runs once the run is over (a large building is calculated
    /// from the event loop and the call returns before: TCalcCommands::CalcAll).
    void acCalcAllExecute() { FCalcCommands.CalcAll(); }
    void acCalcAllExecute(std::function<void()> then) { FCalcCommands.CalcAll(std::move(then)); }
    /// As acCalcAllExecute for the given building (the tree selection's building for nullptr).
    void CalcAllCircuitsOf(calc::TModelVirBuilding* building, std::function<void()> then = {})
    {
        FCalcCommands.CalcAllCircuitsOf(building, std::move(then));
    }
    /// Calculates the selected circuit (the first circuit of the first building without one).
    void acCalcCircuitExecute() { FCalcCommands.CalcCircuit(); }
    /// The window as the calculation commands see it: who shows a result as they do (the result page
    /// of an object in front, the tree marking its node) goes through here.
    ICalcCommandHost& CalcCommandHost() { return *this; }
    /// True while a calculation command runs; a second one does not start then.
    bool IsCalculating() const { return FCalcCommands.IsCalculating(); }
    /// The result tab became the active page: calculates what the selection shows when it was not
    /// calculated last or has changed since ([Calc] Modis).
    void ResultTabActivated() { FCalcCommands.ResultTabActivated(); }
    /// The window's receiver of a calculation's progress and tree states.
    calc::ICalcObserver* CalcObserver() const override;

    // --- flow and tabs --------------------------------------------------------------------------------
    void SetActiveTab(TTabSheet* tab);
    TTabSheet* TabOfObject(const TNodeObject& object) const;
    bool TabFitsObject(const TNodeObject& object, const TTabSheet* tab) const;
    TTreeNode* searchTreeMatchingTab(QTreeWidgetItem* node, const TTabSheet* tab) const;
    /// Why the keys that step through the window's tabs pass the page by: the selection has no
    /// object for it (empty when it has one).
    QString PageWithoutObject(const TTabSheet* tab) const;
    void InitView(const TNodeObject& object);
    void UpdateNavButtons();
    void MainPageControlChange(QObject* sender);
    /// Shows an object in the page of a slot (no page: nothing).
    void ShowInPage(TPageSlot slot, const TNodeObject& object, calc::TModelVirCore* parent = nullptr);
    void SetInsertCommands(IInsertCommands* commands) { FInsertCommands = commands; }
    IInsertCommands* InsertCommands() const { return FInsertCommands; }

    // --- file commands (carried out by TFileCommands, MainFileCommands.h) ----------------------------
    void OpenProject(const QString& fileName) { FFileCommands.OpenProject(fileName); }
    /// Commits edits, empties tree and pages and closes the open project, so that another part of
    /// the program may work on its file; answers the closed file's name (empty: none was open).
    QString CloseOpenProject() { return FFileCommands.CloseOpenProject(); }
    virtual void OpenDroppedFile(const QString& fileName) { FFileCommands.OpenDroppedFile(fileName); }
    void FileNew1Execute() { FFileCommands.FileNew(); }
    void FileOpen1Execute() { FFileCommands.FileOpen(); }
    void FileSaveAs1Execute() { FFileCommands.FileSaveAs(); }
    void FileExit1Execute() { FFileCommands.FileExit(); }
    void mbExampleClick() { FFileCommands.OpenExample(); }
    void acStartPageExecute() { FFileCommands.ShowStartPage(); }
    void dxBarbtnBackupOfProjektClick() { FFileCommands.Backup(); }
    void ConvertDBClick() { FFileCommands.ConvertDatabase(); }
    void SetFileDialogs(IFileDialogs* dialogs) { FFileDialogs = dialogs; }
    /// The file dialogs the commands show (commands of other subsystems show theirs through it).
    IFileDialogs* FileDialogs() const { return FFileDialogs; }
    /// Runs the window's file dialog; empty when the user cancels.
    QString ChooseFile(const TFileDialogRequest& request) { return RunFileDialog(request); }
    /// Creates a project file in place of the open project, lets Fill add its objects and shows it;
    /// false (the project file could not be made or opened; the user has been told) shows the start page.
    bool CreateProjectWith(const QString& fileName, const std::function<void(calc::TModelVirProject&)>& fill)
    {
        return FFileCommands.CreateProjectWith(fileName, fill);
    }
    void SetGenericProjectHook(IGenericProjectHook* hook) { FFileCommands.SetGenericProjectHook(hook); }
    /// Counts the other running instances of the program (the placement moves aside for each).
    void SetInstanceCounter(std::function<int()> counter) { FCountInstances = std::move(counter); }
    /// Runs once when the window is first shown (the program's splash closes there).
    void SetOnShown(std::function<void()> handler) { FOnShown = std::move(handler); }

    // --- edit and insert commands ---------------------------------------------------------------------
    calc::TModelVirCircuit* FindParentCircuit(QObject* sender);
    calc::TModelVirBuilding* FindParentBuilding(QObject* sender);
    calc::TModelVirRoom* CreateInsertAndInitRoom(calc::TModelVirCircuit* circuit);
    calc::TModelVirCircuit* CreateInsertAndInitCircuit(calc::TModelVirBuilding* building);
    void acRaumEinfuegenExecute(QObject* sender);
    void acRegelgruppeEinfuegenExecute(QObject* sender);
    void acGebaeudeEinfuegenExecute(QObject* sender);
    void acNeuerRadiatorExecute(QObject* sender);
    void acLoeschenExecute(QObject* sender);
    void acCopyExecute(QObject* sender);
    void acCutExecute(QObject* sender);
    void acPasteExecute(QObject* sender);
    void acCutPasteExecute(QObject* sender);
    /// Cut, copy and paste of the edit menu: the focused text field's, else the tree's.
    void EditClipboardExecute(const QString& what);
    /// Runs an element-grid command of the element page ("acBauteilCopy", "acMoveUp", ...) and
    /// answers whether the grid took it. Set by whoever builds the element page.
    using TElementCommandRunner = std::function<bool(const QString& command)>;
    void SetElementCommandRunner(TElementCommandRunner runner) { FElementCommands = std::move(runner); }
    /// One of the nine element-grid commands; copy, cut, paste and delete fall back to the focused
    /// text field when the grid does not take them.
    void RunElementCommand(const QString& command);
    /// The edit menu as it opens (and on every tab change, so that the shortcuts follow): the element
    /// items on the element tab, the general clipboard items on every other.
    void Edit1Popup();
    /// Switches the open project to simple entry after the user agreed.
    void dxBBtnErfassungClick();
    /// A name typed into a node: the object takes it and is saved.
    void TreeView1Edited(TTreeNode* node, const QString& text);

    // --- extras and help ----------------------------------------------------------------------------
    void mbPreferencesClick();
    TvPreferenves* Preferences();
    void dxbarbtnReleaseInfoClick();
    /// Shows the log window, or hides it when it is shown.
    void mbLogWindowClick();
    environment::TLogWindow* LogWindow() const { return FLogWindow.get(); }

    // --- help menu --------------------------------------------------------------------------------------
    void mbHilfeClick();
    void btnCheckUpdateClick();
    void dxBarButton7Click();

    // --- tree host ----------------------------------------------------------------------------------------
    void TreeSelectionChanged(QTreeWidgetItem* node) override;
    void ShowRadiatorGroup(TTreeItemRadiator* group, calc::TModelVirRoom* room) override;
    void RunTreeCommand(const QString& name, QObject* sender) override;
    bool TreeCommandEnabled(const QString& name) const override;
    void CommitTreeEdits() override { CommitPendingEdits(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // No menu of the window's bars: the tool bar is always shown, nothing may hide it.
    QMenu* createPopupMenu() override { return nullptr; }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class TCalcBridge;

    // --- host of the calculation commands (MainCommandHosts.cpp) ------------------------------------
    void CommitCalcEdits() override;
    calc::TModelVirBuilding* CalcBuilding() const override;
    calc::TModelVirCircuit* CalcCircuit() const override;
    bool CalcSelection(TNodeObject& object, calc::TModelVirCore*& parent) const override;
    calc::ICalcProgress* CalcProgress() const override;
    void SetCalcProgress(double position) override;
    void ShowCalcResult(calc::TModelVirCore* object) override;
    void ActivateResultTab() override;
    void SelectShownResult();
    void SetCalcError() override;
    bool ShowsCalcResults() const override;

    // --- host of the file commands (MainCommandHosts.cpp) --------------------------------------------
    bool FileCommandsBusy() const override;
    void BeginFileCommand() override;
    void EndFileCommand() override;
    bool FileCommandsEnabled() const override;
    void EnsureProjectPages() override;
    void CommitFileEdits() override;
    QString ChooseProjectFile(const TFileDialogRequest& request) override;
    QString ProjectCaption() const override;
    void SetProjectCaption(const QString& caption) override;
    void DetachProjectViews() override;
    void DetachProjectPages() override;
    void ClearProjectTree() override;
    void BuildProjectTree(calc::TModelVirProject* project) override;
    void ResetProjectTree(calc::TModelVirProject* project) override;
    void EditProjectName() override;
    void ShowProjectWorkArea() override;
    void ShowStartFrame() override;
    void ActivateProjectTab() override;
    void InitProjectView(const TNodeObject& object) override;
    void ShowInProjectPage(TPageSlot slot, const TNodeObject& object) override;
    void ShowFileStatus(const QString& text) override;
    void CloseWindow() override;

    friend class TBusyScope;
    struct TCommandState {
        bool Wanted = true;
        std::function<void()> Handler;
    };

    void BuildLayout();
    void LetProgressThrough();
    /// The bar takes the position without painting itself at once.
    void ShowProgressPosition();
    void BuildMenusAndToolBar();
    QAction* AddCommand(const QString& name, const QString& caption, std::function<void()> handler = {});
    void SetCommandWanted(QAction* action, bool wanted);
    void OfferProjectCommands(bool open);
    void ApplyCommandState(QAction* action);
    void BeginBusy();
    void EndBusy();
    IMainPage* CreatePage(TPageSlot slot);
    QScrollArea* SlotArea(TPageSlot slot) const;
    /// The slot's scroll area, made in its place the first time a page goes into it.
    QScrollArea* EnsureSlotArea(TPageSlot slot);
    /// Makes the tree and the flow through the pages when they are still due.
    void EnsureTree();
    /// Empties tree and pages, so that nothing refers to the open project any more.
    void DetachViews();
    /// Empties the pages only, so that none holds on to the open project's file.
    void DetachPages();
    /// Commits edits, detaches the views and frees the open project (closing its database first).
    void ReleaseProject() { FFileCommands.ReleaseProject(); }
    /// The steps after a project was made the open one: tree, caption, work area.
    void ShowOpenedProject(calc::TModelVirProject* project) { FFileCommands.ShowOpenedProject(project); }
    /// The start page with its frame shown.
    void ShowStartPageFrame();
    QString RunFileDialog(const TFileDialogRequest& request);
    /// The generic model of a project that has just opened: the previous one goes first.
    void GenericProjectOpened() { FFileCommands.GenericProjectOpened(); }
    void GenericProjectRelease() { FFileCommands.GenericProjectRelease(); }
    void BindEditCommands();
    void BindElementCommands();
    /// Cut, copy, paste or clear ("delete") in the focused text field; false when none has the focus.
    bool FocusedTextCommand(const QString& what);
    // Greys the edit menu's "new" items that have no parent to add to, while the menu is open.
    void GreyInsertCommandsWhileShown(QMenu* edit);
    /// The node under which a command inserts: the affected node when it is of OwnTab's kind, its
    /// parent when it is of ChildTab's kind; nullptr (logged) otherwise.
    TTreeNode* ParentNodeFor(QObject* sender, const TTabSheet* childTab, const TTabSheet* ownTab, const QString& noNode,
                             int noNodeLevel, const QString& notFound);

    TMainImages FImages;
    QWidget* FMainArea = nullptr;
    QWidget* FWorkArea = nullptr;
    std::vector<TLinkLabel*> FLogos; // the icon panel's logos, owned by the panel
    bool FLogosLoaded = false;
    QWidget* FPnlStart = nullptr;
    QWidget* FPnlContact = nullptr;
    QWidget* FPnlAssist = nullptr;
    QWidget* FPnlHck = nullptr;
    QWidget* FPanelTreeView = nullptr;
    TTFraTreeView1* FTree = nullptr;
    TPageControl* FPageControl = nullptr;
    std::unique_ptr<TFlowController> FFlow;
    std::map<TPageSlot, std::unique_ptr<IMainPage>> FPages;
    std::map<TPageSlot, QScrollArea*> FSlots;
    // Where each slot's scroll area goes (its object name and the panel or tab whose layout holds
    // it): the areas are made with their pages, most of them after the first paint.
    std::map<TPageSlot, std::pair<const char*, QWidget*>> FSlotHomes;
    QToolBar* FToolBar = nullptr;
    QLabel* FStatusText = nullptr;
    QString FMenuTip; // the status tip of the entry last highlighted in a menu
    bool FMenuKeySent = false;   // the window system sent the menu key as a menu request before the key
    bool FMenuUnanswered = false; // a menu request by key came through to the window: nothing here has a menu
    /// Shift+F10 or the menu key that nothing took: the focused control's menu, else why there is none.
    void MenuKeyReachedWindow(const QKeyEvent& key);
    /// A key with Ctrl that nothing here knows: why it does nothing.
    void TellUnknownKey(const QKeyEvent& key);
    void ClearMenuTip();
    QLabel* FVersionLabel = nullptr;
    QProgressBar* FProgressBar = nullptr;
    QHash<QAction*, TCommandState> FCommands;
    // The window's own commands and menus by name, filled as they are made: every lookup by name
    // would otherwise search the whole window.
    QHash<QString, QAction*> FCommandNames;
    QHash<QString, QMenu*> FMenuNames;
    QHash<QString, QAction*> FMenuItemNames; // menu items bound to a command of another name
    int FBusy = 0;
    double FProgressPosition = 0.0;
    QElapsedTimer FProgressEvents; // since pending events last ran from the progress
    std::function<int()> FCountInstances;
    std::function<void()> FOnShown;
    bool FInitialized = false;
    bool FPagesDue = false;       // the pages are left for after the first paint
    bool FTreeDue = false;        // the tree and the flow are left for after the first paint
    std::vector<std::function<void(TTFraTreeView1&)>> FTreeMadeActions; // run when the tree is made
    bool FAfterPaintDue = false;  // pages and the heat-pump catalogue wait for the first paint
    bool FFrameFitted = false;    // the frame, once the window manager gave it, was fitted to the screen
    bool FPagesScheduled = false; // that work is queued behind the first paint
    bool FFileCommandsEnabled = true;
    calc::TModelVirCore* FCalcResultShown = nullptr; // a command's result page, until its tab is in front
    std::unique_ptr<TCalcBridge> FCalcBridge;
    TQtFileDialogs FQtFileDialogs;
    IFileDialogs* FFileDialogs = &FQtFileDialogs;
    IInsertCommands* FInsertCommands = nullptr;
    TElementCommandRunner FElementCommands;
    TCalcCommands FCalcCommands{*this};
    TFileCommands FFileCommands{*this};
    QObject* FCommandSender = nullptr;
    TOwnInsertCommands FOwnInsertCommands{*this};
    std::unique_ptr<TvPreferenves> FPreferences;
    std::unique_ptr<environment::TLogWindow> FLogWindow;
};

/// The window rectangle moved aside for one other running instance: 20 px right and down, or to
/// the top left next to the task bar when it would leave the screen (task bar = what the screen's
/// available area leaves free).
QRect ShiftForOtherInstance(const QRect& rect, const QRect& screen, const QRect& available);

using environment::FitIntoAvailableArea;

/// Gives every menu of the bar an Alt letter of its own: a caption that marks none takes its
/// preferred letter (by the menu's object name) when free and in the caption, else its first free one.
void GiveMenusMnemonics(QMenuBar& bar, const QHash<QString, QChar>& preferred);

/// Disables the commands for its lifetime.
class TBusyScope {
public:
    explicit TBusyScope(TVireltoMainForm& form) : FForm(form) { FForm.BeginBusy(); }
    ~TBusyScope() { FForm.EndBusy(); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TVireltoMainForm& FForm;
};

/// The one main window; nullptr while none exists.
TVireltoMainForm* MainForm();

/// The building of the tree selection (the project's first building without a fitting selection).
calc::TModelVirBuilding* CurrentBuilding();

/// The circuit a tree node belongs to (room, element list, radiator group); for a building node its
/// first circuit when buildingGivesFirst.
calc::TModelVirCircuit* CircuitOfNode(QTreeWidgetItem* node, bool buildingGivesFirst);

// ShellMoveFile, CopyOpenDatabase, BackupCurrentProject and ProjectWriteBlocker: MainFileCommands.h.

} // namespace mainwindow

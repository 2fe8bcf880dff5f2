#include "Main.h"
#include "MainCalcBridge.h"
#include "MainShared.h"

#include "ProjectFileChecks.h"

#include "PageControl.h"
#include "QNSettings.h"
#include "UFlowControll.h"
#include "vPreferences.h"
#include "WebLinks.h"

#include "FontWarmUp.h"
#include "FormLog.h"

#include "CalcContext.h"
#include "CalcEnvironment.h"
#include "CalcMessages.h"
#include "CircuitPreparation.h"
#include "modBuilding.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirBauteil.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include "ApplData.h"
#include "modApplicationBase.h"
#include "AccessKeys.h"
#include "FieldHint.h"
#include "FileUtils.h"
#include "GlobalQN.h"
#include "GridKeys.h"
#include "InkingControls.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QShortcut>
#include <QWheelEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirCore;
using calc::TModelVirProject;
using calc::TModelVirRoom;

namespace mainwindow {

using namespace mainform;

namespace {

// What had the focus in the work area as a panel (address book, assistant) took its place.
QPointer<QWidget> FocusBeforePanel;

TVireltoMainForm* gMainForm = nullptr;

// Texts of the window.
constexpr int txtNextFinish = 2622;
constexpr int txtNext = 6261;

// Web addresses of the help menu (configuration).
const QString UpdatePageUrl = QStringLiteral("https://www.virelto.de/update");
const QString MakerSiteUrl = QStringLiteral("https://www.virelto.de");

struct TSlotInfo {
    TPageSlot Slot;
    const char* AreaName;
};

const TSlotInfo SlotInfos[] = {
    {TPageSlot::Project, "sBoxLiegenschaft"}, {TPageSlot::Building, "sBoxGebaeude"},
    {TPageSlot::Circuit, "sBoxHeizkreis"},    {TPageSlot::CircuitTable, "pnlErfas"},
    {TPageSlot::Room, "sBoxRaum"},            {TPageSlot::Elements, "sBoxBauteil"},
    {TPageSlot::Radiators, "sBoxRadiator"},   {TPageSlot::Results, "pnlResults"},
    {TPageSlot::Renovation, "sBoxSanierung"}, {TPageSlot::Start, "sBoxStart"},
    {TPageSlot::Contacts, "sBoxContact"},     {TPageSlot::Assist, "sBoxAssist"},
};

// The page areas scroll 10 positions per wheel notch.
class TWheelStep : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* area = qobject_cast<QScrollArea*>(watched->parent());
        if (!area)
            return false;
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        if (notches == 0)
            return false;
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(bar->value() - notches * 10);
        return true;
    }
};

QScrollArea* MakeSlotArea(const char* name, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->viewport()->installEventFilter(new TWheelStep(area));
    area->setObjectName(QString::fromLatin1(name));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The page's fields are the Tab stops: the area itself would be a stop that shows no focus.
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

} // namespace

// --- the model's calls into the window (the bridge itself: MainCalcBridge.h) ------------------------

TVireltoMainForm* MainForm()
{
    return gMainForm;
}

calc::ICalcObserver* TVireltoMainForm::CalcObserver() const
{
    return FCalcBridge.get();
}

// --- construction ------------------------------------------------------------------------------------

TVireltoMainForm::TVireltoMainForm(QWidget* parent)
    : QMainWindow(parent), FImages(DrawMainImages()), FCalcBridge(std::make_unique<TCalcBridge>(*this))
{
    gMainForm = this;
    setObjectName(QStringLiteral("VireltoMainForm"));
    setWindowTitle(QString::fromLatin1(environment::ProductWord));
    setMinimumSize(770, 400);
    setMaximumSize(2012, 1200);
    // Ctrl+Tab and Ctrl+Shift+Tab leave every grid, list and tree of the window and its dialogs.
    controls::InstallItemViewLeaveKeys();
    // A field with a length limit tells a key it drops, in the window and its dialogs.
    environment::TellLengthLimits();
    BuildLayout();
    BuildMenusAndToolBar();
    // The status bar is the first part of the window that measures text: it waits for the fonts
    // being set up beside the start (everything above ran beside them).
    environment::AwaitFontWarmUp();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(FStatusText, 1);
    statusBar()->addPermanentWidget(FProgressBar);
    ShowResults = true;
}

TVireltoMainForm::~TVireltoMainForm()
{
    if (calc::CalcTreeSync() == FCalcBridge.get())
        calc::SetCalcTreeSync(nullptr);
    if (calc::CalcProgress() == FCalcBridge.get())
        calc::SetCalcProgress(nullptr);
    // Pages and tree refer to the project; they go before it.
    if (FTree)
        FTree->Initialize();
    FFlow.reset();
    FPages.clear();
    GenericProjectRelease();
    if (FInitialized)
        calc::FreeDataModTabellen();
    if (gMainForm == this)
        gMainForm = nullptr;
}

void TVireltoMainForm::BuildLayout()
{
    FMainArea = new QWidget(this);
    FMainArea->setObjectName(QStringLiteral("MainArea"));
    auto* mainLayout = new QVBoxLayout(FMainArea);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(FMainArea);

    FWorkArea = new QWidget(FMainArea);
    FWorkArea->setObjectName(QStringLiteral("WorkArea"));
    auto* workLayout = new QHBoxLayout(FWorkArea);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->setSpacing(0);

    auto* leftSide = new QWidget(FWorkArea);
    leftSide->setObjectName(QStringLiteral("panelLeftSide"));
    leftSide->setFixedWidth(254);
    auto* leftLayout = new QVBoxLayout(leftSide);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    FPanelTreeView = new QWidget(leftSide);
    FPanelTreeView->setObjectName(QStringLiteral("panelTreeView"));
    auto* treeLayout = new QVBoxLayout(FPanelTreeView);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(FPanelTreeView, 1);
    auto* icons = new QWidget(leftSide);
    icons->setObjectName(QStringLiteral("pnlIcons"));
    icons->setFixedHeight(40);
    auto* iconsLayout = new QHBoxLayout(icons);
    iconsLayout->setContentsMargins(2, 4, 2, 4);
    iconsLayout->setSpacing(4);
    // Each logo opens its web page; the pictures are read when the work area is first shown.
    for (int number = 1; number <= 3; ++number) {
        auto* logo = new TLinkLabel(QStringLiteral("imgLogo%1").arg(number), LogoLinkKey(number), icons);
        logo->setFixedSize(78, 32);
        iconsLayout->addWidget(logo);
        FLogos.push_back(logo);
    }
    iconsLayout->addStretch(1);
    leftLayout->addWidget(icons);
    workLayout->addWidget(leftSide);

    auto* tabPanel = new QWidget(FWorkArea);
    tabPanel->setObjectName(QStringLiteral("tabPanel"));
    auto* tabLayout = new QVBoxLayout(tabPanel);
    tabLayout->setContentsMargins(0, 0, 4, 4);
    FPageControl = new TPageControl(QStringLiteral("MainPageControl"), tabPanel);
    tabLayout->addWidget(FPageControl, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnPrevious = new QPushButton(QStringLiteral("zurück"), tabPanel);
    btnPrevious->setObjectName(QStringLiteral("btnPrevious"));
    btnPrevious->setFixedSize(83, 30);
    btnNext = new QPushButton(QStringLiteral("weiter"), tabPanel);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setFixedSize(84, 30);
    btnNext->setLayoutDirection(Qt::RightToLeft); // the glyph right of the text
    buttons->addWidget(btnPrevious);
    buttons->addWidget(btnNext);
    tabLayout->addLayout(buttons);
    workLayout->addWidget(tabPanel, 1);
    mainLayout->addWidget(FWorkArea);

    // The tabs in their order, each with the area its page goes into.
    struct TTabInfo {
        TTabSheet** Field;
        const char* Name;
        const char* Caption;
        int Image;
        TPageSlot Slot;
    };
    const TTabInfo tabs[] = {
        {&tabAntragsteller, "tabAntragsteller", "Projekt", tiProject, TPageSlot::Project},
        {&tabGebDaten, "tabGebDaten", "Gebäude", tiBuilding, TPageSlot::Building},
        {&tabHeizKreis, "tabHeizKreis", "Heizkreis", tiCircuit, TPageSlot::Circuit},
        {&tabRaum, "tabRaum", "Raum", tiRoom, TPageSlot::Room},
        {&tabBegrFlaechen, "tabBegrFlaechen", "Bauteile", tiElements, TPageSlot::Elements},
        {&tabHeizkoerper, "tabHeizkoerper", "Heizkörper", tiRadiator, TPageSlot::Radiators},
        {&tabTable, "tabTable", "Erfassung*", tiResult, TPageSlot::CircuitTable},
        {&TabSan, "TabSan", "Sanierungsvorgaben", tiRenovation, TPageSlot::Renovation},
        {&tabResults, "tabResults", "Ergebnis", tiResult, TPageSlot::Results},
    };
    for (const TTabInfo& t : tabs) {
        auto* sheet = new TTabSheet(QString::fromLatin1(t.Name), QString::fromUtf8(t.Caption),
                                    FImages.ObjIconsgr.Icon(t.Image));
        // Added before it is filled: the page control shows its first page at once, which lays
        // the page out, and an empty page needs no text measured.
        FPageControl->AddPage(sheet);
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const TSlotInfo& s : SlotInfos)
            if (s.Slot == t.Slot)
                FSlotHomes[s.Slot] = {s.AreaName, sheet};
        *t.Field = sheet;
    }
    tabTable->SetTabVisible(false);
    TabSan->SetTabVisible(false);
    FPageControl->SetActivePage(tabAntragsteller);
    connect(FPageControl, &TPageControl::Changed, this, [this] { MainPageControlChange(FPageControl); });
    FPageControl->SetKeyRefusal([this](const TTabSheet* tab) { return PageWithoutObject(tab); });

    // The full-size alternatives to the work area.
    auto makePanel = [this, mainLayout](const char* name, TPageSlot slot, bool withArea) {
        auto* panel = new QWidget(FMainArea);
        panel->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        if (withArea)
            for (const TSlotInfo& s : SlotInfos)
                if (s.Slot == slot)
                    FSlotHomes[slot] = {s.AreaName, panel};
        panel->hide();
        mainLayout->addWidget(panel);
        return panel;
    };
    FPnlStart = makePanel("pnlStart", TPageSlot::Start, true);
    FPnlContact = makePanel("pnlContact", TPageSlot::Contacts, true);
    FPnlAssist = makePanel("pnlAssist", TPageSlot::Assist, true);
    FPnlHck = makePanel("pnlHck", TPageSlot::Start, false);

    // The hidden banner only carries the version text.
    auto* banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("pnlBanner"));
    FVersionLabel = new QLabel(banner);
    FVersionLabel->setObjectName(QStringLiteral("lblVersion"));
    banner->hide();

    FStatusText = new QLabel(this);
    FStatusText->setObjectName(QStringLiteral("StatusBarPanel0"));
    FStatusText->setMinimumWidth(300);
    FProgressBar = new QProgressBar(this);
    FProgressBar->setObjectName(QStringLiteral("cxProgressBar1"));
    FProgressBar->setRange(0, 100);
    FProgressBar->setFixedWidth(300);
    FProgressBar->hide();

    connect(btnNext, &QPushButton::clicked, this, [this] {
        if (!FFlow)
            return;
        btnNext->setEnabled(false);
        IMainPage* room = Page(TPageSlot::Room);
        if (FPageControl->ActivePage() == tabRaum && room && room->MissingInputBeforeNext())
            environment::ShowInfoBox(QString::fromLatin1(environment::ApplicationName),
                                     QStringLiteral("Sie müssen erst die Heizlast eingeben!"),
                                     environment::TTextAlignment::Center);
        else
            FFlow->GoForward();
        btnNext->setEnabled(true);
        if (IMainPage* building = Page(TPageSlot::Building))
            building->CommitEdits();
        // Disabling the button sent the focus round to the tree: the user goes on in the page.
        FocusActivePage();
    });
    connect(btnPrevious, &QPushButton::clicked, this, [this] {
        if (!FFlow)
            return;
        btnPrevious->setEnabled(false);
        FFlow->GoBack();
        btnPrevious->setEnabled(true);
        if (IMainPage* building = Page(TPageSlot::Building))
            building->CommitEdits();
        FocusActivePage();
    });
    btnPrevious->hide();
    btnNext->hide();
}

QAction* TVireltoMainForm::AddCommand(const QString& name, const QString& caption, std::function<void()> handler)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    FCommandNames.insert(name, action);
    FCommands.insert(action, TCommandState{true, std::move(handler)});
    connect(action, &QAction::triggered, this, [this, action] {
        const auto it = FCommands.constFind(action);
        if (it != FCommands.cend() && it->Handler && !IsBusy()) {
            QObject* previous = std::exchange(FCommandSender, action);
            const std::function<void()> handler = it->Handler; // the handler may rebind its command
            handler();
            FCommandSender = previous;
        }
    });
    connect(action, &QAction::hovered, this, [this, action] {
        FStatusText->setText(QString(action->statusTip()).remove(QStringLiteral("\n\r")));
        // A menu entry's tip goes with its menu.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            FMenuTip = FStatusText->text();
            connect(menu, &QMenu::aboutToHide, this, &TVireltoMainForm::ClearMenuTip, Qt::UniqueConnection);
        }
    });
    ApplyCommandState(action);
    return action;
}

void TVireltoMainForm::BuildMenusAndToolBar()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    auto menu = [this, bar](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_item"));
        FMenuNames.insert(m->objectName(), m);
        return m;
    };
    auto cmd = [this](const char* name, const char* caption, std::function<void()> handler = {}) {
        return AddCommand(QString::fromLatin1(name), QString::fromUtf8(caption), std::move(handler));
    };

    QMenu* file = menu("File1", "&Datei");
    QAction* fileNew = cmd("FileNew1", "&Neu", [this] { FileNew1Execute(); });
    fileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* fileOpen = cmd("FileOpen1", "Ö&ffnen...", [this] { FileOpen1Execute(); });
    fileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addAction(fileNew);
    file->addAction(fileOpen);
    // Ctrl+N and Ctrl+O also where the menu bar is hidden (the start page offers the same commands).
    addAction(fileNew);
    addAction(fileOpen);
    file->addAction(cmd("acStartPage", "Startseite", [this] { acStartPageExecute(); }));
    file->addSeparator();
    file->addAction(cmd("FileSaveAs1", "Speichern &unter...", [this] { FileSaveAs1Execute(); }));
    // A menu item bound to a command of another name runs that command and follows its state.
    auto boundItem = [this](const char* name, QAction* command) {
        auto* item = new QAction(command->text(), this);
        item->setObjectName(QString::fromLatin1(name));
        FMenuItemNames.insert(item->objectName(), item);
        connect(item, &QAction::triggered, command, [command] { command->trigger(); });
        auto follow = [item, command] { item->setEnabled(command->isEnabled()); };
        connect(command, &QAction::changed, item, follow);
        follow();
        return item;
    };
    // The XML exchange commands get their handlers from the subsystem that carries them out. The
    // menu shows both items: the project's export and the import have no other entry.
    file->addAction(boundItem("FileSaveAsItem", cmd("KVRExport", "XML-Export")));
    file->addAction(boundItem("ImportXML", cmd("KVRImport", "XML-Import...")));
    QAction* heatingCheck = cmd("acHeizungsCheck", "acHeizungsCheck");
    heatingCheck->setVisible(false);
    file->addAction(heatingCheck);
    file->addSeparator();
    QMenu* print = file->addMenu(QStringLiteral("Drucken"));
    print->setObjectName(QStringLiteral("FileDruck"));
    FMenuNames.insert(print->objectName(), print);
    // The print commands get their handlers from the printouts; the items stand in their order.
    print->addAction(cmd("mbRaum", "Heizkörperübersicht"));
    print->addAction(boundItem("FileDr1", cmd("FileDruck1", "Heizlastberechnung")));
    print->addAction(boundItem("FileDr2", cmd("FileDruck2", "Optimierte Hydraulik")));
    print->addAction(boundItem("FileDruck31", cmd("FileDruck3", "Gebäudeergebnisse")));
    print->addAction(cmd("mbKfWPrint", "KfW-Ausdruck"));
    // The plant sheet has no other entry, so its item is shown.
    print->addAction(boundItem("mbKesselDruck", cmd("FileKesselDruck", "Ausdruck für den Nutzer")));
    QMenu* forms = print->addMenu(QStringLiteral("Formulare"));
    forms->setObjectName(QStringLiteral("Formulare1"));
    FMenuNames.insert(forms->objectName(), forms);
    forms->addAction(cmd("MIFormBuilding", "Gebäude"));
    forms->addAction(cmd("MIFormCircuit", "Heizkreis"));
    forms->addAction(cmd("MIFormRoom", "Raum"));
    // The recording forms are PDF files of the maker that the program does not ship: hidden.
    forms->menuAction()->setVisible(false);
    file->addSeparator();
    file->addAction(cmd("mbExample", "Beispielhaus", [this] { mbExampleClick(); }));
    file->addAction(cmd("dxBarbtnBackupOfProjekt", "Projekt sichern", [this] { dxBarbtnBackupOfProjektClick(); }));
    file->addAction(cmd("ConvertDB", "Datenbank konvertieren", [this] { ConvertDBClick(); }));
    file->addSeparator();
    file->addAction(cmd("FileExit1", "&Beenden", [this] { FileExit1Execute(); }));
    // The project is written at every edit: the key that saves elsewhere says so.
    QAction* save = cmd("FileSave1", "&Speichern", [this] {
        TellAboutKey(IsWorkAreaShown() ? QStringLiteral("Das Projekt wird bei jeder Änderung gespeichert.")
                                       : QStringLiteral("Es ist kein Projekt geöffnet."));
    });
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addAction(save);

    // Commands carried out by other subsystems: they bind their handlers with SetCommandHandler.
    QMenu* edit = menu("Edit1", "&Bearbeiten");
    for (auto [name, caption, key] : {std::tuple{"EditCut1", "&Ausschneiden", Qt::Key_X},
                                      std::tuple{"EditCopy1", "&Kopieren", Qt::Key_C},
                                      std::tuple{"EditPaste1", "&Einfügen", Qt::Key_V}}) {
        QAction* a = cmd(name, caption);
        a->setShortcut(QKeySequence(Qt::CTRL | key));
        edit->addAction(a);
    }
    edit->addSeparator();
    for (const char* name : {"acGebaeudeEinfuegen", "acRegelgruppeEinfuegen", "acRaumEinfuegen", "acNeuerRadiator"})
        edit->addAction(cmd(name, name));
    edit->addSeparator();
    edit->addAction(cmd("acLoeschen", "acLoeschen"));
    for (const char* name : {"acPaste", "acCopy", "acCut", "acCutPaste", "acCalcAll",
                             "acCalcCircuit", "acSanierung", "acDaemmung", "acSanierLoad", "FileDruckSanierung",
                             "acVarianteExport", "acRaumplaner", "acRaumplanerImport", "acRaumplanerExport",
                             "subRaumplaner", "FileDruck4", "FileDruck5"})
        addAction(cmd(name, name));
    QMenu* programs = menu("dxBarSubItem3", "&Programme");
    // The handheld exchange: item dxBarButton4 runs the command MobilSync, whose handler the
    // exchange binds; the menu shows once one of its items is visible.
    QAction* mobilSync = cmd("MobilSync", "Virelto Mobil synchronisieren");
    addAction(mobilSync);
    QAction* mobilSyncItem = new QAction(mobilSync->text(), programs);
    mobilSyncItem->setObjectName(QStringLiteral("dxBarButton4"));
    programs->addAction(mobilSyncItem);
    auto followCommand = [this, mobilSync, mobilSyncItem, programs] {
        mobilSyncItem->setEnabled(mobilSync->isEnabled());
        mobilSyncItem->setVisible(static_cast<bool>(FCommands.value(mobilSync).Handler));
        bool anyShown = false;
        for (QAction* a : programs->actions())
            anyShown = anyShown || (a->isVisible() && !a->isSeparator());
        programs->menuAction()->setVisible(anyShown);
    };
    connect(mobilSync, &QAction::changed, programs, followCommand);
    connect(mobilSyncItem, &QAction::triggered, mobilSync, [mobilSync] { mobilSync->trigger(); });
    followCommand();

    QMenu* extras = menu("Extras1", "E&xtras");
    extras->addAction(cmd("mbPreferences", "Einstellungen"));
    extras->addAction(cmd("mbLogWindow", "Protokollfenster"));

    QMenu* help = menu("Help1", "&Hilfe");
    QAction* helpItem = cmd("mbHilfe", "Hilfe", [this] { mbHilfeClick(); });
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(helpItem);
    addAction(helpItem); // F1 also where the menu bar is hidden
    for (const char* hidden : {"dxbarbtnReleaseInfo", "mbPlayVideo"}) {
        QAction* a = cmd(hidden, hidden);
        a->setVisible(false);
        help->addAction(a);
    }
    help->addAction(cmd("HelpAbout1", "Info..."));
    help->addAction(cmd("btnCheckUpdate", "Aktualisierung suchen", [this] { btnCheckUpdateClick(); }));
    help->addAction(cmd("dxBarButton7", "Virelto im Internet", [this] { dxBarButton7Click(); }));

    FToolBar = addToolBar(QStringLiteral("MainToolBar"));
    FToolBar->setObjectName(QStringLiteral("MainToolBar"));
    FToolBar->setMovable(false);
    FToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto item = [this](const char* name, QAction* action, const char* caption, bool captioned) {
        FToolBar->addAction(action);
        if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(action))) {
            button->setObjectName(QString::fromLatin1(name));
            if (captioned) {
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                if (caption)
                    button->setText(QString::fromUtf8(caption));
            }
        }
    };
    fileNew->setIcon(FImages.ObjIcons.Icon(oiProject));
    fileOpen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    item("dxBarButtonNew", fileNew, nullptr, false);
    item("dxBarButtonOpen", fileOpen, nullptr, false);
    item("btRaumplaner", Command(QStringLiteral("acRaumplaner")), nullptr, false);
    item("dxBarButton3", Command(QStringLiteral("acLoeschen")), nullptr, false);
    FToolBar->addSeparator();
    item("dxBarButton2", Command(QStringLiteral("acCalcCircuit")), "Heizkreis berechnen", true);
    item("dxBarButton1", Command(QStringLiteral("acCalcAll")), "Alle Heizkreise berechnen", true);
    // The tool bar takes no focus: its commands that no menu offers have keys of their own.
    Command(QStringLiteral("acCalcAll"))->setShortcut(QKeySequence(Qt::Key_F9));
    Command(QStringLiteral("acCalcCircuit"))->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
    // Where the calculation is not offered (it is hidden outside renovation variants) its key
    // says so instead of doing nothing; the key's stand-in is off while the command takes it.
    for (const char* name : {"acCalcAll", "acCalcCircuit"}) {
        QAction* calc = Command(QString::fromLatin1(name));
        auto* refused = new QShortcut(calc->shortcut(), this);
        const auto follow = [refused, calc] { refused->setEnabled(!calc->isVisible() || !calc->isEnabled()); };
        connect(calc, &QAction::changed, refused, follow);
        follow();
        connect(refused, &QShortcut::activated, this, [this] {
            QApplication::beep();
            TellAboutKey(IsBusy() ? QStringLiteral("Bitte warten: das Programm arbeitet noch.")
                                  : QStringLiteral("Hier gibt es nichts zu berechnen: F9 berechnet die Heizkreise "
                                                   "einer Sanierungsvariante."));
        });
    }
    FToolBar->addSeparator();
    item("dxbtnDaemm", Command(QStringLiteral("acDaemmung")), nullptr, true);
    FToolBar->addSeparator();
    item("dxbtnSanierung", Command(QStringLiteral("acSanierung")), nullptr, true);
    Command(QStringLiteral("acSanierung"))->setIcon(FImages.ObjIconsgr.Icon(tiRenovation));
    Command(QStringLiteral("acDaemmung"))->setIcon(FImages.ObjIconsgr.Icon(tiBuilding));
}

QAction* TVireltoMainForm::Command(const QString& name) const
{
    // Every command is made by AddCommand, which names it in the index.
    return FCommandNames.value(name);
}

QMenu* TVireltoMainForm::Menu(const QString& name) const
{
    // A menu that another part of the program added is searched for.
    if (QMenu* menu = FMenuNames.value(name))
        return menu;
    return findChild<QMenu*>(name);
}

void TVireltoMainForm::SetCommandHandler(const QString& name, std::function<void()> handler)
{
    if (QAction* action = Command(name)) {
        FCommands[action].Handler = std::move(handler);
        ApplyCommandState(action);
    }
}

void TVireltoMainForm::SetCommandWanted(QAction* action, bool wanted)
{
    if (!action)
        return;
    FCommands[action].Wanted = wanted;
    ApplyCommandState(action);
}

void TVireltoMainForm::ApplyCommandState(QAction* action)
{
    const TCommandState& state = FCommands[action];
    action->setEnabled(state.Wanted && state.Handler && !IsBusy());
}

void TVireltoMainForm::BeginBusy()
{
    if (FBusy == 0)
        emit BusyStarting();
    if (FBusy++ == 0) {
        for (auto it = FCommands.cbegin(); it != FCommands.cend(); ++it)
            ApplyCommandState(it.key());
        setAcceptDrops(false);
    }
}

void TVireltoMainForm::EndBusy()
{
    if (FBusy > 0 && --FBusy == 0) {
        for (auto it = FCommands.cbegin(); it != FCommands.cend(); ++it)
            ApplyCommandState(it.key());
        setAcceptDrops(FFileCommandsEnabled);
        emit BusyEnded();
    }
}

IMainPage* TVireltoMainForm::Page(TPageSlot slot) const
{
    // A page asked for before the first paint is made now rather than missing.
    if (FPagesDue && slot != TPageSlot::Start)
        const_cast<TVireltoMainForm*>(this)->EnsurePages();
    const auto it = FPages.find(slot);
    return it == FPages.end() ? nullptr : it->second.get();
}

TFlowController* TVireltoMainForm::FlowController() const
{
    // The flow's steps come with the pages.
    if (FPagesDue)
        const_cast<TVireltoMainForm*>(this)->EnsurePages();
    return FFlow.get();
}

QScrollArea* TVireltoMainForm::SlotArea(TPageSlot slot) const
{
    const auto it = FSlots.find(slot);
    return it == FSlots.end() ? nullptr : it->second;
}

QScrollArea* TVireltoMainForm::EnsureSlotArea(TPageSlot slot)
{
    if (QScrollArea* area = SlotArea(slot))
        return area;
    const auto home = FSlotHomes.find(slot);
    if (home == FSlotHomes.end())
        return nullptr;
    const auto [name, parent] = home->second;
    QScrollArea* area = MakeSlotArea(name, parent);
    parent->layout()->addWidget(area);
    FSlots[slot] = area;
    return area;
}

// --- display states -------------------------------------------------------------------------------------

void TVireltoMainForm::EnableToolBar(bool enabled)
{
    FToolBar->setEnabled(enabled);
}

void TVireltoMainForm::EnableFileCommands(bool enabled)
{
    FFileCommandsEnabled = enabled;
    if (IMainPage* start = Page(TPageSlot::Start))
        start->Widget()->setEnabled(enabled);
    for (const char* name : {"acStartPage", "mbPreferences", "FileNew1", "FileOpen1", "FileSaveAs1", "mbExample"})
        SetCommandWanted(Command(QString::fromLatin1(name)), enabled);
    SetCommandWanted(Command(QStringLiteral("KVRExport")), true);
    SetCommandWanted(Command(QStringLiteral("KVRImport")), true);
    setAcceptDrops(enabled && !IsBusy());
}

void TVireltoMainForm::ShowWorkArea()
{
    EnsureTree(); // the work area shows it
    if (!FLogosLoaded) {
        FLogosLoaded = true;
        for (int i = 0; i < static_cast<int>(FLogos.size()); ++i) {
            const QPixmap picture(LogoPicturePath(i + 1), "PNG");
            if (!picture.isNull())
                FLogos[static_cast<size_t>(i)]->setPixmap(picture);
        }
    }
    const bool fromPanel = FPnlContact->isVisible() || FPnlAssist->isVisible();
    const bool fromStart = FPnlStart->isVisible();
    FPnlStart->hide();
    FPnlContact->hide();
    FPnlAssist->hide();
    FWorkArea->show();
    // Back from a panel, the focus is where it was before it opened: on the button that opened it.
    if (fromPanel && FocusBeforePanel && FocusBeforePanel->isVisible())
        FocusBeforePanel->setFocus(Qt::OtherFocusReason);
    FocusBeforePanel = nullptr;
    // A project opened or made from the start page: the keys go to the tree, whose project node is
    // selected, not to the first field of the page hiding the start page took the focus to (arrow keys
    // meant for the tree changed the salutation unseen). A name being typed in the tree keeps it.
    if (fromStart && FTree) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !FTree->isAncestorOf(focus))
            FTree->TreeView1()->setFocus(Qt::OtherFocusReason);
    }
    FToolBar->show();
    menuBar()->show();
    EnableToolBar(true);
    statusBar()->show();
    if (QMenu* print = Menu(QStringLiteral("FileDruck")))
        print->setEnabled(true);
    OfferProjectCommands(true);
}

void TVireltoMainForm::OfferProjectCommands(bool open)
{
    // The commands that work on the open project: with none open they are off, so that their keys
    // say so rather than run into nothing (the tree's selection decides on them only once it has one).
    for (const char* name : {"acCalcAll", "acCalcCircuit", "mbRaum", "FileDruck1", "FileDruck2", "FileDruck3",
                             "FileDruck4", "FileDruck5", "mbKfWPrint", "FileKesselDruck", "FileDruckSanierung"})
        SetCommandWanted(Command(QString::fromLatin1(name)), open);
}

void TVireltoMainForm::ShowContactPanel()
{
    if (FWorkArea->isVisible() && FWorkArea->isAncestorOf(QApplication::focusWidget()))
        FocusBeforePanel = QApplication::focusWidget();
    FPnlStart->hide();
    FPnlAssist->hide();
    FWorkArea->hide();
    FPnlContact->show();
}

void TVireltoMainForm::ShowAssistPanel()
{
    if (FWorkArea->isVisible() && FWorkArea->isAncestorOf(QApplication::focusWidget()))
        FocusBeforePanel = QApplication::focusWidget();
    FPnlStart->hide();
    FPnlContact->hide();
    FWorkArea->hide();
    FPnlAssist->show();
}

bool TVireltoMainForm::IsAssistPanelShown() const
{
    return !FPnlAssist->isHidden();
}

void TVireltoMainForm::ShowStartPage()
{
    FPnlStart->show();
    FPnlContact->hide();
    FPnlAssist->hide();
    FPnlHck->hide();
    FWorkArea->hide();
    FToolBar->hide();
    // The start page offers the file commands; until it is installed the menu bar stays to offer them.
    menuBar()->setVisible(Page(TPageSlot::Start) == nullptr);
    statusBar()->hide();
    if (QMenu* print = Menu(QStringLiteral("FileDruck")))
        print->setEnabled(false);
    OfferProjectCommands(false);
}

bool TVireltoMainForm::IsWorkAreaShown() const
{
    return !FWorkArea->isHidden();
}

QString TVireltoMainForm::StatusText() const
{
    return FStatusText->text();
}

void TVireltoMainForm::ShowStatusText(const QString& text)
{
    FStatusText->setText(QString(text).remove(QStringLiteral("\n\r")));
}

void TVireltoMainForm::TellAboutKey(const QString& text)
{
    QWidget* field = QApplication::focusWidget();
    if (field && field->window() == this && field->isVisible())
        environment::ShowFieldHint(field, text);
    else
        ShowStatusText(text);
}

void TVireltoMainForm::TellCommandRefused(const QAction* action)
{
    QApplication::beep();
    if (IsBusy()) {
        TellAboutKey(QStringLiteral("Bitte warten: das Programm arbeitet noch."));
        return;
    }
    const QString caption = QString(action->text()).remove(u'&').remove(QStringLiteral("..."));
    TellAboutKey(QStringLiteral("„%1“ ist hier nicht möglich.").arg(caption));
}

const QAction* TVireltoMainForm::CommandOfKey(const QKeyEvent& key) const
{
    const QKeySequence pressed(key.keyCombination());
    const QAction* found = nullptr;
    for (auto it = FCommands.cbegin(); it != FCommands.cend(); ++it) {
        const QAction* action = it.key();
        if (action->shortcut().isEmpty() || action->shortcut() != pressed)
            continue;
        if (!found || (action->isVisible() && !found->isVisible())) // the one shown here tells
            found = action;
    }
    return found;
}

void TVireltoMainForm::FocusActivePage()
{
    if (TTabSheet* page = FPageControl ? FPageControl->ActivePage() : nullptr)
        environment::FocusFirstField(page);
}

void TVireltoMainForm::FocusActivePageObject()
{
    if (TTabSheet* page = FPageControl ? FPageControl->ActivePage() : nullptr)
        environment::FocusObjectPage(page);
}

void TVireltoMainForm::ClearMenuTip()
{
    if (!FMenuTip.isEmpty() && FStatusText->text() == FMenuTip)
        FStatusText->clear();
    FMenuTip.clear();
}

void TVireltoMainForm::CommitPendingEdits()
{
    for (TPageSlot slot : {TPageSlot::Circuit, TPageSlot::Building, TPageSlot::Elements})
        if (IMainPage* page = Page(slot))
            page->CommitEdits();
}

// --- selection helpers -------------------------------------------------------------------------------------

namespace {

TModelVirCircuit* CircuitOfRoom(TModelVirCore* room)
{
    auto* r = dynamic_cast<TModelVirRoom*>(room);
    return r ? r->Circuit : nullptr;
}

} // namespace

TModelVirCircuit* CircuitOfNode(QTreeWidgetItem* node, bool buildingGivesFirst)
{
    const TNodeObject object = TreeNodeObject(node);
    if (auto* building = object.As<TModelVirBuilding>())
        return buildingGivesFirst && building->Circuits().Count() > 0 ? building->Circuits().Item<TModelVirCircuit>(0)
                                                                      : nullptr;
    if (auto* circuit = object.As<TModelVirCircuit>())
        return circuit;
    if (object.As<TModelVirRoom>())
        return CircuitOfRoom(object.Model);
    if (auto* elements = object.As<TTreeItemBauteil>())
        return elements->Room ? elements->Room->Circuit : nullptr;
    if (object.As<TTreeItemRadiator>() && node->parent())
        return CircuitOfRoom(TreeNodeObject(node->parent()).Model);
    return nullptr;
}

TModelVirBuilding* CurrentBuilding()
{
    TModelVirProject* project = calc::CurrentProject();
    TVireltoMainForm* form = MainForm();
    QTreeWidgetItem* node = form && form->TreeFrame() ? form->TreeFrame()->Selected() : nullptr;
    if (auto* building = TreeNodeObject(node).As<TModelVirBuilding>())
        return building;
    if (TModelVirCircuit* circuit = CircuitOfNode(node, false))
        return circuit->Building;
    return project && project->Buildings.Count() > 0 ? project->Buildings.Item<TModelVirBuilding>(0) : nullptr;
}

TModelVirCircuit* TVireltoMainForm::SelectedCircuit() const
{
    TModelVirProject* project = calc::CurrentProject();
    if (!project || project->Buildings.Count() == 0 || !FTree)
        return nullptr;
    return CircuitOfNode(FTree->Selected(), true);
}

// --- tabs and the flow ---------------------------------------------------------------------------------------

TTabSheet* TVireltoMainForm::TabOfObject(const TNodeObject& object) const
{
    if (object.As<TModelVirProject>())
        return tabAntragsteller;
    if (object.As<TModelVirBuilding>())
        return tabGebDaten;
    if (object.As<TModelVirCircuit>())
        return tabHeizKreis;
    if (object.As<TModelVirRoom>())
        return tabRaum;
    if (object.As<TTreeItemRadiator>())
        return tabHeizkoerper;
    if (object.As<TTreeItemBauteil>())
        return tabBegrFlaechen;
    if (object.As<TTreeItemRadiatorTable>())
        return tabTable;
    return nullptr;
}

bool TVireltoMainForm::TabFitsObject(const TNodeObject& object, const TTabSheet* tab) const
{
    if (!tab || object.IsNull())
        return false;
    if (TabOfObject(object) == tab)
        return true;
    // The result tab shows a building's results as well as a circuit's: a selected building stays.
    if ((object.As<TModelVirCircuit>() || object.As<TModelVirBuilding>()) && tab == tabResults)
        return true;
    // The renovation tab is its circuit's building's: a selected circuit stays (not its first sibling).
    return (object.As<calc::TModelVirSanierung>() || object.As<TModelVirCircuit>()) && tab == TabSan;
}

QString TVireltoMainForm::PageWithoutObject(const TTabSheet* tab) const
{
    // The renovation page shows the current building whatever is selected.
    QTreeWidgetItem* node = FTree ? FTree->Selected() : nullptr;
    if (!tab || tab == TabSan || !node || searchTreeMatchingTab(node, tab))
        return {};
    const std::pair<const TTabSheet*, const char*> missing[] = {
        {tabGebDaten, "kein Gebäude"},          {tabHeizKreis, "keinen Heizkreis"}, {tabResults, "keinen Heizkreis"},
        {tabRaum, "keinen Raum"},               {tabBegrFlaechen, "keine Bauteile"}, {tabHeizkoerper, "keinen Heizkörper"},
        {tabTable, "keine Heizkörpertabelle"},
    };
    QString what = QStringLiteral("nichts dazu");
    for (const auto& [page, text] : missing)
        if (page == tab)
            what = QString::fromUtf8(text);
    return QStringLiteral("„%1“ ist hier nicht möglich: %2 hat %3.").arg(tab->Caption(), calc::QuotedName(node->text(0)), what);
}

TTreeNode* TVireltoMainForm::searchTreeMatchingTab(QTreeWidgetItem* node, const TTabSheet* tab) const
{
    auto* start = dynamic_cast<TTreeNode*>(node);
    if (!start)
        return nullptr;
    if (TabFitsObject(start->Object(), tab))
        return start;
    auto fits = [this, tab](QTreeWidgetItem* candidate) {
        const TNodeObject object = TreeNodeObject(candidate);
        return TabOfObject(object) == tab || (object.As<TModelVirCircuit>() && (tab == tabResults || tab == TabSan));
    };
    if (QTreeWidgetItem* parent = start->parent())
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i) != start && fits(parent->child(i)))
                return static_cast<TTreeNode*>(parent->child(i));
    for (QTreeWidgetItem* n = start; n; n = n->parent())
        if (fits(n))
            return static_cast<TTreeNode*>(n);
    QTreeWidgetItem* stop = nullptr;
    if (QTreeWidgetItem* parent = start->parent()) {
        const int at = parent->indexOfChild(start);
        if (at + 1 < parent->childCount())
            stop = parent->child(at + 1);
    }
    for (TTreeNode* n = start->childCount() > 0 ? TTFraTreeView1::NextNode(start) : nullptr; n && n != stop;
         n = TTFraTreeView1::NextNode(n))
        if (fits(n))
            return n;
    return nullptr;
}

void TVireltoMainForm::ShowInPage(TPageSlot slot, const TNodeObject& object, TModelVirCore* parent)
{
    if (IMainPage* page = Page(slot))
        page->ShowObject(object, parent);
}

void TVireltoMainForm::InitView(const TNodeObject& object)
{
    TTabSheet* active = FPageControl->ActivePage();
    if (object.IsNull()) {
        if (active == TabSan) {
            ShowInPage(TPageSlot::Renovation, TNodeObject{CurrentBuilding(), nullptr});
            return;
        }
        const std::pair<TTabSheet*, TPageSlot> pages[] = {
            {tabAntragsteller, TPageSlot::Project}, {tabGebDaten, TPageSlot::Building},
            {tabHeizKreis, TPageSlot::Circuit},     {tabRaum, TPageSlot::Room},
            {tabHeizkoerper, TPageSlot::Radiators}, {tabBegrFlaechen, TPageSlot::Elements},
            {tabResults, TPageSlot::Results},       {tabTable, TPageSlot::CircuitTable},
        };
        for (const auto& [tab, slot] : pages)
            if (tab == active) {
                ShowInPage(slot, {});
                return;
            }
        LogLine(4, environment::lkInfo, QStringLiteral("try to activate unknown tab"));
        return;
    }
    if (active == TabSan) {
        ShowInPage(TPageSlot::Renovation, TNodeObject{CurrentBuilding(), nullptr});
    } else if (object.As<TModelVirProject>()) {
        ShowInPage(TPageSlot::Project, object);
    } else if (object.As<TModelVirBuilding>()) {
        ShowInPage(TPageSlot::Building, object);
    } else if (object.As<TModelVirCircuit>()) {
        ShowInPage(TPageSlot::Circuit, object);
    } else if (object.As<TModelVirRoom>()) {
        ShowInPage(TPageSlot::Room, object);
    } else if (object.As<TTreeItemBauteil>()) {
        ShowInPage(TPageSlot::Elements, object);
    } else if (object.As<TTreeItemRadiator>()) {
        QTreeWidgetItem* selected = FTree ? FTree->Selected() : nullptr;
        if (!selected || !selected->parent()) {
            LogLine(4, environment::lkInfo, QStringLiteral("room in tree not found"));
            return;
        }
        auto* room = TreeNodeObject(selected->parent()).As<TModelVirRoom>();
        if (!room) {
            LogLine(4, environment::lkInfo, QStringLiteral("room object not found"));
            return;
        }
        ShowInPage(TPageSlot::Radiators, object, room);
    } else if (object.As<TTreeItemRadiatorTable>()) {
        ShowInPage(TPageSlot::CircuitTable, object);
    } else {
        LogLine(4, environment::lkInfo, QStringLiteral("try to activate unknown tab for objecttype ") +
                                            QString::fromLatin1(object.Model ? typeid(*object.Model).name()
                                                                             : typeid(*object.Item).name()));
    }
    const TModelVirBuilding* building = CurrentBuilding();
    TabSan->SetTabVisible(building && building->Sanierungsalternative);
}

void TVireltoMainForm::SetActiveTab(TTabSheet* tab)
{
    FPageControl->SetActivePage(tab);
    UpdateNavButtons();
    Edit1Popup();
}

void TVireltoMainForm::UpdateNavButtons()
{
    TTreeNode* selected = FTree ? FTree->Selected() : nullptr;
    if (selected)
        EnsurePages(); // the flow's steps come with the pages
    if (!selected || !FFlow) {
        btnPrevious->hide();
        btnNext->hide();
        return;
    }
    btnPrevious->setVisible(FTree->PreviousNode(selected) != nullptr);
    btnNext->show();
    const bool finish = !TTFraTreeView1::NextNode(selected) && FFlow->IsLast();
    btnNext->setText(finish ? environment::TextOrFallback(txtNextFinish, QStringLiteral("fertig"))
                            : environment::TextOrFallback(txtNext, QStringLiteral("weiter")));
    TTabSheet* active = FPageControl->ActivePage();
    if (active == tabResults || active == TabSan) {
        btnPrevious->hide();
        btnNext->hide();
    } else if (active == tabTable) {
        btnNext->hide();
    }
}

void TVireltoMainForm::MainPageControlChange(QObject* sender)
{
    EnsurePages(); // a tab chosen before the first paint: its page and the flow's steps first
    if (!FFlow)
        return;
    FFlow->PageControlChanged(sender);
    if (IMainPage* building = Page(TPageSlot::Building))
        building->CommitEdits();
    const std::pair<TTabSheet*, TPageSlot> activated[] = {
        {TabSan, TPageSlot::Renovation}, {tabHeizKreis, TPageSlot::Circuit}, {tabResults, TPageSlot::Results}};
    for (const auto& [tab, slot] : activated)
        if (FPageControl->ActivePage() == tab)
            if (IMainPage* page = Page(slot))
                page->TabActivated();
    // The result page runs the result-tab rule when one is registered; the window's own rule stands in without it.
    if (FPageControl->ActivePage() == tabResults && !Page(TPageSlot::Results))
        ResultTabActivated();
}

// --- shutdown ---------------------------------------------------------------------------------------------------

namespace {

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == 0 || key == Qt::Key_unknown;
}

// A key as a German keyboard labels it ("Strg+Umschalt+W").
QString GermanKeyName(const QKeyEvent& key)
{
    static const QHash<int, QString> names{
        {Qt::Key_Delete, QStringLiteral("Entf")},       {Qt::Key_Insert, QStringLiteral("Einfg")},
        {Qt::Key_PageUp, QStringLiteral("Bild auf")},   {Qt::Key_PageDown, QStringLiteral("Bild ab")},
        {Qt::Key_Home, QStringLiteral("Pos1")},         {Qt::Key_End, QStringLiteral("Ende")},
        {Qt::Key_Backspace, QStringLiteral("Rücktaste")}, {Qt::Key_Return, QStringLiteral("Eingabe")},
        {Qt::Key_Enter, QStringLiteral("Eingabe")},     {Qt::Key_Escape, QStringLiteral("Esc")},
        {Qt::Key_Space, QStringLiteral("Leertaste")},   {Qt::Key_Up, QStringLiteral("Pfeil oben")},
        {Qt::Key_Down, QStringLiteral("Pfeil unten")},  {Qt::Key_Left, QStringLiteral("Pfeil links")},
        {Qt::Key_Right, QStringLiteral("Pfeil rechts")}, {Qt::Key_Backtab, QStringLiteral("Tab")}};
    QString name;
    if (key.modifiers() & Qt::ControlModifier)
        name += QStringLiteral("Strg+");
    if (key.modifiers() & Qt::ShiftModifier)
        name += QStringLiteral("Umschalt+");
    if (key.modifiers() & Qt::AltModifier)
        name += QStringLiteral("Alt+");
    return name + names.value(key.key(), QKeySequence(key.key()).toString(QKeySequence::PortableText));
}

} // namespace

bool TVireltoMainForm::event(QEvent* event)
{
    // The status panel shows a command's hint itself; Qt's own status tip would paint the same
    // text a second time over it.
    if (event->type() == QEvent::StatusTip)
        return true;
    // A command's key that nothing here took: its command is switched off, or hidden with its page,
    // menu or tool bar (Qt then matches its key not at all). It says why it does nothing.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const QAction* command = CommandOfKey(*key)) {
            // A key of the window's own commands that is on: Qt matched it to no window because
            // none was active (a closed dialog hands the activation to no window where there is no
            // window manager), yet the key reached this one. It runs, as it does anywhere here.
            QAction* own = Command(command->objectName());
            if (own && own->isEnabled() && own->isVisible() && actions().contains(own)) {
                own->trigger();
                event->accept();
                return true;
            }
            TellCommandRefused(command);
            event->accept();
            return true;
        }
        // Shift+F10 and the menu key that no control took; a key with Ctrl that nothing here knows.
        if ((key->key() == Qt::Key_Menu && !(key->modifiers() & ~Qt::KeypadModifier))
            || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            MenuKeyReachedWindow(*key);
            event->accept();
            return true;
        }
        if ((key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
            && !IsModifierKey(key->key())) {
            TellUnknownKey(*key);
            event->accept();
            return true;
        }
    }
    const bool result = QMainWindow::event(event);
    // Once the window manager has framed the window (seen at the first move, resize, paint or
    // activation after it): the frame's title bar must lie on the screen, not only the inner area
    // the placement was fitted with.
    const QEvent::Type type = event->type();
    if (!FFrameFitted && isVisible()
        && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint || type == QEvent::WindowActivate)
        && windowHandle() && !windowHandle()->frameMargins().isNull()) {
        FFrameFitted = true;
        FitFrameIntoScreen();
    }
    return result;
}

void TVireltoMainForm::contextMenuEvent(QContextMenuEvent* event)
{
    QMainWindow::contextMenuEvent(event);
    // A request by key that no control answered; told by the key (MenuKeyReachedWindow), as a
    // control of a grid may still offer its own menu after the grid had none.
    if (!event->isAccepted() && event->reason() == QContextMenuEvent::Keyboard)
        FMenuUnanswered = true;
}

void TVireltoMainForm::MenuKeyReachedWindow(const QKeyEvent& key)
{
    const bool sent = std::exchange(FMenuKeySent, false) && key.key() == Qt::Key_Menu;
    bool unanswered = std::exchange(FMenuUnanswered, false);
    if (!sent) {
        // Shift+F10 (and a menu key the window system did not send as a request) asks the focused
        // control for its menu as the menu key does: a text field offers its own.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != this)
            target = this;
        const QPoint at = target == this ? QPoint(0, 0) : target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        unanswered = !controls::ShowsPopup([&] {
            QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at), key.modifiers());
            QCoreApplication::sendEvent(target, &request);
        });
        FMenuUnanswered = false;
    }
    if (!unanswered)
        return;
    QApplication::beep();
    TellAboutKey(QStringLiteral("„Kontextmenü“ ist hier nicht möglich: hier gibt es kein Menü."));
}

void TVireltoMainForm::TellUnknownKey(const QKeyEvent& key)
{
    QApplication::beep();
    if (IsBusy()) {
        TellAboutKey(QStringLiteral("Bitte warten: das Programm arbeitet noch."));
        return;
    }
    TellAboutKey(QStringLiteral("„%1“ ist hier nicht möglich.").arg(GermanKeyName(key)));
}

void TVireltoMainForm::closeEvent(QCloseEvent* event)
{
    if (IsBusy()) {
        // A load or calculation still works on the project.
        event->ignore();
        return;
    }
    ReleaseProject();
    GenericProjectRelease();
    // The normal rectangle of a maximised window; a hidden window's own, which normalGeometry does
    // not follow.
    QRect placement = geometry();
    if (isMaximized() || isMinimized() || isFullScreen())
        environment::GetFormPlacement(this, placement);
    WriteWindowPlacement(placement);
    event->accept();
}

// --- help menu ----------------------------------------------------------------------------------------------------

void TVireltoMainForm::mbHilfeClick()
{
    QString helpFile;
    environment::GetLanguageFilePath(QStringLiteral("VireltoTervona.chm"), QString(), helpFile);
    // This edition ships no help file: a missing one is no fault of the installation.
    if (!QFileInfo::exists(helpFile) || !QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile)))
        environment::ShowInfoBox(QStringLiteral("Hilfe"), QStringLiteral("Zu diesem Programm gibt es keine Hilfe."));
}

void TVireltoMainForm::btnCheckUpdateClick()
{
    environment::OpenURL(UpdatePageUrl);
}

void TVireltoMainForm::dxBarButton7Click()
{
    environment::OpenURL(MakerSiteUrl);
}

} // namespace mainwindow

#include "moc_Main.cpp"

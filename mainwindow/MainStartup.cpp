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
#include "CircuitPreparation.h"
#include "modBuilding.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirBauteil.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include "AccessKeys.h"
#include "ApplData.h"
#include "modApplicationBase.h"
#include "FileUtils.h"
#include "GlobalQN.h"
#include "InkingControls.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <utility>

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirCore;
using calc::TModelVirProject;
using calc::TModelVirRoom;

namespace mainwindow {

using namespace mainform;

void GiveMenusMnemonics(QMenuBar& bar, const QHash<QString, QChar>& preferred)
{
    // Every menu of the bar opens with Alt and a letter of its own: a caption that marks none (the
    // translated texts mostly do not) takes the letter the window gave the menu when the caption
    // has it, else a free one.
    QList<QAction*> menus;
    QStringList captions;
    QList<QChar> wishes;
    for (QAction* a : bar.actions())
        if (a->menu()) {
            menus << a;
            captions << a->text();
            wishes << preferred.value(a->menu()->objectName());
        }
    const QStringList marked = environment::WithAccessKeys(captions, wishes);
    for (qsizetype i = 0; i < menus.size(); ++i)
        if (menus[i]->text() != marked[i])
            menus[i]->setText(marked[i]);
}

// --- start-up ------------------------------------------------------------------------------------------

bool TVireltoMainForm::Initialize(const TEnvironmentStart& environmentStart)
{
    if (FInitialized)
        return true; // the start-up runs once
    if (environmentStart && !environmentStart())
        return false;
    RestoreWindowPlacement();

    // Every form and the tabs are drawn in the colour scheme; the built-in standard scheme with
    // the program's own tab highlight colour RGB(230, 139, 44).
    controls::TInkingControls::SetScheme(QStringLiteral("STANDARD"));
    controls::TInkingControls::SetTabHighlightColor(0x2C8BE6);
    controls::SchemeToApplValues();

    const QColor light = environment::ColorFromTColor(environment::ApplValues().MainBackgroundColor);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, light);
    setPalette(pal);
    setAutoFillBackground(true);

    Command(QStringLiteral("acDaemmung"))->setVisible(false);
    Command(QStringLiteral("acSanierung"))->setText(QStringLiteral("Sanierungsassistent starten"));

    // Room types and the element module serve every page and the heat load; without the base data
    // the program cannot work, so a failure ends the start-up.
    try {
        calc::LoadRoomTypes(calc::BaseDataDatabase());
    } catch (const std::exception& e) {
        environment::Log().Write(1, environment::lkError,
                                 QStringLiteral("Raumarten nicht geladen: ") + QString::fromUtf8(e.what()));
        return false;
    }
    calc::CreateDataModTabellen();

    // The tree sits in the work area, which the start page hides: it is made after the first paint
    // (or before, by whatever needs it first).
    FTreeDue = true;
    calc::SetCalcTreeSync(FCalcBridge.get());
    calc::SetCalcProgress(FCalcBridge.get());

    // Only the start page shows first; the others are made once the window has been painted.
    CreatePage(TPageSlot::Start);
    FPagesDue = true;
    FAfterPaintDue = true;
    BindEditCommands();

    FWorkArea->hide();
    ShowInPage(TPageSlot::Start, {});
    ShowStartPage();

    EnableFileCommands(true);
    FProgressBar->hide();
    TabSan->SetTabVisible(false);
    TranslateCaptions();

    const QString commandLineProject = environment::ApplValues().ProjectFileToOpen;
    if (!commandLineProject.isEmpty()) {
        if (FileIsInUse(commandLineProject))
            ShowFileInUse();
        else
            OpenProject(commandLineProject);
    }
    // Each tab on its page's panel colour (from the scheme), the result tab on the window colour;
    // the scheme draws the highlight lines of the active tab (the bar writes icon and caption).
    FPageControl->SetTabPainter([this](QPainter& painter, const QRect& rect, const TTabSheet* sheet, bool active) {
        const environment::TApplValues& values = environment::ApplValues();
        const int index = sheet ? sheet->PageIndex() : -1;
        const environment::TColor colour = index >= 0 && index < 8 ? values.PanelColors[index] : values.MainBackgroundColor;
        painter.fillRect(rect, environment::ColorFromTColor(colour));
        controls::TInkingControls::DrawTab(FPageControl->TabBar(), FPageControl->TabIndexOf(sheet), rect, active,
                                           painter, true, false);
    });
    ResetLastCalculated();
    FInitialized = true;
    return true;
}

IMainPage* TVireltoMainForm::CreatePage(TPageSlot slot)
{
    TPageFactory factory = PageFactory(slot);
    if (!factory)
        return nullptr;
    std::unique_ptr<IMainPage> page = factory(*this);
    if (!page)
        return nullptr;
    if (QScrollArea* area = EnsureSlotArea(slot))
        area->setWidget(page->Widget());
    // A page's buttons in the window's bottom row close the page, before "zurück", "weiter" and the
    // logos: the page's own controls come before the window's.
    QWidget* previous = btnPrevious ? btnPrevious->previousInFocusChain() : nullptr;
    for (QWidget* button : previous ? page->BottomRowButtons() : QList<QWidget*>()) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    IMainPage* raw = page.get();
    FPages[slot] = std::move(page);
    return raw;
}

void TVireltoMainForm::EnsureTree()
{
    if (!FTreeDue)
        return;
    FTreeDue = false;
    FTree = new TTFraTreeView1(*this, FImages, FPanelTreeView);
    FPanelTreeView->layout()->addWidget(FTree);
    // Tab goes as the window stands: the tree, the tabs above the page, the page with the buttons of
    // its own in the bottom row, "zurück" and "weiter", then the logos below the tree, which close
    // the round. The pages are made later and join the focus chain at its end, so the buttons, the
    // logos, the tree and the tabs open it, in the order of the round.
    QWidget* previous = btnPrevious;
    QList<QWidget*> round{btnNext};
    for (QWidget* logo : FLogos)
        round << logo;
    round << FTree->TreeView1() << FPageControl->TabBar();
    for (QWidget* next : round) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    FTree->Initialize();
    FTree->SetRenameHandler([this](TTreeNode* node, const QString& text) { TreeView1Edited(node, text); });
    FFlow = std::make_unique<TFlowController>(*this, *FTree);
    // The wizard's buttons and the tabs share the work area with the tree: their style sheets (the
    // first one sets up Qt's style sheet machinery) come with it.
    const QString border = environment::ColorFromTColor(environment::ApplValues().AccentColor).name();
    for (QPushButton* b : {btnPrevious, btnNext})
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 2px; }").arg(border));
    FPageControl->SetTabSize(170, 38);
    for (const auto& action : std::exchange(FTreeMadeActions, {}))
        action(*FTree);
}

void TVireltoMainForm::OnTreeMade(std::function<void(TTFraTreeView1&)> action)
{
    if (FTree)
        action(*FTree);
    else
        FTreeMadeActions.push_back(std::move(action));
}

TTFraTreeView1* TVireltoMainForm::TreeFrame() const
{
    const_cast<TVireltoMainForm*>(this)->EnsureTree();
    return FTree;
}

void TVireltoMainForm::EnsurePages()
{
    if (!FPagesDue)
        return;
    FPagesDue = false;
    EnsureTree(); // the flow registers the pages' steps
    // In the wizard's order: the steps are registered as the pages are made.
    const std::pair<TPageSlot, TTabSheet*> wizard[] = {
        {TPageSlot::Project, tabAntragsteller}, {TPageSlot::Building, tabGebDaten},
        {TPageSlot::Circuit, tabHeizKreis},     {TPageSlot::CircuitTable, tabTable},
        {TPageSlot::Room, tabRaum},             {TPageSlot::Elements, tabBegrFlaechen},
        {TPageSlot::Radiators, tabHeizkoerper},
    };
    for (const auto& [slot, tab] : wizard) {
        IMainPage* page = CreatePage(slot);
        const QList<QWidget*> subTabs = page ? page->WizardSubTabs() : QList<QWidget*>();
        if (subTabs.isEmpty())
            FFlow->Register(tab, nullptr);
        for (QWidget* sub : subTabs)
            FFlow->Register(tab, sub);
        if (QTabWidget* sub = page ? page->SubPageControl() : nullptr)
            connect(sub, &QTabWidget::tabBarClicked, this, [this, sub](int) {
                // After the click has made the page current.
                QMetaObject::invokeMethod(this, [this, sub] { FFlow->PageControlChanged(sub); }, Qt::QueuedConnection);
            });
    }
    for (TPageSlot slot : {TPageSlot::Results, TPageSlot::Contacts, TPageSlot::Renovation, TPageSlot::Assist})
        CreatePage(slot);
}

bool TVireltoMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The window paints while it handles its first exposure; the pages are queued behind that, so
    // the window is on the screen before they are made.
    if (event->type() == QEvent::Expose && watched == windowHandle() && FAfterPaintDue && !FPagesScheduled) {
        FPagesScheduled = true;
        QMetaObject::invokeMethod(this, [this] { RunAfterFirstPaint(); }, Qt::QueuedConnection);
    }
    // A letter with Ctrl that no command has and no text field knows (Ctrl+W): told before the
    // focused control sees it, as a list would take it for a search and a number field for a
    // refused character, without a word.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && watched == QApplication::focusWidget()
        && static_cast<QWidget*>(watched)->window() == this && !QApplication::activePopupWidget()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (modifiers == Qt::ControlModifier && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z && !CommandOfKey(*key)) {
            bool editing = false;
            for (const QKeySequence::StandardKey known :
                 {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                  QKeySequence::SelectAll, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
                editing = editing || key->matches(known);
            if (!editing) {
                TellUnknownKey(*key);
                return true;
            }
        }
    }
    // The window system sends the menu key first as a menu request to the focused control, then as
    // a key: the key then only tells when the request found no menu.
    if (watched == windowHandle()) {
        if (event->type() == QEvent::ContextMenu
            && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            FMenuKeySent = true;
            FMenuUnanswered = false;
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Menu) {
            FMenuKeySent = false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TVireltoMainForm::RunAfterFirstPaint()
{
    FAfterPaintDue = false;
    EnsureTree();
    EnsurePages();
    // The heat pumps are read once the window is on the screen; a failure shows its box now.
    if (core::TmainBuServ* services = core::TAppData::BaseServices())
        services->LoadCatalog();
}

void TVireltoMainForm::TranslateCaptions()
{
    struct TCaption {
        const char* Name;
        int Caption;
        int Hint;
    };
    // The letters the window gave its menus, kept where a translated caption marks none.
    QHash<QString, QChar> mnemonics;
    for (QAction* a : menuBar()->actions())
        if (a->menu())
            mnemonics.insert(a->menu()->objectName(), environment::MarkedLetter(a->text()));
    static const TCaption captions[] = {
        {"tabAntragsteller", 297, 0}, {"tabGebDaten", 1631, 0}, {"tabHeizKreis", 5660, 0}, {"tabRaum", 1632, 0},
        {"tabBegrFlaechen", 364, 0}, {"tabHeizkoerper", 3, 0}, {"tabResults", 357, 0}, {"TabSan", 7512, 0},
        {"tabTable", 3, 0}, {"btnPrevious", 5845, 0}, {"btnNext", 6261, 0},
        {"FileNew1", 5847, 5848}, {"FileOpen1", 5849, 5850}, {"FileSave1", 5851, 5852}, {"FileSaveAs1", 5853, 5854},
        {"FileExit1", 5855, 5856}, {"EditCut1", 5857, 5858}, {"EditCopy1", 5193, 5859}, {"EditPaste1", 5197, 5862},
        {"HelpAbout1", 5863, 5865}, {"acLoeschen", 1995, 5869}, {"acRaumEinfuegen", 2002, 5872},
        {"acGebaeudeEinfuegen", 1998, 0}, {"acRegelgruppeEinfuegen", 5836, 0}, {"acNeuerRadiator", 5838, 0},
        {"acPaste", 273, 0}, {"acCopy", 272, 0}, {"acStartPage", 340, 0}, {"acCut", 5840, 0}, {"acCutPaste", 273, 0},
        {"FileDruck3", 5878, 0}, {"acCalcCircuit", 5879, 0}, {"acCalcAll", 5880, 0}, {"FileDruck4", 5881, 0},
        {"FileDruck5", 7901, 0}, {"KVRExport", 5883, 0}, {"KVRImport", 7514, 0}, {"acSanierLoad", 7516, 0},
        {"FileDruckSanierung", 7517, 0}, {"acDaemmung", 7518, 0}, {"acVarianteExport", 7519, 0},
        {"acRaumplaner", 7513, 0}, {"acRaumplanerImport", 7520, 0}, {"acRaumplanerExport", 7521, 0},
        {"subRaumplaner", 7422, 0}, {"File1", 5884, 5885}, {"FileDruck", 531, 0}, {"Extras1", 1094, 0},
        {"FileSaveAsItem", 5886, 0}, {"ImportXML", 7514, 0}, {"FileDr1", 5648, 0}, {"FileDr2", 5887, 0},
        {"FileDruck31", 5878, 0}, {"mbKfWPrint", 5881, 0}, {"Formulare1", 5888, 0}, {"MIFormBuilding", 5889, 0},
        {"MIFormCircuit", 5890, 0}, {"MIFormRoom", 5891, 0}, {"acSanierung", 7515, 0},
        {"mbPreferences", 306, 0}, {"mbExample", 5892, 0}, {"ConvertDB", 5893, 0}, {"Edit1", 5894, 5895},
        {"Help1", 4961, 5898}, {"btnCheckUpdate", 5903, 0}, {"mbHilfe", 4961, 0}, {"dxBarSubItem3", 70, 0},
        {"mbPlayVideo", 5910, 5910}, {"dxBarbtnBackupOfProjekt", 1055, 5912}, {"dxbarbtnReleaseInfo", 5042, 5042},
        {"dxBarButton1", 5907, 0}, {"dxBarButton2", 5908, 0}, {"dxBarButton3", 1995, 5909},
    };
    // The captioned buttons are the wizard's two and the tool bar's.
    auto ownButton = [this](const QString& name) -> QAbstractButton* {
        for (QPushButton* button : {btnPrevious, btnNext})
            if (button->objectName() == name)
                return button;
        return FToolBar->findChild<QAbstractButton*>(name, Qt::FindDirectChildrenOnly);
    };
    for (const TCaption& c : captions) {
        const QString name = QString::fromLatin1(c.Name);
        const QString caption = environment::GetText(c.Caption);
        const QString hint = c.Hint ? environment::GetText(c.Hint) : QString();
        if (TTabSheet* sheet = FPageControl->FindPage(name)) {
            if (!caption.isEmpty())
                sheet->SetCaption(caption);
        } else if (QAction* action = Command(name)) {
            if (!caption.isEmpty())
                action->setText(caption);
            if (!hint.isEmpty())
                action->setStatusTip(hint);
        } else if (QAction* item = FMenuItemNames.value(name)) {
            if (!caption.isEmpty())
                item->setText(caption);
        } else if (QMenu* menu = FMenuNames.value(name)) {
            if (!caption.isEmpty())
                menu->setTitle(caption);
        } else if (QAbstractButton* button = ownButton(name)) {
            if (!caption.isEmpty())
                button->setText(caption);
            if (!hint.isEmpty())
                button->setToolTip(hint);
        }
    }
    GiveMenusMnemonics(*menuBar(), mnemonics);
    // A tool bar button names its key in its tip, as a menu entry shows it.
    for (QAction* action : FToolBar->actions())
        if (!action->shortcut().isEmpty())
            action->setToolTip(QStringLiteral("%1 (%2)").arg(QString(action->text()).remove(u'&'),
                                                              action->shortcut().toString(QKeySequence::NativeText)));
    environment::InstallKeyboardRules(); // every menu's entries by their letters, Enter on any button
    FVersionLabel->setText(QStringLiteral("Version ") + environment::ProgramVersion());
}

void TVireltoMainForm::RestoreWindowPlacement()
{
    QRect rect = ReadWindowPlacement();
    const int others = FCountInstances ? FCountInstances() : 0;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        for (int i = 0; i < others; ++i)
            rect = ShiftForOtherInstance(rect, screen->geometry(), screen->availableGeometry());
        rect = FitIntoAvailableArea(rect, screen->availableGeometry(), windowHandle() ? windowHandle()->frameMargins() : QMargins());
    }
    setGeometry(rect);
}

void TVireltoMainForm::FitFrameIntoScreen()
{
    environment::FitWindowIntoScreen(*this);
}

QRect ShiftForOtherInstance(const QRect& rect, const QRect& screen, const QRect& available)
{
    // The task bar's margins are what the desktop keeps free of windows.
    const int leftMargin = available.left() - screen.left();
    const int topMargin = available.top() - screen.top();
    const int rightMargin = screen.right() - available.right();
    const int bottomMargin = screen.bottom() - available.bottom();
    QRect moved = rect;
    if (rect.left() + rect.width() >= screen.width() - rightMargin)
        moved.moveTo(leftMargin, topMargin);
    else if (rect.top() + rect.height() >= screen.height() - bottomMargin)
        moved.moveTo(rect.left() + 20 + leftMargin, topMargin);
    else
        moved.moveTo(rect.left() + 20, rect.top() + 20);
    return moved;
}

void TVireltoMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (windowHandle())
        windowHandle()->installEventFilter(this); // installed once: a second install only moves it
    qApp->installEventFilter(this);              // the keys of every control of the window (eventFilter)
    if (FOnShown)
        std::exchange(FOnShown, nullptr)();
}

} // namespace mainwindow

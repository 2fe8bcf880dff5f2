#include "MainTestSupport.h"
#include "RestoreOnExit.h"

#include "QNSettings.h"

#include "FileUtils.h"

#include "FieldHint.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace mainwindow;
using maintest::TMainFixture;
using maintest::TRecordingPage;

namespace {

class MainWindow : public TMainFixture {};

// A placement as the window takes it on the test's screen: inside its available area (the
// platform's window frame may move the client area by its margin).
::testing::AssertionResult PlacedOnThisScreen(const QWidget& window, const QRect& stored)
{
    const QRect shown = window.geometry();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    if (!available.contains(window.frameGeometry()))
        return ::testing::AssertionFailure() << "the frame reaches past the available area";
    const QRect fitted = FitIntoAvailableArea(stored, available, frame);
    if (shown.size() == fitted.size() && (shown.topLeft() - fitted.topLeft()).manhattanLength() <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shown " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                         << shown.height() << ", fitted " << fitted.x() << "," << fitted.y() << " "
                                         << fitted.width() << "x" << fitted.height();
}

TEST_F(MainWindow, PlacementComesFromTheSettingsFileAndIsStoredOnClosing)
{
    StartForm();
    EXPECT_TRUE(PlacedOnThisScreen(*Form, QRect(50, 50, 1024, 768))) << "defaults without QN.ini";
    const QRect placed(120, 80, 900, 600);
    Form->setGeometry(placed);
    ASSERT_TRUE(Form->close());
    const QString ini = QNIniFile();
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* line : {"[WindowSettings]", "Left=120", "Top=80", "Width=900", "Height=600"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;

    StartForm();
    EXPECT_TRUE(PlacedOnThisScreen(*Form, placed));
}

TEST_F(MainWindow, ClosingWithAnOpenProjectClosesItAndAgainWithoutOneOnlyStoresThePlacement)
{
    const QString file = MakeProjectFile(QStringLiteral("Schluss"), {{1}});
    StartForm();
    Form->OpenProject(file);
    Form->setGeometry(QRect(60, 70, 800, 500));
    ASSERT_TRUE(Form->close());
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    EXPECT_TRUE(TreeLines().isEmpty());
    Form->show(); // shown again, without a project
    Form->setGeometry(QRect(61, 71, 801, 501));
    ASSERT_TRUE(Form->close());
    EXPECT_EQ(ReadWindowPlacement(), QRect(61, 71, 801, 501));
}

TEST_F(MainWindow, PageAreasScrollTenPositionsPerWheelNotch)
{
    TRecordingPage*& page = InstallPage(TPageSlot::Project);
    StartForm();
    ASSERT_NE(page, nullptr);
    auto* area = Form->findChild<QScrollArea*>(QStringLiteral("sBoxLiegenschaft"));
    ASSERT_NE(area, nullptr);
    area->widget()->setMinimumHeight(5000);
    Form->ShowWorkArea();
    QApplication::processEvents();
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(100);
    const QPoint at = area->viewport()->rect().center();
    QWheelEvent down(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &down);
    EXPECT_EQ(bar->value(), 110);
    QWheelEvent up(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &up);
    EXPECT_EQ(bar->value(), 90);
}

TEST_F(MainWindow, TabsAreDrawnOnTheirPageColoursAndTheResultTabOnTheLightPanelColour)
{
    StartForm();
    Form->ShowWorkArea();
    Form->resize(1900, 800); // wide enough for every tab
    QApplication::processEvents();
    TPageControl* pages = Form->MainPageControl();
    QTabBar* bar = pages->TabBar();
    const QImage image = bar->grab().toImage();
    struct TCase {
        TTabSheet* Tab;
        QColor Colour;
    };
    // the page colour is the standard scheme's light panel colour 220,238,253
    for (const TCase& c : {TCase{Form->tabGebDaten, QColor(220, 238, 253)}, TCase{Form->tabResults, QColor(0xF3, 0xF8, 0xFE)}}) {
        const QRect rect = bar->tabRect(pages->TabIndexOf(c.Tab));
        ASSERT_FALSE(rect.isEmpty());
        EXPECT_EQ(image.pixelColor(rect.left() + 2, rect.bottom() - 2), c.Colour) << c.Tab->objectName().toStdString();
    }
    // the active tab carries the highlight line in the program's colour 230,139,44
    const QRect active = bar->tabRect(bar->currentIndex());
    ASSERT_FALSE(active.isEmpty());
    EXPECT_EQ(image.pixelColor(active.left() + 2, active.top() + 2), QColor(230, 139, 44));
}

TEST_F(MainWindow, TheShownHookRunsOnceWhenTheWindowFirstAppears)
{
    Form = std::make_unique<TVireltoMainForm>();
    int shown = 0;
    Form->SetOnShown([&shown] { ++shown; });
    ASSERT_TRUE(Form->Initialize([] { return true; }));
    EXPECT_EQ(shown, 0);
    Form->show();
    Form->hide();
    Form->show();
    EXPECT_EQ(shown, 1);
}

// The window shows with its start page only; the other pages follow once it has been painted,
// or at once when something asks for one before that.
TEST_F(MainWindow, PagesAreMadeAfterTheFirstPaintOrWhenFirstAskedFor)
{
    TRecordingPage*& project = InstallPage(TPageSlot::Project);
    TRecordingPage*& results = InstallPage(TPageSlot::Results);

    Form = std::make_unique<TVireltoMainForm>();
    ASSERT_TRUE(Form->Initialize([] { return true; }));
    Form->show();
    EXPECT_TRUE(Form->isVisible());
    Form->Page(TPageSlot::Start); // the start page is there already and makes nothing else
    EXPECT_EQ(project, nullptr);
    EXPECT_EQ(results, nullptr);
    EXPECT_TRUE(Form->PagesDue());
    for (int i = 0; i < 100 && Form->PagesDue(); ++i)
        QApplication::processEvents();
    EXPECT_FALSE(Form->PagesDue());
    EXPECT_NE(project, nullptr);
    EXPECT_NE(results, nullptr);
    EXPECT_EQ(Form->FlowController()->FirstStepOf(Form->tabAntragsteller), 0);

    // Asked for before the window was ever shown: made on the spot, the flow with its steps.
    Form.reset(); // one window at a time, as the program has
    project = nullptr;
    Form = std::make_unique<TVireltoMainForm>();
    ASSERT_TRUE(Form->Initialize([] { return true; }));
    EXPECT_EQ(project, nullptr);
    EXPECT_EQ(Form->Page(TPageSlot::Project), project);
    EXPECT_NE(project, nullptr);
    EXPECT_FALSE(Form->PagesDue());
    EXPECT_EQ(Form->FlowController()->FirstStepOf(Form->tabAntragsteller), 0);
    const TRecordingPage* made = project;
    Form->EnsurePages(); // once only
    EXPECT_EQ(project, made);

    // The flow alone makes them too: its steps come with the pages.
    Form.reset(); // one window at a time, as the program has
    project = nullptr;
    Form = std::make_unique<TVireltoMainForm>();
    ASSERT_TRUE(Form->Initialize([] { return true; }));
    EXPECT_EQ(Form->FlowController()->FirstStepOf(Form->tabAntragsteller), 0);
    EXPECT_NE(project, nullptr);
}

// The tree and the page areas belong to the work area, which the start page hides: the tree comes
// after the first paint with the pages (what the start binds to it waits for it), or at once for a
// project opened before; each page's area is made in its own tab or panel.
TEST_F(MainWindow, TheTreeFollowsTheFirstPaintOrComesWithAProjectOpenedBefore)
{
    InstallPage(TPageSlot::Project);
    InstallPage(TPageSlot::Contacts);
    Form = std::make_unique<TVireltoMainForm>();
    ASSERT_TRUE(Form->Initialize([] { return true; }));
    std::vector<TTFraTreeView1*> bound;
    Form->OnTreeMade([&bound](TTFraTreeView1& tree) { bound.push_back(&tree); });
    Form->show();
    EXPECT_EQ(Form->findChild<TTFraTreeView1*>(), nullptr);
    EXPECT_TRUE(bound.empty());
    for (int i = 0; i < 100 && Form->PagesDue(); ++i)
        QApplication::processEvents();
    auto* tree = Form->findChild<TTFraTreeView1*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->parentWidget()->objectName(), QStringLiteral("panelTreeView"));
    EXPECT_EQ(Form->TreeFrame(), tree);
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound.front(), tree);
    // The work area's tabs and wizard buttons have their look with the tree.
    EXPECT_TRUE(Form->MainPageControl()->TabBar()->styleSheet().contains(QStringLiteral("height: 38px")));
    EXPECT_TRUE(Form->findChild<QPushButton*>(QStringLiteral("btnNext"))->styleSheet().contains(QStringLiteral("border")));
    Form->OnTreeMade([&bound](TTFraTreeView1& made) { bound.push_back(&made); }); // made: runs at once
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound.back(), tree);
    const struct {
        const char* Area;
        QWidget* Home;
    } areas[] = {{"sBoxLiegenschaft", Form->tabAntragsteller}, {"sBoxContact", Form->findChild<QWidget*>(QStringLiteral("pnlContact"))}};
    for (const auto& area : areas) {
        auto* made = Form->findChild<QScrollArea*>(QString::fromLatin1(area.Area));
        ASSERT_NE(made, nullptr) << area.Area;
        EXPECT_EQ(made->parentWidget(), area.Home) << area.Area;
        EXPECT_NE(made->widget(), nullptr) << area.Area;
    }

    // A project opened before the first paint: its tree is made and filled at once.
    const QString file = MakeProjectFile(QStringLiteral("Vorher"), {{1}});
    Form.reset(); // one window at a time, as the program has
    Form = std::make_unique<TVireltoMainForm>();
    Form->SetFileDialogs(&FileDialogs);
    ASSERT_TRUE(Form->Initialize([] { return true; }));
    bound.clear();
    Form->OnTreeMade([&bound](TTFraTreeView1& made) { bound.push_back(&made); });
    Form->OpenProject(file);
    tree = Form->findChild<TTFraTreeView1*>();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->RootNode(), nullptr);
    EXPECT_EQ(tree->RootNode()->childCount(), 1) << "the building";
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound.front(), tree);
    EXPECT_TRUE(Form->MainPageControl()->TabBar()->styleSheet().contains(QStringLiteral("height: 38px")));
}

TEST_F(MainWindow, HelpMenuOpensTheWebPagesAndReportsAMissingHelpFile)
{
    environment::SharedFolders().HelpDir = Temp.filePath(QStringLiteral("Hilfe")) + QLatin1Char('/');
    QList<QUrl> opened;
    environment::SetOpenUrlHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    testsupport::TRestoreOnExit restoreOpenUrlHandler([] { environment::SetOpenUrlHandler(nullptr); });
    StartForm();
    ClickMenu(QStringLiteral("Help1"), QStringLiteral("btnCheckUpdate"));
    ClickMenu(QStringLiteral("Help1"), QStringLiteral("dxBarButton7"));
    ASSERT_EQ(opened.size(), 2);
    for (const QUrl& url : opened)
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    ClickMenu(QStringLiteral("Help1"), QStringLiteral("mbHilfe"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    // The program has no help: it says so, and does not call the installation broken.
    EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Hilfe"));
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("keine Hilfe")));
    EXPECT_FALSE(Dialogs.Requests[0].Msg.contains(environment::GetText(5873)));
    EXPECT_FALSE(Dialogs.Requests[0].Msg.contains(QStringLiteral("Installation")));
}

TEST(MainWindowPlacement, AnotherInstanceMovesTheWindowAside)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect available(0, 0, 1920, 1040); // a 40 px panel at the bottom
    struct TCase {
        QRect Stored;
        QPoint Expected;
    };
    const TCase cases[] = {
        {QRect(50, 50, 1024, 768), QPoint(70, 70)},   // fits: 20 px right and down
        {QRect(1000, 50, 920, 600), QPoint(0, 0)},    // would leave on the right: top left
        {QRect(100, 300, 800, 740), QPoint(120, 0)},  // would reach the panel: right, to the top
    };
    for (const TCase& c : cases) {
        const QRect moved = ShiftForOtherInstance(c.Stored, screen, available);
        EXPECT_EQ(moved.topLeft(), c.Expected) << c.Stored.x() << "," << c.Stored.y();
        EXPECT_EQ(moved.size(), c.Stored.size());
    }
    // With the panel on the left, its width is the left margin.
    EXPECT_EQ(ShiftForOtherInstance(QRect(1000, 50, 920, 600), screen, QRect(48, 0, 1872, 1080)).topLeft(), QPoint(48, 0));
}

TEST(MainWindowPlacement, TheWindowFitsTheScreensAvailableArea)
{
    struct TCase {
        QRect Stored;
        QRect Available;
        QRect Expected;
    };
    const TCase cases[] = {
        // The defaults on a screen of their own size: moved to the corner, the size kept.
        {QRect(50, 50, 1024, 768), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)},
        // A panel at the bottom: as high as the area left.
        {QRect(50, 50, 1024, 768), QRect(0, 0, 1024, 728), QRect(0, 0, 1024, 728)},
        // Larger than the screen (stored on a bigger one): shrunk into it.
        {QRect(200, 100, 1600, 1000), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)},
        // Left of the screen and a panel on the left: moved in, never under the panel.
        {QRect(-300, 20, 800, 600), QRect(48, 0, 976, 768), QRect(48, 20, 800, 600)},
        // Fits: untouched.
        {QRect(50, 50, 1024, 768), QRect(0, 0, 1920, 1040), QRect(50, 50, 1024, 768)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FitIntoAvailableArea(c.Stored, c.Available), c.Expected) << c.Stored.x() << "," << c.Stored.y();
}

TEST(MainWindowPlacement, TheWholeFrameWithItsTitleBarLiesInTheAvailableArea)
{
    // A title bar of 20 px and borders of 2 px, as a window manager adds them around the inner area.
    const QMargins frame(2, 20, 2, 2);
    struct TCase {
        QRect Stored;
        QRect Available;
    };
    const TCase cases[] = {
        {QRect(50, 50, 1024, 768), QRect(0, 0, 1024, 768)},   // the defaults on a screen of their size
        {QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 728)},     // a panel at the bottom
        {QRect(10, 5, 800, 600), QRect(0, 24, 1440, 876)},    // a panel at the top, the title bar under it
        {QRect(-300, -40, 800, 600), QRect(48, 0, 976, 768)}, // off the left and top, a panel on the left
        {QRect(50, 50, 1024, 768), QRect(0, 0, 1920, 1040)},  // fits as it is
    };
    for (const TCase& c : cases) {
        const QRect inner = FitIntoAvailableArea(c.Stored, c.Available, frame);
        const QRect outer = inner.marginsAdded(frame);
        EXPECT_TRUE(c.Available.contains(outer)) << "frame " << outer.x() << "," << outer.y() << " " << outer.width()
                                                 << "x" << outer.height() << " for " << c.Stored.x() << "," << c.Stored.y();
        // Never smaller than it has to be.
        EXPECT_EQ(outer.size(), c.Stored.marginsAdded(frame).size().boundedTo(c.Available.size()));
    }
    EXPECT_EQ(FitIntoAvailableArea(QRect(50, 50, 1024, 768), QRect(0, 0, 1920, 1040), frame), QRect(50, 50, 1024, 768));
}

TEST_F(MainWindow, StartsOnTheStartPageWithTranslatedTabsAndNoFrames)
{
    StartForm();
    EXPECT_FALSE(Form->IsWorkAreaShown());
    EXPECT_FALSE(Form->findChild<QWidget*>(QStringLiteral("pnlStart"))->isHidden());
    QTabBar* bar = Form->MainPageControl()->TabBar();
    QStringList tabs;
    for (int i = 0; i < bar->count(); ++i)
        tabs << bar->tabText(i);
    // Result and renovation tabs appear only for renovation variants; the table tab never.
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("Projekt"), QStringLiteral("Gebäude"), QStringLiteral("Heizkreis"),
                                 QStringLiteral("Raum"), QStringLiteral("Bauteile"), QStringLiteral("Heizkörper"),
                                 QStringLiteral("Ergebnis")}));
    EXPECT_EQ(Form->Command(QStringLiteral("FileNew1"))->text(), environment::GetText(5847));
    EXPECT_EQ(Form->Command(QStringLiteral("FileNew1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // A command whose subsystem has not bound it stays disabled.
    EXPECT_FALSE(Form->Command(QStringLiteral("MIFormBuilding"))->isEnabled());
    bool ran = false;
    Form->SetCommandHandler(QStringLiteral("MIFormBuilding"), [&ran] { ran = true; });
    EXPECT_TRUE(Form->Command(QStringLiteral("MIFormBuilding"))->isEnabled());
    Form->Command(QStringLiteral("MIFormBuilding"))->trigger();
    EXPECT_TRUE(ran);
}

TEST_F(MainWindow, EnvironmentStartFailureLeavesTheWindowWithoutTreeAndPages)
{
    TRecordingPage*& page = InstallPage(TPageSlot::Project);
    Form = std::make_unique<TVireltoMainForm>();
    EXPECT_FALSE(Form->Initialize([] { return false; }));
    EXPECT_EQ(Form->TreeFrame(), nullptr);
    EXPECT_EQ(Form->FlowController(), nullptr);
    EXPECT_EQ(page, nullptr);
}

// --- the wizard ----------------------------------------------------------------------------------------

class MainWizard : public TMainFixture {
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        BuildingPage = &InstallPage(TPageSlot::Building, {QStringLiteral("tabAdresse"), QStringLiteral("tabTypol"),
                                                         QStringLiteral("tabBauteilkatalog"), QStringLiteral("tabAnlage"),
                                                         QStringLiteral("TabWEZ")});
        ProjectPage = &InstallPage(TPageSlot::Project);
        CircuitPage = &InstallPage(TPageSlot::Circuit, {QStringLiteral("TabSheet1"), QStringLiteral("TabSheet4"),
                                                       QStringLiteral("tabKennlinie"), QStringLiteral("TabSheet3")});
    }

    QString ActiveSubTab() const
    {
        QTabWidget* tabs = (*BuildingPage)->Tabs;
        return tabs->currentWidget()->objectName();
    }

    void ClickButton(const char* name)
    {
        auto* button = Form->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    TRecordingPage** BuildingPage = nullptr;
    TRecordingPage** ProjectPage = nullptr;
    TRecordingPage** CircuitPage = nullptr;
};

TEST_F(MainWizard, NextWalksTheBuildingSubTabsSkipsHiddenOnesAndMovesOnToTheCircuit)
{
    const QString file = MakeProjectFile(QStringLiteral("Assistent"), {{1}});
    StartForm();
    Form->OpenProject(file);
    ASSERT_EQ(Form->FlowController()->Steps().size(), 14);
    TTreeNode* root = Form->TreeFrame()->RootNode();
    TTreeNode* building = static_cast<TTreeNode*>(root->child(0));

    ClickButton("btnNext"); // project -> its building
    EXPECT_EQ(Form->TreeFrame()->Selected(), building);
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabGebDaten"));
    EXPECT_EQ((*BuildingPage)->Shown.back().Model, building->Model);

    QTabWidget* sub = (*BuildingPage)->Tabs;
    sub->setTabVisible(1, false); // the typology page of a variant
    ClickButton("btnNext");
    EXPECT_EQ(ActiveSubTab(), QStringLiteral("tabBauteilkatalog"));
    ClickButton("btnNext");
    ClickButton("btnNext");
    EXPECT_EQ(ActiveSubTab(), QStringLiteral("TabWEZ"));
    ClickButton("btnNext"); // leaves the building page: its circuit
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabHeizKreis"));
    EXPECT_EQ(Form->TreeFrame()->Selected()->Model, building->child(0) ? static_cast<TTreeNode*>(building->child(0))->Model : nullptr);
    EXPECT_EQ((*CircuitPage)->Shown.back().Model, static_cast<TTreeNode*>(building->child(0))->Model);

    // Back from the circuit: the building again, on its last visible sub-tab.
    ClickButton("btnPrevious");
    EXPECT_EQ(Form->TreeFrame()->Selected(), building);
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabGebDaten"));
    EXPECT_EQ(ActiveSubTab(), QStringLiteral("TabWEZ"));
    ClickButton("btnPrevious");
    ClickButton("btnPrevious");
    ClickButton("btnPrevious"); // over the hidden typology page
    EXPECT_EQ(ActiveSubTab(), QStringLiteral("tabAdresse"));

    // A click on a sub-tab makes its step the current one, so that next goes on from there.
    QTabBar* subBar = sub->tabBar();
    QTest::mouseClick(subBar, Qt::LeftButton, {}, subBar->tabRect(3).center());
    QApplication::processEvents(); // the flow hears of the click once the page has changed
    EXPECT_EQ(ActiveSubTab(), QStringLiteral("tabAnlage"));
    EXPECT_EQ(Form->FlowController()->CurrentIndex(), Form->FlowController()->FirstStepOf(Form->tabGebDaten) + 3);
    ClickButton("btnNext");
    EXPECT_EQ(ActiveSubTab(), QStringLiteral("TabWEZ"));
}

// "weiter" and "zurück" pressed by key (Space or Enter on the focused button, as a click gives it
// the focus too) leave the user in the first field of the page they show, not in the tree.
TEST_F(MainWizard, NextAndBackByKeyPutTheFocusIntoTheShownPagesFirstField)
{
    const QString file = MakeProjectFile(QStringLiteral("Fokus"), {{1}});
    StartForm();
    Form->OpenProject(file);
    QTabWidget* sub = (*BuildingPage)->Tabs;
    ASSERT_NE(sub, nullptr);
    // A field on each of the first two sub-pages; the tab bar comes before them in Tab order.
    auto* street = new QLineEdit(sub->widget(0));
    auto* year = new QLineEdit(sub->widget(1));
    street->show();
    year->show();
    auto* next = Form->findChild<QPushButton*>(QStringLiteral("btnNext"));
    auto* previous = Form->findChild<QPushButton*>(QStringLiteral("btnPrevious"));
    const auto press = [](QPushButton* button) {
        ASSERT_TRUE(button->isVisible());
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    };
    const struct {
        QPushButton* Button;
        const char* SubPage;
        QLineEdit* Field;
    } steps[] = {{next, "tabAdresse", street}, {next, "tabTypol", year}, {previous, "tabAdresse", street}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.SubPage);
        ASSERT_NO_FATAL_FAILURE(press(step.Button));
        EXPECT_EQ(ActiveSubTab(), QString::fromLatin1(step.SubPage));
        QWidget* focus = Form->focusWidget();
        EXPECT_EQ(focus, step.Field) << (focus ? focus->metaObject()->className() : "no focus") << " " << (focus ? focus->objectName().toStdString() : "");
    }
}

// A project of one room open in the active window; its tree.
class MainKeys : public MainWizard {
protected:
    QTreeWidget* OpenInActiveWindow(const QString& name)
    {
        const QString file = MakeProjectFile(name, {{1}});
        StartForm();
        Form->OpenProject(file);
        Form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        return Form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    }
};

// Keys that do nothing where they are pressed say why, below the focused field: F9 outside a
// renovation variant, whose calculation alone it starts, and Ctrl+S, as the project is written at
// every edit.
TEST_F(MainKeys, AKeyThatDoesNothingHereSaysWhyBelowTheFocusedField)
{
    QTreeWidget* tree = OpenInActiveWindow(QStringLiteral("Tasten"));
    ASSERT_NE(tree, nullptr);
    ASSERT_FALSE(Form->Command(QStringLiteral("acCalcAll"))->isVisible()) << "no variant: no calculation offered";
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Told;
    } keys[] = {
        {Qt::Key_F9, Qt::NoModifier, "nichts zu berechnen"},
        {Qt::Key_F9, Qt::ShiftModifier, "nichts zu berechnen"},
        {Qt::Key_S, Qt::ControlModifier, "bei jeder Änderung gespeichert"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Told);
        tree->setFocus(Qt::TabFocusReason);
        if (QLabel* old = environment::ShownFieldHint(tree))
            old->hide();
        QTest::keyClick(tree, k.Key, k.Modifiers);
        QLabel* hint = environment::ShownFieldHint(tree);
        ASSERT_NE(hint, nullptr) << "the key said nothing";
        EXPECT_TRUE(hint->text().contains(QString::fromUtf8(k.Told))) << hint->text().toStdString();
    }
}

// The edit keys in the tree copy, cut and paste what the node's own menu offers; on another node,
// and a disabled command's key anywhere, the key says why instead of doing nothing. In a text field
// Ctrl+C stays the field's own.
TEST_F(MainKeys, ACommandKeyWhereItsCommandIsNotOfferedSaysWhy)
{
    QTreeWidget* tree = OpenInActiveWindow(QStringLiteral("Befehle"));
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* project = tree->topLevelItem(0);
    ASSERT_NE(project, nullptr);
    QTreeWidgetItem* building = project->child(0);
    ASSERT_NE(building, nullptr);
    calc::TModelVirCore* buildingModel = static_cast<TTreeNode*>(building)->Model;
    TreeClipboard().Clear();
    const struct {
        QTreeWidgetItem* Node;
        Qt::Key Key;
        const char* Told; // nullptr: the command ran
    } cases[] = {
        {project, Qt::Key_C, "„Kopieren“ ist hier nicht möglich."},
        {project, Qt::Key_X, "„Ausschneiden“ ist hier nicht möglich."},
        {building, Qt::Key_V, "„Einfügen“ ist hier nicht möglich."}, // nothing copied
        {building, Qt::Key_C, nullptr},
        {building, Qt::Key_V, "„Einfügen“ ist hier nicht möglich."}, // no building in a building
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Node->text(0).toStdString() + " " + QKeySequence(c.Key).toString().toStdString());
        Form->TreeFrame()->SelectNode(static_cast<TTreeNode*>(c.Node));
        tree->setFocus(Qt::TabFocusReason);
        if (QLabel* old = environment::ShownFieldHint(tree))
            old->hide();
        QTest::keyClick(tree, c.Key, Qt::ControlModifier);
        QLabel* hint = environment::ShownFieldHint(tree);
        if (c.Told) {
            ASSERT_NE(hint, nullptr) << "the key said nothing";
            EXPECT_EQ(hint->text(), QString::fromUtf8(c.Told));
        } else {
            EXPECT_EQ(hint, nullptr) << hint->text().toStdString();
        }
    }
    EXPECT_EQ(TreeClipboard().Object(), buildingModel) << "Ctrl+C on the building copied it, and nothing else was copied";

    // A command switched off says so by its key.
    Form->EnableFileCommands(false);
    tree->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
    QLabel* hint = environment::ShownFieldHint(tree);
    ASSERT_NE(hint, nullptr) << "Ctrl+N said nothing";
    EXPECT_EQ(hint->text(), QStringLiteral("„Neu“ ist hier nicht möglich."));
    Form->EnableFileCommands(true);

    // Ctrl+C in a text field copies its text.
    auto* field = new QLineEdit(QStringLiteral("Kesselraum"), Form->MainPageControl()->ActivePage());
    field->show();
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Kesselraum"));
    EXPECT_EQ(environment::ShownFieldHint(field), nullptr);
}

// The commands on the open project are off while none is open (at the start, and back on the start
// page), so their keys say why instead of running into nothing; a project opened turns them on.
TEST_F(MainKeys, TheProjectsCalculationAndPrintCommandsAreOffWhileNoProjectIsOpen)
{
    const QString file = MakeProjectFile(QStringLiteral("Ohne"), {{1}});
    StartForm();
    const QStringList names{QStringLiteral("acCalcAll"), QStringLiteral("acCalcCircuit"), QStringLiteral("mbRaum"),
                            QStringLiteral("FileDruck1"), QStringLiteral("FileDruck2"), QStringLiteral("FileDruck3"),
                            QStringLiteral("FileDruck4"), QStringLiteral("FileDruck5"), QStringLiteral("mbKfWPrint"),
                            QStringLiteral("FileKesselDruck"), QStringLiteral("FileDruckSanierung")};
    int ran = 0;
    for (const QString& name : names)
        Form->SetCommandHandler(name, [&ran] { ++ran; });
    const auto expectOn = [&](bool on, const char* where) {
        for (const QString& name : names) {
            if (!on || !name.startsWith(QStringLiteral("acCalc"))) { // the calculation waits for a variant too
                EXPECT_EQ(Form->Command(name)->isEnabled(), on) << where << ": " << name.toStdString();
            }
        }
    };
    expectOn(false, "at the start");
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : Form.get(), Qt::Key_F9);
    EXPECT_EQ(ran, 0) << "F9 ran the calculation with no project open";
    QLabel* hint = focus ? environment::ShownFieldHint(focus) : nullptr;
    const QString told = hint ? hint->text() : Form->StatusText();
    EXPECT_TRUE(told.contains(QStringLiteral("nichts zu berechnen"))) << "F9 said: " << told.toStdString();

    Form->OpenProject(file);
    expectOn(true, "with a project open");
    Form->Command(QStringLiteral("acStartPage"))->trigger();
    expectOn(false, "back on the start page");
}

// A menu entry's status tip goes when its menu closes; a building made by its command is selected
// in the tree, in sight, and told in the status bar.
TEST_F(MainWizard, AMenusTipGoesWithItAndANewBuildingIsSelectedAndTold)
{
    const QString file = MakeProjectFile(QStringLiteral("Leiste"), {{1}});
    StartForm();
    Form->OpenProject(file);
    QMenu* menu = Form->Menu(QStringLiteral("File1"));
    ASSERT_NE(menu, nullptr);
    QAction* fileNew = Form->Command(QStringLiteral("FileNew1"));
    fileNew->setStatusTip(QStringLiteral("Neues Projekt anlegen"));
    menu->popup(Form->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    menu->setActiveAction(fileNew);
    EXPECT_EQ(Form->StatusText(), QStringLiteral("Neues Projekt anlegen"));
    menu->hide();
    EXPECT_EQ(Form->StatusText(), QString()) << "the tip stayed after the menu closed";

    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_EQ(project->Buildings.Count(), 1);
    Run("acGebaeudeEinfuegen");
    ASSERT_EQ(project->Buildings.Count(), 2);
    auto* made = project->Buildings.Item<calc::TModelVirBuilding>(1);
    TTreeNode* selected = Form->TreeFrame()->Selected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Model, made);
    QTreeWidget* tree = Form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualItemRect(selected))) << "the new building is out of sight";
    EXPECT_TRUE(Form->StatusText().contains(QStringLiteral("Gebäude"))) << Form->StatusText().toStdString();
}

TEST_F(MainWizard, NextOnTheRoomPageWaitsForAMissingHeatLoad)
{
    const QString file = MakeProjectFile(QStringLiteral("Heizlast"), {{1, 1}});
    TRecordingPage*& roomPage = InstallPage(TPageSlot::Room);
    StartForm();
    Form->OpenProject(file);
    TTreeNode* room = static_cast<TTreeNode*>(Form->TreeFrame()->RootNode()->child(0)->child(0)->child(0));
    ClickNode(room);
    ASSERT_EQ(ActiveTabName(), QStringLiteral("tabRaum"));
    roomPage->Missing = true;
    ClickButton("btnNext");
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Sie müssen erst die Heizlast eingeben!"));
    EXPECT_EQ(Form->TreeFrame()->Selected(), room);
    roomPage->Missing = false;
    ClickButton("btnNext"); // on to the room's element list
    EXPECT_EQ(Form->TreeFrame()->Selected(), room->child(0));
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabBegrFlaechen"));
}

// The edit menu's new-room command as the wizard calls it: the room joins its circuit and the tree.
class TTestInsertCommands : public IInsertCommands {
public:
    explicit TTestInsertCommands(TVireltoMainForm& form) : FForm(form) {}
    calc::TModelVirCore* CreateInsertAndInitCircuit(calc::TModelVirCore*) override { return nullptr; }
    calc::TModelVirCore* CreateInsertAndInitRoom(calc::TModelVirCore* circuit) override
    {
        auto* c = static_cast<calc::TModelVirCircuit*>(circuit);
        auto* room = c->Project->NewOwned<calc::TModelVirRoom>();
        room->Name = QStringLiteral("Neuer Raum");
        room->Circuit = c;
        c->Rooms().Add(room);
        FForm.TreeFrame()->AddRoomNode(FForm.TreeFrame()->FindNode(circuit), room, false);
        Made.push_back(room);
        return room;
    }
    std::vector<calc::TModelVirCore*> Made;

private:
    TVireltoMainForm& FForm;
};

TEST_F(MainWizard, NextAfterTheLastCircuitPageOfTheLastNodeMakesANewRoom)
{
    const QString file = MakeProjectFile(QStringLiteral("Leer"), {{}});
    TRecordingPage*& roomPage = InstallPage(TPageSlot::Room);
    StartForm();
    TTestInsertCommands insert(*Form);
    Form->SetInsertCommands(&insert);
    Form->OpenProject(file);
    TTreeNode* circuit = static_cast<TTreeNode*>(Form->TreeFrame()->RootNode()->child(0)->child(0));
    ASSERT_EQ(TTFraTreeView1::NextNode(circuit), nullptr);
    ClickNode(circuit);
    for (int i = 0; i < 3; ++i)
        ClickButton("btnNext");
    EXPECT_EQ((*CircuitPage)->Tabs->currentWidget()->objectName(), QStringLiteral("TabSheet3"));
    EXPECT_EQ(Form->findChild<QPushButton*>(QStringLiteral("btnNext"))->text(), environment::GetText(2622));
    ClickButton("btnNext");
    ASSERT_EQ(insert.Made.size(), 1u);
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabRaum"));
    ASSERT_NE(roomPage, nullptr);
    EXPECT_EQ(roomPage->Shown.back().Model, insert.Made[0]);
    EXPECT_EQ(Form->FlowController()->CurrentIndex(), Form->FlowController()->FirstStepOf(Form->tabRaum));
}

TEST_F(MainWizard, NextButtonFinishesOnlyOnTheLastNodeWhenTheStepLeavesTheTab)
{
    const QString file = MakeProjectFile(QStringLiteral("Ende"), {{0}});
    StartForm();
    Form->OpenProject(file);
    TTFraTreeView1* tree = Form->TreeFrame();
    auto* next = Form->findChild<QPushButton*>(QStringLiteral("btnNext"));
    auto* previous = Form->findChild<QPushButton*>(QStringLiteral("btnPrevious"));
    EXPECT_TRUE(previous->isHidden()) << "the project has no node before it";
    EXPECT_EQ(next->text(), environment::GetText(6261));
    // The last node of the tree: the room's empty radiator group.
    TTreeNode* last = tree->RootNode();
    while (TTreeNode* n = TTFraTreeView1::NextNode(last))
        last = n;
    ClickNode(last);
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabHeizkoerper"));
    EXPECT_EQ(next->text(), environment::GetText(2622));
    EXPECT_FALSE(previous->isHidden());
}

TEST_F(MainWizard, TabClickMovesTheSelectionToAFittingNode)
{
    const QString file = MakeProjectFile(QStringLiteral("Reiter"), {{1, 1}});
    TRecordingPage*& roomPage = InstallPage(TPageSlot::Room);
    StartForm();
    Form->OpenProject(file);
    TTreeNode* building = static_cast<TTreeNode*>(Form->TreeFrame()->RootNode()->child(0));
    ClickNode(building);
    QTabBar* bar = Form->MainPageControl()->TabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Form->MainPageControl()->TabIndexOf(Form->tabRaum)).center());
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabRaum"));
    TTreeNode* firstRoom = static_cast<TTreeNode*>(building->child(0)->child(0));
    EXPECT_EQ(Form->TreeFrame()->Selected(), firstRoom);
    ASSERT_FALSE(roomPage->Shown.empty());
    EXPECT_EQ(roomPage->Shown.back().Model, firstRoom->Model);
    EXPECT_EQ(Form->FlowController()->CurrentIndex(), Form->FlowController()->FirstStepOf(Form->tabRaum));
}

TEST_F(MainWizard, RenovationVariantsOfferResultsInsteadOfTheBuildingTab)
{
    const QString file = MakeProjectFile(QStringLiteral("Variante"), {{1}});
    StartForm();
    Form->OpenProject(file);
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    building->Sanierungsalternative = true;
    TTreeNode* buildingNode = Form->TreeFrame()->FindNode(building);
    ClickNode(buildingNode);
    EXPECT_TRUE(Form->tabResults->TabVisible());
    EXPECT_TRUE(Form->TabSan->TabVisible());
    EXPECT_FALSE(Form->tabGebDaten->TabVisible());
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabGebDaten")) << "the page stays active while its tab is hidden";
    QTabBar* bar = Form->MainPageControl()->TabBar();
    EXPECT_EQ(bar->tabText(bar->currentIndex()), Form->tabGebDaten->Caption()) << "the bar marks the page shown";
    EXPECT_TRUE(Form->Command(QStringLiteral("acCalcAll"))->isVisible());

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Form->MainPageControl()->TabIndexOf(Form->tabResults)).center());
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabResults"));
    EXPECT_EQ(Form->TreeFrame()->Selected(), buildingNode) << "the building's own results: the tree keeps it";
    EXPECT_TRUE(Form->findChild<QPushButton*>(QStringLiteral("btnNext"))->isHidden());

    building->Sanierungsalternative = false;
    ClickNode(Form->TreeFrame()->RootNode());
    EXPECT_FALSE(Form->tabResults->TabVisible());
    EXPECT_TRUE(Form->tabGebDaten->TabVisible());
    EXPECT_FALSE(Form->Command(QStringLiteral("acCalcAll"))->isVisible());
}

// At 1024 x 768 and at 1440 px the main tabs of a renovation variant share the row: every tab, with
// its whole caption, is reached without the row's arrows.
TEST_F(MainWizard, TheMainTabsFitTheRowOfTheSmallestScreen)
{
    const QString file = MakeProjectFile(QStringLiteral("Schmal"), {{1}});
    StartForm();
    Form->OpenProject(file);
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    building->Sanierungsalternative = true;
    ClickNode(Form->TreeFrame()->FindNode(building)->child(0));
    QTabBar* bar = Form->MainPageControl()->TabBar();
    for (const int width : {1024, 1440}) {
        SCOPED_TRACE(width);
        Form->resize(width - 4, 734);
        QApplication::processEvents();
        ASSERT_GE(bar->count(), 7);
        EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width()) << "the last tab lies inside the row";
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible()) << "no arrows";
        // Each tab shows its whole caption beside its icon.
        for (int i = 0; i < bar->count(); ++i) {
            const int caption = bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + bar->iconSize().width();
            EXPECT_GE(bar->tabRect(i).width(), caption) << bar->tabText(i).toStdString();
        }
    }
    if (!qEnvironmentVariable("VR_WINDOW_SHOTS").isEmpty()) {
        Form->resize(1020, 734);
        QApplication::processEvents();
        Form->grab().save(qEnvironmentVariable("VR_WINDOW_SHOTS") + QStringLiteral("/tabs1024.png"));
    }
}

// Every node of the tree, of an ordinary building and of a renovation variant: the tab the bar marks
// is the tab of the page shown, also where that page's tab is hidden for the building's kind.
TEST_F(MainWizard, TheTabBarMarksThePageShownForEveryNode)
{
    const QString file = MakeProjectFile(QStringLiteral("Marken"), {{1, 4}});
    StartForm();
    Form->OpenProject(file);
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    TPageControl* pages = Form->MainPageControl();
    QTabBar* bar = pages->TabBar();
    for (const bool variant : {false, true}) {
        building->Sanierungsalternative = variant;
        std::vector<QTreeWidgetItem*> nodes;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
            nodes.push_back(node);
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        walk(Form->TreeFrame()->RootNode());
        ASSERT_GE(nodes.size(), 7u);
        for (QTreeWidgetItem* node : nodes) {
            ClickNode(node);
            ASSERT_NE(pages->ActivePage(), nullptr);
            EXPECT_EQ(pages->PageAtTab(bar->currentIndex()), pages->ActivePage())
                << (variant ? "variant, " : "") << node->text(0).toStdString() << ": page "
                << ActiveTabName().toStdString() << ", marked " << bar->tabText(bar->currentIndex()).toStdString();
        }
    }
}

// After a variant's results, a circuit of a building that is no variant shows its circuit page, not
// the hidden result page that is still the active page.
TEST_F(MainWizard, ACircuitOfTheOriginalAfterAVariantsResultsShowsItsOwnPage)
{
    const QString file = MakeProjectFile(QStringLiteral("Ergebnis"), {{1}, {1}});
    TRecordingPage*& circuitPage = InstallPage(TPageSlot::Circuit);
    TRecordingPage*& resultPage = InstallPage(TPageSlot::Results);
    StartForm();
    Form->OpenProject(file);
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    TTreeNode* variantCircuit = static_cast<TTreeNode*>(Form->TreeFrame()->FindNode(building)->child(0));
    TTreeNode* circuitNode = static_cast<TTreeNode*>(Form->TreeFrame()->FindNode(building)->child(1));
    building->Sanierungsalternative = true;
    ClickNode(variantCircuit);
    QTabBar* bar = Form->MainPageControl()->TabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Form->MainPageControl()->TabIndexOf(Form->tabResults)).center());
    ASSERT_EQ(ActiveTabName(), QStringLiteral("tabResults"));
    ASSERT_NE(resultPage, nullptr);
    const size_t resultsShown = resultPage->Shown.size();

    building->Sanierungsalternative = false; // now the original's circuit
    ClickNode(circuitNode);
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabHeizKreis"));
    EXPECT_FALSE(Form->tabResults->TabVisible());
    ASSERT_NE(circuitPage, nullptr);
    ASSERT_FALSE(circuitPage->Shown.empty());
    EXPECT_EQ(circuitPage->Shown.back().Model, circuitNode->Model);
    EXPECT_EQ(resultPage->Shown.size(), resultsShown) << "no result page for a building without results";
}

} // namespace

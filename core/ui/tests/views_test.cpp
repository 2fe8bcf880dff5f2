// Modules, views and perspectives on real widgets: a main window with dock panels, bars and the
// flow buttons, driven through the registry as the program will drive it.

#include "ViewControls.h"
#include "afxViews.h"
#include "logger.h"
#include "modModule.h"
#include "modModuleManager.h"

#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace core;

namespace {

// Records each step as text, so the test can compare the order of the calls as well as their
// number.
class TStepForm : public TafxForm {
public:
    QStringList Steps;

protected:
    void EnableViewStep1() override { Steps << QStringLiteral("1"); }
    void EnableViewStep2() override { Steps << QStringLiteral("2"); }
    void EnableViewStep3() override { Steps << QStringLiteral("3"); }
    void DisableViewStep() override { Steps << QStringLiteral("off"); }
};

TEST(AfxForm, HelpFileAndViewSteps)
{
    QTemporaryDir dir;
    const QString help = dir.path() + QStringLiteral("/Virelto.chm");
    // Opening for writing creates an empty file, which is enough for the isFile test in
    // SetHelpFileName; the temporary QFile closes it at the end of the statement.
    QFile(help).open(QIODevice::WriteOnly);
    SetApplicationHelpFile(QStringLiteral("/start.chm"));

    // Must be made after the application's help file is set, because the constructor copies that
    // value as the one to restore.
    TStepForm form;
    EXPECT_EQ(form.HelpFileName(), QStringLiteral("/start.chm"));
    // A path without a file must change neither the form's value nor the application's.
    form.SetHelpFileName(dir.path() + QStringLiteral("/missing.chm"));
    EXPECT_EQ(form.HelpFileName(), QStringLiteral("/start.chm"));
    EXPECT_EQ(ApplicationHelpFile(), QStringLiteral("/start.chm"));
    form.SetHelpFileName(help);
    EXPECT_EQ(form.HelpFileName(), help);
    EXPECT_EQ(ApplicationHelpFile(), help);

    form.EnableView();
    EXPECT_EQ(form.Steps, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(form.IsViewEnabled());
    EXPECT_FALSE(form.IsViewDisabled());
    form.DisableView();
    EXPECT_EQ(form.Steps.last(), QStringLiteral("off"));
    EXPECT_FALSE(form.IsViewEnabled());
    EXPECT_TRUE(form.IsViewDisabled());
    // The value saved at construction is back, although the form itself had set another one in
    // between.
    EXPECT_EQ(ApplicationHelpFile(), QStringLiteral("/start.chm"));
    // The help file is process-wide, so it is emptied for the tests that run after this one.
    SetApplicationHelpFile(QString());
}

const TGuid PerspectiveA = TGuid::NewGuid();
const TGuid PerspectiveB = TGuid::NewGuid();

// A main window with a tree panel, an editor panel, a spare panel, two tool bars and flow buttons.
class PerspectiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window.resize(900, 600);
        // isVisible is true just for widgets whose ancestors are shown too, so the visibility
        // checks need a shown window.
        Window.show();
        auto* host = new QWidget(&Window);
        Window.setCentralWidget(host);
        Main = new QWidget(host);
        Main->setObjectName(QStringLiteral("MainControl"));
        MainBar = Window.addToolBar(QStringLiteral("MainBar"));
        OtherBar = Window.addToolBar(QStringLiteral("OtherBar"));
        Forward = new QPushButton(QStringLiteral("Weiter"));
        Back = new QPushButton(QStringLiteral("Zurück"));
        // The buttons are made without a parent; the status bar takes them over here and frees
        // them with the window.
        Window.statusBar()->addPermanentWidget(Back);
        Window.statusBar()->addPermanentWidget(Forward);

        auto manager = std::make_unique<TModelViewManager>();
        Manager = manager.get();
        // The tests use these by position: 0 host, 1 Main, 2 MainBar, 3 OtherBar, 4 Forward, 5
        // Back, 6 Window. They do not own their widgets, which belong to the window or are the
        // window itself.
        Controls.push_back(std::make_unique<TWidgetControl>(host, false));
        Controls.push_back(std::make_unique<TWidgetControl>(Main, false));
        Controls.push_back(std::make_unique<TWidgetControl>(MainBar, false));
        Controls.push_back(std::make_unique<TWidgetControl>(OtherBar, false));
        Controls.push_back(std::make_unique<TWidgetControl>(Forward, false));
        Controls.push_back(std::make_unique<TWidgetControl>(Back, false));
        Controls.push_back(std::make_unique<TWidgetControl>(&Window, false));
        // Main already has host as its Qt parent, but GetParentControl would stay null without
        // this call.
        Controls[1]->SetParentControl(Controls[0].get());
        Manager->SetMainControl(Controls[1].get());
        Manager->SetMainBar(Controls[2].get());
        Manager->AddBar(Controls[3].get());

        for (const char* name : {"Tree", "Editor", "Spare"}) {
            auto* panel = new QDockWidget(QString::fromLatin1(name));
            panel->setObjectName(QString::fromLatin1(name));
            Panels << panel;
            // The control owns its panel, so the panel goes with its view. The order of the names
            // gives the indexes of View and Panels: 0 Tree, 1 Editor, 2 Spare.
            Manager->GetViews()->Add(std::make_unique<TModelView>(
                TGuid::NewGuid(), std::make_unique<TDockPanelControl>(panel, true), nullptr));
        }
        auto flow = std::make_unique<TFlowControllerItem>();
        flow->SetButtons(Controls[4].get(), Controls[5].get());
        for (int i = 0; i < 3; ++i)
            flow->GetItems()->Add(std::make_unique<TFlowControllerItem>());
        Flow = flow.get();
        Manager->SetFlowController(std::move(flow));

        // A: tree left, editor as the client; B: only the editor on the right, no bars, no buttons.
        auto a = std::make_unique<TModelPerspective>(PerspectiveA, Manager);
        a->GetItems()->Add(std::make_unique<TModelPerspectiveItem>(View(0), Controls[6].get(), vdtLeft, 0));
        a->GetItems()->Add(std::make_unique<TModelPerspectiveItem>(View(1), Controls[6].get(), vdtClient, 0));
        a->GetViews()->Add(View(0));
        a->GetViews()->Add(View(1));
        // Only perspective A lists OtherBar, which is why it has to vanish under B.
        a->GetBars().push_back(Controls[3].get());
        auto b = std::make_unique<TModelPerspective>(PerspectiveB, Manager);
        b->GetItems()->Add(std::make_unique<TModelPerspectiveItem>(View(1), Controls[6].get(), vdtRight, 0));
        b->GetViews()->Add(View(1));
        b->ShowMainBar = false;
        b->ShowFlowButtons = false;
        Manager->GetPerspectives()->Add(std::move(a));
        Manager->GetPerspectives()->Add(std::move(b));

        auto module = std::make_unique<TModelModule>(TGuid::NewGuid());
        // Ownership moves from the local pointer to the module and then to Modules. The raw
        // pointers Manager and Module stay usable until FreeModules runs.
        module->SetViewManager(std::move(manager));
        Module = module.get();
        Modules.GetModules()->Add(std::move(module));
    }
    // Frees the views and their panels while the window and the controls still exist. After the
    // test that frees the modules itself, this is a second call.
    void TearDown() override { Modules.FreeModules(); }

    TModelView* View(int i) const { return static_cast<TModelView*>(Manager->GetViews()->GetItem(i)); }

    // Members are destroyed in reverse order, so the window declared first outlives the controls
    // that point to it.
    QMainWindow Window;
    QWidget* Main = nullptr;
    QToolBar* MainBar = nullptr;
    QToolBar* OtherBar = nullptr;
    QPushButton* Forward = nullptr;
    QPushButton* Back = nullptr;
    // QPointer, so that a test can see whether a panel has been deleted.
    QList<QPointer<QDockWidget>> Panels;
    std::vector<std::unique_ptr<TWidgetControl>> Controls;
    TModelViewManager* Manager = nullptr;
    TFlowControllerItem* Flow = nullptr;
    TModelModule* Module = nullptr;
    TModelModuleManager Modules;
};

TEST_F(PerspectiveTest, PerspectivesDockPanelsAndShowBarsAndButtons)
{
    // ASSERT ends the test here if the module is not shown, since the later checks build on it.
    ASSERT_EQ(Modules.ShowModule(Module->GetUUID()), Module);
    Manager->ShowPerspective(PerspectiveA);
    EXPECT_EQ(Manager->GetCurrentPerspective(), PerspectiveA);
    EXPECT_EQ(Window.dockWidgetArea(Panels[0]), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(Panels[0]->isVisible());
    EXPECT_EQ(Window.centralWidget(), Panels[1].data());
    EXPECT_TRUE(Panels[1]->isVisible());
    // The spare panel is in no perspective: it went to the main control's parent, hidden.
    EXPECT_FALSE(Panels[2]->isVisible());
    EXPECT_EQ(Panels[2]->parentWidget(), Main->parentWidget());
    EXPECT_TRUE(MainBar->isVisible());
    EXPECT_TRUE(OtherBar->isVisible());
    EXPECT_TRUE(Forward->isVisible());
    EXPECT_TRUE(Forward->isEnabled()); // position 0 of three items
    EXPECT_FALSE(Back->isEnabled());
    EXPECT_FALSE(Flow->GetActive());

    // Moves the editor from the central place to the right dock area, so it must first be taken
    // out as central widget.
    Manager->ShowPerspective(PerspectiveB);
    EXPECT_EQ(Window.dockWidgetArea(Panels[1]), Qt::RightDockWidgetArea);
    EXPECT_NE(Window.centralWidget(), Panels[1].data());
    EXPECT_FALSE(Panels[0]->isVisible());
    EXPECT_FALSE(MainBar->isVisible());
    EXPECT_FALSE(OtherBar->isVisible());
    EXPECT_FALSE(Forward->isVisible());
    EXPECT_FALSE(Back->isVisible());
}

TEST_F(PerspectiveTest, UnknownPerspectiveAndWrongTargetAreLogged)
{
    QStringList lines;
    // The lambda refers to the local list, so the handler has to be removed before this function
    // ends. Use EXPECT in between: a failing ASSERT would return early and leave the handler set.
    environment::Log().SetOnLog([&lines](const QString& line, int) { lines << line; });
    Manager->ShowPerspective(TGuid::NewGuid());
    EXPECT_EQ(lines.filter(QStringLiteral("TModelViewManager.ShowPerspective->Perspektive nicht vorhanden")).size(), 1);
    EXPECT_TRUE(Manager->GetCurrentPerspective().IsZero());

    // A panel docked to something that is no main window does not take: logged, still shown.
    auto c = std::make_unique<TModelPerspective>(TGuid::NewGuid(), Manager);
    // Read before the perspective is moved into the manager, after which c is null.
    const TGuid cGuid = c->GetUUID();
    // Controls[1] wraps a plain QWidget, so DockTo finds no QMainWindow and returns before
    // docking.
    c->GetItems()->Add(std::make_unique<TModelPerspectiveItem>(View(2), Controls[1].get(), vdtTop, 0));
    Manager->GetPerspectives()->Add(std::move(c));
    environment::Log().SetLogLevel(3);
    Manager->ShowPerspective(cGuid);
    EXPECT_EQ(lines.filter(QStringLiteral("Dockingtype not ok")).size(), 1);
    // isHidden looks at the panel's own flag, whereas isVisible would also depend on its
    // ancestors.
    EXPECT_FALSE(Panels[2]->isHidden());
    environment::Log().SetOnLog(nullptr);
    environment::Log().SetLogLevel(4);
}

TEST_F(PerspectiveTest, FreeingTheModulesFreesThePanels)
{
    // Docking first gives two panels the window as Qt parent, so this also checks that owned
    // panels are deleted while docked.
    Manager->ShowPerspective(PerspectiveA);
    Modules.FreeModules();
    for (const auto& panel : Panels)
        EXPECT_TRUE(panel.isNull());
}

} // namespace

/*
 * Tests drive the module and view managers with fake controls and modules that write their actions
 * into a shared journal, so the order of hiding, docking, releasing and freeing can be compared as
 * a list. Showing a module or perspective hides what was there, makes the new one current and does
 * no rearranging when it is current already. The view tests share a setup in which the manager
 * owns views and perspectives while bars, main control and docking target are merely borrowed.
 * Anything borrowed, and the journal above all, has to outlive the manager, because destructors
 * still write to it.
 */
#include "modFlowController.h"
#include "modModule.h"
#include "modModuleManager.h"
#include "modPerspective.h"
#include "modView.h"
#include "modViewManager.h"

#include "dal_test_support.h"
#include "logger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace core;

namespace {

// A control that remembers what was done to it.
class TFakeControl : public TViewControl
{
public:
    // The journal is borrowed and has to outlive the control. It may be null for a control that is
    // just shown, hidden and freed, but Release, Undock and DockTo write to it without a test.
    TFakeControl(const QString& name, std::vector<QString>* journal, bool dockPanel = false)
        : Name(name)
        , Journal(journal)
        , DockPanel(dockPanel)
    {
    }
    // Freeing leaves a trace, so a test can tell who deleted a control and when.
    ~TFakeControl() override
    {
        if (Journal)
            Journal->push_back("free " + Name);
    }
    bool IsVisible() const override { return Visible; }
    void SetVisible(bool value) override
    {
        Visible = value;
        if (Journal)
            Journal->push_back(Name + (value ? " shown" : " hidden"));
    }
    void SetEnabled(bool value) override { Enabled = value; }
    int GetWidth() const override { return Width; }
    void SetWidth(int value) override { Width = value; }
    TViewControl* GetParentControl() const override { return Parent; }
    void SetParentControl(TViewControl* parent) override { Parent = parent; }
    bool IsForm() const override { return Form; }
    // Release is recorded but deletes nothing. The control still has to be freed by its owner,
    // which leaves a second entry in the journal.
    void Release() override { Journal->push_back("release " + Name); }
    bool IsDockPanel() const override { return DockPanel; }
    void SetAutoHide(bool value) override { AutoHide = value; }
    void Undock() override
    {
        DockType = 0;
        Journal->push_back("undock " + Name);
    }
    // The failure comes before any field changes, like a docking attempt that never took place. A
    // refused dock type is quieter: target and index are taken over, but the type reads back as 0,
    // which the manager can notice only by asking for it.
    void DockTo(TViewControl* target, std::uint8_t dockType, int dockIndex) override
    {
        if (FailDock)
            throw std::runtime_error("dock failed");
        Target = target;
        DockType = RefusesDockType ? 0 : dockType;
        DockIndex = dockIndex;
        Journal->push_back("dock " + Name);
    }
    std::uint8_t GetDockType() const override { return DockType; }
    int GetMaxWidth() const override { return MaxWidth; }

    QString Name;
    std::vector<QString>* Journal;
    bool DockPanel;
    bool Visible = true;
    bool Enabled = true;
    bool Form = false;
    // Starts as true so that a test can see the manager switch it off when docking.
    bool AutoHide = true;
    bool FailDock = false;
    bool RefusesDockType = false;
    int Width = 100;
    int MaxWidth = 0;
    // No docking uses -1 here, so any other value shows that DockTo was reached.
    int DockIndex = -1;
    std::uint8_t DockType = 0;
    TViewControl* Parent = nullptr;
    TViewControl* Target = nullptr;
};

class TCountingViewManager : public TModelViewManager
{
public:
    int Messages = 0;

protected:
    // Counts the calls instead of running an event loop, so the tests need no application object.
    void ProcessMessages() override { ++Messages; }
};

// Records the order in which modules are freed.
class TRecordingModule : public TModelModule
{
public:
    TRecordingModule(const TGuid& guid, const QString& name, std::vector<QString>* journal)
        : TModelModule(guid)
        , FName(name)
        , FJournal(journal)
    {
    }
    // Runs before the base class destructor, so the entry marks the start of the module's
    // destruction.
    ~TRecordingModule() override { FJournal->push_back("free " + FName); }
    // Replaces the inherited behaviour completely and leaves just the journal entry.
    void Hide() override { FJournal->push_back("hide " + FName); }

private:
    QString FName;
    std::vector<QString>* FJournal;
};

// A module with two dock panel views and one plain view, and a perspective over them.
struct TViewSetup
{
    // Has to stay the first member. Members are destroyed in reverse order, so the journal is
    // still there when the controls and the manager's views write their last entries.
    std::vector<QString> Journal;
    TFakeControl Main{"main", &Journal};
    TFakeControl Host{"host", &Journal};
    TFakeControl Target{"target", &Journal};
    TFakeControl Side{"side", &Journal};
    TFakeControl MainBar{"mainbar", &Journal};
    TFakeControl BarA{"barA", &Journal};
    TFakeControl BarB{"barB", &Journal};
    TFakeControl Forward{"forward", &Journal};
    TFakeControl Back{"back", &Journal};
    // Declared after the controls it points to, so it is destroyed before them.
    TCountingViewManager Manager;
    // These pointers just observe objects that the manager owns. They dangle once the manager has
    // been cleared.
    TFakeControl* PanelA = nullptr;
    TFakeControl* PanelB = nullptr;
    TModelView* ViewA = nullptr;
    TModelView* ViewB = nullptr;
    TModelPerspective* Perspective = nullptr;
    const TGuid PerspectiveGuid = TGuid::NewGuid();

    TViewSetup()
    {
        // Differs from the default width of 100, so a panel that ends up 640 wide must have taken
        // the target's width.
        Target.Width = 640;
        // Panels outside the perspective are expected to move to this parent.
        Main.Parent = &Host;
        Manager.SetMainControl(&Main);
        Manager.SetSideControl(&Side);
        Manager.SetMainBar(&MainBar);
        Manager.AddBar(&BarA);
        Manager.AddBar(&BarB);
        auto flow = std::make_unique<TFlowControllerItem>();
        flow->SetButtons(&Forward, &Back);
        Manager.SetFlowController(std::move(flow));

        auto panelA = std::make_unique<TFakeControl>("panelA", &Journal, true);
        auto panelB = std::make_unique<TFakeControl>("panelB", &Journal, true);
        // The address is taken before the move, because the unique pointer is null afterwards.
        PanelA = panelA.get();
        PanelB = panelB.get();
        auto viewA = std::make_unique<TModelView>(TGuid::NewGuid(), std::move(panelA), nullptr);
        auto viewB = std::make_unique<TModelView>(TGuid::NewGuid(), std::move(panelB), nullptr);
        ViewA = viewA.get();
        ViewB = viewB.get();
        Manager.GetViews()->Add(std::move(viewA));
        Manager.GetViews()->Add(std::move(viewB));
        // A view without a control, so every walk over the views also meets a null control.
        Manager.GetViews()->Add(std::make_unique<TModelView>(TGuid::NewGuid(), nullptr, nullptr));

        auto perspective = std::make_unique<TModelPerspective>(PerspectiveGuid, &Manager);
        Perspective = perspective.get();
        Perspective->ShowSideControl = false;
        Perspective->ShowFlowButtons = false;
        Perspective->GetBars().push_back(&BarB);
        // The perspective refers to a view that the manager already owns, hence the plain pointer.
        Perspective->GetViews()->Add(ViewA);
        // Docks panelA to the target with type vdtClient and index 2, which the tests find again
        // in the fake control.
        Perspective->GetItems()->Add(std::make_unique<TModelPerspectiveItem>(ViewA, &Target, vdtClient, 2));
        Manager.GetPerspectives()->Add(std::move(perspective));
    }
};

} // namespace

TEST(ModuleManagerTest, UnknownModuleIsLoggedAndGivesNil)
{
    TLogCapture log(5);
    TModelModuleManager manager;
    const TGuid guid = TGuid::NewGuid();
    EXPECT_EQ(manager.ShowModule(guid), nullptr);
    ASSERT_EQ(log.Entries.size(), 1u);
    EXPECT_EQ(log.Entries[0].Msg, "TModelModuleManager.ShowModule->Module " + guid.ToString() + " ist nicht vorhanden");
    EXPECT_EQ(log.Entries[0].Kind, environment::lkWarning);
    // A failed lookup must leave the current module alone, here still the zero GUID.
    EXPECT_TRUE(manager.GetCurrentModule().IsZero());
}

TEST(ModuleManagerTest, ShowingMakesCurrentAndHidesTheOthers)
{
    std::vector<QString> journal;
    TLogCapture log(5);
    {
        TModelModuleManager manager;
        const TGuid a = TGuid::NewGuid(), b = TGuid::NewGuid();
        manager.GetModules()->Add(std::make_unique<TRecordingModule>(a, "A", &journal));
        manager.GetModules()->Add(std::make_unique<TRecordingModule>(b, "B", &journal));

        TModelModule* shown = manager.ShowModule(b);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetUUID(), b);
        EXPECT_EQ(manager.GetCurrentModule(), b);
        // Both modules are hidden, including the one about to be shown, in the order of the list.
        // The manager does not skip the target.
        EXPECT_EQ(journal, (std::vector<QString>{"hide A", "hide B"}));
        EXPECT_TRUE(log.Entries.empty());

        // Asking for the current module again returns the same pointer and hides nothing, but
        // leaves a note in the log.
        journal.clear();
        EXPECT_EQ(manager.ShowModule(b), shown);
        EXPECT_TRUE(journal.empty());
        ASSERT_EQ(log.Entries.size(), 1u);
        EXPECT_EQ(log.Entries[0].Msg, "TModelModuleManager.ShowModule->Module ist schon aufgeschaltet");
    }
}

TEST(ModuleManagerTest, FixedModuleIsFreedLast)
{
    struct TCase
    {
        std::vector<QString> Names; // "M" is the module freed last
        std::vector<QString> Expected;
    };
    // The fixed module is held back while the rest keep their order: A, M, C are freed as A, C, M.
    // Without it the list order applies unchanged.
    const TCase cases[] = {
        {{"A", "M", "C"}, {"free A", "free C", "free M"}},
        {{"M", "A"}, {"free A", "free M"}},
        {{"M"}, {"free M"}},
        {{"A", "B"}, {"free A", "free B"}},
    };
    for (const TCase& c : cases) {
        // Lives outside the manager's block, so it is complete when the manager is gone and the
        // orders are compared.
        std::vector<QString> journal;
        {
            TModelModuleManager manager;
            for (const QString& name : c.Names)
                manager.GetModules()->Add(std::make_unique<TRecordingModule>(
                    name == "M" ? TModelModuleManager::LastFreedModule : TGuid::NewGuid(), name, &journal));
        }
        EXPECT_EQ(journal, c.Expected);
    }
    // Pins the identifier as text, so changing the constant does not go unnoticed.
    EXPECT_EQ(TModelModuleManager::LastFreedModule.ToString(), "{B7B22779-F3B7-4D7C-A938-9F298B8C1245}");
}

TEST(ModuleManagerTest, ProcessWideInstanceAndModuleState)
{
    TModelModuleManager* manager = GetModelModuleManager();
    EXPECT_EQ(GetModelModuleManager(), manager);
    // The pointer fetched above is not used after this call.
    FreeModelModuleManager();

    TModelModule module(TGuid::NewGuid());
    EXPECT_FALSE(module.GetIsInitialized());
    // A view manager alone does not make a module initialized; it needs at least one view. That
    // view may lack a control, as the next step shows.
    module.SetViewManager(std::make_unique<TModelViewManager>());
    EXPECT_FALSE(module.GetIsInitialized());
    module.GetViewManager()->GetViews()->Add(std::make_unique<TModelView>(TGuid::NewGuid(), nullptr, nullptr));
    EXPECT_TRUE(module.GetIsInitialized());
    EXPECT_FALSE(module.GetIsFinalized());
}

TEST(ViewManagerTest, ShowPerspectiveArrangesPanelsBarsAndFlow)
{
    TViewSetup s;
    TLogCapture log(5);
    s.PanelA->MaxWidth = 50; // clipped first, then the client width wins
    s.ViewB->SetSelected(true);
    // Two items with the position at the start mean that the flow can go forward but not back,
    // which the button checks below rely on.
    s.Manager.GetFlowController()->GetItems()->Add(std::make_unique<TFlowControllerItem>());
    // The list hands out its base type, so the cast is needed to reach SetView. The first item
    // shows the selected view, so activating the flow has an effect that can be seen.
    static_cast<TFlowControllerItem*>(s.Manager.GetFlowController()->GetItems()->GetItem(0))->SetView(s.ViewB);
    s.Manager.GetFlowController()->GetItems()->Add(std::make_unique<TFlowControllerItem>());

    s.Manager.ShowPerspective(s.PerspectiveGuid);

    EXPECT_EQ(s.Manager.GetCurrentPerspective(), s.PerspectiveGuid);
    EXPECT_TRUE(s.Main.Visible);
    EXPECT_EQ(s.Manager.Messages, 2);
    // Every dock panel was undocked and hidden first; the perspective's panel is docked and shown.
    EXPECT_EQ(s.Journal.front(), "main hidden");
    EXPECT_EQ(s.PanelA->Target, &s.Target);
    EXPECT_EQ(s.PanelA->DockType, vdtClient);
    EXPECT_EQ(s.PanelA->DockIndex, 2);
    // MaxWidth is 50, yet the panel ends at the 640 of its target, because the client width is
    // applied last.
    EXPECT_EQ(s.PanelA->Width, 640);
    EXPECT_TRUE(s.PanelA->Visible);
    EXPECT_FALSE(s.PanelA->AutoHide);
    EXPECT_FALSE(s.PanelB->Visible);
    // Panels outside the perspective move to the main control's parent.
    EXPECT_EQ(s.PanelB->Parent, &s.Host);
    // The fake DockTo sets no parent, so null shows that the manager left the docked panel out of
    // the move.
    EXPECT_EQ(s.PanelA->Parent, nullptr);
    // Bars, side control and flow buttons as the perspective says.
    EXPECT_TRUE(s.MainBar.Visible);
    EXPECT_FALSE(s.BarA.Visible);
    EXPECT_TRUE(s.BarB.Visible);
    EXPECT_FALSE(s.Side.Visible);
    // Visibility and enabling are independent: the perspective hides the buttons, while the flow
    // position still enables forward and disables back.
    EXPECT_FALSE(s.Forward.Visible);
    EXPECT_TRUE(s.Forward.Enabled);
    EXPECT_FALSE(s.Back.Enabled);
    // Activating the flow unselected the selected view; it is inactive again afterwards.
    EXPECT_FALSE(s.ViewB->GetSelected());
    EXPECT_FALSE(s.Manager.GetFlowController()->GetActive());
    EXPECT_TRUE(log.Entries.empty());

    // The current perspective again: nothing at all, not even message processing.
    s.Journal.clear();
    s.Manager.ShowPerspective(s.PerspectiveGuid);
    EXPECT_TRUE(s.Journal.empty());
    EXPECT_EQ(s.Manager.Messages, 2);
}

TEST(ViewManagerTest, UnknownPerspectiveAndDockTypeThatDoesNotTakeAreLogged)
{
    TViewSetup s;
    TLogCapture log(5);
    s.Manager.ShowPerspective(TGuid::NewGuid());
    ASSERT_EQ(log.Entries.size(), 1u);
    EXPECT_EQ(log.Entries[0].Msg, "TModelViewManager.ShowPerspective->Perspektive nicht vorhanden");
    // The lookup fails before any work starts, so no messages are processed and the current
    // perspective stays empty.
    EXPECT_EQ(s.Manager.Messages, 0);
    EXPECT_TRUE(s.Manager.GetCurrentPerspective().IsZero());

    log.Entries.clear();
    // The type reads back as 0 instead of vdtClient. This is logged and the panel is shown all the
    // same, unlike a docking that throws.
    s.PanelA->RefusesDockType = true;
    s.Manager.ShowPerspective(s.PerspectiveGuid);
    ASSERT_EQ(log.Entries.size(), 1u);
    EXPECT_EQ(log.Entries[0].Msg, "Dockingtype not ok");
    EXPECT_TRUE(s.PanelA->Visible);
}

TEST(ViewManagerTest, FailedDockingRestoresMainControlAndPassesOn)
{
    TViewSetup s;
    s.PanelA->FailDock = true;
    // The exception reaches the caller, but the clean-up still runs: the main control comes back
    // and the flow is inactive. The perspective does not become current, so a new attempt is not
    // mistaken for a repeat.
    EXPECT_THROW(s.Manager.ShowPerspective(s.PerspectiveGuid), std::runtime_error);
    EXPECT_TRUE(s.Main.Visible);
    EXPECT_EQ(s.Manager.Messages, 2);
    EXPECT_FALSE(s.Manager.GetFlowController()->GetActive());
    EXPECT_TRUE(s.Manager.GetCurrentPerspective().IsZero());
}

TEST(ViewManagerTest, ClearHidesMainAndFreesViews)
{
    TViewSetup s;
    // Marks panelA alone as a form, so the journal shows that Release is called for forms and not
    // for other controls.
    s.PanelA->Form = true;
    s.Journal.clear();
    s.Manager.Clear();
    EXPECT_FALSE(s.Main.Visible);
    EXPECT_FALSE(s.Manager.HasViews());
    EXPECT_EQ(s.Manager.GetFlowController(), nullptr);
    EXPECT_EQ(s.Manager.GetPerspectives()->Count(), 0);
    // Hiding comes first, then each view is freed in list order, with a form released just before
    // it is deleted. PanelA and PanelB must not be read after this.
    EXPECT_EQ(s.Journal, (std::vector<QString>{"main hidden", "release panelA", "free panelA", "free panelB"}));
}

TEST(FlowControllerTest, PositionDecidesWhereTheFlowCanGo)
{
    struct TCase
    {
        int Count, Position;
        bool Forward, Back;
    };
    // Forward is possible while a later item exists, back as soon as the position is above zero.
    // With three items, position 1 allows both and position 2 is the end. An empty flow and a
    // single item allow neither.
    const TCase cases[] = {{0, 0, false, false}, {1, 0, false, false}, {3, 0, true, false},
                           {3, 1, true, true},   {3, 2, false, true}};
    for (const TCase& c : cases) {
        TFlowControllerItem flow;
        for (int i = 0; i < c.Count; ++i)
            flow.GetItems()->Add(std::make_unique<TFlowControllerItem>());
        flow.SetPosition(c.Position);
        EXPECT_EQ(flow.CanGoForward(), c.Forward) << c.Count << "/" << c.Position;
        EXPECT_EQ(flow.CanGoBack(), c.Back) << c.Count << "/" << c.Position;
    }
}

TEST(ModelViewTest, SelectionNotifiesAndFormIsReleasedBeforeFreeing)
{
    std::vector<QString> journal;
    auto control = std::make_unique<TFakeControl>("form", &journal);
    // Set before the control is moved into the view, since the local pointer is null afterwards.
    control->Form = true;
    TModelBase shown;
    TModelView view(TGuid::NewGuid(), std::move(control), &shown);
    std::vector<bool> changes;
    view.OnSelectedChange = [&changes](bool selected) { changes.push_back(selected); };
    view.SetSelected(true);
    view.SetSelected(true);
    // Setting the same value twice notifies twice. The view does not compare with the old state,
    // so a handler has to cope with repeats.
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    EXPECT_EQ(view.GetObject(), &shown);
    // The control is released as a form first and then deleted, and the view lets go of its
    // pointer so that nobody reaches the freed object.
    view.ReleaseControl();
    EXPECT_EQ(journal, (std::vector<QString>{"release form", "free form"}));
    EXPECT_EQ(view.GetControl(), nullptr);
}

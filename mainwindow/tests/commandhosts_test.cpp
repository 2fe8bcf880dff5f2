// The calculation and file commands driven through fake hosts, without a main window: what they ask
// of the window is exactly what their host interfaces offer.

#include "MainTestSupport.h"

#include "CalcCommands.h"
#include "MainFileCommands.h"
#include "QNSettings.h"

#include "CircuitPreparation.h"
#include "ToolsCalc.h"
#include "modPlant.h"

using namespace mainwindow;
using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirProject;

namespace {

// --- calculation commands ---------------------------------------------------------------------------------------

// Records every call; the progress display is the host's own. A test may act while the progress shows.
class TFakeCalcHost : public ICalcCommandHost, public calc::ICalcProgress {
public:
    void CommitCalcEdits() override { Calls << QStringLiteral("commit"); }
    TModelVirBuilding* CalcBuilding() const override { return Building; }
    TModelVirCircuit* CalcCircuit() const override { return Circuit; }
    // Answers true even for an empty selection, so the "nothing" case reaches the commands as a
    // TNodeObject with two null pointers rather than as a refusal.
    bool CalcSelection(TNodeObject& object, calc::TModelVirCore*& parent) const override
    {
        object = Selection;
        parent = SelectionParent;
        return true;
    }
    // The host hands itself out as the progress display. Showing and hiding therefore land in the
    // same Calls list as the other requests, which lets a test compare the order across both
    // interfaces. The cast is needed because this method is const.
    calc::ICalcProgress* CalcProgress() const override { return const_cast<TFakeCalcHost*>(this); }
    void SetCalcProgress(double position) override { Calls << QStringLiteral("progress %1").arg(position); }
    calc::ICalcObserver* CalcObserver() const override { return nullptr; }
    void ShowCalcResult(calc::TModelVirCore* object) override
    {
        Calls << QStringLiteral("result");
        Shown.push_back(object);
    }
    void ActivateResultTab() override { Calls << QStringLiteral("result tab"); }
    void SetCalcError() override { Calls << QStringLiteral("error"); }
    bool ShowsCalcResults() const override { return ShowResults; }

    void ShowProgress(const QString&) override
    {
        Calls << QStringLiteral("show progress");
        // The hook runs after the call has been recorded, so a size of Calls taken inside it
        // already includes "show progress".
        if (WhileProgress)
            WhileProgress();
    }
    // Not recorded: the positions in the expected lists come from SetCalcProgress alone.
    void SetProgress(int) override {}
    int Progress() const override { return 0; }
    void HideProgress() override { Calls << QStringLiteral("hide progress"); }

    TModelVirBuilding* Building = nullptr;
    TModelVirCircuit* Circuit = nullptr;
    TNodeObject Selection;
    calc::TModelVirCore* SelectionParent = nullptr;
    bool ShowResults = true;
    std::function<void()> WhileProgress;
    QStringList Calls;
    std::vector<calc::TModelVirCore*> Shown;
};

// Runs the calculation commands on a real project file with no form started; what the commands ask
// of a window goes to Host. A test calls LoadVariant first unless it wants no project, then sets
// the circuit or selection the host should report.
class CalcCommandsWithoutWindow : public maintest::TMainFixture {
protected:
    void TearDown() override
    {
        // A test may switch this application-wide value on, and it must not leak into the next
        // one, even when the test fails halfway.
        environment::ApplValues().RenovationMode = false;
        calc::SetCurrentProject(nullptr);
        TMainFixture::TearDown();
    }

    // A variant of two calculable circuits of one room and one radiator each (a plant up to
    // plantMax degC, radiators of 1000 W that need 40 K), loaded as the open project.
    void LoadVariant(double plantMax = 90.0)
    {
        const QString file = Temp.filePath(QStringLiteral("Projekte/Variante.virelto"));
        ASSERT_TRUE(calc::CreateProjectFile(file));
        // The variant is given no path, so the project file has to be created first.
        ASSERT_TRUE(maintest::WriteCalculableVariant(2, plantMax));
        // Lets go of the project used for writing, so the tests work on objects read back from the
        // file.
        calc::SetCurrentProject(nullptr);
        // loaded as the open command loads it
        auto loaded = std::make_unique<TModelVirProject>(file);
        loaded->OpenDatabase();
        ASSERT_TRUE(loaded->IsOpen());
        ASSERT_TRUE(loaded->LoadObjectTree());
        calc::PrepareProjectCircuits(*loaded);
        // Ownership passes to the current project here and loaded is null afterwards. Building()
        // goes through the current project, so the lines below can't move above this one.
        calc::SetCurrentProject(std::move(loaded));
        Host.Building = Building();
        // Marked as changed so that a 0 found later proves a calculation cleared the mark.
        Host.Building->SetRecalcNeeded(1);
        ResetLastCalculated();
    }

    // Needs an open project with a building, so call it after LoadVariant and not before.
    static TModelVirBuilding* Building() { return calc::CurrentProject()->Buildings.Item<TModelVirBuilding>(0); }
    static TModelVirCircuit* Circuit(int i) { return Building()->Circuits().Item<TModelVirCircuit>(i); }
    static QString Setting(const char* key)
    {
        return QNReadString(QStringLiteral("Calc"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }

    // Declared before Commands, which is constructed with a reference to it; members are built in
    // this order and destroyed in reverse.
    TFakeCalcHost Host;
    TCalcCommands Commands{Host};
};

TEST_F(CalcCommandsWithoutWindow, CalculateAllAsksTheHostInOrderAndMarksTheBuildingCalculated)
{
    LoadVariant();
    bool calculatingInside = false;
    int callsInside = -1;
    // The hook acts in the middle of the run, when "show progress" is reported. It compares the
    // length of Calls before and after the second command, so 0 means that command asked the host
    // for nothing.
    Host.WhileProgress = [&] {
        calculatingInside = Commands.IsCalculating();
        const qsizetype before = Host.Calls.size();
        Commands.CalcCircuit(); // a second command while one runs does not start
        callsInside = int(Host.Calls.size() - before);
    };

    Commands.CalcAll();

    // Edits are committed before anything is calculated. Position 98 precedes the result page and
    // 100 follows it, so the progress stays up until the result is in front.
    EXPECT_EQ(Host.Calls, (QStringList{QStringLiteral("commit"), QStringLiteral("show progress"), QStringLiteral("progress 5"),
                                       QStringLiteral("progress 98"), QStringLiteral("result"), QStringLiteral("result tab"),
                                       QStringLiteral("progress 100"), QStringLiteral("hide progress")}));
    EXPECT_TRUE(calculatingInside);
    EXPECT_EQ(callsInside, 0);
    EXPECT_FALSE(Commands.IsCalculating());
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0], Building());
    EXPECT_EQ(Circuit(0)->VorlaufTemperatur, 67.0); // by hand for 40 K at exponent 1, see the circuit tests
    EXPECT_EQ(Circuit(1)->VorlaufTemperatur, 67.0);
    EXPECT_EQ(Building()->RecalcNeeded(), 0);
    EXPECT_EQ(Setting("Lastbuilding"), Building()->GetGuid().ToString());

    // A caller that goes on after the run (the assistant) decides what is in front.
    Host.Calls.clear();
    bool followed = false;
    // With a follow-up given, the result is still shown but the result tab isn't brought forward.
    // The flag is read straight after the call, so this small run has to finish before CalcAll
    // returns.
    Commands.CalcAll([&followed] { followed = true; });
    EXPECT_TRUE(followed);
    EXPECT_TRUE(Host.Calls.contains(QStringLiteral("result")));
    EXPECT_FALSE(Host.Calls.contains(QStringLiteral("result tab")));
}

TEST_F(CalcCommandsWithoutWindow, CalculateCircuitShowsItsResultOnTheResultTab)
{
    LoadVariant();
    Host.Circuit = Circuit(1);
    // Taken before the run, as the other circuit has to keep exactly this value when Circuit(1)
    // alone is calculated.
    const double untouched = Circuit(0)->VorlaufTemperatur;

    Commands.CalcCircuit();

    EXPECT_EQ(Host.Calls,
              (QStringList{QStringLiteral("commit"), QStringLiteral("show progress"), QStringLiteral("progress 5"),
                           QStringLiteral("progress 98"), QStringLiteral("result"), QStringLiteral("result tab"),
                           QStringLiteral("progress 100"), QStringLiteral("hide progress")}));
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0], Circuit(1));
    EXPECT_EQ(Circuit(1)->VorlaufTemperatur, 67.0);
    EXPECT_EQ(Circuit(0)->VorlaufTemperatur, untouched);
    // Calculating one circuit clears the mark of the whole building, although Circuit(0) was not
    // calculated.
    EXPECT_EQ(Building()->RecalcNeeded(), 0);
    EXPECT_EQ(Setting("Lastcircuit"), Circuit(1)->GetGuid().ToString());
}

TEST_F(CalcCommandsWithoutWindow, ABuildingInErrorReportsTheErrorAndOpensTheResultTab)
{
    LoadVariant(95.0); // a boiler above 90 degC
    // Switched on beforehand, otherwise the check at the end would pass without the command having
    // cleared it.
    environment::ApplValues().RenovationMode = true;

    Commands.CalcAll();

    // The run stops after position 5: neither 98 nor 100 is reported. The result page still opens
    // to show what is wrong, the error is set after it, and the progress is hidden last.
    EXPECT_EQ(Host.Calls, (QStringList{QStringLiteral("commit"), QStringLiteral("show progress"), QStringLiteral("progress 5"),
                                       QStringLiteral("result"), QStringLiteral("result tab"), QStringLiteral("error"),
                                       QStringLiteral("hide progress")}));
    EXPECT_EQ(Setting("Lastbuilding"), QStringLiteral("NONE"));
    EXPECT_FALSE(environment::ApplValues().RenovationMode); // cleared on every way out
}

// LoadVariant is not called, so the host reports neither building nor circuit. CalcAll then sets
// the error without committing or showing progress, while CalcCircuit returns silently.
TEST_F(CalcCommandsWithoutWindow, WithoutAProjectOnlyTheErrorIsReported)
{
    Commands.CalcAll();
    EXPECT_EQ(Host.Calls, QStringList{QStringLiteral("error")});
    Host.Calls.clear();
    Commands.CalcCircuit();
    EXPECT_TRUE(Host.Calls.isEmpty());
}

TEST_F(CalcCommandsWithoutWindow, ResultTabCalculatesTheSelectedBuildingOnceUntilItChanges)
{
    LoadVariant();
    Host.Selection = TNodeObject{Building(), nullptr};
    QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), 0);

    // The building is marked and no last one is stored, so the first visit calculates. That clears
    // the mark and stores the building's id, which is why the second visit leaves Shown at 1.
    Commands.ResultTabActivated();
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0], Building());

    Commands.ResultTabActivated(); // calculated last and unchanged
    EXPECT_EQ(Host.Shown.size(), 1u);

    Building()->SetRecalcNeeded(1); // changed since, Modis 0: calculated again
    Commands.ResultTabActivated();
    EXPECT_EQ(Host.Shown.size(), 2u);
}

// The result tab reads the selection as the result page does (ResultObjectOfSelection): each kind of
// node stands for its building or circuit, which is calculated unless it was calculated last; a
// node of no fitting kind is told as an error.
TEST_F(CalcCommandsWithoutWindow, ResultTabReadsEveryKindOfSelection)
{
    LoadVariant();
    // LoadVariant left the building marked as changed. Modis 2 ignores that mark, so the stored
    // ids alone decide what is calculated below.
    QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), 2); // only another object is calculated
    // Makes the building and Circuit(1) count as calculated last; a selection that leads to
    // Circuit(0) is then the one that triggers a run.
    QNWriteString(QStringLiteral("Calc"), QStringLiteral("Lastbuilding"), Building()->GetGuid().ToString());
    QNWriteString(QStringLiteral("Calc"), QStringLiteral("Lastcircuit"), Circuit(1)->GetGuid().ToString());
    auto* lastRoom = Circuit(1)->Rooms().Item<calc::TModelVirRoom>(0);
    auto* otherRoom = Circuit(0)->Rooms().Item<calc::TModelVirRoom>(0);
    // The cases hold plain pointers to these three items, so they have to outlive the loop.
    TTreeItemBauteil elements(otherRoom);
    TTreeItemRadiator radiators(0, &lastRoom->Radiators());
    TTreeItemRadiatorTable table(Circuit(0));
    // Calculated and Error are never both true. The project row expects neither: it starts no run
    // and isn't told as an error. Radiators need their room as parent to lead to a circuit, so the
    // same item passes with lastRoom and fails with null.
    const struct {
        const char* Name;
        TNodeObject Selection;
        calc::TModelVirCore* Parent;
        bool Calculated;
        bool Error;
    } cases[] = {
        {"project", TNodeObject{calc::CurrentProject(), nullptr}, nullptr, false, false},
        {"building", TNodeObject{Building(), nullptr}, calc::CurrentProject(), false, false},
        {"circuit calculated last", TNodeObject{Circuit(1), nullptr}, Building(), false, false},
        {"another circuit", TNodeObject{Circuit(0), nullptr}, Building(), true, false},
        {"room of the circuit calculated last", TNodeObject{lastRoom, nullptr}, Circuit(1), false, false},
        {"room of another circuit", TNodeObject{otherRoom, nullptr}, Circuit(0), true, false},
        {"elements of a room of another circuit", TNodeObject{nullptr, &elements}, otherRoom, true, false},
        {"radiators of a room of the circuit calculated last", TNodeObject{nullptr, &radiators}, lastRoom, false, false},
        {"radiators without their room", TNodeObject{nullptr, &radiators}, nullptr, false, true},
        {"circuit table", TNodeObject{nullptr, &table}, Circuit(0), false, true},
        {"nothing", TNodeObject{}, nullptr, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A recorder of its own for each case, so its requests count from 0 and an earlier error
        // can't be counted again.
        environment::TRecordingMessageDialogs dialogs;
        Host.Calls.clear();
        Host.Selection = c.Selection;
        Host.SelectionParent = c.Parent;
        Commands.ResultTabActivated();
        // "commit" is the first thing a calculation asks of the host, so its presence tells
        // whether one started. Host.Circuit stays null in this test: the circuit comes from the
        // selection.
        EXPECT_EQ(Host.Calls.contains(QStringLiteral("commit")), c.Calculated) << Host.Calls.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(dialogs.Requests.size(), c.Error ? 1 : 0);
        // What was calculated is not the one calculated last any more: back for the next case.
        QNWriteString(QStringLiteral("Calc"), QStringLiteral("Lastcircuit"), Circuit(1)->GetGuid().ToString());
    }
}

// --- file commands ----------------------------------------------------------------------------------------------

// Records every call; answers file dialogs from a queue.
class TFakeFileHost : public IFileCommandHost {
public:
    // Busy is a depth and not a flag: nested commands each add one, and the host is free again
    // once every begin has had its end. Tests check for 0 afterwards to catch an unbalanced way
    // out.
    bool FileCommandsBusy() const override { return Busy > 0; }
    void BeginFileCommand() override { ++Busy; }
    void EndFileCommand() override { --Busy; }
    bool FileCommandsEnabled() const override { return true; }
    void EnsureProjectPages() override { Calls << QStringLiteral("pages"); }
    void CommitFileEdits() override { Calls << QStringLiteral("commit"); }
    // An empty queue answers with an empty name, as a dialog left without a choice would.
    QString ChooseProjectFile(const TFileDialogRequest&) override { return Answers.isEmpty() ? QString() : Answers.takeFirst(); }
    QString ProjectCaption() const override { return Caption; }
    // The caption is kept as a value and not added to Calls, so the tests compare its final text,
    // not when it was set.
    void SetProjectCaption(const QString& caption) override { Caption = caption; }
    void DetachProjectViews() override { Calls << QStringLiteral("detach"); }
    void DetachProjectPages() override { Calls << QStringLiteral("detach pages"); }
    void ClearProjectTree() override { Calls << QStringLiteral("clear tree"); }
    void BuildProjectTree(TModelVirProject* project) override
    {
        Calls << QStringLiteral("tree");
        // Remembers which project the tree was last built or reset for. Clearing the tree leaves
        // this pointer as it is, so use it for comparison only once a project may have been
        // closed.
        TreeProject = project;
    }
    void ResetProjectTree(TModelVirProject* project) override
    {
        Calls << QStringLiteral("reset tree");
        TreeProject = project;
    }
    void EditProjectName() override { Calls << QStringLiteral("edit name"); }
    void ShowProjectWorkArea() override { Calls << QStringLiteral("work area"); }
    void ShowStartFrame() override { Calls << QStringLiteral("start page"); }
    void ActivateProjectTab() override { Calls << QStringLiteral("project tab"); }
    void InitProjectView(const TNodeObject&) override { Calls << QStringLiteral("init view"); }
    void ShowInProjectPage(TPageSlot slot, const TNodeObject&) override
    {
        // The slot is recorded by its number; an expected entry must be formed with the same cast
        // from TPageSlot.
        Calls << QStringLiteral("page %1").arg(static_cast<int>(slot));
    }
    void ShowFileStatus(const QString& text) override { Status << text; }
    void CloseWindow() override { Calls << QStringLiteral("close"); }

    int Busy = 0;
    QString Caption;
    QStringList Answers;
    QStringList Calls;
    QStringList Status;
    TModelVirProject* TreeProject = nullptr;
};

// The file commands work on real project files in the temporary folder, while window, tree and
// dialogs are replaced by Host. No form is started.
class FileCommandsWithoutWindow : public maintest::TMainFixture {
protected:
    void TearDown() override
    {
        calc::SetCurrentProject(nullptr);
        TMainFixture::TearDown();
    }

    TFakeFileHost Host;
    TFileCommands Commands{Host};
};

TEST_F(FileCommandsWithoutWindow, OpenShowsTheProjectThroughTheHost)
{
    const QString file = MakeProjectFile(QStringLiteral("Haus"), {{1}, {1}});

    Commands.OpenProject(file);

    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->GetFileName(), file);
    const QString circuitPage = QStringLiteral("page %1").arg(static_cast<int>(TPageSlot::Circuit));
    // The old tree is cleared before the new one is built, and the circuit page is asked for twice
    // at the end. Nothing was open before, so no commit or detach appears.
    EXPECT_EQ(Host.Calls, (QStringList{QStringLiteral("pages"), QStringLiteral("work area"), QStringLiteral("project tab"),
                                       QStringLiteral("init view"), QStringLiteral("clear tree"), QStringLiteral("tree"),
                                       QStringLiteral("work area"), circuitPage, circuitPage}));
    EXPECT_EQ(Host.TreeProject, calc::CurrentProject());
    EXPECT_EQ(Host.Caption, QStringLiteral("Haus.virelto"));
    EXPECT_EQ(Host.Busy, 0);
}

TEST_F(FileCommandsWithoutWindow, ARefusedFileLeavesTheOpenProjectAndTheHostAsTheyWere)
{
    const QString good = MakeProjectFile(QStringLiteral("Haus"), {{1}});
    Commands.OpenProject(good);
    // Kept to compare the object itself: a project that was closed and loaded again from the same
    // file would not satisfy the test.
    TModelVirProject* open = calc::CurrentProject();
    ASSERT_NE(open, nullptr);

    const QString text = Temp.filePath(QStringLiteral("Projekte/Text.virelto"));
    {
        // The inner scope closes the file, so its text is written out before the open command
        // reads it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kein Projekt, nur Text");
    }
    const QString readOnly = Temp.filePath(QStringLiteral("Projekte/Schreibgeschuetzt.virelto"));
    // A copy of a project that did open, so the missing write permission is the one reason left to
    // refuse it.
    ASSERT_TRUE(QFile::copy(good, readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const struct {
        const char* what;
        QString file;
    } refused[] = {
        {"missing", Temp.filePath(QStringLiteral("Projekte/Fehlt.virelto"))},
        {"not a database", text},
        {"read-only", readOnly},
    };
    for (const auto& c : refused) {
        Host.Calls.clear();
        Dialogs.Requests.clear();

        Commands.OpenProject(c.file);

        EXPECT_EQ(calc::CurrentProject(), open) << c.what;
        EXPECT_TRUE(open->IsOpen()) << c.what;
        // Edits are committed before the file is examined, but no detach and no clearing follow: a
        // file is refused before the open project's views are touched.
        EXPECT_EQ(Host.Calls, (QStringList{QStringLiteral("pages"), QStringLiteral("commit")})) << c.what;
        EXPECT_EQ(Host.Caption, QStringLiteral("Haus.virelto")) << c.what;
        EXPECT_EQ(Dialogs.Requests.size(), 1) << c.what; // the user is told why
        EXPECT_EQ(Host.Busy, 0) << c.what;
    }
    // Write permission is given back so that the temporary folder can be removed; some platforms
    // don't delete a read-only file.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(FileCommandsWithoutWindow, ARefusedFileWithoutAnOpenProjectShowsTheStartPage)
{
    Commands.OpenProject(Temp.filePath(QStringLiteral("Projekte/Fehlt.virelto")));
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    // With no project to fall back to, the start page takes the place of the commit seen when one
    // is open.
    EXPECT_EQ(Host.Calls, (QStringList{QStringLiteral("pages"), QStringLiteral("start page")}));
}

TEST_F(FileCommandsWithoutWindow, AProjectMadeByTheStartPageIsFilledAndShown)
{
    const QString file = Temp.filePath(QStringLiteral("Projekte/Neu.virelto"));
    // Counts as a command already under way. The refusal comes before any work: no file on disk
    // and no call to the host, and the empty callback is not invoked.
    Host.Busy = 1; // while another command runs nothing is made
    EXPECT_FALSE(Commands.CreateProjectWith(file, {}));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(Host.Calls.isEmpty());
    Host.Busy = 0;

    TModelVirProject* filled = nullptr;
    // The callback receives the new project while the tree is still unbuilt, so what it adds is
    // there when the tree is made from it. It gets the same object that becomes the current
    // project.
    ASSERT_TRUE(Commands.CreateProjectWith(file, [&](TModelVirProject& project) {
        filled = &project;
        EXPECT_FALSE(Host.Calls.contains(QStringLiteral("tree"))); // filled before it is shown
    }));

    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(filled, calc::CurrentProject());
    EXPECT_EQ(Host.TreeProject, calc::CurrentProject());
    // Detaching and clearing are asked for even though no project was open before; unlike opening
    // a file, this path requests neither the pages nor the project tab.
    EXPECT_EQ(Host.Calls, (QStringList{QStringLiteral("commit"), QStringLiteral("detach"), QStringLiteral("clear tree"),
                                       QStringLiteral("tree"), QStringLiteral("work area")}));
    EXPECT_EQ(Host.Caption, QStringLiteral("Neu.virelto"));
    EXPECT_EQ(Host.Busy, 0);
}

TEST_F(FileCommandsWithoutWindow, StartPageAndBackupGoThroughTheHost)
{
    Commands.OpenProject(MakeProjectFile(QStringLiteral("Haus"), {{1}}));
    ASSERT_NE(calc::CurrentProject(), nullptr);

    Commands.Backup();
    ASSERT_EQ(Host.Status.size(), 1);
    // Only the start of the message is compared, as the text after it depends on the backup made.
    EXPECT_TRUE(Host.Status[0].startsWith(QStringLiteral("Projekt gesichert: "))) << Host.Status[0].toStdString();

    // Drops the calls recorded by opening and backup, so the list below holds those of
    // ShowStartPage alone.
    Host.Calls.clear();
    Commands.ShowStartPage();
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    // Edits are committed first, while the project they belong to is still open, and the views are
    // detached before the start page shows.
    EXPECT_EQ(Host.Calls, (QStringList{QStringLiteral("commit"), QStringLiteral("detach"), QStringLiteral("start page")}));
    EXPECT_EQ(Host.Caption, QString::fromLatin1(environment::ProductWord));
}

} // namespace

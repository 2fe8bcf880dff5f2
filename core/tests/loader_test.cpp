/*
 * Checks the progress percentages, the life cycle of a model manager and the loaders it runs. The
 * test manager creates one data access object when initialised and turns each entry of Specs into
 * a scripted loader. Managers and loaders write to a shared journal, so the tests compare the
 * order of steps as text. Specs have to be filled before the load, and the manager must be
 * initialised before it. Further tests run the loader base class and the loader list without a
 * manager.
 */
#include "StatusProvider.h"
#include "dalObject.h"
#include "modLoader.h"
#include "modManager.h"

#include "dal_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace core;

namespace {

struct TProgress
{
    QString Text;
    int Percent;
};

class TRecordingStatus : public TStatusProvider
{
public:
    void ShowProgress(const QString& text, int percent) override { Progress.push_back({text, percent}); }
    void ShowStatus(const QString& text) override { Status.push_back(text); }
    std::vector<TProgress> Progress;
    std::vector<QString> Status;
};

// What a test loader does in each step.
struct TLoaderSpec
{
    QString Caption;
    bool FailInitialize = false;
    bool ExecuteResult = true;
};

class TTestLoader : public TModelLoader
{
public:
    // The journal is borrowed and may be null only while none of the three overridden steps runs,
    // since each writes to it unchecked.
    TTestLoader(const TLoaderSpec& spec, TDalObject* dal, std::vector<QString>* journal)
        : TModelLoader(nullptr, TheProvider(), dal)
        , FSpec(spec)
        , FJournal(journal)
    {
    }
    bool Initialize() override
    {
        // Written before the possible throw, so that a failed initialisation still shows up in the
        // journal.
        FJournal->push_back("init " + FSpec.Caption);
        if (FSpec.FailInitialize)
            throw EModelLoaderException(QStringLiteral("falsches Zielmodell"));
        // The caption set here is what later appears in the progress text, such as "L1 wird
        // geladen ...", and in the timing line.
        SetCaption(FSpec.Caption);
        return true;
    }
    bool Execute() override
    {
        FJournal->push_back(QStringLiteral("execute %1 state %2").arg(FSpec.Caption).arg(GetLoaderState()));
        // What a loader records inside the load is visible to the load only.
        if (GetDAL())
            GetDAL()->GetReports()->Add("gelesen", 1, rcLoad);
        return FSpec.ExecuteResult;
    }
    bool Finish() override
    {
        FJournal->push_back("finish " + FSpec.Caption);
        return true;
    }

private:
    TLoaderSpec FSpec;
    std::vector<QString>* FJournal;
};

class TTestManager : public TModelManager
{
public:
    TTestManager()
    {
        SetShortDescription("Katalog");
        SetLongDescription("Test");
    }
    // Read when the loaders are built, so the tests fill it before they initialise the manager.
    std::vector<TLoaderSpec> Specs;
    std::vector<QString> Journal;
    int Initialized = 0;
    bool FailInitialize = false;
    bool FailFinalize = false;
    // Borrowed: the manager's DAL list owns the object. It is null until DoInitialize has
    // succeeded once.
    TDalObject* Dal = nullptr;

protected:
    void DoInitialize() override
    {
        // Throws before the counter is raised, so Initialized counts only successful runs.
        if (FailInitialize)
            throw std::runtime_error("no database");
        ++Initialized;
        // After a Finalize the manager can be initialised again. The check keeps the existing DAL
        // instead of adding a second one and moving Dal to it.
        if (GetDALs()->Count() == 0) {
            auto dal = std::make_unique<TDalObject>(TheProvider());
            Dal = dal.get();
            GetDALs()->Add(std::move(dal));
        }
    }
    void DoFinalize() override
    {
        if (FailFinalize)
            throw std::runtime_error("busy");
    }
    void InitLoaderList() override
    {
        // Dal must already be set here, because each loader takes the pointer as it is at this
        // moment.
        TModelManager::InitLoaderList();
        for (const TLoaderSpec& spec : Specs)
            GetLoaders()->Add(std::make_unique<TTestLoader>(spec, Dal, &Journal));
    }
    void AfterLoad() override
    {
        // Notes the number of reports while they still exist; after Load the tests find the DAL
        // without reports.
        Journal.push_back(QStringLiteral("after load, reports %1").arg(Dal->GetReports()->Count()));
    }
};

class TRecordingModelLogger : public TModelLogger
{
public:
    // Registers with the one shared log manager. The destructor sets null instead of restoring an
    // earlier logger, so recorders must not be nested.
    TRecordingModelLogger() { TModelLogManager::GetManagerInstance()->SetLogger(this); }
    ~TRecordingModelLogger() override { TModelLogManager::GetManagerInstance()->SetLogger(nullptr); }
    void Log(const QString& text, int kind, std::uint8_t, int, int) override { Lines.push_back({text, kind}); }
    struct TLine
    {
        QString Text;
        int Kind;
    };
    std::vector<TLine> Lines;
};

// A command whose outcome the test decides.
class TScriptedCommand : public TCommand
{
public:
    TScriptedCommand(const QString& error, int* runs)
        : FFailure(error)
        , FRuns(runs)
    {
    }
    void Execute() override
    {
        // Counted whether or not the command is going to fail, which lets the test see that a
        // failure does not stop the commands after it.
        ++*FRuns;
        SetError(FFailure);
    }

private:
    QString FFailure;
    int* FRuns;
};

} // namespace

// Outside the anonymous namespace: messages name it.
class TPlainLoader : public TModelLoader
{
public:
    using TModelLoader::TModelLoader;
    bool Initialize() override { return true; }
};

TEST(StatusProviderTest, CalcPercentTruncates)
{
    struct TCase
    {
        int Index, Count, Expected;
    };
    // Fractions are cut off, not rounded: 7 of 26 is 26.9 and gives 26, 2 of 3 is 66.7 and gives
    // 66. A count of 0 gives 0 without dividing. An index above the count gives the count itself,
    // so 5 of 3 answers 3.
    const TCase cases[] = {{1, 26, 3}, {7, 26, 26}, {26, 26, 100}, {1, 3, 33}, {2, 3, 66}, {5, 3, 3}, {1, 0, 0}};
    for (const TCase& c : cases)
        EXPECT_EQ(TStatusProvider::CalcPercent(c.Index, c.Count), c.Expected) << c.Index << "/" << c.Count;
}

TEST(ModelManagerTest, LoadBeforeInitializeRaises)
{
    TTestManager manager;
    try {
        manager.Load();
        FAIL() << "no exception";
    } catch (const EModelManagerInitializeException& e) {
        EXPECT_STREQ(e.what(), "TModelManager.IsInitialized = false");
    }
}

TEST(ModelManagerTest, TwentySixLoadersReportTruncatedPercentages)
{
    TTestManager manager;
    TRecordingStatus status;
    TRecordingModelLogger modelLog;
    manager.SetStatusProvider(&status);
    for (int i = 1; i <= 26; ++i)
        manager.Specs.push_back({QStringLiteral("L%1").arg(i)});
    // Passed on to every loader, which is why the journal shows state 2. A manager left at its
    // default passes 1, as the next test shows.
    manager.SetLoaderState(mltSmartLoaded);
    manager.Initialize();
    EXPECT_TRUE(manager.Load());

    ASSERT_EQ(status.Progress.size(), 26u);
    std::vector<int> percents;
    for (const TProgress& p : status.Progress)
        percents.push_back(p.Percent);
    // The steps are uneven because of the truncation: 100/26 is 3.8 and gives 3, 200/26 is 7.7 and
    // gives 7. Loader 25 reaches 96.2, giving 96.
    EXPECT_EQ(std::vector<int>(percents.begin(), percents.begin() + 7), (std::vector<int>{3, 7, 11, 15, 19, 23, 26}));
    EXPECT_EQ(percents[24], 96);
    EXPECT_EQ(percents[25], 100);
    EXPECT_EQ(status.Progress[0].Text, "L1 wird geladen ...");
    EXPECT_EQ(status.Status, std::vector<QString>{"Katalog / Test wird inisialisiert ..."});

    // Registered order; each loader initialised, run with the manager's state and finished.
    EXPECT_EQ(manager.Journal[0], "init L1");
    EXPECT_EQ(manager.Journal[1], "execute L1 state 2");
    EXPECT_EQ(manager.Journal[2], "finish L1");
    // Each of the 26 loaders adds one report. They are still there in AfterLoad and gone once Load
    // returns.
    EXPECT_EQ(manager.Journal.back(), "after load, reports 26");
    EXPECT_EQ(manager.GetLoaders()->Count(), 0);
    EXPECT_FALSE(manager.Dal->HasReports());

    int timings = 0;
    // Other lines may be logged as well, so only debug lines with the loader's caption and a time
    // are counted, one per loader.
    for (const auto& line : modelLog.Lines)
        if (line.Text.startsWith("Lader(L") && line.Text.contains("(Zeit in [ms] = ") && line.Kind == mlkDebug)
            ++timings;
    EXPECT_EQ(timings, 26);
}

TEST(ModelManagerTest, FailingLoaderMakesLoadFalse)
{
    struct TCase
    {
        const char* Name;
        std::vector<TLoaderSpec> Specs;
        bool Expected;
        std::vector<QString> Journal;
    };
    // The two failures differ in reach. An exception in B's Initialize ends the load: C never
    // starts and AfterLoad is not called. A false from A's Execute only spoils the result: A is
    // still finished, B runs, and AfterLoad sees two reports.
    const TCase cases[] = {
        {"no loaders", {}, true, {"after load, reports 0"}},
        {"initialise raises",
         {{"A"}, {"B", true}, {"C"}},
         false,
         {"init A", "execute A state 1", "finish A", "init B"}},
        {"execute answers false",
         {{"A", false, false}, {"B"}},
         false,
         {"init A", "execute A state 1", "finish A", "init B", "execute B state 1", "finish B", "after load, reports 2"}},
    };
    for (const TCase& c : cases) {
        TTestManager manager;
        manager.Specs = c.Specs;
        manager.Initialize();
        // The exception of a loader does not leave Load; the caller only gets false.
        EXPECT_EQ(manager.Load(), c.Expected) << c.Name;
        EXPECT_EQ(manager.Journal, c.Journal) << c.Name;
        // Loaders and reports are cleared after a failed load as well, so nothing is carried into
        // the next one.
        EXPECT_EQ(manager.GetLoaders()->Count(), 0) << c.Name;
        EXPECT_FALSE(manager.Dal->HasReports()) << c.Name;
    }
}

TEST(ModelManagerTest, InitializeAndFinalizeRunOnce)
{
    TTestManager manager;
    manager.Initialize();
    // The second call does nothing. Only after a Finalize does Initialize run again, which raises
    // the counter to 2 below.
    manager.Initialize();
    EXPECT_EQ(manager.Initialized, 1);
    EXPECT_TRUE(manager.GetIsInitialized());
    manager.Finalize();
    EXPECT_FALSE(manager.GetIsInitialized());
    EXPECT_TRUE(manager.GetIsFinalized());
    manager.Finalize();
    manager.Initialize();
    EXPECT_EQ(manager.Initialized, 2);
    EXPECT_FALSE(manager.GetIsFinalized());

    manager.FailFinalize = true;
    try {
        // The text of the inner error, "busy", is replaced by a fixed message, and the manager
        // stays initialised.
        manager.Finalize();
        FAIL() << "no exception";
    } catch (const EModelManagerFinalizeException& e) {
        EXPECT_STREQ(e.what(), "Finalize failed!");
    }
    EXPECT_TRUE(manager.GetIsInitialized());

    // A new manager is needed, since the first one is still initialised. After the failure it
    // counts as neither initialised nor finalised.
    TTestManager failing;
    failing.FailInitialize = true;
    try {
        failing.Initialize();
        FAIL() << "no exception";
    } catch (const EModelManagerInitializeException& e) {
        EXPECT_STREQ(e.what(), "Initialize failed!");
    }
    EXPECT_FALSE(failing.GetIsInitialized());
    EXPECT_FALSE(failing.GetIsFinalized());
}

TEST(ModelLoaderTest, BaseExecuteRunsCommandsAndRecordsFailures)
{
    TDalObject dal(TheProvider());
    struct TCase
    {
        const char* Name;
        bool RunCommands;
        std::vector<QString> Errors; // "" succeeds
        bool Expected;
        int Reports;
    };
    // The result is true only if commands are switched on, at least one exists and all succeed.
    // The fourth case makes sure that a successful last command does not hide an earlier failure.
    const TCase cases[] = {
        {"switched off", false, {"", ""}, false, 0},
        {"no commands", true, {}, false, 0},
        {"all succeed", true, {"", ""}, true, 0},
        {"first fails, last succeeds", true, {"Tabelle fehlt", ""}, false, 1},
        {"last fails", true, {"", "Tabelle fehlt"}, false, 1},
    };
    for (const TCase& c : cases) {
        // The DAL is shared by all cases, so reports of the previous case must go before they are
        // counted.
        dal.ClearReports();
        TTestLoader loader({"X"}, &dal, nullptr);
        int runs = 0;
        for (const QString& error : c.Errors)
            loader.GetCommands()->Add(new TScriptedCommand(error, &runs));
        loader.SetRunCommands(c.RunCommands);
        // The qualified name bypasses the override in TTestLoader and runs the base version. That
        // is also why the null journal is never touched.
        EXPECT_EQ(loader.TModelLoader::Execute(), c.Expected) << c.Name;
        EXPECT_EQ(runs, c.RunCommands ? static_cast<int>(c.Errors.size()) : 0) << c.Name;
        ASSERT_EQ(dal.GetReports()->Count(), c.Reports) << c.Name;
        if (c.Reports) {
            EXPECT_EQ(dal.GetReports()->GetItem(0)->GetCode(), rcLoad);
            EXPECT_EQ(dal.GetReports()->GetItem(0)->GetText(), "Tabelle fehlt");
        }
    }
}

TEST(ModelLoaderTest, ConstructionAndRegistration)
{
    TDalObject dal(TheProvider());
    TModelCore model;
    TPlainLoader loader(&model, TheProvider(), &dal);
    EXPECT_EQ(loader.GetLoaderState(), mltFullyLoaded);
    // Off by default, so the base Execute runs no commands until SetRunCommands(true) is called.
    EXPECT_FALSE(loader.GetRunCommands());
    EXPECT_EQ(loader.GetModel(), &model);
    EXPECT_EQ(loader.GetDAL(), &dal);
    EXPECT_TRUE(loader.Finish());

    try {
        loader.RegisterManager(nullptr);
        FAIL() << "no exception";
    } catch (const EModelNullReferenceException& e) {
        EXPECT_EQ(ExceptionMessage(e), "TPlainLoader.RegisterManager(MM = nil)");
    }

    TDalCoreList dals;
    class TPlainDomainLoader : public TModelDomainLoader
    {
    public:
        using TModelDomainLoader::TModelDomainLoader;
        bool Initialize() override { return true; }
    } domainLoader(nullptr, TheProvider(), &dals);
    EXPECT_EQ(domainLoader.GetModel(), nullptr);
    // A domain loader is given a whole list of DALs, so the single DAL stays null.
    EXPECT_EQ(domainLoader.GetDAL(), nullptr);
    EXPECT_EQ(domainLoader.GetDALList(), &dals);
}

TEST(ModelLoaderTest, LoaderListIteratorIsKeptAndNotReset)
{
    TModelLoaderList list;
    std::vector<QString> journal;
    // The DAL may be null here, because these loaders are only listed and never executed.
    list.Add(std::make_unique<TTestLoader>(TLoaderSpec{"A"}, nullptr, &journal));
    list.Add(std::make_unique<TTestLoader>(TLoaderSpec{"B"}, nullptr, &journal));
    TModelLoaderIterator* it = list.GetIterator();
    EXPECT_EQ(it->Current(), nullptr);
    ASSERT_TRUE(it->Next());
    // Asking again answers the same iterator at its current position, here the first loader. A
    // caller expecting a fresh walk would miss that one.
    EXPECT_EQ(list.GetIterator(), it);
    EXPECT_EQ(it->Current(), list.Items(0));
    ASSERT_TRUE(it->Next());
    EXPECT_FALSE(it->Next());
    EXPECT_EQ(list.Items(2), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

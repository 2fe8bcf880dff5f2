// The application base: switches, the company/software check, the folder and file registry, the
// application object and the catalogue step of the application data.

#include "CatalogCache.h"
#include "Exception_Logger.h"
#include "FileUtils.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "modApplicationBase.h"
#include "modModuleManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace core;

namespace {

const QString Exe = QStringLiteral("/opt/Virelto/bin/Virelto");

// Empties the three registration hooks, so Initialize leaves just the base entries. The exact
// counts below (eight folders, one file) depend on this.
class TTestBase : public TApplicationBase {
public:
    void RegisterPaths() override {}
    void RegisterDefaultFiles() override {}
    void ReadPathOverrides() override {}
};

// Collects log lines for as long as the object lives. The callback holds this, so the destructor
// must detach it before Lines goes away.
class TLogLines {
public:
    TLogLines()
    {
        environment::Log().SetOnLog([this](const QString& line, int) { Lines << line; });
    }
    ~TLogLines() { environment::Log().SetOnLog(nullptr); }
    QStringList Lines;
};

// The folders, command line, catalogue factory, log level and exception state are process-wide.
// Each test therefore starts from set values and puts them back at the end.
class AppBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh structure drops folders worked out by an earlier test; the two words then pass
        // the company/software check.
        ApplicationFolders() = TApplicationFolders();
        ApplicationFolders().CompanyWord = QStringLiteral("Tervona Wexlar");
        ApplicationFolders().SoftwareWord = QStringLiteral("Virelto");
        SetCommandLineOverride({Exe});
    }
    void TearDown() override
    {
        // The qualified name bypasses virtual dispatch. This also runs after a test in which
        // Initialize threw.
        Base.TApplicationBase::Finalize();
        SetCommandLineOverride({});
        // Factories set by the tests capture local variables by reference, so none may stay
        // installed once the test body has ended.
        SetCatalogCacheFactory(nullptr);
        environment::Log().SetLogLevel(4);
        environment::TExpHnd::ResetState();
    }
    TTestBase Base;
};

TEST(AppBaseSwitches, LevelSwitchesAreExactAndNeedAValue)
{
    // 4 is the result whenever no usable number follows the exact lower-case switch: a text value,
    // a missing value, upper case or no switch at all.
    const struct {
        QStringList Args;
        int Level;
    } cases[] = {
        {{Exe, QStringLiteral("-loglevel"), QStringLiteral("7")}, 7},
        {{Exe, QStringLiteral("-loglevel"), QStringLiteral("x")}, 4},
        {{Exe, QStringLiteral("-loglevel")}, 4},
        {{Exe, QStringLiteral("-LOGLEVEL"), QStringLiteral("7")}, 4},
        {{Exe}, 4},
        // The first switch that has a value counts.
        {{Exe, QStringLiteral("-loglevel"), QStringLiteral("2"), QStringLiteral("-loglevel"), QStringLiteral("9")}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TApplicationBase::ReadLogLevelSwitch(c.Args), c.Level) << c.Args.join(u' ').toStdString();
        // The same rows serve the second switch by renaming it: "-loglevel 7" becomes "-explevel
        // 7" and must again give 7. The replacement is case-sensitive, so the upper-case row needs
        // its own call.
        QStringList exp = c.Args;
        exp.replaceInStrings(QStringLiteral("-loglevel"), QStringLiteral("-explevel"));
        exp.replaceInStrings(QStringLiteral("-LOGLEVEL"), QStringLiteral("-EXPLEVEL"));
        EXPECT_EQ(TApplicationBase::ReadExpLevelSwitch(exp), c.Level) << exp.join(u' ').toStdString();
    }
    EXPECT_TRUE(TApplicationBase::HasSvnPathStructureSwitch({Exe, QStringLiteral("-svn_path_structure")}));
    EXPECT_FALSE(TApplicationBase::HasSvnPathStructureSwitch({Exe, QStringLiteral("-BaseDir")}));
}

TEST_F(AppBaseTest, BlankCompanyOrSoftwareWordStopsTheStart)
{
    // One word is blank and the other valid in each row, so either one alone must stop the start.
    // Spaces count as blank.
    const struct {
        const char* Company;
        const char* Software;
    } cases[] = {{"", "Virelto"}, {"   ", "Virelto"}, {"Tervona Wexlar", ""}, {"Tervona Wexlar", " "}};
    for (const auto& c : cases) {
        ApplicationFolders().CompanyWord = QString::fromLatin1(c.Company);
        ApplicationFolders().SoftwareWord = QString::fromLatin1(c.Software);
        try {
            Base.Initialize();
            // Not fatal, so the remaining rows are still tried.
            ADD_FAILURE() << "no exception for '" << c.Company << "', '" << c.Software << "'";
        } catch (const EafxBaseInitializeException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalidate Company or Software"));
        }
        // Nothing after the check ran.
        EXPECT_EQ(TApplicationBase::Application(), nullptr);
    }
}

TEST_F(AppBaseTest, InitializeSetsLevelsVersionAndBaseRegistry)
{
    // The two levels are treated differently: log level 6 arrives unchanged, while exception level
    // 9 ends up as 7.
    SetCommandLineOverride({Exe, QStringLiteral("-loglevel"), QStringLiteral("6"), QStringLiteral("-explevel"),
                            QStringLiteral("9")});
    // Must exist before Initialize, which writes the version line checked below.
    TLogLines log;
    Base.Initialize();
    EXPECT_EQ(environment::Log().LogLevel(), 6);
    EXPECT_EQ(environment::TExpHnd::GetLevel(), 7);

    TModelApplicationProperty* properties = TApplicationBase::Application()->GetProperties();
    EXPECT_EQ(properties->GetVersion(), environment::CompiledVersionText());
    EXPECT_TRUE(environment::CompiledVersionText().startsWith(properties->GetVersionShort() + u'.'));
    EXPECT_EQ(log.Lines.filter(QStringLiteral("Module-Version: ") + properties->GetVersion()).size(), 1);

    // The eight base folders in their order, each ending with exactly one "/".
    const TGuid order[] = {BaseGuids::CompanyCommonFiles, BaseGuids::CompanyCommonData, BaseGuids::CommonFiles,
                           BaseGuids::CommonDocuments,    BaseGuids::Windows,           BaseGuids::System,
                           BaseGuids::ProgramFiles,       BaseGuids::ExeFolder};
    TModelPathList* paths = TApplicationBase::Paths();
    // Fatal on purpose, because the loop reads the items by index up to 7.
    ASSERT_EQ(paths->Count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(paths->GetItem(i)->GetUUID(), order[i]) << i;
        // Looking up by GUID as well shows that each entry can be found; a missing one would
        // throw.
        const QString path = paths->FindByGUID(order[i])->GetPath();
        EXPECT_FALSE(path.endsWith(QStringLiteral("//"))) << path.toStdString();
        // A folder the system does not provide may be registered as an empty path, which gets no
        // "/".
        if (!path.isEmpty()) {
            EXPECT_TRUE(path.endsWith(u'/')) << path.toStdString();
        }
    }
    // Linux has no all-users documents folder: the fallback is registered.
    EXPECT_EQ(paths->FindByGUID(BaseGuids::CommonDocuments)->GetPath(), CommonDocumentsFallback());
    EXPECT_NE(paths->FindByGUID(BaseGuids::ProgramFiles)->GetPath(), paths->FindByGUID(BaseGuids::System)->GetPath());
    EXPECT_TRUE(paths->FindByGUID(BaseGuids::CompanyCommonData)->GetPath().endsWith(QStringLiteral("/Tervona Wexlar/")));

    // The endings differ: the two program folders carry no final "/", the logging folder does.
    // Code that appends a file name has to know which kind it holds.
    const TApplicationFolders& f = ApplicationFolders();
    EXPECT_TRUE(f.PersonalProgramDir.endsWith(QStringLiteral("/Tervona Wexlar/Virelto")));
    EXPECT_TRUE(f.TempProgramDir.endsWith(QStringLiteral("/Tervona Wexlar/Virelto")));
    EXPECT_TRUE(f.LoggingDir.endsWith(QStringLiteral("/Tervona Wexlar/")));

    // The base file is registered even though its name is empty, so finding the entry does not
    // mean that a name is set.
    ASSERT_EQ(TApplicationBase::Files()->Count(), 1);
    EXPECT_EQ(TApplicationBase::Files()->FindByGUID(BaseGuids::BaseFile)->GetFileName(), QString());
}

TEST(AppBaseRegistry, FoldersAndFilesByGuid)
{
    // The constructor completes the path: "/x" gets its "/", "/x/" gets no second one and an empty
    // path stays empty. SetPath below does not do this.
    const struct {
        const char* Create;
        const char* Stored;
    } created[] = {{"/x", "/x/"}, {"/x/", "/x/"}, {"", ""}};
    for (const auto& c : created)
        EXPECT_EQ(TModelPath(QString::fromLatin1(c.Create), TGuid::NewGuid()).GetPath(), QString::fromLatin1(c.Stored));

    TModelPath path(QStringLiteral("/x"), TGuid::NewGuid());
    path.SetPath(QStringLiteral("/y"));
    EXPECT_EQ(path.GetPath(), QStringLiteral("/y")); // no "/" added
    path.SetPath(QString());
    EXPECT_EQ(path.GetPath(), QStringLiteral("/y")); // an empty value changes nothing

    const TGuid known = TGuid::NewGuid();
    TModelPathList paths;
    // Duplicate GUIDs are accepted and both entries stay, but a lookup returns the one added
    // first. A later Add therefore cannot replace a folder.
    paths.Add(std::make_unique<TModelPath>(QStringLiteral("/first"), known));
    paths.Add(std::make_unique<TModelPath>(QStringLiteral("/second"), known));
    EXPECT_EQ(paths.Count(), 2);
    EXPECT_EQ(paths.FindByGUID(known)->GetPath(), QStringLiteral("/first/"));
    // An unknown folder throws, whereas an unknown file below gives nullptr. Callers of the file
    // list must test the result.
    try {
        paths.FindByGUID(TGuid::NewGuid());
        ADD_FAILURE() << "an unregistered folder was found";
    } catch (const EModelPathExceptionPathNotFound& e) {
        EXPECT_STREQ(e.what(), "Pfad nicht gesetzt!");
    }

    TModelFileList files;
    files.Add(std::make_unique<TModelFile>(QStringLiteral("/a.mdb"), known));
    EXPECT_EQ(files.FindByGUID(known)->GetFileName(), QStringLiteral("/a.mdb"));
    EXPECT_EQ(files.FindByGUID(TGuid::NewGuid()), nullptr);
}

TEST(AppBaseApplication, ReferenceCountKeepsTheOneInstance)
{
    TModelApplication* first = TModelApplication::Acquire();
    // The added path marks the instance: if Release had rebuilt the object, the count below would
    // be 0 instead of 1.
    first->GetProperties()->GetPaths()->Add(std::make_unique<TModelPath>(QStringLiteral("/p"), TGuid::NewGuid()));
    EXPECT_EQ(TModelApplication::Acquire(), first);
    // Two Acquire calls need two Release calls; after this one a reference is left.
    TModelApplication::Release();
    ASSERT_EQ(TModelApplication::Instance(), first);
    EXPECT_EQ(first->GetProperties()->GetPaths()->Count(), 1);
    TModelApplication::Release();
    // The last reference is gone, so first must not be used from here on.
    EXPECT_EQ(TModelApplication::Instance(), nullptr);
    TModelApplication::Release(); // nothing left: no effect
    EXPECT_EQ(TModelApplication::ReferenceCount(), 0);

    TModelApplicationProperty properties;
    properties.SetVersion(QStringLiteral("1.2.3.4"));
    // An empty version is ignored, so the earlier value stays.
    properties.SetVersion(QString());
    EXPECT_EQ(properties.GetVersion(), QStringLiteral("1.2.3.4"));
}

// Fails in the load but not in Initialize, so the cache can be created and the error comes up in
// LoadCatalog.
class TFailingCatalog : public ICatalogCache {
public:
    void Initialize() override {}
    void LoadHeatPumps(const QString&) override { throw std::runtime_error("Katalog defekt"); }
    int Count() const override { return 0; }
};

// Reports the file name through a pointer, because the factory gives the cache away and the test
// keeps no access to its type.
class TRecordingCatalog : public ICatalogCache {
public:
    explicit TRecordingCatalog(QString* loaded) : Loaded(loaded) {}
    void Initialize() override {}
    void LoadHeatPumps(const QString& fileName) override { *Loaded = fileName; }
    int Count() const override { return 1; }
    QString* Loaded;
};

TEST_F(AppBaseTest, CatalogueStepLoadsTheRegisteredFileAndReportsFailures)
{
    Base.Initialize();
    // Added after Initialize, which sets up the registry; TTestBase registers no default files of
    // its own.
    TApplicationBase::Files()->Add(std::make_unique<TModelFile>(QStringLiteral("/k/PART22.mdb"), BaseGuids::HeatPumpCatalogFile));

    // No catalogue subsystem: an empty cache and a log line.
    {
        TLogLines log;
        TAppData::Initialize();
        // GetCatalog gives an object even without a factory, so its users see a count of 0 rather
        // than nullptr.
        ASSERT_TRUE(TAppData::BaseServices()->GetCatalog());
        EXPECT_EQ(TAppData::BaseServices()->GetCatalog()->Count(), 0);
        EXPECT_EQ(log.Lines.filter(QStringLiteral("kein Wärmepumpenkatalog geladen (/k/PART22.mdb)")).size(), 1);
        EXPECT_TRUE(GetModelModuleManager());
    }
    // An installed cache gets the registered catalogue file.
    QString loaded;
    SetCatalogCacheFactory([&loaded] { return std::make_unique<TRecordingCatalog>(&loaded); });
    // The factory is used while the application data is initialized, so a newly set one needs
    // another Initialize call.
    TAppData::Initialize();
    EXPECT_TRUE(loaded.isEmpty()); // read once the window is on the screen
    TAppData::BaseServices()->LoadCatalog();
    EXPECT_EQ(loaded, QStringLiteral("/k/PART22.mdb"));

    // A failing load is shown and the start goes on.
    environment::TRecordingMessageDialogs dialogs;
    SetCatalogCacheFactory([] { return std::make_unique<TFailingCatalog>(); });
    EXPECT_NO_THROW(TAppData::Initialize());
    EXPECT_NO_THROW(TAppData::BaseServices()->LoadCatalog());
    ASSERT_EQ(dialogs.Requests.size(), 1);
    // The text joins the step that failed and the exception's own message on a second line.
    EXPECT_EQ(dialogs.Requests.first().Msg, QStringLiteral("Fehler bei: Katalogdaten werden geladen ...\nKatalog defekt"));
    // The cache object stays available although its load failed.
    EXPECT_TRUE(TAppData::BaseServices()->GetCatalog());
    TAppData::BaseServices()->LoadCatalog();
    EXPECT_EQ(dialogs.Requests.size(), 1); // the failure is shown once
}

TEST_F(AppBaseTest, CatalogueIsLoadedOnTheFirstUseBeforeTheWindowLoadsIt)
{
    Base.Initialize();
    TApplicationBase::Files()->Add(std::make_unique<TModelFile>(QStringLiteral("/k/PART22.mdb"), BaseGuids::HeatPumpCatalogFile));
    QString loaded;
    // Counts factory calls: Initialize makes the cache once but does not load it yet.
    int made = 0;
    SetCatalogCacheFactory([&loaded, &made] {
        ++made;
        return std::make_unique<TRecordingCatalog>(&loaded);
    });
    TAppData::Initialize();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(loaded.isEmpty());
    // Asking for the catalogue triggers the load, so code that runs before the window's call still
    // finds the data.
    ICatalogCache* cache = TAppData::BaseServices()->GetCatalog();
    ASSERT_TRUE(cache);
    EXPECT_EQ(loaded, QStringLiteral("/k/PART22.mdb"));
    // Emptied so that a second load would show up as a file name.
    loaded.clear();
    TAppData::BaseServices()->LoadCatalog(); // the window's later call reads nothing again
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(TAppData::BaseServices()->GetCatalog(), cache);
}

} // namespace

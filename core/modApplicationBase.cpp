/*
 * Starts and stops the program's shared state, which sits in one BaseState record.
 * TApplicationBase::Initialize sets the log levels from the command line, acquires the application
 * object and fills the folder record and the path list; Finalize gives the application object
 * back. TAppData::Initialize creates the base services, whose catalogue is prepared at once but
 * read on the first LoadCatalog or GetCatalog. Paths and Files throw until
 * TApplicationBase::Initialize has acquired the application object.
 */
#include "modApplicationBase.h"

#include "ControlCenter.h"
#include "Exception_Logger.h"
#include "FileUtils.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "modModuleManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace core {

using environment::WithSlash;

namespace {

// The two unique_ptr members own their objects. The plain pointers do not: Application is held
// through Acquire and Release, while Dals and PlantDomain are just stored by SetDomain.
struct TBaseState {
    TModelApplication* Application = nullptr;
    std::unique_ptr<TModelAppDomain> Domain;
    std::unique_ptr<TmainBuServ> BaseServices;
    TDalCoreList* Dals = nullptr;
    TModelDomain* PlantDomain = nullptr;
};

TBaseState& BaseState()
{
    // Created on first use, so it is ready even if a static object of another source file asks for
    // it early.
    static TBaseState state;
    return state;
}

// The level is the argument after the name, and the first occurrence decides. "-loglevel 2" gives
// 2; "-loglevel high" gives 4, even if a correct pair follows later.
int ReadLevelSwitch(const QStringList& arguments, QLatin1String name)
{
    // The loop stops before the last argument, since a switch there has no value behind it. For an
    // empty list last is -1 and the loop does not run.
    const int last = static_cast<int>(arguments.size()) - 1;
    for (int i = 0; i < last; ++i) {
        if (arguments[i] != name)
            continue;
        bool ok = false;
        const int level = arguments[i + 1].toInt(&ok);
        return ok ? level : 4;
    }
    return 4;
}

QString RunningExecutable()
{
    // applicationFilePath needs a QCoreApplication. Before one exists, the path comes from
    // /proc/self/exe, which Linux links to the running program.
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

// The text is stored as UTF-8, so what() must be decoded with QString::fromUtf8, as LoadCatalog
// does.
EafxBaseException::EafxBaseException(const QString& message) : std::runtime_error(message.toStdString())
{
}

QString CommonDocumentsFallback()
{
    // No all-users documents folder exists on Linux: a "Documents" folder beside the shared data.
    QString shared = environment::GetSpecialFolderPath(environment::CSIDL_COMMON_APPDATA);
    if (shared.isEmpty())
        shared = QStringLiteral("/usr/local/share");
    return WithSlash(shared) + QStringLiteral("Documents/");
}

void TApplicationBase::CheckCompanyAndSoftware()
{
    const TApplicationFolders& f = ApplicationFolders();
    // Initialize builds folder names from both words, so they must be set before it is called; a
    // word of spaces counts as missing.
    if (f.CompanyWord.trimmed().isEmpty() || f.SoftwareWord.trimmed().isEmpty())
        throw EafxBaseInitializeException(QStringLiteral("Invalidate Company or Software"));
}

int TApplicationBase::ReadExpLevelSwitch(const QStringList& arguments)
{
    return ReadLevelSwitch(arguments, QLatin1String("-explevel"));
}

int TApplicationBase::ReadLogLevelSwitch(const QStringList& arguments)
{
    return ReadLevelSwitch(arguments, QLatin1String("-loglevel"));
}

bool TApplicationBase::HasSvnPathStructureSwitch(const QStringList& arguments)
{
    // Matches the whole argument, case included, at any position.
    return arguments.contains(QStringLiteral("-svn_path_structure"));
}

void TApplicationBase::Initialize()
{
    using namespace environment;
    // Runs first, so a throw leaves the logging setup, the application object and the path list
    // untouched.
    CheckCompanyAndSoftware();
    const QStringList arguments = CommandLine();

    TExpHnd::SetLevel(ReadExpLevelSwitch(arguments));
    TExpHnd::Install(&Log());
    Log().SetLogLevel(ReadLogLevelSwitch(arguments));
    TExpHnd::RefreshCrashInfo();

    TBaseState& state = BaseState();
    // A repeated Initialize takes no second reference, which keeps the count in step with the
    // single Release in Finalize.
    if (!state.Application)
        state.Application = TModelApplication::Acquire();
    TModelApplicationProperty* properties = state.Application->GetProperties();

    const QString exe = RunningExecutable();
    tFileInfo info;
    if (GetFileInfo(exe, info)) {
        properties->SetVersionShort(QStringLiteral("%1.%2.%3").arg(info.Major).arg(info.Minor).arg(info.Release));
        properties->SetVersion(
            QStringLiteral("%1.%2.%3.%4").arg(info.Major).arg(info.Minor).arg(info.Release).arg(info.Build));
        properties->SetFileDate(info.FileDate);
        Log().Write(1, lkInfo, QStringLiteral("Module-Version: ") + properties->GetVersion(), -1, QString());
    }

    TApplicationFolders& f = ApplicationFolders();
    // Company word A and software word B give "A/" here and "A/B" in words further down.
    const QString company = f.CompanyWord + u'/';
    const QString commonFiles = WithSlash(GetShellFolder(CSIDL_PROGRAM_FILES_COMMON));
    const QString commonData = WithSlash(GetShellFolder(CSIDL_COMMON_APPDATA));
    f.CompanyCommonFilesDir = JoinPath(commonFiles, company);
    f.CompanyCommonDataDir = JoinPath(commonData, company);
    f.CommonFilesDir = commonFiles;
    f.CommonDocumentsDir = WithSlash(GetShellFolder(CSIDL_COMMON_DOCUMENTS));
    // The test sees the result of WithSlash, so it relies on that helper leaving an empty path
    // empty.
    if (f.CommonDocumentsDir.isEmpty())
        f.CommonDocumentsDir = CommonDocumentsFallback();
    f.WindowsDir = WithSlash(GetShellFolder(CSIDL_WINDOWS));
    f.SystemDir = WithSlash(GetShellFolder(CSIDL_SYSTEM));
    f.ProgramFilesDir = WithSlash(GetShellFolder(CSIDL_PROGRAM_FILES));
    f.ExeDir = WithSlash(QFileInfo(exe).absolutePath());

    TModelPathList* paths = properties->GetPaths();
    // Pairs each folder with the GUID its path is added under. The entries point into f, so the
    // loop must come after the assignments above.
    const struct {
        const QString* Folder;
        TGuid Guid;
    } baseFolders[] = {
        {&f.CompanyCommonFilesDir, BaseGuids::CompanyCommonFiles}, {&f.CompanyCommonDataDir, BaseGuids::CompanyCommonData},
        {&f.CommonFilesDir, BaseGuids::CommonFiles},               {&f.CommonDocumentsDir, BaseGuids::CommonDocuments},
        {&f.WindowsDir, BaseGuids::Windows},                       {&f.SystemDir, BaseGuids::System},
        {&f.ProgramFilesDir, BaseGuids::ProgramFiles},             {&f.ExeDir, BaseGuids::ExeFolder},
    };
    for (const auto& folder : baseFolders)
        paths->Add(std::make_unique<TModelPath>(*folder.Folder, folder.Guid));

    // The program folders built from here on go into the folder record alone, not into the path
    // list.
    const QString words = company + f.SoftwareWord;
    const QString temp = WithSlash(QDir::tempPath());
    f.PersonalProgramDir = JoinPath(WithSlash(GetShellFolder(CSIDL_PERSONAL)), words);
    f.AppDataProgramDir = JoinPath(WithSlash(GetShellFolder(CSIDL_APPDATA)), words);
    f.CommonProgramDir = JoinPath(commonData, words);
    f.TempProgramDir = JoinPath(temp, words);
    // Ends at the company level, so programs with the same company word share this folder.
    f.LoggingDir = JoinPath(temp, company);

    properties->GetFiles()->Add(std::make_unique<TModelFile>(QString(), BaseGuids::BaseFile));
}

void TApplicationBase::FreeModuleManager()
{
    FreeModelModuleManager();
}

void TApplicationBase::Finalize()
{
    FreeModuleManager();
    // Pending events run while the application object still exists, so their handlers can still
    // use Paths and Files.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    TBaseState& state = BaseState();
    if (state.Application && TModelApplication::ReferenceCount() > 0) {
        TModelApplication::Release();
        // Cleared so that Paths and Files throw from now on, even if another reference keeps the
        // instance alive, and so that a later Initialize acquires again.
        state.Application = nullptr;
    }
    FreeControlCenter();
}

TModelApplication* TApplicationBase::Application()
{
    return BaseState().Application;
}

TModelPathList* TApplicationBase::Paths()
{
    if (!Application())
        throw EafxBaseException(QStringLiteral("Application not initialized"));
    return Application()->GetProperties()->GetPaths();
}

TModelFileList* TApplicationBase::Files()
{
    if (!Application())
        throw EafxBaseException(QStringLiteral("Application not initialized"));
    return Application()->GetProperties()->GetFiles();
}

namespace {
const char16_t CatalogStepText[] = u"Katalogdaten werden geladen ...";
}

// An exception ends here in a message box and does not reach the caller, so the start continues
// without a prepared catalogue.
void TmainBuServ::PrepareCatalog()
{
    try {
        GetModelModuleManager();
        FCatalog = CreateCatalogCache();
        FCatalog->Initialize();
    } catch (const std::exception&) {
        FLoadDone = true; // the step failed and said so; no second box for the load
        environment::ShowErrorBox(QStringLiteral("Fehler bei: ") + QString::fromUtf16(CatalogStepText));
    }
}

void TmainBuServ::LoadCatalog()
{
    if (FLoadDone)
        return;
    // Set before the attempt, so a failed load is not repeated. GetCatalog comes through here on
    // each call and would otherwise show the box every time.
    FLoadDone = true;
    try {
        QString fileName;
        // Files would throw without an application object. In that case, or when no entry has this
        // GUID, LoadHeatPumps gets an empty file name.
        if (TApplicationBase::Application())
            if (TModelFile* file = TApplicationBase::Files()->FindByGUID(BaseGuids::HeatPumpCatalogFile))
                fileName = file->GetFileName();
        if (FCatalog)
            FCatalog->LoadHeatPumps(fileName);
    } catch (const std::exception& e) {
        // The cause in words: a missing, foreign or empty catalogue is not the user's installation
        // problem to guess.
        environment::ShowErrorBox(QStringLiteral("Fehler bei: ") + QString::fromUtf16(CatalogStepText)
                                  + QStringLiteral("\n") + QString::fromUtf8(e.what()));
    }
}

ICatalogCache* TmainBuServ::GetCatalog()
{
    // The first call may therefore take as long as the load and show its error box. The returned
    // pointer stays owned by this object and is null if no catalogue was created.
    LoadCatalog();
    return FCatalog.get();
}

void TAppData::Initialize()
{
    TBaseState& state = BaseState();
    state.Domain = std::make_unique<TModelAppDomain>();
    state.Domain->Initialize();
    // Stored before PrepareCatalog runs, so BaseServices() already finds the object during that
    // step.
    state.BaseServices = std::make_unique<TmainBuServ>();
    // Reading the heat pumps waits until the window is on the screen.
    state.BaseServices->PrepareCatalog();
}

// Takes no ownership: both objects must stay alive while GetDals and GetDomain are in use.
void TAppData::SetDomain(TDalCoreList* dals, TModelDomain* domain)
{
    BaseState().Dals = dals;
    BaseState().PlantDomain = domain;
}

TModelDomain* TAppData::GetDomain()
{
    return BaseState().PlantDomain;
}

TDalCoreList* TAppData::GetDals()
{
    return BaseState().Dals;
}

// Not to be confused with GetDomain, which returns the pointer given to SetDomain; this one is
// null until TAppData::Initialize has run.
TModelAppDomain* TAppData::Domain()
{
    return BaseState().Domain.get();
}

TmainBuServ* TAppData::BaseServices()
{
    return BaseState().BaseServices.get();
}

} // namespace core

/*
 * Takes the process from a bare command line to a running main window and down again. ProgramMain
 * makes the application object through RunInProgramApplication and calls RunStart inside it;
 * RunStart plugs in the subsystems, lets TInit fill the path and file registries, takes the
 * single-instance lock and only then starts the environment and the window. TInit works on
 * registries and modules owned by the core, which are looked up by GUID. The outcome travels in a
 * TStartResult that also owns window and lock, so both last until ProgramMain's body ends.
 */
#include "Init_Application.h"
#include "ProgramApplication.h"
#include "XmlExchange.h"

#include "AboutBox.h"
#include "FontWarmUp.h"
#include "Main.h"
#include "ApplData.h"
#include "PrintEngineSetup.h"
#include "ProgramStyle.h"
#include "ScreenFit.h"
#include "RegisterPrintouts.h"
#include "RegisterResults.h"
#include "RegisterGeneric.h"
#include "RegisterCircuitViews.h"
#include "RegisterMainWindowParts.h"
#include "RegisterBuildingViews.h"
#include "RegisterPlanner.h"
#include "RegisterRenovation.h"
#include "RegisterTransfer.h"
#include "RegisterElementCommands.h"
#include "ControlCenter.h"
#include "FileUtils.h"
#include "HeatPumpCatalog.h"
#include "dalADOCatalogManager.h"
#include "dalADOWPManager.h"
#include "GlobalQN.h"
#include "SingleInstance.h"
#include "frmMeldungI18N.h"
#include "frmMeldungI18NForm.h"
#include "logger.h"
#include "modModuleManager.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QScreen>

#include <clocale>

namespace app {

namespace {

using core::TGuid;
using core::TModelPath;

TGuid G(const char16_t* text)
{
    return TGuid::FromString(QStringView(text));
}

// Only the file name; RegisterDefaultFiles joins it to the registered folder.
const QString CatalogFileName = QStringLiteral("PART22_Tervona_Wexlar_200506_20090301.mdb");

/// Restores the normal cursor on every way out.
struct TWaitCursor {
    // An override cursor needs a GUI application. With a plain core application, or none, active
    // stays false and the destructor leaves the cursor alone.
    TWaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            active = true;
        }
        // Pending events are handled once here, so event handlers can already run before the
        // guarded work begins.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    ~TWaitCursor()
    {
        // Qt stacks override cursors, so each push needs exactly one pop; an extra pop would
        // remove a cursor set by someone else.
        if (active)
            QGuiApplication::restoreOverrideCursor();
    }
    bool active = false;
};

// Without a primary screen the struct goes out with its default values. The size is that of the
// whole screen, including any area a task bar takes.
environment::TScreenInfo ScreenInfo()
{
    environment::TScreenInfo info;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.Width = screen->geometry().width();
        info.Height = screen->geometry().height();
        info.ColorDepth = screen->depth();
        // Qt reports the logical resolution as a floating-point number; it is rounded, so 95.6
        // becomes 96.
        info.Dpi = qRound(screen->logicalDotsPerInch());
    }
    return info;
}

} // namespace

// Made on the first call, not at load time, so it does not depend on the order in which global
// objects are initialised.
TInit& InitClass()
{
    static TInit init;
    return init;
}

// Works in three steps that build on each other: settle the base folders, derive the subfolders
// from them and register all under their GUIDs, then describe some folders registered elsewhere.
// With the switch, ExeFolder must already be in the registry.
void TInit::RegisterPaths()
{
    using environment::JoinPath;
    using environment::MakeAbsolutePath;
    core::TApplicationFolders& f = core::ApplicationFolders();
    core::TModelPathList* paths = Paths();

    // The base folders are replaced before anything is derived from them, so the subfolders
    // follow. With the executable in /W/P/Bin/, PersonalProgramDir becomes /W/P/Personal/ and the
    // project folder /W/P/Personal/Projektdaten/.
    if (HasSvnPathStructureSwitch(core::CommandLine())) {
        const QString exe = paths->FindByGUID(core::BaseGuids::ExeFolder)->GetPath();
        f.PersonalProgramDir = MakeAbsolutePath(exe, QStringLiteral("../Personal/"));
        f.AppDataProgramDir = MakeAbsolutePath(exe, QStringLiteral("../ApplicationData/"));
        f.CommonProgramDir = MakeAbsolutePath(exe, QStringLiteral("../CommonApplicationData/"));
        // The company folders lie one level higher than the program's own: from /W/P/Bin/ this
        // gives a folder below /W/CommonFiles/, outside /W/P/.
        f.CompanyCommonFilesDir = MakeAbsolutePath(exe, QStringLiteral("../../CommonFiles/CommonProgramFiles/"));
        f.CompanyCommonDataDir = MakeAbsolutePath(exe, QStringLiteral("../../CommonFiles/CommonApplicationData/"));
        f.TempProgramDir = MakeAbsolutePath(exe, QStringLiteral("../Temp/"));
        // In this layout log files share the temporary folder; this must come after TempProgramDir
        // is set.
        f.LoggingDir = f.TempProgramDir;
    }

    const QString resource = JoinPath(f.CommonProgramDir, QStringLiteral("Resource/"));
    // Registered under two GUIDs in the table. These are separate entries, so a later SetPath on
    // one leaves the other where it was.
    const QString programmdaten = JoinPath(f.CommonProgramDir, QStringLiteral("Programmdaten/"));
    // The rows hold copies of the folder strings as they stand now; changing ApplicationFolders
    // afterwards does not alter the registered paths. Other methods here repeat some of these
    // GUIDs as literals, so a changed GUID must be changed there too.
    const struct {
        const char16_t* Guid;
        QString Path;
        const char* Info;
    } folders[] = {
        {u"{D89CB570-769D-4D63-8413-82F92D571EA2}", f.PersonalProgramDir, ""},
        {u"{70372DFE-19AE-44BF-BBD6-943E687BB04A}", f.AppDataProgramDir, "Benutzerdaten"},
        {u"{E48EE161-B1E0-4790-A9DF-9AC1BD834FEC}", f.TempProgramDir, "Temporäredaten"},
        {u"{95FB88B2-5298-4834-9052-C3F1B1154628}", f.LoggingDir, "Loggingdaten"},
        {u"{47F7C15F-AD5C-4A30-B49F-AAFCDD9EF347}", f.CommonProgramDir, ""},
        {u"{46536AB3-3396-4E9B-BBE0-FE2867B71967}", JoinPath(f.PersonalProgramDir, QStringLiteral("Projektdaten/")), "Projektdaten"},
        {u"{A0D97238-84E5-4049-803A-A7F0168A43BB}", JoinPath(f.PersonalProgramDir, QStringLiteral("Import/")), "Importdaten"},
        {u"{C35A0804-E1D4-4E48-A8D7-869BF622CE7B}", JoinPath(f.PersonalProgramDir, QStringLiteral("PDF/")), "PDF-Daten"},
        {u"{E1F34587-9D52-4623-B382-81A0A2F4D815}", JoinPath(f.PersonalProgramDir, QStringLiteral("Backup/")), "Datensicherungsdaten"},
        {u"{7D39184E-2CAA-40D0-BD6B-58ED2B84A705}", JoinPath(f.PersonalProgramDir, QStringLiteral("Massen/")), "Massendaten"},
        {u"{29AB514E-BFE0-4937-94DF-55EA68F4AEBF}", JoinPath(f.AppDataProgramDir, QStringLiteral("Benutzerdaten/")), ""},
        {u"{5F5F270B-94B8-4B46-8CEB-FB7C9054E839}", JoinPath(f.AppDataProgramDir, QStringLiteral("IniDateien/")), "INI-Daten"},
        {u"{C95FA863-138E-47C5-8C7B-63F5A76C57B9}", JoinPath(f.CommonProgramDir, QStringLiteral("Hersteller/")), "Herstellerdaten"},
        {u"{1F4FA928-813F-4AFC-B128-BFB66653B23C}", JoinPath(f.CommonProgramDir, QStringLiteral("HerstellerVDI3805/")), "VDI 3805 Herstellerdaten"},
        {u"{25321F95-5099-479A-AC2F-5FA95FE2F187}", JoinPath(f.CommonProgramDir, QStringLiteral("Musterprojekte/")), "Musterprojektdaten"},
        {u"{A920BB1A-273A-4AAF-9F5F-7A8FB70D3026}", programmdaten, ""},
        {u"{88CA777D-6851-4090-9336-7A9CDAFAF7F8}", JoinPath(f.CompanyCommonFilesDir, QStringLiteral("clm_9_2/")), ""},
        {u"{69A918CE-7F39-4E86-86EB-AC5CDAD9F559}", JoinPath(f.CompanyCommonDataDir, QStringLiteral("clmdata_9_2/")), ""},
        {u"{63D3AC07-F941-468B-AF9A-1C8B58556459}", programmdaten, ""},
        {u"{0F97E68D-7B74-4548-B294-D9560AE13551}", resource, "Resourcedaten "},
        {u"{D651F3AE-8571-4D4B-888B-4E308930D28B}", JoinPath(resource, QStringLiteral("HTML/")), ""},
        {u"{7392C5DD-6609-4765-BD57-2326AE47135A}", JoinPath(resource, QStringLiteral("Images/")), ""},
        {u"{F4BC42EE-9BA3-470E-8069-9EDE56953F0E}", JoinPath(resource, QStringLiteral("Help/GER/CHM")), ""},
        {u"{B17EBF47-6B88-438C-B0C5-BF23C8731BF0}", JoinPath(f.CommonProgramDir, QStringLiteral("Text/")), "Textdaten"},
    };
    for (const auto& folder : folders) {
        auto path = std::make_unique<TModelPath>(folder.Path, G(folder.Guid));
        // The help folder is registered exactly as given, without a trailing "/".
        path->SetPath(folder.Path);
        // An empty text means that no description is set. The texts are decoded as UTF-8 because
        // of the umlaut in "Temporäredaten".
        if (*folder.Info)
            path->SetInfoDescription(QString::fromUtf8(folder.Info));
        // The registry takes ownership here; path is empty afterwards.
        paths->Add(std::move(path));
    }

    // These folders are not created here. Only entries already in the registry get a description,
    // and one that is absent is skipped.
    const struct {
        TGuid Guid;
        const char* Info;
    } baseTexts[] = {
        {core::BaseGuids::CommonFiles, "Gemeinsame Dateien"},
        {core::BaseGuids::Windows, "Windows-Installationspfad"},
        {core::BaseGuids::System, "Windows-System-Pfad"},
        {core::BaseGuids::CommonDocuments, "AllUsers-Documents"},
    };
    for (const auto& text : baseTexts)
        if (TModelPath* path = paths->FindOrNull(text.Guid))
            path->SetInfoDescription(QString::fromUtf8(text.Info));
}

// Needs RegisterPaths to have run, because the catalogue's folder is looked up in the registry.
void TInit::RegisterDefaultFiles()
{
    environment::SetCurrentLanguage(QStringLiteral("GER"));
    // The file name is built from the folder's path at this moment. Overriding the "Hersteller"
    // folder later through ReadPathOverrides does not move the catalogue file with it.
    const QString hersteller = Paths()->FindByGUID(G(u"{C95FA863-138E-47C5-8C7B-63F5A76C57B9}"))->GetPath();
    Files()->Add(std::make_unique<core::TModelFile>(environment::JoinPath(hersteller, CatalogFileName),
                                                    InitGuids::HeatPumpCatalogFile));
}

void TInit::ReadPathOverrides()
{
    // Without a registered settings file every folder keeps its path.
    const core::TModelFile* settings = Files()->FindByGUID(InitGuids::SettingsFile);
    if (!settings)
        return;
    const QString section = QStringLiteral("Globale_Informationen");
    // "Benutzerdaten" is the one key whose default is another folder. If the key is missing, its
    // target moves from AppDataProgramDir to the Benutzerdaten/ folder below it, while the other
    // targets stay where they are.
    const struct {
        const char* Key;
        const char16_t* Target;
        const char16_t* Default; // folder whose path is the default; null: the target itself
    } keys[] = {
        {"Projekte", u"{46536AB3-3396-4E9B-BBE0-FE2867B71967}", nullptr},
        {"Benutzerdaten", u"{70372DFE-19AE-44BF-BBD6-943E687BB04A}", u"{29AB514E-BFE0-4937-94DF-55EA68F4AEBF}"},
        {"Massen", u"{7D39184E-2CAA-40D0-BD6B-58ED2B84A705}", nullptr},
        {"imports", u"{A0D97238-84E5-4049-803A-A7F0168A43BB}", nullptr},
        {"PDF", u"{C35A0804-E1D4-4E48-A8D7-869BF622CE7B}", nullptr},
        {"Backup", u"{E1F34587-9D52-4623-B382-81A0A2F4D815}", nullptr},
        {"Hersteller", u"{C95FA863-138E-47C5-8C7B-63F5A76C57B9}", nullptr},
        {"HerstellerVDI3805", u"{1F4FA928-813F-4AFC-B128-BFB66653B23C}", nullptr},
    };
    for (const auto& key : keys) {
        TModelPath* target = Paths()->FindByGUID(G(key.Target));
        // The default is read from the registry as it is now, so a second call starts from paths
        // the first one already overrode.
        const QString fallback = Paths()->FindByGUID(G(key.Default ? key.Default : key.Target))->GetPath();
        // A blank or missing key keeps the computed folder.
        target->SetPath(projectdb::ReadIniShortString(section, QString::fromLatin1(key.Key), fallback, settings->GetFileName()));
    }
}

void TInit::FreeModuleManager()
{
    core::TApplicationBase::FreeModuleManager();
}

// The base run comes first, then the choice of perspective, then the command to the control
// centre. Without the main module or its view manager it stops early, and the command is not sent
// either.
void TInit::Run()
{
    core::TApplicationBase::Run();
    core::TModelModule* module = core::GetModelModuleManager()->ShowModule(InitGuids::MainModule);
    if (!module || !module->GetViewManager())
        return;
    // A null perspective and the one named here both lead to the start view; any other current
    // perspective is shown again.
    const TGuid current = module->GetViewManager()->GetCurrentPerspective();
    if (current.IsNull() || current == G(u"{985A4C9B-B057-4843-9B0E-DE5EFBC2D48E}"))
        ShowView(G(u"{81BBE7D2-B0CD-4667-891B-3A3134B07100}"));
    else
        ShowView(current);
    auto* modules = core::GetModelModuleManager()->GetModules();
    // The cast yields null both when nothing is registered under this GUID and when the entry is
    // not a TModelModule, so the one test below covers both.
    auto* viewModule = dynamic_cast<core::TModelModule*>(modules->FindByGUID(core::TModelModuleManager::LastFreedModule));
    if (!viewModule || !viewModule->GetViewManager())
        return;
    // The command goes out only if that module's view manager has this view; the control centre
    // itself is given as the sender.
    if (viewModule->GetViewManager()->GetViews()->FindByGUID(G(u"{0CDE9EDB-4E24-4368-8FA6-83F4C9E5F1B5}"))) {
        core::TControlCenter* bus = core::GetControlCenter();
        bus->SendCommand(bus, QStringLiteral("CMD_ENABLE_USER_ACTIONS"), nullptr, 2, 0);
    }
}

void TInit::Start(TInit& cls)
{
    {
        // The inner block limits the wait cursor to Initialize; the previous cursor is back before
        // the registrations begin.
        TWaitCursor cursor;
        cls.Initialize();
    }
    // The order is fixed: RegisterDefaultFiles looks up a folder that RegisterPaths registers.
    // Both are virtual and called through cls, so a derived class can replace them.
    cls.RegisterPaths();
    cls.RegisterDefaultFiles();
    core::TAppData::Initialize();
}

void TInit::ShowView(const TGuid& guid)
{
    core::TModelModule* module = core::GetModelModuleManager()->ShowModule(InitGuids::MainModule);
    if (module && module->GetViewManager())
        module->GetViewManager()->ShowPerspective(guid);
}

// When the window did not start, the result comes back without window or lock and with the splash
// closed. When it did, the caller must keep the result for as long as the window runs, since it
// owns both.
TStartResult RunStart(const QString& exeName, const QStringList& arguments, const QString& lockFolder)
{
    using namespace environment;
    TStartResult result;
    // Comes first because RegisterPaths looks for its switch in core::CommandLine.
    core::SetCommandLineOverride(arguments);

    InitProgramVersion();
    QCoreApplication::setApplicationName(QString::fromLatin1(ProductWord));
    core::ApplicationFolders().CompanyWord = QStringLiteral("Tervona Wexlar");
    core::ApplicationFolders().SoftwareWord = QStringLiteral("Virelto");

    // The subsystems that plug into the start-up register before it runs.
    catalog::InstallCatalogCache();
    catalogdb::InstallHeatPumpCatalogLoader();
    RegisterResults();
    RegisterGenericProject();
    RegisterCircuitViews();
    RegisterMainWindowPages();
    RegisterBuildingViews();
    RegisterRenovation();
    RegisterElementCommands();

    TInit::Start(InitClass());
    // The display name belongs to QGuiApplication, so it is skipped when only a core application
    // runs.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Wärmepumpen Virelto"));

    // The lock object is stored in the result, not in a local, so the lock outlives this function.
    result.Instance = std::make_unique<TSingleInstance>(QString::fromLatin1(ProductWord), lockFolder);
    switch (result.Instance->Acquire()) {
    case TSingleInstance::TAcquired::Held:
        break;
    case TSingleInstance::TAcquired::HeldElsewhere:
        result.SecondInstance = true; // the running copy goes on; this one ends without a word
        ApplicationTerminate();
        break;
    case TSingleInstance::TAcquired::Failed: {
        // Not another copy: something is wrong with the lock's place, and the user is told what.
        // The text database is not open yet at this step.
        result.LockFailed = true;
        TMessageRequest request;
        request.Msg = result.Instance->Problem();
        request.Caption = QString::fromLatin1(ProductWord);
        request.Kind = TMessageKind::OkStop;
        MessageDialogs().Show(request);
        ApplicationTerminate();
        break;
    }
    }
    // Asks about any termination request, not only those made above: a stop requested earlier ends
    // the start here even when the lock is held. The lock is then given up before returning.
    if (ApplicationTerminated()) {
        result.Terminated = true;
        result.Instance.reset();
        return result;
    }

    // The main window runs the environment start-up as the first step of its own; the splash
    // closes once the window is on the screen.
    result.Window = mainwindow::StartMainWindow(
        [&] {
            // The lambdas write into result by reference, so they are valid only while this
            // function runs. The answer is kept for the caller and also returned to
            // StartMainWindow.
            result.EnvironmentOk = InitAppData(exeName, arguments);
            return result.EnvironmentOk;
        },
        CloseSplash,
        [&] {
            // Created hidden, the window runs its start-up under the splash.
            result.SplashShown = ShowSplash();
        });
    // Asked again, because termination may have been requested while the window was starting.
    result.Terminated = ApplicationTerminated();
    // The window can exist although its start failed. These registrations need only the window;
    // the command bindings below also need StartedOk.
    if (result.Window.Form) {
        mainwindow::RegisterXmlExchange(*result.Window.Form);
        RegisterPlanner(*result.Window.Form);
        RegisterPrintouts(*result.Window.Form);
        RegisterTransfer(*result.Window.Form);
    }
    if (result.Window.StartedOk && result.Window.Form) {
        BindMainWindowCommands(*result.Window.Form);
        BindRenovationCommands(*result.Window.Form);
    }
    // A requested termination is no failure, so it gets neither log entry nor message; the
    // clean-up further down still applies to it.
    if (!result.Terminated && !result.Window.StartedOk) {
        // A database that exists but cannot be opened, or base data the window cannot read: the
        // program cannot work, so the start ends here and says where the details are.
        result.Window.Form.reset();
        // Written before the message appears, since the message sends the user to this log file.
        Log().Write(1, lkError, QStringLiteral("Start abgebrochen: die Anwendungsumgebung ist unvollständig"));
        TMessageRequest request;
        request.Msg = QStringLiteral("Die Anwendung konnte nicht korrekt gestartet werden.\n"
                                     "Einzelheiten stehen in der Protokolldatei \"")
                      + Log().FilePath() + QStringLiteral("\".");
        request.Caption = QString::fromLatin1(ProductWord);
        request.Kind = TMessageKind::OkStop;
        MessageDialogs().Show(request);
    }
    // Also reached when termination was requested during the window's start. After the failure
    // branch above the window is already gone, and a second reset does nothing.
    if (!result.Window.StartedOk) {
        result.Window.Form.reset();
        result.Instance.reset(); // a start that ended lets the next one run
        CloseSplash();
    }
    return result;
}

// Must run after the application object is made: on Unix its constructor sets the C locale from
// the environment and would undo the numeric setting. Afterwards 3.5 is shown as "3,5" through the
// default QLocale, while C library calls still read and write "3.5".
void SetProgramLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The application object took LC_ALL from the environment; files, SQL text and the log are
    // written by the program's own number routines, and no C library call may read a comma.
    std::setlocale(LC_NUMERIC, "C");
}

// Both members are read before the body overwrites the variable. The flag is needed besides the
// value because qgetenv returns an empty array for an unset variable as well as for an empty one.
TGermanSystemLocale::TGermanSystemLocale() : FHadAll(qEnvironmentVariableIsSet("LC_ALL")), FAll(qgetenv("LC_ALL"))
{
    // LC_ALL outranks LANG and the single LC_ variables, so setting this one is enough.
    qputenv("LC_ALL", "de_DE.UTF-8");
}

// Gives the environment back if ApplicationMade was not reached, for instance after an exception;
// otherwise the call does nothing.
TGermanSystemLocale::~TGermanSystemLocale()
{
    ApplicationMade();
}

void TGermanSystemLocale::ApplicationMade()
{
    // Without this guard the destructor would write the old value a second time, over any change
    // made to LC_ALL since.
    if (FGivenBack)
        return;
    FGivenBack = true;
    (void)QLocale::system(); // read while the environment says German; Qt keeps it
    // A variable that was set before gets its old value back; one that was not set is removed, not
    // left empty.
    if (FHadAll)
        qputenv("LC_ALL", FAll);
    else
        qunsetenv("LC_ALL");
}

bool InstallQtTranslations()
{
    // Qt's own dialogs (file chooser, print dialog, message buttons) speak German like the rest.
    static QTranslator translations;
    // A filled translator means an earlier call loaded it, so it is not installed twice. It is
    // static because installTranslator keeps only a pointer to it.
    if (!translations.isEmpty())
        return true;
    if (!translations.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Not fatal: Qt's own dialogs then show their built-in English texts.
        environment::Log().Write(2, environment::lkWarning, QStringLiteral("Qt-Übersetzungen nicht gefunden"));
        return false;
    }
    return QCoreApplication::installTranslator(&translations);
}

// The order of the locals matters. The locale guard comes before the application object, which
// must find the German environment, and destruction runs in reverse: the dialog presenter goes
// first, then the application, then the fonts and the locale guard.
int RunInProgramApplication(int argc, char** argv, const std::function<int()>& body)
{
    TGermanSystemLocale germanSystemLocale;
    // The fonts are set up beside the start's first steps.
    environment::TFontWarmUp fonts;
    TProgramApplication application(argc, argv);
    germanSystemLocale.ApplicationMade();
    SetProgramLocale();
    fonts.ApplicationMade();
    InstallProgramStyle();
    InstallQtTranslations();
    // Every window and dialog opens inside the screen, whatever size it was given or stored.
    environment::FitEveryWindowIntoScreen();
    environment::SetOpenUrlHandler([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    // Passed as a function, so the screen is read at the time of each call.
    environment::SetScreenInfoProvider(ScreenInfo);
    environment::TMessageDialogPresenter dialogs;
    // Calling an empty std::function would throw, so a missing body counts as exit code 0.
    const int exitCode = body ? body() : 0;
    // ProgramMain's body waits for the fonts itself; this covers a body that does not, or none at
    // all.
    fonts.Await();
    return exitCode;
}

int ProgramMain(int argc, char** argv, const QString& lockFolder)
{
    // Everything the start creates lives inside this body, so window and lock are destroyed while
    // the application object still exists.
    return RunInProgramApplication(argc, argv, [&] {
        TStartResult start = RunStart(QCoreApplication::applicationFilePath(), QCoreApplication::arguments(), lockFolder);
        environment::AwaitFontWarmUp();
        // A failed lock gives 1. A second copy leaves LockFailed false and so ends with 0; a
        // started window replaces the value with its own exit code.
        int exitCode = start.LockFailed ? 1 : 0;
        if (start.Window.StartedOk) {
            // Set-up and release enclose the window's run, so printing is available from its first
            // event to its last.
            SetUpPrintEngine();
            exitCode = mainwindow::RunMainWindow(start.Window);
            ReleasePrintEngine();
        }
        // Runs after failed starts too. The log closes last so that closing the application data
        // can still write to it; start is destroyed only after both.
        environment::CloseAppData();
        environment::Log().CloseFile();
        return exitCode;
    });
}

} // namespace app

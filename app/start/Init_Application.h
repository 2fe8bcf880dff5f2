#pragma once

// The program's start: version, application names, the folder and file registry of the start-up
// class TInit, the single-instance guard, the splash and the environment start-up.

#include "Main.h"
#include "SingleInstance.h"
#include "StartMainWindow.h"
#include "modApplicationBase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace app {

/// GUIDs of the program's own folders and files.
namespace InitGuids {
inline const core::TGuid MainModule = core::TGuid::FromString(u"{762FDACB-340D-496E-9619-079C6944413C}");
inline const core::TGuid HeatPumpCatalogFile = core::BaseGuids::HeatPumpCatalogFile;
inline const core::TGuid SettingsFile = core::TGuid::FromString(u"{7D5279C6-CC45-4A5E-9C0A-E46FD1767095}");
} // namespace InitGuids

/// The program's start-up class. It has no state; InitClass() is the one instance that stands
/// for the class.
class TInit : public core::TApplicationBase {
public:
    /// The program's folders in the registry; with "-svn_path_structure" the program folders lie
    /// beside the executable's folder.
    void RegisterPaths() override;
    /// Interface language "GER" and the heat-pump catalogue file.
    void RegisterDefaultFiles() override;
    /// User folders from section Globale_Informationen of the settings file (not run at start).
    void ReadPathOverrides() override;
    void FreeModuleManager() override;
    /// Shows the start view and enables user actions (not run at start).
    void Run() override;
    /// Replaces the base shutdown with nothing.
    void Finalize() override {}

    /// The base start, then RegisterPaths and RegisterDefaultFiles, then the application data.
    static void Start(TInit& cls);
    /// The main module's view manager shows the perspective; nothing without the module.
    static void ShowView(const core::TGuid& guid);
};
TInit& InitClass();

/// What a start did (for the caller and tests).
struct TStartResult {
    bool SecondInstance = false;   ///< another copy runs: ended silently
    bool LockFailed = false;       ///< the single-instance lock could not be taken: said, then ended
    bool SplashShown = false;
    bool EnvironmentOk = false;    ///< InitAppData answered true
    bool Terminated = false;       ///< termination was requested
    mainwindow::TMainWindowStart Window; ///< the main window; shown when Window.StartedOk
    std::unique_ptr<TSingleInstance> Instance; ///< held for as long as the program runs
};

/// The start sequence after the application object exists. ExeName is the running executable;
/// Arguments the command line (parameter 0 the executable). LockFolder empty: the runtime folder.
TStartResult RunStart(const QString& exeName, const QStringList& arguments, const QString& lockFolder = {});

/// The program speaks German whatever the system's locale: Qt's default locale (number parsing
/// and display, Qt's own dialogs) becomes German, and the C library's numbers stay in the C
/// locale, so that the same keystrokes give the same numbers on every system.
void SetProgramLocale();
/// Qt's own dialogs (the file chooser's dates and sizes) format by the system locale, which Qt reads
/// from the environment once. Made before the application object, this makes that locale German
/// whatever the system's; ApplicationMade (at the latest the end) gives the environment back, for
/// the programs the program starts.
class TGermanSystemLocale {
public:
    TGermanSystemLocale();
    ~TGermanSystemLocale();
    TGermanSystemLocale(const TGermanSystemLocale&) = delete;
    TGermanSystemLocale& operator=(const TGermanSystemLocale&) = delete;
    /// Call once the application object exists.
    void ApplicationMade();

private:
    bool FHadAll;
    QByteArray FAll;
    bool FGivenBack = false;
};
/// The program's entry point: runs the start sequence, then the main window until it closes.
/// Loads Qt's German translations for Qt's own dialogs; false when they are not installed.
bool InstallQtTranslations();
/// Makes the program's application object (the one whose notify guards every event) with what the
/// program sets up around it (German locale, fonts, style, Qt's translations, message dialogs) and
/// runs Body inside it; answers Body's exit code. ProgramMain runs the start and the window in it.
int RunInProgramApplication(int argc, char** argv, const std::function<int()>& body);
/// LockFolder empty: the single-instance lock at its usual place.
int ProgramMain(int argc, char** argv, const QString& lockFolder = {});

} // namespace app

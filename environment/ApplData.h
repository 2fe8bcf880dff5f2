#pragma once

// The program's process-wide environment and its one-time start-up InitAppData: command line and
// "Appl.ini", the folder set TPath, the required databases, the data folders, the log file, crash
// reports, system information in the log, the text service, the base-data connections and the
// upgrade of the user database "DEDeri.vid". Also small probes of the machine.
//
// Folders use "/" and every folder the start sets ends with "/". The special folders of the normal
// folder set map to Linux folders as GetSpecialFolderPath (FileUtils.h) documents: P = documents
// folder (XDG documents), A = ~/.local/share, D = the first system-wide data folder of XDG_DATA_DIRS
// (the installed program data of all users), F = "/opt", T = the temporary folder (TMPDIR, else /tmp).

#include "ToolsQN.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace environment {

class TDbConnection;

/// The program's folders. Fields the start does not set stay empty.
struct TPath {
    QString ExeDir;
    QString ProjektdatenDir;
    QString ImagesDir;
    QString IconsDir;
    QString ResourceDir;
    QString TempDir;
    QString ProgrammdatenDir;
    QString IniDateienDir;
    QString BackupDir;
    QString SharedIniDir;
    QString HerstellerDir;
    QString HerstellerVDI3805Dir;
    QString LanguageDbDir;
    QString BenutzerdatenDir;
    QString PdfDir;
    QString BuildingPicturesDir;
    QString ControlPointsDir;
    QString HelpDir;
    QString LogDir;
    QString XmlDir;
    QString PlannerProjectDir;
    QString PlannerProgramDir;
};
TPath& Path();

/// The index of the VDI 3805 pump databases that the pump choice has read into its picker.
struct TVDIDB {
    QStringList FileNames;
    QList<int> CountBefore;
    QList<int> CountAfter;
    int Selected = -1;
};
TVDIDB& VDIDB();

/// Further process-wide values of the start-up.
struct TApplValues {
    int DefaultRoomTypeNr = 1001;
    double DefaultRoomTemperature = 20.0;
    bool RenovationMode = false;
    /// Set by the switch "-developer": the product catalogue then offers the maintenance of its rows.
    bool DeveloperFlag = false;
    bool ElementPageUpdateSuppressed = false;
    QString ProjectFileToOpen;
    // Interface colours, $00BBGGRR.
    TColor ResultDarkColor = 0x1D181A;
    TColor ResultLightColor = 0xD0CEC9;
    TColor MainBackgroundColor = 0xFEF8F3; // BlendColors($FCE8D8, $FFFFFF, 30)
    TColor AccentColor = 0x8A5511;
    TColor AccentColor2 = 0x8A5511;
    TColor PanelColors[8] = {0xC8E7DA, 0xC8E7DA, 0xC8E7DA, 0xC8E7DA, 0xC8E7DA, 0xC8E7DA, 0xC8E7DA, 0xC8E7DA};
};
TApplValues& ApplValues();

/// The company and software words that shape TPath (each with a trailing "/" after the start).
struct TApplWords {
    QString CompanyDir;
    QString SoftwareDir;
};
TApplWords& ApplWords();

/// The base-data connections, open from InitAppData until the process ends (or CloseAppData).
TDbConnection* BaseDataConnection();   // "RUZorov.mdb", read-only
TDbConnection* TypologyConnection();   // "Typologie.mdb", read-only
TDbConnection* UserDataConnection();   // "DEDeri.vid", read/write
/// Closes the three connections and frees the text service (end of the program, and tests).
void CloseAppData();
/// Opens the user database of the user-data folder as the start does: made from the clean template
/// of the program-data folder when it is missing, brought up to the template's schema; false when
/// it cannot be opened. Tests open it the same way.
bool OpenUserDatabase();
void CloseUserDatabase();

// --- program version --------------------------------------------------------------------------

/// Fills the program version text from the running executable: its four version numbers joined
/// by "."; "unbekannt" without a version.
void InitProgramVersion();
/// The program version text ("unbekannt" until InitProgramVersion found one).
QString ProgramVersion();

// --- application state ----------------------------------------------------------------------

/// The product word: names the application, the single-instance lock and the message captions.
inline constexpr const char* ProductWord = "Virelto";

/// Requests the end of the program (the main loop returns at once or is never entered).
void ApplicationTerminate();
bool ApplicationTerminated();
/// Clears the request (tests).
void ResetApplicationTerminated();

// --- start-up -----------------------------------------------------------------------------------

/// The environment start-up with the process's command line (parameter 0 is the executable).
bool InitAppData(const QString& exeName);
/// The same with a given command line.
bool InitAppData(const QString& exeName, const QStringList& arguments);

/// The message shown when required files are missing: every missing file gets its line.
QString MissingFilesMessage(const QStringList& missingFiles);

// --- probes ----------------------------------------------------------------------------------------

/// Screen properties for the log; the GUI provides them (without a provider all are 0).
struct TScreenInfo {
    int Width = 0;
    int Height = 0;
    int ColorDepth = 0;
    int Dpi = 0;
};
using TScreenInfoProvider = std::function<TScreenInfo()>;
void SetScreenInfoProvider(TScreenInfoProvider provider);
TScreenInfo GetScreenInfo();
/// The text of a colour depth ("16M Farben, True Color (32 Bit Farbtiefe)", ...).
QString ColorDepthText(int bits);

/// Settings scopes that stand for the registry roots.
enum class TRegistryRoot { CurrentUser, LocalMachine };
/// The value of a registry key, read from the settings: "SOFTWARE\<Org>\<path>" is the settings
/// of organisation <Org> (user or system scope), group <path>, key ValueName. Empty when missing;
/// on an error of the settings store the text "Existiert nicht oder nicht auffindbar!" when Flag
/// is set, else empty.
QString ReadRegistryString(TRegistryRoot root, const QString& key, const QString& valueName, bool flag);
/// "Version " + VersionMax + ".0" + VersionMin of the first "SOFTWARE\Adobe\Acrobat Reader\<n>\Installer"
/// (n = 4.0 .. 9.0); "Version nicht auffindbar oder unbekannt" otherwise.
QString GetAcrobatReaderVersion();
/// The version of a component by its name: "adodb.connection" gives the SQLite library version
/// (the data-access layer here); "0" for anything else.
QString GetComObjectVersion(const QString& progId);
/// Number of other running processes of this program (same executable name); 0 when only this one.
int CountRunningInstances(const QString& unused = {});
/// Names of the running processes, in the order of their process ids.
QStringList GetProcessNames();
/// Bits per pixel of the screen (0 without provider).
int GetColorDepth();

} // namespace environment

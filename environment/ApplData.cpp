/*
 * Brings the program from its command line to open databases and holds the process-wide state that
 * results. InitAppData runs the steps in a fixed order: switches and folder names first, then the
 * folder set built from them, the check for required files, the log, the text service and at last
 * the databases. The state sits in function-local statics that accessors such as Path() and
 * ApplValues() hand out by reference. A failed step makes InitAppData return false and leaves open
 * what earlier steps opened; CloseAppData releases it. The probes further down read system facts,
 * and the start writes some of them to the log.
 */
#include "ApplData.h"

#include "ADOHelper.h"
#include "Exception_Logger.h"
#include "FileChecker.h"
#include "FileUtils.h"
#include "GlobalQN.h"
#include "VersionTables.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QSqlDatabase>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <typeinfo>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace environment {

namespace {

// Both are bare folder names without a slash: ReadApplWords appends one, and CopyFolderTrees puts
// its own between them.
const QString DefaultCompany = QStringLiteral("Tervona Wexlar");
const QString DefaultSoftware = QStringLiteral("Virelto");

// Owns the three database connections of the process. An empty pointer means that the database is
// not open. The public accessors hand out plain pointers into this struct, so a caller must not
// delete them or keep them past a close.
struct TConnections {
    std::unique_ptr<TDbConnection> BaseData;
    std::unique_ptr<TDbConnection> Typology;
    std::unique_ptr<TDbConnection> UserData;
};

TConnections& Connections()
{
    static TConnections connections;
    return connections;
}

QString& VersionText()
{
    static QString text = QStringLiteral("unbekannt");
    return text;
}

// Guards VersionText(); whoever reads or writes the text has to hold it.
QMutex& VersionMutex()
{
    static QMutex mutex;
    return mutex;
}

// Atomic, so one thread can set it while others ask for it without a lock.
std::atomic<bool> GTerminated{false};

TScreenInfoProvider& ScreenProvider()
{
    static TScreenInfoProvider provider;
    return provider;
}

void Info(const QString& text)
{
    Log().Write(3, lkInfo, text);
}

void ProcessEventsOnce()
{
    // Without an application object there is no event loop to serve, so the call is skipped.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

/// Reads the switches; a switch that takes a value reads the next parameter, which is then looked
/// at again as a parameter of its own.
bool ReadCommandLine(const QStringList& args)
{
    bool relative = false;
    const int last = static_cast<int>(args.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const QString& p = args[i];
        if (p == QLatin1String("-lng")) {
            // Accepted; the language is set by the text service start.
        } else if (p == QLatin1String("-loglevel")) {
            // A switch at the very end has no value and changes nothing; a value that is no number
            // sets level 4.
            if (i < last) {
                bool ok = false;
                const int level = args[i + 1].toInt(&ok);
                Log().SetLogLevel(ok ? level : 4);
            }
        } else if (p == QLatin1String("-svn_path_structure") || p == QLatin1String("-BaseDir")) {
            relative = true;
        } else if (p == QLatin1String("-developer")) {
            ApplValues().DeveloperFlag = true;
        } else if (p == QLatin1String("-cpySVN")) {
            // Handled after the folders are made.
        } else if (p == QLatin1String("-explevel")) {
            if (i < last) {
                bool ok = false;
                const int level = args[i + 1].toInt(&ok);
                TExpHnd::SetLevel(ok ? level : 4);
            }
        } else if (i > 0 && QFileInfo(p).isFile()) {
            // Index 0 is the program itself and is passed over. When several parameters name
            // existing files, the last one wins. The path is made absolute, so a later change of
            // the working directory does not matter.
            ApplValues().ProjectFileToOpen = QFileInfo(p).absoluteFilePath();
        }
    }
    return relative;
}

void ReadApplWords(const QString& exeDir, bool relative)
{
    TApplWords& words = ApplWords();
    // The defaults are set before the settings file is looked at, so both names are filled even
    // when it does not exist or is left out. In relative mode it is not read at all.
    words.CompanyDir = DefaultCompany;
    words.SoftwareDir = DefaultSoftware;
    const QString ini = exeDir + QStringLiteral("Appl.ini");
    if (QFileInfo::exists(ini) && !relative) {
        SharedIniReadString(QStringLiteral("ApplicationPath"), QStringLiteral("CompanyDir"), DefaultCompany,
                            words.CompanyDir, ini);
        SharedIniReadString(QStringLiteral("ApplicationPath"), QStringLiteral("SoftwareDir"), DefaultSoftware,
                            words.SoftwareDir, ini);
    }
    // The slash at the end lets FillPath simply join the two parts to one path.
    words.CompanyDir = WithSlash(words.CompanyDir);
    words.SoftwareDir = WithSlash(words.SoftwareDir);
    Info(QStringLiteral("Set CompanyDirPart: ") + words.CompanyDir);
    Info(QStringLiteral("Set SoftwareDirPart: ") + words.SoftwareDir);
}

void FillPath(const QString& exeDir, bool relative)
{
    TPath& p = Path();
    // Starts from an empty set, so a second call keeps no folder of the first.
    p = TPath();
    p.ExeDir = exeDir;
    const QString cs = ApplWords().CompanyDir + ApplWords().SoftwareDir;
    const QString P = GetSpecialFolderPath(CSIDL_PERSONAL);
    const QString A = GetSpecialFolderPath(CSIDL_APPDATA);
    const QString F = GetSpecialFolderPath(CSIDL_PROGRAM_FILES);
    const QString D = GetSpecialFolderPath(CSIDL_COMMON_APPDATA);
    const QString T = QDir::tempPath();
    // In relative mode the data lies in folders beside the one of the executable, such as
    // ../Personal/ and ../Temp/, without company and software names. Otherwise it is spread over
    // the user's documents, application data, common data and temp folders, below company and
    // software; temp uses the software name alone.
    if (relative) {
        const QString RP = MakeAbsolutePath(exeDir, QStringLiteral("../Personal/"));
        const QString RA = MakeAbsolutePath(exeDir, QStringLiteral("../ApplicationData/"));
        const QString RF = MakeAbsolutePath(exeDir, QStringLiteral("../CommonProgramFiles/"));
        const QString RT = MakeAbsolutePath(exeDir, QStringLiteral("../Temp/"));
        p.ProjektdatenDir = RP + QStringLiteral("Projektdaten/");
        p.ResourceDir = RF + QStringLiteral("Resource/");
        p.TempDir = RT;
        p.ProgrammdatenDir = RF + QStringLiteral("Programmdaten/");
        p.IniDateienDir = RA + QStringLiteral("IniDateien/");
        p.BackupDir = RP + QStringLiteral("Backup/");
        p.HerstellerDir = RF + QStringLiteral("Hersteller/");
        p.HerstellerVDI3805Dir = RF + QStringLiteral("HerstellerVDI3805/Blatt04/");
        p.BenutzerdatenDir = RA + QStringLiteral("Benutzerdaten/");
        p.PdfDir = RP + QStringLiteral("PDF/");
        p.LogDir = RT + QStringLiteral("log/");
        p.XmlDir = RT + QStringLiteral("XML/");
    } else {
        p.ProjektdatenDir = AppendPath(P, cs + QStringLiteral("Projektdaten/"));
        p.ResourceDir = AppendPath(D, cs + QStringLiteral("Resource/"));
        p.TempDir = AppendPath(T, ApplWords().SoftwareDir);
        p.ProgrammdatenDir = AppendPath(D, cs + QStringLiteral("Programmdaten/"));
        p.IniDateienDir = AppendPath(A, cs + QStringLiteral("IniDateien/"));
        p.BackupDir = AppendPath(P, cs + QStringLiteral("back/"));
        p.HerstellerDir = AppendPath(D, cs + QStringLiteral("Hersteller/"));
        p.HerstellerVDI3805Dir = AppendPath(D, cs + QStringLiteral("HerstellerVDI3805/"));
        p.BenutzerdatenDir = AppendPath(A, cs + QStringLiteral("Benutzerdaten/"));
        p.PdfDir = AppendPath(P, cs + QStringLiteral("PDF/"));
        p.LogDir = AppendPath(T, ApplWords().SoftwareDir + QStringLiteral("log/"));
        p.XmlDir = AppendPath(P, cs + QStringLiteral("XML/"));
    }
    // These folders hang below ones that the two branches have just set, so they must come after
    // them. The planner folders are built from the system folders in both modes.
    p.ImagesDir = p.ResourceDir + QStringLiteral("Images/");
    p.IconsDir = p.ResourceDir + QStringLiteral("Icons/Virelto/");
    p.HelpDir = p.ResourceDir + QStringLiteral("Help/");
    p.LanguageDbDir = p.ProgrammdatenDir;
    p.BuildingPicturesDir = p.BenutzerdatenDir + QStringLiteral("Bilder/Gebaeude/");
    p.ControlPointsDir = p.BenutzerdatenDir + QStringLiteral("ControlPoints/");
    p.PlannerProjectDir = AppendPath(P, ApplWords().CompanyDir + QStringLiteral("Pelvaro/Projektdaten/"));
    p.PlannerProgramDir = AppendPath(F, ApplWords().CompanyDir + QStringLiteral("Pelvaro/"));

    // The shared settings routines read their folders from here.
    TSharedFolders& shared = SharedFolders();
    shared.SharedIniDir.clear();
    shared.IniDateienDir = p.IniDateienDir;
    shared.TempDir = p.TempDir;
    shared.HelpDir = p.HelpDir;
    shared.ImagesDir = p.ImagesDir;
}

void MakeDataFolders()
{
    // mkpath also creates missing parents and accepts a folder that exists. The log folder is
    // among them, so this has to run before the log is opened. ProgrammdatenDir is not, because
    // InitAppData has by then found its required files in it.
    const TPath& p = Path();
    for (const QString* folder : {&p.ProjektdatenDir, &p.IniDateienDir, &p.BenutzerdatenDir, &p.PdfDir, &p.XmlDir,
                                  &p.HerstellerDir, &p.HerstellerVDI3805Dir, &p.TempDir, &p.BuildingPicturesDir,
                                  &p.ControlPointsDir, &p.LogDir, &p.ResourceDir})
        QDir().mkpath(*folder);
}

/// "-cpySVN": the data folders beside the executable into the normal folder set.
void CopyFolderTrees(const QString& exeDir)
{
    const QString cs = DefaultCompany + u'/' + DefaultSoftware + u'/';
    const QString documents = GetSpecialFolderPath(CSIDL_PERSONAL);
    const QString appData = GetSpecialFolderPath(CSIDL_APPDATA);
    const QString common = GetSpecialFolderPath(CSIDL_COMMON_APPDATA);
    const QString temp = QDir::tempPath();
    // Each row names a folder beside the executable, the system folder it goes to and the path
    // below that. Temp chooses between two layouts: true leaves out the company name, as FillPath
    // does for its temp folders. The row "log" thus ends in temp, the software name and log/,
    // while "Text" ends in common data, company, software and Text/.
    const struct {
        const char* Source;
        const QString* Special;
        bool Temp;
        const char* Sub;
    } rows[] = {
        {"Projektdaten", &documents, false, "Projektdaten/"},
        {"Benutzerdaten", &appData, false, "Benutzerdaten/"},
        {"Resource", &common, false, "Resource/"},
        {"Temp", &temp, true, ""},
        {"Hersteller", &common, false, "Hersteller/"},
        {"HerstellerVDI3805", &common, false, "HerstellerVDI3805/"},
        {"MusterVDI3805", &common, false, "MusterVDI3805/"},
        {"Text", &common, false, "Text/"},
        {"Resource/HTML", &common, false, "Resource/HTML/"},
        {"PDF", &appData, false, "PDF/"},
        {"XML", &appData, false, "XML/"},
        {"Benutzerdaten/Bilder/Gebaeude", &appData, false, "Benutzerdaten/Bilder/Gebaeude/"},
        {"Programmdaten", &common, false, "Programmdaten/"},
        {"IniDateien", &appData, false, "IniDateien/"},
        {"Benutzerdaten/ControlPoints", &appData, false, "Benutzerdaten/ControlPoints/"},
        {"log", &temp, true, "log/"},
    };
    for (const auto& row : rows) {
        const QString sub = QString::fromLatin1(row.Sub);
        const QString target = row.Temp ? AppendPath(*row.Special, DefaultSoftware + u'/' + sub)
                                        : AppendPath(*row.Special, cs + sub);
        ShellCopyFiles(exeDir + QString::fromLatin1(row.Source) + QStringLiteral("/*.*"), target);
    }
}

void LogSystemInformation()
{
    // These lines only document the machine in the log; no value read here decides how the start
    // goes on.
    Info(QStringLiteral("MDAC-Version: ")
         + ReadRegistryString(TRegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\DataAccess"),
                              QStringLiteral("Version"), true));
    Info(QStringLiteral("ADO-Version: ") + GetComObjectVersion(QStringLiteral("adodb.connection")));
    Info(QStringLiteral("IE-Explorer: ")
         + ReadRegistryString(TRegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer"),
                              QStringLiteral("Version"), true));
    Info(QStringLiteral("Version Acrobat Reader: ") + GetAcrobatReaderVersion());
    const TScreenInfo screen = GetScreenInfo();
    Info(QStringLiteral("Bildschirmauflösung: %1x%2").arg(screen.Width).arg(screen.Height));
    Info(QStringLiteral("Farbtiefe: ") + ColorDepthText(screen.ColorDepth));
    Info(QStringLiteral("DPI-Wert: %1").arg(screen.Dpi));
}

bool StartTextService()
{
    // The exceptions end here, so the caller sees only true or false. Services that were set
    // before the failure stay in place until CloseAppData resets them.
    try {
        const QString db = Path().LanguageDbDir + QStringLiteral("I18N.MDB");
        TTextServices& services = TextServices();
        // One connection serves all three: the file is opened and its schema read once.
        const TTextDatabase database = OpenTextDatabase(db);
        services.Languages = std::make_unique<TLangLogic>(database);
        services.Texte = std::make_unique<TText>(QStringLiteral("Texte"), db, database);
        services.SprachenLogik = std::make_unique<TText>(QStringLiteral("SprachenLogik"), db, database);
        // Comes after the three services are in place, as the last step that can still turn the
        // start into a failure.
        SetCurrentLanguage(QStringLiteral("GER"));
        Info(QStringLiteral("Sprachkomponenten initialisiert"));
        return true;
    } catch (const std::exception& e) {
        // typeid on the caught reference gives the type that was really thrown, not
        // std::exception, in the compiler's own spelling.
        Log().Write(1, lkError,
                    QStringLiteral("Description : ") + QString::fromUtf8(e.what()) + QStringLiteral("\r\n")
                        + QStringLiteral("ClassName   : ") + QString::fromLatin1(typeid(e).name())
                        + QStringLiteral("\r\n") + QStringLiteral("HelpContext : 0"));
        return false;
    }
}

} // namespace

bool OpenUserDatabase()
{
    // The working file lies in the user's folder; the clean one is the template that serves both
    // as the source of a new file and as the pattern for the upgrade.
    const QString user = Path().BenutzerdatenDir + QStringLiteral("DEDeri.vid");
    const QString clean = Path().ProgrammdatenDir + QStringLiteral("VRUserClean.mdb");
    auto& connection = Connections().UserData;
    // A write-protected user database stays write-protected: the program never lifts a protection
    // the user or an administrator set; the start then ends with the message below.
    if (QFileInfo::exists(user) && IsFileWriteProtected(user))
        Log().Write(1, lkWarning, user + QStringLiteral(" ist schreibgeschuetzt"));
    connection = OpenJetDatabase(user, false);
    // The open fails alike for a missing, a protected and a damaged file. Only the missing one is
    // cured here: the copy does nothing when the file exists, so the second open fails again and
    // the start ends. QFile::copy takes over the template's permissions, and a read-only template
    // would give a file that cannot be opened for writing, hence the added owner right.
    if (!connection) {
        // QFile::copy never overwrites an existing (for example damaged) file.
        if (QFile::copy(clean, user))
            QFile::setPermissions(user, QFile::permissions(user) | QFileDevice::WriteOwner);
        Log().Write(1, lkWarning, QStringLiteral("new DEDeri.vid created"));
        connection = OpenJetDatabase(user, false);
        if (!connection) {
            Log().Write(1, lkError, QStringLiteral("kann Datenbank mdbUser nicht oeffnen --> Exit"));
            return false;
        }
    }
    Info(QStringLiteral("mdbUser geoeffnet"));
    // Only an older state leads to an upgrade; with every other answer the file is used as it is.
    if (GetVersionState(connection->Database(), clean, DBTypUserData, false) == vsOlder) {
        Info(QStringLiteral("mdbUser ist veraltet"));
        // The upgrade works on the file by its path, so this connection is closed first. If the
        // upgrade fails it stays empty, and UserDataConnection() then gives null.
        connection.reset();
        try {
            EqualizeDatabase(clean, user);
        } catch (const EDatabaseCheckError& e) {
            // The upgrade has rolled back and left the file as it was; without its tables the
            // program cannot work, so the start ends here instead of aborting the process.
            Log().Write(1, lkError, QStringLiteral("kann Datenbank mdbUser nicht aktualisieren --> Exit: ")
                                        + QString::fromUtf8(e.what()));
            return false;
        }
        Info(QStringLiteral("mdbUser aktualisiert"));
        // A new connection is needed after the upgrade, so pointers taken from
        // UserDataConnection() before it are no longer valid.
        connection = OpenJetDatabase(user, false);
        if (!connection) {
            Log().Write(1, lkError, QStringLiteral("kann Datenbank mdbUser nicht oeffnen --> Exit"));
            return false;
        }
    }
    return true;
}

void CloseUserDatabase()
{
    // Pointers taken from UserDataConnection() are invalid from here on. A second call does
    // nothing, and OpenUserDatabase can open the file again.
    Connections().UserData.reset();
}

namespace {

bool OpenBaseData()
{
    // Base data and typology are opened read-only; the user database, the only one that is
    // written, comes last. When one open fails the later ones are not tried, and those already
    // open stay so.
    TConnections& c = Connections();
    c.BaseData = OpenJetDatabase(Path().ProgrammdatenDir + QStringLiteral("RUZorov.mdb"), true);
    if (!c.BaseData) {
        Log().Write(1, lkError, QStringLiteral("kann Datenbank fuer Grunddaten nicht oeffnen --> Exit"));
        return false;
    }
    Info(QStringLiteral("mdbGrund geoeffnet"));
    c.Typology = OpenJetDatabase(Path().ProgrammdatenDir + QStringLiteral("Typologie.mdb"), true);
    if (!c.Typology) {
        Log().Write(1, lkError, QStringLiteral("kann Datenbank fuer Typologie nicht oeffnen --> Exit"));
        return false;
    }
    Info(QStringLiteral("mdbTypologie geoeffnet"));
    return OpenUserDatabase();
}

} // namespace

TPath& Path()
{
    static TPath path;
    return path;
}

TVDIDB& VDIDB()
{
    static TVDIDB vdidb;
    return vdidb;
}

TApplValues& ApplValues()
{
    static TApplValues values;
    return values;
}

TApplWords& ApplWords()
{
    static TApplWords words;
    return words;
}

// Null before the start has opened the database and after CloseAppData; the same holds for the two
// accessors below.
TDbConnection* BaseDataConnection()
{
    return Connections().BaseData.get();
}

TDbConnection* TypologyConnection()
{
    return Connections().Typology.get();
}

TDbConnection* UserDataConnection()
{
    return Connections().UserData.get();
}

void CloseAppData()
{
    // Releases everything in the reverse order of the start: user data, typology and base data,
    // then the text services. Empty pointers are skipped, so this also cleans up after a start
    // that broke off halfway and may be called twice.
    TConnections& c = Connections();
    c.UserData.reset();
    c.Typology.reset();
    c.BaseData.reset();
    TTextServices& services = TextServices();
    services.SprachenLogik.reset();
    services.Texte.reset();
    services.Languages.reset();
}

void InitProgramVersion()
{
    tFileInfo info;
    QString text = QStringLiteral("unbekannt");
    // Without an application object the link /proc/self/exe leads to the running program;
    // resolving it gives the real path of the file.
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                     : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (GetFileInfo(exe, info)) {
        QString rest = info.VersionText;
        QStringList parts;
        // Only the first four parts separated by dots are kept: 3.2.1.57.9 would be shown as
        // 3.2.1.57.
        for (int i = 0; i < 4; ++i)
            parts << SplitToken(rest, u'.');
        text = parts.join(u'.');
    }
    // The file is read before the lock is taken, so other threads wait only for the assignment.
    // When no version was found, "unbekannt" is stored.
    QMutexLocker lock(&VersionMutex());
    VersionText() = text;
}

QString ProgramVersion()
{
    // The copy is made while the lock is still held, so the caller gets a text of its own.
    QMutexLocker lock(&VersionMutex());
    return VersionText();
}

void ApplicationTerminate()
{
    // Sets the flag and stops nothing by itself; running code has to ask ApplicationTerminated()
    // and end on its own.
    GTerminated = true;
}

bool ApplicationTerminated()
{
    return GTerminated;
}

void ResetApplicationTerminated()
{
    // InitAppData does not clear the flag, so a new start in the same process needs this call
    // first.
    GTerminated = false;
}

QString MissingFilesMessage(const QStringList& missingFiles)
{
    // The wording is fixed here and not taken from the text service, which is not running yet and
    // whose database may be one of the missing files.
    QString text = QStringLiteral("Die Anwendung konnte nicht korrekt gestartet werden.\n");
    for (const QString& file : missingFiles)
        text += u'"' + file + QStringLiteral("\" fehlt.\n");
    text += QStringLiteral("Eine Neuinstallation könnte das Problem beheben.\n");
    text += QStringLiteral("Sollte das Problem weiterhin bestehen, wenden Sie sich bitte an die Hotline.");
    return text;
}

bool InitAppData(const QString& exeName)
{
    // Without an application object the list holds just the program name, so index 0 is the
    // program in both cases, as ReadCommandLine expects.
    return InitAppData(exeName, QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList{exeName});
}

bool InitAppData(const QString& exeName, const QStringList& arguments)
{
    // 1. Start values.
    ApplValues() = TApplValues();
    VDIDB().Selected = -1;
    // The folder comes from exeName and not from the arguments, and its final slash is needed
    // because file and folder names are appended directly.
    const QString exeDir = WithSlash(QFileInfo(exeName).absolutePath());

    // 2., 3. Command line and "Appl.ini".
    const bool relative = ReadCommandLine(arguments);
    // Noted now but carried out only after the target folders exist.
    const bool copyTrees = arguments.contains(QStringLiteral("-cpySVN"));
    ReadApplWords(exeDir, relative);

    // 4.-6. Version, colours, folders.
    InitProgramVersion();
    // Needs the company and software names of ReadApplWords, so it cannot move before that call.
    FillPath(exeDir, relative);

    // 7. Required files: all of them are named when missing.
    const TPath& p = Path();
    // The loop goes through all three files instead of stopping at the first gap, so the user sees
    // the whole list in one message.
    QStringList missing;
    for (const QString& file : {p.ProgrammdatenDir + QStringLiteral("VRUserClean.mdb"),
                                p.ProgrammdatenDir + QStringLiteral("RUZorov.mdb"),
                                p.LanguageDbDir + QStringLiteral("I18N.MDB")})
        if (!QFileInfo(file).isFile())
            missing << file;
    if (!missing.isEmpty()) {
        TMessageRequest request;
        request.Msg = MissingFilesMessage(missing);
        request.Caption = QString::fromLatin1(ProductWord);
        request.Kind = TMessageKind::OkStop;
        MessageDialogs().Show(request);
        for (const QString& file : missing)
            Info(file + QStringLiteral(" is Missing"));
        // Of the failures in this function, only this one sets the terminate flag and shows a
        // dialog; the later ones return false and leave their reason in the log.
        ApplicationTerminate();
        ProcessEventsOnce();
        return false;
    }

    // 8. Data folders.
    MakeDataFolders();
    if (copyTrees)
        CopyFolderTrees(exeDir);

    // 9. Log file.
    Log().Open(5, p.LogDir, QString::fromLatin1(ProductWord));
    Log().Write(1, lkInfo, QString(71, u'-'));
    QStringList header = arguments;
    // The test protects the access to the first element, since a caller may pass an empty list.
    // The change is made in a copy, the arguments stay as they were.
    if (!header.isEmpty())
        header[0] = QFileInfo(exeName).absoluteFilePath(); // the program's full path, as in every run header
    Log().WriteStartHeader(header);

    // 10. Crash reports beside the log.
    TExpHnd::SetCrashInfo(p.LogDir);
    TExpHnd::Install(nullptr);
    TExpHnd::LogModules();

    // 11.-13. System information and the start line.
    LogSystemInformation();
    Info(QString::fromLatin1(ProductWord) + QStringLiteral(" gestartet: Version ") + ProgramVersion());

    // 14. Text service. The connections of the start each read a few pages: SQLite's page caches
    // start without their bulk of 20 pages, whose every page was a page fault of its own. (Only
    // before SQLite's first use, so before the first connection; later it answers "misuse" and
    // changes nothing.)
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    // The text service comes before the databases, so its language is already set when they are
    // opened.
    if (!StartTextService())
        return false;

    // 15. Base data.
    if (!OpenBaseData())
        return false;

    // 16.
    Info(QStringLiteral("InitAppData OK"));
    return true;
}

// --- probes ----------------------------------------------------------------------------------------

void SetScreenInfoProvider(TScreenInfoProvider provider)
{
    // The screen facts come from outside through this function, so the code here needs no window
    // classes of its own. It has to be set before InitAppData for the start log to show them.
    ScreenProvider() = std::move(provider);
}

TScreenInfo GetScreenInfo()
{
    // With no provider set, the caller gets the default values of TScreenInfo.
    const TScreenInfoProvider& provider = ScreenProvider();
    return provider ? provider() : TScreenInfo();
}

int GetColorDepth()
{
    return GetScreenInfo().ColorDepth;
}

QString ColorDepthText(int bits)
{
    // The number of colours is two to the power of the bits: 4 gives 16, 8 gives 256, 16 gives
    // 65536 or 64K. At 32 bits the text names the same 16M as at 24, because the additional 8 bits
    // carry no colour. Other depths, such as 30, show only the bit count.
    switch (bits) {
    case 4:
        return QStringLiteral("16 Farben (4 Bit Farbtiefe)");
    case 8:
        return QStringLiteral("256 Farben (8 Bit Farbtiefe)");
    case 16:
        return QStringLiteral("64K Farben, High Color (16 Bit Farbtiefe)");
    case 24:
        return QStringLiteral("16M Farben, True Color (24 Bit Farbtiefe)");
    case 32:
        return QStringLiteral("16M Farben, True Color (32 Bit Farbtiefe)");
    default:
        return QStringLiteral("%1 Bit Farbtiefe").arg(bits);
    }
}

QString ReadRegistryString(TRegistryRoot root, const QString& key, const QString& valueName, bool flag)
{
    // Translates a registry key into QSettings terms: a leading SOFTWARE is dropped, the next part
    // is the organisation, the rest forms the group. SOFTWARE\Firm\Prog\Setup with the value
    // Version reads Prog/Setup/Version from the settings of Firm. A key without an organisation
    // gives an empty text.
    QStringList parts = QString(key).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    if (parts.isEmpty())
        return {};
    const QString organisation = parts.takeFirst();
    QSettings settings(QSettings::NativeFormat,
                       root == TRegistryRoot::LocalMachine ? QSettings::SystemScope : QSettings::UserScope,
                       organisation);
    // The flag matters only when the settings cannot be read; a value that is merely absent gives
    // an empty text either way.
    if (settings.status() != QSettings::NoError)
        return flag ? QStringLiteral("Existiert nicht oder nicht auffindbar!") : QString();
    const QString group = parts.join(u'/');
    return settings.value(group.isEmpty() ? valueName : group + u'/' + valueName).toString();
}

QString GetAcrobatReaderVersion()
{
    // Every key lies under "SOFTWARE\Adobe": its settings are read once, not once per value, and
    // give what ReadRegistryString gives for each key (nothing when they cannot be read).
    const QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Adobe"));
    const bool readable = settings.status() == QSettings::NoError;
    // The versions are tried in rising order and the first one with an entry decides, so of
    // several installed ones the oldest is reported.
    for (const char* n : {"4.0", "5.0", "6.0", "7.0", "8.0", "9.0"}) {
        const QString group = QStringLiteral("Acrobat Reader/") + QLatin1String(n) + QStringLiteral("/Installer/");
        const QString max = readable ? settings.value(group + QStringLiteral("VersionMax")).toString() : QString();
        const QString min = readable ? settings.value(group + QStringLiteral("VersionMin")).toString() : QString();
        if (max.isEmpty() && min.isEmpty())
            continue;
        // Entries that are both zero or no numbers end the search, and later versions are not
        // looked at; the result is then the text for an unknown version.
        if (max.toInt() == 0 && min.toInt() == 0)
            break;
        // The two values are joined as text: a maximum of 6 and a minimum of 2 give "Version
        // 6.02".
        return QStringLiteral("Version ") + max + QStringLiteral(".0") + min;
    }
    return QStringLiteral("Version nicht auffindbar oder unbekannt");
}

QString GetComObjectVersion(const QString& progId)
{
    // Only this one name is known; every other one gives "0". InitAppData calls this before it
    // configures SQLite, and a connection opened here would initialise the library too early for
    // that setting.
    if (progId.compare(QLatin1String("adodb.connection"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("0");
    // Qt's SQLite driver runs on the SQLite library this program links (the connections' handles
    // are used directly elsewhere), so the library answers what a connection's sqlite_version() would,
    // without opening one.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return QStringLiteral("0");
    return QString::fromLatin1(sqlite3_libversion());
}

QStringList GetProcessNames()
{
    QList<qint64> ids;
    // Process folders in /proc have purely numeric names; entries that do not convert are left
    // out.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        if (number)
            ids << id;
    }
    // Sorted as numbers, since the directory list is sorted by name and would put 10 before 9.
    std::sort(ids.begin(), ids.end());
    QStringList names;
    for (qint64 id : ids) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(id));
        // A process may end between the listing and this open; it is then simply missing from the
        // result.
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLocal8Bit(comm.readAll()).trimmed().left(256);
    }
    return names;
}

int CountRunningInstances(const QString&)
{
    // The kernel keeps at most 15 characters of a process name. The start-up asks this before its
    // window shows, so each process's name is read with plain system calls into a small buffer.
    const QByteArray own = QByteArray(ProductWord).left(15);
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return 0;
    int count = 0;
    while (const dirent* entry = ::readdir(proc)) {
        const char* name = entry->d_name;
        // Keeps only names made of digits throughout that do not begin with 0, and so passes over
        // entries such as self or sys.
        if (*name < '1' || *name > '9' || std::strspn(name, "0123456789") != std::strlen(name))
            continue;
        // The size of the literal includes its closing zero and d_name is counted in full, so even
        // the longest entry name fits without being cut.
        char path[sizeof "/proc//comm" + sizeof entry->d_name];
        std::snprintf(path, sizeof path, "/proc/%s/comm", name);
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A process name with its line break is far shorter than 64 bytes, so one read gets all of
        // it. The buffer is not closed with a zero, which is why the text below is a view with an
        // explicit length.
        char comm[64];
        const ssize_t read = ::read(fd, comm, sizeof comm);
        ::close(fd);
        if (read <= 0)
            continue;
        QByteArrayView text(comm, read);
        // The line break that the kernel appends must go, or the comparison, which is exact to the
        // byte and to the case, would never match.
        while (!text.isEmpty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
            text.chop(1);
        if (text == own)
            ++count;
    }
    ::closedir(proc);
    // The asking process finds itself in the list when its file bears the name ProductWord, so one
    // is taken off: with two copies running the result is 1.
    return count - 1;
}

} // namespace environment

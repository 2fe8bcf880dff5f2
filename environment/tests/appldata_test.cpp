// The environment start-up in a temporary folder tree laid out like the relative folder set:
// <tmp>/bin/Virelto, <tmp>/CommonProgramFiles/Programmdaten/, <tmp>/ApplicationData/, <tmp>/Temp/.

#include "ADOHelper.h"
#include "ApplData.h"
#include "Exception_Logger.h"
#include "FileUtils.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "tempdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace environment;

namespace {

using testdb::ReadText;

// Without one of these files the start ends with a message box. Typologie.mdb is not among them: a
// start that cannot open it fails without a box and without ending the program.
const QStringList RequiredFiles{QStringLiteral("VRUserClean.mdb"), QStringLiteral("RUZorov.mdb"),
                                QStringLiteral("I18N.MDB")};

// Runs InitAppData in a temporary folder tree and records the message boxes and log lines it
// produces. A test normally copies the databases it needs with CopyDatabases, calls Start and then
// looks at the paths, connections, files and recorded lines. The log, the open databases and the
// terminated flag outlive a single test, so TearDown resets them.
class ApplDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        // The folder strings end in a slash, since file names are appended to them directly and
        // the tests compare them with paths written the same way.
        ExeDir = Root.path() + QStringLiteral("/bin/");
        Programmdaten = Root.path() + QStringLiteral("/CommonProgramFiles/Programmdaten/");
        QDir().mkpath(ExeDir);
        QDir().mkpath(Programmdaten);
        // Only a path: no file is created there. InitAppData gets it as the program's location.
        Exe = ExeDir + QStringLiteral("Virelto");
        Log().SetLogLevel(4);
    }
    void TearDown() override
    {
        // Runs after failed starts as well, so the next test begins without open databases, with a
        // closed log file, the level 4 and the terminated flag cleared.
        CloseAppData();
        Log().CloseFile();
        Log().SetLogLevel(4);
        ResetApplicationTerminated();
    }

    // A failing assertion leaves only this helper, not the calling test, which then fails at its
    // own checks.
    void CopyDatabases(const QStringList& names = RequiredFiles + QStringList{QStringLiteral("Typologie.mdb")})
    {
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR "/") + name, Programmdaten + name)) << name.toStdString();
    }
    // Passes the program path as parameter 0, then the switch for the folder set beside the
    // program, then the extra parameters in the given order.
    bool Start(const QStringList& extra = {})
    {
        return InitAppData(Exe, QStringList{Exe, QStringLiteral("-svn_path_structure")} + extra);
    }
    QString UserDb() const { return Root.path() + QStringLiteral("/ApplicationData/Benutzerdaten/DEDeri.vid"); }
    QString LogFile() const { return Root.path() + QStringLiteral("/Temp/log/Virelto.log"); }

    QTemporaryDir Root;
    QString ExeDir;
    QString Exe;
    QString Programmdaten;
    TRecordingMessageDialogs Dialogs;
    testdb::TLogCapture Lines;
};

TEST_F(ApplDataTest, CommandLineSetsLevelsAndTheProjectFile)
{
    const QString project = Root.path() + QStringLiteral("/plan.virelto");
    // Leaves an empty file on disk, so the cases that name the project refer to an existing file.
    QFile(project).open(QIODevice::WriteOnly);
    // Each case lists the parameters and the levels and project file expected afterwards. A value
    // that is no number gives 4, as "x" does for -explevel, and 9 is cut to 7. A switch without a
    // value, or in capitals, changes nothing, so the level set in the loop remains.
    struct Case {
        QStringList Args;
        int LogLevel;
        int ExpLevel;
        QString Project;
    } cases[] = {
        {{QStringLiteral("-loglevel"), QStringLiteral("7"), QStringLiteral("-explevel"), QStringLiteral("x")}, 7, 4, {}},
        {{QStringLiteral("-explevel"), QStringLiteral("9"), QStringLiteral("-loglevel")}, 2, 7, {}},
        {{QStringLiteral("-LOGLEVEL"), QStringLiteral("8")}, 2, 5, {}},
        {{project, QStringLiteral("-loglevel"), QStringLiteral("6")}, 6, 5, project},
        // The value of a switch is looked at again as a parameter of its own.
        {{QStringLiteral("-loglevel"), project}, 4, 5, project},
    };
    for (const Case& c : cases) {
        // The starting levels 2 and 5 differ from the fallback 4, so an ignored switch can be told
        // from one with an unreadable value.
        Log().SetLogLevel(2);
        TExpHnd::SetLevel(5);
        EXPECT_FALSE(Start(c.Args)); // no databases: the start ends at the required files
        EXPECT_EQ(Log().LogLevel(), c.LogLevel) << c.Args.join(u' ').toStdString();
        EXPECT_EQ(TExpHnd::GetLevel(), c.ExpLevel) << c.Args.join(u' ').toStdString();
        EXPECT_EQ(ApplValues().ProjectFileToOpen, c.Project) << c.Args.join(u' ').toStdString();
        // The failed start has set the flag for ending the program, and it would carry over into
        // the next case.
        ResetApplicationTerminated();
    }
    TExpHnd::ResetState();
}

TEST_F(ApplDataTest, MissingRequiredFilesAreAllNamedAndEndTheProgram)
{
    // Covers one file present, one file missing and all of them missing, so the message has to
    // follow the actual set and not just the first gap.
    struct Case {
        QStringList Present;
        QStringList Missing;
    } cases[] = {
        {{QStringLiteral("VRUserClean.mdb")}, {QStringLiteral("RUZorov.mdb"), QStringLiteral("I18N.MDB")}},
        {{QStringLiteral("RUZorov.mdb"), QStringLiteral("I18N.MDB")}, {QStringLiteral("VRUserClean.mdb")}},
        {{}, RequiredFiles},
    };
    for (const Case& c : cases) {
        // Rebuilds the folder from nothing, because files copied for the previous case would
        // otherwise count as present.
        QDir(Programmdaten).removeRecursively();
        QDir().mkpath(Programmdaten);
        CopyDatabases(c.Present);
        Dialogs.Requests.clear();
        Lines.Lines.clear();

        EXPECT_FALSE(Start());
        EXPECT_TRUE(ApplicationTerminated());
        // One box names all missing files together; there is no box per file.
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        const TMessageRequest& box = Dialogs.Requests.first();
        EXPECT_EQ(box.Caption, QStringLiteral("Virelto"));
        EXPECT_EQ(box.Kind, TMessageKind::OkStop);
        EXPECT_TRUE(box.Msg.startsWith(QStringLiteral("Die Anwendung konnte nicht korrekt gestartet werden.\n")));
        EXPECT_TRUE(box.Msg.endsWith(
            QStringLiteral("wenden Sie sich bitte an die Hotline.")));
        for (const QString& name : RequiredFiles) {
            const QString line = u'"' + Programmdaten + name + QStringLiteral("\" fehlt.");
            // Compares two booleans, so it fails both when a missing file is not named and when a
            // present one is. The log is held to the same rule with one line per missing file.
            EXPECT_EQ(box.Msg.contains(line), c.Missing.contains(name)) << box.Msg.toStdString();
            EXPECT_EQ(Lines.Lines.filter(Programmdaten + name + QStringLiteral(" is Missing")).size(),
                      c.Missing.contains(name) ? 1 : 0);
        }
        // Nothing was made: no data folder, no log file.
        EXPECT_FALSE(QFileInfo::exists(Root.path() + QStringLiteral("/Personal/Projektdaten")));
        EXPECT_FALSE(QFileInfo::exists(LogFile()));
        ResetApplicationTerminated();
    }
}

TEST_F(ApplDataTest, CompleteStartBuildsTheFolderSetAndOpensTheDatabases)
{
    CopyDatabases();
    // An assertion, not an expectation: the connections and services read below exist only after a
    // successful start.
    ASSERT_TRUE(Start());
    EXPECT_FALSE(ApplicationTerminated());
    EXPECT_TRUE(Dialogs.Requests.isEmpty());

    const QString r = Root.path();
    const TPath& p = Path();
    EXPECT_EQ(p.ExeDir, ExeDir);
    EXPECT_EQ(p.ProgrammdatenDir, Programmdaten);
    EXPECT_EQ(p.LanguageDbDir, Programmdaten);
    EXPECT_EQ(p.ProjektdatenDir, r + QStringLiteral("/Personal/Projektdaten/"));
    EXPECT_EQ(p.BackupDir, r + QStringLiteral("/Personal/Backup/"));
    EXPECT_EQ(p.IniDateienDir, r + QStringLiteral("/ApplicationData/IniDateien/"));
    EXPECT_EQ(p.HerstellerVDI3805Dir, r + QStringLiteral("/CommonProgramFiles/HerstellerVDI3805/Blatt04/"));
    EXPECT_EQ(p.IconsDir, r + QStringLiteral("/CommonProgramFiles/Resource/Icons/Virelto/"));
    EXPECT_EQ(p.TempDir, r + QStringLiteral("/Temp/"));
    EXPECT_EQ(p.LogDir, r + QStringLiteral("/Temp/log/"));
    EXPECT_EQ(p.XmlDir, r + QStringLiteral("/Temp/XML/"));
    EXPECT_EQ(p.BuildingPicturesDir, r + QStringLiteral("/ApplicationData/Benutzerdaten/Bilder/Gebaeude/"));
    EXPECT_TRUE(p.SharedIniDir.isEmpty());
    // The paths above are only strings. This checks that the start also created these folders on
    // disk.
    for (const QString* folder : {&p.ProjektdatenDir, &p.IniDateienDir, &p.PdfDir, &p.XmlDir, &p.ControlPointsDir, &p.LogDir})
        EXPECT_TRUE(QFileInfo(*folder).isDir()) << folder->toStdString();

    ASSERT_TRUE(BaseDataConnection());
    // The base data is opened read-only, while the user database must accept changes. The user
    // database did not exist before: the start created it, as "new DEDeri.vid created" in the log
    // below confirms.
    EXPECT_TRUE(BaseDataConnection()->IsReadOnly());
    ASSERT_TRUE(TypologyConnection());
    ASSERT_TRUE(UserDataConnection());
    EXPECT_FALSE(UserDataConnection()->IsReadOnly());
    EXPECT_TRUE(QFileInfo(UserDb()).isFile());
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("GER"));
    ASSERT_TRUE(TextServices().Texte);
    ASSERT_TRUE(TextServices().SprachenLogik);
    ASSERT_TRUE(TextServices().Languages);
    // The language list and both text tables read the text file over one connection.
    const QString textConnection = TextServices().Texte->GetConnection().connectionName();
    // An empty name would make the two comparisons below pass for services that have no connection
    // at all.
    EXPECT_FALSE(textConnection.isEmpty());
    EXPECT_EQ(TextServices().SprachenLogik->GetConnection().connectionName(), textConnection);
    EXPECT_EQ(TextServices().Languages->GetConnection().connectionName(), textConnection);
    EXPECT_FALSE(TextServices().Languages->Languages().empty());
    EXPECT_GT(TextServices().SprachenLogik->HighestNumber(), 0);
    EXPECT_EQ(ApplValues().DefaultRoomTypeNr, 1001);
    EXPECT_EQ(VDIDB().Selected, -1);

    const QString log = ReadText(LogFile());
    // Each search begins where the previous text was found, so the texts must appear in this
    // order. If one is missing, indexOf gives -1 and the maximum keeps the old position: after a
    // hit at 120 and a miss, the next search still begins at 120.
    int at = 0;
    for (const char* expected : {"Start Application", "Exception-Handler mit", "Virelto gestartet: Version ",
                                 "Sprachkomponenten initialisiert", "mdbGrund geoeffnet", "mdbTypologie geoeffnet",
                                 "new DEDeri.vid created", "mdbUser geoeffnet", "InitAppData OK"}) {
        const int found = log.indexOf(QString::fromUtf8(expected), at);
        EXPECT_GE(found, 0) << expected << " in order in:\n" << log.toStdString();
        at = std::max(at, found);
    }
    // The run header names the program by its full path.
    EXPECT_TRUE(log.contains(Exe + QStringLiteral(" -svn_path_structure ")));
}

// Takes one user database through four states in turn: write-protected, writable, outdated and
// damaged. Each stage builds on the file left by the one before, so the order matters, and the
// captured lines are cleared in between so that the counts apply to one start.
TEST_F(ApplDataTest, UserDatabaseIsMadeWritableUpgradedOrKeptWhenDamaged)
{
    CopyDatabases();
    // The file is placed before the first start, so its folder has to be made here.
    QDir().mkpath(QFileInfo(UserDb()).absolutePath());

    // Write-protected: the protection stays, nothing is copied over it, and the start ends.
    ASSERT_TRUE(QFile::copy(Programmdaten + QStringLiteral("VRUserClean.mdb"), UserDb()));
    QFile::setPermissions(UserDb(), QFile::ReadOwner);
    EXPECT_FALSE(Start());
    // The start must not lift the protection by itself; it reports it and gives up.
    EXPECT_FALSE(QFile::permissions(UserDb()) & QFile::WriteOwner);
    EXPECT_EQ(Lines.Lines.filter(UserDb() + QStringLiteral(" ist schreibgeschuetzt")).size(), 1);
    EXPECT_EQ(Lines.Lines.filter(QStringLiteral("kann Datenbank mdbUser nicht oeffnen --> Exit")).size(), 1);
    // Between two starts the databases and the log file are closed, as at the end of a program
    // run, so the next start opens them anew.
    CloseAppData();
    Log().CloseFile();
    Lines.Lines.clear();

    // Writable again: opened for writing, nothing created anew.
    QFile::setPermissions(UserDb(), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(Start());
    // Neither line may appear: an intact file of the current version is opened as it is, without
    // being replaced or upgraded.
    EXPECT_TRUE(Lines.Lines.filter(QStringLiteral("new DEDeri.vid created")).isEmpty());
    EXPECT_TRUE(Lines.Lines.filter(QStringLiteral("mdbUser ist veraltet")).isEmpty());

    // Older schema version: upgraded once and stamped with the template's version.
    {
        QSqlQuery q(UserDataConnection()->Database());
        // Sets an old version over the program's own connection. The block ends the query before
        // CloseAppData closes that connection.
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE KVRSystem SET Version = '1.000'")));
    }
    CloseAppData();
    Log().CloseFile();
    Lines.Lines.clear();
    ASSERT_TRUE(Start());
    // Searching a string list with a regular expression requires the whole entry to match, so the
    // leading ".*" covers the time and kind in front of the message.
    const int outdated = Lines.Lines.indexOf(QRegularExpression(QStringLiteral(".*mdbUser ist veraltet$")));
    const int upgraded = Lines.Lines.indexOf(QRegularExpression(QStringLiteral(".*mdbUser aktualisiert$")));
    EXPECT_GE(outdated, 0);
    // The upgrade must be reported after the outdated version was noticed. A missing second line
    // gives -1 and fails here too.
    EXPECT_GT(upgraded, outdated);
    {
        QSqlQuery q(UserDataConnection()->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Version FROM KVRSystem")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("1.050"));
    }

    // Damaged: the start fails without ending the program and the file is left as it was.
    CloseAppData();
    Log().CloseFile();
    // The intact database is removed first, so the new file holds nothing but the bytes written
    // here.
    QFile::remove(UserDb());
    QFile damaged(UserDb());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    Lines.Lines.clear();
    EXPECT_FALSE(Start());
    // A damaged user database makes the start return false but, unlike a missing required file,
    // does not set the flag for ending the program.
    EXPECT_FALSE(ApplicationTerminated());
    EXPECT_EQ(Lines.Lines.filter(QStringLiteral("kann Datenbank mdbUser nicht oeffnen --> Exit")).size(), 1);
    EXPECT_EQ(ReadText(UserDb()), QString(4096, u'x'));
}

// An upgrade that cannot complete leaves the user database as it was and ends the start with
// false; it never escapes as an exception that would abort the process.
TEST_F(ApplDataTest, FailedUserDatabaseUpgradeEndsTheStartAndKeepsTheFile)
{
    CopyDatabases();
    QDir().mkpath(QFileInfo(UserDb()).absolutePath());
    ASSERT_TRUE(QFile::copy(Programmdaten + QStringLiteral("VRUserClean.mdb"), UserDb()));
    // QFile::copy carries the permissions over, so a write-protected source would give a
    // write-protected copy. The test needs a writable one to get as far as the upgrade.
    QFile::setPermissions(UserDb(), QFile::ReadOwner | QFile::WriteOwner);
    {
        // Prepares the file over a separate connection, which is closed at the end of the block,
        // before the bytes are read for the comparison.
        auto user = OpenJetDatabase(UserDb(), false);
        ASSERT_TRUE(user);
        QSqlQuery q(user->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE KVRSystem SET Version = '1.000'")));
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE KVRTABLES"))); // the upgrade cannot run without it
    }
    // Read after the version was set back and the table dropped, so it holds the exact bytes that
    // the failed upgrade has to leave behind.
    const QByteArray before = [this] {
        QFile f(UserDb());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // Starts as true, so if Start throws and assigns nothing, the check for false fails as well.
    bool started = true;
    EXPECT_NO_THROW(started = Start());
    EXPECT_FALSE(started);
    EXPECT_FALSE(ApplicationTerminated());
    EXPECT_EQ(Lines.Lines.filter(QStringLiteral("mdbUser ist veraltet")).size(), 1);
    EXPECT_TRUE(Lines.Lines.filter(QStringLiteral("mdbUser aktualisiert")).isEmpty());
    // The failure has a message of its own, different from the one for a database that cannot be
    // opened.
    EXPECT_EQ(Lines.Lines.filter(QStringLiteral("kann Datenbank mdbUser nicht aktualisieren --> Exit")).size(), 1);
    EXPECT_TRUE(Lines.Lines.filter(QStringLiteral("InitAppData OK")).isEmpty());
    // Closes the databases first, so the bytes are read when the program no longer has the file
    // open.
    CloseAppData();
    QFile f(UserDb());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// "-BaseDir" alone gives the same folder set beside the program as "-svn_path_structure".
TEST_F(ApplDataTest, BaseDirSwitchAloneUsesTheFolderSetBesideTheProgram)
{
    CopyDatabases();
    ASSERT_TRUE(InitAppData(Exe, {Exe, QStringLiteral("-BaseDir")}));
    // Compares canonical paths, since the same folder may be spelled in different ways, for
    // example with ".." in it.
    EXPECT_EQ(QDir(Path().ProgrammdatenDir).canonicalPath(), QDir(Programmdaten).canonicalPath());
    EXPECT_TRUE(QFile::exists(UserDb()));
    EXPECT_TRUE(QFile::exists(LogFile()));
}

TEST_F(ApplDataTest, UnopenableBaseDatabaseFailsWithoutEndingTheProgram)
{
    // Copies without Typologie.mdb, because the test writes a file of its own under that name. The
    // check for required files therefore passes, and the failure comes from opening the database.
    CopyDatabases(RequiredFiles);
    QFile typology(Programmdaten + QStringLiteral("Typologie.mdb"));
    ASSERT_TRUE(typology.open(QIODevice::WriteOnly));
    typology.write("no database");
    typology.close();

    EXPECT_FALSE(Start());
    EXPECT_FALSE(ApplicationTerminated());
    // This failure is reported in the log only, without a message box.
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(Lines.Lines.filter(QStringLiteral("kann Datenbank fuer Typologie nicht oeffnen --> Exit")).size(), 1);
    EXPECT_TRUE(Lines.Lines.filter(QStringLiteral("InitAppData OK")).isEmpty());
}

TEST_F(ApplDataTest, ApplIniShapesTheNormalFolderSet)
{
    // Each case pairs the text of the ini file and the switches with the folder parts expected
    // from them. The first sets both parts. In the second the value is blank, so both defaults
    // apply. In the third -BaseDir is given, and the CompanyDir from the file is not used.
    struct Case {
        QString Ini;
        QStringList Switches;
        QString Company;
        QString Software;
    } cases[] = {
        {QStringLiteral("[ApplicationPath]\nCompanyDir=Firma X\nSoftwareDir=Heizung\n"), {}, QStringLiteral("Firma X/"), QStringLiteral("Heizung/")},
        {QStringLiteral("[ApplicationPath]\nCompanyDir=  \n"), {}, QStringLiteral("Tervona Wexlar/"), QStringLiteral("Virelto/")},
        {QStringLiteral("[ApplicationPath]\nCompanyDir=Firma X\n"), {QStringLiteral("-BaseDir")}, QStringLiteral("Tervona Wexlar/"), QStringLiteral("Virelto/")},
    };
    for (const Case& c : cases) {
        QFile ini(ExeDir + QStringLiteral("Appl.ini"));
        // Truncates, because the second text is shorter than the first and would otherwise keep
        // its tail.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.Ini.toUtf8());
        ini.close();
        // No databases exist in the normal folder set here: the start reads and stops, it writes nothing.
        EXPECT_FALSE(InitAppData(Exe, QStringList{Exe} + c.Switches));
        EXPECT_EQ(ApplWords().CompanyDir, c.Company);
        EXPECT_EQ(ApplWords().SoftwareDir, c.Software);
        EXPECT_EQ(Lines.Lines.filter(QStringLiteral("Set CompanyDirPart: ") + c.Company).size(), 1);
        // With -BaseDir the folders lie beside the program, so the path with both parts is checked
        // only for the cases without a switch.
        if (c.Switches.isEmpty()) {
            EXPECT_TRUE(Path().ProjektdatenDir.endsWith(u'/' + c.Company + c.Software + QStringLiteral("Projektdaten/")))
                << Path().ProjektdatenDir.toStdString();
        }
        Lines.Lines.clear();
        ResetApplicationTerminated();
    }
}

// The normal folder set on the XDG folders of a temporary home: the databases installed in the
// system data folder, and "-cpySVN" copying the folders beside the executable into the set.
class NormalFolderSetTest : public ApplDataTest {
protected:
    void SetUp() override
    {
        // The base comes first, because it checks Root and sets the paths that are used and partly
        // replaced below.
        ApplDataTest::SetUp();
        // The old values are saved before the first change. Whether a variable was set is kept as
        // well, since qgetenv gives an empty array both for an unset and for an empty one.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "TMPDIR"})
            Saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        const QString r = Root.path();
        qputenv("HOME", QFile::encodeName(r + QStringLiteral("/home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(r + QStringLiteral("/home/share")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(r + QStringLiteral("/sys")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(r + QStringLiteral("/home/config")));
        qputenv("TMPDIR", QFile::encodeName(r + QStringLiteral("/tmp")));
        for (const char* folder : {"/home/Documents", "/home/share", "/sys", "/tmp"})
            QDir().mkpath(r + QString::fromLatin1(folder));
        // Replaces the folder set by the base, so CopyDatabases now puts the files below the
        // system data folder given in XDG_DATA_DIRS.
        Programmdaten = r + QStringLiteral("/sys/Tervona Wexlar/Virelto/Programmdaten/");
        QDir().mkpath(Programmdaten);
    }
    void TearDown() override
    {
        // The base shuts the program data down while the variables still point into the temporary
        // tree; only then do the old values return.
        ApplDataTest::TearDown();
        for (const auto& s : Saved) {
            if (s.WasSet)
                qputenv(s.Name, s.Value);
            else
                qunsetenv(s.Name);
        }
    }
    // One environment variable as it was before the test. When WasSet is false the variable is
    // removed again instead of being set to an empty value.
    struct TSavedVariable {
        const char* Name;
        QByteArray Value;
        bool WasSet;
    };
    QList<TSavedVariable> Saved;
};

TEST_F(NormalFolderSetTest, FoldersLieInTheXdgFoldersAndTreesAreCopied)
{
    CopyDatabases();
    const QString r = Root.path();
    // One file in each of three folders beside the program, so each copied tree can be recognised
    // in its target by a file of its own. The missing folders are made on the way.
    for (const char* file : {"Resource/HTML/start.html", "Temp/notiz.txt", "IniDateien/QN.ini"}) {
        QDir().mkpath(QFileInfo(ExeDir + QString::fromLatin1(file)).absolutePath());
        QFile f(ExeDir + QString::fromLatin1(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }

    // Neither switch for the folder set beside the program is given, so the paths below come from
    // the environment variables set in SetUp.
    ASSERT_TRUE(InitAppData(Exe, {Exe, QStringLiteral("-cpySVN")}));
    const TPath& p = Path();
    EXPECT_EQ(p.ProgrammdatenDir, Programmdaten);
    EXPECT_EQ(p.ProjektdatenDir, r + QStringLiteral("/home/Documents/Tervona Wexlar/Virelto/Projektdaten/"));
    // Differs from the other folder set, where the last part is "Backup" and not "back".
    EXPECT_EQ(p.BackupDir, r + QStringLiteral("/home/Documents/Tervona Wexlar/Virelto/back/"));
    EXPECT_EQ(p.BenutzerdatenDir, r + QStringLiteral("/home/share/Tervona Wexlar/Virelto/Benutzerdaten/"));
    EXPECT_EQ(p.HerstellerVDI3805Dir, r + QStringLiteral("/sys/Tervona Wexlar/Virelto/HerstellerVDI3805/"));
    EXPECT_EQ(p.TempDir, r + QStringLiteral("/tmp/Virelto/"));
    EXPECT_EQ(p.LogDir, r + QStringLiteral("/tmp/Virelto/log/"));
    // A fixed place outside the temporary tree, so it is compared as text and not looked up on
    // disk.
    EXPECT_EQ(p.PlannerProgramDir, QStringLiteral("/opt/Tervona Wexlar/Pelvaro/"));
    EXPECT_TRUE(QFileInfo(p.LogDir + QStringLiteral("Virelto.log")).isFile());
    EXPECT_TRUE(QFileInfo(p.BenutzerdatenDir + QStringLiteral("DEDeri.vid")).isFile());

    // The three copies lie in different parts of the set: resources, the temporary folder and the
    // ini files.
    EXPECT_TRUE(QFileInfo(p.ResourceDir + QStringLiteral("HTML/start.html")).isFile());
    EXPECT_TRUE(QFileInfo(p.TempDir + QStringLiteral("notiz.txt")).isFile());
    EXPECT_TRUE(QFileInfo(p.IniDateienDir + QStringLiteral("QN.ini")).isFile());
}

TEST(ApplDataProbes, ColourDepthTextsAndVersion)
{
    // Three depths have a name of their own. A depth without one, such as 30, gives just the
    // number of bits.
    const struct {
        int Bits;
        const char* Text;
    } cases[] = {{4, "16 Farben (4 Bit Farbtiefe)"},
                 {16, "64K Farben, High Color (16 Bit Farbtiefe)"},
                 {32, "16M Farben, True Color (32 Bit Farbtiefe)"},
                 {30, "30 Bit Farbtiefe"}};
    for (const auto& c : cases)
        EXPECT_EQ(ColorDepthText(c.Bits), QString::fromUtf8(c.Text));

    InitProgramVersion();
    EXPECT_EQ(ProgramVersion(), CompiledVersionText());
    // A name that the function does not know gives "0", not an empty text or an error.
    EXPECT_EQ(GetComObjectVersion(QStringLiteral("other.thing")), QStringLiteral("0"));
    // The data-access version is the one a connection of the SQLite driver reports.
    QString driverVersion;
    {
        // The block makes db and the query end before removeDatabase, which needs a connection
        // that is no longer in use. The version is kept in a string declared outside.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe_version"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next());
        driverVersion = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe_version"));
    EXPECT_FALSE(driverVersion.isEmpty());
    EXPECT_EQ(GetComObjectVersion(QStringLiteral("ADODB.Connection")), driverVersion);
}

// The reader's version comes from the first of its keys 4.0 .. 9.0 that holds a value; one that
// holds zeros ends the search.
TEST(ApplDataProbes, AcrobatReaderVersionIsTheFirstKeyWithAValue)
{
    QTemporaryDir dir;
    // Sends settings of the system scope into the temporary folder, so the test neither reads nor
    // changes those of the machine. The path applies to QSettings objects created after this call.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
    // In the second case 7.0 comes before 9.0, and the values 7 and 5 give "7.05", the minor part
    // having two digits. With only the minor value 1 the major part stays empty, giving ".01". In
    // the last case the 0 under 4.0 ends the search, so the 8 under 8.0 is not reached.
    const struct {
        std::vector<std::pair<const char*, const char*>> Values; // key below "Acrobat Reader", value
        const char* Expected;
    } cases[] = {
        {{}, "Version nicht auffindbar oder unbekannt"},
        {{{"7.0/Installer/VersionMax", "7"}, {"7.0/Installer/VersionMin", "5"}, {"9.0/Installer/VersionMax", "9"}},
         "Version 7.05"},
        {{{"5.0/Installer/VersionMin", "1"}}, "Version .01"},
        {{{"4.0/Installer/VersionMax", "0"}, {"8.0/Installer/VersionMax", "8"}}, "Version nicht auffindbar oder unbekannt"},
    };
    for (const auto& c : cases) {
        {
            // The block ends the object before the function reads the settings, because the
            // destructor writes pending changes to the file.
            QSettings adobe(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Adobe"));
            // Removes the keys of the previous case, which might otherwise be found first.
            adobe.clear();
            for (const auto& [key, value] : c.Values)
                adobe.setValue(QStringLiteral("Acrobat Reader/") + QLatin1String(key), QString::fromLatin1(value));
        }
        EXPECT_EQ(GetAcrobatReaderVersion(), QString::fromLatin1(c.Expected)) << c.Expected;
    }
}

// Other running copies are processes of the program's name (as the kernel keeps it, 15
// characters at most); this test process has another name, so it counts the ones it starts.
TEST(ApplDataProcesses, RunningCopiesAreCountedByTheirProcessName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("Virelto"));
    // Begins with the program's name and is one letter longer, so a comparison of the beginning
    // alone would count it wrongly.
    const QString otherName = dir.filePath(QStringLiteral("Vireltox"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), copy));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), otherName));
    // The copies need the permission to execute, whatever the copying gave them.
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile(otherName).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    // Copies may already be running on the machine, so the counts below are compared with this
    // number and not with 0.
    const int before = CountRunningInstances();
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QString& program : {copy, copy, otherName}) {
        children.push_back(std::make_unique<QProcess>());
        // The 30 seconds keep the processes alive while they are counted; they are killed below
        // without waiting for the time to pass.
        children.back()->start(program, {QStringLiteral("30")});
        ASSERT_TRUE(children.back()->waitForStarted());
    }
    // Three processes were started, but only the two with exactly the program's name count.
    EXPECT_EQ(CountRunningInstances(), before + 2);
    for (auto& child : children) {
        child->kill();
        // Waiting lets the ended child be collected. Until then it would remain in the process
        // table under its name and could still be counted.
        child->waitForFinished();
    }
    EXPECT_EQ(CountRunningInstances(), before);
}

} // namespace

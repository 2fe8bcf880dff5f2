// A project file made from an exchange document: built under a working name and given its name
// only when complete; a file that cannot take the rows (a full disk) fails the import as a whole.

#include "ProjectXmlFileTestSupport.h"

#include "FileSizeLimit.h"
#include "SqliteFileFaults.h"
#include "StaleJournal.h"

#include <QFileInfo>
#include <QLockFile>

#include <sys/wait.h>
#include <unistd.h>

using namespace calc;

namespace {

// Adds nothing to the shared fixture; its own name groups the tests below into one suite.
class ProjectXmlFile : public hydtest::TProjectXmlFileFixture {};

// Notes at every step of the import whether a file stands at the target's name.
class TTargetWatch : public ICalcProgress
{
public:
    explicit TTargetWatch(QString path) : FPath(std::move(path)) {}
    void ShowProgress(const QString&) override {}
    void SetProgress(int position) override
    {
        FPosition = position;
        // Latches: once a file was seen the flag stays true, so one that shows up at a middle step
        // and is gone by the end still counts. What happens between two steps goes unnoticed.
        SeenAtTarget = SeenAtTarget || QFileInfo::exists(FPath);
        // Lets the test tell "never seen" from "never asked": with no steps, SeenAtTarget would
        // stay false and prove nothing.
        ++Steps;
    }
    int Progress() const override { return FPosition; }
    void HideProgress() override {}
    bool SeenAtTarget = false;
    int Steps = 0;

private:
    QString FPath;
    int FPosition = 0;
};

} // namespace

TEST_F(ProjectXmlFile, TheFileTakesItsNameOnlyWhenTheImportIsComplete)
{
    const QString folder = Temp.filePath(QStringLiteral("ziel"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Haus Test.virelto");
    TTargetWatch watch(path);
    // The watch is a local object handed over by address, so it is taken out again before the
    // first ASSERT, which could leave the function early and keep a dangling pointer registered.
    SetCalcProgress(&watch);
    TXmlImportResult result;
    const bool built = BuildProjectFileFromXml(path, Document(2), result);
    SetCalcProgress(nullptr);
    ASSERT_TRUE(built);
    EXPECT_GT(watch.Steps, 0);
    EXPECT_FALSE(watch.SeenAtTarget) << "a killed import would have left a project at the name";
    // The list has names with a leading dot in it too, so the exact match also shows that no
    // working file, journal or lock stayed behind.
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("Haus Test.virelto")});
    EXPECT_EQ(result.Ignored, 0);

    TModelVirProject project(path);
    project.OpenDatabase();
    ASSERT_TRUE(project.IsOpen());
    QSqlQuery q(project.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Gebaeude")) && q.next());
    // Document(2) carries two buildings, and both must have arrived as rows.
    EXPECT_EQ(q.value(0).toInt(), 2);
    project.CloseDatabase();
}

TEST_F(ProjectXmlFile, AFullDiskFailsTheImportWithItsCauseAndLeavesNoFile)
{
    const QString folder = Temp.filePath(QStringLiteral("voll"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Voll.virelto");
    // Room for the empty project from the template, not for the buildings.
    const qint64 templateSize = QFileInfo(calctest::ProgrammdatenDir() + QStringLiteral("/VRClean.mdb")).size();
    // QFileInfo gives size 0 for a file that does not exist. Without this check a missing template
    // would leave a limit of just 4096 bytes, and the import would fail for a reason other than
    // the one tested.
    ASSERT_GT(templateSize, 0);
    TXmlImportResult result;
    // Starts as true so that the later EXPECT_FALSE can pass only through the value the import
    // returned.
    bool built = true;
    {
        // The limit lives in a block of its own, so the checks after it do not run under it. It
        // leaves 4096 bytes beyond the template's size for whatever the eight buildings add.
        testsupport::TFileSizeLimit disk(rlim_t(templateSize + 4096));
        built = BuildProjectFileFromXml(path, Document(8), result);
    }
    EXPECT_FALSE(built);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(FilesIn(folder).isEmpty()) << FilesIn(folder).join(QLatin1Char(' ')).toStdString();
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_TRUE(Dialogs.Requests.last().Msg.startsWith(QStringLiteral("Fehler: "))) << Dialogs.Requests.last().Msg.toStdString();
    EXPECT_TRUE(Dialogs.Requests.last().Msg.contains(QStringLiteral("kein Platz mehr frei"))) << Dialogs.Requests.last().Msg.toStdString();
}

TEST(ProjectXmlFileNames, ALongProjectNameIsCutToWhatAFileNameMayHold)
{
    // Each name is longer in UTF-8 than the 239 bytes allowed: 255, 510, 360 and 400 bytes. Whole
    // characters that fit are at most 239, 119 (238 bytes), 79 (237 bytes) and 59 (236 bytes).
    // With the 8 bytes of the extension, 239 becomes 247, within the 255 checked below.
    const struct
    {
        QString Name;
        qsizetype MaxBytes;
    } cases[] = {
        {QString(255, QLatin1Char('a')), 239},
        {QString(255, QChar(0x00E4)), 239},             // two bytes each
        {QString(120, QChar(0x20AC)), 239},             // three bytes each
        {QString::fromUcs4(U"\U0001F3E0").repeated(100), 239}, // four bytes, never cut in half
    };
    for (const auto& c : cases) {
        const QString name = ProjectFileBaseName(c.Name, QStringLiteral("Neues Projekt"));
        const QByteArray bytes = (name + QStringLiteral(".virelto")).toUtf8();
        EXPECT_LE(bytes.size(), 255) << c.Name.size();
        EXPECT_LE(name.toUtf8().size(), c.MaxBytes);
        // Guards against cutting far too much, which the upper bounds alone would accept. The size
        // counts UTF-16 units, so a character of four bytes in UTF-8 counts as two here.
        EXPECT_GT(name.size(), 50);
        EXPECT_TRUE(c.Name.startsWith(name));
        // Half of a surrogate pair cannot be written as UTF-8 and would come back as a replacement
        // character, so the round trip would differ from the name.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "no half character";
    }
    // A name that fits comes back unchanged, and the fallback in the second argument is not used.
    EXPECT_EQ(ProjectFileBaseName(QStringLiteral("Haus Meier"), QStringLiteral("x")), QStringLiteral("Haus Meier"));
}

TEST_F(ProjectXmlFile, ReferencesToMissingRoomsOrRadiatorsAreCountedAsLeftOut)
{
    const QDomDocument doc = Parse(QStringLiteral(
        "<project name=\"P\" exporter=\"Virelto\" externalDesignTemperature=\"-10\" averageDesignTemperature=\"9\">"
        "<building name=\"B\" idsan=\"0\" sanaltern=\"0\"><plant plantType=\"0\" WMZType=\"1\" maxInletTemperature=\"70\" "
        "minInletTemperature=\"45\" outletTremperature=\"50\" inletTemperatureFix=\"0\"/>"
        "<storey id=\"3\" name=\"EG\"><room id=\"7\" name=\"Bad\" roomType=\"1001\" designTemperature=\"20\">"
        "<geometry nominalLength=\"5\" nominalWidth=\"4\" nominalHeight=\"2.5\" netFootPrintArea=\"20\" isCubical=\"-1\" "
        "netVolume=\"50\"/><thermalProperties isManualHeatLoad=\"0\" isHeated=\"-1\"/><radiatorRef refId=\"99\"/></room></storey>"
        "<circuit id=\"50\" name=\"HK\" Length=\"30\"><roomRef refId=\"7\"/><roomRef refId=\"404\"/></circuit>"
        "</building></project>"));
    const QString path = Temp.filePath(QStringLiteral("Verweise.virelto"));
    TXmlImportResult result;
    ASSERT_TRUE(BuildProjectFileFromXml(path, doc, result));
    EXPECT_TRUE(result.ProjectRead);
    // The two left out are the radiator reference 99 and the room reference 404, which nothing in
    // the document defines. The reference to room 7 resolves and is not counted, and neither
    // missing target fails the import.
    EXPECT_EQ(result.Ignored, 2);
}

TEST_F(ProjectXmlFile, AStaleJournalAtTheNameIsNotPlayedIntoTheImportedProject)
{
    const QString folder = Temp.filePath(QStringLiteral("alt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Haus Test.virelto");
    // Planted before the import starts. SQLite takes a hot journal beside a database as an
    // unfinished transaction and rolls its pages back into that database on opening, so the new
    // project would be overwritten with foreign pages.
    ASSERT_TRUE(testsupport::WriteForeignHotJournal(Temp.path(), path + QStringLiteral("-journal")));
    TXmlImportResult result;
    ASSERT_TRUE(BuildProjectFileFromXml(path, Document(2), result)) << result.Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));

    TModelVirProject project(path);
    project.OpenDatabase();
    ASSERT_TRUE(project.IsOpen());
    QSqlQuery q(project.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("pragma integrity_check")) && q.next());
    // SQLite answers with the single row "ok" when it finds no damage; otherwise the rows describe
    // the errors.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Raum")) && q.next());
    // Twenty rooms for each of the two buildings. The count is checked as well because a database
    // can be intact and still hold the wrong content.
    EXPECT_EQ(q.value(0).toInt(), 40);
    project.CloseDatabase();
}

TEST_F(ProjectXmlFile, ALeftoverThatCannotBeRemovedRefusesTheImportAndNothingTakesTheName)
{
    const QString folder = Temp.filePath(QStringLiteral("rest"));
    const QString path = folder + QStringLiteral("/Haus Test.virelto");
    // A directory that is not empty stands where the journal would be, so neither removing a file
    // nor removing an empty directory gets rid of it. The same call also creates the folder.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("-journal/inhalt")));
    TXmlImportResult result;
    EXPECT_FALSE(BuildProjectFileFromXml(path, Document(1), result));
    EXPECT_FALSE(QFileInfo::exists(path));
    // The blocking directory is still there, yet the list is expected to be empty: FilesIn names
    // files, not directories.
    EXPECT_EQ(FilesIn(folder).join(QLatin1Char(' ')).toStdString(), "") << "the working file is gone too";
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_TRUE(Dialogs.Requests.last().Msg.contains(path + QStringLiteral("-journal"))) << Dialogs.Requests.last().Msg.toStdString();
}

TEST_F(ProjectXmlFile, TheNextImportRemovesWhatKilledImportsLeftButNotARunningOnesFile)
{
    const QString folder = Temp.filePath(QStringLiteral("reste"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDir dir(folder);
    // An ASSERT inside the lambda leaves just the lambda, so the test itself goes on after a
    // failed open. The file is closed when f goes out of scope.
    auto touch = [&](const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // An import killed midway: its process ended with the lock still taken.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which runs no destructors: QLockFile cannot remove its lock
    // file, just as after a kill. It also keeps the child from running the rest of the test
    // program. The exit status tells the parent whether the lock was taken.
    if (child == 0) {
        QLockFile lock(dir.filePath(QStringLiteral(".import-dead.lock")));
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    // Reaping the child matters for more than its status: until then its process id still exists
    // as a zombie, and a lock naming that id could pass for one held by a running process.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".import-dead.lock"))));
    touch(QStringLiteral(".import-dead"));
    touch(QStringLiteral(".import-dead-journal"));
    // One killed before it took a lock.
    touch(QStringLiteral(".import-ea417"));
    // One that runs (this process holds its lock).
    QLockFile running(dir.filePath(QStringLiteral(".import-11fe.lock")));
    // Zero switches off staleness by age for this lock object.
    running.setStaleLockTime(0);
    ASSERT_TRUE(running.tryLock(0));
    touch(QStringLiteral(".import-11fe"));
    touch(QStringLiteral(".import-11fe-journal"));

    TXmlImportResult result;
    ASSERT_TRUE(BuildProjectFileFromXml(dir.filePath(QStringLiteral("Neu.virelto")), Document(1), result));
    // Gone are the three files of the dead import, the one without a lock, and what the new import
    // used itself. The running import keeps its file, journal and lock.
    EXPECT_EQ(FilesIn(folder).join(QLatin1Char(' ')).toStdString(),
              ".import-11fe .import-11fe-journal .import-11fe.lock Neu.virelto");
}

namespace {

// Another program at work while the import runs: at its first step it puts a file of its own at
// the target's name.
class TOtherProgramAtTheName : public ICalcProgress
{
public:
    explicit TOtherProgramAtTheName(QString path) : FPath(std::move(path)) {}
    void ShowProgress(const QString&) override {}
    void SetProgress(int position) override
    {
        FPosition = position;
        if (Done)
            return;
        // Set before the file work, so the file is placed once, at the first step, and later steps
        // cannot put it back after the import has dealt with it.
        Done = true;
        const QString other = FPath + QStringLiteral(".anderes");
        QFile f(other);
        if (f.open(QIODevice::WriteOnly) && f.write("des anderen Programms") > 0) {
            // The content is written beside the target and closed first, so it appears at the name
            // complete and as a different file, not as a change to the one already there.
            f.close();
            // QFile::rename does not overwrite an existing file, so the old one has to go first.
            // Where the name is still free, this fails without effect.
            QFile::remove(FPath);
            QFile::rename(other, FPath);
        }
    }
    int Progress() const override { return FPosition; }
    void HideProgress() override {}
    bool Done = false;

private:
    QString FPath;
    int FPosition = 0;
};

} // namespace

// What the user chose is a free name or the file to replace: a file another program puts at the
// name while the import runs is never replaced, and the user is told.
TEST_F(ProjectXmlFile, AFileAnotherProgramPutsAtTheNameDuringTheImportIsNeverReplaced)
{
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing a file" : "a new name");
        // A folder for each case, since the first pass leaves the other program's file at its
        // name.
        const QString folder = Temp.filePath(existed ? QStringLiteral("ersetzen") : QStringLiteral("neu"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Haus.virelto");
        if (existed) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("alt");
        }
        TOtherProgramAtTheName other(path);
        SetCalcProgress(&other);
        // Emptied for each pass, because exactly one message is expected below.
        Dialogs.Requests.clear();
        TXmlImportResult result;
        const bool built = BuildProjectFileFromXml(path, Document(1), result);
        SetCalcProgress(nullptr);
        // Shows that the import reported at least one step and so gave the other program its turn.
        ASSERT_TRUE(other.Done);
        EXPECT_FALSE(built);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Tells the three outcomes apart: the imported project, the old content "alt", or the
        // other program's file, which must be the one that stays.
        EXPECT_EQ(f.readAll(), QByteArray("des anderen Programms"));
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(path)) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("Haus.virelto")});
    }
}

// A replace the user agreed to: whichever open of the new file's journal the file system refuses,
// the import fails as a whole and the old project
// stays at its name as it was, with nothing beside it; a building whose rows the file cannot take is
// never skipped as a bad entry.
TEST_F(ProjectXmlFile, AJournalTheFileSystemRefusesFailsTheImportAndTheOldProjectStays)
{
    const QString folder = Temp.filePath(QStringLiteral("ersetzen-fehler"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Haus.virelto");
    TXmlImportResult result;
    // The old project has one building and the later imports bring three, so a replacement would
    // show in the bytes compared below.
    ASSERT_TRUE(BuildProjectFileFromXml(path, Document(1), result));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    old.close();

    // Picks out journals of the import's working file by folder separator, prefix and suffix;
    // other files SQLite opens are neither counted nor refused.
    auto importJournal = [](const char* name) {
        const QString file = QString::fromLocal8Bit(name);
        return file.contains(QStringLiteral("/.import-")) && file.endsWith(QStringLiteral("-journal"));
    };
    int journals = 0;
    {
        // A run without a fault over a copy, to count the journal's opens.
        const QString copy = Temp.filePath(QStringLiteral("zaehlen/Haus.virelto"));
        // Importing over a copy takes the same route as the runs below, replacing an existing
        // project, so the count fits them while the original stays untouched.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()) && QFile::copy(path, copy));
        testsupport::TSqliteFileFaults count([&](const char* name) {
            journals += importJournal(name) ? 1 : 0;
            return 0;
        });
        ASSERT_TRUE(BuildProjectFileFromXml(copy, Document(3), result));
    }
    // Without this minimum, a filter that matched nothing would leave the loop below with no
    // passes and the test would succeed without testing anything.
    ASSERT_GE(journals, 4) << "the project and each of three buildings";
        for (int refused = 1; refused <= journals; ++refused) {
            SCOPED_TRACE("refused at journal " + std::to_string(refused));
            // Starts again for each run, as it numbers the journal opens within one import.
            int opened = 0;
            Dialogs.Requests.clear();
            bool built = true;
            {
                testsupport::TSqliteFileFaults faults([&](const char* name) {
                    // The counter moves only for matching names, and a single open is refused.
                    // With refused at 2, the first journal opens, the second gets EACCES and a
                    // third would open again, so an import that skipped the failed building could
                    // carry on and wrongly succeed.
                    return importJournal(name) && ++opened == refused ? EACCES : 0;
                });
                built = BuildProjectFileFromXml(path, Document(3), result);
            }
            EXPECT_FALSE(built);
            // Opens by name again, so it reads whatever file now stands at the path, not the one
            // read at the start.
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_TRUE(old.readAll() == oldBytes) << "the old project is gone";
            old.close();
            // A refused run must also clear away its own working files; otherwise they would pile
            // up here from pass to pass.
            EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("Haus.virelto")});
            ASSERT_FALSE(Dialogs.Requests.isEmpty());
            EXPECT_TRUE(Dialogs.Requests.last().Msg.startsWith(QStringLiteral("Fehler: "))) << Dialogs.Requests.last().Msg.toStdString();
        }
}

// What a database left beside its name: removed before a new file takes the name, unless another
// process still uses it.

#include "FileCompanions.h"
#include "FileSizeLimit.h"
#include "OrdinaryAccount.h"
#include "RestoreOnExit.h"
#include "logger.h"
#include "StaleJournal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace environment;

namespace {

void Touch(const QString& file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("rest");
}

// A lock as another process's connection holds it (an open file description's own lock conflicts
// with this process's probe as another process's would). Released when it goes.
class THeldLock
{
public:
    explicit THeldLock(const QString& file)
    {
        FFd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        Held = FFd >= 0 && ::fcntl(FFd, F_OFD_SETLK, &lock) == 0;
    }
    ~THeldLock()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    bool Held = false;

private:
    int FFd = -1;
};

} // namespace

TEST(FileCompanions, LeftoversOfAGoneDatabaseGoAndThoseInUseStay)
{
    enum class TLock { None, Database, Index };
    const struct
    {
        const char* Name;
        QStringList Present;
        TLock Lock;
        bool Removed;
    } cases[] = {
        {"journal of a gone file", {"-journal"}, TLock::None, true},
        {"log and index of a gone file", {"-wal", "-shm"}, TLock::None, true},
        {"all three", {"-journal", "-wal", "-shm"}, TLock::None, true},
        {"journal of a file being written", {"-journal"}, TLock::Database, false},
        {"log being read", {"-wal", "-shm"}, TLock::Index, false},
        {"nothing left", {}, TLock::Database, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Haus.virelto"));
        Touch(path);
        for (const QString& suffix : c.Present)
            Touch(path + suffix);
        std::optional<THeldLock> lock;
        if (c.Lock != TLock::None) {
            lock.emplace(c.Lock == TLock::Database ? path : path + QStringLiteral("-shm"));
            ASSERT_TRUE(lock->Held || c.Present.isEmpty());
        }
        QString blocking;
        EXPECT_EQ(RemoveStaleCompanions(path, &blocking), c.Removed);
        for (const QString& suffix : c.Present)
            EXPECT_EQ(QFile::exists(path + suffix), !c.Removed) << suffix.toStdString();
        EXPECT_EQ(blocking.isEmpty(), c.Removed) << blocking.toStdString();
        EXPECT_TRUE(QFile::exists(path)) << "the file itself is never touched";
    }
}

TEST(FileCompanions, ALeftoverThatCannotBeRemovedIsNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Haus.virelto"));
    // No file at the name yet, as before an import; the journal's name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("-journal/inhalt")));
    Touch(path + QStringLiteral("-wal"));
    QString blocking;
    EXPECT_FALSE(RemoveStaleCompanions(path, &blocking));
    EXPECT_EQ(blocking, path + QStringLiteral("-journal"));
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("-journal")).isDir());
}

TEST(FileCompanions, ANameThatIsNoRegularFileIsRefusedAndNeverOpened)
{
    const struct
    {
        const char* Name;
        const char* Suffix; // where the pipe is
        bool FileThere;
    } cases[] = {
        {"pipe at the index", "-shm", true},
        {"pipe at the journal", "-journal", true},
        {"pipe at the index of a new name", "-shm", false},
        {"pipe at the name itself", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Kopie.virelto"));
        if (c.FileThere)
            Touch(path);
        const QString pipe = path + QLatin1String(c.Suffix);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Held open for writing, so that a read open of the pipe returns instead of waiting for ever.
        const int writer = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        QString blocking, message;
        EXPECT_FALSE(RemoveStaleCompanions(path, &blocking, &message));
        EXPECT_EQ(blocking, pipe);
        EXPECT_TRUE(message.contains(pipe)) << message.toStdString();
        EXPECT_TRUE(QFileInfo(pipe).exists()) << "nothing is removed";
        ::close(writer);
    }
}

TEST(FileCompanions, AFileLeftByACrashTakesItsTransactionBackBeforeItsJournalGoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Haus.virelto"));
    ASSERT_TRUE(testsupport::WriteCrashLeftDatabase(dir.path(), path));
    QString blocking;
    EXPECT_TRUE(RemoveStaleCompanions(path, &blocking)) << blocking.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));

    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto scalar = [h](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        QString value;
        if (sqlite3_prepare_v2(h, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return value;
    };
    EXPECT_EQ(scalar("select count(*) from t where changed = 0"), QString::number(testsupport::CrashRows));
    EXPECT_EQ(scalar("pragma integrity_check"), QStringLiteral("ok"));
    sqlite3_close(h);
}

TEST(FileCompanions, AWorkingFileTakesOnlyTheNameAsItWas)
{
    enum class TMeanwhile { Nothing, Taken, Replaced };
    const struct
    {
        const char* Name;
        bool Existed; // when the name was looked at
        TMeanwhile Meanwhile;
        bool Moved;
    } cases[] = {
        {"a new name still free", false, TMeanwhile::Nothing, true},
        {"a new name taken meanwhile", false, TMeanwhile::Taken, false},
        {"the file agreed to be replaced", true, TMeanwhile::Nothing, true},
        {"a file replaced meanwhile", true, TMeanwhile::Replaced, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Ziel.virelto"));
        if (c.Existed)
            Touch(target);
        const TNameIdentity seen = IdentityAt(target);
        QString working;
        {
            TWorkingFile file(dir.path(), QStringLiteral(".copy-"));
            ASSERT_TRUE(file.IsValid());
            working = file.Name();
            {
                QFile f(working);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("neu");
            }
            if (c.Meanwhile != TMeanwhile::Nothing) {
                const QString other = dir.filePath(QStringLiteral("anderes"));
                QFile f(other);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("anderes");
                f.close();
                ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(target).constData()), 0);
            }
            QString message;
            EXPECT_EQ(file.MoveTo(target, seen, &message), c.Moved);
            EXPECT_EQ(message.isEmpty(), c.Moved) << message.toStdString();
        }
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.Moved ? QByteArray("neu") : QByteArray("anderes"));
        EXPECT_FALSE(QFileInfo::exists(working)) << "a working file that got no name goes with its object";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ziel.virelto")});
    }
}

TEST(FileCompanions, LeftoversOfDeadWorkingFilesGoAndLiveOnesStay)
{
    QTemporaryDir dir;
    TWorkingFile live(dir.path(), QStringLiteral(".copy-"));
    ASSERT_TRUE(live.IsValid());
    Touch(live.Name());
    Touch(live.Name() + QStringLiteral("-journal"));
    Touch(live.Name() + QStringLiteral(".Zq81Wc")); // the library's own write, going on
    // A process killed while it built its copy: the file and its journal, the lock file's process gone.
    const QString dead = dir.filePath(QStringLiteral(".copy-dead"));
    Touch(dead);
    Touch(dead + QStringLiteral("-journal"));
    const QString otherKind = dir.filePath(QStringLiteral(".import-dead"));
    Touch(otherKind);

    EXPECT_EQ(RemoveWorkingLeftovers(dir.path(), QStringLiteral(".copy-")), 2);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(dead + QStringLiteral("-journal")));
    EXPECT_TRUE(QFileInfo::exists(live.Name()));
    EXPECT_TRUE(QFileInfo::exists(live.Name() + QStringLiteral("-journal")));
    EXPECT_TRUE(QFileInfo::exists(live.Name() + QStringLiteral(".Zq81Wc")));
    EXPECT_TRUE(QFileInfo::exists(otherKind)) << "another prefix is another's";
}

namespace {

// Runs Work in a child process and answers its exit code, or -1 when it has not ended within a few
// seconds (it is killed then): a call that would wait for ever fails the test instead of hanging it.
int RunBounded(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    for (int waited = 0; waited < 300; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

QByteArray Content(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Another program puts a file of its own at Target (as a step of a move's simulation).
std::function<void()> OtherProgramWritesAt(const QTemporaryDir& dir, const QString& target)
{
    return [&dir, target] {
        const QString other = dir.filePath(QStringLiteral("anderes"));
        WriteFile(other, "anderes");
        ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(target).constData()), 0);
    };
}

// A working file with "neu" in Dir moved to Target under the simulation, which ends with it.
bool MoveNewFileUnder(const TMoveSimulation& simulation, const QTemporaryDir& dir, const QString& target,
                      const TNameIdentity& agreed, QString& message)
{
    SimulateMoves(simulation);
    bool moved = false;
    {
        TWorkingFile file(dir.path(), QStringLiteral(".copy-"));
        EXPECT_TRUE(file.IsValid());
        WriteFile(file.Name(), "neu");
        moved = file.MoveTo(target, agreed, &message);
    }
    SimulateMoves({});
    return moved;
}

// A folder only root may enter or write, for TOrdinaryAccount's tests (the test folder opened to all).
struct TSharedFolder {
    QTemporaryDir Dir;
    TSharedFolder() { ::chmod(QFile::encodeName(Dir.path()).constData(), 0777); }
    QString Sub(const char* name, mode_t mode) const
    {
        const QString path = Dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }
};

} // namespace

// What a pipe, a link to a pipe or a link to a device at a lock's name would make a sweep wait on
// for ever (or read without end) is no lock: the sweep leaves it and what it would hold.
TEST(FileCompanions, ALockThatIsNoRegularFileIsNeverOpenedBySweepOrWorkingFile)
{
    const struct
    {
        const char* Name;
        std::function<bool(const QString& lock, const QString& folder)> Make;
    } cases[] = {
        {"pipe", [](const QString& lock, const QString&) { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }},
        {"link to a pipe",
         [](const QString& lock, const QString& folder) {
             const QByteArray pipe = QFile::encodeName(folder + QStringLiteral("/rohr"));
             return ::mkfifo(pipe.constData(), 0600) == 0 && ::symlink(pipe.constData(), QFile::encodeName(lock).constData()) == 0;
         }},
        {"link to an endless device",
         [](const QString& lock, const QString&) { return ::symlink("/dev/zero", QFile::encodeName(lock).constData()) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const QString& prefix : {QStringLiteral(".copy-"), QStringLiteral(".import-")}) {
            QTemporaryDir dir;
            const QString working = dir.filePath(prefix + QStringLiteral("1a2b"));
            Touch(working);
            ASSERT_TRUE(c.Make(working + QStringLiteral(".lock"), dir.path()));
            const QString folder = dir.path();
            EXPECT_EQ(RunBounded([folder, prefix] {
                          TWorkingFile file(folder, prefix); // sweeps the folder first
                          return file.IsValid() ? 0 : 1;
                      }),
                      0);
            EXPECT_TRUE(QFileInfo::exists(working)) << "what a lock that is none would hold stays";
            EXPECT_TRUE(QFileInfo(working + QStringLiteral(".lock")).isSymLink() ||
                        QFileInfo(working + QStringLiteral(".lock")).exists());
        }
    }
}

// Only the names working files get, with their journal and lock, are leftovers: the user's own
// files that begin the same way stay.
TEST(FileCompanions, OnlyNamesOfWorkingFilesAreLeftovers)
{
    QTemporaryDir dir;
    const QStringList own{QStringLiteral(".copy-notes.txt"), QStringLiteral(".copy-"), QStringLiteral(".copy-ABC"),
                          QStringLiteral(".copy-1a2b.txt"), QStringLiteral(".copy-1a2b-journal.bak"),
                          QStringLiteral(".copy-12345678901234567"), QStringLiteral(".import-list.csv"),
                          QStringLiteral(".copy-1a2b.Xy12A"), QStringLiteral(".copy-1a2b.Xy12Ab7"), QStringLiteral(".copy-1a2b.Xy-2Ab")};
    // With the temporary file of a library's own write (the zip archive's) that a kill inside it left.
    const QStringList leftovers{QStringLiteral(".copy-1a2b"), QStringLiteral(".copy-1a2b-journal"),
                                QStringLiteral(".copy-ffffffffffffffff-wal"), QStringLiteral(".copy-3c-shm"),
                                QStringLiteral(".copy-4d.Xy12Ab")};
    for (const QString& name : own + leftovers)
        Touch(dir.filePath(name));
    EXPECT_EQ(RemoveWorkingLeftovers(dir.path(), QStringLiteral(".copy-")), leftovers.size());
    EXPECT_EQ(RemoveWorkingLeftovers(dir.path(), QStringLiteral(".import-")), 0);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = own;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

// Another process puts a file at the name between the look at it and the replacement: the exchange
// shows it and gives it its name back; the new file does not take the name.
TEST(FileCompanions, AFileThatTakesTheNameWhileItIsReplacedGetsItBack)
{
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchange" : "a file system without exchange");
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Ziel.virelto"));
        WriteFile(target, "alt");
        const TNameIdentity agreed = IdentityAt(target);
        TMoveSimulation simulation;
        simulation.NoExchangeRename = !exchange;
        simulation.BeforeRename = OtherProgramWritesAt(dir, target);
        QString message;
        const bool moved = MoveNewFileUnder(simulation, dir, target, agreed, message);
        EXPECT_FALSE(moved);
        EXPECT_EQ(Content(target), QByteArray("anderes"));
        EXPECT_TRUE(message.contains(target)) << message.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ziel.virelto")});
    }
}

// On a file system without a rename that never replaces, and without hard links (a network share),
// a new name is still taken only where there is none; a name taken meanwhile is never replaced.
TEST(FileCompanions, WithoutNoReplaceRenameOrHardLinksANewNameIsTakenOnlyWhenFree)
{
    const struct
    {
        const char* Name;
        bool HardLinks;
        bool TakenMeanwhile;
    } cases[] = {
        {"hard links, free", true, false},
        {"hard links, taken", true, true},
        {"no hard links, free", false, false},
        {"no hard links, taken", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Neu.virelto"));
        TMoveSimulation simulation;
        simulation.NoNoReplaceRename = true;
        simulation.NoExchangeRename = true;
        simulation.NoHardLinks = !c.HardLinks;
        if (c.TakenMeanwhile)
            simulation.BeforeRename = [&] { WriteFile(target, "anderes"); };
        SimulateMoves(simulation);
        QString message;
        bool moved = false;
        {
            TWorkingFile file(dir.path(), QStringLiteral(".copy-"));
            ASSERT_TRUE(file.IsValid());
            WriteFile(file.Name(), "neu");
            moved = file.MoveTo(target, TNameIdentity{}, &message);
        }
        SimulateMoves({});
        EXPECT_EQ(moved, !c.TakenMeanwhile) << message.toStdString();
        EXPECT_EQ(Content(target), c.TakenMeanwhile ? QByteArray("anderes") : QByteArray("neu"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Neu.virelto")});
    }
}

// There, a move killed between its claim of a free name and its rename leaves an empty file at the
// name: it is known as that claim and goes at the next look at the name or the next working file
// made in the folder, and the name takes a new file. An empty file the user put at the name since
// is the user's and stays.
TEST(FileCompanions, AnEmptyClaimAKilledMoveLeftGoesAtTheNextLook)
{
    enum class TNext { LookAtName, WorkingFile, UsersOwnFile };
    const struct
    {
        const char* Name;
        bool Recorded;
        TNext Next;
    } cases[] = {
        {"killed right after the claim, the name looked at", false, TNext::LookAtName},
        {"killed after the claim was recorded, the name looked at", true, TNext::LookAtName},
        {"killed right after the claim, the next working file", false, TNext::WorkingFile},
        {"killed after the claim was recorded, the next working file", true, TNext::WorkingFile},
        {"killed after the claim was recorded, the user's own empty file at the name", true, TNext::UsersOwnFile},
    };
    TMoveSimulation withoutBoth;
    withoutBoth.NoNoReplaceRename = true;
    withoutBoth.NoExchangeRename = true;
    withoutBoth.NoHardLinks = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Neu.virelto"));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TMoveSimulation simulation = withoutBoth;
            (c.Recorded ? simulation.AfterClaimRecorded : simulation.AfterClaim) = [] { ::_exit(9); };
            SimulateMoves(simulation);
            TWorkingFile file(dir.path(), QStringLiteral(".copy-"));
            QFile f(file.Name());
            if (f.open(QIODevice::WriteOnly) && f.write("neu") == 3) {
                f.close();
                file.MoveTo(target, TNameIdentity{}, nullptr);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "the move never claimed the name";
        ASSERT_EQ(QFileInfo(target).size(), 0) << "the claim stands at the name";
        QStringList expected;
        switch (c.Next) {
        case TNext::LookAtName:
            EXPECT_FALSE(IdentityAt(target).Present);
            break;
        case TNext::WorkingFile: {
            TWorkingFile next(dir.path(), QStringLiteral(".andere-"));
            EXPECT_TRUE(next.IsValid());
            break;
        }
        case TNext::UsersOwnFile:
            ASSERT_TRUE(QFile::remove(target));
            WriteFile(target, {});
            EXPECT_TRUE(IdentityAt(target).Present);
            expected << QStringLiteral("Neu.virelto");
            break;
        }
        RemoveWorkingLeftovers(dir.path(), QStringLiteral(".copy-")); // the killed move's working file
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected) << "a claim or its record is left";
        if (c.Next == TNext::UsersOwnFile)
            continue;
        QString message;
        EXPECT_TRUE(MoveNewFileUnder(withoutBoth, dir, target, IdentityAt(target), message)) << message.toStdString();
        EXPECT_EQ(Content(target), QByteArray("neu"));
    }
}

// A window that has a file open marks it, also while no transaction runs: every other look sees it
// in use until the window lets it go. A plain idle connection holds nothing to see.
TEST(FileCompanions, AnOpenWindowsMarkIsSeenWhileTheFileIsIdle)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Haus.virelto"));
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "create table t(a)", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(DatabaseInUse(path));
    {
        TInUseMark mark(path);
        int error = -1;
        EXPECT_TRUE(DatabaseInUse(path, &error));
        EXPECT_EQ(error, 0);
        // The mark never stands in SQLite's way.
        EXPECT_EQ(sqlite3_exec(h, "begin exclusive; insert into t values (1); commit", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    EXPECT_FALSE(DatabaseInUse(path));
    ASSERT_EQ(sqlite3_exec(h, "begin; insert into t values (2)", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(DatabaseInUse(path)) << "a writer of this process is seen as well";
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// The user is told the real cause of a file that cannot be made: no permission to write the folder,
// a folder on the path that may not be searched, a full disk.
TEST(FileCompanions, AWorkingFileThatCannotBeMadeSaysWhy)
{
    TSharedFolder shared;
    const QString readOnly = shared.Sub("lesen", 0755);
    const QString closed = shared.Sub("zu", 0700);
    const QString inClosed = closed + QStringLiteral("/innen");
    QDir().mkpath(inClosed);
    const QString open = shared.Sub("offen", 0777);
    const struct
    {
        const char* Name;
        QString Folder;
        bool FullDisk;
        const char* Cause;
    } cases[] = {
        {"read-only folder", readOnly, false, "keine Schreibberechtigung"},
        {"folder that may not be searched", inClosed, false, "nicht erreichbar"},
        {"full disk", open, true, "kein Platz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QString error;
        bool valid = true;
        {
            testsupport::TOrdinaryAccount account;
            std::optional<testsupport::TFileSizeLimit> disk;
            if (c.FullDisk)
                disk.emplace(0);
            TWorkingFile file(c.Folder, QStringLiteral(".copy-"));
            valid = file.IsValid();
            error = file.Error();
        }
        EXPECT_FALSE(valid);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Cause))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("Arbeitsdatei"))) << error.toStdString();
    }
}

TEST(FileCompanions, CausesOfFileErrorsAreNamed)
{
    const struct
    {
        int Error;
        TFileAccess Access;
        const char* Cause;
    } cases[] = {
        {EACCES, TFileAccess::Write, "keine Schreibberechtigung"}, {EACCES, TFileAccess::Read, "keine Leseberechtigung"},
        {EROFS, TFileAccess::Write, "schreibgeschützten Datenträger"}, {ENOSPC, TFileAccess::Write, "kein Platz"},
        {EDQUOT, TFileAccess::Write, "kein Platz"},         {ENOENT, TFileAccess::Read, "nicht erreichbar"},
        {ENOTDIR, TFileAccess::Write, "nicht erreichbar"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString text = FileErrorCause(c.Error, dir.filePath(QStringLiteral("Haus.virelto")), c.Access);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Cause))) << c.Error << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(dir.filePath(QStringLiteral("Haus.virelto")))) << text.toStdString();
    }
}

// Another program deletes the file the user agreed to replace and writes its own at the name; the
// system gives the new file the inode of the deleted one. It is still another file: the working file
// does not replace it, and it stays.
TEST(FileCompanions, AFileWrittenAgainAtTheNameIsAnotherFileAlsoWithTheSameInode)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Ziel.virelto"));
    WriteFile(target, "alt");
    const TNameIdentity agreed = IdentityAt(target);
    bool sameInode = false;
    TMoveSimulation simulation;
    simulation.BeforeRename = [&] {
        // Writes at the name until the file system hands out the old inode again.
        for (int attempt = 0; attempt < 200 && !sameInode; ++attempt) {
            QFile::remove(target);
            WriteFile(target, "anderes");
            struct stat st {};
            sameInode = ::stat(QFile::encodeName(target).constData(), &st) == 0 && st.st_ino == agreed.Inode;
        }
    };
    QString message;
    const bool moved = MoveNewFileUnder(simulation, dir, target, agreed, message);
    if (!sameInode)
        GTEST_SKIP() << "this file system did not give the inode out again";
    EXPECT_FALSE(moved);
    EXPECT_EQ(Content(target), QByteArray("anderes"));
    EXPECT_TRUE(message.contains(target)) << message.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ziel.virelto")});
}

// The exchange put the new file at the name, and what it displaced is not the file the user agreed
// to replace; putting it back fails (the name went meanwhile). That other file never goes with the
// working name: it keeps a name of its own beside the target, and the message says where.
TEST(FileCompanions, AnotherFileThatCannotGoBackAfterTheExchangeIsKeptBeside)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Ziel.virelto"));
    WriteFile(target, "alt");
    const TNameIdentity agreed = IdentityAt(target);
    TMoveSimulation simulation;
    simulation.BeforeRename = OtherProgramWritesAt(dir, target);
    simulation.AfterExchange = [&] { QFile::remove(target); };
    QString message;
    EXPECT_FALSE(MoveNewFileUnder(simulation, dir, target, agreed, message));
    const QString kept = target + QStringLiteral(".1");
    EXPECT_EQ(Content(kept), QByteArray("anderes"));
    EXPECT_TRUE(message.contains(kept)) << message.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ziel.virelto.1")});
}

// A file that cannot be marked in use (here: it cannot be opened) is said in the log, not passed over.
TEST(FileCompanions, AMarkThatCannotBeTakenIsLogged)
{
    QTemporaryDir dir;
    QStringList log;
    Log().SetOnLog([&log](const QString& line, int) { log << line; });
    testsupport::TRestoreOnExit restoreOnLog([] { Log().SetOnLog(nullptr); });
    const QString missing = dir.filePath(QStringLiteral("fehlt.virelto"));
    TInUseMark mark(missing);
    EXPECT_FALSE(mark.Held());
    EXPECT_EQ(log.filter(missing).size(), 1) << log.join(QLatin1Char('\n')).toStdString();
    const QString present = dir.filePath(QStringLiteral("da.virelto"));
    WriteFile(present, "x");
    TInUseMark held(present);
    EXPECT_TRUE(held.Held());
    EXPECT_TRUE(DatabaseInUse(present));
}

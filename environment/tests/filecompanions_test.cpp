// What a database left beside its name: removed before a new file takes the name, unless another
// process still uses it.

#include "FileCompanions.h"
#include "StaleJournal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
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
    // A process killed while it built its copy: the file and its journal, the lock file's process gone.
    const QString dead = dir.filePath(QStringLiteral(".copy-dead"));
    Touch(dead);
    Touch(dead + QStringLiteral("-journal"));
    TWorkingFile live(dir.path(), QStringLiteral(".copy-"));
    ASSERT_TRUE(live.IsValid());
    Touch(live.Name());
    Touch(live.Name() + QStringLiteral("-journal"));
    const QString otherKind = dir.filePath(QStringLiteral(".import-dead"));
    Touch(otherKind);

    EXPECT_EQ(RemoveWorkingLeftovers(dir.path(), QStringLiteral(".copy-")), 2);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(dead + QStringLiteral("-journal")));
    EXPECT_TRUE(QFileInfo::exists(live.Name()));
    EXPECT_TRUE(QFileInfo::exists(live.Name() + QStringLiteral("-journal")));
    EXPECT_TRUE(QFileInfo::exists(otherKind)) << "another prefix is another's";
}

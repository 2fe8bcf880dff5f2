// What a database left beside its name: removed before a new file takes the name, unless another
// process still uses it.

#include "FileCompanions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

#include <fcntl.h>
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

// One running copy: checked with real processes. A helper process (this test program started with
// VR_HOLD_LOCK_DIR) holds the lock like a running program until its standard input closes.

#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

TEST(SingleInstanceHolder, HoldLock)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("VR_HOLD_LOCK_DIR"));
    if (dir.isEmpty())
        GTEST_SKIP() << "runs only as the helper process of the single-instance tests";
    app::TSingleInstance lock(QStringLiteral("Virelto"), dir);
    ASSERT_TRUE(lock.TryAcquire());
    std::printf("locked\n");
    std::fflush(stdout);
    char c;
    while (std::fread(&c, 1, 1, stdin) == 1) {
    }
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Runtime.isValid());
        QFile::setPermissions(Runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    /// Starts the helper and waits until it holds the lock (in Folder, by default the test's own).
    void StartHolder(const QString& folder = {})
    {
        LockFolder = folder.isEmpty() ? Runtime.path() : folder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VR_HOLD_LOCK_DIR"), LockFolder);
        Holder.setProcessEnvironment(env);
        Holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SingleInstanceHolder.HoldLock")});
        ASSERT_TRUE(Holder.waitForStarted());
        QByteArray out;
        while (!out.contains("locked\n")) {
            ASSERT_TRUE(Holder.waitForReadyRead(60000)) << out.constData();
            out += Holder.readAllStandardOutput();
        }
    }
    qint64 LockOwner() const
    {
        return app::TSingleInstance::Owner(LockFolder + QStringLiteral("/Virelto.lock"));
    }

    QTemporaryDir Runtime;
    QString LockFolder;
    QProcess Holder;
};

/// Names, sizes and times of the files in the program's log folder.
QStringList LogFolderState(const QString& exe)
{
    QStringList state;
    const QDir folder(QFileInfo(exe).absolutePath() + QStringLiteral("/../Temp/log"));
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name))
        state << QStringLiteral("%1 %2 %3").arg(file.fileName()).arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch());
    return state;
}

TEST_F(SingleInstanceTest, SecondProgramEndsAtOnceAndLeavesTheFirstAlone)
{
    // The first holds the lock in the test's own folder; the second is the program's main with that
    // folder, started in another environment (no runtime folder, another home and data folder). A
    // copy of the program the user runs holds the lock at the usual place and plays no part.
    StartHolder();
    const QString probe = QStringLiteral(VR_INSTANCE_PROBE_EXE);
    const QStringList before = LogFolderState(probe);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("HOME"), Runtime.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), Runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VR_PROBE_LOCK_DIR"), LockFolder);
    second.setProcessEnvironment(env);
    second.start(probe, {QStringLiteral("-svn_path_structure")});
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

    // It never reached the environment start-up: no log file was written.
    EXPECT_EQ(LogFolderState(probe), before);
    // The first still runs and still holds its lock.
    EXPECT_EQ(Holder.state(), QProcess::Running);
    EXPECT_EQ(LockOwner(), Holder.processId());

    Holder.closeWriteChannel();
    ASSERT_TRUE(Holder.waitForFinished(60000));
    EXPECT_EQ(Holder.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(LockFolder + QStringLiteral("/Virelto.lock")));
}

TEST(SingleInstancePlace, TheLockPathDoesNotDependOnTheEnvironment)
{
    const char* names[] = {"HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "TMPDIR"};
    std::vector<std::pair<QByteArray, bool>> saved;
    for (const char* name : names)
        saved.emplace_back(qgetenv(name), qEnvironmentVariableIsSet(name));
    const QString usual = app::TSingleInstance(QStringLiteral("Virelto")).LockFileName();
    QTemporaryDir elsewhere;
    for (const char* name : names)
        qputenv(name, QFile::encodeName(elsewhere.path()));
    const QString moved = app::TSingleInstance(QStringLiteral("Virelto")).LockFileName();
    for (const char* name : names)
        qunsetenv(name);
    const QString unset = app::TSingleInstance(QStringLiteral("Virelto")).LockFileName();
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i].second)
            qputenv(names[i], saved[i].first);
    EXPECT_EQ(moved, usual);
    EXPECT_EQ(unset, usual);
    EXPECT_TRUE(usual.endsWith(QStringLiteral("/.local/share/Virelto/Virelto.lock"))) << usual.toStdString();
    EXPECT_FALSE(usual.startsWith(elsewhere.path()));
}

TEST_F(SingleInstanceTest, LockOfACrashedRunIsTakenOver)
{
    StartHolder();
    app::TSingleInstance mine(QStringLiteral("Virelto"), Runtime.path());
    EXPECT_FALSE(mine.TryAcquire()); // the first runs

    Holder.kill(); // dies without removing its lock file
    ASSERT_TRUE(Holder.waitForFinished(60000));
    ASSERT_TRUE(QFileInfo::exists(mine.LockFileName()));

    EXPECT_TRUE(mine.TryAcquire());
    EXPECT_TRUE(mine.IsHeld());
    EXPECT_EQ(LockOwner(), QCoreApplication::applicationPid());
}

} // namespace

namespace {

TEST(SingleInstanceSafety, ALinkPlantedAtTheLockNameIsNotFollowed)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious\n");
    }
    ASSERT_TRUE(QFile::link(victim, dir.filePath(QStringLiteral("Virelto.lock"))));
    app::TSingleInstance lock(QStringLiteral("Virelto"), dir.path());
    EXPECT_FALSE(lock.TryAcquire());
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("precious\n"));
}

TEST(SingleInstanceSafety, OnlyAFolderOfThisAccountAloneServesAsThePrivateFolder)
{
    QTemporaryDir root;
    const QString fresh = root.filePath(QStringLiteral("fresh"));
    EXPECT_TRUE(app::TSingleInstance::MakePrivateFolder(fresh));
    EXPECT_EQ(QFileInfo(fresh).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), QFile::Permissions());
    EXPECT_TRUE(app::TSingleInstance::MakePrivateFolder(fresh)); // the second start finds it

    const QString open = root.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther | QFile::ExeOther);
    EXPECT_FALSE(app::TSingleInstance::MakePrivateFolder(open));

    const QString link = root.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(fresh, link));
    EXPECT_FALSE(app::TSingleInstance::MakePrivateFolder(link));

    const QString plainFile = root.filePath(QStringLiteral("file"));
    QFile(plainFile).open(QIODevice::WriteOnly);
    EXPECT_FALSE(app::TSingleInstance::MakePrivateFolder(plainFile));
}

} // namespace

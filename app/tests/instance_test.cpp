// One running copy: checked with real processes. A helper process (this test program started with
// VR_HOLD_LOCK_DIR) holds the lock like a running program until its standard input closes.

#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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
    // The lock at the program's own place may be held for a moment by another test run.
    QElapsedTimer waited;
    waited.start();
    while (!lock.TryAcquire() && waited.elapsed() < 60000)
        QThread::msleep(50);
    ASSERT_TRUE(lock.IsHeld());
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

TEST_F(SingleInstanceTest, SecondProgramEndsAtOnceAndLeavesTheFirstAlone)
{
    // The first holds the lock at the program's own place; the second starts in another environment
    // (no runtime folder, another home and data folder) and still finds it.
    StartHolder(app::TSingleInstance::DefaultFolder(QStringLiteral("Virelto")));
    const QString log = QFileInfo(QStringLiteral(VR_VIRELTO_EXE)).absolutePath() + QStringLiteral("/../Temp/log/Virelto.log");
    const QFileInfo before(log);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("HOME"), Runtime.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), Runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(VR_VIRELTO_EXE), {QStringLiteral("-svn_path_structure")});
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

    // It never reached the environment start-up: its log file was not written.
    const QFileInfo after(log);
    EXPECT_EQ(after.exists(), before.exists());
    if (before.exists()) {
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
    }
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

// One running copy: checked with real processes. A helper process (this test program started with
// VR_HOLD_LOCK_DIR) holds the lock like a running program until its standard input closes.

#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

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

    /// Starts the helper and waits until it holds the lock.
    void StartHolder()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VR_HOLD_LOCK_DIR"), Runtime.path());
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
        QLockFile file(Runtime.path() + QStringLiteral("/Virelto.lock"));
        qint64 pid = 0;
        QString host, name;
        return file.getLockInfo(&pid, &host, &name) ? pid : -1;
    }

    QTemporaryDir Runtime;
    QProcess Holder;
};

TEST_F(SingleInstanceTest, SecondProgramEndsAtOnceAndLeavesTheFirstAlone)
{
    StartHolder();
    const QString log = QFileInfo(QStringLiteral(VR_VIRELTO_EXE)).absolutePath() + QStringLiteral("/../Temp/log/Virelto.log");
    const QFileInfo before(log);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.path());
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
    EXPECT_FALSE(QFileInfo::exists(Runtime.path() + QStringLiteral("/Virelto.lock")));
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

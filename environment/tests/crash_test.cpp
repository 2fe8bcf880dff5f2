// Crash reports: levels, the reports of uncaught exceptions in the log, and the signal-safe report
// of a fatal signal, checked in a child process that really dies of the signal.

#include "Exception_Logger.h"
#include "logger.h"
#include "tempdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <stdexcept>

using namespace environment;

namespace {

using testdb::ReadText;

// The level and the lines TExpHnd collects are static and outlive a test. The reset on both sides
// keeps a level set here out of the next test, whose expectations start from the unset state.
class CrashTest : public ::testing::Test {
protected:
    void SetUp() override { TExpHnd::ResetState(); }
    void TearDown() override { TExpHnd::ResetState(); }
};

TEST_F(CrashTest, LevelsAndTheirSettings)
{
    EXPECT_EQ(TExpHnd::GetLevel(), 3); // not set
    const struct {
        int Set;
        // Levels above 7 are cut to the highest one: 9 reads back as 7, while 7, 6 and 1 come back
        // unchanged.
        int Read;
    } levels[] = {{9, 7}, {7, 7}, {6, 6}, {1, 1}};
    for (const auto& l : levels) {
        TExpHnd::SetLevel(l.Set);
        EXPECT_EQ(TExpHnd::GetLevel(), l.Read) << l.Set;
    }

    // SettingsForLevel goes by its argument and not by the level in force, which is still 1 from
    // the loop above. The steps are not cumulative: levels 5 and 6 are quiet and 7 is not, and of
    // these rows only 4 leaves HideUglyItems off.
    const struct {
        int Level;
        int Phase;
        bool Quiet;
        bool ListThreads;
        bool HideUglyItems;
    } settings[] = {{1, 0, false, false, true}, {2, 4, false, false, true}, {0, 2, false, false, true},
                    {4, 2, false, true, false}, {5, 2, true, true, true},   {6, 2, true, true, true},
                    {7, 2, false, true, true}};
    for (const auto& s : settings) {
        const TExpSettings got = TExpHnd::SettingsForLevel(s.Level);
        EXPECT_EQ(got.HandlerPhase, s.Phase) << s.Level;
        EXPECT_EQ(got.QuietHandler, s.Quiet) << s.Level;
        EXPECT_EQ(got.ListThreads, s.ListThreads) << s.Level;
        EXPECT_EQ(got.HideUglyItems, s.HideUglyItems) << s.Level;
    }
    EXPECT_TRUE(TExpHnd::SettingsForLevel(7).PlWaitBox);
    EXPECT_FALSE(TExpHnd::SettingsForLevel(6).PlWaitBox);
}

TEST_F(CrashTest, ReportLinesFollowTheLevel)
{
    // Blocks add up from level 2 to 5: message, then stack, modules and processes. Level 7 breaks
    // the series and logs the headline with its mode but none of the four blocks.
    const struct {
        int Level;
        bool Message;
        bool Stack;
        bool Modules;
        bool Processes;
    } cases[] = {{2, true, false, false, false}, {3, true, true, false, false}, {4, true, true, true, false},
                 {5, true, true, true, true},    {7, false, false, false, false}};
    for (const auto& c : cases) {
        // Makes every row a first report. The handler remembers what it has logged, so a module
        // block written for level 4 could otherwise be left out for level 5.
        TExpHnd::ResetState();
        TExpHnd::SetLevel(c.Level);
        testdb::TLogCapture log;
        TExpHnd::HandleException(QStringLiteral("Division durch null"));
        const QString all = log.Lines.join(u'\n');
        EXPECT_TRUE(all.contains(QStringLiteral("Nicht abgefanger Fehler ist aufgetreten. Mode:%1").arg(c.Level)));
        // Comparing with the flag also checks absence: for level 2 the message must be there and
        // the other three blocks must not.
        EXPECT_EQ(all.contains(QStringLiteral("exception message : Division durch null")), c.Message) << c.Level;
        EXPECT_EQ(all.contains(QStringLiteral("stack trace       : ")), c.Stack) << c.Level;
        EXPECT_EQ(all.contains(QStringLiteral("\r\nMODULES\r\n")), c.Modules) << c.Level;
        EXPECT_EQ(all.contains(QStringLiteral("\r\nPROCESSES\r\n")), c.Processes) << c.Level;
        // The shared lines are cleared when the handler ends.
        EXPECT_TRUE(TExpHnd::ReportLines().isEmpty());
    }
}

TEST_F(CrashTest, SystemBlockOnceAndModuleBlockOnlyWhenChanged)
{
    // Level 4 is the lowest level of the table above whose report lists modules. One capture spans
    // both reports, so the counts below cover the two together.
    TExpHnd::SetLevel(4);
    testdb::TLogCapture log;
    TExpHnd::LogModules(); // nothing recorded yet
    EXPECT_TRUE(log.Lines.filter(QStringLiteral("--- Modulesinfo ---")).isEmpty());

    TExpHnd::HandleException(QStringLiteral("erster Fehler"));
    TExpHnd::HandleException(QStringLiteral("zweiter Fehler"));
    // The filter counts log entries, not lines of text. Each block is therefore expected as a
    // single entry, which is why the labels and the closing dashes can be looked up in the first
    // match.
    EXPECT_EQ(log.Lines.filter(QStringLiteral("--- ?Systeminfo? ---")).size(), 1);
    EXPECT_EQ(log.Lines.filter(QStringLiteral("--- Modulesinfo ---")).size(), 1);
    const QString system = log.Lines.filter(QStringLiteral("--- ?Systeminfo? ---")).first();
    for (const char* label : {"operating system\t: ", "system language\t: ", "processor\t\t: ", "command line\t: "})
        EXPECT_TRUE(system.contains(QString::fromLatin1(label))) << label;
    EXPECT_TRUE(system.endsWith(QString(18, u'-')));

    // A failure without exception object is logged as such.
    log.Lines.clear();
    TExpHnd::HandleException(QString(), false);
    EXPECT_EQ(log.Lines.filter(QStringLiteral("Es war keine Error-Logging möglich. FIMEException = nil")).size(), 1);
}

// The child processes re-run this program (thread-safe death tests) and find the report folder
// through the environment.
class CrashSignalTest : public CrashTest {
protected:
    void SetUp() override
    {
#ifdef VR_SANITIZE
        GTEST_SKIP() << "AddressSanitizer takes fatal signals over with its own report and exit code";
#endif
        CrashTest::SetUp();
        // In this style the child starts the program anew and runs SetUp and the test body again
        // up to its own EXPECT_EXIT.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // A child re-running this test keeps the folder of its parent.
        if (!qEnvironmentVariableIsEmpty("VR_CRASH_TEST_DIR"))
            return;
        Folder.emplace();
        ASSERT_TRUE(Folder->isValid());
        // The trailing slash is needed because Report() appends the file name directly to the
        // folder.
        qputenv("VR_CRASH_TEST_DIR", QFile::encodeName(Folder->path() + u'/'));
    }
    void TearDown() override
    {
        // Only the process that created the folder clears the variable. If it stayed set, the next
        // test would take the early return in SetUp and use a folder that is already deleted.
        if (Folder)
            qunsetenv("VR_CRASH_TEST_DIR");
        CrashTest::TearDown();
    }
    static QString ReportFolder() { return QString::fromLocal8Bit(qgetenv("VR_CRASH_TEST_DIR")); }
    // Called only inside EXPECT_EXIT statements, so the handlers are installed in the child and
    // not in the test runner. Level and folder are in place before Install, so that the first
    // signal finds both.
    static void Arm(int level)
    {
        TExpHnd::SetLevel(level);
        TExpHnd::SetCrashInfo(ReportFolder());
        TExpHnd::Install();
    }
    static QString Report() { return ReadText(ReportFolder() + QStringLiteral("Virelto_crash.log")); }

    // Empty in a child; in the parent it keeps the folder until the fixture is destroyed, so the
    // report can be read after the child has died.
    std::optional<QTemporaryDir> Folder;
};

TEST_F(CrashSignalTest, FatalSignalWritesReportAndStillEndsTheProcess)
{
    const struct {
        int Level;
        int Signal;
        bool Modules;
        bool Hardware;
    } cases[] = {{2, SIGSEGV, false, false}, {4, SIGFPE, true, false}, {6, SIGBUS, true, true}};
    // The child for a later row also passes through the earlier rows, whose checks fail there
    // without effect since only its end and its stderr count. An ASSERT in this loop would make it
    // return before reaching its own signal.
    for (const auto& c : cases) {
        // Without this, the checks could pass on the report of the row before.
        QFile::remove(ReportFolder() + QStringLiteral("Virelto_crash.log"));
        // The child must die of the very signal raised, so a handler that exits normally after
        // reporting would fail here. The text is matched against stderr, the file is checked
        // separately below.
        EXPECT_EXIT(
            {
                Arm(c.Level);
                std::raise(c.Signal);
            },
            ::testing::KilledBySignal(c.Signal), "Nicht abgefanger Fehler ist aufgetreten");
        const QString report = Report();
        EXPECT_TRUE(report.contains(QStringLiteral("Mode:%1\n").arg(c.Level))) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("signal            : %1 (").arg(c.Signal)));
        EXPECT_TRUE(report.contains(QStringLiteral("version           : ")));
        EXPECT_TRUE(report.contains(QStringLiteral("exception level   : %1\n").arg(c.Level)));
        EXPECT_TRUE(report.contains(QStringLiteral("log level         : ")));
        // The backtrace names this test program among its frames.
        EXPECT_TRUE(report.contains(QStringLiteral("stack trace       :\n")));
        EXPECT_TRUE(report.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
        // The signal report separates its lines with a plain \n, unlike the \r\n around the blocks
        // of HandleException.
        EXPECT_EQ(report.contains(QStringLiteral("\nMODULES\n")), c.Modules);
        EXPECT_EQ(report.contains(QStringLiteral("\nHARDWARE\n")), c.Hardware);
    }
}

TEST_F(CrashSignalTest, LevelOneRegistersNoHandler)
{
    EXPECT_EXIT(
        {
            Arm(1);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // The process dies of SIGSEGV with or without a handler, so only the missing report tells the
    // two apart.
    EXPECT_TRUE(Report().isEmpty());
}

[[noreturn]] void ThrowUncaught()
{
    // The ß also tests the encoding: the bytes of what() must come back as the same text in the
    // log.
    throw std::runtime_error("Wert außerhalb des Bereichs");
}

// The exception leaves a function that must not throw: nothing catches it (the death test's own
// catch never sees it), so std::terminate runs as for an exception that escapes the main loop.
void ThrowThroughNoexcept() noexcept
{
    ThrowUncaught();
}

TEST_F(CrashSignalTest, UncaughtExceptionIsReportedInTheLogBeforeTheAbort)
{
    // The log is opened inside the statement because the child is a new process. Two files result:
    // Virelto.log from the uncaught exception, then Virelto_crash.log from the SIGABRT that ends
    // the process.
    EXPECT_EXIT(
        {
            Log().Open(5, ReportFolder(), QStringLiteral("Virelto"));
            Arm(3);
            ThrowThroughNoexcept();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const QString log = ReadText(ReportFolder() + QStringLiteral("Virelto.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("Nicht abgefanger Fehler ist aufgetreten. Mode:3"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("exception message : Wert außerhalb des Bereichs")));
    EXPECT_TRUE(log.contains(QStringLiteral("stack trace       : ")));
    // The abort that follows leaves its own signal report.
    EXPECT_TRUE(Report().contains(QStringLiteral("(SIGABRT)")));
}

} // namespace

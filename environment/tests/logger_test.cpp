/*
 * Checks the log class from the text of a line up to the rotation of its file. The tests drive a
 * log object of their own with a clock that stands still, so whole lines and the dated names of
 * rotated files can be compared exactly. An entry passes the level threshold first, then goes to
 * the callbacks and the memo, and to the file if one is open. Files grow past the limit by being
 * resized, not by being filled, and rotation is looked for on opening and at each thousandth
 * counted entry.
 */
#include "logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace environment;

namespace {

// 5,242,880 bytes, the limit that results from passing 5 to Open. A file of exactly this size
// stays; one byte more makes it rotate.
constexpr qint64 FiveMB = 5 * 1048576;

// Members are destroyed in reverse order, so the log goes before the folder it writes to.
class Logger : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TLog Log;
    // Day, month and minute have one digit on purpose: lines pad them with zeros, as in
    // 01.03.2009, while rotated names do not, as in 2009.3.1.
    QDateTime Now{QDate(2009, 3, 1), QTime(14, 5, 9)};

    void SetUp() override
    {
        // The clock reads Now at each call, so a test moves the time by assigning to it.
        Log.SetClock([this] { return Now; });
    }
    QString PathOf(const QString& name) const { return Dir.filePath(name); }
    // Opening for writing empties an existing file, and resize then sets its length without any
    // content having to be written.
    void MakeFile(const QString& name, qint64 size) const
    {
        QFile f(PathOf(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
    // QFileInfo gives 0 for a file that does not exist, so a size of 0 alone does not prove that
    // the file is there.
    qint64 SizeOf(const QString& name) const { return QFileInfo(PathOf(name)).size(); }
    QByteArray Content(const QString& name) const
    {
        QFile f(PathOf(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files, QDir::Name); }
    // Level 3 lies below the default threshold of 4, so each of these entries is written and
    // counted.
    void WriteEntries(int n)
    {
        for (int i = 0; i < n; ++i)
            Log.Write(3, lkInfo, QStringLiteral("entry"));
    }
};

struct TMemo : ILogMemo {
    QStringList Lines;
    void AppendLine(const QString& line) override { Lines << line; }
};

} // namespace

TEST_F(Logger, LineHasTimeKindTextAndMessage)
{
    // The kind is padded to seven characters. A number without a name, such as 0 or 200, leaves
    // seven blanks, so the messages stay aligned.
    const struct {
        int Kind;
        const char* Line;
    } cases[] = {
        {lkInfo, "01.03.2009 14:05:09 Info   : Text"},
        {lkWarning, "01.03.2009 14:05:09 Warning: Text"},
        {lkError, "01.03.2009 14:05:09 Error  : Text"},
        {0, "01.03.2009 14:05:09          : Text"},
        {200, "01.03.2009 14:05:09          : Text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLog::FormatLine(Now, c.Kind, QStringLiteral("Text")), QString::fromLatin1(c.Line)) << c.Kind;
}

// The time stamp is Qt's "dd.MM.yyyy hh:mm:ss" text of the time, for every year and an invalid time.
TEST_F(Logger, TimeStampIsQtsTextOfTheTime)
{
    // Covers dropped milliseconds, years with fewer or more than four digits, a year before the
    // common era, UTC and an invalid time.
    const QDateTime times[] = {
        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(5, 1, 2), QTime(0, 0, 0)),
        QDateTime(QDate(999, 10, 9), QTime(9, 8, 7)),
        QDateTime(QDate(9999, 12, 31), QTime(12, 0, 1)),
        QDateTime(QDate(10000, 1, 1), QTime(1, 2, 3)),
        QDateTime(QDate(-44, 3, 15), QTime(11, 0, 0)),
        QDateTime(QDate(2009, 3, 1), QTime(14, 5, 9), Qt::UTC),
        QDateTime(),
    };
    // The expected text comes from Qt itself, so the test does not have to spell out what Qt
    // prints for the unusual years.
    for (const QDateTime& time : times)
        EXPECT_EQ(TLog::FormatLine(time, lkInfo, QStringLiteral("x")),
                  time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QStringLiteral(" Info   : x"))
            << time.toString(Qt::ISODate).toStdString();
}

TEST_F(Logger, ThresholdFiltersEntriesWithoutCountingThem)
{
    Log.Open(5, Dir.path(), QStringLiteral("Virelto"));
    // The 5 given to Open is the size limit in megabytes and leaves the level at 4.
    EXPECT_EQ(Log.LogLevel(), 4);
    // Level 5 is above the threshold of 4. The entry reaches neither the file nor the counter that
    // triggers the size test.
    Log.Write(5, lkInfo, QStringLiteral("detail"));
    EXPECT_EQ(Log.EntryCounter(), 0);
    EXPECT_EQ(SizeOf(QStringLiteral("Virelto.log")), 0);

    // A level equal to the threshold still passes.
    Log.Write(4, lkError, QStringLiteral("shown"));
    Log.Write(0, lkWarning, QStringLiteral("always"));
    EXPECT_EQ(Log.EntryCounter(), 2);
    Log.SetLogLevel(1);
    // Add still gets through at a threshold of 1, while the entry of level 2 after it does not.
    Log.Add(QStringLiteral("added"));
    Log.Write(2, lkInfo, QStringLiteral("hidden"));
    EXPECT_EQ(Content(QStringLiteral("Virelto.log")), QByteArray("01.03.2009 14:05:09 Error  : shown\r\n"
                                                                  "01.03.2009 14:05:09 Warning: always\r\n"
                                                                  "01.03.2009 14:05:09 Info   : added\r\n"));
}

TEST_F(Logger, EntriesBeforeOpenReachEventsAndMemoOnly)
{
    QStringList lines;
    QList<int> codes;
    QStringList entries;
    TMemo memo;
    Log.SetOnLog([&](const QString& line, int code) {
        lines << line;
        codes << code;
    });
    Log.SetOnLogEntry([&](const QString& msg, int kind, const QString& category, const QDateTime& time) {
        entries << QStringLiteral("%1|%2|%3|%4").arg(msg).arg(kind).arg(category, time.toString(Qt::ISODate));
    });
    Log.SetLogWindow(&memo);
    Log.Write(3, lkWarning, QStringLiteral("früh"), 17, QStringLiteral("Cat"));
    // The second argument is the code handed to the callback, not a level, which is why the codes
    // below read 17, 5, 5. Each text becomes a line of its own.
    Log.WriteLines({QStringLiteral("a"), QStringLiteral("b")}, 5);

    EXPECT_EQ(lines, (QStringList{"01.03.2009 14:05:09 Warning: früh", "01.03.2009 14:05:09 Info   : a",
                                  "01.03.2009 14:05:09 Info   : b"}));
    EXPECT_EQ(codes, (QList<int>{17, 5, 5}));
    EXPECT_EQ(entries.first(), QStringLiteral("früh|2|Cat|2009-03-01T14:05:09"));
    EXPECT_EQ(memo.Lines, lines);
    // Without Open nothing is written, and nothing is saved up either: the file opened below
    // starts with the entry made after it.
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(Log.FilePath().isEmpty());

    // Taking the window away stops the memo at its three lines, while the file goes on receiving
    // entries.
    Log.SetLogWindow(nullptr);
    Log.Open(5, Dir.path(), QStringLiteral("Virelto"));
    Log.Add(QStringLiteral("later"));
    EXPECT_EQ(memo.Lines.size(), 3);
    EXPECT_EQ(Content(QStringLiteral("Virelto.log")), QByteArray("01.03.2009 14:05:09 Info   : later\r\n"));
}

TEST_F(Logger, RunHeaderHidesParametersWithTilde)
{
    Log.Open(5, Dir.path(), QStringLiteral("Virelto"));
    // The last parameter contains a tilde and appears in the log as <> only.
    Log.WriteStartHeader({QStringLiteral("/opt/Virelto"), QStringLiteral("-loglevel"), QStringLiteral("4"),
                          QStringLiteral("/tmp/PROJEK~1.VIR")});
    const QByteArray prefix = "01.03.2009 14:05:09 Info   : ";
    // Four entries: an empty one, 79 dashes, the title and the command line, where a blank follows
    // each parameter.
    EXPECT_EQ(Content(QStringLiteral("Virelto.log")),
              prefix + "\r\n" + prefix + QByteArray(79, '-') + "\r\n" + prefix + "Start Application\r\n" + prefix
                  + "/opt/Virelto -loglevel 4 <> \r\n");

    // Level 2: a threshold of 1 leaves the header out.
    TLog quiet;
    QStringList lines;
    quiet.SetOnLog([&](const QString& line, int) { lines << line; });
    quiet.SetLogLevel(1);
    quiet.WriteStartHeader({QStringLiteral("x")});
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(Logger, RunHeaderOfTheProcessStartsWithTheProgramPath)
{
    QStringList lines;
    Log.SetOnLog([&](const QString& line, int) { lines << line; });
    Log.WriteStartHeader();
    // Fatal, because the fourth line is read by index below.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("Info   : ") + QCoreApplication::applicationFilePath() + u' '))
        << lines[3].toStdString();
}

TEST_F(Logger, OpenAppendsToAnExistingLiveFile)
{
    {
        QFile f(PathOf(QStringLiteral("Virelto.log")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old line\r\n");
    }
    // The folder is given with a trailing slash here and without one elsewhere; both must lead to
    // the same file.
    Log.Open(5, Dir.path() + u'/', QStringLiteral("Virelto"));
    Log.Add(QStringLiteral("new"));
    EXPECT_EQ(Content(QStringLiteral("Virelto.log")), QByteArray("old line\r\n01.03.2009 14:05:09 Info   : new\r\n"));
    // Compared as file infos, so a different spelling of the same path does not count as a
    // difference.
    EXPECT_EQ(QFileInfo(Log.FilePath()), QFileInfo(PathOf(QStringLiteral("Virelto.log"))));
}

TEST_F(Logger, OpenRotatesOnlyAFileLargerThanTheLimit)
{
    MakeFile(QStringLiteral("Virelto.log"), FiveMB);
    Log.Open(5, Dir.path(), QStringLiteral("Virelto"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Virelto.log")});
    EXPECT_EQ(SizeOf(QStringLiteral("Virelto.log")), FiveMB);

    // The log lets go of the file before the test replaces it with a larger one.
    Log.CloseFile();
    MakeFile(QStringLiteral("Virelto.log"), FiveMB + 1);
    Log.Open(5, Dir.path(), QStringLiteral("Virelto"));
    EXPECT_EQ(Files(), (QStringList{"Virelto.log", "Virelto_2009.3.1.log"}));
    EXPECT_EQ(SizeOf(QStringLiteral("Virelto_2009.3.1.log")), FiveMB + 1);
    // After the rename a new, empty live file takes the old name.
    EXPECT_EQ(SizeOf(QStringLiteral("Virelto.log")), 0);
}

TEST_F(Logger, FurtherRotationsOnTheSameDayTakeTheNextFreeNumber)
{
    MakeFile(QStringLiteral("Virelto_2009.3.1.log"), 10);
    MakeFile(QStringLiteral("Virelto_2009.3.1_3.log"), 10);
    MakeFile(QStringLiteral("Virelto_2009.3.10.log"), 10); // another day that a pattern count would include
    // The plain dated name and number 3 are taken. The first round therefore gets 2, the next free
    // one, and the second has to skip 3 and gets 4.
    for (const char* expected : {"Virelto_2009.3.1_2.log", "Virelto_2009.3.1_4.log"}) {
        MakeFile(QStringLiteral("Virelto.log"), 1048577);
        Log.Open(1, Dir.path(), QStringLiteral("Virelto"));
        EXPECT_EQ(SizeOf(QString::fromLatin1(expected)), 1048577) << expected;
        // Ten bytes, as made above: the existing file was not overwritten by a rotation.
        EXPECT_EQ(SizeOf(QStringLiteral("Virelto_2009.3.1_3.log")), 10);
        Log.CloseFile();
    }
}

TEST_F(Logger, SizeIsTestedEveryThousandthEntry)
{
    Log.Open(5, Dir.path(), QStringLiteral("Virelto"));
    WriteEntries(999);
    // Exactly the limit at the 1000th entry: no rotation.
    ASSERT_TRUE(QFile::resize(PathOf(QStringLiteral("Virelto.log")), FiveMB));
    WriteEntries(1);
    // The thousandth entry sets the counter back to 0 even when the file is not rotated, so the
    // next test is a full thousand entries away.
    EXPECT_EQ(Log.EntryCounter(), 0);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Virelto.log")});

    // Over the limit: nothing happens before the next 1000th entry, then it is rotated.
    WriteEntries(999);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Virelto.log")});
    // Taken after 999 entries, with the file already over the limit.
    const qint64 before = SizeOf(QStringLiteral("Virelto.log"));
    WriteEntries(1);
    EXPECT_EQ(Files(), (QStringList{"Virelto.log", "Virelto_2009.3.1.log"}));
    EXPECT_EQ(SizeOf(QStringLiteral("Virelto_2009.3.1.log")), before);
    // The size is tested before the entry is written. The thousandth entry thus opens the new
    // file, and the rotated one keeps exactly the size measured before.
    EXPECT_EQ(Content(QStringLiteral("Virelto.log")), QByteArray("01.03.2009 14:05:09 Info   : entry\r\n"));

    // The next day's rotation takes that day's name.
    Now = Now.addDays(1);
    // The counter stands at 0 again, so the last of the next 1000 entries finds the file too
    // large.
    ASSERT_TRUE(QFile::resize(PathOf(QStringLiteral("Virelto.log")), FiveMB + 1));
    WriteEntries(1000);
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("Virelto_2009.3.2.log"))));
}

TEST_F(Logger, AFailedRenameKeepsTheLiveLog)
{
    MakeFile(QStringLiteral("Virelto.log"), FiveMB + 1);
    // Stands in for a file system that refuses the rename.
    Log.SetRenameFile([](const QString&, const QString&) { return false; });
    Log.Open(5, Dir.path(), QStringLiteral("Virelto"));
    Log.Add(QStringLiteral("still here"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Virelto.log")});
    const QByteArray tail = "01.03.2009 14:05:09 Info   : still here\r\n";
    // The line is appended to the old content: 5,242,881 bytes plus 41 for the line give
    // 5,242,922. Nothing was cut off or started anew.
    EXPECT_EQ(SizeOf(QStringLiteral("Virelto.log")), FiveMB + 1 + tail.size());
    EXPECT_TRUE(Content(QStringLiteral("Virelto.log")).endsWith(tail));
}

TEST_F(Logger, ANameWithExtensionSetsTheLiveExtensionButRotatedFilesEndInLog)
{
    MakeFile(QStringLiteral("trace.txt"), 1048577);
    // The extension is split off the name: the live file keeps txt, while the rotated one is built
    // from trace, the date and log.
    Log.Open(1, Dir.path(), QStringLiteral("trace.txt"));
    Log.Add(QStringLiteral("x"));
    EXPECT_EQ(Files(), (QStringList{"trace.txt", "trace_2009.3.1.log"}));
    EXPECT_EQ(Content(QStringLiteral("trace.txt")), QByteArray("01.03.2009 14:05:09 Info   : x\r\n"));

    // The live extension stays with the log: a later name without extension uses it.
    Log.Open(1, Dir.path(), QStringLiteral("other"));
    EXPECT_EQ(QFileInfo(Log.FilePath()).fileName(), QStringLiteral("other.txt"));
}

TEST_F(Logger, AnUnwritableFolderOnlyLosesTheFile)
{
    QStringList lines;
    Log.SetOnLog([&](const QString& line, int) { lines << line; });
    // The folder does not exist and is not created. No file is opened, but the entry still reaches
    // the callback.
    Log.Open(5, PathOf(QStringLiteral("missing/folder")), QStringLiteral("Virelto"));
    Log.Add(QStringLiteral("x"));
    EXPECT_TRUE(Log.FilePath().isEmpty());
    EXPECT_EQ(lines.size(), 1);
}

TEST_F(Logger, ConcurrentWritersProduceWholeLines)
{
    Log.Open(5, Dir.path(), QStringLiteral("Virelto"));
    constexpr int threads = 4;
    constexpr int perThread = 600;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([this, t] {
            // 4 threads with 600 entries each make 2400, so the size test also runs twice while
            // the threads compete. The file stays far below the limit and is not rotated.
            for (int i = 0; i < perThread; ++i)
                Log.Write(3, lkInfo, QStringLiteral("thread %1 entry %2").arg(t).arg(i));
        });
    for (auto& w : workers)
        w.join();
    const QList<QByteArray> lines = Content(QStringLiteral("Virelto.log")).split('\n');
    // Each line ends in a line feed, so the split yields one empty piece at the end: 2401 in all.
    // The check is fatal because the loop below reads by index.
    ASSERT_EQ(lines.size(), threads * perThread + 1);
    const QRegularExpression shape(QStringLiteral("^01\\.03\\.2009 14:05:09 Info   : thread \\d entry \\d+\\r$"));
    for (int i = 0; i < threads * perThread; ++i)
        ASSERT_TRUE(shape.match(QString::fromUtf8(lines[i])).hasMatch()) << lines[i].constData();
    // After 2400 entries the counter has gone back to 0 twice and stands at 400. A lost or doubled
    // count would show here.
    EXPECT_EQ(Log.EntryCounter(), threads * perThread % 1000);
}

TEST(LoggerInstance, TheProcessWideLogIsOneObject)
{
    EXPECT_EQ(&Log(), &Log());
    // The tests above use log objects of their own, so the shared one still has its default level.
    EXPECT_EQ(Log().LogLevel(), TLog::DefaultLogLevel);
}

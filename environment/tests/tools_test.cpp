/*
 * Checks small helpers for text, numbers, record fields, files, building classes and colours,
 * mostly with tables of inputs and expected results, and then the search for and the run of an
 * outside pump program. Tests that depend on the number format set a German default locale and
 * restore it through a guard. The pump tests point the user settings at a temporary folder and put
 * a shell script in the place of the program, so they need neither an installation nor the user's
 * own settings.
 */
#include "ToolsQN.h"
#include "ADOHelper.h"
#include "RestoreOnExit.h"
#include "tempdb.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QSqlField>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace environment;

TEST(ToolsQN, SplitTokenTakesThePartBeforeTheSeparator)
{
    // Repeated calls walk through a list: "a|b|c" gives "a" and leaves "b|c". Without a separator
    // the whole text is the token. "a|" and "abc" both leave an empty rest, so the rest does not
    // tell whether a separator stood at the end.
    const struct {
        const char* Text;
        const char* Token;
        const char* Rest;
    } cases[] = {
        {"a|b|c", "a", "b|c"}, {"|b", "", "b"}, {"abc", "abc", ""}, {" ", "", ""}, {"", "", ""}, {"a|", "a", ""},
    };
    for (const auto& c : cases) {
        // A variable, because SplitToken takes the token and the separator off the text it is
        // given.
        QString text = QString::fromLatin1(c.Text);
        EXPECT_EQ(SplitToken(text, QLatin1Char('|')), QString::fromLatin1(c.Token)) << c.Text;
        EXPECT_EQ(text, QString::fromLatin1(c.Rest)) << c.Text;
    }
}

// A point typed in a German number is a slip or meant as the decimal point: it never makes a
// thousandfold value.
TEST(ToolsQN, TypedNumbersRefuseTheGroupSeparator)
{
    testsupport::TDefaultLocaleGuard restoreLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Blanks around a number are ignored and an empty text counts as 0. "2.500" is refused instead
    // of being read as 2500 or 2.5.
    const struct {
        const char* Text;
        bool Number;
        double Value;
        bool Group;
    } cases[] = {
        {"0,35", true, 0.35, false}, {" -2,5 ", true, -2.5, false}, {"", true, 0, false}, {"1500", true, 1500, false},
        {"0.350", false, 0, true},   {"2.500", false, 0, true},     {"1.234,5", false, 0, true}, {"abc", false, 0, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.Text);
        const std::optional<double> value = TypedNumber(text);
        // ASSERT, because the value is dereferenced next and an empty optional must not be.
        ASSERT_EQ(value.has_value(), c.Number) << c.Text;
        if (c.Number) {
            EXPECT_DOUBLE_EQ(*value, c.Value) << c.Text;
        }
        EXPECT_EQ(GroupSeparatorTyped(text), c.Group) << c.Text;
        if (c.Group) {
            EXPECT_TRUE(NoNumberMessage(text).contains(QStringLiteral("Tausenderpunkte"))) << c.Text;
        } else if (!c.Number) {
            EXPECT_TRUE(NoNumberMessage(text).contains(QStringLiteral("keine Zahl"))) << c.Text;
        }
    }
}

TEST(ToolsQN, NumberConversionsNeverFail)
{
    // 99 is the fallback passed to the call, so it marks text that is no whole number. An empty
    // text and a single dash mean 0 and do not use the fallback.
    const struct {
        const char* Text;
        int Dash;
    } ints[] = {{"", 0}, {"-", 0}, {"12", 12}, {"-7", -7}, {"x", 99}, {"1.5", 99}};
    for (const auto& c : ints)
        EXPECT_EQ(StrToIntDash(QString::fromLatin1(c.Text), 99), c.Dash) << c.Text;

    // Holds the default locale from before the switch. It is set again halfway, so that the checks
    // after it run without the German format; the guard covers the end of the test.
    const QLocale previous;
    testsupport::TDefaultLocaleGuard restoreLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TypedNumber(QStringLiteral("1,5")), 1.5);
    EXPECT_EQ(TypedNumber(QStringLiteral("abc")), std::nullopt);
    // Typed text is told what became of it; only a paste "cannot be inserted".
    EXPECT_EQ(NoNumberMessage(QStringLiteral(" abc ")),
              QStringLiteral("\"abc\" ist keine Zahl und wurde nicht übernommen; der bisherige Wert bleibt."));
    EXPECT_EQ(TypedNumber(QString()), 0.0);
    EXPECT_EQ(FloatToStrBlankZero(0.0), QString());
    EXPECT_EQ(FloatToStrBlankZero(1.25), QStringLiteral("1,25"));
    QLocale::setDefault(previous);

    // Here the point is the decimal sign and the comma is refused, the reverse of TypedNumber
    // under the German locale. Blanks and an empty text are refused as well.
    const struct {
        const char* Text;
        bool Valid;
    } numbers[] = {{"1.5", true}, {"-2", true}, {"1E-6", true}, {"1,5", false}, {"", false}, {"1.5x", false}, {" 1", false}};
    for (const auto& c : numbers)
        EXPECT_EQ(IsValidNumber(QString::fromLatin1(c.Text)), c.Valid) << c.Text;

    EXPECT_EQ(IntToStrBlankZero(0), QString());
    EXPECT_EQ(IntToStrBlankZero(-3), QStringLiteral("-3"));
    // Two hex digits for each character without separators: 41 for "A", 20 for the blank, 7A for
    // "z" and 0A for the line feed.
    EXPECT_EQ(TextToHex(QStringLiteral("A z\n")), QStringLiteral("41207A0A"));
    // Counts characters, not UTF-8 bytes, so "ä" is kept whole.
    EXPECT_EQ(WideLeftStr(QStringLiteral("Wärme"), 2), QStringLiteral("Wä"));
    EXPECT_EQ(WideLeftStr(QStringLiteral("Wärme"), -1), QString());
}

TEST(ToolsQN, SafeFieldReadsGiveEmptyOnMissingAndBadFields)
{
    QSqlRecord record;
    QSqlField name(QStringLiteral("Name"), QMetaType(QMetaType::QString));
    name.setValue(QStringLiteral("Bad"));
    QSqlField count(QStringLiteral("Anzahl"), QMetaType(QMetaType::QString));
    count.setValue(QStringLiteral("x"));
    QSqlField area(QStringLiteral("Flaeche"), QMetaType(QMetaType::Double));
    area.setValue(12.5);
    // No value is set, so the field stays null; it has to read as empty or 0, just like a missing
    // field.
    QSqlField empty(QStringLiteral("Leer"), QMetaType(QMetaType::Int)); // null
    record.append(name);
    record.append(count);
    record.append(area);
    record.append(empty);

    // The field is called "Name": the search ignores case.
    EXPECT_EQ(SafeFieldAsString(record, QStringLiteral("name")), QStringLiteral("Bad"));
    EXPECT_EQ(SafeFieldAsString(record, QStringLiteral("Fehlt")), QString());
    EXPECT_EQ(SafeFieldAsString(record, QStringLiteral("Leer")), QString());
    EXPECT_EQ(SafeFieldAsInteger(record, QStringLiteral("Anzahl")), 0);
    EXPECT_EQ(SafeFieldAsInteger(record, QStringLiteral("Leer")), 0);
    EXPECT_DOUBLE_EQ(SafeFieldAsFloat(record, QStringLiteral("Flaeche")), 12.5);
    EXPECT_DOUBLE_EQ(SafeFieldAsFloat(record, QStringLiteral("Name")), 0.0);
}

TEST(ToolsQN, FindFilesListsOwnFilesBeforeSubFolders)
{
    QTemporaryDir dir;
    for (const char* path : {"b.bmp", "a.bmp", "c.txt", "sub1/d.bmp", "sub1/deep/e.bmp", "sub2/f.bmp", "x.bmp.dir/g.bmp"}) {
        const QString full = dir.filePath(QString::fromLatin1(path));
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The old entry shows that FindFiles replaces the contents of the list instead of adding to
    // them.
    QStringList list{QStringLiteral("old")};
    FindFiles(dir.path(), QStringLiteral("*.bmp"), list, false);
    EXPECT_EQ(list, QStringList({"a.bmp", "b.bmp"})); // the folder x.bmp.dir is no file
    // The names come without their folders, so "d.bmp" does not tell that it lies in sub1. A slash
    // at the end of the path makes no difference.
    FindFiles(dir.path() + QLatin1Char('/'), QStringLiteral("*.bmp"), list, true);
    EXPECT_EQ(list, QStringList({"a.bmp", "b.bmp", "d.bmp", "e.bmp", "f.bmp", "g.bmp"}));
    FindFiles(QString(), QStringLiteral("*.*"), list, true);
    EXPECT_TRUE(list.isEmpty());
}

TEST(ToolsQN, BuildingAgeClassesAndTypologyIndex)
{
    // The years stand at the borders: 1918 is the last of class 0 and 1919 the first of class 1,
    // and the code changes from EF to DP between 1968 and 1969. A year below -4000 falls through
    // to the last class, 7.
    const struct {
        int Year;
        int Class;
        const char* Code;
    } cases[] = {{-4000, 0, "EF"}, {1918, 0, "EF"}, {1919, 1, "EF"}, {1957, 2, "EF"}, {1968, 3, "EF"},
                 {1969, 4, "DP"}, {1983, 5, "DP"}, {1994, 6, "DP"}, {1995, 7, "DP"}, {2005, 7, "DP"}, {-4001, 7, "DP"}};
    for (const auto& c : cases) {
        QString code;
        EXPECT_EQ(BuildingAgeClass(c.Year, code), c.Class) << c.Year;
        EXPECT_EQ(code, QString::fromLatin1(c.Code)) << c.Year;
    }
    // The values fit group * 8 + age class + 1: group 3 in the year 2000, class 7, gives 24 + 7 +
    // 1 = 32. The flag adds 8, from 3 to 11. Group 100 would give 808 and ends at 255.
    EXPECT_EQ(TypologyClassIndex(0, true, 1950), 11);
    EXPECT_EQ(TypologyClassIndex(0, false, 1950), 3);
    EXPECT_EQ(TypologyClassIndex(1, false, 1950), 3); // a group of 1 counts as 0
    EXPECT_EQ(TypologyClassIndex(3, false, 2000), 32);
    EXPECT_EQ(TypologyClassIndex(100, false, 2000), 255);
    // Low, high, then the value; the upper bound belongs to the range.
    EXPECT_TRUE(InRange(1, 3, 3));
    EXPECT_FALSE(InRange(1, 3, 4));
}

TEST(ToolsQN, ColoursBlendPerChannelAndComeFromThePalette)
{
    // The percentage is the share of the first colour, and fractions are dropped. For the last
    // channel 0xFE and 0xF9 are 254 and 249, their middle is 251.5, and the result is 251, 0xFB.
    EXPECT_EQ(BlendColors(0xFEFEFE, 0xF0F8F9, 50), 0xF7FBFBu);
    EXPECT_EQ(BlendColors(0x102030, 0xFFFFFF, 150), 0x102030u); // clamped to 100: the first colour
    EXPECT_EQ(BlendColors(0x102030, 0xFFFFFF, -5), 0xFFFFFFu);
    EXPECT_EQ(BlendColors(0xFCE8D8, 0xFFFFFF, 30), 0xFEF8F3u);
    // Indexes outside 1 to 16 give white instead of failing.
    const struct {
        int Index;
        TColor Colour;
    } cases[] = {{1, 0xD7FFFF}, {8, 0x0080FF}, {12, 0xF7FBFB}, {16, 0x724441}, {0, 0xFFFFFF}, {17, 0xFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(ColorByIndex(c.Index), c.Colour) << c.Index;
}

class PumpProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the first QSettings of a test, since the path only counts for objects
        // created after it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.filePath(QStringLiteral("config")));
    }

    // A stand-in for the outside program: writes its arguments into the response file.
    QString WriteProgram(const QString& folder, const QByteArray& body)
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("WinCAPS.exe"));
        QFile f(path);
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        // Closed before it is run: the script has to be written out, and Linux refuses to execute
        // a file that is still open for writing.
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir Dir;
};

TEST_F(PumpProgramTest, ProgramPathComesFromTheSettings)
{
    EXPECT_EQ(GetGrundfosProgramPath(), QString());
    {
        // The inner scope destroys the writer, which stores its changes before the path is looked
        // up again.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Grundfos"));
        s.setValue(QStringLiteral("HERA"), QStringLiteral("Software\\Grundfos\\WinCAPS"));
    }
    EXPECT_EQ(GetGrundfosProgramPath(), QString()); // the named key has no PrgPath
    {
        // PrgPath is now in the group named by the last part of the HERA value, so the lookup
        // finds the folder.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Grundfos"));
        s.setValue(QStringLiteral("WinCAPS/PrgPath"), QStringLiteral("/opt/wincaps/"));
    }
    EXPECT_EQ(GetGrundfosProgramPath(), QStringLiteral("/opt/wincaps/"));
}

TEST_F(PumpProgramTest, RunsTheProgramWithAnArgumentListAndWaits)
{
    // A shell that parsed these names would split them at the blanks and act on the semicolon and
    // the "$(x)"; passed as separate arguments they arrive unchanged.
    const QString programFolder = Dir.filePath(QStringLiteral("prog dir; rm -rf x")) + QLatin1Char('/');
    const QString work = Dir.filePath(QStringLiteral("work $(x)")) + QLatin1Char('/');
    QDir().mkpath(work);
    // The script cuts "/out:" off its third argument to get the response file and writes each
    // argument to it on a line of its own, so a split argument would show up as an extra line.
    WriteProgram(programFolder, "out=\"${3#/out:}\"\nfor a in \"$@\"; do echo \"$a\" >> \"$out\"; done\n");

    // The response is read right after this call, so it must not return before the program has
    // ended.
    EXPECT_TRUE(RunWinCapsBatch(programFolder, work));
    QFile response(work + QStringLiteral("testout.xml"));
    ASSERT_TRUE(response.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(response.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({QStringLiteral("/xmlmode:3"), QStringLiteral("/in:") + work + QStringLiteral("testin.xml"),
                           QStringLiteral("/out:") + work + QStringLiteral("testout.xml")}));
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("testwc.bat")));
}

TEST_F(PumpProgramTest, AMissingOrHangingProgramFailsWithinTheTimeOut)
{
    EXPECT_FALSE(RunWinCapsBatch(Dir.filePath(QStringLiteral("none")), Dir.path()));
    const QString folder = Dir.filePath(QStringLiteral("slow"));
    // With exec the sleep takes the place of the shell, so ending the started process ends the
    // sleep itself and leaves no child running.
    WriteProgram(folder, "exec sleep 30\n");
    testdb::TLogCapture log;
    // Sets the log level back even if the ASSERT below ends the test early.
    testsupport::TRestoreOnExit restoreLogLevel([] { Log().SetLogLevel(TLog::DefaultLogLevel); });
    Log().SetLogLevel(5);
    // The limit of 200 runs out long before the 30 seconds of the script, so false can only come
    // from giving up the wait or from a failed start; the log line checked last tells which.
    EXPECT_FALSE(RunWinCapsBatch(folder, Dir.path(), 200));
    Log().SetLogLevel(TLog::DefaultLogLevel);
    ASSERT_FALSE(log.Lines.isEmpty());
    EXPECT_TRUE(log.Lines.last().contains(QStringLiteral("Zeitüberschreitung")));
}

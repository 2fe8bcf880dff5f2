/*
 * Tests run the data access classes against small SQLite files that are built from a statement
 * list for each test. They follow a value from its text or parameter form, through a command that
 * binds and executes it, to the row it ends up in. Failures are checked at two levels: a command
 * keeps its error and also writes it to a log or to the reports of a DAL object, while a missing
 * connection or database file raises an exception. The order inside a test matters, because log
 * recorders count from the moment they are created and a recordset has to be advanced before it is
 * read.
 */
#include "ADODMLCommand.h"
#include "RestoreOnExit.h"
#include "dalADOProvider.h"
#include "dalObject.h"

#include "dal_test_support.h"
#include "logger.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include <clocale>
#include <type_traits>

using namespace core;

namespace {

// The order and spelling of the rows carry the tests. The highest LfdNr, 41, stands in the middle,
// so taking the first or last row gives a wrong maximum. 'ABC' comes before 'AB' and 'ab' after
// it, so a key search by prefix or without regard to case would hit a wrong row. Daten stays NULL
// until a blob is saved.
const QStringList schema = {
    "CREATE TABLE Teile (LfdNr INTEGER, Name TEXT, Daten BLOB)",
    "CREATE TABLE Leer (LfdNr INTEGER)",
    "INSERT INTO Teile (LfdNr, Name) VALUES (7, 'ABC')",
    "INSERT INTO Teile (LfdNr, Name) VALUES (41, 'AB')",
    "INSERT INTO Teile (LfdNr, Name) VALUES (3, 'ab')",
};

} // namespace

TEST(ProviderLiteralTest, ValuesAsStatementText)
{
    // A German user locale changes none of these.
    testsupport::TDefaultLocaleGuard restoreLocale;
    // The C library locale and the QLocale default are two separate process-wide settings, so each
    // needs its own restore. Without this one, later tests in the same process could see a decimal
    // comma in C number formatting.
    testsupport::TRestoreOnExit restoreNumeric([] { std::setlocale(LC_NUMERIC, "C"); });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // If the system does not have this locale, setlocale returns null and changes nothing. The
    // cases below then still run under the German QLocale.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    struct TCase
    {
        QString Actual;
        QString Expected;
    };
    // The conversions run while this array is filled, so it has to come after the locale switch.
    // Quotes inside a text are doubled: a''b holds two and becomes a''''b between the outer
    // quotes. One third is cut to 15 significant digits, and exponents carry no padding zeros, as
    // in 1E-6. Dates become day numbers counted from 30 December 1899, with the time as a
    // fraction, so noon on 1 January 2009 is 39814 plus 0.5.
    const TCase cases[] = {
        {TDalADOProvider::QuoteString(""), "''"},
        {TDalADOProvider::QuoteString("O'Neil"), "'O''Neil'"},
        {TDalADOProvider::QuoteString("a''b"), "'a''''b'"},
        {TDalADOProvider::FloatToSQL(0.1), "0.1"},
        {TDalADOProvider::FloatToSQL(1234567.25), "1234567.25"},
        {TDalADOProvider::FloatToSQL(1.0 / 3.0), "0.333333333333333"},
        {TDalADOProvider::FloatToSQL(0.000001), "1E-6"},
        {TDalADOProvider::FloatToSQL(3), "3"},
        {TDalADOProvider::FloatToSQL(2.50), "2.5"},
        {TDalADOProvider::FloatToSQL(1.5E20), "1.5E20"},
        {TDalADOProvider::DateTimeToSQL(QDateTime(QDate(2009, 1, 1), QTime(12, 0))), "39814.5"},
        {TDalADOProvider::BoolToSQL(true), "True"},
        {TDalADOProvider::BoolToSQL(false), "False"},
        {TDalADOProvider::GUIDToSQL(TGuid::Null()), "{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}"},
        {TDalADOProvider::JetConnectionString("/tmp/a.db"), "Provider=QSQLITE;Data Source=/tmp/a.db"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Actual, c.Expected);

    // ReplaceChar works in place and has to change both commas, not just the first.
    QString text = "1,5,2";
    TDalADOProvider::ReplaceChar(text, ',', '.');
    EXPECT_EQ(text, "1.5.2");

    // The same value has two forms: true is the word True in statement text but the number -1 as a
    // bound parameter.
    EXPECT_EQ(TDalADOProvider::BoolToParam(true), QVariant(-1));
    EXPECT_EQ(TDalADOProvider::GUIDToParam(TGuid::Null()), QVariant("{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}"));
    // The parameter is a number with the same day count as the text form, not a date variant.
    EXPECT_EQ(TDalADOProvider::DateTimeToParam(QDateTime(QDate(2009, 1, 1), QTime(12, 0))), QVariant(39814.5));
}

// Table and column names come only from constants of the code, never from text read at run time.
static_assert(!std::is_constructible_v<TSqlName, QString>);
// Together the two assertions rule out explicit construction and implicit conversion, so code that
// hands a QString over as a name does not compile. A string literal still works, as the calls
// below show.
static_assert(!std::is_convertible_v<QString, TSqlName>);

TEST(ProviderTest, TableMaxRecordValue)
{
    TTestDatabase db(schema);
    // The result is the next number to use, the highest value plus one. An empty table gives 1,
    // and with 41 as the highest value the answer is 42. Zero is the answer for a failure, so
    // callers can tell it from the 1 of an empty table.
    EXPECT_EQ(TDalADOProvider::TableMaxRecordValue(db.Db(), "Leer", "LfdNr"), 1);
    EXPECT_EQ(TDalADOProvider::TableMaxRecordValue(db.Db(), "Teile", "LfdNr"), 42);
    EXPECT_EQ(TDalADOProvider::TableMaxRecordValue(QSqlDatabase(), "Teile", "LfdNr"), 0);

    // The recorders start after the call with the invalid connection, so the counts below cover
    // just the two failing queries. Each of those is expected once in both logs.
    TRecordingDalLogger dalLog;
    TLogCapture log;
    EXPECT_EQ(TDalADOProvider::TableMaxRecordValue(db.Db(), "Fehlt", "LfdNr"), 0);
    EXPECT_EQ(TDalADOProvider::TableMaxRecordValue(db.Db(), "Teile", "Fehlt"), 0);
    ASSERT_EQ(dalLog.Lines.size(), 2u);
    for (const auto& line : dalLog.Lines)
        EXPECT_TRUE(line.Text.startsWith("TDalADOProvider - TableMaxRecordValue - ")) << line.Text.toStdString();
    // The size is asserted before the entry is read, because an index into an empty vector is
    // undefined.
    ASSERT_EQ(log.Entries.size(), 2u);
    EXPECT_EQ(log.Entries[0].Kind, environment::lkError);
}

TEST(ProviderTest, OwnConnectionFollowsDatabaseAndConnectedState)
{
    // The two files hold different tables, so the table list reveals which of them is open.
    TTestDatabase first(schema, "eins.db");
    TTestDatabase second({"CREATE TABLE Andere (X INTEGER)"}, "zwei.db");
    TDalADOProvider provider;
    // Ownership is settled at construction, before there is a connection to own.
    EXPECT_TRUE(provider.GetOwnsConnection());
    EXPECT_FALSE(provider.GetConnection().isValid());

    // While disconnected, setting the database merely prepares the connection string. The file is
    // opened by SetConnected(true).
    provider.SetDatabase(first.Path);
    EXPECT_EQ(provider.GetConnectionString(), "Provider=QSQLITE;Data Source=" + first.Path);
    EXPECT_FALSE(provider.GetConnected());
    provider.SetConnected(true);
    ASSERT_TRUE(provider.GetConnection().isOpen());
    // The name is kept to recognise the connection later, since QSqlDatabase objects are handles
    // and cannot be compared directly.
    const QString connectionName = provider.GetConnection().connectionName();

    provider.SetDatabase(first.Path); // same file: no reconnect
    EXPECT_EQ(provider.GetConnection().connectionName(), connectionName);

    provider.SetDatabase(second.Path); // connected: reconnects to the new file
    ASSERT_TRUE(provider.GetConnection().isOpen());
    // The table Andere exists in the second file alone, so finding it proves that the open
    // connection really moved.
    EXPECT_TRUE(provider.GetConnection().tables().contains("Andere"));

    provider.SetConnected(false);
    // Disconnecting gives the connection up altogether: the handle is invalid afterwards, not just
    // closed.
    EXPECT_FALSE(provider.GetConnection().isValid());

    TDalADOProvider missing;
    // SQLite by default creates a file that does not exist when it is opened. The provider has to
    // refuse instead, otherwise a mistyped path would yield an empty database, so the last check
    // makes sure that no file was left behind.
    missing.SetDatabase(first.Dir.filePath("fehlt.db"));
    EXPECT_THROW(missing.SetConnected(true), EDalCoreException);
    EXPECT_FALSE(missing.GetConnected());
    EXPECT_FALSE(QFile::exists(first.Dir.filePath("fehlt.db")));
}

TEST(ProviderTest, BorrowedConnectionIsLeftAsItIs)
{
    TTestDatabase db(schema);
    {
        // The provider lives in an inner block so that its destructor has run before the
        // connection is checked again at the end.
        auto provider = TDalADOProvider::CreateWithConnection(db.Db());
        EXPECT_FALSE(provider->GetOwnsConnection());
        EXPECT_TRUE(provider->GetConnected());
        // With a borrowed connection the provider knows no file path and answers with an empty
        // text.
        EXPECT_EQ(provider->GetDatabase(), "");
        provider->SetConnected(true); // already open: nothing happens
        EXPECT_EQ(provider->GetConnection().connectionName(), db.Db().connectionName());
    }
    // Neither SetConnected nor the destructor may close a connection that belongs to someone else.
    EXPECT_TRUE(db.Db().isOpen());
}

TEST(SqlCommandTest, NilConnectionRaises)
{
    // The constructor itself raises, before anything is executed. The exception is caught by hand
    // because its exact text is part of the check.
    try {
        TADODMLCommand command(QSqlDatabase(), "Select.X", "SELECT 1", nullptr, nullptr, 0, nullptr);
        FAIL() << "no exception";
    } catch (const ECommandException& e) {
        EXPECT_STREQ(e.what(), "CMDConnection = nil");
    }
}

TEST(SqlCommandTest, BoundValuesReachTheStatementLiterally)
{
    TTestDatabase db(schema);
    // Spliced into the INSERT, this text would end the literal and the value list and start a
    // second statement. Bound as a parameter it has to stay ordinary data.
    const QString hostile = "x'); DROP TABLE Teile; --";
    TADODMLCommand insert(db.Db(), "Insert.Teil", "INSERT INTO Teile (LfdNr, Name) VALUES (?, ?)", nullptr, nullptr, 0,
                          nullptr);
    // Parameters fill the question marks by position, so 50 goes to LfdNr and the text to Name.
    insert.SetParameters({50, hostile});
    insert.Execute();
    // Execute does not throw when a statement fails, so the error flag has to be read before the
    // result is relied on.
    ASSERT_FALSE(insert.HasError()) << insert.GetError().toStdString();

    TADODMLCommand select(db.Db(), "Select.Teil", "SELECT LfdNr FROM Teile WHERE Name = ?", nullptr, nullptr, 0, nullptr);
    // Searching with the same bound text finds row 50 only if it was stored character for
    // character.
    select.AddParameter(hostile);
    select.Execute();
    ASSERT_NE(select.GetRecordset(), nullptr);
    // A fresh recordset stands before its first row, so next() has to succeed before value() can
    // be read.
    ASSERT_TRUE(select.GetRecordset()->next());
    EXPECT_EQ(select.GetRecordset()->value(0).toInt(), 50);
}

TEST(SqlCommandTest, FailingStatementKeepsErrorAndOldRecordset)
{
    TTestDatabase db(schema);
    TLogCapture log;
    TADODMLCommand command(db.Db(), "Select.Teil", "SELECT Name FROM Teile", nullptr, nullptr, 0, nullptr);
    command.Execute();
    // The pointer is kept to show that a failed execution does not replace the last good
    // recordset.
    QSqlQuery* first = command.GetRecordset();
    ASSERT_NE(first, nullptr);

    command.SetText("SELECT Name FROM Fehlt");
    EXPECT_NO_THROW(command.Execute());
    EXPECT_TRUE(command.HasError());
    // The error starts with the class and command name, followed by the driver's message. The
    // comparison covers just the beginning because the driver may append more text. The log entry
    // adds the statement that failed.
    EXPECT_TRUE(command.GetError().startsWith("TADODMLCommand Select.Teil no such table: Fehlt"))
        << command.GetError().toStdString();
    EXPECT_EQ(command.GetRecordset(), first);
    ASSERT_EQ(log.Entries.size(), 1u);
    EXPECT_EQ(log.Entries[0].Msg, command.GetError() + " SQL = SELECT Name FROM Fehlt");

    command.SetText("SELECT Name FROM Teile");
    command.Execute();
    // A successful run clears the error of the one before, so a command object can be used again
    // after a failure.
    EXPECT_FALSE(command.HasError());
}

TEST(SqlCommandTest, RunAndReportRecordsTheOperationsCode)
{
    TTestDatabase db(schema);
    struct TCase
    {
        QString Name;
        int Code;
    };
    // The code follows from the part of the name before the dot: Delete.Teil gives rcDelete, and
    // both Select and SelectSingle give rcLoad. The statement is the same for every case, so the
    // code cannot come from the SQL.
    const TCase cases[] = {
        {"Delete.Teil", rcDelete}, {"Insert.Teil", rcInsert}, {"Update.Teil", rcSave},
        {"Select.Teil", rcLoad},   {"SelectSingle.TModelProject", rcLoad}, {"NewID.Teil", rcNewID},
    };
    TDalObject dal(nullptr);
    for (const TCase& c : cases) {
        // Reports pile up in the DAL object, so they are dropped before each case to make the
        // count of one meaningful.
        dal.ClearReports();
        // RunAndReport takes the command over, so every case needs a new one.
        auto failing = std::make_unique<TADODMLCommand>(db.Db(), c.Name, "DELETE FROM Fehlt", nullptr, &dal, 0, nullptr);
        EXPECT_FALSE(TADODMLCommand::RunAndReport(std::move(failing), &dal)) << c.Name.toStdString();
        ASSERT_EQ(dal.GetReports()->Count(), 1);
        EXPECT_EQ(dal.GetReports()->GetItem(0)->GetCode(), c.Code) << c.Name.toStdString();
        EXPECT_TRUE(dal.GetReports()->GetItem(0)->GetText().startsWith("TADODMLCommand " + c.Name + " "));
    }

    dal.ClearReports();
    EXPECT_TRUE(TADODMLCommand::RunAndReport(
        std::make_unique<TADODMLCommand>(db.Db(), "Delete.Teil", "DELETE FROM Teile WHERE LfdNr = 7", nullptr, &dal,
                                         0, nullptr),
        &dal));
    EXPECT_FALSE(dal.HasReports());

    // Without a DAL nothing runs.
    EXPECT_FALSE(TADODMLCommand::RunAndReport(
        std::make_unique<TADODMLCommand>(db.Db(), "Delete.Teil", "DELETE FROM Teile", nullptr, nullptr, 0, nullptr),
        nullptr));
    // Of three rows, the successful command removed number 7 and left two. Had the DELETE without
    // a DAL run, the count would be zero.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Teile").toInt(), 2);
    EXPECT_FALSE(TADODMLCommand::RunAndReport(nullptr, &dal));

    // RunAndLog needs no DAL object: a failure goes to the data access log instead of a report. It
    // answers false for a null command, just as RunAndReport does.
    TRecordingDalLogger dalLog;
    EXPECT_FALSE(TADODMLCommand::RunAndLog(
        std::make_unique<TADODMLCommand>(db.Db(), "Update.Teil", "UPDATE Fehlt SET X = 1", nullptr, nullptr, 0, nullptr)));
    EXPECT_FALSE(dalLog.Lines.empty());
    EXPECT_TRUE(TADODMLCommand::RunAndLog(std::make_unique<TADODMLCommand>(
        db.Db(), "Update.Teil", "UPDATE Teile SET LfdNr = 8 WHERE LfdNr = 41", nullptr, nullptr, 0, nullptr)));
    EXPECT_FALSE(TADODMLCommand::RunAndLog(nullptr));
}

TEST(SqlCommandTest, DomainCommandRunsLikeDmlCommand)
{
    TTestDatabase db(schema);
    TModelBase object;
    TADODomainCommand command(db.Db(), "Domain.Teile", "SELECT COUNT(*) FROM Teile", &object, nullptr);
    command.Execute();
    ASSERT_FALSE(command.HasError());
    ASSERT_TRUE(command.GetRecordset()->next());
    EXPECT_EQ(command.GetRecordset()->value(0).toInt(), 3);
    // The command hands back the very address it was given. The object lives on the stack here, so
    // the command must not delete it.
    EXPECT_EQ(command.GetObject(), &object);
    command.SetText("SELECT * FROM Fehlt");
    command.Execute();
    // The error prefix carries the name of the domain class, which tells its failures from those
    // of TADODMLCommand.
    EXPECT_TRUE(command.GetError().startsWith("TADODomainCommand Domain.Teile "));
}

TEST(BlobTest, FileGoesIntoTheRowWithTheExactKey)
{
    TTestDatabase db(schema);
    const QString source = db.Dir.filePath("quelle.bin");
    // The length is passed explicitly because the data starts with a zero byte and would otherwise
    // count as an empty string. The nine bytes are 0, 1, the six letters and 255, which also shows
    // up any text conversion on the way.
    QByteArray bytes("\x00\x01planer\xff", 9);
    {
        // The block closes the file, and so flushes it, before it is read for saving.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // "AB" is the beginning of "ABC", which comes first in the table; "ab" differs by case.
    EXPECT_TRUE(TDalADOProviderHelperClass::SaveFileToDatabase(db.Db(), "Teile", "Name", "AB", "Daten", source));
    // The bytes must be in row 'AB' and nowhere else, so both near matches are checked to be still
    // NULL.
    EXPECT_EQ(db.Scalar("SELECT Daten FROM Teile WHERE Name = 'AB'").toByteArray(), bytes);
    EXPECT_TRUE(db.Scalar("SELECT Daten FROM Teile WHERE Name = 'ABC'").isNull());
    EXPECT_TRUE(db.Scalar("SELECT Daten FROM Teile WHERE Name = 'ab'").isNull());

    const QString target = db.Dir.filePath("ziel.bin");
    EXPECT_TRUE(TDalADOProviderHelperClass::LoadFileFromDatabase(db.Db(), "Teile", "Name", "AB", "Daten", target));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    // Without a target path the same call returns the bytes themselves instead of writing a file.
    EXPECT_EQ(TDalADOProviderHelperClass::LoadFileFromDatabase(db.Db(), "Teile", "Name", "AB", "Daten"), bytes);
}

TEST(BlobTest, MissingRowsFilesAndTablesAnswerFalse)
{
    TTestDatabase db(schema);
    const QString source = db.Dir.filePath("quelle.bin");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString target = db.Dir.filePath("ziel.bin");
    TLogCapture log;
    // The key 'A' begins two of the names but equals none, so no row may be changed.
    EXPECT_FALSE(TDalADOProviderHelperClass::SaveFileToDatabase(db.Db(), "Teile", "Name", "A", "Daten", source));
    EXPECT_FALSE(TDalADOProviderHelperClass::SaveFileToDatabase(db.Db(), "Teile", "Name", "AB", "Daten",
                                                                db.Dir.filePath("fehlt.bin")));
    EXPECT_FALSE(TDalADOProviderHelperClass::LoadFileFromDatabase(db.Db(), "Teile", "Name", "A", "Daten", target));
    EXPECT_FALSE(TDalADOProviderHelperClass::LoadFileFromDatabase(db.Db(), "Teile", "Name", "A", "Daten", ""));
    // This form returns an optional, so a missing row differs from a row with an empty blob.
    EXPECT_FALSE(TDalADOProviderHelperClass::LoadFileFromDatabase(db.Db(), "Teile", "Name", "A", "Daten").has_value());
    // A load that finds no row must not leave an empty target file behind.
    EXPECT_FALSE(QFile::exists(target));
    // A missing row or source file is a normal answer and is not logged. Below, a table or column
    // that does not exist makes the statement itself fail, and that is logged as well as answered
    // with false.
    EXPECT_TRUE(log.Entries.empty());

    EXPECT_FALSE(TDalADOProviderHelperClass::SaveFileToDatabase(db.Db(), "Fehlt", "Name", "AB", "Daten", source));
    EXPECT_FALSE(TDalADOProviderHelperClass::LoadFileFromDatabase(db.Db(), "Teile", "Name", "AB", "Fehlt").has_value());
    ASSERT_EQ(log.Entries.size(), 2u);
    EXPECT_TRUE(log.Entries[0].Msg.startsWith("TDalADOProviderHelperClass - SaveFileToDatabase - "));
    EXPECT_TRUE(log.Entries[1].Msg.startsWith("TDalADOProviderHelperClass - LoadFileFromDatabase - "));
}

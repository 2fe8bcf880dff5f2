/*
 * Builds small SQLite databases as a template and a target, runs EqualizeDatabase on the pair and
 * reads the target back to see what became of its schema, rows and version entries. The larger
 * scenarios start from TemplateSchema and TargetSchema, which CreateDb writes to disk, and compare
 * query results as text through Value, Column0 and ReadRows. Rollback is checked by a hash of the
 * target taken before the call and again after it. Tests that follow a run's progress hook the
 * shared log and unhook it when they end. The last two groups call ReadTableDef directly and put
 * the shipped templates through the same upgrade.
 */
#include "FileChecker.h"
#include "WriteTransaction.h"
#include "RestoreOnExit.h"

#include "FileHash.h"
#include "logger.h"
#include "tempdb.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace environment;

namespace {

// Creates a database file from statements, one statement per entry.
QString CreateDb(const QTemporaryDir& dir, const QString& name, const QStringList& statements)
{
    const QString path = dir.filePath(name);
    testdb::RunStatements(path, statements);
    return path;
}

using TTextRows = QList<QStringList>;
using testdb::ReadRows;
using testdb::RunStatements;
using testdb::VersionTables;

// First column of the first row. An empty result gives "no row", so a missing row cannot pass for
// an empty value in a comparison.
QString Value(const QString& path, const QString& sql)
{
    const auto rows = ReadRows(path, sql);
    return rows.isEmpty() ? QStringLiteral("no row") : rows.first().value(0);
}

// First column of each row, in the order of the query; a statement without ORDER BY leaves that
// order to SQLite.
QStringList Column0(const QString& path, const QString& sql)
{
    QStringList result;
    for (const QStringList& row : ReadRows(path, sql))
        result << row.value(0);
    return result;
}

using envtest::FileHash;

// The template of the upgrade: Raum needs a rebuild (a shorter text column), Projekt only gains and
// loses plain columns, Neu is new, Gleich carries an unchanged table version.
QStringList TemplateSchema()
{
    // The version tables come first because the INSERT at the end of the list needs KVRTABLES to
    // exist. OhneVersion gets no entry there on purpose: it stands for a table whose version is
    // unknown.
    return VersionTables(QStringLiteral("1.048")) + QStringList{
        "CREATE TABLE Raum (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT, UUID VARCHAR(38) COLLATE NOCASE, "
        "KurzBezeichnung VARCHAR(5), Flaeche REAL, Beheizt BOOLEAN NOT NULL DEFAULT -1)",
        "CREATE UNIQUE INDEX RaumUUID ON Raum (UUID)",
        "CREATE INDEX RaumName ON Raum (KurzBezeichnung, Flaeche)",
        "CREATE TABLE Projekt (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT, Projektbezeichnung VARCHAR(100), "
        "PowerFaktor REAL DEFAULT 100, Erfassung BOOLEAN NOT NULL DEFAULT 0, "
        "UUID VARCHAR(38) COLLATE NOCASE DEFAULT '{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}')",
        "CREATE INDEX ProjektName ON Projekt (Projektbezeichnung)",
        "CREATE TABLE Neu (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(20) NOT NULL DEFAULT '', Wert REAL DEFAULT 0)",
        "CREATE INDEX NeuName ON Neu (Name)",
        "CREATE TABLE Gleich (A INTEGER, B VARCHAR(10))",
        "CREATE TABLE OhneVersion (A INTEGER, B VARCHAR(10))",
        "INSERT INTO KVRTABLES VALUES ('Raum', '1.048'), ('Projekt', '1.048'), ('Neu', '1.048'), ('Gleich', '1.010')"};
}

// The counterpart to TemplateSchema, with the system version as parameter: "1.047" differs from
// the template and starts an upgrade, "1.048" equals it. Row 15 of Raum is inserted and deleted
// again so that AUTOINCREMENT has counted further than the highest key left, 12. Obsolet and
// MSysObjects are both absent from the template, yet only Obsolet is expected to go.
QStringList TargetSchema(const QString& version)
{
    return VersionTables(version) + QStringList{
        "CREATE TABLE Raum (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT, UUID VARCHAR(38) COLLATE NOCASE, "
        "KurzBezeichnung VARCHAR(50), Flaeche REAL, Alt INTEGER)",
        "CREATE INDEX RaumUUID ON Raum (UUID)",
        "CREATE INDEX RaumName ON Raum (KurzBezeichnung)",
        "CREATE INDEX RaumAlt ON Raum (Alt)",
        "INSERT INTO Raum VALUES (3, '{11111111-0000-0000-0000-000000000001}', 'Wohnzimmer', 20.5, 1)",
        "INSERT INTO Raum VALUES (7, '{11111111-0000-0000-0000-000000000002}', NULL, 12, 2)",
        "INSERT INTO Raum VALUES (12, '{11111111-0000-0000-0000-000000000003}', 'Bad', NULL, NULL)",
        "INSERT INTO Raum VALUES (15, '{11111111-0000-0000-0000-000000000004}', 'Weg', 1, 1)",
        "DELETE FROM Raum WHERE LfdNr = 15",
        "CREATE TABLE Projekt (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT, Projektbezeichnung VARCHAR(100), "
        "PowerFaktor REAL DEFAULT 100, Veraltet VARCHAR(10))",
        "CREATE INDEX ProjektAlt ON Projekt (Veraltet)",
        "CREATE INDEX ProjektWeg ON Projekt (PowerFaktor)",
        "INSERT INTO Projekt VALUES (5, 'Haus Müller', 80, 'x')",
        "CREATE TABLE Gleich (A INTEGER)",
        "INSERT INTO Gleich VALUES (1)",
        "CREATE TABLE OhneVersion (A INTEGER)",
        "CREATE VIEW RaumSicht AS SELECT LfdNr, KurzBezeichnung FROM Raum",
        "CREATE TABLE Obsolet (X INTEGER)",
        "INSERT INTO Obsolet VALUES (1)",
        "CREATE TABLE MSysObjects (Id INTEGER)",
        // Projekt has no row: it is examined, and its row is not created.
        "INSERT INTO KVRTABLES VALUES ('Raum', '1.040'), ('Gleich', '1.010'), ('Obsolet', '1.000')"};
}

// GoogleTest makes a new fixture object for each test, so each one works in its own folder, which
// QTemporaryDir removes with the object.
class FileCheckerTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Template;
    QString Target;

    // Returns void because ASSERT_TRUE needs that; the two paths reach the test through the fields
    // instead.
    void Build(const QStringList& templ, const QStringList& target)
    {
        ASSERT_TRUE(Dir.isValid());
        Template = CreateDb(Dir, QStringLiteral("VRClean.mdb"), templ);
        Target = CreateDb(Dir, QStringLiteral("Projekt.virelto"), target);
    }
};

TEST_F(FileCheckerTest, OlderFileGetsTemplateSchemaAndKeepsEveryRowAndKey)
{
    Build(TemplateSchema(), TargetSchema(QStringLiteral("1.047")));
    QStringList log;
    // The handler refers to the local list, so it must be gone before the list is. restoreOnLog is
    // declared later and therefore destroyed first.
    Log().SetOnLog([&log](const QString& line, int) { log << line; });
    testsupport::TRestoreOnExit restoreOnLog([] { Log().SetOnLog(nullptr); });
    EXPECT_EQ(EqualizeDatabase(Template, Target), TEqualizeOutcome::Upgraded);
    // Only the table whose column changed is rebuilt; the other one is altered in place.
    EXPECT_EQ(log.filter("neu aufgebaut").size(), 1) << log.join('\n').toStdString();
    // With the count of one above, this pins the single rebuild on Raum; a rebuild of Projekt
    // would have made it two.
    EXPECT_EQ(log.filter("\"Raum\" wird neu aufgebaut").size(), 1);

    EXPECT_EQ(Value(Target, "SELECT Version FROM KVRSystem"), "1.048");
    // Raum rises from 1.040, Neu is added and the entry of Obsolet is gone. Gleich keeps 1.010,
    // which it had on both sides.
    EXPECT_EQ(ReadRows(Target, "SELECT Tabellenname, Version FROM KVRTABLES ORDER BY Tabellenname"),
              (TTextRows{{"Gleich", "1.010"}, {"Neu", "1.048"}, {"Raum", "1.048"}}));

    // Rebuilt table: keys, values, the cut text, nulls, and the new column's default.
    EXPECT_EQ(Column0(Target, "SELECT name FROM pragma_table_info('Raum')"),
              (QStringList{"LfdNr", "UUID", "KurzBezeichnung", "Flaeche", "Beheizt"}));
    // KurzBezeichnung shrinks from 50 to 5 characters, so "Wohnzimmer" becomes "Wohnz" while "Bad"
    // fits. Nulls come back from ReadRows as the text "NULL", and Beheizt, unknown to the old
    // rows, reads its default -1.
    EXPECT_EQ(ReadRows(Target, "SELECT LfdNr, UUID, KurzBezeichnung, Flaeche, Beheizt FROM Raum ORDER BY LfdNr"),
              (TTextRows{{"3", "{11111111-0000-0000-0000-000000000001}", "Wohnz", "20.5", "-1"},
                                   {"7", "{11111111-0000-0000-0000-000000000002}", "NULL", "12", "-1"},
                                   {"12", "{11111111-0000-0000-0000-000000000003}", "Bad", "NULL", "-1"}}));
    // Numbers of deleted rows are not handed out again.
    RunStatements(Target, {"INSERT INTO Raum (UUID) VALUES ('{11111111-0000-0000-0000-000000000005}')"});
    // The highest key copied is 12, so a rebuilt table that forgot its counter would hand out 13.
    // 16 shows that the counter still stands at the deleted row 15.
    EXPECT_EQ(Value(Target, "SELECT MAX(LfdNr) FROM Raum"), "16");
    // The GUID column still compares without regard to case.
    EXPECT_EQ(Value(Target, "SELECT LfdNr FROM Raum WHERE UUID = '{11111111-0000-0000-0000-000000000002}'"), "7");

    // Indexes: unique changed, other columns re-created, the obsolete column's index gone.
    EXPECT_EQ(ReadRows(Target, "SELECT name, \"unique\" FROM pragma_index_list('Raum') ORDER BY name"),
              (TTextRows{{"RaumName", "0"}, {"RaumUUID", "1"}}));
    // Sorted by seqno because the order of columns is part of an index's definition; the target's
    // RaumName had KurzBezeichnung alone.
    EXPECT_EQ(Column0(Target, "SELECT name FROM pragma_index_info('RaumName') ORDER BY seqno"),
              (QStringList{"KurzBezeichnung", "Flaeche"}));

    // Altered table: new columns read the template's defaults, the obsolete column and index are gone.
    EXPECT_EQ(ReadRows(Target, "SELECT * FROM Projekt"),
              (TTextRows{{"5", "Haus Müller", "80", "0", "{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}"}}));
    // ProjektAlt stood on the dropped column. ProjektWeg stood on PowerFaktor, which stays, so it
    // goes merely because the template has no such index.
    EXPECT_EQ(Column0(Target, "SELECT name FROM pragma_index_list('Projekt')"), QStringList{"ProjektName"});

    // New table: empty, with its defaults and index; obsolete table gone; others untouched.
    EXPECT_EQ(Value(Target, "SELECT COUNT(*) FROM Neu"), "0");
    EXPECT_EQ(Column0(Target, "SELECT name FROM pragma_index_list('Neu')"), QStringList{"NeuName"});
    // Name is left out although it is NOT NULL: the insert succeeds only if the default '' came
    // along with the new table.
    RunStatements(Target, {"INSERT INTO Neu (Wert) VALUES (1)"});
    EXPECT_EQ(ReadRows(Target, "SELECT Name, Wert FROM Neu"), (TTextRows{{"", "1"}}));
    // The template's Gleich has a column B as well, but both sides carry version 1.010, so the
    // difference is not looked at. The next line expects the same of OhneVersion, which has no
    // version entry on either side.
    EXPECT_EQ(Column0(Target, "SELECT name FROM pragma_table_info('Gleich')"), QStringList{"A"});
    EXPECT_EQ(Column0(Target, "SELECT name FROM pragma_table_info('OhneVersion')"), QStringList{"A"});
    // A view over the rebuilt table still reads it.
    EXPECT_EQ(Column0(Target, "SELECT KurzBezeichnung FROM RaumSicht ORDER BY LfdNr"), (QStringList{"Wohnz", "NULL", "Bad", "NULL"}));
    // The full list of tables also shows that the rebuild left no helper table behind.
    EXPECT_EQ(Column0(Target, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"),
              (QStringList{"Gleich", "KVRSystem", "KVRTABLES", "MSysObjects", "Neu", "OhneVersion", "Projekt", "Raum"}));
    // SQLite answers with the single row "ok" when tables and indexes agree; otherwise the first
    // row would describe a problem.
    EXPECT_EQ(Value(Target, "PRAGMA integrity_check"), "ok");
}

TEST_F(FileCheckerTest, EqualSystemVersionsLeaveTheFileUntouched)
{
    // Only the system version equals the template's. Raum is still at 1.040 and its columns
    // differ, so an unchanged file shows that the system version decides before any table is
    // looked at.
    Build(TemplateSchema(), TargetSchema(QStringLiteral("1.048")));
    const QByteArray before = FileHash(Target);
    EXPECT_EQ(EqualizeDatabase(Template, Target), TEqualizeOutcome::Unchanged);
    EXPECT_EQ(FileHash(Target), before);
    // Veraltet is the column an upgrade would have dropped.
    EXPECT_EQ(Column0(Target, "SELECT name FROM pragma_table_info('Projekt')").last(), "Veraltet");
}

TEST_F(FileCheckerTest, RunningTwiceChangesNothingMore)
{
    Build(TemplateSchema(), TargetSchema(QStringLiteral("1.047")));
    ASSERT_EQ(EqualizeDatabase(Template, Target), TEqualizeOutcome::Upgraded);
    // Without this the second call would find equal system versions and return Unchanged. The
    // table versions stay raised, so Raum counts as current, while Projekt, having no entry, is
    // examined once more.
    RunStatements(Target, {"UPDATE KVRSystem SET Version = '1.047'"});
    // The sql text is compared too, so an index or table created again in another wording would
    // show up.
    const auto schema = ReadRows(Target, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    const auto rows = ReadRows(Target, "SELECT * FROM Raum ORDER BY LfdNr");
    EXPECT_EQ(EqualizeDatabase(Template, Target), TEqualizeOutcome::Upgraded);
    EXPECT_EQ(ReadRows(Target, "SELECT type, name, sql FROM sqlite_master ORDER BY name"), schema);
    EXPECT_EQ(ReadRows(Target, "SELECT * FROM Raum ORDER BY LfdNr"), rows);
}

// A failure anywhere rolls the whole run back: the file is byte for byte as before, and the caller
// gets every recorded entry.
TEST_F(FileCheckerTest, FailureRollsBackAndReportsTheEntries)
{
    // ExtraTemplate and ExtraTarget are appended to the standard schemas and so may alter what
    // those created. Entry is a piece of text that must occur among the reported errors.
    struct TCase {
        const char* Name;
        QStringList ExtraTemplate;
        QStringList ExtraTarget;
        const char* Entry;
    };
    // Row 20 repeats the UUID of row 3, which the target's plain index allows and the template's
    // unique one does not. Pflicht holds a null for which its new NOT NULL column has no default
    // to put in. Without KVRTABLES the run cannot read the table versions.
    const TCase cases[] = {
        {"unique index over duplicate values",
         {},
         {"INSERT INTO Raum VALUES (20, '{11111111-0000-0000-0000-000000000001}', 'Doppelt', 1, 1)"},
         "RaumUUID"},
        {"NOT NULL without default over nulls",
         {"CREATE TABLE Pflicht (Id INTEGER PRIMARY KEY, Wert VARCHAR(5) NOT NULL)",
          "INSERT INTO KVRTABLES VALUES ('Pflicht', '1.048')"},
         {"CREATE TABLE Pflicht (Id INTEGER PRIMARY KEY, Wert VARCHAR(50))", "INSERT INTO Pflicht VALUES (1, NULL)",
          "INSERT INTO KVRTABLES VALUES ('Pflicht', '1.000')"},
         "Pflicht"},
        {"target without KVRTABLES", {}, {"DROP TABLE KVRTABLES"}, "Fehler in Equalize"},
    };
    // Each case gets a folder and a pair of files of its own, so one failure cannot affect the
    // next.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString templ = CreateDb(dir, "VRClean.mdb", TemplateSchema() + c.ExtraTemplate);
        const QString target = CreateDb(dir, "Projekt.virelto", TargetSchema("1.047") + c.ExtraTarget);
        const QByteArray before = FileHash(target);
        QStringList log;
        Log().SetOnLog([&log](const QString& line, int) { log << line; });
        testsupport::TRestoreOnExit restoreOnLog([] { Log().SetOnLog(nullptr); });
        // A plain try block instead of EXPECT_THROW, because the entries inside the exception are
        // examined. Reaching ADD_FAILURE means the call returned normally.
        try {
            (void)EqualizeDatabase(templ, target);
            ADD_FAILURE() << "no failure reported";
        } catch (const EDatabaseCheckError& e) {
            EXPECT_FALSE(e.Errors().isEmpty());
            EXPECT_TRUE(e.Errors().join('\n').contains(c.Entry)) << e.what();
            // The same entry must also have gone to the log, not just to the caller.
            EXPECT_TRUE(log.join('\n').contains(e.Errors().first()));
        }
        EXPECT_EQ(FileHash(target), before);
        // A journal still there would mean that the transaction was not properly ended; SQLite
        // would play it back at the next opening.
        EXPECT_FALSE(QFile::exists(target + "-journal"));
    }
}

// SQLite may end the transaction on its own in the middle of a run (a full disk): the statements
// after that would each commit by themselves. Here the run's own connection is rolled back when the
// rebuild of Raum begins.
TEST_F(FileCheckerTest, RunStopsOnceSQLiteEndedTheTransaction)
{
    Build(TemplateSchema(), TargetSchema(QStringLiteral("1.047")));
    const QByteArray before = FileHash(Target);
    bool ended = false;
    // Runs inside the upgrade, at the moment the line is logged, which lets the test step in
    // between two statements of the run. Once the rollback has succeeded, ended keeps further
    // lines from triggering it again.
    Log().SetOnLog([&](const QString& line, int) {
        if (ended || !line.contains(QStringLiteral("\"Raum\" wird neu aufgebaut")))
            return;
        // The name of the run's connection is not known here, so it is found by its properties:
        // open, on the target file and within a transaction. The argument false keeps the lookup
        // from opening a connection that is closed.
        for (const QString& name : QSqlDatabase::connectionNames()) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen() && db.databaseName() == Target && TransactionActive(db)) {
                QSqlQuery query(db);
                ended = query.exec(QStringLiteral("ROLLBACK"));
            }
        }
    });
    testsupport::TRestoreOnExit restoreOnLog([] { Log().SetOnLog(nullptr); });
    QStringList entries;
    // The inner handler copies the entries and throws again, so that EXPECT_THROW still sees the
    // exception and checks its type.
    EXPECT_THROW(
        {
            try {
                (void)EqualizeDatabase(Template, Target);
            } catch (const EDatabaseCheckError& e) {
                entries = e.Errors();
                throw;
            }
        },
        EDatabaseCheckError);
    // If the rollback never happened, the remaining checks would prove nothing about it. The next
    // assertion guards entries.first(), which needs a list that is not empty.
    ASSERT_TRUE(ended);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_TRUE(entries.first().contains(QStringLiteral("die Transaktion ist beendet"))) << entries.join('\n').toStdString();
    // Nothing after the end reached the file on its own.
    EXPECT_EQ(FileHash(Target), before);
    EXPECT_EQ(Value(Target, "SELECT Version FROM KVRSystem"), "1.047");
    EXPECT_FALSE(QFile::exists(Target + "-journal"));
}

TEST_F(FileCheckerTest, FileThatCannotBeOpenedOrReadRaises)
{
    Build(TemplateSchema(), TargetSchema(QStringLiteral("1.047")));
    const QString missing = Dir.filePath("fehlt.virelto");
    EXPECT_THROW((void)EqualizeDatabase(Template, missing), EDatabaseCheckError);
    // SQLite's usual way of opening creates a missing file, so the refusal must also leave nothing
    // at the name.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_THROW((void)EqualizeDatabase(Dir.filePath("fehlt.mdb"), Target), EDatabaseCheckError);

    // 4096 bytes of "x" carry no SQLite header. SQLite reads a file only when it is first queried,
    // so such damage can surface after an opening that seemed to succeed.
    QFile damaged(Dir.filePath("kaputt.virelto"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    EXPECT_THROW((void)EqualizeDatabase(Template, damaged.fileName()), EDatabaseCheckError);

    // A sound database, but without KVRSystem there is no version to compare.
    const QString noVersion = CreateDb(Dir, "ohne.virelto", {"CREATE TABLE Raum (A INTEGER)"});
    EXPECT_THROW((void)EqualizeDatabase(Template, noVersion), EDatabaseCheckError);
}

TEST_F(FileCheckerTest, BusyFileIsRefusedAndItsJournalAndLockFilesStay)
{
    Build(TemplateSchema(), TargetSchema(QStringLiteral("1.047")));
    // An empty file with the target's base name; it must outlast both the refused run and the
    // successful one at the end.
    QFile lockFile(Dir.filePath("Projekt.LDB"));
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    lockFile.close();

    {
        // The block ends the lifetime of connection and query before removeDatabase, which Qt
        // requires to be called with neither in use.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "busy_holder");
        other.setDatabaseName(Target);
        ASSERT_TRUE(other.open());
        QSqlQuery query(other);
        // IMMEDIATE takes the write lock at once instead of at the first change. The UPDATE then
        // makes SQLite create the journal that the test watches.
        ASSERT_TRUE(query.exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(query.exec("UPDATE Projekt SET Projektbezeichnung = 'offen'"));
        ASSERT_TRUE(QFile::exists(Target + "-journal"));

        EXPECT_THROW((void)EqualizeDatabase(Template, Target), EDatabaseCheckError);
        // The journal holds what the other connection needs for its ROLLBACK below; removing it
        // would take that away.
        EXPECT_TRUE(QFile::exists(Target + "-journal"));
        ASSERT_TRUE(query.exec("ROLLBACK"));
        query.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase("busy_holder");
    EXPECT_EQ(Value(Target, "SELECT Version FROM KVRSystem"), "1.047");

    // With the lock gone the same file upgrades normally, so the refusal came from the other
    // connection and left no lasting mark.
    EXPECT_EQ(EqualizeDatabase(Template, Target), TEqualizeOutcome::Upgraded);
    EXPECT_TRUE(QFile::exists(lockFile.fileName()));
}

// One changed column at a time: what its rows hold afterwards and how the column is defined.
TEST_F(FileCheckerTest, ChangedColumnKeepsItsData)
{
    // A case describes column C of a table T on both sides. Probe is a query whose first value
    // shows a property that the column's values alone do not, such as its nullability or storage
    // type.
    struct TCase {
        const char* TemplateColumn;
        const char* TargetColumn;
        QStringList Values;       // inserted as rows 1, 2, ... of the target
        QStringList Expected;     // column C of rows 1, 2, ... afterwards
        const char* Probe;        // a statement on the upgraded file
        const char* ProbeResult;
    };
    // The first case cuts 'abcdef' to "abc" for VARCHAR(3). In the second the integer 5 still
    // reads "5", so typeof has to show that it is stored as real. In the third the new default
    // does not fill the existing null, because the column may be null.
    const TCase cases[] = {
        {"VARCHAR(3)", "VARCHAR(10)", {"'abcdef'", "NULL", "'ab'"}, {"abc", "NULL", "ab"},
         "SELECT \"notnull\" FROM pragma_table_info('T') WHERE name = 'C'", "0"},
        {"REAL", "INTEGER", {"5", "NULL"}, {"5", "NULL"}, "SELECT typeof(C) FROM T WHERE Id = 1", "real"},
        {"VARCHAR(20) DEFAULT 'neu'", "VARCHAR(20)", {"'alt'", "NULL"}, {"alt", "NULL"},
         "SELECT dflt_value FROM pragma_table_info('T') WHERE name = 'C'", "'neu'"},
        {"VARCHAR(38) COLLATE NOCASE", "VARCHAR(38)", {"'{ABC}'"}, {"{ABC}"}, "SELECT Id FROM T WHERE C = '{abc}'", "1"},
        {"VARCHAR(10)", "VARCHAR(10) NOT NULL", {"'x'"}, {"x"},
         "SELECT \"notnull\" FROM pragma_table_info('T') WHERE name = 'C'", "0"},
        // A boolean that differs only in nullability is left as it is.
        {"BOOLEAN NOT NULL", "BOOLEAN", {"-1", "NULL"}, {"-1", "NULL"},
         "SELECT \"notnull\" FROM pragma_table_info('T') WHERE name = 'C'", "0"},
        // A changed default needs the template's definition, NOT NULL and all: nulls take the default.
        {"BOOLEAN NOT NULL DEFAULT 0", "BOOLEAN", {"-1", "NULL"}, {"-1", "0"},
         "SELECT \"notnull\" FROM pragma_table_info('T') WHERE name = 'C'", "1"},
        {"BOOLEAN NOT NULL DEFAULT 0", "INTEGER", {"-1", "NULL"}, {"-1", "0"},
         "SELECT \"notnull\" FROM pragma_table_info('T') WHERE name = 'C'", "1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.TargetColumn) + " -> " + c.TemplateColumn);
        QTemporaryDir dir;
        const QString templ = CreateDb(dir, "VRClean.mdb", VersionTables("1.048") + QStringList{
            QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, C %1, D VARCHAR(5))").arg(c.TemplateColumn),
            "INSERT INTO KVRTABLES VALUES ('T', '1.048')"});
        // Both versions are older than the template's: the system version starts the run, the one
        // in KVRTABLES has T examined.
        QStringList target = VersionTables("1.047") + QStringList{
            QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, C %1, D VARCHAR(5))").arg(c.TargetColumn),
            "INSERT INTO KVRTABLES VALUES ('T', '1.047')"};
        // The first arg replaces both places marked %1, the second fills %2. For i = 0 in the
        // first case this gives INSERT INTO T VALUES (1, 'abcdef', 'd1').
        for (int i = 0; i < c.Values.size(); ++i)
            target << QStringLiteral("INSERT INTO T VALUES (%1, %2, 'd%1')").arg(i + 1).arg(c.Values[i]);
        const QString file = CreateDb(dir, "Projekt.virelto", target);

        ASSERT_EQ(EqualizeDatabase(templ, file), TEqualizeOutcome::Upgraded);
        QStringList values;
        QStringList others;
        // Sorted by Id, so the lists line up with Values and Expected. Column D is the same on
        // both sides and shows whether a neighbour of the changed column survives.
        for (const QStringList& row : ReadRows(file, "SELECT C, D FROM T ORDER BY Id")) {
            values << row.value(0);
            others << row.value(1);
        }
        EXPECT_EQ(values, c.Expected);
        EXPECT_EQ(others.size(), c.Values.size());
        EXPECT_EQ(others.value(0), "d1");
        EXPECT_EQ(Value(file, c.Probe), c.ProbeResult);
        EXPECT_EQ(Value(file, "SELECT Version FROM KVRTABLES WHERE Tabellenname = 'T'"), "1.048");
    }
}

TEST(FileCheckerSchema, TableDefinitionIsReadFromTheSchema)
{
    QTemporaryDir dir;
    // The statement mixes spellings a reader of SQL text can trip over: a quoted name with a
    // space, a bracketed name, a type in small letters, a comma inside a default and one inside a
    // type's size.
    const QString file = CreateDb(dir, "s.db", {
        "CREATE TABLE \"Bau teil\" (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT, [UUID] varchar(38) collate nocase NOT NULL, "
        "Name TEXT(20) DEFAULT 'a,b' CHECK (Name <> ''), Flag BOOLEAN NOT NULL DEFAULT -1, "
        "Wert DECIMAL(10, 2), UNIQUE (Name, Wert))",
        "CREATE UNIQUE INDEX BauteilName ON \"Bau teil\" (Name COLLATE NOCASE DESC, Wert)"});
    const QString connection = "schema_reader";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        TTableDef def;
        QString error;
        // Asked for in capitals, the table is found all the same, and def.Name gives the spelling
        // of the schema rather than that of the request.
        ASSERT_TRUE(ReadTableDef(db, "BAU TEIL", def, error)) << error.toStdString();
        EXPECT_EQ(def.Name, "Bau teil");
        // LfdNr, UUID, Name, Flag and Wert; the UNIQUE clause at the end must not count as a sixth
        // column.
        ASSERT_EQ(def.Columns.size(), 5u);
        const TColumnDef& key = def.Columns[0];
        EXPECT_TRUE(key.AutoIncrement);
        EXPECT_EQ(key.Type, adInteger);
        const TColumnDef* uuid = def.Column("uuid");
        ASSERT_NE(uuid, nullptr);
        EXPECT_EQ(uuid->Type, adVarWChar);
        EXPECT_EQ(uuid->DefinedSize, 38);
        EXPECT_EQ(uuid->Collation, "NOCASE");
        EXPECT_TRUE(uuid->NotNull);
        EXPECT_FALSE(uuid->AutoIncrement);
        const TColumnDef* name = def.Column("Name");
        EXPECT_EQ(name->Default, "'a,b'");
        // Constraints are kept as tokens joined by single spaces, with words in capitals and "<>"
        // split in two. Text in quotes keeps its case, as 'a,b' shows, and the size in TEXT(20) is
        // not part of it.
        EXPECT_EQ(name->Constraints, "DEFAULT 'a,b' CHECK ( NAME < > '' )");
        EXPECT_EQ(def.Column("Flag")->Type, adBoolean);
        // Of DECIMAL(10, 2) the first number is taken as the size.
        EXPECT_EQ(def.Column("Wert")->DefinedSize, 10);
        EXPECT_EQ(def.TableConstraints, "UNIQUE ( NAME , WERT )");
        // SQLite makes an index of its own for the UNIQUE clause; it is not listed here, only the
        // one created by a statement.
        ASSERT_EQ(def.Indexes.size(), 1u);
        EXPECT_TRUE(def.Indexes[0].Unique);
        // Bare column names: COLLATE NOCASE and DESC are left out. The check below finds WERT as
        // Wert, so it ignores case.
        EXPECT_EQ(def.Indexes[0].Columns, (QStringList{"Name", "Wert"}));
        EXPECT_TRUE(IndexUsesColumns(def.Indexes[0], {"WERT"}));
        EXPECT_FALSE(IndexUsesColumns(def.Indexes[0], {"Flag"}));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// The schema of a file as text, one line per table and index: what the program's code relies on
// (columns with type, nullability, default and key, the definition after the table's name, and the
// indexes), independent of how the engine spells a renamed table's header.
std::string SchemaOf(const QString& path)
{
    // Objects named sqlite... are skipped, among them the automatic indexes, which have no sql
    // text. Sorting by name makes the result independent of the order of creation.
    QStringList lines;
    for (const QStringList& row : ReadRows(path, "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite%' ORDER BY name")) {
        QString sql = row[2];
        // Cuts a table's statement at its first bracket: CREATE TABLE "T" (Id INTEGER) and CREATE
        // TABLE T (Id INTEGER) both leave (Id INTEGER). Indexes keep their whole statement.
        if (row[0] == "table")
            sql = sql.mid(sql.indexOf('('));
        lines << row[0] + ' ' + row[1] + ": " + sql.simplified();
        if (row[0] == "table")
            for (const QStringList& column : ReadRows(path, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                                                       "FROM pragma_table_info('%1')").arg(row[1])))
                lines << "  " + column.join(" | ");
    }
    return lines.join('\n').toStdString();
}

// The shipped templates, whatever tables they hold: a file that lacks all of them gets every one,
// and a file with the same schema but older table versions comes through without any rebuild.
TEST(FileCheckerTemplates, ShippedTemplatesAreReproducedAndRecognised)
{
    for (const char* name : {"VRClean.mdb", "VRUserClean.mdb"}) {
        SCOPED_TRACE(name);
        const QString templ = QStringLiteral(VR_PROGRAMMDATEN_DIR "/") + name;
        const std::string templateSchema = SchemaOf(templ);
        const TTextRows templateVersions = ReadRows(templ, "SELECT Tabellenname, Version FROM KVRTABLES ORDER BY Tabellenname");
        QTemporaryDir dir;

        const QString empty = dir.filePath("leer.db");
        ASSERT_TRUE(QFile::copy(templ, empty));
        // QFile::copy takes over the permissions, so the copy of a write-protected template could
        // not be changed without this.
        ASSERT_TRUE(QFile::setPermissions(empty, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // The version entries go along with the tables, and "0.001" makes the system version
        // differ so that the run starts at all.
        QStringList drops{"DELETE FROM KVRTABLES", "UPDATE KVRSystem SET Version = '0.001'"};
        // The two version tables stay, since EqualizeDatabase raises an error for a file without
        // them.
        for (const QString& table : Column0(empty, "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                   "name NOT LIKE 'sqlite%' AND name NOT IN ('KVRSystem', 'KVRTABLES')"))
            drops << QStringLiteral("DROP TABLE \"%1\"").arg(table);
        RunStatements(empty, drops);
        ASSERT_EQ(EqualizeDatabase(templ, empty), TEqualizeOutcome::Upgraded);
        EXPECT_EQ(SchemaOf(empty), templateSchema);
        EXPECT_EQ(ReadRows(empty, "SELECT Tabellenname, Version FROM KVRTABLES ORDER BY Tabellenname"), templateVersions);

        const QString same = dir.filePath("gleich.db");
        ASSERT_TRUE(QFile::copy(templ, same));
        ASSERT_TRUE(QFile::setPermissions(same, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // All table versions are set back but no schema is touched, so the listed tables are
        // examined and must be found equal.
        RunStatements(same, {"UPDATE KVRTABLES SET Version = '0.001'", "UPDATE KVRSystem SET Version = '0.001'"});
        QStringList log;
        Log().SetOnLog([&log](const QString& line, int) { log << line; });
        testsupport::TRestoreOnExit restoreOnLog([] { Log().SetOnLog(nullptr); });
        EXPECT_EQ(EqualizeDatabase(templ, same), TEqualizeOutcome::Upgraded);
        // One such line would mean that a definition was taken as changed when compared with its
        // own copy.
        EXPECT_TRUE(log.filter("neu aufgebaut").isEmpty()) << log.join('\n').toStdString();
        EXPECT_EQ(SchemaOf(same), templateSchema);
        EXPECT_EQ(ReadRows(same, "SELECT Tabellenname, Version FROM KVRTABLES ORDER BY Tabellenname"), templateVersions);
    }
}

} // namespace

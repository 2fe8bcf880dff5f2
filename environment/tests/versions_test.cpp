/*
 * Checks how a database's stored kind and version are read, compared with those of a template
 * database and reported as a state, and how tables and queries are opened through Qt's SQL
 * classes. Most tests build a small SQLite file with TTestDb, pass its open connection to the
 * function under test and compare the result or the file's later content. States are seen from the
 * file: vsOlder means that it lies behind the template. The templates in the program data
 * directory are used in place and must stay unchanged, so tests that alter a template do it in a
 * temporary directory.
 */
#include "VersionTables.h"

#include "FileHash.h"
#include "frmMeldungI18N.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>

using namespace environment;

namespace {

// The macro has to expand to a plain string literal, because the path is joined by literal
// concatenation at compile time.
const QString ProjectTemplate = QStringLiteral(VR_PROGRAMMDATEN_DIR "/VRClean.mdb");
const QString UserTemplate = QStringLiteral(VR_PROGRAMMDATEN_DIR "/VRUserClean.mdb");

// An open connection to a new database file made from statements; closed when it goes.
class TTestDb {
public:
    // An existing file is opened as it stands and the statements run on its content; the template
    // tests rely on this with an empty list or a single UPDATE. A failing statement is reported,
    // but the ones after it still run.
    TTestDb(const QString& path, const QStringList& statements)
        : FName(QStringLiteral("versions_%1").arg(++Counter))
    {
        // The name must be unique, since addDatabase replaces a connection that already has it.
        // The counter gives versions_1, versions_2 and so on, so several instances can be open at
        // once.
        FDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        FDb.setDatabaseName(path);
        EXPECT_TRUE(FDb.open());
        QSqlQuery query(FDb);
        for (const QString& statement : statements)
            EXPECT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    }
    ~TTestDb()
    {
        FDb.close();
        // The member has to let go of the connection before removeDatabase, otherwise Qt warns
        // that it is still in use.
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
    }
    QSqlDatabase& Db() { return FDb; }
    // Returns the first column of the result as text. SQL NULL becomes the word NULL, so that it
    // can be told from 0 and from an empty string; a failed query is reported and gives an empty
    // list.
    QStringList Column(const QString& sql)
    {
        QStringList values;
        QSqlQuery query(FDb);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        while (query.next())
            values << (query.value(0).isNull() ? QStringLiteral("NULL") : query.value(0).toString());
        return values;
    }

private:
    static inline int Counter = 0;
    QString FName;
    QSqlDatabase FDb;
};

// KVRSystem gets one row with kind and version, while KVRTABLES stays empty. The values are put
// between quotes without escaping, so they must not contain a single quote.
QStringList VersionRow(const QString& dbType, const QString& version)
{
    return {QStringLiteral("CREATE TABLE KVRSystem (DBTyp VARCHAR(50), Version VARCHAR(10))"),
            QStringLiteral("CREATE TABLE KVRTABLES (Tabellenname VARCHAR(64), Version VARCHAR(10))"),
            QStringLiteral("INSERT INTO KVRSystem VALUES ('%1', '%2')").arg(dbType, version)};
}

// Zeros, a NULL and real values are mixed so that a patch can be seen to change the zeros alone.
QStringList PumpCurves()
{
    return {"CREATE TABLE Kennlinien (Id INTEGER PRIMARY KEY, Stufe1 REAL, Stufe2 REAL, Stufe3 REAL, Stufe4 REAL, "
            "Stufe5 REAL, Stufe6 REAL, Stufe7 REAL, Stufe8 REAL)",
            "INSERT INTO Kennlinien VALUES (1, 0, 1.5, 0, NULL, 0, 0, 2, 0)",
            "INSERT INTO Kennlinien VALUES (2, 3, 0, 0, 0, 0, 0, 0, 0)"};
}

using envtest::FileHash;

TEST(Versions, CompareVersions)
{
    struct TCase {
        const char* Template;
        const char* File;
        int Expected;
    };
    // The major part compares as a number (10.000 is above 9.999), the minor part does not compare
    // as a whole number: 1.10 is older than 1.9, and 1.05 is newer than 1.048. Blanks, tabs and
    // line ends around a version and the case of letters don't count. An empty version is older
    // than a filled one.
    const TCase cases[] = {
        {"1.048", "1.047", vsOlder},   {"1.048", "1.049", vsNewer},  {"1.048", " 1.048 ", vsSame},
        {"1.048", "\t1.048\r\n", vsSame}, {"1.9", "1.10", vsOlder}, {"9.999", "10.000", vsNewer},
        {"10.000", "9.999", vsOlder},  {"1.0", "1", vsOlder},        {"1.048", "1.05", vsNewer},
        {"2.000", "1.999", vsOlder},   {"1.048", "", vsOlder},       {"1.048A", "1.048a", vsSame},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CompareVersions(c.Template, c.File), c.Expected) << c.Template << " / " << c.File;
}

TEST(Versions, SplitVersion)
{
    struct TCase {
        const char* Text;
        const char* Major;
        const char* Minor;
    };
    // The cut is at the first dot, so 1.2.3 gives 1 and 2.3. Without a dot the minor part is one
    // blank, not an empty string; a blank sorts before a digit, which fits the case above where 1
    // is older than 1.0.
    const TCase cases[] = {{"1.048", "1", "048"}, {"1", "1", " "}, {"1.2.3", "1", "2.3"}, {".5", "", "5"}, {"", "", " "}};
    for (const TCase& c : cases) {
        QString major, minor;
        SplitVersion(c.Text, major, minor);
        EXPECT_EQ(major, c.Major) << c.Text;
        EXPECT_EQ(minor, c.Minor) << c.Text;
    }
}

TEST(Versions, TemplatesCarryTheirKindAndVersion)
{
    struct TCase {
        QString File;
        QString Kind;
        const char* Version;
    };
    // A template with a new version needs new numbers here, and for the project template also in
    // the cases of the next test, which are chosen around 1.052.
    for (const TCase& c : {TCase{ProjectTemplate, DBTypProjekt, "1.052"}, TCase{UserTemplate, DBTypUserData, "1.050"}}) {
        const QString& file = c.File;
        TTestDb db(file, {});
        QString version;
        EXPECT_TRUE(CheckKVR(db.Db(), c.Kind, version)) << file.toStdString();
        EXPECT_EQ(version, c.Version);
        EXPECT_TRUE(TableExists(db.Db(), "KVRTABLES"));
    }
}

TEST(Versions, GetVersionStateAgainstTheTemplate)
{
    struct TCase {
        const char* Name;
        QStringList File;
        QString Template;
        QString DbType;
        int Expected;
    };
    QTemporaryDir dir;
    // A valid database, but of the user data kind. Its connection is closed again before the
    // checks start.
    const QString foreignTemplate = dir.filePath("fremd.mdb");
    { TTestDb foreign(foreignTemplate, VersionRow(DBTypUserData, "1.048")); }
    // The project template has 1.052, so 1.047 is older and 1.053 newer. vsUnusable covers both
    // sides: a file or template of the wrong kind, a file without a version row and a template
    // that is missing. The view would deliver a fitting kind and version, yet only a real table is
    // accepted.
    const TCase cases[] = {
        {"older", VersionRow(DBTypProjekt, "1.047"), ProjectTemplate, DBTypProjekt, vsOlder},
        {"newer", VersionRow(DBTypProjekt, "1.053"), ProjectTemplate, DBTypProjekt, vsNewer},
        {"blanks around", VersionRow(DBTypProjekt, " 1.052 "), ProjectTemplate, DBTypProjekt, vsSame},
        {"kind in other case", VersionRow("vireltoprojekt", "1.052"), ProjectTemplate, DBTypProjekt, vsSame},
        {"user data as project", VersionRow(DBTypUserData, "1.048"), ProjectTemplate, DBTypProjekt, vsUnusable},
        {"user database", VersionRow(DBTypUserData, "1.040"), UserTemplate, DBTypUserData, vsOlder},
        {"no version table", {"CREATE TABLE Raum (A INTEGER)"}, ProjectTemplate, DBTypProjekt, vsUnusable},
        {"empty version table", {"CREATE TABLE KVRSystem (DBTyp VARCHAR(50), Version VARCHAR(10))"}, ProjectTemplate,
         DBTypProjekt, vsUnusable},
        {"version table is a view", {"CREATE VIEW KVRSystem AS SELECT 'VireltoProjekt' AS DBTyp, '1.047' AS Version"},
         ProjectTemplate, DBTypProjekt, vsUnusable},
        {"template missing", VersionRow(DBTypProjekt, "1.047"), dir.filePath("fehlt.mdb"), DBTypProjekt, vsUnusable},
        {"template of another kind", VersionRow(DBTypProjekt, "1.047"), foreignTemplate, DBTypProjekt, vsUnusable},
    };
    const QByteArray templateBefore = FileHash(ProjectTemplate);
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case needs a file of its own, because CREATE TABLE would fail on one that already
        // holds the table.
        TTestDb file(dir.filePath(QStringLiteral("p%1.virelto").arg(++n)), c.File);
        EXPECT_EQ(GetVersionState(file.Db(), c.Template, c.DbType, true), c.Expected);
        // The connection belongs to the caller and stays open, even when the result is vsUnusable.
        EXPECT_TRUE(file.Db().isOpen());
    }
    // SQLite normally creates a missing file when it opens it, so the check must not leave an
    // empty template behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("fehlt.mdb")));
    EXPECT_EQ(FileHash(ProjectTemplate), templateBefore);
}

TEST(Versions, PumpCurvesArePatchedBelowTheThreshold)
{
    struct TCase {
        const char* Version;
        bool PatchPumpCurves;
        bool Patched;
    };
    // The flag moves the threshold. With it 1.047 is patched and 1.048 is not; without it 1.006 is
    // still patched and 1.007 no longer. 1.100 counts as above 1.048.
    const TCase cases[] = {{"1.047", true, true},  {"1.047", false, false}, {"1.006", false, true},
                           {"1.048", true, false}, {"1.007", false, false}, {"1.100", true, false}};
    // Eight values for row 1, then eight for row 2. In the patched list each 0 has become -0.001,
    // while NULL and the values other than zero are as before.
    const QStringList untouched{"0", "1.5", "0", "NULL", "0", "0", "2", "0", "3", "0", "0", "0", "0", "0", "0", "0"};
    const QStringList patched{"-0.001", "1.5", "-0.001", "NULL", "-0.001", "-0.001", "2", "-0.001",
                              "3",      "-0.001", "-0.001", "-0.001", "-0.001", "-0.001", "-0.001", "-0.001"};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Version) + (c.PatchPumpCurves ? " project" : " user"));
        QTemporaryDir dir;
        TTestDb file(dir.filePath("p.virelto"), VersionRow(DBTypProjekt, c.Version) + PumpCurves());
        // The returned state doesn't matter here: the call also writes to the file it checks, and
        // that change is what is tested.
        GetVersionState(file.Db(), ProjectTemplate, DBTypProjekt, c.PatchPumpCurves);
        QStringList values;
        // Column reads one column only, so the eight fields are turned into eight rows. It has to
        // be UNION ALL, as UNION would merge the equal zeros.
        for (int n = 1; n <= 2; ++n)
            values << file.Column(QStringLiteral("SELECT Stufe1 FROM Kennlinien WHERE Id = %1 UNION ALL "
                                                 "SELECT Stufe2 FROM Kennlinien WHERE Id = %1 UNION ALL "
                                                 "SELECT Stufe3 FROM Kennlinien WHERE Id = %1 UNION ALL "
                                                 "SELECT Stufe4 FROM Kennlinien WHERE Id = %1 UNION ALL "
                                                 "SELECT Stufe5 FROM Kennlinien WHERE Id = %1 UNION ALL "
                                                 "SELECT Stufe6 FROM Kennlinien WHERE Id = %1 UNION ALL "
                                                 "SELECT Stufe7 FROM Kennlinien WHERE Id = %1 UNION ALL "
                                                 "SELECT Stufe8 FROM Kennlinien WHERE Id = %1").arg(n));
        EXPECT_EQ(values, c.Patched ? patched : untouched);
    }
}

TEST(Versions, PatchWithoutTableDoesNothingAndAFailingPatchChangesNothing)
{
    QTemporaryDir dir;
    // 1.001 is low enough for the patch, but there is no Kennlinien table; that is no error, and
    // the state is still reported.
    TTestDb plain(dir.filePath("ohne.virelto"), VersionRow(DBTypProjekt, "1.001"));
    EXPECT_EQ(GetVersionState(plain.Db(), ProjectTemplate, DBTypProjekt, true), vsOlder);

    // Stufe3 to Stufe8 are missing, so the patch must fail. The two zeros that could have been
    // patched have to be 0 afterwards, which rules out a half-finished change.
    TTestDb broken(dir.filePath("kaputt.virelto"),
                   VersionRow(DBTypProjekt, "1.001") +
                       QStringList{"CREATE TABLE Kennlinien (Id INTEGER, Stufe1 REAL, Stufe2 REAL)",
                                   "INSERT INTO Kennlinien VALUES (1, 0, 0)"});
    EXPECT_THROW(GetVersionState(broken.Db(), ProjectTemplate, DBTypProjekt, true), EDatabaseCheckError);
    EXPECT_EQ(broken.Column("SELECT Stufe1 FROM Kennlinien UNION ALL SELECT Stufe2 FROM Kennlinien"),
              (QStringList{"0", "0"}));
}

TEST(Versions, ReadOnlyTemplateIsReadAndKeepsItsAttributes)
{
    QTemporaryDir dir;
    const QString templ = dir.filePath("VRClean.mdb");
    ASSERT_TRUE(QFile::copy(ProjectTemplate, templ));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(templ, readOnly));
    // Read back instead of compared with readOnly, because Qt may also report the flags for the
    // current user.
    const auto before = QFile::permissions(templ);
    TTestDb file(dir.filePath("p.virelto"), VersionRow(DBTypProjekt, "1.047"));
    EXPECT_EQ(GetVersionState(file.Db(), templ, DBTypProjekt, false), vsOlder);
    EXPECT_EQ(QFile::permissions(templ), before);
    EXPECT_FALSE(before & QFileDevice::WriteOwner);
}

TEST(Versions, TemplateChangedInPlaceIsReadAgain)
{
    // The template's version is remembered between checks; an update (the file's size stays the
    // same), a replacement or a removal of the template must still be seen by the next check.
    QTemporaryDir dir;
    const QString templ = dir.filePath("VRClean.mdb");
    { TTestDb t(templ, VersionRow(DBTypProjekt, "1.048")); }
    // This file stays at 1.048 throughout; only the template moves, to 1.049 (file older), to
    // 1.047 (file newer) and finally away (unusable).
    TTestDb file(dir.filePath("p.virelto"), VersionRow(DBTypProjekt, "1.048"));
    EXPECT_EQ(GetVersionState(file.Db(), templ, DBTypProjekt, false), vsSame);
    EXPECT_EQ(GetVersionState(file.Db(), templ, DBTypProjekt, false), vsSame);
    {
        // No new file: the UPDATE runs on the existing template, and the end of the block closes
        // the connection before the next check.
        TTestDb t(templ, {"UPDATE KVRSystem SET Version = '1.049'"});
    }
    EXPECT_EQ(GetVersionState(file.Db(), templ, DBTypProjekt, false), vsOlder);
    ASSERT_TRUE(QFile::remove(templ));
    { TTestDb t(templ, VersionRow(DBTypProjekt, "1.047")); }
    EXPECT_EQ(GetVersionState(file.Db(), templ, DBTypProjekt, false), vsNewer);
    ASSERT_TRUE(QFile::remove(templ));
    EXPECT_EQ(GetVersionState(file.Db(), templ, DBTypProjekt, false), vsUnusable);
}

TEST(Versions, TableExistsAndCheckKVR)
{
    QTemporaryDir dir;
    // AUTOINCREMENT makes SQLite keep its own table sqlite_sequence. It does exist, but
    // TableExists must not report it, nor the view.
    TTestDb db(dir.filePath("t.db"), VersionRow("VireltoProjekt", "1.047") + QStringList{
        "CREATE TABLE Raum (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT)", "INSERT INTO Raum DEFAULT VALUES",
        "CREATE VIEW RaumSicht AS SELECT * FROM Raum"});
    struct TCase {
        const char* Name;
        bool Expected;
    };
    const TCase cases[] = {{"Raum", true},       {"  raum ", true}, {"KVRSYSTEM", true},
                           {"RaumSicht", false}, {"Fehlt", false},  {"sqlite_sequence", false}};
    for (const TCase& c : cases)
        EXPECT_EQ(TableExists(db.Db(), c.Name), c.Expected) << c.Name;

    // The preset text shows whether CheckKVR writes the version. With a wrong kind it returns
    // false but still delivers the version found; without a row it returns false and leaves the
    // variable alone.
    QString version = "vorher";
    EXPECT_FALSE(CheckKVR(db.Db(), DBTypUserData, version));
    EXPECT_EQ(version, "1.047");
    QSqlQuery(db.Db()).exec("DELETE FROM KVRSystem");
    version = "vorher";
    EXPECT_FALSE(CheckKVR(db.Db(), DBTypProjekt, version));
    EXPECT_EQ(version, "vorher");
}

TEST(Versions, OpenJetTableAndOpenDataSet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Grund.mdb");
    { TTestDb db(path, {"CREATE TABLE Orte (Id INTEGER PRIMARY KEY, Name VARCHAR(40))",
                        "INSERT INTO Orte VALUES (1, 'Bremen'), (2, 'Hof')"}); }
    TRecordingMessageDialogs dialogs;
    // Only the driver and the name are set here; OpenJetTable gives the connection its file and
    // opens it.
    QSqlDatabase connection = QSqlDatabase::addDatabase("QSQLITE", "open_jet_table");
    {
        // The table and the query model live in this block so that they are gone before the
        // connection is removed at the end.
        std::unique_ptr<QSqlTableModel> table;
        ASSERT_TRUE(OpenJetTable(path, "orte", connection, table));
        EXPECT_TRUE(connection.isOpen());
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->record(0).value("Name").toString(), "Bremen");
        // The table is open for editing.
        ASSERT_TRUE(table->setData(table->index(1, 1), "Hofheim"));
        ASSERT_TRUE(table->submitAll());
        EXPECT_TRUE(dialogs.Requests.isEmpty());

        EXPECT_FALSE(OpenJetTable(path, "Fehlt", connection, table));
        ASSERT_EQ(dialogs.Requests.size(), 1);
        EXPECT_TRUE(dialogs.Requests[0].Msg.startsWith("Error Number: "));
        EXPECT_TRUE(dialogs.Requests[0].Msg.contains("\r\nDescription : "));

        // The connection can still be used after the failed OpenJetTable, and the query sees the
        // edited name.
        QSqlQueryModel query;
        EXPECT_TRUE(OpenDataSet(query, QString(), "SELECT Name FROM Orte WHERE Id = 2", connection));
        EXPECT_EQ(query.record(0).value(0).toString(), "Hofheim");
        // The value is bound, so its quote and the rest are only text to match and no row is
        // found. A bound % still works as a wildcard, as Bre% shows.
        EXPECT_TRUE(OpenDataSet(query, QString(), "SELECT Id FROM Orte WHERE Name LIKE ?", connection, {"%' OR 1=1 --%"}));
        EXPECT_EQ(query.rowCount(), 0);
        EXPECT_TRUE(OpenDataSet(query, QString(), "SELECT Id FROM Orte WHERE Name LIKE ?", connection, {"Bre%"}));
        EXPECT_EQ(query.record(0).value(0).toInt(), 1);
        // Blank SQL falls back to the whole table. SQL that fails does not fall back, and
        // OpenDataSet reports failure by its result alone: the count of messages stays at 1.
        EXPECT_TRUE(OpenDataSet(query, "Orte", "  ", connection));
        EXPECT_EQ(query.rowCount(), 2);
        EXPECT_FALSE(OpenDataSet(query, "Orte", "SELECT Fehlt FROM Orte", connection));
        EXPECT_FALSE(OpenDataSet(query, "Fehlt", QString(), connection));
        EXPECT_EQ(dialogs.Requests.size(), 1);
    }
    connection.close();

    // A connection that cannot be opened on a missing file shows the error and creates no file.
    {
        std::unique_ptr<QSqlTableModel> table;
        EXPECT_FALSE(OpenJetTable(dir.filePath("fehlt.mdb"), "Orte", connection, table));
        EXPECT_FALSE(QFile::exists(dir.filePath("fehlt.mdb")));
        EXPECT_EQ(dialogs.Requests.size(), 2);
    }
    // As in TTestDb, the handle must be released before the connection is removed.
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase("open_jet_table");
}

} // namespace

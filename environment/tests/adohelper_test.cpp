/*
 * Tests the database helpers: tolerant conversion of variants, locale-independent number text,
 * parsing of boolean words, opening of SQLite files, checks of table and column names, and the
 * repair of missing or repeated GUIDs. The database tests build small files in a temporary folder
 * with testdb::CreateDatabase, open them through OpenJetDatabase and then query them directly to
 * see what the helper did. Tests that change process-wide state, such as the locale, the language
 * or the text services, put it back before they end, since later tests in the same process share
 * it.
 */
#include "ADOHelper.h"
#include "RestoreOnExit.h"
#include "Guid.h"
#include "frmMeldungI18N.h"
#include "tempdb.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace environment;

namespace {

// Returns the first column of the first row as text. A failing statement and an empty result both
// give "<error>", so neither can pass for an empty value in a comparison.
QString ScalarText(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<error>");
    return q.value(0).toString();
}

} // namespace

TEST(SafeVarTo, NullsAndBadValuesNeverFail)
{
    struct Case {
        QVariant Value;
        int AsInt;
        double AsFloat;
        bool AsBool;
    };
    // Each row lists what the three conversions must give for the same value, and they may
    // disagree. The text "1.5" is 0 as an integer, since it is no whole number, but 1.5 as a float
    // and true as a bool. A boolean true counts as -1 in both numeric forms, while the text "True"
    // is only understood by the bool conversion.
    const Case cases[] = {
        {QVariant(), 0, 0.0, false},
        {QVariant(QMetaType(QMetaType::Int)), 0, 0.0, false}, // a null field of an integer column
        {QVariant(QStringLiteral("12")), 12, 12.0, true},
        {QVariant(QStringLiteral("x")), 0, 0.0, false},
        {QVariant(QStringLiteral("")), 0, 0.0, false},
        {QVariant(QStringLiteral("1.5")), 0, 1.5, true},
        {QVariant(2.5), 2, 2.5, true}, // half to even
        {QVariant(3.5), 4, 3.5, true},
        {QVariant(-1), -1, -1.0, true},
        {QVariant(0), 0, 0.0, false},
        {QVariant(true), -1, -1.0, true},
        {QVariant(QStringLiteral("True")), 0, 0.0, true},
        {QVariant(QStringLiteral("false")), 0, 0.0, false},
        {QVariant(1e30), 0, 1e30, true}, // out of integer range
    };
    for (const Case& c : cases) {
        // Adds the value to any failure message, since the expectations below are the same lines
        // for every case.
        SCOPED_TRACE(c.Value.toString().toStdString());
        EXPECT_EQ(SafeVarToInt(c.Value), c.AsInt);
        EXPECT_DOUBLE_EQ(SafeVarToFloat(c.Value), c.AsFloat);
        EXPECT_EQ(SafeVarToBool(c.Value), c.AsBool);
    }
}

TEST(FloatToStrEnUS, UsNotationUnderAGermanLocale)
{
    testsupport::TDefaultLocaleGuard restoreLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // The pointer from setlocale may be overwritten by the next setlocale call, so the old name is
    // copied into a string before the locale changes. The restoring lambda captures that copy by
    // value.
    const std::string keep = oldNumeric ? oldNumeric : "C";
    testsupport::TRestoreOnExit restoreNumeric([keep] { std::setlocale(LC_NUMERIC, keep.c_str()); });
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; the Qt default covers the rest

    // The cases cover plain decimals, the exponent form for large and small values with a capital
    // E and no plus sign or padding, and zero without a decimal point.
    const struct {
        double Value;
        const char* Text;
    } cases[] = {{0.1, "0.1"}, {1234.5, "1234.5"}, {1e20, "1E20"}, {1.5e-7, "1.5E-7"}, {0.0, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrEnUS(c.Value), QString::fromLatin1(c.Text)) << c.Text;
    // Also shows that the thousands are not grouped: 1234567.25 has no comma in it.
    EXPECT_EQ(EnUSFormatSettings().toString(1234567.25, 'f', 2), QStringLiteral("1234567.25"));
}

TEST(TextToBool, ReadsWahrAndFalschAndRaisesWithText2059)
{
    // TextToBool takes its error text from this shared service, so the table must be in place
    // before the call that fails. It is released again at the end of the test.
    TextServices().Texte = std::make_unique<TText>(QStringLiteral("Texte"),
                                                   QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18N.MDB"));
    // The capture reads the current language when the guard is built, so this line has to stand
    // before the switch to "GER".
    testsupport::TRestoreOnExit restoreLanguage([previous = CurrentLanguage()] { SetCurrentLanguage(previous); });
    SetCurrentLanguage(QStringLiteral("GER"));

    EXPECT_TRUE(TextToBool(QStringLiteral(" wahr ")));
    EXPECT_TRUE(TextToBool(QStringLiteral("WAHR")));
    EXPECT_FALSE(TextToBool(QStringLiteral("FALSCH")));
    EXPECT_FALSE(TextToBool(QStringLiteral("falsch")));
    // A try block instead of EXPECT_THROW, because the message of the exception is compared too.
    // ADD_FAILURE reports the case in which nothing is thrown.
    try {
        TextToBool(QStringLiteral("ja"));
        ADD_FAILURE() << "no error raised";
    } catch (const EConvertError& e) {
        // The expected message is built from the same text table, so two empty texts would match
        // each other. The checks for a non-empty text and for 'ja' in quotes rule that out and
        // show that the placeholder was filled.
        const QString expected = FormatText(GetText(2059), QStringLiteral("ja"), {}, {});
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(QString::fromStdString(e.what()), expected);
        EXPECT_TRUE(expected.contains(QStringLiteral("'ja'")));
    }
    TextServices().Texte.reset();
}

// Gives each test its own temporary folder, which is removed together with its files when the
// fixture is destroyed.
class OpenJetDatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path(const QString& name) const { return Dir.filePath(name); }
};

TEST_F(OpenJetDatabaseTest, MissingFileGivesNothingAndNoLogEntry)
{
    testdb::TLogCapture log;
    EXPECT_EQ(OpenJetDatabase(Path(QStringLiteral("none.mdb")), true), nullptr);
    EXPECT_EQ(OpenJetDatabase(Path(QStringLiteral("none.mdb")), false), nullptr);
    EXPECT_TRUE(log.Lines.isEmpty());
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("none.mdb")))); // not created by the attempt
}

TEST_F(OpenJetDatabaseTest, DamagedFileWritesOneLogEntryWithConnectionAndError)
{
    const QString path = Path(QStringLiteral("damaged.mdb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' have the size of a database page but not the SQLite header, so the file
    // exists and still cannot be read as a database.
    f.write(QByteArray(4096, 'x'));
    f.close();

    for (const bool readOnly : {true, false}) {
        // A new capture for each mode, so the count of one entry applies to each open separately.
        testdb::TLogCapture log;
        EXPECT_EQ(OpenJetDatabase(path, readOnly), nullptr);
        ASSERT_EQ(log.Lines.size(), 1);
        EXPECT_TRUE(log.Lines[0].contains(QStringLiteral("Fehler beim Öffnen der Datenbank ") + path));
        EXPECT_TRUE(log.Lines[0].contains(QStringLiteral("Data Source=") + path));
        EXPECT_TRUE(log.Lines[0].contains(QStringLiteral("not a database"))) << log.Lines[0].toStdString();
    }
    // Neither failed open may have repaired, truncated or replaced the damaged file.
    EXPECT_EQ(QFile(path).size(), 4096);
}

TEST_F(OpenJetDatabaseTest, ReadWriteUsesRollbackJournalAndFullSync)
{
    const QString path = Path(QStringLiteral("rw.mdb"));
    testdb::CreateDatabase(path, {QStringLiteral("CREATE TABLE t (a INTEGER)")});
    auto c = OpenJetDatabase(path, false);
    ASSERT_TRUE(c);
    // SQLite reports its rollback journal as "delete" and full synchronisation as 2. Both settings
    // belong to the connection, so they are read over the connection that the helper returned.
    EXPECT_EQ(ScalarText(c->Database(), QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
    EXPECT_EQ(ScalarText(c->Database(), QStringLiteral("PRAGMA synchronous")), QStringLiteral("2"));
    QSqlQuery q(c->Database());
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
}

TEST_F(OpenJetDatabaseTest, ReadOnlyNeverWritesAndKeepsTheFileAttribute)
{
    const QString path = Path(QStringLiteral("ro.mdb"));
    testdb::CreateDatabase(path, {QStringLiteral("CREATE TABLE t (a INTEGER)"),
                                  QStringLiteral("INSERT INTO t VALUES (7)")});
    {
        // The inner block closes this connection before the file permissions are changed below.
        // The count of 1 shows that the refused INSERT left the single row alone.
        auto c = OpenJetDatabase(path, true);
        ASSERT_TRUE(c);
        QSqlQuery q(c->Database());
        EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO t VALUES (8)")));
        EXPECT_EQ(ScalarText(c->Database(), QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("1"));
    }

    // A write-protected file opens for reading only; a read-write open fails and leaves it protected.
    const auto readOnlyPerms = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, readOnlyPerms));
    {
        testdb::TLogCapture log;
        EXPECT_EQ(OpenJetDatabase(path, false), nullptr);
        EXPECT_EQ(log.Lines.size(), 1);
        EXPECT_TRUE(OpenJetDatabase(path, true));
    }
    EXPECT_FALSE(QFile::permissions(path) & QFile::WriteOwner);
    // Gives the owner the write permission back once the checks are done.
    QFile::setPermissions(path, readOnlyPerms | QFile::WriteOwner);
}

TEST_F(OpenJetDatabaseTest, EveryOpenHasItsOwnConnectionAndRemovesIt)
{
    const QString path = Path(QStringLiteral("names.mdb"));
    testdb::CreateDatabase(path, {});
    // The names are compared as a whole list before and after, so a connection left registered by
    // either open would show up as an extra entry.
    const QStringList before = QSqlDatabase::connectionNames();
    QString first, second;
    {
        auto a = OpenJetDatabase(path, true);
        auto b = OpenJetDatabase(path, true);
        ASSERT_TRUE(a && b);
        // The names are copied out while the connections live.
        first = a->ConnectionName();
        second = b->ConnectionName();
        EXPECT_NE(first, second);
        EXPECT_TRUE(QSqlDatabase::connectionNames().contains(first));
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST_F(OpenJetDatabaseTest, TablesAndColumnsAreCheckedAndQuoted)
{
    const QString path = Path(QStringLiteral("schema.mdb"));
    // The second column name holds a blank and a hyphen, so it can be used in a statement only
    // when quoted.
    testdb::CreateDatabase(path, {QStringLiteral("CREATE TABLE Bauteil (LfdNr INTEGER PRIMARY KEY, \"ISO 639-1\" TEXT)")});
    auto c = OpenJetDatabase(path, true);
    ASSERT_TRUE(c);
    const QSqlDatabase db = c->Database();
    EXPECT_TRUE(HasTable(db, QStringLiteral("BAUTEIL")));
    EXPECT_FALSE(HasTable(db, QStringLiteral("Raum")));
    EXPECT_FALSE(HasTable(db, QStringLiteral("sqlite_master")));
    // The result carries the spelling stored in the schema, not the one passed in: "bauteil" comes
    // back as "Bauteil" inside quotes.
    EXPECT_EQ(CheckedTable(db, QStringLiteral("bauteil")), QStringLiteral("\"Bauteil\""));
    EXPECT_EQ(CheckedColumn(db, QStringLiteral("Bauteil"), QStringLiteral("iso 639-1")),
              QStringLiteral("\"ISO 639-1\""));
    // Text that is no existing table or column name raises an error instead of being quoted and
    // passed on.
    EXPECT_THROW(CheckedTable(db, QStringLiteral("Bauteil; DROP TABLE Bauteil")), EDatabaseError);
    EXPECT_THROW(CheckedColumn(db, QStringLiteral("Bauteil"), QStringLiteral("x\" OR 1=1 --")), EDatabaseError);
    // A quote inside a name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
    EXPECT_EQ(QuoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(JetConnectionString(path), QStringLiteral("Provider=QSQLITE;Data Source=") + path);
}

TEST_F(OpenJetDatabaseTest, ColumnMaxLengthReadsTheDeclaredLengthOrGivesTheDefault)
{
    const QString path = Path(QStringLiteral("lengths.mdb"));
    testdb::CreateDatabase(path, {QStringLiteral("CREATE TABLE \"Con\"\"tacts\" (Zip VARCHAR(12), City TEXT, "
                                                 "Name NVARCHAR (40), Amount NUMERIC(10, 2))")});
    auto c = OpenJetDatabase(path, true);
    ASSERT_TRUE(c);
    const QSqlDatabase db = c->Database();
    const struct {
        const char* Table;
        const char* Column;
        int Expected;
    } cases[] = {
        {"Con\"tacts", "zip", 12},     // column compared without regard to case, quote in the table name
        {"Con\"tacts", "Name", 40},    // a space before the length
        {"Con\"tacts", "City", 77},    // no declared length
        {"Con\"tacts", "Amount", 77},  // precision and scale are no length
        {"Con\"tacts", "Street", 77},  // unknown column
        {"Contacts", "Zip", 77},        // unknown table
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.Table) + "." + k.Column);
        // The default of 77 differs from the declared lengths 12 and 40 and from the precision 10,
        // so a result of 77 can only be the fallback.
        EXPECT_EQ(ColumnMaxLength(db, QString::fromUtf8(k.Table), QString::fromUtf8(k.Column), 77), k.Expected);
    }
    // An invalid connection gives the fallback too, and without a fourth argument that is 255.
    EXPECT_EQ(ColumnMaxLength(QSqlDatabase(), QStringLiteral("Con\"tacts"), QStringLiteral("Zip")), 255);
}

// Starts each test with an empty Bauteil table whose UUID column compares without regard to case,
// and with a writable connection to it. Insert and Uuids use plain SQL, so the state before and
// after a repair is seen independently of the helpers under test.
class UuidRepairTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Path = Dir.filePath(QStringLiteral("project.virelto"));
        testdb::CreateDatabase(Path, {
            QStringLiteral("CREATE TABLE Bauteil (LfdNr INTEGER PRIMARY KEY, GebaeudeNr INTEGER, "
                           "RaumNr INTEGER, UUID TEXT COLLATE NOCASE)"),
        });
        Connection = OpenJetDatabase(Path, false);
        ASSERT_TRUE(Connection);
    }

    // An invalid QVariant for uuid is bound as NULL, which is how the tests make a row with a
    // missing GUID.
    void Insert(int lfdNr, int building, int room, const QVariant& uuid)
    {
        QSqlQuery q(Connection->Database());
        q.prepare(QStringLiteral("INSERT INTO Bauteil VALUES (?, ?, ?, ?)"));
        q.addBindValue(lfdNr);
        q.addBindValue(building);
        q.addBindValue(room);
        q.addBindValue(uuid);
        ASSERT_TRUE(q.exec());
    }

    // Maps LfdNr to the stored GUID, with NULL as an empty string. Two such maps can be compared
    // to show that no row changed.
    QMap<int, QString> Uuids() const
    {
        QMap<int, QString> result;
        QSqlQuery q(Connection->Database());
        q.exec(QStringLiteral("SELECT LfdNr, UUID FROM Bauteil"));
        while (q.next())
            result.insert(q.value(0).toInt(), q.value(1).isNull() ? QString() : q.value(1).toString());
        return result;
    }

    // SQLite counts these changes per connection since it was opened, so two readings are
    // comparable only over the same Connection.
    int TotalChanges() const { return ScalarText(Connection->Database(), QStringLiteral("SELECT total_changes()")).toInt(); }

    // Dir is declared before Connection and therefore destroyed after it: the database is closed
    // before its folder is removed.
    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<TDbConnection> Connection;
};

const QString GuidA = QStringLiteral("{11111111-1111-1111-1111-111111111111}");
const QString GuidB = QStringLiteral("{22222222-2222-2222-2222-222222222222}");
const QString GuidC = QStringLiteral("{33333333-3333-3333-3333-333333333333}");

TEST_F(UuidRepairTest, CopiesGetNewGuidsAndOriginalsKeepTheirs)
{
    Insert(1, 1, 1, GuidA);
    Insert(2, 1, 1, GuidB);
    Insert(3, 1, 2, GuidA.toLower()); // copies of room 1 in room 2
    Insert(4, 1, 2, GuidB);
    Insert(5, 2, 9, GuidC);
    Insert(6, 2, 9, QVariant()); // outside the filter, but missing: filled too

    // Each inner list is one group of column values that must hold together, and a row belongs to
    // the filter if it matches one of the groups. Here that selects rows 1 to 4; rows 3 and 4
    // repeat the GUIDs of 1 and 2 and get new ones.
    RepairDuplicateUUIDs(Connection->Database(), QStringLiteral("Bauteil"),
                         {{{QStringLiteral("GebaeudeNr"), 1}, {QStringLiteral("RaumNr"), 1}},
                          {{QStringLiteral("GebaeudeNr"), 1}, {QStringLiteral("RaumNr"), 2}}});
    const QMap<int, QString> after = Uuids();
    EXPECT_EQ(after[1], GuidA);
    EXPECT_EQ(after[2], GuidB);
    EXPECT_EQ(after[5], GuidC);
    QSet<QString> all;
    for (int lfdNr : {3, 4, 6}) {
        const auto parsed = TGuid::Parse(after[lfdNr]);
        ASSERT_TRUE(parsed) << lfdNr;
        EXPECT_EQ(parsed->ToString(), after[lfdNr]); // stored upper case in braces
    }
    for (const QString& g : after)
        all.insert(g.toUpper());
    // Six rows and six different values: the new GUIDs collide neither with each other nor with
    // the kept ones.
    EXPECT_EQ(all.size(), 6);
}

TEST_F(UuidRepairTest, DuplicatesOutsideTheFilterStayAndDistinctRowsOnlyGetFilled)
{
    Insert(1, 1, 1, GuidA);
    Insert(2, 1, 1, QVariant());
    Insert(3, 3, 3, GuidA); // same GUID, but not among the filtered rows
    Insert(4, 3, 3, QVariant());

    // Only rows 1 and 2 match. Row 3 shares its GUID with row 1 but is not among them, so it is no
    // duplicate here, while the missing GUID of row 4 is filled although it lies outside the
    // filter.
    RepairDuplicateUUIDs(Connection->Database(), QStringLiteral("Bauteil"),
                         {{{QStringLiteral("RaumNr"), 1}}});
    const QMap<int, QString> after = Uuids();
    EXPECT_EQ(after[1], GuidA);
    EXPECT_EQ(after[3], GuidA);
    EXPECT_TRUE(TGuid::Parse(after[2]));
    EXPECT_TRUE(TGuid::Parse(after[4]));
}

TEST_F(UuidRepairTest, FilterValuesAreBoundAndUnknownColumnsRefused)
{
    Insert(1, 1, 1, GuidA);
    Insert(2, 1, 1, GuidA);
    const QMap<int, QString> before = Uuids();
    EXPECT_THROW(RepairDuplicateUUIDs(Connection->Database(), QStringLiteral("Bauteil"),
                                      {{{QStringLiteral("RaumNr = 1 OR 1"), 1}}}),
                 EDatabaseError);
    EXPECT_THROW(FillMissingUUIDs(Connection->Database(), QStringLiteral("Bauteil; DELETE FROM Bauteil")),
                 EDatabaseError);
    // Both refused calls must leave the table as it was, so the check of the names has to come
    // before the first change.
    EXPECT_EQ(Uuids(), before);

    // A crafted value is only a value: it matches no row and changes nothing.
    RepairDuplicateUUIDs(Connection->Database(), QStringLiteral("Bauteil"),
                         {{{QStringLiteral("RaumNr"), QStringLiteral("1 OR 1=1")}}});
    EXPECT_EQ(Uuids(), before);
}

TEST_F(UuidRepairTest, NoMissingGuidRunsNoUpdate)
{
    Insert(1, 1, 1, GuidA);
    Insert(2, 1, 1, GuidB);
    // The inserts above have already been counted, so the starting value is read here and
    // compared, not assumed to be 0.
    const int changes = TotalChanges();
    FillMissingUUIDs(Connection->Database(), QStringLiteral("Bauteil"));
    RepairDuplicateUUIDs(Connection->Database(), QStringLiteral("Bauteil"));
    EXPECT_EQ(TotalChanges(), changes);
}

TEST_F(UuidRepairTest, StatementFailuresRaise)
{
    QSqlQuery q(Connection->Database());
    // A table that exists but has no UUID column passes the check of the table name, so the error
    // must come from a later step.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Ohne (LfdNr INTEGER PRIMARY KEY)")));
    EXPECT_THROW(FillMissingUUIDs(Connection->Database(), QStringLiteral("Ohne")), EDatabaseError);
}

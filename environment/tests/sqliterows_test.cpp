// Rows read through SQLite's own interface: the same values as through a QSqlQuery, and the errors.

#include "ADOHelper.h"
#include "SqliteRows.h"
#include "WriteTransaction.h"
#include "tempdb.h"

#include <QDateTime>

#include <bit>
#include <limits>
#include <optional>

using environment::TSqliteRows;
using environment::TSqliteStatement;

namespace {

// Each case runs on SQLite's own interface and on Qt's (where the driver's SQLite would not be the
// program's): both read and write alike.
class SqliteRowsTest : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override { environment::ForcePlainQtSqlite(false); }
    void SetUp() override
    {
        environment::ForcePlainQtSqlite(GetParam());
        const QString path = Dir.filePath(QStringLiteral("rows.db"));
        testdb::CreateDatabase(path, {
            "CREATE TABLE t (n INTEGER, f DOUBLE, s TEXT, b BLOB, d VARCHAR(10))",
            "INSERT INTO t VALUES (42, 2.5, 'Heizkörper ∑ 😀', x'00ff10', 'x')",
            "INSERT INTO t VALUES (-9223372036854775808, -0.0, '', x'', NULL)",
            "INSERT INTO t VALUES (NULL, NULL, NULL, NULL, 7)",
            "INSERT INTO t VALUES ('12', '1e3', 3.25, 5, '  ')",
            // damaged UTF-8 and a text with a zero inside
            "INSERT INTO t VALUES (1, 1, CAST(x'41ff42c3' AS TEXT), NULL, 'a' || char(0) || 'b')",
        });
        Connection = environment::OpenJetDatabase(path, false);
        ASSERT_TRUE(Connection);
    }

    QTemporaryDir Dir;
    std::unique_ptr<environment::TDbConnection> Connection;
};

TEST_P(SqliteRowsTest, EveryColumnReadsAsQtsOwnQueryReadsIt)
{
    const QString sql = QStringLiteral("select n, f, s, b, d, n + 1, s || 'a' from t order by rowid");
    QSqlQuery query(Connection->Database());
    query.setForwardOnly(true);
    ASSERT_TRUE(query.exec(sql));
    TSqliteRows rows(Connection->Database(), sql);
    ASSERT_EQ(rows.ColumnCount(), 7);
    int count = 0;
    while (rows.Next()) {
        ASSERT_TRUE(query.next());
        ++count;
        for (int c = 0; c < 7; ++c) {
            const QVariant mine = rows.Value(c);
            const QVariant qts = query.value(c);
            SCOPED_TRACE(testing::Message() << "row " << count << " column " << c);
            EXPECT_EQ(mine.metaType(), qts.metaType());
            EXPECT_EQ(mine.isNull(), qts.isNull());
            EXPECT_EQ(mine, qts);
        }
    }
    EXPECT_FALSE(query.next());
    EXPECT_EQ(count, 5);
}

TEST_P(SqliteRowsTest, ValuesAreTheStoredOnes)
{
    TSqliteRows rows(Connection->Database(), QStringLiteral("select n, f, s, b, d from t order by rowid"));
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Value(0), QVariant(qlonglong(42)));
    EXPECT_EQ(rows.Value(1), QVariant(2.5));
    EXPECT_EQ(rows.Value(2).toString(), QString::fromUtf8("Heizkörper ∑ 😀"));
    EXPECT_EQ(rows.Value(3).toByteArray(), QByteArray("\x00\xff\x10", 3));
    EXPECT_FALSE(rows.Value(5).isValid()); // no such column
    EXPECT_FALSE(rows.Value(-1).isValid());
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Value(0).toLongLong(), std::numeric_limits<qlonglong>::min());
    EXPECT_TRUE(rows.Value(4).isNull());
    EXPECT_EQ(rows.Value(4).metaType(), QMetaType::fromType<QString>());
    ASSERT_TRUE(rows.Next());
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Value(0), QVariant(qlonglong(12))); // the column's integer affinity stored '12' as 12
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Value(4).toString(), QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    EXPECT_FALSE(rows.Next());
}

TEST_P(SqliteRowsTest, FailuresRaiseWithTheStatement)
{
    const QString missing = QStringLiteral("select x from nowhere");
    try {
        TSqliteRows rows(Connection->Database(), missing);
        FAIL() << "no error";
    } catch (const environment::EDatabaseError& e) {
        EXPECT_EQ(e.Statement(), missing);
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("no such table")), -1) << e.what();
    }
    // a row that fails while it is read: the error ends the read instead of looking like its end
    const QString failing = QStringLiteral("select n, abs(n) from t order by rowid");
    TSqliteRows rows(Connection->Database(), failing);
    ASSERT_TRUE(rows.Next());
    EXPECT_THROW(rows.Next(), environment::EDatabaseError); // abs of the smallest integer overflows
    EXPECT_THROW(TSqliteRows(QSqlDatabase(), QStringLiteral("select 1")), environment::EDatabaseError);
}

// Every kind of value is stored as Qt's driver stores it: the same storage class and the same bytes.
TEST_P(SqliteRowsTest, AStatementBindsEveryValueAsQtsOwnQueryBindsIt)
{
    QSqlDatabase db = Connection->Database();
    QSqlQuery create(db);
    ASSERT_TRUE(create.exec(QStringLiteral("CREATE TABLE v (k TEXT, x)")));
    const QDateTime when(QDate(2026, 12, 14), QTime(13, 5, 36, 250));
    const QVariant values[] = {
        QVariant(), QVariant(QMetaType::fromType<int>()), QVariant(QString()), QVariant(QStringLiteral("")),
        QVariant(7), QVariant(true), QVariant(2.5), QVariant(-0.0), QVariant(4000000000u),
        QVariant(qlonglong(-6000000000)), QVariant(qulonglong(18000000000000000000ull)), QVariant(2.5f),
        QVariant(when), QVariant(when.time()), QVariant(when.date()), QVariant(QByteArray("\x00\xff", 2)),
        QVariant(QByteArray()), QVariant(QString::fromUtf8("Heizkörper ∑ 😀")), QVariant(QChar(u'ß')),
    };
    const QString insert = QStringLiteral("INSERT INTO v (k, x) VALUES (:k, :x)");
    int n = 0;
    for (const QVariant& value : values) {
        const QString key = QString::number(n++);
        QSqlQuery qts(db);
        ASSERT_TRUE(qts.prepare(insert));
        qts.bindValue(QStringLiteral(":k"), QStringLiteral("qt") + key);
        qts.bindValue(QStringLiteral(":x"), value);
        ASSERT_TRUE(qts.exec()) << n;
        QSqlQuery prepared(db);
        ASSERT_TRUE(prepared.prepare(insert));
        TSqliteStatement mine(prepared);
        mine.BindAt(mine.ParameterIndex("k"), QStringLiteral("mine") + key);
        mine.BindAt(mine.ParameterIndex("x"), value);
        EXPECT_EQ(mine.ParameterIndex("nothere"), 0);
        mine.BindAt(mine.ParameterIndex("nothere"), 1); // binds nothing, as with QSqlQuery
        mine.ExecWrite(db);
    }
    QSqlQuery compare(db);
    ASSERT_TRUE(compare.exec(QStringLiteral(
        "SELECT a.k, typeof(a.x), quote(a.x), typeof(b.x), quote(b.x) FROM v a JOIN v b "
        "ON b.k = 'mine' || substr(a.k, 3) WHERE a.k LIKE 'qt%' ORDER BY a.rowid")));
    int rows = 0;
    while (compare.next()) {
        ++rows;
        SCOPED_TRACE(compare.value(0).toString().toStdString());
        EXPECT_EQ(compare.value(3).toString(), compare.value(1).toString());
        EXPECT_EQ(compare.value(4).toString(), compare.value(2).toString());
    }
    EXPECT_EQ(rows, int(std::size(values)));
}

// Texts at the edges of plain ASCII, bound in turn on one statement (short ones, long ones, more
// than it keeps in place), in a file of each encoding: stored as the same bytes as through Qt's
// driver, which hands SQLite every text in UTF-16.
TEST(SqliteStatementTexts, TextsAreStoredAsQtsOwnQueryStoresThemInEveryEncodingOfTheFile)
{
    const QString ascii300 = QString(300, QLatin1Char('g'));
    const QString texts[] = {
        QStringLiteral(""), QStringLiteral("{0B8E3C4A-1F2D-4E5B-9A6C-7D8E9F0A1B2C}"), QStringLiteral("a\x01b\x7f"),
        ascii300, ascii300 + QLatin1Char('h'), ascii300.left(299) + QChar(0xE9), ascii300 + ascii300,
        QStringLiteral("x") + QChar(0) + QStringLiteral("y"), QString::fromUtf8("Heizk\xc3\xb6rper"),
        QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), QChar(0xFEFF) + QStringLiteral("abc"),
        QString::fromUtf8("Flur \xf0\x9f\x98\x80"), QString(2000, QLatin1Char('k')), QStringLiteral("Bad"),
        QStringLiteral("{0B8E3C4A-1F2D-4E5B-9A6C-7D8E9F0A1B2D}"),
    };
    for (const char* encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        SCOPED_TRACE(encoding);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texts.db"));
        testdb::CreateDatabase(path, {QStringLiteral("PRAGMA encoding = '%1'").arg(QLatin1String(encoding)),
                                      QStringLiteral("CREATE TABLE v (k INTEGER, x, y)")});
        auto connection = environment::OpenJetDatabase(path, false);
        ASSERT_TRUE(connection);
        QSqlDatabase db = connection->Database();
        QSqlQuery pragma(db);
        ASSERT_TRUE(pragma.exec(QStringLiteral("PRAGMA encoding")) && pragma.next());
        ASSERT_EQ(pragma.value(0).toString(), QLatin1String(encoding));
        pragma.finish();
        const QString insert = QStringLiteral("INSERT INTO v (k, x, y) VALUES (:k, :x, :y)");
        QSqlQuery prepared(db);
        ASSERT_TRUE(prepared.prepare(insert));
        TSqliteStatement mine(prepared);
        for (int i = 0; i < int(std::size(texts)); ++i) {
            const QString& second = texts[(i + 1) % std::size(texts)];
            QSqlQuery qts(db);
            ASSERT_TRUE(qts.prepare(insert));
            qts.bindValue(QStringLiteral(":k"), 2 * i);
            qts.bindValue(QStringLiteral(":x"), texts[i]);
            qts.bindValue(QStringLiteral(":y"), second);
            ASSERT_TRUE(qts.exec()) << i;
            mine.BindAt(mine.ParameterIndex("k"), 2 * i + 1);
            mine.BindAt(mine.ParameterIndex("x"), texts[i]);
            mine.BindAt(mine.ParameterIndex("y"), second);
            mine.ExecWrite(db);
        }
        // Each pair of rows: Qt's (even k) and this statement's (the odd k after it).
        const QString pairs = QStringLiteral("FROM v a JOIN v b ON b.k = a.k + 1 WHERE a.k % 2 = 0");
        const QString stored = QStringLiteral("typeof(%1.x) || hex(%1.x) || '/' || typeof(%1.y) || hex(%1.y)");
        QStringList differing;
        for (const QStringList& row : testdb::ReadRows(path, QStringLiteral("SELECT a.k / 2 %1 AND %2 IS NOT %3")
                                                                 .arg(pairs, stored.arg(QLatin1Char('a')), stored.arg(QLatin1Char('b')))))
            differing << row.at(0);
        EXPECT_EQ(differing, QStringList{}); // numbers of the texts stored otherwise
        EXPECT_EQ(testdb::ReadRows(path, QStringLiteral("SELECT count(*) %1").arg(pairs)),
                  QList<QStringList>{{QString::number(std::size(texts))}});
    }
}

// A statement run directly reads the rows of its text and joins the connection's write transaction:
// its failure ends the write, and after it nothing more is written.
TEST_P(SqliteRowsTest, AStatementReadsItsRowsAndFollowsTheWriteTransaction)
{
    QSqlDatabase db = Connection->Database();
    {
        QSqlQuery prepared(db);
        ASSERT_TRUE(prepared.prepare(QStringLiteral("select n, s from t where d = :d")));
        TSqliteStatement statement(prepared);
        statement.BindAt(statement.ParameterIndex("d"), 7);
        ASSERT_TRUE(statement.Next());
        EXPECT_TRUE(statement.Value(0).isNull());
        EXPECT_FALSE(statement.Value(2).isValid());
        EXPECT_FALSE(statement.Next());
    }
    QSqlQuery unique(db);
    ASSERT_TRUE(unique.exec(QStringLiteral("CREATE UNIQUE INDEX tn ON t (n)")));
    {
        environment::TWriteTransaction transaction(db);
        ASSERT_TRUE(transaction.Started());
        QSqlQuery prepared(db);
        ASSERT_TRUE(prepared.prepare(QStringLiteral("insert into t (n) values (:n)")));
        TSqliteStatement insert(prepared);
        insert.BindAt(insert.ParameterIndex("n"), 100);
        insert.ExecWrite(db);
        insert.BindAt(insert.ParameterIndex("n"), 42); // taken: the write fails
        EXPECT_THROW(insert.ExecWrite(db), environment::EDatabaseError);
        EXPECT_TRUE(transaction.Failed());
        insert.BindAt(insert.ParameterIndex("n"), 101);
        EXPECT_THROW(insert.ExecWrite(db), environment::EWriteSkipped);
        EXPECT_FALSE(transaction.Finish());
    }
    QSqlQuery count(db);
    ASSERT_TRUE(count.exec(QStringLiteral("select count(*) from t where n in (100, 101)")) && count.next());
    EXPECT_EQ(count.value(0).toInt(), 0); // rolled back as a whole

    QSqlQuery unprepared(db);
    EXPECT_THROW(TSqliteStatement{unprepared}, environment::EDatabaseError);
}

// The typed reads answer what the safe conversions make of the value: numbers and Null taken as
// SQLite holds them, texts and blobs the general way.
TEST_P(SqliteRowsTest, TypedReadsAnswerAsTheSafeConversionsOfTheValue)
{
    TSqliteRows literal(Connection->Database(),
                        QStringLiteral("select 42, 3.5, -3.5, 2147483648, -2147483648, 1e300, NULL, 'true', ' 17 ', "
                                       "'2.25', 'x', -0.0, 0"));
    ASSERT_TRUE(literal.Next());
    struct TCase
    {
        int Column;
        int Int;
        double Float;
        bool Bool;
        const char* Text; // nullptr: a null text
    };
    const TCase cases[] = {
        {0, 42, 42.0, true, "42"},
        {1, 4, 3.5, true, "3.5"},
        {2, -4, -3.5, true, "-3.5"},
        {3, 0, 2147483648.0, true, "2147483648"},    // beyond int: 0, as SafeVarToInt
        {4, -2147483647 - 1, -2147483648.0, true, "-2147483648"},
        {5, 0, 1e300, true, "1e+300"},
        {6, 0, 0.0, false, nullptr},
        {7, 0, 0.0, true, "true"},
        {8, 17, 17.0, true, " 17 "},
        {9, 0, 2.25, true, "2.25"},                  // a text reads as a whole number only when it is one
        {10, 0, 0.0, false, "x"},
        {11, 0, 0.0, false, "0"},
        {12, 0, 0.0, false, "0"},
        {13, 0, 0.0, false, ""},                     // no such column
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.Column);
        EXPECT_EQ(literal.IntAt(c.Column), c.Int);
        EXPECT_EQ(literal.FloatAt(c.Column), c.Float);
        EXPECT_EQ(literal.BoolAt(c.Column), c.Bool);
        if (c.Text)
            EXPECT_EQ(literal.TextAt(c.Column), QString::fromUtf8(c.Text));
        else
            EXPECT_TRUE(literal.TextAt(c.Column).isNull());
    }

    // Every stored kind, texts with damaged bytes and blobs among them: the same answers as through
    // the value a query gives.
    TSqliteRows rows(Connection->Database(), QStringLiteral("select n, f, s, b, d from t order by rowid"));
    int count = 0;
    while (rows.Next()) {
        ++count;
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << count << " column " << c);
            const QVariant value = rows.Value(c);
            EXPECT_EQ(rows.IntAt(c), environment::SafeVarToInt(value));
            EXPECT_EQ(std::bit_cast<quint64>(rows.FloatAt(c)), std::bit_cast<quint64>(environment::SafeVarToFloat(value)));
            EXPECT_EQ(rows.BoolAt(c), environment::SafeVarToBool(value));
            EXPECT_EQ(rows.TextAt(c), value.toString());
            EXPECT_EQ(rows.TextAt(c).isNull(), value.toString().isNull());
        }
    }
    EXPECT_EQ(count, 5);
}

// Numbers beyond the double range are stored as infinities; the typed reads give what the safe
// conversions give them, the float read 0.
TEST_P(SqliteRowsTest, InfiniteNumbersReadAsTheSafeConversionsGiveThem)
{
    TSqliteRows rows(Connection->Database(), QStringLiteral("select 9e999, -9e999, 1e-320"));
    ASSERT_TRUE(rows.Next());
    const double expected[] = {0.0, 0.0, 1e-320};
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(testing::Message() << "column " << c);
        const QVariant value = rows.Value(c);
        EXPECT_EQ(std::bit_cast<quint64>(rows.FloatAt(c)), std::bit_cast<quint64>(expected[c]));
        EXPECT_EQ(std::bit_cast<quint64>(rows.FloatAt(c)), std::bit_cast<quint64>(environment::SafeVarToFloat(value)));
        EXPECT_EQ(rows.IntAt(c), environment::SafeVarToInt(value));
        EXPECT_EQ(rows.BoolAt(c), environment::SafeVarToBool(value));
    }
}

// The join numbers of the project open: whole numbers and Null are taken, anything else is refused.
TEST_P(SqliteRowsTest, WholeNumbersOrNullAreTakenAndOtherKindsRefused)
{
    TSqliteRows rows(Connection->Database(), QStringLiteral("select -9223372036854775808, NULL, 2.0, '5', x'05', 7"));
    ASSERT_TRUE(rows.Next());
    std::optional<qint64> value = 99;
    ASSERT_TRUE(rows.WholeNumberOrNull(0, value));
    EXPECT_EQ(value, std::numeric_limits<qint64>::min());
    ASSERT_TRUE(rows.WholeNumberOrNull(1, value));
    EXPECT_FALSE(value.has_value());
    value = 99;
    for (int column : {2, 3, 4, 6, -1}) {
        EXPECT_FALSE(rows.WholeNumberOrNull(column, value)) << column;
        EXPECT_EQ(value, 99) << column; // left as it was
    }
}

// A statement with a parameter runs again for each value bound.
TEST_P(SqliteRowsTest, RerunReadsTheRowsOfEachValue)
{
    TSqliteRows rows(Connection->Database(), QStringLiteral("select n from t where rowid = ?1"));
    for (const auto& [rowId, n] : {std::pair<qint64, qlonglong>{5, 1}, {1, 42}, {4, 12}}) {
        rows.Rerun(1, rowId);
        ASSERT_TRUE(rows.Next()) << rowId;
        EXPECT_EQ(rows.Value(0), QVariant(n));
        EXPECT_FALSE(rows.Next());
    }
    rows.Rerun(1, 77);
    EXPECT_FALSE(rows.Next()); // no such row
    EXPECT_THROW(rows.Rerun(2, 1), environment::EDatabaseError); // no such parameter
}

INSTANTIATE_TEST_SUITE_P(Paths, SqliteRowsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "QtPlain" : "Direct"; });

// The driver of this build runs the program's own SQLite: the direct path is taken, unless forced off.
TEST(SqliteDirectUse, TakenWhereTheDriversSqliteIsTheProgramsAndNotWhenForcedOff)
{
    QTemporaryDir dir;
    testdb::CreateDatabase(dir.filePath(QStringLiteral("d.db")), {"CREATE TABLE t (n INTEGER)"});
    auto connection = environment::OpenJetDatabase(dir.filePath(QStringLiteral("d.db")), false);
    ASSERT_TRUE(connection);
    EXPECT_TRUE(environment::SqliteDirectUse(connection->Database()));
    EXPECT_NE(environment::SqliteHandle(connection->Database()), nullptr);
    environment::ForcePlainQtSqlite(true);
    EXPECT_FALSE(environment::SqliteDirectUse(connection->Database()));
    EXPECT_EQ(environment::SqliteHandle(connection->Database()), nullptr);
    // The connection's own settings still go through the driver's library.
    EXPECT_NE(environment::DriverSqlite(connection->Database()).GetAutocommit, nullptr);
    EXPECT_FALSE(environment::TransactionActive(connection->Database()));
    environment::ForcePlainQtSqlite(false);
}

} // namespace

// Rows read through SQLite's own interface: the same values as through a QSqlQuery, and the errors.

#include "SqliteRows.h"
#include "tempdb.h"

using environment::TSqliteRows;

namespace {

class SqliteRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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

TEST_F(SqliteRowsTest, EveryColumnReadsAsQtsOwnQueryReadsIt)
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

TEST_F(SqliteRowsTest, ValuesAreTheStoredOnes)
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

TEST_F(SqliteRowsTest, FailuresRaiseWithTheStatement)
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

} // namespace

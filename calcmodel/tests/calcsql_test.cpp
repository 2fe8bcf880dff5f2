// The row statements built from one column list: the insert and the update write the same columns,
// a null value of a kept column leaves the stored value, and a failure names parameters, not values.

#include "CalcSql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using calc::InsertRow;
using calc::TSqlColumns;
using calc::UpdateRow;

namespace {

class CalcRowSql : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Temp.isValid());
        Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rowsql"));
        Db.setDatabaseName(Temp.filePath(QStringLiteral("rows.db")));
        ASSERT_TRUE(Db.open());
        QSqlQuery q(Db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table Rows (UUID text, Nr integer, Txt text, Amount real)")));
    }

    void TearDown() override
    {
        Db.close();
        Db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("rowsql"));
    }

    QVariantList Row(const QString& uuid)
    {
        QSqlQuery q(Db);
        q.prepare(QStringLiteral("select Nr, Txt, Amount from Rows where UUID = ?"));
        q.addBindValue(uuid);
        q.exec();
        if (!q.next())
            return {};
        return {q.value(0), q.value(1), q.value(2)};
    }

    QTemporaryDir Temp;
    QSqlDatabase Db;
};

TEST_F(CalcRowSql, InsertAndUpdateWriteTheSameColumnsByKey)
{
    InsertRow(Db, "Rows", {{"Nr", 7}, {"Txt", QStringLiteral("it's")}, {"Amount", 0.12345}}, {"UUID", QStringLiteral("{A}")});
    InsertRow(Db, "Rows", {{"Nr", 8}, {"Txt", QStringLiteral("other")}, {"Amount", 1.0}}, {"UUID", QStringLiteral("{B}")});
    EXPECT_EQ(Row(QStringLiteral("{A}")), (QVariantList{7, QStringLiteral("it's"), 0.12345}));

    UpdateRow(Db, "Rows", {{"Nr", 9}, {"Txt", QStringLiteral("changed")}, {"Amount", 0.123}}, {"UUID", QStringLiteral("{A}")});
    EXPECT_EQ(Row(QStringLiteral("{A}")), (QVariantList{9, QStringLiteral("changed"), 0.123}));
    // Only the keyed row changes.
    EXPECT_EQ(Row(QStringLiteral("{B}")), (QVariantList{8, QStringLiteral("other"), 1.0}));
}

TEST_F(CalcRowSql, KeptColumnsStayWhenTheirValueIsNull)
{
    InsertRow(Db, "Rows", {{"Nr", 7}, {"Txt", QStringLiteral("a")}, {"Amount", 2.5}}, {"UUID", QStringLiteral("{A}")});
    const TSqlColumns columns{{"Nr", QVariant(), true}, {"Txt", QVariant()}, {"Amount", 3.5, true}};
    UpdateRow(Db, "Rows", columns, {"UUID", QStringLiteral("{A}")});
    const QVariantList row = Row(QStringLiteral("{A}"));
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0], 7);              // kept
    EXPECT_TRUE(row[1].isNull());      // a plain column takes the null
    EXPECT_EQ(row[2].toDouble(), 3.5); // a kept column with a value is written
}

TEST_F(CalcRowSql, FailureRaisesWithTheStatementButNoValues)
{
    try {
        UpdateRow(Db, "Missing", {{"Txt", QStringLiteral("secret value")}}, {"UUID", QStringLiteral("{A}")});
        FAIL() << "no error raised";
    } catch (const environment::EDatabaseError& e) {
        EXPECT_EQ(e.Statement(), QStringLiteral("update Missing set Txt = :Txt where UUID = :UUID"));
        EXPECT_FALSE(e.Statement().contains(QStringLiteral("secret")));
    }
    try {
        UpdateRow(Db, "Missing", {{"Txt", 1}}, {"UUID", QStringLiteral("{A}")}, calc::TSqlKeywords::Upper);
        FAIL() << "no error raised";
    } catch (const environment::EDatabaseError& e) {
        EXPECT_EQ(e.Statement(), QStringLiteral("UPDATE Missing SET Txt = :Txt WHERE UUID = :UUID"));
    }
    try {
        InsertRow(Db, "Rows", {{"NoSuchColumn", 1}}, {"UUID", QStringLiteral("{A}")});
        FAIL() << "no error raised";
    } catch (const environment::EDatabaseError& e) {
        EXPECT_EQ(e.Statement(), QStringLiteral("insert into Rows (NoSuchColumn, UUID) values (:NoSuchColumn, :UUID)"));
    }
}

} // namespace

// The row statements built from one column list: the insert and the update write the same columns,
// a null value of a kept column leaves the stored value, a statement made once for a shape of row
// runs on whichever file its connection has open, and a failure names parameters, not values.

#include "CalcSql.h"
#include "WriteTransaction.h"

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

TEST_F(CalcRowSql, AnUpdateWritesOnlyWhenAValueDiffersFromTheRow)
{
    InsertRow(Db, "Rows", {{"Nr", 7}, {"Txt", QStringLiteral("a")}, {"Amount", 2.5}}, {"UUID", QStringLiteral("{A}")});
    auto totalChanges = [this] {
        QSqlQuery q(Db);
        return q.exec(QStringLiteral("select total_changes()")) && q.next() ? q.value(0).toInt() : -1;
    };
    const struct {
        const char* What;
        TSqlColumns Columns;
        bool Written;
        QVariantList After;
    } cases[] = {
        {"the same values", {{"Nr", 7}, {"Txt", QStringLiteral("a")}, {"Amount", 2.5}}, false, {7, QStringLiteral("a"), 2.5}},
        {"the same numbers in other types", {{"Nr", qlonglong(7)}, {"Amount", 2.5f}}, false, {7, QStringLiteral("a"), 2.5}},
        {"a kept column without a value", {{"Nr", QVariant(), true}, {"Txt", QStringLiteral("a")}}, false,
         {7, QStringLiteral("a"), 2.5}},
        {"a number a little off", {{"Amount", 2.5000000001}}, true, {7, QStringLiteral("a"), 2.5000000001}},
        {"a text in other case", {{"Txt", QStringLiteral("A")}}, true, {7, QStringLiteral("A"), 2.5000000001}},
        {"a null for a value", {{"Txt", QVariant()}}, true, {7, QVariant(), 2.5000000001}},
        {"a null again", {{"Txt", QVariant()}}, false, {7, QVariant(), 2.5000000001}},
        {"a text for the null", {{"Txt", QStringLiteral("")}}, true, {7, QStringLiteral(""), 2.5000000001}},
        {"a text of digits for a number", {{"Nr", QStringLiteral("7")}}, true, {7, QStringLiteral(""), 2.5000000001}},
        {"a null text for the empty text", {{"Txt", QString()}}, false, {7, QStringLiteral(""), 2.5000000001}},
        {"a float of the stored number", {{"Amount", 2.5f}, {"Nr", 7}}, true, {7, QStringLiteral(""), 2.5}},
        {"the same float again", {{"Amount", 2.5f}}, false, {7, QStringLiteral(""), 2.5}},
        // A text column keeps a number as its text; the text is no number when compared again.
        {"a number for a text", {{"Txt", 5}}, true, {7, QStringLiteral("5"), 2.5}},
        {"the same number for that text", {{"Txt", 5}}, true, {7, QStringLiteral("5"), 2.5}},
        {"the text itself", {{"Txt", QStringLiteral("5")}}, false, {7, QStringLiteral("5"), 2.5}},
    };
    for (const auto& c : cases) {
        const int before = totalChanges();
        UpdateRow(Db, "Rows", c.Columns, {"UUID", QStringLiteral("{A}")});
        EXPECT_EQ(totalChanges() - before, c.Written ? 1 : 0) << c.What;
        const QVariantList row = Row(QStringLiteral("{A}"));
        ASSERT_EQ(row.size(), 3) << c.What;
        EXPECT_EQ(row[0].toInt(), c.After[0].toInt()) << c.What;
        EXPECT_EQ(row[1].isNull(), c.After[1].isNull()) << c.What;
        EXPECT_EQ(row[1].toString(), c.After[1].toString()) << c.What;
        EXPECT_EQ(row[2].toDouble(), c.After[2].toDouble()) << c.What;
    }

    // The row is compared, not remembered: a value changed by another statement is written again.
    QSqlQuery q(Db);
    ASSERT_TRUE(q.exec(QStringLiteral("update Rows set Amount = 9 where UUID = '{A}'")));
    const int before = totalChanges();
    UpdateRow(Db, "Rows", {{"Amount", 2.5}}, {"UUID", QStringLiteral("{A}")});
    EXPECT_EQ(totalChanges() - before, 1);
    EXPECT_EQ(Row(QStringLiteral("{A}")).value(2).toDouble(), 2.5);
}

// After a failed multi-row write, a row that holds its values already is no write to skip; a row
// that needs one reports the skip and is left as it is.
TEST_F(CalcRowSql, AfterAFailedWriteOnlyARowThatNeedsWritingReportsTheSkip)
{
    InsertRow(Db, "Rows", {{"Nr", 7}, {"Txt", QStringLiteral("a")}, {"Amount", 2.5}}, {"UUID", QStringLiteral("{A}")});
    environment::TWriteTransaction transaction(Db);
    ASSERT_TRUE(transaction.Started());
    transaction.Fail(QStringLiteral("an earlier statement failed"));
    EXPECT_NO_THROW(UpdateRow(Db, "Rows", {{"Nr", 7}, {"Txt", QStringLiteral("a")}}, {"UUID", QStringLiteral("{A}")}));
    EXPECT_THROW(UpdateRow(Db, "Rows", {{"Nr", 8}}, {"UUID", QStringLiteral("{A}")}), environment::EWriteSkipped);
    EXPECT_FALSE(transaction.Finish());
    EXPECT_EQ(Row(QStringLiteral("{A}")).value(0).toInt(), 7);
}

// The write-back of two projects open at once, or of a project closed and opened again on another
// file, goes to the file of the connection it is given, with the statement made for the first row.
TEST_F(CalcRowSql, ARowStatementWritesTheFileItsConnectionHasOpenNow)
{
    const QStringList schema{QStringLiteral("create table Rows (UUID text, Nr integer, Txt text, Amount real)"),
                             QStringLiteral("insert into Rows values ('{A}', 0, 'x', 0)")};
    auto makeFile = [&](const QString& fileName) {
        const QString path = Temp.filePath(fileName);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rowsql_make"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        for (const QString& sql : schema)
            EXPECT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("rowsql_make"));
        return path;
    };
    auto nr = [](const QSqlDatabase& db) {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("select Nr from Rows where UUID = '{A}'")) && q.next() ? q.value(0).toInt() : -1;
    };
    auto update = [](const QSqlDatabase& db, int value) {
        UpdateRow(db, "Rows", {{"Nr", value}, {"Txt", QStringLiteral("x")}}, {"UUID", QStringLiteral("{A}")});
    };
    const QString first = Db.databaseName();
    const QString second = makeFile(QStringLiteral("second.db"));
    ASSERT_TRUE(QSqlQuery(Db).exec(schema.at(1)));

    update(Db, 1);
    Db.close();
    Db.setDatabaseName(second);
    ASSERT_TRUE(Db.open());
    update(Db, 2);
    EXPECT_EQ(nr(Db), 2);

    // A second connection open beside it, written in turn.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rowsql_other"));
    other.setDatabaseName(first);
    ASSERT_TRUE(other.open());
    EXPECT_EQ(nr(other), 1);
    for (int value : {3, 4, 5}) {
        update(other, value);
        update(Db, value * 10);
    }
    EXPECT_EQ(nr(other), 5);
    EXPECT_EQ(nr(Db), 50);
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("rowsql_other"));

    // The same name again, on a file without the table: the failure names the statement as ever.
    Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("rowsql"));
    Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rowsql"));
    Db.setDatabaseName(Temp.filePath(QStringLiteral("empty.db")));
    ASSERT_TRUE(Db.open());
    try {
        update(Db, 6);
        FAIL() << "no error raised";
    } catch (const environment::EDatabaseError& e) {
        EXPECT_EQ(e.Statement(), QStringLiteral("update Rows set Nr = :Nr, Txt = :Txt where UUID = :UUID"));
    }
    Db.close();
    Db.setDatabaseName(first);
    ASSERT_TRUE(Db.open());
    update(Db, 7);
    EXPECT_EQ(nr(Db), 7);
}

TEST_F(CalcRowSql, ALiteralStatementBindsEachValueByItsNameOnEveryRunAndConnection)
{
    // One literal text, run with its names in either order, with a name left out, and on a second
    // connection between runs on the first: each value goes where its name stands, on that file.
    InsertRow(Db, "Rows", {{"Nr", 1}, {"Txt", QStringLiteral("a")}, {"Amount", 0.0}}, {"UUID", QStringLiteral("{A}")});
    InsertRow(Db, "Rows", {{"Nr", 2}, {"Txt", QStringLiteral("b")}, {"Amount", 0.0}}, {"UUID", QStringLiteral("{B}")});
    const auto setAmount = [](const QSqlDatabase& db, std::initializer_list<calc::TSqlParam> params) {
        calc::ExecSql(db, QStringLiteral("update Rows set Amount = :Amount where Nr = :Nr"), params);
    };
    const auto amount = [](const QSqlDatabase& db, int nr) {
        return calc::ScalarSql(db, QStringLiteral("select Amount from Rows where Nr = :Nr"), {{"Nr", nr}});
    };
    setAmount(Db, {{"Amount", 1.5}, {"Nr", 1}});
    setAmount(Db, {{"Nr", 2}, {"Amount", 2.5}});
    EXPECT_EQ(amount(Db, 1), QVariant(1.5));
    EXPECT_EQ(amount(Db, 2), QVariant(2.5));
    setAmount(Db, {{"Nr", 1}}); // an unbound placeholder is null, as with QSqlQuery
    EXPECT_TRUE(amount(Db, 1).isNull());

    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rowsql_literal"));
    other.setDatabaseName(Temp.filePath(QStringLiteral("literal.db")));
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("create table Rows (UUID text, Nr integer, Txt text, Amount real)")));
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("insert into Rows values ('{C}', 2, 'c', 0)")));
    for (double value : {3.5, 4.5}) {
        setAmount(other, {{"Amount", value}, {"Nr", 2}});
        setAmount(Db, {{"Amount", value * 10}, {"Nr", 2}});
    }
    EXPECT_EQ(amount(other, 2), QVariant(4.5));
    EXPECT_EQ(amount(Db, 2), QVariant(45.0));
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("rowsql_literal"));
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

// A run of deferred updates leaves each row as the same updates written one after another would,
// whether the caller keeps its column list or hands it over:
// the same column list again (a kept column without a value keeps what was noted before it), a
// list in another order, and a list with fewer columns.
TEST_F(CalcRowSql, DeferredUpdatesLeaveTheRowAsTheUpdatesOneAfterAnother)
{
    const QVariant none;
    struct Case
    {
        const char* Name;
        std::vector<TSqlColumns> Updates;
    };
    const std::vector<Case> cases{
        {"same list, kept without a value",
         {{{"Nr", 1, true}, {"Txt", QStringLiteral("a")}, {"Amount", 1.5, true}},
          {{"Nr", none, true}, {"Txt", QStringLiteral("b")}, {"Amount", 2.5, true}},
          {{"Nr", none, true}, {"Txt", QStringLiteral("c")}, {"Amount", none, true}}}},
        {"same list, kept value written later",
         {{{"Nr", none, true}, {"Txt", QStringLiteral("a")}, {"Amount", 1.5}},
          {{"Nr", 4, true}, {"Txt", none}, {"Amount", 2.5}}}},
        {"another order",
         {{{"Nr", 1}, {"Txt", QStringLiteral("a")}, {"Amount", 1.5, true}},
          {{"Amount", none, true}, {"Nr", 2}, {"Txt", QStringLiteral("b")}}}},
        {"fewer columns",
         {{{"Nr", 1}, {"Txt", QStringLiteral("a")}, {"Amount", 1.5}}, {{"Txt", QStringLiteral("b")}}, {{"Nr", 3}}}},
    };
    for (const Case& c : cases) {
        QSqlQuery(Db).exec(QStringLiteral("delete from Rows"));
        for (const char* uuid : {"{A}", "{B}"})
            InsertRow(Db, "Rows", {{"Nr", 7}, {"Txt", QStringLiteral("start")}, {"Amount", 0.5}},
                      {"UUID", QString::fromLatin1(uuid)});
        for (const TSqlColumns& columns : c.Updates)
            UpdateRow(Db, "Rows", columns, {"UUID", QStringLiteral("{A}")});
        {
            calc::TDeferredRowWrites deferred(Db);
            // Lists kept by the caller and lists handed over, by turns.
            for (size_t i = 0; i < c.Updates.size(); ++i)
                if (i % 2 == 0)
                    UpdateRow(Db, "Rows", c.Updates[i], {"UUID", QStringLiteral("{B}")});
                else
                    UpdateRow(Db, "Rows", TSqlColumns(c.Updates[i]), {"UUID", QStringLiteral("{B}")});
            EXPECT_EQ(Row(QStringLiteral("{B}")), (QVariantList{7, QStringLiteral("start"), 0.5})) << c.Name;
            deferred.Flush();
        }
        EXPECT_EQ(Row(QStringLiteral("{B}")), Row(QStringLiteral("{A}"))) << c.Name;
    }
}

// The row cursor under the element data module: filter and order as typed values, positioning,
// edit and post of the current row, and the events around them.

#include "SqlDataSet.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using calc::TSqlDataSet;

namespace {

class CalcSqlDataSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Temp.isValid());
        Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dataset"));
        Db.setDatabaseName(Temp.filePath(QStringLiteral("rows.db")));
        ASSERT_TRUE(Db.open());
        QSqlQuery q(Db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table Rows (LfdNr integer primary key, Grp integer, Pos integer, Txt text)")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into Rows values (1, 1, 3, 'c'), (2, 1, 1, 'a'), (3, 2, 1, 'x'), (4, 1, 2, 'b')")));
        Set.SetConnection(Db);
        Set.SetFilter({{QStringLiteral("Grp"), 1}}, QStringLiteral("Pos"));
        Set.AfterScroll = [this](TSqlDataSet& ds) { Scrolled << ds.Value(QStringLiteral("Txt")).toString(); };
        Set.AfterPost = [this](TSqlDataSet&) { ++Posts; };
    }

    void TearDown() override
    {
        Set.Close();
        Db.close();
        Db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("dataset"));
    }

    QString Stored(int key)
    {
        QSqlQuery q(Db);
        q.exec(QStringLiteral("select Txt from Rows where LfdNr = %1").arg(key));
        return q.next() ? q.value(0).toString() : QString();
    }

    QTemporaryDir Temp;
    QSqlDatabase Db;
    TSqlDataSet Set{QStringLiteral("Rows"), QStringLiteral("LfdNr")};
    QStringList Scrolled;
    int Posts = 0;
};

TEST_F(CalcSqlDataSet, WalksTheFilteredRowsInOrder)
{
    Set.Open();
    ASSERT_EQ(Set.RecordCount(), 3);
    EXPECT_TRUE(Set.Bof());
    while (!Set.Eof())
        Set.Next();
    EXPECT_EQ(Scrolled, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(Set.Value(QStringLiteral("Txt")).toString(), QStringLiteral("c")); // stays on the last row
    EXPECT_TRUE(Set.Locate(QStringLiteral("LfdNr"), 4));
    EXPECT_FALSE(Set.Eof());
    EXPECT_FALSE(Set.Locate(QStringLiteral("LfdNr"), 3)); // another group
    EXPECT_EQ(Set.Value(QStringLiteral("Txt")).toString(), QStringLiteral("b"));

    Set.SetFilter({{QStringLiteral("Grp"), 9}}, QStringLiteral("Pos"));
    EXPECT_FALSE(Set.Active());
    Set.Open();
    EXPECT_TRUE(Set.IsEmpty());
    EXPECT_TRUE(Set.Bof() && Set.Eof());
    EXPECT_FALSE(Set.Value(QStringLiteral("Txt")).isValid());
}

TEST_F(CalcSqlDataSet, PostWritesTheEditedRowAndMovingPostsFirst)
{
    Set.Open();
    EXPECT_THROW(Set.SetValue(QStringLiteral("Txt"), QStringLiteral("z")), environment::EDatabaseError);
    Set.Edit();
    Set.SetValue(QStringLiteral("Txt"), QStringLiteral("a2"));
    EXPECT_EQ(Stored(2), QStringLiteral("a"));
    Set.Next(); // posts the pending edit
    EXPECT_EQ(Stored(2), QStringLiteral("a2"));
    EXPECT_EQ(Posts, 1);
    EXPECT_EQ(Stored(4), QStringLiteral("b"));
    Set.Post(); // nothing pending: no statement, no event
    EXPECT_EQ(Posts, 1);

    Set.Edit();
    Set.SetValue(QStringLiteral("Txt"), QStringLiteral("b2"));
    Set.Cancel();
    Set.Requery();
    EXPECT_EQ(Stored(4), QStringLiteral("b"));
    EXPECT_EQ(Set.Value(QStringLiteral("Txt")).toString(), QStringLiteral("a2"));
    EXPECT_THROW(Set.Value(QStringLiteral("Nope")), environment::EDatabaseError);
}

TEST_F(CalcSqlDataSet, NamesOutsideTheSchemaAreRefused)
{
    Set.SetFilter({{QStringLiteral("Grp = 1 or 1"), 1}}, QStringLiteral("Pos"));
    EXPECT_THROW(Set.Open(), environment::EDatabaseError);
    EXPECT_FALSE(Set.Active());
    Set.SetFilter({}, QStringLiteral("Pos; drop table Rows"));
    EXPECT_THROW(Set.Open(), environment::EDatabaseError);
    Set.SetFilter({}, QStringLiteral("Pos"));
    Set.Open();
    EXPECT_EQ(Set.RecordCount(), 4);
}

} // namespace

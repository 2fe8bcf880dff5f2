// The row cursor under the element data module: filter and order as typed values, positioning,
// edit and post of the current row, and the events around them.

#include "SqlDataSet.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using calc::TSqlDataSet;

namespace {

// Drives a row cursor against a real SQLite file, and checks the number formatting in a last test
// that needs no database. For each fixture test SetUp builds a four-row table and leaves the
// cursor closed, filtered to group 1 and ordered by Pos, so the test opens it itself. The event
// handlers record scrolls and posts in the fixture, while Stored reads the table past the cursor.
// Comparing the two shows whether a value is only in the cursor's row or already written.
class CalcSqlDataSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here ends SetUp and googletest skips the test body, so no test runs on a
        // half-built table.
        ASSERT_TRUE(Temp.isValid());
        Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dataset"));
        Db.setDatabaseName(Temp.filePath(QStringLiteral("rows.db")));
        ASSERT_TRUE(Db.open());
        QSqlQuery q(Db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table Rows (LfdNr integer primary key, Grp integer, Pos integer, Txt text)")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into Rows values (1, 1, 3, 'c'), (2, 1, 1, 'a'), (3, 2, 1, 'x'), (4, 1, 2, 'b')")));
        Set.SetConnection(Db);
        // Group 1 ordered by Pos gives a (key 2), b (key 4), c (key 1). Key order would give c, a,
        // b, so a lost ordering shows up at once. Row x (key 3) stays outside the filter.
        Set.SetFilter({{QStringLiteral("Grp"), 1}}, QStringLiteral("Pos"));
        Set.AfterScroll = [this](TSqlDataSet& ds) { Scrolled << ds.Value(QStringLiteral("Txt")).toString(); };
        Set.AfterPost = [this](TSqlDataSet&) { ++Posts; };
    }

    // The order matters: Qt wants no QSqlDatabase handle left on a connection when it is removed,
    // so the member is replaced by an empty one before removeDatabase.
    void TearDown() override
    {
        Set.Close();
        Db.close();
        Db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("dataset"));
    }

    // Gives a null string when the key has no row. QString compares null and empty as equal, so a
    // row with an empty text would look the same to the tests.
    QString Stored(int key)
    {
        QSqlQuery q(Db);
        q.exec(QStringLiteral("select Txt from Rows where LfdNr = %1").arg(key));
        return q.next() ? q.value(0).toString() : QString();
    }

    // Declared first and therefore destroyed last: the directory goes away only after the members
    // that use the file in it.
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
    // Three calls are made: a to b, b to c, and a third that only sets Eof. Scrolled gets its "a"
    // from Open and nothing from the third call.
    while (!Set.Eof())
        Set.Next();
    EXPECT_EQ(Scrolled, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(Set.Value(QStringLiteral("Txt")).toString(), QStringLiteral("c")); // stays on the last row
    EXPECT_TRUE(Set.Locate(QStringLiteral("LfdNr"), 4));
    EXPECT_FALSE(Set.Eof());
    // A failed Locate leaves the cursor where it was, here on b.
    EXPECT_FALSE(Set.Locate(QStringLiteral("LfdNr"), 3)); // another group
    EXPECT_EQ(Set.Value(QStringLiteral("Txt")).toString(), QStringLiteral("b"));

    Set.SetFilter({{QStringLiteral("Grp"), 9}}, QStringLiteral("Pos"));
    // Setting a filter closes an open set; the new condition takes effect with the next Open.
    EXPECT_FALSE(Set.Active());
    Set.Open();
    EXPECT_TRUE(Set.IsEmpty());
    EXPECT_TRUE(Set.Bof() && Set.Eof());
    // With no current row a known field reads as an invalid QVariant, whereas an unknown field
    // name throws.
    EXPECT_FALSE(Set.Value(QStringLiteral("Txt")).isValid());
}

TEST_F(CalcSqlDataSet, PostWritesTheEditedRowAndMovingPostsFirst)
{
    Set.Open();
    // Writing a field needs Edit or Append first.
    EXPECT_THROW(Set.SetValue(QStringLiteral("Txt"), QStringLiteral("z")), environment::EDatabaseError);
    Set.Edit();
    Set.SetValue(QStringLiteral("Txt"), QStringLiteral("a2"));
    EXPECT_EQ(Stored(2), QStringLiteral("a"));
    Set.Next(); // posts the pending edit
    EXPECT_EQ(Stored(2), QStringLiteral("a2"));
    EXPECT_EQ(Posts, 1);
    // The edit went to key 2, the row it was begun on, and not to the row Next moved to.
    EXPECT_EQ(Stored(4), QStringLiteral("b"));
    Set.Post(); // nothing pending: no statement, no event
    EXPECT_EQ(Posts, 1);

    Set.Edit();
    Set.SetValue(QStringLiteral("Txt"), QStringLiteral("b2"));
    Set.Cancel();
    Set.Requery();
    EXPECT_EQ(Stored(4), QStringLiteral("b"));
    // Requery starts again at the first row, so the current text is the a2 posted earlier and not
    // b.
    EXPECT_EQ(Set.Value(QStringLiteral("Txt")).toString(), QStringLiteral("a2"));
    EXPECT_THROW(Set.Value(QStringLiteral("Nope")), environment::EDatabaseError);
}

TEST_F(CalcSqlDataSet, NamesOutsideTheSchemaAreRefused)
{
    // SetFilter accepts the text as it comes; the name is checked at Open, which throws and leaves
    // the set inactive. The order field is treated the same way below.
    Set.SetFilter({{QStringLiteral("Grp = 1 or 1"), 1}}, QStringLiteral("Pos"));
    EXPECT_THROW(Set.Open(), environment::EDatabaseError);
    EXPECT_FALSE(Set.Active());
    Set.SetFilter({}, QStringLiteral("Pos; drop table Rows"));
    EXPECT_THROW(Set.Open(), environment::EDatabaseError);
    Set.SetFilter({}, QStringLiteral("Pos"));
    Set.Open();
    // An empty filter selects both groups, and the four rows also show that the table outlived the
    // refused order text.
    EXPECT_EQ(Set.RecordCount(), 4);
}

TEST_F(CalcSqlDataSet, AppendStoresANewRowAndBeforePostCanRefuseIt)
{
    Set.Open();
    Set.Append();
    EXPECT_EQ(Set.State(), TSqlDataSet::dsInsert);
    EXPECT_TRUE(Set.Value(QStringLiteral("Txt")).isNull());
    Set.SetValue(QStringLiteral("Grp"), 1);
    Set.SetValue(QStringLiteral("Pos"), 4);
    Set.SetValue(QStringLiteral("Txt"), QStringLiteral("d"));

    // An exception from BeforePost passes through Post and keeps the insert pending with its
    // values, so the same row can be posted again once the handler is gone.
    Set.BeforePost = [](TSqlDataSet&) { throw environment::EDatabaseError(QStringLiteral("refused")); };
    EXPECT_THROW(Set.Post(), environment::EDatabaseError);
    EXPECT_EQ(Set.State(), TSqlDataSet::dsInsert);
    // The pending row is not counted until it is posted.
    EXPECT_EQ(Set.RecordCount(), 3);
    EXPECT_EQ(Posts, 0);

    Set.BeforePost = nullptr;
    Set.Post();
    EXPECT_EQ(Set.State(), TSqlDataSet::dsBrowse);
    EXPECT_EQ(Set.RecordCount(), 4);
    EXPECT_EQ(Posts, 1);
    // The new row is current and carries the key the table gave it.
    EXPECT_EQ(Set.Value(QStringLiteral("LfdNr")).toInt(), 5);
    // SQLite gives an integer primary key left without a value the largest key plus one, here 4 +
    // 1 = 5.
    EXPECT_EQ(Stored(5), QStringLiteral("d"));

    Set.Append();
    Set.Cancel();
    EXPECT_EQ(Set.RecordCount(), 4);
    // Cancelling an append returns to the row that was current before it.
    EXPECT_EQ(Set.Value(QStringLiteral("Txt")).toString(), QStringLiteral("d"));
}

TEST_F(CalcSqlDataSet, DeleteRemovesTheCurrentRowAndStandsOnTheNext)
{
    Set.Open(); // a, b, c
    Set.Next();
    // Drops the entries from Open and Next, so that what remains comes from Delete alone.
    Scrolled.clear();
    Set.Delete(); // b
    EXPECT_EQ(Stored(4), QString());
    EXPECT_EQ(Set.RecordCount(), 2);
    EXPECT_EQ(Set.Value(QStringLiteral("Txt")).toString(), QStringLiteral("c"));
    EXPECT_EQ(Scrolled, QStringList{"c"});
    Set.Delete(); // c, the last: the row before becomes current
    EXPECT_EQ(Set.Value(QStringLiteral("Txt")).toString(), QStringLiteral("a"));
    Set.Delete();
    EXPECT_TRUE(Set.IsEmpty() && Set.Eof());
    EXPECT_THROW(Set.Delete(), environment::EDatabaseError);
    EXPECT_EQ(Stored(3), QStringLiteral("x")); // another group
}

TEST_F(CalcSqlDataSet, CalculatedFieldsFollowReadsAndPosts)
{
    Set.AddCalcField(QStringLiteral("Upper"));
    int calculations = 0;
    Set.OnCalcFields = [&calculations](TSqlDataSet& ds) {
        ++calculations;
        ds.SetCalcValue(QStringLiteral("Upper"), ds.Value(QStringLiteral("Txt")).toString().toUpper());
    };
    Set.Open();
    // The handler runs once per fetched row.
    EXPECT_EQ(calculations, 3);
    EXPECT_EQ(Set.Value(QStringLiteral("Upper")).toString(), QStringLiteral("A"));
    // RowValue counts rows from 0 and leaves the cursor in place: row 2 is c, and row 3 is past
    // the end and reads as invalid.
    EXPECT_EQ(Set.RowValue(2, QStringLiteral("Upper")).toString(), QStringLiteral("C"));
    EXPECT_FALSE(Set.RowValue(3, QStringLiteral("Upper")).isValid());
    EXPECT_EQ(Set.FieldNames(), (QStringList{"LfdNr", "Grp", "Pos", "Txt", "Upper"}));

    Set.Edit();
    Set.SetValue(QStringLiteral("Txt"), QStringLiteral("q"));
    EXPECT_EQ(Set.Value(QStringLiteral("Upper")).toString(), QStringLiteral("A")); // until posted
    Set.Post();
    EXPECT_EQ(Set.Value(QStringLiteral("Upper")).toString(), QStringLiteral("Q"));
    // A post recalculates just the posted row: 3 + 1 = 4.
    EXPECT_EQ(calculations, 4);
    EXPECT_THROW(Set.SetCalcValue(QStringLiteral("Upper"), 1), environment::EDatabaseError); // outside a calculation
}

TEST_F(CalcSqlDataSet, TextRulesAndReadOnlyFields)
{
    Set.Open();
    QString seen;
    // A rule takes over what SetText would do with the field, so the text reaches the handler and
    // no edit begins.
    Set.SetTextRule(QStringLiteral("Pos"), [&seen](TSqlDataSet&, const QString& text) { seen = text; });
    Set.SetText(QStringLiteral("Pos"), QStringLiteral("7"));
    EXPECT_EQ(seen, QStringLiteral("7"));
    EXPECT_EQ(Set.State(), TSqlDataSet::dsBrowse); // the rule decides what is stored

    // Without a rule SetText begins the edit itself, so no Edit call is needed before Post.
    Set.SetText(QStringLiteral("Txt"), QStringLiteral("typed"));
    Set.Post();
    EXPECT_EQ(Stored(2), QStringLiteral("typed"));

    Set.SetReadOnly(QStringLiteral("Txt"));
    EXPECT_FALSE(Set.CanEdit(QStringLiteral("Txt")));
    EXPECT_THROW(Set.SetText(QStringLiteral("Txt"), QStringLiteral("no")), environment::EDatabaseError);
    Set.AddCalcField(QStringLiteral("Calc"));
    EXPECT_FALSE(Set.CanEdit(QStringLiteral("Calc")));
    EXPECT_TRUE(Set.CanEdit(QStringLiteral("Pos")));
}

TEST_F(CalcSqlDataSet, ListenersHearResetsRowChangesAndOneResetAfterDisabledControls)
{
    std::vector<std::pair<TSqlDataSet::TChange, int>> heard;
    const int id = Set.AddListener([&heard](TSqlDataSet::TChange c, int row) { heard.emplace_back(c, row); });
    Set.Open();
    // The entries are indexed below, so a shorter list has to end the test here. Further
    // notifications after the first two are tolerated.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, TSqlDataSet::chReset);
    EXPECT_EQ(heard[1], std::make_pair(TSqlDataSet::chCurrentChanged, 0));

    heard.clear();
    Set.Edit();
    Set.SetValue(QStringLiteral("Txt"), QStringLiteral("z"));
    Set.Post();
    // Edit and SetValue notify nobody; the post sends one change for row 0.
    EXPECT_EQ(heard, (std::vector<std::pair<TSqlDataSet::TChange, int>>{{TSqlDataSet::chRowChanged, 0}}));

    heard.clear();
    // The calls nest: notifications resume only after as many EnableControls as DisableControls.
    Set.DisableControls();
    Set.DisableControls();
    Set.Requery();
    Set.Next();
    Set.EnableControls();
    EXPECT_TRUE(heard.empty());
    Set.EnableControls();
    // Everything held back shrinks to one reset, with row -1, and the final position: Requery went
    // to row 0 and Next to row 1.
    EXPECT_EQ(heard, (std::vector<std::pair<TSqlDataSet::TChange, int>>{{TSqlDataSet::chReset, -1},
                                                                         {TSqlDataSet::chCurrentChanged, 1}}));
    Set.RemoveListener(id);
    heard.clear();
    Set.First();
    EXPECT_TRUE(heard.empty());
}

TEST(CalcDisplayFormat, SectionsDigitsAndLocale)
{
    const QLocale german(QLocale::German);
    // Sections are for positive, negative and zero values. An empty negative section falls back to
    // the first with a minus sign, and "#" as zero section prints nothing. A 0 forces a digit and
    // a # drops a trailing zero: with "0.00#", 0.3456 rounds to 0,346 and 0.3 becomes 0,30. The
    // separator goes too when no decimals remain, as in 15.
    struct { const char* Format; double Value; const char* Expected; } cases[] = {
        {"0.00;;#", 0.0, ""},        {"0.00;;#", 2.5, "2,50"},     {"0.00;;#", -2.5, "-2,50"},
        {"0.#;", 15.0, "15"},        {"0.#;", -12.5, "-12,5"},     {"0.0", 0.0, "0,0"},
        {"0;;#", 1234.6, "1235"},    {"0;;#", 0.0, ""},            {"0.000;;#", 0.035, "0,035"},
        {"0.00#;;#", 0.3456, "0,346"}, {"0.00#;;#", 0.3, "0,30"}, {"#.##", 0.5, ",5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::FormatDisplayFloat(QLatin1String(c.Format), c.Value, german), QString::fromUtf8(c.Expected))
            << c.Format << " " << c.Value;
    // The locale supplies the decimal sign, but no thousands separator is inserted.
    EXPECT_EQ(calc::FormatDisplayFloat(QStringLiteral("0.0"), 1234.5, QLocale(QLocale::English)), QStringLiteral("1234.5"));
}

} // namespace

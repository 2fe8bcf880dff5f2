/*
 * Checks the grids and data-bound controls from their small rule functions up to whole forms. The
 * StringGrid tests work on cells held by the grid itself. The DBGrid tests start with pure
 * functions such as GridAcceptsKey and then run against a SQLite table: a TSqlDataSet reads the
 * rows, a TSqlDataSetAdapter and a TDataSource pass them on, and the grid or control shows them
 * and writes back. The fixtures open the dataset before a test body runs, and results are compared
 * both in the grid's model and in the stored table, which is read by separate queries.
 */
#include "ComboBoxEx.h"
#include "ControlsTestSupport.h"
#include "FormatCheckBoxQD.h"
#include "DBGridQD.h"
#include "StringGridEx.h"

#include "SqlDataSet.h"
#include "QtWarnings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace controls;
using namespace controlstest;

// SetCell and Cell count the fixed title row and column, GetCellBool and SetCellBool count data
// cells from 0, both with the column first. So SetCell(2, 1) is read back as GetCellBool(1, 0),
// and SetCellBool(0, 2) shows up in Cell(1, 3).
TEST(StringGrid, BooleanTexts)
{
    TStringGridEx grid;
    // Blanks around the word and its case are ignored on reading, while SetCellBool writes the one
    // spelling "Wahr".
    grid.SetCell(1, 1, QStringLiteral(" wahr "));
    grid.SetCell(2, 1, QStringLiteral("FALSCH"));
    grid.SetCell(3, 1, QStringLiteral("ja"));
    EXPECT_TRUE(grid.GetCellBool(0, 0));
    EXPECT_FALSE(grid.GetCellBool(1, 0));
    EXPECT_FALSE(grid.GetCellBool(0, 1)); // blank
    // Only std::invalid_argument is caught, and its text is part of the contract: it quotes the
    // cell's content.
    try {
        grid.GetCellBool(2, 0);
        FAIL() << "no error for an invalid text";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ja is not a valid bool-value");
    }
    grid.SetCellBool(0, 2, true);
    EXPECT_EQ(grid.Cell(1, 3), QStringLiteral("Wahr"));
}

TEST(StringGrid, KeyFilterByCellType)
{
    // The comma is the decimal separator only under the German locale, so the float cases depend
    // on this guard. A first comma after "1" is accepted, a second one in "1,5" is refused.
    TLocaleGuard guard(German());
    const struct {
        TCellType Type;
        const char* Text;
        int Caret;
        QChar Char;
        bool Accepted;
    } cases[] = {
        {ctInteger, "12", 2, u'-', true},       {ctInteger, "12", 2, u',', false},
        {ctWord, "12", 2, u'-', false},         {ctWord, "12", 2, u'5', true},
        {ctPositiveFloat, "", 0, u'-', false},  {ctFloat, "", 0, u'-', true},
        {ctFloat, "1,5", 3, u',', false},       {ctFloat, "1", 1, u',', true},
        {ctFloat, "1,5", 3, u'7', true},        {ctString, "x", 1, u'?', true},
        {ctValueText, "x", 1, u'?', true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridAcceptChar(c.Type, c.Char, QString::fromUtf8(c.Text), c.Caret, c.Caret, 0), c.Accepted)
            << c.Type << " " << c.Text;
}

// A key a number cell refuses takes the keys typed after it with it, its hint standing: "1e3"
// never 13, "1,21,4" never 1,214, "4,5" in a whole number never 45, "-5" where none is taken never 5.
TEST(StringGrid, ARefusedKeyTakesTheKeysTypedAfterItWithIt)
{
    TLocaleGuard guard(German());
    const struct {
        TCellType Type;
        const char* Typed;
        const char* Stays;
    } cases[] = {{ctFloat, "1e3", "1"}, {ctFloat, "1,21,4", "1,21"}, {ctInteger, "4,5", "4"}, {ctPositiveFloat, "-5", "7"}};
    // Traced for "1,21,4": the first key replaces the selected 7, "1,21" is accepted, the second
    // comma is refused and the 4 goes with it. After End the 2 is typed again and gives "1,212".
    // With "-5" the first key is already refused, so the 7 stays, and End and 2 make it "72".
    for (const auto& c : cases) {
        TStringGridEx grid; // its cell holds 7, selected when typed over
        grid.OnGetCellType = [&c](int, int, TCellType& type) { type = c.Type; };
        grid.SetCell(1, 1, QStringLiteral("7"));
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setCurrentCell(1, 1);
        // Called through the base class, so its public edit(index) is found even where a derived
        // class declares an edit of its own that hides it.
        static_cast<QAbstractItemView&>(grid).edit(grid.model()->index(1, 1));
        QLineEdit* editor = nullptr;
        // The editor is a child of the viewport. Hidden line edits are skipped, as only a visible
        // one can be the open cell editor.
        for (QLineEdit* e : grid.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr) << c.Typed;
        // With the whole text selected, the first accepted key replaces the 7; a refused one must
        // leave it untouched.
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.Typed));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.Stays)) << c.Type << ' ' << c.Typed;
        // A cursor key ends the refusal: a digit types again.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral("2"));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.Stays) + QLatin1Char('2')) << c.Type << ' ' << c.Typed;
    }
}

TEST(StringGrid, ValueTextCellsChangeOnlyThroughThePickList)
{
    TStringGridEx grid;
    // The callback gets data coordinates, so column 0 here is column 1 in SetCell and
    // SetCellValue.
    grid.OnGetCellType = [](int col, int, TCellType& type) {
        if (col == 0)
            type = ctValueText;
    };
    QList<std::pair<int, int>> changes;
    grid.OnChange = [&](int c, int r) { changes.append({c, r}); };
    grid.SetCell(1, 1, QStringLiteral("3=Heizkörper"));
    EXPECT_EQ(grid.EditText(1, 1), QStringLiteral("Heizkörper"));
    // The third argument tells a choice from the list (true) from typed text (false). Typed text
    // is dropped without an event, which is why one change is counted below although SetCellValue
    // has been called twice by then.
    grid.SetCellValue(1, 1, false, QStringLiteral("typed"));
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("3=Heizkörper"));
    grid.SetCellValue(1, 1, true, QStringLiteral("5=Fenster"));
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("5=Fenster"));
    ASSERT_EQ(changes.size(), 1);
    // The event reports the data cell (0, 0) for grid cell (1, 1).
    EXPECT_EQ(changes[0], std::make_pair(0, 0));
    grid.SetCellValue(1, 1, true, QStringLiteral("5=Fenster")); // unchanged: no event
    EXPECT_EQ(changes.size(), 1);
}

// A pick list opened on a cell and closed without a choice hands in nothing, also where two entries
// share their text (the list would show the first one's key); a choice is handed in.
TEST(StringGrid, APickListHandsInOnlyAChoice)
{
    // The cell holds the second of two entries with the same text. Writing back whatever the list
    // shows would turn 7 into 3 without the user having chosen anything.
    TStringGridEx grid;
    grid.OnGetCellType = [](int, int, TCellType& type) { type = ctValueText; };
    grid.OnGetEditStyle = [](int, int, TEditStyle& style) { style = esPickList; };
    grid.OnGetPickList = [](int, int, QStringList& entries) {
        entries = {QStringLiteral("3=Heizkörper"), QStringLiteral("7=Heizkörper"), QStringLiteral("5=Fenster")};
    };
    QList<std::pair<int, int>> changes;
    grid.OnChange = [&](int c, int r) { changes.append({c, r}); };
    grid.SetCell(1, 1, QStringLiteral("7=Heizkörper"));
    const QModelIndex cell = grid.model()->index(1, 1);
    // The pass without a choice comes first, so the cell still holds its starting value and the
    // count of changes goes from 0 to 1 over the two passes.
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "passed");
        // The delegate is driven by hand in the order a view uses: create, fill, hand in. As no
        // view opened this editor, the test deletes it itself.
        QWidget* editor = grid.itemDelegate()->createEditor(grid.viewport(), QStyleOptionViewItem(), cell);
        ASSERT_NE(editor, nullptr);
        grid.itemDelegate()->setEditorData(editor, cell);
        if (choose) {
            editor->show();
            QTest::keyClick(editor, Qt::Key_End); // the last entry
        }
        grid.itemDelegate()->setModelData(editor, grid.model(), cell);
        delete editor;
        EXPECT_EQ(grid.Cell(1, 1), choose ? QStringLiteral("5=Fenster") : QStringLiteral("7=Heizkörper"));
        EXPECT_EQ(changes.size(), choose ? 1 : 0);
    }
}

TEST(StringGrid, TitleSettings)
{
    // The number of title lines is held within 1 to 3: 0 becomes 1 and 5 becomes 3.
    TStringGridEx grid;
    grid.SetTitleLinesCount(0);
    EXPECT_EQ(grid.TitleLinesCount(), 1);
    grid.SetTitleLinesCount(5);
    EXPECT_EQ(grid.TitleLinesCount(), 3);
    // The title height is set before the default row height to show that the latter leaves row 0,
    // the title row, at 24 while the data rows become 30.
    grid.SetTitleHeight(24);
    grid.SetDefaultRowHeight(30);
    EXPECT_EQ(grid.rowHeight(1), 30);
    EXPECT_EQ(grid.rowHeight(0), 24);
    grid.SetWithIndicatorColumn(true);
    EXPECT_EQ(grid.columnWidth(0), 11);
    EXPECT_GE(grid.FixedCols(), 1);
}

TEST(StringGrid, FirstSpaceActivatesACheckBoxTheNextToggles)
{
    TStringGridEx grid;
    grid.OnGetCellType = [](int, int, TCellType& type) { type = ctBoolean; };
    int changes = 0;
    grid.OnChange = [&](int, int) { ++changes; };
    grid.SetCell(1, 1, BoolFalseText);
    grid.setCurrentCell(1, 1);
    // sendEvent delivers at once and does not take ownership, so the same event on the stack can
    // be sent again for each press.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&grid, &space);
    EXPECT_TRUE(grid.CheckBoxActive());
    EXPECT_EQ(grid.Cell(1, 1), BoolFalseText);
    QApplication::sendEvent(&grid, &space);
    EXPECT_EQ(grid.Cell(1, 1), BoolTrueText);
    EXPECT_EQ(changes, 1);
    // The refusal is asked for before the box becomes active, not just before it toggles: on the
    // new cell even the first Space does nothing.
    grid.OnCanEdit = [](int, int, bool& can) { can = false; };
    grid.setCurrentCell(1, 2);
    QApplication::sendEvent(&grid, &space);
    EXPECT_FALSE(grid.CheckBoxActive());
}

TEST(StringGrid, CellGeometry)
{
    // A negative size gives the side of the box directly, a positive one is reduced by 3, so -11
    // and 14 both end at 11. The top follows the same centring as the left: (18 - 11 + 1) div 2 =
    // 4. In the row of height 10 the side shrinks to 8, which gives (64 - 8 + 1) div 2 = 28 and
    // (10 - 8 + 1) div 2 = 1.
    EXPECT_EQ(CellCheckBoxRect(QRect(0, 0, 64, 18), -11), QRect(27, 4, 11, 11)); // (64 - 11 + 1) div 2
    EXPECT_EQ(CellCheckBoxRect(QRect(0, 0, 64, 10), -11), QRect(28, 1, 8, 8));   // at most the height - 2
    EXPECT_EQ(CellCheckBoxRect(QRect(0, 0, 64, 18), 14), QRect(27, 4, 11, 11));  // 14 - 3
    EXPECT_EQ(IndicatorTriangle(QRect(0, 0, 11, 18)), QPolygon({QPoint(3, 3), QPoint(3, 15), QPoint(9, 9)}));
    // The expected text comes from the default locale too, so the check holds with either decimal
    // separator.
    EXPECT_EQ(FormatFloatPattern(QStringLiteral("0.00"), 2.5), QLocale().toString(2.5, 'f', 2));
}

TEST(DBGrid, KeyRules)
{
    // The flags of TGridKeyState are filled by position, so swapping two of its members would
    // change what these rows mean without a compile error. Neighbouring cases differ in one flag
    // where they can: the two Down rows in the sixth, the two Tab rows without Shift in the
    // seventh. The inactive grid accepts Insert although its third flag is off, so the rules bind
    // an active grid only.
    const struct {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Mods;
        TGridKeyState State;
        bool Accepted;
    } cases[] = {
        {"down at the last record without insert", Qt::Key_Down, {}, {true, false, false, true, false, true, false}, false},
        {"down before the last record", Qt::Key_Down, {}, {true, false, false, true, false, false, false}, true},
        {"insert without insert", Qt::Key_Insert, {}, {true, false, false, true, false, false, false}, false},
        {"tab from the last tab stop", Qt::Key_Tab, {}, {true, false, false, true, false, true, false}, false},
        {"tab to a later tab stop", Qt::Key_Tab, {}, {true, false, false, true, false, true, true}, true},
        {"shift tab", Qt::Key_Tab, Qt::ShiftModifier, {true, false, false, true, false, true, false}, true},
        {"ctrl delete without delete", Qt::Key_Delete, Qt::ControlModifier, {true, false, true, false, false, false, false}, false},
        {"delete alone", Qt::Key_Delete, {}, {true, false, true, false, false, false, false}, true},
        {"empty without insert", Qt::Key_Up, {}, {true, true, false, true, false, true, false}, false},
        {"inactive", Qt::Key_Insert, {}, {false, true, false, false, false, true, false}, true},
        {"armed: letters refused", Qt::Key_A, {}, {true, false, true, true, true, false, false}, false},
        {"armed: space", Qt::Key_Space, {}, {true, false, true, true, true, false, false}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridAcceptsKey(c.Key, c.Mods, c.State), c.Accepted) << c.Name;
}

TEST(DBGrid, BoolTextsAndTitleLines)
{
    // An empty format gives the German words. Otherwise the text before the semicolon stands for
    // true and the one after it for false, so "an" without a second part leaves false blank.
    EXPECT_EQ(BoolFieldText(true, QString()), QStringLiteral("Wahr"));
    EXPECT_EQ(BoolFieldText(false, QString()), QStringLiteral("Falsch"));
    EXPECT_EQ(BoolFieldText(true, QStringLiteral("ja;nein")), QStringLiteral("ja"));
    EXPECT_EQ(BoolFieldText(false, QStringLiteral("ja;nein")), QStringLiteral("nein"));
    EXPECT_EQ(BoolFieldText(false, QStringLiteral("an")), QString());
    TDBGridQD grid;
    grid.SetTitleLinesCount(5);
    EXPECT_EQ(grid.TitleLinesCount(), 3);
    grid.SetTitleLinesCount(0);
    EXPECT_EQ(grid.TitleLinesCount(), 1);
}

namespace {

// Gives each test a fresh table with two rows of group 1 and an open dataset filtered to that
// group. The database is a file in a temporary directory, and the second queries of StoredRows and
// StoredFix go to it directly, so they see what was really written and not what the dataset holds
// in memory.
class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on an
        // open connection and dataset.
        ASSERT_TRUE(Temp.isValid());
        Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gridrows"));
        Db.setDatabaseName(Temp.filePath(QStringLiteral("rows.db")));
        ASSERT_TRUE(Db.open());
        QSqlQuery q(Db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table Rows (LfdNr integer primary key, Grp integer, Txt text, Fix integer)")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into Rows values (1, 1, 'a', 0), (2, 1, 'b', 1)")));
        Set.SetConnection(Db);
        Set.SetFilter({{QStringLiteral("Grp"), 1}}, QStringLiteral("LfdNr"));
        Set.Open();
    }
    void TearDown() override
    {
        Set.Close();
        Db.close();
        // The handle has to be let go before removeDatabase, since Qt warns about a connection
        // that is still in use. The name must be free again because the next test adds a
        // connection under the same one.
        Db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("gridrows"));
    }
    // The table as stored: "key:text" in key order.
    QStringList StoredRows()
    {
        // Not filtered by group, so rows outside the dataset's view are listed too.
        QStringList rows;
        QSqlQuery q(Db);
        q.exec(QStringLiteral("select LfdNr, Txt from Rows order by LfdNr"));
        while (q.next())
            rows << q.value(0).toString() + u':' + q.value(1).toString();
        return rows;
    }
    int StoredFix(int key)
    {
        QSqlQuery q(Db);
        q.exec(QStringLiteral("select Fix from Rows where LfdNr = %1").arg(key));
        // -1 marks a missing row, which keeps it apart from a stored 0.
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Declared first and therefore destroyed last: the directory with the database file goes after
    // the dataset and the connection handle.
    QTemporaryDir Temp;
    QSqlDatabase Db;
    calc::TSqlDataSet Set{QStringLiteral("Rows"), QStringLiteral("LfdNr")};
};

} // namespace

TEST_F(DBGridTest, ShowsTheRowsAndTogglesBooleanCellsIntoTheDataset)
{
    // The field named here is treated as Boolean, although its column is an integer: 0 shows as
    // "Falsch" and counts as a check box column. The adapter and source are declared before the
    // grid, so they outlive it.
    TSqlDataSetAdapter adapter(Set, {QStringLiteral("Fix")});
    TDataSource source(&adapter);
    TDBGridQD grid;
    grid.resize(300, 120);
    grid.SetBoolStyle(bCheckBox);
    grid.SetDataSource(&source);
    grid.SetColumns({GridColumn(QStringLiteral("Txt"), QStringLiteral("Text")), GridColumn(QStringLiteral("Fix"), QStringLiteral("Fix"))});
    ASSERT_EQ(grid.Model()->rowCount(), 2);
    EXPECT_EQ(grid.Model()->index(1, 0).data().toString(), QStringLiteral("b"));
    EXPECT_EQ(grid.Model()->index(0, 1).data().toString(), QStringLiteral("Falsch"));
    EXPECT_TRUE(grid.IsBoolColumn(1));
    // Making a Boolean cell current arms it at once, so the first Space already toggles, unlike in
    // TStringGridEx, where the first one only activates the box.
    grid.setCurrentIndex(grid.Model()->index(0, 1));
    EXPECT_TRUE(grid.Armed());
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&grid, &space);
    EXPECT_EQ(StoredFix(1), 1); // written through at once
    EXPECT_EQ(grid.Model()->index(0, 1).data().toString(), QStringLiteral("Wahr"));

    // refusing the edit keeps the value
    grid.OnCanEdit = [](int, const TGridColumn&, bool& can) { can = false; };
    // Without the refusal this second Space would turn the stored 1 back into 0.
    QApplication::sendEvent(&grid, &space);
    EXPECT_EQ(StoredFix(1), 1);
}

TEST_F(DBGridTest, InsertAndDeleteWaitForTheDatasetAndTheSwitches)
{
    TSqlDataSetAdapter adapter(Set);
    TDataSource source(&adapter);
    TDBGridQD grid;
    grid.SetDataSource(&source);
    grid.SetColumns({GridColumn(QStringLiteral("Txt"), QStringLiteral("Text"))});
    grid.AllowInsert = false;
    // No key is sent here. KeyState collects the grid's situation and GridAcceptsKey judges it, so
    // the same Down is refused on row 1, the last, and accepted on row 0.
    grid.setCurrentIndex(grid.Model()->index(1, 0));
    EXPECT_TRUE(grid.AtLastRecord());
    EXPECT_FALSE(GridAcceptsKey(Qt::Key_Down, {}, grid.KeyState()));
    grid.setCurrentIndex(grid.Model()->index(0, 0));
    EXPECT_TRUE(GridAcceptsKey(Qt::Key_Down, {}, grid.KeyState()));
    EXPECT_EQ(Set.RecNo(), 0); // the dataset follows the current row
    grid.setCurrentIndex(grid.Model()->index(1, 0));
    EXPECT_EQ(Set.RecNo(), 1);
}

TEST_F(DBGridTest, DataAwareCheckBoxFollowsItsField)
{
    QSqlQuery(Db).exec(QStringLiteral("update Rows set Txt = 'ja' where LfdNr = 1"));
    // The update bypassed the dataset, which shows the new text only after reading the rows again.
    Set.Requery();
    TSqlDataSetAdapter adapter(Set, {QStringLiteral("Fix")});
    TDataSource source(&adapter);
    TDBFormatCheckBoxQD box;
    box.SetClickOnChanged(false);
    // A list separated by semicolons and compared without regard to case, so "Ja" matches the
    // stored "ja".
    box.SetValueChecked(QStringLiteral("Ja;J"));
    box.SetDataSource(&source);
    box.SetDataField(QStringLiteral("Txt"));
    EXPECT_TRUE(box.Checked()); // "ja" is one of the checked texts
    Set.Next();
    // The box rereads its field when the source announces a change, so the test reports the move
    // to the second row itself.
    source.NotifyDataChanged();
    EXPECT_FALSE(box.Checked()); // "b" whatever the unchecked texts say
    box.SetDataField(QStringLiteral("Fix"));
    EXPECT_TRUE(box.Checked()); // a Boolean field by its value
    // With a read-only source a click is still signalled, but the state does not change; the two
    // checks below keep these apart.
    source.ReadOnly = true;
    int clicks = 0;
    QObject::connect(&box, &TFormatBtnControlQD::Clicked, [&] { ++clicks; });
    box.Click();
    EXPECT_TRUE(box.Checked()); // a read-only link keeps the state
    EXPECT_EQ(clicks, 1);
    source.ReadOnly = false;
    box.UpdateOnClick = true;
    box.Click();
    EXPECT_FALSE(box.Checked());
    // Read from the dataset's current row, not from the table: the check covers the value handed
    // to the dataset.
    EXPECT_EQ(Set.Value(QStringLiteral("Fix")).toInt(), 0); // written into the row at once
}

TEST_F(DBGridTest, IntegerComboWritesTheNumberOfItsText)
{
    TSqlDataSetAdapter adapter(Set);
    TDataSource source(&adapter);
    TDBStrToIntComboBox box;
    // Each entry is number=text. The box shows the text and the field keeps the number, so Fix 0
    // in the first row reads "nein" and Fix 1 in the second "ja".
    box.SetPickList({QStringLiteral("0=nein"), QStringLiteral("1=ja")});
    box.SetDataSource(&source);
    box.SetDataField(QStringLiteral("Fix"));
    EXPECT_EQ(box.currentText(), QStringLiteral("nein"));
    Set.Next();
    source.NotifyDataChanged();
    EXPECT_EQ(box.currentText(), QStringLiteral("ja"));
    // 7 is in no entry of the list, so finding it in the field can only come from the default.
    box.DefaultValue = 7;
    box.setCurrentIndex(-1);
    box.UpdateData();
    EXPECT_EQ(Set.Value(QStringLiteral("Fix")).toInt(), 7); // no selection: the default number
}

namespace {

// A form holding the grid as a page does; the test finds the grid by its object name.
struct TGridForm {
    // Adapter, Source and Form are built in the order of their declaration and destroyed in
    // reverse, so the form takes its grid down while the source it listens to still exists.
    explicit TGridForm(calc::TSqlDataSet& set) : Adapter(set), Source(&Adapter)
    {
        auto* grid = new TDBGridQD(&Form);
        grid->setObjectName(QStringLiteral("RowsGrid"));
        grid->SetDataSource(&Source);
        grid->SetColumns({GridColumn(QStringLiteral("Txt"), QStringLiteral("Text")),
                          GridColumn(QStringLiteral("Len"), QStringLiteral("Länge"))});
        grid->setGeometry(0, 0, 300, 150);
        Form.resize(300, 150);
        Form.show();
    }
    TDBGridQD* Grid() { return Form.findChild<TDBGridQD*>(QStringLiteral("RowsGrid")); }
    QString Cell(int row, int column) { return Grid()->Model()->index(row, column).data().toString(); }
    // F2 on the current cell, the text typed into the editor and Return; false when no editor opened.
    bool TypeIntoCurrentCell(const QString& text)
    {
        QTest::keyClick(Grid(), Qt::Key_F2);
        // findChild returns the first match, which can be a closed editor still waiting for its
        // deletion. A test that edits twice in one form therefore clears deferred deletions in
        // between.
        auto* editor = Grid()->viewport()->findChild<QLineEdit*>();
        if (!editor || !editor->isVisible())
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the view commits a Return-closed editor queued
        return true;
    }
    TSqlDataSetAdapter Adapter;
    TDataSource Source;
    QWidget Form;
};

} // namespace

// Adds to the base fixture a calculated field Len, the length of Txt, and a rule for new rows. The
// dataset opened by the base is closed for this and opened again, so the field exists from the
// start of every test.
class DBGridRowsTest : public DBGridTest {
protected:
    void SetUp() override
    {
        DBGridTest::SetUp();
        Set.Close();
        Set.AddCalcField(QStringLiteral("Len"));
        Set.OnCalcFields = [](calc::TSqlDataSet& s) {
            s.SetCalcValue(QStringLiteral("Len"), s.Value(QStringLiteral("Txt")).toString().size());
        };
        // New rows belong to the shown group.
        Set.BeforePost = [](calc::TSqlDataSet& s) {
            // Edited rows keep their group. A new row gets group 1, without which the filter would
            // hide it as soon as the rows are read again.
            if (s.State() == calc::TSqlDataSet::dsInsert)
                s.SetValue(QStringLiteral("Grp"), 1);
        };
        Set.Open();
    }
};

TEST_F(DBGridRowsTest, DownOnTheLastRowOrInsertAppendsARowThatTypingStores)
{
    // Rows stored in the first pass remain for the second, so positions are reckoned from
    // RecordCount: it starts at 2, then 3, and ends at 4.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Insert}) {
        SCOPED_TRACE(key == Qt::Key_Down ? "Down" : "Insert");
        TGridForm form(Set);
        TDBGridQD* grid = form.Grid();
        ASSERT_NE(grid, nullptr);
        // The last row but one. Down needs a first press to reach the last row; Insert is pressed
        // right here and must still put the new row at the end.
        grid->setCurrentIndex(grid->Model()->index(Set.RecordCount() - 2, 0));
        if (key == Qt::Key_Down) {
            QTest::keyClick(grid, Qt::Key_Down); // above the last row Down only moves
            ASSERT_EQ(grid->Model()->rowCount(), Set.RecordCount());
            EXPECT_EQ(grid->GetCurrentRow(), Set.RecordCount() - 1);
        }
        QTest::keyClick(grid, key);
        // The pending row exists in the grid's model but is not yet counted by the dataset, hence
        // one more than RecordCount.
        ASSERT_EQ(grid->Model()->rowCount(), Set.RecordCount() + 1);
        EXPECT_EQ(grid->GetCurrentRow(), Set.RecordCount()); // the new row after the last
        EXPECT_EQ(form.Cell(Set.RecordCount(), 0), QString());
        ASSERT_TRUE(form.TypeIntoCurrentCell(QStringLiteral("neu")));
        EXPECT_EQ(Set.State(), calc::TSqlDataSet::dsBrowse);
        const int row = Set.RecordCount() - 1;
        EXPECT_EQ(form.Cell(row, 0), QStringLiteral("neu"));
        EXPECT_EQ(form.Cell(row, 1), QStringLiteral("3")); // calculated after the post
        EXPECT_EQ(grid->Model()->rowCount(), Set.RecordCount());
    }
    // Keys 3 and 4 were not given by the test: SQLite numbers an integer primary key that is left
    // empty.
    EXPECT_EQ(StoredRows(), (QStringList{"1:a", "2:b", "3:neu", "4:neu"}));
}

TEST_F(DBGridRowsTest, LeavingAnUntouchedNewRowDropsItAndTheSwitchStopsInserting)
{
    TGridForm form(Set);
    TDBGridQD* grid = form.Grid();
    grid->setCurrentIndex(grid->Model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(grid->Model()->rowCount(), 3);
    // Nothing was typed, so moving up discards the pending row instead of posting it, and the
    // former last row is current again.
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->Model()->rowCount(), 2);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(Set.State(), calc::TSqlDataSet::dsBrowse);
    // Both ways of adding a row are tried, on the last row, where Down would otherwise append.
    grid->AllowInsert = false;
    QTest::keyClick(grid, Qt::Key_Insert);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Model()->rowCount(), 2);
    EXPECT_EQ(StoredRows(), (QStringList{"1:a", "2:b"}));
}

TEST_F(DBGridRowsTest, CtrlDeleteDeletesTheCurrentRowUnlessSwitchedOff)
{
    // Three of the four rows belong to group 1 and are shown. Row 9 is there to prove that
    // deleting touches the shown rows alone.
    QSqlQuery(Db).exec(QStringLiteral("insert into Rows values (3, 1, 'c', 0), (9, 2, 'other group', 0)"));
    Set.Requery();
    TGridForm form(Set);
    TDBGridQD* grid = form.Grid();
    grid->setCurrentIndex(grid->Model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Delete); // Delete alone deletes no row
    EXPECT_EQ(grid->Model()->rowCount(), 3);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    // Grid row 1 held key 2. The rows behind move up, so the same position now shows key 3.
    EXPECT_EQ(StoredRows(), (QStringList{"1:a", "3:c", "9:other group"}));
    ASSERT_EQ(grid->Model()->rowCount(), 2);
    EXPECT_EQ(form.Cell(1, 0), QStringLiteral("c"));
    EXPECT_EQ(grid->GetCurrentRow(), 1); // the next row
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier); // the last row: the one before becomes current
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(Set.RecNo(), 0);
    grid->AllowDelete = false;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(StoredRows(), (QStringList{"1:a", "9:other group"}));
}

TEST_F(DBGridRowsTest, ReadOnlyAndCalculatedFieldsAreNotEditable)
{
    TGridForm form(Set);
    TDBGridQD* grid = form.Grid();
    EXPECT_EQ(form.Cell(0, 1), QStringLiteral("1"));
    EXPECT_TRUE(grid->Model()->flags(grid->Model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->Model()->flags(grid->Model()->index(0, 1)) & Qt::ItemIsEditable);
    // Set while the grid is already showing the rows: the flags have to follow the field's state
    // at the time they are asked for.
    Set.SetReadOnly(QStringLiteral("Txt"));
    EXPECT_FALSE(grid->Model()->flags(grid->Model()->index(0, 0)) & Qt::ItemIsEditable);
    for (int column : {0, 1}) {
        grid->setCurrentIndex(grid->Model()->index(0, column));
        EXPECT_FALSE(form.TypeIntoCurrentCell(QStringLiteral("zz"))) << column;
        // The model refuses the write by itself too, so the protection does not hang on the view
        // opening no editor.
        EXPECT_FALSE(grid->Model()->WriteText(0, column, QStringLiteral("zz"))) << column;
    }
    EXPECT_EQ(StoredRows(), (QStringList{"1:a", "2:b"}));
    EXPECT_EQ(form.Cell(0, 1), QStringLiteral("1"));
}

TEST_F(DBGridRowsTest, PaintingReadsRowsWithoutMovingAndTheGridFollowsTheDataset)
{
    QSqlQuery(Db).exec(QStringLiteral("update Rows set Txt = 'bbb' where LfdNr = 2"));
    Set.Requery();
    TGridForm form(Set);
    TDBGridQD* grid = form.Grid();
    int scrolls = 0;
    // Attached after the form is built, so moves made while the grid connects are not counted.
    Set.AfterScroll = [&](calc::TSqlDataSet&) { ++scrolls; };
    (void)form.Form.grab();
    // The length of 'bbb', worked out for row 1 while the dataset stays on row 0: calculated
    // fields of other rows have to be available without scrolling.
    EXPECT_EQ(form.Cell(1, 1), QStringLiteral("3"));
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(Set.RecNo(), 0);

    Set.SetRecNo(1); // the dataset moves: the grid's current row follows
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    // The change is made in the dataset, not the grid. After Post both the text and the length
    // derived from it have to be fresh in the model.
    Set.Edit();
    Set.SetValue(QStringLiteral("Txt"), QStringLiteral("x"));
    Set.Post();
    EXPECT_EQ(form.Cell(1, 0), QStringLiteral("x"));
    EXPECT_EQ(form.Cell(1, 1), QStringLiteral("1"));

    QSqlQuery(Db).exec(QStringLiteral("insert into Rows values (5, 1, 'e', 0)"));
    // Between DisableControls and EnableControls the grid keeps its old count of 2 even though the
    // dataset has read three rows; enabling makes it catch up at once.
    Set.DisableControls();
    Set.Requery();
    EXPECT_EQ(grid->Model()->rowCount(), 2); // nothing heard while controls are disabled
    Set.EnableControls();
    ASSERT_EQ(grid->Model()->rowCount(), 3);
    EXPECT_EQ(form.Cell(2, 0), QStringLiteral("e"));
}

TEST_F(DBGridRowsTest, EditorsAreCommittedAndClosedByTheViewThatHoldsThemWhenAPostReloadsTheRows)
{
    // Starts collecting before the form exists, so that a warning from any step of the test is
    // caught. Qt prints the text searched for below when a view is asked to commit or close an
    // editor it did not open.
    testsupport::TQtWarnings warnings;
    TGridForm form(Set);
    TDBGridQD* grid = form.Grid();
    // A typed value in an existing row, closed by Return and by Tab; then a new row, whose post reloads the rows.
    grid->setCurrentIndex(grid->Model()->index(0, 0));
    ASSERT_TRUE(form.TypeIntoCurrentCell(QStringLiteral("x")));
    EXPECT_EQ(form.Cell(0, 0), QStringLiteral("x"));
    // processEvents alone does not carry out deferred deletions here, as no event loop is running.
    // Without this line the search for the next editor could find the old hidden one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor && editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("yy"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(form.Cell(0, 0), QStringLiteral("yy"));
    grid->setCurrentIndex(grid->Model()->index(Set.RecordCount() - 1, 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(grid, Qt::Key_Down);
    // The new row is the hard case: handing in its text posts it, and the post reloads the rows
    // while the editor is still being closed.
    ASSERT_TRUE(form.TypeIntoCurrentCell(QStringLiteral("neu")));
    EXPECT_EQ(StoredRows(), (QStringList{"1:yy", "2:b", "3:neu"}));
    const QStringList foreign = warnings.Containing(QStringLiteral("does not belong to this view"));
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(u'\n').toStdString();
}

// An empty grid has no cell for Tab to go to: Tab and Shift+Tab leave it as from any field, whether
// or not the grid takes new rows.
TEST_F(DBGridRowsTest, TabLeavesAnEmptyGrid)
{
    QSqlQuery(Db).exec(QStringLiteral("delete from Rows"));
    Set.Requery();
    for (const bool insert : {true, false}) {
        TGridForm form(Set);
        TDBGridQD* grid = form.Grid();
        grid->AllowInsert = insert;
        // The only other place for the focus in this window, so Tab and Shift+Tab both have to end
        // here. Added after the form was shown, it needs its own show() to become a tab stop.
        auto* after = new QLineEdit(&form.Form);
        after->setGeometry(0, 150, 100, 20);
        after->show();
        ASSERT_EQ(grid->Model()->rowCount(), 0);
        form.Form.activateWindow();
        // Focus is given only in an active window, so the keys are sent once the window system has
        // confirmed the activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form.Form));
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            grid->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(grid->hasFocus());
            // Shift+Tab arrives in Qt as Key_Backtab with the Shift modifier, so that is the form
            // sent here.
            QTest::keyClick(grid, modifiers ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
            EXPECT_EQ(QApplication::focusWidget(), after) << (insert ? "taking rows, " : "") << (modifiers ? "Shift+Tab" : "Tab") << " stayed in the empty grid";
        }
        // Leaving must not have added a row on the way out, also where the grid takes new ones.
        EXPECT_EQ(grid->Model()->rowCount(), 0);
    }
}

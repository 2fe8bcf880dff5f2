#include "FieldHint.h"
#include "Pictures.h"
#include "ElementGridTestSupport.h"

#include "Compass.h"
#include "FormAusrichtung.h"
#include "FormPickList.h"

#include "Bauteil.h"
#include "CodeMappings.h"
#include "DBGridQD.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace buildingtest;
using calc::TModelVirRoom;
using views::TfraTabellen;

namespace {

class ElementGridTest : public TElementGridFixture {};

TEST_F(ElementGridTest, AWallTypedIntoTheGridIsStoredAndLeavingTheGridUpdatesTheRoomsHeatLoad)
{
    ShowElements();
    Append(calc::bkAW);
    ASSERT_EQ(ElementCount(Room), 1);
    EXPECT_EQ(ElementColumn(1, QStringLiteral("BauteilTyp")).toInt(), 1); // outside wall
    TypeCell(0, TfraTabellen::colBreite, QStringLiteral("4"));
    TypeCell(0, TfraTabellen::colLaenge, QStringLiteral("2,5"));
    TypeCell(0, TfraTabellen::colU_Wert, QStringLiteral("0,3"));
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("NettoFlaeche")).toDouble(), 10.0);

    Form->TreeFrame()->TreeView1()->setFocus(); // the user leaves the grid
    // 0.3 W/m2K x 10 m2 x (20 - (-12)) K
    EXPECT_NEAR(RoomColumn(Room, QStringLiteral("TransmissionsWaermeverlust")).toDouble(), 96.0, 1e-6);
    EXPECT_NEAR(RoomColumn(Room, QStringLiteral("NormHeizlast")).toDouble(), Room->CalcHeatLoad(), 1e-6);
    EXPECT_GE(Room->NormHeizlast, 96.0); // plus the ventilation loss of the room's volume
}

TEST_F(ElementGridTest, EnterStoresTheCellAtOnceAndTheElementKeepsItsOwnLoss)
{
    ShowElements();
    Append(calc::bkAW);
    TypeCell(0, TfraTabellen::colBreite, QStringLiteral("4"), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("Breite")).toDouble(), 4.0) << "Enter did not store the cell";
    EXPECT_EQ(QApplication::focusWidget(), Grid) << "the editor stays open";
    TypeCell(0, TfraTabellen::colLaenge, QStringLiteral("2,5"), Qt::Key_Enter);
    TypeCell(0, TfraTabellen::colU_Wert, QStringLiteral("0,3"), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("NettoFlaeche")).toDouble(), 10.0);
    // The element's own loss: 0.3 W/m2K x 10 m2 x (20 - (-12)) K, in the file as in the room's sum.
    EXPECT_NEAR(ElementColumn(1, QStringLiteral("TransmissionsWaermeVerlust")).toDouble(), 96.0, 1e-6);
    Form->TreeFrame()->TreeView1()->setFocus();
    EXPECT_NEAR(ElementColumn(1, QStringLiteral("TransmissionsWaermeVerlust")).toDouble(), 96.0, 1e-6);
    EXPECT_NEAR(RoomColumn(Room, QStringLiteral("TransmissionsWaermeverlust")).toDouble(), 96.0, 1e-6);
}

TEST_F(ElementGridTest, LookingAtTheElementsAndClickingAroundChangesNoRow)
{
    ShowElements();
    Append(calc::bkAW);
    TypeCell(0, TfraTabellen::colBreite, QStringLiteral("4"));
    TypeCell(0, TfraTabellen::colLaenge, QStringLiteral("2,5"));
    TypeCell(0, TfraTabellen::colU_Wert, QStringLiteral("0,3"));
    Append(calc::bkAF);
    ASSERT_EQ(ElementCount(Room), 2);
    ShowElements(1); // the user looks at another room and comes back
    ShowElements(0);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "an editor opened by itself";
    const QList<QStringList> before = Rows();
    ASSERT_EQ(before.size(), 2);

    Grid->setFocus();
    ClickCell(1, TfraTabellen::colBreite);
    ClickCell(0, TfraTabellen::colU_Wert);
    ClickCell(1, TfraTabellen::colCalcBauteilTyp);
    ClickCell(0, TfraTabellen::colLaenge);
    Form->TreeFrame()->TreeView1()->setFocus(); // the user leaves the grid
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(ElementColumn(1, QStringLiteral("BauteilTyp")).toInt(), 1);
    EXPECT_EQ(ElementColumn(2, QStringLiteral("IstAbzugsflaeche")).toInt(), -1);
}

// A column stays where it is while the user edits the rows: the text columns got their width when
// the page was filled, and the longer text of an edit does not push the columns after it aside.
TEST_F(ElementGridTest, TheColumnsStayWhereTheyAreWhileTheUserEdits)
{
    ShowElements();
    Append(calc::bkDA); // a short kind first: the longer ones typed later must not move a column
    ShowElements(1);
    ShowElements(0); // the page filled with its row
    const auto positions = [this] {
        QList<int> left;
        for (int column = 0; column < Grid->model()->columnCount(); ++column)
            left << Grid->columnViewportPosition(column);
        return left;
    };
    const QList<int> filled = positions();
    for (const char* code : {"iw", "de", "fb", "aw", "af", "if", "it", "at", "df"}) {
        TypeCell(0, TfraTabellen::colCalcBauteilTyp, QString::fromLatin1(code));
        EXPECT_EQ(positions(), filled) << "after the kind " << code << ": "
                                       << Grid->model()->index(0, TfraTabellen::colCalcBauteilTyp).data().toString().toStdString()
                                       << ", " << Grid->model()->index(0, TfraTabellen::colCalcAngrenzArt).data().toString().toStdString();
    }
}

// Nor does a longer number typed key by key move a column: the widths were set when the rows were loaded.
TEST_F(ElementGridTest, TypingANumberMovesNoColumn)
{
    ShowElements();
    Append(calc::bkAW);
    ShowElements(1);
    ShowElements(0);
    const auto positions = [this] {
        QList<int> left;
        for (int column = 0; column < Grid->model()->columnCount(); ++column)
            left << Grid->horizontalHeader()->sectionPosition(column); // however far the grid is scrolled
        return left;
    };
    const QList<int> filled = positions();
    for (const int column : {TfraTabellen::colBreite, TfraTabellen::colLaenge, TfraTabellen::colU_Wert}) {
        TypeKeys(0, column, QStringLiteral("6,2"));
        EXPECT_EQ(positions(), filled) << "after typing into column " << column;
    }
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("Breite")).toDouble(), 6.2);
}

// The arrow keys move from cell to cell and open no editor on the way; F2 or a typed character
// opens one in the cell reached.
TEST_F(ElementGridTest, ArrowKeysCrossEveryCellWithoutOpeningAnEditor)
{
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkAW);
    Grid->setFocus();
    Grid->setCurrentIndex(Grid->model()->index(0, 0));
    const int columns = Grid->model()->columnCount();
    const int last = Grid->isColumnHidden(columns - 1) ? columns - 2 : columns - 1;
    const struct {
        Qt::Key Key;
        int Row, Column;
    } steps[] = {{Qt::Key_Right, 0, last}, {Qt::Key_Down, 1, last}, {Qt::Key_Left, 1, 0}, {Qt::Key_Up, 0, 0}};
    for (const auto& step : steps) {
        for (int i = 0; i < columns && Grid->currentIndex() != Grid->model()->index(step.Row, step.Column); ++i) {
            const QModelIndex before = Grid->currentIndex();
            QTest::keyClick(QApplication::focusWidget(), step.Key);
            ASSERT_EQ(QApplication::focusWidget(), Grid)
                << "an editor opened in column " << Grid->currentIndex().column() << " on " << QTest::toString(step.Key);
            ASSERT_NE(Grid->currentIndex(), before) << "stuck in column " << before.column();
        }
        EXPECT_EQ(Grid->currentIndex(), Grid->model()->index(step.Row, step.Column));
    }
    const QList<QStringList> rows = Rows();
    Grid->setCurrentIndex(Grid->model()->index(0, TfraTabellen::colBreite));
    QTest::keyClick(Grid, Qt::Key_F2);
    EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "F2 opened no editor";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Grid->setCurrentIndex(Grid->model()->index(1, TfraTabellen::colLaenge));
    QTest::keyClick(Grid, Qt::Key_3);
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr) << "a typed digit opened no editor";
    EXPECT_EQ(line->text(), QStringLiteral("3"));
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(Rows(), rows) << "moving about changed a row";
}

TEST_F(ElementGridTest, TheKindCellTakesATypedCodeOrNumberAndIgnoresOtherText)
{
    ShowElements();
    Append(calc::bkAW);
    const QList<QStringList> before = Rows();
    TypeCell(0, TfraTabellen::colCalcBauteilTyp, QStringLiteral("AW"));
    EXPECT_EQ(Rows(), before) << "the kind it has";
    TypeCell(0, TfraTabellen::colCalcBauteilTyp, QStringLiteral("xy"));
    EXPECT_EQ(Rows(), before) << "no kind";
    TypeCell(0, TfraTabellen::colCalcBauteilTyp, QStringLiteral("iw"));
    EXPECT_EQ(ElementColumn(1, QStringLiteral("BauteilTyp")).toInt(), calc::BauteilKindToTableType(calc::bkIW));
    TypeCell(0, TfraTabellen::colCalcBauteilTyp, QStringLiteral("1"));
    EXPECT_EQ(ElementColumn(1, QStringLiteral("BauteilTyp")).toInt(), 1);
}

TEST_F(ElementGridTest, ANegativeDimensionIsRefusedAtItsCell)
{
    ShowElements();
    Append(calc::bkAW);
    TypeCell(0, TfraTabellen::colBreite, QStringLiteral("4"));
    TypeCell(0, TfraTabellen::colLaenge, QStringLiteral("2,5"));
    const QList<QStringList> before = Rows();
    for (const int column : {TfraTabellen::colBreite, TfraTabellen::colLaenge, TfraTabellen::colBruttoFlaecheEinzeln}) {
        TypeCell(0, column, QStringLiteral("-5"));
        EXPECT_EQ(Rows(), before) << column;
        EXPECT_TRUE(Grid->Model()->LastRefusal().contains(QStringLiteral("negativ"))) << column;
    }
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("NettoFlaeche")).toDouble(), 10.0);
    TypeCell(0, TfraTabellen::colBreite, QStringLiteral("3"));
    EXPECT_TRUE(Grid->Model()->LastRefusal().isEmpty());
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("NettoFlaeche")).toDouble(), 7.5);
}

TEST_F(ElementGridTest, ATypedPointIsNoThousandsSeparatorAndTheNeighbourTemperatureKeepsItsDecimals)
{
    ShowElements();
    Append(calc::bkAW);
    TypeKeys(0, TfraTabellen::colBreite, QStringLiteral("4"));
    TypeKeys(0, TfraTabellen::colLaenge, QStringLiteral("2,5"));
    TypeKeys(0, TfraTabellen::colU_Wert, QStringLiteral("0,3"));
    const QList<QStringList> before = Rows();
    // Refused at the key and told below the cell, as in a number field, with the rest of the number:
    // the cell holds what came before the point or the minus; Esc leaves the row as it was.
    const struct {
        int Column;
        const char* Text;
        const char* Held; // empty: the cell's value, still selected
        const char* Told;
    } refused[] = {{TfraTabellen::colU_Wert, "0.350", "0", "Tausenderpunkte"},
                   {TfraTabellen::colBreite, "2.500", "2", "Tausenderpunkte"},
                   {TfraTabellen::colU_Wert, "-1,2", "", "Komma"},
                   {TfraTabellen::colLaenge, "1,21,4", "1,21", "Komma"}};
    for (const auto& c : refused) {
        Grid->setFocus();
        Grid->setCurrentIndex(Grid->model()->index(0, c.Column));
        QTest::keyClick(Grid, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr) << c.Text;
        line->selectAll();
        const QString shown = line->text();
        QTest::keyClicks(line, QString::fromUtf8(c.Text));
        EXPECT_EQ(line->text(), *c.Held ? QString::fromUtf8(c.Held) : shown) << c.Text;
        const QLabel* hint = environment::ShownFieldHint(line);
        ASSERT_NE(hint, nullptr) << c.Text << ": not told at the key";
        EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Told))) << hint->text().toStdString();
        QTest::keyClick(line, Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(Rows(), before) << c.Text;
    }
    // Taken by Tab, the cell stores what it held, nothing else.
    TypeKeys(0, TfraTabellen::colLaenge, QStringLiteral("2,51,9"));
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("Laenge")).toDouble(), 2.51);
    TypeKeys(0, TfraTabellen::colLaenge, QStringLiteral("2,5"));
    ASSERT_EQ(Rows(), before);
    // 0.3 W/m2K x 10 m2 x (20 - (-12)) K, not a thousand times that.
    EXPECT_NEAR(ElementColumn(1, QStringLiteral("TransmissionsWaermeVerlust")).toDouble(), 96.0, 1e-6);

    ShowElements(1);
    Append(calc::bkIT); // an inside door borders on an unheated room
    ASSERT_TRUE(ElementPage()->CellEditable(0, TfraTabellen::colAngrenzTemperatur));
    TypeKeys(0, TfraTabellen::colAngrenzTemperatur, QStringLiteral("18,5"));
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("AngrenzTemperatur")).toDouble(), 18.5);
}

// Letters typed or pasted into a number cell, a negative value: refused at the key and told below
// the cell, the file keeps the old value and the catalogue mark, and the room's load stays as it was.
TEST_F(ElementGridTest, ARefusedCellTextIsShownAndChangesNeitherTheFileNorTheRoomsLoad)
{
    ShowElements();
    Append(calc::bkAW);
    TypeKeys(0, TfraTabellen::colBreite, QStringLiteral("5"));
    TypeKeys(0, TfraTabellen::colLaenge, QStringLiteral("2,5"));
    GiveCatalogueMark(0);
    ASSERT_EQ(ElementColumn(1, QStringLiteral("Katalog_ID")).toInt(), 7);
    const QModelIndex mark = Grid->model()->index(0, TfraTabellen::colCalcU_WertKennung);
    ASSERT_EQ(mark.data().toString(), QStringLiteral("AW1 e U=0.35"));
    Form->TreeFrame()->TreeView1()->setFocus(); // leaving the grid stores the room's load
    const double load = RoomColumn(Room, QStringLiteral("NormHeizlast")).toDouble();
    ASSERT_GT(load, 0.35 * 12.5 * 32 - 1e-6);
    const QList<QStringList> before = Rows();

    const struct {
        int Column;
        const char* Text;
        bool Pasted;
    } refused[] = {
        {TfraTabellen::colU_Wert, "abc", false},  {TfraTabellen::colU_Wert, "abc", true},
        {TfraTabellen::colBreite, "vier", false}, {TfraTabellen::colLaenge, "x", true},
        {TfraTabellen::colBruttoFlaecheEinzeln, "abc", false},
        {TfraTabellen::colU_Wert, "-1,2", false}, {TfraTabellen::colBreite, "-5", false},
    };
    for (const auto& c : refused) {
        const QString text = QString::fromUtf8(c.Text);
        const qsizetype shown = ShownMessages().size();
        // Refused at the key (or the paste) and told below the cell, where the user types.
        bool hinted = false;
        const auto watch = [&hinted] {
            if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                hinted = hinted || environment::ShownFieldHint(line);
        };
        if (c.Pasted) {
            Grid->setFocus();
            Grid->setCurrentIndex(Grid->model()->index(0, c.Column));
            QTest::keyClick(Grid, Qt::Key_F2);
            auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(line, nullptr);
            line->selectAll();
            QApplication::clipboard()->setText(text);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
            watch();
            QTest::keyClick(line, Qt::Key_Tab);
        } else {
            Grid->setFocus();
            Grid->setCurrentIndex(Grid->model()->index(0, c.Column));
            QTest::keyClick(Grid, Qt::Key_F2);
            auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(line, nullptr);
            line->selectAll();
            for (const QChar ch : text) {
                QTest::keyClick(line, ch.toLatin1());
                watch();
            }
            QTest::keyClick(line, Qt::Key_Tab);
        }
        EXPECT_TRUE(hinted) << c.Text << ": the user was not told";
        EXPECT_EQ(ShownMessages().size(), shown) << c.Text << ": told once, below the cell";
        EXPECT_EQ(Rows(), before) << c.Text;
        EXPECT_EQ(mark.data().toString(), QStringLiteral("AW1 e U=0.35")) << c.Text;
    }
    Form->TreeFrame()->TreeView1()->setFocus();
    EXPECT_EQ(Rows(), before);
    EXPECT_DOUBLE_EQ(RoomColumn(Room, QStringLiteral("NormHeizlast")).toDouble(), load);

    // A number is taken as before, and a refusal later in the row does not undo it.
    TypeKeys(0, TfraTabellen::colBreite, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("Breite")).toDouble(), 4.0);
    EXPECT_EQ(ElementColumn(1, QStringLiteral("Katalog_ID")).toInt(), 7);
}

// A cell whose write the file refuses (here: a connection that may only read) is told, and the grid
// shows again what the file holds, also in the cells computed from it.
TEST_F(ElementGridTest, ACellWhoseWriteTheFileRefusesShowsWhatIsStored)
{
    ShowElements();
    Append(calc::bkAW);
    TypeKeys(0, TfraTabellen::colBreite, QStringLiteral("5"));
    TypeKeys(0, TfraTabellen::colLaenge, QStringLiteral("2"));
    ASSERT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("Breite")).toDouble(), 5.0);
    const QModelIndex width = Grid->model()->index(0, TfraTabellen::colBreite);
    const QString shownWidth = width.data().toString();
    const QModelIndex area = Grid->model()->index(0, TfraTabellen::colBruttoFlaecheEinzeln);
    const QString shownArea = area.data().toString();
    const QList<QStringList> before = Rows();

    QSqlQuery(calc::CurrentProject()->Database()).exec(QStringLiteral("PRAGMA query_only = ON"));
    const qsizetype shown = ShownMessages().size();
    TypeKeys(0, TfraTabellen::colBreite, QStringLiteral("7"));
    QApplication::processEvents();
    QSqlQuery(calc::CurrentProject()->Database()).exec(QStringLiteral("PRAGMA query_only = OFF"));
    EXPECT_GT(ShownMessages().size(), shown) << "the refused write was not told";
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(width.data().toString(), shownWidth);
    EXPECT_EQ(area.data().toString(), shownArea);

    // The next edit is written as usual.
    TypeKeys(0, TfraTabellen::colBreite, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("Breite")).toDouble(), 4.0);
}

// Tab moves between the cells and stays in the grid; Ctrl+Tab leaves it for its buttons, each of
// which takes the focus in turn, and Ctrl+Shift+Tab leaves it backwards.
TEST_F(ElementGridTest, TabStaysAmongTheCellsAndCtrlTabLeavesTheGridForItsButtons)
{
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkAW);
    ElementPage()->acBauteilCopy->trigger(); // something to paste: every button is enabled
    auto focus = [] { return QApplication::focusWidget(); };
    auto inGrid = [this, focus] { return focus() == Grid || Grid->isAncestorOf(focus()); };
    QList<QToolButton*> buttons;
    for (int i = 0; i < 9; ++i)
        buttons << Find<QToolButton>(ElementPage(), QStringLiteral("pnlButtons_%1").arg(i).toLatin1().constData());

    Grid->setFocus();
    ClickCell(0, TfraTabellen::colBreite);
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        ASSERT_TRUE(inGrid()) << "Tab " << i << " left the grid";
    }
    QTest::keyClick(focus(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focus(), buttons[0]);
    for (int i = 1; i < buttons.size(); ++i) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        EXPECT_EQ(focus(), buttons[i]) << "button " << i;
    }

    // From an open editor: its text is stored as the grid is left.
    ClickCell(1, TfraTabellen::colBreite);
    QTest::keyClick(Grid, Qt::Key_F2);
    auto* line = qobject_cast<QLineEdit*>(focus());
    ASSERT_NE(line, nullptr) << "the cell did not open its editor";
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("3"));
    QTest::keyClick(line, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focus(), buttons[0]);
    EXPECT_DOUBLE_EQ(ElementColumn(2, QStringLiteral("Breite")).toDouble(), 3.0);

    ClickCell(0, TfraTabellen::colLaenge);
    ASSERT_TRUE(inGrid());
    QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(inGrid());
    EXPECT_FALSE(buttons.contains(focus()));
    EXPECT_NE(focus(), nullptr);
}

// Typed key by key into a cell and ended with Tab, a value moves the user on to the next cell of
// the row, which takes the next typing, also where the write reloads the rows (a window's size
// changes its wall's net area).
TEST_F(ElementGridTest, TabAfterTypingGoesOnToTheNextCellWhichTakesTheTyping)
{
    const struct {
        const char* Name;
        int Row;
        int Column;
        const char* Text;
    } cases[] = {
        {"window h/l", 1, TfraTabellen::colLaenge, "1,1"},
        {"window b", 1, TfraTabellen::colBreite, "1,4"},
        {"fresh wall b", 2, TfraTabellen::colBreite, "6,2"},
    };
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkAF);
    auto focus = [] { return QApplication::focusWidget(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Row >= Grid->model()->rowCount())
            Append(calc::bkAW);
        ASSERT_LT(c.Row, Grid->model()->rowCount());
        Grid->setFocus();
        Grid->setCurrentIndex(Grid->model()->index(c.Row, c.Column)); // reached by the arrow keys
        ASSERT_EQ(focus(), Grid);
        for (const QChar ch : QString::fromLatin1(c.Text)) {
            QTest::keyClick(focus(), ch.toLatin1());
            QApplication::processEvents();
        }
        QTest::keyClick(focus(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(QLocale(QLocale::German).toDouble(Grid->model()->index(c.Row, c.Column).data().toString()),
                         QLocale(QLocale::German).toDouble(QLatin1String(c.Text)))
            << "the typed value was not stored";
        ASSERT_TRUE(focus() == Grid || Grid->isAncestorOf(focus()))
            << "the focus went to " << (focus() ? focus()->objectName().toStdString() : std::string("nothing"));
        EXPECT_TRUE(focus()->isVisible());
        EXPECT_EQ(Grid->currentIndex().row(), c.Row);
        EXPECT_GT(Grid->currentIndex().column(), c.Column);
        QTest::keyClick(focus(), '9');
        QApplication::processEvents();
        auto* line = qobject_cast<QLineEdit*>(focus());
        ASSERT_NE(line, nullptr) << "the next cell did not take the typing";
        EXPECT_TRUE(Grid->isAncestorOf(line));
        EXPECT_TRUE(line->text().endsWith(QLatin1Char('9')));
        QTest::keyClick(line, Qt::Key_Escape);
    }
}

} // namespace

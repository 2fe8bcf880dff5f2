#include "Pictures.h"
#include "BuildingViewsTestSupport.h"

#include "Compass.h"
#include "FormAusrichtung.h"
#include "FormPickList.h"

#include "Bauteil.h"
#include "CodeMappings.h"
#include "DBGridQD.h"

#include <QClipboard>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace buildingtest;
using calc::TModelVirRoom;
using views::TfraTabellen;

namespace {

class ElementGridTest : public TBuildingViewsFixture {
protected:
    void SetUp() override
    {
        TBuildingViewsFixture::SetUp();
        views::SetElementTypePrompt([this](int) { return NextKind; });
    }

    // Opens the house and shows the element list of the room at Index as a click on its node does.
    void ShowElements(int index = 0)
    {
        if (!calc::CurrentProject()) {
            OpenHouse({0, 0});
            calc::CurrentProject()->SetDesignOutdoorTemperature(-12.0);
            calc::CurrentProject()->Save(false);
            for (int i = 0; i < 2; ++i) {
                RoomAt(i)->Raumart = 1001;
                RoomAt(i)->NormInnenTemperatur = 20;
                RoomAt(i)->Save(false);
            }
        }
        Room = RoomAt(index);
        mainwindow::TTreeNode* roomNode = Form->TreeFrame()->FindNode(Room);
        ASSERT_NE(roomNode, nullptr);
        for (int i = 0; i < roomNode->childCount(); ++i)
            if (mainwindow::TreeNodeObject(roomNode->child(i)).As<mainwindow::TTreeItemBauteil>())
                ClickNode(roomNode->child(i));
        ASSERT_EQ(ElementPage()->Room(), Room);
        ASSERT_EQ(Form->MainPageControl()->ActivePage(), Form->tabBegrFlaechen);
        Grid = ElementPage()->dbgBauteil;
    }

    void Append(unsigned char kind)
    {
        NextKind = kind;
        ElementPage()->acAppendBauteil->trigger();
    }

    // Types into a cell of the grid and moves on with Tab (or ends with the given key), as a user does.
    void TypeCell(int row, int column, const QString& text, Qt::Key key = Qt::Key_Tab)
    {
        const QModelIndex index = Grid->model()->index(row, column);
        Grid->setFocus();
        Grid->setCurrentIndex(index);
        QTest::keyClick(Grid, Qt::Key_F2); // opens the cell's editor
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, Grid) << "the cell did not open its editor";
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QTest::keyClick(line, key); // Tab goes on to the next cell; both post the row
    }

    // Types into a cell key by key over the text it shows, then moves on with Tab.
    void TypeKeys(int row, int column, const QString& text)
    {
        Grid->setFocus();
        Grid->setCurrentIndex(Grid->model()->index(row, column));
        QTest::keyClick(Grid, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr) << "the cell did not open its editor";
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
    }

    // Pastes Text from the clipboard over what a cell shows, then moves on with Tab.
    void PasteInto(int row, int column, const QString& text)
    {
        Grid->setFocus();
        Grid->setCurrentIndex(Grid->model()->index(row, column));
        QTest::keyClick(Grid, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr) << "the cell did not open its editor";
        line->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Tab);
    }

    // Gives the element of Row the catalogue entry "AW1 e U=0.35" and shows the room again, which reads
    // the catalogue marks anew.
    void GiveCatalogueMark(int row)
    {
        QSqlQuery insert(calc::CurrentProject()->Database());
        ASSERT_TRUE(insert.exec(QStringLiteral("insert into BauteilKatalog (Bauteil_ID, Kennzeichen, Angrenzbedingung, Kennung, "
                                               "[U-Wert]) values (7, 'AW', 'e', 'AW1 e U=0.35', 0.35)")));
        Grid->setCurrentIndex(Grid->model()->index(row, TfraTabellen::colBreite));
        calc::dmTabellen()->tabBauteil.SetText(QStringLiteral("Katalog_ID"), QStringLiteral("7"));
        calc::dmTabellen()->tabBauteil.Post();
        ShowElements(1);
        ShowElements(0);
    }

    // The message boxes the user has been shown so far; a refusal is told once its editor has closed.
    QStringList ShownMessages()
    {
        QCoreApplication::sendPostedEvents();
        QStringList shown;
        for (const environment::TMessageRequest& r : Dialogs.Requests)
            shown << r.Msg;
        return shown;
    }

    QVariant ElementColumn(int ordnungsNummer, const QString& column) const
    {
        return ReadBack(File, QStringLiteral("select %1 from Bauteil where GebaeudeNr = %2 and RaumNr = %3 and OrdnungsNummer = %4")
                                  .arg(column)
                                  .arg(Room->BuildingNumber())
                                  .arg(Room->Number)
                                  .arg(ordnungsNummer));
    }

    int ElementCount(const TModelVirRoom* room) const
    {
        return ReadBack(File, QStringLiteral("select count(*) from Bauteil where GebaeudeNr = %1 and RaumNr = %2")
                                  .arg(room->BuildingNumber())
                                  .arg(room->Number))
            .toInt();
    }

    // Every column of every element row, as another reader of the file sees them.
    QList<QStringList> Rows() const
    {
        QList<QStringList> rows;
        auto conn = environment::OpenJetDatabase(File, true);
        if (!conn)
            return rows;
        QSqlQuery q(conn->Database());
        EXPECT_TRUE(q.exec(QStringLiteral("select * from Bauteil order by LfdNr")));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
            rows << row;
        }
        return rows;
    }

    void ClickCell(int row, int column)
    {
        const QRect cell = Grid->visualRect(Grid->model()->index(row, column));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 4, cell.center().y()));
    }

    int NextKind = calc::bkAW;
    TModelVirRoom* Room = nullptr;
    controls::TDBGridQD* Grid = nullptr;
};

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
    Append(calc::bkAW);
    ShowElements(1);
    ShowElements(0); // the page filled with its row
    const auto positions = [this] {
        QList<int> left;
        for (int column = 0; column < Grid->model()->columnCount(); ++column)
            left << Grid->columnViewportPosition(column);
        return left;
    };
    const QList<int> filled = positions();
    for (const char* code : {"iw", "de", "fb", "da", "aw"}) {
        TypeCell(0, TfraTabellen::colCalcBauteilTyp, QString::fromLatin1(code));
        EXPECT_EQ(positions(), filled) << "after the kind " << code << ": "
                                       << Grid->model()->index(0, TfraTabellen::colCalcBauteilTyp).data().toString().toStdString()
                                       << ", " << Grid->model()->index(0, TfraTabellen::colCalcAngrenzArt).data().toString().toStdString();
    }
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
    const struct {
        int Column;
        const char* Text;
    } refused[] = {{TfraTabellen::colU_Wert, "0.350"}, {TfraTabellen::colBreite, "2.500"}, {TfraTabellen::colU_Wert, "-1,2"}};
    for (const auto& c : refused) {
        TypeKeys(0, c.Column, QString::fromUtf8(c.Text));
        EXPECT_EQ(Rows(), before) << c.Text;
        EXPECT_TRUE(Grid->Model()->LastRefusal().contains(QString::fromUtf8(c.Text))) << Grid->Model()->LastRefusal().toStdString();
    }
    // 0.3 W/m2K x 10 m2 x (20 - (-12)) K, not a thousand times that.
    EXPECT_NEAR(ElementColumn(1, QStringLiteral("TransmissionsWaermeVerlust")).toDouble(), 96.0, 1e-6);

    ShowElements(1);
    Append(calc::bkIT); // an inside door borders on an unheated room
    ASSERT_TRUE(ElementPage()->CellEditable(0, TfraTabellen::colAngrenzTemperatur));
    TypeKeys(0, TfraTabellen::colAngrenzTemperatur, QStringLiteral("18,5"));
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("AngrenzTemperatur")).toDouble(), 18.5);
}

// Letters typed or pasted into a number cell, a point as thousands separator, a negative value: the
// user is shown why in a box, the file keeps the old value and the catalogue mark, and the room's
// load stays as it was.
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
        {TfraTabellen::colU_Wert, "0.350", false}, {TfraTabellen::colU_Wert, "-1,2", false},
        {TfraTabellen::colBreite, "-5", false},
    };
    for (const auto& c : refused) {
        const QString text = QString::fromUtf8(c.Text);
        const qsizetype shown = ShownMessages().size();
        if (c.Pasted)
            PasteInto(0, c.Column, text);
        else
            TypeKeys(0, c.Column, text);
        const QStringList messages = ShownMessages();
        ASSERT_EQ(messages.size(), shown + 1) << c.Text << ": the user was not told";
        EXPECT_TRUE(messages.last().contains(QLatin1Char('"') + text + QLatin1Char('"'))
                    || messages.last().contains(QLatin1Char('(') + text + QLatin1Char(')')))
            << messages.last().toStdString();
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

// Beside the tree of a window of 1024 x 768, and of a larger one, the element page shows every
// column's values uncut and every button without scrolling sideways.
TEST_F(ElementGridTest, EveryColumnsValuesAndEveryButtonAreInSightAt1024x768)
{
    ShowElements();
    Append(calc::bkAW);
    TypeKeys(0, TfraTabellen::colBreite, QStringLiteral("12,75"));
    TypeKeys(0, TfraTabellen::colLaenge, QStringLiteral("2,75"));
    TypeKeys(0, TfraTabellen::colU_Wert, QStringLiteral("1,35"));
    Append(calc::bkAF);
    TypeKeys(1, TfraTabellen::colBreite, QStringLiteral("1,25"));
    TypeKeys(1, TfraTabellen::colLaenge, QStringLiteral("1,5"));
    Append(calc::bkFB); // borders on an unheated room, with a neighbour temperature
    TypeKeys(2, TfraTabellen::colBruttoFlaecheEinzeln, QStringLiteral("123,5"));
    GiveCatalogueMark(0);
    auto* area = Form->findChild<QScrollArea*>(QStringLiteral("sBoxBauteil"));
    ASSERT_NE(area, nullptr);
    QList<QToolButton*> buttons;
    for (int i = 0; i < 9; ++i)
        buttons << Find<QToolButton>(ElementPage(), QStringLiteral("pnlButtons_%1").arg(i).toLatin1().constData());

    for (const QSize size : {QSize(1024, 768), QSize(1440, 900)}) {
        Form->resize(size);
        QCoreApplication::sendPostedEvents(); // the layouts follow the new size
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        testsupport::SavePicture(Form->grab().toImage(), QStringLiteral("elements_") + name);
        const QRect seen = area->viewport()->rect();
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << name.toStdString();
        EXPECT_EQ(Grid->horizontalScrollBar()->maximum(), 0) << name.toStdString();
        const QFontMetricsF metrics(Grid->font());
        // the style keeps a margin left and right of a cell's text, the grid line takes a pixel
        const int margins = 2 * (Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 1) + 1;
        for (int column = 0; column < Grid->model()->columnCount(); ++column) {
            if (Grid->isColumnHidden(column))
                continue;
            const QRect cells(Grid->viewport()->mapTo(area->viewport(), QPoint(Grid->columnViewportPosition(column), 0)),
                              QSize(Grid->columnWidth(column), Grid->viewport()->height()));
            EXPECT_TRUE(seen.contains(cells)) << name.toStdString() << " column " << column;
            // these three draw a picture or a check box, not their text
            const bool drawn = column == TfraTabellen::colCalcStatus || column == TfraTabellen::colBauteilTyp
                               || column == TfraTabellen::colIstAbzugsflaeche;
            for (int row = 0; row < Grid->model()->rowCount() && !drawn; ++row) {
                const QString text = Grid->model()->index(row, column).data().toString();
                // beside the ellipsis button where the column has one
                const bool ellipsis = Grid->Model()->Columns()[column].EllipsisButton;
                EXPECT_LE(metrics.horizontalAdvance(text) + margins + (ellipsis ? 14 : 0), Grid->columnWidth(column))
                    << name.toStdString() << " row " << row << " column " << column << " \"" << text.toStdString() << '"';
            }
        }
        for (QToolButton* button : buttons)
            EXPECT_TRUE(seen.contains(QRect(button->mapTo(area->viewport(), QPoint()), button->size())))
                << name.toStdString() << ' ' << button->text().toStdString();
    }
}

TEST_F(ElementGridTest, ATypedValueReachesTheSecondAppendedRow)
{
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkAW);
    ASSERT_EQ(ElementCount(Room), 2);
    TypeCell(1, TfraTabellen::colBreite, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(ElementColumn(2, QStringLiteral("Breite")).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("Breite")).toDouble(), 0.0);
}

TEST_F(ElementGridTest, CellEditabilityFollowsKindAdjacencyAndDeduction)
{
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkAF); // a window after a wall becomes its deduction
    Append(calc::bkDA);
    Append(calc::bkFB);
    TfraTabellen* page = ElementPage();
    struct TCase {
        int Row;
        int Column;
        bool Editable;
    };
    const TCase cases[] = {
        {0, TfraTabellen::colCalcHimmelsrichtung, true},   // a free outside wall has an orientation
        {1, TfraTabellen::colCalcHimmelsrichtung, false},  // a window inside the wall takes the wall's
        {1, TfraTabellen::colCalcAngrenzArt, false},       // windows border on outside air only
        {2, TfraTabellen::colCalcAngrenzArt, false},       // so do roofs
        {3, TfraTabellen::colCalcAngrenzArt, true},
        {3, TfraTabellen::colCalcHimmelsrichtung, false},  // floors face no direction
        {0, TfraTabellen::colNettoFlaeche, false},
        {0, TfraTabellen::colOrdnungsNummer, false},
        {0, TfraTabellen::colU_Wert, true},
        {0, TfraTabellen::colAngrenzTemperatur, false},    // outside air: the design temperature
    };
    ASSERT_EQ(Grid->model()->rowCount(), 4);
    EXPECT_EQ(ElementColumn(2, QStringLiteral("IstAbzugsflaeche")).toInt(), -1);
    for (const TCase& c : cases)
        EXPECT_EQ(page->CellEditable(c.Row, c.Column), c.Editable) << "row " << c.Row << " column " << c.Column;

    // A floor may border on any of the four; a roof offers nothing to choose.
    Grid->setCurrentIndex(Grid->model()->index(3, TfraTabellen::colCalcAngrenzArt));
    QStringList list;
    EXPECT_EQ(page->InitAngrenzList(list), 4);
    EXPECT_EQ(list.first().section(QLatin1Char('='), 0, 0), QStringLiteral("1"));
}

TEST_F(ElementGridTest, CopyPastesTwiceAndCutMovesTheElementToAnotherRoom)
{
    ShowElements(0);
    Append(calc::bkAW);
    TypeCell(0, TfraTabellen::colBreite, QStringLiteral("3"));
    TypeCell(0, TfraTabellen::colLaenge, QStringLiteral("2,5"));
    TfraTabellen* page = ElementPage();
    page->acBauteilCopy->trigger();
    EXPECT_TRUE(page->acBauteilPasteAppend->isEnabled());
    page->acBauteilPasteAppend->trigger();
    page->acBauteilPasteAppend->trigger();
    EXPECT_EQ(ElementCount(Room), 3);
    EXPECT_TRUE(page->acBauteilPasteAppend->isEnabled());
    EXPECT_EQ(ReadBack(File, QStringLiteral("select count(*) from Bauteil where RaumNr = %1 and Breite * Laenge = 7.5").arg(Room->Number))
                  .toInt(),
              3);

    page->acBauteilCut->trigger();
    TModelVirRoom* first = Room;
    ShowElements(1);
    page->acBauteilPasteAppend->trigger();
    EXPECT_EQ(ElementCount(Room), 1);
    EXPECT_EQ(ElementCount(first), 2);
    // The moved element keeps its measures.
    EXPECT_DOUBLE_EQ(ReadBack(File, QStringLiteral("select Breite * Laenge from Bauteil where GebaeudeNr = %1 and RaumNr = %2")
                                        .arg(Room->BuildingNumber())
                                        .arg(Room->Number))
                         .toDouble(),
                     7.5);
    EXPECT_FALSE(page->acBauteilPasteAppend->isEnabled());
    EXPECT_FALSE(page->acBauteilPasteNotAppend->isEnabled());
}

TEST_F(ElementGridTest, DeleteAsksUntilTheUserTicksDoNotAskAgain)
{
    environment::TRecordingMessageDialogs dialogs;
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkIW);
    Append(calc::bkDE);
    TfraTabellen* page = ElementPage();
    dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No, false};
    page->acDeleteBauteil->trigger();
    EXPECT_EQ(ElementCount(Room), 3);
    dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, true};
    page->acDeleteBauteil->trigger();
    EXPECT_EQ(ElementCount(Room), 2);
    const int asked = static_cast<int>(dialogs.Requests.size());
    page->acDeleteBauteil->trigger();
    EXPECT_EQ(ElementCount(Room), 1);
    EXPECT_EQ(dialogs.Requests.size(), asked); // no question any more
    EXPECT_NE(environment::SharedIniReadInteger(QStringLiteral("Bauteil"), QStringLiteral("Auto_Del"), 0,
                                                environment::QNIniPath()),
              0);
}

TEST_F(ElementGridTest, PickListWritesTheNumberOfTheChosenEntryAndNothingForTheSameOne)
{
    ShowElements();
    Append(calc::bkFB);
    Grid->setCurrentIndex(Grid->model()->index(0, TfraTabellen::colCalcAngrenzArt));
    ElementPage()->dbgBauteilEditButtonClick(TfraTabellen::colCalcAngrenzArt);
    views::TfoPickList* list = views::CurrentPickList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lbAuswahl->count(), 4);
    const int before = ElementColumn(1, QStringLiteral("AngrenzArt")).toInt();
    EXPECT_EQ(list->lbAuswahl->currentRow(), before - 1);
    // The list shows texts, never the numbers.
    EXPECT_FALSE(list->lbAuswahl->item(0)->text().contains(QLatin1Char('=')));
    const QRect item = list->lbAuswahl->visualItemRect(list->lbAuswahl->item(1));
    QTest::mouseClick(list->lbAuswahl->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(ElementColumn(1, QStringLiteral("AngrenzArt")).toInt(), 2); // ground
}

TEST_F(ElementGridTest, OrientationDialogWritesThePickedPointAndNothingWithoutAChange)
{
    ShowElements();
    Append(calc::bkAW);
    Grid->setCurrentIndex(Grid->model()->index(0, TfraTabellen::colCalcHimmelsrichtung));
    ElementPage()->dbgBauteilEditButtonClick(TfraTabellen::colCalcHimmelsrichtung);
    views::TfoAusrichtung* dialog = views::CurrentOrientationDialog();
    ASSERT_NE(dialog, nullptr);
    const int before = ElementColumn(1, QStringLiteral("Himmelsrichtung")).toInt();
    EXPECT_EQ(dialog->ValueAtOpening(), before);
    views::TCompass* compass = dialog->cpCompass;
    // East lies right of the centre.
    const QPoint east(compass->width() / 2 + compass->Radius() / 2, compass->height() / 2);
    QTest::mouseClick(compass, Qt::LeftButton, {}, east);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(views::CurrentOrientationDialog(), nullptr);
    EXPECT_EQ(ElementColumn(1, QStringLiteral("Himmelsrichtung")).toInt(), 90);
}

TEST_F(ElementGridTest, TitlesAndAnEmptyListDrawWithoutRows)
{
    ShowElements();
    EXPECT_EQ(Grid->model()->rowCount(), 0);
    EXPECT_EQ(views::GetBauteilColumnTitle(0), QStringLiteral("Nr||-"));
    EXPECT_EQ(views::GetBauteilColumnTitle(18), QStringLiteral("{#+}F|{<}T||W"));
    EXPECT_EQ(views::GetBauteilColumnTitle(19), QStringLiteral("unknown"));
    EXPECT_TRUE(Grid->isColumnHidden(TfraTabellen::colLambda));
    EXPECT_TRUE(Grid->isColumnHidden(TfraTabellen::colDicke));
    // Commands on an empty list change nothing.
    ElementPage()->acDeleteBauteil->trigger();
    ElementPage()->acMoveUp->trigger();
    EXPECT_FALSE(ElementPage()->ExecuteElementCommand(3));
    EXPECT_EQ(ElementCount(Room), 0);
    Append(calc::bkAW);
    Append(calc::bkAF);
    ElementPage()->resize(1100, 520);
    const QImage image = ElementPage()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    testsupport::SavePicture(image, QStringLiteral("elements"));
}

} // namespace

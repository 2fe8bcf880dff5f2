// The element grid (continued from elementgrid_test, so that the two run side by side): what is in
// sight at 1024x768, appended rows, which cells may be edited, copy, cut and paste, delete, the pick
// list, the compass and an empty list.

#include "Pictures.h"
#include "ElementGridTestSupport.h"

#include "Compass.h"
#include "FormAusrichtung.h"
#include "FormPickList.h"
#include "FieldHint.h"

#include "Bauteil.h"
#include "CaptionMarkup.h"
#include "CodeMappings.h"
#include "DBGridQD.h"

#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace buildingtest;
using calc::TModelVirRoom;
using views::TfraTabellen;

namespace {

class ElementGridSecond : public TElementGridFixture
{
protected:
    // Every column's width, a hidden one as 0: what moves under the user's eyes.
    QList<int> ColumnWidths() const
    {
        QList<int> w;
        for (int c = 0; c < Grid->model()->columnCount(); ++c)
            w << (Grid->isColumnHidden(c) ? 0 : Grid->columnWidth(c));
        return w;
    }
};

// Beside the tree of a window of 1024 x 768, and of a larger one, the element page shows every
// column's values uncut and every button without scrolling sideways.
TEST_F(ElementGridSecond, EveryColumnsValuesAndEveryButtonAreInSightAt1024x768)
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

// The first row of an empty list: a usual wall typed shows uncut, as do the areas and the loss it
// makes, without the columns moving as it is typed; a wall far larger than usual makes the number
// columns wider: a number is never cut.
TEST_F(ElementGridSecond, AUsualValueTypedIntoTheFirstRowShowsUncutAndNoNumberIsEverCut)
{
    const struct {
        const char* Name;
        const char* Width;
        const char* Length;
        const char* U;
        bool Usual;
    } walls[] = {{"a usual wall", "4,5", "2,5", "0,3", true}, {"a large wall", "90", "80", "3,5", false}};
    int row = 0;
    for (const auto& wall : walls) {
        ShowElements(1);
        ASSERT_EQ(Grid->model()->rowCount(), row) << wall.Name;
        Append(calc::bkAW);
        ASSERT_EQ(Grid->model()->rowCount(), row + 1);
        const QFontMetricsF metrics(Grid->font());
        const int margins = 2 * (Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 1) + 1;
        const QList<int> before = ColumnWidths();
        TypeKeys(row, TfraTabellen::colBreite, QString::fromLatin1(wall.Width));
        TypeKeys(row, TfraTabellen::colLaenge, QString::fromLatin1(wall.Length));
        TypeKeys(row, TfraTabellen::colU_Wert, QString::fromLatin1(wall.U));
        ASSERT_GT(ElementColumn(row + 1, QStringLiteral("TransmissionsWaermeVerlust")).toDouble(), 0.0) << wall.Name;
        for (const int column : {int(TfraTabellen::colBreite), int(TfraTabellen::colLaenge), int(TfraTabellen::colBruttoFlaecheEinzeln),
                                 int(TfraTabellen::colAbzugsFlaeche), int(TfraTabellen::colNettoFlaeche), int(TfraTabellen::colU_Wert),
                                 int(TfraTabellen::colTransmissionsWaermeVerlust)}) {
            const QString text = Grid->model()->index(row, column).data().toString();
            EXPECT_LE(metrics.horizontalAdvance(text) + margins, Grid->columnWidth(column))
                << wall.Name << ": column " << column << " \"" << text.toStdString() << "\" is cut";
        }
        // The commonest neighbour, outside air, beside the cell's list button.
        const QString neighbour = Grid->model()->index(row, TfraTabellen::colCalcAngrenzArt).data().toString();
        EXPECT_EQ(neighbour, calc::GetAdjacencyKindText(calc::akAussenluft)) << wall.Name;
        EXPECT_LE(metrics.horizontalAdvance(neighbour) + margins + 14, Grid->columnWidth(TfraTabellen::colCalcAngrenzArt))
            << wall.Name << ": \"" << neighbour.toStdString() << "\" is cut";
        if (wall.Usual) {
            EXPECT_EQ(ColumnWidths(), before) << "a column moved as the values were typed";
        }
        ++row;
    }
}

// The columns are as wide on the first row added as on every later visit of the page, and wide enough
// for the neighbour that row shows (a floor borders on an unheated room).
TEST_F(ElementGridSecond, TheColumnsAreAsWideWhenARowIsAddedAsOnTheNextVisit)
{
    ShowElements(0);
    Append(calc::bkFB);
    ASSERT_EQ(Grid->model()->rowCount(), 1);
    const QList<int> added = ColumnWidths();
    const QString neighbour = Grid->model()->index(0, TfraTabellen::colCalcAngrenzArt).data().toString();
    EXPECT_EQ(neighbour, calc::GetAdjacencyKindText(calc::akUnbeheizt));
    const int margins = 2 * (Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 1) + 1;
    EXPECT_LE(QFontMetricsF(Grid->font()).horizontalAdvance(neighbour) + margins + 14,
              Grid->columnWidth(TfraTabellen::colCalcAngrenzArt))
        << "\"" << neighbour.toStdString() << "\" is cut";
    ShowElements(1);
    ShowElements(0);
    ASSERT_EQ(Grid->model()->rowCount(), 1);
    EXPECT_EQ(ColumnWidths(), added) << "a column is wider or narrower on the next visit";
}

// The shipped example house: every room's elements show beside the tree at 1024 x 768 without
// scrolling sideways, every value uncut.
TEST_F(ElementGridSecond, TheExampleHousesElementsAreInSightAt1024x768)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Beispielhaus.virelto"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR "/Beispielhaus.virelto"), file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    StartForm();
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    Form->resize(1024, 768);
    ASSERT_GT(calc::CurrentProject()->Rooms.Count(), 0);
    for (int i = 0; i < calc::CurrentProject()->Rooms.Count(); ++i) {
        calc::TModelVirRoom* room = RoomAt(i);
        SCOPED_TRACE(room->Name.toStdString());
        mainwindow::TTreeNode* roomNode = Form->TreeFrame()->FindNode(room);
        ASSERT_NE(roomNode, nullptr);
        for (int n = 0; n < roomNode->childCount(); ++n)
            if (mainwindow::TreeNodeObject(roomNode->child(n)).As<mainwindow::TTreeItemBauteil>())
                ClickNode(roomNode->child(n));
        ASSERT_EQ(ElementPage()->Room(), room);
        Grid = ElementPage()->dbgBauteil;
        QCoreApplication::sendPostedEvents(); // the layouts follow
        EXPECT_EQ(Grid->horizontalScrollBar()->maximum(), 0);
        const QFontMetricsF metrics(Grid->font());
        const int cellMargins = 2 * (Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 1) + 1;
        for (int column = 0; column < Grid->model()->columnCount(); ++column) {
            if (Grid->isColumnHidden(column) || column == TfraTabellen::colCalcStatus || column == TfraTabellen::colBauteilTyp
                || column == TfraTabellen::colIstAbzugsflaeche)
                continue;
            const bool ellipsis = Grid->Model()->Columns()[column].EllipsisButton;
            for (int row = 0; row < Grid->model()->rowCount(); ++row) {
                const QString text = Grid->model()->index(row, column).data().toString();
                EXPECT_LE(metrics.horizontalAdvance(text) + cellMargins + (ellipsis ? 14 : 0), Grid->columnWidth(column))
                    << "row " << row << " column " << column << " \"" << text.toStdString() << '"';
            }
        }
    }
}

// The widest neighbour chosen from the cell's list, and another room's rows shown and this room's
// again, move no column; the neighbour shows whole beside the cell's list button.
TEST_F(ElementGridSecond, NoColumnMovesWhenTheWidestNeighbourIsChosenOrTheRoomChanges)
{
    ShowElements(0);
    Append(calc::bkIW);
    ASSERT_EQ(Grid->model()->rowCount(), 1);
    const QList<int> shown = ColumnWidths();
    const QString widest = calc::GetAdjacencyKindText(calc::akBeheizt);
    Grid->setFocus();
    Grid->setCurrentIndex(Grid->model()->index(0, TfraTabellen::colCalcAngrenzArt));
    QTest::keyClick(Grid, Qt::Key_F4); // opens the cell's list
    views::TfoPickList* list = views::CurrentPickList();
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> entries = list->lbAuswahl->findItems(QStringLiteral(" - ") + widest, Qt::MatchEndsWith);
    ASSERT_EQ(entries.size(), 1);
    QTest::mouseClick(list->lbAuswahl->viewport(), Qt::LeftButton, {},
                      list->lbAuswahl->visualItemRect(entries.first()).center());
    ASSERT_EQ(calc::AdjacencyKindFromTable(ElementColumn(1, QStringLiteral("AngrenzArt")).toInt()), calc::akBeheizt);
    ASSERT_EQ(Grid->model()->index(0, TfraTabellen::colCalcAngrenzArt).data().toString(), widest);
    EXPECT_EQ(ColumnWidths(), shown) << "a column moved as the neighbour was chosen";
    const int margins = 2 * (Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 1) + 1;
    EXPECT_LE(QFontMetricsF(Grid->font()).horizontalAdvance(widest) + margins + 14,
              Grid->columnWidth(TfraTabellen::colCalcAngrenzArt))
        << "\"" << widest.toStdString() << "\" is cut";
    for (const int room : {1, 0}) {
        ShowElements(room);
        EXPECT_EQ(ColumnWidths(), shown) << "a column moved as room " << room << " was shown";
    }
}

TEST_F(ElementGridSecond, ATypedValueReachesTheSecondAppendedRow)
{
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkAW);
    ASSERT_EQ(ElementCount(Room), 2);
    TypeCell(1, TfraTabellen::colBreite, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(ElementColumn(2, QStringLiteral("Breite")).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("Breite")).toDouble(), 0.0);
}

TEST_F(ElementGridSecond, CellEditabilityFollowsKindAdjacencyAndDeduction)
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

TEST_F(ElementGridSecond, CopyPastesTwiceAndCutMovesTheElementToAnotherRoom)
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

TEST_F(ElementGridSecond, DeleteAsksUntilTheUserTicksDoNotAskAgain)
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
    ASSERT_FALSE(dialogs.Requests.isEmpty());
    EXPECT_TRUE(dialogs.Requests.back().DefaultNo) << "a stray Enter keeps the element: " << dialogs.Requests.back().Msg.toStdString();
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

TEST_F(ElementGridSecond, PickListWritesTheNumberOfTheChosenEntryAndNothingForTheSameOne)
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

// The catalogue's list under a cell anywhere on the screen (the catalogue column lies near its right
// edge) shows on the screen with each entry whole; only an entry wider than the screen is shortened,
// with its whole text in its tooltip.
TEST_F(ElementGridSecond, PickListStaysOnTheScreenWithItsEntriesWhole)
{
    ShowElements();
    Append(calc::bkAF);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString window = QStringLiteral("Wärmeschutzverglasung, zwei Scheiben, Kunststoffrahmen U=1,30");
    const QString endless = QString(400, QLatin1Char('W'));
    struct TCase {
        const char* Where;
        QRect Anchor;
        QString Entry;
    } cases[] = {
        {"at the right edge", QRect(screen.right() - 80, screen.top() + 100, 80, 18), window},
        {"at the left edge", QRect(screen.left(), screen.top() + 100, 80, 18), window},
        {"at the bottom right", QRect(screen.right() - 40, screen.bottom() - 30, 40, 18), window},
        {"wider than the screen", QRect(screen.right() - 80, screen.top() + 100, 80, 18), endless},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Where);
        views::TfoPickList* list = views::ShowPickList(calc::dmTabellen()->tabBauteil, QStringLiteral("Katalog_ID"),
                                                       views::TfoPickList::pmInteger,
                                                       {QStringLiteral("1=Kurz"), QStringLiteral("2=") + c.Entry}, c.Anchor);
        ASSERT_NE(list, nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(list->frameGeometry()))
            << "list at " << list->frameGeometry().x() << " screen " << screen.width() << "x" << screen.height() << " at " << screen.y() << " " << "," << list->frameGeometry().y() << " "
            << list->frameGeometry().width() << "x" << list->frameGeometry().height();
        QListWidgetItem* item = list->lbAuswahl->item(1);
        const int needed = list->lbAuswahl->fontMetrics().horizontalAdvance(item->text());
        const QRect shown = list->lbAuswahl->visualItemRect(item).intersected(list->lbAuswahl->viewport()->rect());
        if (c.Entry == endless)
            EXPECT_EQ(item->toolTip(), c.Entry);
        else
            EXPECT_LE(needed, shown.width() - 4) << "the entry is cut";
        testsupport::SavePicture(*list, QStringLiteral("picklist_%1").arg(QString::fromLatin1(c.Where).replace(u' ', u'_')));
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ElementGridSecond, OrientationDialogWritesThePickedPointAndNothingWithoutAChange)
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

TEST_F(ElementGridSecond, TitlesAndAnEmptyListDrawWithoutRows)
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

// "Neues anhängen" pressed by key leaves the new row current: what is typed next is its width, not
// a value of another element.
TEST_F(ElementGridSecond, TheAppendedRowTakesTheTypingAfterItsButton)
{
    ShowElements();
    Append(calc::bkAW);
    auto* button = Find<QToolButton>(ElementPage(), "pnlButtons_0");
    ASSERT_EQ(button->defaultAction(), ElementPage()->acAppendBauteil);
    NextKind = calc::bkAW;
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_EQ(ElementCount(Room), 2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(ElementColumn(2, QStringLiteral("Breite")).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(ElementColumn(1, QStringLiteral("Breite")).toDouble(), 0.0);
}

// A key typed on a cell that takes no input is told below the grid and changes nothing: neither the
// value nor the current cell (a search through the rows would move it).
TEST_F(ElementGridSecond, TypingOnACellThatTakesNoInputIsTold)
{
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkAF); // the wall's deduction
    const struct {
        int Row;
        int Column;
        const char* Field;
        const char* Typed;
        const char* Told;
    } cases[] = {
        {0, TfraTabellen::colNettoFlaeche, "NettoFlaeche", "5", "wird berechnet"},
        {1, TfraTabellen::colLambda, "Lambda", "5", "in dieser Zeile keine Eingabe"},
        {1, TfraTabellen::colCalcHimmelsrichtung, "Himmelsrichtung", "W", "in dieser Zeile keine Eingabe"},
        // The column is named as its head reads, without the head's line marks and without its unit.
        {1, TfraTabellen::colCalcAngrenzArt, "CalcAngrenzArt", "1", "„Grenzt an“"},
        {1, TfraTabellen::colLambda, "Lambda", "5", "„λ“ nimmt"},
        {1, TfraTabellen::colTransmissionsWaermeVerlust, "TransmissionsWaermeVerlust", "5", "„ΦT“ wird berechnet"},
    };
    for (const auto& c : cases) {
        Grid->setFocus();
        const QModelIndex cell = Grid->model()->index(c.Row, c.Column);
        Grid->setCurrentIndex(cell);
        const QVariant before = ElementColumn(c.Row + 1, QLatin1String(c.Field));
        QTest::keyClicks(Grid, QLatin1String(c.Typed));
        QLabel* hint = environment::ShownFieldHint(Grid);
        ASSERT_NE(hint, nullptr) << c.Field;
        EXPECT_TRUE(hint->isVisible()) << c.Field;
        EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Told))) << c.Field << ": " << hint->text().toStdString();
        EXPECT_FALSE(hint->text().contains(QLatin1Char('|')) || hint->text().contains(QLatin1Char('{')))
            << c.Field << ": " << hint->text().toStdString();
        EXPECT_EQ(Grid->currentIndex(), cell) << c.Field;
        EXPECT_EQ(ElementColumn(c.Row + 1, QLatin1String(c.Field)), before) << c.Field;
        hint->hide();
    }
}

// Tab past the grid's last input cell, and Shift+Tab before its first, stay in the grid (Ctrl+Tab
// leaves it) and say so below the grid, also when the key ends an open editor.
TEST_F(ElementGridSecond, TabPastTheLastInputCellIsTold)
{
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkAW);
    const struct {
        int Row;
        int Column;
        bool Back;
        bool Editing;
        const char* Told;
    } cases[] = {
        {1, TfraTabellen::colU_Wert, false, false, "Strg+Tab verlässt die Tabelle"},
        {1, TfraTabellen::colU_Wert, false, true, "Strg+Tab verlässt die Tabelle"},
        {0, 0, true, false, "Strg+Umschalt+Tab verlässt die Tabelle"},
    };
    for (const auto& c : cases) {
        Grid->setFocus();
        const QModelIndex cell = Grid->model()->index(c.Row, c.Column);
        Grid->setCurrentIndex(cell);
        if (c.Editing) {
            QTest::keyClick(Grid, Qt::Key_F2);
            ASSERT_NE(QApplication::focusWidget(), Grid) << "no editor opened";
        }
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid;
        QTest::keyClick(target, c.Back ? Qt::Key_Backtab : Qt::Key_Tab, c.Back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(Grid->currentIndex(), cell) << c.Column;
        QLabel* hint = environment::ShownFieldHint(Grid);
        ASSERT_NE(hint, nullptr) << "column " << c.Column << (c.Editing ? " editing" : "") << ": nothing said";
        EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Told))) << hint->text().toStdString();
        hint->hide();
    }
}

// A hint names a column by its head's name rows; a row that only gives the unit is left out, one
// that goes on with the name is kept.
TEST_F(ElementGridSecond, EveryHeadIsNamedWithoutItsUnit)
{
    const struct {
        int Column;
        const char* Name;
    } cases[] = {
        {0, "Nr"},           {5, "Grenzt an"}, {6, "θu /θb"}, {9, "b"},   {10, "h/l"},    {11, "A"},
        {12, "Abzug"},       {13, "A'"},       {15, "U"},      {16, "λ"},  {17, "Dicke"},  {18, "ΦT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controls::TCaptionMarkup::ReadName(views::GetBauteilColumnTitle(c.Column)).toStdString(),
                  std::string(c.Name))
            << "column " << c.Column << ": " << views::GetBauteilColumnTitle(c.Column).toStdString();
    // A head whose only row is a unit keeps it: it is the name there.
    EXPECT_EQ(controls::TCaptionMarkup::ReadName(QStringLiteral("W")), QStringLiteral("W"));
    EXPECT_EQ(controls::TCaptionMarkup::ReadName(QStringLiteral("Länge||[m]")), QStringLiteral("Länge"));
}

// Tab and Shift+Tab stop on the cells of the row that take input, typed or chosen from a list; none
// hidden or calculated.
TEST_F(ElementGridSecond, TabAndShiftTabStopOnlyOnCellsThatTakeInput)
{
    ShowElements();
    Append(calc::bkAW);
    const struct {
        int From;
        bool Back;
        int To;
    } cases[] = {
        {TfraTabellen::colCalcHimmelsrichtung, false, TfraTabellen::colBreite}, // past the hidden shape column
        {TfraTabellen::colBreite, true, TfraTabellen::colCalcHimmelsrichtung},
        {TfraTabellen::colCalcU_WertKennung, true, TfraTabellen::colBruttoFlaecheEinzeln}, // past the calculated areas
        {TfraTabellen::colBruttoFlaecheEinzeln, false, TfraTabellen::colCalcU_WertKennung},
    };
    for (const auto& c : cases) {
        Grid->setFocus();
        Grid->setCurrentIndex(Grid->model()->index(0, c.From));
        QTest::keyClick(Grid, c.Back ? Qt::Key_Backtab : Qt::Key_Tab, c.Back ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(Grid->currentIndex().column(), c.To) << "from column " << c.From << (c.Back ? " back" : "");
        EXPECT_FALSE(Grid->isColumnHidden(Grid->currentIndex().column()));
    }
}

// Tab through two rows of different kinds, from the cells and from the editors it opens, stops only
// where the row takes input (never on a deduction, an area, a loss or the number of the next row,
// nor on the orientation of a ceiling), and goes on into the next row.
TEST_F(ElementGridSecond, TabThroughRowsOfDifferentKindsStopsOnlyOnCellsThatTakeInput)
{
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkDE);
    ASSERT_EQ(Grid->model()->rowCount(), 2);
    Grid->setFocus();
    Grid->setCurrentIndex(Grid->model()->index(0, TfraTabellen::colCalcBauteilTyp));
    QStringList wrong;
    QSet<int> rows;
    int editors = 0;
    for (int i = 0; i < 24; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QModelIndex at = Grid->currentIndex();
        rows << at.row();
        if (QApplication::focusWidget() != Grid)
            ++editors;
        if (!ElementPage()->CellEditable(at.row(), at.column()) || Grid->isColumnHidden(at.column()))
            wrong << QStringLiteral("row %1, column %2").arg(at.row()).arg(at.column());
    }
    EXPECT_TRUE(wrong.isEmpty()) << "Tab stopped where nothing is typed or chosen: " << wrong.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(rows.contains(1)) << "Tab did not go on into the next row";
    EXPECT_GT(editors, 0) << "no editor opened on the way";
}

// Shift+F10 and the menu key open the grid's own menu at the current cell, also from an open cell
// editor (whose text menu would offer no element command).
TEST_F(ElementGridSecond, ShiftF10AndTheMenuKeyOpenTheGridsMenuAtTheCurrentCell)
{
    ShowElements();
    Append(calc::bkAW);
    Append(calc::bkAW);
    for (const bool inEditor : {false, true}) {
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                             std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
            QApplication::setActiveWindow(Grid->window()); // as a closed menu leaves it for the user
            Grid->setFocus();
            Grid->setCurrentIndex(Grid->model()->index(1, TfraTabellen::colBreite));
            if (inEditor)
                QTest::keyClick(Grid, Qt::Key_F2);
            QWidget* target = inEditor ? QApplication::focusWidget() : Grid;
            ASSERT_TRUE(target && (target != Grid) == inEditor);
            const QRect cell(Grid->viewport()->mapToGlobal(Grid->visualRect(Grid->currentIndex()).topLeft()),
                             Grid->visualRect(Grid->currentIndex()).size());
            QPoint openedAt;
            bool gridMenu = false;
            QTimer::singleShot(0, Grid, [&] { // inside the shown menu's own loop
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    openedAt = menu->pos();
                    gridMenu = menu->actions().contains(ElementPage()->acAppendBauteil);
                    menu->close();
                }
            });
            QPointer<QWidget> editor = inEditor ? target : nullptr;
            QTest::keyClick(target, key, modifiers);
            QApplication::processEvents();
            const char* where = inEditor ? "from the editor" : "from the grid";
            EXPECT_TRUE(gridMenu) << where << ' ' << key;
            EXPECT_TRUE(cell.contains(openedAt)) << where << ' ' << key << ": the menu opened outside the current cell";
            if (editor)
                QTest::keyClick(editor, Qt::Key_Escape);
        }
    }
}

namespace {

// "6,2" meant for a width, typed into the open type list: each key is told below the list, and
// the element keeps its kind.
TEST_F(ElementGridSecond, ANumberTypedIntoTheTypeListIsToldAndChangesNothing)
{
    ShowElements();
    Append(calc::bkAW);
    const int before = ElementColumn(1, QStringLiteral("BauteilTyp")).toInt();
    Grid->setCurrentIndex(Grid->model()->index(0, TfraTabellen::colCalcBauteilTyp));
    ElementPage()->dbgBauteilEditButtonClick(TfraTabellen::colCalcBauteilTyp);
    views::TfoPickList* list = views::CurrentPickList();
    ASSERT_NE(list, nullptr);
    const int row = list->lbAuswahl->currentRow();
    for (const QString& key : {QStringLiteral("6"), QStringLiteral(","), QStringLiteral("2")}) {
        QTest::keyClicks(list->lbAuswahl, key);
        QLabel* hint = environment::ShownFieldHint(list->lbAuswahl);
        ASSERT_NE(hint, nullptr) << key.toStdString();
        EXPECT_TRUE(hint->text().startsWith(QLatin1Char('"') + key + QLatin1Char('"'))) << hint->text().toStdString();
        EXPECT_EQ(list->lbAuswahl->currentRow(), row);
    }
    QTest::keyClick(list->lbAuswahl, Qt::Key_Escape);
    EXPECT_EQ(ElementColumn(1, QStringLiteral("BauteilTyp")).toInt(), before);
}

} // namespace

// The fixture of the element grid's tests: a house of two rooms opened in a started window, the
// grid of a room's element list, typing into its cells as a user does, and the rows as another
// reader of the file sees them.
#pragma once

#include "BuildingViewsTestSupport.h"

#include "Bauteil.h"
#include "DBGridQD.h"

#include <QClipboard>
#include <QSqlQuery>
#include <QSqlRecord>

namespace buildingtest {

class TElementGridFixture : public TBuildingViewsFixture {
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
            // The grid is under test here, not the file's durability: the many rows the cells post
            // are not waited for on the disk each time (another reader sees them all the same).
            QSqlQuery fast(calc::CurrentProject()->Database());
            EXPECT_TRUE(fast.exec(QStringLiteral("PRAGMA synchronous = OFF")));
            calc::CurrentProject()->SetDesignOutdoorTemperature(-12.0);
            EXPECT_TRUE(calc::CurrentProject()->Save(false));
            for (int i = 0; i < 2; ++i) {
                RoomAt(i)->Raumart = 1001;
                RoomAt(i)->NormInnenTemperatur = 20;
                EXPECT_TRUE(RoomAt(i)->Save(false));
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
        Grid->setCurrentIndex(Grid->model()->index(row, views::TfraTabellen::colBreite));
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

    int ElementCount(const calc::TModelVirRoom* room) const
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
        const QSqlRecord columns = q.record();
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < columns.count(); ++i)
                row << columns.fieldName(i) + QLatin1Char('=') + q.value(i).toString();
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
    calc::TModelVirRoom* Room = nullptr;
    controls::TDBGridQD* Grid = nullptr;
};

} // namespace buildingtest

// A number typed into a new room's page while the tree still has the room's name open: each key
// changes the room's state and so its icon and those above it; the tree's refresh must leave the
// field being typed in alone, so that what the user typed is what the file holds.

#include "ProgramTestSupport.h"

#include "modVirRoom.h"

#include <QPushButton>
#include <QSqlQuery>

using namespace programtest;

namespace {

class NewRoomTyping : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        // Focus moves (the name's editor closing as the field is clicked) happen only in an active
        // window, as on the user's screen.
        Form->showMaximized();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    calc::TModelVirRoom* SelectedRoom() const
    {
        return mainwindow::TreeNodeObject(Tree()->currentItem()).As<calc::TModelVirRoom>();
    }

    // The editor of a node's name while one is open.
    QLineEdit* NameEditor() const
    {
        for (QLineEdit* editor : Tree()->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
};

TEST_F(NewRoomTyping, AnAreaTypedKeyByKeyWhileTheTreeRefreshesIsStoredAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(OpenShipped(QStringLiteral("Beispielhaus.virelto")));
    QTreeWidgetItem* living = Node(QStringLiteral("Wohnzimmer"));
    ASSERT_NE(living, nullptr);
    ClickNode(living);
    QTest::keyClick(Tree(), Qt::Key_Escape);
    QApplication::processEvents();

    QWidget* page = Form->MainPageControl()->ActivePage();
    auto* newRoom = page->findChild<QPushButton*>(QStringLiteral("btNewRoom"));
    ASSERT_NE(newRoom, nullptr);
    ASSERT_TRUE(newRoom->isVisible());
    QTest::mouseClick(newRoom, Qt::LeftButton);
    QApplication::processEvents();

    calc::TModelVirRoom* room = SelectedRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->Name, QStringLiteral("Wohnzimmer")) << "no new room was made";
    ASSERT_NE(NameEditor(), nullptr) << "the new room's name is open for typing";
    const int roomIcon = static_cast<mainwindow::TTreeNode*>(Tree()->currentItem())->StateIndex();

    page = Form->MainPageControl()->ActivePage();
    QWidget* area = page->findChild<QWidget*>(QStringLiteral("EditBaseArea"));
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->isVisible());
    QTest::mouseClick(area, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), area);
    ASSERT_EQ(NameEditor(), nullptr) << "the click closed the name's editor";

    // Key by key, with the events of each handled before the next, as a user types.
    for (const QChar c : QStringLiteral("14,2")) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), area);
    EXPECT_EQ(qobject_cast<QLineEdit*>(area)->text(), QStringLiteral("14,2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();

    EXPECT_DOUBLE_EQ(room->GrundFlaeche, 14.2);
    QSqlQuery stored(calc::CurrentProject()->Database());
    ASSERT_TRUE(stored.exec(QStringLiteral("select GrundFlaeche from Raum where UUID = '%1'").arg(room->GetGuid().ToString())));
    ASSERT_TRUE(stored.next());
    EXPECT_DOUBLE_EQ(stored.value(0).toDouble(), 14.2);
    // The typing did change the room's state: its icon followed, and its name stayed.
    EXPECT_NE(static_cast<mainwindow::TTreeNode*>(Tree()->currentItem())->StateIndex(), roomIcon);
    EXPECT_EQ(Tree()->currentItem()->text(0), room->Name);
}

} // namespace

// The fixture of the tree's commands' tests: the window's tree, its nodes by position, the popup
// menu run as a right click does, and counts read from the open project's file.
#pragma once

#include "MainTestSupport.h"

#include "fraTreeView.h"

#include <QSqlQuery>

namespace maintest {

// A statement that fails or gives no row yields -1, so it can't pass for a count of zero; a null
// in the first column reads as 0.
inline int Count(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    return q.next() ? q.value(0).toInt() : -1;
}

// Gathers the first column of each row in the order the statement gives. A failed statement
// returns an empty list, but the expectation on exec still fails the test.
inline QStringList Column(const QSqlDatabase& db, const QString& sql)
{
    QStringList values;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next())
        values << q.value(0).toString();
    return values;
}

class TTreeCommandsFixture : public TMainFixture {
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        // Clipboard and deletion flag live in the namespace, not in the form, so values from an
        // earlier test would carry over into this one.
        mainwindow::TreeClipboard().Clear();
        mainwindow::ObjectsDeletedFlag = false;
    }
    void TearDown() override
    {
        mainwindow::TreeClipboard().Clear();
        mainwindow::TreeDragObject = nullptr;
        TMainFixture::TearDown();
    }

    mainwindow::TTFraTreeView1* Tree() const { return Form->TreeFrame(); }
    mainwindow::TTreeNode* Building(int b = 0) const { return Child(Tree()->RootNode(), b); }
    mainwindow::TTreeNode* Circuit(int c, int b = 0) const { return Child(Building(b), c); }
    // Positions count from 0 and the building comes last: Room(1, 0) is the first room of the
    // second circuit in the first building.
    mainwindow::TTreeNode* Room(int c, int r, int b = 0) const { return Child(Circuit(c, b), r); }
    QSqlDatabase Db() const { return calc::CurrentProject()->Database(); }

    /// Opens the popup menu over a node as a right click does, and runs one of its items.
    void RunPopupItem(QTreeWidgetItem* node, const QString& item)
    {
        // Collapsed ancestors leave the node without a visible rectangle, and the point computed
        // from it would miss the node.
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        const QPoint point = Tree()->TreeView1()->visualItemRect(node).center();
        Tree()->PopupTreePopup(point);
        QAction* action = Tree()->PopupTree()->findChild<QAction*>(item);
        // ASSERT leaves this helper only; the calling test goes on after a failure here.
        ASSERT_NE(action, nullptr) << item.toStdString();
        ASSERT_TRUE(action->isVisible()) << item.toStdString();
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        action->trigger();
    }

    QStringList VisiblePopupItems(QTreeWidgetItem* node)
    {
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        Tree()->PopupTreePopup(Tree()->TreeView1()->visualItemRect(node).center());
        QStringList names;
        // Visibility alone decides, so disabled items are listed too; actions without an object
        // name are left out. Sorting makes the result independent of menu order.
        for (QAction* action : Tree()->PopupTree()->findChildren<QAction*>())
            if (action->isVisible() && !action->objectName().isEmpty())
                names << action->objectName();
        names.sort();
        return names;
    }

    QStringList RoomNames(mainwindow::TTreeNode* circuitNode) const
    {
        QStringList names;
        for (int i = 0; i < circuitNode->childCount(); ++i)
            if (auto* room = Child(circuitNode, i)->Object().As<calc::TModelVirRoom>())
                names << room->Name;
        return names;
    }
};

} // namespace maintest

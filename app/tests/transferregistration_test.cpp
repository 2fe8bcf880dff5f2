// The start binds the companion links to the window: the handheld item of the programs menu and
// the project node's drag, which opens the transfer server.

#include "../../mainwindow/tests/MainTestSupport.h"

#include "RegisterTransfer.h"
#include "TransferLink.h"

#include <QAction>
#include <QMimeData>

using maintest::TMainFixture;

// The window is checked before and after registration, then two drags are tried on the same link:
// one from a child node, which must leave the server closed, and one from the root, which must
// open it.
TEST_F(TMainFixture, TransferRegistrationBindsTheHandheldItemAndTheProjectDrag)
{
    const QString file = MakeProjectFile(QStringLiteral("Übergabe"), {{1}});
    StartForm();
    QMenu* programs = Form->Menu(QStringLiteral("dxBarSubItem3"));
    ASSERT_NE(programs, nullptr);
    // Hidden beforehand, so the later visibility check proves that registration reveals the menu.
    EXPECT_FALSE(programs->menuAction()->isVisible());

    app::RegisterTransfer(*Form);
    QAction* item = programs->findChild<QAction*>(QStringLiteral("dxBarButton4"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(programs->menuAction()->isVisible());

    auto* link = Form->TreeFrame()->findChild<companion::TTransferLink*>(QStringLiteral("TransferLink"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Server().Port(), 50829);
    EXPECT_FALSE(link->Server().IsActive());
    // Set after the default port is checked and before a drag can open the server, since a fixed
    // port might be taken.
    link->Server().SetPort(0); // any free port in the test
    QByteArray carried;
    // Replaces the real drag, which would wait for a mouse: it keeps the payload and reports the
    // allowed action as the drop's result.
    link->DragSource().SetDragRunner([&](QMimeData* data, Qt::DropAction allowed) {
        carried = data->data(companion::FileListMimeType);
        return allowed;
    });

    Form->OpenProject(file);
    Form->TreeFrame()->SelectNode(Form->TreeFrame()->RootNode()->child(0));
    EXPECT_FALSE(Form->TreeFrame()->StartProjectDragOut());
    EXPECT_FALSE(link->Server().IsActive());
    Form->TreeFrame()->SelectNode(Form->TreeFrame()->RootNode());
    EXPECT_TRUE(Form->TreeFrame()->StartProjectDragOut());
    EXPECT_TRUE(link->Server().IsActive());
    EXPECT_TRUE(carried.contains("Command: XMLExportOverNet"));
    // The server is still active after the drag returns, so the test closes it.
    link->Server().Close();
}

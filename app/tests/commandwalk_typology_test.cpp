// Command walk: another typology chosen through the building page's typology button. The U-value
// refresh that follows walks every room; afterwards each room's element page still lists that room's
// rows, and a wall appended there is stored with that room.

#include "CommandWalkSupport.h"

#include "FormTypologie.h"
#include "vGebaeudedaten.h"

#include <QListWidget>

using namespace programtest;

namespace {

class CommandWalkTypology : public TCommandWalk {
protected:
    void TearDown() override
    {
        views::SetTypologyDialogRunner({});
        TCommandWalk::TearDown();
    }
};

TEST_F(CommandWalkTypology, AfterAnotherTypologyIsChosenARoomsPageListsItsOwnElementsAndKeepsANewWall)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirRoom* room = FirstRoom();
    ASSERT_NE(room, nullptr);
    ClickNode(Form->TreeFrame()->FindNode(room));
    ASSERT_NE(OpenElementTab(), nullptr);

    ASSERT_EQ(calc::dmTabellen()->Bauteil().Room(), room);
    calc::TModelVirBuilding* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    const QString before = building->GebKatName;
    ClickNode(Form->TreeFrame()->FindNode(building));
    auto* page = Form->findChild<views::TfrGebDaten*>();
    ASSERT_TRUE(page && page->isVisible());
    ClickTab(page->PageContrGeb->tabBar(), page->PageContrGeb->indexOf(page->tabTypol));
    // The user marks another building class of the dialog's list and confirms it.
    views::SetTypologyDialogRunner([](views::TFormTypologie& dialog) {
        auto* grid = dialog.findChild<QListWidget*>(QStringLiteral("DBCtrlGridTypologie"));
        grid->setCurrentRow(grid->currentRow() == 3 ? 2 : 3);
        return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(page->btnTypolog, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(building->GebKatName, before) << "the typology did not change";
    // The refresh walked every room; before the user looks again, the element rows are the room's
    // they followed before, with what the file holds for it.
    EXPECT_EQ(calc::dmTabellen()->Bauteil().Room(), room) << "the element rows follow another room";
    EXPECT_EQ(ShownElements(), StoredElements(*room));
    ExpectElementRowsOfTheShownRoom(QStringLiteral("typology change"));

    ClickNode(Form->TreeFrame()->FindNode(room));
    ExpectElementPageShows(*room, QStringLiteral("room after the typology change"));
    AddThroughThePages(*room, QStringLiteral("room after the typology change"));
    WalkAndAddAfter(QStringLiteral("typology ") + before.section(QLatin1Char('|'), 0, 0).trimmed() + QStringLiteral(" -> ")
                    + building->GebKatName.section(QLatin1Char('|'), 0, 0).trimmed());
}

} // namespace

// Command walk: the construction year changed on the building page and back, as a user types it.
// The typology's U-value refresh that follows walks every room; afterwards each room's element page
// still lists that room's rows, and a wall appended there is stored with that room.

#include "CommandWalkSupport.h"

#include "vGebaeudedaten.h"

#include "NumEdit.h"


using namespace programtest;

namespace {

class CommandWalkYear : public TCommandWalk {
protected:
    // Types the year into the building page's typology tab and leaves the field, as a user does.
    void TypeYear(const QString& year)
    {
        calc::TModelVirBuilding* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
        ClickNode(Form->TreeFrame()->FindNode(building));
        auto* page = Form->findChild<views::TfrGebDaten*>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
        ClickTab(page->PageContrGeb->tabBar(), page->PageContrGeb->indexOf(page->tabTypol));
        auto* field = page->findChild<controls::TNumEdit*>(QStringLiteral("NumEditBaujahr"));
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, year);
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(building->Baujahr, year.toInt());
    }
};

TEST_F(CommandWalkYear, AfterTheYearChangesAndBackARoomsPageListsItsOwnElementsAndKeepsANewWall)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirRoom* room = FirstRoom();
    ASSERT_NE(room, nullptr);
    const QStringList rows = StoredElements(*room);
    ASSERT_FALSE(rows.isEmpty());
    ClickNode(Form->TreeFrame()->FindNode(room));
    ASSERT_NE(OpenElementTab(), nullptr);

    TypeYear(QStringLiteral("1973"));
    TypeYear(QStringLiteral("1963"));
    // Back to the room through its node and the main tab: the pending refresh runs now.
    ClickNode(Form->TreeFrame()->FindNode(room));
    ExpectElementPageShows(*room, QStringLiteral("room after the year change"));
    EXPECT_EQ(ShownElements().size(), rows.size());

    AddThroughThePages(*room, QStringLiteral("room after the year change"));
    WalkAndAddAfter(QStringLiteral("year 1965 -> 1973 -> 1963"));
}

} // namespace

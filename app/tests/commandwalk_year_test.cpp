// Command walk: the construction year changed on the building page and back, as a user types it.
// The typology's U-value refresh that follows walks every room; afterwards each room's element page
// still lists that room's rows, and a wall appended there is stored with that room.

#include "CommandWalkSupport.h"

using namespace programtest;

namespace {

class CommandWalkYear : public TCommandWalk {
protected:
    void TypeYear(const QString& year)
    {
        TCommandWalk::TypeYear(*calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0), year);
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

// A year typed and left by Tab, then only the tree used: the elements and the rooms' loads follow the
// year at once, every room's page shows what the file holds, and closing the project writes nothing.
TEST_F(CommandWalkYear, AYearTakesEffectWhenTypedAndClosingThenWritesNothing)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    const QString file = FileName();
    const QString loads = QStringLiteral("select group_concat(NormHeizlast, ';') from (select NormHeizlast from Raum order by lfdNr)");
    const QString before = Stored(loads).toString();
    TypeYear(QStringLiteral("1995"));
    const QString after = Stored(loads).toString();
    EXPECT_NE(after, before) << "the rooms' loads did not follow the year";
    const TTables typed = ReadTables(file);
    WalkAfter(QStringLiteral("year 1965 -> 1995 by Tab, then the tree"));
    Run("acStartPage"); // closes the project
    ASSERT_EQ(calc::CurrentProject(), nullptr);
    const QStringList changed = Differences(typed, ReadTables(file));
    EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
}

} // namespace

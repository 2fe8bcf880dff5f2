// Command walk: the example house copied and pasted through the tree with the window's copy and
// paste commands; the copy brings every circuit, room, radiator and element of the building. Then
// every node is visited, and a wall and a radiator are added through the pages of the copy's rooms.

#include "CommandWalkSupport.h"

using namespace programtest;

namespace {

using CommandWalkBuildingCopy = TCommandWalk;

TEST_F(CommandWalkBuildingCopy, AfterABuildingIsCopiedEveryPageShowsWhatTheFileHolds)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirProject* project = calc::CurrentProject();
    auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
    const int rooms = Stored(QStringLiteral("select count(*) from Raum")).toInt();
    const int elements = Stored(QStringLiteral("select count(*) from Bauteil")).toInt();
    ASSERT_GT(rooms, 0);
    ClickNode(Form->TreeFrame()->FindNode(original));
    Run("acCopy");
    ClickNode(Form->TreeFrame()->RootNode());
    Run("acPaste");
    QApplication::processEvents();
    ASSERT_EQ(project->Buildings.Count(), 2);
    auto* copy = project->Buildings.Item<calc::TModelVirBuilding>(1);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from Raum")).toInt(), 2 * rooms);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from Bauteil")).toInt(), 2 * elements);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from Raum where GebaeudeNr = ?"), {copy->Number}).toInt(), rooms);
    EXPECT_NE(Form->TreeFrame()->FindNode(copy), nullptr);
    WalkAndAddAfter(QStringLiteral("copy and paste of a building"));
}

} // namespace

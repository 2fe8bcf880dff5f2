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
    CopyOnto(original, nullptr);
    ASSERT_EQ(project->Buildings.Count(), 2);
    auto* copy = project->Buildings.Item<calc::TModelVirBuilding>(1);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from Raum")).toInt(), 2 * rooms);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from Bauteil")).toInt(), 2 * elements);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from Raum where GebaeudeNr = ?"), {copy->Number}).toInt(), rooms);
    EXPECT_NE(Form->TreeFrame()->FindNode(copy), nullptr);
    WalkAndAddAfter(QStringLiteral("copy and paste of a building"));
}

// The copy's elements keep their catalogue marks however the original's year changes: each names a
// row of the copy's own catalogue, which the original's typology refresh neither changes nor deletes.
TEST_F(CommandWalkBuildingCopy, AfterTheOriginalsYearChangesTheCopyKeepsItsCatalogueMarks)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirProject* project = calc::CurrentProject();
    auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
    CopyOnto(original, nullptr);
    ASSERT_EQ(project->Buildings.Count(), 2);
    auto* copy = project->Buildings.Item<calc::TModelVirBuilding>(1);
    const QString marks = QStringLiteral("select group_concat(m, ';') from (select k.Kennzeichen || '/' || k.[U-Wert] as m "
                                         "from Bauteil b left join BauteilKatalog k on k.Bauteil_ID = b.Katalog_ID where "
                                         "b.GebaeudeNr = ? and b.LfdNr <= ? order by b.LfdNr)");
    const int lastRow = Stored(QStringLiteral("select max(LfdNr) from Bauteil")).toInt();
    const QString before = Stored(marks, {copy->Number, lastRow}).toString();
    ASSERT_FALSE(before.isEmpty());
    ExpectReferencesResolve(QStringLiteral("after the copy"));

    // A wall appended in the copy takes a catalogue row of the copy's.
    auto* copiedRoom = copy->Circuits().Item<calc::TModelVirCircuit>(0)->Rooms().Item<calc::TModelVirRoom>(0);
    AddThroughThePages(*copiedRoom, QStringLiteral("a room of the copy"));
    for (const QString& year : {QStringLiteral("1995"), QStringLiteral("1960")})
        TypeYear(*original, year);
    ClickNode(Form->TreeFrame()->FindNode(copiedRoom));
    EXPECT_EQ(Stored(marks, {copy->Number, lastRow}).toString(), before);
    WalkAfter(QStringLiteral("building copied, the original's year 1995 -> 1960"));
}

} // namespace

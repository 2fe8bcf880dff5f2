// Command walk over the commands that make, copy, move or delete objects, run through the window as a
// user runs them: copy and paste of a building, of a room and of a circuit into the copy, a room cut and
// pasted into another circuit, the original's year changed; a room with radiators deleted, and the
// original of a variant deleted. After each, every node is visited (the pages show what the file
// holds), every reference of the file names an existing object of the right building, and closing the
// project writes nothing.

#include "CommandWalkSupport.h"

#include "frmMeldungI18N.h"

using namespace programtest;

namespace {

class CommandWalkObjects : public TCommandWalk {
protected:
    calc::TModelVirBuilding* BuildingAt(int i) const { return calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(i); }

    static calc::TModelVirCircuit* CircuitOf(calc::TModelVirBuilding* building, int i = 0)
    {
        return building->Circuits().Item<calc::TModelVirCircuit>(i);
    }

    // Deletes the object through the window's command, answering the question with yes.
    void Delete(calc::TModelVirCore* object, QStringList* questions = nullptr)
    {
        environment::TRecordingMessageDialogs dialogs;
        for (int i = 0; i < 3; ++i)
            dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
        ClickNode(Form->TreeFrame()->FindNode(object));
        Run("acLoeschen");
        QApplication::processEvents();
        if (questions)
            for (const environment::TMessageRequest& r : dialogs.Requests)
                *questions << r.Msg;
    }

    // Closing the project writes nothing that the walk did not see.
    void ExpectClosingWritesNothing(const QString& command)
    {
        const QString file = FileName();
        const TTables before = ReadTables(file);
        Run("acStartPage"); // closes the project
        ASSERT_EQ(calc::CurrentProject(), nullptr);
        const QStringList changed = Differences(before, ReadTables(file));
        EXPECT_TRUE(changed.isEmpty()) << command.toStdString() << ": closing wrote\n" << changed.join(QLatin1Char('\n')).toStdString();
        Reach.last() += QStringLiteral(", closing compared with the file");
    }
};

TEST_F(CommandWalkObjects, CopiesPastesAndAMovedRoomKeepTheirOwnBuildingsReferences)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* original = BuildingAt(0);
    CopyOnto(original, nullptr);
    ASSERT_EQ(calc::CurrentProject()->Buildings.Count(), 2);
    calc::TModelVirBuilding* copy = BuildingAt(1);
    ExpectReferencesResolve(QStringLiteral("building copied"));

    // A room and a circuit of the original into the copy; a room of the copy cut into the new circuit.
    const int copyRooms = Stored(QStringLiteral("select count(*) from Raum where GebaeudeNr = ?"), {copy->Number}).toInt();
    CopyOnto(CircuitOf(original)->Rooms().Item<calc::TModelVirRoom>(0), CircuitOf(copy));
    ExpectReferencesResolve(QStringLiteral("room pasted into the copy"));
    CopyOnto(CircuitOf(original), copy);
    ASSERT_EQ(copy->Circuits().Count(), 2);
    ExpectReferencesResolve(QStringLiteral("circuit pasted into the copy"));
    CopyOnto(CircuitOf(original)->Rooms().Item<calc::TModelVirRoom>(1), CircuitOf(copy, 1), true);
    ExpectReferencesResolve(QStringLiteral("room of the original cut and pasted into the copy"));
    EXPECT_GT(Stored(QStringLiteral("select count(*) from Raum where GebaeudeNr = ?"), {copy->Number}).toInt(), copyRooms + 1);

    for (const QString& year : {QStringLiteral("1995"), QStringLiteral("1960")})
        TypeYear(*original, year);
    WalkAndAddAfter(QStringLiteral("building, room, circuit copied, a room cut and pasted, the original's year 1995 -> 1960"));
    ExpectClosingWritesNothing(QStringLiteral("copies"));
}

TEST_F(CommandWalkObjects, DeletingARoomWithRadiatorsAndAVariantsOriginalLeavesNoReferenceToThem)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* original = BuildingAt(0);
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    const QString variantName = variant->Name;
    calc::TModelVirRoom* room = nullptr;
    for (calc::TModelVirCore* o : CircuitOf(original)->Rooms())
        if (static_cast<calc::TModelVirRoom*>(o)->Radiators().Count() > 0)
            room = static_cast<calc::TModelVirRoom*>(o);
    ASSERT_NE(room, nullptr);
    Delete(room);
    ExpectReferencesResolve(QStringLiteral("room with radiators deleted"));

    QStringList questions;
    Delete(original, &questions);
    ASSERT_EQ(calc::CurrentProject()->Buildings.Count(), 1);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(variantName)) << questions[0].toStdString();
    WalkAndAddAfter(QStringLiteral("a room with radiators and the variant's original deleted"));
    ExpectClosingWritesNothing(QStringLiteral("deletes"));
}

} // namespace

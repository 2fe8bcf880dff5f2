// Command walk over the commands that make, copy, move or delete objects, run through the window as a
// user runs them: copy and paste of a building, of a room and of a circuit into the copy, a room cut and
// pasted into another circuit, the original's year changed; a room with radiators deleted, and the
// original of a variant deleted; the renovation assistant to "Fertig" and again on its variant (made
// afresh), the variant's evaluation and its delete, which leave the original and a sibling variant as
// they were, and a variant made afresh whose copy the file refuses; each page in front while a command
// deletes its object; each page, also with an edit the file refused, while its object's memory holds
// another object; a new row of the circuit table; and all of it once more with a project file that refuses
// every write, as on a read-only medium, where every command is told. After each, every node is visited (the
// pages show what the file holds), every reference of the file names an existing object of the right
// building, and closing the project writes nothing.

#include "CommandWalkSupport.h"

#include "RenovationPages.h"
#include "RaumTabelle.h"
#include "vGebaeudedaten.h"
#include "vHeizkreis.h"
#include "vRaum.h"
#include "vSanierungAssistent.h"
#include "HKFrame.h"
#include "vProjekt.h"
#include "vTable.h"

#include "frmMeldungI18N.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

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
        ClickNode(Form->TreeFrame()->FindNode(object));
        DeleteSelected(questions);
    }

    // Deletes the selected node's object through the window's command, answering the question
    // with yes; the focus stays where it is.
    void DeleteSelected(QStringList* questions = nullptr)
    {
        environment::TRecordingMessageDialogs dialogs;
        for (int i = 0; i < 3; ++i)
            dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
        Run("acLoeschen");
        QApplication::processEvents();
        for (const environment::TMessageRequest& r : dialogs.Requests) {
            if (questions)
                *questions << r.Msg;
            Dialogs.Requests << r;
        }
    }

    // Every row of the file that belongs to the building, one line each: its own row, its circuits',
    // rooms', radiators', elements', plants', catalogue rows and the rows keyed by its circuits. With
    // Columns, only those columns; never those of Without.
    QStringList RowsOf(const calc::TModelVirBuilding& building, const QStringList& columns = {}, const QStringList& without = {}) const
    {
        QSet<QString> circuits;
        for (const calc::TModelVirCore* c : building.Circuits())
            circuits << c->GetGuid().ToString();
        const QString number = QString::number(building.Number);
        const QString guid = building.GetGuid().ToString();
        const TTables tables = ReadTables(FileName());
        QStringList rows;
        for (auto t = tables.cbegin(); t != tables.cend(); ++t)
            for (const QMap<QString, QString>& row : t.value().Rows) {
                const bool own = (t.key() != QLatin1String("SanierungVorgaben") && row.value(QStringLiteral("GebaeudeNr")) == number)
                                 || row.value(QStringLiteral("GebID")) == number || row.value(QStringLiteral("GebUUID")) == guid
                                 || (t.key() == QLatin1String("Gebaeude") && row.value(QStringLiteral("UUID")) == guid)
                                 || (t.key() == QLatin1String("CircuitInstallation") && circuits.contains(row.value(QStringLiteral("UUID"))))
                                 || circuits.contains(row.value(QStringLiteral("CircuitUUID")));
                if (!own)
                    continue;
                QString line = t.key() + QLatin1Char(':');
                for (const QString& column : t.value().Columns)
                    if ((columns.isEmpty() || columns.contains(column)) && !without.contains(column))
                        line += QLatin1Char(' ') + column + QLatin1Char('=') + row.value(column);
                rows << line;
            }
        return rows;
    }

    // The variant the assistant made of the original last (the last building naming it).
    calc::TModelVirBuilding* VariantOf(const calc::TModelVirBuilding& original) const
    {
        calc::TModelVirBuilding* found = nullptr;
        for (calc::TModelVirCore* o : calc::CurrentProject()->Buildings)
            if (auto* b = static_cast<calc::TModelVirBuilding*>(o); b->Sanierungsalternative && b->GebIdSan == original.Number)
                found = b;
        return found;
    }

    // The renovation assistant on the building as a user runs it: "Weiter" page by page to the radiator
    // table, then "Fertig". The variant it made, or nullptr.
    calc::TModelVirBuilding* RunAssistantToFertig(calc::TModelVirBuilding& building)
    {
        renovation::TFrSanierAssist* assistant = AssistantAtItsRadiatorTable(building);
        if (!assistant)
            return nullptr;
        QTest::mouseClick(assistant->btnExit, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(Form->IsAssistPanelShown());
        return VariantOf(building);
    }

    // The renovation assistant on the building, "Weiter" page by page to its radiator table (where a
    // file that refuses the variant does not lead). The assistant's panel, or nullptr.
    renovation::TFrSanierAssist* AssistantAtItsRadiatorTable(calc::TModelVirBuilding& building)
    {
        ClickNode(Form->TreeFrame()->FindNode(&building));
        Run("acSanierung");
        QApplication::processEvents();
        renovation::TFrSanierAssist* assistant = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
        EXPECT_TRUE(assistant && Form->IsAssistPanelShown());
        if (!assistant || !Form->IsAssistPanelShown())
            return nullptr;
        // The tests' catalogue holds no heat pump to choose; the choice is taken as made.
        assistant->HeatPumpChosen = true;
        for (int guard = 0; guard < 10 && assistant->PageContrSan->currentWidget() != assistant->tabHKUe; ++guard) {
            QTest::mouseClick(assistant->btnNextPage, Qt::LeftButton);
            QApplication::processEvents();
        }
        // A file that refuses the variant stops the assistant before its radiator table.
        if (!Refusing) {
            EXPECT_EQ(assistant->PageContrSan->currentWidget(), assistant->tabHKUe) << "the radiator table was not reached";
            EXPECT_EQ(assistant->btnExit->text().remove(u'&'), QStringLiteral("Fertig"));
        }
        return assistant;
    }

    // The assistant again on the variant: its radiator page, another target, "Weiter", and "Ja" to
    // making the variant afresh. The variant made anew, or nullptr.
    calc::TModelVirBuilding* RecreateVariant(calc::TModelVirBuilding& variant, const QString& target)
    {
        calc::TModelVirBuilding* original = variant.GetOriginalBuilding();
        EXPECT_NE(original, nullptr);
        if (!original)
            return nullptr;
        ClickNode(Form->TreeFrame()->FindNode(&variant));
        Run("acSanierung");
        QApplication::processEvents();
        renovation::TFrSanierAssist* tab = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Renovation);
        EXPECT_TRUE(tab && tab->isVisible());
        if (!tab || !tab->isVisible())
            return nullptr;
        tab->HeatPumpChosen = true; // the tests' catalogue holds no heat pump to choose
        for (int guard = 0; guard < 6 && tab->PageContrSan->currentWidget() != tab->tabHK; ++guard) {
            QTest::mouseClick(tab->btnNextPage, Qt::LeftButton);
            QApplication::processEvents();
        }
        EXPECT_EQ(tab->PageContrSan->currentWidget(), tab->tabHK) << "the radiator page was not reached";
        const int at = tab->cbNedAuswahl->findText(target);
        EXPECT_GE(at, 0) << target.toStdString();
        tab->cbNedAuswahl->setCurrentIndex(at);
        emit tab->cbNedAuswahl->activated(at);
        environment::TRecordingMessageDialogs dialogs;
        dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
        QTest::mouseClick(tab->btnNextPage, Qt::LeftButton);
        QApplication::processEvents();
        for (const environment::TMessageRequest& r : dialogs.Requests) {
            if (r.Kind == environment::TMessageKind::YesNo)
                Questions << r.Msg;
            Dialogs.Requests << r;
        }
        return VariantOf(*original);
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

    // What the model holds of every building, circuit, room and radiator, one line each.
    static QStringList ModelState()
    {
        QStringList lines;
        calc::TModelVirProject* project = calc::CurrentProject();
        for (calc::TModelVirCore* b : project->Buildings) {
            auto* building = static_cast<calc::TModelVirBuilding*>(b);
            lines << QStringLiteral("building %1 #%2 %3 variant of %4 year %5 presets %6")
                         .arg(building->Name)
                         .arg(building->Number)
                         .arg(building->GetGuid().ToString())
                         .arg(building->GebIdSan)
                         .arg(building->Baujahr)
                         .arg(building->RenovationPresets().Count());
            for (calc::TModelVirCore* c : building->Circuits()) {
                lines << QStringLiteral("  circuit %1 #%2").arg(c->Name).arg(c->Number);
                for (calc::TModelVirCore* r : static_cast<calc::TModelVirCircuit*>(c)->Rooms()) {
                    auto* room = static_cast<calc::TModelVirRoom*>(r);
                    lines << QStringLiteral("    room %1 #%2 %3 W %4 radiators").arg(room->Name).arg(room->Number).arg(room->NormHeizlast).arg(room->Radiators().Count());
                }
            }
        }
        // The assistant's run keeps its presets and its proposed radiators as working objects of
        // its own, in no building or room until it stores them: what the tree and the file hold are
        // the objects of a building.
        int radiators = 0;
        for (calc::TModelVirCore* r : project->Rooms)
            radiators += static_cast<calc::TModelVirRoom*>(r)->Radiators().Count();
        lines << QStringLiteral("%1 buildings, %2 circuits, %3 rooms, %4 radiators in rooms")
                     .arg(project->Buildings.Count())
                     .arg(project->Circuits.Count())
                     .arg(project->Rooms.Count())
                     .arg(radiators);
        return lines;
    }

    QStringList TreeTexts() const
    {
        QStringList texts;
        for (QTreeWidgetItem* item : Nodes())
            texts << item->text(0);
        return texts;
    }

    static calc::TModelVirRoom* RoomWithRadiators(calc::TModelVirBuilding* building)
    {
        for (calc::TModelVirCore* c : building->Circuits())
            for (calc::TModelVirCore* r : static_cast<calc::TModelVirCircuit*>(c)->Rooms())
                if (static_cast<calc::TModelVirRoom*>(r)->Radiators().Count() > 0)
                    return static_cast<calc::TModelVirRoom*>(r);
        return nullptr;
    }

    // The node of the room's list of the given kind (radiators, elements).
    template <class TKind> QTreeWidgetItem* ListNode(calc::TModelVirRoom* room) const
    {
        QTreeWidgetItem* roomNode = room ? Form->TreeFrame()->FindNode(room) : nullptr;
        for (int i = 0; roomNode && i < roomNode->childCount(); ++i)
            if (mainwindow::TreeNodeObject(roomNode->child(i)).As<TKind>())
                return roomNode->child(i);
        return nullptr;
    }

    // The column of the radiator page that shows the radiator; nullptr when none does.
    views_circuit::TfrmSingleHK* RadiatorFrame(const calc::TModelVirRadiator* radiator) const
    {
        for (views_circuit::TfrmSingleHK* frame : Form->findChildren<views_circuit::TfrmSingleHK*>())
            if (frame->isVisible() && frame->Radiator() == radiator)
                return frame;
        return nullptr;
    }

    // Refuses every write of the open project's file (as a read-only medium does), or takes them again.
    void RefuseWrites(bool refuse)
    {
        QSqlQuery pragma(calc::CurrentProject()->Database());
        ASSERT_TRUE(pragma.exec(refuse ? QStringLiteral("PRAGMA query_only = 1") : QStringLiteral("PRAGMA query_only = 0")));
        Refusing = refuse;
    }

    QStringList Questions;
    bool Refusing = false;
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
    // Named as the result page's title and every refusal name a building.
    EXPECT_TRUE(questions[0].contains(u'"' + variantName + u'"')) << questions[0].toStdString();
    EXPECT_TRUE(questions[0].contains(QStringLiteral("bleibt sie als gewöhnliches Gebäude erhalten"))) << questions[0].toStdString();
    WalkAndAddAfter(QStringLiteral("a room with radiators and the variant's original deleted"));
    ExpectClosingWritesNothing(QStringLiteral("deletes"));
}

// The assistant to "Fertig" on the original and again on its variant with another target (made
// afresh), the variant's evaluation, and the variant's delete: each changes the variants it is
// about, never the original nor a sibling variant. The evaluation calculates the original, as it
// must to compare, and writes its results, nothing else of it (its radiators' order numbers stay).
TEST_F(CommandWalkObjects, TheAssistantAgainTheEvaluationAndADeleteLeaveTheOriginalAndASiblingAsTheyWere)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* original = BuildingAt(0);
    const QStringList places = {QStringLiteral("UUID"), QStringLiteral("OrdnungsNummer"), QStringLiteral("hpGUID"),
                                QStringLiteral("GebIDSan"), QStringLiteral("Sanierungsalternative"), QStringLiteral("KurzBezeichnung")};
    const QStringList opened = RowsOf(*original, places);
    calc::TModelVirBuilding* variant = RunAssistantToFertig(*original);
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(RowsOf(*original, places), opened) << "the assistant to \"Fertig\"";
    WalkAfter(QStringLiteral("the assistant to \"Fertig\""));
    ASSERT_FALSE(ResultPage(*variant, &results::TFrmResult::htmlSanierung).isEmpty());
    EXPECT_EQ(RowsOf(*original, places), opened) << "the evaluation";
    calc::TModelVirBuilding* sibling = MakeVariant();
    ASSERT_NE(sibling, nullptr);
    const QStringList evaluated = RowsOf(*original);
    // A sibling's place in the list of buildings moves up when a building before it goes.
    const QStringList place = {QStringLiteral("Ordnungsnummer")};
    const QStringList siblingRows = RowsOf(*sibling, {}, place);
    ExpectReferencesResolve(QStringLiteral("a sibling variant"));

    const QString oldName = variant->Name;
    variant = RecreateVariant(*variant, QStringLiteral("55"));
    ASSERT_NE(variant, nullptr);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].contains(oldName)) << Questions[0].toStdString();
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from Gebaeude where GebIDSan = ?"), {original->Number}).toInt(), 2);
    EXPECT_EQ(RowsOf(*original), evaluated) << "the variant made afresh";
    EXPECT_EQ(RowsOf(*sibling, {}, place), siblingRows) << "the variant made afresh";
    WalkAfter(QStringLiteral("the assistant again on the variant, target 55 degC, made afresh"));
    ASSERT_FALSE(ResultPage(*variant, &results::TFrmResult::htmlSanierung).isEmpty());
    EXPECT_EQ(RowsOf(*original), evaluated) << "the evaluation of the variant made afresh";

    Delete(variant);
    ASSERT_EQ(VariantOf(*original), sibling);
    EXPECT_EQ(RowsOf(*original), evaluated) << "the variant deleted";
    EXPECT_EQ(RowsOf(*sibling, {}, place), siblingRows) << "the variant deleted";
    WalkAfter(QStringLiteral("the variant deleted"));

    // The assistant's panel and tab kept the variants they worked on, which are gone now: a new
    // run on the original reads none of them.
    calc::TModelVirBuilding* again = RunAssistantToFertig(*original);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(RowsOf(*sibling, {}, place), siblingRows) << "a new variant after the others went";
    WalkAfter(QStringLiteral("the assistant to \"Fertig\" again after its variants went"));
    ExpectClosingWritesNothing(QStringLiteral("assistant, evaluation, delete"));
}

// The variant made afresh, the old one deleted and the new copy refused by the file: the assistant
// stays on its page with the run's building gone, and its pages read nothing of it when the user
// goes back and on.
TEST_F(CommandWalkObjects, AVariantMadeAfreshThatTheFileRefusesLeavesTheAssistantOnNothingDeleted)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* original = BuildingAt(0);
    calc::TModelVirBuilding* variant = RunAssistantToFertig(*original);
    ASSERT_NE(variant, nullptr);
    const QString oldName = variant->Name;
    // The delete of the old variant goes through; the new copy's building row is refused.
    QSqlQuery trigger(calc::CurrentProject()->Database());
    ASSERT_TRUE(trigger.exec(QStringLiteral("create temp trigger refuse_building before insert on Gebaeude "
                                            "begin select raise(abort, 'refused'); end")));
    EXPECT_EQ(RecreateVariant(*variant, QStringLiteral("55")), nullptr);
    ASSERT_TRUE(trigger.exec(QStringLiteral("drop trigger refuse_building")));
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from Gebaeude where KurzBezeichnung = ?"), {oldName}).toInt(), 0);
    renovation::TFrSanierAssist* tab = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Renovation);
    ASSERT_NE(tab, nullptr);
    for (QPushButton* button : {tab->btnPrevPage, tab->btnNextPage, tab->btnPrevPage})
        if (button->isVisible() && button->isEnabled()) {
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
        }
    QTest::mouseClick(tab->btnExit, Qt::LeftButton);
    QApplication::processEvents();
    WalkAfter(QStringLiteral("the variant made afresh, its copy refused by the file"));
    ExpectClosingWritesNothing(QStringLiteral("variant made afresh, refused"));
}

// Each page in front while a command deletes the object it shows, with the focus in one of its
// fields through the command: the page is then left, every header is refreshed by a rename, and
// every node is shown again. No page reads the deleted object (the sanitizer leg sees any read),
// and the pages whose header the rename refreshed keep only an object the project holds.
TEST_F(CommandWalkObjects, APageWhoseObjectACommandDeletedNeverReadsIt)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* original = BuildingAt(0);
    CopyOnto(original, nullptr);
    ASSERT_EQ(calc::CurrentProject()->Buildings.Count(), 2);
    calc::TModelVirBuilding* copy = BuildingAt(1);
    const struct {
        const char* What;
        std::function<QTreeWidgetItem*()> Node;
    } cases[] = {
        {"a radiator group", [&] { return ListNode<mainwindow::TTreeItemRadiator>(RoomWithRadiators(original)); }},
        {"a room's elements", [&] { return ListNode<mainwindow::TTreeItemBauteil>(RoomWithRadiators(original)); }},
        {"a room", [&] { return static_cast<QTreeWidgetItem*>(Form->TreeFrame()->FindNode(RoomWithRadiators(original))); }},
        {"a circuit", [&] { return static_cast<QTreeWidgetItem*>(Form->TreeFrame()->FindNode(CircuitOf(original))); }},
        {"a building", [&] { return static_cast<QTreeWidgetItem*>(Form->TreeFrame()->FindNode(copy)); }},
    };
    int focused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QTreeWidgetItem* node = c.Node();
        ASSERT_NE(node, nullptr);
        const QString what = node->text(0);
        ClickNode(node);
        QApplication::processEvents();
        QWidget* page = Form->MainPageControl()->ActivePage();
        ASSERT_NE(page, nullptr);
        for (QLineEdit* field : page->findChildren<QLineEdit*>())
            if (field->isVisible() && field->isEnabled() && !field->isReadOnly()) {
                QTest::mouseClick(field, Qt::LeftButton);
                // An editable list's text field hands the focus to its list.
                const bool inPage = page->isAncestorOf(QApplication::focusWidget());
                EXPECT_TRUE(inPage) << what.toStdString();
                focused += inPage ? 1 : 0;
                break;
            }
        DeleteSelected(); // the page's field keeps the focus through the command
        // A rename elsewhere refreshes every page's header.
        Form->TreeView1Edited(Form->TreeFrame()->RootNode(), QStringLiteral("Projekt nach ") + QString::fromLatin1(c.What));
        QApplication::processEvents();
        const auto held = [](const calc::TModelVirCore* object) { return !object || calc::CurrentProjectHolds(object); };
        EXPECT_TRUE(held(Form->findChild<views::TfraTabellen*>()->Room())) << what.toStdString();
        EXPECT_TRUE(held(Form->findChild<views::TFrRaum*>()->Room())) << what.toStdString();
        EXPECT_TRUE(held(Form->findChild<views_circuit::TfrHeizKreis*>()->Circuit())) << what.toStdString();
        WalkAfter(QStringLiteral("%1 \"%2\" deleted while its page was in front").arg(QString::fromLatin1(c.What), what));
    }
    Reach.last() += QStringLiteral(", %1 of %2 pages with the focus in a field").arg(focused).arg(std::size(cases));
    ExpectClosingWritesNothing(QStringLiteral("deletes with the page in front"));
}

// A room deleted while the element page and the room page hold it, with nothing on them touched
// since (no focus change, no command through a page): the pages name no room then. Its memory may
// hold a new room at once (a variant made afresh), which a page must not take for the one it showed.
TEST_F(CommandWalkObjects, TheElementPageNamesNoRoomOnceItsRoomIsGone)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirRoom* room = FirstRoom();
    ASSERT_NE(room, nullptr);
    ClickNode(Form->TreeFrame()->FindNode(room));
    ExpectElementPageShows(*room, QStringLiteral("the first room"));
    auto* page = ElementTab()->findChild<views::TfraTabellen*>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Room(), room);
    auto* roomPage = Form->findChild<views::TFrRaum*>();
    ASSERT_NE(roomPage, nullptr);
    ASSERT_EQ(roomPage->Room(), room);
    ASSERT_TRUE(room->Delete());
    EXPECT_EQ(page->Room(), nullptr);
    EXPECT_EQ(roomPage->Room(), nullptr);
    ExpectElementRowsOfTheShownRoom(QStringLiteral("the shown room deleted"));
}

// A page keeps the object it showed across commands; a command may delete it and a later one make
// another object in its memory (a variant made afresh, a room added), which the page must neither
// show nor write as the one it showed. That other object is played by the shown object given
// another GUID (the address is all a freed object leaves behind); each case gives it back after.
TEST_F(CommandWalkObjects, APageTakesNoObjectMadeInAGoneOnesMemoryForTheOneItShowed)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirProject* project = calc::CurrentProject();
    calc::TModelVirBuilding* original = BuildingAt(0);
    calc::TModelVirCircuit* circuit = CircuitOf(original);
    calc::TModelVirRoom* room = FirstRoom();
    ASSERT_NE(room, nullptr);
    calc::TModelVirRoom* radiatorRoom = RoomWithRadiators(original);
    ASSERT_NE(radiatorRoom, nullptr);
    calc::TModelVirRadiator* radiator = radiatorRoom->Radiators().Item<calc::TModelVirRadiator>(0);
    views_circuit::TfrmSingleHK* radiatorFrame = nullptr;
    views_circuit::TCircuitTable* table = nullptr;
    calc::TModelVirCircuit* tableCircuit = nullptr;
    // A rename elsewhere refreshes every page's header: each page looks at what it keeps then.
    const auto refreshHeaders = [this] {
        Form->TreeView1Edited(Form->TreeFrame()->RootNode(), QStringLiteral("Projekt"));
        QApplication::processEvents();
    };
    renovation::TFrSanierAssist* assistant = nullptr;
    calc::TModelVirSanierung* presets = nullptr;
    const struct {
        const char* What;
        // Shows the page and gives the object it keeps.
        std::function<calc::TModelVirCore*()> Show;
        // After the object's memory took another: what the page did with that one, empty for nothing.
        std::function<QString(calc::TModelVirCore*)> Fault;
        // Leaves the page (after the object got its own GUID back).
        std::function<void()> Leave;
    } cases[] = {
        {"the building page",
         [&]() -> calc::TModelVirCore* {
             ClickNode(Form->TreeFrame()->FindNode(original));
             return original;
         },
         [&](calc::TModelVirCore*) {
             auto* page = Form->findChild<views::TfrGebDaten*>();
             const QString street = original->Address()->Address;
             page->PageContrGeb->setCurrentWidget(page->tabAdresse);
             QTest::mouseClick(page->EditBuildingStreet, Qt::LeftButton);
             QTest::keyClicks(page->EditBuildingStreet, QStringLiteral("Neu"));
             QStringList faults;
             if (original->Address()->Address != street)
                 faults << QStringLiteral("wrote the street into it");
             refreshHeaders();
             if (page->Building() == original)
                 faults << QStringLiteral("keeps it");
             return faults.join(QStringLiteral(", "));
         },
         {}},
        {"the circuit page",
         [&]() -> calc::TModelVirCore* {
             ClickNode(Form->TreeFrame()->FindNode(circuit));
             return circuit;
         },
         [&](calc::TModelVirCore*) {
             refreshHeaders();
             return Form->findChild<views_circuit::TfrHeizKreis*>()->Circuit() == circuit ? QStringLiteral("keeps it") : QString();
         },
         {}},
        {"the room page and the element page",
         [&]() -> calc::TModelVirCore* {
             ClickNode(Form->TreeFrame()->FindNode(room));
             EXPECT_NE(OpenElementTab(), nullptr);
             return room;
         },
         [&](calc::TModelVirCore*) {
             refreshHeaders();
             QStringList faults;
             if (Form->findChild<views::TFrRaum*>()->Room() == room)
                 faults << QStringLiteral("the room page keeps it");
             if (ElementTab()->findChild<views::TfraTabellen*>()->Room() == room)
                 faults << QStringLiteral("the element page keeps it");
             return faults.join(QStringLiteral(", "));
         },
         {}},
        {"the radiator page",
         [&]() -> calc::TModelVirCore* {
             ClickNode(ListNode<mainwindow::TTreeItemRadiator>(radiatorRoom));
             radiatorFrame = RadiatorFrame(radiator);
             EXPECT_NE(radiatorFrame, nullptr);
             return radiatorFrame ? radiator : nullptr;
         },
         [&](calc::TModelVirCore*) {
             QStringList faults;
             const unsigned char distance = radiator->PumpDistance;
             QComboBox* list = radiatorFrame->CmBPumpe;
             QTest::keyClick(list, list->currentIndex() < list->count() - 1 ? Qt::Key_Down : Qt::Key_Up);
             if (radiator->PumpDistance != distance)
                 faults << QStringLiteral("wrote the distance to the pump into it");
             refreshHeaders();
             if (RadiatorFrame(radiator))
                 faults << QStringLiteral("keeps it");
             return faults.join(QStringLiteral(", "));
         },
         {}},
        {"the project page",
         [&]() -> calc::TModelVirCore* {
             ClickNode(Form->TreeFrame()->RootNode());
             EXPECT_EQ(Form->findChild<views::TfrProjekt*>()->Project(), project);
             return project;
         },
         [&](calc::TModelVirCore*) {
             auto* page = Form->findChild<views::TfrProjekt*>();
             const QString street = project->Owner().Address;
             QTest::mouseClick(page->eStreet, Qt::LeftButton);
             QTest::keyClicks(page->eStreet, QStringLiteral("Neu"));
             QStringList faults;
             if (project->Owner().Address != street)
                 faults << QStringLiteral("wrote the street into it");
             refreshHeaders();
             if (page->Project() == project)
                 faults << QStringLiteral("keeps it");
             return faults.join(QStringLiteral(", "));
         },
         {}},
        {"the assistant's radiator table, its variant",
         [&]() -> calc::TModelVirCore* {
             assistant = AssistantAtItsRadiatorTable(*original);
             EXPECT_TRUE(assistant && assistant->RoomSource() && assistant->RoomSource()->VariantRadiator(0));
             return assistant ? VariantOf(*original) : nullptr;
         },
         [&](calc::TModelVirCore*) {
             return assistant->RoomSource()->VariantRadiator(0) ? QStringLiteral("reads its radiators") : QString();
         },
         {}},
        {"the assistant's radiator table, its original",
         [&]() -> calc::TModelVirCore* {
             EXPECT_TRUE(assistant && assistant->RoomSource() && assistant->RoomSource()->OriginalRadiator(0));
             return assistant ? original : nullptr;
         },
         [&](calc::TModelVirCore*) {
             return assistant->RoomSource()->OriginalRadiator(0) ? QStringLiteral("reads its radiators") : QString();
         },
         [&] {
             QTest::mouseClick(assistant->btnExit, Qt::LeftButton); // "Fertig"
             QApplication::processEvents();
         }},
        // The presets of the finished run, their memory now another run's presets that have no row yet.
        {"the assistant's presets, started again",
         [&]() -> calc::TModelVirCore* {
             presets = assistant ? assistant->Presets() : nullptr;
             EXPECT_TRUE(presets && presets->Building);
             return presets && presets->Building ? presets : nullptr;
         },
         [&](calc::TModelVirCore*) {
             calc::TModelVirBuilding* variant = std::exchange(presets->Building, nullptr);
             presets->ExistingPresets = false;
             const int before = project->RenovationPresets.Count();
             ClickNode(Form->TreeFrame()->FindNode(original));
             Run("acSanierung");
             QApplication::processEvents();
             EXPECT_TRUE(Form->IsAssistPanelShown());
             // The new run's presets are the only ones added. Counted, not looked up by address:
             // removed, the presets are freed, and the new run's may take their memory.
             if (project->RenovationPresets.Count() != before + 1)
                 return QStringLiteral("removed them");
             presets->Building = variant;
             presets->ExistingPresets = true;
             return QString();
         },
         [&] {
             QTest::mouseClick(assistant->btnExit, Qt::LeftButton); // "Abbrechen"
             QApplication::processEvents();
         }},
        // Last: the project is switched to simple entry for it.
        {"the circuit table",
         [&]() -> calc::TModelVirCore* {
             QAction* simple = Form->Command(QStringLiteral("dxBBtnErfassung")); // the window's hidden item
             EXPECT_NE(simple, nullptr);
             if (!simple)
                 return nullptr;
             Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
             simple->trigger();
             QApplication::processEvents();
             ClickNode(Form->TreeFrame()->FindNode(original));
             Run("acRegelgruppeEinfuegen");
             QApplication::processEvents();
             QTreeWidgetItem* tableNode = Node(QStringLiteral("Heizkörpertabelle"));
             EXPECT_NE(tableNode, nullptr);
             if (!tableNode)
                 return nullptr;
             ClickNode(tableNode);
             table = Form->findChild<views_circuit::TCircuitTable*>();
             EXPECT_TRUE(table && table->isVisible());
             if (!table)
                 return nullptr;
             QLineEdit* editor = OpenCellEditor(*table->cxVireltoGrid, 0, views_circuit::TCircuitTable::colRoom);
             EXPECT_NE(editor, nullptr);
             if (!editor)
                 return nullptr;
             QTest::keyClicks(editor, QStringLiteral("Wohnen"));
             QTest::keyClick(editor, Qt::Key_Return);
             QApplication::processEvents();
             tableCircuit = table->Circuit();
             EXPECT_TRUE(tableCircuit && tableCircuit->Rooms().Count() == 1);
             return tableCircuit && tableCircuit->Rooms().Count() == 1 ? tableCircuit : nullptr;
         },
         [&](calc::TModelVirCore*) {
             auto* tableRoom = tableCircuit->Rooms().Item<calc::TModelVirRoom>(0);
             QStringList faults;
             QLineEdit* editor = OpenCellEditor(*table->cxVireltoGrid, 0, views_circuit::TCircuitTable::colRoom);
             if (!editor)
                 return QStringLiteral("opens no cell");
             editor->selectAll();
             QTest::keyClicks(editor, QStringLiteral("Bad"));
             QTest::keyClick(editor, Qt::Key_Return);
             QApplication::processEvents();
             if (tableRoom->Name != QStringLiteral("Wohnen"))
                 faults << QStringLiteral("wrote the room's name into it");
             const QTableWidgetItem* cell = table->cxVireltoGrid->item(0, views_circuit::TCircuitTable::colRoom);
             if (cell && cell->text() == QStringLiteral("Bad"))
                 faults << QStringLiteral("shows a name the file does not hold");
             if (table->Circuit() == tableCircuit)
                 faults << QStringLiteral("keeps it");
             return faults.join(QStringLiteral(", "));
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        calc::TModelVirCore* object = c.Show();
        ASSERT_NE(object, nullptr);
        QApplication::processEvents();
        const environment::TGuid own = object->GetGuid();
        object->SetGuid(environment::TGuid::NewGuid());
        const QString fault = c.Fault(object);
        EXPECT_TRUE(fault.isEmpty()) << c.What << ": " << fault.toStdString();
        ASSERT_FALSE(fault == QStringLiteral("removed them")); // the object is gone: nothing to give back
        object->SetGuid(own);
        if (c.Leave)
            c.Leave();
    }
    EXPECT_FALSE(Form->IsAssistPanelShown());
    WalkAfter(QStringLiteral("each page's object given another's identity, and its own back"));
}

// An edit the file refused: the page shows what the file holds once the window has its events
// again. By then a command may have deleted the object and made another in its memory (played as
// above); the page must not take that one for the object the edit was made on.
TEST_F(CommandWalkObjects, AnEditTheFileRefusedShowsNoObjectMadeInTheEditedOnesMemory)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* original = BuildingAt(0);
    calc::TModelVirCircuit* circuit = CircuitOf(original);
    calc::TModelVirRoom* room = FirstRoom();
    ASSERT_NE(room, nullptr);
    auto* buildingPage = Form->findChild<views::TfrGebDaten*>();
    auto* roomPage = Form->findChild<views::TFrRaum*>();
    auto* circuitPage = Form->findChild<views_circuit::TfrHeizKreis*>();
    auto* projectPage = Form->findChild<views::TfrProjekt*>();
    calc::TModelVirProject* project = calc::CurrentProject();
    // A radiator whose rated output or members are typed (not one of a catalogue's sizes).
    calc::TModelVirRadiator* radiator = nullptr;
    for (calc::TModelVirCore* c : project->Radiators) {
        auto* r = static_cast<calc::TModelVirRadiator*>(c);
        if (!radiator && r->Room && r->RadiatorType != calc::rtPanel && r->RadiatorType != calc::rtAUK)
            radiator = r;
    }
    ASSERT_NE(radiator, nullptr);
    calc::TModelVirRoom* radiatorRoom = radiator->Room;
    const struct {
        const char* What;
        calc::TModelVirCore* Object;
        std::function<QLineEdit*()> Field; // shown, the field typed into
        std::function<calc::TModelVirCore*()> Shown;
        std::function<QTreeWidgetItem*()> Node = {}; // the node that shows it, when not the object's own
    } cases[] = {
        {"the building page's street", original,
         [&]() -> QLineEdit* {
             buildingPage->PageContrGeb->setCurrentWidget(buildingPage->tabAdresse);
             return buildingPage->EditBuildingStreet;
         },
         [&]() -> calc::TModelVirCore* { return buildingPage->Building(); }},
        {"the room page's name", room, [&]() -> QLineEdit* { return roomPage->editRaumbezeichnung; },
         [&]() -> calc::TModelVirCore* { return roomPage->Room(); }},
        {"the circuit page's strand length", circuit, [&]() -> QLineEdit* { return circuitPage->findChild<QLineEdit*>(QStringLiteral("EditMaxLength")); },
         [&]() -> calc::TModelVirCore* { return circuitPage->Circuit(); }},
        {"the project page's street", project, [&]() -> QLineEdit* { return projectPage->eStreet; },
         [&]() -> calc::TModelVirCore* { return projectPage->Project(); }},
        {"the radiator page's rated output or members", radiator,
         [&]() -> QLineEdit* {
             views_circuit::TfrmSingleHK* frame = RadiatorFrame(radiator);
             if (!frame)
                 return nullptr;
             for (QLineEdit* field : {static_cast<QLineEdit*>(frame->EdLeistung), static_cast<QLineEdit*>(frame->EdGliederzahl)})
                 if (field->isVisible() && field->isEnabled() && !field->isReadOnly())
                     return field;
             return nullptr;
         },
         [&]() -> calc::TModelVirCore* { return RadiatorFrame(radiator) ? radiator : nullptr; },
         [&] { return ListNode<mainwindow::TTreeItemRadiator>(radiatorRoom); }},
    };
    int refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ClickNode(c.Node ? c.Node() : Form->TreeFrame()->FindNode(c.Object));
        QLineEdit* field = c.Field();
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(c.Shown(), c.Object);
        RefuseWrites(true);
        Dialogs.Requests.clear();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QStringLiteral("5"));
        QTest::keyClick(field, Qt::Key_Return);
        RefuseWrites(false);
        refused += Dialogs.Requests.isEmpty() ? 0 : 1;
        EXPECT_FALSE(Dialogs.Requests.isEmpty()) << "the refusal is told";
        // The queued showing of the stored values comes after the object's memory took another.
        const environment::TGuid own = c.Object->GetGuid();
        c.Object->SetGuid(environment::TGuid::NewGuid());
        QApplication::processEvents();
        EXPECT_NE(c.Shown(), c.Object) << c.What << ": the page took the other object for the one edited";
        c.Object->SetGuid(own);
    }
    WalkAfter(QStringLiteral("an edit refused by the file on each page, its object given another's identity"));
    Reach.last() += QStringLiteral(", %1 of %2 refusals told").arg(refused).arg(std::size(cases));
}

// The circuit table of simple entry: a name typed into its empty row makes a room with its radiator;
// the walk then finds the pages and references as the file holds them. With the file refusing,
// the next row is told and makes nothing.
TEST_F(CommandWalkObjects, TheCircuitTablesNewRowIsStoredOrRefusedWhole)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirProject* project = calc::CurrentProject();
    QAction* simple = Form->Command(QStringLiteral("dxBBtnErfassung")); // the window's hidden item
    ASSERT_NE(simple, nullptr);
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
    simple->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(project->SimpleEntry);
    ClickNode(Form->TreeFrame()->FindNode(BuildingAt(0)));
    Run("acRegelgruppeEinfuegen");
    QApplication::processEvents();
    QTreeWidgetItem* tableNode = Node(QStringLiteral("Heizkörpertabelle"));
    ASSERT_NE(tableNode, nullptr) << "the new circuit has no circuit table";
    const auto typeRoom = [this, tableNode](const QString& name) {
        ClickNode(tableNode);
        auto* grid = Form->MainPageControl()->ActivePage()->findChild<QTableWidget*>(QStringLiteral("cxVireltoGrid"));
        ASSERT_TRUE(grid && grid->isVisible());
        // The room's name in the empty row.
        QLineEdit* editor = OpenCellEditor(*grid, grid->rowCount() - 1, 1);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    const int rooms = project->Rooms.Count();
    ASSERT_NO_FATAL_FAILURE(typeRoom(QStringLiteral("Wohnen")));
    ASSERT_EQ(project->Rooms.Count(), rooms + 1);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from Raum where KurzBezeichnung = 'Wohnen'")).toInt(), 1);
    WalkAndAddAfter(QStringLiteral("a room typed into the circuit table's new row"));

    const QStringList model = ModelState();
    const TTables stored = ReadTables(FileName());
    RefuseWrites(true);
    Dialogs.Requests.clear();
    ASSERT_NO_FATAL_FAILURE(typeRoom(QStringLiteral("Bad")));
    EXPECT_FALSE(Dialogs.Requests.isEmpty()) << "the refusal is told";
    EXPECT_EQ(ModelState(), model);
    EXPECT_EQ(Differences(stored, ReadTables(FileName())), QStringList());
    RefuseWrites(false);
    WalkAfter(QStringLiteral("the circuit table's next row refused"));
    ExpectClosingWritesNothing(QStringLiteral("circuit table"));
}

// Every command of the walk with a project file that refuses every write, as on a read-only medium:
// each is told, and leaves the model, the tree and the file as they were; the walk then finds every
// page as the file holds it, and closing (the file writable again) writes nothing.
TEST_F(CommandWalkObjects, WithAFileThatRefusesEveryWriteEachCommandIsToldAndLeavesNothing)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* original = BuildingAt(0);
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    calc::TModelVirRoom* room = CircuitOf(original)->Rooms().Item<calc::TModelVirRoom>(0);
    ASSERT_GT(room->Radiators().Count(), 0);
    const struct {
        const char* What;
        std::function<void()> Run;
    } commands[] = {
        {"a building copied and pasted", [&] { CopyOnto(original, nullptr); }},
        {"a room copied into its circuit", [&] { CopyOnto(room, CircuitOf(original)); }},
        {"a circuit copied into the variant", [&] { CopyOnto(CircuitOf(original), variant); }},
        {"a room cut and pasted into the variant's circuit", [&] { CopyOnto(room, CircuitOf(variant), true); }},
        {"a new room", [&] {
             ClickNode(Form->TreeFrame()->FindNode(CircuitOf(original)));
             Run("acRaumEinfuegen");
         }},
        {"a new radiator", [&] {
             ClickNode(Form->TreeFrame()->FindNode(room));
             Run("acNeuerRadiator");
         }},
        {"a new circuit", [&] {
             ClickNode(Form->TreeFrame()->FindNode(original));
             Run("acRegelgruppeEinfuegen");
         }},
        {"the year typed", [&] { TypeYear(*original, QStringLiteral("1960"), false); }},
        {"a room with radiators deleted", [&] { Delete(room); }},
        {"the variant's original deleted", [&] { Delete(original); }},
        {"the assistant to \"Fertig\"", [&] { RunAssistantToFertig(*original); }},
        {"the variant made afresh", [&] { RecreateVariant(*variant, QStringLiteral("55")); }},
    };
    RefuseWrites(true);
    int told = 0;
    for (const auto& c : commands) {
        SCOPED_TRACE(c.What);
        const QStringList model = ModelState();
        const QStringList tree = TreeTexts();
        const TTables stored = ReadTables(FileName());
        Dialogs.Requests.clear();
        Dialogs.Answers.clear();
        c.Run();
        QApplication::processEvents();
        const bool wasTold = std::any_of(Dialogs.Requests.cbegin(), Dialogs.Requests.cend(), [](const environment::TMessageRequest& r) {
            return r.Kind != environment::TMessageKind::YesNo;
        });
        EXPECT_TRUE(wasTold) << "the refusal is told";
        told += wasTold ? 1 : 0;
        EXPECT_EQ(ModelState(), model);
        EXPECT_EQ(TreeTexts(), tree);
        EXPECT_EQ(Differences(stored, ReadTables(FileName())), QStringList());
        ASSERT_NE(calc::CurrentProject(), nullptr);
        ASSERT_EQ(BuildingAt(0), original);
    }
    RefuseWrites(false);
    WalkAfter(QStringLiteral("every command refused by the file"));
    Reach.last() += QStringLiteral(", %1 of %2 refusals told").arg(told).arg(std::size(commands));
    ExpectClosingWritesNothing(QStringLiteral("refused commands"));
}

} // namespace

// The element list of a room: adding, deleting, moving, deductions, kind changes, placement rules,
// copy, cut and paste, each command in one transaction.

#include "RoomTestSupport.h"

#include "Bauteil.h"
#include "RestoreOnExit.h"
#include "WriteTransaction.h"

#include <QSqlDriver>

#include <cstring>
#include <functional>

#include <sqlite3.h>

using namespace calc;
using calctest::TElementRow;

namespace {

// Fixture for the element list of one room. A test writes rows straight into the database or
// through the module, points the module's grid at a room with Show, runs a command, then compares
// the stored rows with Layout. The expected sums rest on an inside temperature of 20 and an
// outdoor temperature of -12, so an outside element's loss is U-value times net area times 32.
// Messages to the user land in Dialogs.Requests, where the tests count and read them.
class CalcElementList : public calctest::TRoomFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the next lines use Building and AddRoom. The category
        // EFH must match the GebKatName of the catalogue rows inserted by
        // AddedElementTakesTheCatalogueProposal, or they would not be proposed.
        TRoomFixture::SetUp();
        Building->GebKatName = QStringLiteral("EFH");
        Room = AddRoom();
        Module = dmTabellen();
    }

    // "<order>:<number>:<code>" per row in order, ">parent" for a deduction.
    QStringList Layout(const TModelVirRoom* room)
    {
        // Reads the table rather than the grid, so a comparison shows what was stored even where
        // the grid is stale. The element number breaks ties in the order, which keeps the result
        // stable if two rows ever share an order number. For example "2:3:AF>1" is element 3 in
        // second place, deducted from element 1.
        QStringList rows;
        QSqlQuery q(Project->Database());
        q.prepare(QStringLiteral("select OrdnungsNummer, BauteilNr, BauteilTyp, IstAbzugsflaeche, ParentBauteilNr from Bauteil "
                                 "where GebaeudeNr = ? and RaumNr = ? order by OrdnungsNummer, BauteilNr"));
        q.addBindValue(room->BuildingNumber());
        q.addBindValue(room->Number);
        EXPECT_TRUE(q.exec());
        while (q.next()) {
            QString row = QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt())
                              .arg(GetBauteilKindCode(BauteilKindFromTableType(q.value(2).toInt())));
            // True is stored as -1 here, so the test is for non-zero and not for 1.
            if (q.value(3).toInt() != 0)
                row += QStringLiteral(">%1").arg(q.value(4).toInt());
            rows << row;
        }
        return rows;
    }

    // Selects the room and, for a number above 0, makes that element the current row. The search
    // goes by element number, not by position: in a list "1:3:DE", "2:1:AW" the number 1 finds the
    // second row. A failed assertion leaves just this helper; the calling test runs on with
    // whatever row is current.
    void Show(TModelVirRoom* room, int bauteilNr = 0)
    {
        Module->setFilterBauteil(room);
        if (bauteilNr > 0) {
            ASSERT_TRUE(Module->tabBauteil.Locate(QStringLiteral("BauteilNr"), bauteilNr));
        }
    }

    // Gives an empty string when nothing was shown, so a comparison fails cleanly instead of
    // calling back() on an empty list.
    QString LastMessage() const { return Dialogs.Requests.isEmpty() ? QString() : Dialogs.Requests.back().Msg; }

    // The one-argument form hides the base's Exec, hence the qualified call.
    void Exec(const QString& sql) { TCalcFixture::Exec(Project->Database(), sql); }

    TModelVirRoom* Room = nullptr;
    TdmTabellen* Module = nullptr;
};

TEST_F(CalcElementList, AddAppendsOrInsertsWithTheKindsDefaults)
{
    Show(Room);
    TBauteil& e = Module->Bauteil();
    // The flag asks for appending (true) or inserting in front of the current row (false). With no
    // row to insert before, false gives order number 1 as well.
    ASSERT_TRUE(e.Add(false, bkAW)); // an empty room always appends
    EXPECT_EQ(e.OrdnungsNummer, 1);
    EXPECT_EQ(e.BauteilNr, 1);
    EXPECT_EQ(e.Himmelsrichtung, 0);
    EXPECT_EQ(e.Laenge, 2.5);
    EXPECT_EQ(e.Breite, 0.0);
    EXPECT_TRUE(e.IstRaumhoch);
    EXPECT_EQ(e.AngrenzArt, akNone);
    EXPECT_EQ(e.InnenTemperatur, 20);
    // The direction is changed behind the module's back, so the grid has to be refreshed before
    // the next add can take 90 from the wall.
    Exec(QStringLiteral("update Bauteil set Himmelsrichtung = 90"));
    Module->RefreshBauteile();

    ASSERT_TRUE(e.Add(true, bkAT));
    EXPECT_EQ(e.OrdnungsNummer, 2);
    EXPECT_EQ(e.Himmelsrichtung, 90); // follows the row before
    EXPECT_EQ(e.Laenge, 2.0);
    EXPECT_EQ(e.Breite, 1.0);
    EXPECT_EQ(e.AngrenzArt, akAussenluft);
    EXPECT_EQ(e.AngrenzTemperatur, -12.0);
    EXPECT_NEAR(ElementValue(Room, 2, "NettoFlaeche").toDouble(), 2.0, 1e-9); // refreshed after the post

    // Inserting before element 1 moves the others back by one. The new ceiling gets the next free
    // number 3 but order number 1, and with no row before it the direction stays 0.
    ASSERT_TRUE(Module->tabBauteil.Locate(QStringLiteral("BauteilNr"), 1));
    ASSERT_TRUE(e.Add(false, bkDE)); // in front of the first element
    EXPECT_EQ(e.OrdnungsNummer, 1);
    EXPECT_EQ(e.Himmelsrichtung, 0);
    EXPECT_EQ(e.Laenge, 4.0);
    EXPECT_EQ(e.Breite, 5.0);
    EXPECT_EQ(Layout(Room), (QStringList{"1:3:DE", "2:1:AW", "3:2:AT"}));
    // The short name is built from the order number, so moving the wall from place 1 to place 2
    // must rewrite it too.
    EXPECT_EQ(ElementValue(Room, 1, "KurzBezeichnung").toString(), BuildKurzBezeichnung(2, bkAW));
}

TEST_F(CalcElementList, AddRefusesARoomWithoutNumber)
{
    Show(Room);
    // The number is cleared after Show, so the grid still stands on the room and the refusal has
    // to come from Add itself.
    Room->Number = 0;
    EXPECT_FALSE(Module->Bauteil().Add(true, bkAW));
    EXPECT_EQ(LastMessage(), environment::GetText(2044));
}

TEST_F(CalcElementList, NewElementNumberAfterADelete)
{
    // The next number is the highest one left plus one. Deleting 3 of 5 leaves 5 as the highest,
    // so 6 follows and the gap stays; deleting 5 leaves 4, so 5 is given out again.
    struct { int Deleted; int Next; QStringList Layout; } cases[] = {
        {3, 6, {"1:1:AW", "2:2:IW", "3:4:IW", "4:5:IW"}},
        {5, 5, {"1:1:AW", "2:2:IW", "3:3:IW", "4:4:IW"}},
    };
    for (const auto& c : cases) {
        TModelVirRoom* room = AddRoom();
        AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
        for (int nr = 2; nr <= 5; ++nr)
            AddElement(room, {nr, nr, bkIW, akBeheizt, 20, 2.5, 4, 1.5});
        Show(room, c.Deleted);
        Module->DeleteBauteil(4);
        EXPECT_EQ(Layout(room), c.Layout) << c.Deleted;
        EXPECT_EQ(Module->Bauteil().GetNewBauteilNr(), c.Next) << c.Deleted;
        // The rows behind show their new numbers.
        EXPECT_EQ(Module->tabBauteil.RowValue(2, QStringLiteral("OrdnungsNummer")).toInt(), 3);
    }
}

// The wall has 2.5 * 5 = 12.5 gross, the windows 1.2 * 1.5 = 1.8 and 1.0. Removing the first
// window must leave 1.0 deducted and 11.5 net. Removing the wall then leaves the second window as
// an ordinary element without a parent.
TEST_F(CalcElementList, DeletingAWallKeepsItsWindowsAndDeletingAWindowRecomputesTheWall)
{
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(Room, {2, 2, bkAF, akAussenluft, -12, 1.2, 1.5, 1.3, 1});
    AddElement(Room, {3, 3, bkAF, akAussenluft, -12, 1.0, 1.0, 1.3, 1});
    AddElement(Room, {4, 4, bkIW, akBeheizt, 20, 2.5, 4, 1.5});
    // Brings the computed columns of the directly written rows up to date. The assertion after it
    // fixes the starting value of 2.8, so the later 1.0 can be credited to the delete.
    calctest::WalkElementRows(Room);
    ASSERT_NEAR(ElementValue(Room, 1, "AbzugsFlaeche").toDouble(), 2.8, 1e-9);

    Show(Room, 2);
    Module->DeleteBauteil(4);
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:AW", "2:3:AF>1", "3:4:IW"}));
    EXPECT_NEAR(ElementValue(Room, 1, "AbzugsFlaeche").toDouble(), 1.0, 1e-9);
    EXPECT_NEAR(ElementValue(Room, 1, "NettoFlaeche").toDouble(), 11.5, 1e-9);
    EXPECT_NEAR(ElementValue(Room, 1, "TransmissionsWaermeVerlust").toDouble(), 0.8 * 11.5 * 32, 1e-9);

    Show(Room, 1);
    Module->DeleteBauteil(4);
    EXPECT_EQ(Layout(Room), (QStringList{"1:3:AF", "2:4:IW"}));
    // The room's stored heat load follows the deletes.
    EXPECT_NEAR(Room->NormHeizlast, Room->CalcHeatLoad(), 1e-6);
}

TEST_F(CalcElementList, AFailingStepRollsTheWholeCommandBack)
{
    for (int nr = 1; nr <= 3; ++nr)
        AddElement(Room, {nr, nr, bkIW, akBeheizt, 20, 2.5, 4, 1.5});
    // The trigger lets the row be deleted but stops the renumbering that follows. Element 2 is
    // chosen because element 3 behind it has to move up; the delete therefore fails halfway and
    // has something to undo.
    Exec(QStringLiteral("create trigger NoRenumber before update of OrdnungsNummer on Bauteil "
                        "begin select raise(abort, 'renumbering blocked'); end"));
    Show(Room, 2);
    Module->DeleteBauteil(4);
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("TBauteil.Delete.Aufruecken")));
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:IW", "2:2:IW", "3:3:IW"}));
    // Besides the table, the grid must be back as it was: three rows, with the element that was to
    // be deleted still current.
    EXPECT_EQ(Module->tabBauteil.RecordCount(), 3);
    EXPECT_EQ(Module->Bauteil().BauteilNr, 2);
}

TEST_F(CalcElementList, ACommandWhoseTransactionSQLiteEndedWritesNothingAndIsToldOnce)
{
    for (int nr = 1; nr <= 3; ++nr)
        AddElement(Room, {nr, nr, bkIW, akBeheizt, 20, 2.5, 4, 1.5});
    Show(Room, 2);
    // SQLite ends the transaction as the delete begins (as on a full disk): every statement after it
    // would commit on its own.
    bool ended = false;
    // The status text is used as a way into the running command. ROLLBACK fails while no
    // transaction is open, so ended stays false and the next text tries again; once it has worked,
    // later texts do nothing.
    Module->StatusText = [&](const QString& text) {
        if (ended || text.isEmpty())
            return;
        QSqlQuery q(Project->Database());
        ended = q.exec(QStringLiteral("ROLLBACK"));
    };
    // The callback holds a reference to the local variable ended, and a failed assertion leaves
    // the test early. The guard is declared after ended and so is destroyed before it, which
    // removes the callback while the reference is still valid.
    testsupport::TRestoreOnExit restoreStatus([this] { Module->StatusText = nullptr; });
    // Starts the count at zero, so the size of 1 below means exactly one message for the failed
    // delete.
    Dialogs.Requests.clear();
    Module->DeleteBauteil(4);
    ASSERT_TRUE(ended);
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:IW", "2:2:IW", "3:3:IW"}));
    EXPECT_EQ(Module->tabBauteil.RecordCount(), 3);
    EXPECT_EQ(Module->Bauteil().BauteilNr, 2);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("Die Transaktion wurde von der Datenbank beendet"))) << LastMessage().toStdString();
    EXPECT_FALSE(environment::TransactionActive(Project->Database()));

    // The next command writes again.
    Module->StatusText = nullptr;
    Show(Room, 2);
    Module->DeleteBauteil(4);
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:IW", "2:3:IW"}));
    // Still the one message from before: the second delete succeeded without telling the user
    // anything.
    EXPECT_EQ(Dialogs.Requests.size(), 1);
}

// One attempt to turn an element into a deduction. Arg1 and Arg2 fill the placeholders of the
// refusal text, and Parent is looked at when the change is accepted.
struct TDeductionCase
{
    const char* Name;
    std::vector<TElementRow> Rows;
    int Target;       // element number made a deduction
    int RefusedText;  // 0: accepted
    QString Arg1, Arg2;
    int Parent;
};

// The parent is sought among the elements before the target, and its kind decides what may be
// deducted. An inside door takes an inside window but no outside window, a window takes nothing,
// and a first element has nothing before it. In the last case the row before is itself a
// deduction, of a parent 9 that the room does not have, so it cannot serve as parent.
TEST_F(CalcElementList, MakingADeductionFollowsTheParentsKind)
{
    const TDeductionCase cases[] = {
        {"first element", {{1, 1, bkAW}, {2, 2, bkAF}}, 1, 2048, {}, {}, 0},
        {"inside window after an inside door", {{1, 1, bkIT, akUnbeheizt, 5, 2, 1, 2}, {2, 2, bkIF, akUnbeheizt, 5, 1, 1, 2}}, 2, 0, {}, {}, 1},
        {"outside window after an inside door", {{1, 1, bkIT, akUnbeheizt, 5}, {2, 2, bkAF}}, 2, 2052,
         GetBauteilKindShortText(bkAF), GetBauteilKindShortText(bkIT), 0},
        {"after a window", {{1, 1, bkAF}, {2, 2, bkIF}}, 2, 2051, GetBauteilKindShortText(bkAF), {}, 0},
        {"only deductions before it", {{1, 1, bkAF, akAussenluft, -12, 1, 1, 1, 9}, {2, 2, bkAF}}, 2, 2050, {}, {}, 0},
    };
    for (const TDeductionCase& c : cases) {
        TModelVirRoom* room = AddRoom();
        for (const TElementRow& row : c.Rows)
            AddElement(room, row);
        Show(room, c.Target);
        // The count is taken per case because Dialogs.Requests keeps growing over the loop.
        const qsizetype shown = Dialogs.Requests.size();
        Module->Bauteil().SetIstAbzugsFlaeche(true);
        // The row is posted after a refusal as well, to prove that the refused flag does not reach
        // the table.
        Module->tabBauteil.Post();
        if (c.RefusedText) {
            ASSERT_EQ(Dialogs.Requests.size(), shown + 1) << c.Name;
            EXPECT_EQ(LastMessage(), environment::TText::GetTextFmt(c.RefusedText, c.Arg1, c.Arg2)) << c.Name;
            EXPECT_EQ(ElementValue(room, c.Target, "IstAbzugsflaeche").toInt(), 0) << c.Name;
        } else {
            EXPECT_EQ(Dialogs.Requests.size(), shown) << c.Name;
            EXPECT_EQ(ElementValue(room, c.Target, "IstAbzugsflaeche").toInt(), -1) << c.Name;
            EXPECT_EQ(ElementValue(room, c.Target, "ParentBauteilNr").toInt(), c.Parent) << c.Name;
            // The door loses the window's area.
            EXPECT_NEAR(ElementValue(room, c.Parent, "AbzugsFlaeche").toDouble(), 1.0, 1e-9) << c.Name;
        }
    }
}

// Wall 1 has windows 2, 3 and 4 as deductions. Releasing window 2 would put an ordinary element
// between the wall and its windows 3 and 4, so the flag stays set, without a message. Window 4 is
// the last and can go, which lowers the deducted area from 3.0 to 2.0.
TEST_F(CalcElementList, OnlyTheLastDeductionOfAParentIsReleased)
{
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    for (int nr = 2; nr <= 4; ++nr)
        AddElement(Room, {nr, nr, bkAF, akAussenluft, -12, 1, 1, 1.3, 1});
    calctest::WalkElementRows(Room);
    const qsizetype shown = Dialogs.Requests.size();
    Show(Room, 2);
    Module->tabBauteil.SetText(QStringLiteral("IstAbzugsflaeche"), QStringLiteral("Falsch"));
    EXPECT_EQ(ElementValue(Room, 2, "IstAbzugsflaeche").toInt(), -1);
    EXPECT_EQ(Dialogs.Requests.size(), shown);

    Show(Room, 4);
    Module->tabBauteil.SetText(QStringLiteral("IstAbzugsflaeche"), QStringLiteral("Falsch"));
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:AW", "2:2:AF>1", "3:3:AF>1", "4:4:AF"}));
    EXPECT_NEAR(ElementValue(Room, 1, "AbzugsFlaeche").toDouble(), 2.0, 1e-9);
}

TEST_F(CalcElementList, MovesKeepParentsWithTheirDeductions)
{
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(Room, {2, 2, bkAF, akAussenluft, -12, 1, 1, 1.3, 1});
    AddElement(Room, {3, 3, bkAF, akAussenluft, -12, 1, 1, 1.3, 1});
    AddElement(Room, {4, 4, bkIW, akBeheizt, 20, 2.5, 4, 1.5});
    AddElement(Room, {5, 5, bkDE, akBeheizt, 20, 4, 5, 0.9});
    // Element 1 is first and is followed by its own window, so it moves neither way. Window 2 may
    // not pass its wall but may change places with window 3 of the same wall. Element 4 going up
    // would land among the wall's deductions; going down it passes the ceiling 5. Element 5 is
    // last and can just go up.
    struct { int Nr; bool Up; bool Expected; } cases[] = {
        {1, true, false}, {1, false, false}, {2, true, false}, {2, false, true},
        {4, true, false}, {4, false, true},  {5, true, true},  {5, false, false},
    };
    for (const auto& c : cases) {
        Show(Room, c.Nr);
        EXPECT_EQ(Module->CanMoveBauteil(c.Up), c.Expected) << c.Nr << (c.Up ? " up" : " down");
    }
    Show(Room, 4);
    Module->MoveBauteil(4, false);
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:AW", "2:2:AF>1", "3:3:AF>1", "4:5:DE", "5:4:IW"}));
    EXPECT_EQ(ElementValue(Room, 5, "KurzBezeichnung").toString(), BuildKurzBezeichnung(4, bkDE));
    // The moved element stays the current row and the grid already shows its new order number.
    EXPECT_EQ(Module->Bauteil().OrdnungsNummer, 5);

    // An ordinary element does not move down past an ordinary one with deductions.
    TModelVirRoom* other = AddRoom();
    AddElement(other, {1, 1, bkDE, akBeheizt, 20, 4, 5, 0.9});
    AddElement(other, {2, 2, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(other, {3, 3, bkAF, akAussenluft, -12, 1, 1, 1.3, 2});
    Show(other, 1);
    EXPECT_FALSE(Module->CanMoveBauteil(false));
}

// Turning the wall into a ceiling makes its outside windows unsuitable as deductions: both lose
// their parent, the deducted 2.5 goes back to 0 and the net area returns to the full 12.5. The
// U-values of 0.8 and 2.5 differ from any default the new kind might bring, so they show that the
// value was kept.
TEST_F(CalcElementList, KindChangesReleaseDeductionsAndKeepAChosenUValue)
{
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(Room, {2, 2, bkAF, akAussenluft, -12, 1, 1.5, 1.3, 1});
    AddElement(Room, {3, 3, bkAF, akAussenluft, -12, 1, 1, 1.3, 1});
    AddElement(Room, {4, 4, bkIF, akUnbeheizt, 5, 1, 1, 2.5});
    calctest::WalkElementRows(Room);
    ASSERT_NEAR(ElementValue(Room, 1, "AbzugsFlaeche").toDouble(), 2.5, 1e-9);

    Show(Room, 1);
    Module->tabBauteil.SetText(QStringLiteral("BauteilTyp"), QString::number(BauteilKindToTableType(bkDE)));
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:DE", "2:2:AF", "3:3:AF", "4:4:IF"}));
    EXPECT_EQ(ElementValue(Room, 1, "AbzugsFlaeche").toDouble(), 0.0);
    EXPECT_NEAR(ElementValue(Room, 1, "NettoFlaeche").toDouble(), 12.5, 1e-9);
    EXPECT_EQ(ElementValue(Room, 1, "AngrenzArt").toInt(), 0); // a ceiling has no outside air
    EXPECT_EQ(ElementValue(Room, 1, "U_Wert").toDouble(), 0.8);

    // An inside window turned outside window keeps its U-value and gets the outdoor temperature.
    Show(Room, 4);
    Module->tabBauteil.SetText(QStringLiteral("BauteilTyp"), QString::number(BauteilKindToTableType(bkAF)));
    EXPECT_EQ(ElementValue(Room, 4, "U_Wert").toDouble(), 2.5);
    EXPECT_EQ(ElementValue(Room, 4, "AngrenzArt").toInt(), 1);
    EXPECT_EQ(ElementValue(Room, 4, "AngrenzTemperatur").toDouble(), -12.0);
    // The loss follows at once from the new outdoor temperature: 2.5 * 1 * (20 + 12) = 80, where
    // the unheated neighbour at 5 gave a difference of 15.
    EXPECT_NEAR(ElementValue(Room, 4, "TransmissionsWaermeVerlust").toDouble(), 2.5 * 1 * 32, 1e-9);
}

// Here the deduction changes and not its parent. A ceiling is not among the kinds a wall admits,
// so the change is refused with a message and the window stays; a door is admitted and keeps
// parent 1.
TEST_F(CalcElementList, KindChangeOfADeductionMustSuitItsParent)
{
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(Room, {2, 2, bkAF, akAussenluft, -12, 1, 1, 1.3, 1});
    Show(Room, 2);
    EXPECT_EQ(Module->Bauteil().GetZulBauteilTypen(), AdmittedDeductionKinds(bkAW));
    Module->tabBauteil.SetText(QStringLiteral("BauteilTyp"), QString::number(BauteilKindToTableType(bkDE)));
    EXPECT_EQ(LastMessage(), environment::TText::GetTextFmt(2053, GetBauteilKindShortText(bkDE), GetBauteilKindShortText(bkAW)));
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:AW", "2:2:AF>1"}));
    Module->tabBauteil.SetText(QStringLiteral("BauteilTyp"), QString::number(BauteilKindToTableType(bkAT)));
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:AW", "2:2:AT>1"}));
}

// One question to CanAddBauteil. Kinds lists the room's elements in order, numbered from 1, and
// Other is the neighbouring kind that the refusal names.
struct TPlacementCase
{
    const char* Name;
    std::vector<unsigned char> Kinds;
    int Current;  // element number the grid stands on
    bool Append;
    unsigned char Kind;
    int Text;     // 0: allowed
    unsigned char Other;
};

// Appending is judged by the current element, after which the new one would stand. Inserting also
// looks at the element that would come behind: a wall between a roof and its roof window is
// refused with the roof window named. Ahead of the first row there is nothing to separate, so the
// insert is allowed even before a roof window.
TEST_F(CalcElementList, PlacementRulesOfKinds)
{
    const TPlacementCase cases[] = {
        {"window after a roof", {bkAW, bkDA}, 2, true, bkAF, 6162, bkDA},
        {"window after a door", {bkAW, bkAT}, 2, true, bkAF, 0, 0},
        {"roof window after a roof", {bkDA}, 1, true, bkDF, 0, 0},
        {"wall in front of a roof window", {bkDA, bkDF}, 2, false, bkAW, 6163, bkDF},
        {"wall in front of a floor", {bkAW, bkFB}, 2, false, bkAW, 0, 0},
        {"anything in front of the first", {bkDF}, 1, false, bkIW, 0, 0},
    };
    for (const TPlacementCase& c : cases) {
        TModelVirRoom* room = AddRoom();
        int nr = 0;
        for (unsigned char kind : c.Kinds) {
            ++nr;
            AddElement(room, {nr, nr, kind});
        }
        Show(room, c.Current);
        QString message;
        EXPECT_EQ(Module->CanAddBauteil(c.Kind, c.Append, message), c.Text == 0) << c.Name;
        if (c.Text) {
            EXPECT_EQ(message, environment::TText::GetTextFmt(c.Text, GetBauteilKindShortText(c.Kind),
                                                              GetBauteilKindShortText(c.Other))) << c.Name;
        }
    }
    // A refused add is shown and adds nothing.
    TModelVirRoom* room = AddRoom();
    AddElement(room, {1, 1, bkDA});
    Show(room, 1);
    // CanAddBauteil just returns its message, while AddBauteil shows it in a dialog; hence the
    // check of Requests here.
    EXPECT_FALSE(Module->AddBauteil(bkAF, true));
    EXPECT_EQ(Dialogs.Requests.back().Caption, QStringLiteral("Virelto"));
    EXPECT_EQ(Layout(room), QStringList{"1:1:DA"});
}

// After an element command has written its rows, the grid reads them again. Where that read fails,
// the user is told and the command answers as it went: no error leaves it.
TEST_F(CalcElementList, AGridThatCannotBeReadAgainAfterACommandIsTold)
{
    Show(Room);
    ASSERT_TRUE(Module->AddBauteil(bkAW, true));
    // The driver's handle is a QVariant that holds the sqlite3 pointer. constData gives the
    // address of that stored pointer, so it is dereferenced once more.
    sqlite3* handle = *static_cast<sqlite3* const*>(Project->Database().driver()->handle().constData());
    // Once a command's transaction is committed, the element table can no longer be read.
    static bool committed = false;
    const struct {
        const char* Name;
        // An element number, as Show expects, not a position. In the delete case number 1 stands
        // in second place after the move.
        int Row; // the current row before the command
        std::function<bool()> Command;
        QStringList Layout;
    } cases[] = {
        {"add", 1, [this] { return Module->AddBauteil(bkDA, true); }, {"1:1:AW", "2:2:DA"}},
        {"move", 2, [this] { Module->MoveBauteil(0, true); return true; }, {"1:2:DA", "2:1:AW"}},
        {"delete", 1, [this] { Module->DeleteBauteil(0); return true; }, {"1:2:DA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Show(Room, c.Row);
        const auto told = Dialogs.Requests.size();
        committed = false;
        // Returning 0 lets the commit go ahead; any other value would turn it into a rollback.
        sqlite3_commit_hook(handle, [](void*) { committed = true; return 0; }, nullptr);
        // SQLite asks the authorizer while it compiles a statement. Before the commit everything
        // passes, so the command can read and write; afterwards a statement that reads a Bauteil
        // column fails to compile, which hits the re-read of the grid.
        sqlite3_set_authorizer(
            handle,
            [](void*, int action, const char* table, const char*, const char*, const char*) {
                return committed && action == SQLITE_READ && table && std::strcmp(table, "Bauteil") == 0 ? SQLITE_DENY
                                                                                                        : SQLITE_OK;
            },
            nullptr);
        bool done = false;
        EXPECT_NO_THROW(done = c.Command());
        // Both hooks must be gone before Layout runs, since committed is still true and its own
        // query on Bauteil would be denied.
        sqlite3_set_authorizer(handle, nullptr, nullptr);
        sqlite3_commit_hook(handle, nullptr, nullptr);
        EXPECT_TRUE(committed) << "the command wrote nothing";
        EXPECT_TRUE(done);
        // Exactly one message for the failed read, while the layout below shows that the command's
        // rows were stored all the same.
        EXPECT_EQ(Dialogs.Requests.size(), told + 1);
        EXPECT_EQ(Layout(Room), c.Layout);
    }
}

TEST_F(CalcElementList, AddedWindowBecomesADeductionAndASecondWallCopiesTheFirst)
{
    Show(Room);
    ASSERT_TRUE(Module->AddBauteil(bkAW, true));
    EXPECT_EQ(Module->Bauteil().AngrenzArt, akAussenluft);
    // Width 5 and U-value 0.8 mark this wall. A wall added by default starts with width 0.0, so
    // finding both values in a later wall proves that it was copied.
    Module->Bauteil().SetBreite(5);
    Module->Bauteil().SetU_Wert(0.8);
    Module->tabBauteil.Post();
    const int wallLfdNr = Module->Bauteil().LfdNr;

    ASSERT_TRUE(Module->AddBauteil(bkAF, true));
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:AW", "2:2:AF>1"}));
    EXPECT_EQ(Module->Bauteil().BauteilNr, 2); // the new row is current

    Show(Room, 1);
    EXPECT_TRUE(Module->AddBauteil(bkAW, false)); // inserted in front: follows no wall
    EXPECT_EQ(Layout(Room), (QStringList{"1:3:AW", "2:1:AW", "3:2:AF>1"}));
    Show(Room, 1);
    // Makes the window the current row, so the wall appended next follows a window and not another
    // wall.
    Module->tabBauteil.Last();
    EXPECT_TRUE(Module->AddBauteil(bkAW, true)); // after the window: a default wall
    Show(Room, 2);
    // The new wall lands between wall 1 and its window. The answer is false although a row is
    // added: it comes from copying wall 1, which is also left as the copy source.
    EXPECT_FALSE(Module->AddBauteil(bkAW, false)); // in front of the window, right after the wall
    EXPECT_EQ(Module->CopySourceLfdNr, wallLfdNr);
    const QStringList layout = Layout(Room);
    ASSERT_EQ(layout.size(), 5);
    EXPECT_EQ(layout.at(2), QStringLiteral("3:5:AW"));
    EXPECT_EQ(ElementValue(Room, 5, "Breite").toDouble(), 5.0);
    EXPECT_EQ(ElementValue(Room, 5, "U_Wert").toDouble(), 0.8);
}

TEST_F(CalcElementList, AddedElementTakesTheCatalogueProposal)
{
    // Inserts one outside wall entry for the building's category and GUID, for example "AW7 e"
    // with 0.35. The catalogue is loaded again each time, because the module would otherwise not
    // know the new row.
    auto addEntry = [this](int id, double u) {
        Exec(QStringLiteral("insert into BauteilKatalog (Bauteil_ID, Kennzeichen, Angrenzbedingung, Kennung, [U-Wert], GebKatName, "
                            "GebUUID) values (%1, 'AW', 'e', 'AW%1 e', %2, 'EFH', '%3')")
                 .arg(id).arg(u).arg(Building->GetGuid().ToString()));
        Module->LoadBauteilKatalog(*Project);
    };
    addEntry(7, 0.35);
    Show(Room);
    ASSERT_TRUE(Module->AddBauteil(bkAW, true)); // one proposal: taken
    EXPECT_EQ(ElementValue(Room, 1, "Katalog_ID").toInt(), 7);
    EXPECT_EQ(ElementValue(Room, 1, "U_Wert").toDouble(), 0.35);

    // Two proposals: the building's newest wall with an entry decides; that is the new row itself,
    // which took the last matching entry of the catalogue when it was stored.
    addEntry(8, 0.24);
    TModelVirRoom* second = AddRoom();
    Show(second);
    ASSERT_TRUE(Module->AddBauteil(bkAW, true));
    EXPECT_EQ(ElementValue(second, 1, "Katalog_ID").toInt(), 8);
    EXPECT_EQ(ElementValue(second, 1, "U_Wert").toDouble(), 0.24);
    EXPECT_EQ(Module->LastKatalogIdOfKind(bkAW), 8);
    // No roof was ever added in this building, so there is no entry to follow and the answer is 0.
    EXPECT_EQ(Module->LastKatalogIdOfKind(bkDA), 0);
}

TEST_F(CalcElementList, ATypologyBuildingsNewElementTakesTheFirstProposalNotTheBestLevel)
{
    // A typology building stores its category with a description after "|"; its catalogue rows
    // carry the category alone. The renovation levels come in label order, the best one last.
    Building->GebKatName = QStringLiteral("TypologieDE / ID=12 | Einfamilienhaus 1969-1978");
    // Each kind has its poorest level first. Taking the last match would give the wall 0.15 and
    // the ceiling 0.14; the expected values are 1.4 and 1.0 from the first entries 21 and 31.
    const struct {
        int Id;
        const char* Kind;
        const char* Letters;
        const char* Label;
        double U;
    } entries[] = {{21, "AW", "e", "AW1 e U=1.40", 1.4}, {22, "AW", "e", "AW2 e U=0.50", 0.5}, {23, "AW", "e", "AW3 e U=0.15", 0.15},
                   {31, "DE", "u", "DE1 u U=1.00", 1.0}, {32, "DE", "u", "DE2 u U=0.14", 0.14}};
    for (const auto& e : entries)
        Exec(QStringLiteral("insert into BauteilKatalog (Bauteil_ID, Kennzeichen, Angrenzbedingung, Kennung, [U-Wert], GebKatName, "
                            "GebUUID) values (%1, '%2', '%3', '%4', %5, 'TypologieDE / ID=12', '%6')")
                 .arg(e.Id).arg(QLatin1String(e.Kind), QLatin1String(e.Letters), QLatin1String(e.Label)).arg(e.U)
                 .arg(Building->GetGuid().ToString()));
    Module->LoadBauteilKatalog(*Project);
    Show(Room);
    ASSERT_TRUE(Module->AddBauteil(bkAW, true));
    EXPECT_EQ(ElementValue(Room, 1, "Katalog_ID").toInt(), 21);
    EXPECT_DOUBLE_EQ(ElementValue(Room, 1, "U_Wert").toDouble(), 1.4);
    ASSERT_TRUE(Module->AddBauteil(bkDE, true));
    EXPECT_EQ(ElementValue(Room, 2, "Katalog_ID").toInt(), 31);
    EXPECT_DOUBLE_EQ(ElementValue(Room, 2, "U_Wert").toDouble(), 1.0);

    // A wall of another room follows the building's last wall with an entry.
    TModelVirRoom* second = AddRoom();
    Show(Room, 1);
    Module->Bauteil().EditRow();
    // Entry 22 is neither the first nor the last of the wall entries, so finding it in the second
    // room can only come from following this wall.
    Module->Bauteil().SetKatalog_ID(22);
    Module->Bauteil().PostRow();
    Show(second);
    ASSERT_TRUE(Module->AddBauteil(bkAW, true));
    EXPECT_EQ(ElementValue(second, 1, "Katalog_ID").toInt(), 22);
    EXPECT_DOUBLE_EQ(ElementValue(second, 1, "U_Wert").toDouble(), 0.5);
}

TEST_F(CalcElementList, PasteAppendsOrInsertsAndLeavesOtherRoomsAlone)
{
    TModelVirRoom* other = AddRoom();
    // The other room has order number 1 as well. If the renumbering on paste did not stay within
    // the target room, this row would shift and the check of its layout would fail.
    AddElement(other, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    for (int nr = 1; nr <= 5; ++nr)
        AddElement(Room, {nr, nr, bkIW, akBeheizt, 15, 2.5, 4, 1.5});
    Show(Room, 1);
    ASSERT_TRUE(Module->CopyBauteil());

    TModelVirRoom* empty = AddRoom();
    Show(empty);
    QString message;
    EXPECT_TRUE(Module->CanPasteBauteil(false, message));
    // The flag asks for an insert, but an empty room has no row to insert before, so the copy
    // becomes its first element.
    ASSERT_TRUE(Module->PasteBauteil(false));
    EXPECT_EQ(Layout(empty), QStringList{"1:1:IW"});

    Show(Room, 3);
    ASSERT_TRUE(Module->PasteBauteil(false));
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:IW", "2:2:IW", "3:6:IW", "4:3:IW", "5:4:IW", "6:5:IW"}));
    EXPECT_EQ(Layout(other), QStringList{"1:1:AW"});
    // A paste must not carry over the source's UUID. The loss is worked out as well: 2.5 * 4 = 10
    // area, times 1.5, times 20 - 15 = 5, gives 75.
    EXPECT_NE(ElementValue(Room, 6, "UUID"), ElementValue(Room, 1, "UUID"));
    EXPECT_NEAR(ElementValue(Room, 6, "TransmissionsWaermeVerlust").toDouble(), 1.5 * 10 * 5, 1e-9);
    EXPECT_GT(Module->CopySourceLfdNr, 0); // a copy can be pasted again

    // The source is removed by plain SQL, so the module still holds its number and has to notice
    // at the next paste that the row is gone.
    Exec(QStringLiteral("delete from Bauteil where BauteilNr = 1 and RaumNr = %1").arg(Room->Number));
    Show(other, 1);
    EXPECT_FALSE(Module->CanPasteBauteil(true, message));
    EXPECT_EQ(message, QStringLiteral("Bauteil wurde inzwischen gelöscht."));
}

TEST_F(CalcElementList, PastedDeductionsFindTheirParent)
{
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    // The first value is the element number and the second the order number: window 3 stands in
    // place 2, right behind its wall 1, and wall 2 in place 3.
    AddElement(Room, {3, 2, bkAF, akAussenluft, -12, 1, 1.5, 1.3, 1});
    AddElement(Room, {2, 3, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    calctest::WalkElementRows(Room);
    Show(Room, 3);
    ASSERT_TRUE(Module->CopyBauteil());
    Module->tabBauteil.Last();
    // Steps on from the last row, so that the pastes append behind wall 2. The second copy then
    // follows the first one, which is a deduction itself, and must still find wall 2 as its
    // parent. Together they take 2 * 1.5 = 3.0 off the wall's 10.
    Module->tabBauteil.Next();
    ASSERT_TRUE(Module->PasteBauteil(true));
    ASSERT_TRUE(Module->PasteBauteil(true));
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:AW", "2:3:AF>1", "3:2:AW", "4:4:AF>2", "5:5:AF>2"}));
    // The second wall loses the area of both copies.
    EXPECT_NEAR(ElementValue(Room, 2, "AbzugsFlaeche").toDouble(), 3.0, 1e-9);
    EXPECT_NEAR(ElementValue(Room, 2, "NettoFlaeche").toDouble(), 7.0, 1e-9);

    Show(Room, 1);
    ASSERT_TRUE(Module->PasteBauteil(false));
    // In front of the first wall there is no element to deduct from. The copy keeps its deduction
    // flag but gets parent 0.
    EXPECT_EQ(Layout(Room).front(), QStringLiteral("1:6:AF>0"));
}

TEST_F(CalcElementList, CopyIntoAnUnheatedRoomCarriesNoLoss)
{
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    TModelVirRoom* unheated = AddRoom();
    // The source wall loses 0.8 * 10 * 32 = 256. Pasted into an unheated room that loss must be 0,
    // while the net area of 10 is still computed.
    unheated->Beheizt = false;
    Show(Room, 1);
    ASSERT_TRUE(Module->CopyBauteil());
    Show(unheated);
    ASSERT_TRUE(Module->PasteBauteil(true));
    EXPECT_EQ(ElementValue(unheated, 1, "TransmissionsWaermeVerlust").toDouble(), 0.0);
    EXPECT_NEAR(ElementValue(unheated, 1, "NettoFlaeche").toDouble(), 10.0, 1e-9);
}

TEST_F(CalcElementList, CutDeletesTheSourceOnlyAfterThePasteSucceeded)
{
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    AddElement(Room, {2, 2, bkIW, akBeheizt, 15, 2.5, 4, 1.5});
    AddElement(Room, {3, 3, bkDE, akBeheizt, 20, 4, 5, 0.9});
    TModelVirRoom* target = AddRoom();
    AddElement(target, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    AddElement(target, {2, 2, bkFB, akErdreich, 9, 4, 5, 0.5});
    Show(Room, 2);
    // Cutting alone removes nothing; the element is still in the source room after the failed
    // paste below. The delete belongs to the paste that succeeds.
    ASSERT_TRUE(Module->CutBauteil());

    // A paste that cannot be stored is shown and changes nothing anywhere.
    Exec(QStringLiteral("create trigger NoInsert before insert on Bauteil begin select raise(abort, 'insert blocked'); end"));
    Show(target, 2);
    const qsizetype shown = Dialogs.Requests.size();
    EXPECT_FALSE(Module->PasteBauteil(false));
    EXPECT_GT(Dialogs.Requests.size(), shown);
    EXPECT_EQ(Layout(target), (QStringList{"1:1:AW", "2:2:FB"}));
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:AW", "2:2:IW", "3:3:DE"}));

    Exec(QStringLiteral("drop trigger NoInsert"));
    ASSERT_TRUE(Module->PasteBauteil(false));
    EXPECT_EQ(Layout(target), (QStringList{"1:1:AW", "2:3:IW", "3:2:FB"}));
    EXPECT_EQ(Layout(Room), (QStringList{"1:1:AW", "2:3:DE"}));
    // The cut element no longer exists in its old place, so the source is cleared and it cannot be
    // pasted twice, unlike after a copy.
    EXPECT_EQ(Module->CopySourceLfdNr, 0);
}

// With an empty room there is no current element to copy. The refusal shows up twice, as a message
// to the user and as a line in the log.
TEST_F(CalcElementList, CopyOfARowWithoutKindIsRefused)
{
    Show(Room);
    EXPECT_FALSE(Module->CopyBauteil());
    EXPECT_EQ(LastMessage(), environment::GetText(6219));
    EXPECT_TRUE(LogContains(QStringLiteral("Action Bauteil kopieren: Bauteilliste ist Leer")));
}

} // namespace

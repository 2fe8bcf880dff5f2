// The element data module as the element grid sees it: calculated fields and status of the rows,
// typed cell texts routed to the element's setters, the table model over the rows, the room's
// stored heat load after a post, and the project-wide passes in one transaction.

#include "RoomTestSupport.h"

#include "DataSetTableModel.h"

#include "KVRXmlUtils.h"

#include <QDomDocument>
#include <QLocale>

#include <functional>
#include <map>
#include <set>

using namespace calc;
using calctest::TElementRow;

namespace {

// Sets the process-wide default locale for a test and restores the previous one.
class TLocaleScope
{
public:
    // FPrevious is set in the initialiser list, before the body runs: QLocale() copies the default
    // in force at that moment. Taking it after setDefault would keep the new locale and restore
    // nothing.
    explicit TLocaleScope(const QLocale& locale) : FPrevious(QLocale()) { QLocale::setDefault(locale); }
    // Runs on every way out of a test, including the early return of a failed ASSERT, so later
    // tests do not parse numbers in this locale.
    ~TLocaleScope() { QLocale::setDefault(FPrevious); }

private:
    QLocale FPrevious;
};

// Shared ground of the tests: one room with a type and a pointer to the data module. Tests store
// rows with AddElement, show them with setFilterBauteil and then compare the module's view with
// what ElementValue reads from storage.
class CalcElementModule : public calctest::TRoomFixture
{
protected:
    void SetUp() override
    {
        // Has to come first, as AddRoom and the project and building the tests use belong to the
        // base fixture.
        TRoomFixture::SetUp();
        Room = AddRoom();
        // With 0 here the status of an otherwise complete row would be 2 instead of 1, as the case
        // "room without type" shows.
        Room->Raumart = 1;
        Module = dmTabellen();
    }

    // The row is a zero-based position among the shown rows, whereas BauteilNr starts at 1 in
    // these tests: Calc(0, ...) reads element 1.
    QVariant Calc(int row, const char* field) { return Module->tabBauteil.RowValue(row, QLatin1String(field)); }

    TModelVirRoom* Room = nullptr;
    // Stays null except in the test of the passes over many rooms, which must set it before a pass
    // dereferences it.
    TModelVirRoom* Other = nullptr;
    TdmTabellen* Module = nullptr;
};

// One row to judge: what AddElement stores, an optional change made behind the setters, and the
// status and message expected from it.
struct TStatusCase
{
    const char* Name;
    TElementRow Row;
    // Pasted unquoted into the set clause of an update, so it has to be valid SQL such as
    // "BauteilTyp = 11".
    const char* Stored; // columns set in the stored row afterwards, or nullptr
    bool RoomType;
    int Status;
    QString Message;
};

// Order of the rules matters where a row breaks several: "room without type" also has no area and
// no U-value, yet must report the missing type with status 2 and not the area error with status 3.
TEST_F(CalcElementModule, StatusOfARowIsTheFirstRuleThatApplies)
{
    // The cold neighbour message is two texts joined by a carriage return and line feed, and the
    // comparison below is exact.
    const QString cold = environment::GetText(5936) + QStringLiteral("\r\n") + environment::GetText(5937);
    // The limits are tested from both sides: a neighbour at 15.0 passes and one at 14.9 gives
    // status 2; an area of 0 fails and 0.0001 passes.
    const TStatusCase cases[] = {
        {"complete", {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8}, nullptr, true, 1, {}},
        {"kind outside 1 to 10", {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8}, "BauteilTyp = 11", true, 3, environment::GetText(5631)},
        {"room without type", {1, 1, bkAW, akAussenluft, -12, 0, 0, 0}, nullptr, false, 2, environment::GetText(5632)},
        {"no adjacency", {1, 1, bkAW, akNone, 0, 2.5, 4, 0.8}, nullptr, true, 3, environment::GetText(5633)},
        {"no area", {1, 1, bkAW, akAussenluft, -12, 2.5, 0, 0.8}, nullptr, true, 3, environment::GetText(5634)},
        {"a tiny area passes", {1, 1, bkAW, akAussenluft, -12, 0, 0, 0.8}, "NettoFlaeche = 0.0001", true, 1, {}},
        {"no U-value", {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0}, nullptr, true, 3, environment::GetText(5635)},
        {"heated neighbour at 15.0", {1, 1, bkIW, akBeheizt, 15.0, 2.5, 4, 1.5}, nullptr, true, 1, {}},
        {"heated neighbour at 14.9", {1, 1, bkIW, akBeheizt, 14.9, 2.5, 4, 1.5}, nullptr, true, 2, cold},
    };
    for (const TStatusCase& c : cases) {
        // A fresh room per case holds a single element, so row 0 is the row under test and the
        // update below cannot touch the rows of earlier cases.
        TModelVirRoom* room = AddRoom();
        room->Raumart = c.RoomType ? 1 : 0;
        AddElement(room, c.Row);
        if (c.Stored)
            Exec(Project->Database(), QStringLiteral("update Bauteil set %1 where RaumNr = %2").arg(QLatin1String(c.Stored)).arg(room->Number));
        // Both refreshes follow the direct update, which the module does not see by itself; read
        // earlier, the status would describe the row before the change.
        RefreshRoom(room);
        Module->RefreshBauteile();
        EXPECT_EQ(Calc(0, "CalcStatus").toInt(), c.Status) << c.Name;
        EXPECT_EQ(Calc(0, "CalcErrorMsg").toString(), c.Message) << c.Name;
    }
    // Guards the comparisons above: if the texts could not be found, an empty message would match
    // an empty expectation and prove nothing.
    EXPECT_FALSE(environment::GetText(5631).isEmpty());
    EXPECT_FALSE(environment::GetText(5936).isEmpty());
}

TEST_F(CalcElementModule, TextFieldsOfKindAdjacencyOrientationAndCatalogue)
{
    // Entry 7 is what the first element's Katalog_ID points to below; its Kennung is the text
    // expected in CalcU_WertKennung.
    Exec(Project->Database(), QStringLiteral("insert into BauteilKatalog (Bauteil_ID, Kennzeichen, Angrenzbedingung, Kennung, [U-Wert]) "
                                             "values (7, 'AW', 'e', 'AW1 e U=0.35', 0.35)"));
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.35});
    AddElement(Room, {2, 2, bkAF, akAussenluft, -12, 1, 1, 1.3, 1});
    AddElement(Room, {3, 3, bkDE, akBeheizt, 20, 4, 5, 0.9});
    AddElement(Room, {4, 4, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    // The condition names no room, which is enough here because Room is the one room with
    // elements.
    Exec(Project->Database(), QStringLiteral("update Bauteil set Himmelsrichtung = 180, Katalog_ID = 7 where BauteilNr = 1"));
    Exec(Project->Database(), QStringLiteral("update Bauteil set Himmelsrichtung = 180, BauteilTyp = 11 where BauteilNr = 4"));
    // Set after the direct updates, so that the rows are loaded with the direction, the catalogue
    // number and the invalid kind already in them.
    Module->setFilterBauteil(Room);

    EXPECT_EQ(Calc(0, "CalcBauteilTyp").toString(), GetBauteilKindName(bkAW));
    EXPECT_EQ(Calc(0, "CalcBauteilTypLang").toString(),
              GetBauteilKindName(bkAW) + QStringLiteral(" - ") + GetBauteilKindShortText(bkAW));
    EXPECT_EQ(Calc(0, "CalcHimmelsrichtung").toString(), GetOrientationText(180));
    EXPECT_FALSE(Calc(0, "CalcHimmelsrichtung").toString().isEmpty());
    EXPECT_EQ(Calc(0, "CalcAngrenzArt").toString(), GetAdjacencyKindText(akAussenluft));
    EXPECT_EQ(Calc(0, "CalcAngrenzArtLang").toString(),
              GetAdjacencyKindName(akAussenluft) + QStringLiteral(" - ") + GetAdjacencyKindText(akAussenluft));
    EXPECT_EQ(Calc(0, "CalcU_WertKennung").toString(), QStringLiteral("AW1 e U=0.35"));
    EXPECT_EQ(Calc(1, "CalcHimmelsrichtung").toString(), QString()); // a deduction
    EXPECT_EQ(Calc(2, "CalcHimmelsrichtung").toString(), QString()); // a ceiling
    // This row was given no catalogue number, so there is no entry to take a text from.
    EXPECT_EQ(Calc(1, "CalcU_WertKennung").toString(), QString());
    // A kind outside 1 to 10.
    EXPECT_EQ(Calc(3, "CalcBauteilTyp").toString(), QString());
    EXPECT_EQ(Calc(3, "CalcBauteilTypLang").toString(), QStringLiteral(" - ??"));
    // The row does have a direction of 180 stored, so the empty text comes from the invalid kind
    // and not from a missing value.
    EXPECT_EQ(Calc(3, "CalcHimmelsrichtung").toString(), QString());
    EXPECT_TRUE(Calc(3, "CalcAngrenzRaumLage").toString().isEmpty());
}

TEST_F(CalcElementModule, ConductivityTextTakesGroupsAndNumbers)
{
    // The comma is the decimal sign under this locale, which is what makes "0,04" a valid number
    // below.
    TLocaleScope locale{QLocale(QLocale::German, QLocale::Germany)};
    // The digits after WLG are thousandths: 040 gives 40 / 1000 = 0.04, with or without the blank.
    // An empty text is accepted and means 0.
    struct { const char* Text; double Expected; } cases[] = {
        {"WLG 040", 0.04}, {"WLG 035", 0.035}, {"WLG035", 0.035}, {"0,04", 0.04}, {"", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LambdaFromText(QString::fromUtf8(c.Text)), c.Expected, 1e-12) << c.Text;
    // A prefix without digits and a number followed by letters are errors, unlike the empty text,
    // and must not turn into 0.
    for (const char* text : {"WLG", "WLG x", "abc", "0,04x"})
        EXPECT_THROW(LambdaFromText(QString::fromUtf8(text)), environment::EConvertError) << text;

    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    Module->setFilterBauteil(Room);
    // The same conversion reached through a cell: the text goes in as typed, and after the post
    // the number 0.04 is stored.
    Module->tabBauteil.SetText(QStringLiteral("Lambda"), QStringLiteral("WLG 040"));
    Module->tabBauteil.Post();
    EXPECT_NEAR(ElementValue(Room, 1, "Lambda").toDouble(), 0.04, 1e-12);
}

// A cell text the element cannot have is refused before anything of the row changes (a point
// typed as thousands separator, a negative U-value, conductivity or thickness, an orientation
// outside the circle, a catalogue number of no entry); the neighbour temperature keeps its decimals.
TEST_F(CalcElementModule, CellTextsAnElementCannotHaveAreRefused)
{
    // The point groups thousands in this locale, so "2.500" could be taken for 2500; the cases
    // expect a refusal and the old 2.5.
    TLocaleScope locale{QLocale(QLocale::German, QLocale::Germany)};
    Exec(Project->Database(), QStringLiteral("insert into BauteilKatalog (Bauteil_ID, Kennzeichen, Angrenzbedingung, Kennung, [U-Wert]) "
                                             "values (7, 'IW', 'u', 'IW1 u U=0.35', 0.35)"));
    AddElement(Room, {1, 1, bkIW, akUnbeheizt, 10, 2.5, 4, 0.8, 0, 0.04, 24});
    Module->setFilterBauteil(Room);
    // The cases run in order on one row, so each expectation builds on the edits accepted before
    // it: U_Wert is 0.8 until "0,35" is taken and 0.35 from then on. Moving or inserting a case
    // can change what later ones must expect.
    const struct {
        const char* Field;
        const char* Text;
        // May differ from the edited field, to catch side effects: a refused U-value must leave
        // Katalog_ID at 7, and a refused gross area must leave IstRechteckig at -1, the stored
        // form of true.
        const char* Column; // what the file holds afterwards
        double Stored;
        bool Refused;
    } cases[] = {
        {"AngrenzTemperatur", "18,5", "AngrenzTemperatur", 18.5, false},
        {"AngrenzTemperatur", "1.5", "AngrenzTemperatur", 18.5, true},
        {"U_Wert", "0.350", "U_Wert", 0.8, true},
        {"U_Wert", "-1,2", "U_Wert", 0.8, true},
        {"U_Wert", "0,35", "U_Wert", 0.35, false},
        {"Laenge", "2.500", "Laenge", 2.5, true},
        {"Lambda", "-0,04", "Lambda", 0.04, true},
        {"Dicke", "-5", "Dicke", 24, true},
        {"Himmelsrichtung", "400", "Himmelsrichtung", 0, true},
        {"Himmelsrichtung", "-90", "Himmelsrichtung", 0, true},
        {"Himmelsrichtung", "270", "Himmelsrichtung", 270, false},
        {"Katalog_ID", "9999", "U_Wert", 0.35, true},
        {"Katalog_ID", "abc", "U_Wert", 0.35, true},
        {"Katalog_ID", "7", "Katalog_ID", 7, false},
        // Letters are no number: read as 0 they would clear the value and the catalogue mark.
        {"U_Wert", "abc", "Katalog_ID", 7, true},
        {"U_Wert", "0,3x", "U_Wert", 0.35, true},
        {"Breite", "vier", "Breite", 4, true},
        {"Laenge", "abc", "Laenge", 2.5, true},
        {"BruttoFlaecheEinzeln", "abc", "IstRechteckig", -1, true},
        {"Lambda", "abc", "Lambda", 0.04, true},
        {"Dicke", "abc", "Dicke", 24, true},
        {"AngrenzTemperatur", "warm", "AngrenzTemperatur", 18.5, true},
    };
    for (const auto& c : cases) {
        QString refusal;
        // Setting the text and posting share one try block, so a refusal counts whichever of the
        // two raises it.
        try {
            Module->tabBauteil.SetText(QLatin1String(c.Field), QString::fromUtf8(c.Text));
            Module->tabBauteil.Post();
        } catch (const environment::EConvertError& e) {
            refusal = QString::fromUtf8(e.what());
            // Drops the edit that the refused text may have left open, so the next case starts
            // from the stored row.
            Module->tabBauteil.Cancel();
        }
        // An empty refusal stands for acceptance, so this relies on each conversion error carrying
        // a message.
        EXPECT_EQ(!refusal.isEmpty(), c.Refused) << c.Field << " " << c.Text;
        if (c.Refused) {
            // The message has to quote the typed text, so that the user can tell which entry was
            // turned down.
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.Text).trimmed())) << refusal.toStdString();
        }
        EXPECT_NEAR(ElementValue(Room, 1, QLatin1String(c.Column)).toDouble(), c.Stored, 1e-9) << c.Field << " " << c.Text;
    }
    EXPECT_NEAR(ElementValue(Room, 1, QStringLiteral("U_Wert")).toDouble(), 0.35, 1e-9);
}

TEST_F(CalcElementModule, GridEditsReachTheSettersAndTheRoomsHeatLoad)
{
    TLocaleScope locale{QLocale(QLocale::German, QLocale::Germany)};
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    AddElement(Room, {2, 2, bkIW, akBeheizt, 15, 2.5, 4, 1.5});
    Module->setFilterBauteil(Room);
    // Cleared so that the value 1 checked after the edit can come from nothing but that edit.
    Building->SetRecalcNeeded(0);
    // The column numbers used below follow this list: 1 is Laenge, 2 NettoFlaeche, 3
    // IstRechteckig, 4 AngrenzArt and 5 CalcStatus.
    TDataSetTableModel model(Module->tabBauteil,
                             {QStringLiteral("KurzBezeichnung"), QStringLiteral("Laenge"), QStringLiteral("NettoFlaeche"),
                              QStringLiteral("IstRechteckig"), QStringLiteral("AngrenzArt"), QStringLiteral("CalcStatus")});
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 6);
    // The net area and the status are results, so the grid may show them but not edit them; the
    // length is an input.
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 5)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

    // The new length carries over to the net area: 3.5 x 4 = 14. The model shows lengths with two
    // decimals and areas with one, in the locale's notation.
    ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("3,5")));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("3,50"));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("14,0"));
    EXPECT_NEAR(ElementValue(Room, 2, "NettoFlaeche").toDouble(), 14.0, 1e-9);
    // Stored right after the post: 0.8 x 10 m2 x 32 K + 1.5 x 14 m2 x 5 K and the ventilation.
    const double expected = 0.8 * 10 * 32 + 1.5 * 14 * 5 + Room->CalcVentilationLoss();
    EXPECT_NEAR(Room->NormHeizlast, expected, 1e-6);
    // Reads the project file as well as the object, because a load updated in memory alone would
    // pass the check above.
    EXPECT_NEAR(ReadBack(Project->GetFileName(), QStringLiteral("select NormHeizlast from Raum where UUID = '%1'")
                                                     .arg(Room->GetGuid().ToString())).toDouble(), expected, 1e-6);
    EXPECT_EQ(Building->RecalcNeeded(), 1);

    Building->SetRecalcNeeded(0);
    ASSERT_TRUE(model.setData(model.index(1, 4), QStringLiteral("3")));
    EXPECT_EQ(ElementValue(Room, 2, "AngrenzArt").toInt(), 3);
    EXPECT_EQ(Building->RecalcNeeded(), 1);

    ASSERT_TRUE(model.setData(model.index(0, 3), QStringLiteral("Falsch")));
    EXPECT_EQ(ElementValue(Room, 1, "IstRechteckig").toInt(), 0);
    // A word that is neither true nor false makes setData return false instead of throwing; the
    // reason is kept in LastError, and the dataset is back in browse state with no edit left open.
    EXPECT_FALSE(model.setData(model.index(0, 3), QStringLiteral("vielleicht")));
    EXPECT_FALSE(model.LastError().isEmpty());
    EXPECT_EQ(Module->tabBauteil.State(), TSqlDataSet::dsBrowse);
    // The read-only flag is enforced on writing too, not just reported to the view.
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("99")));
    // Neither the refused 99 nor the former 10 m2: the row was switched to non-rectangular above,
    // and its area no longer follows from length and width.
    EXPECT_NEAR(ElementValue(Room, 1, "NettoFlaeche").toDouble(), 0.0, 1e-9);
}

TEST_F(CalcElementModule, ModelFollowsAddsAndTellsTheCurrentRow)
{
    Building->GebKatName = QStringLiteral("EFH");
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    Module->setFilterBauteil(Room);
    TDataSetTableModel model(Module->tabBauteil, {QStringLiteral("KurzBezeichnung")});
    int resets = 0;
    QList<int> current;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QObject::connect(&model, &TDataSetTableModel::CurrentRowChanged, [&current](int row) { current << row; });
    ASSERT_TRUE(Module->AddBauteil(bkDA, true));
    EXPECT_EQ(model.rowCount(), 2);
    // A lower bound, since the number of resets an insert causes is not part of what the model
    // promises.
    EXPECT_GE(resets, 1);
    ASSERT_FALSE(current.isEmpty());
    // Several moves may be reported on the way; the last one has to be the new row, at position 1.
    EXPECT_EQ(current.back(), 1);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), BuildKurzBezeichnung(2, bkDA));
    // Selection also works in the other direction: choosing a row in the model moves the module's
    // current element with it.
    EXPECT_TRUE(model.SetCurrentRow(0));
    EXPECT_EQ(Module->Bauteil().BauteilNr, 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("KurzBezeichnung"));
}

TEST_F(CalcElementModule, RoomWithoutElementLossesStoresItsVentilationLoss)
{
    // The only neighbour is within 4 K: the elements lose nothing, the air still does.
    AddElement(Room, {1, 1, bkIW, akBeheizt, 17, 2.5, 4, 1.5});
    // Starting from 0 makes sure that a load found later was stored by the refresh.
    Room->NormHeizlast = 0.0;
    Room->TransmissionsWaermeverlust = 0.0;
    RefreshRoom(Room);
    ASSERT_EQ(Room->TransmissionsWaermeverlust, 0.0);
    // Without a positive ventilation loss the two comparisons below could hold with a load of 0
    // that was never stored.
    ASSERT_GT(Room->CalcVentilationLoss(), 0.0);
    EXPECT_NEAR(Room->NormHeizlast, Room->CalcVentilationLoss(), 1e-6);
    EXPECT_NEAR(Room->NettoHeizlast, Room->CalcVentilationLoss(), 1e-6);
}

TEST_F(CalcElementModule, NewOutdoorTemperatureKeepsManualLoadsAndRecomputesTheOthers)
{
    TModelVirRoom* manual = AddRoom();
    manual->ManuelleEingabeHL = true;
    manual->NormHeizlast = 1500.0;
    // The flag and the load are saved before the pass, so that the stored room is a manual one as
    // well.
    EXPECT_TRUE(manual->Save(false));
    AddElement(manual, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    TModelVirRoom* bare = AddRoom(); // no elements: its load is all ventilation
    Project->SetDesignOutdoorTemperature(-16.0);
    // The manual load survives, but the values beneath it still follow the site: the outdoor
    // neighbour goes to -16 and the transmission loss becomes 0.8 x 10 x 36 = 288 W.
    EXPECT_EQ(manual->NormHeizlast, 1500.0);
    EXPECT_EQ(ElementValue(manual, 1, "AngrenzTemperatur").toDouble(), -16.0);
    EXPECT_NEAR(manual->TransmissionsWaermeverlust, 0.8 * 10 * 36, 1e-9);
    // Half an air change of 50 m3 is 25 m3/h, so 0.34 x 25 x 36 = 306 W. The room has no element
    // rows, so a pass that visited only rooms with elements would miss it.
    EXPECT_NEAR(bare->NormHeizlast, 0.34 * 25 * 36, 1e-6); // 0.5 1/h x 50 m3 at 36 K
}

TEST_F(CalcElementModule, AFailingTemperaturePassLeavesFileAndProjectAsBefore)
{
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    AddElement(Room, {2, 2, bkFB, akErdreich, 9, 4, 5, 0.5});
    // Makes the pass fail at the ground element, while the outdoor wall's own update is allowed.
    // That wall would keep -16 if the updates were not undone together.
    Exec(Project->Database(), QStringLiteral("create trigger NoGround before update of AngrenzTemperatur on Bauteil "
                                             "when new.AngrenzArt = 2 begin select raise(abort, 'blocked'); end"));
    EXPECT_THROW(Project->SetDesignOutdoorTemperature(-16.0), environment::EDatabaseError);
    // The project object must go back too; otherwise memory would say -16 while the file still
    // holds -12.
    EXPECT_EQ(Project->DesignOutdoorTemperature(), -12.0);
    EXPECT_EQ(ElementValue(Room, 1, "AngrenzTemperatur").toDouble(), -12.0);
}

TEST_F(CalcElementModule, APassOverManyRoomsLeavesTheShownRoomItsRowsAndItsNewElements)
{
    // The element page shows Room on its second row; each pass walks other rooms' rows.
    const struct {
        const char* Name;
        // The lambdas capture this and not the rooms, so they use the Room and Other in force when
        // the pass is called, which the loop replaces each time.
        std::function<void()> Pass;
    } passes[] = {
        {"U-values of another room", [this] { Module->RefreshRoomUValues(*Other, true); }},
        {"U-values of the building", [this] { Building->RefreshBauteilUValues(true); }},
        {"site temperature", [this] { Project->SetDesignOutdoorTemperature(-14.0); }},
        {"renovation rows", [this] { Module->RefreshBuildingBauteile(*Building); }},
    };
    for (const auto& pass : passes) {
        // New rooms for each pass, since the previous round added an element to its shown room.
        // The older rooms stay in the building, which gives the later passes more rows to walk.
        Room = AddRoom();
        Room->Raumart = 1;
        AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
        AddElement(Room, {2, 2, bkIW, akBeheizt, 20, 2.5, 3, 1.5});
        Other = AddRoom();
        AddElement(Other, {1, 1, bkDE, akBeheizt, 20, 4, 5, 0.9});
        Module->setFilterBauteil(Room);
        // Positions count from 0, so this is the second row. A pass that reopened the rows without
        // restoring the position would end on the first.
        Module->tabBauteil.SetRecNo(1);
        const int lfdNr = Module->tabBauteil.Value(QStringLiteral("LfdNr")).toInt();
        const int rows = Module->tabBauteil.RecordCount();
        pass.Pass();
        // Room, row count and current row are checked on the dataset and on the element object,
        // because the two could drift apart after a pass.
        EXPECT_EQ(Module->Bauteil().Room(), Room) << pass.Name;
        EXPECT_EQ(Module->tabBauteil.RecordCount(), rows) << pass.Name;
        EXPECT_EQ(Module->tabBauteil.Value(QStringLiteral("LfdNr")).toInt(), lfdNr) << pass.Name;
        EXPECT_EQ(Module->Bauteil().LfdNr, lfdNr) << pass.Name;
        // An element added on the page now belongs to the shown room.
        Module->tabBauteil.Last();
        ASSERT_TRUE(Module->AddBauteil(bkAW, true)) << pass.Name;
        // The added row may still be waiting to be written; the counts that follow need it stored.
        Module->PostPending();
        EXPECT_EQ(Module->tabBauteil.RecordCount(), rows + 1) << pass.Name;
        QSqlQuery q(Project->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Bauteil where RaumNr = %1").arg(Other->Number)) && q.next());
        // Had the pass left its own room behind as the filter, the new element would have ended up
        // here and made it 2.
        EXPECT_EQ(q.value(0).toInt(), 1) << pass.Name;
    }
}

TEST_F(CalcElementModule, APassStartedWithNoRoomShownEndsWithNone)
{
    AddElement(Room, {1, 1, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    // Showing no room is a valid state; the pass has to work through the building and then return
    // to it rather than leave its last room open.
    Module->setFilterBauteil(nullptr);
    Building->RefreshBauteilUValues(true);
    EXPECT_EQ(Module->Bauteil().Room(), nullptr);
    EXPECT_FALSE(Module->tabBauteil.Active());
}

TEST_F(CalcElementModule, XmlRefIdsNumberEveryRowAndComponentsAreFoundById)
{
    AddElement(Room, {1, 1, bkAW});
    AddElement(Room, {2, 2, bkIW});
    TModelVirRoom* other = AddRoom();
    AddElement(other, {1, 1, bkDE});
    Module->setFilterBauteil(Room);
    Module->AssignXmlRefIds(Project->Database());
    QSqlQuery q(Project->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("select count(distinct xmlRefId), max(xmlRefId) - min(xmlRefId), count(*) from Bauteil "
                                      "where xmlRefId is not null")));
    ASSERT_TRUE(q.next());
    // Three different numbers with a span of 2 are consecutive, for example 5, 6 and 7. The start
    // is left open, and the element of the room not shown is counted as well.
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(Module->tabBauteil.RecordCount(), 2);
    EXPECT_FALSE(Module->tabBauteil.Value(QStringLiteral("xmlRefId")).isNull()); // the rows were re-read

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<r><a><component id='1'/></a><component id='7' name='x'/></r>")));
    // The search starts at the first child, yet the component with id 7 is that node's sibling, so
    // siblings are covered as well as descendants.
    EXPECT_EQ(TdmTabellen::FindComponentNode(doc.documentElement().firstChild(), QStringLiteral("7")).attribute(QStringLiteral("name")),
              QStringLiteral("x"));
    EXPECT_FALSE(TdmTabellen::FindComponentNode(doc, QStringLiteral("1")).isNull());
    // An unknown id gives a null node, which callers can test for.
    EXPECT_TRUE(TdmTabellen::FindComponentNode(doc.documentElement(), QStringLiteral("8")).isNull());
}

} // namespace

namespace {

// Each element row's number and its storage type, by LfdNr.
std::map<int, std::pair<qint64, QString>> StoredXmlRefIds(const QSqlDatabase& db)
{
    // LfdNr is the key, so rows sharing one would overwrite each other; the test below uses a
    // single room with the numbers 1 to 5.
    std::map<int, std::pair<qint64, QString>> ids;
    QSqlQuery q(db);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(q.exec(QStringLiteral("select LfdNr, xmlRefId, typeof(xmlRefId) from Bauteil")));
    while (q.next())
        ids[q.value(0).toInt()] = {q.value(1).toLongLong(), q.value(2).toString()};
    return ids;
}

// An empty QVariant is bound as null, which is how a lost number is made. A failed ASSERT leaves
// this helper but not the test that called it.
void SetXmlRefId(const QSqlDatabase& db, int lfdNr, const QVariant& value)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(QStringLiteral("update Bauteil set xmlRefId = :Id where LfdNr = :Nr")));
    q.bindValue(QStringLiteral(":Id"), value);
    q.bindValue(QStringLiteral(":Nr"), lfdNr);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

} // namespace

// A repeated export numbers the rows as the one before and writes back only the numbers that are
// not already stored as that integer: the table ends the same as when every row was written.
TEST_F(CalcElementModule, XmlRefIdsWriteOnlyTheNumbersThatChanged)
{
    for (int nr = 1; nr <= 5; ++nr)
        AddElement(Room, {nr, nr, bkAW});
    QSqlDatabase db = Project->Database();
    // Restarts the numbering, so that each export in this test hands out the same numbers. Without
    // the reset every row would get a new number and have to be written.
    environment::TKVRXmlUtils::ResetId();
    Module->AssignXmlRefIds(db);
    const auto numbered = StoredXmlRefIds(db);
    // Has to stop the test on failure, since three entries are taken from the map below without
    // checking for its end.
    ASSERT_EQ(numbered.size(), 5u);
    for (const auto& [lfdNr, id] : numbered)
        EXPECT_EQ(id.second, QStringLiteral("integer")) << lfdNr;

    // Rows whose number was lost, is another one or is stored as a text.
    auto lfd = numbered.begin();
    // Takes the first three rows in order of LfdNr; the other two stay untouched and must not
    // appear in the log.
    const int lost = (lfd++)->first, other = (lfd++)->first, text = (lfd++)->first;
    QSqlQuery q(db);
    SetXmlRefId(db, lost, QVariant());
    SetXmlRefId(db, other, 99999);
    ASSERT_TRUE(q.exec(QStringLiteral("create table Written (LfdNr integer)")));
    // Logs each row whose xmlRefId is updated, even to an equal value, so a needless write would
    // show.
    ASSERT_TRUE(q.exec(QStringLiteral("create trigger LogXmlRefId after update of xmlRefId on Bauteil "
                                      "begin insert into Written values (new.LfdNr); end")));
    // A text survives the column's integer affinity only when it is no number.
    SetXmlRefId(db, text, QStringLiteral("x"));
    // The trigger also logged the text set just above; clearing the log leaves the export's own
    // writes.
    ASSERT_TRUE(q.exec(QStringLiteral("delete from Written")));

    environment::TKVRXmlUtils::ResetId();
    Module->AssignXmlRefIds(db);
    // The comparison covers the storage type too, so a number left behind as text would not pass.
    EXPECT_EQ(StoredXmlRefIds(db), numbered);
    std::set<int> written;
    ASSERT_TRUE(q.exec(QStringLiteral("select LfdNr from Written")));
    while (q.next())
        written.insert(q.value(0).toInt());
    EXPECT_EQ(written, (std::set<int>{lost, other, text}));

    // Nothing to write the next time.
    ASSERT_TRUE(q.exec(QStringLiteral("delete from Written")));
    environment::TKVRXmlUtils::ResetId();
    Module->AssignXmlRefIds(db);
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Written")));
    ASSERT_TRUE(q.next());
    // The final state alone could not show this, as rewriting equal numbers leaves the table
    // unchanged; the empty log does.
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(StoredXmlRefIds(db), numbered);
}

// The element catalogue of a building: proposals, U-value edits with their standard value,
// matching elements to a changed catalogue, door and window marks, imported entries.

#include "RoomTestSupport.h"

#include "modVirBauteilKatType.h"

#include <QDomDocument>

using namespace calc;

namespace {

// Builds a catalogue entry in memory, so the search functions can be tested without table rows. An
// empty GUID makes it an entry of no building. The caller passes the returned ownership on to its
// list.
std::unique_ptr<TBauteilKatItem> Item(int id, const char* kind, const char* letters, const char* label, const char* descr,
                                      double u, const char* category, const QString& guid, bool imported = false)
{
    auto item = std::make_unique<TBauteilKatItem>();
    item->Id = id;
    item->Kennzeichen = QLatin1String(kind);
    item->Angrenzbedingung = QLatin1String(letters);
    item->Kennung = QLatin1String(label);
    item->Beschreibung = QLatin1String(descr);
    item->UWert = u;
    item->GebKatName = QLatin1String(category);
    item->GebUUID = guid;
    item->ImportAusXML = imported;
    return item;
}

// Gives the tests two buildings in one project, since much of the catalogue's behaviour depends on
// whose entry a row is. The base SetUp has to come first: it provides the project and the building
// used here.
class CalcElementCatalogue : public calctest::TRoomFixture
{
protected:
    void SetUp() override
    {
        TRoomFixture::SetUp();
        Building->GebKatName = QStringLiteral("TypA | Einfamilienhaus 1958");
        Other = AddBuilding();
    }

    // Writes one row for adjacency "e". A null building stores an empty GebUUID, as for imported
    // entries, and true is stored as -1. The ASSERTs leave only this helper, so a failed insert
    // does not end the calling test.
    void AddRow(int id, const char* kind, const char* label, double u, const TModelVirBuilding* building,
                bool imported = false, const char* category = "TypA")
    {
        QSqlQuery q(Project->Database());
        ASSERT_TRUE(q.prepare(QStringLiteral("insert into BauteilKatalog (Bauteil_ID, Kennzeichen, Angrenzbedingung, Kennung, "
                                             "[U-Wert], GebKatName, GebUUID, ImportAusXML) values (?, ?, 'e', ?, ?, ?, ?, ?)")));
        // Values are bound by position, so their order must match the column list; the adjacency
        // is fixed in the statement and has no value here.
        for (const QVariant& v : {QVariant(id), QVariant(QLatin1String(kind)), QVariant(QLatin1String(label)), QVariant(u),
                                  QVariant(QLatin1String(category)),
                                  building ? QVariant(building->GetGuid().ToString()) : QVariant(QString()),
                                  QVariant(imported ? -1 : 0)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
    }

    // Reads from the project file. The column goes into the statement as text, so names with a
    // hyphen must be passed in brackets, as in "[U-Wert]".
    QVariant Column(int id, const QString& column)
    {
        return ReadBack(Project->GetFileName(),
                        QStringLiteral("select %1 from BauteilKatalog where Bauteil_ID = %2").arg(column).arg(id));
    }

    // Its entries must not be counted or offered as those of Building.
    TModelVirBuilding* Other = nullptr;
};

TEST_F(CalcElementCatalogue, ProposalsByRoundedUValueOrByTheBuildingsOwnEntries)
{
    const QString own = Building->GetGuid().ToString();
    const QString other = Other->GetGuid().ToString();
    TBauteilKatList list;
    list.push_back(Item(1, "AF", "e", "AF1 e U=1.40", "Fenster alt", 1.404, "TypA", own));
    list.push_back(Item(2, "AF", "e", "AF2 e U=1.41", "Fenster neu", 1.406, "TypA", other));
    list.push_back(Item(3, "AW", "eg", "AW1 eg U=1.40", "", 1.40, "TypA", own));
    list.push_back(Item(4, "AW", "e", "AW e U=0.50", "", 0.5, "", QString(), true));
    list.push_back(Item(5, "AW", "e", "AW2 e U=0.30", "", 0.3, "TypB", other));
    list.push_back(Item(6, "IW", "ub", "IW1 ub U=1.20", "", 1.2, "TypA", own));
    // With a U-value, entries are compared after rounding to two decimals: 1.404 fits 1.40, but
    // 1.406 becomes 1.41. A roof window (DF) is offered the AF entries. With 0.0, the building's
    // own entries and imported ones are offered, those of other buildings not. A line reads
    // id=description, or id=label if the description is empty.
    struct { const char* Kind; const char* Letters; double U; QStringList Expected; } cases[] = {
        {"DF", "e", 1.40, {QStringLiteral("1=Fenster alt")}},
        {"AW", "g", 0.0, {QStringLiteral("3=AW1 eg U=1.40")}},
        {"AW", "e", 0.0, {QStringLiteral("3=AW1 eg U=1.40"), QStringLiteral("4=AW e U=0.50")}},
        {"AW", "e", 0.3, {}},
        {"AW", "e", 0.5, {}},
        {"IW", "b", 0.0, {QStringLiteral("6=IW1 ub U=1.20")}},
    };
    for (const auto& c : cases) {
        // The list starts with a line that must be gone afterwards, also when nothing is found.
        QStringList lines{QStringLiteral("stale")};
        EXPECT_EQ(GetTypologyProposals(list, lines, QLatin1String(c.Kind), QLatin1String(c.Letters), Building, c.U),
                  c.Expected.size());
        EXPECT_EQ(lines, c.Expected) << c.Kind << " " << c.Letters << " " << c.U;
    }
    // Empty results for Building raised no message box. The search for Other below also finds
    // nothing but does raise one, so the two cases must stay apart. A null building gives 0 as
    // well.
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    QStringList lines;
    EXPECT_EQ(GetTypologyProposals(list, lines, QStringLiteral("AW"), QStringLiteral("e"), Other, 0.0), 0);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, environment::GetText(5844));
    EXPECT_EQ(GetTypologyProposals(list, lines, QStringLiteral("AW"), QStringLiteral("e"), nullptr, 0.0), 0);
}

TEST_F(CalcElementCatalogue, FindItemTakesTheLastMatch)
{
    TBauteilKatList list;
    list.push_back(Item(1, "AW", "eg", "AW1", "", 1.4, "TypA | x", QString()));
    list.push_back(Item(2, "AW", "e", "AW2", "", 0.8, "TypA | x", QString()));
    list.push_back(Item(3, "AW", "e", "AW3", "", 0.3, "TypB", QString()));
    // Starting values that no entry has, so that it shows when an output is written.
    int id = -1;
    double u = 9.0;
    QString label;
    // Entries 1 and 2 both fit, since "eg" contains "e"; the later one wins. Entry 3 would come
    // later still but belongs to another category.
    EXPECT_EQ(FindCatalogueItem(list, QStringLiteral("AW"), QStringLiteral("e"), id, u, label, QStringLiteral("TypA | x")), 2);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(u, 0.8);
    EXPECT_EQ(label, QStringLiteral("AW2"));
    // The category is compared as a whole, so "TypA" does not find "TypA | x". On a miss the id
    // becomes 0 and the label empty, but u keeps its previous value. Callers must go by the
    // result, not by u.
    EXPECT_EQ(FindCatalogueItem(list, QStringLiteral("AW"), QStringLiteral("e"), id, u, label, QStringLiteral("TypA")), 0);
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(label.isEmpty());
    EXPECT_EQ(u, 0.8);
}

TEST_F(CalcElementCatalogue, UValueEditKeepsTheStandardAndResetRestoresIt)
{
    AddRow(1, "AW", "AW1 e U=1.40", 1.40, Building);
    AddRow(2, "AW", "AW2 ohne Wert", 0.9, Building);
    const QSqlDatabase db = Project->Database();
    // The first edit saves the old value 1.40 as the standard, marks the entry as changed and
    // rewrites the number in its label. An edit returns 0.0; only a reset returns a U-value.
    EXPECT_EQ(UpdateCatalogueUValue(true, db, *Building, false, 1, false, QStringLiteral("AW"), 1.40, 0.35), 0.0);
    EXPECT_EQ(Column(1, QStringLiteral("[U-Wert]")).toDouble(), 0.35);
    EXPECT_EQ(Column(1, QStringLiteral("[U-WertStandard]")).toDouble(), 1.40);
    EXPECT_EQ(Column(1, QStringLiteral("Geaendert")).toInt(), -1);
    // The label holds the number in the user's locale, so the expectation is formatted the same
    // way instead of with a fixed decimal point.
    EXPECT_EQ(Column(1, QStringLiteral("Kennung")).toString(), QStringLiteral("AW1 e U=") + QLocale().toString(0.35, 'f', 2));
    double u = 0, standard = 0;
    EXPECT_TRUE(GetCatalogueUValues(u, standard, db, 1, false, QStringLiteral("AW"), *Building));
    EXPECT_EQ(u, 0.35);
    EXPECT_EQ(standard, 1.40);
    // A changed entry keeps its standard even when the caller passes another.
    UpdateCatalogueUValue(true, db, *Building, false, 1, false, QStringLiteral("AW"), 7.0, 0.3);
    EXPECT_EQ(Column(1, QStringLiteral("[U-WertStandard]")).toDouble(), 1.40);

    // A reset brings back the stored standard, whatever values are passed, and clears the mark. It
    // returns the restored U-value so that the caller can show it.
    EXPECT_EQ(UpdateCatalogueUValue(false, db, *Building, true, 1, false, QStringLiteral("AW"), 0, 0), 1.40);
    EXPECT_EQ(Column(1, QStringLiteral("[U-Wert]")).toDouble(), 1.40);
    EXPECT_EQ(Column(1, QStringLiteral("Geaendert")).toInt(), 0);
    EXPECT_EQ(Column(1, QStringLiteral("Kennung")).toString(), QStringLiteral("AW1 e U=") + QLocale().toString(1.40, 'f', 2));

    // This label has no "U=" part, so there is no number to replace and it stays as it is.
    UpdateCatalogueUValue(true, db, *Building, false, 2, false, QStringLiteral("AW"), 0.9, 0.5);
    EXPECT_EQ(Column(2, QStringLiteral("Kennung")).toString(), QStringLiteral("AW2 ohne Wert"));
    // No row has the ID 3: the edit changes nothing and returns 0.0, and the reading call reports
    // false.
    EXPECT_EQ(UpdateCatalogueUValue(true, db, *Building, false, 3, false, QStringLiteral("AW"), 0.9, 0.5), 0.0);
    EXPECT_FALSE(GetCatalogueUValues(u, standard, db, 3, false, QStringLiteral("AW"), *Building));
    EXPECT_EQ(CountCatalogueEntries(db, *Building, QStringLiteral("AW")), 2);
    EXPECT_EQ(CountCatalogueEntries(db, *Other, QStringLiteral("AW")), 0);
}

TEST_F(CalcElementCatalogue, ElementsMoveToTheNewestMatchingEntry)
{
    // Rows 10 and 11 share the label start AW1 but differ in category, so the match cannot rest on
    // the category. The highest ID counts as the newest entry.
    AddRow(10, "AW", "AW1 e U=1.40", 1.40, Building);
    AddRow(11, "AW", "AW1 e U=0.24", 0.24, Building, false, "TypNeu");
    AddRow(12, "AW", "AW2 e U=0.50", 0.50, Other);
    AddRow(13, "AW", "AW3 e U=0.30", 0.30, Building);
    AddRow(14, "AW", "AW e U=0.70", 0.70, nullptr, true, "");
    AddRow(15, "DA", "DA1 e U=0.20", 0.20, Other);
    // An element on row 12 finds no AW2 in this building and falls back to row 13, the newest AW
    // row. When the entry is already the right one the result is false, yet u is still set to
    // 0.24, so false does not mean that u was left alone. Force turns the result to true in that
    // case, but has no effect on imported, missing or unmatched entries.
    struct { int From; bool Force; bool Taken; int To; double U; } cases[] = {
        {10, false, true, 11, 0.24},  // former typology row: the newest AW1
        {11, false, false, 11, 0.24}, // already on it
        {11, true, true, 11, 0.24},   // forced after a U-value edit
        {12, false, true, 13, 0.30},  // another building's AW2: the newest AW row of this building
        {14, true, false, 14, 0.70},  // imported: never changed
        {99, true, false, 99, 0.70},  // entry gone: never changed
        {15, true, false, 15, 0.70},  // no DA row in this building
    };
    for (const auto& c : cases) {
        // Set anew for each case, so that a U-value left alone shows as 0.70.
        double u = 0.70;
        int id = c.From;
        QString label;
        EXPECT_EQ(MatchCatalogueEntry(u, id, label, c.Force, *Building, Project->Database()), c.Taken) << c.From;
        EXPECT_EQ(id, c.To) << c.From;
        EXPECT_EQ(u, c.U) << c.From;
    }
}

TEST_F(CalcElementCatalogue, RefreshAppliesTheCatalogueToTheRoomsElements)
{
    AddRow(10, "AW", "AW1 e U=1.40", 1.40, Building);
    AddRow(11, "AW", "AW1 e U=0.24", 0.24, Building);
    TModelVirRoom* room = AddRoom();
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 1.40});
    // Ties the element to the older of two AW1 entries. The refresh has to move it to row 11 and
    // carry the new U-value through to its loss.
    Exec(Project->Database(), QStringLiteral("update Bauteil set Katalog_ID = 10"));
    dmTabellen()->RefreshRoomUValues(*room, false);
    EXPECT_EQ(ElementValue(room, 1, "Katalog_ID").toInt(), 11);
    EXPECT_EQ(ElementValue(room, 1, "U_Wert").toDouble(), 0.24);
    EXPECT_NEAR(ElementValue(room, 1, "TransmissionsWaermeVerlust").toDouble(), 0.24 * 12.5 * 32, 1e-9);
    // The element loses 0.24 x 12.5 x 32 = 96 W; the 272 W are the room's ventilation loss. The
    // 368 W show that the room total was stored again after its elements changed.
    EXPECT_NEAR(room->NormHeizlast, 0.24 * 12.5 * 32 + 272.0, 1e-6);
}

TEST_F(CalcElementCatalogue, ARefreshThatFailsOnOneElementChangesNoneOfTheRoom)
{
    AddRow(10, "AW", "AW1 e U=1.40", 1.40, Building);
    AddRow(11, "AW", "AW1 e U=0.24", 0.24, Building);
    TModelVirRoom* room = AddRoom();
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 1.40});
    AddElement(room, {2, 2, bkAW, akAussenluft, -12, 2.5, 4, 1.40});
    Exec(Project->Database(), QStringLiteral("update Bauteil set Katalog_ID = 10"));
    // Blocks U-value updates of element 2 only. Element 1 could be changed on its own, so finding
    // it as before shows that the room is refreshed as a whole or not at all.
    Exec(Project->Database(), QStringLiteral("create trigger NoSecond before update of U_Wert on Bauteil when new.BauteilNr = 2 "
                                             "begin select raise(abort, 'blocked'); end"));
    dmTabellen()->setFilterBauteil(room); // the room's element page is shown
    EXPECT_THROW(dmTabellen()->RefreshRoomUValues(*room, false), environment::EDatabaseError);
    EXPECT_EQ(ElementValue(room, 1, "Katalog_ID").toInt(), 10);
    EXPECT_EQ(ElementValue(room, 1, "U_Wert").toDouble(), 1.40);
    // After the error the shared element cursor must be back in browse state and still on this
    // room; otherwise the page shown would be left in the middle of an edit or on nothing.
    EXPECT_EQ(dmTabellen()->tabBauteil.State(), TSqlDataSet::dsBrowse);
    EXPECT_EQ(dmTabellen()->Bauteil().Room(), room);
}

TEST_F(CalcElementCatalogue, DoorAndWindowMarksAndColumnsFromAFixedSet)
{
    AddRow(20, "AT", "AT1 e U=2.00", 2.0, Building);
    AddRow(21, "AT", "AT2 e U=1.30", 1.3, Building);
    const QSqlDatabase db = Project->Database();
    // The last argument picks the entry by its place among the building's AT rows, so 2 means row
    // 21. Setting Verwendet also sets FensterTuer.
    SetCatalogueValue(db, *Building, QStringLiteral("AT"), QStringLiteral("-1"), QStringLiteral("Verwendet"), 2);
    EXPECT_EQ(Column(21, QStringLiteral("Verwendet")).toInt(), -1);
    EXPECT_EQ(Column(21, QStringLiteral("FensterTuer")).toInt(), -1);
    EXPECT_EQ(Column(20, QStringLiteral("Verwendet")).toInt(), 0);
    EXPECT_EQ(GetUsedDoorWindowId(db, *Building, QStringLiteral("AT")), 21);
    // Two AT rows exist, yet only the marked one is counted.
    EXPECT_EQ(CountCatalogueEntries(db, *Building, QStringLiteral("AT")), 1);
    QString text;
    GetCatalogueValue(db, *Building, QStringLiteral("AT"), text, QStringLiteral("Verwendet"), 2);
    EXPECT_EQ(text, QStringLiteral("-1"));
    // Taking the use back clears Verwendet alone. FensterTuer stays, so the entry remains a door
    // while no door is in use, which is reported as ID 0.
    SetCatalogueValue(db, *Building, QStringLiteral("AT"), QStringLiteral("0"), QStringLiteral("Verwendet"), 2);
    EXPECT_EQ(Column(21, QStringLiteral("Verwendet")).toInt(), 0);
    EXPECT_EQ(Column(21, QStringLiteral("FensterTuer")).toInt(), -1);
    EXPECT_EQ(GetUsedDoorWindowId(db, *Building, QStringLiteral("AT")), 0);
    EXPECT_EQ(GetUsedDoorWindowId(db, *Building, QStringLiteral("AW")), 0);

    // A column name is never statement text.
    SetCatalogueValue(db, *Building, QStringLiteral("AT"), QStringLiteral("1"),
                      QStringLiteral("Verwendet = 1; drop table BauteilKatalog; --"), 1);
    // A name outside the fixed set of columns runs no statement; the call writes a log line and
    // returns. The row count at the end shows that the table and both its rows are still there.
    EXPECT_TRUE(LogContains(QStringLiteral("Bauteilkatalog-Save konnte nicht ausgeführt werden.")));
    GetCatalogueValue(db, *Building, QStringLiteral("AT"), text, QStringLiteral("Kennung from Raum --"), 1);
    // The text still held "-1" from the earlier read, so a refused read has to empty it.
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(LogContains(QStringLiteral("Bauteilkatalog-Load konnte nicht ausgeführt werden.")));
    EXPECT_EQ(ReadBack(Project->GetFileName(), QStringLiteral("select count(*) from BauteilKatalog")).toInt(), 2);
}

TEST_F(CalcElementCatalogue, PresentUValuesOfACategoryAndOfTheEntryAnElementTypeRefersTo)
{
    AddRow(10, "AW", "AW1 e U=1.40", 1.40, Building);
    AddRow(11, "FB", "FB1 e U=0.90", 0.90, Building);
    AddRow(12, "DA", "DA1 e U=0.80", 0.80, Building);
    AddRow(13, "AW", "AW1 e U=0.24", 0.24, Building, false, "TypNeu");
    AddRow(14, "AF", "AF1 e U=2.80", 2.80, Building);
    const QSqlDatabase db = Project->Database();
    using TValues = std::vector<std::pair<QString, double>>;
    // FB is in the category but was not asked for, and row 13 is an AW of another category, so
    // neither appears.
    EXPECT_EQ(CategoryUValues(db, QStringLiteral("TypA"), {QStringLiteral("AW"), QStringLiteral("DA")}),
              (TValues{{QStringLiteral("AW"), 1.40}, {QStringLiteral("DA"), 0.80}}));
    EXPECT_TRUE(CategoryUValues(db, QStringLiteral("TypB"), {QStringLiteral("AW")}).empty());

    TModelVirRoom* room = AddRoom();
    const int window = BauteilKindToTableType(bkAF);
    // A null variant means that there is no value, which a plain 0.0 could not be told apart from.
    EXPECT_TRUE(ElementTypeUValue(db, room->BuildingNumber(), window).isNull()); // no window at all
    AddElement(room, {1, 1, bkAF, akAussenluft, -12, 1.0, 1.0, 2.0});
    // The element's own U-value is 2.0 throughout. The expected 2.80 is that of catalogue entry
    // 14, so the result comes from the entry referred to. A null, zero or dangling reference gives
    // null instead of falling back to the element.
    struct { QVariant KatalogId; QVariant Expected; } cases[] = {
        {QVariant(), QVariant()},  // refers to no entry
        {QVariant(0), QVariant()},
        {QVariant(99), QVariant()}, // the entry is gone
        {QVariant(14), QVariant(2.80)},
    };
    for (const auto& c : cases) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(QStringLiteral("update Bauteil set Katalog_ID = ?")));
        q.addBindValue(c.KatalogId);
        ASSERT_TRUE(q.exec());
        const QVariant u = ElementTypeUValue(db, room->BuildingNumber(), window);
        EXPECT_EQ(u.isNull(), c.Expected.isNull()) << c.KatalogId.toInt();
        if (!c.Expected.isNull()) {
            EXPECT_DOUBLE_EQ(u.toDouble(), c.Expected.toDouble());
        }
    }
    EXPECT_TRUE(ElementTypeUValue(db, room->BuildingNumber() + 1, window).isNull()); // another building
}

TEST_F(CalcElementCatalogue, ImportedComponentBecomesAnEntryOfNoBuilding)
{
    QDomDocument doc;
    // Three cases in one document: a known type, an unknown type with the attribute spelled
    // UValue, and a component without attributes. The last one is skipped, so two rows remain. The
    // unknown type is kept, with an empty Kennzeichen.
    ASSERT_TRUE(doc.setContent(QStringLiteral("<c><component compType=\"WE\" uValue=\"0.5\" name=\"Kellerwand\"/>"
                                              "<component compType=\"XY\" UValue=\"1.25\"/><component/></c>")));
    const QDomNodeList components = doc.elementsByTagName(QStringLiteral("component"));
    for (int i = 0; i < components.size(); ++i)
        ImportCatalogueEntry(components.at(i).toElement(), Project->Database());
    EXPECT_EQ(ReadBack(Project->GetFileName(), QStringLiteral("select count(*) from BauteilKatalog")).toInt(), 2);
    TBauteilKatList list;
    ASSERT_TRUE(LoadBauteilKatalog(Project->Database(), list));
    ASSERT_EQ(list.size(), 2u);
    // The list's order is not assumed: the wall is picked by its kind and the other entry is what
    // remains. The size check above has to come first, as both places are read.
    const TBauteilKatItem* wall = list[0]->Kennzeichen == QLatin1String("AW") ? list[0].get() : list[1].get();
    const TBauteilKatItem* unknown = wall == list[0].get() ? list[1].get() : list[0].get();
    // The type WE becomes an outside wall against ground. The label is put together from kind,
    // letter and U-value, while the name from the document goes into the description.
    EXPECT_EQ(wall->Angrenzbedingung, QStringLiteral("g"));
    EXPECT_EQ(wall->Kennung, QStringLiteral("AW g U=") + QLocale().toString(0.5, 'f', 2));
    EXPECT_EQ(wall->Beschreibung, QStringLiteral("Kellerwand"));
    EXPECT_EQ(wall->UWert, 0.5);
    EXPECT_TRUE(wall->ImportAusXML);
    EXPECT_TRUE(wall->GebUUID.isEmpty());
    EXPECT_TRUE(unknown->Kennzeichen.isEmpty());
    EXPECT_EQ(unknown->UWert, 1.25);
}

TEST_F(CalcElementCatalogue, DoorAndWindowTypesOfTheTypologyDatabase)
{
    QTemporaryDir dir;
    {
        // The connection lives in an inner block because Qt wants every QSqlDatabase copy gone
        // before removeDatabase is called. The file is an SQLite database in spite of its
        // extension.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("typology"));
        db.setDatabaseName(dir.filePath(QStringLiteral("Typologie.mdb")));
        ASSERT_TRUE(db.open());
        Exec(db, QStringLiteral("create table TuerenFenster (LfNr integer, Beschr text, Uwert double, BautNr integer, "
                                "LanguageID integer)"));
        // A LanguageID other than 0 replaces the description by the program text of that number,
        // so 'ohne Text' must not appear. The rows are inserted out of order to show the sorting
        // by LfNr. BautNr 1 stands for AT and 3 for AF.
        Exec(db, QStringLiteral("insert into TuerenFenster values (2, 'Holztür', 2.9, 1, 0), (1, 'ohne Text', 1.8, 1, 8108), "
                                "(3, 'Isolierglas', 2.8, 3, 0)"));
        QStringList names{QStringLiteral("stale")};
        QStringList uValues;
        GetDoorWindowTypes(names, uValues, QStringLiteral("AT"), db);
        EXPECT_EQ(names, (QStringList{environment::GetText(8108), QStringLiteral("Holztür")}));
        // U-values come as text with a decimal point, at the same index as their names.
        EXPECT_EQ(uValues, (QStringList{QStringLiteral("1.8"), QStringLiteral("2.9")}));
        GetDoorWindowTypes(names, uValues, QStringLiteral("AF"), db);
        EXPECT_EQ(names, QStringList{QStringLiteral("Isolierglas")});
        // Without the table the query fails, and the names of the previous call must not remain in
        // the list.
        Exec(db, QStringLiteral("drop table TuerenFenster"));
        GetDoorWindowTypes(names, uValues, QStringLiteral("AF"), db);
        EXPECT_TRUE(names.isEmpty());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("typology"));
}

} // namespace

// The zone tables of the project file (zones, their room links, and the rows that go before a zone
// or building row), the zone loader's parents, and the profile loaders over their detail tables.

#include "../../domain/tests/building_test_support.h"
#include "model_test_support.h"

#include "ADOHelper.h"
#include "ProjectTables.h"
#include "dalADOBuildingMedia.h"
#include "dalADOProvider.h"
#include "dalADOWPManager.h"
#include "dalADOZone.h"
#include "modBuildingElementKinds.h"
#include "modCatalogBasis.h"
#include "modPDM.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace core;
using namespace domain;
using namespace projectdb;

namespace {

// Collects the lines of the data-access log while it lives.
class TDalLines : public TModelLogger {
public:
    // The log manager is a single shared instance that holds a plain pointer to this object. The
    // destructor sets it to null, not back to an earlier logger, so only one collector should live
    // at a time.
    TDalLines() { TDalLogManager::GetManagerInstance()->SetLogger(this); }
    ~TDalLines() override { TDalLogManager::GetManagerInstance()->SetLogger(nullptr); }
    // Keeps the text alone and drops the other arguments, so the tests can search for whole
    // messages but cannot tell their level.
    void Log(const QString& text, int, std::uint8_t, int, int) override { Lines << text; }
    QStringList Lines;
};

// The building, storey and rooms of the shared fixture over a copy of the template file.
class ProjectZones : public ::testing::Test, protected domaintest::TStoreyWithRooms {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        const QString path = Dir.filePath(QStringLiteral("Haus.virelto"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/VRClean.mdb"), path));
        // The copy inherits the permissions of the template, so write access is set explicitly;
        // the tests insert, update and delete rows.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Connection = environment::OpenJetDatabase(path, false);
        ASSERT_TRUE(Connection);
        Provider = TDalADOProvider::CreateWithConnection(Connection->Database());
        Zones = std::make_unique<TDalADOZone>(Provider.get());
        // The data access is initialised before the storey and rooms are added, so it is ready
        // when a test makes its first zone.
        Zones->Initialize();
        AddStoreyWithRooms();
    }

    // Makes a zone below the given parent and hands it to the model. With withRow false no row is
    // written, which lets a test set values first or ask for a number while the table is still
    // empty.
    TModelZone* NewZone(TModelCore* parent, bool withRow = true)
    {
        auto zone = std::make_unique<TModelZone>(parent, &Bim);
        // Has to come before Insert, which writes the row through the data access set on the zone.
        zone->SetDAL(Zones.get());
        zone->SetShortDescription(QStringLiteral("WE1"));
        if (withRow) {
            EXPECT_TRUE(zone->Insert());
        }
        // The fixture's own Insert takes over the unique_ptr and returns the plain pointer. The
        // model owns the zone from here on, so callers must not delete it.
        return Insert(std::move(zone));
    }
    int Count(const QString& sql)
    {
        QSqlQuery q(Connection->Database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        // -1 stands for a query without a result row and cannot be mistaken for an empty table,
        // which counts 0.
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Binds the values to the question marks in order. The ASSERTs leave only this helper, not the
    // test that calls it: the test is marked as failed but runs on.
    void Exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(Connection->Database());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }
    // The GUID as text in the braced form that the tables hold, ready for a bound value or a where
    // clause.
    static QString Braced(const TModelBase* object) { return object->GetUUID().ToString(); }
    /// A data manager over the fixture's containers that reads through the fixture's file.
    std::unique_ptr<TDalADOWPManager> NewManager(catalog::TModelTIM* tim)
    {
        // The BIM container is the one the rooms live in, so loaded rows can find the storey,
        // house and rooms as parents. With a null catalogue container the list is 22 loaders
        // shorter and the later indexes shift down by that much.
        auto manager = std::make_unique<TDalADOWPManager>(&Project, &Bim, &Pdm, &Cim, &Sim, &Pim, tim);
        manager->SetProvider(Provider.get());
        return manager;
    }

    QTemporaryDir Dir;
    // The provider works on this connection and the zone data access on the provider, so they are
    // declared in this order and destroyed in the reverse one.
    std::unique_ptr<environment::TDbConnection> Connection;
    std::unique_ptr<TDalADOProvider> Provider;
    std::unique_ptr<TDalADOZone> Zones;
    TModelProject Project;
    TModelPDM Pdm;
    TModelCIM Cim;
    TModelSIM Sim;
    TModelPIM Pim;
};

TEST_F(ProjectZones, NewIdTakesTheLargerOfTheStoredMaximumAndTheCounter)
{
    TModelZone* zone = NewZone(Storey, false);
    EXPECT_EQ(Zones->NewID(zone), 1);
    // Nothing was written after the first call, yet the number moves on: the counter makes sure
    // that two zones without rows do not share a number.
    EXPECT_EQ(Zones->NewID(zone), 2);
    Exec(QStringLiteral("INSERT INTO BmZone (UUID, Id) VALUES ('{11111111-2222-3333-4444-555555555555}', 57)"));
    // The stored maximum 57 now beats the counter, which gives 57 + 1 = 58. Asking again gives 58
    // again, because no row with 58 has been written in the meantime.
    EXPECT_EQ(Zones->NewID(zone), 58);
    EXPECT_EQ(Zones->NewID(zone), 58);
    EXPECT_EQ(zone->GetID(), 58);

    // Save, insert and NewID need a parent; the class is checked first.
    TModelZone orphan;
    orphan.SetDAL(Zones.get());
    EXPECT_THROW(Zones->NewID(&orphan), EModelParentException);
    EXPECT_THROW(Zones->Save(&orphan), EModelParentException);
    EXPECT_THROW(Zones->Insert(&orphan), EModelParentException);
    // A room instead of a zone fails on the class check, which is a different exception from that
    // of the missing parent.
    EXPECT_THROW(Zones->Save(Rooms[0]), EDalCoreCastException);
}

TEST_F(ProjectZones, AZoneRowComesBackWithItsValues)
{
    // Made without a row so that the type, the temperature, the area and the number are set before
    // the one Insert that writes them.
    TModelZone* zone = NewZone(House, false);
    zone->GetZoneType()->SetType(mztAppartment);
    zone->GetHeatingType()->SetType(bhtHeated);
    zone->InsideTemperature = 21;
    zone->Area = 48.5;
    zone->SetID(7);
    ASSERT_TRUE(zone->Insert());
    TModelZone read(nullptr, &Bim);
    // The GUID is all that Load gets to find the row; the other values of this fresh object must
    // come from the file.
    read.SetUUID(zone->GetUUID());
    ASSERT_TRUE(Zones->Load(&read)); // no parent needed
    EXPECT_EQ(read.GetZoneType()->GetType(), mztAppartment);
    EXPECT_EQ(read.GetHeatingType()->GetType(), bhtHeated);
    EXPECT_EQ(read.InsideTemperature, 21);
    EXPECT_EQ(read.Area, 48.5);
    EXPECT_EQ(read.GetID(), 7);
    // The one stored number 7 arrives in both identifiers of the object.
    EXPECT_EQ(read.GetOId(), 7);
    EXPECT_EQ(read.GetShortDescription(), QStringLiteral("WE1"));
}

TEST_F(ProjectZones, RoomLinksAreWrittenWithTheZonesValuesAndReadBackOnce)
{
    TModelZone* zone = NewZone(Storey);
    // Number and sort position are changed in memory only. They reach the link rows because
    // InsertReference copies the zone's current values into them.
    zone->SetID(4);
    zone->SetSortNum(2);
    for (TModelRoom* room : Rooms)
        ASSERT_TRUE(Zones->InsertReference(zone, room));
    zone->SetLongDescription(QStringLiteral("Wohnung oben"));
    // The description was set after the links were written, so the row for this room has it only
    // through SaveReference. That updates the row in place: the zone still has two links below.
    ASSERT_TRUE(Zones->SaveReference(zone, Rooms[1]));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmZoneReference where LongDesc = 'Wohnung oben' and Id = 4 "
                                   "and SortNum = 2 and ReferenceToUUID = '%1'")
                        .arg(Braced(Rooms[1]))),
              1);
    // The UUID column of a link holds the zone's GUID and is the same for both rooms. A single
    // link is identified only together with ReferenceToUUID.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmZoneReference where UUID = '%1'").arg(Braced(zone))), 2);

    // Whatever room is passed, every link of the zone is read; a second read lists nobody twice.
    ASSERT_TRUE(Zones->LoadReference(zone, Rooms[0]));
    ASSERT_TRUE(Zones->LoadReference(zone, Rooms[0]));
    ASSERT_EQ(zone->GetRooms()->Count(), 2);
    // The loaded links lead to the room objects already in the model, not to new ones, and they
    // come in the order in which they were written.
    EXPECT_EQ(zone->GetRooms()->GetItem(0), Rooms[0]);
    EXPECT_FALSE(Rooms[0]->HasZones()); // links are read on the zone's side only

    // The room that is not a room is refused naming the zone's class.
    try {
        Zones->LoadReference(zone, Storey);
        ADD_FAILURE();
    } catch (const EDalCoreCastException& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("TModelZone"))) << e.what();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("TModelRoom\" erwartet"))) << e.what();
    }
    // The arguments have a fixed order, zone first and room second; swapped, the call is refused
    // by class.
    EXPECT_THROW(Zones->DeleteReference(Rooms[0], zone), EDalCoreCastException);

    ASSERT_TRUE(Zones->DeleteReference(zone, Rooms[0]));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmZoneReference")), 1);
}

TEST_F(ProjectZones, DeletingAZoneDeletesItsLinksAndMediaLinksButNotTheMediaOrRooms)
{
    TModelZone* zone = NewZone(Storey);
    // A second zone that shares the first room. Its link must survive, which shows that deletion
    // goes by zone and not by room.
    TModelZone* other = NewZone(House);
    for (TModelRoom* room : Rooms) {
        zone->GetRooms()->Add(room);
        ASSERT_TRUE(Zones->InsertReference(zone, room));
    }
    // There are now three room links: two of the zone to be deleted and one of the other.
    ASSERT_TRUE(Zones->InsertReference(other, Rooms[0]));
    TDalADOBuildingMedia mediaDal(Provider.get());
    mediaDal.Initialize();
    auto medium = std::make_unique<TModelBuildingMedia>(&Bim, &Bim);
    medium->SetDAL(&mediaDal);
    ASSERT_TRUE(medium->Insert());
    TModelBuildingMedia* planner = Insert(std::move(medium));
    zone->GetMediaList()->Add(planner);
    ASSERT_TRUE(mediaDal.InsertReference(planner, zone));
    // The same medium is linked to the house as well, so one media link and the medium itself have
    // to remain when the zone goes.
    ASSERT_TRUE(mediaDal.InsertReference(planner, House));

    // Delete clears rows only. Of 2 zones, 3 room links and 2 media links, one each is left, and
    // the zone object stays usable until DeleteObject below.
    ASSERT_TRUE(zone->Delete());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmZone")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmZoneReference where UUID = '%1'").arg(Braced(zone))), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmZoneReference")), 1);
    // In the media links the UUID column names the linked object, here the zone, and not the
    // medium.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmMediaReference where UUID = '%1'").arg(Braced(zone))), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmMediaReference")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmMedia")), 1);
    EXPECT_FALSE(Zones->HasReports());
    EXPECT_TRUE(zone->DeleteObject());
    // Removing the zone from the model leaves its rooms alone, although they were in its room
    // list.
    EXPECT_EQ(Bim.GetRooms()->Count(), 2);
}

TEST_F(ProjectZones, DeletingABuildingRowDeletesItsZonesThroughTheirDataAccess)
{
    // Buildings need no class of their own: the general table access is given the column
    // description of the building table.
    catalogdb::TDalADOCatalogTable buildings(Provider.get(), TProjectTables::Building());
    buildings.Initialize();
    // The house of the shared fixture gets its data access here, and without it neither its Insert
    // nor its Delete would reach the building table.
    House->SetDAL(&buildings);
    ASSERT_TRUE(House->Insert());
    TModelZone* zone = NewZone(House);
    zone->GetRooms()->Add(Rooms[0]);
    // The link is the proof for the way of deletion: it disappears only if the zone is deleted
    // through its own data access, which clears links, and not just by a statement on the zone
    // table.
    ASSERT_TRUE(Zones->InsertReference(zone, Rooms[0]));
    NewZone(Storey); // the storey has no row of its own; its zone stays

    ASSERT_TRUE(House->Delete());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmBuilding")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmZone")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmZoneReference")), 0);
}

TEST_F(ProjectZones, TheZoneLoaderFindsEachParentOrSkipsTheRow)
{
    // One row for each kind of parent: the model itself, the null GUID, a storey, a building and a
    // GUID that belongs to nothing.
    const QString bim = Braced(&Bim);
    const QString nullGuid = TModGuid::NullGUID().ToString();
    struct TRow {
        const char* Uuid;
        QString Parent;
    } rows[] = {
        {"{00000000-0000-0000-0000-000000000001}", bim},
        {"{00000000-0000-0000-0000-000000000002}", nullGuid},
        {"{00000000-0000-0000-0000-000000000003}", Braced(Storey)},
        {"{00000000-0000-0000-0000-000000000004}", Braced(House)},
        {"{00000000-0000-0000-0000-000000000005}", QStringLiteral("{99999999-0000-0000-0000-000000000000}")},
    };
    for (const TRow& row : rows)
        Exec(QStringLiteral("INSERT INTO BmZone (UUID, BIMUUID, ParentUUID, ZoneType) VALUES (?, ?, ?, 9)"),
             {QString::fromLatin1(row.Uuid), bim, row.Parent});

    std::unique_ptr<TDalADOWPManager> manager = NewManager(nullptr);
    manager->InitLoaderList();
    TModelLoader* loader = manager->GetLoaders()->Items(6); // project 2, profiles 3, buildings 1, then zones
    ASSERT_TRUE(loader->Initialize());
    // Guards the fixed index: if a loader is added or moved, the test stops here instead of
    // checking the results of another one.
    ASSERT_EQ(loader->GetCaption(), QStringLiteral("Zonen"));
    // Both logs must be in place before Execute, since the messages about the lost parent and the
    // unknown kind are written while it runs.
    TDalLines log;
    modeltest::TRecordingModelLog modelLog;
    ASSERT_TRUE(loader->Execute());

    auto zone = [&](int i) { return Bim.GetZones()->FindByGUID(TGuid::FromString(QString::fromLatin1(rows[i].Uuid))); };
    // Four of the five rows are loaded. The model's list holds zones at every level, while the
    // storey's and the house's own lists hold just the one below each.
    ASSERT_EQ(Bim.GetZones()->Count(), 4);
    // The model's own GUID and the null GUID lead to the same parent, the building model.
    EXPECT_EQ(zone(0)->GetParent(), &Bim);
    EXPECT_EQ(zone(1)->GetParent(), &Bim);
    EXPECT_EQ(zone(2)->GetParent(), Storey);
    EXPECT_EQ(Storey->GetZones()->Count(), 1);
    EXPECT_EQ(zone(3)->GetParent(), House);
    EXPECT_EQ(House->GetZones()->Count(), 1);
    // The row with the unknown parent is left out and logged. It neither stops the loader nor ends
    // up below the model.
    EXPECT_EQ(zone(4), nullptr);
    EXPECT_TRUE(log.Lines.contains(QStringLiteral("TADOSelectSingleZoneCommand SelectSingle.TModelZone - Parent für die Zone "
                                                  "{00000000-0000-0000-0000-000000000005} konnte nicht ermittelt werden!")))
        << log.Lines.join(QLatin1Char('\n')).toStdString();
    // An unknown zone kind is read as none.
    EXPECT_EQ(zone(0)->GetZoneType()->GetType(), mztNone);
    EXPECT_TRUE(modelLog.Contains(QStringLiteral("TZoneEnum ID = 9 nicht definiert!")));
}

TEST_F(ProjectZones, ElementLinksAreReadOnceAndReachOneElementPerRow)
{
    const QString none = TModGuid::NullGUID().ToString();
    const QString r0 = Braced(Rooms[0]), r1 = Braced(Rooms[1]);
    const QString e1 = QStringLiteral("{00000000-0000-0000-0000-0000000000E1}");
    const QString e2 = QStringLiteral("{00000000-0000-0000-0000-0000000000E2}");
    const QString e3 = QStringLiteral("{00000000-0000-0000-0000-0000000000E3}");
    const QString e4 = QStringLiteral("{00000000-0000-0000-0000-0000000000E4}");
    Exec(QStringLiteral("INSERT INTO BmElement (UUID, ParentUUID, ElementType) VALUES (?, ?, 3)"), {e1, none});
    Exec(QStringLiteral("INSERT INTO BmElement (UUID, ParentUUID, ElementType) VALUES (?, NULL, 1)"), {e2});
    // This element names the window as its parent, unlike the others. It is loaded all the same,
    // through its link to the second room.
    Exec(QStringLiteral("INSERT INTO BmElement (UUID, ParentUUID, ElementType) VALUES (?, ?, 5)"), {e3, e1});
    Exec(QStringLiteral("INSERT INTO BmElement (UUID, ParentUUID, ElementType) VALUES (?, ?, 1)"), {e4, none});
    // The links cover a window seen from two rooms, one with a null local reference and a negative
    // length, one to an element with a parent, one from an unknown space, and one that refers to
    // another link.
    struct TLink {
        const char* Uuid;
        QString From, To;
        QVariant Local;
        double Length;
    } links[] = {
        {"{00000000-0000-0000-0000-0000000000F1}", r0, e1, none, 2.5},
        {"{00000000-0000-0000-0000-0000000000F2}", r1, e1, none, 0},
        {"{00000000-0000-0000-0000-0000000000F3}", r0, e2, QVariant(), -4},
        {"{00000000-0000-0000-0000-0000000000F4}", r1, e3, none, 0},
        {"{00000000-0000-0000-0000-0000000000F5}", QStringLiteral("{99999999-0000-0000-0000-000000000000}"), e2, none, 0},
        {"{00000000-0000-0000-0000-0000000000F6}", r1, e4, QStringLiteral("{00000000-0000-0000-0000-0000000000F1}"), 0},
    };
    for (const TLink& l : links)
        Exec(QStringLiteral("INSERT INTO BmElementReference (UUID, ReferenceFromUUID, ReferenceToUUID, LocalReferenceUUID, "
                            "CharacteristicLength, ReferenceType, Orientation) VALUES (?, ?, ?, ?, ?, 5, 180)"),
             {QString::fromLatin1(l.Uuid), l.From, l.To, l.Local, l.Length});
    // The three rows cover an empty value, a set flag (-1 is how Jet stores true) and an element
    // that will not be loaded. The element with the parent gets no row.
    Exec(QStringLiteral("INSERT INTO BmElementEnergyConsulting (UUID, CladdingSurface) VALUES (?, NULL)"), {e1});
    Exec(QStringLiteral("INSERT INTO BmElementEnergyConsulting (UUID, CladdingSurface) VALUES (?, -1)"), {e2});
    Exec(QStringLiteral("INSERT INTO BmElementEnergyConsulting (UUID, CladdingSurface) VALUES (?, -1)"), {e4});

    std::unique_ptr<TDalADOWPManager> manager = NewManager(nullptr);
    manager->InitLoaderList();
    // Without a catalogue container the list runs project 2, profiles 3, building 1, zones 1,
    // which puts the elements at index 7.
    TModelLoader* loader = manager->GetLoaders()->Items(7);
    ASSERT_TRUE(loader->Initialize());
    ASSERT_EQ(loader->GetCaption(), QStringLiteral("Bauteile"));
    TDalLines log;
    ASSERT_TRUE(loader->Execute());
    ASSERT_TRUE(loader->Execute()); // a second run adds nothing

    // Three elements from six links: the window has two of them but is one object, and the element
    // that has only a local link is not made.
    ASSERT_EQ(Bim.GetBuildingElements()->Count(), 3);
    auto element = [&](const QString& guid) { return Bim.GetBuildingElements()->FindByGUID(TGuid::FromString(guid)); };
    TModelBuildingElement* window = element(e1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetElementType()->GetType(), bctWindow);
    ASSERT_EQ(window->GetReferences()->Count(), 2);
    // The parent of an element is its first reference object, not the room; the room is reached
    // through GetSpace.
    EXPECT_EQ(window->GetParent(), window->GetReferences()->GetItem(0));
    EXPECT_EQ(window->GetReferences()->GetItem(0)->GetSpace(), Rooms[0]);
    EXPECT_EQ(window->GetReferences()->GetItem(1)->GetSpace(), Rooms[1]);
    // Two each: window and second element for the first room, window and third element for the
    // other. The local link is not counted.
    EXPECT_EQ(Rooms[0]->GetElementReferences()->Count(), 2);
    EXPECT_EQ(Rooms[1]->GetElementReferences()->Count(), 2);
    TModelBuildingElementReference* first = window->GetReferences()->GetItem(0);
    EXPECT_EQ(first->GetCharacteristicLength(), 2.5);
    EXPECT_EQ(first->GetReferenceType()->GetID(), 5);
    // The stored angle of 180 is turned into the orientation value for south.
    EXPECT_EQ(first->GetOrientation()->GetBuildingElementOrientationType(), botS);
    // A negative length keeps the preset; a row without a parent GUID counts as one without parent.
    ASSERT_NE(element(e2), nullptr);
    EXPECT_EQ(element(e2)->GetReferences()->First()->GetCharacteristicLength(), 0);
    EXPECT_EQ(element(e3)->GetElementType()->GetType(), bctRoof);
    EXPECT_EQ(element(e4), nullptr); // its only link is a local one

    // An empty column reads as false, and -1 as true. Without a row the element has no such
    // properties at all, which HasEnergyConsultingProperties tells apart from false.
    EXPECT_FALSE(window->GetEnergyConsultingProperties()->GetCladdingSurface());
    EXPECT_TRUE(element(e2)->GetEnergyConsultingProperties()->GetCladdingSurface());
    EXPECT_FALSE(element(e3)->HasEnergyConsultingProperties());
    EXPECT_TRUE(log.Lines.contains(QStringLiteral("Bauteilreferenz für {99999999-0000-0000-0000-000000000000} nicht gefunden!")));
    EXPECT_TRUE(log.Lines.contains(
        QStringLiteral("Eigenschaften Tarnwick für Bauteil {00000000-0000-0000-0000-0000000000E4} nicht gefunden!")));
    // The file now holds the null GUID where a link had none.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmElementReference where LocalReferenceUUID is null")), 0);
    // Five of the six: four were written with the null GUID, and the one written as NULL was
    // changed by the loader. The sixth keeps the link it refers to.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from BmElementReference where LocalReferenceUUID = '%1'").arg(none)), 5);
}

TEST_F(ProjectZones, WithTheElementDataAccessInTheListAnElementReadsItsOwnRow)
{
    const QString e1 = QStringLiteral("{00000000-0000-0000-0000-0000000000E1}");
    Exec(QStringLiteral("INSERT INTO BmElement (UUID, ParentUUID, ElementType, LongDesc) VALUES (?, ?, 2, 'Haustür')"),
         {e1, TModGuid::NullGUID().ToString()});
    Exec(QStringLiteral("INSERT INTO BmElementReference (UUID, ReferenceFromUUID, ReferenceToUUID) VALUES (?, ?, ?)"),
         {QStringLiteral("{00000000-0000-0000-0000-0000000000F1}"), Braced(Rooms[0]), e1});
    std::unique_ptr<TDalADOWPManager> manager = NewManager(nullptr);
    auto dal = std::make_unique<catalogdb::TDalADOCatalogTable>(Provider.get(), TProjectTables::Element());
    // The GUID under which the data access for elements is known; the element checked below has
    // received exactly this object.
    dal->SetUUID(TBuildingElementHelperClass::ElementDalGuid());
    dal->Initialize();
    // The plain pointer is taken before ownership moves to the manager's list, so the element's
    // data access can be compared with it later.
    TDalObject* elementDal = dal.get();
    // The list gets the data access before the loaders are built, initialised and run.
    manager->GetDALs()->Add(std::move(dal));
    manager->InitLoaderList();
    TModelLoader* loader = manager->GetLoaders()->Items(7);
    ASSERT_TRUE(loader->Initialize());
    ASSERT_TRUE(loader->Execute());
    ASSERT_EQ(Bim.GetBuildingElements()->Count(), 1);
    TModelBuildingElement* door = Bim.GetBuildingElements()->First();
    // The element carries the registered data access, and its kind and description come from its
    // own row in the element table.
    EXPECT_EQ(door->GetDAL(), elementDal);
    EXPECT_EQ(door->GetElementType()->GetType(), bctDoor);
    EXPECT_EQ(door->GetLongDescription(), QStringLiteral("Haustür"));
}

// --- Profiles -------------------------------------------------------------------------------------

class ProjectProfiles : public ProjectZones {
protected:
    catalog::TModelTIM Tim;

    // Writes the general profile row and, if a table is named, a detail row with the same GUID and
    // nothing else. Null for the table leaves the profile without its detail.
    void AddProfile(const char* uuid, int type, const char* detailTable, int sortNum = 0)
    {
        Exec(QStringLiteral("INSERT INTO PdProfile (UUID, ProfileType, SortNum, LongDesc) VALUES (?, ?, ?, ?)"),
             {QString::fromLatin1(uuid), type, sortNum, QStringLiteral("Profil %1").arg(sortNum)});
        // The table name is put into the text because SQL parameters can stand for values only,
        // not for names. The GUID is bound as usual.
        if (detailTable)
            Exec(QStringLiteral("INSERT INTO %1 (UUID) VALUES (?)").arg(QString::fromLatin1(detailTable)),
                 {QString::fromLatin1(uuid)});
    }
    /// Runs the profile loaders (numbers 25 to 27 with a catalogue container).
    void LoadProfiles(int runs = 1)
    {
        // The manager lives only during this call. The profiles stay afterwards because they
        // belong to the Pdm container of the fixture.
        std::unique_ptr<TDalADOWPManager> manager = NewManager(&Tim);
        manager->InitLoaderList();
        for (int run = 0; run < runs; ++run)
            for (int i = 24; i <= 26; ++i) {
                // Indexes count from 0, so 24 to 26 are the loaders numbered 25 to 27. They run in
                // list order, which loads the tariffs before the rate periods that join them.
                TModelLoader* loader = manager->GetLoaders()->Items(i);
                ASSERT_TRUE(loader->Initialize());
                ASSERT_TRUE(loader->Execute()) << loader->GetCaption().toStdString();
            }
    }
};

TEST_F(ProjectProfiles, AProfileIsLoadedOnlyWithItsKindsOwnRow)
{
    AddProfile("{00000000-0000-0000-0000-0000000000A1}", 2, "PdProfileUsage");
    AddProfile("{00000000-0000-0000-0000-0000000000A2}", 2, nullptr);            // no detail row
    AddProfile("{00000000-0000-0000-0000-0000000000A3}", 3, "PdProfileUsage");   // a tariff with a usage row
    AddProfile("{00000000-0000-0000-0000-0000000000A4}", 3, "PdProfileTariff");
    // Without a where clause this fills both usage rows, also the one of the profile marked as a
    // tariff. That profile is thus skipped because of its kind and not for lack of values.
    Exec(QStringLiteral("UPDATE PdProfileUsage SET UsageType = 34, DayType = 1"));
    Exec(QStringLiteral("UPDATE PdProfileTariff SET TariffType = 1"));
    LoadProfiles(2);

    // Of four profiles two remain, one of each kind, even after two runs: the second run finds
    // them again by their GUID. The common list holds both.
    ASSERT_EQ(Pdm.GetUsageProfiles()->Count(), 1);
    ASSERT_EQ(Pdm.GetTariffProfiles()->Count(), 1);
    EXPECT_EQ(Pdm.GetProfiles()->Count(), 2);
    TModelProfileUsage* usage = Pdm.GetUsageProfiles()->First();
    EXPECT_EQ(usage->GetUUID(), TGuid::FromString(QStringLiteral("{00000000-0000-0000-0000-0000000000A1}")));
    EXPECT_EQ(usage->GetUsageType()->GetID(), 34);
    EXPECT_EQ(usage->GetDayType()->GetID(), 1);
    // The text comes from the general row, whereas usage and day type come from the detail row, so
    // both were read into one object.
    EXPECT_EQ(usage->GetLongDescription(), QStringLiteral("Profil 0"));
    TModelProfileTariff* tariff = Pdm.GetTariffProfiles()->First();
    EXPECT_EQ(tariff->GetUUID(), TGuid::FromString(QStringLiteral("{00000000-0000-0000-0000-0000000000A4}")));
    EXPECT_EQ(tariff->GetTariffType()->GetID(), 1);
}

TEST_F(ProjectProfiles, RatePeriodsJoinTheirTariffInSortOrderWithTheirCatalogueLink)
{
    const char* tariffId = "{00000000-0000-0000-0000-0000000000B1}";
    AddProfile(tariffId, 3, "PdProfileTariff");
    // A catalogue with one system node and a component type with one size.
    auto catalog = std::make_unique<catalog::TModelCatalog>(&Tim, &Tim);
    // The plain pointers are kept before each object moves into its list; they are needed for the
    // GUIDs in the rows and for the comparison at the end.
    catalog::TModelCatalog* cat = catalog.get();
    Tim.GetCatalogs()->Add(std::move(catalog));
    auto basis = std::make_unique<catalog::TModelCatalogBasis>(&Tim, &Tim);
    catalog::TModelCatalogBasis* type = basis.get();
    Tim.GetBases()->Add(std::move(basis));
    // The size has the component type as its parent and goes into that type's list, not directly
    // into the catalogue container.
    auto size = std::make_unique<catalog::TModelCatalogDimension>(type, &Tim);
    catalog::TModelCatalogDimension* dn = size.get();
    type->GetDimensions()->Add(std::move(size));
    const QString none = TModGuid::NullGUID().ToString();
    const QString unknown = QStringLiteral("{99999999-0000-0000-0000-000000000000}");
    // The rows are not in sort order on purpose of the check: 2 is written before 1. The third
    // names an unknown catalogue with a known type, and the fourth belongs to a tariff that does
    // not exist.
    struct TRate {
        const char* Uuid;
        const char* Tariff;
        int SortNum;
        QString Catalog, Basis, Dimension;
    } rates[] = {
        {"{00000000-0000-0000-0000-0000000000C2}", tariffId, 2, Braced(cat), Braced(type), Braced(dn)},
        {"{00000000-0000-0000-0000-0000000000C1}", tariffId, 1, none, none, none},
        {"{00000000-0000-0000-0000-0000000000C3}", tariffId, 3, unknown, Braced(type), none},
        {"{00000000-0000-0000-0000-0000000000C4}", "{00000000-0000-0000-0000-0000000000B9}", 0, none, none, none},
    };
    for (const TRate& r : rates)
        Exec(QStringLiteral("INSERT INTO PdProfileContractRateTariff (UUID, TariffUUID, SortNum, CatalogUUID, "
                            "CatalogSystemUUID, CatalogBasisUUID, CatalogDimensionUUID, TimeRateFrom) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, NULL)"),
             {QString::fromLatin1(r.Uuid), QString::fromLatin1(r.Tariff), r.SortNum, r.Catalog, none, r.Basis, r.Dimension});
    LoadProfiles(2);

    ASSERT_EQ(Pdm.GetTariffProfiles()->Count(), 1);
    TModelProfileContractRateTariffList& loaded = *Pdm.GetTariffProfiles()->First()->GetContractRateTariffs();
    ASSERT_EQ(loaded.Count(), 3); // the one of an unloaded tariff is skipped; a second run adds nothing
    EXPECT_EQ(loaded.GetItem(0)->GetSortNum(), 1);
    EXPECT_EQ(loaded.GetItem(1)->GetSortNum(), 2);
    // The column was written as NULL and is read as 0.
    EXPECT_EQ(loaded.GetItem(0)->GetTimeRateFrom(), 0);
    const TModelComponentCatalogReference* empty = loaded.GetItem(0)->GetCatalogReference();
    // Null GUIDs give an empty reference object, not a null pointer, so callers ask HasCatalog and
    // HasBasis.
    EXPECT_FALSE(empty->HasCatalog());
    EXPECT_FALSE(empty->HasBasis());
    const TModelComponentCatalogReference* full = loaded.GetItem(1)->GetCatalogReference();
    // The reference points to the very objects in the catalogue container and not to copies, so
    // that container has to be filled before the rate periods are loaded.
    EXPECT_EQ(full->GetCatalog(), cat);
    EXPECT_EQ(full->GetBasis(), type);
    EXPECT_EQ(full->GetDimension(), dn);
    const TModelComponentCatalogReference* basisOnly = loaded.GetItem(2)->GetCatalogReference();
    // Each part of the link is looked up by itself: the unknown catalogue stays empty, yet the
    // component type is still found.
    EXPECT_FALSE(basisOnly->HasCatalog());
    EXPECT_EQ(basisOnly->GetBasis(), type);
}

} // namespace

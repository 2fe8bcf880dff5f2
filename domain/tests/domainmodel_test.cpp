// The generic domain model: the compass sector of an element, default names made unique, device
// units by kind, the plant domain and data manager, and deletions that leave no object pointing at
// a freed one.

#include "model_test_support.h"

#include "modHeatGenerators.h"
#include "modWPManager.h"

#include <gtest/gtest.h>

using namespace core;
using namespace domain;

namespace {

// The expected sectors show that the degrees are rounded to whole numbers before the sector is
// chosen. The 16 sectors are 22.5 degrees wide, so NE runs from 33.75 to 56.25: 33.5 becomes 34
// and lands in NE, 56.4 becomes 56 and stays there, and 56.6 becomes 57 and moves on to ENE.
TEST(DomainOrientation, AzimuthGivesTheSectorOfItsRoundedDegrees)
{
    // Two rows lie outside the circle. 400 is expected in N, so it is not wrapped round to 40,
    // which would be NE. -0.1 gives botNone although it would round to 0, so a negative azimuth
    // has to be recognised before rounding.
    struct TCase {
        double Degrees;
        TBuildingElementOrientationType Sector;
    } cases[] = {
        {0, botN},      {11.5, botNNE}, {12.5, botNNE}, {33.5, botNE}, {56.4, botNE},  {56.6, botENE},
        {180, botS},    {191, botS},    {192, botSSW},  {326, botNW},  {348.6, botN},  {348.4, botNNW},
        {400, botN},    {-0.1, botNone},
    };
    for (const TCase& c : cases) {
        TBuildingElementOrientationEnum orientation;
        orientation.SetAzimuth(c.Degrees);
        EXPECT_EQ(orientation.GetBuildingElementOrientationType(), c.Sector) << c.Degrees;
        // Rounding serves the choice of sector alone; the azimuth reads back exactly as it was
        // set, for example 11.5 and not 12.
        EXPECT_EQ(orientation.GetAzimuth(), c.Degrees);
    }
}

TEST(DomainOrientation, SectorSetsTheCentreAzimuthAndANewObjectIsNotAssigned)
{
    // An azimuth of -1 goes together with the unassigned state. It cannot be confused with north,
    // whose azimuth is 0.
    TBuildingElementOrientationEnum orientation;
    EXPECT_EQ(orientation.GetAzimuth(), -1);
    EXPECT_FALSE(orientation.IsAssigned());
    orientation.SetBuildingElementOrientationType(botS);
    EXPECT_EQ(orientation.GetAzimuth(), 180);
    EXPECT_TRUE(orientation.IsAssigned());
    EXPECT_EQ(orientation.GetCaption(), QStringLiteral("S"));
    orientation.SetID(3); // NE, stored code 3
    EXPECT_EQ(orientation.GetAzimuth(), 45);
    // Going back to botNone must also reset the azimuth; otherwise the 45 degrees of NE would
    // remain beside an empty sector.
    orientation.SetBuildingElementOrientationType(botNone);
    EXPECT_EQ(orientation.GetAzimuth(), -1);
    // A negative value other than -1 leaves the object unassigned too, so code that tests for "not
    // set" should ask IsAssigned() and not compare with -1.
    orientation.SetAzimuth(-0.1);
    EXPECT_FALSE(orientation.IsAssigned());
}

// The helpers build an object, insert it into Pim and then release the unique_ptr, because an
// inserted object belongs to the model and a second owner would free it twice. The tests therefore
// hold plain pointers, which become invalid once the object or something above it is deleted. The
// checks inside are EXPECT, as the fatal ASSERT macros need a function returning void.
struct TPlantFixture : ::testing::Test {
    TModelPIM Pim;

    TModelPlant* NewPlant()
    {
        auto plant = std::make_unique<TModelPlant>(&Pim, &Pim);
        plant->Reinitialize();
        EXPECT_TRUE(plant->InsertObject());
        return plant.release();
    }
    // T is a device class whose constructor takes a parent and the owning model. The parent may be
    // a plant or another device; passing a device builds a chain of sub-devices.
    template <class T>
    T* NewDevice(TModelCore* parent)
    {
        auto device = std::make_unique<T>(parent, &Pim);
        EXPECT_TRUE(device->InsertObject());
        return device.release();
    }
    TModelPlantElementConnection* NewConnection(TModelPlantElement* element)
    {
        auto point = std::make_unique<TModelPlantElementConnection>(element, &Pim);
        EXPECT_TRUE(point->InsertObject());
        return point.release();
    }
};

TEST_F(TPlantFixture, PlantsAreNamedAnlageThenNumbered)
{
    EXPECT_EQ(NewPlant()->GetLongDescription(), QStringLiteral("Anlage"));
    // Each call to NewPlant leaves its plant in Pim, so the next default name has to avoid those
    // already there: the plain name first, then suffixes starting at (2).
    EXPECT_EQ(NewPlant()->GetLongDescription(), QStringLiteral("Anlage(2)"));
    TModelPlant* third = NewPlant();
    EXPECT_EQ(third->GetLongDescription(), QStringLiteral("Anlage(3)"));
    // The refused second insertion must not add another list entry, which the count of 3 below
    // confirms.
    EXPECT_FALSE(third->InsertObject()); // once only
    EXPECT_EQ(Pim.GetPlants()->Count(), 3);
}

TEST_F(TPlantFixture, DeviceUnitsAreCreatedByKind)
{
    TModelPlant* plant = NewPlant();
    // The helper returns an owning pointer to a unit that has not been inserted. These units are
    // freed at the end of their scope and never reach the lists of Pim.
    auto source = TModelDeviceUnitHelperClass::CreateDeviceUnit(puuHeatSource, plant, &Pim);
    ASSERT_TRUE(dynamic_cast<TModelHeatSourceUnit*>(source.get()));
    EXPECT_EQ(source->GetDeviceUnitType()->GetType(), puuHeatSource);
    EXPECT_EQ(source->GetDeviceUnitType()->GetCaption(), QStringLiteral("Wärmequelle"));
    // The temporary owner lives until the end of the whole statement, so the pointer under the
    // cast is still valid when it is tested.
    EXPECT_TRUE(dynamic_cast<TModelGeneratorUnit*>(TModelDeviceUnitHelperClass::CreateDeviceUnit(puuHeatingGenerator, plant, &Pim).get()));
    // Both numbers are cast to the enum unchecked. The factory must still return an object for
    // them: a plain unit whose type reads puuNone.
    for (int kind : {0, 9}) {
        auto plain = TModelDeviceUnitHelperClass::CreateDeviceUnit(TDeviceUnitType(kind), plant, &Pim);
        // typeid applied to a reference gives the dynamic type, so this checks for exactly the
        // base class. A dynamic_cast would also accept a derived unit.
        const TModelDeviceUnit& made = *plain;
        EXPECT_EQ(typeid(made), typeid(TModelDeviceUnit)) << kind;
        EXPECT_EQ(plain->GetDeviceUnitType()->GetType(), puuNone) << kind;
    }
}

TEST_F(TPlantFixture, DeletingAPlantTakesItsDevicesUnitsAndConnectionsWithoutDanglingLinks)
{
    TModelPlant* plant = NewPlant();
    TModelPlant* other = NewPlant();
    // The first plant gets a chain three levels deep, circuit, storage, device, while the radiator
    // hangs on the other plant. Deleting the first plant must follow the chain to its end and
    // leave the radiator alone.
    auto* circuit = NewDevice<TModelCircuit>(plant);
    auto* sub = NewDevice<TModelStorage>(circuit);
    auto* subSub = NewDevice<TModelDevice>(sub);
    auto* radiator = NewDevice<TModelRadiator>(other);
    auto unit = TModelDeviceUnitHelperClass::CreateDeviceUnit(puuDistribution, plant, &Pim);
    ASSERT_TRUE(unit->InsertObject());
    TModelDeviceUnit* unitPtr = unit.release();
    unitPtr->AddElement(circuit);
    TModelPlantElementConnection* out = NewConnection(circuit);
    TModelPlantElementConnection* in = NewConnection(radiator);
    // A link is stored at each end separately, so joining two points takes two calls.
    out->SetConnectedTo(in);
    in->SetConnectedTo(out);
    auto environment = std::make_unique<TModelPlantEnvironment>(&Pim, &Pim);
    ASSERT_TRUE(environment->InsertObject());
    TModelPlantEnvironment* room = environment.release();
    radiator->SetEnvironment(room);

    EXPECT_EQ(sub->GetParentDevice(), circuit);
    EXPECT_EQ(subSub->GetParentDevice(), sub);
    // Sub-devices count in the model's device list as well: circuit, storage, device and radiator
    // make 4. The circuit is also kept in a list of its own kind.
    EXPECT_EQ(Pim.GetDevices()->Count(), 4);
    EXPECT_EQ(Pim.GetCircuits()->Count(), 1);

    // From here on plant, circuit, sub, subSub, unitPtr and out point to freed objects. The checks
    // below read only Pim, radiator, in and room.
    EXPECT_TRUE(plant->DeleteObject());
    // The whole chain of sub-devices goes: none is left naming a freed parent.
    EXPECT_EQ(Pim.GetDevices()->Count(), 1);
    EXPECT_EQ(Pim.GetDevices()->First(), radiator);
    EXPECT_EQ(Pim.GetCircuits()->Count(), 0);
    EXPECT_EQ(Pim.GetDeviceUnits()->Count(), 0);
    // The surviving point is the radiator's. Its partner went with the first plant, so its link
    // must have been cleared.
    EXPECT_EQ(Pim.GetPlantElementConnections()->Count(), 1);
    EXPECT_EQ(in->GetConnectedTo(), nullptr);

    // The radiator refers to the room without being its child, so it survives the deletion and
    // only loses the reference.
    EXPECT_TRUE(room->DeleteObject());
    EXPECT_EQ(radiator->GetEnvironment(), nullptr);
}

TEST_F(TPlantFixture, DeletingAConnectionPointClearsEveryPartnerLinkToIt)
{
    TModelPlant* plant = NewPlant();
    auto* a = NewDevice<TModelDevice>(plant);
    auto* b = NewDevice<TModelDevice>(plant);
    TModelPlantElementConnection* pa = NewConnection(a);
    TModelPlantElementConnection* pb = NewConnection(b);
    // Since pa has no link back, following pa's own partner would miss pb. The deletion has to
    // find the points that refer to pa.
    pb->SetConnectedTo(pa); // one-sided
    EXPECT_TRUE(pa->DeleteObject());
    EXPECT_EQ(pb->GetConnectedTo(), nullptr);
    EXPECT_FALSE(a->HasConnections());
}

TEST_F(TPlantFixture, CopyGivesTheTargetNewUnjoinedConnectionPoints)
{
    TModelPlant* plant = NewPlant();
    auto* source = NewDevice<TModelDevice>(plant);
    auto* target = NewDevice<TModelDevice>(plant);
    TModelPlantElementConnection* a = NewConnection(source);
    TModelPlantElementConnection* b = NewConnection(source);
    // The two source points are joined to each other, yet the copies must come out unjoined. Had
    // the link been copied as it stands, a copy would point into the source device.
    a->SetConnectedTo(b);
    a->GetConnectionType()->SetType(cotHeatingSupply);
    EXPECT_TRUE(target->Copy(source));
    ASSERT_EQ(target->GetConnections()->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        TModelPlantElementConnection* copy = target->GetConnections()->GetItem(i);
        EXPECT_EQ(copy->GetParent(), target);
        EXPECT_EQ(copy->GetConnectedTo(), nullptr);
        EXPECT_NE(copy, a);
        EXPECT_NE(copy, b);
    }
    // The copies keep the order of the source, so item 0 is the copy of a and carries its
    // connection type.
    EXPECT_EQ(target->GetConnections()->GetItem(0)->GetConnectionType()->GetType(), cotHeatingSupply);
    // Two points of the source and two new ones on the target: the copies are registered in the
    // model, too.
    EXPECT_EQ(Pim.GetPlantElementConnections()->Count(), 4);
}

TEST_F(TPlantFixture, DeviceUnitRemovesAnElementOnce)
{
    TModelPlant* plant = NewPlant();
    auto pipeline = std::make_unique<TModelPipeline>(plant, &Pim);
    ASSERT_TRUE(pipeline->InsertObject());
    TModelPipeline* line = pipeline.release();
    auto unit = TModelDeviceUnitHelperClass::CreateDeviceUnit(puuHeatEmission, plant, &Pim);
    ASSERT_TRUE(unit->InsertObject());
    TModelDeviceUnit* u = unit.release();
    // The return value tells whether the list changed: true for the first add or remove, false for
    // a repeat.
    EXPECT_TRUE(u->AddElement(line));
    EXPECT_FALSE(u->AddElement(line)); // listed once
    EXPECT_TRUE(u->RemoveElement(line));
    EXPECT_FALSE(u->RemoveElement(line));
    // Membership is visible from both sides, so removing the element from the unit must also clear
    // the unit from the element.
    EXPECT_FALSE(line->HasDeviceUnits());
    // Deleting an element takes it out of its units.
    u->AddElement(line);
    // After this call line is freed, and only the unit's own list can still be checked.
    EXPECT_TRUE(line->DeleteObject());
    EXPECT_EQ(u->GetPipelines()->Count(), 0);
}

TEST(DomainBuilding, DeletingAReferenceThatParentsAnElementLeavesNoFreedParent)
{
    TModelBIM bim;
    auto building = std::make_unique<TModelBuilding>(&bim, &bim);
    ASSERT_TRUE(building->InsertObject());
    TModelBuilding* house = building.release();
    auto floor = std::make_unique<TModelFloor>(house, &bim);
    ASSERT_TRUE(floor->InsertObject());
    TModelFloor* storey = floor.release();
    TModelRoom* rooms[2];
    // The loop variable is a reference to the array's pointer, so assigning room fills rooms[0]
    // and rooms[1].
    for (TModelRoom*& room : rooms) {
        auto r = std::make_unique<TModelRoom>(storey, &bim);
        ASSERT_TRUE(r->InsertObject());
        room = r.release();
    }
    // One wall between the two rooms, inserted through the first room's reference.
    auto ref1 = std::make_unique<TModelBuildingElementReference>(rooms[0], &bim);
    // The reference is the wall's parent and is not inserted by a call of its own. Inserting the
    // wall brings the reference into the list of the first room, which is why ref1 may be released
    // afterwards.
    auto wall = std::make_unique<TModelBuildingElement>(ref1.get(), &bim);
    ASSERT_TRUE(wall->InsertObject());
    TModelBuildingElementReference* first = ref1.release(); // the room's list owns it now
    TModelBuildingElement* element = wall.release();
    auto ref2 = std::make_unique<TModelBuildingElementReference>(rooms[1], &bim);
    // The second reference points to the existing wall instead of parenting a new one, so the wall
    // then counts two references while the model still holds one element.
    ref2->SetReferenceTo(element);
    ASSERT_TRUE(ref2->InsertObject());
    TModelBuildingElementReference* second = ref2.release();
    EXPECT_EQ(element->GetReferences()->Count(), 2);
    EXPECT_EQ(rooms[0]->GetElementReferences()->Count(), 1);

    // The first reference is the wall's parent. With another reference left, the wall must survive
    // and take that one as its parent, or GetParent() would return freed memory.
    EXPECT_TRUE(first->DeleteObject());
    EXPECT_EQ(element->GetParent(), second);
    EXPECT_EQ(element->GetReferences()->Count(), 1);
    EXPECT_EQ(bim.GetBuildingElements()->Count(), 1);
    // The last reference takes the element with it.
    EXPECT_TRUE(second->DeleteObject());
    EXPECT_EQ(bim.GetBuildingElements()->Count(), 0);

    // Deleting the building takes the floor and, through it, both rooms.
    EXPECT_TRUE(house->DeleteObject());
    EXPECT_EQ(bim.GetFloors()->Count(), 0);
    EXPECT_EQ(bim.GetRooms()->Count(), 0);
}

TEST(DomainBuilding, MediaAreNamedDateiAndLeaveEveryComponentWhenDeleted)
{
    TModelBIM bim;
    auto building = std::make_unique<TModelBuilding>(&bim, &bim);
    ASSERT_TRUE(building->InsertObject());
    TModelBuilding* house = building.release();
    TModelBuildingMedia* media[2];
    for (TModelBuildingMedia*& m : media) {
        auto medium = std::make_unique<TModelBuildingMedia>(&bim, &bim);
        medium->Reinitialize();
        ASSERT_TRUE(medium->InsertObject());
        m = medium.release();
    }
    EXPECT_EQ(media[0]->GetLongDescription(), QStringLiteral("Datei"));
    EXPECT_EQ(media[1]->GetLongDescription(), QStringLiteral("Datei(2)"));
    EXPECT_FALSE(media[1]->InsertObject());
    // The building lists the medium, but the medium's parent is the model. Deleting the medium
    // must therefore take it out of the building's list as well as the model's.
    house->GetMediaList()->Add(media[0]);
    EXPECT_TRUE(media[0]->DeleteObject());
    EXPECT_FALSE(house->HasMedia());
    EXPECT_EQ(bim.GetBuildingMedia()->Count(), 1);
}

TEST(DomainProfiles, UsageProfilesLiveInBothListsAndTariffRatesAreNamedTarif)
{
    TModelPDM pdm;
    auto usage = std::make_unique<TModelProfileUsage>(&pdm, &pdm);
    // Type and values are checked before any Reinitialize, so the constructor alone has to set
    // them.
    EXPECT_EQ(usage->GetProfileType()->GetType(), pitUsage);
    EXPECT_EQ(usage->Values[10], 20.0);
    ASSERT_TRUE(usage->InsertObject());
    TModelProfileUsage* u = usage.release();
    // One object appears in two lists, the general one and the one for usage profiles. Deleting it
    // must clear both.
    EXPECT_EQ(pdm.GetProfiles()->Count(), 1);
    EXPECT_EQ(pdm.GetUsageProfiles()->Count(), 1);

    auto tariff = std::make_unique<TModelProfileTariff>(&pdm, &pdm);
    ASSERT_TRUE(tariff->InsertObject());
    TModelProfileTariff* t = tariff.release();
    // The tariff takes the name that a rate would get by default, so the rate has to move on to
    // "Tarif(2)". The search for a free name thus takes the parent tariff into account.
    t->SetLongDescription(QStringLiteral("Tarif"));
    auto rate = std::make_unique<TModelProfileContractRateTariff>(t, &pdm);
    rate->Reinitialize();
    EXPECT_EQ(rate->GetLongDescription(), QStringLiteral("Tarif(2)"));

    EXPECT_TRUE(u->DeleteObject());
    // The count is 1 again because the tariff is still there; only the usage profile has gone.
    EXPECT_EQ(pdm.GetProfiles()->Count(), 1);
    EXPECT_EQ(pdm.GetUsageProfiles()->Count(), 0);
}

TEST(DomainSites, SitesAreNamedUmgebungAndInsertedOnce)
{
    TModelSIM sim;
    for (const char* expected : {"Umgebung", "Umgebung(2)", "Umgebung(3)"}) {
        auto site = std::make_unique<TModelSite>(&sim, &sim);
        site->Reinitialize();
        // The name is read before insertion, so Reinitialize has already chosen it by looking at
        // the sites inserted in earlier rounds.
        EXPECT_EQ(site->GetLongDescription(), QString::fromUtf8(expected));
        ASSERT_TRUE(site->InsertObject());
        EXPECT_FALSE(site->InsertObject());
        site.release();
    }
    EXPECT_EQ(sim.GetSites()->Count(), 3);
    TModelBIM wrongOwner;
    // The parent is the site model but the owner is a building model. The object stays on the
    // stack and is never inserted.
    TModelSite stray(&sim, &wrongOwner);
    try {
        // The class passed in is EModelInsertException, while the handler waits for
        // EModelOwnerUnexpectedException with number 2205. An exception of an unrelated type would
        // pass the handler and fail the test.
        stray.CheckParentOwner(ExceptionClassOf<EModelInsertException>);
        FAIL() << "no exception";
    } catch (const EModelOwnerUnexpectedException& e) {
        EXPECT_EQ(e.GetErrorNumber(), 2205);
    }
}

TEST(DomainManager, TheManagerOwnsItsDomainOnlyAndCarriesTheMasterData)
{
    // The containers are local objects declared outside the inner block, so the manager is
    // destroyed first. If it tried to delete them, it would free stack memory.
    TModelProject project;
    TModelBIM bim;
    TModelPDM pdm;
    TModelCIM cim;
    TModelSIM sim;
    TModelPIM pim;
    catalog::TModelTIM tim;
    catalog::TModelMasterData master;
    {
        TDalWPManager manager(&project, &bim, &pdm, &cim, &sim, &pim, &tim);
        // The manager owns the domain, so this pointer must not be used after the inner block
        // ends.
        TModelPlantDomain* domain = manager.GetDomain();
        EXPECT_EQ(domain->GetTypedProject(), &project);
        EXPECT_EQ(domain->GetTypedBIM(), &bim);
        EXPECT_EQ(domain->GetTypedPIM(), &pim);
        EXPECT_EQ(domain->GetTypedTIM(), &tim);
        EXPECT_FALSE(domain->HasMasterData());
        EXPECT_EQ(manager.GetProvider(), nullptr);
        // Master data is not a constructor argument; setting it on the manager must pass the same
        // object on to the domain.
        manager.SetMasterData(&master);
        EXPECT_TRUE(domain->HasMasterData());
        EXPECT_EQ(domain->GetMasterData(), &master);
        manager.Initialize();
        EXPECT_TRUE(manager.GetIsInitialized());
        EXPECT_FALSE(THeatPumpCatalogHelperClass::InsertHeatPumpCatalog(&tim));
        // A null container is answered with false, just like the existing one above.
        EXPECT_FALSE(THeatPumpCatalogHelperClass::InsertHeatPumpCatalog(nullptr));
    }
    // The containers outlive the manager.
    EXPECT_EQ(bim.GetBuildings()->Count(), 0);
    // Even without containers the manager creates a domain. Its typed getters then return null, so
    // callers need checks such as HasPIM() first.
    TDalWPManager empty(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(empty.GetDomain()->GetTypedBIM(), nullptr);
    EXPECT_FALSE(empty.GetDomain()->HasPIM());
}

} // namespace

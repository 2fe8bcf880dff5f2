/*
 * Makes the preset flat from a table held in code, whose entries each describe one room and its
 * radiators. Plant and circuit come first, then each room followed at once by its radiators. Every
 * object is attached to its parent and filled before InsertOrStop writes it, so a child's row
 * follows its parent's. A refused write ends the run, and the rows already written are not taken
 * back here.
 */
#include "StandardDwelling.h"

#include "CalcEnvironment.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include <vector>

namespace calc {

namespace {

struct TTemplateRadiator
{
    int Length; // mm
    const char* PanelType;
};

struct TTemplateRoom
{
    // Id for environment::GetText, resolved when the room is made, so the table itself holds no
    // wording.
    int NameText;
    int RoomType;
    double Area; // m2
    std::vector<TTemplateRadiator> Radiators;
};

constexpr double roomHeight = 2.5;   // m
constexpr int radiatorHeight = 350;  // mm

const std::vector<TTemplateRoom>& TemplateRooms()
{
    static const std::vector<TTemplateRoom> rooms = {
        {5626, 1001, 40.0, {{400, "22"}, {400, "22"}}},
        {5627, 1001, 20.0, {{400, "22"}}},
        {5628, 1001, 20.0, {{400, "21"}}},
        {2097, rtKitchen, 12.0, {{400, "21"}}},
        {5629, 1031, 10.0, {{400, "21"}}},
        {2099, 1021, 7.0, {{900, "11"}}},
        {2101, 1021, 4.0, {{900, "11"}}},
    };
    return rooms;
}

} // namespace

TModelVirCircuit* CreateStandardDwelling(TModelVirBuilding* building)
{
    if (!building)
        return nullptr;
    TModelVirProject* project = building->Project;

    auto* plant = project->NewOwned<TModelVirPlant>();
    plant->AddToBuilding(building);
    if (!InsertOrStop(*plant, "Standardwohnung"))
        return nullptr;

    auto* circuit = project->NewOwned<TModelVirCircuit>();
    circuit->AddToBuilding(building);
    if (!InsertOrStop(*circuit, "Standardwohnung"))
        return nullptr;

    for (const TTemplateRoom& row : TemplateRooms()) {
        auto* room = project->NewOwned<TModelVirRoom>();
        room->AddToCircuit(circuit);
        room->Name = environment::GetText(row.NameText);
        room->GrundFlaeche = row.Area;
        room->RaumHoehe = roomHeight;
        room->IstUeberallGleichHoch = true;
        // Follows from area and height, so the three must agree: the first entry gives 40.0 * 2.5
        // = 100 m3.
        room->Volumen = row.Area * roomHeight;
        // A key that finds no type leaves these three fields as the new room had them, and the
        // room is still written.
        if (const TVirRoomType* type = FindRoomTypeByKey(row.RoomType)) {
            room->Raumart = type->Key;
            room->Beheizt = type->Beheizt;
            room->NormInnenTemperatur = type->NormInnenTemp;
        }
        room->ManuelleEingabeHL = false;
        // No elements yet: the ventilation loss is the whole load.
        room->NormHeizlast = room->CalcVentilationLoss();
        room->NettoHeizlast = room->NormHeizlast;
        if (!InsertOrStop(*room, "Standardwohnung"))
            return circuit;

        for (const TTemplateRadiator& r : row.Radiators) {
            auto* radiator = project->NewOwned<TModelVirRadiator>();
            radiator->AddToRoom(room);
            radiator->RadiatorType = rtPanel;
            radiator->PlattenArt = QString::fromLatin1(r.PanelType);
            radiator->Hoehe = radiatorHeight;
            radiator->Breite = r.Length;
            radiator->PumpDistance = pdMiddle;
            // Called once type, panel kind and dimensions are set, and ahead of the insert so that
            // what it changes reaches the row.
            radiator->LookupRatedOutput(true);
            if (!InsertOrStop(*radiator, "Standardwohnung"))
                return circuit;
        }
    }
    return circuit;
}

} // namespace calc

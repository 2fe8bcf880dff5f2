#pragma once

// The generated project of the scaling benchmarks: one building (a renovation variant) with a plant,
// circuits of twenty rooms, two panel radiators and a wall with a window per room (or more such
// pairs). Shared by scale_bench and window_bench, so that both measure the same file. With its original building, the
// variant stands beside an ordinary building of the same rooms, as a renovation assistant leaves it.

#include "CodeMappings.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirBauteil.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "Guid.h"
#include "WriteTransaction.h"

#include <QSqlQuery>
#include <QString>

namespace benchscale {

constexpr int roomsPerCircuit = 20;
constexpr int radiatorsPerRoom = 2;

// A panel radiator 600 high in the room, its width and distance to the pump varied by `variant`, with
// its rated output from the base data; false when it could not be stored. calc_bench's rooms have
// the same radiators.
inline bool AddPanelRadiator(calc::TModelVirProject& project, calc::TModelVirRoom* room, int variant)
{
    auto* radiator = project.NewOwned<calc::TModelVirRadiator>();
    radiator->AddToRoom(room);
    radiator->RadiatorType = calc::rtPanel;
    radiator->Hoehe = 600;
    radiator->Breite = 800 + 200 * (variant % 3);
    radiator->PlattenArt = QStringLiteral("22");
    radiator->PumpDistance = static_cast<unsigned char>(variant % 3);
    if (!radiator->Insert())
        return false;
    radiator->LookupRatedOutput(true);
    return true;
}

// One building of the generated project with that many rooms, each with wallsPerRoom walls with a
// window in each (a variant of `original`, when given); nullptr when a step failed.
inline calc::TModelVirBuilding* AddScaleBuilding(calc::TModelVirProject* project, int rooms, const QString& name,
                                                 bool variant, const calc::TModelVirBuilding* original,
                                                 int wallsPerRoom = 1)
{
    using namespace calc;
    auto* building = project->NewOwned<TModelVirBuilding>();
    building->ResetAsNew();
    building->Name = name;
    building->Sanierungsalternative = variant;
    building->GebIdSan = original ? original->Number : 0;
    if (!building->Insert())
        return nullptr;
    environment::TWriteTransaction transaction(project->Database());
    auto* plant = project->NewOwned<TModelVirPlant>();
    plant->AddToBuilding(building);
    plant->MaxTemper = 90.0;
    if (!plant->Insert())
        return nullptr;
    const int wall = BauteilKindToTableType(bkAW);
    const int window = BauteilKindToTableType(bkAF);
    int xmlRefId = 2 * wallsPerRoom * rooms * (building->Number - 1); // unique in the file
    TModelVirCircuit* circuit = nullptr;
    for (int r = 0; r < rooms; ++r) {
        if (r % roomsPerCircuit == 0) {
            circuit = project->NewOwned<TModelVirCircuit>();
            circuit->AddToBuilding(building);
            if (!circuit->Insert())
                return nullptr;
            circuit->MaxLaenge = 40 + 5 * (r / roomsPerCircuit % 10);
            if (!circuit->Save(false))
                return nullptr;
        }
        auto* room = project->NewOwned<TModelVirRoom>();
        room->Circuit = circuit;
        circuit->Rooms().Add(room);
        room->Number = r + 1;
        room->Name = QStringLiteral("Raum %1").arg(r + 1);
        room->GrundFlaeche = 12.0 + r % 20;
        room->NormHeizlast = 600.0 + 40.0 * (r % 20);
        room->NormInnenTemperatur = 20;
        room->Beheizt = true;
        if (!room->Insert())
            return nullptr;
        for (int k = 0; k < radiatorsPerRoom; ++k)
            if (!AddPanelRadiator(*project, room, r + k))
                return nullptr;
        // A wall with a window in it: the window is a deduction of the wall.
        for (int n = 0; n < 2 * wallsPerRoom; ++n) {
            const int e = n % 2;
            QSqlQuery q(project->Database());
            q.prepare(QStringLiteral(
                "insert into Bauteil (GebaeudeNr, GeschossNr, RaumNr, BauteilNr, OrdnungsNummer, BauteilTyp, "
                "AngrenzArt, AngrenzTemperatur, Breite, Laenge, IstAbzugsflaeche, ParentBauteilNr, BruttoFlaeche, "
                "AbzugsFlaeche, NettoFlaeche, U_Wert, InnenTemperatur, UUID, xmlRefId) values (:Geb, 0, :Raum, "
                ":Nr, :Nr, :Typ, 1, -12, :B, :L, :Abzug, :Parent, :Brutto, :AbzugF, :Netto, :U, 20, :Uuid, :Ref)"));
            q.bindValue(QStringLiteral(":Geb"), building->Number);
            q.bindValue(QStringLiteral(":Raum"), room->Number);
            q.bindValue(QStringLiteral(":Nr"), n + 1);
            q.bindValue(QStringLiteral(":Typ"), e == 0 ? wall : window);
            q.bindValue(QStringLiteral(":B"), e == 0 ? 4.0 : 1.2);
            q.bindValue(QStringLiteral(":L"), e == 0 ? 2.5 : 1.4);
            q.bindValue(QStringLiteral(":Abzug"), e == 0 ? 0 : -1);
            q.bindValue(QStringLiteral(":Parent"), e == 0 ? 0 : n);
            q.bindValue(QStringLiteral(":Brutto"), e == 0 ? 10.0 : 1.68);
            q.bindValue(QStringLiteral(":AbzugF"), e == 0 ? 1.68 : 0.0);
            q.bindValue(QStringLiteral(":Netto"), e == 0 ? 8.32 : 1.68);
            q.bindValue(QStringLiteral(":U"), e == 0 ? 1.4 : 2.8);
            q.bindValue(QStringLiteral(":Uuid"), TGuid::NewGuid().ToString());
            q.bindValue(QStringLiteral(":Ref"), ++xmlRefId);
            if (!q.exec())
                return nullptr;
        }
    }
    if (!transaction.Finish())
        return nullptr;
    return building;
}

// Makes the project file with that many rooms (wallsPerRoom walls with a window each) and leaves it
// the current project; its variant, or nullptr when a step failed. With `withOriginal` an ordinary
// building of the same rooms comes first and the variant names it as its original. Needs the program's data folder (the template)
// and the base data connection of the calculation environment (the radiators' rated outputs).
inline calc::TModelVirBuilding* MakeScaleProject(const QString& file, int rooms, bool withOriginal = false,
                                                 int wallsPerRoom = 1)
{
    using namespace calc;
    if (!CreateProjectFile(file))
        return nullptr;
    TModelVirProject* project = CurrentProject();
    const TModelVirBuilding* original = nullptr;
    if (withOriginal && !(original = AddScaleBuilding(project, rooms, QStringLiteral("Haus"), false, nullptr, wallsPerRoom)))
        return nullptr;
    return AddScaleBuilding(project, rooms, QStringLiteral("Variante"), true, original, wallsPerRoom);
}

} // namespace benchscale

#pragma once

#include "Bauteil.h"
#include "CalcEnvironment.h"
#include "SqlDataSet.h"

#include <memory>

namespace calc {

class TModelVirBuilding;
class TModelVirRoom;

// The element data module: the dataset over the building elements of one room of the open
// project, the element cursor on its current row, and the project-wide passes over element rows.
// One instance serves the whole run; every project opening binds it to the new file.
class TdmTabellen : public IElementDataBinding
{
public:
    TdmTabellen();
    ~TdmTabellen() override;

    // Binds the datasets to a project file; the element dataset stays closed until a room is chosen.
    void SetConnection(const QSqlDatabase& db);
    QSqlDatabase Connection() const { return tabBauteil.Connection(); }
    // Shows the element rows of the room (its building's and its own number) in order; nullptr
    // closes the rows and leaves the cursor on none.
    void setFilterBauteil(TModelVirRoom* room);
    // Re-reads the rows and stands the cursor on its element again.
    void RefreshBauteile();
    void RefreshLevel(unsigned char level);
    // After a row was posted: the former parent's areas, then the room's heat load when its
    // transmission loss changed (the building is marked for recalculation).
    void tabBauteilAfterPost();
    void tabAfterScroll();
    void SetEventsEnabled(bool enabled) { FEventsEnabled = enabled; }
    bool EventsEnabled() const { return FEventsEnabled; }
    // Walks every element row of every room of the building, bringing each up to date.
    void RefreshBuildingBauteile(TModelVirBuilding& building);

    // What the project asks of the element subsystem.
    void SetConnection(TModelVirProject& project) override;
    void LoadBauteilKatalog(TModelVirProject& project) override;
    void SetAngrenzTemperaturen(TModelVirProject& project, double designOutdoorTemperature,
                                double annualMeanTemperature) override;
    void RefreshRoomUValues(TModelVirRoom& room, bool force) override;

    TBauteil& Bauteil() { return *FBauteil; }
    unsigned char DetailLevel = 4;
    TSqlDataSet tabBauteil{QStringLiteral("Bauteil"), QStringLiteral("LfdNr")};

private:
    void WalkRows();

    std::unique_ptr<TBauteil> FBauteil;
    bool FEventsEnabled = false;
};

// Switches the module's events off for a scope and restores the state it found.
class TEventsOff
{
public:
    explicit TEventsOff(TdmTabellen& module) : FModule(module), FWasEnabled(module.EventsEnabled())
    {
        module.SetEventsEnabled(false);
    }
    ~TEventsOff() { FModule.SetEventsEnabled(FWasEnabled); }
    TEventsOff(const TEventsOff&) = delete;
    TEventsOff& operator=(const TEventsOff&) = delete;

private:
    TdmTabellen& FModule;
    bool FWasEnabled;
};

// The process-wide module; nullptr before CreateDataModTabellen and after FreeDataModTabellen.
TdmTabellen* dmTabellen();
// Creates the module and makes it the project's element binding.
bool CreateDataModTabellen();
void FreeDataModTabellen();

} // namespace calc

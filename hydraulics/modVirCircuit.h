#pragma once

#include "modVirCore.h"

namespace calc {

class TModelVirBuilding;

// One heating circuit (table Regelgruppe). This holds what the project, the building and its totals
// need; the hydraulic fields and calculations join it with the circuit subsystem.
class TModelVirCircuit : public TModelVirCore
{
public:
    explicit TModelVirCircuit(TModelVirProject* project);

    bool LoadByGuid(const TGuid& guid) override;
    bool Delete() override;
    void SaveChildren() override;
    bool Save(bool markBuilding) override;
    bool Insert() override;

    // Heat load and heated floor area of the heated rooms, and the load per area.
    void CalcSpecificHeatLoad();
    void ApplySimpleEntryDefaults();
    void DeriveLoadsFromRadiators();

    TModelVirCoreList& Rooms() { return FRooms; }
    const TModelVirCoreList& Rooms() const { return FRooms; }

    TModelVirBuilding* Building = nullptr;
    double VorlaufTemperatur = 0.0;
    double RuecklaufTemperatur = 0.0;
    double Volumenstrom = 0.0;
    bool IsTempControlled = false;
    bool HasPump = true;
    bool HasDDR = false;
    double HeatLoad = 0.0;
    double HeatedArea = 0.0;
    double SpecificHeatLoad = 0.0;
    // Weight of the circuit in the building's mixed return temperature; written by the building totals.
    double MixingWeight = 0.0;

protected:
    void GuidChanging(const TGuid& newGuid) override;

private:
    TModelVirCoreList FRooms{false, false};
};

} // namespace calc

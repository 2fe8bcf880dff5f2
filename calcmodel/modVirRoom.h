#pragma once

#include "modVirCore.h"

namespace calc {

class TModelVirCircuit;

// One room (table Raum): what the circuits and the building totals read of it; the heat load and the
// building elements join it with the room subsystem.
class TModelVirRoom : public TModelVirCore
{
public:
    explicit TModelVirRoom(TModelVirProject* project);

    bool LoadByGuid(const TGuid& guid) override;
    bool Delete() override;
    void SaveChildren() override;
    bool Save(bool markBuilding) override;
    bool Insert() override;

    TModelVirCoreList& Radiators() { return FRadiators; }
    const TModelVirCoreList& Radiators() const { return FRadiators; }

    TModelVirCircuit* Circuit = nullptr;
    double GrundFlaeche = 0.0;
    double NormHeizlast = 0.0;
    bool Beheizt = true;

protected:
    void GuidChanging(const TGuid& newGuid) override;

private:
    TModelVirCoreList FRadiators{false, false};
};

} // namespace calc

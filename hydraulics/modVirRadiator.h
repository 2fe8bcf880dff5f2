#pragma once

#include "modVirCore.h"

namespace calc {

class TModelVirRoom;

// One radiator (table Heizkoerper): what the project and the simple entry read of it; rating and
// valves join it with the radiator subsystem.
class TModelVirRadiator : public TModelVirCore
{
public:
    explicit TModelVirRadiator(TModelVirProject* project);

    bool LoadByGuid(const TGuid& guid) override;
    bool Delete() override;
    void SaveChildren() override {}
    bool Save(bool markBuilding) override;
    bool Insert() override;

    TModelVirRoom* Room = nullptr;
    double NormLeistung = 0.0; // rated output at 75/65/20 degC, W
    double Load = 0.0;         // share of the room heat load, W

protected:
    void GuidChanging(const TGuid& newGuid) override;
};

} // namespace calc

#pragma once

#include "CalcSql.h"
#include "modVirCore.h"

namespace calc {

class TModelVirBuilding;

// The renovation presets of a building (table Sanierungvorgaben): what the project and the building
// need of them; the presets' own data join them with the renovation subsystem.
class TModelVirSanierung : public TModelVirCore
{
public:
    explicit TModelVirSanierung(TModelVirProject* project);

    bool LoadByGuid(const TGuid& guid) override;
    bool Delete() override;
    void SaveChildren() override {}
    bool Save(bool markBuilding) override;
    bool Insert() override;

    TModelVirBuilding* Building = nullptr;
    double Vorlauftemperatur = 0.0; // target flow temperature, degC; 0 = none

private:
    // Columns of the preset's row, shared by Insert and Save.
    TSqlColumns RowColumns() const;
};

} // namespace calc

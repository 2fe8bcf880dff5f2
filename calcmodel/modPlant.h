#pragma once

#include "CalcSql.h"
#include "modVirCore.h"

class QDomDocument;
class QDomElement;

namespace calc {

class TXmlReadDocument;
class TXmlReadElement;

class TModelVirBuilding;

// Heat generator kinds of a plant.
enum : unsigned char { wetImGebaeude = 1, wetImGebaeude2 = 2, wetFernwaerme = 3 };

// The heat source of one building (table Anlage). Only a building's first plant is read by the checks
// and calculations.
class TModelVirPlant : public TModelVirCore
{
public:
    explicit TModelVirPlant(TModelVirProject* project);

    bool LoadByGuid(const TGuid& guid) override;
    bool Delete() override;
    void SaveChildren() override {}
    [[nodiscard]] bool Save(bool markBuilding) override;
    [[nodiscard]] bool Insert() override;

    void AddToBuilding(TModelVirBuilding* building);
    // A copy over the source's project, neither attached nor inserted.
    static TModelVirPlant* CreateCopy(const TModelVirPlant& source);
    void AssignPlant(const TModelVirPlant& source);
    int NextPlantNumber();

    // Project XML: the "plant" element.
    void ExportXml(QDomDocument& doc, QDomElement& parent) const;
    void ImportXml(const TXmlReadElement& plantElement);

    unsigned char AnlageTyp = 0;
    unsigned char WarmErzTyp = wetImGebaeude;
    double RuckTemper = 0.0;
    double MaxTemper = 0.0;
    double MinTemper = 45.0;
    bool MinTemperGef = false;
    TModelVirBuilding* Building = nullptr;

private:
    // Columns of the plant's row, shared by Insert and Save.
    TSqlColumns RowColumns() const;
};

} // namespace calc

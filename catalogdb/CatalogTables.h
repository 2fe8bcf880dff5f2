#pragma once

// The tables of a catalogue database, each a description for the table engine.

#include "CatalogTable.h"

namespace catalogdb {

struct TCatalogTables {
    static const TTableDescription& Catalog();
    static const TTableDescription& Media();
    static const TTableDescription& Manufacturer();
    static const TTableDescription& Material();
    static const TTableDescription& MaterialTemperature();
    static const TTableDescription& Article();
    static const TTableDescription& Price();
    static const TTableDescription& Standard();
    static const TTableDescription& Craft();
    static const TTableDescription& Colour();
    static const TTableDescription& Fuel();
    static const TTableDescription& Content();
    static const TTableDescription& Contents();
    /// Every component type (TcBasis); the plant columns are read into and written from the
    /// family's enumerations where the type has them.
    static const TTableDescription& Basis();
    static const TTableDescription& Dimension();
    static const TTableDescription& DimensionCalculation();
    static const TTableDescription& DimensionConnection();
    static const TTableDescription& HeatPumpBasis();
    static const TTableDescription& HeatPumpTechData();
    static const TTableDescription& BlockTypeThermalPowerStationBasis();
    static const TTableDescription& BlockTypeThermalPowerStationTechData();
    static const TTableDescription& StorageBasis();
    static const TTableDescription& StorageTechData();
    static const TTableDescription& MediumBasis();
    static const TTableDescription& MediumDimension();
};

/// The tree level of a content node: 0 for a node without parent node, else its parent's + 1.
int ContentLevel(const catalog::TModelCatalogContent& node);

} // namespace catalogdb

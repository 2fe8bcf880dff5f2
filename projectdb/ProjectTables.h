#pragma once

// The tables of the generic domain model in the project file, each a description for the table
// engine of the catalogue database, with the project's rules: rows are named by "UUID", record
// numbers come from "Id", the parent or container row is named by a GUID column.

#include "CatalogTable.h"

namespace projectdb {

using catalogdb::TTableDescription;

struct TProjectTables {
    static const TTableDescription& Project();
    static const TTableDescription& ProjectOption();
    static const TTableDescription& Building();
    static const TTableDescription& BuildingMedia();
    static const TTableDescription& Zone();
    static const TTableDescription& Element();
    static const TTableDescription& Contact();
    static const TTableDescription& Connect();
    static const TTableDescription& Address();
    static const TTableDescription& Site();
    static const TTableDescription& Plant();
    static const TTableDescription& Environment();
    static const TTableDescription& Control();
    static const TTableDescription& Pipeline();
    static const TTableDescription& Device();
    static const TTableDescription& DeviceUnit();
    static const TTableDescription& DeviceUnitReference();
    static const TTableDescription& Connection();
    static const TTableDescription& ProfileReference();
    static const TTableDescription& Profile();
    /// The detail rows of usage and tariff profiles: the key and the kind's own columns (the
    /// common columns are the PdProfile row's).
    static const TTableDescription& ProfileUsage();
    static const TTableDescription& ProfileTariff();
    static const TTableDescription& ContractRateTariff();
};

/// The class GUID of the building-media data-access object.
core::TGuid BuildingMediaDalGuid();

} // namespace projectdb

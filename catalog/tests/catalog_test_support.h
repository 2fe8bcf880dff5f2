#pragma once

// Hand-made catalogue roots for the tests: objects are created with the links the catalogue
// database gives them and entered through their InsertObject, which hands them to their list.

#include "modCatalogFamilies.h"

#include <gtest/gtest.h>

#include <memory>

namespace catalogtest {

/// Creates T with (Parent, Owner) and inserts it; the holding list then owns it.
template <class T>
T* Insert(core::TModelCore* parent, core::TModelCore* owner, const QString& longDescription = QString())
{
    auto object = std::make_unique<T>(parent, owner);
    if (!longDescription.isEmpty())
        object->SetLongDescription(longDescription);
    EXPECT_TRUE(object->InsertObject());
    return object.release();
}

/// A heat-pump size of Capacity kW with its record (none for a negative capacity).
inline catalog::TModelCatalogHeatPumpDimension* HeatPumpSize(catalog::TModelTIM& root,
                                                              catalog::TModelCatalogHeatPumpBasis* series,
                                                              const QString& name, double capacity)
{
    auto* size = Insert<catalog::TModelCatalogHeatPumpDimension>(series, &root, name);
    if (capacity >= 0) {
        auto* record = Insert<catalog::TModelCatalogHeatPumpTechData>(size, &root);
        record->MaxThermalCapacity = capacity;
    }
    return size;
}

/// A catalogue with one system node that lists Series.
inline catalog::TModelCatalogContent* SystemNode(catalog::TModelTIM& root, catalog::TModelCatalog* catalog,
                                                 catalog::TModelCatalogBasis* series)
{
    auto node = std::make_unique<catalog::TModelCatalogContent>(catalog, catalog);
    node->SetContentType(catalog::cttSystem);
    EXPECT_TRUE(node->InsertObject());
    auto* nodePtr = node.release();
    if (series) {
        auto entry = std::make_unique<catalog::TModelCatalogContents>(nodePtr, catalog);
        entry->SetBasis(series);
        EXPECT_TRUE(entry->InsertObject());
        entry.release();
    }
    return nodePtr;
}

} // namespace catalogtest

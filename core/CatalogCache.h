#pragma once

// What the start-up asks of the heat-pump catalogue cache: create it, initialise it and load the
// heat pumps of a catalogue file; and what the pages that choose a heat pump read of it: the makers
// and the heat-pump sizes in ascending capacity. The catalogue subsystem installs its factory; until
// one is installed the cache holds no entries and the load only writes a log line. Makers and sizes
// are catalogue objects; callers cast them to the catalogue classes.

#include "Guid.h"

#include <QString>

#include <functional>
#include <memory>

namespace core {

class TModelCore;

class ICatalogCache {
public:
    virtual ~ICatalogCache() = default;
    virtual void Initialize() = 0;
    /// Loads the heat pumps of the catalogue database FileName; raises on failure.
    virtual void LoadHeatPumps(const QString& fileName) = 0;
    /// Number of heat pumps held.
    virtual int Count() const = 0;
    /// The heat-pump size of the entry at Index (ascending capacity); none outside the entries.
    virtual TModelCore* GetModelDimension(int index) const;
    /// The heat-pump size of the first entry whose size has Guid; none when there is none.
    virtual TModelCore* FindModel(const environment::TGuid& guid) const;
    /// Number of heat-pump makers.
    virtual int ManufacturerCount() const;
    /// The maker at Index; an index outside the makers raises std::out_of_range.
    virtual TModelCore* GetManufacturer(int index) const;
};

using TCatalogCacheFactory = std::function<std::unique_ptr<ICatalogCache>()>;
/// Installs the factory (an empty one restores the empty cache).
void SetCatalogCacheFactory(TCatalogCacheFactory factory);
/// A new cache from the installed factory.
std::unique_ptr<ICatalogCache> CreateCatalogCache();

} // namespace core

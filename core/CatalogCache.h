#pragma once

// What the start-up asks of the heat-pump catalogue cache: create it, initialise it and load the
// heat pumps of a catalogue file. The catalogue subsystem installs its factory; until one is
// installed the cache holds no entries and the load only writes a log line.

#include <QString>

#include <functional>
#include <memory>

namespace core {

class ICatalogCache {
public:
    virtual ~ICatalogCache() = default;
    virtual void Initialize() = 0;
    /// Loads the heat pumps of the catalogue database FileName; raises on failure.
    virtual void LoadHeatPumps(const QString& fileName) = 0;
    /// Number of heat pumps held.
    virtual int Count() const = 0;
};

using TCatalogCacheFactory = std::function<std::unique_ptr<ICatalogCache>()>;
/// Installs the factory (an empty one restores the empty cache).
void SetCatalogCacheFactory(TCatalogCacheFactory factory);
/// A new cache from the installed factory.
std::unique_ptr<ICatalogCache> CreateCatalogCache();

} // namespace core

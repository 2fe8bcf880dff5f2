/*
 * Supplies the catalogue cache through a replaceable factory, with an empty cache as the fallback.
 * The base class answers the lookups as a cache without entries would, so an implementation
 * overrides only those it can serve.
 */
#include "CatalogCache.h"

#include "logger.h"

#include <stdexcept>

namespace core {

TModelCore* ICatalogCache::GetModelDimension(int) const
{
    return nullptr;
}

TModelCore* ICatalogCache::FindModel(const environment::TGuid&) const
{
    return nullptr;
}

int ICatalogCache::ManufacturerCount() const
{
    return 0;
}

TModelCore* ICatalogCache::GetManufacturer(int index) const
{
    // Matches the base count of 0, under which no index is valid.
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

namespace {

/// The cache as long as no catalogue subsystem is built in.
class TEmptyCatalogCache : public ICatalogCache {
public:
    void Initialize() override {}
    void LoadHeatPumps(const QString& fileName) override
    {
        environment::Log().Write(3, environment::lkInfo,
                                 QStringLiteral("Katalogdaten: kein Wärmepumpenkatalog geladen (") + fileName
                                     + QStringLiteral(")"));
    }
    int Count() const override { return 0; }
};

TCatalogCacheFactory& Factory()
{
    // Being local, the factory is constructed on first use, so it can be installed even during
    // static initialisation.
    static TCatalogCacheFactory factory;
    return factory;
}

} // namespace

void SetCatalogCacheFactory(TCatalogCacheFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<ICatalogCache> CreateCatalogCache()
{
    // Calling an empty std::function would throw, hence the test first.
    if (Factory())
        return Factory()();
    return std::make_unique<TEmptyCatalogCache>();
}

} // namespace core

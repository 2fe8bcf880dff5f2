#include "CatalogCache.h"

#include "logger.h"

namespace core {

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
    if (Factory())
        return Factory()();
    return std::make_unique<TEmptyCatalogCache>();
}

} // namespace core

#pragma once

// The catalogue manager: creates the data-access objects of the catalogue tables (each entity's
// object followed by its list object), runs the 26 loaders of a catalogue database in their fixed
// order and afterwards hands the list objects to the root's lists.

#include "CatalogTable.h"
#include "modManager.h"

#include <QString>

#include <functional>

namespace core {
class TDalADOProvider;
}

namespace catalogdb {

class TDalADOCatalogManager : public core::TModelManager {
public:
    explicit TDalADOCatalogManager(catalog::TModelTIM* root);

    /// Borrowed; set before Initialize.
    void SetProvider(core::TDalProvider* provider) { FProvider = provider; }
    core::TDalProvider* GetProvider() const { return FProvider; }
    catalog::TModelTIM* GetTIM() const { return FRoot; }

    /// The data-access object of a table, found by the table's class GUID (EDalCoreDalNotFoundException
    /// before Initialize or for another GUID).
    TDalADOCatalogTable* Dal(const TTableDescription& table) const;

    /// The number of loaders a load runs.
    static constexpr int LoaderCount = 26;

protected:
    void DoInitialize() override;
    void DoFinalize() override {}
    void CreateDALs() override;
    void InitLoaderList() override;
    void AfterLoad() override;

private:
    catalog::TModelTIM* FRoot;
    core::TDalProvider* FProvider = nullptr;
};

/// Appends the catalogue loaders in their run order; without AllFamilies the four loaders of the
/// combined heat-and-power and storage tables are left out (a project's catalogue model has none).
/// Dal gives the data-access object of a table (none allowed).
void AddCatalogLoaders(core::TModelLoaderList& loaders, catalog::TModelTIM* root, core::TDalProvider* provider,
                       const std::function<core::TDalObject*(const TTableDescription&)>& dal, bool allFamilies);

/// Reads the catalogue database File into Root, opened read-only. A missing or unreadable file
/// raises EDalCoreException; a table that fails leaves its objects out and makes the answer false.
/// The manager, provider and connection stay for the life of the process (the loaded objects carry
/// their data-access objects); a later call replaces them.
bool LoadCatalogDatabase(catalog::TModelTIM& root, const QString& fileName);

/// Makes LoadCatalogDatabase the loader of the heat-pump catalogue cache.
void InstallHeatPumpCatalogLoader();

} // namespace catalogdb

#pragma once

// The heat-pump catalogue the program ships, loaded into the base services' cache as the start-up
// does, for a test's scope; without the start-up's file registry the loader is handed the shipped
// file itself. The cache is emptied again at its end.

#include "CatalogCache.h"
#include "HeatPumpCatalog.h"
#include "dalADOCatalogManager.h"
#include "modApplicationBase.h"

#include <QDir>
#include <QString>

namespace catalogdbtest {

struct TShippedHeatPumps {
    TShippedHeatPumps()
    {
        const QString file = QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR) +
                                             QStringLiteral("/../../CommonApplicationData/Hersteller/"
                                                            "PART22_Tervona_Wexlar_200506_20090301.mdb"));
        catalog::SetHeatPumpCatalogLoader([file](catalog::TModelTIM& root, const QString&) {
            catalogdb::LoadCatalogDatabase(root, file);
        });
        catalog::InstallCatalogCache();
        core::TAppData::Initialize();
    }
    ~TShippedHeatPumps()
    {
        catalog::SetHeatPumpCatalogLoader(nullptr);
        core::SetCatalogCacheFactory(nullptr);
        core::TAppData::Initialize();
    }
    TShippedHeatPumps(const TShippedHeatPumps&) = delete;
    TShippedHeatPumps& operator=(const TShippedHeatPumps&) = delete;
};

} // namespace catalogdbtest

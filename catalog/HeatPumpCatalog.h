#pragma once

// The process-wide heat-pump catalogue: the catalogue database of the edition's heat-pump maker is
// read once at start-up into a catalogue root of its own; the cache then offers the heat-pump makers
// and the usable heat-pump sizes in ascending capacity, with the performance points of each on a grid
// of whole-degree temperatures.

#include "CatalogCache.h"
#include "modMasterData.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

namespace catalog {

/// One performance point on the whole-degree grid.
struct TSupportPointValues2 {
    int Ta = 0;  // heat-source temperature, degC
    int Tv = 0;  // flow temperature, degC
    double ThermalCapacity = 0;
    double ElectricPower = 0;
};

/// The performance points of one heat pump.
class HeatpumpInterpolation {
public:
    /// Adds a point when Ta and Tv lie within 0.001 of a whole number (the nearest one, ties to
    /// even, is stored) and capacity and power are above 0; the temperatures join their lists when
    /// new. Raises nothing.
    void addSupportPoint2(double ta, double tv, double thermalCapacity, double electricPower);

    const std::vector<TSupportPointValues2>& GetSupportPoints() const { return FPoints; }
    /// The distinct flow and heat-source temperatures in the order of first appearance.
    const QList<int>& GetFlowTemperatures() const { return FTv; }
    const QList<int>& GetHeatSourceTemperatures() const { return FTa; }

private:
    std::vector<TSupportPointValues2> FPoints;
    QList<int> FTv;
    QList<int> FTa;
};

/// The characteristics of one heat pump.
class TCharacteristics {
public:
    double MaxInletTemperature = 35.0;
    double MinHeatSourceTemperature = 5.0;
    HeatpumpInterpolation SupportPoints;
    double VariationInHotWaterTemperature = 0;
};

/// One entry of the cache: a usable heat-pump size and its characteristics.
class TCatalogHeatPumpModel {
public:
    explicit TCatalogHeatPumpModel(TModelCatalogHeatPumpDimension* dimension);
    /// The size; owned by the cache's catalogue root.
    TModelCatalogHeatPumpDimension* Dimension = nullptr;
    TCharacteristics Characteristics;
};

/// Fills a catalogue root from the catalogue database File; raises on failure.
using THeatPumpCatalogLoader = std::function<void(TModelTIM& root, const QString& fileName)>;
/// Installs the loader the cache reads its catalogue with (none: the cache stays empty).
void SetHeatPumpCatalogLoader(THeatPumpCatalogLoader loader);

class TCatalog : public core::ICatalogCache {
public:
    TCatalog();
    ~TCatalog() override;

    /// Nothing.
    void Initialize() override {}
    /// Reads the catalogue file into the root with the installed loader, then takes the makers and
    /// models from the root. Failures of the loader raise; without loader one log line.
    void LoadHeatPumps(const QString& fileName) override;
    /// The makers and models of what the root holds now (the load ends with it).
    void TakeFromRoot();

    int Count() const override { return static_cast<int>(FModels.size()); }
    core::TModelCore* GetModelDimension(int index) const override;
    core::TModelCore* FindModel(const core::TGuid& guid) const override;
    int ManufacturerCount() const override { return FMakers.Count(); }
    /// Raises std::out_of_range outside the makers.
    core::TModelCore* GetManufacturer(int index) const override;

    /// The first entry, in ascending capacity, whose size has Guid; none when there is none.
    TCatalogHeatPumpModel* FindModelEntry(const core::TGuid& guid) const;
    TCatalogHeatPumpModel* GetModel(int index) const;
    TModelMasterData* GetMasterData() const { return FMasterData.get(); }

private:
    std::unique_ptr<TModelMasterData> FMasterData = std::make_unique<TModelMasterData>();
    TModelCatalogManufacturerList FMakers{false, false};
    std::vector<std::unique_ptr<TCatalogHeatPumpModel>> FModels;
    std::unique_ptr<TModelCatalogManufacturerList> FMakerList;
    std::unique_ptr<TModelCatalogHeatPumpDimensionList> FSizeList;
};

/// Makes TCatalog the cache the start-up creates.
void InstallCatalogCache();

} // namespace catalog

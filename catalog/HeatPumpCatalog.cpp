/*
 * Fills a catalogue root through an installed loader function and derives from it the makers and
 * heat-pump entries that are looked up by index or GUID. The loader has to be installed before
 * LoadHeatPumps runs, otherwise the load ends with a log line. TakeFromRoot rebuilds both lists
 * from the root, and each entry copies its size's characteristics while pointing at the size
 * itself. The root must therefore outlive the entries.
 */
#include "HeatPumpCatalog.h"

#include "logger.h"

#include <cmath>
#include <stdexcept>

namespace catalog {

namespace {

THeatPumpCatalogLoader& Loader()
{
    // A local static is built on first use, so a loader can be installed even during static
    // initialisation.
    static THeatPumpCatalogLoader loader;
    return loader;
}

/// The nearest whole number (ties to even) when Value lies within 0.001 of it.
bool WholeDegrees(double value, int& whole)
{
    const double nearest = std::nearbyint(value);
    // 34.9995 is stored as 35, while 34.99 is 0.01 away and refused; a tie such as 34.5 fails here
    // too.
    if (std::fabs(value - nearest) > 0.001)
        return false;
    whole = static_cast<int>(nearest);
    return true;
}

} // namespace

void HeatpumpInterpolation::addSupportPoint2(double ta, double tv, double thermalCapacity, double electricPower)
{
    int wholeTa = 0;
    int wholeTv = 0;
    if (!WholeDegrees(ta, wholeTa) || !WholeDegrees(tv, wholeTv))
        return;
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(thermalCapacity > 0) || !(electricPower > 0))
        return;
    FPoints.push_back({wholeTa, wholeTv, thermalCapacity, electricPower});
    if (!FTv.contains(wholeTv))
        FTv.append(wholeTv);
    if (!FTa.contains(wholeTa))
        FTa.append(wholeTa);
}

// Takes a snapshot: later changes to the size's values or curves show up once TakeFromRoot builds
// the entry anew. The dimension must not be null; a size without a curve list gets no support
// points.
TCatalogHeatPumpModel::TCatalogHeatPumpModel(TModelCatalogHeatPumpDimension* dimension) : Dimension(dimension)
{
    Characteristics.MaxInletTemperature = dimension->GetMaxInletTemperature();
    Characteristics.MinHeatSourceTemperature = dimension->GetMinHeatSourceTemperature();
    Characteristics.VariationInHotWaterTemperature = dimension->GetVariationInHotWaterTemperature();
    if (TModelCatalogHeatPumpCapabilityCurveList* points = dimension->GetCapabilityCurves())
        for (int i = 0; i < points->Count(); ++i)
            if (const auto* point = points->GetItem(i))
                Characteristics.SupportPoints.addSupportPoint2(point->HeatSourceTemperature, point->InletTemperature,
                                                               point->ThermalCapacity, point->ElectricPower);
}

void SetHeatPumpCatalogLoader(THeatPumpCatalogLoader loader)
{
    Loader() = std::move(loader);
}

TCatalog::TCatalog() = default;

TCatalog::~TCatalog()
{
    // The entries refer to sizes of the root: they go first.
    FModels.clear();
}

void TCatalog::LoadHeatPumps(const QString& fileName)
{
    // Returns before TakeFromRoot, so the lists stay as they were and nothing is raised.
    if (!Loader()) {
        environment::Log().Write(3, environment::lkInfo,
                                 QStringLiteral("Katalogdaten: kein Wärmepumpenkatalog geladen (") + fileName
                                     + QStringLiteral(")"));
        return;
    }
    try {
        Loader()(*FMasterData->GetTIM(), fileName);
    } catch (...) {
        // What was read up to the failure stays usable.
        TakeFromRoot();
        throw;
    }
    TakeFromRoot();
    // A file that holds no heat pump (empty or of another kind) leaves the heat-pump choice empty.
    if (FModels.empty())
        throw std::runtime_error(QStringLiteral("Der Wärmepumpenkatalog enthält keine Wärmepumpen: %1")
                                     .arg(fileName).toStdString());
}

void TCatalog::TakeFromRoot()
{
    // Both lists are emptied first, so a repeated call rebuilds them instead of appending
    // duplicates.
    FModels.clear();
    FMakers.Clear();
    TModelTIM* root = FMasterData->GetTIM();
    FMakerList = TCatalogHeatPumpHelperClass::GetManufacturers(root);
    for (int i = 0; i < FMakerList->Count(); ++i)
        FMakers.Add(FMakerList->GetItem(i));
    FSizeList = TCatalogHeatPumpHelperClass::GetHeatPumpSizes(root);
    // Sorting before the loop fixes the order of FModels, on which GetModel's index and
    // FindModelEntry's first match depend.
    FSizeList->SortByMaxThermalCapacity(1);
    for (int i = 0; i < FSizeList->Count(); ++i) {
        TModelCatalogHeatPumpDimension* size = FSizeList->GetItem(i);
        if (!size)
            continue;
        // A capacity of zero, below zero or NaN drops the size with a log entry; a size without
        // technical data is dropped silently below.
        if (!(size->GetMaxThermalCapacity() > 0)) {
            environment::Log().Write(1, environment::lkError,
                                     QStringLiteral("Katalogeintrag von Wärmepumpe '%1' nicht eingelesen, da %2 fehlerhaft")
                                         .arg(size->GetLongDescription(), QStringLiteral("MaxThermalCapacity")));
            continue;
        }
        if (size->HasTechData())
            FModels.push_back(std::make_unique<TCatalogHeatPumpModel>(size));
    }
}

TCatalogHeatPumpModel* TCatalog::GetModel(int index) const
{
    // An index outside the entries gives null, whereas GetManufacturer raises.
    return index >= 0 && index < Count() ? FModels[index].get() : nullptr;
}

core::TModelCore* TCatalog::GetModelDimension(int index) const
{
    TCatalogHeatPumpModel* model = GetModel(index);
    return model ? model->Dimension : nullptr;
}

TCatalogHeatPumpModel* TCatalog::FindModelEntry(const core::TGuid& guid) const
{
    for (const auto& model : FModels)
        if (model->Dimension && model->Dimension->GetUUID() == guid)
            return model.get();
    return nullptr;
}

core::TModelCore* TCatalog::FindModel(const core::TGuid& guid) const
{
    TCatalogHeatPumpModel* model = FindModelEntry(guid);
    return model ? model->Dimension : nullptr;
}

core::TModelCore* TCatalog::GetManufacturer(int index) const
{
    if (index < 0 || index >= FMakers.Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return FMakers.GetItem(index);
}

void InstallCatalogCache()
{
    // Each call of the factory gives a new cache that has loaded nothing yet.
    core::SetCatalogCacheFactory([] { return std::make_unique<TCatalog>(); });
}

} // namespace catalog

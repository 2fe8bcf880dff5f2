/*
 * Implements copying, resetting, attaching and record lookup for the catalogue's plant families
 * and fuels. A component type copies and resets through a shared template that calls back into the
 * concrete family for its own enumeration values. Heat-pump and pump sizes read their technical
 * values through a cached pointer to the record that carries the family GUID, and the cache is
 * verified on each access before a value is taken from it. Media follow a separate path: a size
 * registers itself with its parent component type on insertion and leaves that list again before
 * the base class frees it.
 */
#include "modCatalogFamilies.h"

#include <set>

using namespace core;
using domain::GuardedCopy;
using domain::RequireCopySource;

namespace catalog {

// Where a family has both a size class and a record class, both call the same function here, so
// lookup and record identity cannot drift apart. After a change of the literal, a record that
// still carries the old GUID is no longer found.
TGuid TCatalogTechDataGuids::HeatPump()
{
    return TModGuid::FromString(QStringLiteral("{A4AC4B07-6239-4F92-A273-1217561407D4}"));
}
TGuid TCatalogTechDataGuids::Pump()
{
    return TModGuid::FromString(QStringLiteral("{F2011D09-E051-48B2-812D-BFFC0126DDBC}"));
}
TGuid TCatalogTechDataGuids::Storage()
{
    return TModGuid::FromString(QStringLiteral("{FB388DB2-0239-486B-A6C0-729179D6A79F}"));
}
TGuid TCatalogTechDataGuids::BlockTypeThermalPowerStation()
{
    return TModGuid::FromString(QStringLiteral("{71002D2A-3B1D-4769-B5AC-DF0BBA9FC03B}"));
}
TGuid TCatalogTechDataGuids::HeatingBoiler()
{
    return TModGuid::FromString(QStringLiteral("{6A135C69-F30A-4E7E-8911-25A9F6339C12}"));
}

// --- Family templates ---------------------------------------------------------------------------

template <class TSelf, TCatalogPlantGroupType Group>
bool TModelCatalogFamilyBasis<TSelf, Group>::Copy(const TModelBase* source)
{
    // The base part is copied first and its outcome is kept, since GuardedCopy receives it along
    // with the family's own step. RequireCopySource supplies the source as TSelf, which
    // CopyOwnFields needs to reach the private enumeration members of the concrete family.
    const bool result = TModelCatalogPlantBasis::Copy(source);
    const auto& other = RequireCopySource<TSelf>(this, source);
    return GuardedCopy(result, [&] { CopyOwnFields(other); });
}

// Brings a component type back to its defaults. The base reset comes first, so that the plant
// group and the family's None values are set on top of whatever it leaves. The description comes
// last and is chosen against the root's list of component types, so the object must already be
// linked to a root when this is called.
template <class TSelf, TCatalogPlantGroupType Group>
void TModelCatalogFamilyBasis<TSelf, Group>::Reinitialize()
{
    TModelCatalogPlantBasis::Reinitialize();
    GetPlantGroup()->SetType(Group);
    ResetOwnFields();
    SetUniqueLongDescription(RootOf(this)->GetBases(), DefaultName());
}

// A family size adds no copied fields of its own, so RequireCopySource is called for its type
// check and the returned reference is dropped. The cached record pointer of heat-pump and pump
// sizes is not taken over either; the copy finds its record in its own list.
template <class TSelf, class TBasis>
bool TModelCatalogFamilyDimension<TSelf, TBasis>::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogPlantDimension::Copy(source);
    RequireCopySource<TSelf>(this, source);
    return result;
}

// The template members above are defined in this source file, so other translation units rely on
// the instantiations listed here. A new family needs its own line, with the same plant group as in
// its class declaration; otherwise its Copy and Reinitialize can stay unresolved at link time.
template class TModelCatalogFamilyBasis<TModelCatalogStorageBasis, cpgStorage>;
template class TModelCatalogFamilyBasis<TModelCatalogBlockTypeThermalPowerStationBasis, cpgBlockTypeThermalPowerStation>;
template class TModelCatalogFamilyBasis<TModelCatalogPipeBasis, cpgPipeline>;
template class TModelCatalogFamilyBasis<TModelCatalogFittingBasis, cpgFitting>;
template class TModelCatalogFamilyBasis<TModelCatalogHeatingBoilerBasis, cpgHeatingBoiler>;
template class TModelCatalogFamilyBasis<TModelCatalogHeatPumpBasis, cpgHeatPump>;
template class TModelCatalogFamilyBasis<TModelCatalogPumpBasis, cpgPump>;
template class TModelCatalogFamilyDimension<TModelCatalogStorageDimension, TModelCatalogStorageBasis>;
template class TModelCatalogFamilyDimension<TModelCatalogBlockTypeThermalPowerStationDimension,
                                            TModelCatalogBlockTypeThermalPowerStationBasis>;
template class TModelCatalogFamilyDimension<TModelCatalogHeatingBoilerDimension, TModelCatalogHeatingBoilerBasis>;
template class TModelCatalogFamilyDimension<TModelCatalogHeatPumpDimension, TModelCatalogHeatPumpBasis>;
template class TModelCatalogFamilyDimension<TModelCatalogPumpDimension, TModelCatalogPumpBasis>;

// --- Storage ------------------------------------------------------------------------------------

void TModelCatalogStorageBasis::CopyOwnFields(const TModelCatalogStorageBasis& source)
{
    FStorageBasis->SetType(source.FStorageBasis->GetType());
    FInstallation->SetType(source.FInstallation->GetType());
    FSite->SetType(source.FSite->GetType());
    FSystem->SetType(source.FSystem->GetType());
}

void TModelCatalogStorageBasis::ResetOwnFields()
{
    FStorageBasis->SetType(sbtNone);
    FInstallation->SetType(sinNone);
    FSite->SetType(cisNone);
    FSystem->SetType(sstNone);
}

bool TModelCatalogStoragePerformanceIndexCurve::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogStoragePerformanceIndexCurve>(this, source);
    return GuardedCopy(result, [&] {
        // The fields are named one by one, so a field added to the point must be added here as
        // well, or the target silently keeps its old value.
        FPerformanceType = other.FPerformanceType;
        PerformanceIndex = other.PerformanceIndex;
        ContinuousRating = other.ContinuousRating;
        HotWaterVolumeFlow = other.HotWaterVolumeFlow;
        HeatingCircuitWaterVolumeFlow = other.HeatingCircuitWaterVolumeFlow;
        HeatingCircuitWaterFeedTemperature = other.HeatingCircuitWaterFeedTemperature;
        ColdWaterTemperature = other.ColdWaterTemperature;
        HotWaterOutletTemperature = other.HotWaterOutletTemperature;
        PressureLost = other.PressureLost;
    });
}

// --- Combined heat and power --------------------------------------------------------------------

void TModelCatalogBlockTypeThermalPowerStationBasis::CopyOwnFields(
    const TModelCatalogBlockTypeThermalPowerStationBasis& source)
{
    FBasisType->SetType(source.FBasisType->GetType());
    FModel->SetType(source.FModel->GetType());
    FApplication->SetType(source.FApplication->GetType());
    FSite->SetType(source.FSite->GetType());
}

void TModelCatalogBlockTypeThermalPowerStationBasis::ResetOwnFields()
{
    FBasisType->SetType(httNone);
    FModel->SetType(htmNone);
    FApplication->SetType(capNone);
    FSite->SetType(cisNone);
}

bool TModelCatalogBlockTypeThermalPowerStationCapabilityCurve::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogBlockTypeThermalPowerStationCapabilityCurve>(this, source);
    return GuardedCopy(result, [&] {
        FCapabilityType = other.FCapabilityType;
        FThermalCapacity = other.FThermalCapacity;
        FElectricPower = other.FElectricPower;
        FHeatSourceTemperature = other.FHeatSourceTemperature;
        FInletTemperature = other.FInletTemperature;
    });
}

void TModelCatalogBlockTypeThermalPowerStationTechData::SetMaxElectricalCapacity(double value)
{
    // NaN is refused too, as this comparison is false for it. A refused value leaves the previous
    // one in place without an error: after 50 is set, a call with -1 still leaves 50, whereas 0 is
    // stored. Minimum and maximum are not compared with each other.
    if (value >= 0)
        FMaxElectricalCapacity = value;
}

void TModelCatalogBlockTypeThermalPowerStationTechData::SetMinElectricalCapacity(double value)
{
    if (value >= 0)
        FMinElectricalCapacity = value;
}

// --- Media (fuels) ------------------------------------------------------------------------------

TModelCatalogMediumBasis::TModelCatalogMediumBasis()
{
    GetElementType()->SetType(cetMedium);
}

TModelCatalogMediumBasis::TModelCatalogMediumBasis(TModelCore* parent, TModelCore* owner)
    : TModelCatalogBasis(parent, owner)
{
    GetElementType()->SetType(cetMedium);
}

bool TModelCatalogMediumBasis::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return TModelCatalogBasis::InsertObject();
}

bool TModelCatalogMediumBasis::DeleteObject()
{
    // The check has to run first and its result is kept in a local variable, because the object no
    // longer exists after the base call. Nothing may touch a member between that call and the
    // return.
    const bool result = CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelCatalogBasis::DeleteObject(); // frees the component type
    return result;
}

void TModelCatalogMediumBasis::UpdateSortNumbers()
{
    NumberInListOrder(FMediumDimensions);
}

bool TModelCatalogMediumBasis::Copy(const TModelBase* source)
{
    // The sizes in FMediumDimensions are not part of the copy: they are registered with their own
    // parent, and the steps here carry over just category and group.
    const bool result = TModelCatalogBasis::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogMediumBasis>(this, source);
    return GuardedCopy(result, [&] {
        FCategory->SetType(other.FCategory->GetType());
        FGroup->SetType(other.FGroup->GetType());
    });
}

void TModelCatalogMediumBasis::Reinitialize()
{
    TModelCatalogBasis::Reinitialize();
    GetElementType()->SetType(cetMedium);
    FCategory->SetType(cbmNone);
    FGroup->SetType(cmbNone);
    SetUniqueLongDescription(RootOf(this)->GetBases(), QStringLiteral("Stofftyp"));
}

bool TModelCatalogMediumDimension::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // The return value of the base check is not used; the result reported is that of the class
    // check. The static_casts on the parent in InsertObject and DeleteObject depend on this check.
    TModelCatalogDimension::CheckParentOwner(exceptionClass);
    return CheckLinkClasses<TModelCatalogMediumBasis, TModelTIM>(exceptionClass);
}

bool TModelCatalogMediumDimension::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    auto* basis = static_cast<TModelCatalogMediumBasis*>(GetParent());
    // A GUID already in the parent's list ends the insertion before the base class has done
    // anything, so inserting the same size a second time returns false and changes nothing.
    if (basis->GetMediumDimensions()->ContainsGUID(GetUUID()))
        return false;
    TModelCatalogDimension::InsertObject();
    basis->GetMediumDimensions()->Add(this);
    return true;
}

bool TModelCatalogMediumDimension::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    auto* basis = static_cast<TModelCatalogMediumBasis*>(GetParent());
    // The size has to leave the list while it still exists; freed first, it would leave a dangling
    // pointer in the parent. Remove gives a position, so 0 is a hit on the first entry and counts
    // as success, while a negative value makes the result false. The size is freed in either case.
    const bool result = basis->GetMediumDimensions()->Remove(this) >= 0;
    TModelCatalogDimension::DeleteObject(); // frees the size
    return result;
}

bool TModelCatalogMediumDimension::Copy(const TModelBase* source)
{
    const bool result = TModelCatalogDimension::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogMediumDimension>(this, source);
    return GuardedCopy(result, [&] { FFuel = other.FFuel; });
}

void TModelCatalogMediumDimension::Reinitialize()
{
    TModelCatalogDimension::Reinitialize();
    // The cast gives null for a missing or foreign parent, so a detached size is reset without a
    // default description being chosen here.
    if (auto* basis = dynamic_cast<TModelCatalogMediumBasis*>(GetParent()))
        SetUniqueLongDescription(basis->GetMediumDimensions(), QStringLiteral("Stoffe"));
}

// --- Pipes and fittings -------------------------------------------------------------------------

void TModelCatalogPipeBasis::CopyOwnFields(const TModelCatalogPipeBasis& source)
{
    FPipeBasis->SetType(source.FPipeBasis->GetType());
}

void TModelCatalogPipeBasis::ResetOwnFields()
{
    FPipeBasis->SetType(cptNone);
}

void TModelCatalogFittingBasis::CopyOwnFields(const TModelCatalogFittingBasis& source)
{
    FFittingBasis->SetType(source.FFittingBasis->GetType());
}

void TModelCatalogFittingBasis::ResetOwnFields()
{
    FFittingBasis->SetType(TCatalogFittingBasisType::cftNone);
}

// --- Heat pumps ---------------------------------------------------------------------------------

void TModelCatalogHeatPumpBasis::CopyOwnFields(const TModelCatalogHeatPumpBasis& source)
{
    FBasisType->SetType(source.FBasisType->GetType());
    FModel->SetType(source.FModel->GetType());
    FApplication->SetType(source.FApplication->GetType());
    FSite->SetType(source.FSite->GetType());
}

void TModelCatalogHeatPumpBasis::ResetOwnFields()
{
    FBasisType->SetType(hptNone);
    FModel->SetType(hpmNone);
    FApplication->SetType(capNone);
    FSite->SetType(cisNone);
}

bool TModelCatalogHeatPumpCapabilityCurve::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogHeatPumpCapabilityCurve>(this, source);
    return GuardedCopy(result, [&] {
        FCapabilityType = other.FCapabilityType;
        ThermalCapacity = other.ThermalCapacity;
        ElectricPower = other.ElectricPower;
        HeatSourceTemperature = other.HeatSourceTemperature;
        InletTemperature = other.InletTemperature;
    });
}

namespace {

/// The record of the family GUID. The cache is checked against the list, so that a record deleted
/// meanwhile is never handed out.
template <class TRecord>
bool LocateRecord(const TModelCatalogPlantDimension* size, TModelCatalogPlantDimensionTechDataList* list,
                  const TGuid& guid, TRecord*& cache)
{
    if (cache && list->Contains(cache))
        return true;
    // Clearing the cache before the search means that a failed lookup leaves null behind, not the
    // pointer that has just been found out of date.
    cache = nullptr;
    TModelCatalogPlantDimensionTechData* found = list->FindByGUID(guid);
    if (!found)
        return false;
    // A record can carry the family GUID and still be of another class. The cast then leaves the
    // cache null before the exception is thrown, so the next call searches again instead of
    // returning a pointer of the wrong type.
    cache = dynamic_cast<TRecord*>(found);
    if (!cache)
        throw EModelCastException(QStringLiteral("Invalid class type cast: %1 in %2")
                                      .arg(ClassNameOf(found), ClassNameOf(size)));
    return true;
}

} // namespace

bool TModelCatalogHeatPumpDimension::LocateTechData() const
{
    // The const_cast gives a const method access to GetTechDataList; FRecord itself is mutable, so
    // the lookup can refresh the cache.
    auto* self = const_cast<TModelCatalogHeatPumpDimension*>(this);
    return LocateRecord(this, self->GetTechDataList(), TechDataGuid(), FRecord);
}

TModelCatalogHeatPumpCapabilityCurveList* TModelCatalogHeatPumpDimension::GetCapabilityCurves() const
{
    TModelCatalogHeatPumpTechData* record = Record();
    return record ? record->GetCapabilityCurves() : nullptr;
}

double TModelCatalogHeatPumpDimension::GetMaxThermalCapacity() const
{
    const auto* record = Record();
    // A result of 0 can mean that there is no record or that the record holds 0; LocateTechData
    // tells the two apart. The other value getters work the same way.
    return record ? record->MaxThermalCapacity : 0;
}

double TModelCatalogHeatPumpDimension::GetMaxInletTemperature() const
{
    const auto* record = Record();
    return record ? record->MaxInletTemperature : 0;
}

double TModelCatalogHeatPumpDimension::GetMinHeatSourceTemperature() const
{
    const auto* record = Record();
    return record ? record->MinHeatSourceTemperature : 0;
}

double TModelCatalogHeatPumpDimension::GetVariationInHotWaterTemperature() const
{
    const auto* record = Record();
    return record ? record->VariationInHotWaterTemperature : 0;
}

double TModelCatalogHeatPumpDimension::GetThermalCapacityAdditionalHeating() const
{
    const auto* record = Record();
    return record ? record->ThermalCapacityAdditionalHeating : 0;
}

bool TModelCatalogHeatPumpDimension::GetHasAdditionalHeating() const
{
    const auto* record = Record();
    return record && record->HasAdditionalHeating;
}

void TModelCatalogHeatPumpDimensionList::SortByMaxThermalCapacity(int direction)
{
    // Every direction other than 1 sorts descending. With capacities 5 and 8, direction 1 gives -1
    // and puts 5 first, while direction 0 turns this into 1 and puts 8 first. Sizes without a
    // record count as 0. Each comparison looks the records up again, so a record of the wrong
    // class makes the sort throw.
    const int sign = direction == 1 ? 1 : -1;
    Sort([sign](TModelCore* a, TModelCore* b) {
        const double ca = static_cast<TModelCatalogHeatPumpDimension*>(a)->GetMaxThermalCapacity();
        const double cb = static_cast<TModelCatalogHeatPumpDimension*>(b)->GetMaxThermalCapacity();
        return sign * (ca < cb ? -1 : (ca > cb ? 1 : 0));
    });
}

// --- Pumps --------------------------------------------------------------------------------------

void TModelCatalogPumpBasis::CopyOwnFields(const TModelCatalogPumpBasis& source)
{
    FBasisType->SetType(source.FBasisType->GetType());
    FConstruction->SetType(source.FConstruction->GetType());
    FDesign->SetType(source.FDesign->GetType());
    FHydraulic->SetType(source.FHydraulic->GetType());
}

void TModelCatalogPumpBasis::ResetOwnFields()
{
    FBasisType->SetType(ptbNone);
    FConstruction->SetType(ppoNone);
    FDesign->SetType(dtpNone);
    FHydraulic->SetType(phtNone);
}

bool TModelCatalogPumpCharacteristicCurve::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    const auto& other = RequireCopySource<TModelCatalogPumpCharacteristicCurve>(this, source);
    return GuardedCopy(result, [&] {
        Stage = other.Stage;
        Head = other.Head;
        Flow = other.Flow;
    });
}

int TModelCatalogPumpTechData::CountStages() const
{
    // The set drops repeated numbers: points with stages 1, 1, 2 and 3 give 3. Stage 0, the
    // default of a point, counts as a stage of its own, null entries are skipped, and an empty
    // curve gives 0.
    std::set<int> stages;
    for (int i = 0; i < FPoints.Count(); ++i)
        if (const auto* point = FPoints.GetItem(i))
            stages.insert(point->Stage);
    return static_cast<int>(stages.size());
}

bool TModelCatalogPumpDimension::LocateTechData() const
{
    auto* self = const_cast<TModelCatalogPumpDimension*>(this);
    return LocateRecord(this, self->GetTechDataList(), TechDataGuid(), FRecord);
}

double TModelCatalogPumpDimension::GetMaxHead() const
{
    const auto* record = Record();
    return record ? record->MaxHead : 0;
}

double TModelCatalogPumpDimension::GetMinHead() const
{
    const auto* record = Record();
    return record ? record->MinHead : 0;
}

double TModelCatalogPumpDimension::GetMaxFlow() const
{
    const auto* record = Record();
    return record ? record->MaxFlow : 0;
}

int TModelCatalogPumpDimension::GetStageCount() const
{
    const auto* record = Record();
    // The stages are counted anew on each call, so points added to or removed from the record show
    // up at once.
    return record ? record->CountStages() : 0;
}

} // namespace catalog

/*
 * Copies and resets the heat generators, burners, storages, wells, ground collectors and the
 * heat-pump control. A Copy runs the base class's Copy first, then takes the source as its own
 * class and hands its field assignments to GuardedCopy together with the base result. Reinitialize
 * also starts with the base, because the base reset puts type codes back to a none value; heat
 * pump, boiler, power station and control then set their own code again.
 */
#include "modHeatGenerators.h"

using namespace core;

namespace domain {

// Calls TModelDevice::Copy directly, since TModelFixedDevice declares no Copy of its own; the four
// numbers in Values would be lost if they were not assigned here.
bool TModelHeatingGenerator::Copy(const TModelBase* source)
{
    const bool result = TModelDevice::Copy(source);
    const auto& o = RequireCopySource<TModelHeatingGenerator>(this, source);
    return GuardedCopy(result, [&] {
        FGeneratorType.SetType(o.FGeneratorType.GetType());
        FFuel.SetType(o.FFuel.GetType());
        Values = o.Values;
    });
}

void TModelHeatingGenerator::Reinitialize()
{
    TModelFixedDevice::Reinitialize();
    FGeneratorType.SetType(phgNone);
    FFuel.SetType(mtfNone);
}

// The generator type and the fuel arrive through the base Copy; only the long description is added
// here.
bool TModelHeatPump::Copy(const TModelBase* source)
{
    const bool result = TModelHeatingGenerator::Copy(source);
    const auto& o = RequireCopySource<TModelHeatPump>(this, source);
    return GuardedCopy(result, [&] { SetLongDescription(o.GetLongDescription()); });
}

// The base leaves phgNone behind, so the heat-pump code has to be set after the call, not before
// it.
void TModelHeatPump::Reinitialize()
{
    TModelHeatingGenerator::Reinitialize();
    FGeneratorType.SetType(phgHeatPump);
}

bool TModelBurner::Copy(const TModelBase* source)
{
    const bool result = TModelDevice::Copy(source);
    const auto& o = RequireCopySource<TModelBurner>(this, source);
    return GuardedCopy(result, [&] { FBurnerType.SetType(o.FBurnerType.GetType()); });
}

// A boiler made without links gets a burner without links, so FBurner is set on this path too.
TModelHeatingBoiler::TModelHeatingBoiler() : FBurner(std::make_unique<TModelBurner>())
{
    FGeneratorType.SetType(phgHeatingBoiler);
}

// The boiler becomes the burner's parent and both share one owner. That fits
// TModelDevice::CheckParentOwner, which accepts a plant component as the parent of a device.
TModelHeatingBoiler::TModelHeatingBoiler(TModelCore* parent, TModelCore* owner)
    : TModelHeatingGenerator(parent, owner)
    , FBurner(std::make_unique<TModelBurner>(this, owner))
{
    FGeneratorType.SetType(phgHeatingBoiler);
}

bool TModelHeatingBoiler::Copy(const TModelBase* source)
{
    const bool result = TModelHeatingGenerator::Copy(source);
    const auto& o = RequireCopySource<TModelHeatingBoiler>(this, source);
    return GuardedCopy(result, [&] {
        FBoilerType.SetType(o.FBoilerType.GetType());
        // Copies into the burner this boiler already owns, so pointers handed out by GetBurner
        // stay valid and no ownership moves.
        FBurner->Copy(o.FBurner.get());
    });
}

void TModelHeatingBoiler::Reinitialize()
{
    TModelHeatingGenerator::Reinitialize();
    FBurner->Clear();
    FGeneratorType.SetType(phgHeatingBoiler);
    FBoilerType.SetType(pbtNone);
}

void TModelBlockTypeThermalPowerStation::Reinitialize()
{
    TModelHeatingGenerator::Reinitialize();
    FGeneratorType.SetType(phgBlockTypeThermalPowerStation);
}

bool TModelStorage::Copy(const TModelBase* source)
{
    const bool result = TModelDevice::Copy(source);
    const auto& o = RequireCopySource<TModelStorage>(this, source);
    return GuardedCopy(result, [&] {
        FStorageType.SetType(o.FStorageType.GetType());
        FSystem.SetType(o.FSystem.GetType());
        Values = o.Values;
    });
}

bool TModelWell::Copy(const TModelBase* source)
{
    const bool result = TModelDevice::Copy(source);
    const auto& o = RequireCopySource<TModelWell>(this, source);
    return GuardedCopy(result, [&] {
        FWellType.SetType(o.FWellType.GetType());
        Values = o.Values;
        Flag1 = o.Flag1;
        Flag2 = o.Flag2;
    });
}

bool TModelGroundCollector::Copy(const TModelBase* source)
{
    const bool result = TModelDevice::Copy(source);
    const auto& o = RequireCopySource<TModelGroundCollector>(this, source);
    return GuardedCopy(result, [&] {
        FCollectorType.SetType(o.FCollectorType.GetType());
        FGround.SetType(o.FGround.GetType());
        Values = o.Values;
    });
}

// Checks the class itself with a dynamic_cast: a source that is not a heat-pump control, or is
// null at this point, raises EModelCastException naming both classes. The check comes after the
// base Copy has run.
bool TModelHeatPumpControl::Copy(const TModelBase* source)
{
    const bool result = TModelControl::Copy(source);
    const auto* o = dynamic_cast<const TModelHeatPumpControl*>(source);
    if (!o)
        throw EModelCastException(QStringLiteral("Invalid ClassType %1.copy(%2)").arg(ClassNameOf(this), ClassNameOf(source)));
    return GuardedCopy(result, [&] { FMode.SetType(o->FMode.GetType()); });
}

// TModelControl::Reinitialize sets the control type to pccNone, so pccHeatPump must be restored
// after it.
void TModelHeatPumpControl::Reinitialize()
{
    TModelControl::Reinitialize();
    GetControlType()->SetType(pccHeatPump);
    FMode.SetType(omelNone);
}

} // namespace domain

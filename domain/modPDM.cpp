/*
 * Implements the life cycle of the profiles and of a tariff's rate periods: check the links,
 * insert, copy, reset, delete. A usage or tariff profile is entered in two lists of the container,
 * the common profile list and the one for its kind, and leaves both on deletion. CheckParentOwner
 * comes first when inserting or deleting, because the code after it casts parent and owner without
 * a test. Rate periods are kept in the list of their parent tariff alone.
 */
#include "modPDM.h"

using namespace core;

namespace domain {

bool TModelManufacturer::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    const auto& o = RequireCopySource<TModelManufacturer>(this, source);
    return GuardedCopy(result, [&] {
        Value = o.Value;
        Text1 = o.Text1;
        Text2 = o.Text2;
    });
}

// Resets the three fields to their initial state and reports true whatever the base Clear
// returned.
bool TModelManufacturer::Clear()
{
    TModelBase::Clear();
    Value = 0;
    Text1.clear();
    Text2.clear();
    return true;
}

TModelPDM::~TModelPDM() = default;

// Creates the reference on the first call, so the result is not null and later calls return the
// same object. The profile keeps ownership.
TModelComponentCatalogReference* TModelProfileComponent::GetCatalogReference()
{
    if (!FCatalogReference)
        FCatalogReference = std::make_unique<TModelComponentCatalogReference>();
    return FCatalogReference.get();
}

// --- TModelProfile ------------------------------------------------------------------------------

bool TModelProfile::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelPDM, TModelPDM>(exceptionClass);
}

bool TModelProfile::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // Must be sent while the profile is still whole and listed; the removal comes last because the
    // object may be gone after it.
    NotifyModelChange(this, this, true);
    // Plant elements list profiles without owning them: those lists forget the profile as it goes.
    return DeleteFromList(*static_cast<TModelPDM*>(GetParent())->GetProfiles());
}

// The check proves that the parent is a TModelPDM, which makes the static_cast below valid. The
// result is that of the entry in the common profile list.
bool TModelProfile::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelProfileComponent::InsertObject();
    return InsertIntoList(*static_cast<TModelPDM*>(GetParent())->GetProfiles());
}

bool TModelProfile::Copy(const TModelBase* source)
{
    const bool result = TModelComponent::Copy(source);
    const auto& o = RequireCopySource<TModelProfile>(this, source);
    return GuardedCopy(result, [&] { FProfileType.SetType(o.FProfileType.GetType()); });
}

// Needs an owner: PDM() is a plain cast, and the new name is chosen against the owner's profile
// list.
void TModelProfile::Reinitialize()
{
    TModelComponent::Reinitialize();
    FProfileType.SetType(pitNone);
    SetUniqueLongDescription(PDM()->GetProfiles(), QStringLiteral("Profil"));
}

// --- TModelProfileUsage -------------------------------------------------------------------------

TModelProfileUsage::TModelProfileUsage()
{
    GetProfileType()->SetType(pitUsage);
    ResetValues();
}

TModelProfileUsage::TModelProfileUsage(TModelCore* parent, TModelCore* owner) : TModelProfile(parent, owner)
{
    GetProfileType()->SetType(pitUsage);
    ResetValues();
}

// Shared by the constructors and Reinitialize so that new and reset profiles agree: all 25 entries
// become 0, then the one at index 10 becomes 20.0.
void TModelProfileUsage::ResetValues()
{
    Values.fill(0);
    Values[10] = 20.0;
}

// The usage list goes first because the base call may free this profile. The outcome is kept in a
// local for the same reason: nothing of the object is touched after TModelProfile::DeleteObject.
// The return value tells whether the profile stood in the usage list.
bool TModelProfileUsage::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    const bool listed = PDM()->GetUsageProfiles()->Remove(this) >= 0;
    TModelProfile::DeleteObject();
    return listed;
}

// The base call enters the profile in the common list, then the usage list follows; the value
// returned is that of the second entry.
bool TModelProfileUsage::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelProfile::InsertObject();
    return InsertIntoList(*PDM()->GetUsageProfiles());
}

bool TModelProfileUsage::Copy(const TModelBase* source)
{
    const bool result = TModelProfile::Copy(source);
    const auto& o = RequireCopySource<TModelProfileUsage>(this, source);
    return GuardedCopy(result, [&] {
        FUsageType.SetType(o.FUsageType.GetType());
        FDayType.SetType(o.FDayType.GetType());
        Values = o.Values;
    });
}

// The base reset sets the profile type to pitNone, so pitUsage is restored after it.
void TModelProfileUsage::Reinitialize()
{
    TModelProfile::Reinitialize();
    GetProfileType()->SetType(pitUsage);
    FUsageType.SetType(putNone);
    FDayType.SetType(pudNone);
    ResetValues();
}

// --- TModelProfileTariff ------------------------------------------------------------------------

TModelProfileTariff::TModelProfileTariff()
{
    GetProfileType()->SetType(pitTariff);
}

TModelProfileTariff::TModelProfileTariff(TModelCore* parent, TModelCore* owner) : TModelProfile(parent, owner)
{
    GetProfileType()->SetType(pitTariff);
}

// Same order as for usage profiles: leave the tariff list, remember whether it was there, then let
// the base delete the profile, after which no member may be used.
bool TModelProfileTariff::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    const bool listed = PDM()->GetTariffProfiles()->Remove(this) >= 0;
    TModelProfile::DeleteObject();
    return listed;
}

bool TModelProfileTariff::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelProfile::InsertObject();
    return InsertIntoList(*PDM()->GetTariffProfiles());
}

bool TModelProfileTariff::Copy(const TModelBase* source)
{
    const bool result = TModelProfile::Copy(source);
    const auto& o = RequireCopySource<TModelProfileTariff>(this, source);
    return GuardedCopy(result, [&] {
        FTariffType.SetType(o.FTariffType.GetType());
        Value = o.Value;
        Amount = o.Amount;
    });
}

// pitTariff must follow the base call, which has just set pitNone.
void TModelProfileTariff::Reinitialize()
{
    TModelProfile::Reinitialize();
    GetProfileType()->SetType(pitTariff);
    FTariffType.SetType(potNone);
    Value = 0;
    Amount = 0;
    // The name just given counts as taken: a tariff already in the list moves to the next number.
    SetUniqueLongDescription(PDM()->GetProfiles(), QStringLiteral("Profil"));
}

// --- TModelProfileContractRateTariff ------------------------------------------------------------

bool TModelProfileContractRateTariff::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelProfileTariff, TModelPDM>(exceptionClass);
}

// The parent tariff's list is the single list concerned, so no container list has to be updated
// here.
bool TModelProfileContractRateTariff::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return DeleteFromList(*static_cast<TModelProfileTariff*>(GetParent())->GetContractRateTariffs());
}

bool TModelProfileContractRateTariff::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelProfileComponent::InsertObject();
    return InsertIntoList(*static_cast<TModelProfileTariff*>(GetParent())->GetContractRateTariffs());
}

// Goes straight to TModelComponent::Copy; the type and both limits are the period's own data. The
// parent tariff is not changed by this method.
bool TModelProfileContractRateTariff::Copy(const TModelBase* source)
{
    const bool result = TModelComponent::Copy(source);
    const auto& o = RequireCopySource<TModelProfileContractRateTariff>(this, source);
    return GuardedCopy(result, [&] {
        FRateType.SetType(o.FRateType.GetType());
        FFrom = o.FFrom;
        FTo = o.FTo;
    });
}

void TModelProfileContractRateTariff::Reinitialize()
{
    TModelComponent::Reinitialize();
    FRateType.SetType(pdcNone);
    FFrom = FTo = 0;
    SetUniqueLongDescription(static_cast<TModelPDM*>(GetOwner())->GetProfiles(), QStringLiteral("Tarif"));
}

} // namespace domain

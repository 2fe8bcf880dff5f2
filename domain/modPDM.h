/*
 * Defines the container TModelPDM, the profile classes that live in it and typed lists for them.
 * Every profile is in the common list, and usage and tariff profiles are also in a list of their
 * kind, which only refers to them. Profiles reach the container through their owner link, which
 * PDM() casts. Callers build an object with parent and owner, call InsertObject to register it,
 * and later DeleteObject to take it out again.
 */
#pragma once

// The profile data model: usage and tariff profiles with the rate periods of a tariff, held by the
// container TModelPDM; and the manufacturer record that every plant element owns.

#include "modBuildingTypes.h"
#include "modComponent.h"
#include "modContainer.h"
#include "modCopy.h"
#include "modList.h"

#include <array>
#include <cstdint>
#include <memory>

namespace domain {

// Declared ahead because the list classes below, and through them the container, name these types
// before they are defined.
class TModelProfile;
class TModelProfileUsage;
class TModelProfileTariff;
class TModelProfileContractRateTariff;

class TModelProfileList : public core::TModelCoreListOf<TModelProfile> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelProfileUsageList : public core::TModelCoreListOf<TModelProfileUsage> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelProfileTariffList : public core::TModelCoreListOf<TModelProfileTariff> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelProfileContractRateTariffList : public core::TModelCoreListOf<TModelProfileContractRateTariff> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};

/// One value and two texts of a maker; only copied and cleared.
class TModelManufacturer : public core::TModelBase {
public:
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    std::int64_t Value = 0;
    QString Text1;
    QString Text2;
};

/// The profile container.
class TModelPDM : public core::TModelContainer {
public:
    using TModelContainer::TModelContainer;
    ~TModelPDM() override;
    // The container is the root for its profiles and is entered nowhere itself, so inserting it
    // reports false.
    bool InsertObject() override { return false; }

    core::TModelCoreList* GetProfileGroups() { return &FGroups; }
    TModelProfileList* GetProfiles() { return &FProfiles; }
    TModelProfileUsageList* GetUsageProfiles() { return &FUsage; }
    TModelProfileTariffList* GetTariffProfiles() { return &FTariff; }

private:
    // The borrowing lists go first, then the owning ones.
    core::TModelCoreList FGroups{true, false};
    // Owns the profiles. Members are destroyed in reverse order of declaration, so FTariff and
    // FUsage go before this list and never refer to freed profiles; keep that order.
    TModelProfileList FProfiles{true, false};
    // Refers to profiles that FProfiles owns; the first flag is false here, so removing an entry
    // does not free it.
    TModelProfileUsageList FUsage{false, false};
    TModelProfileTariffList FTariff{false, false};
};

/// Base of the profile objects: an optional link into the product catalogue.
class TModelProfileComponent : public core::TModelComponent {
public:
    using TModelComponent::TModelComponent;
    // Creates the reference when first asked for, so even a read-only look brings one into being.
    core::TModelComponentCatalogReference* GetCatalogReference();

private:
    // Stays null until GetCatalogReference is called.
    std::unique_ptr<core::TModelComponentCatalogReference> FCatalogReference;
};

/// A profile; parent and owner the PDM; default name "Profil".
class TModelProfile : public TModelProfileComponent {
public:
    TModelProfile() = default;
    TModelProfile(core::TModelCore* parent, core::TModelCore* owner) : TModelProfileComponent(parent, owner) {}

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TProfileEnum* GetProfileType() { return &FProfileType; }

protected:
    // An unchecked cast: it is valid only after CheckParentOwner has accepted the links or when
    // the owner is otherwise known to be a TModelPDM.
    TModelPDM* PDM() const { return static_cast<TModelPDM*>(GetOwner()); }

private:
    TProfileEnum FProfileType;
};

// A profile of type pitUsage with 25 numbers, a kind of usage and a kind of day; also kept in the
// container's usage list.
class TModelProfileUsage : public TModelProfile {
public:
    static constexpr int ValueCount = 25;
    TModelProfileUsage();
    TModelProfileUsage(core::TModelCore* parent, core::TModelCore* owner);

    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TProfileUsageEnum* GetUsageType() { return &FUsageType; }
    TProfileUsageDayEnum* GetDayType() { return &FDayType; }
    std::array<double, ValueCount> Values{};

private:
    // Puts the default numbers in place; one of them is not zero, so filling Values with 0 is no
    // substitute.
    void ResetValues();
    TProfileUsageEnum FUsageType;
    TProfileUsageDayEnum FDayType;
};

// A profile of type pitTariff that also acts as the parent of its rate periods; also kept in the
// container's tariff list.
class TModelProfileTariff : public TModelProfile {
public:
    TModelProfileTariff();
    TModelProfileTariff(core::TModelCore* parent, core::TModelCore* owner);

    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TProfileTariffEnum* GetTariffType() { return &FTariffType; }
    TModelProfileContractRateTariffList* GetContractRateTariffs() { return &FRates; }
    std::int32_t Value = 0;
    double Amount = 0;

private:
    TProfileTariffEnum FTariffType;
    // Owns the rate periods, with the same flags as the owning lists of the container, so they end
    // with the tariff.
    TModelProfileContractRateTariffList FRates{true, false};
};

/// A rate period of a tariff; parent the tariff, owner the PDM; default name "Tarif".
class TModelProfileContractRateTariff : public TModelProfileComponent {
public:
    using TModelProfileComponent::TModelProfileComponent;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TProfileContractRateTariffEnum* GetRateType() { return &FRateType; }
    // Stores the number as given; the setters do not compare start and end, so a caller that needs
    // them in order has to see to it.
    void SetTimeRateFrom(double value) { FFrom = value; }
    double GetTimeRateFrom() const { return FFrom; }
    void SetTimeRateTo(double value) { FTo = value; }
    double GetTimeRateTo() const { return FTo; }

private:
    TProfileContractRateTariffEnum FRateType;
    double FFrom = 0;
    double FTo = 0;
};

} // namespace domain

#pragma once

// The contact information model: the container TModelCIM with its contacts, and below every
// contact its postal addresses, connections ("Verbindungen") and bank accounts. The texts of these
// objects have no accessors of their own in the model; they are emptied and copied only.

#include "modContactTypes.h"
#include "modCopy.h"
#include "modContainer.h"
#include "modList.h"

#include <array>
#include <cstdint>
#include <memory>

namespace domain {

class TModelCIM;
class TModelContact;
class TModelAddress;
class TModelConnect;
class TModelBankAccount;

/// Walks a contact with its children; every visit does nothing here.
class TModelContactVisitor : public core::TModelVisitor {
public:
    virtual void VisitContact(TModelContact*) {}
    virtual void VisitAddress(TModelAddress*) {}
    virtual void VisitConnect(TModelConnect*) {}
    virtual void VisitBankAccount(TModelBankAccount*) {}
};

class TModelContactComponent : public core::TModelComponent {
public:
    using TModelComponent::TModelComponent;

    /// The component copy; the source must be a contact component (else EModelCopyException); an
    /// own extra list that holds items takes the source's items (false when the source has none).
    bool Copy(const core::TModelBase* source) override;
    /// The component reset; the extra list is emptied.
    void Reinitialize() override;
    virtual void Accept(core::TModelVisitor* visitor) = 0;

    /// Optional extra list; no operation of the program creates it.
    core::TModelCoreList* GetExtraList() const { return FExtra.get(); }
    void CreateExtraList() { FExtra = std::make_unique<core::TModelCoreList>(false, false); }

private:
    std::unique_ptr<core::TModelCoreList> FExtra;
};

class TModelContactList : public core::TModelCoreListOf<TModelContact> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelAddressList : public core::TModelCoreListOf<TModelAddress> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelConnectList : public core::TModelCoreListOf<TModelConnect> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelBankAccountList : public core::TModelCoreList {
public:
    using TModelCoreList::TModelCoreList;
};
using TModelAddressIterator = core::TModelCoreIteratorOf<TModelAddress>;
using TModelConnectIterator = core::TModelCoreIteratorOf<TModelConnect>;
using TModelBankAccountIterator = core::TModelCoreIteratorOf<TModelBankAccount>;

/// The contact container of a project or of the master data.
class TModelCIM : public core::TModelContainer {
public:
    using TModelContainer::TModelContainer;
    ~TModelCIM() override;

    /// DeleteObjects of the contact groups, contacts and contact media; true.
    bool DeleteObject() override;
    /// False: a container is never registered anywhere.
    bool InsertObject() override { return false; }
    void UpdateSortNumbers() override;

    TModelContactList* GetContacts() { return &FContacts; }
    core::TModelCoreList* GetContactGroups() { return &FContactGroups; }
    core::TModelCoreList* GetContactMedia() { return &FContactMedia; }
    bool HasContactMedia() const { return FContactMedia.Count() > 0; }

private:
    core::TModelCoreList FContactGroups{true, false};  // stays empty
    TModelContactList FContacts{true, false};
    core::TModelCoreList FContactMedia{true, false};   // stays empty
};

class TModelContact : public TModelContactComponent {
public:
    static constexpr int TextCount = 10;

    TModelContact() = default;
    TModelContact(core::TModelCore* parent, core::TModelCore* owner) : TModelContactComponent(parent, owner) {}
    ~TModelContact() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Deletes the addresses and connections, then leaves the contact list of the container (which
    /// frees it with its bank accounts); true when it was there.
    bool DeleteObject() override;
    /// Joins the container's contact list unless its GUID is there; true when appended.
    bool InsertObject() override;
    void UpdateSortNumbers() override;
    /// Takes the types, the number and every text but the second.
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

    TContactEnum* GetContactType() const { return FContactType.get(); }
    TContactGenderEnum* GetGender() const { return FGender.get(); }
    TModelAddressList* GetAddresses() { return &FAddresses; }
    TModelConnectList* GetConnects() { return &FConnects; }
    TModelBankAccountList* GetBankAccounts() { return &FBankAccounts; }

    std::array<QString, TextCount> Texts;
    std::int64_t Number = 0;

private:
    std::unique_ptr<TContactEnum> FContactType = std::make_unique<TContactEnum>();
    std::unique_ptr<TContactGenderEnum> FGender = std::make_unique<TContactGenderEnum>();
    TModelAddressList FAddresses{true, false};
    TModelConnectList FConnects{true, false};
    TModelBankAccountList FBankAccounts{true, false};
};

/// A postal address of a contact; default name "Addresse".
class TModelAddress : public TModelContactComponent {
public:
    static constexpr int TextCount = 8;
    using TModelContactComponent::TModelContactComponent;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

    TContactAddressEnum* GetAddressType() const { return FType.get(); }
    std::array<QString, TextCount> Texts;

private:
    std::unique_ptr<TContactAddressEnum> FType = std::make_unique<TContactAddressEnum>();
};

/// A connection (telephone, mail, ...) of a contact; default name "Verbindungen".
class TModelConnect : public TModelContactComponent {
public:
    static constexpr int TextCount = 13;
    using TModelContactComponent::TModelContactComponent;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

    TContactConnectEnum* GetConnectType() const { return FType.get(); }
    std::int32_t Number = 0;
    std::array<QString, TextCount> Texts;

private:
    std::unique_ptr<TContactConnectEnum> FType = std::make_unique<TContactConnectEnum>();
};

/// A bank account of a contact; it lives and goes with its contact only.
class TModelBankAccount : public TModelContactComponent {
public:
    static constexpr int TextCount = 5;
    using TModelContactComponent::TModelContactComponent;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// The checks; false: a bank account leaves no list.
    bool DeleteObject() override;
    /// The checks; false: a bank account joins no list.
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

    TContactBankAccountEnum* GetBankAccountType() const { return FType.get(); }
    std::array<QString, TextCount> Texts;

private:
    std::unique_ptr<TContactBankAccountEnum> FType = std::make_unique<TContactBankAccountEnum>();
};

} // namespace domain

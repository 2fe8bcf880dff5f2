/*
 * Carries out the life of the contact model: joining and leaving lists, copying, resetting,
 * renumbering and visiting. A TModelCIM is the root; contacts have it as parent and owner, while
 * addresses, connections and bank accounts have a contact as parent and the TModelCIM as owner.
 * Operations that use the parent's list first run CheckParentOwner, because the static_casts that
 * follow rely on it. Copy and Reinitialize run the base step and then the class's own fields, and
 * the contact's own part leaves its child lists alone. A visitor enters at the contact and is
 * handed on to the children.
 */
#include "modCIM.h"

using namespace core;

namespace domain {

namespace {

// TItem has to be named at the call, as nothing in the arguments tells it; the bank account list
// is a plain TModelCoreList without an item type.
template <class TItem, class TList>
void AcceptAll(TList& list, TModelVisitor* visitor)
{
    // A walker of its own: the list's shared iterator may be in use by the caller.
    TModelCoreIteratorOf<TItem> it(&list);
    while (it.Next())
        it.Current()->Accept(visitor);
}

void RenumberWhenFilled(TModelCoreList& list)
{
    // An empty list has nothing to number and is left untouched.
    if (list.Count() > 0)
        list.UpdateObjectsSortNumber();
}

// The cast is unchecked: it holds only once CheckParentOwner has accepted the parent as a
// TModelContact, so callers run that check first.
TModelContact* ParentContact(const TModelCore* object)
{
    return static_cast<TModelContact*>(object->GetParent());
}

} // namespace

// --- TModelContactComponent ---------------------------------------------------------------------

bool TModelContactComponent::Copy(const TModelBase* source)
{
    const bool result = TModelComponent::Copy(source);
    // A source of a foreign class raises here, outside the guard, so the exception reaches the
    // caller instead of turning into false; the base part has already run by then.
    const auto& other = RequireCopySource<TModelContactComponent>(this, source);
    // The own items decide, not the source's: with 2 own items and a source without a list the
    // throw below becomes false, while an empty own list skips 5 source items and the base result
    // stands.
    return GuardedCopy(result, [&] {
        if (FExtra && FExtra->Count() > 0) {
            if (!other.FExtra)
                throw std::runtime_error("no source list");
            FExtra->CopyFrom(other.FExtra.get());
        }
    });
}

void TModelContactComponent::Reinitialize()
{
    TModelComponent::Reinitialize();
    if (FExtra && FExtra->Count() > 0)
        FExtra->Clear();
}

// --- TModelCIM ----------------------------------------------------------------------------------

TModelCIM::~TModelCIM() = default;

bool TModelCIM::DeleteObject()
{
    FContactGroups.DeleteObjects();
    FContacts.DeleteObjects();
    FContactMedia.DeleteObjects();
    return true;
}

void TModelCIM::UpdateSortNumbers()
{
    RenumberWhenFilled(FContactGroups);
    RenumberWhenFilled(FContacts);
    RenumberWhenFilled(FContactMedia);
}

// --- TModelContact ------------------------------------------------------------------------------

TModelContact::~TModelContact() = default;

bool TModelContact::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // The first class is the one the parent must have, the second the owner's; for a contact both
    // are the container.
    return CheckLinkClasses<TModelCIM, TModelCIM>(exceptionClass);
}

bool TModelContact::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // The children go first, while the contact is still a member of the container. Leaving that
    // list frees the contact, so no member may be used after the return expression.
    FAddresses.DeleteObjects();
    FConnects.DeleteObjects();
    TModelContactComponent::DeleteObject();
    return DeleteFromList(*static_cast<TModelCIM*>(GetParent())->GetContacts());
}

bool TModelContact::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    // The base step comes before the list, so it has run even when the GUID is already there and
    // the result is false.
    TModelContactComponent::InsertObject();
    return InsertIntoList(*static_cast<TModelCIM*>(GetParent())->GetContacts());
}

void TModelContact::UpdateSortNumbers()
{
    RenumberWhenFilled(FAddresses);
    RenumberWhenFilled(FConnects);
    RenumberWhenFilled(FBankAccounts);
}

bool TModelContact::Copy(const TModelBase* source)
{
    const bool result = TModelContactComponent::Copy(source);
    const auto& other = RequireCopySource<TModelContact>(this, source);
    return GuardedCopy(result, [&] {
        // Each object has type holders of its own behind a unique_ptr, so the value is carried
        // over, not the pointer.
        FContactType->SetType(other.FContactType->GetType());
        FGender->SetType(other.FGender->GetType());
        Number = other.Number;
        // The second text is the contact's own and stays.
        for (int i = 0; i < TextCount; ++i)
            if (i != 1)
                Texts[i] = other.Texts[i];
    });
}

void TModelContact::Reinitialize()
{
    TModelContactComponent::Reinitialize();
    // All ten texts are emptied, including the second one, which Copy leaves alone.
    Texts.fill(QString());
    Number = 0;
    FGender->SetType(gctNone);
    FContactType->SetType(cceNone);
}

void TModelContact::Accept(TModelVisitor* visitor)
{
    auto* contactVisitor = dynamic_cast<TModelContactVisitor*>(visitor);
    if (!contactVisitor)
        return;
    // The children get the visitor as it came and cast it again themselves; the order is the
    // contact, then addresses, connections and bank accounts.
    contactVisitor->VisitContact(this);
    AcceptAll<TModelAddress>(FAddresses, visitor);
    AcceptAll<TModelConnect>(FConnects, visitor);
    AcceptAll<TModelBankAccount>(FBankAccounts, visitor);
}

// --- TModelAddress ------------------------------------------------------------------------------

bool TModelAddress::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelContact, TModelCIM>(exceptionClass);
}

bool TModelAddress::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelContactComponent::DeleteObject();
    return DeleteFromList(*ParentContact(this)->GetAddresses());
}

bool TModelAddress::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelContactComponent::InsertObject();
    return InsertIntoList(*ParentContact(this)->GetAddresses());
}

bool TModelAddress::Copy(const TModelBase* source)
{
    const bool result = TModelContactComponent::Copy(source);
    const auto& other = RequireCopySource<TModelAddress>(this, source);
    return GuardedCopy(result, [&] {
        FType->SetType(other.FType->GetType());
        Texts = other.Texts;
    });
}

void TModelAddress::Reinitialize()
{
    // The parent is checked before anything is reset: the last step passes the parent contact's
    // address list, which an object without a contact could not supply.
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelContactComponent::Reinitialize();
    FType->SetType(adtNone);
    Texts.fill(QString());
    SetUniqueLongDescription(ParentContact(this)->GetAddresses(), QStringLiteral("Addresse"));
}

void TModelAddress::Accept(TModelVisitor* visitor)
{
    if (auto* contactVisitor = dynamic_cast<TModelContactVisitor*>(visitor))
        contactVisitor->VisitAddress(this);
}

// --- TModelConnect ------------------------------------------------------------------------------

bool TModelConnect::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelContact, TModelCIM>(exceptionClass);
}

bool TModelConnect::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelContactComponent::DeleteObject();
    return DeleteFromList(*ParentContact(this)->GetConnects());
}

bool TModelConnect::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelContactComponent::InsertObject();
    return InsertIntoList(*ParentContact(this)->GetConnects());
}

bool TModelConnect::Copy(const TModelBase* source)
{
    const bool result = TModelContactComponent::Copy(source);
    const auto& other = RequireCopySource<TModelConnect>(this, source);
    return GuardedCopy(result, [&] {
        FType->SetType(other.FType->GetType());
        Number = other.Number;
        Texts = other.Texts;
    });
}

void TModelConnect::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelContactComponent::Reinitialize();
    FType->SetType(actNone);
    Number = 0;
    Texts.fill(QString());
    SetUniqueLongDescription(ParentContact(this)->GetConnects(), QStringLiteral("Verbindungen"));
}

void TModelConnect::Accept(TModelVisitor* visitor)
{
    if (auto* contactVisitor = dynamic_cast<TModelContactVisitor*>(visitor))
        contactVisitor->VisitConnect(this);
}

// --- TModelBankAccount --------------------------------------------------------------------------

bool TModelBankAccount::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelContact, TModelCIM>(exceptionClass);
}

bool TModelBankAccount::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelContactComponent::DeleteObject();
    // No list is touched, so false is the normal answer here and no sign of failure; a wrong
    // parent or owner is reported through the exception class passed above.
    return false;
}

bool TModelBankAccount::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelContactComponent::InsertObject();
    return false;
}

bool TModelBankAccount::Copy(const TModelBase* source)
{
    const bool result = TModelContactComponent::Copy(source);
    const auto& other = RequireCopySource<TModelBankAccount>(this, source);
    return GuardedCopy(result, [&] {
        FType->SetType(other.FType->GetType());
        Texts = other.Texts;
    });
}

void TModelBankAccount::Reinitialize()
{
    // The link check stands alone here: no default name follows, so no parent list is read.
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelContactComponent::Reinitialize();
    FType->SetType(cbtNone);
    Texts.fill(QString());
}

void TModelBankAccount::Accept(TModelVisitor* visitor)
{
    if (auto* contactVisitor = dynamic_cast<TModelContactVisitor*>(visitor))
        contactVisitor->VisitBankAccount(this);
}

} // namespace domain

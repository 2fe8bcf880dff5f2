/*
 * Declares the five selectable kinds of the contact model as constant data: an enumeration, an
 * array with one row per enumerator, a table that names the alias and the prefix, and the alias
 * for the TModelEnumOf class the model objects hold. The enumerators are unscoped and share the
 * namespace domain, which is why they carry prefixes such as cce and gct. In the rows the code
 * equals the position, starting with 0 for none.
 */
#pragma once

// The enumerations of the contact model: kind of contact, gender, and the kinds of address,
// connection and bank account.

#include "modEnum.h"

#include <cstdint>

namespace domain {

// TContactEnum
enum TContactType : std::uint8_t { cceNone, ccePrivate, cceBusiness, cceHome, cceLocation, cceBuilder, ccePersonOfContact, cceOwner, cceManufacturer, cceContractee };
// No row gives a short text here. A new kind goes to the end with code 10, since enumerator value
// and code advance together.
inline constexpr core::TModelEnumMember<TContactType> ContactTypeMembers[] = {
    {cceNone, "cceNone", 0, "?"},
    {ccePrivate, "ccePrivate", 1, "private Adresse"},
    {cceBusiness, "cceBusiness", 2, "geschäftliche Adresse"},
    {cceHome, "cceHome", 3, "Wohnort"},
    {cceLocation, "cceLocation", 4, "Standort"},
    {cceBuilder, "cceBuilder", 5, "Erbauer/Planer"},
    {ccePersonOfContact, "ccePersonOfContact", 6, "Sachbearbeiter"},
    {cceOwner, "cceOwner", 7, "Eigentümer"},
    {cceManufacturer, "cceManufacturer", 8, "Hersteller"},
    {cceContractee, "cceContractee", 9, "Auftraggeber"},
};
inline constexpr core::TModelEnumTable<TContactType> ContactTypeTable{"TContactEnum", "cce", ContactTypeMembers};
using TContactEnum = core::TModelEnumOf<TContactType, ContactTypeTable>;

// TContactGenderEnum
enum TContactGenderType : std::uint8_t { gctNone, gctFemale, gctMale };
// Of the three rows only none has a short text, the dash.
inline constexpr core::TModelEnumMember<TContactGenderType> ContactGenderTypeMembers[] = {
    {gctNone, "gctNone", 0, "ohne", "-"},
    {gctFemale, "gctFemale", 1, "weiblich"},
    {gctMale, "gctMale", 2, "männlich"},
};
// The first string repeats the alias name below and the second the prefix of the enumerators; a
// renaming means changing them together.
inline constexpr core::TModelEnumTable<TContactGenderType> ContactGenderTypeTable{"TContactGenderEnum", "gct", ContactGenderTypeMembers};
using TContactGenderEnum = core::TModelEnumOf<TContactGenderType, ContactGenderTypeTable>;

// TContactAddressEnum
enum TContactAddressType : std::uint8_t { adtNone, adtPrivate, adtBusiness };
// The same German words as for connections and bank accounts, yet a type of its own, so adtPrivate
// is not accepted where a TContactConnectType is expected.
inline constexpr core::TModelEnumMember<TContactAddressType> ContactAddressTypeMembers[] = {
    {adtNone, "adtNone", 0, "ohne", "-"},
    {adtPrivate, "adtPrivate", 1, "privat"},
    {adtBusiness, "adtBusiness", 2, "geschäftlich"},
};
inline constexpr core::TModelEnumTable<TContactAddressType> ContactAddressTypeTable{"TContactAddressEnum", "adt", ContactAddressTypeMembers};
using TContactAddressEnum = core::TModelEnumOf<TContactAddressType, ContactAddressTypeTable>;

// TContactConnectEnum
enum TContactConnectType : std::uint8_t { actNone, actPrivate, actBusiness };
inline constexpr core::TModelEnumMember<TContactConnectType> ContactConnectTypeMembers[] = {
    {actNone, "actNone", 0, "ohne", "-"},
    {actPrivate, "actPrivate", 1, "privat"},
    {actBusiness, "actBusiness", 2, "geschäftlich"},
};
inline constexpr core::TModelEnumTable<TContactConnectType> ContactConnectTypeTable{"TContactConnectEnum", "act", ContactConnectTypeMembers};
using TContactConnectEnum = core::TModelEnumOf<TContactConnectType, ContactConnectTypeTable>;

// TContactBankAccountEnum
enum TContactBankAccountType : std::uint8_t { cbtNone, cbtPrivate, cbtBusiness };
// Value 0 is what a bank account has after Reinitialize.
inline constexpr core::TModelEnumMember<TContactBankAccountType> ContactBankAccountTypeMembers[] = {
    {cbtNone, "cbtNone", 0, "ohne", "-"},
    {cbtPrivate, "cbtPrivate", 1, "privat"},
    {cbtBusiness, "cbtBusiness", 2, "geschäftlich"},
};
inline constexpr core::TModelEnumTable<TContactBankAccountType> ContactBankAccountTypeTable{"TContactBankAccountEnum", "cbt", ContactBankAccountTypeMembers};
using TContactBankAccountEnum = core::TModelEnumOf<TContactBankAccountType, ContactBankAccountTypeTable>;

} // namespace domain

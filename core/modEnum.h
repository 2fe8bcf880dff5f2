#pragma once

// Enumeration objects: an enumerated attribute of a model object held as an object that converts
// between the value, the integer code stored in the database, the member identifier and German
// captions. Every enumeration is one table of members handed to one template:
//
//   enum TModelGeneratorType : std::uint8_t { mgtNone, mgtVirelto, ... };
//   inline constexpr TModelEnumMember<TModelGeneratorType> GeneratorTypeMembers[] = {
//       {mgtNone, "mgtNone", 0, "ohne"}, {mgtVirelto, "mgtVirelto", 1, "Virelto"}, ...};
//   inline constexpr TModelEnumTable<TModelGeneratorType> GeneratorTypeTable{
//       "TModelGeneratorEnum", "mgt", GeneratorTypeMembers};
//   using TModelGeneratorEnum = TModelEnumOf<TModelGeneratorType, GeneratorTypeTable>;

#include "modUtils.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace core {

/// "%s ID = %d nicht definiert!" with the class name and the code.
QString FormatEnumIDNotDefined(const QString& className, int code);

/// The root of the enumeration objects: a stored code (-1 after construction) and the identifier
/// last given.
class TModelEnum {
public:
    virtual ~TModelEnum() = default;

    virtual void SetID(int code);
    virtual int GetID() const { return FID; }
    virtual QString GetCaption() const { return QString(); }
    virtual QString GetShortCaption() const { return QString(); }
    virtual void SetName(const QString& identifier);
    virtual QString GetName() const { return FName; }
    /// ID > 0.
    virtual bool IsAssigned() const { return FID > 0; }

private:
    int FID = -1;
    QString FName;
};

/// Flags of a member.
enum TModelEnumMemberFlag : std::uint8_t {
    /// The member holds its ordinal but has no stored code: it is written as 0 and no code reads
    /// back to it (its Code is ignored).
    emfNoCode = 1,
};

/// One member of an enumeration. ShortCaption may be left out: the caption serves then.
template <class TType>
struct TModelEnumMember {
    TType Value;
    const char* Identifier;
    int Code;
    const char* Caption;
    const char* ShortCaption = nullptr;
    std::uint8_t Flags = 0;

    bool HasCode() const { return (Flags & emfNoCode) == 0; }
};

/// The members of a table: its array, as a range. (A std::span costs every file that includes the
/// model's headers the overload resolution of its constrained constructors, once per table.)
template <class TMember>
struct TModelEnumMembers {
    const TMember* First;
    std::size_t Count;

    template <std::size_t N>
    constexpr TModelEnumMembers(const TMember (&members)[N]) : First(members), Count(N) {}
    constexpr const TMember* begin() const { return First; }
    constexpr const TMember* end() const { return First + Count; }
};

/// An enumeration: the class name its log lines show, the identifier prefix, and the members; the
/// member with value 0 means none.
template <class TType>
struct TModelEnumTable {
    const char* ClassName;
    const char* Prefix;
    TModelEnumMembers<TModelEnumMember<TType>> Members;
    /// The log line of an unknown code, with %1 for the code; none: FormatEnumIDNotDefined.
    const char* UnknownCodeText = nullptr;

    const TModelEnumMember<TType>* ByValue(TType value) const
    {
        for (const auto& member : Members)
            if (member.Value == value)
                return &member;
        return nullptr;
    }
    const TModelEnumMember<TType>* ByCode(int code) const
    {
        for (const auto& member : Members)
            if (member.HasCode() && member.Code == code)
                return &member;
        return nullptr;
    }
    /// The log line for an unknown code.
    QString UnknownCodeMessage(int code) const
    {
        if (UnknownCodeText)
            return QString::fromUtf8(UnknownCodeText).arg(code);
        return FormatEnumIDNotDefined(QString::fromLatin1(ClassName), code);
    }
};

/// The enumeration object of one table.
template <class TType, const TModelEnumTable<TType>& Table>
class TModelEnumOf : public TModelEnum {
public:
    static constexpr TType None = TType{};

    TModelEnumOf() { TModelEnum::SetID(ValueToCode(None)); }

    /// Code -> value -> code: a code outside the table ends as none and 0.
    void SetID(int code) override
    {
        if (code == GetID())
            return;
        FValue = CodeToValue(code);
        TModelEnum::SetID(ValueToCode(FValue));
    }
    QString GetCaption() const override { return ValueToCaption(FValue); }
    QString GetShortCaption() const override { return ValueToShortCaption(FValue); }
    /// Identifier -> value -> code; the text is kept as given.
    void SetName(const QString& identifier) override
    {
        TModelEnum::SetName(identifier);
        FValue = IdentifierToValue(identifier);
        TModelEnum::SetID(ValueToCode(FValue));
    }
    /// The identifier of the current member.
    QString GetName() const override
    {
        const auto* member = Table.ByValue(FValue);
        return member ? QString::fromLatin1(member->Identifier) : QString();
    }
    bool IsAssigned() const override { return FValue != None; }

    TType GetType() const { return FValue; }
    void SetType(TType value)
    {
        if (value == FValue)
            return;
        FValue = value;
        TModelEnum::SetID(ValueToCode(value));
    }

    /// The code of a value; 0 for a value outside the table.
    static int ValueToCode(TType value)
    {
        const auto* member = Table.ByValue(value);
        return member && member->HasCode() ? member->Code : 0;
    }
    /// The value of a code; 0 is none silently, any other unknown code is logged and gives none.
    static TType CodeToValue(int code)
    {
        if (const auto* member = Table.ByCode(code))
            return member->Value;
        if (code != 0)
            ModelLogError(Table.UnknownCodeMessage(code));
        return None;
    }
    /// The caption of a value; "?" outside the members.
    static QString ValueToCaption(TType value)
    {
        const auto* member = Table.ByValue(value);
        return member ? QString::fromUtf8(member->Caption) : QStringLiteral("?");
    }
    static QString ValueToShortCaption(TType value)
    {
        const auto* member = Table.ByValue(value);
        if (!member)
            return QStringLiteral("?");
        return QString::fromUtf8(member->ShortCaption ? member->ShortCaption : member->Caption);
    }
    /// None unless the text contains the prefix (case-sensitive) and equals a member's identifier
    /// (ignoring case).
    static TType IdentifierToValue(const QString& identifier)
    {
        if (!identifier.contains(QLatin1String(Table.Prefix), Qt::CaseSensitive))
            return None;
        for (const auto& member : Table.Members)
            if (identifier.compare(QLatin1String(member.Identifier), Qt::CaseInsensitive) == 0)
                return member.Value;
        return None;
    }
    static const TModelEnumTable<TType>& GetTable() { return Table; }

private:
    TType FValue = None;
};

// ---------------------------------------------------------------------------------------------
// The program (or program module) that generated a model object.

enum TModelGeneratorType : std::uint8_t {
    mgtNone,
    mgtVirelto,
    mgtHeatLoad,
    mgtHydraulics,
    mgtRenovation,
    mgtHeatPumpSelection,
    mgtPumpSelection,
    mgtProductCatalog,
    mgtCatalogInterpreter,
    mgtPlanner,
    mgtHandheld,
    mgtXmlExchange,
    mgtPrint,
    mgtUser,
};

inline constexpr TModelEnumMember<TModelGeneratorType> GeneratorTypeMembers[] = {
    {mgtNone, "mgtNone", 0, "ohne"},
    {mgtVirelto, "mgtVirelto", 1, "Virelto"},
    {mgtHeatLoad, "mgtHeatLoad", 2, "Heizlastberechnung"},
    {mgtHydraulics, "mgtHydraulics", 3, "Hydraulischer Abgleich"},
    {mgtRenovation, "mgtRenovation", 4, "Sanierungsassistent"},
    {mgtHeatPumpSelection, "mgtHeatPumpSelection", 5, "Wärmepumpenauswahl"},
    {mgtPumpSelection, "mgtPumpSelection", 6, "Pumpenauswahl"},
    {mgtProductCatalog, "mgtProductCatalog", 7, "Produktkatalog"},
    {mgtCatalogInterpreter, "mgtCatalogInterpreter", 8, "Katalog-Interpreter"},
    {mgtPlanner, "mgtPlanner", 9, "2D/3D-Planer"},
    {mgtHandheld, "mgtHandheld", 10, "Mobilgerät"},
    {mgtXmlExchange, "mgtXmlExchange", 11, "XML-Austausch"},
    {mgtPrint, "mgtPrint", 12, "Druck und Export"},
    {mgtUser, "mgtUser", 13, "Benutzer"},
};

inline constexpr TModelEnumTable<TModelGeneratorType> GeneratorTypeTable{"TModelGeneratorEnum", "mgt",
                                                                          GeneratorTypeMembers};

using TModelGeneratorEnum = TModelEnumOf<TModelGeneratorType, GeneratorTypeTable>;

} // namespace core

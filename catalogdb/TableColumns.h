/*
 * Builds the column entries that tie a database column name and kind to a getter and a setter on a
 * model. Getters wrap the model's value in a QVariant, and setters convert the row's value with a
 * TDalProvider function before storing it. The typed makers reach their class through As, while
 * the shared ones for sort number, descriptions and stamps work on TModelCore directly. The
 * lambdas capture accessors or member pointers by value, so a column can outlive the call that
 * made it.
 */
#pragma once

// Column makers of the table descriptions, shared by the catalogue and the project tables. Getters
// answer the value to write; setters take the row's value.

#include "CatalogTable.h"
#include "dalProvider.h"

namespace catalogdb::columns {

using catalog::TModelTIM;
using core::TDalProvider;
using core::TModelCore;

// The cast is to a reference, so a model of another class raises std::bad_cast instead of giving
// null. A column made for T must therefore be used only with models of T or its descendants.
template <class T>
T& As(TModelCore& model)
{
    return dynamic_cast<T&>(model);
}

inline TTableColumn SortNumColumn(std::uint8_t use = cuBoth)
{
    // The setter's TModelTIM argument is unnamed because this value needs no lookup in the root;
    // the other setters here ignore it too.
    return {"SortNum", ckInt, use, [](TModelCore& m) { return QVariant(m.GetSortNum()); },
            [](TModelCore& m, const QVariant& v, TModelTIM*) { m.SetSortNum(TDalProvider::VarToInt(v)); }};
}

inline std::vector<TTableColumn> Descriptions()
{
    return {
        {"ShortDesc", ckText, cuBoth, [](TModelCore& m) { return QVariant(m.GetShortDescription()); },
         [](TModelCore& m, const QVariant& v, TModelTIM*) { m.SetShortDescription(TDalProvider::VarToStr(v)); }},
        {"LongDesc", ckText, cuBoth, [](TModelCore& m) { return QVariant(m.GetLongDescription()); },
         [](TModelCore& m, const QVariant& v, TModelTIM*) { m.SetLongDescription(TDalProvider::VarToStr(v)); }},
        {"InfoDesc", ckText, cuBoth, [](TModelCore& m) { return QVariant(m.GetInfoDescription()); },
         [](TModelCore& m, const QVariant& v, TModelTIM*) { m.SetInfoDescription(TDalProvider::VarToStr(v)); }},
    };
}

inline std::vector<TTableColumn> Stamps()
{
    return {
        {"StampCreate", ckDateTime, cuBoth, [](TModelCore& m) { return QVariant(m.GetStampCreate()); },
         [](TModelCore& m, const QVariant& v, TModelTIM*) { m.SetStampCreate(TDalProvider::VarToDateTime(v)); }},
        {"StampEdit", ckDateTime, cuBoth, [](TModelCore& m) { return QVariant(m.GetStampEdit()); },
         [](TModelCore& m, const QVariant& v, TModelTIM*) { m.SetStampEdit(TDalProvider::VarToDateTime(v)); }},
    };
}

template <class T, class TGet, class TSet>
TTableColumn Float(const char* name, TGet get, TSet set)
{
    // get may return any type that converts to double; set receives what VarToFloat made of the
    // row's value.
    return {name, ckFloat, cuBoth, [get](TModelCore& m) { return QVariant(double(get(As<T>(m)))); },
            [set](TModelCore& m, const QVariant& v, TModelTIM*) { set(As<T>(m), TDalProvider::VarToFloat(v)); }};
}

/// A public double member of T.
template <class T>
TTableColumn Field(const char* name, double T::*field)
{
    return Float<T>(name, [field](T& t) { return t.*field; }, [field](T& t, double v) { t.*field = v; });
}

template <class T, class TGet, class TSet>
TTableColumn Text(const char* name, TGet get, TSet set)
{
    return {name, ckText, cuBoth, [get](TModelCore& m) { return QVariant(get(As<T>(m))); },
            [set](TModelCore& m, const QVariant& v, TModelTIM*) { set(As<T>(m), TDalProvider::VarToStr(v)); }};
}

/// The code of an enumeration object of T (another code reads as the enumeration's none).
template <class T, class TEnum>
TTableColumn Enum(const char* name, TEnum (T::*get)() const, std::uint8_t use = cuBoth)
{
    // The setter also calls get: it changes the code on the enumeration object the model already
    // holds and does not replace that object. get must therefore answer a valid object even before
    // a row is read.
    return {name, ckInt, use, [get](TModelCore& m) { return QVariant((As<T>(m).*get)()->GetID()); },
            [get](TModelCore& m, const QVariant& v, TModelTIM*) { (As<T>(m).*get)()->SetID(TDalProvider::VarToInt(v)); }};
}


/// The code of the enumeration object that Get answers for a T.
template <class T, class TGet>
TTableColumn EnumBy(const char* name, TGet get, std::uint8_t use = cuBoth)
{
    // Works like Enum, but takes any callable, for an enumeration object that one const member
    // function of T cannot reach. Again get serves both directions.
    return {name, ckInt, use, [get](TModelCore& m) { return QVariant(get(As<T>(m))->GetID()); },
            [get](TModelCore& m, const QVariant& v, TModelTIM*) { get(As<T>(m))->SetID(TDalProvider::VarToInt(v)); }};
}

/// A public integer member of T.
template <class T, class TInt>
TTableColumn IntField(const char* name, TInt T::*field)
{
    // Widening to qint64 lets any integer type or plain enumeration TInt use one QVariant
    // constructor; the setter casts back to the member's type.
    return {name, ckInt, cuBoth, [field](TModelCore& m) { return QVariant(qint64(As<T>(m).*field)); },
            [field](TModelCore& m, const QVariant& v, TModelTIM*) { As<T>(m).*field = TInt(TDalProvider::VarToInt(v)); }};
}

/// A public boolean member of T (stored -1/0).
template <class T>
TTableColumn BoolField(const char* name, bool T::*field)
{
    return {name, ckBool, cuBoth, [field](TModelCore& m) { return QVariant(As<T>(m).*field); },
            [field](TModelCore& m, const QVariant& v, TModelTIM*) { As<T>(m).*field = TDalProvider::VarToBool(v); }};
}

} // namespace catalogdb::columns

#pragma once

// Typed properties: a named value that reads and writes as text, integer, float, date-time, Boolean
// or variant, with a null state. A project's options and a component's properties are such lists.

#include "modList.h"

#include <QDateTime>
#include <QVariant>

#include <cmath>
#include <limits>

namespace core {

/// One typed property. Its texts are its short and long descriptions. Every conversion raises
/// EModelMetaError "Fehler: <conversion>" unless a typed subclass supports it.
class TModelCoreMeta : public TModelCore {
public:
    using TModelCore::TModelCore;

    virtual QVariant GetAsVariant() const;
    virtual void SetAsVariant(const QVariant& value);
    virtual QString GetAsString() const;
    virtual void SetAsString(const QString& text);
    virtual int GetAsInteger() const;
    virtual void SetAsInteger(int value);
    virtual double GetAsFloat() const;
    virtual void SetAsFloat(double value);
    virtual QDateTime GetAsDateTime() const;
    virtual void SetAsDateTime(const QDateTime& value);
    virtual bool GetAsBoolean() const;
    virtual void SetAsBoolean(bool value);
    virtual bool GetIsNull() const { return FIsNull; }
    /// -1 here.
    virtual int Compare(const TModelCoreMeta* other) const;
    /// True when the maximum length (0 for every property) is below 1 or Text is shorter than it.
    virtual bool CheckLength(const QString& text) const;

    /// Does nothing here (the report list stays); typed properties become null.
    bool Clear() override { return true; }

    static constexpr int MaxLength = 0;

protected:
    void SetIsNull(bool value) { FIsNull = value; }

private:
    bool FIsNull = false;
};

/// The value field the typed properties share: every write makes the property not null, Clear makes
/// it null with the type's cleared value.
template <class TValue>
class TModelValueProperty : public TModelCoreMeta {
public:
    using TModelCoreMeta::TModelCoreMeta;

    bool Clear() override
    {
        FValue = ClearedValue();
        SetIsNull(true);
        return true;
    }
    /// A null variant clears; anything else converts through the typed setter.
    void SetAsVariant(const QVariant& value) override
    {
        if (value.isNull())
            Clear();
        else
            SetFromVariant(value);
    }

protected:
    void SetValue(const TValue& value)
    {
        FValue = value;
        SetIsNull(false);
    }
    const TValue& Value() const { return FValue; }
    virtual TValue ClearedValue() const { return TValue{}; }
    virtual void SetFromVariant(const QVariant& value) = 0;

private:
    TValue FValue{};
};

class TStringProperty : public TModelValueProperty<QString> {
public:
    using TModelValueProperty::TModelValueProperty;

    QVariant GetAsVariant() const override { return Value(); }
    QString GetAsString() const override { return Value(); }
    void SetAsString(const QString& text) override { SetValue(text); }
    int GetAsInteger() const override;
    void SetAsInteger(int value) override { SetValue(QString::number(value)); }
    double GetAsFloat() const override;
    void SetAsFloat(double value) override;
    QDateTime GetAsDateTime() const override;
    void SetAsDateTime(const QDateTime& value) override;
    /// Ordinal comparison of the texts.
    int Compare(const TModelCoreMeta* other) const override;

protected:
    void SetFromVariant(const QVariant& value) override { SetValue(value.toString()); }
};

class TIntegerProperty : public TModelValueProperty<int> {
public:
    using TModelValueProperty::TModelValueProperty;

    QVariant GetAsVariant() const override { return Value(); }
    QString GetAsString() const override { return QString::number(Value()); }
    void SetAsString(const QString& text) override;
    int GetAsInteger() const override { return Value(); }
    void SetAsInteger(int value) override { SetValue(value); }
    double GetAsFloat() const override { return Value(); }
    /// Truncated toward zero, low 32 bits kept.
    void SetAsFloat(double value) override;
    int Compare(const TModelCoreMeta* other) const override;

protected:
    void SetFromVariant(const QVariant& value) override;
};

class TFloatProperty : public TModelValueProperty<double> {
public:
    using TModelValueProperty::TModelValueProperty;

    QVariant GetAsVariant() const override { return Value(); }
    /// General format, 15 significant digits.
    QString GetAsString() const override;
    void SetAsString(const QString& text) override;
    /// Truncated toward zero; std::out_of_range outside the 32-bit range.
    int GetAsInteger() const override;
    void SetAsInteger(int value) override { SetValue(value); }
    double GetAsFloat() const override { return Value(); }
    void SetAsFloat(double value) override { SetValue(value); }
    /// 0 when equal or unordered (NaN), -1 when smaller, else 1.
    int Compare(const TModelCoreMeta* other) const override;

protected:
    double ClearedValue() const override { return std::numeric_limits<double>::quiet_NaN(); }
    void SetFromVariant(const QVariant& value) override;
};

class TBooleanProperty : public TModelValueProperty<bool> {
public:
    using TModelValueProperty::TModelValueProperty;

    QVariant GetAsVariant() const override { return Value(); }
    /// "True" or "False".
    QString GetAsString() const override;
    void SetAsString(const QString& text) override;
    int GetAsInteger() const override { return Value() ? 1 : 0; }
    void SetAsInteger(int value) override { SetValue(value != 0); }
    double GetAsFloat() const override { return Value() ? 1.0 : 0.0; }
    /// True when the value truncated toward zero is not 0.
    void SetAsFloat(double value) override;
    bool GetAsBoolean() const override { return Value(); }
    void SetAsBoolean(bool value) override { SetValue(value); }
    /// 0 when equal, 1 when this one is true, else -1.
    int Compare(const TModelCoreMeta* other) const override;

protected:
    void SetFromVariant(const QVariant& value) override;
};

class TGUIDProperty : public TModelValueProperty<TGuid> {
public:
    using TModelValueProperty::TModelValueProperty;

    QVariant GetAsVariant() const override { return GetAsString(); }
    QString GetAsString() const override { return TModGuid::ToString(Value()); }
    /// Empty or bad text stores the null GUID.
    void SetAsString(const QString& text) override { SetValue(TModGuid::FromString(text)); }
    void SetAsGUID(const TGuid& guid) { SetValue(guid); }
    TGuid GetAsGUID() const { return Value(); }
    /// Comparison of the GUID texts.
    int Compare(const TModelCoreMeta* other) const override;

protected:
    TGuid ClearedValue() const override { return TModGuid::NullGUID(); }
    void SetFromVariant(const QVariant& value) override { SetAsString(value.toString()); }
};

/// Refers to a model object (not owned).
class TObjectProperty : public TModelCoreMeta {
public:
    using TModelCoreMeta::TModelCoreMeta;

    /// The object's caption; empty without object.
    QString GetAsString() const override;
    virtual TModelBase* GetObject() const { return FObject; }
    /// Does not change the null state.
    virtual void SetObject(TModelBase* object) { FObject = object; }
    int Compare(const TModelCoreMeta*) const override { return 0; }
    /// Drops the reference and becomes null.
    bool Clear() override;

private:
    TModelBase* FObject = nullptr;
};

/// Owning list of properties without GUID index.
class TModelCoreMetaList : public TModelCoreListOf<TModelCoreMeta> {
public:
    TModelCoreMetaList() : TModelCoreListOf(true, false) {}
};

class TModelCoreMetaHelperClass {
public:
    TModelCoreMetaHelperClass() = delete;
    /// A property of the class named "TStringProperty", "TIntegerProperty", "TFloatProperty",
    /// "TBooleanProperty", "TGUIDProperty" or "TObjectProperty" (exact); any other name gives a plain
    /// TModelCoreMeta.
    static std::unique_ptr<TModelCoreMeta> CreatePropertyByClassName(const QString& className, TModelCore* parent,
                                                                     TModelCore* owner);
};

} // namespace core

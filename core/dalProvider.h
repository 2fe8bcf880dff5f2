#pragma once

// The abstract data provider: one open database, plus the conversions of values read from a row.

#include "modCore.h"

#include <QDateTime>
#include <QVariant>

namespace core {

class TDalProvider : public TModelBase {
public:
    virtual void SetConnected(bool value);
    virtual bool GetConnected() const;
    virtual QString GetConnectionString() const;
    virtual void SetDatabase(const QString& fileName);
    virtual QString GetDatabase() const;

    // Conversions of a row value that may be the database Null. None of them raises: a value that
    // does not convert writes one data-access error line ("TDalProvider.VarToInt" and the value)
    // and gives the Null result.
    /// Null or text that is no GUID: the null GUID.
    static void VarToGUID(const QVariant& value, TGuid& guid);
    static TGuid VarToGUID(const QVariant& value);
    static QString VarToStr(const QVariant& value);
    static int VarToInt(const QVariant& value);
    static double VarToFloat(const QVariant& value);
    /// Numbers: non-zero is true; texts "True"/"False" (any case) or a number.
    static bool VarToBool(const QVariant& value);
    /// Day numbers (the stored form) and date-time values; Null gives day 0 (1899-12-30).
    static QDateTime VarToDateTime(const QVariant& value);
    static bool VarIsNull(const QVariant& value);
};

} // namespace core

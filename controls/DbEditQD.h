#pragma once

// The text edit with focus colours, moving keys and a filter of allowed characters, and its
// data-aware sibling bound to a dataset field.

#include "DataLink.h"
#include "EditBase.h"

namespace controls {

/// "0..9" becomes "0123456789": each "a..b" stands for the characters from a to b.
QString ExpandKeyRanges(const QString& s);

class TEditQD : public TEditBase {
    Q_OBJECT
public:
    explicit TEditQD(QWidget* parent = nullptr);
    /// Allowed characters with ranges; empty allows all.
    QString KeysAllowed;

protected:
    bool AcceptChar(QChar c) override;
};

class TDBEditQD : public TEditQD {
    Q_OBJECT
public:
    explicit TDBEditQD(QWidget* parent = nullptr);
    void SetDataSource(TDataSource* source) { FLink.SetSource(source); }
    void SetDataField(const QString& field) { FLink.SetFieldName(field); }
    bool LinkReadOnly() const { return FLink.ReadOnly(); }
    void DataChange();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    TFieldDataLink FLink;
    bool FLoading = false;
};

} // namespace controls

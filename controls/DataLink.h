#pragma once

// What the data-aware controls need of a dataset, kept behind one small interface so that the
// controls do not depend on the dataset class: a current row, values by field name, the edit
// state, and (where the dataset offers them) appending and deleting rows.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

namespace calc {
class TSqlDataSet;
}

namespace controls {

/// What a grid hears of its dataset: the rows were replaced, one row's values changed, or the
/// current row moved.
enum class TDataChange { Reset, RowChanged, CurrentChanged };
using TDataListener = std::function<void(TDataChange change, int row)>;

class IDataSetAdapter {
public:
    virtual ~IDataSetAdapter() = default;
    virtual bool Active() const = 0;
    virtual int RecordCount() const = 0;
    /// 0-based current row; -1 without rows.
    virtual int RecNo() const = 0;
    virtual void MoveTo(int row) = 0;
    virtual bool Eof() const = 0;
    virtual QVariant Value(const QString& field) const = 0;
    /// A field of any row without moving; the row after the last is a row being inserted.
    virtual QVariant RowValue(int row, const QString& field) const = 0;
    /// False for read-only and calculated fields.
    virtual bool CanEditField(const QString&) const { return true; }
    /// A new row waits to be posted after the last one.
    virtual bool Inserting() const { return false; }
    /// Listeners (a grid); the id removes one again. The adapter must outlive its listeners.
    virtual int AddListener(TDataListener) { return 0; }
    virtual void RemoveListener(int) {}
    virtual bool IsBooleanField(const QString& field) const = 0;
    virtual bool Editing() const = 0;
    /// Puts the current row into edit state; false when the dataset refuses.
    virtual bool Edit() = 0;
    virtual void SetValue(const QString& field, const QVariant& value) = 0;
    virtual void Post() = 0;
    virtual void Cancel() = 0;
    /// Appending and deleting rows; false where the dataset cannot do it.
    virtual bool CanAppend() const { return false; }
    virtual bool Append() { return false; }
    virtual bool CanDelete() const { return false; }
    virtual bool Delete() { return false; }
};

/// The adapter over the calculation model's dataset. Boolean fields are named, as the dataset
/// keeps no column types; a Boolean field holds 1 or 0. Append puts the dataset into its insert
/// state; leaving a new row that got no value drops it again.
class TSqlDataSetAdapter : public IDataSetAdapter {
public:
    explicit TSqlDataSetAdapter(calc::TSqlDataSet& dataSet, QSet<QString> booleanFields = {});
    bool Active() const override;
    int RecordCount() const override;
    int RecNo() const override;
    void MoveTo(int row) override;
    bool Eof() const override;
    QVariant Value(const QString& field) const override;
    QVariant RowValue(int row, const QString& field) const override;
    bool CanEditField(const QString& field) const override;
    bool Inserting() const override;
    int AddListener(TDataListener listener) override;
    void RemoveListener(int id) override;
    bool IsBooleanField(const QString& field) const override;
    bool Editing() const override;
    bool Edit() override;
    void SetValue(const QString& field, const QVariant& value) override;
    void Post() override;
    void Cancel() override;
    bool CanAppend() const override;
    bool Append() override;
    bool CanDelete() const override;
    bool Delete() override;

private:
    calc::TSqlDataSet& FDataSet;
    QSet<QString> FBooleanFields;
    bool FInsertTouched = false;
};

/// A dataset shared by several controls; they repaint on DataChanged.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(IDataSetAdapter* dataSet = nullptr, QObject* parent = nullptr);
    IDataSetAdapter* DataSet() const { return FDataSet; }
    void SetDataSet(IDataSetAdapter* dataSet);
    bool ReadOnly = false;
    /// The owner calls this after it changed the dataset itself.
    void NotifyDataChanged() { emit DataChanged(); }

signals:
    void DataChanged();

private:
    IDataSetAdapter* FDataSet;
};

/// One control's link to one field of a data source.
class TFieldDataLink : public QObject {
    Q_OBJECT
public:
    TFieldDataLink();
    void SetSource(TDataSource* source);
    TDataSource* Source() const { return FSource; }
    void SetFieldName(const QString& name);
    QString FieldName() const { return FFieldName; }
    bool ReadOnly() const;
    void SetReadOnly(bool on) { FReadOnly = on; }
    /// A field exists: an active dataset with a current row and a field name.
    bool HasField() const;
    QVariant Value() const;
    bool IsBoolean() const;
    /// The field's text: "Wahr"/"Falsch" for a Boolean field.
    QString Text() const;
    /// Puts the dataset into edit state unless the link is read-only.
    bool Edit();
    /// Writes a text into the field ("Wahr"/"Falsch" for a Boolean field).
    void SetText(const QString& text);
    bool Modified = false;
    /// Posts a pending edit; raises what the dataset raises.
    void UpdateRecord();
    /// Posts a pending edit when Control loses the focus; on a failure the control takes the focus
    /// back and the failure is logged (an exception cannot leave an event handler).
    void UpdateRecordOnExit(class QWidget* control);
    void Reset();

signals:
    void DataChanged();

private:
    QPointer<TDataSource> FSource;
    QString FFieldName;
    bool FReadOnly = false;
};

/// The texts of Boolean values in the user's language of the forms.
inline const QString BoolTrueText = QStringLiteral("Wahr");
inline const QString BoolFalseText = QStringLiteral("Falsch");

} // namespace controls

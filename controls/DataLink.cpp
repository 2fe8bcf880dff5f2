/*
 * Connects data-aware controls to a SQL dataset in three layers. The adapter forwards calls to the
 * dataset and remembers whether a newly inserted row has received a value, so that moving off an
 * untouched one cancels it. A data source holds the adapter pointer and signals changes, which a
 * link passes on to its control. An edit runs from SetText, which enters edit state and writes the
 * field, to UpdateRecord, which posts and notifies the source, or to Reset, which cancels.
 */
#include "DataLink.h"

#include "SqlDataSet.h"
#include "logger.h"

#include <QWidget>

namespace controls {

TSqlDataSetAdapter::TSqlDataSetAdapter(calc::TSqlDataSet& dataSet, QSet<QString> booleanFields)
    : FDataSet(dataSet), FBooleanFields(std::move(booleanFields))
{
}

bool TSqlDataSetAdapter::Active() const { return FDataSet.Active(); }
int TSqlDataSetAdapter::RecordCount() const { return FDataSet.RecordCount(); }
int TSqlDataSetAdapter::RecNo() const { return FDataSet.RecNo(); }
bool TSqlDataSetAdapter::Eof() const { return FDataSet.Eof(); }

void TSqlDataSetAdapter::MoveTo(int row)
{
    // The row being inserted is no valid target: with 3 records, MoveTo(3) returns and leaves the
    // insert pending, although RowValue can read row 3.
    if (row < 0 || row >= FDataSet.RecordCount())
        return;
    // Leaving a new row that got no value drops it; otherwise the move posts it.
    if (Inserting() && !FInsertTouched)
        Cancel();
    // Moving to the current row matters only during an edit, which SetRecNo then ends.
    if (row != FDataSet.RecNo() || Editing())
        FDataSet.SetRecNo(row);
}

QVariant TSqlDataSetAdapter::Value(const QString& field) const { return FDataSet.Value(field); }

QVariant TSqlDataSetAdapter::RowValue(int row, const QString& field) const
{
    if (Inserting() && row == FDataSet.RecordCount())
        return FDataSet.Value(field);
    return FDataSet.RowValue(row, field);
}

bool TSqlDataSetAdapter::CanEditField(const QString& field) const { return FDataSet.CanEdit(field); }
bool TSqlDataSetAdapter::Inserting() const { return FDataSet.State() == calc::TSqlDataSet::dsInsert; }

int TSqlDataSetAdapter::AddListener(TDataListener listener)
{
    return FDataSet.AddListener([listener = std::move(listener)](calc::TSqlDataSet::TChange change, int row) {
        switch (change) {
        case calc::TSqlDataSet::chReset: listener(TDataChange::Reset, row); break;
        case calc::TSqlDataSet::chRowChanged: listener(TDataChange::RowChanged, row); break;
        case calc::TSqlDataSet::chCurrentChanged: listener(TDataChange::CurrentChanged, row); break;
        }
    });
}

void TSqlDataSetAdapter::RemoveListener(int id) { FDataSet.RemoveListener(id); }
bool TSqlDataSetAdapter::IsBooleanField(const QString& field) const { return FBooleanFields.contains(field); }

bool TSqlDataSetAdapter::Editing() const
{
    return FDataSet.State() == calc::TSqlDataSet::dsEdit || FDataSet.State() == calc::TSqlDataSet::dsInsert;
}

bool TSqlDataSetAdapter::Edit()
{
    // Tested before emptiness, because a new row already takes values.
    if (Inserting())
        return true;
    if (!FDataSet.Active() || FDataSet.IsEmpty())
        return false;
    FDataSet.Edit();
    return true;
}

void TSqlDataSetAdapter::SetValue(const QString& field, const QVariant& value)
{
    FDataSet.SetValue(field, value);
    // Stays false for edits of existing rows; only a value written during an insert keeps the new
    // row from being dropped by MoveTo.
    FInsertTouched = Inserting();
}

void TSqlDataSetAdapter::Post()
{
    FDataSet.Post();
    // Reached only when Post did not throw, so a new row that was refused still counts as touched.
    FInsertTouched = false;
}

void TSqlDataSetAdapter::Cancel()
{
    FDataSet.Cancel();
    FInsertTouched = false;
}

bool TSqlDataSetAdapter::CanAppend() const { return FDataSet.Active() && !Inserting(); }

bool TSqlDataSetAdapter::Append()
{
    if (!CanAppend())
        return false;
    FDataSet.Append();
    FInsertTouched = false;
    return true;
}

bool TSqlDataSetAdapter::CanDelete() const { return FDataSet.Active() && (Inserting() || !FDataSet.IsEmpty()); }

bool TSqlDataSetAdapter::Delete()
{
    if (!CanDelete())
        return false;
    FDataSet.Delete();
    FInsertTouched = false;
    return true;
}

TDataSource::TDataSource(IDataSetAdapter* dataSet, QObject* parent) : QObject(parent), FDataSet(dataSet) {}

void TDataSource::SetDataSet(IDataSetAdapter* dataSet)
{
    // The pointer is not owned; with null, the links report no field and show empty text.
    FDataSet = dataSet;
    emit DataChanged();
}

TFieldDataLink::TFieldDataLink() = default;

void TFieldDataLink::SetSource(TDataSource* source)
{
    // Without this, the previous source would go on refreshing the control.
    if (FSource)
        disconnect(FSource, nullptr, this, nullptr);
    FSource = source;
    if (source)
        connect(source, &TDataSource::DataChanged, this, &TFieldDataLink::DataChanged);
    emit DataChanged();
}

void TFieldDataLink::SetFieldName(const QString& name)
{
    FFieldName = name;
    emit DataChanged();
}

bool TFieldDataLink::ReadOnly() const
{
    return FReadOnly || (FSource && FSource->ReadOnly);
}

bool TFieldDataLink::HasField() const
{
    const IDataSetAdapter* ds = FSource ? FSource->DataSet() : nullptr;
    return ds && ds->Active() && ds->RecNo() >= 0 && !FFieldName.isEmpty();
}

QVariant TFieldDataLink::Value() const
{
    return HasField() ? FSource->DataSet()->Value(FFieldName) : QVariant();
}

bool TFieldDataLink::IsBoolean() const
{
    return HasField() && FSource->DataSet()->IsBooleanField(FFieldName);
}

QString TFieldDataLink::Text() const
{
    const QVariant v = Value();
    // Null is caught before the Boolean test, otherwise it would read as the false text.
    if (v.isNull())
        return {};
    if (IsBoolean())
        return v.toBool() ? BoolTrueText : BoolFalseText;
    return v.toString();
}

bool TFieldDataLink::Edit()
{
    if (ReadOnly() || !HasField())
        return false;
    IDataSetAdapter* ds = FSource->DataSet();
    return ds->Editing() || ds->Edit();
}

void TFieldDataLink::SetText(const QString& text)
{
    if (!Edit())
        return;
    IDataSetAdapter* ds = FSource->DataSet();
    // Case is ignored, so "wahr" stores 1; any other text, even an empty one, stores 0.
    if (ds->IsBooleanField(FFieldName))
        ds->SetValue(FFieldName, text.compare(BoolTrueText, Qt::CaseInsensitive) == 0 ? 1 : 0);
    else
        ds->SetValue(FFieldName, text);
    Modified = true;
}

void TFieldDataLink::UpdateRecord()
{
    // A control whose text was not changed posts nothing, even if another control has put the
    // dataset into edit state.
    if (!Modified || !HasField())
        return;
    Modified = false;
    IDataSetAdapter* ds = FSource->DataSet();
    // Another control on the same row may have posted already; the source is notified in either
    // case.
    if (ds->Editing())
        ds->Post();
    FSource->NotifyDataChanged();
}

void TFieldDataLink::UpdateRecordOnExit(QWidget* control)
{
    try {
        UpdateRecord();
    } catch (const std::exception& e) {
        control->setFocus();
        environment::Log().Write(1, environment::lkError, QString::fromUtf8(e.what()));
    }
}

void TFieldDataLink::Reset()
{
    Modified = false;
    // Cancel acts on the dataset's whole pending edit, not on this field alone.
    if (HasField() && FSource->DataSet()->Editing())
        FSource->DataSet()->Cancel();
    emit DataChanged();
}

} // namespace controls

#include "moc_DataLink.cpp"

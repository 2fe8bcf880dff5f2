#include "SqlDataSet.h"

#include "CalcSql.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace calc {

using environment::CheckedColumn;
using environment::CheckedTable;
using environment::EDatabaseError;

TSqlDataSet::TSqlDataSet(QString table, QString keyColumn) : FTable(std::move(table)), FKeyColumn(std::move(keyColumn))
{
}

void TSqlDataSet::SetConnection(const QSqlDatabase& db)
{
    Close();
    FConnectionName = db.connectionName();
}

QSqlDatabase TSqlDataSet::Connection() const
{
    return FConnectionName.isEmpty() || !QSqlDatabase::contains(FConnectionName)
               ? QSqlDatabase()
               : QSqlDatabase::database(FConnectionName, false);
}

void TSqlDataSet::SetFilter(environment::TRowFilterGroup filter, QString orderColumn)
{
    Close();
    FFilter = std::move(filter);
    FOrderColumn = std::move(orderColumn);
}

void TSqlDataSet::Open()
{
    Close();
    const QSqlDatabase db = Connection();
    QString sql = QStringLiteral("select * from ") + CheckedTable(db, FTable);
    for (size_t i = 0; i < FFilter.size(); ++i)
        sql += (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ")) + CheckedColumn(db, FTable, FFilter[i].first) +
               QStringLiteral(" = :f%1").arg(i);
    if (!FOrderColumn.isEmpty())
        sql += QStringLiteral(" order by ") + CheckedColumn(db, FTable, FOrderColumn);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EDatabaseError(q.lastError().text(), sql);
    for (size_t i = 0; i < FFilter.size(); ++i)
        q.bindValue(QStringLiteral(":f%1").arg(i), FFilter[i].second);
    if (!q.exec())
        throw EDatabaseError(q.lastError().text(), sql);
    while (q.next())
        FRows.push_back(q.record());
    FState = dsBrowse;
    First();
}

void TSqlDataSet::Close()
{
    FRows.clear();
    FEditBuffer = QSqlRecord();
    FIndex = 0;
    FBof = FEof = true;
    FState = dsInactive;
}

void TSqlDataSet::Requery()
{
    if (!Active())
        return;
    Post();
    Open();
}

void TSqlDataSet::Scrolled()
{
    if (AfterScroll)
        AfterScroll(*this);
}

void TSqlDataSet::First()
{
    if (!Active())
        return;
    Post();
    FIndex = 0;
    FBof = true;
    FEof = FRows.empty();
    Scrolled();
}

void TSqlDataSet::Last()
{
    if (!Active())
        return;
    Post();
    FIndex = FRows.empty() ? 0 : RecordCount() - 1;
    FBof = FRows.empty();
    FEof = true;
    Scrolled();
}

void TSqlDataSet::Next()
{
    if (!Active())
        return;
    Post();
    if (FIndex + 1 < RecordCount()) {
        ++FIndex;
        FBof = false;
        Scrolled();
    } else {
        FEof = true;
    }
}

void TSqlDataSet::Prior()
{
    if (!Active())
        return;
    Post();
    if (FIndex > 0) {
        --FIndex;
        FEof = false;
        Scrolled();
    } else {
        FBof = true;
    }
}

bool TSqlDataSet::Locate(const QString& column, const QVariant& value)
{
    if (!Active())
        return false;
    for (int i = 0; i < RecordCount(); ++i) {
        const QSqlRecord& row = FRows[static_cast<size_t>(i)];
        const int c = row.indexOf(column);
        if (c >= 0 && row.value(c) == value) {
            Post();
            FIndex = i;
            FBof = FEof = false;
            Scrolled();
            return true;
        }
    }
    return false;
}

int TSqlDataSet::ColumnIndex(const QString& column) const
{
    const QSqlRecord& row = FState == dsEdit ? FEditBuffer : FRows[static_cast<size_t>(FIndex)];
    const int c = row.indexOf(column);
    if (c < 0)
        throw EDatabaseError(QStringLiteral("unknown column %1 of %2").arg(column, FTable));
    return c;
}

QVariant TSqlDataSet::Value(const QString& column) const
{
    if (!Active() || FRows.empty())
        return {};
    return (FState == dsEdit ? FEditBuffer : FRows[static_cast<size_t>(FIndex)]).value(ColumnIndex(column));
}

void TSqlDataSet::Edit()
{
    if (FState == dsEdit)
        return;
    if (!Active() || FRows.empty())
        throw EDatabaseError(QStringLiteral("%1: no current row to edit").arg(FTable));
    FEditBuffer = FRows[static_cast<size_t>(FIndex)];
    FState = dsEdit;
}

void TSqlDataSet::SetValue(const QString& column, const QVariant& value)
{
    if (FState != dsEdit)
        throw EDatabaseError(QStringLiteral("%1: the row is not in edit state").arg(FTable));
    FEditBuffer.setValue(ColumnIndex(column), value);
}

void TSqlDataSet::Post()
{
    if (FState != dsEdit)
        return;
    const QSqlDatabase db = Connection();
    const QSqlRecord& stored = FRows[static_cast<size_t>(FIndex)];
    QString assignments;
    std::vector<QVariant> values;
    for (int c = 0; c < FEditBuffer.count(); ++c) {
        if (FEditBuffer.value(c) == stored.value(c) && FEditBuffer.isNull(c) == stored.isNull(c))
            continue;
        if (!assignments.isEmpty())
            assignments += QStringLiteral(", ");
        assignments += CheckedColumn(db, FTable, FEditBuffer.fieldName(c)) + QStringLiteral(" = :v%1").arg(values.size());
        values.push_back(FEditBuffer.value(c));
    }
    if (!assignments.isEmpty()) {
        const QSqlDatabase db = Connection();
        const QString sql = QStringLiteral("update ") + CheckedTable(db, FTable) + QStringLiteral(" set ") + assignments +
                            QStringLiteral(" where ") + CheckedColumn(db, FTable, FKeyColumn) + QStringLiteral(" = :key");
        QSqlQuery q(db);
        if (!q.prepare(sql))
            throw EDatabaseError(q.lastError().text(), sql);
        for (size_t i = 0; i < values.size(); ++i)
            q.bindValue(QStringLiteral(":v%1").arg(i), values[i]);
        q.bindValue(QStringLiteral(":key"), stored.value(FKeyColumn));
        if (!q.exec())
            throw EDatabaseError(q.lastError().text(), sql);
    }
    FRows[static_cast<size_t>(FIndex)] = FEditBuffer;
    FEditBuffer = QSqlRecord();
    FState = dsBrowse;
    if (AfterPost)
        AfterPost(*this);
}

void TSqlDataSet::Cancel()
{
    if (FState != dsEdit)
        return;
    FEditBuffer = QSqlRecord();
    FState = dsBrowse;
}

} // namespace calc

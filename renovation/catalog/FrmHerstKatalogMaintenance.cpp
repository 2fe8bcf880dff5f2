/*
 * Adds, changes and deletes catalogue rows through a writable connection that is opened on first
 * need and then kept. Append, insert and edit share one path in WriteRow: the row editor fills the
 * values, the kind's constraints check them, the row is written, and the list is rebuilt.
 * RemoveRow and PictureNameEdited write directly. Row positions change when the list is rebuilt,
 * so a row is remembered by its IDNR and looked up again afterwards.
 */
#include "FrmHerstKatalog.h"

#include "GlobalQN.h"

#include "HerstellerInfo_form.h"

#include "ProductRows.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "CodeMappings.h"
#include "FileUtils.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"

#include <QFrame>
#include <QLineEdit>

namespace renovation {

// --- maintenance -------------------------------------------------------------------------------

void TFormHerstKatalog::EnterMaintenance()
{
    if (!environment::ApplValues().DeveloperFlag)
        return;
    FMaintenance = true;
    PanelEdit->show();
    dbeImage->setReadOnly(false);
}

// Answers true at once when the connection is already there. On failure the user has seen the
// error box by the time false comes back, so callers simply return.
bool TFormHerstKatalog::OpenWritable()
{
    if (FWritable)
        return true;
    QString error;
    FWritable = environment::OpenJetDatabase(FConnections.Catalogue.databaseName(), false, false, &error);
    if (!FWritable) {
        environment::ShowErrorBox(error.isEmpty() ? FConnections.Catalogue.databaseName() : error);
        return false;
    }
    return true;
}

// Makes the row with this IDNR current. If the rebuilt list does not contain it, for instance
// because a filter excludes a new row, the last row becomes current instead.
void TFormHerstKatalog::LocateIdnr(const QVariant& idnr)
{
    const auto& rows = FModel->Rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].Record.value(QStringLiteral("IDNR")) == idnr)
            return SetCurrent(i, false);
    MoveLast();
}

void TFormHerstKatalog::WriteRow(bool append, const QVariant& idnr)
{
    if (FKind == NoKind || !OpenWritable())
        return;
    const QStringList columns = TableColumns();
    QList<QPair<QString, QVariant>> values;
    if (append) {
        values = NewRowDefaults(FKind, columns);
    } else {
        const TProductRow& row = FModel->Rows()[FCurrent];
        // IDNR is left out because it is the key of the update, passed separately, and not a value
        // to edit.
        for (const QString& c : columns)
            if (c.compare(QLatin1String("IDNR"), Qt::CaseInsensitive) != 0)
                values << qMakePair(c, row.Record.value(c));
    }
    // The local copy keeps the callable alive even if SetRowEditor replaces the member while the
    // editor is running.
    const TRowEditor editor = FRowEditor;
    if (!editor || !editor(this, FKind, columns, values))
        return;
    // The kind's value ranges, for the fields the table has.
    for (const TFieldConstraint& c : KindConstraints(FKind)) {
        if (!columns.contains(c.Field, Qt::CaseInsensitive))
            continue;
        // Stays invalid when the editor's values lack the field. CheckConstraint then rejects a
        // required field and accepts an optional one.
        QVariant value;
        for (const auto& [field, v] : values)
            if (field.compare(c.Field, Qt::CaseInsensitive) == 0)
                value = v;
        if (const QString error = CheckConstraint(c, value); !error.isEmpty()) {
            environment::ShowErrorBox(error);
            return;
        }
    }
    QString error;
    // An edit keeps its IDNR, an append gets the new one, and a failed write leaves an invalid key
    // as the error sign.
    QVariant key = idnr;
    if (append)
        key = catalogdb::AppendProductRow(FWritable->Database(), KindTable(FKind), values, &error);
    else if (!catalogdb::UpdateProductRow(FWritable->Database(), KindTable(FKind), idnr, values, &error))
        key = QVariant();
    if (!key.isValid()) {
        environment::ShowErrorBox(error);
        return;
    }
    RefreshProductList();
    LocateIdnr(key);
}

void TFormHerstKatalog::AppendRow()
{
    WriteRow(true, {});
}

// The new row is written just as AppendRow does it; the current row only has to exist still in the
// table.
void TFormHerstKatalog::InsertRow()
{
    if (FModel->Rows().isEmpty())
        return AppendRow();
    const QVariant idnr = CurrentIdnr();
    if (!OpenWritable())
        return;
    if (!catalogdb::ProductRowExists(FWritable->Database(), KindTable(FKind), idnr)) {
        environment::ShowTextErrorBoxFmt(3364, idnr.toString());
        return;
    }
    WriteRow(true, {});
}

void TFormHerstKatalog::EditRow()
{
    if (FCurrent < 0 || FEof)
        return;
    WriteRow(false, CurrentIdnr());
}

void TFormHerstKatalog::RemoveRow()
{
    if (FModel->Rows().isEmpty() || FCurrent < 0)
        return;
    bool unused = false;
    if (!environment::ConfirmDeletion(QStringLiteral("Aktuellen Datensatz entfernen?"), QString(), QString(), unused))
        return;
    if (!OpenWritable())
        return;
    const QVariant idnr = CurrentIdnr();
    if (!catalogdb::ProductRowExists(FWritable->Database(), KindTable(FKind), idnr)) {
        environment::ShowTextErrorBoxFmt(3364, idnr.toString());
        return;
    }
    // The follower must be read before the rebuild replaces the rows. With IDNRs 11, 12, 13 and 12
    // deleted, 13 becomes current; with 13 deleted there is no follower and MoveLast chooses 12.
    const int next = FCurrent + 1;
    const QVariant follower = next < FModel->Rows().size() ? FModel->Rows()[next].Record.value(QStringLiteral("IDNR")) : QVariant();
    if (QString error; !catalogdb::DeleteProductRow(FWritable->Database(), KindTable(FKind), idnr, &error)) {
        environment::ShowErrorBox(error);
        return;
    }
    FCurrent = -1;
    RefreshProductList();
    if (follower.isValid())
        LocateIdnr(follower);
    else
        MoveLast();
}

void TFormHerstKatalog::PictureNameEdited()
{
    if (!FMaintenance || dbeImage->isReadOnly() || FCurrent < 0 || FKind == NoKind || FKind == 0)
        return;
    const TProductRow& row = FModel->Rows()[FCurrent];
    if (row.Text(QStringLiteral("Image")) == dbeImage->text() || !OpenWritable())
        return;
    const QVariant idnr = CurrentIdnr();
    if (QString error; !catalogdb::UpdateProductRow(FWritable->Database(), KindTable(FKind), idnr,
                                                    {{QStringLiteral("Image"), dbeImage->text().trimmed()}}, &error)) {
        environment::ShowErrorBox(error);
        return;
    }
    RefreshProductList();
}

} // namespace renovation

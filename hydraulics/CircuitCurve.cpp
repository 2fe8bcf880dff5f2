/*
 * Reads and edits the pump curve of a circuit as rows of flow and eight stage heads, and copies
 * such curves between three databases: the project, the user database and the base data. Single
 * edits go through one helper that runs the statement, logs a failure and marks the building for
 * recalculation. Replacing the whole curve deletes the circuit's rows first and then inserts the
 * new ones. A controlled pump's points and a stage pump's points share the table and are told
 * apart by the column Fest. A negative head (-0.001) stands for a stage without a point, while 0
 * is a real head of zero. Database errors are caught close to their statement and become a return
 * value: false, 0, an empty result or Failed.
 */
#include "CircuitCurve.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "WriteTransaction.h"
#include "logger.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

using environment::lkError;

namespace calc {

namespace {

void LogFailure(const QString& text)
{
    CalcLog(2, lkError, text);
}

// The points are part of what the calculation reads.
void MarkBuilding(TModelVirCircuit& circuit)
{
    // A circuit without a building is still written; there is just nothing to mark.
    if (circuit.Building)
        circuit.Building->SetRecalcNeeded(1);
}

// The statements on the circuit's own rows bind the id through this one function, so the form
// written by an insert is the form a later select, update or delete compares with.
QVariant Guid(const TModelVirCircuit& circuit)
{
    return SqlGuid(circuit.GetGuid());
}

// Runs a statement on the circuit's points or name record and marks the building.
bool Write(TModelVirCircuit& circuit, const QString& failure, const QString& sql, std::initializer_list<TSqlParam> params)
{
    // The building is marked only after the statement has gone through, so a refused write asks
    // for no new calculation. The failure text is put directly in front of the database's own
    // message and therefore brings its own separator.
    try {
        ExecSql(circuit.Project->Database(), sql, params);
    } catch (const environment::EDatabaseError& e) {
        LogFailure(failure + SqlFailureText(e));
        return false;
    }
    MarkBuilding(circuit);
    return true;
}

// The column of a field: one of nine constants.
QString FieldColumn(int field)
{
    // A column name cannot be bound as a parameter, so it goes into the SQL text; the clamp limits
    // it to existing columns. Field 0 gives Volumenstrom, 3 gives Stufe3, and a number out of
    // range falls on the nearest stage: 12 gives Stufe8, -1 gives Stufe1.
    return field == 0 ? QStringLiteral("Volumenstrom") : QStringLiteral("Stufe%1").arg(std::clamp(field, 1, 8));
}

const QString DeleteFailure = QStringLiteral("Fehler beim Löschen in der Tabelle Kennlinien: ");

} // namespace

std::vector<TCurvePoint> LoadCurvePoints(const TModelVirCircuit& circuit, bool controlled)
{
    std::vector<TCurvePoint> points;
    try {
        // The comparison Fest <> 0 yields 0 or 1, so a true stored as any non-zero number matches
        // the bound 1. The rowid is read along because the table's single points are later changed
        // and deleted by it.
        QSqlQuery q = ExecSql(circuit.Project->Database(),
                              QStringLiteral("SELECT rowid, Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, "
                                             "Stufe6, Stufe7, Stufe8 FROM Kennlinien WHERE CircuitUUID = :UUID "
                                             "AND (Fest <> 0) = :Fest ORDER BY rowid"),
                              {{"UUID", Guid(circuit)}, {"Fest", controlled ? 1 : 0}});
        while (q.next()) {
            TCurvePoint point;
            point.Id = q.value(0).toLongLong();
            // Column 0 of the result is the rowid, so the value at index i comes from column i +
            // 1: the flow lands in Values[0] and Stufe8 in Values[8].
            for (int i = 0; i < 9; ++i)
                point.Values[size_t(i)] = environment::SafeVarToFloat(q.value(i + 1));
            points.push_back(point);
        }
    } catch (const environment::EDatabaseError& e) {
        LogFailure(QStringLiteral("Fehler beim Öffnen der Tabelle Kennlinien: ") + SqlFailureText(e));
        // A failed read gives no points at all, never a part of the curve; to the caller it looks
        // like a circuit without points, and only the log tells the difference.
        points.clear();
    }
    return points;
}

// Reads the stored value before overwriting it, so that the caller learns whether the edit changed
// anything. The building is marked after every successful update, even when the value stays the
// same.
bool StoreCurveValue(TModelVirCircuit& circuit, qint64 id, int field, double value, bool& changed)
{
    const QString column = FieldColumn(field);
    // Starting with the new value makes "not changed" the answer when the row is not found or
    // cannot be read. With 2.5 stored and 3.0 given, before becomes 2.5 and changed ends as true.
    double before = value;
    try {
        QSqlQuery q = ExecSql(circuit.Project->Database(), QStringLiteral("SELECT %1 FROM Kennlinien WHERE rowid = :Id").arg(column),
                              {{"Id", id}});
        if (q.next())
            before = environment::SafeVarToFloat(q.value(0));
    } catch (const environment::EDatabaseError&) {
        // The update below reports the failure.
    }
    // Set before the update so that a failed write leaves it false; the comparison counts only
    // once the new value is stored.
    changed = false;
    if (!Write(circuit, QStringLiteral("Fehler beim Editieren in der Tabelle Kennlinien: "),
               QStringLiteral("UPDATE Kennlinien SET %1 = :Value WHERE rowid = :Id").arg(column), {{"Value", value}, {"Id", id}}))
        return false;
    changed = before != value;
    return true;
}

// The row gets flow 0 and the kind of pump the circuit has at this moment. It is listed only when
// LoadCurvePoints is asked for that same kind.
bool AddCurvePoint(TModelVirCircuit& circuit)
{
    // New points hold no head yet: every stage column starts as "no point".
    return Write(circuit, QStringLiteral("Fehler beim Speichern in der Tabelle Kennlinie: "),
                 QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2, Stufe3, "
                                "Stufe4, Stufe5, Stufe6, Stufe7, Stufe8) VALUES (:UUID, :Fest, 0, -0.001, -0.001, "
                                "-0.001, -0.001, -0.001, -0.001, -0.001, -0.001)"),
                 {{"UUID", Guid(circuit)}, {"Fest", SqlBool(circuit.IsPumpControlled)}});
}

bool DeleteCurvePoint(TModelVirCircuit& circuit, qint64 id)
{
    return Write(circuit, DeleteFailure, QStringLiteral("DELETE FROM Kennlinien WHERE rowid = :Id"), {{"Id", id}});
}

// There is no condition on Fest: the points of both kinds of pump go, not just those of the
// circuit's present kind. CopyNamedCurve and ReplaceCurveByCataloguePoints call this before they
// insert their own rows.
bool DeleteCurvePoints(TModelVirCircuit& circuit)
{
    return Write(circuit, DeleteFailure, QStringLiteral("DELETE FROM Kennlinien WHERE CircuitUUID = :UUID"),
                 {{"UUID", Guid(circuit)}});
}

// Acts on all name records of the circuit, whatever their name or kind, whereas CurveNameUnmarked
// looks at the one record of the current pump name and kind.
bool ClearCurveNameModified(TModelVirCircuit& circuit)
{
    return Write(circuit, QStringLiteral("Fehler beim Speichern in der Tabelle KennlinieName: "),
                 QStringLiteral("UPDATE KennlinienNamen SET Modif = 0 WHERE CircuitUUID = :UUID"), {{"UUID", Guid(circuit)}});
}

bool MarkCurveNameModified(TModelVirCircuit& circuit)
{
    return Write(circuit, QStringLiteral("Fehler beim Speichern in der Tabelle KennlinieName: "),
                 QStringLiteral("UPDATE KennlinienNamen SET Modif = 1 WHERE CircuitUUID = :UUID"), {{"UUID", Guid(circuit)}});
}

bool CurveNameUnmarked(const TModelVirCircuit& circuit)
{
    try {
        QSqlQuery q = ExecSql(circuit.Project->Database(),
                              QStringLiteral("SELECT Modif FROM KennlinienNamen WHERE CircuitUUID = :UUID AND "
                                             "KennName = :Name AND (Fest <> 0) = :Fest"),
                              {{"UUID", Guid(circuit)}, {"Name", circuit.PumpName}, {"Fest", circuit.IsPumpControlled ? 1 : 0}});
        // False has three causes: no record of this name and kind, a record already marked, or a
        // failed read. It therefore does not prove that the curve is marked.
        return q.next() && !environment::SafeVarToBool(q.value(0));
    } catch (const environment::EDatabaseError& e) {
        LogFailure(QStringLiteral("Fehler beim Öffnen der Tabelle KennlinienNamen: ") + SqlFailureText(e));
        return false;
    }
}

// Copies from the project to the user database in two steps: first the name record, when nameId is
// 0, then the points under its number. Nothing in the project changes, so the building is not
// marked. When an existing nameId is given, its old points must already be gone (DeleteNamedCurve
// without the name), because this function only adds rows.
bool SaveNamedCurve(const TModelVirCircuit& circuit, const QString& name, int nameId)
{
    const QSqlDatabase user = UserDataDatabase();
    const TModelVirCircuit& c = circuit;
    try {
        if (nameId == 0) {
            QSqlQuery q = ExecSql(
                user,
                QStringLiteral("INSERT INTO KennlinienNamen (KennName, Fest, HerstellerID, HerstellerName, EnergieLabel, "
                               "Nennweite, MaxVolumenstrom, MinFoerdehoehe, MaxFoerdehoehe, ImageName) VALUES (:Name, "
                               ":Fest, :HerstellerID, :HerstellerName, :EnergieLabel, :Nennweite, :MaxVolumenstrom, "
                               ":MinFoerdehoehe, :MaxFoerdehoehe, :ImageName)"),
                {{"Name", name},
                 {"Fest", SqlBool(c.IsPumpControlled)},
                 {"HerstellerID", c.HerstellerID},
                 {"HerstellerName", c.HerstellerName},
                 {"EnergieLabel", c.EnergieLabel},
                 {"Nennweite", c.Nennweite},
                 {"MaxVolumenstrom", c.MaxVolumenstrom},
                 {"MinFoerdehoehe", c.MinFoerdehoehe},
                 {"MaxFoerdehoehe", c.MaxFoerdehoehe},
                 {"ImageName", c.ImageName}});
            q.finish();
            // The number of the new record is looked up by name and kind. Several records may
            // share both, so the largest NameID is taken as the one just added.
            QSqlQuery id = ExecSql(user,
                                   QStringLiteral("SELECT Max(NameID) FROM KennlinienNamen WHERE KennName = :Name AND "
                                                  "(Fest <> 0) = :Fest"),
                                   {{"Name", name}, {"Fest", c.IsPumpControlled ? 1 : 0}});
            nameId = id.next() ? id.value(0).toInt() : 0;
        }
    } catch (const environment::EDatabaseError& e) {
        LogFailure(QStringLiteral("Fehler beim Speichern in der Tabelle KennlinienName: ") + SqlFailureText(e));
        return false;
    }
    try {
        // Only the points of the circuit's present kind of pump are saved, matching the Fest value
        // of a name record created above.
        QSqlQuery points = ExecSql(c.Project->Database(),
                                   QStringLiteral("SELECT Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, Stufe6, "
                                                  "Stufe7, Stufe8 FROM Kennlinien WHERE CircuitUUID = :UUID AND "
                                                  "(Fest <> 0) = :Fest ORDER BY rowid"),
                                   {{"UUID", Guid(c)}, {"Fest", c.IsPumpControlled ? 1 : 0}});
        // KennId counts the points from 1 in the order they were added. CopyNamedCurve sorts by
        // it, so a saved curve comes back in the same order.
        int number = 0;
        while (points.next()) {
            ++number;
            ExecSql(user,
                    QStringLiteral("INSERT INTO Kennlinien (NameID, KennId, Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4, "
                                   "Stufe5, Stufe6, Stufe7, Stufe8) VALUES (:NameID, :KennId, :Flow, :S1, :S2, :S3, "
                                   ":S4, :S5, :S6, :S7, :S8)"),
                    {{"NameID", nameId},
                     {"KennId", number},
                     {"Flow", points.value(0)},
                     {"S1", points.value(1)},
                     {"S2", points.value(2)},
                     {"S3", points.value(3)},
                     {"S4", points.value(4)},
                     {"S5", points.value(5)},
                     {"S6", points.value(6)},
                     {"S7", points.value(7)},
                     {"S8", points.value(8)}});
        }
    } catch (const environment::EDatabaseError& e) {
        LogFailure(QStringLiteral("Fehler beim Speichern in der Tabelle Kennlinien: ") + SqlFailureText(e));
        return false;
    }
    return true;
}

// The order follows NameID and repeated names are not merged, so a name saved twice appears twice.
QStringList NamedCurveNames(const QSqlDatabase& userData, bool controlled)
{
    QStringList names;
    try {
        QSqlQuery q = ExecSql(userData,
                              QStringLiteral("SELECT KennName FROM KennlinienNamen WHERE (Fest <> 0) = :Fest ORDER BY NameID"),
                              {{"Fest", controlled ? 1 : 0}});
        while (q.next())
            names << q.value(0).toString();
    } catch (const environment::EDatabaseError& e) {
        LogFailure(QStringLiteral("Fehler beim Öffnen der Tabelle KennlinienNamen: ") + SqlFailureText(e));
        names.clear();
    }
    return names;
}

int NamedCurveNumber(const QSqlDatabase& userData, const QString& name, bool controlled)
{
    try {
        QSqlQuery q = ExecSql(userData,
                              QStringLiteral("SELECT NameID FROM KennlinienNamen WHERE KennName = :Name AND (Fest <> 0) = :Fest "
                                             "ORDER BY NameID"),
                              {{"Name", name}, {"Fest", controlled ? 1 : 0}});
        // Of several records with this name and kind the one with the smallest NameID is taken.
        // The 0 for "none" is also the value that makes SaveNamedCurve create a new record; a
        // failed read returns 0 too.
        return q.next() ? q.value(0).toInt() : 0;
    } catch (const environment::EDatabaseError& e) {
        LogFailure(QStringLiteral("Fehler beim Öffnen der Tabelle KennlinienNamen: ") + SqlFailureText(e));
        return 0;
    }
}

bool DeleteNamedCurve(const QSqlDatabase& userData, int nameId, bool withName)
{
    try {
        // The points go first: if that fails, the name record is not touched. Without withName the
        // record stays, and its number can be handed to SaveNamedCurve to be filled again.
        ExecSql(userData, QStringLiteral("DELETE FROM Kennlinien WHERE NameID = :Id"), {{"Id", nameId}});
        if (withName)
            ExecSql(userData, QStringLiteral("DELETE FROM KennlinienNamen WHERE NameID = :Id"), {{"Id", nameId}});
    } catch (const environment::EDatabaseError& e) {
        LogFailure(QStringLiteral("Fehler beim Löschen in der Tabelle Kennlinien: ") + SqlFailureText(e));
        return false;
    }
    return true;
}

// Looks for the name, with the circuit's kind of pump, in each source in turn and copies from the
// first that has it; a base data curve therefore hides a user curve of the same name. If neither
// has it, the circuit keeps its points.
TNamedCurveCopy CopyNamedCurve(TModelVirCircuit& circuit, const QString& name)
{
    TModelVirCircuit& c = circuit;
    const QVariant fest = c.IsPumpControlled ? 1 : 0;
    // The curves of the base data first, then the user's own.
    const std::pair<QSqlDatabase, QString> sources[] = {
        {BaseDataDatabase(), QStringLiteral("KennlinienFest")},
        {UserDataDatabase(), QStringLiteral("Kennlinien")},
    };
    // The name table is the point table's name with "Namen" added: KennlinienFest leads to
    // KennlinienFestNamen, Kennlinien to KennlinienNamen.
    for (const auto& [db, points] : sources) {
        int nameId = 0;
        try {
            // The table names are the two constants above.
            QSqlQuery q = ExecSql(db,
                                  QStringLiteral("SELECT NameID FROM %1 WHERE KennName = :Name AND (Fest <> 0) = :Fest")
                                      .arg(points + QStringLiteral("Namen")),
                                  {{"Name", name}, {"Fest", fest}});
            if (q.next())
                nameId = q.value(0).toInt();
        } catch (const environment::EDatabaseError&) {
            continue; // a database without named curves has none of this name
        }
        // 0 means this source has no such curve, and the search goes on to the next one.
        if (nameId == 0)
            continue;
        try {
            QSqlQuery source = ExecSql(db,
                                       QStringLiteral("SELECT Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, "
                                                      "Stufe6, Stufe7, Stufe8 FROM %1 WHERE NameID = :Id ORDER BY KennId")
                                           .arg(points),
                                       {{"Id", nameId}});
            // The rows are collected before the circuit's own points are deleted, so a source that
            // cannot be queried leaves the circuit's curve as it was. They are kept as variants
            // and so pass on without conversion.
            std::vector<std::array<QVariant, 9>> rows;
            while (source.next()) {
                std::array<QVariant, 9> row;
                for (int i = 0; i < 9; ++i)
                    row[size_t(i)] = source.value(i);
                rows.push_back(row);
            }
            if (!DeleteCurvePoints(c))
                return TNamedCurveCopy::Failed;
            // These inserts need no marking of their own: DeleteCurvePoints has already marked the
            // building.
            for (const auto& row : rows)
                ExecSql(c.Project->Database(),
                        QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2, "
                                       "Stufe3, Stufe4, Stufe5, Stufe6, Stufe7, Stufe8) VALUES (:UUID, :Fest, :Flow, "
                                       ":S1, :S2, :S3, :S4, :S5, :S6, :S7, :S8)"),
                        {{"UUID", Guid(c)},
                         {"Fest", SqlBool(c.IsPumpControlled)},
                         {"Flow", row[0]},
                         {"S1", row[1]},
                         {"S2", row[2]},
                         {"S3", row[3]},
                         {"S4", row[4]},
                         {"S5", row[5]},
                         {"S6", row[6]},
                         {"S7", row[7]},
                         {"S8", row[8]}});
        } catch (const environment::EDatabaseError& e) {
            LogFailure(QStringLiteral("Fehler beim Speichern in der Tabelle Kennlinie. ") + SqlFailureText(e));
            return TNamedCurveCopy::Failed;
        }
        // The first match ends the search, even when its curve holds no points; the circuit is
        // then left without points as well.
        return TNamedCurveCopy::Copied;
    }
    CalcLog(2, lkError, QStringLiteral("Ausgewählter Pumpenname wurde nicht gefunden."));
    return TNamedCurveCopy::NotFound;
}

// A list that is empty, or has only points outside stages 1 to 8, still removes the old curve and
// leaves the circuit without points.
bool ReplaceCurveByCataloguePoints(TModelVirCircuit& circuit, const std::vector<TCataloguePoint>& points)
{
    // One transaction: a failure leaves the circuit's previous curve in place.
    environment::TWriteTransaction transaction(circuit.Project->Database());
    if (!DeleteCurvePoints(circuit))
        return false;
    const QVariant guid = Guid(circuit);
    for (const TCataloguePoint& point : points) {
        if (point.Stage < 1 || point.Stage > 8)
            continue;
        // One row per point: its stage holds the head, every other stage "no point" (a 0 there would
        // be read as a point at no head).
        QStringList heads;
        // The head's place in the value list selects its column. A point of stage 3 gives "-0.001,
        // -0.001, :Head, -0.001" and so on up to the eighth, so :Head fills Stufe3.
        for (int stage = 1; stage <= 8; ++stage)
            heads << (stage == point.Stage ? QStringLiteral(":Head") : QStringLiteral("-0.001"));
        const QString sql = QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2, Stufe3, "
                                           "Stufe4, Stufe5, Stufe6, Stufe7, Stufe8) VALUES (:UUID, :Fest, :Flow, %1)")
                                .arg(heads.join(QStringLiteral(", ")));
        if (!Write(circuit, QStringLiteral("Fehler beim Speichern in der Tabelle Kennlinie."), sql,
                   {{"UUID", guid}, {"Fest", SqlBool(circuit.IsPumpControlled)}, {"Flow", point.Flow}, {"Head", point.Head}}))
            return false;
    }
    // Up to here the delete and the inserts are only part of the open transaction; the new curve
    // counts as stored once Finish succeeds.
    if (transaction.Finish())
        return true;
    LogFailure(QStringLiteral("Fehler beim Speichern in der Tabelle Kennlinie.") + transaction.FailureText());
    return false;
}

// Takes the largest head of each stage in use, sorts the stages by it and moves whole columns
// accordingly, so that stage 1 ends with the largest head. Only rows with Fest = 0 take part, and
// columns above CountSteps stay where they are.
bool SortCurveStages(TModelVirCircuit& circuit)
{
    TModelVirCircuit& c = circuit;
    const int stages = std::clamp(c.CountSteps, 1, 8);
    QSqlDatabase db = c.Project->Database();
    const QVariant guid = Guid(c);
    auto fail = [&db](const QString& text) {
        db.rollback();
        LogFailure(text);
        LogFailure(QStringLiteral("Spalten konnten nicht richtig sortiert werden."));
    };
    // The fail helper is not used here: this function has begun no transaction yet, and a rollback
    // could undo one that is already open on the connection.
    if (!db.transaction()) {
        LogFailure(QStringLiteral("Spalten konnten nicht richtig sortiert werden."));
        return false;
    }
    std::vector<std::pair<double, int>> maxima; // (largest head, stage)
    try {
        QSqlQuery q = ExecSql(db,
                              QStringLiteral("SELECT Max(Stufe1), Max(Stufe2), Max(Stufe3), Max(Stufe4), Max(Stufe5), "
                                             "Max(Stufe6), Max(Stufe7), Max(Stufe8) FROM Kennlinien WHERE "
                                             "CircuitUUID = :UUID AND Fest = 0"),
                              {{"UUID", guid}});
        if (!q.next())
            throw environment::EDatabaseError(QStringLiteral("keine Punkte"));
        // Max without grouping returns one row even when the circuit has no points, with NULL in
        // every column; the NULL check below is therefore what catches an empty curve. A stage
        // holding only -0.001 does have a maximum and is sorted behind the stages with real heads.
        for (int stage = 1; stage <= stages; ++stage) {
            // A stage without any stored head cannot be placed.
            if (q.value(stage - 1).isNull())
                throw environment::EDatabaseError(QStringLiteral("Stufe%1 ohne Wert").arg(stage));
            maxima.emplace_back(q.value(stage - 1).toDouble(), stage);
        }
    } catch (const environment::EDatabaseError& e) {
        fail(QStringLiteral("Fehler beim Öffnen in der Tabelle Kennlinie: ") + SqlFailureText(e));
        return false;
    }
    // Largest head first; equal ones keep their order.
    std::stable_sort(maxima.begin(), maxima.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList assignments;
    // Position p receives the column of the stage sorted to that place. With largest heads 2.0,
    // 5.0 and 3.5 the order is stages 2, 3, 1, giving "Stufe1 = Stufe2, Stufe2 = Stufe3, Stufe3 =
    // Stufe1". Stages already in place give no assignment, and a curve already in order needs no
    // update.
    for (int p = 1; p <= stages; ++p)
        if (maxima[size_t(p - 1)].second != p)
            assignments << QStringLiteral("Stufe%1 = Stufe%2").arg(p).arg(maxima[size_t(p - 1)].second);
    if (!assignments.isEmpty()) {
        try {
            // One statement moves every column at once: its right sides read the row as it was.
            ExecSql(db,
                    QStringLiteral("UPDATE Kennlinien SET %1 WHERE CircuitUUID = :UUID AND Fest = 0")
                        .arg(assignments.join(QStringLiteral(", "))),
                    {{"UUID", guid}});
        } catch (const environment::EDatabaseError& e) {
            fail(QStringLiteral("Fehler beim Editieren in der Tabelle Kennlinien: ") + SqlFailureText(e));
            return false;
        }
    }
    // A commit that fails can leave the transaction open, so this path rolls back as well. The
    // building is marked only after a successful commit.
    if (!db.commit()) {
        fail(QStringLiteral("Fehler beim Editieren in der Tabelle Kennlinien"));
        return false;
    }
    MarkBuilding(c);
    return true;
}

QByteArray StoredPicture(const QString& name, const QString& type)
{
    try {
        QSqlQuery q = ExecSql(BaseDataDatabase(), QStringLiteral("SELECT Bild FROM Bilder WHERE BildName = :Name AND BildTyp = :Typ"),
                              {{"Name", name}, {"Typ", type}});
        if (q.next())
            return q.value(0).toByteArray();
    } catch (const environment::EDatabaseError&) {
        // A missing picture table leaves the picture empty.
    }
    // A picture that is not stored and a failed read give the same empty result, and neither is
    // logged.
    return {};
}

} // namespace calc

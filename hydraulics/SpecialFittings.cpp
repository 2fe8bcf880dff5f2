/*
 * Reads and writes the Sondereinbauten table: lists are selected by building, circuit and group,
 * single rows are changed by their LfdNr. A new row is inserted with starting values and then sent
 * through StoreSpecialFitting, so new and edited rows pass the same kv check. Without a project
 * the functions return their empty result, and a database error is logged and answered the same
 * way instead of reaching the caller.
 */
#include "SpecialFittings.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "CircuitPreparation.h"
#include "ToolsCalc.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "logger.h"

#include <QSqlQuery>

using environment::lkError;

namespace calc {

namespace {

// Loading and adding share this fallback of 0, so rows added to a circuit without a building are
// found again.
int BuildingNumber(const TModelVirCircuit& circuit)
{
    return circuit.Building ? circuit.Building->Number : 0;
}

// Fittings are part of what the calculation reads.
void MarkBuilding(TModelVirCircuit& circuit)
{
    if (circuit.Building)
        circuit.Building->SetRecalcNeeded(1);
}

} // namespace

std::vector<TSpecialFittingRow> LoadSpecialFittings(const TModelVirCircuit& circuit, bool heatMeter)
{
    std::vector<TSpecialFittingRow> rows;
    if (!circuit.Project)
        return rows;
    try {
        // The inner comparison turns the stored mark into a truth value, so 1 and -1 both belong
        // to the heat meter group.
        QSqlQuery q = ExecSql(circuit.Project->Database(),
                              QStringLiteral("SELECT LfdNr, Typ, KvWert, SprachID FROM Sondereinbauten WHERE "
                                             "GebID = :GebID AND CircuitID = :CircuitID AND (WMZ <> 0) = :WMZ "
                                             "ORDER BY LfdNr"),
                              {{"GebID", BuildingNumber(circuit)}, {"CircuitID", circuit.Number}, {"WMZ", heatMeter ? 1 : 0}});
        while (q.next())
            rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), environment::SafeVarToFloat(q.value(2)),
                            environment::SafeVarToInt(q.value(3))});
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("Fehler beim Öffnen der Tabelle Sondereinbauten: ") + SqlFailureText(e));
        // Drops rows read before the error, so that a partial list is not taken for the whole one.
        rows.clear();
    }
    return rows;
}

bool StoreSpecialFitting(TModelVirCircuit& circuit, qint64 id, const QString& kind, double kvWert, bool kvTyped)
{
    if (!circuit.Project)
        return false;
    const QString name = kind.trimmed();
    const int number = FittingKindNumber(name);
    double kv = kvWert;
    if (number != UserFittingKind) {
        // The row holds the kind's kv value of the base data; only the calculation takes a device
        // rated by its pressure drop at the circuit's flow.
        const double catalogue = SpecialFittingKvValue(name, number, false, circuit.Volumenstrom);
        // Without a positive answer, for instance when the base data is not open, the kv value
        // passed in is stored. The flow argument has no effect here because useFlow is false.
        if (catalogue > 0.0)
            kv = catalogue;
    } else if (!kvTyped) {
        kv = 0.0;
    }
    try {
        ExecSql(circuit.Project->Database(),
                QStringLiteral("UPDATE Sondereinbauten SET Typ = :Typ, KvWert = :KvWert, SprachID = :SprachID WHERE LfdNr = :LfdNr"),
                {{"Typ", name}, {"KvWert", kv}, {"SprachID", number}, {"LfdNr", id}});
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("Fehler beim Speichern in die Tabelle Sondereinbauten: ") + SqlFailureText(e));
        return false;
    }
    MarkBuilding(circuit);
    return true;
}

qint64 AddSpecialFitting(TModelVirCircuit& circuit, bool heatMeter)
{
    if (!circuit.Project)
        return 0;
    // The same number selects the displayed text and is stored as SprachID.
    const int text = heatMeter ? 5921 : 5922;
    const double kv = heatMeter ? 1.36 : 5.0;
    qint64 id = 0;
    try {
        QSqlQuery q = ExecSql(
            circuit.Project->Database(),
            QStringLiteral("INSERT INTO Sondereinbauten (GebID, CircuitID, Typ, KvWert, SprachID, WMZ) VALUES "
                           "(:GebID, :CircuitID, :Typ, :KvWert, :SprachID, :WMZ)"),
            {{"GebID", BuildingNumber(circuit)},
             {"CircuitID", circuit.Number},
             {"Typ", environment::GetText(text)},
             {"KvWert", kv},
             {"SprachID", text},
             {"WMZ", SqlBool(heatMeter)}});
        // Read from the query that made the insert, since the check below and the caller need the
        // new row's id.
        id = q.lastInsertId().toLongLong();
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError,
                QStringLiteral("Fehler beim Löschen in der Tabelle ") +
                    (heatMeter ? QStringLiteral("SondereinbautenWMZ: ") : QStringLiteral("SondereinbautenOhneWMZ: ")) +
                    SqlFailureText(e));
        return 0;
    }
    // The kv value counts as not typed, so a text that FittingKindNumber takes for the user's own
    // kind ends with 0. The row and its id remain even if this second write fails.
    StoreSpecialFitting(circuit, id, environment::GetText(text), kv, false);
    // Marked here as well, because StoreSpecialFitting marks the building only after a successful
    // update.
    MarkBuilding(circuit);
    return id;
}

bool DeleteSpecialFitting(TModelVirCircuit& circuit, qint64 id)
{
    if (!circuit.Project)
        return false;
    try {
        // An id that matches no row is no SQL error, so the result is true and the building is
        // marked in that case too.
        ExecSql(circuit.Project->Database(), QStringLiteral("DELETE FROM Sondereinbauten WHERE LfdNr = :LfdNr"), {{"LfdNr", id}});
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("Fehler beim Löschen in der Tabelle Sondereinbauten: ") + SqlFailureText(e));
        return false;
    }
    MarkBuilding(circuit);
    return true;
}

} // namespace calc

#include "StoredEdit.h"
#include "CircuitPreparation.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "ToolsCalc.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "KeptStatements.h"
#include "WriteTransaction.h"
#include "logger.h"

#include <QString>

#include <algorithm>
#include <vector>

using environment::lkError;

namespace calc {

namespace {

// A kind of special fitting of the base data: its name in the current language, its German name
// and its number (the text number of its name; 480 for the kind of the user's own).
struct TFittingKind
{
    QString Shown;
    QString BaseName;
    int Number = 0;
    bool HeatMeter = false; // a part of the heat meter
};

// The kinds of the base data, the heat meter's group first; the shown name is the kind's text.
// The kind of the user's own has no text of its own: it shows "Benutzerdefiniert".
std::vector<TFittingKind> LoadKinds()
{
    std::vector<TFittingKind> kinds;
    if (!BaseDataAvailable())
        return kinds;
    try {
        const auto rows = environment::MemoisedRows(
            BaseDataDatabase(),
            QStringLiteral("select SprachID, SName, WMZ from SonderEinbKVWert Order By WMZ <> 0 DESC, \"Index\""), {});
        for (const environment::TRow& row : *rows) {
            TFittingKind kind;
            kind.Number = environment::SafeVarToInt(row[0]);
            kind.BaseName = row[1].toString();
            kind.HeatMeter = environment::SafeVarToInt(row[2]) != 0;
            const int textNumber = kind.Number == UserFittingKind ? UserFittingKindText : kind.Number;
            const QString text = textNumber > 0 ? environment::GetText(textNumber) : QString();
            kind.Shown = text.trimmed().isEmpty() ? kind.BaseName : text;
            kinds.push_back(kind);
        }
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("Fehler beim Öffnen der Tabelle SonderEinbKVWert/RUZorov: ") + SqlFailureText(e));
        kinds.clear();
    }
    return kinds;
}

int KindNumber(const std::vector<TFittingKind>& kinds, const QString& name)
{
    for (const TFittingKind& kind : kinds)
        if (kind.Shown == name || kind.BaseName == name)
            return kind.Number;
    return UserFittingKind;
}

const TFittingKind* KindByNumber(const std::vector<TFittingKind>& kinds, int number)
{
    for (const TFittingKind& kind : kinds)
        if (kind.Number == number)
            return &kind;
    return nullptr;
}

// The heat meters of older files by their numbers, and the kinds of the base data's heat-meter group.
bool IsHeatMeterKind(const std::vector<TFittingKind>& kinds, int number)
{
    static constexpr int heatMeters[] = {5921, 6227, 6231, 6232, 6233, 6234, 6235, 6236};
    if (std::find(std::begin(heatMeters), std::end(heatMeters), number) != std::end(heatMeters))
        return true;
    const TFittingKind* kind = number == UserFittingKind ? nullptr : KindByNumber(kinds, number);
    return kind && kind->HeatMeter;
}

// What an old row's kind name becomes: kind text and kv value.
std::pair<QString, double> ConvertedOldKind(const QString& name)
{
    struct TOld
    {
        const char* Name;
        int Text;
        double Kv;
    };
    static const TOld old[] = {{"Wärmemengenzähler", 5921, 3.46},
                               {"Filter", 5922, 5.0},
                               {"Rückschlagventil", 5923, 4.0},
                               {"Rückschlagklappe", 5924, 140.33}};
    for (const TOld& o : old)
        if (name == QString::fromUtf8(o.Name))
            return {environment::GetText(o.Text), o.Kv};
    return {environment::GetText(5468), 0.0};
}

struct TFittingRow
{
    qint64 Id = 0;
    QString Typ;
    double DeltaP = 0.0;
    double KvWert = 0.0;
    bool Wmz = false;
    int SprachId = 0;
};

bool ConvertFittings(TModelVirCircuit& circuit)
{
    const QSqlDatabase db = circuit.Project->Database();
    const int building = circuit.Building ? circuit.Building->Number : 0;
    std::vector<TFittingRow> rows;
    try {
        QSqlQuery q = ExecSql(db,
                              QStringLiteral("SELECT LfdNr, Typ, DeltaP, KvWert, WMZ, SprachID FROM Sondereinbauten "
                                             "WHERE GebID = :GebID AND CircuitID = :CircuitID ORDER BY LfdNr"),
                              {{"GebID", building}, {"CircuitID", circuit.Number}});
        while (q.next())
            rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), environment::SafeVarToFloat(q.value(2)),
                            environment::SafeVarToFloat(q.value(3)), environment::SafeVarToInt(q.value(4)) != 0,
                            environment::SafeVarToInt(q.value(5))});
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("Fehler beim Öffnen der Tabelle Sondereinbauten: ") + SqlFailureText(e));
        return false;
    }
    if (rows.empty())
        return false;

    const std::vector<TFittingKind> kinds = LoadKinds();
    bool converted = false;
    for (TFittingRow& row : rows) {
        const TFittingRow before = row;
        if (row.DeltaP > 0.0) {
            row.DeltaP = 0.0;
            std::tie(row.Typ, row.KvWert) = ConvertedOldKind(row.Typ);
            converted = true;
        }
        // A number that names no kind of the base data (written by an older version whose kinds were
        // numbered otherwise) is taken from the name, like a missing one: renaming the row after
        // the text of that number would give it an unrelated name.
        const bool storedHeatMeter = IsHeatMeterKind(kinds, row.SprachId);
        const bool unknownNumber =
            row.SprachId > 0 && row.SprachId != UserFittingKind && !kinds.empty() && !KindByNumber(kinds, row.SprachId);
        if (row.SprachId == 0 || unknownNumber)
            row.SprachId = KindNumber(kinds, row.Typ.trimmed());
        if (row.SprachId > 0 && row.SprachId != UserFittingKind)
            if (const TFittingKind* kind = KindByNumber(kinds, row.SprachId); kind && kind->Shown != row.Typ)
                row.Typ = kind->Shown;
        if (storedHeatMeter || IsHeatMeterKind(kinds, row.SprachId))
            row.Wmz = true;
        const bool changed = row.Typ != before.Typ || row.DeltaP != before.DeltaP || row.KvWert != before.KvWert ||
                             row.Wmz != before.Wmz || row.SprachId != before.SprachId;
        if (!changed)
            continue;
        // The check a changed row gets before it is stored: its kind number from its name, and the
        // catalogue's kv value for a catalogued kind, whatever the circuit's flow (a kind of the user's
        // own keeps the typed one).
        row.SprachId = KindNumber(kinds, row.Typ.trimmed());
        if (row.SprachId != UserFittingKind) {
            const double kv = SpecialFittingKvValue(row.Typ.trimmed(), row.SprachId, false, circuit.Volumenstrom);
            if (kv > 0.0)
                row.KvWert = kv;
        }
        try {
            ExecSql(db,
                    QStringLiteral("UPDATE Sondereinbauten SET Typ = :Typ, DeltaP = :DeltaP, KvWert = :KvWert, WMZ = :WMZ, "
                                   "SprachID = :SprachID WHERE LfdNr = :LfdNr"),
                    {{"Typ", row.Typ},
                     {"DeltaP", row.DeltaP},
                     {"KvWert", row.KvWert},
                     {"WMZ", SqlBool(row.Wmz)},
                     {"SprachID", row.SprachId},
                     {"LfdNr", row.Id}});
        } catch (const environment::EDatabaseError& e) {
            CalcLog(2, lkError, QStringLiteral("Fehler beim Speichern in die Tabelle Sondereinbauten: ") + SqlFailureText(e));
            return converted;
        }
    }
    return converted;
}

} // namespace

int FittingKindNumber(const QString& name)
{
    return KindNumber(LoadKinds(), name);
}

QStringList FittingKindNames(bool heatMeter)
{
    QStringList names;
    for (const TFittingKind& kind : LoadKinds())
        if (kind.HeatMeter == heatMeter)
            names << kind.Shown;
    return names;
}

namespace {

bool PrepareCircuitRows(TModelVirCircuit& circuit)
{
    const bool converted = ConvertFittings(circuit);
    const int steps = std::clamp(circuit.CountSteps, 1, 8);
    if (steps != circuit.CountSteps) {
        circuit.CountSteps = steps;
        SaveOrRestore(circuit, false); // refused: the circuit keeps the stored count (told where it failed)
    }
    return converted;
}

// The rows are written in one transaction: a commit per converted row makes an old file of many
// fittings take minutes to open. A failed write leaves every row as it was (the next open tries
// again).
bool FinishConversion(environment::TWriteTransaction& transaction, bool converted)
{
    if (transaction.Finish())
        return converted;
    CalcLog(2, lkError, QStringLiteral("Fehler beim Speichern in die Tabelle Sondereinbauten: ") + transaction.FailureText());
    return false;
}

} // namespace

bool PrepareCircuit(TModelVirCircuit& circuit)
{
    if (!circuit.Project)
        return false;
    environment::TWriteTransaction transaction(circuit.Project->Database());
    const bool converted = PrepareCircuitRows(circuit);
    return FinishConversion(transaction, converted);
}

bool PrepareProjectCircuits(TModelVirProject& project)
{
    environment::TWriteTransaction transaction(project.Database());
    bool converted = false;
    for (TModelVirCore* b : project.Buildings)
        for (TModelVirCore* c : static_cast<TModelVirBuilding*>(b)->Circuits())
            converted = PrepareCircuitRows(*static_cast<TModelVirCircuit*>(c)) || converted;
    return FinishConversion(transaction, converted);
}

} // namespace calc

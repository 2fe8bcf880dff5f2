#pragma once

// The stored pump curve of a circuit as the circuit page shows and edits it (table Kennlinien of
// the project), its name record (KennlinienNamen), the named curves of the base data and of the user
// database, and the pictures of the base data. Every write of the circuit's points or name record
// marks the circuit's building as needing a new calculation; failures are logged and answered with
// false.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace calc {

class TModelVirCircuit;

// One point: [0] the flow, [1..8] the heads of the stages 1..8 (below 0: the stage has no point).
struct TCurvePoint
{
    qint64 Id = 0;
    std::array<double, 9> Values{};
};

// The circuit's points of a controlled pump (minimum and maximum) or of a stage pump, in the order
// they were added.
std::vector<TCurvePoint> LoadCurvePoints(const TModelVirCircuit& circuit, bool controlled);

// Stores one value of a point (field 0 the flow, 1..8 a stage); changed tells whether it differs
// from what was stored.
bool StoreCurveValue(TModelVirCircuit& circuit, qint64 id, int field, double value, bool& changed);

// A new point without heads, of the circuit's kind of pump.
bool AddCurvePoint(TModelVirCircuit& circuit);
bool DeleteCurvePoint(TModelVirCircuit& circuit, qint64 id);
bool DeleteCurvePoints(TModelVirCircuit& circuit);

// The circuit's curve name record: no longer marked as changed, or marked.
bool ClearCurveNameModified(TModelVirCircuit& circuit);
bool MarkCurveNameModified(TModelVirCircuit& circuit);
// True when the circuit has a name record of its pump's name and kind that is not yet marked.
bool CurveNameUnmarked(const TModelVirCircuit& circuit);

// Saves the circuit's points as a named curve of the user database: under a new name record, or
// into the record nameId (a curve whose points were deleted to be overwritten).
bool SaveNamedCurve(const TModelVirCircuit& circuit, const QString& name, int nameId);

// The names of the named curves of a user database of controlled pumps (true) or of stage pumps, in
// the order they were saved; empty (logged) when the database cannot be read.
QStringList NamedCurveNames(const QSqlDatabase& userData, bool controlled);
// The number (NameID) of the named curve of that name and kind; 0 when there is none.
int NamedCurveNumber(const QSqlDatabase& userData, const QString& name, bool controlled);
// Deletes the points of a named curve and, with withName, its name record too; false (logged) on a
// failure.
bool DeleteNamedCurve(const QSqlDatabase& userData, int nameId, bool withName);

// The result of copying a named curve into the circuit.
enum class TNamedCurveCopy { Copied, NotFound, Failed };
// Replaces the circuit's points by the named curve of the base data or, without one there, of the
// user database.
TNamedCurveCopy CopyNamedCurve(TModelVirCircuit& circuit, const QString& name);

// One point of a catalogue pump: its stage (1..8), flow and head.
struct TCataloguePoint
{
    int Stage = 0;
    double Flow = 0.0;
    double Head = 0.0;
};
// Replaces the circuit's points by those of a catalogue pump: one row per point, its stage holding
// the head and every other stage no point (a point of no stage 1..8 gives no row); one transaction,
// a failure leaves the previous points.
bool ReplaceCurveByCataloguePoints(TModelVirCircuit& circuit, const std::vector<TCataloguePoint>& points);

// Orders the stage columns of a stage pump by their largest head, largest first; one transaction.
bool SortCurveStages(TModelVirCircuit& circuit);

// The picture data of the base data's table Bilder; empty when there is none.
QByteArray StoredPicture(const QString& name, const QString& type);

} // namespace calc

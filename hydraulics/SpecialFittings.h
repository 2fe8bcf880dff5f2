#pragma once

// The special-fitting rows of a circuit as the circuit page shows and edits them: read by group,
// checked and written one row at a time. Every write marks the circuit's building as needing a
// new calculation.

#include <QString>

#include <vector>

namespace calc {

class TModelVirCircuit;

struct TSpecialFittingRow
{
    qint64 Id = 0;
    QString Kind;
    double KvWert = 0.0;
    int Number = 0; // the kind's number; 480 for a kind of the user's own
};

// The circuit's fittings of the heat meter or the other ones, in the order they were added; empty
// (logged) when the table cannot be read.
std::vector<TSpecialFittingRow> LoadSpecialFittings(const TModelVirCircuit& circuit, bool heatMeter);

// Stores a row's kind and kv value after the check every stored row gets: its number from the
// kind's name; a catalogued kind takes the base data's kv value, a kind of the user's own keeps
// the given kv value when the user typed it and 0 otherwise. False (logged) when it cannot be
// written.
bool StoreSpecialFitting(TModelVirCircuit& circuit, qint64 id, const QString& kind, double kvWert, bool kvTyped);

// A new row: a heat meter or a filter with its starting kv value, then checked like a stored row.
// Its id; 0 (logged) when it cannot be written.
qint64 AddSpecialFitting(TModelVirCircuit& circuit, bool heatMeter);

bool DeleteSpecialFitting(TModelVirCircuit& circuit, qint64 id);

} // namespace calc

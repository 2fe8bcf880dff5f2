#pragma once

// The cell values of the funding documentation's tables: rooms, building elements (read from the
// project file), radiators and valves, and the rows of a circuit's pressure box. The drawing
// routines place them; these routines decide only what each cell says.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

namespace calc {
class TModelVirCircuit;
class TModelVirRadiator;
class TModelVirRoom;
}

namespace printouts {

/// One building element of a room as the element table shows it; missing values are 0.
struct TElementRow {
    int BauteilTyp = 0;
    int AngrenzArt = 0;
    double NettoFlaeche = 0.0;
    int KatalogId = 0;
    double UWert = 0.0;
    double Lambda = 0.0;
    double Dicke = 0.0;
    double Transmission = 0.0;
};

/// The element rows of a room in their order; none (logged) when the table cannot be read.
std::vector<TElementRow> ReadElementRows(const QSqlDatabase& db, int buildingNumber, int roomNumber);
/// The element rows of every room of a building by room number, each room's in the order
/// ReadElementRows gives them; read in one statement (a statement per room was most of the funding
/// documentation's time). None (logged) when the table cannot be read.
std::unordered_map<int, std::vector<TElementRow>> ReadBuildingElementRows(const QSqlDatabase& db, int buildingNumber);
/// The catalogue code (Kennung) of an element type; empty, and logged, when it cannot be read.
QString ReadCatalogueCode(const QSqlDatabase& db, int katalogId);

/// Room table: number, room, storey, area, heat load, volume, inside temperature, ventilation and
/// transmission loss.
QStringList RoomTableCells(const calc::TModelVirRoom& room, int rowNumber);
/// Element table: number, room, kind, adjacency, area, code, U, lambda, thickness, loss.
QStringList ElementTableCells(const TElementRow& element, const QString& roomName, int rowNumber,
                              const QString& catalogueCode);
/// Radiator table: number, room, output to deliver, radiator, return temperature, rated output,
/// output quotient, distance to the pump.
QStringList RadiatorTableCells(const calc::TModelVirRadiator& radiator, int rowNumber);
/// Valve table: number, room, radiator, kv, valve pressure difference, flow, valve, presetting,
/// notes.
QStringList ValveTableCells(const calc::TModelVirRadiator& radiator, int rowNumber);
/// The radiator's calculation notes joined; empty when longer than MaxLength.
QString RadiatorNotes(const calc::TModelVirRadiator& radiator, int maxLength);

/// One row of a label/value box.
struct TLabelValue {
    QString Label;
    QString Value;
};

/// The pressure box of a circuit: the rows drawn as label/value rows, then the line on uniform
/// sizing and, for a temperature-controlled circuit, the line of its flow temperature.
struct TPressureBox {
    std::vector<TLabelValue> Rows;
    QString UniformSizingText;
    QString FlowTemperatureText; ///< empty unless temperature-controlled
    int Lines = 0;               ///< height of the box in lines
};
TPressureBox PressureBox(const calc::TModelVirCircuit& circuit);
/// Minimum / maximum quotient in percent and the average with one decimal.
QString QuotientLine(const calc::TModelVirCircuit& circuit);
/// A fixed text with one decimal (four significant digits; larger values in scientific form).
QString FixedOneDecimal(double value);

} // namespace printouts

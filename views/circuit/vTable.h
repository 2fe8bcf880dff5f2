#pragma once

// The circuit table of simple entry: one row per radiator of a circuit (room, room type, rated
// output, distance to the pump, valve connection and type) and an empty last row in which typing
// creates a new room with a radiator. Every cell is written into the model at once.

#include "FramePage.h"
#include "Guid.h"

#include <QWidget>

class QTableWidget;

namespace calc {
class TModelVirCircuit;
class TModelVirCore;
class TModelVirProject;
class TModelVirRadiator;
class TModelVirRoom;
} // namespace calc
namespace mainwindow {
class TVireltoMainForm;
}

namespace views_circuit {

class TCircuitTable : public QWidget {
    Q_OBJECT
public:
    // The shown columns.
    enum { colStatus, colRoom, colRoomType, colOutput, colDistance, colConnection, colValveMaker, colValveType, colCount };

    explicit TCircuitTable(mainwindow::TVireltoMainForm* form, QWidget* parent = nullptr);

    void ShowCircuit(calc::TModelVirCircuit* circuit);
    /// The shown circuit; nullptr once its project no longer holds it.
    calc::TModelVirCircuit* Circuit() const;
    void FocusRadiator(const calc::TModelVirRadiator* radiator);
    void FocusRoom(const calc::TModelVirRoom* room);
    /// Deletes the radiator of a row, and its room when it has no radiator left.
    void DeleteRow(int record);

    QTableWidget* cxVireltoGrid = nullptr;
    // The record navigator under the grid: first, prior page, prior, next, next page, last, delete.
    enum TNavigatorButton { nbFirst, nbPriorPage, nbPrior, nbNext, nbNextPage, nbLast, nbDelete };
    void Navigate(TNavigatorButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only an object the shown circuit's project holds, and the one shown (an object made later may
    // take a gone one's memory), is read.
    bool IsHeld(const calc::TModelVirCore* object, const environment::TGuid& guid) const;
    // Drops the circuit and its rows once the project no longer holds the circuit; true while it does.
    bool KeepsShownCircuit();
    // The radiator of a row while the project holds it, else nullptr.
    calc::TModelVirRadiator* Record(int record) const;
    void Refresh();
    /// Opens the current cell's list or editor; a cell the table does not let change says why.
    void OpenCurrentCell();
    QString Value(calc::TModelVirRadiator* radiator, int column);
    void SetValue(int record, int column, const QString& value);
    calc::TModelVirRadiator* NewRecord();

    mainwindow::TVireltoMainForm* FForm;
    calc::TModelVirCircuit* FCircuit = nullptr;
    environment::TGuid FCircuitGuid; // who it was when shown
    const calc::TModelVirProject* FCircuitProject = nullptr; // its project then,
    bool FProjectWasOpen = false;                            // and whether that was the open one
    double FPowerFactor = 0.0;
    std::vector<calc::TModelVirRadiator*> FRecords;
    std::vector<environment::TGuid> FRecordGuids; // each row's radiator's when the rows were made
    bool FFilling = false;
};

/// The page of the slot CircuitTable.
class TCircuitTablePage : public TFramePage<TCircuitTable> {
public:
    explicit TCircuitTablePage(mainwindow::TVireltoMainForm* form);
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore* parent) override;
};

} // namespace views_circuit

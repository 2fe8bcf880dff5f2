#pragma once

// The choice of a circulating pump from the pumps of the open project's product catalogue.

#include "OfferedPumps.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;
class QTableView;
class QSortFilterProxyModel;

namespace catalog {
class TModelCatalogPumpDimension;
class TModelTIM;
} // namespace catalog
namespace calc {
class TModelVirProject;
}

namespace views_circuit {

using TPumpList = std::vector<catalog::TModelCatalogPumpDimension*>;

/// Whether a pump is left out of the choice (the catalogue's rule for every choice of a new pump).
using catalog::IsExcludedPump;
/// The pump sizes of every catalogue of the container that the choice lists, in catalogue order.
TPumpList LoadPumps(catalog::TModelTIM* container);
/// The list of LoadPumps for the project's catalogue, made once and kept with the project until its
/// pumps are read again (ForgetPumps).
const TPumpList& CataloguePumps(calc::TModelVirProject& project);
/// Drops the kept list of the project (after the user pumps were read again).
void ForgetPumps(calc::TModelVirProject& project);

/// The "Katalog" text of a pump size: the name of its series' maker.
QString PumpMakerName(const catalog::TModelCatalogPumpDimension& size);
/// "einstellbar" for a stage pump, "geregelt" otherwise.
QString PumpTypeText(const catalog::TModelCatalogPumpDimension& size);

/// The grid's rows: one per listed pump; only the shown columns have values.
class TPumpDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        colSortNum,
        colID,
        colSeqNum,
        colShortDescription,
        colDescription,
        colDefault,
        colManufacturer,
        colType,
        colDN,
        colEnergyLabel,
        colName,
        colUUID,
        colCount
    };
    explicit TPumpDataSource(TPumpList pumps, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    catalog::TModelCatalogPumpDimension* Pump(int row) const;

private:
    TPumpList FPumps;
};

class TfrmPumpeSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPumpeSelect(TPumpList pumps, QWidget* parent = nullptr);
    ~TfrmPumpeSelect() override;
    /// The pump of the focused row; nullptr without one.
    catalog::TModelCatalogPumpDimension* SelectedPump() const;

    QTableView* grdPump = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAbbr = nullptr;

private:
    /// Restores the grid's layout from "QN.ini" when the file exists.
    void Prepare();
    /// Stores the grid's layout into "QN.ini" when the file exists.
    void Release();
    bool ProfileFileExists() const;

    TPumpDataSource* FSource = nullptr;
    QSortFilterProxyModel* FSorted = nullptr;
};

/// Shows the choice modally over the project's pumps; the chosen pump, nullptr when cancelled or
/// without project.
catalog::TModelCatalogPumpDimension* SelectPump(calc::TModelVirProject* project);

/// Replaces the dialog (tests answer it); nullptr restores it.
using TPumpPrompt = std::function<catalog::TModelCatalogPumpDimension*(const TPumpList& pumps)>;
void SetPumpPrompt(TPumpPrompt prompt);

} // namespace views_circuit

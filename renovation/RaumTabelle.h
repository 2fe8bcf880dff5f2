#pragma once

// The room overview of a renovation variant: every radiator of the variant with its state before
// the renovation, after it, and with the proposed replacement convector, which the user may take
// instead of the new radiator row by row. Also the convector proposals themselves.

#include "Guid.h"

#include <QAbstractTableModel>

namespace calc {
class TModelVirBuilding;
class TModelVirRadiator;
} // namespace calc

namespace renovation {

/// Gives every radiator of the building's circuits a fresh convector proposal for its share of its
/// room's heat load (an unchanged copy above the largest convector). The proposals live in memory
/// only and are never saved.
void ProposeConvectors(calc::TModelVirBuilding& building);

/// Set when convectors were written into radiators; read by the assistant's button rules.
bool& ConvectorsApplied();

class TRaumTabelleDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        ColRaumNr,
        ColBez,
        ColGeschoss,
        ColIst,
        ColNeuCheck,
        ColNeu,
        ColAukCheck,
        ColAuk,
        ColLeistung,
        ColumnCount
    };

    /// Original is the building the variant was copied from; nullptr for none. The rows are fixed here.
    TRaumTabelleDataSource(calc::TModelVirBuilding* variant, calc::TModelVirBuilding* original,
                           QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// The texts of a cell as the grid shows it (check boxes as "1"/"0").
    QString Text(int row, int column) const;
    /// Writes the convector proposals into the variant's radiators: every row with All, else the
    /// rows whose new radiator is not kept; a radiator without a convector proposal stays as it is.
    /// Saves each radiator written.
    void ApplyConvectors(bool all);
    /// The data of the variant changed (a calculation or Apply).
    void DataChanged();

    calc::TModelVirRadiator* VariantRadiator(int row) const;
    calc::TModelVirRadiator* OriginalRadiator(int row) const;

private:
    static calc::TModelVirRadiator* RadiatorAt(calc::TModelVirBuilding* building, const environment::TGuid& guid, int row);
    QString CellText(int row, int column) const;

    calc::TModelVirBuilding* FVariant = nullptr;
    calc::TModelVirBuilding* FOriginal = nullptr;
    // Who the buildings were when the table was made: a building made later in a gone one's memory
    // is not theirs.
    environment::TGuid FVariantGuid;
    environment::TGuid FOriginalGuid;
    int FRowCount = 0;
};

} // namespace renovation

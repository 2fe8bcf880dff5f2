#pragma once

// The heat-pump choice: the heat-pump sizes of the process-wide catalogue cache in a grid, narrowed
// by heat-pump type; the dialog answers the chosen size. It only reads the cache.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace core {
class ICatalogCache;
class TModelCore;
} // namespace core

namespace renovation {

class TformSelectHeatPump : public QDialog {
    Q_OBJECT
public:
    /// The list is built once from Cache (nullptr: an empty list).
    explicit TformSelectHeatPump(core::ICatalogCache* cache, QWidget* parent = nullptr);

    /// The size of the current row; nullptr when the list shows nothing.
    core::TModelCore* Selection() const { return FSelection; }
    /// Rebuilds the rows by the type box.
    void Fill();

    QComboBox* cxComboBox_Bauart = nullptr;
    QComboBox* cxComboBox_Hersteller = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* cxButton_OK = nullptr;
    QPushButton* cxButton_CANCEL = nullptr;

private:
    void FitGridColumns(int stretchColumn);

    core::ICatalogCache* FCache = nullptr;
    core::TModelCore* FSelection = nullptr;
    bool FReady = false;
};

/// Shows the one dialog of the process (made on first use over the application's catalogue cache)
/// and answers the chosen size, or nullptr when the dialog was not closed with OK.
core::TModelCore* ShowSelectHeatPump();
/// Frees the dialog (the program's end, tests).
void ReleaseSelectHeatPump();

/// The type code of a heat-pump size (0 none .. 3 air/water); -1 for anything else.
int HeatPumpTypeCode(const core::TModelCore* size);

} // namespace renovation

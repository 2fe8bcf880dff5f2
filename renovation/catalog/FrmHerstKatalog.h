#pragma once

// The generator product catalogue browser: a modal window over the catalogue database with the
// product kinds on the left, the product grid with its filters, the details column with picture
// and manufacturer links on the right, and (for developers) the maintenance of the rows.

#include "HerstKatalogQuery.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTableView;
class QToolButton;
class QPushButton;
class QWidget;

namespace controls {
class TNumEdit;
}

namespace environment {
class TDbConnection;
}

namespace renovation {

/// The two connections to the catalogue file the caller has set up (the project's
/// CatalogueConnection and CatalogueConnection2) and the base data with the makers' branches.
struct TCatalogueConnections {
    QSqlDatabase Catalogue;
    QSqlDatabase Catalogue2;
    QSqlDatabase BaseData; // invalid: the program's base-data connection
};

/// The catalogue file of the program-data folder: "ProduktKatalog.mdb".
QString ProductCatalogueFile();

/// Shows the browser modally (height and width taken when both are above 0) in the mode of the
/// fuel list ("A", "D", "I"); answers the product kind last chosen. The product is ChosenProductId.
int ShowProductCatalogue(int height, int width, QChar mode, const TCatalogueConnections& connections);
/// The IDNR of the browser's current row; 0 when there is none. Kept after the window is gone.
int ChosenProductId();

/// Runs a modal window; tests replace it to drive the window offscreen. nullptr restores exec().
using TModalRunner = std::function<int(QDialog&)>;
void SetCatalogueModalRunner(TModalRunner runner);
int RunCatalogueModal(QDialog& dialog);

/// The rows of the current list as the grid shows them.
class TProductTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void Reset(QList<TProductRow> rows, QStringList fields);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void SetTitles(QStringList titles);

    const QList<TProductRow>& Rows() const { return FRows; }
    const QStringList& Fields() const { return FFields; }

private:
    QList<TProductRow> FRows;
    QStringList FFields;
    QStringList FTitles;
};

class TFormHerstKatalog : public QDialog {
    Q_OBJECT
public:
    TFormHerstKatalog(const TCatalogueConnections& connections, QWidget* parent = nullptr);
    ~TFormHerstKatalog() override;

    /// Sets the mode letter and fills the kind list, the fuel list and the first list.
    void PrepareCatalogue(QChar mode);
    /// Chooses a kind as a click in the kind list does.
    void SelectKind(int kind);
    int CurrentKind() const { return FKind; }
    /// Esc closed the browser: it ends without a product.
    bool Cancelled() const { return FCancelled; }

    /// The statement last opened (lines and bound values).
    const TStatement& CurrentStatement() const { return FStatement; }
    /// Rebuilds the list with the filters; OrderColumn empty: the default order.
    void RefreshProductList(const QString& orderColumn = {});
    void UpdateTitle();
    void ArrangeFilterRows();
    void ShowDetails(bool visible);

    /// Moves the current row by Delta (past the end: the end flag is set and the last row stays).
    void MoveBy(int delta);
    void MoveFirst();
    void MoveLast();
    int CurrentRow() const { return FCurrent; }
    bool AtEnd() const { return FEof; }
    const TProductTableModel& Model() const { return *FModel; }

    /// The maintenance commands.
    void EnterMaintenance();
    void AppendRow();
    void InsertRow();
    void RemoveRow();
    void EditRow();

    /// Runs the row editor of append, insert and edit; tests replace it (answers false to cancel).
    using TRowEditor = std::function<bool(QWidget* parent, int kind, const QStringList& columns,
                                          QList<QPair<QString, QVariant>>& values)>;
    void SetRowEditor(TRowEditor editor) { FRowEditor = std::move(editor); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWidgets();
    void BuildDetails(QWidget* column);
    void KindClicked(int kind);
    void FillManufacturerFilter();
    void SetCurrent(int row, bool eof);
    void RowChanged();
    void BindDetailPanel();
    void UnbindDetailPanel();
    void RefreshInfoLines();
    void RefreshPicture();
    void FilterChanged();
    void AboutLeft();
    void PowerStep(bool wider);
    void FontStep(int delta);
    void ShowStatement();
    void ManufacturerInfo();
    void Branches();
    void InfoLinkClicked();
    void PictureNameEdited();
    QStringList TableColumns() const;
    bool OpenWritable();
    int PowerValue(const controls::TNumEdit* edit) const;
    void SetPowerValue(controls::TNumEdit* edit, int value);
    TProductFilter Filter(const QString& orderColumn) const;
    void WriteRow(bool append, const QVariant& idnr);
    QVariant CurrentIdnr() const;
    void LocateIdnr(const QVariant& idnr);
    void Closing();

    TCatalogueConnections FConnections;
    std::unique_ptr<environment::TDbConnection> FWritable;
    int FKind = NoKind;
    TBrowseSet FListSet = TBrowseSet::Rest; // the row list the grid shows
    QChar FMode = QLatin1Char('A');
    bool FWidthsChanged = false;
    bool FClosed = false;
    bool FCancelled = false; // closed by Esc: no product chosen
    int FFirstKind = 0; // the kind shown first (settings), 0 after every closing
    bool FMaintenance = false;
    int FCurrent = -1;
    bool FEof = false;
    bool FSelecting = false;
    TStatement FStatement;
    QString FNameText;
    QString FPictureText;
    QWidget* FShownPanel = nullptr;
    TRowEditor FRowEditor;

    TProductTableModel* FModel = nullptr;
    QListWidget* lvKessel = nullptr;
    QLabel* LabelTitel = nullptr;
    QTableView* DBGridHerstDaten = nullptr;
    QFrame* PanelEdit = nullptr;
    QLineEdit* EditDatensaetze = nullptr;
    QLabel* LabelDatensaetze = nullptr;
    QToolButton* SBtnHerstellerInfo = nullptr;
    QToolButton* SBtnDetails = nullptr;
    QToolButton* SBtnEditTabelle = nullptr;
    QLineEdit* EditSuchen = nullptr;
    QComboBox* ComboBoxHersteller = nullptr;
    QComboBox* ComboBoxKesselTypDIN = nullptr;
    QComboBox* ComboBoxKollektorTyp = nullptr;
    QComboBox* ComboBoxSpElektroTyp = nullptr;
    QComboBox* ComboBoxWPTWTyp = nullptr;
    QComboBox* ComboBoxBrennstoff = nullptr;
    controls::TNumEdit* numedQca = nullptr;
    controls::TNumEdit* numedQmin = nullptr;
    controls::TNumEdit* numedQmax = nullptr;
    QWidget* RowKollektorTyp = nullptr;
    QWidget* RowWPTWTyp = nullptr;
    QWidget* RowSpElektroTyp = nullptr;
    QWidget* RowPower = nullptr;
    QWidget* RowBrennstoff = nullptr;
    QWidget* RowKesselTypDIN = nullptr;
    QLabel* LabelKesselTypDIN = nullptr;
    QSplitter* SplitterDetails = nullptr;
    QWidget* PanelDetails = nullptr;
    QLabel* Info[6] = {};
    QLabel* ImageKessel = nullptr;
    QToolButton* SBtnNiederlassungen = nullptr;
    QList<QWidget*> FKindPanels;
    QLineEdit* DBEditQD1 = nullptr;
    QLineEdit* dbeImage = nullptr;
};

} // namespace renovation

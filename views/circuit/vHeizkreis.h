#pragma once

// The circuit page: one heating circuit with its data, its pump (renovation variants), its pump
// curve with the chart and its special fittings. Every edit is written into the circuit at once,
// saved and shown in the tree's state icon.

#include "FramePage.h"
#include "Guid.h"

#include <QWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

namespace calc {
class TModelVirCircuit;
class TModelVirProject;
}
namespace catalog {
class TModelCatalogPumpDimension;
}
namespace controls {
class TNumEdit;
class TFormatLabelQD;
} // namespace controls
namespace mainwindow {
class TVireltoMainForm;
}

namespace views_circuit {

class TfrHeizKreis : public QWidget {
    Q_OBJECT
public:
    explicit TfrHeizKreis(mainwindow::TVireltoMainForm* form, QWidget* parent = nullptr);

    /// Shows a circuit; nullptr hides the page.
    void ShowCircuit(calc::TModelVirCircuit* circuit);
    /// The shown circuit; nullptr once its project no longer holds it.
    calc::TModelVirCircuit* Circuit() const { return IsShownCircuit(FCircuit) ? FCircuit : nullptr; }
    /// The header names the shown circuit as it is named now.
    void RefreshSubtitle();
    /// Activates one of the sub-pages, also the curve page whose tab is hidden.
    void SetActivePage(QWidget* page);
    /// Takes a half-finished cell edit of the grids.
    void CommitEdits();
    /// A command ended (a calculation, a printout that calculated, an edit elsewhere): the numbers
    /// the circuit's run gave show what the file holds now, or say that they are of before.
    void ShowCalculatedNumbers();

    QTabWidget* pcHeizkreis = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* tabKennlinie = nullptr;
    QWidget* TabSheet3 = nullptr;

private:
    void BuildCircuitData();
    void BuildPumpPage();
    void BuildCurvePage();
    void BuildFittingsPage();
    void SaveCircuit(bool markBuilding = true);

    void ShowPumpData();
    /// The pump choice controls, disabled while the circuit holds the renovation assistant's pump
    /// or has no pump.
    void EnablePumpChoice();
    /// Without a pump the pump page's choice, its own-picture button and both grids are disabled.
    void FollowPumpPresence();
    void PumpDataChanged(QObject* sender);
    /// True: takes the chosen catalogue pump over (data, picture and curve); false: resets the
    /// circuit to a pump of the user's own without points.
    void ApplyCatalogPump(bool catalogue);
    void CopyCatalogPumpCurve();
    void btnPumpSelectClick();
    void btnPumpBildLoadClick();
    void PumpSourceClicked(bool catalogue);
    /// A picture of the base data ("name.jpg") or of a file; an empty picture when there is none.
    void ShowStoredPicture(const QString& name, QLabel* holder);
    void ShowPictureFile(const QString& path, QLabel* holder);

    void LoadCurve();
    void ShowCurvePoints();
    void DrawChart();
    void CurveCellChanged(int row, int column);
    void AddCurvePoint();
    void DeleteCurvePoint();
    void DeleteAllCurvePoints();
    /// The stored column of a grid column (1..8); 0 for the flow column.
    int CurveField(int column) const;
    void btnSpeichClick();
    void btnLadClick();
    void btnKennDelClick();
    void btnSortClick();
    /// The circuit's pump and curve name record take the name, no longer marked as changed.
    void StoreCurveName(const QString& name);
    /// Replaces the circuit's points by the named curve of the base data or, without one there, of
    /// the user database; false (logged) when there is none or it cannot be copied.
    bool LoadNamedCurve(const QString& name);
    /// The catalogue's pumps made from the user's curves are read again.
    void ReloadUserPumps();
    /// A named curve whose points were changed is marked once with "(mod)".
    void MarkCurveModified();

    void LoadFittings();
    void ShowFittings();
    void FittingCellChanged(QTableWidget* grid, int row, int column);
    void AddFitting(bool heatMeter);
    void DeleteFitting(QTableWidget* grid);
    void ShowHeatMeterMode();
    void SetGridGreyed(QTableWidget* grid, bool greyed);

    mainwindow::TVireltoMainForm* FForm;
    // Only a circuit its project holds, and the one shown (a circuit made later may take a gone
    // one's memory), is read.
    bool IsShownCircuit(const calc::TModelVirCircuit* circuit) const;
    calc::TModelVirCircuit* FCircuit = nullptr;
    calc::TModelVirProject* FCircuitProject = nullptr; // the project FCircuit belonged to when shown
    environment::TGuid FCircuitGuid; // and who it was: a circuit made later may take a gone one's memory
    // Off while the page writes a circuit into its controls: the change handlers react to the
    // user's edits only (see TEditsIgnored).
    bool FReactToEdits = false;
    // The shown circuit had a heat meter pressure loss stored: it stays open to correction while
    // no flow is known, also when the user empties it on the way to a new value.
    bool FLossCorrectable = false;

    QLabel* lbSubTitle = nullptr;
    controls::TNumEdit* EditMaxLength = nullptr;
    QCheckBox* cbCircuitTemperatureControlled = nullptr;
    QPushButton* btNewCircuit = nullptr;

    QWidget* vgPump = nullptr;
    QWidget* vgPumpImage = nullptr;
    QLineEdit* vgPumpName = nullptr;
    QComboBox* vgPumpHersteller = nullptr;
    QComboBox* vgPumpTyp = nullptr;
    QComboBox* vgPumpStufen = nullptr;
    QLineEdit* vgPumpNennweite = nullptr;
    QComboBox* vgPumpLabel = nullptr;
    QPushButton* btnTabKennlinie = nullptr;
    QRadioButton* cxRBPumpKatalog = nullptr;
    QRadioButton* cxRBBenutzerdefiniert = nullptr;
    QPushButton* btnPumpSelect = nullptr;
    QPushButton* btnPumpBildLoad = nullptr;
    QLabel* imPicture = nullptr;
    QLabel* imLabelPicture = nullptr;
    catalog::TModelCatalogPumpDimension* FChosenPump = nullptr;

    QWidget* pnlUnten = nullptr;
    QWidget* Splitter1 = nullptr;
    controls::TFormatLabelQD* lblKennl = nullptr;
    QTableWidget* dbGrKenn = nullptr;
    QWidget* chartDia = nullptr; // a chart view of the charts module
    QPushButton* btnIns = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnDelAll = nullptr;
    QPushButton* btnSpeich = nullptr;
    QPushButton* btnLad = nullptr;
    QPushButton* btnSort = nullptr;
    QPushButton* btnKennDel = nullptr;
    std::vector<qint64> FCurveRows;

    QTableWidget* dbGridSondereinbauten = nullptr;
    QTableWidget* dbGrOhneWMZ = nullptr;
    QRadioButton* rbEinmal = nullptr;
    QRadioButton* rbEinzel = nullptr;
    controls::TNumEdit* nedZusDrVerl = nullptr;
    controls::TNumEdit* nedVolum = nullptr;
    QLabel* lblVolum = nullptr;
    QLabel* lblVolumHinweis = nullptr;
    QLabel* imgSEBeinmalig = nullptr;
    QLabel* imgSEBeinzeln = nullptr;
    QLabel* imgOhneWMZ = nullptr;
    QLabel* lblEinmal = nullptr;
    QLabel* lblEinzel = nullptr;
    QLabel* lblSondereinb = nullptr;
    QPushButton* xbtnNewSEB = nullptr;
    QPushButton* xbtnDelSEB = nullptr;
    QPushButton* btnOhneWMZNeu = nullptr;
    QPushButton* btnOhneWMZDel = nullptr;
};

/// Replaces the open dialog of the pump's own picture (tests answer it); nullptr restores it.
using TPictureFilePrompt = std::function<QString()>;
void SetPictureFilePrompt(TPictureFilePrompt prompt);

/// The page of the slot Circuit.
class TCircuitPage : public TFramePage<TfrHeizKreis> {
public:
    explicit TCircuitPage(mainwindow::TVireltoMainForm* form);
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore* parent) override;
    void CommitEdits() override;
    QTabWidget* SubPageControl() override;
    QList<QWidget*> WizardSubTabs() override;
    void NameChanged() override;
};

} // namespace views_circuit

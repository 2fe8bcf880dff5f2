#pragma once

// The renovation assistant: a wizard of six pages that turns a calculated building into a
// renovation variant (insulation, heat pump, circulating pump, target flow temperature, radiator
// replacement) and shows the variant's radiators before and after. The main window owns two: one
// on the renovation tab for existing variants, one on the assistant panel for new renovations.

#include "RenovationRules.h"

#include "Guid.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QTimer;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirCore;
class TModelVirProject;
class TModelVirSanierung;
} // namespace calc

namespace catalog {
class TModelCatalogPumpDimension;
}

namespace controls {
class TNumEdit;
}

namespace core {
class TModelCore;
}

namespace renovation {

class TRaumTabelleDataSource;

/// What the assistant asks of the main window.
class IAssistHost {
public:
    virtual ~IAssistHost() = default;
    /// Heat loads are entered by hand: the insulation page is of no use then.
    virtual bool ManualHeatLoad() const = 0;
    virtual void EnableToolBar(bool enabled) = 0;
    /// The work area in place of the assistant panel; then the result tab (with a variant) or the
    /// project tab.
    virtual void ShowWorkArea(bool resultTab) = 0;
    virtual void UpdateNavButtons() = 0;
    /// The renovation tab shown and made active.
    virtual void ShowRenovationTab() = 0;
    /// The calculation of every circuit of the building of the tree selection; then runs once it
    /// is over (a large building's goes on from the event loop).
    virtual void CalcAll(std::function<void()> then) = 0;
    /// The object of the tree selection; nullptr for none.
    virtual calc::TModelVirCore* TreeSelection() const = 0;
    /// The building of the tree selection; nullptr for none.
    virtual calc::TModelVirBuilding* CurrentBuilding() const = 0;
    /// Deletes the building with its contents and its node; false when the file refused it (told),
    /// and the building stays.
    virtual bool DeleteBuilding(calc::TModelVirBuilding* building) = 0;
    /// Asks a yes/no question that deletes something, "Nein" the default answer; true for yes.
    virtual bool Confirm(const QString& question) = 0;
    /// Shows a message box (logged before).
    virtual void ShowMessage(const QString& caption, const QString& message) = 0;
    /// The page control of the assistant changed its page (the flow controller follows).
    virtual void PageControlChanged() {}
    /// A command works on the project: work of the assistant's own waits until it is done.
    virtual bool Busy() const { return false; }
};

/// Chooses a pump of the container's catalogues (the pump choice of the circuit views); nullptr
/// when nothing was chosen. Without one the pump page offers no choice.
using TPumpChooser = std::function<catalog::TModelCatalogPumpDimension*()>;
void SetPumpChooser(TPumpChooser chooser);

/// Opens the generator product catalogue with the window's height and width and a mode letter;
/// true when a product was chosen, with its kind and record number. Filled by the catalogue.
using TProductCatalogueBrowser = std::function<bool(int height, int width, QChar mode, int& kind, int& id)>;
void SetProductCatalogueBrowser(TProductCatalogueBrowser browser);

/// The renovation flag: set by Apply before it calculates the variant; the calculation reads and
/// clears it.
bool& RenovationRequested();

class TFrSanierAssist : public QWidget {
    Q_OBJECT
public:
    explicit TFrSanierAssist(IAssistHost& host, QWidget* parent = nullptr);
    ~TFrSanierAssist() override;

    enum TPage { pgDaem = 0, pgWE, pgUP, pgKessel, pgHK, pgHKUe };

    void Initialize();
    /// Mode 1 result of a variant, 2 plant renovation, 3 presets of a variant, 4 insulation only.
    void Start(int mode, calc::TModelVirBuilding* building);
    // The focus on something the user sees and can type into: the page's first field, else its
    // next button (never the tab row); kept where it is when it already is on such a place.
    void KeepFocusInSight();
    /// Forgets every model object (the project is being closed).
    void Detach();
    void UpdateButtons();

    void btnNextPageClick();
    void btnPrevPageClick();
    void btnApplyClick();
    void btnExitClick();
    void PageContrSanChange(int index);

    // --- heat pump and pump -------------------------------------------------------------------------
    void ChooseHeatPump();
    /// Shows the catalogue size of that GUID; false (page unchanged) when the catalogue has none.
    bool SelectHeatPumpByGuid(const environment::TGuid& guid);
    void ShowPump(bool readOnly);
    /// The heat load of the assistant's building beside the heat pump's output.
    void ShowBuildingHeatLoad();
    void btnUPselectClick();

    /// Counts per flow-temperature class (all radiators, fixed ones) and the chart made of them.
    void ShowChart(const TClassCounts& all, const TClassCounts& fixed);
    /// The result of a variant (mode 1) classifies its radiators from the window's event loop,
    /// some circuits a turn; true while that is not done. The counts, the chart and whatever reads
    /// the radiators' flow temperatures finish it first (FinishChart).
    bool ChartPending() const;
    void FinishChart();

    // --- checks of Apply -------------------------------------------------------------------------
    bool CheckFixedRadiators(QString* message) const;

    // --- state ------------------------------------------------------------------------------------
    calc::TModelVirSanierung* Presets() const { return FPresets; }
    int Mode() const { return FMode; }
    bool FullRun = false;
    bool ApplyBusy = false;
    bool InsulationOnly = false;
    bool HeatPumpChosen = false;
    bool LegendPending = false;
    core::TModelCore* HeatPump = nullptr;
    catalog::TModelCatalogPumpDimension* Pump = nullptr;
    catalog::TModelCatalogPumpDimension* PumpFromDialog = nullptr;
    TClassCounts AllCount{};
    TClassCounts FixedCount{};
    std::vector<TChartColumn> ChartColumns;
    TRaumTabelleDataSource* RoomSource() const { return FRoomSource.get(); }

    // --- controls (by the names the users' eye knows them) ------------------------------------------
    QTabWidget* PageContrSan = nullptr;
    QWidget* tabDaem = nullptr;
    QWidget* TabWE = nullptr;
    QWidget* tabUP = nullptr;
    QWidget* tabKessel = nullptr;
    QWidget* tabHK = nullptr;
    QWidget* tabHKUe = nullptr;
    QPushButton* btnPrevPage = nullptr;
    QPushButton* btnNextPage = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnExit = nullptr;
    QCheckBox* cbDaemmungKopie = nullptr;
    QComboBox* cbNedAuswahl = nullptr;
    QLabel* lblAuswahlHinweis = nullptr; // why a typed target was not taken
    QWidget* cxGrid1 = nullptr; // a chart view of the charts module
    QLabel* lblLegend = nullptr;
    QWidget* PanelDetails = nullptr;
    QComboBox* HKImageComboBox = nullptr;
    QCheckBox* cbAukVor = nullptr;
    QLabel* lblOhneBauteile = nullptr; // rooms without building elements
    QCheckBox* cbSpreizung = nullptr;
    controls::TNumEdit* nedSpreizung = nullptr;
    QTableView* cGRaumTabelle = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct TInsulationRow;
    struct TInsulationDef;
    struct TSizeBox;

    // building the pages (vSanierungAssistentPages.cpp)
    void BuildPages();
    QWidget* BuildInsulationPage();
    void AddInsulationRow(const TInsulationDef& def, QGridLayout* grid, int gridRow, QWidget* page);
    void AddReplacementControls(TInsulationRow& row, int index, QGridLayout* grid, int gridRow, QWidget* page);
    void AddThicknessControls(TInsulationRow& row, int index, QGridLayout* grid, int gridRow, QWidget* page);
    QWidget* BuildHeatPumpPage();
    QWidget* BuildPumpPage();
    QWidget* BuildSupplyPage();
    QWidget* BuildRadiatorPage();
    void AddRadiatorTypeRow(QVBoxLayout* layout, QWidget* page);
    void AddSizePanels(QVBoxLayout* layout, QWidget* page);
    void AddSpreadControls(QVBoxLayout* layout, QWidget* page);
    QWidget* BuildOverviewPage();

    // the frame: pages shown, the active page, the start and Apply (vSanierungAssistent.cpp)
    void ShowPageTab(QWidget* page, bool visible);
    bool PageShown(QWidget* page) const;
    int ActiveIndex() const;
    void SetActiveIndex(int index);
    // The keyboard: the next or previous shown page as a click on its tab; the buttons' letters;
    void TurnPage(int step);
    void MarkButtonKeys();
    // Stores an edit of stored presets; a refused write puts back what the file holds, into the
    // presets and into every field that shows them.
    void SavePresetsIfStored();
    void ShowStoredPresets();
    void StartNewRun(int mode, calc::TModelVirProject* project);
    void StartOnStoredPresets(int mode, calc::TModelVirBuilding* building);
    void LoadPresetsIntoPages(calc::TModelVirProject* project, calc::TModelVirBuilding* building);
    void ProposeConvectorsForVariant();
    void WriteChosenConvectors(bool all);
    void RunApplyAndConvectors();
    bool ApplyChecksPassed();
    void FailApply(const TCheckResult& result);
    /// The building a new variant is copied from: the assistant's, else the tree's selection.
    calc::TModelVirCore* VariantSource() const;
    void ApplyInsulationOnly();
    /// The presets join their variant and get their row; false (and Apply stops) when the file
    /// refused it.
    bool InsertPresets();
    /// False when Apply stops here (the variant could not be made or the user declined).
    bool PrepareVariant(calc::TModelVirProject* project);
    bool RecreateVariant(calc::TModelVirProject* project);
    /// The chosen heat pump and circulating pump into the variant; false when its pump curves could
    /// not be written.
    bool WritePumpIntoVariant(calc::TModelVirBuilding* variant);
    void ApplyInsulationChoices();
    /// False when the file refused the presets (they hold what it holds again).
    bool TakeRadiatorChoices();

    // what the pages show and write (vSanierungAssistentPageValues.cpp)
    // insulation page
    void LoadInsulationPage();
    void EnableInsulationControls();
    void InsulationChecked(int row);
    void ThicknessChanged(int row);
    void SpreadChanged();
    void StepThickness(int row, int step);
    void StoreWindowAndDoorValues();
    void LoadPresentUValues();
    double PresentUValue(int row) const;
    void UpdateRenovatedLabel(int row);

    // supply-temperature page
    void CountAndBuildChart();
    void StartChartSteps();
    void ChartStep();
    /// The next circuits of the classification for up to BudgetMs (all for a negative budget); true
    /// once it has ended (its chart shown, or its building gone).
    bool ClassifyChartCircuits(qint64 budgetMs);
    void StopChartSteps();
    void cbNedAuswahlChange();
    int TargetFromBox();
    /// The target box shows the presets' stored target, with its entry current in the list.
    void ShowTarget(int target);

    // heat-pump and pump pages
    void ShowHeatPumpSize(core::TModelCore* size);
    /// Empties the heat-pump and pump pages.
    void ClearHeatPumpPages();
    void RebuildCandidates();
    void LookupIntegratedPump(const QString& heatPumpName, QString* text);

    // radiator page
    void TypeChosen();
    void LoadRadiatorPage();
    void FillSizeLists(int type, bool fromPresets);
    void SizeChanged(int box);
    void TakeSizesIntoPresets(bool correctMinimum);
    void ApplySpreadBox();

    IAssistHost& FHost;
    int FMode = 0;
    // The run's presets, and who they were when last set or given their row: presets made later in
    // a gone one's memory are not the run's.
    void KeepPresets(calc::TModelVirSanierung* presets);
    calc::TModelVirSanierung* FPresets = nullptr;
    environment::TGuid FPresetsGuid;
    calc::TModelVirBuilding* FBuilding = nullptr;
    calc::TModelVirBuilding* FOriginal = nullptr;
    std::unique_ptr<TRaumTabelleDataSource> FRoomSource;
    QList<catalog::TModelCatalogPumpDimension*> FCandidates;
    QList<QWidget*> FAllPages;
    std::vector<std::unique_ptr<TInsulationRow>> FRows;
    std::vector<std::unique_ptr<TSizeBox>> FSizeBoxes;
    bool FLoading = false;
    QString FTargetShown; // the target text the box was last given, typed or by the program
    // The classification of mode 1 in steps: the building by its GUID (it may go between two
    // steps) and the next circuit.
    QTimer* FChartTimer = nullptr;
    calc::TModelVirProject* FChartProject = nullptr;
    environment::TGuid FChartBuilding;
    int FChartNextCircuit = -1;
    bool FApplyFailed = false; // the last Apply stopped at one of its checks or at the user's "Nein"

public:
    // Further controls, reached by tests and the window.
    QComboBox* cmbFenster = nullptr;
    QComboBox* cmbTuer = nullptr;
    QComboBox* cmbAFUWert = nullptr;
    QComboBox* cmbATUWert = nullptr;
    QLineEdit* eSonderName = nullptr;
    QCheckBox* cbHoehe = nullptr;
    QCheckBox* cbTiefeTyp = nullptr;
    QCheckBox* cbGliedLaenge = nullptr;
    QComboBox* CmBHoehe = nullptr;
    QComboBox* cmbHoeheMin = nullptr;
    QComboBox* cmbTiefe = nullptr;
    QComboBox* cmbTiefeMin = nullptr;
    QComboBox* cmbLaenge = nullptr;
    QComboBox* cmbLaengeMin = nullptr;
    QGroupBox* gbSpreizung = nullptr;
    QPushButton* btnPumpSelect = nullptr;
    QPushButton* btnUPselect = nullptr;
    QPushButton* btnAuswahl = nullptr;
};

} // namespace renovation

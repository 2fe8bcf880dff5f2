// The renovation assistant's frame: its start for each mode, the pages shown, the way through them
// with Next and Back, and Apply, which makes the variant and calculates it, and Exit.

#include "vSanierungAssistentParts.h"

#include "PumpTransfer.h"
#include "RaumTabelle.h"
#include "RenovationRules.h"
#include "StoredEdit.h"

#include "ApplData.h"
#include "CalcEnvironment.h"
#include "CatalogCache.h"
#include "HeatPumpCatalog.h"
#include "logger.h"
#include "modApplicationBase.h"
#include "modVirBauteilKatType.h"
#include "modVirProject.h"

#include "AccessKeys.h"
#include "NumEdit.h"
#include "TabRow.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <cmath>
#include <vector>

namespace renovation {

using assistant::CatalogueBrowser;
using assistant::CircuitAt;
using assistant::PumpChooser;

namespace {

// The default heat pump and pump of a plant renovation.
const char* const DefaultHeatPumpGuid = "{FFA43FBB-6194-4892-815B-49B40D0105B3}";
const char* const DefaultPumpName = "Wilo Stratos ECO 25/1-5 BMS";

// The room overview's columns fit their contents up to this width.
constexpr int OverviewColumnMaxWidth = 220;

// Each column of the overview as wide as its contents up to the limit, so that a long name cannot
// push the others off the page; the width the table has left over then goes to the columns cut
// short, so that a name is elided only where the table has no room for it.
void FitOverviewColumns(QTableView& table)
{
    const QAbstractItemModel* model = table.model();
    if (!model)
        return;
    const int columns = model->columnCount();
    std::vector<int> wanted(static_cast<std::size_t>(columns), 0), widths(wanted);
    int free = table.viewport()->width();
    table.resizeColumnsToContents();
    for (int c = 0; c < columns; ++c) {
        if (table.isColumnHidden(c))
            continue;
        const auto i = static_cast<std::size_t>(c);
        wanted[i] = table.columnWidth(c);
        widths[i] = std::min(wanted[i], OverviewColumnMaxWidth);
        free -= widths[i];
    }
    for (std::size_t i = 0; i < widths.size() && free > 0; ++i) {
        const int more = std::min(free, wanted[i] - widths[i]);
        widths[i] += more;
        free -= more;
    }
    for (int c = 0; c < columns; ++c)
        if (!table.isColumnHidden(c))
            table.setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

// Fits the overview's columns again whenever its table changes its width. It lives with the table's
// viewport and asks the table nothing but on a resize: while the table is torn down its viewport
// still gets events the table can no longer answer.
class TOverviewFit : public QObject {
public:
    explicit TOverviewFit(QTableView& table) : QObject(table.viewport()), FTable(table) { table.viewport()->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == parent())
            FitOverviewColumns(FTable);
        return false;
    }

private:
    QTableView& FTable;
};

} // namespace

void SetPumpChooser(TPumpChooser chooser)
{
    PumpChooser() = std::move(chooser);
}

void SetProductCatalogueBrowser(TProductCatalogueBrowser browser)
{
    CatalogueBrowser() = std::move(browser);
}

bool& RenovationRequested()
{
    // The calculation commands read the application's renovation flag; this is that flag.
    return environment::ApplValues().RenovationMode;
}

// --- construction ---------------------------------------------------------------------------------

TFrSanierAssist::TFrSanierAssist(IAssistHost& host, QWidget* parent) : QWidget(parent), FHost(host)
{
    setObjectName(QStringLiteral("FrSanierAssist"));
    BuildPages();
    FChartTimer = new QTimer(this);
    FChartTimer->setSingleShot(true);
    connect(FChartTimer, &QTimer::timeout, this, [this] { ChartStep(); });
    // The chart's page shows the counts: they are finished before it is seen.
    connect(PageContrSan, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == pgKessel)
            FinishChart();
        if (index == pgWE)
            ShowBuildingHeatLoad(); // the insulation chosen meanwhile decides which load it is
    });
}

TFrSanierAssist::~TFrSanierAssist()
{
    if (cGRaumTabelle)
        cGRaumTabelle->setModel(nullptr);
    // A number edit that still has the focus reports leaving it (and its value) while the frame goes
    // away, when this frame's members are gone already: nothing of the frame may answer then.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void TFrSanierAssist::Initialize()
{
    PageContrSan->setTabText(pgDaem, environment::TextOrFallback(7475, "Dämmungsassistent"));
    PageContrSan->setTabText(pgWE, QStringLiteral("Wärmepumpenauswahl"));
    PageContrSan->setTabText(pgUP, QStringLiteral("Pumpenauswahl"));
    PageContrSan->setTabText(pgKessel, environment::TextOrFallback(7476, "Sanierungsverfahren"));
    PageContrSan->setTabText(pgHK, environment::TextOrFallback(7477, "Heizkörperauswahl"));
    PageContrSan->setTabText(pgHKUe, QStringLiteral("Heizkörperübersicht"));
    btnApply->setText(environment::TextOrFallback(7455, "Fertig"));
    btnPrevPage->setText(environment::TextOrFallback(5845, "Zurück"));
    btnNextPage->setText(environment::TextOrFallback(82, "Weiter"));
    btnExit->setText(environment::TextOrFallback(5331, "Abbrechen"));
    MarkButtonKeys();

    // Windows and doors of the typology database, in their order.
    FLoading = true;
    for (int i : {2, 3}) {
        TInsulationRow& r = *FRows[i];
        r.Names->clear();
        r.Values->clear();
        if (environment::TDbConnection* typology = environment::TypologyConnection()) {
            QStringList names;
            QStringList values;
            calc::GetDoorWindowTypes(names, values, i == 2 ? QStringLiteral("AF") : QStringLiteral("AT"),
                                     typology->Database());
            r.Names->addItems(names);
            r.Values->addItems(values);
        }
        r.Names->setCurrentIndex(std::min(i == 2 ? 3 : 4, r.Names->count() - 1));
        r.Values->setCurrentIndex(r.Names->currentIndex());
    }
    FLoading = false;
}

// --- pages shown and the active page ------------------------------------------------------------

void TFrSanierAssist::ShowPageTab(QWidget* page, bool visible)
{
    controls::SetTabShown(*PageContrSan, PageContrSan->indexOf(page), visible);
}

bool TFrSanierAssist::PageShown(QWidget* page) const
{
    return PageContrSan->isTabVisible(PageContrSan->indexOf(page));
}

int TFrSanierAssist::ActiveIndex() const
{
    return PageContrSan->currentIndex();
}

void TFrSanierAssist::TurnPage(int step)
{
    // Round the row of shown pages, as every tab row of the program turns.
    const int count = PageContrSan->count();
    for (int i = 1; i < count; ++i) {
        const int index = (ActiveIndex() + step * i + count) % count;
        if (PageContrSan->isTabVisible(index) && PageContrSan->isTabEnabled(index)) {
            PageContrSan->setCurrentIndex(index);
            PageContrSanChange(index);
            KeepFocusInSight();
            return;
        }
    }
}

void TFrSanierAssist::KeepFocusInSight()
{
    if (!isVisible())
        return; // the assistant was left
    // Kept only on the page shown: a button that turned the page would take Enter back the way it came.
    QWidget* focus = QApplication::focusWidget();
    if (focus && PageContrSan->currentWidget()->isAncestorOf(focus) && focus->isVisible())
        return;
    if (!environment::FocusFirstField(PageContrSan->currentWidget()))
        for (QPushButton* button : {btnNextPage, btnApply, btnExit, btnPrevPage})
            if (button->isVisible() && button->isEnabled()) {
                button->setFocus(Qt::TabFocusReason);
                return;
            }
}

void TFrSanierAssist::MarkButtonKeys()
{
    // Each shown button by Alt and a letter of its own; the shown ones choose first, so that the
    // "Fertig" the user sees keeps its F.
    QList<QPushButton*> buttons;
    for (QPushButton* button : {btnPrevPage, btnNextPage, btnApply, btnExit})
        (button->isHidden() ? buttons.append(button) : buttons.prepend(button));
    QStringList captions;
    for (const QPushButton* button : buttons)
        captions << QString(button->text()).remove(QLatin1Char('&'));
    const QStringList marked = environment::WithAccessKeys(captions);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->text() != marked[i])
            buttons[i]->setText(marked[i]);
}

void TFrSanierAssist::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves the assistant as its exit button does, also on a page that hides that button; a
    // field that takes Esc itself (an open list, a cell editor) has used it before.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        btnExitClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrSanierAssist::SetActiveIndex(int index)
{
    if (index >= 0 && index < PageContrSan->count()) {
        controls::SetTabShown(*PageContrSan, index, true);
        PageContrSan->setCurrentIndex(index);
    }
}

void TFrSanierAssist::SavePresetsIfStored()
{
    if (!FPresets || !FPresets->ExistingPresets || FLoading)
        return;
    // The user has been told of a refusal; the fields must not show what the file does not hold.
    if (!calc::SaveOrRestore(*FPresets, false))
        ShowStoredPresets();
}

void TFrSanierAssist::ShowStoredPresets()
{
    if (!FPresets)
        return;
    const bool loading = FLoading;
    FLoading = true;
    LoadInsulationPage();
    LoadRadiatorPage();
    cbGliedLaenge->setChecked(FPresets->IsGliedLaenge);
    cbTiefeTyp->setChecked(FPresets->IsTiefeTyp);
    cbHoehe->setChecked(FPresets->IsHoehe);
    cbSpreizung->setChecked(FPresets->IsSpreizung);
    ApplySpreadBox();
    nedSpreizung->SetValue(FPresets->Spreizung);
    ShowTarget(static_cast<int>(std::lround(FPresets->Vorlauftemperatur)));
    FLoading = loading;
}

void TFrSanierAssist::Detach()
{
    if (cGRaumTabelle)
        cGRaumTabelle->setModel(nullptr);
    FRoomSource.reset();
    KeepPresets(nullptr);
    FBuilding = nullptr;
    FOriginal = nullptr;
    HeatPump = nullptr;
    HeatPumpChosen = false;
    Pump = nullptr;
    PumpFromDialog = nullptr;
    FCandidates.clear();
    FMode = 0;
    StopChartSteps();
    // The next project's run starts without this one's heat pump and pump on its pages.
    ClearHeatPumpPages();
}

void TFrSanierAssist::KeepPresets(calc::TModelVirSanierung* presets)
{
    FPresets = presets;
    FPresetsGuid = presets ? presets->GetGuid() : environment::TGuid();
}

// --- Start ----------------------------------------------------------------------------------------

void TFrSanierAssist::Start(int mode, calc::TModelVirBuilding* building)
{
    // The panel and the tab each keep the presets of their last run; a command since may have deleted
    // them with their variant (deleted, or made afresh by the other).
    if (FPresets && !calc::CurrentProjectHolds(FPresets, FPresetsGuid))
        KeepPresets(nullptr);
    FLoading = true;
    StopChartSteps(); // a classification of an earlier start is of no use now
    FMode = mode;
    FBuilding = building;
    cxGrid1->hide();
    lblLegend->hide();
    ChartColumns.clear();
    LegendPending = true;
    FOriginal = building ? building->GetOriginalBuilding() : nullptr;
    ShowPageTab(tabDaem, !FHost.ManualHeatLoad());

    if (mode == 2) {
        cbAukVor->setEnabled(true);
        FullRun = true;
        SelectHeatPumpByGuid(environment::TGuid::FromString(QString::fromLatin1(DefaultHeatPumpGuid)));
        Pump = PumpFromDialog = FindPump(FCandidates, QString::fromLatin1(DefaultPumpName));
        ShowPump(false);
    } else if (mode == 3 || mode == 4) {
        FullRun = false;
    }
    if (mode >= 1 && mode <= 3) {
        AllCount.fill(0);
        FixedCount.fill(0);
        // The result of a variant shows its radiators, not the chart: the classification (up to half a
        // second at 5,000 rooms) follows from the window's event loop.
        if (building && mode == 1)
            StartChartSteps();
        else if (building)
            CountAndBuildChart();
    }
    ApplyBusy = false;
    InsulationOnly = false;
    cbDaemmungKopie->hide();

    calc::TModelVirProject* project = calc::CurrentProject();
    if (mode == 2 || mode == 4)
        StartNewRun(mode, project);
    else
        StartOnStoredPresets(mode, building);
    // The target box shows the stored target from the start, of a new run as of stored presets.
    if (FPresets)
        ShowTarget(static_cast<int>(std::lround(FPresets->Vorlauftemperatur)));
    if (mode >= 1 && mode <= 3 && FPresets)
        LoadPresetsIntoPages(project, building);
    ShowBuildingHeatLoad();
    LoadInsulationPage();
    FLoading = false;
    if (mode >= 1 && mode <= 3)
        UpdateButtons();
    else if (mode == 4) {
        btnNextPage->hide();
        btnPrevPage->hide();
    }
    MarkButtonKeys();
}

void TFrSanierAssist::StartNewRun(int mode, calc::TModelVirProject* project)
{
    // Presets of an earlier run that was left without Apply never got a building or a row.
    if (FPresets && !FPresets->ExistingPresets && !FPresets->Building && FPresets->Project == project && project)
        project->RenovationPresets.Remove(FPresets);
    KeepPresets(project ? project->NewOwned<calc::TModelVirSanierung>() : nullptr);
    if (mode == 4) {
        cbDaemmungKopie->show();
        cbDaemmungKopie->setChecked(true);
        InsulationOnly = true;
        ShowPageTab(tabDaem, true);
        for (QWidget* p : {TabWE, tabUP, tabKessel, tabHK, tabHKUe})
            ShowPageTab(p, false);
        btnExit->show();
        btnPrevPage->hide();
        btnNextPage->hide();
        btnApply->setText(environment::TextOrFallback(7455, "Fertig"));
        btnApply->show();
        SetActiveIndex(pgDaem);
    } else {
        for (QWidget* p : {TabWE, tabUP, tabKessel, tabHK})
            ShowPageTab(p, true);
        ShowPageTab(tabHKUe, false);
        btnExit->show();
        btnPrevPage->show();
        btnNextPage->show();
        SetActiveIndex(pgKessel);
        SetActiveIndex(pgWE);
    }
    FHost.EnableToolBar(false);
}

void TFrSanierAssist::StartOnStoredPresets(int mode, calc::TModelVirBuilding* building)
{
    KeepPresets(building && building->RenovationPresets().Count() > 0
                    ? building->RenovationPresets().Item<calc::TModelVirSanierung>(0)
                    : nullptr);
    for (QWidget* p : {tabKessel, tabHK, TabWE, tabUP, tabHKUe})
        ShowPageTab(p, true);
    if (FPresets) {
        FPresets->ExistingPresets = true;
        // The building the assistant was started for is the tree's current one.
        if (calc::TModelVirBuilding* current = building ? building : FHost.CurrentBuilding()) {
            FPresets->Building = current;
            FPresets->Number = current->Number;
        }
        calc::SaveOrRestore(*FPresets, false); // refused: the pages show what the file holds
        SelectHeatPumpByGuid(FPresets->KesselGUID);
    }
    // The pump page shows the pump the variant has: the assistant's pump while its circuits hold
    // it, otherwise the circuits' own pump; a pump of an earlier run or the one built into the heat
    // pump is not offered again as if it had been applied.
    calc::TModelVirCircuit* first = CircuitAt(FPresets ? FPresets->Building : building, 0);
    Pump = first && first->PumpSetByRenovation ? FindPump(FCandidates, first->PumpName) : nullptr;
    PumpFromDialog = nullptr;
    btnPrevPage->hide();
    btnNextPage->show();
    ShowPump(true);
    if (mode == 1) {
        SetActiveIndex(pgHKUe);
        btnNextPage->hide();
    } else {
        SetActiveIndex(PageShown(tabDaem) ? pgDaem : pgWE);
    }
}

void TFrSanierAssist::LoadPresetsIntoPages(calc::TModelVirProject* project, calc::TModelVirBuilding* building)
{
    if (project) {
        // The product catalogue stays shut until the generator panel needs it; the connections
        // point at it from here on.
        project->ConnectProductCatalogue();
    }
    LoadRadiatorPage();
    cbGliedLaenge->setChecked(FPresets->IsGliedLaenge);
    cbTiefeTyp->setChecked(FPresets->IsTiefeTyp);
    cbHoehe->setChecked(FPresets->IsHoehe);
    cbSpreizung->setChecked(FPresets->IsSpreizung);
    nedSpreizung->SetValue(15);
    cbSpreizung->hide();
    gbSpreizung->hide();
    PanelDetails->hide();
    cbAukVor->show();
    if (cGRaumTabelle)
        cGRaumTabelle->setModel(nullptr);
    FRoomSource = std::make_unique<TRaumTabelleDataSource>(FPresets->Building ? FPresets->Building : building, FOriginal);
    // Rooms without elements are told before the calculation sizes their radiators.
    const calc::TModelVirBuilding* sized = FPresets->Building ? FPresets->Building : building;
    const QString withoutElements = sized ? RoomsWithoutElementsText(RoomsWithoutElements(*sized)) : QString();
    lblOhneBauteile->setText(withoutElements);
    lblOhneBauteile->setVisible(!withoutElements.isEmpty());
    cGRaumTabelle->setModel(FRoomSource.get());
    // A long name is elided (its tooltip holds it whole) rather than pushing the other columns away.
    if (!cGRaumTabelle->property("fitsColumns").toBool()) {
        cGRaumTabelle->setProperty("fitsColumns", true);
        new TOverviewFit(*cGRaumTabelle);
    }
    FitOverviewColumns(*cGRaumTabelle);
    ApplySpreadBox();
}

// --- buttons -------------------------------------------------------------------------------------

void TFrSanierAssist::UpdateButtons()
{
    const int page = ActiveIndex();
    const QString fertig = QStringLiteral("Fertig");
    const QString abbrechen = QStringLiteral("Abbrechen");
    // Next, Back and Apply shown or hidden, and the caption of Exit.
    auto set = [&](bool next, bool back, bool apply, const QString& exit) {
        btnNextPage->setVisible(next);
        btnPrevPage->setVisible(back);
        btnApply->setVisible(apply);
        btnExit->setText(exit);
    };
    if (FPresets && FPresets->ExistingPresets) {
        if (page == pgWE)
            set(true, true, false, abbrechen);
        else if (page == pgDaem)
            set(true, false, false, abbrechen);
        else if (page == pgHKUe) {
            btnExit->show();
            set(true, true, false, fertig);
            if (ConvectorsApplied() && FullRun) {
                btnNextPage->hide();
                btnExit->hide();
            }
        }
        if (page != pgUP)
            btnExit->setText(page == pgHKUe ? fertig : abbrechen);
    } else if (page == pgKessel) {
        btnApply->setText(environment::TextOrFallback(7455, "Fertig"));
        set(true, true, false, abbrechen);
    } else if (page == pgDaem) {
        set(true, false, false, abbrechen);
    } else if (page == pgWE) {
        btnPrevPage->show();
        btnExit->setText(abbrechen);
    } else if (page == pgHKUe) {
        btnExit->setText(fertig);
    }
    MarkButtonKeys();
}

void TFrSanierAssist::btnPrevPageClick()
{
    SetActiveIndex(ActiveIndex() - 1);
    UpdateButtons();
}

void TFrSanierAssist::ProposeConvectorsForVariant()
{
    calc::TModelVirBuilding* b = FPresets && FPresets->Building ? FPresets->Building : FBuilding;
    if (b)
        ProposeConvectors(*b);
}

void TFrSanierAssist::WriteChosenConvectors(bool all)
{
    if (FRoomSource)
        FRoomSource->ApplyConvectors(all);
}

void TFrSanierAssist::btnNextPageClick()
{
    const int i = ActiveIndex();
    FApplyFailed = false;
    ProposeConvectorsForVariant();
    if ((ActiveIndex() == pgHK || ActiveIndex() == pgHKUe) && FPresets && FPresets->Building) {
        FPresets->Vorlauftemperatur = TargetFromBox();
        if (ActiveIndex() == pgHKUe)
            WriteChosenConvectors(false);
        btnApplyClick();
    }
    // A refused Apply (a value out of its limits, or "Nein" to making the variant afresh) ends
    // Next: Apply has put the user on the page to mend, and nothing further is written.
    const auto stopped = [this] {
        if (FApplyFailed)
            UpdateButtons();
        return FApplyFailed;
    };
    if (stopped())
        return;
    if (ActiveIndex() == pgHK || ActiveIndex() == pgHKUe) {
        ConvectorsApplied() = false;
        if (FPresets)
            FPresets->Vorlauftemperatur = TargetFromBox();
        ProposeConvectorsForVariant();
        if (ActiveIndex() == pgHKUe)
            WriteChosenConvectors(false);
        btnApplyClick();
        if (stopped())
            return;
        if ((cbAukVor->isChecked() && ActiveIndex() == pgHKUe) || (!FullRun && ActiveIndex() == pgHK)) {
            WriteChosenConvectors(true);
            btnApplyClick();
        }
    }
    if (stopped())
        return;
    if (ActiveIndex() == pgHKUe && FPresets && FPresets->Building && cbAukVor->isChecked()) {
        WriteChosenConvectors(true);
        btnApplyClick();
        btnExitClick();
    }
    if (ActiveIndex() != pgHKUe)
        SetActiveIndex(i + 1);
    UpdateButtons();
    // No page after the heat pump's is reached without one, as a click on its tab is refused: the
    // check is made on leaving the heat-pump page, not one page later.
    if (ActiveIndex() > pgWE && ActiveIndex() <= pgKessel && !HeatPumpChosen) {
        SetActiveIndex(pgWE);
        UpdateButtons();
        environment::ShowInfoBox(QStringLiteral("Wärmepumpen Virelto"), QStringLiteral("Bitte erst eine Wärmepumpe auswählen!"));
    }
    if (HeatPumpChosen && ActiveIndex() < 4)
        SetActiveIndex(i + 1);
    if (ActiveIndex() == pgHK)
        btnNextPage->show();
}

void TFrSanierAssist::RunApplyAndConvectors()
{
    ConvectorsApplied() = false;
    if (FPresets)
        FPresets->Vorlauftemperatur = TargetFromBox();
    ProposeConvectorsForVariant();
    FApplyFailed = false;
    btnApplyClick();
    // A refused Apply has put the user on the page to mend: no convector goes into the variant.
    if (FApplyFailed)
        return;
    if (cbAukVor->isChecked()) {
        WriteChosenConvectors(true);
        btnApplyClick();
        btnExitClick();
    }
}

void TFrSanierAssist::PageContrSanChange(int index)
{
    FHost.PageControlChanged();
    UpdateButtons();
    LegendPending = true;
    if (index > pgWE && !HeatPumpChosen) {
        SetActiveIndex(pgWE);
        environment::ShowInfoBox(QStringLiteral("Wärmepumpen Virelto"), QStringLiteral("Bitte erst eine Wärmepumpe auswählen!"));
    }
    if (ActiveIndex() == pgHKUe) {
        RunApplyAndConvectors();
        if (ActiveIndex() == pgHKUe && FPresets && FPresets->Building && cbAukVor->isChecked())
            RunApplyAndConvectors();
    }
}

void TFrSanierAssist::FailApply(const TCheckResult& result)
{
    environment::Log().Write(2, environment::lkError, result.Message);
    FHost.ShowMessage(result.Caption, result.Message);
    ApplyBusy = false;
    FApplyFailed = true;
    SetActiveIndex(result.Page);
    UpdateButtons();
}

bool TFrSanierAssist::CheckFixedRadiators(QString* message) const
{
    // The counts are the whole building's: a classification still in steps is finished first.
    if (ChartPending())
        const_cast<TFrSanierAssist*>(this)->FinishChart();
    const TCheckResult r = renovation::CheckFixedRadiators(FixedCount, FPresets ? FPresets->Vorlauftemperatur : 0.0);
    if (message)
        *message = r.Message;
    return r.Passed;
}

bool TFrSanierAssist::ApplyChecksPassed()
{
    FinishChart();
    const TCheckResult target = CheckTargetTemperature(TargetFromBox());
    if (!target.Passed) {
        FailApply(target);
        return false;
    }
    const auto* heatPump = dynamic_cast<const catalog::TModelCatalogHeatPumpDimension*>(HeatPump);
    const TCheckResult reachable =
        renovation::CheckHeatPumpTarget(TargetFromBox(), heatPump ? heatPump->GetMaxInletTemperature() : 0.0);
    if (!reachable.Passed) {
        FailApply(reachable);
        return false;
    }
    const TCheckResult fixed = renovation::CheckFixedRadiators(FixedCount, FPresets->Vorlauftemperatur);
    if (!fixed.Passed) {
        FailApply(fixed);
        return false;
    }
    if (FPresets->IsSpreizung) {
        const TCheckResult spread = CheckSpread(nedSpreizung->GetAsInteger());
        if (!spread.Passed) {
            FailApply(spread);
            return false;
        }
    }
    return true;
}

void TFrSanierAssist::btnApplyClick()
{
    if (!FPresets)
        return;
    if (InsulationOnly) {
        ApplyInsulationOnly();
        return;
    }
    if (ApplyBusy)
        return;
    ApplyBusy = true;
    if (!ApplyChecksPassed())
        return;
    if (!PrepareVariant(FPresets->Project))
        return;
    FPresets->Vorlauftemperatur = TargetFromBox();
    calc::TModelVirBuilding* variant = FPresets->Building;
    if (!WritePumpIntoVariant(variant))
        return; // ApplyBusy stays set until the next Start
    // A write the file refuses (the user was told) stops Apply before anything is calculated from
    // presets the file does not hold; the pages show what it holds.
    const auto refused = [this] {
        environment::Log().Write(2, environment::lkError, QStringLiteral("Sanierung abgebrochen: Vorgaben nicht gespeichert"));
        ApplyBusy = false;
        FApplyFailed = true;
        ShowStoredPresets();
    };
    if (!calc::SaveOrRestore(*FPresets, false) || (variant && !calc::SaveOrRestore(*variant, false))) {
        refused();
        return;
    }

    ApplyInsulationChoices();
    RenovationRequested() = true;
    if (!TakeRadiatorChoices()) {
        refused();
        return;
    }

    environment::Log().Write(3, environment::lkInfo, QStringLiteral("Sanierung startet"));
    // A large building is calculated from the event loop: the assistant goes on when it is done.
    FHost.CalcAll([self = QPointer<TFrSanierAssist>(this), variant] {
        if (!self)
            return;
        self->Start(1, variant);
        if (self->ActiveIndex() == pgHKUe && self->FPresets && self->FPresets->Building && ConvectorsApplied() &&
            self->FullRun) {
            self->FHost.EnableToolBar(true);
            self->btnExitClick();
        }
        if (self->FRoomSource)
            self->FRoomSource->DataChanged();
    });
}

calc::TModelVirCore* TFrSanierAssist::VariantSource() const
{
    return FBuilding ? static_cast<calc::TModelVirCore*>(FBuilding) : FHost.TreeSelection();
}

void TFrSanierAssist::ApplyInsulationOnly()
{
    if (cbDaemmungKopie->isChecked()) {
        if (!FPresets->CreateVariantBuilding(VariantSource()) || !InsertPresets())
            return;
        StoreWindowAndDoorValues();
        FPresets->ApplyToElements();
        if (!calc::SaveOrRestore(*FPresets, false))
            return; // told; the assistant stays open on what the file holds
    } else {
        calc::TModelVirBuilding* current = FBuilding ? FBuilding : FHost.CurrentBuilding();
        if (!current)
            return;
        FPresets->Building = current;
        FPresets->Number = current->Number;
        current->Sanierungsalternative = false;
        if (!calc::SaveOrRestore(*current, false))
            return; // told; the building is as the file holds it
        StoreWindowAndDoorValues();
        FPresets->ApplyToElements();
    }
    btnExitClick();
}

bool TFrSanierAssist::PrepareVariant(calc::TModelVirProject* project)
{
    // The variant: made by a new run, made afresh on the radiator page of an existing one.
    if (!FPresets->ExistingPresets) {
        if (!FPresets->CreateVariantBuilding(VariantSource())) {
            ApplyBusy = false;
            return false;
        }
        if (!InsertPresets())
            return false;
    } else if (!FullRun && ActiveIndex() == pgHK) {
        return RecreateVariant(project);
    }
    return true;
}

bool TFrSanierAssist::RecreateVariant(calc::TModelVirProject* project)
{
    calc::TModelVirBuilding* old = FPresets->Building;
    calc::TModelVirBuilding* source = old ? old->GetOriginalBuilding() : nullptr;
    if (!old || !source) {
        ApplyBusy = false;
        return false;
    }
    QString question = environment::TextOrFallback(9601,
                                                   "Die Variante \"%s\" wird gelöscht und neu angelegt. Fortfahren?");
    if (!FHost.Confirm(question.replace(QStringLiteral("%s"), old->Name))) {
        ApplyBusy = false;
        FApplyFailed = true;
        return false;
    }
    QString pumpName;
    if (calc::TModelVirCircuit* first = CircuitAt(old, 0))
        pumpName = first->PumpName;
    Pump = FindPump(FCandidates, pumpName);
    const int target = TargetFromBox();
    // The old presets go with the old variant: nothing may refer to them afterwards. The new ones
    // keep every choice the user made on the pages; only the target is the one now shown.
    auto* presets = project->NewOwned<calc::TModelVirSanierung>();
    presets->TakeChoicesFrom(*FPresets);
    presets->Vorlauftemperatur = target;
    cGRaumTabelle->setModel(nullptr);
    FRoomSource.reset();
    calc::TModelVirSanierung* oldPresets = FPresets;
    KeepPresets(nullptr);
    const bool startedOnOld = FBuilding == old;
    if (startedOnOld)
        FBuilding = nullptr; // freed with the delete below
    if (!FHost.DeleteBuilding(old)) {
        if (startedOnOld)
            FBuilding = old;
        // The file refused the delete (told): the variant stays as it is, with its presets and table.
        delete project->RenovationPresets.Extract(presets);
        KeepPresets(oldPresets);
        FRoomSource = std::make_unique<TRaumTabelleDataSource>(old, FOriginal);
        cGRaumTabelle->setModel(FRoomSource.get());
        ApplyBusy = false;
        FApplyFailed = true;
        return false;
    }
    KeepPresets(presets);
    if (!FPresets->CreateVariantBuilding(source)) {
        ApplyBusy = false;
        return false;
    }
    if (startedOnOld)
        FBuilding = FPresets->Building; // the variant made afresh is the one the run is about
    if (!InsertPresets())
        return false;
    FPresets->ExistingPresets = true;
    FHost.ShowRenovationTab();
    FHost.UpdateNavButtons();
    return true;
}

bool TFrSanierAssist::InsertPresets()
{
    FPresets->AddToBuilding();
    KeepPresets(FPresets); // the row's identity
    if (FPresets->Insert())
        return true;
    // Refused (the user was told): the presets leave the variant again, and Apply stops.
    if (FPresets->Building)
        FPresets->Building->RenovationPresets().Extract(FPresets);
    ApplyBusy = false;
    FApplyFailed = true;
    return false;
}

bool TFrSanierAssist::WritePumpIntoVariant(calc::TModelVirBuilding* variant)
{
    // The heat pump of the variant.
    if (HeatPump && variant) {
        const environment::TGuid guid = HeatPump->GetUUID();
        core::TmainBuServ* services = core::TAppData::BaseServices();
        auto* cache = services ? dynamic_cast<catalog::TCatalog*>(services->GetCatalog()) : nullptr;
        variant->HeatPump = cache ? cache->FindModelEntry(guid) : nullptr;
        variant->hpGUID = guid;
        FPresets->KesselGUID = guid;
    }
    // The pump into the variant's circuits; each circuit that took it keeps it against other choices
    // on the circuit page. Without a pump no circuit of the variant holds one of the assistant's.
    if (!variant)
        return true;
    if (!Pump) {
        for (calc::TModelVirCore* item : variant->Circuits())
            static_cast<calc::TModelVirCircuit*>(item)->PumpSetByRenovation = false;
        return true;
    }
    if (!Pump->GetLongDescription().isEmpty()) {
        for (calc::TModelVirCore* item : variant->Circuits()) {
            auto* circuit = static_cast<calc::TModelVirCircuit*>(item);
            if (!WritePumpToCircuit(*Pump, *circuit))
                return false; // told; the circuit holds what the file holds
            if (!WritePumpCurves(*Pump, *circuit)) {
                environment::Log().Write(2, environment::lkError, QStringLiteral("Fehler beim Öffnen der Tabelle Kennlinien"));
                return false;
            }
            circuit->PumpSetByRenovation = true;
        }
    }
    return true;
}

void TFrSanierAssist::ApplyInsulationChoices()
{
    FPresets->AWErsetz = FRows[1]->ReplaceBox->isChecked();
    FPresets->IWErsetz = FRows[6]->ReplaceBox->isChecked();
    FPresets->DAErsetz = FRows[0]->ReplaceBox->isChecked();
    FPresets->DEErsetz = FRows[4]->ReplaceBox->isChecked();
    FPresets->FBErsetz = FRows[5]->ReplaceBox->isChecked();
    StoreWindowAndDoorValues();
    FPresets->ApplyToElements();
}

bool TFrSanierAssist::TakeRadiatorChoices()
{
    TakeSizesIntoPresets(true);
    FPresets->IsGliedLaenge = cbGliedLaenge->isChecked();
    FPresets->IsTiefeTyp = cbTiefeTyp->isChecked();
    FPresets->IsHoehe = cbHoehe->isChecked();
    FPresets->IsSpreizung = cbSpreizung->isChecked();
    return calc::SaveOrRestore(*FPresets, false);
}

void TFrSanierAssist::btnExitClick()
{
    bool hasBuilding = FPresets && FPresets->Building;
    if (FMode == 4 && !cbDaemmungKopie->isChecked() && FPresets) {
        // The presets of an insulation without copy never become a row.
        FPresets->Project->RenovationPresets.Remove(FPresets);
        KeepPresets(nullptr);
        hasBuilding = false;
    }
    environment::Log().Write(3, environment::lkInfo, QStringLiteral("TFrSanierAssist.btnExitClick"));
    FHost.ShowWorkArea(hasBuilding);
    FHost.EnableToolBar(true);
    FHost.UpdateNavButtons();
}

} // namespace renovation

#include "moc_vSanierungAssistent.cpp"

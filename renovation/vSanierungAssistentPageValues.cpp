// What the assistant's pages show and what their controls write into the presets: the insulation
// rows, the chart of the flow temperatures, the heat pump and the circulating pump, the radiator sizes.

#include "vSanierungAssistentParts.h"

#include "ChartView.h"
#include "FieldHint.h"
#include "PumpTransfer.h"
#include "formSelectHeatPump.h"

#include "CatalogCache.h"
#include "CircuitCurve.h"
#include "HeatPumpCatalog.h"
#include "modApplicationBase.h"
#include "modCatalogFamilies.h"
#include "modVirCircuit.h"
#include "modVirBauteilKatType.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QLocale>
#include <QPalette>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QLocale>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <vector>

namespace renovation {

using assistant::CircuitAt;
using assistant::PumpChooser;

// --- insulation page ----------------------------------------------------------------------------

double TFrSanierAssist::PresentUValue(int row) const
{
    return QLocale().toDouble(FRows[row]->Ist->text()); // the label shows the value as the user reads it
}

void TFrSanierAssist::UpdateRenovatedLabel(int row)
{
    TInsulationRow& r = *FRows[row];
    if (r.Replacement) {
        r.Values->setCurrentIndex(r.Names->currentIndex());
        r.San->setText(r.Add->isChecked() ? UValueText(r.Values->currentText().toDouble()) : QString());
        return;
    }
    r.San->setText(r.Add->isChecked() ? RenovatedUValueText(PresentUValue(row), r.Edit->Value()) : QString());
}

void TFrSanierAssist::EnableInsulationControls()
{
    for (const auto& r : FRows) {
        const bool on = r->Add->isChecked();
        QWidget* control = r->Replacement ? static_cast<QWidget*>(r->Names) : r->Edit;
        control->setEnabled(on);
        // The steps change only an enabled thickness: disabled with it, they are no Tab stops.
        if (r->Plus)
            r->Plus->setEnabled(on);
        if (r->Minus)
            r->Minus->setEnabled(on);
        // Through the palette, not a style sheet: a style sheet on the list reached its open popup
        // too, whose chosen entry then showed no text.
        QPalette colours = control->palette();
        const QColor background = on ? QColor(Qt::white) : QColor(0xE8, 0xE8, 0xDC);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
                colours.setColor(group, role, background);
        control->setPalette(colours);
    }
}

void TFrSanierAssist::InsulationChecked(int row)
{
    TInsulationRow& r = *FRows[row];
    if (FPresets)
        FPresets->*r.Flag = r.Add->isChecked();
    EnableInsulationControls();
    if (!r.Replacement && r.Add->isChecked() && r.Edit->Value() == 0)
        r.Edit->SetValue(r.DefaultThickness);
    UpdateRenovatedLabel(row);
    SavePresetsIfStored();
}

void TFrSanierAssist::ThicknessChanged(int row)
{
    TInsulationRow& r = *FRows[row];
    UpdateRenovatedLabel(row);
    // The edit reports its value again when it gains or loses the focus; only a new value is stored.
    if (!FPresets || FPresets->*r.Thickness == r.Edit->Value())
        return;
    FPresets->*r.Thickness = r.Edit->Value();
    SavePresetsIfStored();
}

void TFrSanierAssist::SpreadChanged()
{
    if (!FPresets || FPresets->Spreizung == nedSpreizung->Value())
        return;
    FPresets->Spreizung = nedSpreizung->Value();
    SavePresetsIfStored();
}

void TFrSanierAssist::StepThickness(int row, int step)
{
    TInsulationRow& r = *FRows[row];
    if (!r.Edit->isEnabled())
        return;
    const double v = r.Edit->Value();
    const int whole = static_cast<int>(v);
    if (step > 0 && v < MaxInsulationThickness)
        r.Edit->SetValue(std::min(MaxInsulationThickness, whole + 2));
    else if (step < 0 && v > 0)
        r.Edit->SetValue(v < 3 ? 1 : whole - 2);
}

void TFrSanierAssist::StoreWindowAndDoorValues()
{
    if (!FPresets)
        return;
    for (int i : {2, 3}) {
        TInsulationRow& r = *FRows[i];
        if (!r.Add->isChecked())
            continue;
        r.Values->setCurrentIndex(r.Names->currentIndex());
        const double u = r.Values->currentText().trimmed().toDouble();
        const int id = FPresets->FindCatalogueId(r.Names->currentText().trimmed(), r.Code);
        if (i == 2) {
            FPresets->AFUWert = u;
            FPresets->AFKatalogID = id;
        } else {
            FPresets->ATUWert = u;
            FPresets->ATKatalogID = id;
        }
    }
}

void TFrSanierAssist::LoadPresentUValues()
{
    for (const auto& r : FRows)
        r->Ist->clear();
    calc::TModelVirBuilding* current = FHost.CurrentBuilding();
    if (!current)
        current = FBuilding;
    if (!current || !current->Project || !current->Project->IsOpen())
        return;
    const QSqlDatabase db = current->Project->Database();
    calc::TModelVirBuilding* own = current->Sanierungsalternative && current->GetOriginalBuilding()
                                       ? current->GetOriginalBuilding()
                                       : current;
    // An insulation row's present value is that of the building's own elements which the insulation
    // reaches (the kind and adjacency that Apply writes), as typed or taken into the element grid.
    // Only a building without such an element shows its catalogue's value, and then the kind's first
    // entry: a typology lists the present construction first and its renovated ones after it.
    struct TElementKind {
        int Type;
        int Adjacency;
        const char* Code;
    };
    static const TElementKind kinds[] = {{1, 1, "AW"}, {2, 3, "IW"}, {9, 1, "DA"}, {7, 3, "DE"}, {8, 3, "FB"}};
    std::vector<std::pair<QString, double>> catalogue;
    try {
        catalogue = calc::CategoryUValues(db, calc::CatalogueCategory(*current),
                                          {QStringLiteral("DA"), QStringLiteral("DE"), QStringLiteral("AW"),
                                           QStringLiteral("FB"), QStringLiteral("IW")});
    } catch (const std::exception&) {
        // An unreadable catalogue gives no fallback values.
    }
    for (const TElementKind& kind : kinds) {
        const QString code = QString::fromLatin1(kind.Code);
        QVariant u;
        try {
            u = calc::ElementOwnUValue(db, own->Number, kind.Type, kind.Adjacency);
        } catch (const std::exception&) {
            u = QVariant();
        }
        if (!u.isValid() || u.isNull()) {
            const auto first = std::find_if(catalogue.begin(), catalogue.end(),
                                             [&code](const auto& entry) { return entry.first == code; });
            if (first != catalogue.end())
                u = first->second;
        }
        if (u.isValid() && !u.isNull())
            for (const auto& r : FRows)
                if (r->Code == code)
                    r->Ist->setText(UValueText(u.toDouble()));
    }
    // Windows and doors the same way: the first element's own U-value, else its catalogue entry's.
    for (int i : {2, 3}) {
        TInsulationRow& r = *FRows[i];
        QVariant u;
        try {
            u = calc::ElementOwnUValue(db, own->Number, i == 2 ? 5 : 3);
            if (!u.isValid() || u.isNull())
                u = calc::ElementTypeUValue(db, own->Number, i == 2 ? 5 : 3);
        } catch (const std::exception&) {
            u = QVariant();
        }
        if (u.isValid() && !u.isNull())
            r.Ist->setText(UValueText(u.toDouble()));
        else if (r.Values->count() > 0)
            r.Ist->setText(UValueText(r.Values->itemText(0).toDouble()));
    }
}

void TFrSanierAssist::LoadInsulationPage()
{
    const bool loading = FLoading;
    FLoading = true;
    const calc::TModelVirSanierung* p = FPresets;
    for (const auto& r : FRows) {
        r->Add->setChecked(p && p->*r->Flag);
        if (!r->Replacement) {
            const double d = p ? p->*r->Thickness : 0.0;
            r->Edit->SetValue(d > 0 ? d : 0.0);
            r->ReplaceBox->setChecked(p && p->*r->Replace);
        }
    }
    // Windows and doors: the stored value's entry, else the usual one.
    const std::pair<int, double> stored[] = {{2, p && p->IsSanierAF ? p->AFUWert : -1.0},
                                             {3, p && p->IsSanierAT ? p->ATUWert : -1.0}};
    for (const auto& [i, u] : stored) {
        TInsulationRow& r = *FRows[i];
        int entry = -1;
        if (u >= 0)
            for (int k = 0; k < r.Values->count(); ++k)
                if (std::abs(r.Values->itemText(k).toDouble() - u) < 0.0001) {
                    entry = k;
                    break;
                }
        if (entry < 0)
            entry = std::min(i == 2 ? 3 : 4, r.Names->count() - 1);
        r.Names->setCurrentIndex(entry);
        r.Values->setCurrentIndex(entry);
    }
    EnableInsulationControls();
    LoadPresentUValues();
    for (int i = 0; i < int(FRows.size()); ++i)
        UpdateRenovatedLabel(i);
    FLoading = loading;
}

// --- supply-temperature page -------------------------------------------------------------------

void TFrSanierAssist::CountAndBuildChart()
{
    ClassifyRadiatorTemperatures(*FBuilding);
    TClassCounts all{}, fixed{};
    CountRadiatorClasses(*FBuilding, all, fixed);
    ShowChart(all, fixed);
}

namespace {
// A step of the classification gives the window its events back after this long.
constexpr qint64 ChartStepMs = 40;
// While a command works on the project, the next look after this long.
constexpr int ChartHeldInterval = 10;
// Radiators whose return tables a step makes side by side before it classifies their circuits.
constexpr int ChartBatchRadiators = 512;
} // namespace

void TFrSanierAssist::StartChartSteps()
{
    FChartProject = FBuilding ? FBuilding->Project : nullptr;
    FChartBuilding = FBuilding ? FBuilding->GetGuid() : environment::TGuid();
    FChartNextCircuit = FBuilding ? 0 : -1;
    if (FChartNextCircuit >= 0)
        FChartTimer->start(0);
}

void TFrSanierAssist::StopChartSteps()
{
    FChartTimer->stop();
    FChartNextCircuit = -1;
    FChartProject = nullptr;
}

bool TFrSanierAssist::ChartPending() const
{
    return FChartNextCircuit >= 0;
}

void TFrSanierAssist::ChartStep()
{
    if (!ChartPending())
        return;
    if (FHost.Busy()) {
        // A calculation or another command works on these circuits: the classification follows it.
        FChartTimer->start(ChartHeldInterval);
        return;
    }
    if (!ClassifyChartCircuits(ChartStepMs))
        FChartTimer->start(0);
}

bool TFrSanierAssist::ClassifyChartCircuits(qint64 budgetMs)
{
    // Between two steps the window took its events: the building may have gone with the project or
    // an edit, so it is looked up afresh.
    calc::TModelVirProject* project = calc::CurrentProject();
    calc::TModelVirBuilding* building =
        project && project == FChartProject ? project->FindBuilding(FChartBuilding) : nullptr;
    if (!building) {
        StopChartSteps();
        return true;
    }
    QElapsedTimer clock;
    clock.start();
    const int count = building->Circuits().Count();
    const auto circuit = [building](int i) { return static_cast<calc::TModelVirCircuit*>(building->Circuits().GetItem(i)); };
    while (FChartNextCircuit < count && (budgetMs < 0 || clock.elapsed() < budgetMs)) {
        // A few circuits at a time, their return tables (nearly all of the work) made side by side;
        // a batch stays well inside a step.
        std::vector<calc::TModelVirCircuit*> batch;
        int radiators = 0;
        for (int i = FChartNextCircuit; i < count && radiators < ChartBatchRadiators; ++i) {
            batch.push_back(circuit(i));
            for (const calc::TModelVirRadiator* r = batch.back()->FirstRadiator(); r; r = batch.back()->NextRadiator(r))
                ++radiators;
        }
        // Counted as done first: a batch that throws is not taken again by the next step.
        FChartNextCircuit += int(batch.size());
        ClassifyCircuitTemperatures(batch);
    }
    if (FChartNextCircuit < count)
        return false;
    StopChartSteps();
    TClassCounts all{}, fixed{};
    CountRadiatorClasses(*building, all, fixed);
    ShowChart(all, fixed);
    return true;
}

void TFrSanierAssist::FinishChart()
{
    // Held or not: whoever asks needs the counts now.
    while (ChartPending())
        ClassifyChartCircuits(-1);
}

void TFrSanierAssist::ShowChart(const TClassCounts& all, const TClassCounts& fixed)
{
    StopChartSteps(); // these counts stand: a classification still in steps would replace them
    AllCount = all;
    FixedCount = fixed;
    ChartColumns = renovation::BuildChart(AllCount);
    if (ChartColumns.empty())
        return;
    charts::TStackedBarChart chart;
    chart.SeriesName = environment::TextOrFallback(7485, "Heizkörper");
    for (const TChartColumn& c : ChartColumns)
        chart.Categories << QString::number(c.Label);
    for (int j = 0; j < int(ChartColumns.size()); ++j) {
        const TChartColumn& c = ChartColumns[j];
        charts::TBarSet set{PercentText(c.Percent) + QStringLiteral(" % ") +
                                 environment::TextOrFallback(7460, "der Heizkörper benötigen") + QStringLiteral(" ") +
                                 QString::number(c.Label) + QStringLiteral(" °C."),
                             {}};
        for (int k = 0; k < int(ChartColumns.size()); ++k)
            set.Values.push_back(k == j ? c.Percent : 0.0);
        chart.Sets.push_back(std::move(set));
    }
    chart.Clicked = [this](int index) {
        if (index < 0 || index >= int(ChartColumns.size()))
            return;
        const int label = ChartColumns[index].Label;
        const int t = std::clamp(label, 45, 60);
        // Taken as if typed: checked against the heat pump and written into stored presets.
        cbNedAuswahl->setEditText(QString::number(t));
        cbNedAuswahlChange();
        if (t != label)
            environment::ShowFieldHint(
                cbNedAuswahl,
                environment::FormatText(
                    label > t ? QStringLiteral("%s °C liegt über der höchsten wählbaren Vorlauftemperatur; "
                                                                  "übernommen wurde %s °C.")
                              : QStringLiteral("%s °C liegt unter der niedrigsten wählbaren Vorlauftemperatur; "
                                                                  "übernommen wurde %s °C."),
                    QString::number(label), QString::number(t), {}));
    };
    chart.XTitle = environment::TextOrFallback(2234, "Vorlauftemperatur") + QStringLiteral(", [°C]");
    chart.YMin = 0;
    chart.YMax = 100;
    chart.YTitle = QStringLiteral("[%]");
    const QList<QColor> colours = charts::Charts().ShowStackedBars(cxGrid1, chart);
    QStringList lines;
    for (int j = 0; j < int(chart.Sets.size()); ++j)
        lines << QStringLiteral("<span style=\"color:%1\">&#9632;</span> %2")
                     .arg(colours.value(j).name(), chart.Sets[j].Label.toHtmlEscaped());
    lblLegend->setText(lines.join(QStringLiteral("<br>")));
    lblLegend->show();
    cxGrid1->show();
}

int TFrSanierAssist::TargetFromBox()
{
    return EntryValue(cbNedAuswahl->currentText());
}

void TFrSanierAssist::ShowTarget(int target)
{
    const QString text = QString::number(target);
    // The list's entry of the target becomes current too, so that the open list marks it.
    if (const int index = cbNedAuswahl->findText(text); index >= 0)
        cbNedAuswahl->setCurrentIndex(index);
    cbNedAuswahl->setEditText(text);
    FTargetShown = text;
    lblAuswahlHinweis->hide();
}

void TFrSanierAssist::cbNedAuswahlChange()
{
    const QString typed = cbNedAuswahl->currentText().trimmed();
    // A note names what was typed ("65"), not what the box kept of it ("6").
    const QString withRefusedKeys = environment::TypedWithRefusedKeys(cbNedAuswahl);
    int t = EntryValue(typed);
    const bool offered = (t == 45 || t == 50 || t == 55 || t == 60) && typed == QString::number(t);
    const int stored = FPresets ? static_cast<int>(std::lround(FPresets->Vorlauftemperatur)) : 55;
    if (!offered)
        t = stored;
    t = std::clamp(t, 45, 60);
    // A target the chosen heat pump cannot give is refused here, where it was chosen, not first by
    // Apply: the box never shows what the presets do not hold.
    const auto* heatPump = dynamic_cast<const catalog::TModelCatalogHeatPumpDimension*>(HeatPump);
    const TCheckResult reachable =
        offered ? CheckHeatPumpTarget(t, heatPump ? heatPump->GetMaxInletTemperature() : 0.0) : TCheckResult{};
    if (!reachable.Passed)
        t = stored;
    // A text the box did not offer is refused where it was typed, and says so; the box shown by the
    // program and left unchanged is no entry.
    const bool refused = (!offered && typed != FTargetShown) || !reachable.Passed;
    // The same target again (the box's own text, settled once already) leaves the page's note as it is.
    if (!offered || !reachable.Passed || typed != FTargetShown)
        ShowTarget(t);
    if (refused) {
        lblAuswahlHinweis->setText(
            !reachable.Passed
                ? reachable.Message
                : environment::FormatText(
                      environment::TextOrFallback(9940, "\"%s\" ist keine der angebotenen Vorlauftemperaturen (45, 50, "
                                                        "55 oder 60 °C); es gilt weiter %s °C."),
                      withRefusedKeys.isEmpty() ? typed : withRefusedKeys.trimmed(), QString::number(t), {}));
        lblAuswahlHinweis->show();
    }
    // Stored presets take the target at once, as every other field of their pages does, so that the
    // file holds what the box shows and the next calculation aims at it.
    if (FPresets && FPresets->Vorlauftemperatur != t) {
        FPresets->Vorlauftemperatur = t;
        SavePresetsIfStored();
    }
}

// --- heat pump and pump ----------------------------------------------------------------------------

namespace {

// A JPEG picture of the base data's pictures table ("Bilder") by its file name; none for another
// kind of picture or a name the table does not hold.
QPixmap PictureFromTable(const QString& name)
{
    const QFileInfo info(name);
    if (name.isEmpty() || info.suffix().compare(QStringLiteral("jpg"), Qt::CaseInsensitive) != 0)
        return {};
    QPixmap picture;
    if (const QByteArray data = calc::StoredPicture(info.completeBaseName(), info.suffix()); !data.isEmpty())
        picture.loadFromData(data, "JPG");
    return picture;
}

// A JPEG picture file; none when it does not exist.
QPixmap PictureFromFile(const QString& name)
{
    const QFileInfo info(name);
    if (!info.exists() || info.suffix().compare(QStringLiteral("jpg"), Qt::CaseInsensitive) != 0)
        return {};
    return QPixmap(name);
}

void ShowPicture(QLabel* image, const QPixmap& picture)
{
    image->setPixmap(picture.isNull() ? QPixmap() : picture.scaled(image->size(), Qt::KeepAspectRatio));
}

} // namespace

void TFrSanierAssist::RebuildCandidates()
{
    calc::TModelVirProject* project = calc::CurrentProject();
    FCandidates = CandidatePumps(project ? project->Catalogue() : nullptr);
}

void TFrSanierAssist::LookupIntegratedPump(const QString& heatPumpName, QString* text)
{
    Pump = nullptr;
    const QString name = IntegratedPumpName(heatPumpName);
    if (!name.isEmpty()) {
        Pump = FindPump(FCandidates, name);
        *text = QStringLiteral("ja");
    } else {
        *text = QStringLiteral("nein");
    }
}

void TFrSanierAssist::ShowHeatPumpSize(core::TModelCore* size)
{
    auto* hp = dynamic_cast<catalog::TModelCatalogHeatPumpDimension*>(size);
    if (!hp)
        return;
    QString integrated;
    LookupIntegratedPump(hp->GetLongDescription(), &integrated);
    auto set = [this](const char* name, const QString& text) {
        if (auto* e = TabWE->findChild<QLineEdit*>(QString::fromLatin1(name)))
            e->setText(text);
    };
    set("vgBauart", HeatPumpTypeText(HeatPumpTypeCode(hp)));
    set("vgBezeichnung", hp->GetLongDescription());
    set("vgMaxVorl", QLocale().toString(hp->GetMaxInletTemperature(), 'f', 0));
    set("vgLeistung", QLocale().toString(hp->GetMaxThermalCapacity() / 1000.0, 'f', 1));
    set("vgZuheizung", hp->GetHasAdditionalHeating()
                           ? QLocale().toString(hp->GetThermalCapacityAdditionalHeating() / 1000.0, 'f', 1)
                           : QStringLiteral("nicht vorhanden"));
    set("vgHatUmwpumpe", integrated);
    auto* image = TabWE->findChild<QLabel*>(QStringLiteral("cxImage_HP"));
    QPixmap picture;
    if (hp->HasMedia())
        if (std::optional<QByteArray> bytes = catalog::TCatalogMediaHelperClass::GetMediaStream(
                hp, catalog::cmtView, domain::metJpeg))
            picture.loadFromData(*bytes, "JPG");
    image->setEnabled(!picture.isNull());
    ShowPicture(image, picture);
    HeatPumpChosen = true;
    HeatPump = hp;
    ShowBuildingHeatLoad();
}

void TFrSanierAssist::ClearHeatPumpPages()
{
    for (QWidget* page : {TabWE, tabUP}) {
        for (QLineEdit* row : page->findChildren<QLineEdit*>())
            row->clear();
        for (QLabel* image : page->findChildren<QLabel*>())
            if (!image->pixmap().isNull())
                image->clear();
    }
    TabWE->findChild<QLabel*>(QStringLiteral("cxImage_HP"))->setEnabled(false);
}

namespace {

constexpr int txtBuildingLoad = 9785;
constexpr int txtVariantLoad = 9786;
constexpr int txtLoadBeforeInsulation = 9787;
constexpr int txtLoadBeforeInsulationHint = 9788;

} // namespace

void TFrSanierAssist::ShowBuildingHeatLoad()
{
    // Beside the heat pump's output, so that the user sees whether it covers the building.
    calc::TModelVirBuilding* building = FPresets && FPresets->Building ? FPresets->Building : FBuilding;
    double load = building ? building->HeatLoadSum : 0.0;
    if (building && load <= 0.0)
        for (calc::TModelVirCore* circuit : building->Circuits())
            for (calc::TModelVirCore* room : static_cast<calc::TModelVirCircuit*>(circuit)->Rooms())
                load += static_cast<calc::TModelVirRoom*>(room)->NormHeizlast;
    auto* row = TabWE->findChild<QLineEdit*>(QStringLiteral("vgHeizlast"));
    if (!row)
        return;
    row->setText(building ? QLocale(QLocale::German, QLocale::Germany).toString(load / 1000.0, 'f', 1) : QString());
    // The row says which load it is: a calculated variant's own, or the building's as it was last
    // calculated, which does not yet know the insulation chosen on the first page (the variant's
    // load is known once Apply has calculated it).
    const bool variantLoad = FMode == 1 && building && building->Sanierungsalternative && !building->RecalcNeeded();
    const bool insulationPending =
        !variantLoad && std::any_of(FRows.begin(), FRows.end(), [](const auto& r) { return r->Add && r->Add->isChecked(); });
    const QString caption = variantLoad         ? environment::TextOrFallback(txtVariantLoad, "Heizlast der Variante [kW]")
                            : insulationPending ? environment::TextOrFallback(txtLoadBeforeInsulation, "Heizlast vor Dämmung [kW]")
                                                : environment::TextOrFallback(txtBuildingLoad, "Heizlast des Gebäudes [kW]");
    const QString hint = insulationPending ? environment::TextOrFallback(txtLoadBeforeInsulationHint,
                                                                         "Die gewählte Dämmung senkt die Heizlast; die Heizlast der "
                                                                         "Variante steht fest, sobald „Übernehmen“ sie berechnet hat.")
                                           : QString();
    row->setToolTip(hint);
    if (auto* form = qobject_cast<QFormLayout*>(row->parentWidget()->layout()))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(row))) {
            label->setText(caption);
            label->setToolTip(hint);
        }
}

void TFrSanierAssist::ChooseHeatPump()
{
    core::TModelCore* size = ShowSelectHeatPump();
    RebuildCandidates();
    if (!size)
        return;
    if (FPresets)
        FPresets->KesselGUID = size->GetUUID();
    ShowHeatPumpSize(size);
}

bool TFrSanierAssist::SelectHeatPumpByGuid(const environment::TGuid& guid)
{
    core::TmainBuServ* services = core::TAppData::BaseServices();
    core::ICatalogCache* cache = services ? services->GetCatalog() : nullptr;
    core::TModelCore* size = cache ? cache->FindModel(guid) : nullptr;
    RebuildCandidates();
    if (!size)
        return false;
    ShowHeatPumpSize(size);
    return true;
}

void TFrSanierAssist::ShowPump(bool readOnly)
{
    const char* rowNames[] = {"vgName", "cxEditorRow1", "vgType", "vgStagesNumber", "vgDN", "vgLabel"};
    auto edit = [this](const char* name) { return tabUP->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    auto clear = [&] {
        for (const char* n : rowNames)
            edit(n)->clear();
        tabUP->findChild<QLabel*>(QStringLiteral("imPicture"))->clear();
        tabUP->findChild<QLabel*>(QStringLiteral("imLabelPicture"))->clear();
    };
    auto showSize = [&](const catalog::TModelCatalogPumpDimension& p) {
        edit("vgName")->setText(p.GetLongDescription());
        const catalog::TModelCatalogManufacturer* maker = p.GetPumpBasis() ? p.GetPumpBasis()->GetManufacturer() : nullptr;
        edit("cxEditorRow1")->setText(maker ? maker->GetLongDescription() : QString());
        // The type the circuits get when the pump is written into them.
        const bool controlled = p.GetPumpBasis() && p.GetPumpBasis()->GetPumpHydraulic()->GetType() == catalog::phtMultiPass;
        edit("vgType")->setText(controlled ? QStringLiteral("geregelt") : QStringLiteral("einstellbar"));
        edit("vgStagesNumber")->setText(controlled ? QStringLiteral("-") : QString::number(p.GetStageCount()));
        edit("vgDN")->setText(p.GetNominalWidth());
        edit("vgLabel")->setText(p.GetEnergyEfficiencyClass()->GetCaption());
        ShowPicture(tabUP->findChild<QLabel*>(QStringLiteral("imLabelPicture")), PictureFromTable(LabelPictureName(p)));
        ShowPicture(tabUP->findChild<QLabel*>(QStringLiteral("imPicture")), PictureFromTable(PumpPictureName(p)));
    };
    // Without a chosen pump the circuits keep theirs, and the page shows it: also on a revisit after a
    // heat pump without a built-in pump was chosen, where new presets have no building yet.
    if (Pump) {
        showSize(*Pump);
    } else {
        // The pump of the variant's first circuit.
        calc::TModelVirBuilding* b = FPresets && FPresets->Building ? FPresets->Building : FBuilding;
        calc::TModelVirCircuit* c = CircuitAt(b, 0);
        if (!c) {
            clear();
        } else {
            edit("vgName")->setText(c->PumpName);
            edit("cxEditorRow1")->setText(c->HerstellerID == 0 && !c->HerstellerName.trimmed().isEmpty()
                                              ? c->HerstellerName.trimmed()
                                              : PumpMakerText(c->HerstellerID));
            edit("vgType")->setText(c->IsPumpControlled ? QStringLiteral("geregelt") : QStringLiteral("einstellbar"));
            edit("vgStagesNumber")->setText(c->IsPumpControlled ? QStringLiteral("-") : QString::number(c->CountSteps));
            edit("vgDN")->setText(c->Nennweite);
            edit("vgLabel")->setText(c->EnergieLabel);
            ShowPicture(tabUP->findChild<QLabel*>(QStringLiteral("imPicture")),
                        c->IsProduced ? PictureFromTable(c->ImageName) : PictureFromFile(c->ImageName));
            ShowPicture(tabUP->findChild<QLabel*>(QStringLiteral("imLabelPicture")),
                        PictureFromTable(QStringLiteral("Label-") + c->EnergieLabel + QStringLiteral(".jpg")));
        }
    }
    for (const char* n : rowNames)
        edit(n)->setReadOnly(readOnly || QByteArray(n) == "vgStagesNumber");
}

void TFrSanierAssist::btnUPselectClick()
{
    const TPumpChooser& choose = PumpChooser();
    if (!choose)
        return;
    PumpFromDialog = choose();
    if (PumpFromDialog) {
        Pump = PumpFromDialog;
        // Only the variant takes the pump; the building it was made from keeps its own. The pump
        // goes in with its curve: its data over the curve of the pump before would be evaluated
        // from points of another pump, or of none of its kind.
        if (FPresets && FPresets->Building && FPresets->Building->Sanierungsalternative)
            for (calc::TModelVirCore* item : FPresets->Building->Circuits()) {
                auto* circuit = static_cast<calc::TModelVirCircuit*>(item);
                if (!WritePumpToCircuit(*Pump, *circuit))
                    break; // told; the circuits hold what the file holds
                if (!WritePumpCurves(*Pump, *circuit))
                    break; // logged; the circuit keeps its previous curve
            }
    }
    ShowPump(false);
}

// --- radiator page ----------------------------------------------------------------------------------

namespace {

// The distinct values of a column of the radiator base data for the size lists; empty when they cannot
// be read (the failure is logged).
QStringList DistinctValues(calc::THeizkoerperDatenColumn column, const std::vector<calc::THeizkoerperDatenFilter>& filters)
{
    return calc::TModelVirSanierung::LoadDistinctValues(column, filters).value_or(QStringList());
}

const char* TypeKey(int hkTyp)
{
    switch (hkTyp) {
    case 1: return "Guss-Radiator";
    case 2: return "Platten-HK";
    case 3: return "Stahl-Radiator";
    default: return nullptr;
    }
}

void Select(QComboBox* box, int stored, bool maximum, bool fromPresets)
{
    if (box->count() == 0)
        return;
    int index = maximum ? box->count() - 1 : 0;
    if (fromPresets && stored != 0) {
        index = box->findText(QString::number(stored));
        // A stored size the list does not offer is shown as it is stored.
        if (index < 0) {
            box->setCurrentIndex(-1);
            box->setEditText(QString::number(stored));
            return;
        }
    }
    box->setCurrentIndex(index);
}

} // namespace

void TFrSanierAssist::FillSizeLists(int type, bool fromPresets)
{
    const bool loading = FLoading;
    FLoading = true;
    for (const auto& s : FSizeBoxes)
        s->Box->clear();
    QStringList heights, depths, lengths;
    const char* key = TypeKey(type);
    const QString panel = QStringLiteral("11");
    if (key) {
        const QString k = QString::fromLatin1(key);
        using C = calc::THeizkoerperDatenColumn;
        if (type == 2) {
            heights = DistinctValues(C::HKHoehe, {{C::HKArt, k}, {C::PlattenTyp, panel}});
            depths = DistinctValues(C::PlattenTyp, {{C::HKArt, k}});
            lengths = DistinctValues(C::HKLaenge, {{C::HKArt, k}, {C::PlattenTyp, panel}});
        } else {
            heights = DistinctValues(C::HKHoehe, {{C::HKArt, k}});
            depths = DistinctValues(C::HKTiefe, {{C::HKArt, k}});
            for (int n = 1; n <= 60; ++n)
                lengths << QString::number(n);
        }
    } else if (type == 4 || type == 5) {
        heights = depths = lengths = {QStringLiteral("0")};
    }
    const QStringList* lists[] = {&heights, &heights, &depths, &depths, &lengths, &lengths};
    for (int i = 0; i < 6; ++i) {
        FSizeBoxes[i]->Box->addItems(*lists[i]);
        Select(FSizeBoxes[i]->Box, FPresets ? FPresets->*FSizeBoxes[i]->Field : 0, i % 2 == 0, fromPresets);
    }
    // Captions of the type.
    const bool members = type == 1 || type == 3;
    const int nameText = type == 1 ? 5933 : type == 2 ? 5934 : type == 3 ? 5935 : type == 4 ? 5801 : 8069;
    const char* nameDesign = type == 1 ? "Guss" : type == 2 ? "Platte" : type == 3 ? "Stahl" : type == 4 ? "Anderer Heizkörper" : "Sonderbauform";
    if (type != 5)
        eSonderName->setText(environment::TextOrFallback(nameText, nameDesign));
    auto* lengthPanel = tabHK->findChild<QGroupBox*>(QStringLiteral("pnlLaenge"));
    lengthPanel->setTitle(members     ? environment::TextOrFallback(7472, "Gliederzahl ändern")
                          : type == 2 ? environment::TextOrFallback(7483, "Länge ändern")
                                      : environment::TextOrFallback(7463, "Länge"));
    tabHK->findChild<QLabel*>(QStringLiteral("cmbLaengeCaption"))->setText(members ? QStringLiteral("Max Gliederzahl") : QStringLiteral("Maximale Länge"));
    tabHK->findChild<QLabel*>(QStringLiteral("cmbLaengeMinCaption"))->setText(members ? QStringLiteral("Min Gliederzahl") : QStringLiteral("Minimale Länge"));
    tabHK->findChild<QLabel*>(QStringLiteral("cmbLaengeUnit"))->setVisible(!members);
    tabHK->findChild<QLabel*>(QStringLiteral("cmbLaengeMinUnit"))->setVisible(!members);
    cbGliedLaenge->setText(members ? environment::TextOrFallback(7472, "Gliederzahl ändern")
                                   : environment::TextOrFallback(7483, "Länge ändern"));
    // A panel radiator's depth is chosen as its panel type (10 ... 33), which is no measure in mm.
    const bool panelTypes = type == 2;
    tabHK->findChild<QLabel*>(QStringLiteral("cmbTiefeCaption"))
        ->setText(panelTypes ? QStringLiteral("Maximaler Plattentyp")
                             : environment::TextOrFallback(7470, "Maximale Tiefe"));
    tabHK->findChild<QLabel*>(QStringLiteral("cmbTiefeMinCaption"))
        ->setText(panelTypes ? QStringLiteral("Minimaler Plattentyp")
                             : environment::TextOrFallback(7471, "Minimale Tiefe"));
    tabHK->findChild<QLabel*>(QStringLiteral("cmbTiefeUnit"))->setVisible(!panelTypes);
    tabHK->findChild<QLabel*>(QStringLiteral("cmbTiefeMinUnit"))->setVisible(!panelTypes);
    if (members)
        cbTiefeTyp->setText(environment::TextOrFallback(7474, "Tiefe ändern"));
    for (const char* name : {"pnlHoehe", "pnlTiefe", "pnlLaenge"})
        tabHK->findChild<QGroupBox*>(QString::fromLatin1(name))->setVisible(type != 4);
    FLoading = loading;
}

void TFrSanierAssist::LoadRadiatorPage()
{
    const bool loading = FLoading;
    FLoading = true;
    const int type = FPresets ? FPresets->HKTyp : 2;
    const int entry = HKImageComboBox->findData(type - 1);
    if (entry >= 0)
        HKImageComboBox->setCurrentIndex(entry);
    FillSizeLists(type, FPresets && FPresets->ExistingPresets);
    FLoading = loading;
}

void TFrSanierAssist::TypeChosen()
{
    const int value = HKImageComboBox->currentData().toInt();
    if (FPresets)
        FPresets->HKTyp = value + 1;
    FillSizeLists(value + 1, false);
    if (FPresets && FPresets->ExistingPresets) {
        TakeSizesIntoPresets(false);
        SavePresetsIfStored();
    }
}

void TFrSanierAssist::TakeSizesIntoPresets(bool correctMinimum)
{
    if (!FPresets)
        return;
    for (const auto& s : FSizeBoxes)
        FPresets->*s->Field = EntryValue(s->Box->currentText());
    if (correctMinimum) {
        FPresets->HKHoeheMin = std::min(FPresets->HKHoeheMin, FPresets->HKHoeheMax);
        FPresets->HKTiefeMin = std::min(FPresets->HKTiefeMin, FPresets->HKTiefeMax);
        FPresets->HKLaengeMin = std::min(FPresets->HKLaengeMin, FPresets->HKLaengeMax);
    }
}

void TFrSanierAssist::SizeChanged(int box)
{
    if (!FPresets)
        return;
    TSizeBox& size = *FSizeBoxes[box];
    const QString text = size.Box->currentText().trimmed();
    const int value = EntryValue(text);
    if (value == FPresets->*size.Field)
        return;
    // Boxes come in pairs, the maximum first.
    const int other = EntryValue(FSizeBoxes[box ^ 1]->Box->currentText());
    const int maximum = box % 2 == 0 ? value : other;
    const int minimum = box % 2 == 0 ? other : value;
    QString refusal;
    if (size.Box->findText(text) < 0)
        refusal = QStringLiteral("„%1“ ist keine der angebotenen Größen. Bitte wählen Sie einen Wert aus der Liste.").arg(text);
    else if (maximum < minimum)
        refusal = QStringLiteral("Der größte Wert (%1) darf nicht unter dem kleinsten (%2) liegen.").arg(maximum).arg(minimum);
    if (!refusal.isEmpty()) {
        // The box goes back to what the presets hold (or, before any was taken, its first offer).
        const bool loading = FLoading;
        FLoading = true;
        const int stored = FPresets->*size.Field;
        Select(size.Box, stored, box % 2 == 0, stored != 0);
        FLoading = loading;
        FHost.ShowMessage(QStringLiteral("Heizkörpergröße"), refusal);
        return;
    }
    FPresets->*size.Field = value;
    SavePresetsIfStored();
}

void TFrSanierAssist::ApplySpreadBox()
{
    nedSpreizung->setEnabled(cbSpreizung->isChecked());
}

} // namespace renovation

/*
 * Keeps three things in step for the shown circuit's pump curve: the stored points, the editable
 * grid and the chart. LoadCurve shapes the grid, fills it through ShowCurvePoints, which also
 * records the id of each row's point, and ends by drawing the chart. The chart is drawn from the
 * texts in the cells, so the grid has to be filled first. An accepted cell edit goes through the
 * row's id into the circuit, may mark the curve's name as modified, and redraws the chart. Saving,
 * loading and deleting named curves run through one dialog, and the catalogue's user pumps are
 * read again after a save or a deletion.
 */
#include "vHeizkreis.h"
#include "CircuitPageParts.h"
#include "ControlTypes.h"
#include "FieldHint.h"

#include "PageTitle.h"
#include "NamedCurves.h"
#include "PumpSelect.h"
#include "ViewTexts.h"

#include "Main.h"
#include "fraTreeView.h"

#include "CalcEnvironment.h"
#include "CircuitCurve.h"
#include "CircuitPreparation.h"
#include "ToolsCalc.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include "modCatalogFamilies.h"
#include "modVirPumpLoader.h"
#include "modCatalogBasis.h"

#include "FormatLabelQD.h"
#include "NumEdit.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "ToolsQN.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "ChartView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using calc::TModelVirCircuit;

namespace views_circuit {

namespace {

using circuitpage::Button;
using circuitpage::Grid;
using circuitpage::ImagesPicture;

// Stage colours by the stored stage number: red, black, green, blue, purple, lime, aqua, maroon.
const QColor StageColours[] = {QColor(255, 0, 0),   QColor(0, 0, 0),   QColor(0, 128, 0),   QColor(0, 0, 255),
                               QColor(128, 0, 128), QColor(0, 255, 0), QColor(0, 255, 255), QColor(128, 0, 0)};

// Any negative value counts as "no point" and gives an empty cell, while 0.0 is a real value and
// is shown.
QString CellText(double value)
{
    return value < 0.0 ? QString() : CellNumberText(value, 2);
}

// The counterpart of CellText. Unreadable text returns 0.0, which would pass for a real point, so
// callers have to look at ok before they use the value.
double CellValue(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *ok = true;
        // Being negative, it reads back as an empty cell: an emptied head is stored as -0.001 and
        // CellText turns that into no text again.
        return -0.001; // an empty cell is no point
    }
    const std::optional<double> v = environment::TypedNumber(t);
    *ok = v.has_value();
    return v.value_or(0.0);
}

} // namespace

// --- curve page ------------------------------------------------------------------------------------------------

void TfrHeizKreis::BuildCurvePage()
{
    auto* layout = new QVBoxLayout(tabKennlinie);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("pnlKennlinie"));
    // The view is made without a parent; adding it to the splitter below gives it one, and with
    // that an owner.
    chartDia = charts::Charts().NewView(nullptr);
    chartDia->setObjectName(QStringLiteral("chartDia"));
    chartDia->setMinimumHeight(270);
    splitter->addWidget(chartDia);

    // The label, the grid and both button rows share this panel, so LoadCurve can hide all of them
    // with one call.
    pnlUnten = new QWidget;
    pnlUnten->setObjectName(QStringLiteral("pnlUnten"));
    auto* lowerLayout = new QVBoxLayout(pnlUnten);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lblKennl = new controls::TFormatLabelQD;
    lblKennl->setObjectName(QStringLiteral("lblKennl"));
    lblKennl->SetCaption(environment::TextOrFallback(5776, "Geben Sie die Punkte der Pumpenkennlinie ein."));
    lblKennl->setMinimumHeight(36);
    lowerLayout->addWidget(lblKennl);
    dbGrKenn = Grid("dbGrKenn");
    dbGrKenn->setMinimumHeight(140);
    // Every point of the curve is a number that is never negative, refused at the key otherwise.
    environment::AcceptOnlyDecimalNumbersInCells(dbGrKenn, [](const QModelIndex&) { return environment::TCellNumber::NotNegative; });
    lowerLayout->addWidget(dbGrKenn);
    auto* buttons = new QHBoxLayout;
    btnIns = Button("btnIns", environment::TextOrFallback(6032, "Neues anhängen"));
    btnDel = Button("btnDel", environment::TextOrFallback(6033, "Löschen"));
    btnDelAll = Button("btnDelAll", environment::TextOrFallback(6034, "Alle Werte Löschen"));
    for (QPushButton* b : {btnIns, btnDel, btnDelAll})
        buttons->addWidget(b);
    buttons->addStretch(1);
    lowerLayout->addLayout(buttons);
    auto* named = new QHBoxLayout;
    btnSpeich = Button("btnSpeich", environment::TextOrFallback(5594, "Kennlinie speichern"));
    btnLad = Button("btnLad", environment::TextOrFallback(5593, "Kennlinie laden"));
    btnKennDel = Button("btnKennDel", environment::TextOrFallback(8015, "Kennlinie löschen"));
    btnSort = Button("btnSort", environment::TextOrFallback(6035, "Stufen sortieren"));
    for (QPushButton* b : {btnSpeich, btnLad, btnKennDel, btnSort})
        named->addWidget(b);
    named->addStretch(1);
    lowerLayout->addLayout(named);
    // Has to be added after the chart: handle 1 is the bar in front of the second widget and does
    // not exist before that widget is in the splitter.
    splitter->addWidget(pnlUnten);
    // The bar between chart and points goes with the points: a catalogue pump shows its chart only.
    Splitter1 = splitter->handle(1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    layout->addWidget(splitter);

    // cellChanged also fires when the program itself sets a cell's text, so the handler relies on
    // FReactToEdits to tell the user's edits from the page's own filling.
    connect(dbGrKenn, &QTableWidget::cellChanged, this, [this](int row, int column) { CurveCellChanged(row, column); });
    connect(btnIns, &QPushButton::clicked, this, [this] { AddCurvePoint(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { DeleteCurvePoint(); });
    connect(btnDelAll, &QPushButton::clicked, this, [this] { DeleteAllCurvePoints(); });
    connect(btnSpeich, &QPushButton::clicked, this, [this] { btnSpeichClick(); });
    connect(btnLad, &QPushButton::clicked, this, [this] { btnLadClick(); });
    connect(btnKennDel, &QPushButton::clicked, this, [this] { btnKennDelClick(); });
    connect(btnSort, &QPushButton::clicked, this, [this] { btnSortClick(); });
}

// Field 0 is the flow and fields 1 to 8 are the heads. A controlled pump uses field 1 for the
// minimum curve and field 2 for the maximum curve, in the order of the grid columns.
int TfrHeizKreis::CurveField(int column) const
{
    if (column <= 0 || !FCircuit)
        return 0;
    // The stages are shown weakest first: grid column k holds the field of stage CountSteps + 1 - k.
    if (FCircuit->IsPumpControlled)
        return column;
    // With CountSteps 3, columns 1, 2, 3 give fields 3, 2, 1. The clamp has to match the one in
    // LoadCurve and DrawChart, otherwise a column of the grid could lead to a field outside the
    // circuit's stages.
    return std::clamp(FCircuit->CountSteps, 1, 8) + 1 - column;
}

// Builds the grid anew for the circuit's present kind of pump and number of stages. It is needed
// whenever one of these may have changed, since ShowCurvePoints only fills the columns that are
// already there.
void TfrHeizKreis::LoadCurve()
{
    if (!FCircuit)
        return;
    // Without this guard each text written below would come back through CurveCellChanged as if
    // the user had typed it.
    const TEditsIgnored quiet(FReactToEdits);
    const bool controlled = FCircuit->IsPumpControlled;
    // A controlled pump has exactly two head columns, whatever CountSteps says. Otherwise the
    // number is held within 1 to 8, which is also the number of stage titles and stage colours.
    const int stages = controlled ? 2 : std::clamp(FCircuit->CountSteps, 1, 8);
    QStringList titles{environment::TextOrFallback(6196, "Volumenstrom") + QStringLiteral(" [m³/h]")};
    if (controlled) {
        titles << environment::TextOrFallback(5780, "Minimalkennlinie [m]")
               << environment::TextOrFallback(5781, "Maximalkennlinie [m]");
    } else {
        // Grid column k shows stage k, weakest first.
        static const int stageTitles[] = {5782, 5783, 6197, 6198, 6199, 6200, 6201, 6202};
        for (int k = 1; k <= stages; ++k)
            titles << environment::TextOrFallback(stageTitles[k - 1],
                                                  QStringLiteral("Stufe %1 [m]").arg(k).toUtf8().constData());
    }
    lblKennl->SetCaption(
        controlled
            ? environment::TextOrFallback(5786, "Geben Sie die Punkte der Minimal- und der Maximalkennlinie ein.")
            : environment::TextOrFallback(5776, "Geben Sie die Punkte der Pumpenkennlinie ein."));
    // A catalogue pump brings its points along: the chart alone shows them.
    pnlUnten->setVisible(!FCircuit->IsProduced);
    Splitter1->setVisible(!FCircuit->IsProduced);
    // clear() removes the header texts together with the cells, so the titles are set afterwards,
    // and only once the column count is right, because labels beyond the last column are dropped.
    dbGrKenn->clear();
    dbGrKenn->setColumnCount(stages + 1);
    dbGrKenn->setHorizontalHeaderLabels(titles);
    ShowCurvePoints();
    dbGrKenn->resizeColumnsToContents();
    for (const bool catalogue = FCircuit->IsProduced; QPushButton* b : {btnIns, btnDel, btnDelAll, btnSort})
        b->setEnabled(!catalogue);
    // A controlled pump has a minimum and a maximum curve instead of stages, and btnSortClick does
    // nothing for it.
    btnSort->setVisible(!controlled);
    dbGrKenn->setEditTriggers(FCircuit->IsProduced ? QAbstractItemView::NoEditTriggers
                                                   : QAbstractItemView::AllEditTriggers);
    // Comes last because the chart takes its points from the cells just filled.
    DrawChart();
}

// Writes the stored points into the cells the grid has. A refused edit shows the stored value this
// way: the grid that asked its editor for the value closes that editor afterwards, which it cannot
// do once its cells were cleared and made again.
void TfrHeizKreis::ShowCurvePoints()
{
    // FCircuit is read without a check here, so callers make sure that a circuit is shown.
    const TEditsIgnored quiet(FReactToEdits);
    FCurveRows.clear();
    const std::vector<calc::TCurvePoint> points = calc::LoadCurvePoints(*FCircuit, FCircuit->IsPumpControlled);
    dbGrKenn->setRowCount(int(points.size()));
    for (int r = 0; r < int(points.size()); ++r) {
        // Entry r belongs to grid row r. Edits and deletions find their stored point through this
        // list, so it is rebuilt together with the rows.
        FCurveRows.push_back(points[size_t(r)].Id);
        for (int column = 0; column < dbGrKenn->columnCount(); ++column) {
            if (!dbGrKenn->item(r, column))
                dbGrKenn->setItem(r, column, new QTableWidgetItem);
            QTableWidgetItem* item = dbGrKenn->item(r, column);
            // Column 0 yields field 0, the flow. For a pump with two stages, column 1 shows
            // Values[2] and column 2 shows Values[1].
            item->setText(CellText(points[size_t(r)].Values[size_t(CurveField(column))]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

// Also works without a circuit: there are then no stages, hence no series, the default title is
// used and both axes end at 1.
void TfrHeizKreis::DrawChart()
{
    charts::TLineChart chart;
    const QString name = FCircuit ? FCircuit->PumpName : QString();
    chart.Title = name.isEmpty() || name == QStringLiteral("Bitte Pumpe auswählen") ||
                          name == QStringLiteral("Benutzerdefiniert")
                      ? environment::TextOrFallback(6031, "Kennlinie")
                      : name;
    double maxFlow = 0.0, maxHead = 0.0;
    const bool controlled = FCircuit && FCircuit->IsPumpControlled;
    const int stages = !FCircuit ? 0 : controlled ? 2 : std::clamp(FCircuit->CountSteps, 1, 8);
    chart.XTitle = environment::TextOrFallback(2586, "Volumenstrom") + QStringLiteral(" V [m³/h]");
    chart.YTitle = environment::TextOrFallback(5621, "Förderhöhe") + QStringLiteral(" H [m]");
    // Runs from the highest field down, which is the grid's order from left to right for staged
    // pumps: with three stages, field 3 stands in column 1 and becomes the first series.
    for (int field = stages; field >= 1; --field) {
        charts::TLineSeries series;
        for (int r = 0; r < dbGrKenn->rowCount(); ++r) {
            // Looks up the grid column of the field by trying CurveField on each one: with three
            // stages, field 1 is found in column 3. This needs a grid that LoadCurve has built for
            // the present number of stages.
            int column = 0;
            for (int c = 1; c < dbGrKenn->columnCount(); ++c)
                if (CurveField(c) == field)
                    column = c;
            bool ok1 = false, ok2 = false;
            const double flow = CellValue(dbGrKenn->item(r, 0) ? dbGrKenn->item(r, 0)->text() : QString(), &ok1);
            const double head = CellValue(dbGrKenn->item(r, column) ? dbGrKenn->item(r, column)->text() : QString(), &ok2);
            // An empty cell passes ok with -0.001, so the sign is tested too. A row with flow 2.0
            // and an empty head adds nothing to this stage but can still give a point to another.
            if (ok1 && ok2 && head >= 0.0 && flow >= 0.0) {
                series.Points.emplace_back(flow, head);
                maxFlow = std::max(maxFlow, flow);
                maxHead = std::max(maxHead, head);
            }
        }
        if (series.Points.empty())
            continue;
        series.Name = controlled ? (field == 1 ? QStringLiteral("Min") : QStringLiteral("Max"))
                                 : QStringLiteral("Stufe %1").arg(chart.Series.size() + 1);
        // The colour follows the stored field and not the position in the chart, so a stage keeps
        // its colour when another one has no points. The clamped stage count keeps the index
        // within 0 to 7.
        series.Colour = StageColours[field - 1];
        series.PenWidth = 3;
        chart.Series.push_back(std::move(series));
    }
    // Leaves more than half a unit of room beyond the largest value: 3.4 ends the axis at 4, and
    // 3.5 ends it at 5.
    chart.XMax = std::round(maxFlow) + 1;
    chart.YMax = std::round(maxHead) + 1;
    charts::Charts().ShowLines(chartDia, chart);
}

// An edit is either stored at once or undone by showing the stored values again; the grid never
// keeps a text that was refused.
void TfrHeizKreis::CurveCellChanged(int row, int column)
{
    if (!FReactToEdits || !FCircuit || row < 0 || row >= int(FCurveRows.size()))
        return;
    QTableWidgetItem* item = dbGrKenn->item(row, column);
    const QString text = item ? item->text().trimmed() : QString();
    bool ok = false;
    const double value = CellValue(text, &ok);
    // "abc" is refused in any column and "-2" as well. An empty text is refused only in the flow
    // column; in a head column it goes on with -0.001 and removes the head from the curve.
    if (!ok || (value < 0.0 && (column == 0 || !text.isEmpty()))) {
        // Text that is no number, or a negative flow or head, is not taken, and the user is told;
        // an emptied flow cell only shows its value again (an emptied head cell is no point).
        ShowCurvePoints();
        DrawChart();
        if (!ok)
            environment::ShowWarningText(environment::NoNumberMessage(text));
        else if (!text.isEmpty())
            environment::ShowWarningText(
                environment::FormatText(environment::TextOrFallback(9851, "Der Wert darf nicht negativ sein (%s)."),
                                        text, {}, {}));
        return;
    }
    bool changed = false;
    if (!calc::StoreCurveValue(*FCircuit, FCurveRows[size_t(row)], CurveField(column), value, changed))
        return;
    // Typing the same value again leaves the curve's name alone.
    if (changed)
        MarkCurveModified();
    // Drawn after the marking, so that the title already carries the changed name.
    DrawChart();
}

void TfrHeizKreis::AddCurvePoint()
{
    if (!FCircuit || FCircuit->IsProduced)
        return;
    environment::Log().Write(4, environment::lkInfo, QStringLiteral("frHeizKreis ---> Insert \"Neue Wert\""));
    if (!calc::AddCurvePoint(*FCircuit))
        return;
    LoadCurve();
    // LoadCurve has rebuilt the grid, so the current cell is set anew, on the flow of the last
    // row.
    dbGrKenn->setCurrentCell(dbGrKenn->rowCount() - 1, 0);
}

void TfrHeizKreis::DeleteCurvePoint()
{
    if (!FCircuit || FCircuit->IsProduced)
        return;
    // No current cell gives -1, which ends the method below, unless the curve has a single point:
    // that one is deleted without being selected first.
    int row = dbGrKenn->currentRow();
    if (FCurveRows.size() == 1)
        row = 0;
    if (row < 0 || row >= int(FCurveRows.size()))
        return;
    if (!calc::DeleteCurvePoint(*FCircuit, FCurveRows[size_t(row)]))
        return;
    // The name is marked before the reload, because LoadCurve draws the chart with the pump's name
    // as its title.
    MarkCurveModified();
    LoadCurve();
}

void TfrHeizKreis::DeleteAllCurvePoints()
{
    if (!FCircuit || FCircuit->IsProduced)
        return;
    if (!calc::DeleteCurvePoints(*FCircuit))
        return;
    LoadCurve();
    // The emptied curve no longer is the one its name stood for, so it gets a neutral name. This
    // draws the chart a second time, now with the new title.
    StoreCurveName(environment::TextOrFallback(5793, "Neue Kennlinie"));
}

// --- named curves ----------------------------------------------------------------------------------------------

void TfrHeizKreis::StoreCurveName(const QString& name)
{
    if (!FCircuit)
        return;
    // The name has to be in the circuit before the save, and the mark is cleared only after it,
    // when the record holds the new name.
    FCircuit->PumpName = name;
    // The circuit's save writes its pump data into its name record.
    SaveCircuit(false);
    if (!calc::ClearCurveNameModified(*FCircuit))
        return;
    DrawChart();
}

void TfrHeizKreis::MarkCurveModified()
{
    if (!FCircuit)
        return;
    // Keeps the suffix from piling up: the first change turns "A" into "A(mod)", and later changes
    // stop here until StoreCurveName clears the mark.
    if (!calc::CurveNameUnmarked(*FCircuit))
        return;
    // The pump takes the marked name too, since the circuit's save keeps the record's name equal
    // to its pump's; the next change then finds the record marked and leaves the name alone.
    FCircuit->PumpName += QStringLiteral("(mod)");
    SaveCircuit(false);
    calc::MarkCurveNameModified(*FCircuit);
}

void TfrHeizKreis::btnSpeichClick()
{
    if (!FCircuit)
        return;
    TModelVirCircuit* c = FCircuit;
    if (FCurveRows.empty()) {
        environment::ShowInfoBox(QStringLiteral("Virelto"),
                                 environment::TextOrFallback(
                                     5792, "Die Kennlinie hat noch keine Punkte und kann nicht gespeichert werden."));
        return;
    }
    // Trimmed, so a name made of blanks only counts as cancelled.
    const QString name = ShowPumpCurveDialog(TCurveDialogMode::Save, c->IsPumpControlled, calc::UserDataDatabase()).trimmed();
    if (name.isEmpty())
        return;
    if (!calc::SaveNamedCurve(*c, name, OverwrittenCurveNumber()))
        return;
    // Reached only when the curve was saved. The circuit takes the saved name and loses its mark,
    // as its points now equal the named curve.
    StoreCurveName(name);
    ReloadUserPumps();
}

bool TfrHeizKreis::LoadNamedCurve(const QString& name)
{
    const calc::TNamedCurveCopy copy = calc::CopyNamedCurve(*FCircuit, name);
    // Any result but NotFound may have touched the circuit's points, so the grid is filled again
    // even when the copy failed. Only a complete copy returns true and lets the caller take over
    // the name.
    if (copy != calc::TNamedCurveCopy::NotFound)
        LoadCurve();
    return copy == calc::TNamedCurveCopy::Copied;
}

void TfrHeizKreis::btnLadClick()
{
    if (!FCircuit)
        return;
    const QString name = ShowPumpCurveDialog(TCurveDialogMode::Load, FCircuit->IsPumpControlled, calc::UserDataDatabase());
    // Cancelled (Esc): nothing loaded, nothing to calculate anew.
    if (name.isEmpty())
        return;
    if (LoadNamedCurve(name))
        StoreCurveName(name);
    // StoreCurveName saves without marking the building, so the new calculation is requested here.
    // This happens for every chosen name, also when the curve could not be loaded.
    if (FCircuit->Building)
        FCircuit->Building->SetRecalcNeeded(1);
}

void TfrHeizKreis::btnKennDelClick()
{
    if (!FCircuit)
        return;
    // The dialog does the deleting itself, and an empty result means that there is nothing to
    // update. The points of the shown circuit stay as they are.
    if (!ShowPumpCurveDialog(TCurveDialogMode::Delete, FCircuit->IsPumpControlled, calc::UserDataDatabase()).isEmpty())
        ReloadUserPumps();
}

void TfrHeizKreis::ReloadUserPumps()
{
    if (!FCircuit || !FCircuit->Project->Catalogue())
        return;
    // The loader removes the user pumps of an earlier run before it reads them again.
    catalogdb::LoadPumps(*FCircuit->Project->Catalogue(), QSqlDatabase(), calc::UserDataDatabase());
    ForgetPumps(*FCircuit->Project);
}

// Controlled pumps are left out, since their two fields are the minimum and maximum curves and
// have fixed places.
void TfrHeizKreis::btnSortClick()
{
    TModelVirCircuit* c = FCircuit;
    if (!c || c->IsPumpControlled)
        return;
    if (!calc::SortCurveStages(*c))
        return;
    // Remembered before LoadCurve rebuilds the grid. It is -1 when no cell was current, and then
    // none is set afterwards.
    const int row = dbGrKenn->currentRow();
    LoadCurve();
    if (row >= 0 && row < dbGrKenn->rowCount())
        dbGrKenn->setCurrentCell(row, 0);
}

} // namespace views_circuit

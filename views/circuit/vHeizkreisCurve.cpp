#include "vHeizkreis.h"
#include "CircuitPageParts.h"
#include "ControlTypes.h"

#include "PageTitle.h"
#include "NamedCurves.h"
#include "PumpSelect.h"
#include "ViewTexts.h"

#include "Main.h"
#include "fraTreeView.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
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
#include <QSqlQuery>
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

QString CellText(double value)
{
    return value < 0.0 ? QString() : QLocale().toString(value, 'f', 2);
}

double CellValue(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *ok = true;
        return -0.001; // an empty cell is no point
    }
    double v = QLocale().toDouble(t, ok);
    if (!*ok)
        v = t.toDouble(ok);
    return v;
}

} // namespace

// --- curve page ------------------------------------------------------------------------------------------------

void TfrHeizKreis::BuildCurvePage()
{
    auto* layout = new QVBoxLayout(tabKennlinie);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("pnlKennlinie"));
    chartDia = charts::Charts().NewView(nullptr);
    chartDia->setObjectName(QStringLiteral("chartDia"));
    chartDia->setMinimumHeight(270);
    splitter->addWidget(chartDia);

    pnlUnten = new QWidget;
    pnlUnten->setObjectName(QStringLiteral("pnlUnten"));
    auto* lowerLayout = new QVBoxLayout(pnlUnten);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lblKennl = new controls::TFormatLabelQD;
    lblKennl->setObjectName(QStringLiteral("lblKennl"));
    lblKennl->SetCaption(Tx(5776, "Geben Sie die Punkte der Pumpenkennlinie ein."));
    lblKennl->setMinimumHeight(36);
    lowerLayout->addWidget(lblKennl);
    dbGrKenn = Grid("dbGrKenn");
    dbGrKenn->setMinimumHeight(140);
    lowerLayout->addWidget(dbGrKenn);
    auto* buttons = new QHBoxLayout;
    btnIns = Button("btnIns", Tx(6032, "Neues anhängen"));
    btnDel = Button("btnDel", Tx(6033, "Löschen"));
    btnDelAll = Button("btnDelAll", Tx(6034, "Alle Werte Löschen"));
    for (QPushButton* b : {btnIns, btnDel, btnDelAll})
        buttons->addWidget(b);
    buttons->addStretch(1);
    lowerLayout->addLayout(buttons);
    auto* named = new QHBoxLayout;
    btnSpeich = Button("btnSpeich", Tx(5594, "Kennlinie speichern"));
    btnLad = Button("btnLad", Tx(5593, "Kennlinie laden"));
    btnKennDel = Button("btnKennDel", Tx(8015, "Kennlinie löschen"));
    btnSort = Button("btnSort", Tx(6035, "Stufen sortieren"));
    for (QPushButton* b : {btnSpeich, btnLad, btnKennDel, btnSort})
        named->addWidget(b);
    named->addStretch(1);
    lowerLayout->addLayout(named);
    splitter->addWidget(pnlUnten);
    // The bar between chart and points goes with the points: a catalogue pump shows its chart only.
    Splitter1 = splitter->handle(1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    layout->addWidget(splitter);

    connect(dbGrKenn, &QTableWidget::cellChanged, this, [this](int row, int column) { CurveCellChanged(row, column); });
    connect(btnIns, &QPushButton::clicked, this, [this] { AddCurvePoint(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { DeleteCurvePoint(); });
    connect(btnDelAll, &QPushButton::clicked, this, [this] { DeleteAllCurvePoints(); });
    connect(btnSpeich, &QPushButton::clicked, this, [this] { btnSpeichClick(); });
    connect(btnLad, &QPushButton::clicked, this, [this] { btnLadClick(); });
    connect(btnKennDel, &QPushButton::clicked, this, [this] { btnKennDelClick(); });
    connect(btnSort, &QPushButton::clicked, this, [this] { btnSortClick(); });
}

int TfrHeizKreis::CurveField(int column) const
{
    if (column <= 0 || !FCircuit)
        return 0;
    // The stages are shown weakest first: grid column k holds the field of stage CountSteps + 1 - k.
    if (FCircuit->IsPumpControlled)
        return column;
    return std::clamp(FCircuit->CountSteps, 1, 8) + 1 - column;
}

void TfrHeizKreis::LoadCurve()
{
    if (!FCircuit)
        return;
    const bool was = FLoaded;
    FLoaded = false;
    const bool controlled = FCircuit->IsPumpControlled;
    const int stages = controlled ? 2 : std::clamp(FCircuit->CountSteps, 1, 8);
    QStringList titles{Tx(6196, "Volumenstrom") + QStringLiteral(" [m³/h]")};
    if (controlled) {
        titles << Tx(5780, "Minimalkennlinie [m]") << Tx(5781, "Maximalkennlinie [m]");
    } else {
        // Grid column k shows stage k, weakest first.
        static const int stageTitles[] = {5782, 5783, 6197, 6198, 6199, 6200, 6201, 6202};
        for (int k = 1; k <= stages; ++k)
            titles << Tx(stageTitles[k - 1], QStringLiteral("Stufe %1 [m]").arg(k).toUtf8().constData());
    }
    lblKennl->SetCaption(controlled ? Tx(5786, "Geben Sie die Punkte der Minimal- und der Maximalkennlinie ein.")
                                    : Tx(5776, "Geben Sie die Punkte der Pumpenkennlinie ein."));
    // A catalogue pump brings its points along: the chart alone shows them.
    pnlUnten->setVisible(!FCircuit->IsProduced);
    Splitter1->setVisible(!FCircuit->IsProduced);
    dbGrKenn->clear();
    dbGrKenn->setColumnCount(stages + 1);
    dbGrKenn->setHorizontalHeaderLabels(titles);
    FCurveRows.clear();
    try {
        QSqlQuery q = calc::ExecSql(FCircuit->Project->Database(),
                                    QStringLiteral("SELECT rowid, Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, "
                                                   "Stufe6, Stufe7, Stufe8 FROM Kennlinien WHERE CircuitUUID = :UUID "
                                                   "AND (Fest <> 0) = :Fest ORDER BY rowid"),
                                    {{"UUID", calc::SqlGuid(FCircuit->GetGuid())}, {"Fest", controlled ? 1 : 0}});
        std::vector<std::array<double, 9>> rows;
        while (q.next()) {
            FCurveRows.push_back(q.value(0).toLongLong());
            std::array<double, 9> values{};
            for (int i = 0; i < 9; ++i)
                values[size_t(i)] = environment::SafeVarToFloat(q.value(i + 1));
            rows.push_back(values);
        }
        dbGrKenn->setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int column = 0; column <= stages; ++column) {
                const int field = CurveField(column);
                auto* item = new QTableWidgetItem(CellText(rows[size_t(r)][size_t(field)]));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                dbGrKenn->setItem(r, column, item);
            }
    } catch (const environment::EDatabaseError& e) {
        LogError(QStringLiteral("Fehler beim Öffnen der Tabelle Kennlinien: ") + calc::SqlFailureText(e));
    }
    dbGrKenn->resizeColumnsToContents();
    for (const bool catalogue = FCircuit->IsProduced; QPushButton* b : {btnIns, btnDel, btnDelAll, btnSort})
        b->setEnabled(!catalogue);
    btnSort->setVisible(!controlled);
    dbGrKenn->setEditTriggers(FCircuit->IsProduced ? QAbstractItemView::NoEditTriggers
                                                   : QAbstractItemView::AllEditTriggers);
    FLoaded = was;
    DrawChart();
}

void TfrHeizKreis::DrawChart()
{
    charts::TLineChart chart;
    const QString name = FCircuit ? FCircuit->PumpName : QString();
    chart.Title = name.isEmpty() || name == QStringLiteral("Bitte Pumpe auswählen") ||
                          name == QStringLiteral("Benutzerdefiniert")
                      ? Tx(6031, "Kennlinie")
                      : name;
    double maxFlow = 0.0, maxHead = 0.0;
    const bool controlled = FCircuit && FCircuit->IsPumpControlled;
    const int stages = !FCircuit ? 0 : controlled ? 2 : std::clamp(FCircuit->CountSteps, 1, 8);
    chart.XTitle = Tx(2586, "Volumenstrom") + QStringLiteral(" V [m³/h]");
    chart.YTitle = Tx(5621, "Förderhöhe") + QStringLiteral(" H [m]");
    for (int field = stages; field >= 1; --field) {
        charts::TLineSeries series;
        for (int r = 0; r < dbGrKenn->rowCount(); ++r) {
            int column = 0;
            for (int c = 1; c < dbGrKenn->columnCount(); ++c)
                if (CurveField(c) == field)
                    column = c;
            bool ok1 = false, ok2 = false;
            const double flow = CellValue(dbGrKenn->item(r, 0) ? dbGrKenn->item(r, 0)->text() : QString(), &ok1);
            const double head = CellValue(dbGrKenn->item(r, column) ? dbGrKenn->item(r, column)->text() : QString(), &ok2);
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
        series.Colour = StageColours[field - 1];
        series.PenWidth = 3;
        chart.Series.push_back(std::move(series));
    }
    chart.XMax = std::round(maxFlow) + 1;
    chart.YMax = std::round(maxHead) + 1;
    charts::Charts().ShowLines(chartDia, chart);
}

void TfrHeizKreis::CurveCellChanged(int row, int column)
{
    if (!FLoaded || !FCircuit || row < 0 || row >= int(FCurveRows.size()))
        return;
    QTableWidgetItem* item = dbGrKenn->item(row, column);
    bool ok = false;
    const double value = CellValue(item ? item->text() : QString(), &ok);
    if (!ok || (column == 0 && value < 0.0)) {
        LoadCurve(); // a text that is no number is not taken
        return;
    }
    const int field = CurveField(column);
    // The column is one of nine constants of the code.
    const QString columnName = field == 0 ? QStringLiteral("Volumenstrom") : QStringLiteral("Stufe%1").arg(field);
    double before = value;
    try {
        QSqlQuery q = calc::ExecSql(FCircuit->Project->Database(),
                                    QStringLiteral("SELECT %1 FROM Kennlinien WHERE rowid = :Id").arg(columnName),
                                    {{"Id", FCurveRows[size_t(row)]}});
        if (q.next())
            before = environment::SafeVarToFloat(q.value(0));
    } catch (const environment::EDatabaseError&) {
        // The update below reports the failure.
    }
    if (!WriteRows(QStringLiteral("Fehler beim Editieren in der Tabelle Kennlinien: "), QStringLiteral("UPDATE Kennlinien SET %1 = :Value WHERE rowid = :Id").arg(columnName),
                      {{"Value", value}, {"Id", FCurveRows[size_t(row)]}}))
        return;
    if (before != value)
        MarkCurveModified();
    DrawChart();
}

void TfrHeizKreis::AddCurvePoint()
{
    if (!FCircuit || FCircuit->IsProduced)
        return;
    environment::Log().Write(4, environment::lkInfo, QStringLiteral("frHeizKreis ---> Insert \"Neue Wert\""));
    // New points hold no head yet: every stage column starts as "no point".
    if (!WriteRows(QStringLiteral("Fehler beim Speichern in der Tabelle Kennlinie: "),
                   QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2, Stufe3, "
                                  "Stufe4, Stufe5, Stufe6, Stufe7, Stufe8) VALUES (:UUID, :Fest, 0, -0.001, -0.001, "
                                  "-0.001, -0.001, -0.001, -0.001, -0.001, -0.001)"),
                   {{"UUID", calc::SqlGuid(FCircuit->GetGuid())}, {"Fest", calc::SqlBool(FCircuit->IsPumpControlled)}}))
        return;
    LoadCurve();
    dbGrKenn->setCurrentCell(dbGrKenn->rowCount() - 1, 0);
}

void TfrHeizKreis::DeleteCurvePoint()
{
    if (!FCircuit || FCircuit->IsProduced)
        return;
    int row = dbGrKenn->currentRow();
    if (FCurveRows.size() == 1)
        row = 0;
    if (row < 0 || row >= int(FCurveRows.size()))
        return;
    if (!WriteRows(QStringLiteral("Fehler beim Löschen in der Tabelle Kennlinien: "), QStringLiteral("DELETE FROM Kennlinien WHERE rowid = :Id"),
                      {{"Id", FCurveRows[size_t(row)]}}))
        return;
    MarkCurveModified();
    LoadCurve();
}

void TfrHeizKreis::DeleteAllCurvePoints()
{
    if (!FCircuit || FCircuit->IsProduced)
        return;
    if (!WriteRows(QStringLiteral("Fehler beim Löschen in der Tabelle Kennlinien: "), QStringLiteral("DELETE FROM Kennlinien WHERE CircuitUUID = :UUID"),
                      {{"UUID", calc::SqlGuid(FCircuit->GetGuid())}}))
        return;
    LoadCurve();
    StoreCurveName(Tx(5793, "Neue Kennlinie"));
}

// --- named curves ----------------------------------------------------------------------------------------------

void TfrHeizKreis::StoreCurveName(const QString& name)
{
    if (!FCircuit)
        return;
    FCircuit->PumpName = name;
    // The circuit's save writes its pump data into its name record.
    SaveCircuit(false);
    if (!WriteRows(QStringLiteral("Fehler beim Speichern in der Tabelle KennlinieName: "),
                   QStringLiteral("UPDATE KennlinienNamen SET Modif = 0 WHERE CircuitUUID = :UUID"),
                   {{"UUID", calc::SqlGuid(FCircuit->GetGuid())}}))
        return;
    DrawChart();
}

void TfrHeizKreis::MarkCurveModified()
{
    if (!FCircuit)
        return;
    const QSqlDatabase db = FCircuit->Project->Database();
    try {
        QSqlQuery q = calc::ExecSql(db,
                                    QStringLiteral("SELECT Modif FROM KennlinienNamen WHERE CircuitUUID = :UUID AND "
                                                   "KennName = :Name AND (Fest <> 0) = :Fest"),
                                    {{"UUID", calc::SqlGuid(FCircuit->GetGuid())},
                                     {"Name", FCircuit->PumpName},
                                     {"Fest", FCircuit->IsPumpControlled ? 1 : 0}});
        if (!q.next() || environment::SafeVarToBool(q.value(0)))
            return;
    } catch (const environment::EDatabaseError& e) {
        LogError(QStringLiteral("Fehler beim Öffnen der Tabelle KennlinienNamen: ") + calc::SqlFailureText(e));
        return;
    }
    // The pump takes the marked name too, since the circuit's save keeps the record's name equal
    // to its pump's; the next change then finds the record marked and leaves the name alone.
    FCircuit->PumpName += QStringLiteral("(mod)");
    SaveCircuit(false);
    WriteRows(QStringLiteral("Fehler beim Speichern in der Tabelle KennlinieName: "),
              QStringLiteral("UPDATE KennlinienNamen SET Modif = 1 WHERE CircuitUUID = :UUID"),
              {{"UUID", calc::SqlGuid(FCircuit->GetGuid())}});
}

void TfrHeizKreis::btnSpeichClick()
{
    if (!FCircuit)
        return;
    TModelVirCircuit* c = FCircuit;
    if (FCurveRows.empty()) {
        environment::ShowInfoBox(QStringLiteral("Virelto"),
                                 Tx(5792, "Die Kennlinie hat noch keine Punkte und kann nicht gespeichert werden."));
        return;
    }
    const QSqlDatabase user = calc::UserDataDatabase();
    const QString name = ShowPumpCurveDialog(TCurveDialogMode::Save, c->IsPumpControlled, user).trimmed();
    if (name.isEmpty())
        return;
    int nameId = OverwrittenCurveNumber();
    try {
        if (nameId == 0) {
            QSqlQuery q = calc::ExecSql(
                user,
                QStringLiteral("INSERT INTO KennlinienNamen (KennName, Fest, HerstellerID, HerstellerName, EnergieLabel, "
                               "Nennweite, MaxVolumenstrom, MinFoerdehoehe, MaxFoerdehoehe, ImageName) VALUES (:Name, "
                               ":Fest, :HerstellerID, :HerstellerName, :EnergieLabel, :Nennweite, :MaxVolumenstrom, "
                               ":MinFoerdehoehe, :MaxFoerdehoehe, :ImageName)"),
                {{"Name", name},
                 {"Fest", calc::SqlBool(c->IsPumpControlled)},
                 {"HerstellerID", c->HerstellerID},
                 {"HerstellerName", c->HerstellerName},
                 {"EnergieLabel", c->EnergieLabel},
                 {"Nennweite", c->Nennweite},
                 {"MaxVolumenstrom", c->MaxVolumenstrom},
                 {"MinFoerdehoehe", c->MinFoerdehoehe},
                 {"MaxFoerdehoehe", c->MaxFoerdehoehe},
                 {"ImageName", c->ImageName}});
            q.finish();
            QSqlQuery id = calc::ExecSql(user,
                                         QStringLiteral("SELECT Max(NameID) FROM KennlinienNamen WHERE KennName = :Name AND "
                                                        "(Fest <> 0) = :Fest"),
                                         {{"Name", name}, {"Fest", c->IsPumpControlled ? 1 : 0}});
            nameId = id.next() ? id.value(0).toInt() : 0;
        }
    } catch (const environment::EDatabaseError& e) {
        LogError(QStringLiteral("Fehler beim Speichern in der Tabelle KennlinienName: ") + calc::SqlFailureText(e));
        return;
    }
    try {
        QSqlQuery points = calc::ExecSql(c->Project->Database(),
                                         QStringLiteral("SELECT Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, Stufe6, "
                                                        "Stufe7, Stufe8 FROM Kennlinien WHERE CircuitUUID = :UUID AND "
                                                        "(Fest <> 0) = :Fest ORDER BY rowid"),
                                         {{"UUID", calc::SqlGuid(c->GetGuid())}, {"Fest", c->IsPumpControlled ? 1 : 0}});
        int number = 0;
        while (points.next()) {
            ++number;
            calc::ExecSql(user,
                          QStringLiteral("INSERT INTO Kennlinien (NameID, KennId, Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4, "
                                         "Stufe5, Stufe6, Stufe7, Stufe8) VALUES (:NameID, :KennId, :Flow, :S1, :S2, :S3, "
                                         ":S4, :S5, :S6, :S7, :S8)"),
                          {{"NameID", nameId},
                           {"KennId", number},
                           {"Flow", points.value(0)},
                           {"S1", points.value(1)},
                           {"S2", points.value(2)},
                           {"S3", points.value(3)},
                           {"S4", points.value(4)},
                           {"S5", points.value(5)},
                           {"S6", points.value(6)},
                           {"S7", points.value(7)},
                           {"S8", points.value(8)}});
        }
    } catch (const environment::EDatabaseError& e) {
        LogError(QStringLiteral("Fehler beim Speichern in der Tabelle Kennlinien: ") + calc::SqlFailureText(e));
        return;
    }
    StoreCurveName(name);
    ReloadUserPumps();
}

bool TfrHeizKreis::LoadNamedCurve(const QString& name)
{
    TModelVirCircuit* c = FCircuit;
    const QVariant fest = c->IsPumpControlled ? 1 : 0;
    // The curves of the base data first, then the user's own.
    const std::pair<QSqlDatabase, QString> sources[] = {
        {calc::BaseDataDatabase(), QStringLiteral("KennlinienFest")},
        {calc::UserDataDatabase(), QStringLiteral("Kennlinien")},
    };
    for (const auto& [db, points] : sources) {
        int nameId = 0;
        try {
            // The table names are the two constants above.
            QSqlQuery q = calc::ExecSql(db,
                                        QStringLiteral("SELECT NameID FROM %1 WHERE KennName = :Name AND (Fest <> 0) = :Fest")
                                            .arg(points + QStringLiteral("Namen")),
                                        {{"Name", name}, {"Fest", fest}});
            if (q.next())
                nameId = q.value(0).toInt();
        } catch (const environment::EDatabaseError&) {
            continue; // a database without named curves has none of this name
        }
        if (nameId == 0)
            continue;
        try {
            QSqlQuery source = calc::ExecSql(db,
                                             QStringLiteral("SELECT Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, "
                                                            "Stufe6, Stufe7, Stufe8 FROM %1 WHERE NameID = :Id ORDER BY KennId")
                                                 .arg(points),
                                             {{"Id", nameId}});
            std::vector<std::array<QVariant, 9>> rows;
            while (source.next()) {
                std::array<QVariant, 9> row;
                for (int i = 0; i < 9; ++i)
                    row[size_t(i)] = source.value(i);
                rows.push_back(row);
            }
            if (!WriteRows(QStringLiteral("Fehler beim Löschen in der Tabelle Kennlinien: "),
                           QStringLiteral("DELETE FROM Kennlinien WHERE CircuitUUID = :UUID"),
                           {{"UUID", calc::SqlGuid(c->GetGuid())}}))
                return false;
            for (const auto& row : rows)
                calc::ExecSql(c->Project->Database(),
                              QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2, "
                                             "Stufe3, Stufe4, Stufe5, Stufe6, Stufe7, Stufe8) VALUES (:UUID, :Fest, :Flow, "
                                             ":S1, :S2, :S3, :S4, :S5, :S6, :S7, :S8)"),
                              {{"UUID", calc::SqlGuid(c->GetGuid())},
                               {"Fest", calc::SqlBool(c->IsPumpControlled)},
                               {"Flow", row[0]},
                               {"S1", row[1]},
                               {"S2", row[2]},
                               {"S3", row[3]},
                               {"S4", row[4]},
                               {"S5", row[5]},
                               {"S6", row[6]},
                               {"S7", row[7]},
                               {"S8", row[8]}});
        } catch (const environment::EDatabaseError& e) {
            LogError(QStringLiteral("Fehler beim Speichern in der Tabelle Kennlinie. ") + calc::SqlFailureText(e));
            LoadCurve();
            return false;
        }
        LoadCurve();
        return true;
    }
    environment::Log().Write(2, environment::lkError, QStringLiteral("Ausgewählter Pumpenname wurde nicht gefunden."));
    return false;
}

void TfrHeizKreis::btnLadClick()
{
    if (!FCircuit)
        return;
    const QString name = ShowPumpCurveDialog(TCurveDialogMode::Load, FCircuit->IsPumpControlled, calc::UserDataDatabase());
    if (!name.isEmpty() && LoadNamedCurve(name))
        StoreCurveName(name);
    if (FCircuit->Building)
        FCircuit->Building->SetRecalcNeeded(1);
}

void TfrHeizKreis::btnKennDelClick()
{
    if (!FCircuit)
        return;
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

void TfrHeizKreis::btnSortClick()
{
    TModelVirCircuit* c = FCircuit;
    if (!c || c->IsPumpControlled)
        return;
    const int stages = std::clamp(c->CountSteps, 1, 8);
    QSqlDatabase db = c->Project->Database();
    const QVariant guid = calc::SqlGuid(c->GetGuid());
    auto fail = [&db](const QString& text) {
        db.rollback();
        LogError(text);
        LogError(QStringLiteral("Spalten konnten nicht richtig sortiert werden."));
    };
    if (!db.transaction()) {
        LogError(QStringLiteral("Spalten konnten nicht richtig sortiert werden."));
        return;
    }
    std::vector<std::pair<double, int>> maxima; // (largest head, stage)
    try {
        QSqlQuery q = calc::ExecSql(db,
                                    QStringLiteral("SELECT Max(Stufe1), Max(Stufe2), Max(Stufe3), Max(Stufe4), Max(Stufe5), "
                                                   "Max(Stufe6), Max(Stufe7), Max(Stufe8) FROM Kennlinien WHERE "
                                                   "CircuitUUID = :UUID AND Fest = 0"),
                                    {{"UUID", guid}});
        if (!q.next())
            throw environment::EDatabaseError(QStringLiteral("keine Punkte"));
        for (int stage = 1; stage <= stages; ++stage) {
            // A stage without any stored head cannot be placed.
            if (q.value(stage - 1).isNull())
                throw environment::EDatabaseError(QStringLiteral("Stufe%1 ohne Wert").arg(stage));
            maxima.emplace_back(q.value(stage - 1).toDouble(), stage);
        }
    } catch (const environment::EDatabaseError& e) {
        fail(QStringLiteral("Fehler beim Öffnen in der Tabelle Kennlinie: ") + calc::SqlFailureText(e));
        return;
    }
    // Largest head first; equal ones keep their order.
    std::stable_sort(maxima.begin(), maxima.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList assignments;
    for (int p = 1; p <= stages; ++p)
        if (maxima[size_t(p - 1)].second != p)
            assignments << QStringLiteral("Stufe%1 = Stufe%2").arg(p).arg(maxima[size_t(p - 1)].second);
    if (!assignments.isEmpty()) {
        try {
            // One statement moves every column at once: its right sides read the row as it was.
            calc::ExecSql(db,
                          QStringLiteral("UPDATE Kennlinien SET %1 WHERE CircuitUUID = :UUID AND Fest = 0")
                              .arg(assignments.join(QStringLiteral(", "))),
                          {{"UUID", guid}});
        } catch (const environment::EDatabaseError& e) {
            fail(QStringLiteral("Fehler beim Editieren in der Tabelle Kennlinien: ") + calc::SqlFailureText(e));
            return;
        }
    }
    if (!db.commit()) {
        fail(QStringLiteral("Fehler beim Editieren in der Tabelle Kennlinien"));
        return;
    }
    if (c->Building)
        c->Building->SetRecalcNeeded(1);
    const int row = dbGrKenn->currentRow();
    LoadCurve();
    if (row >= 0 && row < dbGrKenn->rowCount())
        dbGrKenn->setCurrentCell(row, 0);
}

} // namespace views_circuit

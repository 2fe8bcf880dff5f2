#include "vHeizkreis.h"
#include "ChoiceCell.h"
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
#include "CircuitPreparation.h"
#include "SpecialFittings.h"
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

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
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

// Item data of a fitting row: the row's id on the kind cell, the kind's number on both cells.
constexpr int RowIdRole = Qt::UserRole;
constexpr int KindNumberRole = Qt::UserRole + 1;

// The kind column offers the kinds of the grid's group of the base data; a name of the user's own
// may be typed only into a row of the user's own kind.
class TFittingKindDelegate : public controls::TListCellDelegate {
public:
    TFittingKindDelegate(bool heatMeter, QObject* parent) : controls::TListCellDelegate(parent), FHeatMeter(heatMeter) {}

protected:
    void ShowValue(QComboBox* combo, const QModelIndex& index) const override
    {
        if (combo->isEditable())
            combo->setCurrentText(index.data().toString());
        else
            combo->setCurrentIndex(combo->findText(index.data().toString()));
    }
    // A row of a catalogued kind whose name is in no list keeps it unless a kind is chosen.
    void FillList(QComboBox* combo, const QModelIndex& index) const override
    {
        combo->setObjectName(QStringLiteral("cbFittingKind"));
        combo->setEditable(index.data(KindNumberRole).toInt() == calc::UserFittingKind);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(calc::FittingKindNames(FHeatMeter));
        combo->setCurrentText(index.data().toString());
    }

private:
    bool FHeatMeter;
};

// A label or picture that acts on a left click (the pictures and labels beside radio buttons).
class TClickLabel : public QLabel {
public:
    explicit TClickLabel(std::function<void()> onClick) : FOnClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && isEnabled() && FOnClick)
            FOnClick();
        QLabel::mousePressEvent(event);
    }

private:
    std::function<void()> FOnClick;
};

} // namespace

// --- special fittings ------------------------------------------------------------------------------------------

void TfrHeizKreis::BuildFittingsPage()
{
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(12, 8, 12, 8);
    auto* meters = new QGroupBox(QLatin1Char(' ') + environment::TextOrFallback(5045, "Wärmemengenzähler") +
                                 QLatin1Char(' '));
    meters->setObjectName(QStringLiteral("gbWMZ"));
    auto* metersLayout = new QGridLayout(meters);
    metersLayout->setHorizontalSpacing(10);
    metersLayout->setVerticalSpacing(4);
    rbEinmal = new QRadioButton;
    rbEinmal->setObjectName(QStringLiteral("rbEinmal"));
    rbEinzel = new QRadioButton;
    rbEinzel->setObjectName(QStringLiteral("rbEinzel"));
    auto* mode = new QButtonGroup(this);
    mode->addButton(rbEinmal);
    mode->addButton(rbEinzel);
    // The pictures and the labels beside the radio buttons choose like the buttons themselves.
    imgSEBeinmalig = new TClickLabel([this] { rbEinmal->click(); });
    imgSEBeinmalig->setObjectName(QStringLiteral("imgSEBeinmalig"));
    imgSEBeinzeln = new TClickLabel([this] { rbEinzel->click(); });
    imgSEBeinzeln->setObjectName(QStringLiteral("imgSEBeinzeln"));
    lblEinmal = new TClickLabel([this] { rbEinmal->click(); });
    lblEinmal->setObjectName(QStringLiteral("lblEinmal"));
    lblEinmal->setText(environment::TextOrFallback(5778, "Druckverlust einmal für alle Wärmemengenzähler"));
    lblEinzel = new TClickLabel([this] { rbEinzel->click(); });
    lblEinzel->setObjectName(QStringLiteral("lblEinzel"));
    lblEinzel->setText(environment::TextOrFallback(5779, "Wärmemengenzähler einzeln angeben"));
    for (QLabel* label : {lblEinmal, lblEinzel})
        label->setWordWrap(true);

    auto* lossLabel = new QLabel(environment::TextOrFallback(4070, "Druckverlust"));
    lossLabel->setObjectName(QStringLiteral("lblZusDrVerl"));
    nedZusDrVerl = new controls::TNumEdit;
    nedZusDrVerl->setObjectName(QStringLiteral("nedZusDrVerl"));
    nedZusDrVerl->SetDecimals(0);
    nedZusDrVerl->SetIntegers(5);
    nedZusDrVerl->SetAllowNegative(false);
    nedZusDrVerl->setFixedWidth(80);
    auto* lossUnit = new QLabel(QStringLiteral("mbar"));
    lossUnit->setObjectName(QStringLiteral("lblZusDrVerlEinheit"));
    lblVolum = new QLabel(environment::TextOrFallback(6214, "bei Volumestrom"));
    lblVolum->setObjectName(QStringLiteral("lblVolum"));
    nedVolum = new controls::TNumEdit;
    nedVolum->setObjectName(QStringLiteral("nedVolum"));
    nedVolum->SetDecimals(0);
    nedVolum->SetIntegers(6);
    nedVolum->SetAllowNegative(false);
    nedVolum->setFixedWidth(80);
    nedVolum->setEnabled(false);
    nedVolum->setReadOnly(true);
    auto* flowUnit = new QLabel(QStringLiteral("l/h"));
    flowUnit->setObjectName(QStringLiteral("lblVolumEinheit"));
    lblVolumHinweis = new QLabel(environment::TextOrFallback(6283, "Der Volumenstrom ist noch nicht berechnet."));
    lblVolumHinweis->setObjectName(QStringLiteral("lblVolumHinweis"));
    lblVolumHinweis->setWordWrap(true);
    lblVolumHinweis->setStyleSheet(QStringLiteral("color: #b00000;"));

    dbGridSondereinbauten = Grid("dbGridSondereinbauten");
    xbtnNewSEB = Button("xbtnNewSEB", environment::TextOrFallback(6029, "Neu"));
    xbtnDelSEB = Button("xbtnDelSEB", environment::TextOrFallback(6030, "Löschen"));

    // Left: the pressure loss once, with the flow it belongs to; right: the meters one by one.
    auto* once = new QGridLayout;
    once->setVerticalSpacing(4);
    once->setHorizontalSpacing(6);
    once->addWidget(imgSEBeinmalig, 0, 0, 1, 4, Qt::AlignLeft);
    auto* onceChoice = new QHBoxLayout;
    onceChoice->addWidget(rbEinmal, 0, Qt::AlignTop);
    onceChoice->addWidget(lblEinmal, 1);
    once->addLayout(onceChoice, 1, 0, 1, 4);
    once->addWidget(lossLabel, 2, 0);
    once->addWidget(nedZusDrVerl, 2, 1);
    once->addWidget(lossUnit, 2, 2);
    once->addWidget(lblVolum, 3, 0);
    once->addWidget(nedVolum, 3, 1);
    once->addWidget(flowUnit, 3, 2);
    once->addWidget(lblVolumHinweis, 4, 0, 1, 4);
    once->setColumnStretch(3, 1);
    once->setRowStretch(5, 1);
    auto* single = new QGridLayout;
    single->setVerticalSpacing(4);
    single->addWidget(imgSEBeinzeln, 0, 0, 1, 2, Qt::AlignLeft);
    auto* singleChoice = new QHBoxLayout;
    singleChoice->addWidget(rbEinzel, 0, Qt::AlignTop);
    singleChoice->addWidget(lblEinzel, 1);
    single->addLayout(singleChoice, 1, 0, 1, 2);
    single->addWidget(dbGridSondereinbauten, 2, 0, 1, 2);
    auto* meterButtons = new QHBoxLayout;
    meterButtons->addWidget(xbtnNewSEB);
    meterButtons->addWidget(xbtnDelSEB);
    meterButtons->addStretch(1);
    single->addLayout(meterButtons, 3, 0, 1, 2);
    single->setRowStretch(2, 1);
    metersLayout->addLayout(once, 0, 0);
    metersLayout->addLayout(single, 0, 1);
    metersLayout->setColumnStretch(0, 2);
    metersLayout->setColumnStretch(1, 3);
    layout->addWidget(meters, 3);

    auto* others = new QGroupBox(QLatin1Char(' ') +
                                 environment::TextOrFallback(6272, "Sondereinbauten ohne Wärmemengenzähler") +
                                 QLatin1Char(' '));
    others->setObjectName(QStringLiteral("gbOhneWMZ"));
    auto* othersLayout = new QGridLayout(others);
    othersLayout->setHorizontalSpacing(10);
    imgOhneWMZ = new QLabel;
    imgOhneWMZ->setObjectName(QStringLiteral("imgOhneWMZ"));
    lblSondereinb = new QLabel(environment::TextOrFallback(6023, "Weitere Einbauten im Heizkreis"));
    lblSondereinb->setObjectName(QStringLiteral("lblSondereinb"));
    lblSondereinb->setWordWrap(true);
    dbGrOhneWMZ = Grid("dbGrOhneWMZ");
    btnOhneWMZNeu = Button("btnOhneWMZNeu", environment::TextOrFallback(6029, "Neu"));
    btnOhneWMZDel = Button("btnOhneWMZDel", environment::TextOrFallback(6030, "Löschen"));
    auto* otherPicture = new QVBoxLayout;
    otherPicture->addWidget(imgOhneWMZ, 0, Qt::AlignLeft);
    otherPicture->addWidget(lblSondereinb);
    otherPicture->addStretch(1);
    othersLayout->addLayout(otherPicture, 0, 0);
    auto* otherGrid = new QVBoxLayout;
    otherGrid->addWidget(dbGrOhneWMZ, 1);
    auto* otherButtons = new QHBoxLayout;
    otherButtons->addWidget(btnOhneWMZNeu);
    otherButtons->addWidget(btnOhneWMZDel);
    otherButtons->addStretch(1);
    otherGrid->addLayout(otherButtons);
    othersLayout->addLayout(otherGrid, 0, 1);
    othersLayout->setColumnStretch(0, 2);
    othersLayout->setColumnStretch(1, 3);
    layout->addWidget(others, 2);

    // The heat-meter and fitting pictures exist in German and English.
    const QString language = environment::CurrentLanguage();
    const QString suffix = language == QLatin1String("ENG") ? QStringLiteral("_EN") : QString();
    if (language == QLatin1String("GER") || language == QLatin1String("ENG")) {
        imgSEBeinmalig->setPixmap(ImagesPicture(QStringLiteral("Heizkreis/Sonderbauten1_Heizkreis%1.png").arg(suffix)));
        imgSEBeinzeln->setPixmap(ImagesPicture(QStringLiteral("Heizkreis/Sonderbauten2_2%1.png").arg(suffix)));
        imgOhneWMZ->setPixmap(ImagesPicture(QStringLiteral("Heizkreis/Sonderbauten2_3%1.png").arg(suffix)));
        // A picture keeps its size; the grids take what room is left.
        for (QLabel* picture : {imgSEBeinmalig, imgSEBeinzeln, imgOhneWMZ})
            if (!picture->pixmap().isNull())
                picture->setFixedSize(picture->pixmap().size());
    }

    for (QTableWidget* grid : {dbGridSondereinbauten, dbGrOhneWMZ}) {
        grid->setColumnCount(2);
        // "K" with the index "vs" set low, then the word "Wert".
        grid->setHorizontalHeaderLabels({environment::TextOrFallback(107, "Typ"),
                                         QStringLiteral("K\u1D65\u209B-") + environment::TextOrFallback(1025, "Wert")});
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        grid->setColumnWidth(1, 65);
        grid->setItemDelegateForColumn(0, new TFittingKindDelegate(grid == dbGridSondereinbauten, grid));
        // The kv value refuses at the key what would leave no number or a negative one.
        environment::AcceptOnlyDecimalNumbersInCells(grid, [](const QModelIndex& index) {
            return index.column() == 1 ? environment::TCellNumber::NotNegative : environment::TCellNumber::None;
        });
        grid->setMinimumHeight(84);
        connect(grid, &QTableWidget::cellChanged, this,
                [this, grid](int row, int column) { FittingCellChanged(grid, row, column); });
    }
    SetGridGreyed(dbGridSondereinbauten, false);
    SetGridGreyed(dbGrOhneWMZ, false);
    connect(xbtnNewSEB, &QPushButton::clicked, this, [this] {
        // In "once" mode the buttons have no handler.
        if (!FCircuit || !FCircuit->IsSEBEinmalig)
            AddFitting(true);
    });
    connect(btnOhneWMZNeu, &QPushButton::clicked, this, [this] { AddFitting(false); });
    connect(xbtnDelSEB, &QPushButton::clicked, this, [this] {
        if (!FCircuit || !FCircuit->IsSEBEinmalig)
            DeleteFitting(dbGridSondereinbauten);
    });
    connect(btnOhneWMZDel, &QPushButton::clicked, this, [this] { DeleteFitting(dbGrOhneWMZ); });
    connect(rbEinmal, &QRadioButton::toggled, this, [this](bool on) {
        if (!FReactToEdits || !FCircuit)
            return;
        FCircuit->IsSEBEinmalig = on;
        SaveCircuit();
        ShowHeatMeterMode();
    });
    connect(nedZusDrVerl, &controls::TNumEdit::Changed, this, [this] {
        if (!FReactToEdits || !FCircuit)
            return;
        FCircuit->ZusDrVerl = nedZusDrVerl->Value();
        FCircuit->HeatMeterVolumeFlow = std::round(FCircuit->Volumenstrom * 1000.0) / 1000.0;
        // A corrected loss without a calculated flow leaves the flow field empty beside the hint.
        if (FCircuit->Volumenstrom > 0.0 && !FCircuit->ResultFailed()) {
            const TEditsIgnored quiet(FReactToEdits);
            nedVolum->SetValue(std::round(FCircuit->Volumenstrom * 1000.0));
        }
        SaveCircuit();
    });
}

void TfrHeizKreis::SetGridGreyed(QTableWidget* grid, bool greyed)
{
    // Greyed: rows, their text and the titles in the read-only colour; otherwise white rows with the
    // default text and the grids' title colour.
    const QColor grey = environment::ColorFromTColor(environment::ReadOnlyEditColor);
    QPalette palette = grid->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, greyed ? grey : QColor(Qt::white));
        palette.setColor(group, QPalette::AlternateBase, greyed ? grey : QColor(Qt::white));
        palette.setColor(group, QPalette::Text, greyed ? grey : QApplication::palette().color(QPalette::Active, QPalette::Text));
    }
    grid->setPalette(palette);
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; border: 0px; border-right: 1px solid #b4b4b4; "
                       "border-bottom: 1px solid #b4b4b4; padding: 2px 4px; }")
            .arg(greyed ? grey.name() : QStringLiteral("#dbdbdb")));
}

void TfrHeizKreis::ShowHeatMeterMode()
{
    if (!FCircuit)
        return;
    const TEditsIgnored quiet(FReactToEdits);
    const bool once = FCircuit->IsSEBEinmalig;
    rbEinmal->setChecked(once);
    rbEinzel->setChecked(!once);
    nedZusDrVerl->SetValue(FCircuit->ZusDrVerl);
    // A failed run's flow is its attempt's: like a flow never calculated, it is no flow the pressure
    // loss could refer to, and the field stays empty beside the hint.
    const bool calculated = FCircuit->Volumenstrom > 0.0 && !FCircuit->ResultFailed();
    // An edit since the run leaves its flow standing beside a word that it is of before.
    const bool outOfDate = calculated && FCircuit->EditedSinceCalculation();
    // Without a calculated flow there is nothing a new pressure loss could refer to; a stored one
    // stays open to correction all the same: a loss the pump cannot overcome fails the very run
    // that would give the flow, and a locked field would keep it failing for good.
    FLossCorrectable = FLossCorrectable || FCircuit->ZusDrVerl > 0.0;
    const bool lossLocked = !calculated && !FLossCorrectable;
    lblVolumHinweis->setText(outOfDate   ? environment::TextOrFallback(6284, "Der Volumenstrom ist nicht mehr aktuell.")
                             : lossLocked ? environment::TextOrFallback(6283, "Der Volumenstrom ist noch nicht berechnet.")
                                          : environment::TextOrFallback(6285, "Der Volumenstrom ist noch nicht berechnet."));
    if (calculated)
        nedVolum->SetValue(std::round(FCircuit->Volumenstrom * 1000.0));
    else
        nedVolum->setText(QString());
    dbGridSondereinbauten->setEnabled(!once);
    xbtnNewSEB->setEnabled(!once);
    xbtnDelSEB->setEnabled(!once);
    SetGridGreyed(dbGridSondereinbauten, once);
    const QColor grey = environment::ColorFromTColor(environment::ReadOnlyEditColor);
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::Text);
    // Once: the pressure loss is typed and the flow it belongs to is legible; one by one both
    // fade into the read-only colour.
    environment::SetNumEditReadOnly(nedZusDrVerl, !once);
    QPalette loss = nedZusDrVerl->palette();
    QPalette flow = nedVolum->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        loss.setColor(group, QPalette::Text, once ? text : grey);
        flow.setColor(group, QPalette::Text, once ? text : grey);
        flow.setColor(group, QPalette::Base, grey);
    }
    nedZusDrVerl->setPalette(loss);
    nedVolum->setPalette(flow);
    nedVolum->setEnabled(false);
    if (lossLocked)
        environment::SetNumEditReadOnly(nedZusDrVerl, true);
    lblVolumHinweis->setVisible(!calculated || outOfDate);
}

void TfrHeizKreis::LoadFittings()
{
    if (!FCircuit)
        return;
    for (QTableWidget* grid : {dbGridSondereinbauten, dbGrOhneWMZ})
        grid->setRowCount(0);
    ShowFittings();
}

// Writes the stored rows into the cells the grids have. An edit shows its outcome this way: the grid
// that asked its editor for the value closes that editor afterwards, which it cannot do once its
// rows were taken down and made again.
void TfrHeizKreis::ShowFittings()
{
    if (!FCircuit)
        return;
    const TEditsIgnored quiet(FReactToEdits);
    const Qt::ItemFlags editable = QTableWidgetItem().flags();
    for (QTableWidget* grid : {dbGridSondereinbauten, dbGrOhneWMZ}) {
        const std::vector<calc::TSpecialFittingRow> fittings = calc::LoadSpecialFittings(*FCircuit, grid == dbGridSondereinbauten);
        grid->setRowCount(int(fittings.size()));
        for (int row = 0; row < grid->rowCount(); ++row) {
            const calc::TSpecialFittingRow& fitting = fittings[size_t(row)];
            if (!grid->item(row, 0))
                grid->setItem(row, 0, new QTableWidgetItem);
            if (!grid->item(row, 1))
                grid->setItem(row, 1, new QTableWidgetItem);
            QTableWidgetItem* kind = grid->item(row, 0);
            kind->setText(fitting.Kind);
            kind->setData(RowIdRole, fitting.Id);
            kind->setData(KindNumberRole, fitting.Number);
            QTableWidgetItem* kv = grid->item(row, 1);
            kv->setText(CellNumberText(fitting.KvWert, 2));
            kv->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            kv->setData(KindNumberRole, fitting.Number);
            // Only a kind of the user's own takes a typed kv value.
            const bool typedKv = fitting.Number == calc::UserFittingKind ||
                                 fitting.Kind == environment::TextOrFallback(calc::UserFittingKindText, "Benutzerdefiniert");
            kv->setFlags(typedKv ? editable : editable & ~Qt::ItemIsEditable);
        }
    }
}

void TfrHeizKreis::FittingCellChanged(QTableWidget* grid, int row, int column)
{
    if (!FReactToEdits || !FCircuit)
        return;
    QTableWidgetItem* kindItem = grid->item(row, 0);
    QTableWidgetItem* kvItem = grid->item(row, 1);
    if (!kindItem || !kvItem)
        return;
    // A kv value that is no number, or a negative one, is refused and told; the row shows its
    // stored values again.
    const std::optional<double> kv = TypedCellAmount(kvItem->text());
    if (!kv) {
        ShowFittings();
        return;
    }
    // A typed kv value, and a kind of the user's own renamed, keep the kv value; a kind chosen
    // from the list takes its own.
    const bool kvTyped = column == 1 || kindItem->data(KindNumberRole).toInt() == calc::UserFittingKind;
    calc::StoreSpecialFitting(*FCircuit, kindItem->data(RowIdRole).toLongLong(), kindItem->text(), *kv, kvTyped);
    ShowFittings();
}

void TfrHeizKreis::AddFitting(bool heatMeter)
{
    if (!FCircuit)
        return;
    environment::Log().Write(4, environment::lkInfo, QStringLiteral("frHeizKreis ---> Insert \"Neuen Sondereinbau\""));
    calc::AddSpecialFitting(*FCircuit, heatMeter);
    environment::Log().Write(4, environment::lkInfo, QStringLiteral("frHeizKreis ---> Refresh DataSet"));
    LoadFittings();
    QTableWidget* grid = heatMeter ? dbGridSondereinbauten : dbGrOhneWMZ;
    if (grid->rowCount() > 0) {
        grid->setFocus();
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        grid->editItem(grid->item(grid->rowCount() - 1, 0));
    }
}

void TfrHeizKreis::DeleteFitting(QTableWidget* grid)
{
    if (!FCircuit)
        return;
    const int row = grid->currentRow();
    if (row < 0 || !grid->item(row, 0))
        return;
    if (calc::DeleteSpecialFitting(*FCircuit, grid->item(row, 0)->data(RowIdRole).toLongLong()))
        LoadFittings();
}

} // namespace views_circuit

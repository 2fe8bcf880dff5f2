/*
 * Lets the user pick one heat pump from the catalogue cache in a modal dialog and hands back a
 * pointer to the chosen entry. ShowSelectHeatPump creates the dialog on first use and runs it;
 * Fill turns the cache into table rows under the type filter and keeps FSelection in step with the
 * current row. The first cell of each row carries the pointer to its entry, so the choice does not
 * depend on row numbers. The dialog is kept between calls until ReleaseSelectHeatPump drops it.
 */
#include "formSelectHeatPump.h"

#include "RenovationRules.h"

#include "CatalogCache.h"
#include "modApplicationBase.h"
#include "modCatalogFamilies.h"

#include <QLocale>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace renovation {

namespace {

// The item data slot for the entry's pointer, apart from the roles Qt uses itself. Only column 0
// fills it.
constexpr int ModelRole = Qt::UserRole + 1;

// Gives null for a null pointer and for a catalogue entry of another kind, so callers need just
// one test.
const catalog::TModelCatalogHeatPumpDimension* AsHeatPump(const core::TModelCore* size)
{
    return dynamic_cast<const catalog::TModelCatalogHeatPumpDimension*>(size);
}

// Holds the one dialog shared by showing and releasing. A static is destroyed only after main has
// ended, too late for a widget, which must go before the QApplication; hence the explicit release.
std::unique_ptr<TformSelectHeatPump>& Instance()
{
    static std::unique_ptr<TformSelectHeatPump> form;
    return form;
}

} // namespace

// Gives -1 when there is no heat pump or no basis to read the type from. That matches none of the
// filter codes 1 to 3, so such an entry shows only under "<alle>".
int HeatPumpTypeCode(const core::TModelCore* size)
{
    const catalog::TModelCatalogHeatPumpDimension* hp = AsHeatPump(size);
    if (!hp || !hp->GetHeatPumpBasis())
        return -1;
    return static_cast<int>(hp->GetHeatPumpBasis()->GetHeatPumpBasis()->GetType());
}

// A null cache is allowed and leaves the list empty. The order at the end matters: the first Fill
// supplies the texts that the column widths are measured from, and FReady comes last, so the
// filter boxes cannot trigger a refill before then.
TformSelectHeatPump::TformSelectHeatPump(core::ICatalogCache* cache, QWidget* parent) : QDialog(parent), FCache(cache)
{
    setObjectName(QStringLiteral("formSelectHeatPump"));
    setWindowTitle(QStringLiteral("Auswahl Wärmepumpe"));
    setMinimumSize(400, 400);
    resize(600, 420);

    auto* layout = new QVBoxLayout(this);
    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QHBoxLayout(panel1);
    top->setContentsMargins(0, 0, 0, 0);
    auto* makerLabel = new QLabel(QStringLiteral("Hersteller"), panel1);
    makerLabel->setObjectName(QStringLiteral("cxLabel1"));
    cxComboBox_Hersteller = new QComboBox(panel1);
    cxComboBox_Hersteller->setObjectName(QStringLiteral("cxComboBox_Hersteller"));
    auto* typeLabel = new QLabel(QStringLiteral("Bauart"), panel1);
    typeLabel->setObjectName(QStringLiteral("cxLabel3"));
    cxComboBox_Bauart = new QComboBox(panel1);
    cxComboBox_Bauart->setObjectName(QStringLiteral("cxComboBox_Bauart"));
    cxComboBox_Bauart->setMinimumWidth(160);
    top->addWidget(makerLabel);
    top->addWidget(cxComboBox_Hersteller);
    top->addWidget(typeLabel);
    top->addWidget(cxComboBox_Bauart);
    top->addStretch(1);
    // The maker takes no part in the filter; the box is kept hidden.
    makerLabel->hide();
    cxComboBox_Hersteller->hide();
    layout->addWidget(panel1);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(5);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Bauart"), QStringLiteral("Bezeichnung"),
                                            QStringLiteral("max. Vorlauftemp [°C]"), QStringLiteral("max. Leistung [kW]"),
                                            QStringLiteral("el. Zuheizung [kW]")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setStyleSheet(QStringLiteral("QTableWidget { background: #FFFBF0; selection-background-color: #C8D0D4; "
                                              "selection-color: black; } QHeaderView::section { background: #C8E7DA; }"));
    layout->addWidget(StringGrid1, 1);

    auto* panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* bottom = new QHBoxLayout(panel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    cxButton_CANCEL = new QPushButton(QStringLiteral("Abbrechen"), panel2);
    cxButton_CANCEL->setObjectName(QStringLiteral("cxButton_CANCEL"));
    cxButton_OK = new QPushButton(QStringLiteral("Auswählen"), panel2);
    cxButton_OK->setObjectName(QStringLiteral("cxButton_OK"));
    bottom->addWidget(cxButton_CANCEL);
    bottom->addWidget(cxButton_OK);
    // Enter takes the highlighted heat pump; without this the first button, "Abbrechen", would
    // answer it.
    cxButton_OK->setDefault(true);
    layout->addWidget(panel2);

    cxComboBox_Bauart->addItem(QStringLiteral("<alle>"), 0);
    // Added in code order behind "<alle>", so each entry's index equals its type code. Fill
    // compares the index with the code directly; another order here would filter for the wrong
    // type.
    for (int code = 1; code <= 3; ++code)
        cxComboBox_Bauart->addItem(HeatPumpTypeText(code), code);
    cxComboBox_Hersteller->addItem(QStringLiteral("<alle>"));
    if (FCache)
        for (int i = 0; i < FCache->ManufacturerCount(); ++i)
            cxComboBox_Hersteller->addItem(FCache->GetManufacturer(i)->GetLongDescription());

    connect(cxComboBox_Bauart, &QComboBox::currentIndexChanged, this, [this] {
        if (FReady)
            Fill();
    });
    connect(cxComboBox_Hersteller, &QComboBox::currentIndexChanged, this, [this] {
        if (FReady)
            Fill();
    });
    // When the table is emptied the row is -1 and there is no item, so FSelection keeps its value
    // until Fill sets it at its end.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (QTableWidgetItem* item = StringGrid1->item(row, 0))
            FSelection = static_cast<core::TModelCore*>(item->data(ModelRole).value<void*>());
    });
    // After a click the focus is on "Auswählen", so the keyboard can confirm at once.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this] { cxButton_OK->setFocus(); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // Accepts only a visible current row with an entry behind it, never the hidden row of an
        // empty list.
        if (row == StringGrid1->currentRow() && FSelection && !StringGrid1->isRowHidden(row))
            accept();
    });
    connect(cxButton_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxButton_CANCEL, &QPushButton::clicked, this, &QDialog::reject);

    Fill();
    FitGridColumns(2);
    FReady = true;
}

// Rebuilds the table from the cache and selects its first row, so an earlier choice is lost when
// the filter changes. With no match FSelection becomes null and "Auswählen" is disabled.
void TformSelectHeatPump::Fill()
{
    const int filter = cxComboBox_Bauart->currentIndex();
    StringGrid1->setRowCount(0);
    int rows = 0;
    const int count = FCache ? FCache->Count() : 0;
    for (int i = 0; i < count; ++i) {
        core::TModelCore* size = FCache->GetModelDimension(i);
        const catalog::TModelCatalogHeatPumpDimension* hp = AsHeatPump(size);
        if (!hp)
            continue;
        const int code = HeatPumpTypeCode(size);
        if (filter > 0 && code != filter)
            continue;
        // The row has to exist before setItem can place cells in it.
        StringGrid1->setRowCount(rows + 1);
        // Divided by 1000 for the kW column: 6000 appears as 6.0, with the decimal sign of the
        // locale.
        const QString extra = hp->GetHasAdditionalHeating()
                                  ? QLocale().toString(hp->GetThermalCapacityAdditionalHeating() / 1000.0, 'f', 1)
                                  : QStringLiteral("nicht vorhanden");
        // In the order of the header labels set in the constructor; the alignment below also
        // relies on the numbers starting at column 2.
        const QString cells[] = {HeatPumpTypeText(code), hp->GetLongDescription(),
                                 QLocale().toString(hp->GetMaxInletTemperature(), 'f', 0),
                                 QLocale().toString(hp->GetMaxThermalCapacity() / 1000.0, 'f', 1), extra};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignVCenter | (c >= 2 ? Qt::AlignRight : Qt::AlignLeft));
            // Stored from a TModelCore pointer and cast back to exactly that type when read.
            // Storing hp instead could give another address through void*. The item holds only the
            // pointer and does not own the entry.
            if (c == 0)
                item->setData(ModelRole, QVariant::fromValue(static_cast<void*>(size)));
            StringGrid1->setItem(rows, c, item);
        }
        StringGrid1->setRowHeight(rows, 18);
        ++rows;
    }
    if (rows == 0) {
        // One invisible data row, as the grid always keeps one below its header.
        StringGrid1->setRowCount(1);
        StringGrid1->setRowHidden(0, true);
        FSelection = nullptr;
        cxButton_OK->setEnabled(false);
        return;
    }
    StringGrid1->setRowHidden(0, false);
    StringGrid1->setCurrentCell(0, 0);
    // Set directly as well, so the selection does not depend on the signal of the line before.
    FSelection = static_cast<core::TModelCore*>(StringGrid1->item(0, 0)->data(ModelRole).value<void*>());
    cxButton_OK->setEnabled(true);
}

void TformSelectHeatPump::FitGridColumns(int stretchColumn)
{
    // Every column as wide as its widest text (header in its bold face) but at least 80 pixels;
    // the stretch column takes what the dialog has left.
    QFont bold = StringGrid1->horizontalHeader()->font();
    // Measured in bold so that a header is not cut off when it is drawn that way.
    bold.setBold(true);
    const QFontMetrics header(bold);
    const QFontMetrics cells = StringGrid1->fontMetrics();
    int total = 0;
    for (int c = 0; c < StringGrid1->columnCount(); ++c) {
        int w = header.horizontalAdvance(StringGrid1->horizontalHeaderItem(c)->text());
        for (int r = 0; r < StringGrid1->rowCount(); ++r)
            if (QTableWidgetItem* item = StringGrid1->item(r, c))
                w = std::max(w, cells.horizontalAdvance(item->text()));
        // A text of 100 pixels gives a column of 121; anything up to 80 gives 101.
        w = std::max(w, 80) + 5 + 16; // the cell margins of the style
        StringGrid1->setColumnWidth(c, w);
        total += w + 1;
    }
    // From here on the header sets this column's width itself. Its fitted width still counts in
    // the total, so the dialog leaves enough room for its text.
    StringGrid1->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    // The dialog only grows. Five columns at the minimum need 5 * 102 + 40 = 550 pixels, so the
    // 600 from the constructor would stay.
    resize(std::max(width(), total + 40), height());
}

// Returns null on cancel. The catalogue is taken only when the dialog is created; later calls show
// the same dialog with its filter and rows as they were left. To list another catalogue, call
// ReleaseSelectHeatPump first.
core::TModelCore* ShowSelectHeatPump()
{
    std::unique_ptr<TformSelectHeatPump>& form = Instance();
    if (!form) {
        core::TmainBuServ* services = core::TAppData::BaseServices();
        form = std::make_unique<TformSelectHeatPump>(services ? services->GetCatalog() : nullptr);
    }
    return form->exec() == QDialog::Accepted ? form->Selection() : nullptr;
}

// Destroys the dialog, or does nothing if none exists; the next ShowSelectHeatPump builds a new
// one. It must not be called while the dialog is open, as exec() is still running on it.
void ReleaseSelectHeatPump()
{
    Instance().reset();
}

} // namespace renovation

#include "moc_formSelectHeatPump.cpp"

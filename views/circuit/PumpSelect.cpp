/*
 * Lets the user pick one pump from those the project's catalogue offers. SelectPump takes the list
 * kept with the project, made at first use, and gives it to an installed prompt or else to a modal
 * dialog. The dialog shows the list through a table model behind a sorting proxy, so the grid's
 * rows are not the list's rows and a choice is mapped back before it names a pump. Column widths
 * and sort order are read from the profile file when the dialog is built and written back when it
 * is destroyed.
 */
#include "PumpSelect.h"

#include "QNSettings.h"
#include "ViewTexts.h"

#include "modVirProject.h"

#include "modCatalogBasis.h"
#include "modCatalogFamilies.h"
#include "modTIM.h"

#include "logger.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using catalog::TModelCatalogPumpDimension;

namespace views_circuit {

namespace {

const QString ProfileSection = QStringLiteral("VIEW_PROFILE_PUMP_TABLE");

// A function-local static is made at first use, so no order of static initialisation matters. An
// empty function means that the real dialog is shown.
TPumpPrompt& PumpPrompt()
{
    static TPumpPrompt prompt;
    return prompt;
}

} // namespace

QString PumpMakerName(const TModelCatalogPumpDimension& size)
{
    const catalog::TModelCatalogPumpBasis* basis = size.GetPumpBasis();
    return basis && basis->GetManufacturer() ? basis->GetManufacturer()->GetLongDescription() : QString();
}

// The kind is told by the name of the pump's hydraulic type. Whatever is not the multi-step type
// counts as controlled, a size without a basis included.
QString PumpTypeText(const TModelCatalogPumpDimension& size)
{
    const catalog::TModelCatalogPumpBasis* basis = size.GetPumpBasis();
    return basis && basis->GetPumpHydraulic()->GetName() == QLatin1String("phtMultiStep") ? QStringLiteral("einstellbar")
                                                                                         : QStringLiteral("geregelt");
}

TPumpList LoadPumps(catalog::TModelTIM* container)
{
    return catalog::OfferedPumps(container);
}

const TPumpList& CataloguePumps(calc::TModelVirProject& project)
{
    // The flag and not an empty list says whether the list was made, so a catalogue that offers no
    // pump is not searched again at each call.
    if (!project.PumpChoiceListMade) {
        project.PumpChoiceList = LoadPumps(project.Catalogue());
        project.PumpChoiceListMade = true;
    }
    return project.PumpChoiceList;
}

void ForgetPumps(calc::TModelVirProject& project)
{
    project.PumpChoiceList.clear();
    project.PumpChoiceListMade = false;
}

// --- the grid's rows ---------------------------------------------------------------------------------------

TPumpDataSource::TPumpDataSource(TPumpList pumps, QObject* parent) : QAbstractTableModel(parent), FPumps(std::move(pumps))
{
}

// A valid parent stands for a cell, and cells have no children here; a tree-minded caller would
// otherwise find the whole table again below each cell.
int TPumpDataSource::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FPumps.size());
}

int TPumpDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colCount;
}

TModelCatalogPumpDimension* TPumpDataSource::Pump(int row) const
{
    // The range is tested as int before the conversion to size_t, so the row -1 of an invalid
    // index gives nullptr and not a huge position.
    return row >= 0 && row < int(FPumps.size()) ? FPumps[size_t(row)] : nullptr;
}

QVariant TPumpDataSource::data(const QModelIndex& index, int role) const
{
    const TModelCatalogPumpDimension* size = Pump(index.row());
    if (!size || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    switch (index.column()) {
    case colManufacturer:
        return PumpMakerName(*size);
    case colType:
        return PumpTypeText(*size);
    case colDN:
        return size->GetNominalWidth();
    case colEnergyLabel:
        return size->GetEnergyEfficiencyClass()->GetCaption();
    case colName:
        return size->GetLongDescription();
    default:
        return {};
    }
}

QVariant TPumpDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Alignment is answered before the test below, which turns away all roles but the caption.
    if (role == Qt::TextAlignmentRole && (section == colEnergyLabel || section == colName))
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    // The captions stand in the order of TColumn and are picked by its number: colManufacturer is
    // 6 and gives "Katalog", colUUID is 11 and gives "GUID". A column added to the enum needs its
    // caption at the same place, or the later ones shift and the last index runs past the array.
    static const char* const captions[] = {"Sort. Nr.", "ID",  "Nr.",       "Kurzbezeichnung", "Bezeichnung", "Vorgabe",
                                           "Katalog",   "Typ", "Nennweite", "Energielabel",    "Name",        "GUID"};
    return section >= 0 && section < colCount ? QString::fromUtf8(captions[section]) : QVariant();
}

// --- the dialog ----------------------------------------------------------------------------------------------

TfrmPumpeSelect::TfrmPumpeSelect(TPumpList pumps, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPumpeSelect"));
    setWindowTitle(QStringLiteral("Pumpenauswahl"));
    auto* layout = new QVBoxLayout(this);
    grdPump = new QTableView;
    grdPump->setObjectName(QStringLiteral("grdPump"));
    grdPump->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPump->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPump->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPump->setSortingEnabled(true);
    grdPump->verticalHeader()->setDefaultSectionSize(grdPump->fontMetrics().height() + 8);
    FSource = new TPumpDataSource(std::move(pumps), this);
    FSorted = new QSortFilterProxyModel(this);
    FSorted->setSourceModel(FSource);
    grdPump->setModel(FSorted);
    // Hidden rather than left out of the model, so that a grid column keeps its TColumn number;
    // the profile keys ("Width6" for the maker) are built from that number.
    for (int c : {TPumpDataSource::colSortNum, TPumpDataSource::colID, TPumpDataSource::colSeqNum,
                  TPumpDataSource::colShortDescription, TPumpDataSource::colDescription, TPumpDataSource::colDefault,
                  TPumpDataSource::colUUID})
        grdPump->setColumnHidden(c, true);
    QHeaderView* header = grdPump->horizontalHeader();
    header->setStretchLastSection(true);
    header->resizeSection(TPumpDataSource::colManufacturer, 110);
    header->resizeSection(TPumpDataSource::colType, 90);
    header->resizeSection(TPumpDataSource::colDN, 90);
    header->resizeSection(TPumpDataSource::colEnergyLabel, 95);
    grdPump->sortByColumn(TPumpDataSource::colManufacturer, Qt::AscendingOrder);
    layout->addWidget(grdPump, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("Ok"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnAbbr = new QPushButton(QStringLiteral("Abbrechen"));
    btnAbbr->setObjectName(QStringLiteral("btnAbbr"));
    for (QPushButton* b : {btnOk, btnAbbr}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    resize(620, 420);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAbbr, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdPump, &QTableView::doubleClicked, this, &QDialog::accept);
    // With a current row from the start, Ok without a click already gives a pump. An empty list
    // has no current row, and SelectedPump then answers nullptr.
    if (FSorted->rowCount() > 0)
        grdPump->setCurrentIndex(FSorted->index(0, TPumpDataSource::colManufacturer));
    // Comes last, as it needs the model, the hidden columns and the default widths and sorting in
    // place; it replaces only those for which the profile holds a usable value.
    Prepare();
}

TfrmPumpeSelect::~TfrmPumpeSelect()
{
    // The grid still exists here, since Qt deletes child widgets later, in the base class
    // destructor. The layout is thus stored after Ok and after a cancel alike.
    Release();
}

TModelCatalogPumpDimension* TfrmPumpeSelect::SelectedPump() const
{
    // The grid counts in sorted rows and FSource in list rows. If sorting puts the sixth pump of
    // the list on top, the grid's row 0 maps to source row 5.
    const QModelIndex current = grdPump->currentIndex();
    return current.isValid() ? FSource->Pump(FSorted->mapToSource(current).row()) : nullptr;
}

bool TfrmPumpeSelect::ProfileFileExists() const
{
    const QString file = mainwindow::QNIniFile();
    return !file.isEmpty() && QFileInfo::exists(file);
}

// The layout is kept as the width of every shown column and the sort column with its order.
void TfrmPumpeSelect::Prepare()
{
    if (!ProfileFileExists()) {
        environment::Log().Write(2, environment::lkWarning,
                                 QStringLiteral("Datei %1 zur Speicherung der Tabelleneigenschaften fehlt!")
                                     .arg(mainwindow::QNIniFile()));
        return;
    }
    QHeaderView* header = grdPump->horizontalHeader();
    for (int c = 0; c < TPumpDataSource::colCount; ++c)
        if (!grdPump->isColumnHidden(c)) {
            // The default 0 means that no width is stored. A stored width of 0 or less is passed
            // over too, so a shown column cannot shrink to nothing.
            const int width = mainwindow::QNReadInteger(ProfileSection, QStringLiteral("Width%1").arg(c), 0);
            if (width > 0)
                header->resizeSection(c, width);
        }
    // The default -1 means no stored sorting. A number out of range or of a hidden column, such as
    // 1 for colID, is ignored as well and leaves the grid sorted by maker.
    const int column = mainwindow::QNReadInteger(ProfileSection, QStringLiteral("SortColumn"), -1);
    if (column >= 0 && column < TPumpDataSource::colCount && !grdPump->isColumnHidden(column))
        grdPump->sortByColumn(column, mainwindow::QNReadInteger(ProfileSection, QStringLiteral("SortOrder"), 0) == 1
                                          ? Qt::DescendingOrder
                                          : Qt::AscendingOrder);
}

void TfrmPumpeSelect::Release()
{
    if (!ProfileFileExists())
        return;
    QHeaderView* header = grdPump->horizontalHeader();
    for (int c = 0; c < TPumpDataSource::colCount; ++c)
        if (!grdPump->isColumnHidden(c))
            mainwindow::QNWriteInteger(ProfileSection, QStringLiteral("Width%1").arg(c), header->sectionSize(c));
    mainwindow::QNWriteInteger(ProfileSection, QStringLiteral("SortColumn"), header->sortIndicatorSection());
    mainwindow::QNWriteInteger(ProfileSection, QStringLiteral("SortOrder"),
                               header->sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0);
}

TModelCatalogPumpDimension* SelectPump(calc::TModelVirProject* project)
{
    // Without a project the list is empty but still goes to the prompt or the dialog.
    const TPumpList pumps = project ? CataloguePumps(*project) : TPumpList();
    if (PumpPrompt())
        return PumpPrompt()(pumps);
    TfrmPumpeSelect dialog(pumps, QApplication::activeWindow());
    // The dialog's result decides first, because SelectedPump names the current row even after a
    // cancel.
    return dialog.exec() == QDialog::Accepted ? dialog.SelectedPump() : nullptr;
}

void SetPumpPrompt(TPumpPrompt prompt)
{
    PumpPrompt() = std::move(prompt);
}

} // namespace views_circuit

#include "moc_PumpSelect.cpp"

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

// Pumps the choice never offers (old series the curves of the base data describe better).
const char* const ExcludedNames[] = {
    "Grundfos ALPHA2 25-40 180", "Grundfos ALPHA2 25-60 180", "Grundfos ALPHA2 25-40 N 180",
    "Grundfos ALPHA2 25-60 N 180", "Grundfos MAGNA 25-40", "Grundfos MAGNA 25-60", "Grundfos MAGNA 32-40",
    "Grundfos MAGNA 32-40 N", "Grundfos MAGNA 32-60", "Grundfos MAGNA 32-60 N", "Grundfos UPE 25-25",
    "Grundfos UPE 25-45", "Grundfos UPE 32-25", "Grundfos UPE 32-45", "Grundfos UPS 25-20", "Grundfos UPS 25-40",
    "Grundfos UPS 25-25", "Grundfos UPS 25-45", "Grundfos UPS 32-40", "Grundfos UPS 32-60",
    "Wilo Stratos Para 30/1-8", "Wilo-Star-E 25/1-3", "Wilo-Star-E 30/1-3", "Wilo-Star-E 30/1-5",
    "Wilo-Top-E 25/1-7", "Wilo-Top-E 30/1-7", "Wilo Star-RS 15/4-130", "Wilo Star-RS 15/6-130",
    "Wilo Star-RS 25/4-130", "Wilo Star-RS 25/6", "Wilo Star-RS 25/6-130", "Wilo Star-RS 30/6", "Wilo-Star-RS 25/2",
    "Wilo-Star-RS 25/4", "Wilo-Star-RS 30/2", "Wilo-Star-RS 30/4", "Wilo-TOP-S 25/10 1~", "Wilo-TOP-S 25/10 3~",
    "Wilo-TOP-S 25/5 1~", "Wilo-TOP-S 25/5 3~", "Wilo-TOP-S 25/7 1~", "Wilo-TOP-S 25/7 3~", "Wilo-TOP-S 30/10 1~",
    "Wilo-TOP-S 30/10 3~", "Wilo-TOP-S 30/4 1~", "Wilo-TOP-S 30/5 1~", "Wilo-TOP-S 30/5 3~", "Wilo-TOP-S 30/7 1~",
    "Wilo-TOP-S 30/7 3~"};

const QString ProfileSection = QStringLiteral("VIEW_PROFILE_PUMP_TABLE");

TPumpPrompt& Prompt()
{
    static TPumpPrompt prompt;
    return prompt;
}

} // namespace

bool IsExcludedPump(const QString& makerName, const QString& pumpName)
{
    if (makerName == QLatin1String("Biral"))
        return true;
    return std::any_of(std::begin(ExcludedNames), std::end(ExcludedNames),
                       [&pumpName](const char* name) { return pumpName == QString::fromUtf8(name); });
}

QString PumpMakerName(const TModelCatalogPumpDimension& size)
{
    const catalog::TModelCatalogPumpBasis* basis = size.GetPumpBasis();
    return basis && basis->GetManufacturer() ? basis->GetManufacturer()->GetLongDescription() : QString();
}

QString PumpTypeText(const TModelCatalogPumpDimension& size)
{
    const catalog::TModelCatalogPumpBasis* basis = size.GetPumpBasis();
    return basis && basis->GetPumpHydraulic()->GetName() == QLatin1String("phtMultiStep") ? QStringLiteral("einstellbar")
                                                                                         : QStringLiteral("geregelt");
}

TPumpList LoadPumps(catalog::TModelTIM* container)
{
    TPumpList pumps;
    if (!container)
        return pumps;
    catalog::TModelCatalogList* catalogs = container->GetCatalogs();
    for (int c = 0; c < catalogs->Count(); ++c) {
        catalog::TModelCatalog* cat = catalogs->GetItem(c);
        if (!cat)
            continue;
        for (int b = 0; b < cat->GetBases()->Count(); ++b) {
            auto* basis = dynamic_cast<catalog::TModelCatalogPumpBasis*>(cat->GetBases()->GetItem(b));
            if (!basis)
                continue;
            for (int d = 0; d < basis->GetDimensions()->Count(); ++d) {
                auto* size = dynamic_cast<TModelCatalogPumpDimension*>(basis->GetDimensions()->GetItem(d));
                if (size && !IsExcludedPump(PumpMakerName(*size), size->GetLongDescription()))
                    pumps.push_back(size);
            }
        }
    }
    return pumps;
}

const TPumpList& CataloguePumps(calc::TModelVirProject& project)
{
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
    if (role == Qt::TextAlignmentRole && (section == colEnergyLabel || section == colName))
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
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
    if (FSorted->rowCount() > 0)
        grdPump->setCurrentIndex(FSorted->index(0, TPumpDataSource::colManufacturer));
    Prepare();
}

TfrmPumpeSelect::~TfrmPumpeSelect()
{
    Release();
}

TModelCatalogPumpDimension* TfrmPumpeSelect::SelectedPump() const
{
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
            const int width = mainwindow::QNReadInteger(ProfileSection, QStringLiteral("Width%1").arg(c), 0);
            if (width > 0)
                header->resizeSection(c, width);
        }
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
    const TPumpList pumps = project ? CataloguePumps(*project) : TPumpList();
    if (Prompt())
        return Prompt()(pumps);
    TfrmPumpeSelect dialog(pumps, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? dialog.SelectedPump() : nullptr;
}

void SetPumpPrompt(TPumpPrompt prompt)
{
    Prompt() = std::move(prompt);
}

} // namespace views_circuit

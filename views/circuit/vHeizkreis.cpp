#include "vHeizkreis.h"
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

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using calc::TModelVirCircuit;

namespace views_circuit {

namespace {

const char* const MakerNames[] = {"Unbekannt", "Wilo", "Grundfos", "Biral", "Vogel", "Speck", "Dab-Pumpen", "Halm"};
// Stage colours by the stored stage number: red, black, green, blue, purple, lime, aqua, maroon.
const QColor StageColours[] = {QColor(255, 0, 0),   QColor(0, 0, 0),   QColor(0, 128, 0),   QColor(0, 0, 255),
                               QColor(128, 0, 128), QColor(0, 255, 0), QColor(0, 255, 255), QColor(128, 0, 0)};

void RecheckState(calc::TModelVirCore* object)
{
    if (calc::ICalcTreeSync* tree = calc::CalcTreeSync())
        tree->RecheckState(object);
}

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

// The kind column offers the kinds of the base data; a kind of the user's own may still be typed.
class TFittingKindDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cbFittingKind"));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(calc::FittingKindNames());
        combo->setCurrentText(index.data().toString());
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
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

// A picture of the program's images folder; an empty picture when the file is missing.
QPixmap ImagesPicture(const QString& relative)
{
    return QPixmap(environment::Path().ImagesDir + relative);
}

TPictureFilePrompt& PicturePrompt()
{
    static TPictureFilePrompt prompt;
    return prompt;
}

QString ChoosePictureFile(mainwindow::TVireltoMainForm* form)
{
    mainwindow::TFileDialogRequest request;
    request.Folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    request.Filter = QStringLiteral("Bilder (*.JPEG,*.JPG)|*.jpeg;*.jpg");
    if (form)
        return form->ChooseFile(request);
    return QFileDialog::getOpenFileName(nullptr, QString(), request.Folder, QStringLiteral("Bilder (*.jpeg *.jpg)"));
}

QWidget* NamedPage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

QPushButton* Button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QTableWidget* Grid(const char* name)
{
    auto* grid = new QTableWidget;
    grid->setObjectName(QString::fromLatin1(name));
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

} // namespace

// --- construction ------------------------------------------------------------------------------------------

TfrHeizKreis::TfrHeizKreis(mainwindow::TVireltoMainForm* form, QWidget* parent) : QWidget(parent), FForm(form)
{
    setObjectName(QStringLiteral("frHeizKreis"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeTitlePanel(lbSubTitle, Tx(6042, "Eingaben zum Heizkreis")));

    pcHeizkreis = new QTabWidget;
    pcHeizkreis->setObjectName(QStringLiteral("pcHeizkreis"));
    TabSheet1 = NamedPage("TabSheet1");
    TabSheet4 = NamedPage("TabSheet4");
    tabKennlinie = NamedPage("tabKennlinie");
    TabSheet3 = NamedPage("TabSheet3");
    pcHeizkreis->addTab(TabSheet1, Tx(5660, "Heizkreis"));
    pcHeizkreis->addTab(TabSheet4, QStringLiteral("Pumpenauswahl"));
    pcHeizkreis->addTab(tabKennlinie, Tx(6031, "Kennlinie"));
    pcHeizkreis->addTab(TabSheet3, Tx(6028, "Sondereinbauten"));
    pcHeizkreis->setTabVisible(pcHeizkreis->indexOf(tabKennlinie), false);
    layout->addWidget(pcHeizkreis, 1);

    BuildCircuitData();
    BuildPumpPage();
    BuildCurvePage();
    BuildFittingsPage();
    connect(pcHeizkreis, &QTabWidget::currentChanged, this, [this] {
        if (pcHeizkreis->currentWidget() == tabKennlinie)
            LoadCurve();
        if (FCircuit)
            EnablePumpChoice();
    });
    pcHeizkreis->setCurrentWidget(TabSheet1);
}

void TfrHeizKreis::BuildCircuitData()
{
    auto* layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* explanation = new controls::TFormatLabelQD;
    explanation->setObjectName(QStringLiteral("lblKreis"));
    explanation->SetCaption(Tx(5777, "Geben Sie hier die Daten des Heizkreises ein."));
    explanation->setMinimumHeight(60);
    layout->addWidget(explanation);

    auto* grid = new QGridLayout;
    auto* label26 = new QLabel(Tx(5981, "Länge des längsten Heizungs-Strangs"));
    label26->setObjectName(QStringLiteral("Label26"));
    auto* label27 = new QLabel(Tx(5982, "in diesem Heizkreis (Vor- u. Rücklauf)") + QLatin1Char(':'));
    label27->setObjectName(QStringLiteral("Label27"));
    EditMaxLength = new controls::TNumEdit;
    EditMaxLength->setObjectName(QStringLiteral("EditMaxLength"));
    EditMaxLength->SetAllowNegative(false);
    EditMaxLength->SetDecimals(0);
    EditMaxLength->SetIntegers(3);
    EditMaxLength->SetBlankWhenZero(true);
    EditMaxLength->setFixedWidth(70);
    auto* label28 = new QLabel(QStringLiteral("m"));
    label28->setObjectName(QStringLiteral("Label28"));
    grid->addWidget(label26, 0, 0, 1, 3);
    grid->addWidget(label27, 1, 0);
    grid->addWidget(EditMaxLength, 1, 1);
    grid->addWidget(label28, 1, 2);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    cbCircuitTemperatureControlled = new QCheckBox(Tx(5985, "Temperatur wird über einen Mischer geregelt"));
    cbCircuitTemperatureControlled->setObjectName(QStringLiteral("cbCircuitTemperatureControlled"));
    cbCircuitTemperatureControlled->setToolTip(Tx(5986, "Der Heizkreis hat einen Mischer"));
    layout->addWidget(cbCircuitTemperatureControlled);

    btNewCircuit = Button("btNewCircuit", Tx(5987, "neu"));
    btNewCircuit->setFixedWidth(90);
    layout->addWidget(btNewCircuit);

    // The kinds of circuit: a plain one, one with a mixer, several on a distributor.
    auto* types = new QHBoxLayout;
    types->setSpacing(16);
    const char* const typeNames[] = {"ImgTyp1", "imgTyp2", "imgTyp3"};
    for (int i = 0; i < 3; ++i) {
        auto* picture = new QLabel;
        picture->setObjectName(QString::fromLatin1(typeNames[i]));
        picture->setPixmap(ImagesPicture(QStringLiteral("Heizkreis/Heizkreis%1.png").arg(i + 1)));
        picture->setFrameShape(QFrame::StyledPanel);
        types->addWidget(picture);
    }
    types->addStretch(1);
    layout->addSpacing(8);
    layout->addLayout(types);
    layout->addStretch(1);

    connect(EditMaxLength, &controls::TNumEdit::Changed, this, [this] {
        if (!FLoaded || !FCircuit)
            return;
        FCircuit->MaxLaenge = EditMaxLength->text().trimmed().isEmpty() ? 0 : qRound(EditMaxLength->Value());
        RecheckState(FCircuit);
        SaveCircuit();
    });
    connect(cbCircuitTemperatureControlled, &QCheckBox::toggled, this, [this](bool on) {
        if (!FLoaded || !FCircuit)
            return;
        FCircuit->IsTempControlled = on;
        SaveCircuit();
    });
    connect(btNewCircuit, &QPushButton::clicked, this, [this] {
        if (FForm)
            if (QAction* action = FForm->Command(QStringLiteral("acRegelgruppeEinfuegen")); action && action->isEnabled())
                action->trigger();
    });
}

bool TfrHeizKreis::WriteRows(const QString& failure, const QString& sql, std::initializer_list<calc::TSqlParam> params)
{
    try {
        calc::ExecSql(FCircuit->Project->Database(), sql, params);
    } catch (const environment::EDatabaseError& e) {
        LogError(failure + calc::SqlFailureText(e));
        return false;
    }
    // Curve points and fittings are part of what the calculation reads.
    if (FCircuit->Building)
        FCircuit->Building->SetRecalcNeeded(1);
    return true;
}

void TfrHeizKreis::SaveCircuit(bool markBuilding)
{
    if (!FCircuit)
        return;
    FCircuit->Save(markBuilding && FLoaded);
    RecheckState(FCircuit);
}

// --- showing a circuit -------------------------------------------------------------------------------------------

void TfrHeizKreis::RefreshSubtitle()
{
    if (FCircuit)
        lbSubTitle->setText(Tx(5784, "Heizkreis") + QStringLiteral(" \"") + FCircuit->Name + QStringLiteral("\":"));
}

void TfrHeizKreis::ShowCircuit(TModelVirCircuit* circuit)
{
    FLoaded = false;
    pcHeizkreis->setCurrentWidget(TabSheet1);
    if (!circuit) {
        FCircuit = nullptr;
        hide();
        return;
    }
    FCircuit = circuit;
    // What older versions did to the rows on showing a circuit is part of the model now.
    calc::PrepareCircuit(*circuit);
    RefreshSubtitle();
    EditMaxLength->SetValue(circuit->MaxLaenge);
    cbCircuitTemperatureControlled->setChecked(circuit->IsTempControlled);
    const bool variant = circuit->Building && circuit->Building->Sanierungsalternative;
    pcHeizkreis->setTabVisible(pcHeizkreis->indexOf(TabSheet4), variant);
    pcHeizkreis->setTabVisible(pcHeizkreis->indexOf(tabKennlinie), false);
    ShowPumpData();
    LoadFittings();
    ShowHeatMeterMode();
    show();
    FLoaded = true;
}

void TfrHeizKreis::SetActivePage(QWidget* page)
{
    if (page == tabKennlinie)
        pcHeizkreis->setTabVisible(pcHeizkreis->indexOf(tabKennlinie), true);
    pcHeizkreis->setCurrentWidget(page);
}

void TfrHeizKreis::CommitEdits()
{
    // A cell being typed into is taken as if the user had left it.
    QWidget* editor = QApplication::focusWidget();
    for (QTableWidget* grid : {dbGrKenn, dbGridSondereinbauten, dbGrOhneWMZ})
        if (editor && editor != grid && grid->isAncestorOf(editor)) {
            emit grid->itemDelegate()->commitData(editor);
            emit grid->itemDelegate()->closeEditor(editor);
        }
}

// --- pump page ------------------------------------------------------------------------------------------------

void TfrHeizKreis::BuildPumpPage()
{
    auto* layout = new QVBoxLayout(TabSheet4);
    layout->setContentsMargins(12, 10, 12, 10);
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* groupLayout = new QVBoxLayout(group);

    auto* top = new QGridLayout;
    cxRBPumpKatalog = new QRadioButton(QStringLiteral("Pumpe aus Katalog laden"));
    cxRBPumpKatalog->setObjectName(QStringLiteral("cxRBPumpKatalog"));
    btnPumpSelect = Button("btnPumpSelect", QStringLiteral("..."));
    btnPumpSelect->setToolTip(QStringLiteral("Pumpe aus Katalog auswählen"));
    btnPumpSelect->setFixedWidth(40);
    cxRBBenutzerdefiniert = new QRadioButton(QStringLiteral("Pumpe selbst definieren"));
    cxRBBenutzerdefiniert->setObjectName(QStringLiteral("cxRBBenutzerdefiniert"));
    auto* source = new QButtonGroup(this);
    source->addButton(cxRBPumpKatalog);
    source->addButton(cxRBBenutzerdefiniert);
    btnTabKennlinie = Button("btnTabKennlinie", QStringLiteral("..."));
    btnTabKennlinie->setToolTip(QStringLiteral("Kennlinie definieren"));
    btnTabKennlinie->setFixedWidth(40);
    top->addWidget(cxRBPumpKatalog, 0, 0);
    top->addWidget(btnPumpSelect, 0, 1);
    top->addWidget(cxRBBenutzerdefiniert, 1, 0);
    top->addWidget(btnTabKennlinie, 1, 1);
    top->setColumnStretch(2, 1);
    groupLayout->addLayout(top);

    // The pump's data on the left, its picture on the right.
    auto* data = new QSplitter(Qt::Horizontal);
    data->setObjectName(QStringLiteral("pnlPumpData"));
    auto* grid = new QGroupBox(QStringLiteral("Beschreibungen"));
    grid->setObjectName(QStringLiteral("vgPump"));
    grid->setToolTip(QStringLiteral("Pumpen-Daten"));
    grid->setMinimumWidth(340);
    auto* form = new QFormLayout(grid);
    form->setLabelAlignment(Qt::AlignLeft);
    vgPumpName = new QLineEdit;
    vgPumpName->setObjectName(QStringLiteral("vgPumpName"));
    vgPumpName->setToolTip(QStringLiteral("Pumpen-Name"));
    vgPumpName->setMaxLength(controls::NameTextLength);
    vgPumpHersteller = new QComboBox;
    vgPumpHersteller->setObjectName(QStringLiteral("vgPumpHersteller"));
    vgPumpHersteller->setToolTip(QStringLiteral("Pumpen-Hersteller"));
    vgPumpHersteller->setEditable(true);
    vgPumpHersteller->lineEdit()->setMaxLength(controls::NameTextLength);
    for (const char* name : MakerNames)
        vgPumpHersteller->addItem(QString::fromUtf8(name));
    vgPumpTyp = new QComboBox;
    vgPumpTyp->setObjectName(QStringLiteral("vgPumpTyp"));
    vgPumpTyp->setToolTip(QStringLiteral("Pumpen-Typ"));
    vgPumpTyp->addItems({QStringLiteral("geregelt"), QStringLiteral("einstellbar")});
    vgPumpStufen = new QComboBox;
    vgPumpStufen->setObjectName(QStringLiteral("vgPumpStufen"));
    vgPumpStufen->setToolTip(QStringLiteral("Anzahl der Stufen"));
    for (int i = 1; i <= 8; ++i)
        vgPumpStufen->addItem(QString::number(i));
    vgPumpNennweite = new QLineEdit;
    vgPumpNennweite->setObjectName(QStringLiteral("vgPumpNennweite"));
    vgPumpNennweite->setToolTip(QStringLiteral("Nennweite der Pumpe"));
    vgPumpNennweite->setMaxLength(controls::ShortTextLength);
    vgPumpLabel = new QComboBox;
    vgPumpLabel->setObjectName(QStringLiteral("vgPumpLabel"));
    vgPumpLabel->setToolTip(QStringLiteral("Energielabel der Pumpe"));
    vgPumpLabel->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                           QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")});
    imLabelPicture = new QLabel;
    imLabelPicture->setObjectName(QStringLiteral("imLabelPicture"));
    imLabelPicture->setToolTip(QStringLiteral("Energielabel-Bild der Pumpe"));
    imLabelPicture->setFixedHeight(150);
    imLabelPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->addRow(QStringLiteral("Name"), vgPumpName);
    form->addRow(QStringLiteral("Hersteller"), vgPumpHersteller);
    form->addRow(QStringLiteral("Typ"), vgPumpTyp);
    form->addRow(QStringLiteral("Stufenanzahl"), vgPumpStufen);
    form->addRow(QStringLiteral("Nennweite"), vgPumpNennweite);
    form->addRow(QStringLiteral("Energie-Label"), vgPumpLabel);
    form->addRow(QStringLiteral("Energie-Label-Bild"), imLabelPicture);
    data->addWidget(grid);
    auto* info = new QGroupBox(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("vgPumpImage"));
    info->setToolTip(QStringLiteral("Weitere Informationen"));
    auto* infoLayout = new QFormLayout(info);
    imPicture = new QLabel;
    imPicture->setObjectName(QStringLiteral("imPicture"));
    imPicture->setToolTip(QStringLiteral("Bild"));
    imPicture->setFixedHeight(258);
    imPicture->setMinimumWidth(180);
    imPicture->setAlignment(Qt::AlignCenter);
    infoLayout->addRow(QStringLiteral("Bild"), imPicture);
    data->addWidget(info);
    data->setStretchFactor(1, 1);
    groupLayout->addWidget(data);

    btnPumpBildLoad = Button("btnPumpBildLoad", Tx(8021, "Eigenes Pumpe-Bild laden"));
    btnPumpBildLoad->setMinimumWidth(btnPumpBildLoad->sizeHint().width() + 16);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnPumpBildLoad);
    bottom->addStretch(1);
    groupLayout->addLayout(bottom);
    layout->addWidget(group);
    layout->addStretch(1);

    connect(vgPumpName, &QLineEdit::editingFinished, this, [this] { PumpDataChanged(vgPumpName); });
    connect(vgPumpNennweite, &QLineEdit::editingFinished, this, [this] { PumpDataChanged(vgPumpNennweite); });
    connect(vgPumpHersteller, &QComboBox::currentTextChanged, this, [this] { PumpDataChanged(vgPumpHersteller); });
    for (QComboBox* combo : {vgPumpTyp, vgPumpStufen, vgPumpLabel})
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { PumpDataChanged(combo); });
    connect(btnTabKennlinie, &QPushButton::clicked, this, [this] { SetActivePage(tabKennlinie); });
    connect(cxRBPumpKatalog, &QRadioButton::clicked, this, [this] { PumpSourceClicked(true); });
    connect(cxRBBenutzerdefiniert, &QRadioButton::clicked, this, [this] { PumpSourceClicked(false); });
    connect(btnPumpSelect, &QPushButton::clicked, this, [this] { btnPumpSelectClick(); });
    connect(btnPumpBildLoad, &QPushButton::clicked, this, [this] { btnPumpBildLoadClick(); });
}

void TfrHeizKreis::ShowPumpData()
{
    const bool was = FLoaded;
    FLoaded = false;
    TModelVirCircuit* c = FCircuit;
    cxRBPumpKatalog->setChecked(c->IsProduced);
    cxRBBenutzerdefiniert->setChecked(!c->IsProduced);
    btnPumpSelect->setEnabled(c->IsProduced);
    btnTabKennlinie->setEnabled(!c->IsProduced);
    // The choice offers catalogue pumps; a pump of the user's own comes from the data typed here.
    cxRBBenutzerdefiniert->hide();
    btnTabKennlinie->hide();
    vgPumpName->setText(c->PumpName);
    const QString maker = c->HerstellerID == 0 && !c->HerstellerName.trimmed().isEmpty()
                              ? c->HerstellerName
                              : (c->HerstellerID >= 0 && c->HerstellerID < 8 ? QString::fromUtf8(MakerNames[c->HerstellerID])
                                                                             : QString());
    vgPumpHersteller->setCurrentText(maker);
    vgPumpTyp->setCurrentIndex(c->IsPumpControlled ? 0 : 1);
    vgPumpStufen->setCurrentIndex(std::clamp(c->CountSteps, 1, 8) - 1);
    vgPumpStufen->setEnabled(!c->IsPumpControlled && !c->IsProduced);
    if (c->IsPumpControlled) {
        vgPumpStufen->setEditable(true);
        vgPumpStufen->setEditText(QStringLiteral("-"));
    } else {
        vgPumpStufen->setEditable(false);
    }
    vgPumpNennweite->setText(c->Nennweite);
    vgPumpLabel->setCurrentIndex(vgPumpLabel->findText(c->EnergieLabel));
    // A catalogue pump brings its data along; only a pump of the user's own is typed.
    for (QWidget* w : std::initializer_list<QWidget*>{vgPumpName, vgPumpHersteller, vgPumpTyp, vgPumpNennweite, vgPumpLabel})
        w->setEnabled(!c->IsProduced);
    if (c->IsProduced)
        ShowStoredPicture(c->ImageName, imPicture);
    else
        ShowPictureFile(c->ImageName, imPicture);
    ShowStoredPicture(QStringLiteral("Label-") + c->EnergieLabel + QStringLiteral(".jpg"), imLabelPicture);
    btnPumpBildLoad->setVisible(!c->IsProduced);
    const bool locked = c->PumpSetByRenovation;
    cxRBPumpKatalog->setEnabled(!locked);
    cxRBBenutzerdefiniert->setEnabled(!locked);
    btnPumpSelect->setEnabled(c->IsProduced && !locked);
    FLoaded = was;
}

void TfrHeizKreis::EnablePumpChoice()
{
    // The renovation assistant's pump stays in the circuit until the assistant changes it.
    const bool free = FCircuit && !FCircuit->PumpSetByRenovation;
    for (QWidget* w : std::initializer_list<QWidget*>{cxRBPumpKatalog, cxRBBenutzerdefiniert, btnPumpSelect})
        w->setEnabled(free);
}

void TfrHeizKreis::PumpSourceClicked(bool catalogue)
{
    if (!FLoaded)
        return;
    if (!FCircuit) {
        environment::Log().Write(4, environment::lkInfo, QStringLiteral("TfrHeizKreis.rbClick: self.circuit = nil"));
        return;
    }
    const bool wasCatalogue = FCircuit->IsProduced;
    if (catalogue) {
        btnPumpSelect->setEnabled(true);
        btnTabKennlinie->setEnabled(false);
        if (!wasCatalogue)
            btnPumpSelectClick();
        return;
    }
    btnPumpSelect->setEnabled(false);
    btnTabKennlinie->setEnabled(true);
    if (wasCatalogue) {
        ApplyCatalogPump(false);
        ShowPumpData();
    }
}

void TfrHeizKreis::btnPumpSelectClick()
{
    if (!FCircuit)
        return;
    catalog::TModelCatalogPumpDimension* size = SelectPump(FCircuit->Project);
    if (size) {
        FChosenPump = size;
        ApplyCatalogPump(true);
    }
    ShowPumpData();
}

void TfrHeizKreis::ApplyCatalogPump(bool catalogue)
{
    TModelVirCircuit* c = FCircuit;
    if (!c)
        return;
    if (catalogue && FChosenPump) {
        catalog::TModelCatalogPumpDimension* size = FChosenPump;
        const catalog::TModelCatalogPumpBasis* basis = size->GetPumpBasis();
        c->PumpName = size->GetLongDescription();
        // Pumps made from the user's named curves stay pumps of the user's own.
        c->IsProduced = size->GetInfoDescription().trimmed() != QLatin1String("User");
        c->IsPumpControlled = basis && basis->GetPumpHydraulic()->GetName() == QLatin1String("phtMultiPass");
        c->HerstellerID = basis && basis->GetManufacturer() ? basis->GetManufacturer()->GetShortDescription().toInt() : 0;
        c->EnergieLabel = size->GetEnergyEfficiencyClass()->GetCaption();
        c->Nennweite = size->GetNominalWidth();
        c->MaxVolumenstrom = size->GetMaxFlow();
        c->MinFoerdehoehe = size->GetMinHead();
        c->MaxFoerdehoehe = size->GetMaxHead();
        c->CountSteps = size->GetStageCount();
        auto* media = basis ? const_cast<catalog::TModelCatalogPumpBasis*>(basis) : nullptr;
        c->ImageName = media && media->HasMedia() && media->GetMedia()->GetItem(0)
                           ? media->GetMedia()->GetItem(0)->GetMediaName()
                           : QString();
        SaveCircuit(true);
        CopyCatalogPumpCurve();
    } else if (!catalogue) {
        c->PumpName = Tx(5468, "Benutzerdefiniert");
        c->IsProduced = false;
        c->IsPumpControlled = true;
        c->HerstellerID = 0;
        c->EnergieLabel.clear();
        c->Nennweite.clear();
        c->MaxVolumenstrom = 0.0;
        c->MinFoerdehoehe = 0.0;
        c->MaxFoerdehoehe = 0.0;
        c->CountSteps = 2;
        c->ImageName.clear();
        SaveCircuit(true);
        WriteRows(QStringLiteral("Fehler beim Löschen in der Tabelle Kennlinien: "),
                  QStringLiteral("DELETE FROM Kennlinien WHERE CircuitUUID = :UUID"),
                  {{"UUID", calc::SqlGuid(c->GetGuid())}});
        LoadCurve();
    }
    btnPumpBildLoad->setVisible(!c->IsProduced);
}

void TfrHeizKreis::CopyCatalogPumpCurve()
{
    if (!FCircuit || !FChosenPump || FChosenPump->GetTechDataList()->Count() == 0)
        return;
    auto* record = dynamic_cast<catalog::TModelCatalogPumpTechData*>(FChosenPump->GetTechDataList()->GetItem(0));
    if (!record || !record->HasCharacteristicCurve())
        return;
    const QVariant guid = calc::SqlGuid(FCircuit->GetGuid());
    if (!WriteRows(QStringLiteral("Fehler beim Löschen in der Tabelle Kennlinien: "),
                   QStringLiteral("DELETE FROM Kennlinien WHERE CircuitUUID = :UUID"), {{"UUID", guid}}))
        return;
    catalog::TModelCatalogPumpCharacteristicCurveList* points = record->GetCharacteristicCurve();
    for (int i = 0; i < points->Count(); ++i) {
        const catalog::TModelCatalogPumpCharacteristicCurve* point = points->GetItem(i);
        if (!point || point->Stage < 1 || point->Stage > 8)
            continue;
        // One row per point: its stage holds the head, every other stage "no point" (a 0 there would
        // be read as a point at no head).
        const QString sql = QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2, Stufe3, "
                                           "Stufe4, Stufe5, Stufe6, Stufe7, Stufe8) VALUES (:UUID, :Fest, :Flow, %1)")
                                .arg([&point] {
                                    QStringList heads;
                                    for (int stage = 1; stage <= 8; ++stage)
                                        heads << (stage == point->Stage ? QStringLiteral(":Head") : QStringLiteral("-0.001"));
                                    return heads.join(QStringLiteral(", "));
                                }());
        if (!WriteRows(QStringLiteral("Fehler beim Speichern in der Tabelle Kennlinie."), sql,
                       {{"UUID", guid},
                        {"Fest", calc::SqlBool(FCircuit->IsPumpControlled)},
                        {"Flow", point->Flow},
                        {"Head", point->Head}}))
            return;
    }
    LoadCurve();
}

void TfrHeizKreis::ShowStoredPicture(const QString& name, QLabel* holder)
{
    holder->clear();
    const QString trimmed = name.trimmed();
    const int dot = trimmed.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? trimmed : trimmed.left(dot);
    const QString extension = dot < 0 ? QString() : trimmed.mid(dot + 1);
    if (base.isEmpty() || extension.compare(QLatin1String("jpg"), Qt::CaseInsensitive) != 0)
        return;
    try {
        QSqlQuery q = calc::ExecSql(calc::BaseDataDatabase(),
                                    QStringLiteral("SELECT Bild FROM Bilder WHERE BildName = :Name AND BildTyp = :Typ"),
                                    {{"Name", base}, {"Typ", extension}});
        QPixmap picture;
        if (q.next() && picture.loadFromData(q.value(0).toByteArray(), "JPG"))
            holder->setPixmap(picture.scaled(holder->width(), holder->height(), Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation));
    } catch (const environment::EDatabaseError&) {
        // A missing picture table leaves the picture empty.
    }
}

void TfrHeizKreis::ShowPictureFile(const QString& path, QLabel* holder)
{
    holder->clear();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists() || file.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) != 0)
        return;
    QPixmap picture;
    if (picture.load(path, "JPG"))
        holder->setPixmap(picture.scaled(holder->width(), holder->height(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrHeizKreis::btnPumpBildLoadClick()
{
    if (!FCircuit)
        return;
    const QString file = PicturePrompt() ? PicturePrompt()() : ChoosePictureFile(FForm);
    if (file.isEmpty())
        return;
    if (!file.endsWith(QLatin1String(".jpg")) && !file.endsWith(QLatin1String(".jpeg"))) {
        environment::ShowInfoBox(QStringLiteral("Virelto"), Tx(6209, "Die gewählte Datei ist keine Bitmapdatei.") +
                                                                 Tx(5791, " Bitte wählen Sie eine Bilddatei."));
        return;
    }
    FCircuit->ImageName = file;
    SaveCircuit(false);
    ShowPictureFile(file, imPicture);
}

void TfrHeizKreis::PumpDataChanged(QObject* sender)
{
    if (!FLoaded || !FCircuit)
        return;
    TModelVirCircuit* c = FCircuit;
    if (sender == vgPumpName) {
        c->PumpName = vgPumpName->text();
    } else if (sender == vgPumpHersteller) {
        const int index = vgPumpHersteller->findText(vgPumpHersteller->currentText());
        c->HerstellerID = std::max(index, 0);
        c->HerstellerName = index < 0 ? vgPumpHersteller->currentText() : QString();
    } else if (sender == vgPumpTyp) {
        c->IsPumpControlled = vgPumpTyp->currentIndex() == 0;
        ShowPumpData();
    } else if (sender == vgPumpStufen) {
        if (!c->IsPumpControlled)
            c->CountSteps = vgPumpStufen->currentIndex() + 1;
    } else if (sender == vgPumpNennweite) {
        c->Nennweite = vgPumpNennweite->text();
    } else if (sender == vgPumpLabel) {
        c->EnergieLabel = vgPumpLabel->currentText();
    }
    SaveCircuit(false);
}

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

// --- special fittings ------------------------------------------------------------------------------------------

void TfrHeizKreis::BuildFittingsPage()
{
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(12, 8, 12, 8);
    auto* meters = new QGroupBox(QLatin1Char(' ') + Tx(5045, "Wärmemengenzähler") + QLatin1Char(' '));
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
    lblEinmal->setText(Tx(5778, "Druckverlust einmal für alle Wärmemengenzähler"));
    lblEinzel = new TClickLabel([this] { rbEinzel->click(); });
    lblEinzel->setObjectName(QStringLiteral("lblEinzel"));
    lblEinzel->setText(Tx(5779, "Wärmemengenzähler einzeln angeben"));
    for (QLabel* label : {lblEinmal, lblEinzel})
        label->setWordWrap(true);

    auto* lossLabel = new QLabel(Tx(4070, "Druckverlust"));
    lossLabel->setObjectName(QStringLiteral("lblZusDrVerl"));
    nedZusDrVerl = new controls::TNumEdit;
    nedZusDrVerl->setObjectName(QStringLiteral("nedZusDrVerl"));
    nedZusDrVerl->SetDecimals(0);
    nedZusDrVerl->SetIntegers(5);
    nedZusDrVerl->SetAllowNegative(false);
    nedZusDrVerl->setFixedWidth(80);
    auto* lossUnit = new QLabel(QStringLiteral("mbar"));
    lossUnit->setObjectName(QStringLiteral("lblZusDrVerlEinheit"));
    lblVolum = new QLabel(Tx(6214, "bei Volumestrom"));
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
    lblVolumHinweis = new QLabel(Tx(6283, "Der Volumenstrom ist noch nicht berechnet."));
    lblVolumHinweis->setObjectName(QStringLiteral("lblVolumHinweis"));
    lblVolumHinweis->setWordWrap(true);
    lblVolumHinweis->setStyleSheet(QStringLiteral("color: #b00000;"));

    dbGridSondereinbauten = Grid("dbGridSondereinbauten");
    xbtnNewSEB = Button("xbtnNewSEB", Tx(6029, "Neu"));
    xbtnDelSEB = Button("xbtnDelSEB", Tx(6030, "Löschen"));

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

    auto* others = new QGroupBox(QLatin1Char(' ') + Tx(6272, "Sondereinbauten ohne Wärmemengenzähler") + QLatin1Char(' '));
    others->setObjectName(QStringLiteral("gbOhneWMZ"));
    auto* othersLayout = new QGridLayout(others);
    othersLayout->setHorizontalSpacing(10);
    imgOhneWMZ = new QLabel;
    imgOhneWMZ->setObjectName(QStringLiteral("imgOhneWMZ"));
    lblSondereinb = new QLabel(Tx(6023, "Weitere Einbauten im Heizkreis"));
    lblSondereinb->setObjectName(QStringLiteral("lblSondereinb"));
    lblSondereinb->setWordWrap(true);
    dbGrOhneWMZ = Grid("dbGrOhneWMZ");
    btnOhneWMZNeu = Button("btnOhneWMZNeu", Tx(6029, "Neu"));
    btnOhneWMZDel = Button("btnOhneWMZDel", Tx(6030, "Löschen"));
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
        grid->setHorizontalHeaderLabels({Tx(107, "Typ"), QStringLiteral("kvs")});
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        grid->setColumnWidth(1, 65);
        grid->setItemDelegateForColumn(0, new TFittingKindDelegate(grid));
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
        if (!FLoaded || !FCircuit)
            return;
        FCircuit->IsSEBEinmalig = on;
        SaveCircuit();
        ShowHeatMeterMode();
    });
    connect(nedZusDrVerl, &controls::TNumEdit::Changed, this, [this] {
        if (!FLoaded || !FCircuit)
            return;
        FCircuit->ZusDrVerl = nedZusDrVerl->Value();
        FCircuit->HeatMeterVolumeFlow = std::round(FCircuit->Volumenstrom * 1000.0) / 1000.0;
        const bool was = FLoaded;
        FLoaded = false;
        nedVolum->SetValue(std::round(FCircuit->Volumenstrom * 1000.0));
        FLoaded = was;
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
    const bool was = FLoaded;
    FLoaded = false;
    const bool once = FCircuit->IsSEBEinmalig;
    rbEinmal->setChecked(once);
    rbEinzel->setChecked(!once);
    nedZusDrVerl->SetValue(FCircuit->ZusDrVerl);
    nedVolum->SetValue(std::round(FCircuit->Volumenstrom * 1000.0));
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
    // Without a calculated flow there is nothing the pressure loss could refer to.
    const bool calculated = FCircuit->Volumenstrom > 0.0;
    if (!calculated)
        environment::SetNumEditReadOnly(nedZusDrVerl, true);
    lblVolumHinweis->setVisible(!calculated);
    FLoaded = was;
}

void TfrHeizKreis::LoadFittings()
{
    if (!FCircuit)
        return;
    const bool was = FLoaded;
    FLoaded = false;
    const int building = FCircuit->Building ? FCircuit->Building->Number : 0;
    for (QTableWidget* grid : {dbGridSondereinbauten, dbGrOhneWMZ}) {
        grid->setRowCount(0);
        try {
            QSqlQuery q = calc::ExecSql(FCircuit->Project->Database(),
                                        QStringLiteral("SELECT LfdNr, Typ, KvWert, SprachID FROM Sondereinbauten WHERE "
                                                       "GebID = :GebID AND CircuitID = :CircuitID AND (WMZ <> 0) = :WMZ "
                                                       "ORDER BY LfdNr"),
                                        {{"GebID", building},
                                         {"CircuitID", FCircuit->Number},
                                         {"WMZ", grid == dbGridSondereinbauten ? 1 : 0}});
            while (q.next()) {
                const int row = grid->rowCount();
                grid->insertRow(row);
                auto* kind = new QTableWidgetItem(q.value(1).toString());
                kind->setData(Qt::UserRole, q.value(0));
                const int number = environment::SafeVarToInt(q.value(3));
                auto* kv = new QTableWidgetItem(QLocale().toString(environment::SafeVarToFloat(q.value(2)), 'f', 2));
                kv->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // Only a kind of the user's own takes a typed kv value.
                if (number != calc::UserFittingKind)
                    kv->setFlags(kv->flags() & ~Qt::ItemIsEditable);
                grid->setItem(row, 0, kind);
                grid->setItem(row, 1, kv);
            }
        } catch (const environment::EDatabaseError& e) {
            LogError(QStringLiteral("Fehler beim Öffnen der Tabelle Sondereinbauten: ") + calc::SqlFailureText(e));
        }
    }
    FLoaded = was;
}

void TfrHeizKreis::FittingCellChanged(QTableWidget* grid, int row, int column)
{
    if (!FLoaded || !FCircuit)
        return;
    QTableWidgetItem* kindItem = grid->item(row, 0);
    QTableWidgetItem* kvItem = grid->item(row, 1);
    if (!kindItem || !kvItem)
        return;
    const QString kind = kindItem->text().trimmed();
    const int number = calc::FittingKindNumber(kind);
    bool ok = false;
    double kv = QLocale().toDouble(kvItem->text(), &ok);
    if (!ok)
        kv = 0.0;
    // The row check: a catalogued kind takes the catalogue's kv value; a kind of the user's own
    // keeps a typed one and starts from 0 when its name was changed.
    if (number != calc::UserFittingKind) {
        const double catalogue = calc::SpecialFittingKvValue(kind, number, true, FCircuit->Volumenstrom);
        if (catalogue > 0.0)
            kv = catalogue;
    } else if (column == 0) {
        kv = 0.0;
    }
    WriteRows(QStringLiteral("Fehler beim Speichern in die Tabelle Sondereinbauten: "), QStringLiteral("UPDATE Sondereinbauten SET Typ = :Typ, KvWert = :KvWert, SprachID = :SprachID "
                                     "WHERE LfdNr = :LfdNr"),
                      {{"Typ", kind}, {"KvWert", kv}, {"SprachID", number}, {"LfdNr", kindItem->data(Qt::UserRole)}});
    LoadFittings();
}

void TfrHeizKreis::AddFitting(bool heatMeter)
{
    if (!FCircuit)
        return;
    environment::Log().Write(4, environment::lkInfo, QStringLiteral("frHeizKreis ---> Insert \"Neuen Sondereinbau\""));
    const int text = heatMeter ? 5921 : 5922;
    FCircuit->AddSpecialDevice(Tx(text, heatMeter ? "Wärmemengenzähler" : "Filter"), heatMeter, text,
                               heatMeter ? 1.36 : 5.0);
    if (FCircuit->Building)
        FCircuit->Building->SetRecalcNeeded(1);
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
    if (!WriteRows(QStringLiteral("Fehler beim Löschen in der Tabelle Sondereinbauten: "), QStringLiteral("DELETE FROM Sondereinbauten WHERE LfdNr = :LfdNr"),
                      {{"LfdNr", grid->item(row, 0)->data(Qt::UserRole)}}))
        return;
    LoadFittings();
}

void SetPictureFilePrompt(TPictureFilePrompt prompt)
{
    PicturePrompt() = std::move(prompt);
}

// --- the page of the slot ------------------------------------------------------------------------------------------------

TCircuitPage::TCircuitPage(mainwindow::TVireltoMainForm* form)
    : TFramePage<TfrHeizKreis>(std::make_unique<TfrHeizKreis>(form))
{
}

void TCircuitPage::ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore*)
{
    if (FFrame)
        FFrame->ShowCircuit(object.As<TModelVirCircuit>());
}

void TCircuitPage::CommitEdits()
{
    if (FFrame)
        FFrame->CommitEdits();
}

QTabWidget* TCircuitPage::SubPageControl()
{
    return FFrame ? FFrame->pcHeizkreis : nullptr;
}

QList<QWidget*> TCircuitPage::WizardSubTabs()
{
    if (!FFrame)
        return {};
    return {FFrame->TabSheet1, FFrame->TabSheet4, FFrame->tabKennlinie, FFrame->TabSheet3};
}

void TCircuitPage::NameChanged()
{
    if (FFrame)
        FFrame->RefreshSubtitle();
}

} // namespace views_circuit

#include "vSanierungAssistent.h"

#include "PumpTransfer.h"
#include "RaumTabelle.h"
#include "formSelectHeatPump.h"

#include "ApplData.h"
#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "CatalogCache.h"
#include "HeatPumpCatalog.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "modApplicationBase.h"
#include "modBuilding.h"
#include "modCatalogFamilies.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedBarSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace renovation {

namespace {

TPumpChooser& PumpChooser()
{
    static TPumpChooser chooser;
    return chooser;
}

TProductCatalogueBrowser& CatalogueBrowser()
{
    static TProductCatalogueBrowser browser;
    return browser;
}

// A text by number; the design caption while the text database lacks it.
QString T(int nr, const char* design)
{
    const QString text = environment::GetText(nr);
    return text.isEmpty() ? QString::fromUtf8(design) : text;
}

// The default heat pump and pump of a plant renovation.
const char* const DefaultHeatPumpGuid = "{FFA43FBB-6194-4892-815B-49B40D0105B3}";
const char* const DefaultPumpName = "Wilo Stratos ECO 25/1-5 BMS";

QLabel* Label(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Size boxes: only digits, and only while the number stays a small integer.
class TSizeKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || key->text().isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter || key->key() == Qt::Key_Delete)
            return false;
        const QChar c = key->key() == Qt::Key_Backspace ? QChar(8) : key->text().at(0);
        if (SizeKeyAccepted(edit->text(), edit->hasSelectedText(), c))
            return false;
        QApplication::beep();
        return true;
    }
};

calc::TModelVirCircuit* CircuitAt(calc::TModelVirBuilding* building, int index)
{
    if (!building || index < 0 || index >= building->Circuits().Count())
        return nullptr;
    return building->Circuits().Item<calc::TModelVirCircuit>(index);
}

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

// --- one row of the insulation page ---------------------------------------------------------------

struct TFrSanierAssist::TInsulationRow {
    QString Code;
    bool Replacement = false; // window or door
    int DefaultThickness = 0;
    bool calc::TModelVirSanierung::*Flag = nullptr;
    double calc::TModelVirSanierung::*Thickness = nullptr;
    bool calc::TModelVirSanierung::*Replace = nullptr;
    QCheckBox* Add = nullptr;
    QCheckBox* ReplaceBox = nullptr;
    QLineEdit* Edit = nullptr;
    QToolButton* Plus = nullptr;
    QToolButton* Minus = nullptr;
    QComboBox* Names = nullptr;
    QComboBox* Values = nullptr;
    QLabel* Ist = nullptr;
    QLabel* San = nullptr;
    QToolButton* Image = nullptr;
};

struct TFrSanierAssist::TSizeBox {
    QComboBox* Box = nullptr;
    int calc::TModelVirSanierung::*Field = nullptr;
};

// --- construction ---------------------------------------------------------------------------------

TFrSanierAssist::TFrSanierAssist(IAssistHost& host, QWidget* parent) : QWidget(parent), FHost(host)
{
    setObjectName(QStringLiteral("FrSanierAssist"));
    BuildPages();
}

TFrSanierAssist::~TFrSanierAssist()
{
    if (cGRaumTabelle)
        cGRaumTabelle->setModel(nullptr);
}

void TFrSanierAssist::BuildPages()
{
    auto* layout = new QVBoxLayout(this);
    PageContrSan = new QTabWidget(this);
    PageContrSan->setObjectName(QStringLiteral("PageContrSan"));
    layout->addWidget(PageContrSan, 1);

    FAllPages = {BuildInsulationPage(), BuildHeatPumpPage(), BuildPumpPage(),
                 BuildSupplyPage(),     BuildRadiatorPage(), BuildOverviewPage()};
    const char* names[] = {"tabDaem", "TabWE", "tabUP", "tabKessel", "tabHK", "tabHKUe"};
    for (int i = 0; i < FAllPages.size(); ++i) {
        FAllPages[i]->setObjectName(QString::fromLatin1(names[i]));
        PageContrSan->addTab(FAllPages[i], QString());
    }
    tabDaem = FAllPages[0];
    TabWE = FAllPages[1];
    tabUP = FAllPages[2];
    tabKessel = FAllPages[3];
    tabHK = FAllPages[4];
    tabHKUe = FAllPages[5];

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnPrevPage = new QPushButton(this);
    btnPrevPage->setObjectName(QStringLiteral("btnPrevPage"));
    btnNextPage = new QPushButton(this);
    btnNextPage->setObjectName(QStringLiteral("btnNextPage"));
    btnApply = new QPushButton(this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnExit = new QPushButton(this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton* b : {btnPrevPage, btnNextPage, btnApply, btnExit}) {
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(btnPrevPage, &QPushButton::clicked, this, [this] { btnPrevPageClick(); });
    connect(btnNextPage, &QPushButton::clicked, this, [this] { btnNextPageClick(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    connect(PageContrSan->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index != PageContrSan->currentIndex()) {
            PageContrSan->setCurrentIndex(index);
            PageContrSanChange(index);
        }
    });
}

namespace {

// A page of a product: its descriptions in rows of read-only texts, a picture on the right and the
// button that loads another product from the catalogue.
struct TProductPage {
    QWidget* Page = nullptr;
    QFormLayout* Rows = nullptr;
    QPushButton* Load = nullptr;
};

TProductPage ProductPage(QWidget* parent, const char* gridName, const std::vector<std::pair<const char*, const char*>>& rows,
                         const char* infoName, const char* imageName, const char* loadCaption, const char* loadLabel,
                         const char* buttonName)
{
    TProductPage p;
    p.Page = new QWidget(parent);
    auto* layout = new QHBoxLayout(p.Page);
    auto* box = new QGroupBox(QStringLiteral("Beschreibungen"), p.Page);
    box->setObjectName(QString::fromLatin1(gridName));
    p.Rows = new QFormLayout(box);
    for (const auto& [name, caption] : rows) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(260);
        p.Rows->addRow(QString::fromUtf8(caption), edit);
    }
    auto* right = new QVBoxLayout();
    auto* info = new QGroupBox(QStringLiteral("Info"), p.Page);
    info->setObjectName(QString::fromLatin1(infoName));
    auto* infoLayout = new QVBoxLayout(info);
    auto* image = new QLabel(info);
    image->setObjectName(QString::fromLatin1(imageName));
    image->setFixedSize(160, 160);
    image->setAlignment(Qt::AlignCenter);
    image->setStyleSheet(QStringLiteral("background: white; border: 1px solid #C0C0C0"));
    infoLayout->addWidget(image);
    right->addWidget(info);
    auto* loadRow = new QHBoxLayout();
    loadRow->addWidget(Label(QString::fromUtf8(loadCaption), loadLabel, p.Page));
    p.Load = new QPushButton(QStringLiteral("..."), p.Page);
    p.Load->setObjectName(QString::fromLatin1(buttonName));
    p.Load->setToolTip(QStringLiteral("Pumpe aus Katalog auswählen"));
    p.Load->setFixedWidth(36);
    loadRow->addWidget(p.Load);
    right->addLayout(loadRow);
    right->addStretch(1);
    layout->addWidget(box, 1);
    layout->addLayout(right);
    return p;
}

// The hint above a page's controls.
void AddHint(QVBoxLayout* layout, QWidget* page, const QString& text, const char* name)
{
    QLabel* hint = Label(text, name, page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
}

} // namespace

namespace {

// A JPEG picture of the base data's pictures table ("Bilder") by its file name; none for another
// kind of picture or a name the table does not hold.
QPixmap PictureFromTable(const QString& name)
{
    const QFileInfo info(name);
    if (name.isEmpty() || info.suffix().compare(QStringLiteral("jpg"), Qt::CaseInsensitive) != 0)
        return {};
    QSqlQuery q(calc::BaseDataDatabase());
    if (!q.prepare(QStringLiteral("select Bild from Bilder where BildName = :Name and BildTyp = :Typ")))
        return {};
    q.bindValue(QStringLiteral(":Name"), info.completeBaseName());
    q.bindValue(QStringLiteral(":Typ"), info.suffix());
    QPixmap picture;
    if (q.exec() && q.next())
        picture.loadFromData(q.value(0).toByteArray(), "JPG");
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

QWidget* TFrSanierAssist::BuildInsulationPage()
{
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(8);
    outer->addLayout(grid);
    const QString headers[] = {T(5956, "Bauteil"), T(1891, "Angrenzung"), T(7443, "vorh. Dämmung"),
                               T(367, "Dämmung"), T(710, "Dicke [cm]") + QStringLiteral("  WLZ 040"),
                               T(7444, "U-Wert [W/m²K]")};
    const char* headerNames[] = {"lblBauteil", "lblAngrenz", "lblVorhDaem", "lblDaem", "lblDicke", "lblUwert"};
    for (int i = 0; i < 6; ++i) {
        QLabel* l = Label(headers[i], headerNames[i], page);
        l->setStyleSheet(QStringLiteral("font-weight: bold"));
        grid->addWidget(l, 0, i == 5 ? 6 : i + 1, 1, i == 5 ? 2 : (i == 4 ? 3 : 1));
    }
    grid->addWidget(Label(T(7452, "Ist"), "lblIst", page), 1, 6);
    grid->addWidget(Label(T(7451, "Saniert"), "lblSaniert", page), 1, 7);

    struct TDef {
        const char* Code;
        int Caption;
        const char* Design;
        int Adjacency;
        const char* AdjDesign;
        int Default;
        bool calc::TModelVirSanierung::*Flag;
        double calc::TModelVirSanierung::*Thickness;
        bool calc::TModelVirSanierung::*Replace;
    };
    using S = calc::TModelVirSanierung;
    const TDef defs[] = {{"DA", 248, "Dach", 7445, "an extern", 20, &S::IsSanierDA, &S::DADicke, &S::DAErsetz},
                         {"AW", 246, "Außenwand", 7445, "an extern", 20, &S::IsSanierAW, &S::AWDicke, &S::AWErsetz},
                         {"AF", 244, "Außenfenster", 7445, "an extern", 0, &S::IsSanierAF, nullptr, nullptr},
                         {"AT", 245, "Außentür", 7445, "an extern", 0, &S::IsSanierAT, nullptr, nullptr},
                         {"DE", 249, "Decke", 2375, "an unbeheizt", 10, &S::IsSanierDE, &S::DEDicke, &S::DEErsetz},
                         {"FB", 250, "Fußboden", 2375, "an unbeheizt", 10, &S::IsSanierFB, &S::FBDicke, &S::FBErsetz},
                         {"IW", 253, "Innenwand", 2375, "an unbeheizt", 10, &S::IsSanierIW, &S::IWDicke, &S::IWErsetz}};
    int gridRow = 2;
    for (const TDef& d : defs) {
        auto row = std::make_unique<TInsulationRow>();
        const QString code = QString::fromLatin1(d.Code);
        row->Code = code;
        row->Replacement = !d.Thickness;
        row->DefaultThickness = d.Default;
        row->Flag = d.Flag;
        row->Thickness = d.Thickness;
        row->Replace = d.Replace;
        const int index = int(FRows.size());

        row->Image = new QToolButton(page);
        row->Image->setObjectName(QStringLiteral("Image") + code);
        row->Image->setAutoRaise(true);
        row->Image->setIconSize(QSize(32, 32));
        row->Image->setIcon(QIcon(environment::Path().ResourceDir + QStringLiteral("Icons/Bitmaps32x32/Bt") + code +
                                  QStringLiteral("_32.png")));
        grid->addWidget(row->Image, gridRow, 0);
        grid->addWidget(Label(T(d.Caption, d.Design), nullptr, page), gridRow, 1);
        grid->addWidget(Label(T(d.Adjacency, d.AdjDesign), nullptr, page), gridRow, 2);
        row->Ist = Label(QString(), nullptr, page);
        row->Ist->setObjectName(QStringLiteral("lbl") + code + QStringLiteral("Ist"));
        row->San = Label(QString(), nullptr, page);
        row->San->setObjectName(QStringLiteral("lbl") + code + QStringLiteral("San"));
        row->Ist->setMinimumWidth(50);
        row->San->setMinimumWidth(50);
        grid->addWidget(row->Ist, gridRow, 6);
        grid->addWidget(row->San, gridRow, 7);
        if (row->Replacement) {
            row->Add = new QCheckBox(code == QStringLiteral("AF") ? T(7447, "Außenfenster ersetzen")
                                                                  : T(7448, "Außentür ersetzen"),
                                     page);
            row->Names = new QComboBox(page);
            row->Names->setObjectName(code == QStringLiteral("AF") ? QStringLiteral("cmbFenster") : QStringLiteral("cmbTuer"));
            row->Names->setMinimumWidth(220);
            row->Values = new QComboBox(page);
            row->Values->setObjectName(QStringLiteral("cmb") + code + QStringLiteral("UWert"));
            row->Values->hide();
            grid->addWidget(row->Add, gridRow, 3, 1, 1);
            grid->addWidget(row->Names, gridRow, 4, 1, 2);
            connect(row->Names, &QComboBox::currentIndexChanged, this, [this, index] {
                if (!FLoading)
                    UpdateRenovatedLabel(index);
            });
        } else {
            row->ReplaceBox = new QCheckBox(T(7446, "ersetzen"), page);
            row->ReplaceBox->setObjectName(QStringLiteral("cb") + code + QStringLiteral("vorh"));
            row->Add = new QCheckBox(T(7449, "zufügen"), page);
            row->Edit = new QLineEdit(page);
            row->Edit->setObjectName(QStringLiteral("ned") + code);
            row->Edit->setValidator(new QIntValidator(0, 1000, row->Edit));
            row->Edit->setMaxLength(4);
            row->Edit->setFixedWidth(50);
            row->Edit->setAlignment(Qt::AlignRight);
            row->Plus = new QToolButton(page);
            row->Plus->setObjectName(QStringLiteral("SBtnPlus") + code);
            row->Plus->setText(QStringLiteral("+"));
            row->Plus->setToolTip(T(7453, "Dicke erhöhen"));
            row->Minus = new QToolButton(page);
            row->Minus->setObjectName(QStringLiteral("SBtnMinus") + code);
            row->Minus->setText(QStringLiteral("−"));
            row->Minus->setToolTip(T(7454, "Dicke verringern"));
            auto* thickness = new QHBoxLayout();
            thickness->addWidget(row->Edit);
            thickness->addWidget(row->Plus);
            thickness->addWidget(row->Minus);
            thickness->addStretch(1);
            grid->addWidget(row->ReplaceBox, gridRow, 3);
            grid->addWidget(row->Add, gridRow, 4);
            grid->addLayout(thickness, gridRow, 5);
            connect(row->ReplaceBox, &QCheckBox::clicked, this, [this, index](bool checked) {
                TInsulationRow& r = *FRows[index];
                if (FPresets)
                    FPresets->*r.Replace = checked;
                SavePresetsIfStored();
            });
            connect(row->Edit, &QLineEdit::textChanged, this, [this, index] {
                if (!FLoading)
                    ThicknessChanged(index);
            });
            connect(row->Plus, &QToolButton::clicked, this, [this, index] { StepThickness(index, +2); });
            connect(row->Minus, &QToolButton::clicked, this, [this, index] { StepThickness(index, -2); });
        }
        row->Add->setObjectName(QStringLiteral("cb") + code);
        connect(row->Add, &QCheckBox::clicked, this, [this, index] { InsulationChecked(index); });
        connect(row->Image, &QToolButton::clicked, this, [this, index] {
            FRows[index]->Add->setChecked(!FRows[index]->Add->isChecked());
            InsulationChecked(index);
        });
        FRows.push_back(std::move(row));
        ++gridRow;
    }
    cmbFenster = FRows[2]->Names;
    cmbAFUWert = FRows[2]->Values;
    cmbTuer = FRows[3]->Names;
    cmbATUWert = FRows[3]->Values;
    grid->setColumnStretch(8, 1);

    cbDaemmungKopie = new QCheckBox(T(7450, "Kopie von Gebäude anlegen"), page);
    cbDaemmungKopie->setObjectName(QStringLiteral("cbDaemmungKopie"));
    cbDaemmungKopie->setChecked(true);
    outer->addSpacing(8);
    outer->addWidget(cbDaemmungKopie);
    AddHint(outer, page, T(7456, "Wählen Sie die Bauteile, die gedämmt oder ersetzt werden sollen."), "lblKomm");
    outer->addStretch(1);
    return page;
}

QWidget* TFrSanierAssist::BuildHeatPumpPage()
{
    const TProductPage p = ProductPage(this, "vgPump",
                                       {{"vgBauart", "Bauart"},
                                        {"vgBezeichnung", "Bezeichnung"},
                                        {"vgMaxVorl", "max. Vorlauftemperatur [°C]"},
                                        {"vgLeistung", "max. Leistung [kW]"},
                                        {"vgZuheizung", "el. Zuheizung [kW]"},
                                        {"vgHatUmwpumpe", "Umwälzpumpe integriert"}},
                                       "vgPumpImage", "cxImage_HP", "Wärmepumpe aus Katalog laden", nullptr, "btnPumpSelect");
    btnPumpSelect = p.Load;
    connect(btnPumpSelect, &QPushButton::clicked, this, [this] {
        ChooseHeatPump();
        ShowPump(false);
    });
    return p.Page;
}

QWidget* TFrSanierAssist::BuildPumpPage()
{
    const TProductPage p = ProductPage(this, "vgUPump",
                                       {{"vgName", "Pumpenname"},
                                        {"cxEditorRow1", "Hersteller"},
                                        {"vgType", "Typ"},
                                        {"vgStagesNumber", "Stufenanzahl"},
                                        {"vgDN", "Nennweite"},
                                        {"vgLabel", "Energielabel"}},
                                       "vgUPumpImage", "imPicture", "Pumpe aus Katalog laden", "lblPumpKatalog", "btnUPselect");
    auto* labelImage = new QLabel(p.Page);
    labelImage->setObjectName(QStringLiteral("imLabelPicture"));
    labelImage->setFixedSize(60, 60);
    p.Rows->addRow(QStringLiteral("Bild"), labelImage);
    btnUPselect = p.Load;
    connect(btnUPselect, &QPushButton::clicked, this, [this] { btnUPselectClick(); });
    return p.Page;
}

QWidget* TFrSanierAssist::BuildSupplyPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    AddHint(layout, page,
            QStringLiteral("Wählen Sie die gewünschte Vorlauftemperatur aus der Combobox aus oder geben Sie sie dort "
                           "ein. Alternativ können Sie die gewünschte Vorlauftemperatur durch Klicken auf einen Balken "
                           "im Diagramm übernehmen."),
            "lblKomm2");
    auto* row = new QHBoxLayout();
    row->addWidget(Label(QStringLiteral("Gewünschte Vorlauftemperatur"), "lblAuswahl", page));
    auto* hiddenEdit = new QLineEdit(page);
    hiddenEdit->setObjectName(QStringLiteral("nedAuswahl"));
    hiddenEdit->hide();
    cbNedAuswahl = new QComboBox(page);
    cbNedAuswahl->setObjectName(QStringLiteral("cbNedAuswahl"));
    cbNedAuswahl->setEditable(true);
    cbNedAuswahl->addItems({QStringLiteral("45"), QStringLiteral("50"), QStringLiteral("55"), QStringLiteral("60")});
    cbNedAuswahl->setFixedWidth(80);
    row->addWidget(cbNedAuswahl);
    row->addWidget(Label(QStringLiteral("°C"), "lblAuswahlEinh", page));
    row->addStretch(1);
    layout->addLayout(row);
    connect(cbNedAuswahl, &QComboBox::activated, this, [this] { cbNedAuswahlChange(); });
    connect(cbNedAuswahl->lineEdit(), &QLineEdit::editingFinished, this, [this] { cbNedAuswahlChange(); });

    cxGrid1 = new QChartView(page);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setMinimumHeight(300);
    cxGrid1->setRenderHint(QPainter::Antialiasing);
    cxGrid1->hide();
    layout->addWidget(cxGrid1, 1);
    // The legend: one line per column below the chart, so that no text is cut short.
    lblLegend = new QLabel(page);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    lblLegend->setTextFormat(Qt::RichText);
    lblLegend->hide();
    layout->addWidget(lblLegend);

    // The generator details stay hidden; they keep the presets' generator fields.
    PanelDetails = new QWidget(page);
    PanelDetails->setObjectName(QStringLiteral("PanelDetails"));
    auto* details = new QHBoxLayout(PanelDetails);
    btnAuswahl = new QPushButton(T(7534, "Wärmeerzeuger wählen"), PanelDetails);
    btnAuswahl->setObjectName(QStringLiteral("btnAuswahl"));
    details->addWidget(btnAuswahl);
    PanelDetails->hide();
    layout->addWidget(PanelDetails);
    layout->addStretch(0);
    connect(btnAuswahl, &QPushButton::clicked, this, [this] {
        int kind = 0, id = 0;
        const TProductCatalogueBrowser& browse = CatalogueBrowser();
        QWidget* top = window();
        if (!browse || !FPresets || !browse(top->height(), top->width(), QLatin1Char('A'), kind, id))
            return;
        FPresets->KesselNr = kind;
        FPresets->KesselTabID = id;
        if (kind >= 1 && kind <= 12) {
            cbNedAuswahl->setCurrentText(QStringLiteral("65"));
            FPresets->Vorlauftemperatur = 65;
        }
        SavePresetsIfStored();
    });
    return page;
}

QWidget* TFrSanierAssist::BuildRadiatorPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    AddHint(layout, page,
            QStringLiteral("Wählen Sie hier bitte den Heizkörpertyp aus, durch den thermisch ungünstige Heizkörper "
                           "ersetzt werden sollen. Wenn Sie Länge, Höhe und Tiefe ändern lassen möchten, wählen Sie "
                           "bitte die entsprechenden Checkboxen an und geben die Werte vor."),
            "lblKomm3");

    auto* typeRow = new QHBoxLayout();
    typeRow->addWidget(Label(T(4889, "Heizkörper"), "lblTyp", page));
    HKImageComboBox = new QComboBox(page);
    HKImageComboBox->setObjectName(QStringLiteral("HKImageComboBox"));
    HKImageComboBox->addItem(QStringLiteral("Platte"), 1);
    HKImageComboBox->addItem(QStringLiteral("Stahl"), 2);
    HKImageComboBox->addItem(QStringLiteral("Guss"), 0);
    HKImageComboBox->setMinimumWidth(140);
    typeRow->addWidget(HKImageComboBox);
    auto* picture = new QToolButton(page);
    picture->setObjectName(QStringLiteral("SpdBtnHK"));
    picture->setAutoRaise(true);
    typeRow->addWidget(picture);
    auto* special = new QGroupBox(QStringLiteral("Bezeichnung"), page);
    special->setObjectName(QStringLiteral("GBSonderbauform"));
    auto* specialLayout = new QHBoxLayout(special);
    eSonderName = new QLineEdit(special);
    eSonderName->setObjectName(QStringLiteral("eSonderName"));
    eSonderName->setReadOnly(true);
    specialLayout->addWidget(eSonderName);
    typeRow->addWidget(special, 1);
    layout->addLayout(typeRow);

    auto* panels = new QHBoxLayout();
    struct TPanelDef {
        const char* Name;
        int Title;
        const char* TitleDesign;
        const char* MaxName;
        const char* MinName;
        int MaxLabel;
        const char* MaxDesign;
        int MinLabel;
        const char* MinDesign;
        const char* CheckName;
        int Check;
        const char* CheckDesign;
        int calc::TModelVirSanierung::*MaxField;
        int calc::TModelVirSanierung::*MinField;
    };
    using S = calc::TModelVirSanierung;
    const TPanelDef defs[] = {
        {"pnlHoehe", 7464, "Höhe", "CmBHoehe", "cmbHoeheMin", 7468, "Maximale Höhe", 7469, "Minimale Höhe", "cbHoehe",
         7473, "Höhe ändern", &S::HKHoeheMax, &S::HKHoeheMin},
        {"pnlTiefe", 7465, "Tiefe", "cmbTiefe", "cmbTiefeMin", 7470, "Maximale Tiefe", 7471, "Minimale Tiefe",
         "cbTiefeTyp", 7474, "Tiefe ändern", &S::HKTiefeMax, &S::HKTiefeMin},
        {"pnlLaenge", 7463, "Länge", "cmbLaenge", "cmbLaengeMin", 7466, "Maximale Länge", 7467, "Minimale Länge",
         "cbGliedLaenge", 7472, "Gliederzahl ändern", &S::HKLaengeMax, &S::HKLaengeMin}};
    auto* filter = new TSizeKeyFilter(this);
    for (const TPanelDef& d : defs) {
        auto* box = new QGroupBox(T(d.Title, d.TitleDesign), page);
        box->setObjectName(QString::fromLatin1(d.Name));
        auto* grid = new QGridLayout(box);
        QComboBox* boxes[2];
        const char* boxNames[] = {d.MaxName, d.MinName};
        const int labelNrs[] = {d.MaxLabel, d.MinLabel};
        const char* labelDesigns[] = {d.MaxDesign, d.MinDesign};
        int S::*fields[] = {d.MaxField, d.MinField};
        for (int i = 0; i < 2; ++i) {
            QLabel* caption = Label(T(labelNrs[i], labelDesigns[i]), nullptr, box);
            caption->setObjectName(QString::fromLatin1(boxNames[i]) + QStringLiteral("Caption"));
            grid->addWidget(caption, i, 0);
            boxes[i] = new QComboBox(box);
            boxes[i]->setObjectName(QString::fromLatin1(boxNames[i]));
            boxes[i]->setEditable(true);
            boxes[i]->setInsertPolicy(QComboBox::NoInsert);
            boxes[i]->setMinimumWidth(90);
            boxes[i]->lineEdit()->installEventFilter(filter);
            grid->addWidget(boxes[i], i, 1);
            QLabel* unit = Label(QStringLiteral("mm"), nullptr, box);
            unit->setObjectName(QString::fromLatin1(boxNames[i]) + QStringLiteral("Unit"));
            grid->addWidget(unit, i, 2);
            auto size = std::make_unique<TSizeBox>();
            size->Box = boxes[i];
            size->Field = fields[i];
            FSizeBoxes.push_back(std::move(size));
            const int sizeIndex = int(FSizeBoxes.size()) - 1;
            connect(boxes[i], &QComboBox::currentTextChanged, this, [this, sizeIndex] {
                if (!FLoading)
                    SizeChanged(sizeIndex);
            });
        }
        auto* check = new QCheckBox(T(d.Check, d.CheckDesign), box);
        check->setObjectName(QString::fromLatin1(d.CheckName));
        grid->addWidget(check, 2, 0, 1, 3);
        panels->addWidget(box);
    }
    layout->addLayout(panels);
    CmBHoehe = FSizeBoxes[0]->Box;
    cmbHoeheMin = FSizeBoxes[1]->Box;
    cmbTiefe = FSizeBoxes[2]->Box;
    cmbTiefeMin = FSizeBoxes[3]->Box;
    cmbLaenge = FSizeBoxes[4]->Box;
    cmbLaengeMin = FSizeBoxes[5]->Box;
    cbHoehe = page->findChild<QCheckBox*>(QStringLiteral("cbHoehe"));
    cbTiefeTyp = page->findChild<QCheckBox*>(QStringLiteral("cbTiefeTyp"));
    cbGliedLaenge = page->findChild<QCheckBox*>(QStringLiteral("cbGliedLaenge"));

    cbAukVor = new QCheckBox(QStringLiteral("Überall Austauschkonvektoren einsetzen"), page);
    cbAukVor->setObjectName(QStringLiteral("cbAukVor"));
    layout->addWidget(cbAukVor);
    cbSpreizung = new QCheckBox(T(7461, "Spreizung reduzieren"), page);
    cbSpreizung->setObjectName(QStringLiteral("cbSpreizung"));
    layout->addWidget(cbSpreizung);
    gbSpreizung = new QGroupBox(page);
    gbSpreizung->setObjectName(QStringLiteral("gbSpreizung"));
    auto* spread = new QHBoxLayout(gbSpreizung);
    spread->addWidget(Label(T(7462, "Maximale Spreizung"), "lblSpreizung", gbSpreizung));
    nedSpreizung = new QLineEdit(gbSpreizung);
    nedSpreizung->setObjectName(QStringLiteral("nedSpreizung"));
    nedSpreizung->setValidator(new QIntValidator(0, 100, nedSpreizung));
    nedSpreizung->setFixedWidth(50);
    spread->addWidget(nedSpreizung);
    spread->addWidget(Label(QStringLiteral("°K"), "lblSpreizungEinh", gbSpreizung));
    spread->addStretch(1);
    layout->addWidget(gbSpreizung);
    layout->addStretch(1);

    connect(HKImageComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            TypeChosen();
    });
    const std::pair<QCheckBox*, bool S::*> checks[] = {
        {cbHoehe, &S::IsHoehe}, {cbTiefeTyp, &S::IsTiefeTyp}, {cbGliedLaenge, &S::IsGliedLaenge}, {cbSpreizung, &S::IsSpreizung}};
    for (const auto& [box, field] : checks) {
        connect(box, &QCheckBox::clicked, this, [this, field = field](bool checked) {
            if (FPresets)
                FPresets->*field = checked;
            ApplySpreadBox();
            SavePresetsIfStored();
        });
    }
    connect(cbAukVor, &QCheckBox::toggled, this, [this](bool checked) {
        for (const auto& s : FSizeBoxes)
            s->Box->setEnabled(!checked);
        for (QCheckBox* b : {cbHoehe, cbTiefeTyp, cbGliedLaenge})
            b->setEnabled(!checked);
    });
    return page;
}

QWidget* TFrSanierAssist::BuildOverviewPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    cGRaumTabelle = new QTableView(page);
    cGRaumTabelle->setObjectName(QStringLiteral("cGRaumTabelle"));
    cGRaumTabelle->verticalHeader()->hide();
    cGRaumTabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(cGRaumTabelle, 1);
    auto* memo = new QLabel(page);
    memo->setObjectName(QStringLiteral("cxMemo1"));
    memo->setWordWrap(true);
    memo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    memo->setFrameShape(QFrame::StyledPanel);
    memo->setMargin(6);
    memo->setStyleSheet(QStringLiteral("background: white"));
    memo->setText(QStringLiteral("Die blau dargestellten Heizkörper wurden vom Assistenten ausgetauscht.\n\n"
                                 "Sie können diese durch Austauschkonvektoren (grün) ersetzen, indem Sie diese in der "
                                 "Spalte \"AUK wählen\" anklicken. Mit \"Weiter\" werden diese in die Variante "
                                 "übernommen.\n\nMit \"Fertig\" gelangen Sie direkt zum Ergebnis."));
    memo->setFixedWidth(200);
    layout->addWidget(memo);
    return page;
}

void TFrSanierAssist::Initialize()
{
    PageContrSan->setTabText(pgDaem, T(7475, "Dämmungsassistent"));
    PageContrSan->setTabText(pgWE, QStringLiteral("Wärmepumpenauswahl"));
    PageContrSan->setTabText(pgUP, QStringLiteral("Pumpenauswahl"));
    PageContrSan->setTabText(pgKessel, T(7476, "Sanierungsverfahren"));
    PageContrSan->setTabText(pgHK, T(7477, "Heizkörperauswahl"));
    PageContrSan->setTabText(pgHKUe, QStringLiteral("Heizkörperübersicht"));
    btnApply->setText(T(7455, "Fertig"));
    btnPrevPage->setText(T(5845, "Zurück"));
    btnNextPage->setText(T(82, "Weiter"));
    btnExit->setText(T(5331, "Abbrechen"));

    // Windows and doors of the typology database, in their order.
    FLoading = true;
    for (int i : {2, 3}) {
        TInsulationRow& r = *FRows[i];
        r.Names->clear();
        r.Values->clear();
        if (environment::TDbConnection* typology = environment::TypologyConnection()) {
            QSqlQuery q(typology->Database());
            q.prepare(QStringLiteral("select Beschr, Uwert, LanguageID from TuerenFenster where BautNr = :Nr order by LfNr"));
            q.bindValue(QStringLiteral(":Nr"), i == 2 ? 3 : 1);
            if (q.exec())
                while (q.next()) {
                    const int language = q.value(2).toInt();
                    r.Names->addItem(language >= 1 ? environment::GetText(language) : q.value(0).toString());
                    r.Values->addItem(QString::number(q.value(1).toDouble()));
                }
        }
        r.Names->setCurrentIndex(std::min(i == 2 ? 3 : 4, r.Names->count() - 1));
        r.Values->setCurrentIndex(r.Names->currentIndex());
    }
    FLoading = false;
}

// --- pages shown and the active page ------------------------------------------------------------

void TFrSanierAssist::ShowPageTab(QWidget* page, bool visible)
{
    PageContrSan->setTabVisible(PageContrSan->indexOf(page), visible);
}

bool TFrSanierAssist::PageShown(QWidget* page) const
{
    return PageContrSan->isTabVisible(PageContrSan->indexOf(page));
}

int TFrSanierAssist::ActiveIndex() const
{
    return PageContrSan->currentIndex();
}

void TFrSanierAssist::SetActiveIndex(int index)
{
    if (index >= 0 && index < PageContrSan->count()) {
        if (!PageContrSan->isTabVisible(index))
            PageContrSan->setTabVisible(index, true);
        PageContrSan->setCurrentIndex(index);
    }
}

void TFrSanierAssist::SavePresetsIfStored()
{
    if (FPresets && FPresets->ExistingPresets && !FLoading)
        FPresets->Save(false);
}

void TFrSanierAssist::Detach()
{
    if (cGRaumTabelle)
        cGRaumTabelle->setModel(nullptr);
    FRoomSource.reset();
    FPresets = nullptr;
    FBuilding = nullptr;
    FOriginal = nullptr;
    HeatPump = nullptr;
    HeatPumpChosen = false;
    Pump = nullptr;
    PumpFromDialog = nullptr;
    FCandidates.clear();
    FMode = 0;
}

// --- Start ----------------------------------------------------------------------------------------

void TFrSanierAssist::Start(int mode, calc::TModelVirBuilding* building)
{
    FLoading = true;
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
        if (building)
            CountAndBuildChart();
    }
    ApplyBusy = false;
    InsulationOnly = false;
    cbDaemmungKopie->hide();

    calc::TModelVirProject* project = calc::CurrentProject();
    if (mode == 2 || mode == 4) {
        // Presets of an earlier run that was left without Apply never got a building or a row.
        if (FPresets && !FPresets->ExistingPresets && !FPresets->Building && FPresets->Project == project && project)
            project->RenovationPresets.Remove(FPresets);
        FPresets = project ? project->NewOwned<calc::TModelVirSanierung>() : nullptr;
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
            btnApply->setText(T(7455, "Fertig"));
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
    } else {
        FPresets = building && building->RenovationPresets().Count() > 0
                       ? building->RenovationPresets().Item<calc::TModelVirSanierung>(0)
                       : nullptr;
        for (QWidget* p : {tabKessel, tabHK, TabWE, tabUP, tabHKUe})
            ShowPageTab(p, true);
        if (FPresets) {
            FPresets->ExistingPresets = true;
            // The building the assistant was started for is the tree's current one.
            if (calc::TModelVirBuilding* current = building ? building : FHost.CurrentBuilding()) {
                FPresets->Building = current;
                FPresets->Number = current->Number;
            }
            FPresets->Save(false);
            cbNedAuswahl->setCurrentText(QString::number(std::lround(FPresets->Vorlauftemperatur)));
            SelectHeatPumpByGuid(FPresets->KesselGUID);
        }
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

    if (mode >= 1 && mode <= 3 && FPresets) {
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
        nedSpreizung->setText(QStringLiteral("15"));
        cbSpreizung->hide();
        gbSpreizung->hide();
        PanelDetails->hide();
        cbAukVor->show();
        if (cGRaumTabelle)
            cGRaumTabelle->setModel(nullptr);
        FRoomSource = std::make_unique<TRaumTabelleDataSource>(FPresets->Building ? FPresets->Building : building, FOriginal);
        cGRaumTabelle->setModel(FRoomSource.get());
        cGRaumTabelle->resizeColumnsToContents();
        ApplySpreadBox();
    }
    LoadInsulationPage();
    FLoading = false;
    if (mode >= 1 && mode <= 3)
        UpdateButtons();
    else if (mode == 4) {
        btnNextPage->hide();
        btnPrevPage->hide();
    }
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
        btnApply->setText(T(7455, "Fertig"));
        set(true, true, false, abbrechen);
    } else if (page == pgDaem) {
        set(true, false, false, abbrechen);
    } else if (page == pgWE) {
        btnPrevPage->show();
        btnExit->setText(abbrechen);
    } else if (page == pgHKUe) {
        btnExit->setText(fertig);
    }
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
    if (ActiveIndex() == pgHK || ActiveIndex() == pgHKUe) {
        ConvectorsApplied() = false;
        if (FPresets)
            FPresets->Vorlauftemperatur = TargetFromBox();
        ProposeConvectorsForVariant();
        if (ActiveIndex() == pgHKUe)
            WriteChosenConvectors(false);
        btnApplyClick();
        if ((cbAukVor->isChecked() && ActiveIndex() == pgHKUe) || (!FullRun && ActiveIndex() == pgHK)) {
            WriteChosenConvectors(true);
            btnApplyClick();
        }
    }
    if (FApplyFailed) {
        // Apply has put the user on the page of the refused value; Next goes no further.
        UpdateButtons();
        return;
    }
    if (ActiveIndex() == pgHKUe && FPresets && FPresets->Building && cbAukVor->isChecked()) {
        WriteChosenConvectors(true);
        btnApplyClick();
        btnExitClick();
    }
    if (ActiveIndex() != pgHKUe)
        SetActiveIndex(i + 1);
    UpdateButtons();
    if (ActiveIndex() == pgKessel && !HeatPumpChosen) {
        SetActiveIndex(pgWE);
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
    btnApplyClick();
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

int TFrSanierAssist::TargetFromBox() const
{
    return EntryValue(cbNedAuswahl->currentText());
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
    const TCheckResult r = renovation::CheckFixedRadiators(FixedCount, FPresets ? FPresets->Vorlauftemperatur : 0.0);
    if (message)
        *message = r.Message;
    return r.Passed;
}

bool TFrSanierAssist::ApplyChecksPassed()
{
    const TCheckResult target = CheckTargetTemperature(TargetFromBox());
    if (!target.Passed) {
        FailApply(target);
        return false;
    }
    const TCheckResult fixed = renovation::CheckFixedRadiators(FixedCount, FPresets->Vorlauftemperatur);
    if (!fixed.Passed) {
        FailApply(fixed);
        return false;
    }
    if (FPresets->IsSpreizung) {
        const TCheckResult spread = CheckSpread(EntryValue(nedSpreizung->text()));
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
    calc::TModelVirProject* project = FPresets->Project;
    if (InsulationOnly) {
        if (cbDaemmungKopie->isChecked()) {
            if (!FPresets->CreateVariantBuilding(FBuilding ? static_cast<calc::TModelVirCore*>(FBuilding) : FHost.TreeSelection()))
                return;
            FPresets->AddToBuilding();
            FPresets->Insert();
            FPresets->Save(false);
            StoreWindowAndDoorValues();
            FPresets->ApplyToElements();
            FPresets->Save(false);
        } else {
            calc::TModelVirBuilding* current = FBuilding ? FBuilding : FHost.CurrentBuilding();
            if (!current)
                return;
            FPresets->Building = current;
            FPresets->Number = current->Number;
            current->Sanierungsalternative = false;
            current->Save(false);
            StoreWindowAndDoorValues();
            FPresets->ApplyToElements();
        }
        btnExitClick();
        return;
    }

    if (ApplyBusy)
        return;
    ApplyBusy = true;
    if (!ApplyChecksPassed())
        return;

    // The variant: made by a new run, made afresh on the radiator page of an existing one.
    if (!FPresets->ExistingPresets) {
        if (!FPresets->CreateVariantBuilding(FBuilding ? static_cast<calc::TModelVirCore*>(FBuilding) : FHost.TreeSelection())) {
            ApplyBusy = false;
            return;
        }
        FPresets->AddToBuilding();
        FPresets->Insert();
    } else if (!FullRun && ActiveIndex() == pgHK) {
        calc::TModelVirBuilding* old = FPresets->Building;
        calc::TModelVirBuilding* source = old ? old->GetOriginalBuilding() : nullptr;
        if (!old || !source) {
            ApplyBusy = false;
            return;
        }
        QString question = T(7489, "Die Variante \"%s\" wird gelöscht und neu angelegt. Fortfahren?");
        if (!FHost.Confirm(question.replace(QStringLiteral("%s"), old->Name))) {
            ApplyBusy = false;
            return;
        }
        QString pumpName;
        if (calc::TModelVirCircuit* first = CircuitAt(old, 0))
            pumpName = first->PumpName;
        Pump = FindPump(FCandidates, pumpName);
        const int target = TargetFromBox();
        // The old presets go with the old variant: nothing may refer to them afterwards.
        cGRaumTabelle->setModel(nullptr);
        FRoomSource.reset();
        FPresets = nullptr;
        FHost.DeleteBuilding(old);
        FPresets = project->NewOwned<calc::TModelVirSanierung>();
        FPresets->Vorlauftemperatur = target;
        if (!FPresets->CreateVariantBuilding(source)) {
            ApplyBusy = false;
            return;
        }
        FPresets->AddToBuilding();
        FPresets->Insert();
        FPresets->ExistingPresets = true;
        FHost.ShowRenovationTab();
        FHost.UpdateNavButtons();
    }
    FPresets->Vorlauftemperatur = TargetFromBox();
    calc::TModelVirBuilding* variant = FPresets->Building;

    // The heat pump of the variant.
    if (HeatPump && variant) {
        const environment::TGuid guid = HeatPump->GetUUID();
        core::TmainBuServ* services = core::TAppData::BaseServices();
        auto* cache = services ? dynamic_cast<catalog::TCatalog*>(services->GetCatalog()) : nullptr;
        variant->HeatPump = cache ? cache->FindModelEntry(guid) : nullptr;
        variant->hpGUID = guid;
        FPresets->KesselGUID = guid;
    }
    // The pump into the variant's circuits.
    if (Pump && !Pump->GetLongDescription().isEmpty() && variant) {
        for (calc::TModelVirCore* item : variant->Circuits()) {
            auto* circuit = static_cast<calc::TModelVirCircuit*>(item);
            WritePumpToCircuit(*Pump, *circuit);
            if (!WritePumpCurves(*Pump, *circuit)) {
                environment::Log().Write(2, environment::lkError, QStringLiteral("Fehler beim Öffnen der Tabelle Kennlinien"));
                return; // ApplyBusy stays set until the next Start
            }
        }
    }
    FPresets->Save(false);
    if (variant)
        variant->Save(false);

    FPresets->AWErsetz = FRows[1]->ReplaceBox->isChecked();
    FPresets->IWErsetz = FRows[6]->ReplaceBox->isChecked();
    FPresets->DAErsetz = FRows[0]->ReplaceBox->isChecked();
    FPresets->DEErsetz = FRows[4]->ReplaceBox->isChecked();
    FPresets->FBErsetz = FRows[5]->ReplaceBox->isChecked();
    StoreWindowAndDoorValues();
    FPresets->ApplyToElements();

    RenovationRequested() = true;
    TakeSizesIntoPresets(true);
    FPresets->IsGliedLaenge = cbGliedLaenge->isChecked();
    FPresets->IsTiefeTyp = cbTiefeTyp->isChecked();
    FPresets->IsHoehe = cbHoehe->isChecked();
    FPresets->IsSpreizung = cbSpreizung->isChecked();
    FPresets->Save(false);

    environment::Log().Write(3, environment::lkInfo, QStringLiteral("Sanierung startet"));
    FHost.CalcAll();
    Start(1, variant);
    if (ActiveIndex() == pgHKUe && FPresets && FPresets->Building && ConvectorsApplied() && FullRun) {
        FHost.EnableToolBar(true);
        btnExitClick();
    }
    if (FRoomSource)
        FRoomSource->DataChanged();
}

void TFrSanierAssist::btnExitClick()
{
    bool hasBuilding = FPresets && FPresets->Building;
    if (FMode == 4 && !cbDaemmungKopie->isChecked() && FPresets) {
        // The presets of an insulation without copy never become a row.
        FPresets->Project->RenovationPresets.Remove(FPresets);
        FPresets = nullptr;
        hasBuilding = false;
    }
    environment::Log().Write(3, environment::lkInfo, QStringLiteral("TFrSanierAssist.btnExitClick"));
    FHost.ShowWorkArea(hasBuilding);
    FHost.EnableToolBar(true);
    FHost.UpdateNavButtons();
}

// --- insulation page ----------------------------------------------------------------------------

double TFrSanierAssist::PresentUValue(int row) const
{
    return FRows[row]->Ist->text().toDouble();
}

void TFrSanierAssist::UpdateRenovatedLabel(int row)
{
    TInsulationRow& r = *FRows[row];
    if (r.Replacement) {
        r.Values->setCurrentIndex(r.Names->currentIndex());
        r.San->setText(r.Add->isChecked() ? UValueText(r.Values->currentText().toDouble()) : QString());
        return;
    }
    r.San->setText(r.Add->isChecked() ? RenovatedUValueText(PresentUValue(row), r.Edit->text().toDouble()) : QString());
}

void TFrSanierAssist::EnableInsulationControls()
{
    for (const auto& r : FRows) {
        const bool on = r->Add->isChecked();
        QWidget* control = r->Replacement ? static_cast<QWidget*>(r->Names) : r->Edit;
        control->setEnabled(on);
        control->setStyleSheet(on ? QStringLiteral("background: white") : QStringLiteral("background: #E8E8DC"));
    }
}

void TFrSanierAssist::InsulationChecked(int row)
{
    TInsulationRow& r = *FRows[row];
    if (FPresets)
        FPresets->*r.Flag = r.Add->isChecked();
    EnableInsulationControls();
    if (!r.Replacement && r.Add->isChecked() && EntryValue(r.Edit->text()) == 0)
        r.Edit->setText(QString::number(r.DefaultThickness));
    UpdateRenovatedLabel(row);
    SavePresetsIfStored();
}

void TFrSanierAssist::ThicknessChanged(int row)
{
    TInsulationRow& r = *FRows[row];
    if (FPresets)
        FPresets->*r.Thickness = EntryValue(r.Edit->text());
    UpdateRenovatedLabel(row);
    SavePresetsIfStored();
}

void TFrSanierAssist::StepThickness(int row, int step)
{
    TInsulationRow& r = *FRows[row];
    if (!r.Edit->isEnabled())
        return;
    const int v = EntryValue(r.Edit->text());
    if (step > 0 && v < 1000)
        r.Edit->setText(QString::number(std::min(1000, v + 2)));
    else if (step < 0 && v > 0)
        r.Edit->setText(QString::number(v < 3 ? 1 : v - 2));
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
    const QString catalogueName = current->GebKatName.section(QLatin1Char('|'), 0, 0).trimmed();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select Kennzeichen, \"U-Wert\" from BauteilKatalog where GebKatName = :Name and "
                             "Kennzeichen in ('DA', 'DE', 'AW', 'FB', 'IW')"));
    q.bindValue(QStringLiteral(":Name"), catalogueName);
    if (q.exec())
        while (q.next())
            for (const auto& r : FRows)
                if (r->Code == q.value(0).toString())
                    r->Ist->setText(UValueText(q.value(1).toDouble()));
    calc::TModelVirBuilding* own = current->Sanierungsalternative && current->GetOriginalBuilding()
                                       ? current->GetOriginalBuilding()
                                       : current;
    for (int i : {2, 3}) {
        TInsulationRow& r = *FRows[i];
        QVariant u;
        try {
            const int id = calc::ScalarSql(db,
                                           QStringLiteral("select Katalog_ID from Bauteil where GebaeudeNr = :Nr and "
                                                          "BauteilTyp = :Typ"),
                                           {{"Nr", own->Number}, {"Typ", i == 2 ? 5 : 3}})
                               .toInt();
            if (id >= 1)
                u = calc::ScalarSql(db, QStringLiteral("select \"U-Wert\" from BauteilKatalog where Bauteil_ID = :Id"),
                                    {{"Id", id}});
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
            r->Edit->setText(d > 0 ? QString::number(std::lround(d)) : QString());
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

void TFrSanierAssist::ShowChart(const TClassCounts& all, const TClassCounts& fixed)
{
    AllCount = all;
    FixedCount = fixed;
    ChartColumns = renovation::BuildChart(AllCount);
    if (ChartColumns.empty())
        return;
    auto* chart = new QChart();
    auto* series = new QStackedBarSeries(chart);
    series->setName(T(7485, "Heizkörper"));
    QStringList categories;
    for (const TChartColumn& c : ChartColumns)
        categories << QString::number(c.Label);
    for (int j = 0; j < int(ChartColumns.size()); ++j) {
        const TChartColumn& c = ChartColumns[j];
        auto* set = new QBarSet(PercentText(c.Percent) + QStringLiteral(" % ") + T(7460, "der Heizkörper benötigen") +
                                QStringLiteral(" ") + QString::number(c.Label) + QStringLiteral(" °C."));
        for (int k = 0; k < int(ChartColumns.size()); ++k)
            *set << (k == j ? c.Percent : 0.0);
        series->append(set);
        connect(set, &QBarSet::clicked, this, [this](int index) {
            if (index < 0 || index >= int(ChartColumns.size()))
                return;
            const int t = std::clamp(ChartColumns[index].Label, 45, 60);
            cbNedAuswahl->setCurrentText(QString::number(t));
        });
    }
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis(chart);
    axisX->append(categories);
    axisX->setTitleText(T(2234, "Vorlauftemperatur") + QStringLiteral(", [°C]"));
    auto* axisY = new QValueAxis(chart);
    axisY->setRange(0, 100);
    axisY->setTitleText(QStringLiteral("[%]"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    chart->legend()->hide();
    QStringList lines;
    for (QBarSet* set : series->barSets())
        lines << QStringLiteral("<span style=\"color:%1\">&#9632;</span> %2")
                     .arg(set->color().name(), set->label().toHtmlEscaped());
    lblLegend->setText(lines.join(QStringLiteral("<br>")));
    lblLegend->show();
    QChart* old = cxGrid1->chart();
    cxGrid1->setChart(chart);
    delete old;
    cxGrid1->show();
}

void TFrSanierAssist::cbNedAuswahlChange()
{
    int t = EntryValue(cbNedAuswahl->currentText());
    if (t != 45 && t != 50 && t != 55 && t != 60)
        t = FPresets ? static_cast<int>(std::lround(FPresets->Vorlauftemperatur)) : 55;
    t = std::clamp(t, 45, 60);
    cbNedAuswahl->setCurrentText(QString::number(t));
    if (FPresets)
        FPresets->Vorlauftemperatur = t;
}

// --- heat pump and pump ----------------------------------------------------------------------------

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
    set("vgMaxVorl", QString::asprintf("%0.0f", hp->GetMaxInletTemperature()));
    set("vgLeistung", QString::asprintf("%0.1f", hp->GetMaxThermalCapacity() / 1000.0));
    set("vgZuheizung", hp->GetHasAdditionalHeating()
                           ? QString::asprintf("%0.1f", hp->GetThermalCapacityAdditionalHeating() / 1000.0)
                           : QStringLiteral("nicht vorhanden"));
    set("vgHatUmwpumpe", integrated);
    auto* image = TabWE->findChild<QLabel*>(QStringLiteral("cxImage_HP"));
    QPixmap picture;
    if (hp->HasMedia())
        if (std::optional<QByteArray> bytes = catalog::TCatalogMediaHelperClass::GetMediaStream(
                hp, catalog::cmtView, domain::metJpeg))
            picture.loadFromData(*bytes, "JPG");
    image->setEnabled(!picture.isNull());
    image->setPixmap(picture.isNull() ? QPixmap() : picture.scaled(image->size(), Qt::KeepAspectRatio));
    HeatPumpChosen = true;
    HeatPump = hp;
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
        edit("vgType")->setText(QStringLiteral("geregelt"));
        edit("vgStagesNumber")->setText(QStringLiteral("-"));
        edit("vgDN")->setText(p.GetNominalWidth());
        edit("vgLabel")->setText(p.GetEnergyEfficiencyClass()->GetCaption());
        ShowPicture(tabUP->findChild<QLabel*>(QStringLiteral("imLabelPicture")), PictureFromTable(LabelPictureName(p)));
        ShowPicture(tabUP->findChild<QLabel*>(QStringLiteral("imPicture")), PictureFromTable(PumpPictureName(p)));
    };
    if (FPresets && !FPresets->Building && !Pump) {
        clear();
        return;
    }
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
        // Only the variant takes the pump; the building it was made from keeps its own.
        if (FPresets && FPresets->Building && FPresets->Building->Sanierungsalternative)
            for (calc::TModelVirCore* item : FPresets->Building->Circuits())
                WritePumpToCircuit(*Pump, *static_cast<calc::TModelVirCircuit*>(item));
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
        const int found = box->findText(QString::number(stored));
        index = found >= 0 ? found : box->count() - 1;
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
        eSonderName->setText(T(nameText, nameDesign));
    auto* lengthPanel = tabHK->findChild<QGroupBox*>(QStringLiteral("pnlLaenge"));
    lengthPanel->setTitle(members ? T(7472, "Gliederzahl ändern") : T(7463, "Länge"));
    tabHK->findChild<QLabel*>(QStringLiteral("cmbLaengeCaption"))->setText(members ? QStringLiteral("Max Gliederzahl") : QStringLiteral("Maximale Länge"));
    tabHK->findChild<QLabel*>(QStringLiteral("cmbLaengeMinCaption"))->setText(members ? QStringLiteral("Min Gliederzahl") : QStringLiteral("Minimale Länge"));
    tabHK->findChild<QLabel*>(QStringLiteral("cmbLaengeUnit"))->setVisible(!members);
    tabHK->findChild<QLabel*>(QStringLiteral("cmbLaengeMinUnit"))->setVisible(!members);
    cbGliedLaenge->setText(members ? T(7472, "Gliederzahl ändern") : T(7483, "Länge ändern"));
    if (members)
        cbTiefeTyp->setText(T(7474, "Tiefe ändern"));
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
        FPresets->Save(false);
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
    FPresets->*FSizeBoxes[box]->Field = EntryValue(FSizeBoxes[box]->Box->currentText());
    SavePresetsIfStored();
}

void TFrSanierAssist::ApplySpreadBox()
{
    nedSpreizung->setEnabled(cbSpreizung->isChecked());
}

} // namespace renovation

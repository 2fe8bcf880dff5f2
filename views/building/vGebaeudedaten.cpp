#include "vGebaeudedaten.h"

#include "ViewHelpers.h"

#include "Main.h"
#include "fraTreeView.h"

#include "CalcEnvironment.h"
#include "HeatPumpCatalog.h"
#include "modCatalogFamilies.h"
#include "modBuilding.h"
#include "modVirContact.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "GlobalQN.h"
#include "ToolsQNUi.h"
#include "logger.h"

#include "FarbPanel.h"
#include "NumEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace views {

namespace {

// The region of the typology the page works in; the typology choice shares it.
std::uint8_t& CurrentTypologyRegion()
{
    static std::uint8_t region = 0;
    return region;
}

// The building type of a typology description: the digit two places after its first "|".
int BuildingTypeIndex(const QString& description)
{
    const qsizetype bar = description.indexOf(QLatin1Char('|'));
    if (bar < 0 || bar + 2 >= description.size())
        return 0;
    const int digit = description.at(bar + 2).digitValue();
    return digit >= 0 && digit <= 4 ? digit : 0;
}

// The first year of a year class: "1958 - 1968" gives 1958, "bis 1918" gives 1918.
int FirstYearOfClass(QString yearClass)
{
    yearClass = yearClass.section(QLatin1Char('-'), 0, 0).trimmed();
    if (yearClass.contains(QLatin1Char(' ')))
        yearClass = yearClass.section(QLatin1Char(' '), 1).trimmed();
    return yearClass.toInt();
}

} // namespace

int NormalizeConstructionYear(int year, int currentYear)
{
    if (year < 0)
        year = 0;
    if (year > currentYear)
        year = currentYear;
    if (year < 100)
        year += 1900;
    return year;
}

int ConstructionYearStep(int year, bool up, int currentYear)
{
    static const int limits[] = {1850, 1900, 1933, 1953, 1963, 1973, 1980, 1985};
    if (up) {
        for (int limit : limits)
            if (limit > 1850 && year < limit)
                return limit;
        return year < currentYear ? currentYear : year;
    }
    for (int i = static_cast<int>(std::size(limits)) - 1; i >= 0; --i)
        if (year > limits[i])
            return limits[i];
    return year;
}

int RowIndexByYear(const std::vector<TTypologyRow>& rows, int year)
{
    if (rows.empty())
        return -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].JahrVon == year)
            return static_cast<int>(i);
        if (rows[i].JahrVon > year)
            return i == 0 ? 0 : static_cast<int>(i) - 1;
    }
    return static_cast<int>(rows.size()) - 1;
}

TfrGebDaten::TfrGebDaten(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frGebDaten"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(MakeSubtitleBar(this, lbSubTitle));
    PageContrGeb = new QTabWidget(this);
    PageContrGeb->setObjectName(QStringLiteral("PageContrGeb"));
    outer->addWidget(PageContrGeb, 1);
    auto label = [this](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        FLabels << l;
        return l;
    };

    tabAdresse = new QWidget;
    tabAdresse->setObjectName(QStringLiteral("tabAdresse"));
    auto* address = new QGridLayout(tabAdresse);
    address->setContentsMargins(16, 12, 16, 12);
    address->setHorizontalSpacing(10);
    auto edit = [this](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(160);
        connect(e, &QLineEdit::textChanged, this, [this, e] { EditBuildingAdressChange(e); });
        return e;
    };
    EditBuildingStreet = edit(tabAdresse, "EditBuildingStreet");
    EditBuildingHausno = edit(tabAdresse, "EditBuildingHausno");
    EditBuildingZip = edit(tabAdresse, "EditBuildingZip");
    EditBuildingCity = edit(tabAdresse, "EditBuildingCity");
    EditBuildingHausno->setMinimumWidth(60);
    EditBuildingZip->setMinimumWidth(60);
    cmbeBuildingCountry = new QComboBox(tabAdresse);
    cmbeBuildingCountry->setObjectName(QStringLiteral("cmbeBuildingCountry"));
    cmbeBuildingCountry->setEditable(true);
    cmbeBuildingCountry->setInsertPolicy(QComboBox::NoInsert);
    cmbeBuildingCountry->addItems({QStringLiteral("DE"), QStringLiteral("A")});
    connect(cmbeBuildingCountry, &QComboBox::currentTextChanged, this, [this] { EditBuildingAdressChange(cmbeBuildingCountry); });
    btNewBuilding = new QPushButton(tabAdresse);
    btNewBuilding->setObjectName(QStringLiteral("btNewBuilding"));
    connect(btNewBuilding, &QPushButton::clicked, this, [] {
        if (mainwindow::TVireltoMainForm* form = mainwindow::MainForm())
            if (QAction* action = form->Command(QStringLiteral("acGebaeudeEinfuegen")))
                action->trigger();
    });
    address->addWidget(label(tabAdresse, "Label5"), 0, 0);
    address->addWidget(EditBuildingStreet, 0, 1);
    address->addWidget(label(tabAdresse, "Label12"), 0, 2);
    address->addWidget(EditBuildingHausno, 0, 3);
    address->addWidget(label(tabAdresse, "Label13"), 1, 0);
    address->addWidget(cmbeBuildingCountry, 1, 1);
    address->addWidget(label(tabAdresse, "Label14"), 2, 0);
    address->addWidget(EditBuildingZip, 2, 1);
    address->addWidget(label(tabAdresse, "Label15"), 2, 2);
    address->addWidget(EditBuildingCity, 2, 3);
    address->addWidget(btNewBuilding, 3, 1);
    address->setColumnStretch(1, 1);
    address->setColumnStretch(3, 1);
    address->setRowStretch(4, 1);
    PageContrGeb->addTab(tabAdresse, QString());

    tabTypol = new QWidget;
    tabTypol->setObjectName(QStringLiteral("tabTypol"));
    auto* typology = new QGridLayout(tabTypol);
    typology->setContentsMargins(16, 12, 16, 12);
    NumEditBaujahr = new controls::TNumEdit(tabTypol);
    NumEditBaujahr->setObjectName(QStringLiteral("NumEditBaujahr"));
    NumEditBaujahr->SetIntegers(4);
    NumEditBaujahr->SetDecimals(0);
    NumEditBaujahr->SetThousandSeparate(false);
    NumEditBaujahr->SetAllowNegative(false);
    NumEditBaujahr->setMaximumWidth(80);
    NumEditBaujahr->installEventFilter(this);
    connect(NumEditBaujahr, &controls::TNumEdit::Exited, this, &TfrGebDaten::NumEditBaujahrExit);
    SBtnPlus = new controls::TSpeedButtonQD(tabTypol);
    SBtnPlus->setObjectName(QStringLiteral("SBtnPlus"));
    SBtnPlus->setText(QStringLiteral("+"));
    SBtnPlus->SetFlat(true);
    SBtnPlus->setToolTip(QStringLiteral("Baujahr erhöhen"));
    SBtnMinus = new controls::TSpeedButtonQD(tabTypol);
    SBtnMinus->setObjectName(QStringLiteral("SBtnMinus"));
    SBtnMinus->setText(QStringLiteral("−"));
    SBtnMinus->SetFlat(true);
    SBtnMinus->setToolTip(QStringLiteral("Baujahr erniedrigen"));
    connect(SBtnPlus, &QToolButton::clicked, this, [this] { YearStep(true); });
    connect(SBtnMinus, &QToolButton::clicked, this, [this] { YearStep(false); });
    ImageFoto = new QLabel(tabTypol);
    ImageFoto->setObjectName(QStringLiteral("ImageFoto"));
    ImageFoto->setFixedSize(240, 180);
    ImageFoto->setFrameShape(QFrame::StyledPanel);
    ImageFoto->setAlignment(Qt::AlignCenter);
    ImageFoto->setScaledContents(true);
    lblTypologie = new QLabel(tabTypol);
    lblTypologie->setObjectName(QStringLiteral("lblTypologie"));
    lblTypologie->setWordWrap(true);
    auto* year = new QHBoxLayout;
    year->addWidget(label(tabTypol, "lblBJahr"));
    year->addWidget(SBtnMinus);
    year->addWidget(NumEditBaujahr);
    year->addWidget(SBtnPlus);
    year->addStretch();
    typology->addLayout(year, 0, 0);
    typology->addWidget(ImageFoto, 1, 0, Qt::AlignLeft);
    typology->addWidget(lblTypologie, 2, 0);
    typology->setRowStretch(3, 1);
    PageContrGeb->addTab(tabTypol, QString());

    tabWP = new QWidget;
    tabWP->setObjectName(QStringLiteral("tabWP"));
    auto* wp = new QVBoxLayout(tabWP);
    wp->setContentsMargins(16, 12, 16, 12);
    lblWP = new QLabel(tabWP);
    lblWP->setObjectName(QStringLiteral("lblWP"));
    lblWP->setWordWrap(true);
    wp->addWidget(lblWP);
    wp->addStretch();
    PageContrGeb->addTab(tabWP, QStringLiteral("Wärmepumpe"));
    TranslateCaptions();
}

TfrGebDaten::~TfrGebDaten() = default;

bool TfrGebDaten::Initialize()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, environment::ColorFromTColor(environment::ApplValues().MainBackgroundColor));
    setPalette(p);
    setAutoFillBackground(true);
    PageContrGeb->setCurrentWidget(tabAdresse);
    TranslateCaptions();
    return true;
}

void TfrGebDaten::TranslateCaptions()
{
    lbSubTitle->setText(Tx(5968, QStringLiteral("Allgemeine Angaben ....")));
    lbSubTitle->parentWidget()->setToolTip(Tx(5769, QString()));
    const std::pair<const char*, std::pair<int, const char*>> labels[] = {
        {"Label5", {57, "Straße"}}, {"Label12", {5957, "Hausnr."}}, {"Label13", {58, "Land"}},
        {"Label14", {289, "PLZ"}},  {"Label15", {55, "Ort"}},       {"lblBJahr", {6088, "Baujahr"}},
    };
    for (QLabel* l : FLabels)
        for (const auto& [name, text] : labels)
            if (l->objectName() == QLatin1String(name))
                l->setText(Tx(text.first, QString::fromUtf8(text.second)));
    PageContrGeb->setTabText(PageContrGeb->indexOf(tabAdresse), Tx(7493, QStringLiteral("Gebäudeadresse")));
    PageContrGeb->setTabText(PageContrGeb->indexOf(tabTypol), Tx(5928, QStringLiteral("Typologie")));
    btNewBuilding->setText(Tx(5971, QStringLiteral("Gebäude anlegen")));
    lblWP->setText(QStringLiteral("Es ist kein Wärmepumpenkatalog geladen."));
}

QSqlDatabase TfrGebDaten::TypologyDatabase()
{
    if (environment::TDbConnection* shared = environment::TypologyConnection())
        return shared->Database();
    if (!FOwnTypology)
        FOwnTypology = environment::OpenJetDatabase(environment::Path().ProgrammdatenDir + QStringLiteral("Typologie.mdb"), true);
    return FOwnTypology ? FOwnTypology->Database() : QSqlDatabase();
}

std::vector<TTypologyRow> TfrGebDaten::TypologyRows(const QString& folder, int type)
{
    std::vector<TTypologyRow> rows;
    // The folder comes from the fixed list of region folders; checked all the same before it names a table.
    static const QStringList folders = {QStringLiteral("DNA"), QStringLiteral("NRW"), QStringLiteral("BRE"),
                                        QStringLiteral("HAM"), QStringLiteral("HES"), QStringLiteral("MNZ"),
                                        QStringLiteral("NSA"), QStringLiteral("SXN"), QStringLiteral("SHO")};
    if (!folders.contains(folder))
        return rows;
    QSqlQuery q(TypologyDatabase());
    if (!q.prepare(QStringLiteral("SELECT KatNr, JahrVon, BauJahr, Bild FROM \"GebTyp%1\" WHERE Typ = :Typ ORDER BY ID").arg(folder)))
        return rows;
    q.bindValue(QStringLiteral(":Typ"), type);
    if (!q.exec())
        return rows;
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return rows;
}

void TfrGebDaten::ShowTypologyPicture(const QString& pictureName)
{
    ImageFoto->clear();
    if (FBuilding && FBuilding->EigenesBild) {
        ImageFoto->setPixmap(QPixmap(FBuilding->EigenesBildPfad));
        return;
    }
    QString name = pictureName.trimmed();
    if (name.startsWith(QStringLiteral("Typologie\\")))
        name = name.mid(10);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name = name.left(dot);
    QSqlQuery q(TypologyDatabase());
    q.prepare(QStringLiteral("SELECT BildTyp, Bild FROM Bilder WHERE BildName = :Name"));
    q.bindValue(QStringLiteral(":Name"), name);
    if (q.exec() && q.next()) {
        QPixmap pixmap;
        const QString type = q.value(0).toString().toLower();
        if ((type == QLatin1String("bmp") || type == QLatin1String("jpg"))
            && pixmap.loadFromData(q.value(1).toByteArray(), type == QLatin1String("bmp") ? "BMP" : "JPG"))
            ImageFoto->setPixmap(pixmap);
    }
}

bool TfrGebDaten::ShowBuilding(calc::TModelVirBuilding* building)
{
    FYearModified = false;
    PageContrGeb->setCurrentIndex(0);
    if (!building) {
        FLoaded = false;
        FBuilding = nullptr;
        mainwindow::TVireltoMainForm* form = mainwindow::MainForm();
        // Only while a project is shown: emptying the pages on closing must not add a building.
        if (form && form->TreeFrame() && form->TreeFrame()->Project() && calc::CurrentProject())
            if (QAction* action = form->Command(QStringLiteral("acGebaeudeEinfuegen")))
                action->trigger();
        return true;
    }
    const bool variant = building->GetOriginalBuilding() != nullptr;
    PageContrGeb->setTabVisible(PageContrGeb->indexOf(tabWP), variant);
    PageContrGeb->setTabVisible(PageContrGeb->indexOf(tabAdresse), !variant);
    PageContrGeb->setTabVisible(PageContrGeb->indexOf(tabTypol), !variant);
    if (variant)
        PageContrGeb->setCurrentWidget(tabWP);
    lbSubTitle->setText(Tx(5774, QStringLiteral("Gebäude")) + QStringLiteral(" \"%1\":").arg(building->Name));
    show();
    FLoaded = false;
    FBuilding = building;
    const QSqlDatabase db = building->Project ? building->Project->Database() : QSqlDatabase();
    const std::pair<QLineEdit*, const char*> lengths[] = {
        {EditBuildingStreet, "Address"}, {EditBuildingHausno, "HouseNo"}, {EditBuildingZip, "Zip"}, {EditBuildingCity, "City"}};
    for (const auto& [e, column] : lengths)
        e->setMaxLength(ColumnMaxLength(db, QStringLiteral("Contacts"), QLatin1String(column)));
    EditBuildingZip->setMaxLength(std::min(10, EditBuildingZip->maxLength()));
    if (const calc::TModelVirContact* a = building->Address()) {
        EditBuildingStreet->setText(a->Address);
        EditBuildingHausno->setText(a->HouseNo);
        EditBuildingZip->setText(a->Zip);
        EditBuildingCity->setText(a->City);
        cmbeBuildingCountry->setCurrentText(a->Country);
    }
    NumEditBaujahr->SetValue(0);
    const QString reference = building->BildPfad;
    if (reference.contains(QStringLiteral("|||"))) {
        ShowTypologyPicture(reference.section(QStringLiteral("|||"), 0, 0));
        const QString yearClass = reference.section(QStringLiteral("|||"), 1, 1);
        if (!yearClass.trimmed().isEmpty())
            NumEditBaujahr->SetValue(FirstYearOfClass(yearClass));
        QString region = building->GebKatName.section(QLatin1Char('/'), 0, 0).trimmed();
        if (region.startsWith(QStringLiteral("Typologie")))
            region = region.mid(9);
        CurrentTypologyRegion() = environment::TypologyRegionFromName(region.trimmed());
    } else {
        ShowTypologyPicture(QString());
    }
    lblTypologie->setText(building->GebKatName);
    ShowHeatPump();
    FLoaded = true;
    if (building->Baujahr > 0)
        NumEditBaujahr->SetValue(building->Baujahr);
    NumEditBaujahr->setModified(false);
    return true;
}

void TfrGebDaten::ShowHeatPump()
{
    const catalog::TCatalogHeatPumpModel* model = FBuilding ? FBuilding->HeatPump : nullptr;
    if (!model || !model->Dimension) {
        lblWP->setText(QStringLiteral("Es ist kein Wärmepumpenkatalog geladen."));
        return;
    }
    const catalog::TModelCatalogHeatPumpDimension& size = *model->Dimension;
    QString text = QStringLiteral("max. Vorlauftemperatur [°C]: ") + QString::asprintf("%0.0f", size.GetMaxInletTemperature())
                   + QStringLiteral("\nmax. Leistung [kW]: ") + QString::asprintf("%0.1f", size.GetMaxThermalCapacity() / 1000.0)
                   + QStringLiteral("\nel. Zuheizung [kW]: ")
                   + (size.GetHasAdditionalHeating() ? QString::asprintf("%0.1f", size.GetThermalCapacityAdditionalHeating() / 1000.0)
                                                     : QStringLiteral("nicht vorhanden"))
                   + QStringLiteral("\nUmwälzpumpe integriert: nein");
    lblWP->setText(text);
}

void TfrGebDaten::EditBuildingAdressChange(QObject* sender)
{
    if (!Active() || !FBuilding->Address())
        return;
    calc::TModelVirContact& a = *FBuilding->Address();
    if (sender == EditBuildingStreet)
        a.Address = EditBuildingStreet->text();
    else if (sender == EditBuildingHausno)
        a.HouseNo = EditBuildingHausno->text();
    else if (sender == cmbeBuildingCountry)
        a.Country = cmbeBuildingCountry->currentText();
    else if (sender == EditBuildingCity)
        a.City = EditBuildingCity->text();
    else if (sender == EditBuildingZip) {
        a.Zip = EditBuildingZip->text();
        bool looked = false;
        const QString city = CityOfZip(a.Zip, a.Country, looked);
        if (!city.isEmpty())
            EditBuildingCity->setText(city);
    }
    a.Save(true);
    RecheckState(FBuilding);
}

bool TfrGebDaten::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == NumEditBaujahr && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).isDigit())
            FYearModified = true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrGebDaten::NumEditBaujahrExit()
{
    if (!Active() || !(FYearModified || NumEditBaujahr->isModified()))
        return;
    FYearModified = false;
    NumEditBaujahr->setModified(false);
    const int currentYear = QDate::currentDate().year();
    const int year = NormalizeConstructionYear(NumEditBaujahr->GetAsInteger(), currentYear);
    FLoaded = false;
    NumEditBaujahr->SetValue(year);
    FLoaded = true;

    QString folder;
    environment::GetTypologyRegionFolder(CurrentTypologyRegion(), folder);
    const int typeIndex = BuildingTypeIndex(FBuilding->GebKatName.trimmed());
    const std::vector<TTypologyRow> rows = TypologyRows(folder, typeIndex + 1);
    const int index = RowIndexByYear(rows, year);
    if (index >= 0) {
        const TTypologyRow& row = rows[static_cast<size_t>(index)];
        QString regionName;
        environment::GetTypologyRegionName(CurrentTypologyRegion(), regionName);
        FBuilding->GebKatName = Tx(5928, QStringLiteral("Typologie")) + regionName + QStringLiteral(" / ID=") + row.KatNr
                                + QStringLiteral(" | ") + QString::number(typeIndex) + QStringLiteral(" / 1").repeated(5);
        QString yearClass = row.BauJahr;
        if (yearClass.trimmed().isEmpty())
            yearClass = QString::number(year);
        FBuilding->BildPfad = QStringLiteral("Typologie\\") + folder + QLatin1Char('\\') + row.Bild + QStringLiteral("|||")
                              + yearClass + QStringLiteral("|||") + row.KatNr;
        ShowTypologyPicture(folder.toUpper() + QLatin1Char('\\') + row.Bild);
        lblTypologie->setText(FBuilding->GebKatName);
    }
    FBuilding->Baujahr = year;
    FBuilding->Save(true);
    RecheckState(FBuilding);
}

void TfrGebDaten::YearStep(bool up)
{
    if (!Active())
        return;
    const int year = ConstructionYearStep(NumEditBaujahr->GetAsInteger(), up, QDate::currentDate().year());
    FLoaded = false;
    NumEditBaujahr->SetValue(year);
    FLoaded = true;
    FYearModified = true;
    NumEditBaujahrExit();
}

} // namespace views

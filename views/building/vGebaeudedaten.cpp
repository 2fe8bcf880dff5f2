/*
 * Shows one building of the open project and writes the user's edits back: its address,
 * construction year and typology picture, plant and heat generation, U-values per element kind,
 * and the heat pump of a variant. ShowBuilding is the entry: it drops the earlier building, fills
 * the tabs from the new one while FLoaded is lowered, and raises FLoaded near its end, so that
 * signals caused by the filling are not taken for input. The edit handlers change the model object
 * first and then save it through SaveEdit, which can show the building again as stored. A new year
 * takes another path through ApplyYearToTypology, where all dependent writes stand or fall
 * together. Region, picture and description of the typology live in TypologyState(), which
 * SelectBuildingTypology shares, so ShowBuilding has to fill it before a year or region change
 * reads it.
 */
#include "vGebaeudedaten.h"
#include "AccessKeys.h"
#include "ComboBoxEx.h"

#include "StoredEdit.h"

#include "DrawnTabs.h"
#include "ViewHelpers.h"

#include "Main.h"
#include "fraTreeView.h"

#include "CalcEnvironment.h"
#include "HeatPumpCatalog.h"
#include "modCatalogFamilies.h"
#include "CodeMappings.h"
#include "modBuilding.h"
#include "modVirBauteilKatType.h"
#include "modVirContact.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "GlobalQN.h"
#include "ToolsQNUi.h"
#include "logger.h"

#include "FarbPanel.h"
#include "FieldHint.h"
#include "JustEdit.h"
#include "NumEdit.h"
#include "TabRow.h"

#include "CatalogCache.h"
#include "modApplicationBase.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "GlobalQNPictures.h"
#include "frmMeldungI18N.h"
#include "modCatalogBasis.h"

#include <QAction>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QFileDialog>
#include <QFileInfo>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLocale>
#include <QRadioButton>
#include <QTableWidget>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>


namespace views {

namespace {

// Holds the replaceable file prompt of btnGebBildLoadClick. The static inside the function is
// created on the first call, so SetPictureFilePrompt may run before a page exists.
TPictureFilePrompt& PicturePrompt()
{
    static TPictureFilePrompt prompt;
    return prompt;
}

// The element catalogue's kinds as the page groups them: panel name, header text, kinds with captions.
struct TCatalogGroup {
    // Panel and Header become the object names of the panel widget and its header label, so style
    // sheets or lookups by name depend on these strings.
    const char* Panel;
    const char* Header;
    // Number of the translated header text; HeaderFallback is the UTF-8 text handed along with it
    // to TextOrFallback.
    int HeaderText;
    const char* HeaderFallback;
    // Kind code with its text number and caption. The order here is the order of the kinds inside
    // the panel.
    std::vector<std::pair<const char*, std::pair<int, const char*>>> Kinds;
};
// Every group has a kind that is listed even with no entries (DA, AW, DE and FB, IW), so
// BuildElementCatalogPage does not make a panel that holds its header alone.
const std::vector<TCatalogGroup>& CatalogGroups()
{
    static const std::vector<TCatalogGroup> groups = {
        {"FarbPanelDach", "DA", 5943, "Dachflächen", {{"DA", {248, "Dach"}}}},
        {"FarbPanelAussen", "AB", 7510, "Außenbauteile", {{"AW", {246, "Außenwand"}}, {"AF", {244, "Außenfenster"}}, {"AT", {245, "Außentür"}}}},
        {"FarbPanelHorizont", "HB", 7511, "Horizontale Bauteile", {{"DE", {249, "Decke"}}, {"FB", {250, "Fußboden"}}}},
        {"FarbPanelInnen", "IB", 5952, "Innenbauteile", {{"IW", {253, "Innenwand"}}, {"IF", {251, "Innenfenster"}}, {"IT", {252, "Innentür"}}}},
    };
    return groups;
}

// The result goes as a flag into the catalogue calls FindCatalogueEntry, GetCatalogueUValues and
// UpdateCatalogueUValue, so reading and writing a row must use the same answer. The inside door
// "IT" is not among these kinds, although BuildElementCatalogPage hides it like them when the
// building has none.
bool ByUse(const QString& kind)
{
    return kind == QLatin1String("AF") || kind == QLatin1String("AT") || kind == QLatin1String("IF");
}

// CatalogEditExit compares U-values by this text, not as doubles: 1.304 and 1.3 both give "1,30"
// in a German locale and count as the same value. The two decimals match those of the edit field.
QString UText2(double u)
{
    return QLocale().toString(u, 'f', 2);
}

// The building type of a typology description: the digit two places after its first "|".
int BuildingTypeIndex(const QString& description)
{
    // In "... / ID=5 | 2 / 1" a space follows the bar and the digit after it is 2, so the result
    // is 2. A missing bar, a text that ends too early, or a character outside 0 to 4 gives type 0.
    // ApplyYear writes its description in the same layout, so the two must be changed together.
    const qsizetype bar = description.indexOf(QLatin1Char('|'));
    if (bar < 0 || bar + 2 >= description.size())
        return 0;
    const int digit = description.at(bar + 2).digitValue();
    return digit >= 0 && digit <= 4 ? digit : 0;
}

// Turns the out-parameter call into a value; name starts empty, so a region for which nothing is
// filled in gives an empty string.
QString RegionName(std::uint8_t region)
{
    QString name;
    environment::GetTypologyRegionName(region, name);
    return name;
}

// The items of the region box: the region's coat of arms stretched from 5 to 70 pixels and 2 pixels
// inside top and bottom, the name from 75 pixels.
class TCoatOfArmsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class measures the item's content; 75 pixels are added because paint() starts the
    // name there. The height is fixed, so all items are equally high whatever the size of their
    // picture.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 75, RegionItemHeight);
    }

    // Draws the whole item itself without calling the base class, so background, selection colours
    // and text have to be handled here.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(r, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        const QIcon arms = index.data(Qt::DecorationRole).value<QIcon>();
        // 65 pixels wide from 5 gives the right edge at 70; the height loses 2 pixels at the top
        // and 2 at the bottom. The picture is stretched to this rectangle without keeping its
        // proportions.
        const QRect target(r.left() + 5, r.top() + 2, 65, r.height() - 4);
        // The icon is asked for its first stored size, so the scaling happens once, in drawPixmap.
        // The target size is merely the default for an icon that names no sizes. A region without
        // a picture shows its name alone.
        if (!arms.isNull())
            painter->drawPixmap(target, arms.pixmap(arms.availableSizes().value(0, target.size())));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRect(r.left() + 75, r.top(), r.width() - 75, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        // Gives the painter back with its earlier pen; the view goes on to use it for further
        // items.
        painter->restore();
    }
};

} // namespace

// An empty prompt restores the normal file dialog, because btnGebBildLoadClick tests the function
// before calling it. The prompt is shared by all pages, not kept per page.
void SetPictureFilePrompt(TPictureFilePrompt prompt)
{
    PicturePrompt() = std::move(prompt);
}

// Takes the part before the first "-" and drops a leading word: "1969-1978" gives 1969, "bis 1918"
// gives 1918. Text without a number gives 0, which the callers show as no year.
int FirstYearOfClass(QString yearClass)
{
    yearClass = yearClass.section(QLatin1Char('-'), 0, 0).trimmed();
    // After trimming, a space left inside means that a word stands before the number; everything
    // after the first space is kept.
    if (yearClass.contains(QLatin1Char(' ')))
        yearClass = yearClass.section(QLatin1Char(' '), 1).trimmed();
    return yearClass.toInt();
}

// An absent source is written as dashes, while a type outside this list gives an empty cell, so
// the two can be told apart in the grid.
QString HeatSourceText(int basisType)
{
    switch (basisType) {
    case catalog::hptNone:
        return QStringLiteral("---");
    case catalog::hptBrineToWater:
        return QStringLiteral("Sole/Wasser");
    case catalog::hptWaterToWater:
        return QStringLiteral("Wasser/Wasser");
    case catalog::hptAirToWater:
        return QStringLiteral("Luft/Wasser");
    default:
        return QString();
    }
}

// Turns what was typed into a usable year: 85 becomes 1985, 0 and negative input become 1900, and
// a year in the future becomes the current one. Numbers from 100 up to the current year stay as
// typed, so 185 is not corrected.
int NormalizeConstructionYear(int year, int currentYear)
{
    if (year < 0)
        year = 0;
    if (year > currentYear)
        year = currentYear;
    // Runs after the limits on purpose: a negative year has been raised to 0 by then and ends at
    // 1900 like an empty field.
    if (year < 100)
        year += 1900;
    return year;
}

// Moves to the next class boundary in the wanted direction. From 1960, up gives 1963 and down
// gives 1953; from a boundary such as 1973 it goes on to 1980 or 1963, because both comparisons
// are strict.
int ConstructionYearStep(int year, bool up, int currentYear)
{
    static const int limits[] = {1850, 1900, 1933, 1953, 1963, 1973, 1980, 1985};
    if (up) {
        // Searches upwards for the first boundary above the year. 1850 is left out here, so a step
        // up from 1800 or from an empty field (0) goes straight to 1900.
        for (int limit : limits)
            if (limit > 1850 && year < limit)
                return limit;
        // Above the last boundary the step ends at the current year: 1990 goes there directly, and
        // the current year stays where it is.
        return year < currentYear ? currentYear : year;
    }
    // Searches downwards for the last boundary below the year. At 1850 or earlier nothing is found
    // and the year is returned unchanged.
    for (int i = static_cast<int>(std::size(limits)) - 1; i >= 0; --i)
        if (year > limits[i])
            return limits[i];
    return year;
}

// Builds all tabs once, empty; ShowBuilding fills them later. The edit signals are connected here
// already, so a handler can be called while no building is shown and has to check for that itself.
TfrGebDaten::TfrGebDaten(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frGebDaten"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(MakeSubtitleBar(this, lbSubTitle));
    PageContrGeb = new TDrawnTabWidget(24, this);
    PageContrGeb->setObjectName(QStringLiteral("PageContrGeb"));
    outer->addWidget(PageContrGeb, 1);
    // Collects the labels in FLabels, where TranslateCaptions finds them by object name. A label
    // made here shows text only once its name is also in the table there.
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
        // textChanged reports changes made by code as well as by the user. Filling the fields
        // therefore needs FLoaded lowered, and the town set from a postcode is stored through the
        // same handler.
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
    // A country that is typed in is accepted as text but does not become a further entry of the
    // list.
    cmbeBuildingCountry->setInsertPolicy(QComboBox::NoInsert);
    cmbeBuildingCountry->addItems({QStringLiteral("DE"), QStringLiteral("A")});
    connect(cmbeBuildingCountry, &QComboBox::currentTextChanged, this, [this] { EditBuildingAdressChange(cmbeBuildingCountry); });
    btNewBuilding = new QPushButton(tabAdresse);
    btNewBuilding->setObjectName(QStringLiteral("btNewBuilding"));
    // Runs the main window's own command, so a building made from this button takes the same path
    // as one made from the menu. Without a main window or without that command the click does
    // nothing.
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
    // Tab as on screen: the country's row stands between the street's and the town's.
    setTabOrder(EditBuildingHausno, cmbeBuildingCountry);
    setTabOrder(cmbeBuildingCountry, EditBuildingZip);
    address->setColumnStretch(1, 1);
    address->setColumnStretch(3, 1);
    address->setRowStretch(4, 1);
    PageContrGeb->addTab(tabAdresse, QString());

    tabTypol = new QWidget;
    tabTypol->setObjectName(QStringLiteral("tabTypol"));
    auto* typology = new QGridLayout(tabTypol);
    typology->setContentsMargins(16, 12, 16, 12);
    // Made in the order of the screen, which is the order of Tab: "−", the year, "+".
    SBtnMinus = new controls::TSpeedButtonQD(tabTypol);
    SBtnMinus->setObjectName(QStringLiteral("SBtnMinus"));
    SBtnMinus->setText(QStringLiteral("−"));
    SBtnMinus->SetFlat(true);
    SBtnMinus->setToolTip(QStringLiteral("Baujahr erniedrigen"));
    NumEditBaujahr = new controls::TNumEdit(tabTypol);
    NumEditBaujahr->setObjectName(QStringLiteral("NumEditBaujahr"));
    NumEditBaujahr->SetIntegers(4);
    NumEditBaujahr->SetDecimals(0);
    NumEditBaujahr->SetThousandSeparate(false);
    NumEditBaujahr->SetAllowNegative(false);
    NumEditBaujahr->setMaximumWidth(80);
    // The filter notes the year on entry and the digits typed; NumEditBaujahrExit needs both to
    // tell a real change from a mere visit to the field.
    NumEditBaujahr->installEventFilter(this);
    connect(NumEditBaujahr, &controls::TNumEdit::Exited, this, &TfrGebDaten::NumEditBaujahrExit);
    SBtnPlus = new controls::TSpeedButtonQD(tabTypol);
    SBtnPlus->setObjectName(QStringLiteral("SBtnPlus"));
    SBtnPlus->setText(QStringLiteral("+"));
    SBtnPlus->SetFlat(true);
    SBtnPlus->setToolTip(QStringLiteral("Baujahr erhöhen"));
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
    // The stored typology description is the program's key of the choice ("Typologie... / ID=..."),
    // not a text for the user: the picture and the year say which typology was chosen.
    lblTypologie->hide();
    auto* year = new QHBoxLayout;
    year->addWidget(label(tabTypol, "lblBJahr"));
    year->addWidget(SBtnMinus);
    year->addWidget(NumEditBaujahr);
    year->addWidget(SBtnPlus);
    btnTypolog = new QPushButton(tabTypol);
    btnTypolog->setObjectName(QStringLiteral("btnTypolog"));
    connect(btnTypolog, &QPushButton::clicked, this, &TfrGebDaten::btnTypologClick);
    year->addSpacing(24);
    year->addWidget(btnTypolog);
    year->addStretch();
    // The region box is kept hidden; the typology dialog is where a user picks a region.
    ComboBoxTypologie = new QComboBox(tabTypol);
    ComboBoxTypologie->setObjectName(QStringLiteral("ComboBoxTypologie"));
    ComboBoxTypologie->setIconSize(QSize(65, RegionItemHeight - 4));
    // The box does not take ownership of its delegate; the parent given here deletes it together
    // with the box.
    ComboBoxTypologie->setItemDelegate(new TCoatOfArmsDelegate(ComboBoxTypologie));
    ComboBoxTypologie->installEventFilter(this);
    ComboBoxTypologie->hide();
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // ShowBuilding can set the region without applying a typology.
    connect(ComboBoxTypologie, &QComboBox::activated, this, [this](int index) { RegionChosen(index); });
    typology->addLayout(year, 0, 0);
    typology->addWidget(ImageFoto, 1, 0, Qt::AlignLeft);
    typology->addWidget(lblTypologie, 2, 0);
    typology->setRowStretch(3, 1);
    PageContrGeb->addTab(tabTypol, QString());

    // Plant type: three pictures, each with its radio button and description; a click on either chooses.
    tabAnlage = new QWidget;
    tabAnlage->setObjectName(QStringLiteral("tabAnlage"));
    auto* plant = new QGridLayout(tabAnlage);
    plant->setContentsMargins(16, 12, 16, 12);
    plant->setHorizontalSpacing(16);
    // The index runs from 0 to 2 while AnlageTyp and the object names count from 1, hence i + 1 in
    // the names and in the click handler.
    for (int i = 0; i < 3; ++i) {
        imgReg[i] = new QLabel(tabAnlage);
        imgReg[i]->setObjectName(QStringLiteral("imgReg%1").arg(i + 1));
        imgReg[i]->setFixedSize(180, 135);
        imgReg[i]->setFrameShape(QFrame::StyledPanel);
        imgReg[i]->setScaledContents(true);
        // A label has no click signal; eventFilter catches the mouse release on the picture and
        // calls PlantTypeClick as the button does.
        imgReg[i]->installEventFilter(this);
        RBut[i] = new QRadioButton(tabAnlage);
        RBut[i]->setObjectName(QStringLiteral("RBut%1").arg(i + 1));
        connect(RBut[i], &QRadioButton::clicked, this, [this, i] { PlantTypeClick(i + 1); });
        lblImg[i] = new QLabel(tabAnlage);
        lblImg[i]->setObjectName(QStringLiteral("lblImg%1").arg(i + 1));
        lblImg[i]->setWordWrap(true);
        lblImg[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblImg[i]->setFixedWidth(180);
        plant->addWidget(imgReg[i], 0, i);
        plant->addWidget(RBut[i], 1, i);
        plant->addWidget(lblImg[i], 2, i);
    }
    plant->setColumnStretch(3, 1);
    plant->setRowStretch(3, 1);
    PageContrGeb->addTab(tabAnlage, QString());

    // Heat generation: a generator in the building or district heating, with their temperatures.
    TabWEZ = new QWidget;
    TabWEZ->setObjectName(QStringLiteral("TabWEZ"));
    auto* wez = new QGridLayout(TabWEZ);
    wez->setContentsMargins(16, 12, 16, 12);
    wez->setVerticalSpacing(8);
    auto tempEdit = [this](QWidget* parent, const char* name) {
        auto* e = new controls::TJustEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(70);
        // A water temperature of the plant: never below 0 degC, nor beyond what any plant runs at.
        environment::AcceptOnlyDecimalNumber(e, 0, 200);
        connect(e, &QLineEdit::textChanged, this, [this, e] { HeatGenerationChanged(e); });
        return e;
    };
    CBoxGas = new QRadioButton(TabWEZ);
    CBoxGas->setObjectName(QStringLiteral("CBoxGas"));
    CBoxWarm = new QRadioButton(TabWEZ);
    CBoxWarm->setObjectName(QStringLiteral("CBoxWarm"));
    // Each pair of caption and edit sits in a widget of its own, so ShowPlant can disable the
    // whole group with one call while the radio buttons stay outside and usable.
    GrBoxGas = new QWidget(TabWEZ);
    GrBoxGas->setObjectName(QStringLiteral("GrBoxGas"));
    GrBoxWarm = new QWidget(TabWEZ);
    GrBoxWarm->setObjectName(QStringLiteral("GrBoxWarm"));
    gbMinVorlaufTemp = new QWidget(TabWEZ);
    gbMinVorlaufTemp->setObjectName(QStringLiteral("gbMinVorlaufTemp"));
    JEdGas = tempEdit(GrBoxGas, "JEdGas");
    JEdVorl = tempEdit(GrBoxWarm, "JEdVorl");
    JEdRueck = tempEdit(GrBoxWarm, "JEdRueck");
    JeMinVorTemp = tempEdit(gbMinVorlaufTemp, "JeMinVorTemp");
    auto fill = [this](QWidget* g, std::initializer_list<std::pair<const char*, QLineEdit*>> rows) {
        auto* l = new QGridLayout(g);
        l->setContentsMargins(24, 0, 0, 0);
        int row = 0;
        for (const auto& [name, edit] : rows) {
            auto* caption = new QLabel(g);
            caption->setObjectName(QLatin1String(name));
            caption->setMinimumWidth(190); // the edits of the three groups line up
            FLabels << caption;
            l->addWidget(caption, row, 0);
            l->addWidget(edit, row, 1);
            l->addWidget(new QLabel(QStringLiteral("°C"), g), row, 2);
            ++row;
        }
        l->setColumnStretch(3, 1);
    };
    fill(GrBoxGas, {{"lblGas", JEdGas}});
    fill(GrBoxWarm, {{"lblVorl", JEdVorl}, {"lblRueck", JEdRueck}});
    fill(gbMinVorlaufTemp, {{"lblMinVorlaufTemp", JeMinVorTemp}});
    checkBoxMinVorlaufTemp = new QCheckBox(TabWEZ);
    checkBoxMinVorlaufTemp->setObjectName(QStringLiteral("checkBoxMinVorlaufTemp"));
    // clicked is used instead of toggled: it is not sent for setChecked, so ShowPlant can set
    // these buttons without storing the plant again.
    connect(CBoxGas, &QRadioButton::clicked, this, [this] { HeatGenerationChanged(CBoxGas); });
    connect(CBoxWarm, &QRadioButton::clicked, this, [this] { HeatGenerationChanged(CBoxWarm); });
    connect(checkBoxMinVorlaufTemp, &QCheckBox::clicked, this, [this] { HeatGenerationChanged(checkBoxMinVorlaufTemp); });
    wez->addWidget(CBoxGas, 0, 0);
    wez->addWidget(GrBoxGas, 1, 0);
    wez->addWidget(CBoxWarm, 2, 0);
    wez->addWidget(GrBoxWarm, 3, 0);
    wez->addWidget(checkBoxMinVorlaufTemp, 4, 0);
    wez->addWidget(gbMinVorlaufTemp, 5, 0);
    wez->setRowStretch(6, 1);
    wez->setColumnStretch(1, 1);
    PageContrGeb->addTab(TabWEZ, QString());

    // Element standards: rows made per building by BuildElementCatalogPage.
    tabBauteilkatalog = new QWidget;
    tabBauteilkatalog->setObjectName(QStringLiteral("tabBauteilkatalog"));
    auto* catalogLayout = new QVBoxLayout(tabBauteilkatalog);
    catalogLayout->setContentsMargins(8, 8, 8, 8);
    sboxKatalog = new QScrollArea(tabBauteilkatalog);
    sboxKatalog->setObjectName(QStringLiteral("sboxKatalog"));
    sboxKatalog->setWidgetResizable(true);
    sboxKatalog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sboxKatalog->installEventFilter(this);
    environment::MarkFocusRoundArea(sboxKatalog); // the rows scroll by the keys where it holds the focus
    catalogLayout->addWidget(sboxKatalog);
    // This tab is made after the plant tabs but belongs directly behind the typology, so it is
    // inserted by position. The other tabs are looked up with indexOf, because their numbers shift
    // here.
    PageContrGeb->insertTab(PageContrGeb->indexOf(tabTypol) + 1, tabBauteilkatalog, QString());

    // The window and door group and the own-picture and address buttons are kept hidden.
    gbWindow = new QWidget(tabTypol);
    gbWindow->setObjectName(QStringLiteral("gbWindow"));
    gbWindow->hide();
    auto* windows = new QGridLayout(gbWindow);
    // Eight outside doors, six outside and six inside windows.
    const char* windowKinds[] = {"AT", "AF", "IF"};
    const int windowCounts[] = {8, 6, 6};
    for (int windowColumn = 0; windowColumn < 3; ++windowColumn) {
        const char* kind = windowKinds[windowColumn];
        for (int i = 1; i <= windowCounts[windowColumn]; ++i) {
            // Kind and number travel as properties of the box. The click handler, ReadWindowBoxes
            // and TranslateCaptions rely on them to find the catalogue entry and the caption.
            auto* box = new QCheckBox(gbWindow);
            box->setObjectName(QStringLiteral("cxCheckBox%1%2").arg(QLatin1String(kind)).arg(i));
            box->setProperty("kind", QLatin1String(kind));
            box->setProperty("number", i);
            connect(box, &QCheckBox::clicked, this, [this, box] {
                if (!Active() || !FBuilding->Project)
                    return;
                // "-1" stands for ticked and "0" for not ticked; ReadWindowBoxes takes any number
                // other than 0 as ticked. The catalogue page is built anew afterwards, since the
                // number of entries per kind may have changed.
                calc::SetCatalogueValue(FBuilding->Project->Database(), *FBuilding, box->property("kind").toString(),
                                        box->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"), QStringLiteral("Verwendet"),
                                        box->property("number").toInt());
                BuildElementCatalogPage();
            });
            WindowBoxes << box;
            windows->addWidget(box, i - 1, windowColumn);
        }
    }
    // The building's own picture: its image with the buttons that load and remove it.
    gbBuildingPicture = new QGroupBox(tabTypol);
    gbBuildingPicture->setObjectName(QStringLiteral("gbBuildingPicture"));
    gbBuildingPicture->hide();
    auto* ownPicture = new QVBoxLayout(gbBuildingPicture);
    ImageEigenesBild = new QLabel(gbBuildingPicture);
    ImageEigenesBild->setObjectName(QStringLiteral("ImageEigenesBild"));
    ImageEigenesBild->setFixedSize(160, 120);
    ImageEigenesBild->setScaledContents(true);
    btnGebBildLoad = new QPushButton(gbBuildingPicture);
    btnGebBildLoad->setObjectName(QStringLiteral("btnGebBildLoad"));
    connect(btnGebBildLoad, &QPushButton::clicked, this, &TfrGebDaten::btnGebBildLoadClick);
    btnGebBildDelete = new QPushButton(gbBuildingPicture);
    btnGebBildDelete->setObjectName(QStringLiteral("btnGebBildDelete"));
    ownPicture->addWidget(ImageEigenesBild);
    ownPicture->addWidget(btnGebBildLoad);
    ownPicture->addWidget(btnGebBildDelete);
    connect(btnGebBildDelete, &QPushButton::clicked, this, &TfrGebDaten::btnGebBildDeleteClick);
    XiButtonAddrFromPrj = new QPushButton(tabAdresse);
    XiButtonAddrFromPrj->setObjectName(QStringLiteral("XiButtonAddrFromPrj"));
    XiButtonAddrFromPrj->hide();
    connect(XiButtonAddrFromPrj, &QPushButton::clicked, this, [this] {
        if (!FBuilding || !FBuilding->Project)
            return;
        // Refused (told), the address holds its row again: the page shows that in either case.
        FBuilding->CopyAddressFrom(&FBuilding->Project->Owner());
        ShowBuilding(FBuilding);
    });

    tabWP = new QWidget;
    tabWP->setObjectName(QStringLiteral("tabWP"));
    auto* wp = new QHBoxLayout(tabWP);
    wp->setContentsMargins(16, 12, 16, 12);
    auto* wpLeft = new QVBoxLayout;
    lblWP = new QLabel(tabWP);
    lblWP->setObjectName(QStringLiteral("lblWP"));
    lblWP->setWordWrap(true);
    vgPump = new QTableWidget(7, 1, tabWP);
    vgPump->setObjectName(QStringLiteral("vgPump"));
    vgPump->horizontalHeader()->hide();
    vgPump->verticalHeader()->setFixedWidth(186);
    vgPump->horizontalHeader()->setStretchLastSection(true);
    vgPump->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vgPump->setVerticalHeaderLabels({QStringLiteral("Beschreibungen"), QStringLiteral("Bauart"), QStringLiteral("Bezeichnung"),
                                     QStringLiteral("max. Vorlauftemperatur [°C]"), QStringLiteral("max. Leistung [kW]"),
                                     QStringLiteral("el. Zuheizung [kW]"), QStringLiteral("Umwälzpumpe integriert")});
    // Row 0 is a heading row in the button colour. The values go into rows 1 to 6, and
    // ShowHeatPump starts clearing at row 1 so that this cell survives.
    vgPump->setItem(0, 0, new QTableWidgetItem);
    vgPump->item(0, 0)->setBackground(palette().color(QPalette::Button));
    // Room for all seven rows plus 4 pixels, so the grid needs no vertical scrolling.
    vgPump->setFixedHeight(vgPump->verticalHeader()->defaultSectionSize() * 7 + 4);
    vgPump->setMinimumWidth(420);
    wpLeft->addWidget(lblWP);
    wpLeft->addWidget(vgPump);
    wpLeft->addStretch();
    cxImage_HP = new QLabel(tabWP);
    cxImage_HP->setObjectName(QStringLiteral("cxImage_HP"));
    cxImage_HP->setFixedSize(200, 200);
    cxImage_HP->setScaledContents(true);
    // Without automatic filling the white window colour set below would not be painted, and the
    // picture area would show the page's background.
    cxImage_HP->setAutoFillBackground(true);
    QPalette white = cxImage_HP->palette();
    white.setColor(QPalette::Window, Qt::white);
    cxImage_HP->setPalette(white);
    cxImage_HP->setEnabled(false);
    wp->addLayout(wpLeft, 1);
    wp->addWidget(cxImage_HP, 0, Qt::AlignTop);
    PageContrGeb->addTab(tabWP, QStringLiteral("Wärmepumpe"));
    // Connected after the tabs have been added, so adding the first one does not call back into a
    // page that is still being built.
    connect(PageContrGeb, &QTabWidget::currentChanged, this, [this] {
        UpdateSubtitle();
    });
    // Has to come last: it uses the tabs, buttons and labels created above without testing their
    // pointers.
    TranslateCaptions();
}

TfrGebDaten::~TfrGebDaten() = default;


// Sets up what does not depend on a building. It may be called again: the region list is emptied
// before it is filled, and the captions are simply written anew.
bool TfrGebDaten::Initialize()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, environment::ColorFromTColor(environment::ApplValues().MainBackgroundColor));
    setPalette(p);
    setAutoFillBackground(true);
    FPlantTypeLoading = false;
    // These three tabs are hidden here and ShowBuilding does not show them again. Their widgets
    // are still filled for each building, so the handlers and ShowPlant find valid content.
    controls::SetTabShown(*PageContrGeb, PageContrGeb->indexOf(TabWEZ), false);
    controls::SetTabShown(*PageContrGeb, PageContrGeb->indexOf(tabAnlage), false);
    controls::SetTabShown(*PageContrGeb, PageContrGeb->indexOf(tabBauteilkatalog), false);
    const QString language = environment::CurrentLanguage();
    for (int i = 0; i < 3; ++i) {
        QString file;
        if (language == QLatin1String("GER"))
            file = QStringLiteral("Gebaeudedaten/Anlagentyp%1.png").arg(i + 1);
        else if (language == QLatin1String("ENG"))
            file = QStringLiteral("Gebaeudedaten/Anlagentyp%1_eng.png").arg(i + 1);
        // Pictures are named for German and English only; in another language the labels stay
        // empty and the descriptions below them explain the choice.
        if (!file.isEmpty())
            imgReg[i]->setPixmap(QPixmap(environment::Path().ImagesDir + file));
    }
    TranslateCaptions();
    PageContrGeb->setCurrentWidget(tabAdresse);
    ComboBoxTypologie->clear();
    // Regions 0 to 10 are added in order, so an item's index is its region number. RegionChosen
    // and ShowBuilding use the index as the region without any translation.
    for (int region = 0; region <= 10; ++region) {
        QString arms;
        environment::GetTypologyRegionAbbrev(static_cast<std::uint8_t>(region), arms);
        QImage image;
        environment::LoadBitmapFromPictureTable(image, QStringLiteral("Wappen") + arms, TypologyDatabase(), QStringLiteral("Bilder"));
        ComboBoxTypologie->addItem(QIcon(QPixmap::fromImage(image)), RegionName(static_cast<std::uint8_t>(region)));
    }
    return true;
}

// Sets texts only and keeps no state, so it can run again after a change of language. A new
// caption needs its entry here under the exact object name of its widget.
void TfrGebDaten::TranslateCaptions()
{
    lbSubTitle->setText(environment::TextOrFallback(5968, QStringLiteral("Allgemeine Angaben ....")));
    lbSubTitle->parentWidget()->setToolTip(environment::GetText(5769));
    const std::pair<const char*, std::pair<int, const char*>> labels[] = {
        {"Label5", {57, "Straße"}},
        {"Label12", {5957, "Hausnr."}},
        {"Label13", {58, "Land"}},
        {"Label14", {289, "PLZ"}},
        {"Label15", {55, "Ort"}},
        {"lblBJahr", {6088, "Baujahr"}},
        {"lblGas", {5974, "max. Kesseltemperatur"}},
        {"lblVorl", {5975, "max. Vorlauftemperatur"}},
        {"lblRueck", {5976, "max. Rücklauftemperatur"}},
        {"lblMinVorlaufTemp", {5979, "min. Vorlauftemperatur"}},
    };
    // Labels are matched by name, so one caption entry can serve several labels, and a label
    // without an entry keeps its text.
    for (QLabel* l : FLabels)
        for (const auto& [name, text] : labels)
            if (l->objectName() == QLatin1String(name))
                l->setText(environment::TextOrFallback(text.first, QString::fromUtf8(text.second)));
    PageContrGeb->setTabText(PageContrGeb->indexOf(tabAdresse),
                             environment::TextOrFallback(7493, QStringLiteral("Gebäudeadresse")));
    PageContrGeb->setTabText(PageContrGeb->indexOf(tabTypol),
                             environment::TextOrFallback(5928, QStringLiteral("Typologie")));
    PageContrGeb->setTabText(PageContrGeb->indexOf(tabAnlage),
                             environment::TextOrFallback(5972, QStringLiteral("Anlagentyp")));
    PageContrGeb->setTabText(PageContrGeb->indexOf(TabWEZ),
                             environment::TextOrFallback(5973, QStringLiteral("Auswahl der Wärmeerzeugung")));
    PageContrGeb->setTabText(PageContrGeb->indexOf(tabBauteilkatalog),
                             environment::TextOrFallback(1642, QStringLiteral("Bauteilkatalog")));
    gbBuildingPicture->setTitle(QLatin1Char(' ') + environment::TextOrFallback(7492, QStringLiteral("Gebäudebild")) +
                                QLatin1Char(' '));
    btnGebBildLoad->setText(environment::TextOrFallback(7490, QStringLiteral("Bild laden")));
    btnGebBildDelete->setText(environment::TextOrFallback(7491, QStringLiteral("Bild entfernen")));
    XiButtonAddrFromPrj->setText(environment::TextOrFallback(5969, QStringLiteral("Adresse aus Projekt")));
    const std::pair<const char*, std::pair<int, const char*>> boxes[] = {
        {"AT1", {7495, "Holztür"}}, {"AT2", {7496, "Tür gedämmt"}}, {"AT3", {7497, "Haustür neu"}}, {"AT4", {7498, "Passivhaustür"}},
        {"AT5", {7499, "Tür 5"}},   {"AT6", {7500, "Tür 6"}},       {"AT7", {7501, "Tür 7"}},       {"AT8", {344, "Holz"}},
        {"AF1", {7502, "Einfachverglasung"}}, {"AF2", {7503, "Kastenfenster"}}, {"AF3", {7504, "Isolierverglasung"}},
        {"AF4", {7505, "Wärmeschutzverglasung 2-fach"}}, {"AF5", {7506, "Wärmeschutzverglasung 3-fach"}}, {"AF6", {7507, "Fenster 6"}},
    };
    for (QCheckBox* box : WindowBoxes) {
        QString key = box->property("kind").toString() + QString::number(box->property("number").toInt());
        // "IF2" is looked up as "AF2" and becomes "Kastenfenster". Only the local key is changed;
        // the property of the box keeps "IF", under which its catalogue value is stored.
        if (key.startsWith(QStringLiteral("IF")))
            key.replace(0, 2, QStringLiteral("AF")); // the inner windows take the outer windows' captions
        for (const auto& [name, text] : boxes)
            if (key == QLatin1String(name))
                box->setText(environment::TextOrFallback(text.first, QString::fromUtf8(text.second)));
    }
    btNewBuilding->setText(environment::TextOrFallback(5971, QStringLiteral("Gebäude anlegen")));
    btnTypolog->setText(environment::TextOrFallback(5928, QStringLiteral("Typologie")));
    lblImg[0]->setText(
        environment::TextOrFallback(5770, QStringLiteral("Heizungsanlage mit Umwälzpumpe im Heizkreis")));
    lblImg[1]->setText(environment::TextOrFallback(
        5771, QStringLiteral("Heizungsanlage mit hydraulischer Weiche und Pumpen in den Heizkreisen")));
    // The line break tag makes the label treat this text as rich text, so a translation that
    // contains "<" or "&" would be read as markup.
    lblImg[2]->setText(
        environment::TextOrFallback(5772, QStringLiteral("Nah- oder Fernwärme mit Differenzdruckregler")) +
        QStringLiteral("<br>") + environment::TextOrFallback(5773, QStringLiteral("ohne eigene Umwälzpumpe")));
    CBoxGas->setText(
        environment::TextOrFallback(5977, QStringLiteral("Wärmeerzeuger im Gebäude (z. B. Öl- oder Gas-Kessel)")));
    CBoxWarm->setText(environment::TextOrFallback(5978, QStringLiteral("Nah- oder Fernwärme")));
    checkBoxMinVorlaufTemp->setText(environment::TextOrFallback(5980, QStringLiteral("Mindest-Vorlauftemperatur")));
    lblWP->setText(QStringLiteral("Es ist kein Wärmepumpenkatalog geladen."));
}

// Changing the tab also sends currentChanged, so the subtitle follows without a further call.
void TfrGebDaten::ShowSubPage(QWidget* page)
{
    PageContrGeb->setCurrentWidget(page);
}

// Called on tab changes, by ShowBuilding and ShowPlant, and from outside. Validity is therefore
// checked before the name is read, and a lost building clears FPlant too, since the plant came
// from it.
void TfrGebDaten::UpdateSubtitle()
{
    // A rename elsewhere calls here too: a building deleted while another page was in front is
    // dropped, not read.
    if (FBuilding && !IsShownBuilding(FBuilding)) {
        FBuilding = nullptr;
        FPlant = nullptr;
        FLoaded = false;
    }
    if (!FBuilding)
        return;
    // The plant's pages name the plant type, every other page the building.
    const QWidget* page = PageContrGeb->currentWidget();
    // Without a plant the two plant tabs fall back to the building's subtitle.
    const bool plant = FPlant && (page == tabAnlage || page == TabWEZ);
    lbSubTitle->setText(plant ? SubtitleText(5775, QStringLiteral("Anlagentyp"), FBuilding->Name)
                              : SubtitleText(5774, QStringLiteral("Gebäude"), FBuilding->Name));
}

// The pointer is checked together with the GUID that ShowBuilding noted: after a deletion a new
// building could lie at the same address, and the pointer alone would not tell them apart. Delayed
// callbacks have to ask this before they read the building.
bool TfrGebDaten::IsShownBuilding(const calc::TModelVirBuilding* building) const
{
    return building && calc::CurrentProjectHolds(building, FBuildingGuid);
}

// Shows the building's own picture, otherwise the placeholder if that file exists. The label is
// cleared first, so a building without either does not keep the picture of the one before.
void TfrGebDaten::ShowOwnPicture()
{
    ImageEigenesBild->clear();
    if (FBuilding && FBuilding->EigenesBild) {
        ImageEigenesBild->setPixmap(QPixmap(FBuilding->EigenesBildPfad));
        return;
    }
    const QString placeholder = environment::Path().ImagesDir + QStringLiteral("Grafik.bmp");
    if (QFileInfo::exists(placeholder))
        ImageEigenesBild->setPixmap(QPixmap(placeholder));
}

// The building's own picture takes precedence over the typology picture. For a blank name, or a
// name the picture table does not know, the label stays empty.
void TfrGebDaten::ShowTypologyPicture(const QString& pictureName)
{
    ImageFoto->clear();
    if (FBuilding && FBuilding->EigenesBild) {
        ImageFoto->setPixmap(QPixmap(FBuilding->EigenesBildPfad));
        return;
    }
    QImage image;
    if (!pictureName.trimmed().isEmpty()
        && environment::LoadBitmapFromPictureTable(image, pictureName, TypologyDatabase(), QStringLiteral("Bilder")))
        ImageFoto->setPixmap(QPixmap::fromImage(image));
}

// Replaces everything the page shows; nullptr empties the page and, with a project open, starts
// the command that inserts a building. The order matters: the old pointers are cleared before the
// tabs change, the new building is set before the fields are filled, and FLoaded is raised after
// that.
bool TfrGebDaten::ShowBuilding(calc::TModelVirBuilding* building)
{
    FYearModified = false;
    // The building shown before may be gone (a variant made afresh, a building deleted): the tab
    // switches below call back into this page, which must not read it.
    FLoaded = false;
    FBuilding = nullptr;
    FPlant = nullptr;
    PageContrGeb->setCurrentIndex(0);
    if (!building) {
        mainwindow::TVireltoMainForm* form = mainwindow::MainForm();
        // Only while a project is shown: emptying the pages on closing must not add a building.
        if (form && form->TreeFrame() && form->TreeFrame()->Project() && calc::CurrentProject())
            if (QAction* action = form->Command(QStringLiteral("acGebaeudeEinfuegen")))
                action->trigger();
        return true;
    }
    // A building that was derived from another one is a variant: it shows the heat pump tab, and
    // its address and typology tabs are hidden. For other buildings it is the reverse.
    const bool variant = building->GetOriginalBuilding() != nullptr;
    controls::SetTabShown(*PageContrGeb, PageContrGeb->indexOf(tabWP), variant);
    controls::SetTabShown(*PageContrGeb, PageContrGeb->indexOf(tabAdresse), !variant);
    controls::SetTabShown(*PageContrGeb, PageContrGeb->indexOf(tabTypol), !variant);
    if (variant)
        PageContrGeb->setCurrentWidget(tabWP);
    show();
    FLoaded = false;
    FBuilding = building;
    // Noted together with the pointer for IsShownBuilding, which must be able to recognise this
    // building after it is gone.
    FBuildingGuid = building->GetGuid();
    UpdateSubtitle();
    const QSqlDatabase db = building->Project ? building->Project->Database() : QSqlDatabase();
    // The limits come from the columns of this building's database and are set before the texts,
    // so the fields do not accept more than the project can store.
    LimitToContactColumns(db, {{EditBuildingStreet, "Address"},
                               {EditBuildingHausno, "HouseNo"},
                               {EditBuildingZip, "Zip"},
                               {EditBuildingCity, "City"}});
    if (const calc::TModelVirContact* a = building->Address()) {
        EditBuildingStreet->setText(a->Address);
        EditBuildingHausno->setText(a->HouseNo);
        EditBuildingZip->setText(a->Zip);
        EditBuildingCity->setText(a->City);
        controls::ShowComboText(cmbeBuildingCountry, a->Country);
    }
    ShowOwnPicture();
    // Removes the earlier building's year first. The start of the year class then fills the field,
    // and a stored Baujahr replaces it further below: with "picture|||1969-1978" the field shows
    // 1969, or 1972 if that year is stored.
    NumEditBaujahr->SetValue(0);
    TTypologyState& state = TypologyState();
    // BildPfad holds the picture name and the year class separated by "|||". Without the separator
    // there is no typology reference, the picture is emptied and the shared region stays as it
    // was.
    const QString reference = building->BildPfad;
    if (reference.contains(QStringLiteral("|||"))) {
        ShowTypologyPicture(reference.section(QStringLiteral("|||"), 0, 0));
        const QString yearClass = reference.section(QStringLiteral("|||"), 1, 1);
        if (!yearClass.trimmed().isEmpty())
            NumEditBaujahr->SetValue(FirstYearOfClass(yearClass));
        // From "TypologieHessen / ID=5 | 2" the part before the first slash is "TypologieHessen";
        // cutting off the nine letters of "Typologie" leaves "Hessen", which is then turned into a
        // region number.
        QString region = building->GebKatName.section(QLatin1Char('/'), 0, 0).trimmed();
        if (region.startsWith(QStringLiteral("Typologie")))
            region = region.mid(9);
        state.Region = environment::TypologyRegionFromName(region.trimmed());
    } else {
        // The typology is settled when a building is made (start page, import, this page's rules);
        // showing a building stores nothing.
        ShowTypologyPicture(QString());
    }
    ComboBoxTypologie->setCurrentIndex(state.Region);
    FPlant = building->FirstPlant();
    ReadWindowBoxes();
    BuildElementCatalogPage();
    ShowPlant();
    // ApplyYear takes the building type out of this description, so it must be the one of the
    // building shown before a year can be applied.
    state.PageDescription = building->GebKatName.trimmed();
    lblTypologie->setText(building->GebKatName);
    ShowHeatPump();
    FLoaded = true;
    if (building->Baujahr > 0)
        NumEditBaujahr->SetValue(building->Baujahr);
    // Setting the value must not count as an edit, otherwise leaving the field untouched would
    // pass the first check of NumEditBaujahrExit.
    NumEditBaujahr->setModified(false);
    return true;
}

// Clears first and fills afterwards, so each early return leaves an empty grid. A pump attached to
// the building goes before the one found through hpGUID, and the catalogue is asked for variants
// only.
void TfrGebDaten::ShowHeatPump()
{
    if (!FBuilding)
        return;
    // The page shows the heat pump of the shown building only: none of an earlier one.
    for (int row = 1; row < vgPump->rowCount(); ++row)
        vgPump->setItem(row, 0, new QTableWidgetItem);
    cxImage_HP->clear();
    cxImage_HP->setEnabled(false);
    if (FBuilding->HeatPump) {
        ShowHeatPumpModel(FBuilding->HeatPump);
        return;
    }
    if (!FBuilding->GetOriginalBuilding() || FBuilding->hpGUID == environment::TGuid::Zero())
        return;
    core::TmainBuServ* services = core::TAppData::BaseServices();
    // The cast gives nullptr when there are no services or the catalogue is of another type; the
    // lookup is then skipped.
    auto* cache = services ? dynamic_cast<catalog::TCatalog*>(services->GetCatalog()) : nullptr;
    // A GUID the catalogue does not know leaves the grid empty.
    if (const catalog::TCatalogHeatPumpModel* model = cache ? cache->FindModelEntry(FBuilding->hpGUID) : nullptr)
        ShowHeatPumpModel(model);
}

// Writes rows 1 to 6 and the picture. A model without a dimension changes nothing, so the caller
// has to clear the grid beforehand, as ShowHeatPump does.
void TfrGebDaten::ShowHeatPumpModel(const catalog::TCatalogHeatPumpModel* model)
{
    if (!model || !model->Dimension)
        return;
    catalog::TModelCatalogHeatPumpDimension& size = *model->Dimension;
    // The source type sits two steps up the chain, and either step may be missing; the row then
    // shows the dashes for hptNone.
    int basis = catalog::hptNone;
    if (catalog::TModelCatalogHeatPumpBasis* family = size.GetHeatPumpBasis())
        if (family->GetHeatPumpBasis())
            basis = family->GetHeatPumpBasis()->GetType();
    // The order must match the row headers set in the constructor, shifted by the heading row. The
    // two capacities are divided by 1000 for the kW rows, so 8500 is shown as 8.5 with the decimal
    // sign of the locale.
    const QString values[] = {
        HeatSourceText(basis),
        size.GetLongDescription(),
        QLocale().toString(size.GetMaxInletTemperature(), 'f', 0),
        QLocale().toString(size.GetMaxThermalCapacity() / 1000.0, 'f', 1),
        size.GetHasAdditionalHeating() ? QLocale().toString(size.GetThermalCapacityAdditionalHeating() / 1000.0, 'f', 1)
                                       : QStringLiteral("nicht vorhanden"),
        QStringLiteral("nein"),
    };
    for (int row = 0; row < 6; ++row)
        vgPump->setItem(row + 1, 0, new QTableWidgetItem(values[row]));
    lblWP->clear();
    const std::optional<QByteArray> media =
        catalog::TCatalogMediaHelperClass::GetMediaStream(&size, catalog::cmtView, domain::metJpeg);
    QPixmap picture;
    // A missing stream and data that is no readable JPEG are treated alike: the picture area is
    // emptied and disabled.
    if (media && picture.loadFromData(*media, "JPG")) {
        cxImage_HP->setPixmap(picture);
        cxImage_HP->setEnabled(true);
    } else {
        cxImage_HP->clear();
        cxImage_HP->setEnabled(false);
    }
}

// Stores one address field at a time, chosen by the widget that sent the signal, and saves on
// every change of text.
void TfrGebDaten::EditBuildingAdressChange(QObject* sender)
{
    if (!Active() || !FBuilding->Address())
        return;
    // The address belongs to the building and is changed in place, so other code that reads the
    // building sees the new text at once.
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
        // The town is looked up with the country as well as the postcode. While the postcode is
        // incomplete, or when it is unknown, the result is empty and the town the user typed
        // stays.
        const QString city = CityOfZip(a.Zip, a.Country, looked);
        // Setting the text sends textChanged and enters this handler again for the town, which
        // stores and saves it before the postcode's own save below. If the town is already the
        // same, no second call happens.
        if (!city.isEmpty())
            EditBuildingCity->setText(city);
    }
    SaveEdit(a, true);
    RecheckState(FBuilding);
}

// Watches the year field, the region box and the plant pictures. Except for a click on a plant
// picture, events are observed and passed on, so the widgets keep their normal behaviour.
bool TfrGebDaten::eventFilter(QObject* watched, QEvent* event)
{
    // Remembers the year before any typing; NumEditBaujahrExit compares the result with it.
    if (watched == NumEditBaujahr && event->type() == QEvent::FocusIn)
        FYearAtEntry = NumEditBaujahr->GetAsInteger();
    if (watched == NumEditBaujahr && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).isDigit())
            FYearModified = true;
    }
    if (watched == ComboBoxTypologie && event->type() == QEvent::FocusOut)
        ComboBoxTypologie->update();
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 3; ++i)
            if (watched == imgReg[i]) {
                // The three pictures act like their radio buttons, with any mouse button.
                // Returning true ends the handling of this release.
                PlantTypeClick(i + 1);
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

// Applies a changed year when the field is left. Both marks of a change are taken back before
// anything else, so leaving the field a second time does not apply the same year again.
void TfrGebDaten::NumEditBaujahrExit()
{
    if (!Active() || !(FYearModified || NumEditBaujahr->isModified()))
        return;
    FYearModified = false;
    NumEditBaujahr->setModified(false);
    // Keys that the field refused (a comma and the digits after it) leave the year as it was: the
    // typology is not applied anew.
    if (NumEditBaujahr->GetAsInteger() == FYearAtEntry)
        return;
    const int year = NormalizeConstructionYear(NumEditBaujahr->GetAsInteger(), QDate::currentDate().year());
    // The corrected year, for example 1985 for a typed 85, is written back by code; FLoaded is
    // lowered meanwhile so that this does not count as input.
    FLoaded = false;
    NumEditBaujahr->SetValue(year);
    FLoaded = true;
    ApplyYearToTypology(year);
}

// Runs ApplyYear inside WriteOrDiscard. When the write is refused, the objects in memory already
// carry the new values, so they are read back from the file before the page is shown again.
void TfrGebDaten::ApplyYearToTypology(int year)
{
    calc::TModelVirBuilding* building = FBuilding;
    calc::TModelVirProject* project = building ? building->Project : nullptr;
    if (!project)
        return;
    // The year and all that follows from it (the building's catalogue rows, its elements, its rooms'
    // loads) are written whole or not at all: refused (told once), the building, its rooms and the
    // page are as the file holds them.
    calc::TCreatedObjects none(*project);
    if (calc::WriteOrDiscard(*project, none, [this, year] { return ApplyYear(year); }))
        return;
    // The building and the rooms of its circuits are restored one by one, since refusing the write
    // leaves their fields in memory as ApplyYear set them.
    calc::RestoreStored(*building);
    for (calc::TModelVirCore* c : building->Circuits())
        for (calc::TModelVirCore* room : static_cast<calc::TModelVirCircuit*>(c)->Rooms())
            calc::RestoreStored(*room);
    // Shown from the event loop, after the handler of the field that led here has returned. By
    // then another building may be on the page or this one may be gone, so the captured pointer is
    // compared and checked before it is used. The sub-page is kept if it is still visible.
    QMetaObject::invokeMethod(
        this,
        [this, building] {
            if (FBuilding != building || !IsShownBuilding(building))
                return;
            const int page = PageContrGeb->currentIndex();
            ShowBuilding(building);
            if (PageContrGeb->isTabVisible(page))
                PageContrGeb->setCurrentIndex(page);
        },
        Qt::QueuedConnection);
}

// Finds the typology row for region, building type and year and takes picture, description and
// element rows from it. It runs within WriteOrDiscard, so false means that the caller discards all
// of it.
bool TfrGebDaten::ApplyYear(int year)
{
    TTypologyState& state = TypologyState();
    QString folder;
    environment::GetTypologyRegionFolder(state.Region, folder);
    // The building type is kept from the present description, and the year changes only the row
    // within it. The index starts at 0 while the rows are read with a number from 1, so type 2
    // reads number 3.
    const int typeIndex = BuildingTypeIndex(state.PageDescription);
    const std::vector<TTypologyRow> rows = ReadTypologyRows(TypologyDatabase(), folder, typeIndex + 1);
    const int index = RowIndexByYear(rows, year);
    // With no row for the year, picture and description stay as they are; the year is still stored
    // and the U-values are still refreshed.
    if (index >= 0) {
        const TTypologyRow& row = rows[static_cast<size_t>(index)];
        state.PagePicture = folder.toUpper() + QLatin1Char('\\') + row.Bild;
        // Gives for example "TypologieHessen / ID=5 | 2 / 1 / 1 / 1 / 1 / 1". The type must stand
        // two places after the bar, where BuildingTypeIndex reads it, and the region before the
        // first slash, where ShowBuilding reads it.
        FBuilding->GebKatName = environment::TextOrFallback(5928, QStringLiteral("Typologie")) +
                                RegionName(state.Region) + QStringLiteral(" / ID=") + row.KatNr +
                                QStringLiteral(" | ") + QString::number(typeIndex) + QStringLiteral(" / 1").repeated(5);
        ShowTypologyPicture(state.PagePicture);
        SelectBuildingTypology(false, FBuilding, 0);
        BuildElementCatalogPage();
        if (state.PageYearClass.trimmed().isEmpty()) {
            const qsizetype at = FBuilding->BildPfad.indexOf(QStringLiteral("|||"));
            // The year goes directly behind the three characters of "|||", so "picture|||" becomes
            // "picture|||1985", from which ShowBuilding can read a year again.
            if (at >= 0)
                FBuilding->BildPfad.insert(at + 3, QString::number(year));
        }
        lblTypologie->setText(FBuilding->GebKatName);
    }
    FBuilding->Baujahr = year;
    // Saved before the U-values are refreshed, so a refusal ends the work before the elements and
    // rooms are touched.
    if (!FBuilding->Save(true))
        return false;
    // The elements and the rooms' loads follow the year at once, so that every page shows it and
    // nothing is left to be written later without a word.
    FBuilding->RefreshBauteilUValues(false);
    RecheckState(FBuilding);
    return true;
}

// Shared by "+" and "−". The new year is shown first and then handled as if the user had typed it
// and left the field.
void TfrGebDaten::YearStep(bool up)
{
    if (!Active())
        return;
    const int year = ConstructionYearStep(NumEditBaujahr->GetAsInteger(), up, QDate::currentDate().year());
    FLoaded = false;
    NumEditBaujahr->SetValue(year);
    FLoaded = true;
    FYearModified = true;
    // The field takes no negative numbers, so -1 cannot equal a shown year and the comparison in
    // NumEditBaujahrExit lets the step through.
    FYearAtEntry = -1; // a step is a change
    NumEditBaujahrExit();
}

// The region is stored in the shared state first, because ApplyYear takes the folder of the
// typology rows from there. The current year is then applied anew, since the same year may lead to
// another row in another region.
void TfrGebDaten::RegionChosen(int region)
{
    if (!Active() || region < 0 || region > 10)
        return;
    TypologyState().Region = static_cast<std::uint8_t>(region);
    ApplyYearToTypology(NumEditBaujahr->GetAsInteger());
    RefreshTypologyPicture();
    BuildElementCatalogPage();
}

// Opens the choice of typology and takes over its result. A cancelled choice returns before
// anything on the page is changed.
void TfrGebDaten::btnTypologClick()
{
    if (!FBuilding)
        return;
    SelectBuildingTypology(true, FBuilding, 0);
    if (TypologyState().Cancelled)
        return;
    RefreshTypologyPicture();
    lblTypologie->setText(FBuilding->GebKatName);
    BuildElementCatalogPage();
    FBuilding->RefreshBauteilUValues(false);
}

// Shows the picture of the chosen typology and, for a building without a year, takes the first
// year of the class: "1969-1978" stores 1969. A year already stored is not overwritten.
void TfrGebDaten::RefreshTypologyPicture()
{
    if (!FBuilding)
        return;
    TTypologyState& state = TypologyState();
    ShowTypologyPicture(state.PagePicture);
    if (!state.PageYearClass.trimmed().isEmpty() && FBuilding->Baujahr <= 0) {
        const int year = FirstYearOfClass(state.PageYearClass);
        NumEditBaujahr->SetValue(year);
        FBuilding->Baujahr = year;
        SaveEdit(*FBuilding, true);
    }
}

// Fills both plant tabs from FPlant. It is called from ShowBuilding as well as after an edit, so
// it remembers FLoaded and puts back the value it found instead of setting true.
bool TfrGebDaten::ShowPlant()
{
    if (!FPlant)
        return false;
    UpdateSubtitle();
    const bool loaded = FLoaded;
    FLoaded = false;
    GrBoxGas->setEnabled(FPlant->WarmErzTyp == calc::wetImGebaeude);
    GrBoxWarm->setEnabled(FPlant->WarmErzTyp == calc::wetFernwaerme);
    CBoxGas->setChecked(FPlant->WarmErzTyp == calc::wetImGebaeude);
    CBoxWarm->setChecked(FPlant->WarmErzTyp == calc::wetFernwaerme);
    // A temperature of 0 counts as not set and is shown as an empty field; others appear with as
    // many decimals as they need, 55 as "55" and 62.5 with its one decimal.
    auto number = [](double v) { return v == 0.0 ? QString() : QLocale().toString(v, 'f', QLocale::FloatingPointShortest); };
    // Both fields show MaxTemper, as boiler temperature or as flow temperature, and the heat
    // generation type decides which of them is enabled.
    JEdGas->setText(number(FPlant->MaxTemper));
    JEdVorl->setText(number(FPlant->MaxTemper));
    JEdRueck->setText(number(FPlant->RuckTemper));
    FPlantTypeLoading = true;
    // A value other than 2 or 3, such as the 0 of a plant without a choice, is shown as type 1. It
    // is only shown that way and not written back here.
    const int type = FPlant->AnlageTyp == 3 ? 3 : FPlant->AnlageTyp == 2 ? 2 : 1;
    RBut[type - 1]->setChecked(true);
    FPlantTypeLoading = false;
    checkBoxMinVorlaufTemp->setChecked(FPlant->MinTemperGef);
    gbMinVorlaufTemp->setEnabled(FPlant->MinTemperGef);
    JeMinVorTemp->setText(FPlant->MinTemperGef ? number(FPlant->MinTemper) : QString());
    FLoaded = loaded;
    return true;
}

// Takes a type from 1 to 3. A click on a picture does not check the button by itself, so that is
// done first; setChecked sends no clicked signal and does not lead back here.
void TfrGebDaten::PlantTypeClick(int type)
{
    RBut[type - 1]->setChecked(true);
    if (!FPlant)
        return;
    FPlant->AnlageTyp = static_cast<unsigned char>(type);
    SaveEdit(*FPlant, true);
    if (FPlantTypeLoading || !FBuilding)
        return;
    // The circuits change in memory; every calculation saves its circuits.
    for (calc::TModelVirCore* o : FBuilding->Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
        // Type 3 is supply through a differential pressure regulator without a pump of its own, so
        // the two flags are opposites and must be set together.
        circuit->HasPump = type != 3;
        circuit->HasDDR = type == 3;
    }
}

// Needs a plant; the callers have tested FPlant before. The building's state is checked again
// afterwards because it depends on the plant's values.
void TfrGebDaten::SavePlant()
{
    SaveEdit(*FPlant, true);
    RecheckState(FBuilding);
}

// Common way of saving an edit. The callback shows the building as stored, and it may run after
// the page has moved on, so it compares the captured pointer with the current one before using it.
void TfrGebDaten::SaveEdit(calc::TModelVirCore& object, bool markBuilding)
{
    // On the sub-page the user was on.
    calc::SaveOrShowStored(object, markBuilding, *this, [this, building = FBuilding] {
        if (!building || FBuilding != building || !IsShownBuilding(building))
            return;
        const int page = PageContrGeb->currentIndex();
        ShowBuilding(building);
        if (PageContrGeb->isTabVisible(page))
            PageContrGeb->setCurrentIndex(page);
    });
}

// Remembers that the message is its own, so HeatGenerationChanged empties the status bar only when
// this text stands there and not a message from elsewhere.
void TfrGebDaten::ShowNoNumber(const QString& text)
{
    SetStatusText(environment::NoNumberMessage(text));
    FNoNumberShown = true;
}

// Handles the radio buttons, the check box and the four temperature fields. The type of generator
// calls ShowPlant because it enables the other group; a typed temperature does not, since
// rewriting the field would disturb the typing.
void TfrGebDaten::HeatGenerationChanged(QObject* sender)
{
    if (!Active() || !FPlant)
        return;
    if (sender == CBoxGas || sender == CBoxWarm) {
        FPlant->WarmErzTyp = sender == CBoxGas ? calc::wetImGebaeude : calc::wetFernwaerme;
        SavePlant();
        ShowPlant();
        return;
    }
    if (sender == checkBoxMinVorlaufTemp) {
        FPlant->MinTemperGef = checkBoxMinVorlaufTemp->isChecked();
        gbMinVorlaufTemp->setEnabled(FPlant->MinTemperGef);
        SavePlant();
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(sender);
    if (!edit || !FBuilding->Project || !FBuilding->Project->Database().isOpen())
        return;
    // Text that is no number ("-" on the way to "-5", or "1.5") is not written; the status bar
    // says why until the text is a number again.
    const std::optional<double> typed = environment::TypedNumber(edit->text());
    if (!typed) {
        ShowNoNumber(edit->text());
        return;
    }
    if (FNoNumberShown) {
        SetStatusText(QString());
        FNoNumberShown = false;
    }
    // An emptied field leaves the stored temperature as it was, so deleting the digits to type new
    // ones does not store a 0 in between.
    if (edit->text().trimmed().isEmpty())
        return;
    const double value = *typed;
    if (edit == JEdGas || edit == JEdVorl)
        FPlant->MaxTemper = value;
    else if (edit == JEdRueck)
        FPlant->RuckTemper = value;
    else if (edit == JeMinVorTemp)
        FPlant->MinTemper = value;
    else
        environment::Log().Write(3, environment::lkError, QStringLiteral("unbekanntes JustEdit im Geb."));
    SavePlant();
}

// Takes the tick of each window and door box from the "Verwendet" value of its catalogue entry,
// found by kind and number.
void TfrGebDaten::ReadWindowBoxes()
{
    if (!FBuilding || !FBuilding->Project)
        return;
    const QSqlDatabase db = FBuilding->Project->Database();
    for (QCheckBox* box : WindowBoxes) {
        QString value;
        calc::GetCatalogueValue(db, *FBuilding, box->property("kind").toString(), value, QStringLiteral("Verwendet"),
                                box->property("number").toInt());
        if (!value.isEmpty())
            box->setChecked(value.toInt() != 0);
    }
}

// Throws the old rows away and builds them for the present building, which may also be none: the
// panels then show their fixed kinds without rows. Do not call it from a signal of one of the
// rows, since the sending widget would be deleted while its signal is still running.
void TfrGebDaten::BuildElementCatalogPage()
{
    // The rows hold plain pointers to widgets inside FCatalogContent, so the list is emptied
    // together with the content that owns them.
    FCatalogRows.clear();
    delete FCatalogContent;
    FCatalogContent = new QWidget;
    FCatalogContent->setObjectName(QStringLiteral("ScrollBox1"));
    auto* content = new QVBoxLayout(FCatalogContent);
    content->setContentsMargins(4, 4, 24, 4); // room for the scroll bar beside the units
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(environment::TextOrFallback(5956, QStringLiteral("Bauteil-Typen")), FCatalogContent));
    heading->addStretch();
    heading->addWidget(new QLabel(environment::TextOrFallback(4538, QStringLiteral("U-Werte")), FCatalogContent));
    content->addLayout(heading);
    const QSqlDatabase db = FBuilding && FBuilding->Project ? FBuilding->Project->Database() : QSqlDatabase();
    const QString pictures = environment::Path().ResourceDir + QStringLiteral("Icons/Bitmaps32x32/");
    for (const TCatalogGroup& group : CatalogGroups()) {
        auto* panel = new controls::TFarbPanel(FCatalogContent);
        panel->setObjectName(QLatin1String(group.Panel));
        auto* rows = new QGridLayout(panel);
        rows->setContentsMargins(8, 6, 8, 6);
        rows->setVerticalSpacing(0);
        auto* header = new QLabel(
            environment::TextOrFallback(group.HeaderText, QString::fromUtf8(group.HeaderFallback)), panel);
        header->setObjectName(QLatin1String(group.Header));
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        // Row counter of the grid: the header takes row 0. With three outside walls they take rows
        // 1 to 3, the picture spans these three, and the next kind starts at row 4.
        int line = 0;
        rows->addWidget(header, line++, 0, 1, 5);
        for (const auto& [code, caption] : group.Kinds) {
            const QString kind = QLatin1String(code);
            const int count = FBuilding && db.isOpen() ? calc::CountCatalogueEntries(db, *FBuilding, kind) : 0;
            // Windows and doors show only when the building has some.
            if (count == 0 && (ByUse(kind) || kind == QLatin1String("IT")))
                continue;
            auto* image = new QLabel(panel);
            image->setObjectName(QStringLiteral("Image") + kind);
            image->setFixedSize(32, 32);
            image->setPixmap(QPixmap(pictures + QStringLiteral("Bt") + kind + QStringLiteral("_32.png")));
            // The span is at least 1, because the grid does not accept an empty one and a kind
            // without entries still shows its picture.
            rows->addWidget(image, line, 0, std::max(count, 1), 1, Qt::AlignTop);
            for (int i = 1; i <= count; ++i) {
                TCatalogRow row;
                row.Kind = kind;
                row.Number = i;
                row.Box = new QCheckBox(panel);
                row.Box->setObjectName(QStringLiteral("cb%1%2").arg(kind).arg(i));
                row.Box->setMinimumSize(220, 22);
                row.Restore = new QToolButton(panel);
                row.Restore->setObjectName(QStringLiteral("btnStand%1%2").arg(kind).arg(i));
                row.Restore->setAutoRaise(true);
                row.Restore->setIcon(QIcon(environment::Path().ResourceDir + QStringLiteral("Icons/Virelto/Bitmaps9x9/Standard.bmp")));
                row.Restore->setToolTip(
                    environment::TextOrFallback(7508, QStringLiteral("Standardwert wiederherstellen")));
                row.Edit = new controls::TNumEdit(panel);
                row.Edit->setObjectName(QStringLiteral("ned%1%2").arg(kind).arg(i));
                row.Edit->SetIntegers(3);
                row.Edit->SetDecimals(2);
                row.Edit->SetAllowNegative(false);
                row.Edit->SetBlankWhenZero(true);
                row.Edit->setMaximumWidth(70);
                auto* unit = new QLabel(QStringLiteral("W/m²K"), panel);
                unit->setObjectName(QStringLiteral("lblEinheit%1%2").arg(kind).arg(i));
                rows->addWidget(row.Box, line, 1);
                rows->addWidget(row.Restore, line, 2);
                rows->addWidget(row.Edit, line, 3);
                rows->addWidget(unit, line, 4);
                ++line;
                FCatalogRows.push_back(row);
            }
            // A kind shown without entries uses up one row for its picture; otherwise the next
            // kind's picture would land in the same cell.
            if (count == 0)
                ++line;
        }
        rows->setColumnStretch(1, 1);
        content->addWidget(panel);
    }
    content->addStretch();
    sboxKatalog->setWidget(FCatalogContent);
    // Rows live in a vector that does not grow any more: the handlers may keep their index.
    for (size_t i = 0; i < FCatalogRows.size(); ++i) {
        TCatalogRow& row = FCatalogRows[i];
        ReadCatalogRow(row);
        // textEdited is sent for typing only, so the values set in ReadCatalogRow do not tick the
        // box. The tick marks a row that is being edited, until the next reading clears it.
        connect(row.Edit, &QLineEdit::textEdited, this, [this, i] { FCatalogRows[i].Box->setChecked(true); });
        connect(row.Edit, &controls::TNumEdit::Exited, this, [this, i] { CatalogEditExit(FCatalogRows[i]); });
        connect(row.Restore, &QToolButton::clicked, this, [this, i] { CatalogRestore(FCatalogRows[i]); });
    }
}

// Loads one row from the catalogue. It needs a building with a project; that holds here, since
// rows are made only while the project's database is open.
void TfrGebDaten::ReadCatalogRow(TCatalogRow& row)
{
    const QSqlDatabase db = FBuilding->Project->Database();
    double u = 0.0;
    QString kennung, description;
    // This lookup counts from 0, while the other catalogue calls on this page take row.Number,
    // which starts at 1. The result says whether the value differs from the standard and decides
    // whether the restore button is shown.
    const bool changed = calc::FindCatalogueEntry(u, db, *FBuilding, row.Number - 1, ByUse(row.Kind), kennung, row.Kind, description);
    row.Edit->SetValue(u);
    row.Box->setChecked(false);
    row.Box->setToolTip(description);
    QString caption = calc::GetBauteilKindShortText(calc::BauteilKindFromCode(row.Kind));
    if (!kennung.trimmed().isEmpty())
        caption += QStringLiteral(" (") + kennung + QLatin1Char(')');
    row.Box->setText(caption);
    row.Restore->setVisible(changed);
}

// Compares the typed value with the stored and the standard one and writes only on a real
// difference. The row is read again in place at the end instead of building the page anew, because
// this runs inside a signal of the row's own edit.
void TfrGebDaten::CatalogEditExit(TCatalogRow& row)
{
    if (!FBuilding || !FBuilding->Project)
        return;
    const QSqlDatabase db = FBuilding->Project->Database();
    double stored = 0.0, standard = 0.0;
    const bool changed = calc::GetCatalogueUValues(stored, standard, db, row.Number, ByUse(row.Kind), row.Kind, *FBuilding);
    const double typed = row.Edit->Value();
    const QString newText = UText2(typed), storedText = UText2(stored), standardText = UText2(standard);
    bool written = true;
    // With a standard of 1.30, typing 1.10 stores an own value; typing 1.30 again takes it back,
    // so the row counts as unchanged; typing 0.90 over 1.10 replaces the own value. Leaving the
    // field at the stored value matches none of the three and writes nothing.
    if (!changed && storedText != newText)
        calc::UpdateCatalogueUValue(true, db, *FBuilding, false, row.Number, ByUse(row.Kind), row.Kind, stored, typed);
    else if (changed && standardText == newText)
        calc::UpdateCatalogueUValue(false, db, *FBuilding, false, row.Number, ByUse(row.Kind), row.Kind, standard, typed);
    else if (changed && standardText != newText && storedText != newText)
        calc::UpdateCatalogueUValue(true, db, *FBuilding, false, row.Number, ByUse(row.Kind), row.Kind, standard, typed);
    else
        written = false;
    // The elements of that standard take the new value at once.
    if (written)
        FBuilding->RefreshBauteilUValues(true);
    ReadCatalogRow(row);
}

// Returns a row to its standard value, shows it and passes it on to the elements.
void TfrGebDaten::CatalogRestore(TCatalogRow& row)
{
    if (!FBuilding || !FBuilding->Project)
        return;
    const double standard = calc::UpdateCatalogueUValue(false, FBuilding->Project->Database(), *FBuilding, true, row.Number,
                                                        ByUse(row.Kind), row.Kind, 0.0, 0.0);
    row.Edit->SetValue(standard);
    ReadCatalogRow(row);
    FBuilding->RefreshBauteilUValues(true);
    // ReadCatalogRow may just have hidden the pressed button; the focus goes to the value of the
    // same row instead of jumping elsewhere.
    row.Edit->setFocus();
}

// Makes a picture file the building's own picture. The path is stored and not the image, so the
// file has to stay where it is. A cancelled dialog gives an empty name and changes nothing.
void TfrGebDaten::btnGebBildLoadClick()
{
    if (!FBuilding)
        return;
    const QString file = PicturePrompt() ? PicturePrompt()()
                                         : QFileDialog::getOpenFileName(this, QString(),
                                                                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                                                        QStringLiteral("Bilder (*.JPEG *.JPG *.BMP *.PNG *.jpeg *.jpg *.bmp *.png)"));
    if (file.isEmpty())
        return;
    const QString extension = QStringLiteral(".") + QFileInfo(file).suffix();
    static const QStringList allowed = {QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png")};
    if (!allowed.contains(extension)) {
        environment::ShowInfoBox(
            QStringLiteral("Virelto"),
            environment::TextOrFallback(6209, QStringLiteral("Die gewählte Datei ist keine Bitmapdatei.")) +
                environment::GetText(9603));
        return;
    }
    // Flag and path are set before ShowOwnPicture, which reads both.
    FBuilding->EigenesBild = true;
    FBuilding->EigenesBildPfad = file;
    ImageFoto->setPixmap(QPixmap(file));
    ShowOwnPicture();
    SaveEdit(*FBuilding, false);
}

// Removes the reference to the picture; the file itself is not touched.
void TfrGebDaten::btnGebBildDeleteClick()
{
    if (!FBuilding)
        return;
    // Noted before the flag is cleared: the typology picture has to come back only if the own
    // picture was covering it. It is taken from the shared state, or from the part of BildPfad
    // before "|||" when the state has none.
    const bool had = FBuilding->EigenesBild;
    FBuilding->EigenesBild = false;
    FBuilding->EigenesBildPfad.clear();
    ShowOwnPicture();
    if (had)
        ShowTypologyPicture(TypologyState().PagePicture.isEmpty() ? FBuilding->BildPfad.section(QStringLiteral("|||"), 0, 0)
                                                                  : TypologyState().PagePicture);
    SaveEdit(*FBuilding, false);
}

} // namespace views

#include "moc_vGebaeudedaten.cpp"

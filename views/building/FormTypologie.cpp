/*
 * Lets the user pick a reference building from the typology database and copies its elements into
 * the project's catalogue. SelectBuildingTypology is the entry: it fetches or makes a description
 * text, Execute parses that into region, type, row and variants, and done stores the outcome in
 * the shared TypologyState and calls CopyTypologieToProject. The same path runs without a window
 * when nothing is to be shown. Inside the dialog a region or type change runs OpenRegionTable,
 * then RefreshDetails, then ApplyVariantChoices, each working on what the one before has filled.
 */
#include "StoredEdit.h"
#include "FormTypologie.h"

#include "DrawnTabs.h"
#include "ViewHelpers.h"

#include "Main.h"

#include "CalcEnvironment.h"
#include "modBuilding.h"
#include "modVirBauteilKatType.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "FileUtils.h"
#include "GlobalQN.h"
#include "GlobalQNPictures.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace views {

namespace {

// What sets one building element apart from the others. Letter ends the object names of its
// widgets, such as "RButD1", and Variants is the number of radio buttons it gets. LabelText and
// NameText are numbers of translated texts, with Label and Name as the UTF-8 fallback.
struct TElementInfo {
    const char* Letter;
    int Variants;
    const char* UColumn;
    const char* DescriptionColumn;
    const char* PictureColumn;
    int LabelText;
    const char* Label;
    const char* Kennzeichen;
    const char* Adjacency;
    int NameText; // 0: the name as it stands
    const char* Name;
};

// The position in this table is the element number everywhere: in the radio groups, the memos, a
// row's UValues, Descriptions and Pictures, the stored Variants and the order of the numbers in
// the description text. Reordering it would give stored descriptions another meaning.
const TElementInfo Elements[TypologyElementCount] = {
    {"D", 6, "KAltDach", "OrgDach", "ODaBaut", 248, "Dach", "DA", "e", 0, "Dach"},
    {"O", 6, "KAltOG", "OrgOG", "OOGBaut", 3012, "oberste Gesch.", "DE", "u", 5604, "oberste Geschossdecke"},
    {"A", 6, "KAltAW", "OrgAW", "OAWBaut", 246, "Außenwand", "AW", "eg", 5605, "Außenwand"},
    {"K", 6, "KAltKeller", "OrgKeller", "OKeBaut", 3013, "Kellerdecke", "FB", "ub", 3013, "Kellerdecke"},
    {"I", 2, "KAltIW", "OrgIW", "OIWBaut", 253, "Innenwand", "IW", "ub", 0, "Innenwand"},
};
// Must stay the index of the "I" entry above; that element has two lines instead of six and its
// own rule for descriptions.
constexpr int InnerWall = 4;

QString RegionNameOf(std::uint8_t region)
{
    QString name;
    environment::GetTypologyRegionName(region, name);
    return name;
}

QString FolderOf(std::uint8_t region)
{
    QString folder;
    environment::GetTypologyRegionFolder(region, folder);
    return folder;
}

// A null pixmap on failure clears the label it is set on, so no picture of an earlier row stays
// behind.
QPixmap PictureFromTable(const QString& name)
{
    QImage image;
    if (!environment::LoadBitmapFromPictureTable(image, name, TypologyDatabase(), QStringLiteral("Bilder")))
        return QPixmap();
    return QPixmap::fromImage(image);
}

// The user's notation comes first, the C notation second, so under a decimal comma "0,8" is read
// by the first attempt. Text that neither can read counts as 0, as does an empty one.
double ReadNumber(const QString& text)
{
    bool ok = false;
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

// The pair "\r\n" has to go first; replacing a lone "\r" before it would make two breaks out of
// one. Empty text gives one empty line, not an empty list, so callers test the line itself as well
// as the count.
QStringList Lines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// The identifier's value: two decimals in the user's notation.
QString UText(double u)
{
    return QLocale().toString(u, 'f', 2);
}

// The U-value lines as the dialog shows them: every number with two decimals, so that the variants
// of an element read alike; a line that is no number stays as it is.
QString ShownUValues(const QString& text)
{
    QStringList lines = Lines(text);
    for (QString& line : lines) {
        bool ok = false;
        // A range such as "0,8-1,2" is no number to QLocale and stays unchanged; TypologyUValue
        // takes it apart later.
        const double value = QLocale().toDouble(line.trimmed(), &ok);
        if (ok)
            line = UText(value);
    }
    return lines.join(QLatin1Char('\n'));
}

// Empty until SetTypologyDialogRunner is called, and Execute opens the dialog with exec() in that
// case.
TTypologyDialogRunner& Runner()
{
    static TTypologyDialogRunner runner;
    return runner;
}

} // namespace

// The program's shared connection has precedence. The result may be a default QSqlDatabase without
// a connection when the file could not be opened.
QSqlDatabase TypologyDatabase()
{
    if (environment::TDbConnection* shared = environment::TypologyConnection())
        return shared->Database();
    // Without the program's connection (pages shown on their own) the file of the data folder is
    // opened once per folder.
    static std::unique_ptr<environment::TDbConnection> own;
    static QString ownFile;
    const QString file = environment::Path().ProgrammdatenDir + QStringLiteral("Typologie.mdb");
    // Opens again when the data folder has changed since the last call, or when the last attempt
    // gave no connection. ownFile must be kept in step with own, or a change of folder would go
    // unnoticed.
    if (!own || ownFile != file) {
        own = environment::OpenJetDatabase(file, true);
        ownFile = file;
    }
    return own ? own->Database() : QSqlDatabase();
}

// Finds the row whose period holds the year; the rows must come in ascending order of JahrVon.
// With periods starting 1919, 1949 and 1969 the year 1955 stops at 1969 and takes the row before
// it, index 1. A year before the first period gives 0, one after the last start gives the last
// row, and no rows give -1.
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

// A range counts with its mean: "0,8-1,2" gives (0.8 + 1.2) / 2 = 1.0. A single number, or a range
// whose second part is missing or unreadable, gives the first number alone.
double TypologyUValue(const QString& line)
{
    const qsizetype dash = line.indexOf(QLatin1Char('-'));
    const double first = ReadNumber(dash < 0 ? line : line.left(dash));
    const double second = dash < 0 ? 0.0 : ReadNumber(line.mid(dash + 1));
    return second > 0 ? (first + second) / 2.0 : first;
}

QString TypologyVariantDescription(const QString& text, int variant, bool innerWall)
{
    const QStringList lines = Lines(text);
    if (variant < 1 || variant > lines.size())
        return QString();
    QString description = lines[variant - 1];
    for (int n = variant + 1; n <= 7 && n <= lines.size(); ++n) {
        // The inner wall's second line is a variant of its own, so variant 1 stops before it.
        if (lines[n - 1].trimmed().isEmpty() || (innerWall && n == 2))
            break;
        description += QStringLiteral("\r\n") + lines[n - 1];
    }
    return description;
}

// One state for the whole program, not one per dialog. It carries the region, type and result
// between SelectBuildingTypology, Execute, done and the page, so a second selection overwrites the
// first.
TTypologyState& TypologyState()
{
    static TTypologyState state;
    return state;
}

// The runner takes the place of exec(): Execute passes it the dialog and hands its return value to
// done.
void SetTypologyDialogRunner(TTypologyDialogRunner runner)
{
    Runner() = std::move(runner);
}

// Builds the widgets and fills the region list but opens no region table; the lists and details
// stay empty until Execute has set region and type.
TFormTypologie::TFormTypologie(calc::TModelVirBuilding* building, QWidget* parent) : QDialog(parent), FBuilding(building)
{
    setObjectName(QStringLiteral("FormTypologie"));
    setWindowTitle(environment::TextOrFallback(1673, QStringLiteral("Gebäude")) + QStringLiteral(" - ") +
                   environment::TextOrFallback(3011, QStringLiteral("Gebäude-Typologie")));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setMinimumSize(770, 570);
    setMaximumSize(880, 768);
    resize(800, 640);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);

    auto* regionPanel = new QWidget(this);
    regionPanel->setObjectName(QStringLiteral("pnlBundesland"));
    regionPanel->setAutoFillBackground(true);
    QPalette rp = regionPanel->palette();
    rp.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    rp.setColor(QPalette::WindowText, Qt::white);
    regionPanel->setPalette(rp);
    auto* regionRow = new QHBoxLayout(regionPanel);
    regionRow->setContentsMargins(8, 4, 8, 4);
    lblBundesland = new QLabel(regionPanel);
    lblBundesland->setObjectName(QStringLiteral("lblBundesland"));
    QFont bold = lblBundesland->font();
    bold.setBold(true);
    lblBundesland->setFont(bold);
    ImageWappen = new QLabel(regionPanel);
    ImageWappen->setObjectName(QStringLiteral("ImageWappen"));
    ImageWappen->setFixedSize(28, 32);
    ImageWappen->setScaledContents(true);
    regionRow->addWidget(lblBundesland, 1);
    regionRow->addWidget(ImageWappen);
    // The table-edit button and the edit panel are kept hidden: the typology is read, not edited.
    SBtnEditTabelle = new QToolButton(regionPanel);
    SBtnEditTabelle->setObjectName(QStringLiteral("SBtnEditTabelle"));
    SBtnEditTabelle->hide();
    regionRow->addWidget(SBtnEditTabelle);
    outer->addWidget(regionPanel);

    // The region list is kept hidden as well; a click on one of its regions opens that region's table.
    lvBundesland = new QListWidget(this);
    lvBundesland->setObjectName(QStringLiteral("lvBundesland"));
    lvBundesland->setIconSize(QSize(16, 16));
    lvBundesland->hide();
    // Connected to itemClicked, not to a change of row, so that Execute can set the current row
    // without opening the table once more.
    connect(lvBundesland, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        TypologyState().Region = static_cast<std::uint8_t>(item->data(Qt::UserRole).toInt());
        OpenRegionTable();
    });
    PanelEdit = new QWidget(this);
    PanelEdit->setObjectName(QStringLiteral("PanelEdit"));
    auto* editButtons = new QHBoxLayout(PanelEdit);
    const std::pair<QToolButton**, const char*> editButtonNames[] = {
        {&SBtnAppend, "SBtnAppend"}, {&SBtnInsert, "SBtnInsert"}, {&SBtnDelete, "SBtnDelete"}, {&SBtnEdit, "SBtnEdit"}};
    // The array holds the addresses of the button members, so the loop assigns the members
    // themselves while it creates the buttons.
    for (const auto& [button, name] : editButtonNames) {
        *button = new QToolButton(PanelEdit);
        (*button)->setObjectName(QLatin1String(name));
        editButtons->addWidget(*button);
    }
    SBtnEdit->setCheckable(true);
    connect(SBtnEdit, &QToolButton::toggled, this, [this] { SetEditLook(); });
    PanelEdit->hide();

    TabControlTyp = new TDrawnTabBar(35, false, this);
    TabControlTyp->setObjectName(QStringLiteral("TabControlTyp"));
    TabControlTyp->setExpanding(true);
    TabControlTyp->setElideMode(Qt::ElideRight);
    TabControlTyp->setUsesScrollButtons(false);
    const std::pair<int, const char*> types[] = {{3005, "Einfamilienhaus freistehend"}, {3006, "Einfamilien-Reihenhaus"},
                                                 {3007, "kleines Mehrfamilienhaus"},    {3008, "großes Mehrfamilienhaus"},
                                                 {3009, "sonstige Gebäude"}};
    // The tabs are added before currentChanged is connected further down. Adding the first tab
    // already changes the current index and would otherwise open a table during construction.
    for (const auto& [nr, text] : types)
        TabControlTyp->addTab(environment::TextOrFallback(nr, QString::fromUtf8(text)));
    outer->addWidget(TabControlTyp);

    DBCtrlGridTypologie = new QListWidget(this);
    DBCtrlGridTypologie->setObjectName(QStringLiteral("DBCtrlGridTypologie"));
    DBCtrlGridTypologie->setViewMode(QListView::IconMode);
    DBCtrlGridTypologie->setFlow(QListView::LeftToRight);
    // One row of pictures running to the right; with wrapping off, more buildings lead to
    // horizontal scrolling and not to a second row.
    DBCtrlGridTypologie->setWrapping(false);
    DBCtrlGridTypologie->setMovement(QListView::Static);
    DBCtrlGridTypologie->setIconSize(QSize(112, 84));
    DBCtrlGridTypologie->setGridSize(QSize(129, 128));
    DBCtrlGridTypologie->setFixedHeight(150);
    DBCtrlGridTypologie->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: yellow; color: black; }"));
    outer->addWidget(DBCtrlGridTypologie);

    auto* details = new QGridLayout;
    details->setHorizontalSpacing(8);
    // Makes the read-only fields that stand for labels; as line edits their text can still be
    // selected and copied.
    auto plain = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFrame(false);
        // It reads as a label: a click may take it to copy from, Tab passes it by.
        e->setFocusPolicy(Qt::ClickFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Window));
        e->setPalette(p);
        return e;
    };
    DBEditKatNr = plain("DBEditKatNr");
    DBEditTitel = plain("DBEditTitel");
    DBEditBaujahr = plain("DBEditBaujahr");
    DBEditGZ = plain("DBEditGZ");
    DBEditKatNr->setMaximumWidth(90);
    QFont titleFont = DBEditTitel->font();
    titleFont.setBold(true);
    DBEditTitel->setFont(titleFont);
    auto* lblBaualter = new QLabel(environment::TextOrFallback(3017, QStringLiteral("Baualter:")), this);
    lblBaualter->setObjectName(QStringLiteral("lblBaualter"));
    auto* lblGeschosse = new QLabel(environment::TextOrFallback(1686, QStringLiteral("Geschosse:")), this);
    lblGeschosse->setObjectName(QStringLiteral("lblGeschosse"));
    details->addWidget(DBEditKatNr, 0, 0);
    details->addWidget(DBEditTitel, 0, 1, 1, 5);
    details->addWidget(lblBaualter, 1, 0);
    details->addWidget(DBEditBaujahr, 1, 1);
    details->addWidget(lblGeschosse, 1, 2);
    details->addWidget(DBEditGZ, 1, 3);
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 1);
    outer->addLayout(details);

    auto* elements = new QGridLayout;
    elements->setHorizontalSpacing(6);
    elements->setVerticalSpacing(4);
    auto* lblUWert = new QLabel(environment::TextOrFallback(1, QStringLiteral("U-Wert")) + QStringLiteral(" [W/m²K]"),
                                this);
    lblUWert->setObjectName(QStringLiteral("lblUWert"));
    elements->addWidget(lblUWert, 0, 2);
    const int lineHeight = fontMetrics().lineSpacing();
    // In the order of the Elements table, since both are read with the same index.
    const char* panels[] = {"PanelDach", "PanelOGD", "PanelWand", "PanelKeller", "PanelIWand"};
    for (int e = 0; e < TypologyElementCount; ++e) {
        const TElementInfo& info = Elements[e];
        const QString letter = QLatin1String(info.Letter);
        auto* caption = new QWidget(this);
        caption->setObjectName(QLatin1String(panels[e]));
        auto* captionLayout = new QVBoxLayout(caption);
        captionLayout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(environment::TextOrFallback(info.LabelText, QString::fromUtf8(info.Label)), caption);
        Images[e] = new QLabel(caption);
        Images[e]->setObjectName(QStringLiteral("Image") + letter);
        Images[e]->setFixedSize(64, 48);
        Images[e]->setScaledContents(true);
        captionLayout->addWidget(label);
        captionLayout->addWidget(Images[e]);
        captionLayout->addStretch();
        auto* radios = new QVBoxLayout;
        radios->setSpacing(0);
        radios->setContentsMargins(0, 2, 0, 0);
        // The variants of one element exclude each other, not those of the other elements.
        Groups[e] = new QButtonGroup(this);
        for (int v = 1; v <= info.Variants; ++v) {
            auto* radio = new QRadioButton(this);
            // The button's id is its variant number, counted from 1 like the lines of the memos.
            Groups[e]->addButton(radio, v);
            radio->setObjectName(QStringLiteral("RBut%1%2").arg(letter).arg(v));
            // As high as one text line, so the buttons step down at the same pace as the memo
            // lines they belong to; the top margin of 2 above equals the memos' document margin.
            radio->setFixedHeight(lineHeight);
            Radios[e].push_back(radio);
            radios->addWidget(radio);
        }
        radios->addStretch();
        auto memo = [this](const QString& name) {
            auto* m = new QPlainTextEdit(this);
            m->setObjectName(name);
            m->setReadOnly(true);
            m->setFrameShape(QFrame::NoFrame);
            m->setFocusPolicy(Qt::ClickFocus); // read as a label, as the fields above
            // Without wrapping one line of text stays one line on the screen, which the radio
            // buttons beside it depend on.
            m->setLineWrapMode(QPlainTextEdit::NoWrap);
            m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m->document()->setDocumentMargin(2);
            m->setFixedHeight(fontMetrics().lineSpacing() * 6 + 8);
            return m;
        };
        MemoU[e] = memo(QStringLiteral("DBMemoU") + letter);
        MemoU[e]->setFixedWidth(80);
        MemoBeschr[e] = memo(QStringLiteral("DBMemoBeschr") + letter);
        // The element's picture name, seen only in edit mode.
        ImageNames[e] = new QLineEdit(caption);
        ImageNames[e]->setObjectName(QStringLiteral("DBEditImage") + letter);
        ImageNames[e]->setReadOnly(true);
        ImageNames[e]->hide();
        captionLayout->addWidget(ImageNames[e]);
        // A new picture name shows that element picture of the region, or none when it is missing.
        connect(ImageNames[e], &QLineEdit::textChanged, this, [this, e](const QString& name) {
            // RefreshDetails sets an element's picture only by writing its name into this field,
            // so the field is needed although it is hidden. FFolder must already be that of the
            // current region, as OpenRegionTable sees to.
            Images[e]->setPixmap(name.trimmed().isEmpty() ? QPixmap()
                                                          : PictureFromTable(FFolder + QStringLiteral("\\Bauteile\\") + name));
        });
        if (e == InnerWall) {
            MemoU[e]->setFixedHeight(lineHeight * 2 + 8);
            MemoBeschr[e]->setFixedHeight(lineHeight * 2 + 8);
        }
        // Row 0 of the grid holds the U-value heading, so element e stands in row e + 1.
        elements->addWidget(caption, e + 1, 0, Qt::AlignTop);
        elements->addLayout(radios, e + 1, 1);
        elements->addWidget(MemoU[e], e + 1, 2, Qt::AlignTop);
        elements->addWidget(MemoBeschr[e], e + 1, 3, Qt::AlignTop);
    }
    elements->setColumnStretch(3, 1);
    outer->addLayout(elements, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("     ") + environment::TextOrFallback(149, QStringLiteral("OK")) +
                                QStringLiteral("       "),
                            this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(environment::TextOrFallback(67, QStringLiteral("Abbrechen")), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The glyphs of the two buttons in the form of the running system.
    const bool vista = environment::GetWindowsVersionCode() == 10 || environment::GetWindowsVersionCode() == 11;
    const QString glyphs = environment::Path().IconsDir + QStringLiteral("Bitmaps16x16/");
    btnOk->setIcon(QIcon(glyphs + (vista ? QStringLiteral("Ok_Vista_16.png") : QStringLiteral("Ok_XP_16.png"))));
    btnCancel->setIcon(QIcon(glyphs + (vista ? QStringLiteral("Cancel_Vista_16.png") : QStringLiteral("Cancel_XP_16.png"))));
    // Both buttons end in done(), which accept() and reject() call, so the result is stored there
    // and not in handlers of the buttons.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    FillRegionList();
    connect(TabControlTyp, &QTabBar::currentChanged, this, [this] {
        FFirstLoad = false; // a new type discards the variants the description named
        OpenRegionTable();
    });
    connect(DBCtrlGridTypologie, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list reports -1 when it has no current row; the details keep the last building then.
        // Comparing with FActiveRow spares a second refresh for the row already shown.
        if (row != FActiveRow && row >= 0) {
            FActiveRow = row;
            FFirstLoad = false;
            RefreshDetails();
        }
    });
}

TFormTypologie::~TFormTypologie() = default;

void TFormTypologie::FillRegionList()
{
    // The small coats of arms of the codes 0 to 11; a missing one is a white picture of the list's size.
    const QSize size = lvBundesland->iconSize();
    std::vector<QPixmap> arms;
    for (int code = 0; code <= 11; ++code) {
        QString abbrev;
        environment::GetTypologyRegionAbbrev(static_cast<std::uint8_t>(code), abbrev);
        QImage image;
        QPixmap picture;
        if (environment::LoadBitmapFromPictureTable(image, QStringLiteral("WappenKlein") + abbrev, TypologyDatabase(),
                                                    QStringLiteral("Bilder")))
            picture = QPixmap::fromImage(image);
        if (picture.isNull()) {
            picture = QPixmap(size);
            picture.fill(Qt::white);
        }
        arms.push_back(picture);
    }
    lvBundesland->clear();
    for (int region = 0; region <= 10; ++region) {
        auto* item = new QListWidgetItem(QIcon(arms[static_cast<size_t>(region)]), RegionNameOf(static_cast<std::uint8_t>(region)));
        // The region code travels with the item; the click handler reads it from here and does not
        // rely on the row.
        item->setData(Qt::UserRole, region);
        lvBundesland->addItem(item);
    }
}

// Called after each refresh and when the edit button is toggled. It tests isHidden() and not
// isVisible(), so the answer does not depend on whether the dialog itself is on the screen yet.
void TFormTypologie::SetEditLook()
{
    // Edit mode needs the edit panel shown and its edit button down; the panel is kept hidden.
    const bool editing = !PanelEdit->isHidden() && SBtnEdit->isChecked();
    for (int e = 0; e < TypologyElementCount; ++e) {
        ImageNames[e]->setVisible(editing);
        MemoU[e]->setFrameShape(editing ? QFrame::StyledPanel : QFrame::NoFrame);
        MemoBeschr[e]->setFrameShape(editing ? QFrame::StyledPanel : QFrame::NoFrame);
    }
    for (QLineEdit* edit : {DBEditKatNr, DBEditTitel, DBEditBaujahr, DBEditGZ})
        edit->setFrame(editing);
}

QString TFormTypologie::RegionName() const
{
    return RegionNameOf(TypologyState().Region);
}

// The typology's name as the catalogue rows carry it: for the region Deutschland and the number E7
// it is "TypologieDeutschland / ID=E7". It reads the shared state, so done must have stored KatNr
// before the rows are made.
QString TFormTypologie::CatalogueName() const
{
    return QStringLiteral("Typologie") + RegionName() + QStringLiteral(" / ID=") + TypologyState().KatNr;
}

// Works like a click on the tab: the change signal opens the table of the new type and drops the
// variants from the description. Setting the tab that is already current does nothing.
void TFormTypologie::SetTypeTab(int index)
{
    TabControlTyp->setCurrentIndex(index);
}

// Goes through the list's signal as well, which refreshes the details and resets the variants to
// their defaults.
void TFormTypologie::SetActiveRow(int index)
{
    DBCtrlGridTypologie->setCurrentRow(index);
}

// Loads everything that depends on region and type: the coat of arms, the heading and the rows
// with their pictures. It then makes the first row active. FFolder is set first because the row
// query and the pictures, including those RefreshDetails loads, use it.
void TFormTypologie::OpenRegionTable()
{
    TTypologyState& state = TypologyState();
    FFolder = FolderOf(state.Region);
    QString abbrev;
    environment::GetTypologyRegionAbbrev(state.Region, abbrev);
    ImageWappen->setPixmap(PictureFromTable(QStringLiteral("Wappen") + abbrev));
    lblBundesland->setText(environment::TextOrFallback(3010, QStringLiteral("Region")) + QStringLiteral(" : ") +
                           RegionName() + QStringLiteral("   "));
    // The types in the database count from 1 and the tabs from 0. No current tab, reported as -1,
    // reads as the first type.
    FRows = ReadTypologyRows(TypologyDatabase(), FFolder, std::max(0, TabControlTyp->currentIndex()) + 1);
    // Clearing and filling the list changes its current row. Without the blocker the handler would
    // refresh the details for half-filled rows; the one refresh needed follows at the end.
    const QSignalBlocker block(DBCtrlGridTypologie);
    DBCtrlGridTypologie->clear();
    for (const TTypologyRow& row : FRows) {
        auto* item = new QListWidgetItem(QIcon(PictureFromTable(FFolder.toUpper() + QLatin1Char('\\') + row.Bild)),
                                         row.BauJahr + QLatin1Char('\n') + row.KatNr);
        item->setSizeHint(QSize(125, 124));
        DBCtrlGridTypologie->addItem(item);
    }
    // -1 stands for a type without buildings; RefreshDetails then empties the fields.
    FActiveRow = FRows.empty() ? -1 : 0;
    DBCtrlGridTypologie->setCurrentRow(FActiveRow);
    RefreshDetails();
}

// Reads the U-value memo as shown, so the memo must hold the current row's text before this is
// asked. A variant without a U-value line, or with a blank one, does not exist.
bool TFormTypologie::VariantExists(int element, int variant) const
{
    const QStringList lines = Lines(MemoU[element]->toPlainText());
    return variant >= 1 && variant <= lines.size() && !lines[variant - 1].trimmed().isEmpty();
}

// Shows the active row, or empties the details when there is none. The memos are filled before
// ApplyVariantChoices runs, since VariantExists looks into them, and SetEditLook comes last.
void TFormTypologie::RefreshDetails()
{
    const TTypologyRow* row = FActiveRow >= 0 && FActiveRow < static_cast<int>(FRows.size()) ? &FRows[FActiveRow] : nullptr;
    DBEditKatNr->setText(row ? row->KatNr : QString());
    DBEditTitel->setText(row ? row->Titel : QString());
    DBEditBaujahr->setText(row ? row->BauJahr : QString());
    DBEditGZ->setText(row ? QLocale().toString(row->GeschZahl) : QString());
    for (int e = 0; e < TypologyElementCount; ++e) {
        QString u = row ? row->UValues[e] : QString();
        QString d = row ? row->Descriptions[e] : QString();
        MemoU[e]->setPlainText(ShownUValues(u));
        MemoBeschr[e]->setPlainText(Lines(d).join(QLatin1Char('\n')));
        // Each element's row as high as its lines (at most six, the inner wall's two), so that the
        // five rows with their pictures fit a screen of 768 pixels.
        if (e != InnerWall) {
            // Both memos of an element take the height of the longer one: 3 U-values beside 5
            // lines of description give 5. A single line still gets 2, and more than 6 are cut to
            // 6.
            const int lines = std::clamp(std::max(MemoU[e]->document()->blockCount(), MemoBeschr[e]->document()->blockCount()), 2, 6);
            for (QPlainTextEdit* memo : {MemoU[e], MemoBeschr[e]})
                memo->setFixedHeight(memo->fontMetrics().lineSpacing() * lines + 8);
        }
        ImageNames[e]->clear(); // the same name in another region's folder is another picture
        ImageNames[e]->setText(row ? row->Pictures[e] : QString());
    }
    ApplyVariantChoices();
    SetEditLook();
}

// Shows a radio button for each variant that exists and checks one per element: the one the
// description names, else the first that exists. For a choice text "1 / 2 / 1 / 1 / 1" the second
// element starts on variant 2 and the others on variant 1. -1 means that nothing was chosen.
void TFormTypologie::ApplyVariantChoices()
{
    std::array<int, TypologyElementCount> chosen{-1, -1, -1, -1, -1};
    if (FFirstLoad && !FChoiceText.isEmpty()) {
        // The named variants hold for one refresh only, the one for the building they were stored
        // with. Later rows start from their first variant.
        FFirstLoad = false;
        QString rest = FChoiceText;
        for (int e = 0; e < TypologyElementCount; ++e) {
            // The first four numbers end at a "/", the fifth is whatever is left.
            if (e == TypologyElementCount - 1) {
                bool ok = false;
                const int v = rest.trimmed().toInt(&ok);
                chosen[e] = ok ? v : -1;
                break;
            }
            const qsizetype slash = rest.indexOf(QLatin1Char('/'));
            if (slash < 0)
                break; // the piece after the last "/" belongs to no element
            bool ok = false;
            const int v = rest.left(slash).trimmed().toInt(&ok);
            chosen[e] = ok ? v : -1;
            rest = rest.mid(slash + 1);
        }
    }
    for (int e = 0; e < TypologyElementCount; ++e) {
        QRadioButton* first = nullptr;
        for (size_t i = 0; i < Radios[e].size(); ++i) {
            const bool exists = VariantExists(e, static_cast<int>(i) + 1);
            Radios[e][i]->setVisible(exists);
            if (exists && !first)
                first = Radios[e][i];
        }
        // Clearing every variant needs the exclusivity off for a moment.
        Groups[e]->setExclusive(false);
        for (QRadioButton* r : Radios[e])
            r->setChecked(false);
        Groups[e]->setExclusive(true);
        const int v = chosen[e];
        QRadioButton* pick = first;
        // A number that is out of range, or whose variant this building does not have, falls back
        // to the first existing one. An element without variants gets no button checked.
        if (v >= 1 && v <= static_cast<int>(Radios[e].size()) && VariantExists(e, v))
            pick = Radios[e][v - 1];
        if (pick)
            pick->setChecked(true);
    }
}

// Opens the typology at the building a description names and ends in done, with or without a
// window. "TypologieDeutschland / ID=E7 | 2 / 1 / 1 / 1 / 1 / 1" gives the region Deutschland, the
// number E7, tab 2 and the choice text "1 / 1 / 1 / 1 / 1". A description without "/" leaves
// region and type as the shared state has them.
void TFormTypologie::Execute(bool show, const QString& description)
{
    TTypologyState& state = TypologyState();
    state.YearClass.clear();
    state.KatNr.clear();
    FChoiceText.clear();
    FFirstLoad = false;
    // Lets done run again; it ignores every call after the first until this is reset.
    FClosed = false;
    QString katNr;
    int typeTab = state.TypeIndex;
    if (description.contains(QLatin1Char('/'))) {
        QString region = description.section(QLatin1Char('/'), 0, 0).trimmed();
        if (region.contains(QStringLiteral("Typologie")))
            region = region.mid(9);
        state.Region = environment::TypologyRegionFromName(region.trimmed());
        const QString rest = description.section(QLatin1Char('/'), 1).trimmed();
        auto stripId = [](QString k) { return k.contains(QStringLiteral("ID=")) ? k.mid(3) : k; };
        // A description without "|" names only region and building, so the first tab is taken and
        // no variants are preset.
        if (!rest.contains(QLatin1Char('|'))) {
            katNr = stripId(rest);
            typeTab = 0;
        } else {
            katNr = stripId(rest.section(QLatin1Char('|'), 0, 0).trimmed());
            const QString after = rest.section(QLatin1Char('|'), 1).trimmed();
            QString tab = after;
            if (after.contains(QLatin1Char('/'))) {
                tab = after.section(QLatin1Char('/'), 0, 0);
                FChoiceText = after.section(QLatin1Char('/'), 1).trimmed();
            }
            bool ok = false;
            typeTab = tab.trimmed().toInt(&ok);
            if (!ok)
                typeTab = 0;
        }
    }
    // There are five tabs; a number from outside that range must not leave the bar without a valid
    // index.
    typeTab = std::clamp(typeTab, 0, 4);
    {
        // The change signal would open the region table by itself, and the call below would then
        // load it a second time.
        const QSignalBlocker block(TabControlTyp);
        TabControlTyp->setCurrentIndex(typeTab);
    }
    OpenRegionTable();
    // Looks the building up by its number, ignoring case. When none matches, the first row chosen
    // by OpenRegionTable stays active.
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].KatNr.compare(katNr.trimmed(), Qt::CaseInsensitive) == 0) {
            const QSignalBlocker block(DBCtrlGridTypologie);
            FActiveRow = static_cast<int>(i);
            DBCtrlGridTypologie->setCurrentRow(FActiveRow);
            break;
        }
    // Set only now, because OpenRegionTable has already refreshed once for the first row. Had the
    // flag been set earlier, that refresh would have used up the named variants on the wrong
    // building.
    FFirstLoad = true;
    RefreshDetails();
    lvBundesland->setCurrentRow(state.Region);
    // Without a window the preset choice counts as accepted and goes through the same storing and
    // copying as a click on OK.
    if (!show) {
        done(QDialog::Accepted);
        QCoreApplication::processEvents();
        return;
    }
    // No row squeezed below its picture: the dialog opens as high as its rows need (the screen fit
    // keeps it on the screen).
    if (layout())
        resize(width(), std::max(height(), layout()->totalMinimumSize().height()));
    try {
        // Whichever way the dialog runs, it ends in done: exec() gets there through the buttons, a
        // runner through its return value.
        if (Runner())
            done(Runner()(*this));
        else
            exec();
    } catch (const std::exception& e) {
        environment::Log().Write(1, environment::lkError, QString::fromUtf8(e.what()));
    }
}

// Builds the description for a building known only by its year, in the form Execute parses, with
// variant 1 for each of the five elements. It needs a building, and it corrects that building's
// year and the shared KatNr along the way.
QString TFormTypologie::DescriptionByYear()
{
    const int currentYear = QDate::currentDate().year();
    if (FBuilding->Baujahr > currentYear)
        FBuilding->Baujahr = currentYear;
    // Two-digit years belong to the last century: 78 becomes 1978.
    if (FBuilding->Baujahr < 100)
        FBuilding->Baujahr += 1900;
    TTypologyState& state = TypologyState();
    const int type = state.TypeIndex + 1;
    const std::vector<TTypologyRow> rows = ReadTypologyRows(TypologyDatabase(), FolderOf(state.Region), type);
    const int index = RowIndexByYear(rows, FBuilding->Baujahr);
    state.KatNr = index >= 0 ? rows[static_cast<size_t>(index)].KatNr : QString();
    return environment::TextOrFallback(5928, QStringLiteral("Typologie")) + RegionName() + QStringLiteral(" / ID=") +
           state.KatNr + QStringLiteral(" | ") + QString::number(type - 1) + QStringLiteral(" / 1").repeated(5);
}

// The one place where the dialog's outcome is taken over. A cancel only marks the state and writes
// nothing. An accept stores variants, type and building in the shared state, copies the elements
// into the project, remembers the choice in the ini file and then closes.
void TFormTypologie::done(int result)
{
    // A runner that clicked a button has closed the dialog already.
    if (FClosed)
        return;
    FClosed = true;
    TTypologyState& state = TypologyState();
    if (result != QDialog::Accepted) {
        state.Cancelled = true;
        QDialog::done(result);
        return;
    }
    // isHidden() tells whether ApplyVariantChoices hid the button. isVisible() would be false for
    // all of them when the dialog is never shown, and no variant would be stored. An element
    // without a checked button keeps -1.
    for (int e = 0; e < TypologyElementCount; ++e) {
        state.Variants[e] = -1;
        for (size_t i = 0; i < Radios[e].size(); ++i)
            if (!Radios[e][i]->isHidden() && Radios[e][i]->isChecked())
                state.Variants[e] = static_cast<int>(i) + 1;
    }
    state.TypeIndex = std::max(0, TabControlTyp->currentIndex());
    const TTypologyRow* row = FActiveRow >= 0 && FActiveRow < static_cast<int>(FRows.size()) ? &FRows[FActiveRow] : nullptr;
    state.YearClass = row ? row->BauJahr : QString();
    state.KatNr = row ? row->KatNr : QString();
    state.PicturePath = QStringLiteral("Typologie\\") + FFolder + QLatin1Char('\\') + (row ? row->Bild : QString());
    if (FBuilding)
        FBuilding->BildPfad = state.PicturePath;
    // Has to come after the state is filled: the copied rows take their catalogue name from KatNr
    // and their picture folder from PicturePath.
    CopyTypologieToProject();
    const QString ini = environment::QNIniPath();
    environment::SharedIniWriteString(QStringLiteral("Typologie"), QStringLiteral("Bundesland"), RegionName().left(255), ini);
    environment::SharedIniWriteString(QStringLiteral("Typologie"), QStringLiteral("KatNr"), state.KatNr, ini);
    // Stored counting from 1; SelectBuildingTypology takes the 1 off again when it reads the
    // value.
    environment::SharedIniWriteInteger(QStringLiteral("Typologie"), QStringLiteral("Typ"), state.TypeIndex + 1, ini);
    QDialog::done(result);
}

// Brings the chosen typology into the project's catalogue in a fixed order: remove unused rows,
// add windows and doors, add the opaque elements, save the building, reload the catalogue. The
// reload comes last so that the program sees the new rows.
void TFormTypologie::CopyTypologieToProject()
{
    calc::TModelVirProject* project = FBuilding ? FBuilding->Project : nullptr;
    if (!project || !project->Database().isOpen()) {
        environment::Log().Write(2, environment::lkError,
                                 QStringLiteral("CopyTypologieToProject applData.activeProject = nil orbuilding = nil"));
        return;
    }
    // Rows of this building's typology that nothing uses any more go.
    calc::RemoveUnusedTypologyRows(*FBuilding);
    // Windows and doors are added once per building; choosing another typology later leaves those
    // already there and adds no second set.
    if (!calc::HasWindowDoorRows(*FBuilding)) {
        try {
            int numbers[5] = {0, 0, 0, 0, 0};
            for (const calc::TTypologyWindowDoor& type : calc::TypologyWindowsAndDoors(TypologyDatabase())) {
                // Each kind is numbered on its own. Numbers outside 1 to 4 count as kind 4, the
                // same fallback AddWindowDoorRow uses to pick the kind.
                const int kind = type.BautNr >= 1 && type.BautNr <= 4 ? type.BautNr : 4;
                AddWindowDoorRow(type.Beschreibung, ++numbers[kind], type.UWert, type.BautNr);
            }
        } catch (const std::exception& e) {
            environment::Log().Write(1, environment::lkError, QString::fromUtf8(e.what()));
        }
    }

    for (int e = 0; e < TypologyElementCount; ++e) {
        int n = 1;
        const QStringList uLines = Lines(MemoU[e]->toPlainText());
        for (size_t i = 0; i < Radios[e].size(); ++i) {
            const int v = static_cast<int>(i) + 1;
            if (Radios[e][i]->isHidden())
                continue;
            const bool isDefault = Radios[e][i]->isChecked();
            // The value comes from the text shown, so a plain number enters the catalogue with the
            // two decimals the user saw. A missing line gives 0.
            const double u = v <= uLines.size() ? TypologyUValue(uLines[v - 1]) : 0.0;
            const QString description = TypologyVariantDescription(MemoBeschr[e]->toPlainText(), v, e == InnerWall);
            AddOpaqueElementRow(description, e, isDefault, u, n);
            ++n;
        }
    }
    // A refused write takes the building back to its row; the catalogue is read as the file holds it.
    calc::SaveOrRestore(*FBuilding, true);
    if (calc::IElementDataBinding* elements = calc::ElementDataBinding())
        elements->LoadBauteilKatalog(*project);
}

namespace {

// The picture of a catalogue row: the folder of the chosen row's picture path + "Bauteile\" + name.
QString ElementImage(const QString& picturePath, const QString& name)
{
    // "Typologie\X\haus.bmp" and the name "wand.bmp" give "Typologie\X\Bauteile\wand.bmp". The
    // last backslash is kept; a path without one gives just "Bauteile\" and the name.
    const qsizetype slash = picturePath.lastIndexOf(QLatin1Char('\\'));
    return picturePath.left(slash + 1) + QStringLiteral("Bauteile\\") + name;
}

} // namespace

// Makes one catalogue row from an element's variant. n is the running number within the element,
// not the variant's line; isDefault marks the variant whose button is checked.
void TFormTypologie::AddOpaqueElementRow(const QString& description, int element, bool isDefault, double u, int n)
{
    const TElementInfo& info = Elements[element];
    const QString kind = QLatin1String(info.Kennzeichen);
    const QString adjacency = QLatin1String(info.Adjacency);
    const TTypologyRow* row = FActiveRow >= 0 && FActiveRow < static_cast<int>(FRows.size()) ? &FRows[FActiveRow] : nullptr;
    calc::TTypologyCatalogueRow stored;
    stored.Kennzeichen = kind;
    stored.Angrenzbedingung = adjacency;
    // The outer wall with n = 1 and u = 1.4 becomes "AW1 eg U=1,40" where the locale has a decimal
    // comma.
    stored.Kennung = kind + QString::number(n) + QLatin1Char(' ') + adjacency + QStringLiteral(" U=") + UText(u);
    stored.Bauteilbezeichnung = info.NameText ? environment::TextOrFallback(info.NameText, QString::fromUtf8(info.Name))
                                              : QString::fromUtf8(info.Name);
    stored.Beschreibung = description;
    stored.UWert = static_cast<float>(u);
    stored.OrgKatalog = QStringLiteral("GebTyp") + FFolder;
    stored.GebKatName = CatalogueName();
    stored.Image = ElementImage(TypologyState().PicturePath, row ? row->Pictures[element] : QString());
    try {
        calc::StoreTypologyElementRow(*FBuilding, stored, isDefault);
    } catch (const environment::EDatabaseError& e) {
        environment::ShowErrorBox(QString::fromUtf8(e.what()));
    }
}

// The counterpart for windows and doors, which do not depend on the chosen building except for
// folder, catalogue name and picture. A failed write is only logged, so the remaining types are
// still added.
void TFormTypologie::AddWindowDoorRow(const QString& description, int number, double u, int bautNr)
{
    struct TKind {
        const char* Code;
        const char* Adjacency;
        int Text;
        const char* Name;
    };
    static const TKind kinds[] = {{"AT", "e", 245, "Außentür"}, {"IT", "u", 252, "Innentür"},
                                  {"AF", "e", 244, "Außenfenster"}, {"IF", "u", 251, "Innenfenster"}};
    // bautNr counts from 1 and the table from 0: 3 picks "AF". Anything outside 1 to 4 takes the
    // last entry, "IF".
    const TKind& k = kinds[bautNr >= 1 && bautNr <= 4 ? bautNr - 1 : 3];
    const TTypologyRow* row = FActiveRow >= 0 && FActiveRow < static_cast<int>(FRows.size()) ? &FRows[FActiveRow] : nullptr;
    calc::TTypologyCatalogueRow stored;
    stored.Kennzeichen = QLatin1String(k.Code);
    stored.Angrenzbedingung = QLatin1String(k.Adjacency);
    stored.Kennung = stored.Kennzeichen + QString::number(number) + QStringLiteral(" ub U=") + UText(u);
    stored.Bauteilbezeichnung = environment::TextOrFallback(k.Text, QString::fromUtf8(k.Name));
    stored.Beschreibung = description;
    // Taken through float so that the value has the same single precision as those of the opaque
    // elements.
    stored.UWert = static_cast<double>(static_cast<float>(u));
    stored.OrgKatalog = QStringLiteral("GebTyp") + FFolder;
    stored.GebKatName = CatalogueName();
    // Index 2 is the outer wall in the Elements table, so these rows show the wall's picture;
    // bautNr 9 gets no picture.
    if (bautNr != 9)
        stored.Image = ElementImage(TypologyState().PicturePath, row ? row->Pictures[2] : QString());
    try {
        calc::StoreTypologyWindowDoorRow(*FBuilding, stored);
    } catch (const std::exception& e) {
        environment::Log().Write(1, environment::lkError, QString::fromUtf8(e.what()));
    }
}

// Selects a typology for a building and stores it there. The present description, or one made from
// the ini file or the year, goes to Execute. Unless the user cancelled, a new description is put
// together from the shared state and saved with the building. Without a building nothing happens.
void SelectBuildingTypology(bool show, calc::TModelVirBuilding* building, int fromYear)
{
    TTypologyState& state = TypologyState();
    if (!building)
        return;
    mainwindow::TVireltoMainForm* form = mainwindow::MainForm();
    auto dialog = std::make_unique<TFormTypologie>(building, show ? static_cast<QWidget*>(form) : nullptr);
    state.Variants = {-1, -1, -1, -1, -1};
    state.PagePicture.clear();
    state.PageYearClass.clear();
    // A building without a typology starts from the last choice in the ini file. With a year
    // wanted and known, the row is found by year. Otherwise the last building is named with "-1"
    // for each element, which ApplyVariantChoices turns into the first existing variant.
    if (building->GebKatName.isEmpty()) {
        const QString ini = environment::QNIniPath();
        QString region;
        environment::SharedIniReadString(QStringLiteral("Typologie"), QStringLiteral("Bundesland"), QStringLiteral("Deutschland"),
                                         region, ini);
        state.Region = environment::TypologyRegionFromName(region);
        QString katNr;
        environment::SharedIniReadString(QStringLiteral("Typologie"), QStringLiteral("KatNr"), QString(), katNr, ini);
        state.KatNr = katNr;
        // Limited to 1 to 5 before the 1 is taken off, so TypeIndex names one of the five tabs
        // whatever the ini file holds.
        const int type = std::clamp(environment::SharedIniReadInteger(QStringLiteral("Typologie"), QStringLiteral("Typ"), 1, ini), 1, 5);
        state.TypeIndex = type - 1;
        if (fromYear != 0 && building->Baujahr > 0)
            building->GebKatName = dialog->DescriptionByYear();
        else
            building->GebKatName = QStringLiteral("Typologie") + RegionNameOf(state.Region) + QStringLiteral(" / ID=") + katNr
                                   + QStringLiteral(" | ") + QString::number(type - 1) + QStringLiteral(" / -1").repeated(5);
    }
    // done sets this flag on a cancel but does not clear it on an accept, so an earlier cancel
    // would otherwise still count here.
    state.Cancelled = false;
    dialog->Execute(show, building->GebKatName);
    if (!state.Cancelled) {
        // Written in the form Execute parses, with the five variants in the order of the Elements
        // table, so the next opening finds the same building and variants.
        QString description = QStringLiteral("Typologie") + RegionNameOf(state.Region) + QStringLiteral(" / ID=") + state.KatNr
                              + QStringLiteral(" | ") + QString::number(state.TypeIndex);
        for (int v : state.Variants)
            description += QStringLiteral(" / ") + QString::number(v);
        building->GebKatName = description;
        // Three parts joined by "|||": picture path, year class and catalogue number. It replaces
        // the bare path that done put there, and the building is therefore saved once more.
        building->BildPfad = state.PicturePath + QStringLiteral("|||") + state.YearClass + QStringLiteral("|||") + state.KatNr;
        if (!calc::SaveOrRestore(*building, true))
            return; // the building keeps what the file holds, the page its description
        state.PageDescription = description.trimmed();
        if (building->Project)
            if (calc::IElementDataBinding* elements = calc::ElementDataBinding())
                elements->LoadBauteilKatalog(*building->Project);
        state.PagePicture = state.PicturePath;
        // A blank year class leaves PageYearClass empty, as it was cleared at the start.
        if (!state.YearClass.trimmed().isEmpty())
            state.PageYearClass = state.YearClass;
    }
}

} // namespace views

#include "moc_FormTypologie.cpp"

/*
 * Runs the product catalogue as a modal window and notes the id of the row the user stands on.
 * ShowProductCatalogue prepares the form and runs it; once shown, the form selects a kind, and
 * KindClicked reloads manufacturers, rows, filter rows and title for it. A changed filter goes
 * through RefreshProductList, which builds the statement, fills the grid model and ends in
 * SetCurrent. SetCurrent stores the chosen id in a file-wide variable and calls RowChanged, which
 * carries the row into the detail fields, info lines and picture. FKind steers nearly all of this,
 * so it must be set before the list is read. All ways of ending the dialog pass through done,
 * which closes the connection.
 */
#include "FrmHerstKatalog.h"

#include "GlobalQN.h"

#include "HerstellerInfo_form.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "CodeMappings.h"
#include "FileUtils.h"
#include "NumEdit.h"
#include "ToolsQN.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <tuple>

namespace renovation {

namespace {

using environment::GetText;

// One value for the whole program: it is zeroed when a catalogue opens, follows the current row
// while it is open, and keeps the last row's id after OK.
int g_chosenProductId = 0;
// A function-local static is created at first use, so a runner can be set however early in the
// program's start.
TModalRunner& ModalRunner()
{
    static TModalRunner runner;
    return runner;
}

QString Colon(int nr)
{
    return GetText(nr) + QStringLiteral(":");
}

QToolButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

QLabel* Caption(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumWidth(220);
    return c;
}

// A power in whole kW: no sign, no decimals, blank at 0; a click selects the text to type over.
// Whole kilowatts up to 99999 about; the bounds hold one place more, since the upper bound set from an
// "about" of five places reaches six (99999 gives up to 149998). A bound shown can be typed back.
constexpr int AboutPlaces = 5;
constexpr int BoundPlaces = 6;
// The largest number that fits into BoundPlaces digits; the two constants must change together.
constexpr int LargestBound = 999999;

// A blank field reads as 0, and 0 stands for "no bound" in the title as well.
controls::TNumEdit* PowerEdit(QWidget* parent, const char* name, int places)
{
    auto* e = new controls::TNumEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetDecimals(0);
    e->SetIntegers(places);
    e->SetAllowNegative(false);
    e->SetThousandSeparate(false);
    e->SetBlankWhenZero(true);
    e->setMaximumWidth(60);
    return e;
}

// The data fields of each kind's panel: field, caption (with markup) and unit.
struct TDetailField {
    // Name of a record column or a calculated field. It also becomes part of the widget's object
    // name and its "field" property, by which RowChanged finds the value to show.
    const char* Field;
    // The special value "#check" makes BuildDetails create a check box, whose label it picks
    // itself.
    QString Caption;
    // UTF-8 text, since units such as "m²" and "°C" go beyond ASCII.
    const char* Unit;
};

// A field's caption: the text of nr (empty where the text database has none) and the suffix.
QString Caption(int nr, const char* suffix = "")
{
    // Shares its name with the label maker above; the argument types tell the two apart.
    return GetText(nr) + QString::fromUtf8(suffix);
}

// The order of a list is the order of the rows in the panel. An unknown kind gives an empty list
// and thus a panel without fields.
QList<TDetailField> DetailFields(int kind)
{
    const TDetailField name{"Bezeichnung", Caption(328), ""};
    const TDetailField regulated{"Leistungsgeregelt", QStringLiteral("#check"), ""};
    const TDetailField old{"Alt", QStringLiteral("#check"), ""};
    // The signs between the bars are markup, which BuildDetails passes through PlainCaption before
    // a label gets it.
    const TDetailField spread{"DeltaTheta", QStringLiteral("|{#}DJ|{<}") + GetText(3358), "K"};
    switch (kind) {
    case 0:
        // Strasse, PLZ and Ort have no caption, so they stand as unlabelled lines below the name.
        return {{"Name", Caption(3381), ""}, {"Strasse", QString(), ""}, {"PLZ", QString(), ""}, {"Ort", QString(), ""},
                {"Telefon", Caption(3377), ""}, {"Fax", Caption(679), ""}, {"EMail", Caption(520), ""},
                {"Internet", Caption(3354), ""}};
    case 1:
        return {name, {"TypDINCalc", Caption(3352), ""}, {"BrennstoffCalc", Caption(3353), ""},
                {"Qn", Caption(3373), "kW"}, {"QB70", Caption(3383, " q|{<}B,70"), "%"},
                {"Eta100", Caption(3384, " |{#}h|{<}100"), "%"}, {"Eta30", Caption(3385, " (30%) |{#}h|{<}30"), "%"},
                {"PHE100", Caption(3386, " P|{<}HE,100"), "W"}, {"PHE30", Caption(3386, " P|{<}HE,30"), "W"}, old};
    case 12:
        return {name, {"BrennstoffCalc", Caption(3353), ""}, {"Qn", Caption(3373), "kW"}, old};
    case 2:
        return {name, {"Qn", Caption(3387, " A20/W40"), "kW"}, {"EpsA20W40", Caption(3323, " A20/W40"), ""},
                {"QWP04", Caption(3388), "W/m²"}, spread, regulated, old};
    case 3:
        return {name, {"Qn", Caption(3387, " L2/W35"), "kW"}, {"EpsL_7W35", Caption(3323, " L-7/W35"), ""},
                {"EpsL2W35", Caption(3323, " L2/W35"), ""}, {"EpsL10W35", Caption(3323, " L10/W35"), ""}, spread,
                regulated, old};
    case 4:
        return {name, {"Qn", Caption(3387, " B0/W35"), "kW"}, {"EpsB0W35", Caption(3323, " B0/W35"), ""},
                {"PSolepumpe", Caption(3400), "W"}, spread, regulated, old};
    case 5:
        return {name, {"TypCalc", Caption(107), ""}, {"EpsN", Caption(3323, " n. EN255/3"), ""},
                {"ThetaTWPM", QStringLiteral("|{#}J|{<}") + GetText(3404) + QStringLiteral(",") + GetText(3405), "°C"},
                old};
    case 6:
        return {name, {"Qn", Caption(3387, " W10/W35"), "kW"}, {"EpsW10W35", Caption(3323, " W10/W35"), ""},
                {"PWasserpumpe", Caption(3403), "W"}, spread, regulated, old};
    case 7:
        return {name, {"TypCalc", Caption(107), ""}, {"Eta0", Caption(3407, " |{#}h|{<}0"), ""},
                {"K1", Caption(1898, " k|{<}1"), "W/(m²K)"}, {"K2", Caption(1898, " k|{<}2"), "W/(m²K)"},
                {"IAM50", Caption(3408, " IAM 50°"), ""}, {"C", Caption(3409, " C"), "kJ/(m²K)"},
                {"Ac", Caption(3406), "m²"}, old};
    case 8:
    case 9:
        return {name, {"V", GetText(3355) + QStringLiteral("-") + GetText(3410), "L"}, {"QBS", Caption(3413), "kWh/d"},
                old};
    case 10:
        // The "*)" on ETWg belongs to the footnote that BuildDetails adds for kind 10; change both
        // together.
        return {name, {"V", GetText(3355) + QStringLiteral("-") + GetText(3410), "L"}, {"QBS", Caption(3413), "kWh/d"},
                {"ETWg", Caption(3414, "*)"), ""}, old};
    case 11:
        return {name, {"Vaux", GetText(3410) + QStringLiteral(" ") + GetText(3411), "L"},
                {"Vsol", GetText(3410) + QStringLiteral(" ") + GetText(3412), "L"}, {"QBS", Caption(3413), "kWh/d"},
                old};
    default:
        return {};
    }
}

// Indexed by kind, so the order must follow the kind numbers (7 is "pnlSolar"). A name too few
// would compile and leave a null pointer at the end, which the QLatin1String built from it would
// turn into an empty name.
const char* const PanelNames[KindCount] = {"pnlHersteller", "pnlKessel", "pnlWPAW", "pnlWPLW", "pnlWPSW",
                                           "pnlWPTW", "pnlWPWW", "pnlSolar", "pnlSPIndirekt", "pnlSPElektro",
                                           "pnlSPDirekt", "pnlSPBivSolar", "pnlBiomasse"};

// These columns are drawn as check marks in the grid and have no text there.
bool IsBoolField(const QString& field)
{
    return field.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("Leistungsgeregelt"), Qt::CaseInsensitive) == 0;
}

// The row editor of append, insert and edit: one line per column, the values as text.
bool EditRowValues(QWidget* parent, int kind, const QStringList& columns, QList<QPair<QString, QVariant>>& values)
{
    // On entry values holds the row to prefill, empty for a blank form; on OK it is replaced as a
    // whole, and on cancel it stays as it was.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FormRowEditor"));
    dialog.setWindowTitle(KindCaption(kind));
    auto* form = new QFormLayout(&dialog);
    QList<QPair<QString, QLineEdit*>> edits;
    QLocale plain; // read back as typed text, which takes no group separator
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    for (const QString& c : columns) {
        // The key gets no line, so it is missing from the returned values too; a caller that
        // changes an existing row must hold on to its IDNR itself.
        if (c.compare(QLatin1String("IDNR"), Qt::CaseInsensitive) == 0)
            continue;
        auto* edit = new QLineEdit(&dialog);
        edit->setObjectName(QStringLiteral("edt") + c);
        edit->setMinimumWidth(260);
        // A column without a matching value stays blank. Doubles are written with up to 15
        // significant digits, which shows 0.1 as typed and not with its binary remainder.
        for (const auto& [field, value] : values)
            if (field.compare(c, Qt::CaseInsensitive) == 0)
                edit->setText(value.typeId() == QMetaType::Double ? plain.toString(value.toDouble(), 'g', 15)
                                                                  : value.toString());
        form->addRow(c, edit);
        edits << qMakePair(c, edit);
    }
    auto* ok = new QPushButton(GetText(149), &dialog);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    form->addRow(QString(), ok);
    // Columns kept as text whatever they look like: a postal code "01067" would lose its leading
    // zero as a number.
    static const QStringList texts{"Hersteller", "Bezeichnung", "Typ", "TypDIN", "TypIWU", "Image", "Name",
                                   "Strasse", "PLZ", "Ort", "Telefon", "Fax", "EMail", "Internet"};
    // A number typed with a group separator ("0.350" would be read as 350) is refused: the user is
    // told and the dialog comes back with what was typed; the row is written only when all is right.
    for (;;) {
        // The same dialog runs again after a refusal, so its fields still hold what was typed.
        // Cancelling returns before values is touched.
        if (RunCatalogueModal(dialog) != QDialog::Accepted)
            return false;
        QLineEdit* refused = nullptr;
        for (const auto& [c, edit] : edits) {
            bool readAsNumber = false;
            if (!texts.contains(c, Qt::CaseInsensitive) && environment::GroupSeparatorTyped(edit->text())) {
                // A separator alone is no reason to refuse: only a text that would be read as a
                // number is turned back, so a word with a full stop passes.
                QLocale().toDouble(edit->text().trimmed(), &readAsNumber);
                if (readAsNumber) {
                    refused = edit;
                    break;
                }
            }
        }
        if (!refused)
            break;
        environment::ShowWarningText(environment::GroupSeparatorMessage(refused->text()));
        refused->setFocus();
        refused->selectAll();
    }
    values.clear();
    for (const auto& [c, edit] : edits) {
        const QString text = edit->text().trimmed();
        // Three outcomes: an empty field becomes a null value, a readable number a double, and the
        // rest stays text. The text columns skip the number test.
        const std::optional<double> x = texts.contains(c, Qt::CaseInsensitive) || text.isEmpty() ? std::nullopt
                                                                                                 : environment::TypedNumber(text);
        values << qMakePair(c, text.isEmpty() ? QVariant() : x ? QVariant(*x) : QVariant(text));
    }
    return true;
}

} // namespace

// --- public entry ------------------------------------------------------------------------------

QString ProductCatalogueFile()
{
    // Joined without a separator, so the directory has to end with one.
    return environment::Path().ProgrammdatenDir + QStringLiteral("ProduktKatalog.mdb");
}

void SetCatalogueModalRunner(TModalRunner runner)
{
    // Setting an empty runner brings back the plain exec of RunCatalogueModal.
    ModalRunner() = std::move(runner);
}

int RunCatalogueModal(QDialog& dialog)
{
    // A runner that is set replaces the event loop of the dialog completely, and its return value
    // is taken as the dialog's result.
    return ModalRunner() ? ModalRunner()(dialog) : dialog.exec();
}

int ChosenProductId()
{
    return g_chosenProductId;
}

int ShowProductCatalogue(int height, int width, QChar mode, const TCatalogueConnections& connections)
{
    // Cleared before the form exists, so the choice of an earlier opening cannot be mistaken for
    // this one.
    g_chosenProductId = 0;
    TFormHerstKatalog form(connections, QApplication::activeWindow());
    // Height comes first in the parameters but width first in resize. Unless both are above 0, the
    // constructor's size stays.
    if (height > 0 && width > 0)
        form.resize(width, height);
    // Has to run before the window is shown, because showEvent picks the first kind from the list
    // filled here.
    form.PrepareCatalogue(mode);
    RunCatalogueModal(form);
    // Esc cancels; the close box still counts as OK, as it always did.
    if (form.Cancelled())
        g_chosenProductId = 0;
    // The kind is returned after a cancel as well; whether a product was chosen shows in
    // ChosenProductId alone.
    return form.CurrentKind();
}

// --- grid model --------------------------------------------------------------------------------

void TProductTableModel::Reset(QList<TProductRow> rows, QStringList fields)
{
    // A model reset drops the view's selection and current row, so the caller has to select again,
    // as RefreshProductList does through SetCurrent. Titles start as the bare field names until
    // SetTitles replaces them.
    beginResetModel();
    FRows = std::move(rows);
    FFields = std::move(fields);
    FTitles = FFields;
    endResetModel();
}

void TProductTableModel::SetTitles(QStringList titles)
{
    // Titles match the fields by position and are display only: sorting and data keep using
    // FFields. The list should therefore have one title for each field, in the same order.
    FTitles = std::move(titles);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TProductTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, and Qt expects 0 for any valid parent.
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TProductTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FFields.size());
}

QVariant TProductTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FRows.size() || index.column() >= FFields.size())
        return {};
    const TProductRow& row = FRows[index.row()];
    const QString& field = FFields[index.column()];
    // A check column answers the check role and nothing else; a display text would put the raw
    // number beside the box.
    if (IsBoolField(field)) {
        if (role == Qt::CheckStateRole)
            return row.Number(field) != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole)
        return row.Text(field);
    if (role == Qt::TextAlignmentRole) {
        // Alignment follows the column type in the database record. Calculated fields are not part
        // of the record, get index -1 and so keep the default alignment.
        const int i = row.Record.indexOf(field);
        const int type = i < 0 ? 0 : row.Record.field(i).metaType().id();
        if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant TProductTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections outside the titles, and the vertical header, fall back to Qt's own numbering.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < FTitles.size())
        return FTitles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- window ------------------------------------------------------------------------------------

TFormHerstKatalog::TFormHerstKatalog(const TCatalogueConnections& connections, QWidget* parent)
    : QDialog(parent), FConnections(connections)
{
    setObjectName(QStringLiteral("FormHerstKatalog"));
    setWindowTitle(GetText(3072));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1008, 732);
    FRowEditor = EditRowValues;
    // The kind shown first, when the settings name one of the list ("QN.ini" [Virelto] HerstKatalogTabreiter).
    FFirstKind = environment::SharedIniReadInteger(QStringLiteral("Virelto"), QStringLiteral("HerstKatalogTabreiter"), 0,
                                                   environment::QNIniPath());
    // The widgets come before the connection is opened; building them reads no table, and the
    // first query comes with PrepareCatalogue.
    BuildWidgets();
    // A connection that is already open is used as it is. Closing closes it in either case, so a
    // caller must not count on it staying open.
    if (FConnections.Catalogue.isValid() && !FConnections.Catalogue.isOpen())
        FConnections.Catalogue.open();
}

TFormHerstKatalog::~TFormHerstKatalog()
{
    // The view lets go of the model first, before the child objects are destroyed one after the
    // other.
    DBGridHerstDaten->setModel(nullptr);
    // A field that still has the focus reports leaving it while the window goes away, when this
    // form's members are gone already: nothing of the form may answer then.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void TFormHerstKatalog::BuildWidgets()
{
    // Creates all widgets once. Rows and panels that belong to single kinds are later only shown
    // or hidden, by ArrangeFilterRows and BindDetailPanel.
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* outer = new QSplitter(Qt::Horizontal, this);
    outer->setObjectName(QStringLiteral("Splitter1"));
    root->addWidget(outer);

    lvKessel = new QListWidget(outer);
    lvKessel->setObjectName(QStringLiteral("lvKessel"));
    lvKessel->setViewMode(QListView::IconMode);
    lvKessel->setFlow(QListView::TopToBottom);
    lvKessel->setWrapping(false);
    lvKessel->setWordWrap(true);
    lvKessel->setMovement(QListView::Static);
    lvKessel->setIconSize(QSize(32, 32));
    lvKessel->setGridSize(QSize(126, 68));
    lvKessel->setMinimumWidth(142);
    lvKessel->setMaximumWidth(220);
    lvKessel->setStyleSheet(QStringLiteral("QListWidget { background: #c0c0c0; }"));
    // itemClicked comes from the mouse and not from setCurrentRow, which is why SelectKind calls
    // KindClicked itself. Moving the highlight by arrow key does not load a kind either; that
    // waits for Enter.
    connect(lvKessel, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { KindClicked(lvKessel->row(item)); });
    lvKessel->installEventFilter(this); // Enter shows the highlighted kind

    SplitterDetails = new QSplitter(Qt::Horizontal, outer);
    SplitterDetails->setObjectName(QStringLiteral("SplitterDetails"));
    outer->addWidget(lvKessel);
    outer->addWidget(SplitterDetails);
    outer->setStretchFactor(1, 1);

    auto* middle = new QWidget(SplitterDetails);
    auto* mid = new QVBoxLayout(middle);
    mid->setContentsMargins(4, 0, 4, 4);
    LabelTitel = new QLabel(middle);
    LabelTitel->setObjectName(QStringLiteral("LabelTitel"));
    LabelTitel->setMinimumHeight(40);
    LabelTitel->setStyleSheet(QStringLiteral("QLabel { background: #1d4f7a; color: white; font-weight: bold; padding: 4px; }"));
    mid->addWidget(LabelTitel);

    FModel = new TProductTableModel(this);
    DBGridHerstDaten = new QTableView(middle);
    DBGridHerstDaten->setObjectName(QStringLiteral("DBGridHerstDaten"));
    DBGridHerstDaten->setModel(FModel);
    DBGridHerstDaten->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridHerstDaten->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridHerstDaten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridHerstDaten->verticalHeader()->setDefaultSectionSize(22);
    DBGridHerstDaten->verticalHeader()->hide();
    DBGridHerstDaten->horizontalHeader()->setMinimumHeight(24);
    DBGridHerstDaten->horizontalHeader()->setSectionsClickable(true);
    // A click on a header reads the list again, ordered by that column. The name comes from the
    // model's fields, because the header shows a translated title.
    connect(DBGridHerstDaten->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < FModel->Fields().size())
            RefreshProductList(FModel->Fields()[section]);
    });
    // Fires for widths set by the program too. Code that sizes columns therefore saves the flag
    // before and puts it back after.
    connect(DBGridHerstDaten->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int, int, int) { FWidthsChanged = true; });
    // The selection model belongs to the model set above, so this connection must follow setModel.
    // FSelecting breaks the circle: SetCurrent selects a row, which would otherwise call
    // SetCurrent again.
    connect(DBGridHerstDaten->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (!FSelecting && current.isValid())
                    SetCurrent(current.row(), false);
            });
    mid->addWidget(DBGridHerstDaten, 1);

    // Maintenance panel (developers only).
    PanelEdit = new QFrame(middle);
    PanelEdit->setObjectName(QStringLiteral("PanelEdit"));
    PanelEdit->setFrameShape(QFrame::StyledPanel);
    auto* edit = new QHBoxLayout(PanelEdit);
    edit->setContentsMargins(4, 2, 4, 2);
    auto* append = Button(PanelEdit, "SBtnAppend", QStringLiteral("Anhängen (F5)"));
    auto* insert = Button(PanelEdit, "SBtnInsert", QStringLiteral("Einfügen (F6)"));
    auto* remove = Button(PanelEdit, "SBtnDelete", QStringLiteral("Entfernen (F7)"));
    auto* change = Button(PanelEdit, "SBtnEdit", QStringLiteral("Zeile ändern"));
    auto* larger2 = Button(PanelEdit, "SBtnFontLarger2", QString(), GetText(351));
    auto* smaller2 = Button(PanelEdit, "SBtnFontSmaller2", QString(), GetText(352));
    const QString icons = environment::Path().ResourceDir + QStringLiteral("Icons/MS16x16/");
    environment::LoadXiButtonGlyph(larger2, icons + QStringLiteral("ZoomIn.bmp"));
    environment::LoadXiButtonGlyph(smaller2, icons + QStringLiteral("ZoomOut.bmp"));
    for (QWidget* w : {static_cast<QWidget*>(append), static_cast<QWidget*>(insert), static_cast<QWidget*>(remove),
                       static_cast<QWidget*>(change), static_cast<QWidget*>(larger2), static_cast<QWidget*>(smaller2)})
        edit->addWidget(w);
    edit->addStretch(1);
    connect(append, &QToolButton::clicked, this, &TFormHerstKatalog::AppendRow);
    connect(insert, &QToolButton::clicked, this, &TFormHerstKatalog::InsertRow);
    connect(remove, &QToolButton::clicked, this, &TFormHerstKatalog::RemoveRow);
    connect(change, &QToolButton::clicked, this, &TFormHerstKatalog::EditRow);
    connect(larger2, &QToolButton::clicked, this, [this] { FontStep(1); });
    connect(smaller2, &QToolButton::clicked, this, [this] { FontStep(-1); });
    // While this panel is hidden, F5 to F7 are switched off as well, see keyPressEvent.
    PanelEdit->hide();
    mid->addWidget(PanelEdit);

    // Navigator bar.
    auto* bar = new QHBoxLayout;
    // The two record navigators around the record number: first and previous, next and last.
    const auto navigator = [middle](const char* name, const char* a, const char* b, const QString& captionA,
                                    const QString& captionB, const QString& hintA, const QString& hintB) {
        // Each navigator is a small holder with two buttons, so the record number can stand
        // between the two pairs in the bar.
        auto* nav = new QWidget(middle);
        nav->setObjectName(QLatin1String(name));
        auto* h = new QHBoxLayout(nav);
        h->setContentsMargins(0, 0, 0, 0);
        auto* first = Button(nav, a, captionA, hintA);
        auto* second = Button(nav, b, captionB, hintB);
        h->addWidget(first);
        h->addWidget(second);
        return std::make_tuple(nav, first, second);
    };
    auto [nav1, first, prior] = navigator("DBNavigator1", "DBNavigator1_0", "DBNavigator1_1", QStringLiteral("|<"),
                                          QStringLiteral("<"), QStringLiteral("Erster Datensatz"),
                                          QStringLiteral("Vorheriger Datensatz"));
    EditDatensaetze = new QLineEdit(middle);
    EditDatensaetze->setObjectName(QStringLiteral("EditDatensaetze"));
    EditDatensaetze->setReadOnly(true);
    EditDatensaetze->setFixedWidth(56);
    EditDatensaetze->setAlignment(Qt::AlignRight);
    auto [nav2, next, last] = navigator("DBNavigator2", "DBNavigator2_0", "DBNavigator2_1", QStringLiteral(">"),
                                        QStringLiteral(">|"), QStringLiteral("Nächster Datensatz"),
                                        QStringLiteral("Letzter Datensatz"));
    connect(first, &QToolButton::clicked, this, &TFormHerstKatalog::MoveFirst);
    // Single steps go through MoveBy, which knows the position past the last row; first and last
    // set the row directly.
    connect(prior, &QToolButton::clicked, this, [this] { MoveBy(-1); });
    connect(next, &QToolButton::clicked, this, [this] { MoveBy(1); });
    connect(last, &QToolButton::clicked, this, &TFormHerstKatalog::MoveLast);
    LabelDatensaetze = new QLabel(middle);
    LabelDatensaetze->setObjectName(QStringLiteral("LabelDatensaetze"));
    SBtnHerstellerInfo = Button(middle, "SBtnHerstellerInfo", GetText(330), GetText(3330));
    auto* larger = Button(middle, "SBtnFontLarger", QStringLiteral("A+"), GetText(351));
    auto* smaller = Button(middle, "SBtnFontSmaller", QStringLiteral("A-"), GetText(352));
    SBtnDetails = Button(middle, "SBtnDetails", GetText(560), GetText(3331));
    SBtnEditTabelle = Button(middle, "SBtnEditTabelle", GetText(3333), GetText(3332));
    // PrepareCatalogue decides whether it appears, by the developer flag.
    SBtnEditTabelle->hide();
    connect(SBtnHerstellerInfo, &QToolButton::clicked, this, &TFormHerstKatalog::ManufacturerInfo);
    connect(larger, &QToolButton::clicked, this, [this] { FontStep(1); });
    connect(smaller, &QToolButton::clicked, this, [this] { FontStep(-1); });
    // PanelDetails is created further down, which is fine because the lambda reads the member at
    // the click. isHidden is asked, not isVisible, since the latter is also false while the whole
    // window is not on screen.
    connect(SBtnDetails, &QToolButton::clicked, this, [this] { ShowDetails(PanelDetails->isHidden()); });
    connect(SBtnEditTabelle, &QToolButton::clicked, this, &TFormHerstKatalog::EnterMaintenance);
    bar->addWidget(nav1);
    bar->addWidget(EditDatensaetze);
    bar->addWidget(nav2);
    bar->addWidget(LabelDatensaetze);
    bar->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(SBtnHerstellerInfo), static_cast<QWidget*>(larger),
                       static_cast<QWidget*>(smaller), static_cast<QWidget*>(SBtnDetails),
                       static_cast<QWidget*>(SBtnEditTabelle)})
        bar->addWidget(w);
    mid->addLayout(bar);

    // Filter rows.
    auto* filters = new QGridLayout;
    filters->setColumnStretch(2, 1);
    int r = 0;
    // Label and field go into one holder, and returning it lets a caller hide the complete row.
    // The counter r is captured by reference, so each call takes the next grid row.
    auto row = [&](const char* rowName, QLabel* label, QWidget* field) {
        auto* holder = new QWidget(middle);
        holder->setObjectName(QLatin1String(rowName));
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        label->setMinimumWidth(130);
        h->addWidget(label);
        h->addWidget(field);
        h->addStretch(1);
        filters->addWidget(holder, r++, 0, 1, 3);
        return holder;
    };
    EditSuchen = new QLineEdit(middle);
    EditSuchen->setObjectName(QStringLiteral("EditSuchen"));
    EditSuchen->setMinimumWidth(220);
    // The filter catches the arrow and page keys, so the list can be walked while the cursor stays
    // in the search field.
    EditSuchen->installEventFilter(this);
    auto* noSearch = Button(middle, "SBtnNoSuche", GetText(3230), GetText(3371));
    auto* searchBox = new QWidget(middle);
    auto* sb = new QHBoxLayout(searchBox);
    sb->setContentsMargins(0, 0, 0, 0);
    sb->addWidget(EditSuchen);
    sb->addWidget(noSearch);
    // Clearing a filled field emits textChanged, which already reloads the list; a handler of its
    // own would read it twice.
    connect(noSearch, &QToolButton::clicked, EditSuchen, &QLineEdit::clear);
    // The list is read from the database again at each typed character.
    connect(EditSuchen, &QLineEdit::textChanged, this, &TFormHerstKatalog::FilterChanged);
    QList<QLabel*> captions;
    captions << Caption(middle, "Label1", Colon(3372));
    row("RowSuchen", captions.last(), searchBox);
    ComboBoxHersteller = Combo(middle, "ComboBoxHersteller");
    captions << Caption(middle, "Label3", Colon(813));
    row("RowHersteller", captions.last(), ComboBoxHersteller);
    ComboBoxKollektorTyp = Combo(middle, "ComboBoxKollektorTyp");
    captions << Caption(middle, "Label4", Colon(107));
    RowKollektorTyp = row("RowKollektorTyp", captions.last(), ComboBoxKollektorTyp);
    ComboBoxWPTWTyp = Combo(middle, "ComboBoxWPTWTyp");
    captions << Caption(middle, "Label9", Colon(107));
    RowWPTWTyp = row("RowWPTWTyp", captions.last(), ComboBoxWPTWTyp);
    ComboBoxSpElektroTyp = Combo(middle, "ComboBoxSpElektroTyp");
    captions << Caption(middle, "Label10", Colon(107));
    RowSpElektroTyp = row("RowSpElektroTyp", captions.last(), ComboBoxSpElektroTyp);

    auto* power = new QWidget(middle);
    auto* pw = new QHBoxLayout(power);
    pw->setContentsMargins(0, 0, 0, 0);
    numedQca = PowerEdit(power, "numedQca", AboutPlaces);
    numedQmin = PowerEdit(power, "numedQmin", BoundPlaces);
    numedQmax = PowerEdit(power, "numedQmax", BoundPlaces);
    auto* plus = Button(power, "SBtnQBereichPlus", QStringLiteral("+"));
    auto* minus = Button(power, "SBtnQBereichMinus", QStringLiteral("-"));
    pw->addWidget(Caption(power, "Label11", GetText(3374)));
    pw->addWidget(numedQca);
    pw->addWidget(new QLabel(QStringLiteral("kW"), power));
    pw->addSpacing(12);
    pw->addWidget(Caption(power, "lblVon", Colon(981)));
    pw->addWidget(numedQmin);
    pw->addWidget(Caption(power, "lblBis", Colon(982)));
    pw->addWidget(numedQmax);
    pw->addWidget(new QLabel(QStringLiteral("kW"), power));
    pw->addWidget(plus);
    pw->addWidget(minus);
    // editingFinished comes from Enter or from leaving the field, not from values set by the
    // program. AboutLeft can therefore fill both bounds and reload once.
    connect(numedQca, &QLineEdit::editingFinished, this, &TFormHerstKatalog::AboutLeft);
    connect(numedQmin, &QLineEdit::editingFinished, this, &TFormHerstKatalog::FilterChanged);
    connect(numedQmax, &QLineEdit::editingFinished, this, &TFormHerstKatalog::FilterChanged);
    connect(plus, &QToolButton::clicked, this, [this] { PowerStep(true); });
    connect(minus, &QToolButton::clicked, this, [this] { PowerStep(false); });
    RowPower = row("RowPower", Caption(middle, "lblNennleistung1", Colon(3373)), power);
    ComboBoxBrennstoff = Combo(middle, "ComboBoxBrennstoff");
    captions << Caption(middle, "Label5", Colon(3353));
    RowBrennstoff = row("RowBrennstoff", captions.last(), ComboBoxBrennstoff);
    ComboBoxKesselTypDIN = Combo(middle, "ComboBoxKesselTypDIN");
    LabelKesselTypDIN = Caption(middle, "LabelKesselTypDIN", Colon(3352));
    captions << LabelKesselTypDIN;
    RowKesselTypDIN = row("RowKesselTypDIN", LabelKesselTypDIN, ComboBoxKesselTypDIN);
    // Watched for a double click, which shows the statement of the current list.
    for (QLabel* l : captions)
        l->installEventFilter(this);
    // activated reports a choice by the user only. Filling a list or setting its index from code,
    // as FillManufacturerFilter does, starts no reload.
    for (QComboBox* c : {ComboBoxHersteller, ComboBoxKollektorTyp, ComboBoxWPTWTyp, ComboBoxSpElektroTyp,
                         ComboBoxBrennstoff, ComboBoxKesselTypDIN})
        connect(c, &QComboBox::activated, this, &TFormHerstKatalog::FilterChanged);
    mid->addLayout(filters);
    auto* hint = Caption(middle, "LabelHinweis", GetText(3376));
    hint->setWordWrap(true);
    mid->addWidget(hint);

    // The type lists: "all", then the texts of the codes while there is one.
    ComboBoxKesselTypDIN->addItems(TypeListTexts(calc::GetBoilerDinTypeText, 0));
    ComboBoxKollektorTyp->addItems(TypeListTexts(calc::GetCollectorTypeText, 1));
    ComboBoxSpElektroTyp->addItems(TypeListTexts(calc::GetElectricStorageTypeText, 1));
    ComboBoxWPTWTyp->addItems(TypeListTexts(calc::GetHotWaterHeatPumpTypeText, 1));

    SplitterDetails->addWidget(middle);
    PanelDetails = new QWidget(SplitterDetails);
    PanelDetails->setObjectName(QStringLiteral("PanelDetails"));
    PanelDetails->setMinimumWidth(320);
    SplitterDetails->addWidget(PanelDetails);
    SplitterDetails->setStretchFactor(0, 1);
    SplitterDetails->setSizes({640, 340});
    // Needs the members set so far and adds the detail widgets to the column just created.
    BuildDetails(PanelDetails);
    outer->setSizes({142, 866});
}

void TFormHerstKatalog::BuildDetails(QWidget* column)
{
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(6, 4, 6, 6);
    auto* head = new QHBoxLayout;
    head->addWidget(Caption(column, "lblGewaehlt", Colon(699)));
    head->addStretch(1);
    auto* close = Button(column, "SBtnCloseDetails", QString());
    environment::LoadXiButtonGlyph(close, environment::Path().ResourceDir + QStringLiteral("Icons/MS16x16/Close.bmp"));
    connect(close, &QToolButton::clicked, this, [this] { ShowDetails(PanelDetails->isHidden()); });
    head->addWidget(close);
    v->addLayout(head);
    // The positions match the lines of TInfoLines: 0 holds the manufacturer in bold and 5 may
    // become a link.
    const char* infoNames[6] = {"LabelInfoHersteller", "LabelInfoBezeichnung", "LabelInfoTyp",
                                "LabelInfoWert1", "LabelInfoWert2", "LabelInfoSonstiges"};
    for (int i = 0; i < 6; ++i) {
        Info[i] = Caption(column, infoNames[i], QString());
        Info[i]->setWordWrap(true);
        if (i == 0)
            Info[i]->setStyleSheet(QStringLiteral("font-weight: bold;"));
        v->addWidget(Info[i]);
    }
    // A plain label has no click signal, so eventFilter takes the mouse release on it.
    Info[5]->installEventFilter(this);
    ImageKessel = new QLabel(column);
    ImageKessel->setObjectName(QStringLiteral("ImageKessel"));
    ImageKessel->setAlignment(Qt::AlignCenter);
    ImageKessel->setMinimumHeight(130);
    v->addWidget(ImageKessel);
    SBtnNiederlassungen = Button(column, "SBtnNiederlassungen", GetText(3375));
    // Stays hidden until RefreshInfoLines finds branches for the manufacturer shown.
    SBtnNiederlassungen->hide();
    connect(SBtnNiederlassungen, &QToolButton::clicked, this, &TFormHerstKatalog::Branches);
    v->addWidget(SBtnNiederlassungen, 0, Qt::AlignLeft);
    v->addStretch(1);

    // Panels are appended in kind order, so the position in FKindPanels is the kind number.
    for (int kind = 0; kind < KindCount; ++kind) {
        auto* panel = new QWidget(column);
        panel->setObjectName(QLatin1String(PanelNames[kind]));
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setColumnStretch(1, 1);
        int r = 0;
        for (const TDetailField& f : DetailFields(kind)) {
            const QString field = QLatin1String(f.Field);
            // Gives names such as "pnlKessel_Qn", which keeps the same field apart in different
            // panels.
            const QString name = QLatin1String(PanelNames[kind]) + QStringLiteral("_") + field;
            if (f.Caption == QLatin1String("#check")) {
                auto* box = new QCheckBox(field == QLatin1String("Alt") ? GetText(3382) : GetText(3359), panel);
                box->setObjectName(name);
                box->setProperty("field", field);
                // Display only: the box takes neither mouse nor focus, yet is not greyed out as a
                // disabled one would be.
                box->setAttribute(Qt::WA_TransparentForMouseEvents);
                box->setFocusPolicy(Qt::NoFocus);
                grid->addWidget(box, r++, 0, 1, 3);
                continue;
            }
            auto* label = new QLabel(PlainCaption(f.Caption), panel);
            label->setWordWrap(true);
            auto* edit = new QLineEdit(panel);
            edit->setMinimumWidth(kind == 0 ? 150 : 110);
            edit->setObjectName(name);
            // The mark by which RowChanged fills the field and BindDetailPanel recognises its row.
            // Labels without it are left alone.
            edit->setProperty("field", field);
            edit->setReadOnly(true);
            grid->addWidget(label, r, 0);
            grid->addWidget(edit, r, 1);
            grid->addWidget(new QLabel(QString::fromUtf8(f.Unit), panel), r, 2);
            ++r;
        }
        if (kind == 10) {
            auto* note = new QLabel(QStringLiteral("*) ") + GetText(3415), panel);
            note->setWordWrap(true);
            grid->addWidget(note, r++, 0, 1, 3);
        }
        panel->hide();
        FKindPanels << panel;
        v->addWidget(panel);
    }
    auto* maker = new QGridLayout;
    maker->setColumnStretch(1, 1);
    maker->addWidget(Caption(column, "lblHersteller", GetText(813)), 0, 0);
    DBEditQD1 = new QLineEdit(column);
    DBEditQD1->setObjectName(QStringLiteral("DBEditQD1"));
    DBEditQD1->setReadOnly(true);
    maker->addWidget(DBEditQD1, 0, 1);
    maker->addWidget(Caption(column, "lblImage", GetText(1397)), 1, 0);
    dbeImage = new QLineEdit(column);
    dbeImage->setObjectName(QStringLiteral("dbeImage"));
    dbeImage->setReadOnly(true);
    connect(dbeImage, &QLineEdit::editingFinished, this, &TFormHerstKatalog::PictureNameEdited);
    maker->addWidget(dbeImage, 1, 1);
    v->addLayout(maker);
    auto* ok = new QPushButton(GetText(149), column);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignRight);
}

void TFormHerstKatalog::PrepareCatalogue(QChar mode)
{
    FMode = mode;
    lvKessel->clear();
    // The kinds are listed only as long as none has been chosen.
    if (FKind == NoKind) {
        const QString folder = environment::Path().ResourceDir + QStringLiteral("Icons/Bitmaps32x32/");
        environment::TImageList images;
        environment::LoadImageListFromFiles(images, QStringLiteral("ilKessel"), folder,
                                            QStringLiteral("WHerst|Werz|Wpmp|WSol|WSpei"));
        for (int kind = 0; kind < KindCount; ++kind) {
            const QString caption = KindCaption(kind);
            // Stops at the first kind without a caption. Skipping it instead would shift the later
            // entries, and the row number in the list is used as the kind number.
            if (caption.isEmpty())
                break;
            const int image = KindImage(kind);
            auto* item = new QListWidgetItem(caption, lvKessel);
            // With too few pictures the entry simply has no icon.
            if (image < images.size())
                item->setIcon(QIcon(QPixmap::fromImage(images[image])));
            item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }
    }
    ComboBoxBrennstoff->clear();
    // The first entry stands for no restriction, so the index of the list can serve as the fuel
    // position, with 0 for none.
    ComboBoxBrennstoff->addItem(GetText(2524));
    ComboBoxBrennstoff->addItems(FuelListTexts(mode));
    ComboBoxBrennstoff->setMaxVisibleItems(ComboBoxBrennstoff->count());
    ComboBoxBrennstoff->setCurrentIndex(0);
    PanelEdit->hide();
    SBtnEditTabelle->setVisible(environment::ApplValues().DeveloperFlag && lvKessel->count() > 0);
    // The manufacturer list comes before the product list, because Filter reads the selected
    // manufacturer from it.
    FillManufacturerFilter();
    RefreshProductList();
    ArrangeFilterRows();
}

void TFormHerstKatalog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    environment::ShowCatalogInPlaceOf(this);
    // A later show, as after hiding the window, finds a kind set and keeps it. A number from the
    // settings beyond the list falls back to the first entry.
    if (FKind == NoKind && lvKessel->count() > 0)
        SelectKind(FFirstKind >= 0 && FFirstKind < lvKessel->count() ? FFirstKind : 0);
    // Widths that changed while the window was laid out are not the user's and must not be saved.
    FWidthsChanged = false;
}

void TFormHerstKatalog::SelectKind(int kind)
{
    if (kind < 0 || kind >= lvKessel->count())
        return;
    lvKessel->setCurrentRow(kind);
    KindClicked(kind);
}

void TFormHerstKatalog::KindClicked(int kind)
{
    if (kind < 0)
        return;
    // The order matters here: the old panel is emptied and its widths are saved while FKind still
    // names the old kind; only then may FKind change.
    UnbindDetailPanel();
    if (FWidthsChanged && FKind != NoKind)
        environment::SaveGridColumnWidths(DBGridHerstDaten, FKind, QStringLiteral("KesselKatalog"));
    FKind = kind;
    // Forgetting both texts makes RowChanged refresh even when the new kind's first row happens to
    // carry the same name or picture.
    FNameText.clear();
    FPictureText.clear();
    FillManufacturerFilter();
    RefreshProductList();
    ArrangeFilterRows();
    UpdateTitle();
    // The saved widths are loaded after the list has created its columns, and override the
    // automatic ones. Loading them raises sectionResized, so the flag is put back afterwards.
    const bool changed = FWidthsChanged;
    environment::LoadGridColumnWidths(DBGridHerstDaten, FKind, QStringLiteral("KesselKatalog"));
    FWidthsChanged = changed;
}

QStringList TFormHerstKatalog::TableColumns() const
{
    return environment::TableColumns(FConnections.Catalogue, KindTable(FKind));
}

void TFormHerstKatalog::FillManufacturerFilter()
{
    ComboBoxHersteller->clear();
    // Position 0 means all manufacturers; Filter passes a name on only for a higher index.
    ComboBoxHersteller->addItem(GetText(2524));
    ComboBoxHersteller->addItems(KindManufacturers(FConnections.Catalogue, FKind));
    ComboBoxHersteller->setCurrentIndex(0);
}

int TFormHerstKatalog::PowerValue(const controls::TNumEdit* edit) const
{
    // A negative reading counts as 0, that is as no bound.
    return std::max(0, edit->GetAsInteger());
}

void TFormHerstKatalog::SetPowerValue(controls::TNumEdit* edit, int value)
{
    // A range widened again and again stops at what the bound can show and be typed as.
    edit->SetValue(std::clamp(value, 0, LargestBound));
}

TProductFilter TFormHerstKatalog::Filter(const QString& orderColumn) const
{
    TProductFilter f;
    f.Kind = FKind;
    f.Mode = FMode;
    // Manufacturers differ from list to list, so the name itself is passed, while the fixed lists
    // below pass positions.
    if (ComboBoxHersteller->currentIndex() > 0)
        f.Manufacturer = ComboBoxHersteller->currentText();
    // An empty combo box reports -1, which is raised to 0, the position of "all".
    f.DinTypePosition = std::max(0, ComboBoxKesselTypDIN->currentIndex());
    f.FuelPosition = std::max(0, ComboBoxBrennstoff->currentIndex());
    // Only the kind's own type list counts. A choice left in one of the hidden lists must not
    // narrow the rows of another kind.
    if (FKind == 5)
        f.TypePosition = std::max(0, ComboBoxWPTWTyp->currentIndex());
    else if (FKind == 9)
        f.TypePosition = std::max(0, ComboBoxSpElektroTyp->currentIndex());
    else if (FKind == 7)
        f.TypePosition = std::max(0, ComboBoxKollektorTyp->currentIndex());
    f.PowerFrom = PowerValue(numedQmin);
    f.PowerTo = PowerValue(numedQmax);
    f.Search = EditSuchen->text();
    f.OrderColumn = orderColumn;
    return f;
}

void TFormHerstKatalog::RefreshProductList(const QString& orderColumn)
{
    // The row stays only within one row list: the kinds of the general list share theirs.
    const TBrowseSet set = KindBrowseSet(FKind);
    // Must be read before the model is filled anew, since it comes from the old rows. FListSet
    // still names the list those rows belong to; in another list the same number would be a
    // different product.
    const QVariant remembered = set == FListSet ? CurrentIdnr() : QVariant();
    const QStringList columns = TableColumns();
    // Kept in a member so that ShowStatement can show what was last run.
    FStatement = BuildProductStatement(Filter(orderColumn), columns);
    QList<QSqlRecord> records;
    const bool ok = ReadProductRecords(FConnections.Catalogue, FStatement, records);
    FListSet = set;
    QList<TProductRow> rows;
    for (const QSqlRecord& record : records) {
        TProductRow row;
        row.Record = record;
        // The calculated fields are worked out once per row here, so painting the grid needs no
        // further lookup.
        row.Calculated = CalculatedFields(set, record);
        rows << row;
    }
    if (!ok) {
        // After the message the method carries on with whatever records were read, so grid,
        // counter and details stay in step with each other.
        environment::ShowErrorBox(GetText(3363) + QStringLiteral(":\r\n") + FStatement.Lines.join(QStringLiteral("\r\n")));
    }
    // The fields the grid shows: the persistent list of the kind, or every column of the table.
    QStringList fields = PersistentFields(set);
    if (fields.isEmpty())
        fields = columns;
    QStringList visible;
    for (const QString& f : fields) {
        // Hides keys, codes and internal columns, for instance "NrBrennstoff" by its first two
        // letters, and in mode 'I' the DIN type. They are missing from the grid only: the record
        // keeps them, and the picture still finds its "Image".
        const QString u = f.toUpper();
        if (u.startsWith(QLatin1String("NR")) || u == QLatin1String("IDNR") || u == QLatin1String("IMAGE") ||
            u == QLatin1String("KOSTEN") || u == QLatin1String("TYPIWU") ||
            (u == QLatin1String("TYPDIN") && FMode == QLatin1Char('I')) ||
            (u == QLatin1String("TYPDINCALC") && FMode == QLatin1Char('I')))
            continue;
        visible << f;
    }
    // Resetting the model and sizing the columns may change the current row; the flag keeps that
    // from reaching SetCurrent halfway through.
    FSelecting = true;
    FModel->Reset(rows, visible);
    QStringList titles;
    for (const QString& f : visible) {
        // A calculated field is labelled as the column whose code it shows ("TypDINCalc": "TypDIN").
        const QString label = CalcFieldCodeColumn(f).isEmpty() ? f : f.chopped(4);
        bool found = false;
        const QString title = GridColumnTitle(label.toUpper(), &found);
        // A column without a known title is shown under its own name.
        titles << PlainCaption(found ? title : label);
    }
    FModel->SetTitles(titles);
    // Columns as wide as their texts (within reason); sizing by the program is no user's resize.
    const bool changed = FWidthsChanged;
    DBGridHerstDaten->resizeColumnsToContents();
    // Eight pixels of air and at most 220 in all: a text width of 100 gives 108, one of 300 gives
    // 220.
    for (int c = 0; c < FModel->columnCount(); ++c)
        DBGridHerstDaten->setColumnWidth(c, std::min(DBGridHerstDaten->columnWidth(c) + 8, 220));
    FWidthsChanged = changed;
    FSelecting = false;
    // The first row is current unless the remembered one is found again; -1 stands for an empty
    // list. A remembered row that the filter has removed also leads to the first row.
    int target = rows.isEmpty() ? -1 : 0;
    if (remembered.isValid())
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].Record.value(QStringLiteral("IDNR")) == remembered) {
                target = i;
                break;
            }
    FCurrent = -1;
    SetCurrent(target, false);
    // Has to follow SetCurrent, whose refresh may clear these lines. The RowChanged calls that
    // come later leave the message alone, because with no row the name stays empty and so counts
    // as unchanged.
    if (rows.isEmpty()) {
        Info[0]->setText(GetText(3362));
        for (int i = 1; i < 6; ++i)
            Info[i]->clear();
    }
    BindDetailPanel();
}

QVariant TFormHerstKatalog::CurrentIdnr() const
{
    if (FCurrent < 0 || FCurrent >= FModel->Rows().size())
        return {};
    const QSqlRecord& r = FModel->Rows()[FCurrent].Record;
    // A table without an IDNR column gives an invalid value, and SetCurrent then records 0 as the
    // chosen product.
    return r.indexOf(QStringLiteral("IDNR")) < 0 ? QVariant() : r.value(QStringLiteral("IDNR"));
}

// The one place where the current row changes, whether by grid, buttons, keys or reload. With eof
// set, the row stays highlighted but the position counts as past the end, so no product is chosen;
// -1 means no row at all.
void TFormHerstKatalog::SetCurrent(int row, bool eof)
{
    FCurrent = row;
    FEof = eof || row < 0;
    if (row >= 0) {
        // Selecting raises currentRowChanged; the flag keeps that signal from calling back in
        // here.
        FSelecting = true;
        DBGridHerstDaten->selectRow(row);
        DBGridHerstDaten->setCurrentIndex(FModel->index(row, 0));
        FSelecting = false;
    }
    const int count = static_cast<int>(FModel->Rows().size());
    // Rows count from 0 inside and from 1 on screen.
    EditDatensaetze->setText(row >= 0 ? QString::number(row + 1) : QString());
    LabelDatensaetze->setText(QStringLiteral("/ %1").arg(count));
    const QVariant idnr = CurrentIdnr();
    g_chosenProductId = FEof || !idnr.isValid() ? 0 : environment::SafeVarToInt(idnr);
    RowChanged();
}

// Example with 10 rows: from row 9 a step of 1 aims at 10, so row 9 stays shown, eof is set and
// the chosen id becomes 0. A following step of -1 is raised to 0, lands on row 9 again and
// restores its id. Steps before the first row stop at row 0.
void TFormHerstKatalog::MoveBy(int delta)
{
    const int count = static_cast<int>(FModel->Rows().size());
    if (count == 0)
        return SetCurrent(-1, true);
    if (FEof && delta < 0) {
        // Back from past the end: the last row is current again.
        ++delta;
    }
    const int target = FCurrent + delta;
    if (target >= count)
        SetCurrent(count - 1, true);
    else
        SetCurrent(std::max(0, target), false);
}

void TFormHerstKatalog::MoveFirst()
{
    SetCurrent(FModel->Rows().isEmpty() ? -1 : 0, false);
}

void TFormHerstKatalog::MoveLast()
{
    // An empty list gives -1, which SetCurrent takes as no row.
    SetCurrent(static_cast<int>(FModel->Rows().size()) - 1, false);
}

void TFormHerstKatalog::RowChanged()
{
    // Points into the model's rows, so it holds only until the next Reset; without a current row
    // the fields are emptied.
    const TProductRow* row = FCurrent >= 0 ? &FModel->Rows()[FCurrent] : nullptr;
    // The details' fields follow the current row.
    if (FShownPanel)
        for (QWidget* w : FShownPanel->findChildren<QWidget*>()) {
            const QString field = w->property("field").toString();
            if (field.isEmpty())
                continue;
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setText(row ? row->Text(field) : QString());
            else if (auto* c = qobject_cast<QCheckBox*>(w))
                c->setChecked(row && row->Number(field) != 0);
        }
    DBEditQD1->setText(row ? row->Text(QStringLiteral("Hersteller")) : QString());
    dbeImage->setText(row ? row->Text(QStringLiteral("Image")) : QString());
    // The name and the picture name act as notifiers: only a change refreshes.
    const bool shown = !PanelDetails->isHidden();
    // While the details are hidden both texts count as empty, which clears lines and picture.
    // Showing the column again changes them back and so triggers the refresh.
    QString name;
    if (row && shown)
        name = FKind == 0 ? row->Text(QStringLiteral("Hersteller")) : row->Text(QStringLiteral("Bezeichnung"));
    if (name != FNameText) {
        // Stored before the call, because RefreshInfoLines reads the member.
        FNameText = name;
        RefreshInfoLines();
    }
    const QString picture = row && shown ? row->Text(QStringLiteral("Image")) : QString();
    if (picture != FPictureText) {
        FPictureText = picture;
        RefreshPicture();
    }
}

void TFormHerstKatalog::RefreshInfoLines()
{
    // Starts from a clean state, since the previous row may have left the link's colour, its
    // cursor and the branches button behind.
    for (QLabel* l : Info)
        l->clear();
    Info[5]->setStyleSheet(QString());
    Info[5]->setCursor(Qt::ArrowCursor);
    SBtnNiederlassungen->hide();
    if (PanelDetails->isHidden() || FCurrent < 0 || FNameText.isEmpty())
        return;
    const TInfoLines lines = BuildInfoLines(FKind, FMode, FModel->Rows()[FCurrent]);
    for (int i = 0; i < 6; ++i)
        Info[i]->setText(lines.Line[i]);
    // The branch lookup goes by the manufacturer in the first line and is made only for rows whose
    // last line is a link.
    if (lines.IsLink) {
        Info[5]->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        Info[5]->setCursor(Qt::PointingHandCursor);
        SBtnNiederlassungen->setVisible(HasBranches(BranchDatabase(FConnections.BaseData), lines.Line[0]));
    }
}

void TFormHerstKatalog::RefreshPicture()
{
    // An empty picture name counts as no picture, and nothing is looked up for it.
    if (FCurrent < 0 || FPictureText.isEmpty()) {
        ImageKessel->clear();
        return;
    }
    const TProductPicture picture = FindProductPicture(
        FConnections.Catalogue, FModel->Rows()[FCurrent].Text(QStringLiteral("Hersteller")), FPictureText);
    if (!picture.Found) {
        ImageKessel->clear();
        return;
    }
    const QString type = picture.Type.toLower();
    if (type != QLatin1String("jpg") && type != QLatin1String("bmp"))
        return; // a type the catalogue does not show leaves the picture as it was
    QPixmap pixmap;
    // The format is given by the stored type and not guessed from the bytes; data that cannot be
    // read clears the picture. A readable one is fitted into 230 x 130 with its proportions kept,
    // so 460 x 130 becomes 230 x 65.
    if (!pixmap.loadFromData(picture.Bytes, type == QLatin1String("jpg") ? "JPG" : "BMP"))
        ImageKessel->clear();
    else
        ImageKessel->setPixmap(pixmap.scaled(QSize(230, 130), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFormHerstKatalog::BindDetailPanel()
{
    SBtnHerstellerInfo->setVisible(FKind != NoKind);
    // Biomass borrows the boiler panel; the range test below then covers a kind that has no panel.
    const int index = FKind == 12 ? 1 : FKind;
    if (index >= 0 && index < FKindPanels.size()) {
        FShownPanel = FKindPanels[index];
        // The biomass list shows the boiler panel without the boiler's own rows.
        const bool biomass = FKind == 12;
        // The cast holds because BuildDetails gives each of these panels a grid layout.
        auto* grid = static_cast<QGridLayout*>(FShownPanel->layout());
        for (int r = 0; r < grid->rowCount(); ++r) {
            QString field;
            // Looks for the field name in any cell of the row, so that caption, value and unit can
            // be hidden together.
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QLayoutItem* item = grid->itemAtPosition(r, c); item && item->widget() &&
                                                                     !item->widget()->property("field").isNull())
                    field = item->widget()->property("field").toString();
            // For the boiler itself this is false throughout, which brings back the rows that a
            // visit to the biomass list has hidden.
            const bool hide = biomass && index == 1 &&
                              QStringList{"TypDINCalc", "QB70", "Eta100", "Eta30", "PHE100", "PHE30"}.contains(field);
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QLayoutItem* item = grid->itemAtPosition(r, c); item && item->widget())
                    item->widget()->setVisible(!hide);
        }
        FShownPanel->show();
    }
    // During the reload the panel was not bound yet, so the current row is written once more, now
    // with a panel to receive it.
    RowChanged();
}

void TFormHerstKatalog::UnbindDetailPanel()
{
    if (FShownPanel) {
        FShownPanel->hide();
        for (QLineEdit* e : FShownPanel->findChildren<QLineEdit*>())
            e->clear();
    }
    // With no panel bound, RowChanged skips the detail fields until BindDetailPanel has picked the
    // next one.
    FShownPanel = nullptr;
}

void TFormHerstKatalog::ShowDetails(bool visible)
{
    PanelDetails->setVisible(visible);
    // Must follow the change of visibility, because RowChanged decides by it whether there is a
    // name and a picture to show.
    RowChanged();
}

void TFormHerstKatalog::ArrangeFilterRows()
{
    // Power and fuel filters depend on the table having the column, so a table that gains "Qn"
    // gets the row by itself. The type rows depend on the kind number.
    const QStringList columns = TableColumns();
    const auto has = [&columns](const char* f) { return columns.contains(QLatin1String(f), Qt::CaseInsensitive); };
    RowKollektorTyp->setVisible(FKind == 7);
    RowWPTWTyp->setVisible(FKind == 5);
    RowSpElektroTyp->setVisible(FKind == 9);
    RowPower->setVisible(has("Qn"));
    RowBrennstoff->setVisible(has("NrBrennstoff"));
    RowKesselTypDIN->setVisible(FKind == 1 && FMode != QLatin1Char('I'));
    LabelKesselTypDIN->setText(QStringLiteral("&Kesseltyp:"));
    // The "&" in the caption makes K a shortcut, which Qt passes to the buddy; without one the key
    // would do nothing.
    LabelKesselTypDIN->setBuddy(ComboBoxKesselTypDIN);
}

void TFormHerstKatalog::UpdateTitle()
{
    QString title = KindCaption(FKind);
    // The boiler's title is extended by fuel and power bounds, while for kinds 5 and 9 a chosen
    // type replaces the caption. The search text is added for all kinds.
    if (FKind == 1) {
        if (ComboBoxBrennstoff->currentIndex() > 0)
            title += QStringLiteral(" ") + GetText(3094) + QStringLiteral(" '") + ComboBoxBrennstoff->currentText() +
                     QStringLiteral("'");
        if (PowerValue(numedQmin) > 0)
            title += QStringLiteral(" ") + GetText(981) + QStringLiteral(" ") + numedQmin->text() + QStringLiteral(" kW");
        if (PowerValue(numedQmax) > 0)
            title += QStringLiteral(" ") + GetText(982) + QStringLiteral(" ") + numedQmax->text() + QStringLiteral(" kW");
    } else if (FKind == 5 && ComboBoxWPTWTyp->currentIndex() > 0) {
        title = ComboBoxWPTWTyp->currentText();
    } else if (FKind == 9 && ComboBoxSpElektroTyp->currentIndex() > 0) {
        title = ComboBoxSpElektroTyp->currentText();
    }
    if (!EditSuchen->text().isEmpty())
        title += QStringLiteral("  ") + GetText(3372) + QStringLiteral("  '") + EditSuchen->text() + QStringLiteral("'");
    LabelTitel->setText(title);
    // Opens the details again if the user had closed them. As FilterChanged ends here, a changed
    // filter brings the column back too.
    ShowDetails(true);
}

void TFormHerstKatalog::FilterChanged()
{
    // The list comes first, so that the RowChanged started by UpdateTitle already sees the new
    // rows.
    RefreshProductList();
    UpdateTitle();
}

void TFormHerstKatalog::AboutLeft()
{
    int from = 0;
    int to = 0;
    // When no range can be made from the value, the bounds and the list stay as they are.
    if (!PowerRangeFromAbout(PowerValue(numedQca), from, to))
        return;
    SetPowerValue(numedQmin, from);
    SetPowerValue(numedQmax, to);
    FilterChanged();
}

void TFormHerstKatalog::PowerStep(bool wider)
{
    // The bounds go in as they stand and come back changed; false means there is nothing to
    // change, and the reload is spared.
    int from = PowerValue(numedQmin);
    int to = PowerValue(numedQmax);
    if (!ChangePowerRange(wider, PowerValue(numedQca), from, to))
        return;
    SetPowerValue(numedQmin, from);
    SetPowerValue(numedQmax, to);
    FilterChanged();
}

void TFormHerstKatalog::FontStep(int delta)
{
    QFont font = DBGridHerstDaten->font();
    // The size stays between 4 and 30 points, so repeated clicks end at a limit. The row height
    // follows the font, or larger text would be cut off.
    const int size = std::clamp(font.pointSize() + delta, 4, 30);
    font.setPointSize(size);
    DBGridHerstDaten->setFont(font);
    DBGridHerstDaten->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
}

void TFormHerstKatalog::ShowStatement()
{
    environment::ShowErrorBox(FStatement.Text());
}

void TFormHerstKatalog::ManufacturerInfo()
{
    if (FCurrent < 0)
        return;
    const QString maker = FModel->Rows()[FCurrent].Text(QStringLiteral("Hersteller"));
    // A row without a manufacturer is passed over silently; the message appears only when a name
    // is there but nothing can be shown for it.
    if (!maker.isEmpty() && !ShowManufacturerInfo(FConnections.Catalogue2, maker, FConnections.BaseData))
        environment::ShowTextErrorBoxFmt(3367, maker);
}

void TFormHerstKatalog::Branches()
{
    ShowBranches(Info[0]->text(), FConnections.BaseData);
}

void TFormHerstKatalog::InfoLinkClicked()
{
    // The label's text is itself the address to open, and only the manufacturer list treats it as
    // a link.
    if (FKind == 0 && !Info[5]->text().isEmpty())
        environment::OpenURL(Info[5]->text());
}

bool TFormHerstKatalog::eventFilter(QObject* watched, QEvent* event)
{
    // These keys are swallowed, so Home and End move through the list and not the cursor in the
    // text. Left, right and characters go on to the field.
    if (watched == EditSuchen && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageUp: MoveBy(-15); return true;
        case Qt::Key_PageDown: MoveBy(15); return true;
        case Qt::Key_Home: MoveFirst(); return true;
        case Qt::Key_End: MoveLast(); return true;
        case Qt::Key_Up: MoveBy(-1); return true;
        case Qt::Key_Down: MoveBy(1); return true;
        default: break;
        }
    }
    if (watched == lvKessel && event->type() == QEvent::KeyPress) {
        // Both the main Enter key and the one on the number pad count.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lvKessel->currentRow() >= 0) {
            KindClicked(lvKessel->currentRow());
            return true;
        }
    }
    // Reaches labels that have this filter installed, that is the filter captions; the link line
    // is left out because it has its own click.
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QLabel*>(watched) && watched != Info[5]) {
        ShowStatement();
        return true;
    }
    if (watched == Info[5] && event->type() == QEvent::MouseButtonRelease) {
        InfoLinkClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormHerstKatalog::keyPressEvent(QKeyEvent* event)
{
    // The maintenance keys need both the developer flag and the visible panel, and they end here
    // without reaching the dialog.
    if (environment::ApplValues().DeveloperFlag && !PanelEdit->isHidden()) {
        switch (event->key()) {
        case Qt::Key_F5: AppendRow(); return;
        case Qt::Key_F6: InsertRow(); return;
        case Qt::Key_F7: RemoveRow(); return;
        default: break;
        }
    }
    // Noted before the base class sees the key, since QDialog answers Escape by rejecting, and the
    // form is finished when that returns. Closing by the window's box also rejects but leaves the
    // flag unset.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        FCancelled = true;
    QDialog::keyPressEvent(event);
}

void TFormHerstKatalog::Closing()
{
    // The clean-up may be reached more than once, and a second run would write the settings and
    // close the connection again.
    if (FClosed)
        return;
    FClosed = true;
    // Puts the start kind back to 0, so a number set there holds for one opening.
    environment::SharedIniWriteInteger(QStringLiteral("Virelto"), QStringLiteral("HerstKatalogTabreiter"), 0,
                                       environment::QNIniPath());
    environment::ShowFormInPlaceOf(this);
    // Let go before the catalogue connection is closed.
    FWritable.reset();
    if (FConnections.Catalogue.isValid())
        FConnections.Catalogue.close();
}

void TFormHerstKatalog::closeEvent(QCloseEvent* event)
{
    // QDialog answers a close by calling reject, which leads to done, so the clean-up needs no
    // call here.
    QDialog::closeEvent(event);
}

void TFormHerstKatalog::done(int result)
{
    // OK, Escape and the close box all arrive here, which makes it the one spot for the clean-up;
    // it runs before the base class hides the window and ends its loop.
    Closing();
    QDialog::done(result);
}

} // namespace renovation

#include "moc_FrmHerstKatalog.cpp"

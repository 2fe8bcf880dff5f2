/*
 * Runs the page that shows one room's building elements in an editable grid and carries out the
 * commands to add, delete, move, copy, cut and paste them. The rows live in the data module's
 * tabBauteil set; an adapter and a data source hand them to the grid, and a delegate paints them.
 * ShowRoomElements ties the page to a room and sets up the data source through Initialize when
 * there is none yet. Commands check that the module still stands on the shown room before they
 * change rows. When focus leaves the grid, pending edits are posted and the room's heat load is
 * brought up to date.
 */
#include "StoredEdit.h"
#include "vBauteil.h"

#include "FormAusrichtung.h"
#include "FormPickList.h"
#include "FrmKennzeichen.h"
#include "ViewHelpers.h"

#include "Main.h"
#include "PageControl.h"

#include "Bauteil.h"
#include "CodeMappings.h"
#include "modBuilding.h"
#include "modVirBauteil.h"
#include "modVirBauteilKatType.h"
#include "modVirProject.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include "ApplData.h"
#include "FieldHint.h"
#include "GlobalQN.h"
#include "ToolsQN.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include "DBGridQD.h"
#include "DataLink.h"
#include "FarbPanel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace views {

using calc::TdmTabellen;
using calc::dmTabellen;

namespace {

// Holds the replaceable question for an element type. The static lives inside the function, so it
// exists at the first call whatever the start-up order, and the returned reference lets
// SetElementTypePrompt replace it. While it is empty, NewElement shows the picker.
TElementTypePrompt& ElementTypePrompt()
{
    static TElementTypePrompt prompt;
    return prompt;
}

// Fields of the grid's columns, in column order.
const char* const ColumnFields[TfraTabellen::colCount] = {
    "OrdnungsNummer", "CalcStatus", "BauteilTyp", "IstAbzugsflaeche", "CalcBauteilTyp", "CalcAngrenzArt",
    "AngrenzTemperatur", "CalcHimmelsrichtung", "IstRechteckig", "Breite", "Laenge", "BruttoFlaecheEinzeln",
    "AbzugsFlaeche", "NettoFlaeche", "CalcU_WertKennung", "U_Wert", "Lambda", "Dicke", "TransmissionsWaermeVerlust"};
// Text numbers for the title hints, in the same order as ColumnFields, so a column added to one
// list needs an entry at the same place in the other. 0 stands for no hint, as in the first
// column.
const int ColumnHints[TfraTabellen::colCount] = {0, 5761, 5607, 2272, 1890, 1891, 1904, 1892, 5608, 1456, 1895, 1595, 1596,
                                                 1597, 1890, 1, 5762, 5763, 1609};
// Width of the ellipsis button drawn at the right edge of a cell that offers one.
constexpr int EllipsisWidth = 14;
const QColor ReadOnlyBackground(0xE8, 0xE8, 0xDC); // $DCE8E8

// The one list of columns with a list button. The painted button, the click test, the column
// set-up and the width reserve all ask here, and each column named needs its own case in
// dbgBauteilEditButtonClick to open something.
bool IsEllipsisColumn(int column)
{
    return column == TfraTabellen::colCalcBauteilTyp || column == TfraTabellen::colCalcAngrenzArt
           || column == TfraTabellen::colAngrenzTemperatur || column == TfraTabellen::colCalcHimmelsrichtung
           || column == TfraTabellen::colCalcU_WertKennung;
}

// The columns of texts a row chooses from a list: their width is set when the page is filled.
bool IsTextColumn(int column)
{
    return column == TfraTabellen::colCalcBauteilTyp || column == TfraTabellen::colCalcAngrenzArt
           || column == TfraTabellen::colCalcHimmelsrichtung || column == TfraTabellen::colCalcU_WertKennung;
}

// Every text a row can come to show in a text column.
QStringList TextsOfColumn(int column)
{
    // A column outside the four cases returns an empty list, so FitColumns gets no sample texts
    // from here for it.
    QStringList texts;
    switch (column) {
    case TfraTabellen::colCalcBauteilTyp:
        // Runs over the numeric values from bkAF to bkIW, so a kind numbered outside these two
        // ends would not count towards the column's width.
        for (int kind = calc::bkAF; kind <= calc::bkIW; ++kind)
            texts << calc::GetBauteilKindName(kind);
        break;
    case TfraTabellen::colCalcAngrenzArt:
        for (int kind = calc::akAussenluft; kind <= calc::akBeheizt; ++kind)
            texts << calc::GetAdjacencyKindText(kind);
        break;
    case TfraTabellen::colCalcHimmelsrichtung:
        // Steps of 5 degrees give 72 angles from 0 to 355. Several angles can share one direction
        // text, so the duplicates are dropped before the widths are measured.
        for (int degrees = 0; degrees < 360; degrees += 5)
            texts << calc::GetOrientationText(degrees);
        texts.removeDuplicates();
        break;
    case TfraTabellen::colCalcU_WertKennung:
        // The marks come from the catalogue, not from a fixed list. Without a data module the list
        // stays empty.
        if (calc::TdmTabellen* module = calc::dmTabellen())
            texts = module->CatalogueMarks();
        break;
    default:
        break;
    }
    return texts;
}

// Paints non-editable cells in the read-only colour, invalid areas in red, element types as their
// pictures and states as the window's state icons; the grid's own delegate draws the rest.
class TElementDelegate : public QStyledItemDelegate {
public:
    // The grid's former delegate is kept as FBase and still draws the ordinary cells. It must stay
    // alive as long as this one, which neither owns nor deletes it.
    TElementDelegate(TfraTabellen* frame, QAbstractItemDelegate* base) : QStyledItemDelegate(frame), FFrame(frame), FBase(base)
    {
        const QString folder = environment::Path().ResourceDir + QStringLiteral("Icons/Bitmaps24x24/");
        // The position in this list is the BauteilTyp number of the table, which paint uses as the
        // index. Reordering the names would give elements the wrong pictures; entry 0 is the
        // fallback.
        const char* names[] = {"Unbekannt", "BtAW", "BtIW", "BtAT", "BtIT", "BtAF", "BtIF", "BtDE", "BtFB", "BtDA", "BtDF"};
        for (const char* name : names)
            FTypeImages << QPixmap(folder + QLatin1String(name) + QStringLiteral(".bmp"));
    }
    // Type and status cells are drawn completely here and return early. The others get their
    // background first, then the base delegate's drawing, and last the list button on top.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int column = index.column();
        const bool editable = FFrame->CellEditable(index.row(), column);
        if (column == TfraTabellen::colBauteilTyp) {
            painter->fillRect(option.rect, Qt::white);
            // The adapter delivers display text, so the type is parsed from a string. Text that is
            // no number gives 0 and thus the fallback picture.
            const int type = index.data().toString().toInt();
            // With eleven pictures the valid types are 0 to 10; a type of 11 or -1 takes picture 0
            // instead of reading past the list.
            const QPixmap& image = type >= 0 && type < FTypeImages.size() ? FTypeImages[type] : FTypeImages[0];
            // A picture file that could not be loaded leaves a null pixmap, and the cell then
            // stays plain white.
            if (!image.isNull())
                painter->drawPixmap(option.rect, image);
            return;
        }
        if (column == TfraTabellen::colCalcStatus) {
            painter->fillRect(option.rect, Qt::white);
            mainwindow::TVireltoMainForm* form = mainwindow::MainForm();
            const int state = index.data().toInt();
            // State 0 and states beyond the icon list draw nothing. Icons are centred at their own
            // size: one 16 pixels wide in a cell 20 pixels wide starts 2 pixels from the left.
            if (form && state >= 1 && state < form->Images().StateImages.size()) {
                const QPixmap& image = form->Images().StateImages[state];
                painter->drawPixmap(option.rect.left() + (option.rect.width() - image.width()) / 2,
                                    option.rect.top() + (option.rect.height() - image.height()) / 2, image);
            }
            return;
        }
        QStyleOptionViewItem o = option;
        // The fill has to come before the base delegate paints, or it would cover the text.
        // Selected cells are left out so that the selection colour stays visible.
        if (!editable && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, ReadOnlyBackground);
        // Asks the data set for the value instead of using the cell's display text, because the
        // sign is tested on a number. The colour is changed in the copied option, so it affects
        // this one cell.
        if (column == TfraTabellen::colNettoFlaeche && dmTabellen()
            && dmTabellen()->tabBauteil.RowValue(index.row(), QStringLiteral("NettoFlaeche")).toDouble() < 0)
            o.palette.setColor(QPalette::Text, Qt::red);
        FBase->paint(painter, o, index);
        if (editable && IsEllipsisColumn(column) && (option.state & QStyle::State_HasFocus)) {
            // right() is the last pixel inside the cell, hence the + 1. In a cell from x = 0 to 99
            // the button starts at 86 and covers 86 to 99, which are the same pixels eventFilter
            // accepts as a click on it.
            const QRect button(option.rect.right() - EllipsisWidth + 1, option.rect.top(), EllipsisWidth, option.rect.height());
            painter->fillRect(button, QColor(0xF0, 0xF0, 0xF0));
            painter->setPen(Qt::gray);
            // An outline drawn with a one pixel pen reaches one pixel past the rectangle's width
            // and height, so the rectangle is made smaller by one to keep the frame inside the
            // button.
            painter->drawRect(button.adjusted(0, 0, -1, -1));
            painter->setPen(Qt::black);
            painter->drawText(button, Qt::AlignCenter, QStringLiteral("…"));
        }
    }

    // The room a cell asks for is the room of what the grid's own delegate draws (a Boolean's box).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return FBase->sizeHint(option, index);
    }

protected:
    // Enter stores the typed value at once, as Tab does; the default delegate only queues the store,
    // and the key travelling on to the grid could move the row before it ran.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* editor = qobject_cast<QWidget*>(object);
            if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                // The value must be committed before the editor is closed, as it is read from the
                // editor. NoHint asks for no further editor to be opened, and returning true keeps
                // the key from travelling on.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TfraTabellen* FFrame;
    QAbstractItemDelegate* FBase;
    QList<QPixmap> FTypeImages;
};

// The element rows as the grid sees them: values in their display format, and typed text through
// the data module's cell rules (areas, U-values, adjacency) instead of straight into the column.
class TElementAdapter : public controls::TSqlDataSetAdapter {
public:
    // The base class is initialised before the members, so it gets its copy of the set before
    // booleans is moved into FBooleans. The data set is held by reference and must outlive the
    // adapter.
    TElementAdapter(calc::TSqlDataSet& dataSet, QSet<QString> booleans)
        : TSqlDataSetAdapter(dataSet, booleans), FDataSet(dataSet), FBooleans(std::move(booleans))
    {
    }
    // Numbers and texts reach the grid already formatted. Boolean fields keep the base class's
    // value for their check box, and a row outside the record range is left to the base class as
    // well.
    QVariant RowValue(int row, const QString& field) const override
    {
        if (FBooleans.contains(field) || row < 0 || row >= FDataSet.RecordCount())
            return TSqlDataSetAdapter::RowValue(row, field);
        return FDataSet.DisplayText(row, field);
    }
    void SetValue(const QString& field, const QVariant& value) override
    {
        // A check box delivers a number, which is turned into the text the data set expects for a
        // Boolean. No row is passed on, so the edited row must be the data set's current record.
        if (FBooleans.contains(field))
            FDataSet.SetText(field, value.toInt() != 0 ? controls::BoolTrueText : controls::BoolFalseText);
        else
            FDataSet.SetText(field, value.toString());
    }

private:
    calc::TSqlDataSet& FDataSet;
    QSet<QString> FBooleans;
};

} // namespace

// Replaces the picker NewElement would otherwise open. The function gets the preselected type and
// returns the chosen one, where 0 or less means that nothing was chosen; an empty function brings
// the picker back.
void SetElementTypePrompt(TElementTypePrompt prompt)
{
    ElementTypePrompt() = std::move(prompt);
}

// The case numbers are the column positions, so they must move together with ColumnFields and the
// col constants. Titles made of words are looked up with a German fallback, while symbols and
// units are the same in each language. An index outside 0 to 18 gives "unknown".
QString GetBauteilColumnTitle(int index)
{
    environment::Log().Write(5, environment::lkInfo, QStringLiteral("GetBauteilColumnTitle called"));
    switch (index) {
    case 0: return QStringLiteral("Nr||-");
    case 1: return QStringLiteral("S");
    case 2: return QStringLiteral("BT");
    case 3: return QStringLiteral("-");
    case 4:
        return environment::TextOrFallback(2026, QStringLiteral("Typ"));
    case 5:
        return environment::TextOrFallback(241, QStringLiteral("Angrenz.")) + QStringLiteral("||") +
               environment::TextOrFallback(1598, QStringLiteral("Art"));
    case 6: return QStringLiteral("{#+}q|{<}u |/|{#+}q|{<}b||°C");
    case 7:
        return environment::TextOrFallback(1883, QStringLiteral("Ausr.")) + QStringLiteral("||-");
    case 8: return QStringLiteral("R");
    case 9: return QStringLiteral("{+}b||m");
    case 10: return QStringLiteral("{+}h/l||m");
    case 11: return QStringLiteral("{+}A||m²");
    case 12:
        return environment::TextOrFallback(2028, QStringLiteral("Abzug||m²"));
    case 13: return QStringLiteral("{+}A'||m²");
    case 14:
        return environment::TextOrFallback(2027, QStringLiteral("Bauteil-Katalog||-"));
    case 15: return QStringLiteral("{+}U||W/m²K");
    case 16: return QStringLiteral("{#+}l||W/mK");
    case 17:
        return environment::TextOrFallback(5759, QStringLiteral("Dicke||cm"));
    case 18: return QStringLiteral("{#+}F|{<}T||W");
    default: return QStringLiteral("unknown");
    }
}

// Builds the widgets, hooks and actions without touching any rows. The grid has no data source
// after this; Initialize sets it when the first room is shown.
TfraTabellen::TfraTabellen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraTabellen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    outer->addWidget(MakeSubtitleBar(this, lbSubTitle));
    FHeader = new QLabel(this);
    FHeader->setObjectName(QStringLiteral("lbHeader"));
    FHeader->setWordWrap(true);
    FHeader->setContentsMargins(8, 0, 8, 0);
    outer->addWidget(FHeader);

    dbgBauteil = new controls::TDBGridQD(this);
    dbgBauteil->setObjectName(QStringLiteral("dbgBauteil"));
    // The grid itself adds and removes no rows. That is left to the actions below, which ask for a
    // type or a confirmation first and then go through the data module.
    dbgBauteil->AllowInsert = false;
    dbgBauteil->AllowDelete = false;
    dbgBauteil->SetTitleHeight(40);
    dbgBauteil->SetTitleLinesCount(2);
    dbgBauteil->SetBoolStyle(controls::bCheckBox);
    dbgBauteil->SetAutoSelectMode(true);
    dbgBauteil->SetDisableColMoving(true);
    dbgBauteil->setEditTriggers(QAbstractItemView::AllEditTriggers);
    dbgBauteil->setMinimumHeight(260);
    // The argument is evaluated before the call, so itemDelegate() still returns the grid's own
    // delegate here, and the new one wraps it. Reading it after the replacement would make the
    // wrapper its own base.
    dbgBauteil->setItemDelegate(new TElementDelegate(this, dbgBauteil->itemDelegate()));
    // Mouse events of an item view arrive at its viewport, so the filter for clicks on the list
    // button has to sit there and not on the grid.
    dbgBauteil->viewport()->installEventFilter(this);
    // A number cell refuses at the key what would leave no number ("1,21,4", "7.5"), as a number
    // field does; dimensions, U-values and thicknesses take no minus either. The thermal
    // conductivity takes a heat-conduction group ("WLG 035") too.
    environment::AcceptOnlyDecimalNumbersInCells(dbgBauteil, [](const QModelIndex& index) {
        switch (index.column()) {
        case colAngrenzTemperatur: return environment::TCellNumber::Any;
        case colBreite:
        case colLaenge:
        case colBruttoFlaecheEinzeln:
        case colU_Wert:
        case colDicke: return environment::TCellNumber::NotNegative;
        default: return environment::TCellNumber::None;
        }
    });
    // Can take the permission away but not grant it: a column the grid already refuses stays
    // refused, and otherwise the rules for the current row decide.
    dbgBauteil->OnCanEdit = [this](int column, const controls::TGridColumn&, bool& can) {
        if (can)
            can = CellEditable(dbgBauteil->GetCurrentRow(), column);
    };
    dbgBauteil->OnCanEditCell = [this](int row, int column) { return CellEditable(row, column); };
    dbgBauteil->OnGetTitleHint = [](int column, const controls::TGridColumn&, QString& hint) {
        // Over the status column the hint is the current row's error message. If that is empty, or
        // for another column, the fixed hint text of the column is used.
        if (column == colCalcStatus && dmTabellen() && dmTabellen()->tabBauteil.Active()
            && dmTabellen()->tabBauteil.RecNo() >= 0)
            hint = dmTabellen()->tabBauteil.Value(QStringLiteral("CalcErrorMsg")).toString();
        if (hint.isEmpty() && column >= 0 && column < colCount && ColumnHints[column] > 0)
            hint = environment::TextOrFallback(ColumnHints[column], QString());
    };
    dbgBauteil->OnEditButtonClick = [this](int column, const controls::TGridColumn&) { dbgBauteilEditButtonClick(column); };
    dbgBauteil->OnNoChoiceHere = [this](int column) { return NoChoiceHere(column, false); };
    // With this policy the context menu is made of the grid's own actions in the order they were
    // added, so the two loops below that add actions to dbgBauteil also set the menu's order.
    dbgBauteil->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The columns take the width their values need, so that all of them fit beside the tree. They
    // get it when they are made, each wide enough for a usual value and every text a row can come to
    // show; neither an edit nor another room's rows narrow them, as that would move the columns
    // after them under the user's mouse. A value is never cut: one wider than its column's usual
    // value widens the column.
    dbgBauteil->horizontalHeader()->setMinimumSectionSize(16);
    // Both a reload and a changed value may bring a text wider than its column. Passing true lets
    // columns grow but not shrink.
    connect(dbgBauteil->Model(), &QAbstractItemModel::modelReset, this, [this] { FitColumns(true); });
    connect(dbgBauteil->Model(), &QAbstractItemModel::dataChanged, this, [this] { FitColumns(true); });
    outer->addWidget(dbgBauteil, 1);

    auto action = [this](const char* name) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        addAction(a);
        return a;
    };
    acAppendBauteil = action("acAppendBauteil");
    acInsertBauteil = action("acInsertBauteil");
    acDeleteBauteil = action("acDeleteBauteil");
    acMoveUp = action("acMoveUp");
    acMoveDown = action("acMoveDown");
    acBauteilCopy = action("acBauteilCopy");
    acBauteilCut = action("acBauteilCut");
    acBauteilPasteAppend = action("acBauteilPasteAppend");
    acBauteilPasteNotAppend = action("acBauteilPasteNotAppend");
    connect(acAppendBauteil, &QAction::triggered, this, [this] { NewElement(true); });
    connect(acInsertBauteil, &QAction::triggered, this, [this] { NewElement(false); });
    connect(acDeleteBauteil, &QAction::triggered, this, &TfraTabellen::DeleteElement);
    connect(acMoveUp, &QAction::triggered, this, [this] {
        if (OnElementTab() && BindShownRoom())
            dmTabellen()->MoveBauteil(dmTabellen()->DetailLevel, true);
    });
    connect(acMoveDown, &QAction::triggered, this, [this] {
        if (OnElementTab() && BindShownRoom())
            dmTabellen()->MoveBauteil(dmTabellen()->DetailLevel, false);
    });
    connect(acBauteilCopy, &QAction::triggered, this, [this] { CopyElement(false); });
    connect(acBauteilCut, &QAction::triggered, this, [this] { CopyElement(true); });
    connect(acBauteilPasteAppend, &QAction::triggered, this, [this] { PasteElement(true); });
    connect(acBauteilPasteNotAppend, &QAction::triggered, this, [this] { PasteElement(false); });
    for (QAction* a : {acAppendBauteil, acInsertBauteil, acDeleteBauteil, acMoveUp, acMoveDown})
        dbgBauteil->addAction(a);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    dbgBauteil->addAction(separator);
    for (QAction* a : {acBauteilPasteAppend, acBauteilPasteNotAppend, acBauteilCut, acBauteilCopy})
        dbgBauteil->addAction(a);

    // The element commands in one row and the clipboard's below, so that the page fits beside the
    // tree of a window 1024 pixels wide.
    int n = 0;
    for (const QList<QAction*>& group : {QList<QAction*>{acAppendBauteil, acInsertBauteil, acDeleteBauteil, acMoveUp, acMoveDown},
                                         QList<QAction*>{acBauteilCopy, acBauteilCut, acBauteilPasteAppend, acBauteilPasteNotAppend}}) {
        auto* buttons = new QHBoxLayout;
        // n counts on across both rows of buttons. It is 0 when the first row is made and 5 at the
        // second, so only the lower row gets the bottom margin of 4, and the names run from
        // pnlButtons_0 to pnlButtons_8.
        buttons->setContentsMargins(4, 0, 4, n == 0 ? 0 : 4);
        for (QAction* a : group) {
            auto* b = new QToolButton(this);
            b->setObjectName(QStringLiteral("pnlButtons_%1").arg(n++));
            b->setDefaultAction(a);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setAutoRaise(true);
            buttons->addWidget(b);
            FButtons << b;
        }
        buttons->addStretch();
        outer->addLayout(buttons);
    }
    // There is nothing to paste at first; UpdatePasteButtons turns these on once the module holds
    // a copy source.
    acBauteilPasteAppend->setEnabled(false);
    acBauteilPasteNotAppend->setEnabled(false);
    // The signal covers the whole application, because focus may move from an editor inside the
    // grid to a widget anywhere. FocusChanged sorts out the moves that matter.
    connect(qApp, &QApplication::focusChanged, this, &TfraTabellen::FocusChanged);
    TranslateCaptions();
}

// The focus signal is cut first, since taking down the child widgets can move the focus and would
// call into a half-destroyed page. The grid lets go of its source because FAdapter, a member, is
// destroyed before QWidget deletes the child widgets that would still refer to it.
TfraTabellen::~TfraTabellen()
{
    disconnect(qApp, nullptr, this, nullptr);
    if (dbgBauteil)
        dbgBauteil->SetDataSource(nullptr);
}

// Cuts the page off from data and room. Clearing FInitialized makes the next ShowRoomElements run
// Initialize again and so attach a new adapter to the data module of that time.
void TfraTabellen::Detach()
{
    dbgBauteil->SetDataSource(nullptr);
    FRoom = nullptr;
    FInitialized = false;
}

// Sets the texts of actions and columns. It replaces the column list, so hidden columns and widths
// have to be set again after it.
void TfraTabellen::TranslateCaptions()
{
    struct TText {
        QAction* Action;
        int Caption;
        const char* CaptionText;
        int Hint;
        const char* HintText;
    };
    const TText texts[] = {
        {acAppendBauteil, 6190, "Neues &anhängen", 2012, "neues Bauteil am Ende &anhängen"},
        {acInsertBauteil, 6189, "Neues &einfügen", 2005, "neues Bauteil an aktueller Position &einfügen"},
        {acDeleteBauteil, 274, "&Löschen", 1997, "komplettes Bauteil löschen"},
        {acMoveUp, 5446, "nach oben", 1986, "nach oben verschieben"},
        {acMoveDown, 5447, "nach unten", 1987, "nach unten verschieben"},
        {acBauteilCopy, 272, "Kopieren", 6193, "Bauteil kopieren"},
        {acBauteilCut, 5840, "Ausschneiden", 6194, "Bauteil ausschneiden"},
        {acBauteilPasteAppend, 3099, "Anhängen", 6191, "Bauteil am Ende anhängen"},
        {acBauteilPasteNotAppend, 273, "Einfügen", 6192, "Bauteil an aktueller Position einfügen"},
    };
    for (const TText& t : texts) {
        t.Action->setText(environment::TextOrFallback(t.Caption, QString::fromUtf8(t.CaptionText)));
        // The hint texts carry mnemonic marks that a tool tip would show as they are, so "Ende
        // &anhängen" becomes "Ende anhängen".
        t.Action->setToolTip(
            environment::TextOrFallback(t.Hint, QString::fromUtf8(t.HintText)).remove(QLatin1Char('&')));
    }
    QList<controls::TGridColumn> columns;
    for (int c = 0; c < colCount; ++c) {
        controls::TGridColumn column = controls::GridColumn(QLatin1String(ColumnFields[c]), GetBauteilColumnTitle(c));
        column.EllipsisButton = IsEllipsisColumn(c);
        // These six columns are the ones CellEditable refuses in each row, so the two lists have
        // to stay the same.
        column.ReadOnly = c == colOrdnungsNummer || c == colCalcStatus || c == colBauteilTyp || c == colAbzugsFlaeche
                          || c == colNettoFlaeche || c == colTransmissionsWaermeVerlust;
        columns << column;
    }
    dbgBauteil->SetColumns(columns);
    // The column is hidden and not left out, so the positions of the columns after it still match
    // their constants.
    dbgBauteil->setColumnHidden(colIstRechteckig, true);
    FitColumns();
}

// Writes the header texts, sets the background and connects the grid with the element rows.
// Without a data module it returns false after the texts are set and leaves FInitialized unset, so
// the next ShowRoomElements tries again.
bool TfraTabellen::Initialize()
{
    lbSubTitle->parentWidget()->setToolTip(environment::GetText(5758));
    // The second text carries the number of element groups in its placeholder.
    QString second = environment::TextOrFallback(
        6049, QStringLiteral("Die Schaltflächen unter der Tabelle fügen Bauteile an."));
    second.replace(QStringLiteral("%d"), QStringLiteral("4")).replace(QStringLiteral("%s"), QStringLiteral("4"));
    FHeader->setText(environment::TextOrFallback(6048, QStringLiteral("Geben Sie die Bauteile des Raumes ein.")) +
                     QLatin1Char(' ') + second);
    QPalette p = palette();
    p.setColor(QPalette::Window, environment::ColorFromTColor(environment::ApplValues().MainBackgroundColor));
    setPalette(p);
    setAutoFillBackground(true);
    if (!dmTabellen())
        return false;
    // The data source keeps a plain pointer to the adapter, so the adapter is made first and held
    // in FAdapter. The two fields named here are shown as check boxes and bypass the display
    // format.
    FAdapter = std::make_unique<TElementAdapter>(
        dmTabellen()->tabBauteil, QSet<QString>{QStringLiteral("IstAbzugsflaeche"), QStringLiteral("IstRechteckig")});
    FSource = new controls::TDataSource(FAdapter.get(), this);
    dbgBauteil->SetDataSource(FSource);
    FInitialized = true;
    return true;
}

// More than a test: a room that is gone is also cleared from FRoom, so after a false result later
// code finds a null pointer instead of a stale one.
bool TfraTabellen::HoldsLiveRoom()
{
    // As on the room page: a room deleted while another page was in front is dropped, not read.
    if (FRoom && !IsShownRoom(FRoom))
        FRoom = nullptr;
    return FRoom != nullptr;
}

bool TfraTabellen::IsShownRoom(const calc::TModelVirRoom* room) const
{
    // Only a room the project holds is read: a gone room's memory is not.
    return room && calc::CurrentProjectHolds(room) && room->GetGuid() == FRoomGuid;
}

void TfraTabellen::RefreshSubtitle()
{
    if (HoldsLiveRoom())
        lbSubTitle->setText(SubtitleText(5764, QStringLiteral("Bauteile von"), FRoom->Name));
}

// Switches the page to a room; null hides it. The module is filtered and refreshed before the
// grid's model reloads, as the model would otherwise show the previous room's rows. Widths and the
// current cell come last because they need the loaded rows.
void TfraTabellen::ShowRoomElements(calc::TModelVirRoom* room)
{
    if (!room) {
        FRoom = nullptr;
        hide();
        return;
    }
    if (!FInitialized)
        Initialize();
    dbgBauteil->setColumnHidden(colLambda, true);
    dbgBauteil->setColumnHidden(colDicke, true);
    // Pointer and GUID are stored together, since IsShownRoom compares the one with the other.
    FRoom = room;
    FRoomGuid = room->GetGuid();
    RefreshSubtitle();
    show();
    // When updates are suppressed, the title and room change but the rows stay as they were. The
    // module may then stand on another room, which BindShownRoom notices before a command runs.
    if (!dmTabellen() || environment::ApplValues().ElementPageUpdateSuppressed)
        return;
    dmTabellen()->setFilterBauteil(room);
    dmTabellen()->RefreshBauteile();
    dbgBauteil->Model()->Reload();
    FitColumns(true);
    // RecNo can be negative when no record is current, and the first row is taken then. An empty
    // list gets no current cell.
    if (dmTabellen()->tabBauteil.RecordCount() > 0)
        dbgBauteil->setCurrentIndex(dbgBauteil->Model()->index(std::max(0, dmTabellen()->tabBauteil.RecNo()), colCalcBauteilTyp));
    UpdatePasteButtons();
}

// Gives each visible column the width it needs. With growOnly, a column 40 pixels wide that needs
// 52 is widened, while one that needs 30 stays at 40; without it the width is set either way.
void TfraTabellen::FitColumns(bool growOnly)
{
    for (int c = 0; c < colCount; ++c) {
        if (dbgBauteil->isColumnHidden(c))
            continue;
        int width = 0;
        switch (c) {
        case colCalcStatus: width = 20; break;        // the state icon
        case colBauteilTyp: width = 26; break;        // the element picture
        case colIstAbzugsflaeche: width = 20; break;  // the check box
        default: {
            // Every column holds a usual value from the start, the text columns every text a row can
            // come to show, so that the first values typed into an empty list, the areas and losses
            // they make, and the rows of the next room show uncut without the columns moving.
            const bool size = c == colBreite || c == colLaenge;
            const bool area = c == colBruttoFlaecheEinzeln || c == colAbzugsFlaeche || c == colNettoFlaeche;
            const QStringList usual = IsTextColumn(c)                       ? TextsOfColumn(c)
                                      : c == colOrdnungsNummer              ? QStringList{QStringLiteral("00")}
                                      : c == colAngrenzTemperatur           ? QStringList{QStringLiteral("-00")}
                                      : size                                ? QStringList{QStringLiteral("00,00")}
                                      : area                                ? QStringList{QStringLiteral("00,0")}
                                      : c == colTransmissionsWaermeVerlust ? QStringList{QStringLiteral("0.000")}
                                                                            : QStringList();
            // The list button is drawn in the current cell beside its value, not in the title.
            width = dbgBauteil->ContentWidth(c, usual, IsEllipsisColumn(c) ? EllipsisWidth : 0);
            break;
        }
        }
        if (!growOnly || width > dbgBauteil->columnWidth(c))
            dbgBauteil->setColumnWidth(c, width);
    }
}

// The one place that decides whether a cell takes input. The painter, the grid's edit checks, the
// button click and the search for a new row's first field all rely on it. It reads the given row,
// not the current record, so it also works while other rows are painted.
bool TfraTabellen::CellEditable(int row, int column) const
{
    TdmTabellen* module = dmTabellen();
    // With no module, a closed data set or a row outside the list nothing is editable, so callers
    // may pass -1 for no current row.
    if (!module || !module->tabBauteil.Active() || row < 0 || row >= module->tabBauteil.RecordCount())
        return false;
    const calc::TSqlDataSet& ds = module->tabBauteil;
    const unsigned char kind = calc::BauteilKindFromTableType(ds.RowValue(row, QStringLiteral("BauteilTyp")).toInt());
    const unsigned char adjacency = calc::AdjacencyKindFromTable(ds.RowValue(row, QStringLiteral("AngrenzArt")).toInt());
    const bool deduction = ds.RowValue(row, QStringLiteral("IstAbzugsflaeche")).toInt() != 0;
    switch (column) {
    case colOrdnungsNummer:
    case colCalcStatus:
    case colBauteilTyp:
    case colAbzugsFlaeche:
    case colNettoFlaeche:
    case colTransmissionsWaermeVerlust:
        return false;
    case colCalcAngrenzArt:
        // These outer kinds have a fixed adjacency, and an element without a kind has nothing to
        // choose from yet. The other kinds let the user pick.
        return !(kind == calc::bkNone || kind == calc::bkAF || kind == calc::bkAT || kind == calc::bkDF || kind == calc::bkDA);
    case colAngrenzTemperatur:
        // A neighbour's temperature has a meaning only next to an unheated or heated room.
        return adjacency == calc::akUnbeheizt || adjacency == calc::akBeheizt;
    case colCalcHimmelsrichtung:
        // Only outer kinds have an orientation, and not when the element is a deduction area: an
        // outer window marked as a deduction is refused, the same window without the mark is
        // accepted.
        return !deduction && (kind == calc::bkAF || kind == calc::bkAT || kind == calc::bkAW || kind == calc::bkDF || kind == calc::bkDA);
    case colCalcU_WertKennung:
        // The catalogue list is filtered by kind and adjacency, so both must be set before a
        // choice can be offered.
        return kind != calc::bkNone && adjacency != calc::akNone;
    case colLambda:
    case colDicke:
        return !(kind == calc::bkAF || kind == calc::bkIF);
    default:
        return true;
    }
}

// Fills the list with the kinds allowed for the module's current element and returns their number,
// where 0 tells the caller there is nothing to choose. It clears the list first, so old entries do
// not survive.
int TfraTabellen::InitBauteilTypList(QStringList& list) const
{
    list.clear();
    TdmTabellen* module = dmTabellen();
    if (!module || module->tabBauteil.RecNo() < 0)
        return 0;
    const calc::TKindSet allowed = module->Bauteil().GetZulBauteilTypen();
    for (int kind = 1; kind <= 10; ++kind)
        if (calc::KindSetContains(allowed, kind))
            list << FormatPickListEntry(calc::BauteilKindToTableType(kind), calc::GetBauteilKindName(kind) + QStringLiteral(" - ")
                                                                                + calc::GetBauteilKindShortText(kind));
    return static_cast<int>(list.size());
}

// Works like InitBauteilTypList, for the adjacencies that the current element's kind admits. A
// change of kind can therefore change this list.
int TfraTabellen::InitAngrenzList(QStringList& list) const
{
    list.clear();
    TdmTabellen* module = dmTabellen();
    if (!module || module->tabBauteil.RecNo() < 0)
        return 0;
    const calc::TKindSet allowed = calc::AdmissibleAdjacencyKinds(module->Bauteil().BauteilTyp);
    for (int adjacency = 1; adjacency <= 4; ++adjacency)
        if (calc::KindSetContains(allowed, adjacency))
            list << FormatPickListEntry(calc::AdjacencyKindToTable(adjacency), calc::GetAdjacencyKindName(adjacency)
                                                                                   + QStringLiteral(" - ")
                                                                                   + calc::GetAdjacencyKindText(adjacency));
    return static_cast<int>(list.size());
}

// Builds the sentence that explains why a list does not open. emptyList is true when the cell may
// be edited but its list came out empty, and false when the row itself does not allow the choice,
// so the reasons below follow the conditions in CellEditable.
QString TfraTabellen::NoChoiceHere(int column, bool emptyList) const
{
    const std::pair<int, const char*> captions[] = {{colCalcBauteilTyp, "Typ"},
                                                    {colCalcAngrenzArt, "Angrenzung"},
                                                    {colAngrenzTemperatur, "Nachbartemperatur"},
                                                    {colCalcHimmelsrichtung, "Ausrichtung"},
                                                    {colCalcU_WertKennung, "Bauteil-Katalog"}};
    QString caption = QStringLiteral("Auswahl");
    for (const auto& [c, text] : captions)
        if (c == column)
            caption = QString::fromUtf8(text);
    QString why;
    if (emptyList) {
        why = column == colCalcU_WertKennung ? QStringLiteral("der Bauteil-Katalog des Gebäudes hat keinen Eintrag für diese Bauteilart und Angrenzung")
                                             : QStringLiteral("es gibt keinen Eintrag zur Wahl");
    } else {
        switch (column) {
        case colCalcAngrenzArt:
            why = QStringLiteral("diese Bauteilart grenzt immer an Außenluft, oder das Bauteil hat noch keine Art");
            break;
        case colAngrenzTemperatur:
            why = QStringLiteral("eine Nachbartemperatur gibt es nur an unbeheizte oder beheizte Nachbarräume");
            break;
        case colCalcHimmelsrichtung:
            why = QStringLiteral("eine Ausrichtung haben nur Außenwände, Außenfenster, Außentüren und Dachflächen, die keine Abzugsfläche sind");
            break;
        case colCalcU_WertKennung:
            why = QStringLiteral("wählen Sie zuerst die Art und die Angrenzung des Bauteils");
            break;
        default:
            why = QStringLiteral("in dieser Zeile nicht wählbar");
            break;
        }
    }
    // Both placeholders are filled in one call, so a percent sign inside the first text cannot be
    // taken for the second placeholder.
    return QStringLiteral("„%1“ ist hier nicht möglich: %2.").arg(caption, why);
}

// Opens the choice that belongs to the column, for the current record. The row clicked must
// therefore be current already, which eventFilter sees to.
void TfraTabellen::dbgBauteilEditButtonClick(int column)
{
    TdmTabellen* module = dmTabellen();
    if (!module || !module->EventsEnabled() || module->tabBauteil.RecNo() < 0)
        return;
    calc::TSqlDataSet& ds = module->tabBauteil;
    const QRect cell = dbgBauteil->GetCurrentCellRect();
    // The cell's rectangle is in viewport coordinates, but the pop-ups are placed on the screen,
    // so its corner is mapped to global coordinates.
    const QRect anchor(dbgBauteil->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    QStringList list;
    bool offered = true;
    switch (column) {
    case colCalcBauteilTyp:
        offered = InitBauteilTypList(list) > 0;
        if (offered)
            ShowPickList(ds, QStringLiteral("BauteilTyp"), TfoPickList::pmInteger, list, anchor);
        break;
    case colCalcAngrenzArt:
        offered = InitAngrenzList(list) > 0;
        if (offered)
            ShowPickList(ds, QStringLiteral("AngrenzArt"), TfoPickList::pmInteger, list, anchor);
        break;
    case colAngrenzTemperatur: {
        // Heated neighbours get a different list of room types from unheated ones. The choice is
        // stored as a temperature, hence the float mode.
        const bool heated = calc::AdjacencyKindFromTable(ds.Value(QStringLiteral("AngrenzArt")).toInt()) == calc::akBeheizt;
        offered = calc::FillRoomTypeStrings(list, heated) > 0;
        if (offered)
            ShowPickList(ds, QStringLiteral("AngrenzTemperatur"), TfoPickList::pmFloat, list, anchor);
        break;
    }
    case colCalcHimmelsrichtung:
        ShowOrientationDialogAt(anchor, ds, QStringLiteral("Himmelsrichtung"));
        break;
    case colCalcU_WertKennung: {
        // Without a room or project there is no catalogue to ask. offered stays true then, so no
        // message about an empty list appears.
        calc::TModelVirProject* project = FRoom ? FRoom->Project : nullptr;
        if (!project)
            break;
        const unsigned char kind = module->Bauteil().BauteilTyp;
        // The proposals are narrowed to the element's kind and adjacency within the room's
        // building. The field stored is the catalogue entry's number, not its mark.
        offered = calc::GetTypologyProposals(project->ElementCatalogue, list, calc::GetBauteilKindCode(kind),
                                             calc::GetAdjacencyLetter(module->Bauteil().AngrenzArt), FRoom->Building(), 0) > 0;
        if (offered)
            ShowPickList(ds, QStringLiteral("Katalog_ID"), TfoPickList::pmInteger, list, anchor);
        break;
    }
    default:
        break;
    }
    // A choice with nothing in it says so rather than doing nothing.
    if (!offered) {
        QApplication::beep();
        environment::ShowFieldHint(dbgBauteil, NoChoiceHere(column, true));
    }
}

bool TfraTabellen::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the ellipsis part of a cell opens its list.
    if (watched == dbgBauteil->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = dbgBauteil->indexAt(pos);
        // Cells that are not editable show no button, so a click at their right edge is left to
        // the grid.
        if (index.isValid() && IsEllipsisColumn(index.column()) && CellEditable(index.row(), index.column())) {
            const QRect rect = dbgBauteil->visualRect(index);
            if (pos.x() > rect.right() - EllipsisWidth) {
                // The cell is made current before its list opens, because
                // dbgBauteilEditButtonClick takes both the record and the pop-up's position from
                // the current cell. Returning true ends the click here.
                dbgBauteil->setCurrentIndex(index);
                dbgBauteilEditButtonClick(index.column());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Tells when the user leaves the grid for good. An open cell editor is a child of the grid and
// counts as inside. now is null when the application loses the focus, so switching to another
// program also counts as leaving.
void TfraTabellen::FocusChanged(QWidget* old, QWidget* now)
{
    auto inside = [this](QWidget* w) { return w && (w == dbgBauteil || dbgBauteil->isAncestorOf(w)); };
    // Pick lists and the orientation pop-up belong to the grid while they are open.
    auto popup = [](QWidget* w) { return w && (qobject_cast<TfoPickList*>(w->window()) || qobject_cast<TfoAusrichtung*>(w->window())); };
    if (inside(old) && !inside(now) && !popup(now))
        dbgExit();
}

// Stores what was typed and updates the room's loads if the elements changed its transmission
// loss. The edit is posted before the room is checked, so it does not depend on the room still
// being there, and the calculation sees the new values.
void TfraTabellen::dbgExit()
{
    TdmTabellen* module = dmTabellen();
    if (module)
        module->PostPending();
    // Leaving the grid after the room's building was deleted (a variant made afresh) reads nothing.
    if (!HoldsLiveRoom())
        return;
    // The stored loss is read before it is calculated anew, so the two can be compared.
    const double old = FRoom->TransmissionsWaermeverlust;
    const double now = FRoom->CalcTransmissionLoss();
    // Differences up to 0.0001 count as rounding and save nothing: 812.3 against 812.30005 is left
    // alone, 812.3 against 812.35 sets both loads and saves the room.
    if (std::fabs(old - now) > 0.0001) {
        FRoom->NormHeizlast = FRoom->CalcHeatLoad();
        FRoom->NettoHeizlast = FRoom->NormHeizlast;
        calc::SaveOrRestore(*FRoom, false); // refused: the room keeps the load the file holds
    }
}

// The actions can be triggered from outside the page, so commands ask here whether the element
// page is in front. Without a main form or its page control the answer is yes.
bool TfraTabellen::OnElementTab() const
{
    mainwindow::TVireltoMainForm* form = mainwindow::MainForm();
    if (!form || !form->MainPageControl())
        return true; // a page shown on its own
    return form->MainPageControl()->ActivePage() == form->tabBegrFlaechen;
}

// Makes sure that a command changes rows of the room on show. If the module stands on another
// room, its rows are switched over and rowFree is returned: the current row is no longer the one
// the user chose, so a command aimed at it must stop, while one that needs no row may go on. Thus
// appending continues after a switch, and inserting has to be triggered again.
bool TfraTabellen::BindShownRoom(bool rowFree)
{
    TdmTabellen* module = dmTabellen();
    if (!module || !FRoom)
        return false;
    if (module->Bauteil().Room() == FRoom)
        return true;
    environment::Log().Add(QStringLiteral("Bauteile: Zeilen wieder auf den gezeigten Raum gestellt"));
    module->setFilterBauteil(FRoom);
    dbgBauteil->Model()->Reload();
    return rowFree;
}

// Asks for a type, adds the element at the end or at the current row, and puts the cursor in its
// first field to fill. A choice of 0 or less leaves everything as it was.
void TfraTabellen::NewElement(bool append)
{
    TdmTabellen* module = dmTabellen();
    if (!OnElementTab() || !module || !BindShownRoom(append))
        return;
    const int kind = ElementTypePrompt() ? ElementTypePrompt()(0) : ShowElementTypePicker(0);
    if (kind <= 0)
        return;
    // Taken before the element is added, as the insert position is needed later to find the new
    // row.
    const int current = dbgBauteil->GetCurrentRow();
    module->AddBauteil(static_cast<unsigned char>(kind), append);
    if (append)
        FRoom->CalcTransmissionLoss();
    dbgBauteil->Model()->Reload();
    RecheckState(FRoom);
    // The new row is current and takes the typing, also when a button made it: its first field
    // to fill, never a cell of another element.
    // An appended element is the last row, an inserted one takes the current row's place.
    const int row = append || current < 0 ? dbgBauteil->Model()->rowCount() - 1 : current;
    if (row >= 0 && row < dbgBauteil->Model()->rowCount()) {
        int column = colBreite;
        // The search goes from the width column to the right. Should no cell there take input, the
        // cursor goes to the type column, so the row is current all the same.
        while (column < colCount && !CellEditable(row, column))
            ++column;
        dbgBauteil->setFocus(Qt::OtherFocusReason);
        dbgBauteil->setCurrentIndex(dbgBauteil->Model()->index(row, column < colCount ? column : colBauteilTyp));
    }
}

// Removes the current element, after a question unless the user has switched it off. FCommandTaken
// is set both after deleting and after a refusal, so ExecuteElementCommand reports the command as
// handled in either case.
void TfraTabellen::DeleteElement()
{
    TdmTabellen* module = dmTabellen();
    if (!OnElementTab() || !module || !BindShownRoom() || module->tabBauteil.RecNo() < 0)
        return;
    const QString ini = environment::QNIniPath();
    if (environment::SharedIniReadInteger(QStringLiteral("Bauteil"), QStringLiteral("Auto_Del"), 0, ini) == 0) {
        bool dontAsk = false;
        const QString caption = windowTitle().isEmpty() ? QString::fromLatin1(environment::ApplicationName) : windowTitle();
        if (!environment::ConfirmDeletion(
                environment::TextOrFallback(2032, QStringLiteral("Wollen Sie das Bauteil wirklich löschen?")), caption,
                environment::TextOrFallback(5760, QStringLiteral("Nicht mehr fragen")), dontAsk)) {
            FCommandTaken = true; // answered: nothing more to tell
            return;
        }
        // Reached only after a yes: ticking the box and then declining does not switch the
        // question off.
        if (dontAsk)
            environment::SharedIniWriteBool(QStringLiteral("Bauteil"), QStringLiteral("Auto_Del"), true, ini);
    }
    module->DeleteBauteil(module->DetailLevel);
    FCommandTaken = true;
    dbgBauteil->Model()->Reload();
    RecheckState(FRoom);
    UpdatePasteButtons();
}

// Marks the current element as the source for pasting. A cut leaves the row in place until it is
// pasted, so the grid needs no reload here. If the module refuses, the command does not count as
// taken.
void TfraTabellen::CopyElement(bool cut)
{
    TdmTabellen* module = dmTabellen();
    if (!OnElementTab() || !module || !BindShownRoom())
        return;
    if (cut ? module->CutBauteil() : module->CopyBauteil()) {
        environment::Log().Add(QStringLiteral("Action: Bauteil Kopieren"));
        FCommandTaken = true;
    }
    UpdatePasteButtons();
}

void TfraTabellen::PasteElement(bool append)
{
    TdmTabellen* module = dmTabellen();
    // A CopySourceLfdNr of 0 means that nothing has been copied. Pasting at the end needs no
    // particular row and so survives a change of the bound room; pasting at the current row does
    // not.
    if (!module || module->CopySourceLfdNr == 0 || !BindShownRoom(append))
        return;
    QString reason;
    if (!module->CanPasteBauteil(append, reason)) {
        environment::ShowInfoBox(QStringLiteral("Virelto"), reason, environment::TTextAlignment::Center);
        FCommandTaken = true; // told
        return;
    }
    // The module removes a cut source once its copy is stored.
    const bool cut = module->CopyIsCut;
    if (module->PasteBauteil(append) && cut) {
        module->CopySourceLfdNr = 0;
        module->CopyIsCut = false;
    }
    if (!append)
        FCommandTaken = true;
    dbgBauteil->Model()->Reload();
    RecheckState(FRoom);
    UpdatePasteButtons();
}

// Has to be called after each step that may set or clear the copy source, as the actions do not
// follow it by themselves.
void TfraTabellen::UpdatePasteButtons()
{
    const bool on = dmTabellen() && dmTabellen()->CopySourceLfdNr != 0;
    acBauteilPasteAppend->setEnabled(on);
    acBauteilPasteNotAppend->setEnabled(on);
}

// Runs copy, cut, paste at the current row or delete for the numbers 1 to 4 and tells whether the
// page dealt with it. The actions run their slots before trigger() returns, so the flag is cleared
// first and read afterwards. A disabled paste action does nothing and gives false, as does another
// number.
bool TfraTabellen::ExecuteElementCommand(int command)
{
    FCommandTaken = false;
    switch (command) {
    case 1: acBauteilCopy->trigger(); break;
    case 2: acBauteilCut->trigger(); break;
    case 3: acBauteilPasteNotAppend->trigger(); break;
    case 4: acDeleteBauteil->trigger(); break;
    default: break;
    }
    return FCommandTaken;
}

} // namespace views

#include "moc_vBauteil.cpp"

/*
 * Draws and edits a table whose titles and row heads are ordinary cells in the leading fixed rows
 * and columns. The delegate asks the grid for text, cell type and edit style, paints the cells,
 * creates the editors and hands their input to SetCellValue, which writes the cell and raises
 * OnChange. Inside, grid coordinates are used; the events get data coordinates, with the fixed
 * rows and columns subtracted. Boolean cells have no editor: FCheckBoxActive marks the current
 * cell as a live check box, Toggle flips its text, and a change of cell or loss of focus clears
 * the flag.
 */
#include "StringGridEx.h"

#include "ChoiceCell.h"

#include "FieldHint.h"
#include "FormatCheckBoxQD.h"
#include "NumEdit.h"
#include "ToolsQN.h"
#include "frmMeldungI18N.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace controls {

// Integer and word cells judge the character alone, so text, caret and selection matter only to
// the two float types.
bool GridAcceptChar(TCellType type, QChar c, const QString& text, int caret, int selStart, int selLength)
{
    const QChar sep = TNumEditModel::DecimalSeparator();
    const bool digit = c >= u'0' && c <= u'9';
    switch (type) {
    case ctInteger:
        return digit || c == u'-';
    case ctWord:
        return digit;
    case ctFloat:
    case ctPositiveFloat: {
        const bool allowed = digit || c == sep || (type == ctFloat && c == u'-');
        if (!allowed)
            return false;
        // Builds the text as it would stand after the key. With a decimal comma, "12,5" with the
        // "2" selected and "7" typed becomes "1,5", then "17,5".
        QString next = text;
        int at = caret;
        if (selLength > 0) {
            next.remove(selStart, selLength);
            at = selStart;
        }
        if (next.isEmpty() || at >= next.size())
            next += c;
        else
            next.insert(at, c);
        // A lone character passes without parsing: "-" or the separator is not a number yet, but
        // one can begin with it.
        if (next.size() <= 1)
            return true;
        bool ok = false;
        // Parsing the whole result turns down what the character test lets through, such as a
        // second separator or a minus after a digit.
        QLocale().toDouble(next, &ok);
        return ok;
    }
    default:
        return true;
    }
}

// A negative font height counts by its size, a positive one less 3: both -13 and 16 give 13. In a
// cell 18 high the side stays 13, as 16 would be allowed; in a cell 12 high it shrinks to 10.
QRect CellCheckBoxRect(const QRect& cell, int fontHeight)
{
    const int a = fontHeight < 0 ? -fontHeight : fontHeight - 3;
    const int c = std::min(a, cell.height() - 2);
    const int l = cell.x(), t = cell.y(), r = RectRight(cell), b = RectBottom(cell);
    // The + 1 rounds an odd remainder up: 53 spare pixels give 27, not 26.
    const int left = (l + r - c + 1) / 2;
    const int top = (t + b - c + 1) / 2;
    return QRect(left, top, c, c);
}

// The triangle points right, from 3 pixels left of the centre to 3 right of it, which fits the 11
// pixel indicator column.
QPolygon IndicatorTriangle(const QRect& cell)
{
    const int cx = (cell.x() + RectRight(cell) + 1) / 2;
    const int cy = (cell.y() + RectBottom(cell) + 1) / 2;
    return QPolygon({QPoint(cx - 3, cy - 6), QPoint(cx - 3, cy + 6), QPoint(cx + 3, cy)});
}

// Spaces around the text are ignored, and the exception carries the trimmed text. The delegate's
// paint catches it; GetCellBool lets it through to its caller.
bool TextToBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.compare(BoolTrueText, Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(BoolFalseText, Qt::CaseInsensitive) == 0)
        return false;
    throw std::invalid_argument((t + QStringLiteral(" is not a valid bool-value")).toStdString());
}

QString FormatFloatPattern(const QString& pattern, double value)
{
    // Every character after the first dot counts as one decimal: "0.00" gives 4 - 1 - 1 = 2,
    // "#,##0.0" gives 7 - 5 - 1 = 1, and a pattern without a dot gives none.
    const int dot = pattern.indexOf(u'.');
    const int decimals = dot < 0 ? 0 : static_cast<int>(pattern.size()) - dot - 1;
    QLocale locale;
    // The dot and comma are fixed signs of the pattern; the output uses the locale's own
    // separators. QLocale groups thousands by default, so grouping has to be switched off when the
    // pattern has no comma.
    if (!pattern.contains(u','))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// --- delegate ---------------------------------------------------------------------------------------

class TStringGridDelegate : public QStyledItemDelegate {
public:
    // The grid is also the QObject parent, so it deletes the delegate and FGrid stays valid for
    // the delegate's whole life.
    explicit TStringGridDelegate(TStringGridEx* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void PaintTitle(QPainter& painter, const QRect& r, const QString& text, int row) const;
    TStringGridEx* FGrid;
    // FRefusedIn ties this state to one editor. As a QPointer it turns null when that editor is
    // deleted, so a later editor at the same address is not taken for it.
    environment::TRefusedKeys FRefused; // the keys after a refused one, in the editor it was refused in
    QPointer<QLineEdit> FRefusedIn;
};

// Row 0 takes the title font and the title's line count; other fixed cells take FixedFont and a
// single line. The vertical layout applies to row 0 only.
void TStringGridDelegate::PaintTitle(QPainter& painter, const QRect& r, const QString& text, int row) const
{
    const bool title = row == 0;
    const QFont font = title ? FGrid->TitleFont : FGrid->FixedFont;
    const int lines = title ? FGrid->TitleLinesCount() : 1;
    if (title && FGrid->TitleVertical) {
        const TMarkupFont base = MarkupFont(font);
        const int h = TCaptionMarkup::BaseHeight(base.Height);
        const QStringList parts = TCaptionMarkup(TMarkupVariant::StringGridTitle, lines).SplitLines(text);
        painter.setFont(font);
        const QFontMetrics fm(font);
        for (int i = 0; i < parts.size(); ++i) {
            const int width = fm.horizontalAdvance(parts[i]);
            const int x = r.x() + 2 + static_cast<int>((i + 0.5) / lines * (r.width() - 4)) + h / 2 - 1;
            // Vertical text runs upwards from y, so left alignment starts at the bottom and right
            // alignment ends near the top. Centred text keeps at least 3 pixels below it: in a
            // height of 100, a width of 60 starts 20 up, a width of 98 starts 3 up instead of 1.
            int y = RectBottom(r) - 3;
            if (FGrid->TitleAlignment == taRightJustify)
                y = r.y() + width + 3;
            else if (FGrid->TitleAlignment == taCenter)
                y = RectBottom(r) - std::max(3, (r.height() - width) / 2);
            // Saved and restored for each line, because translate and rotate add up and would
            // displace the next one.
            painter.save();
            painter.setClipRect(r);
            painter.translate(x, y);
            // After this turn the local x axis points up the cell and the local y axis to the
            // right, so the ascent passed to drawText moves the baseline sideways.
            painter.rotate(-90);
            painter.drawText(0, fm.ascent(), parts[i]);
            painter.restore();
        }
        return;
    }
    TPainterMarkupCanvas canvas(&painter);
    TCaptionMarkup(TMarkupVariant::StringGridTitle, lines).Draw(canvas, MarkupFont(font), r, FGrid->TitleAlignment, text);
}

void TStringGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int col = index.column(), row = index.row();
    const QRect r = option.rect;
    const QString text = FGrid->Cell(col, row);
    // Both ways out, the early one for fixed cells and the one at the end, need their own restore
    // to match this save.
    painter->save();
    if (row < FGrid->FixedRows() || col < FGrid->FixedCols()) {
        painter->fillRect(r, ToQColor(FGrid->FixedColor));
        // The cell under the mouse lights up two heads: the one of its column in the last fixed
        // row and the one of its row in the last fixed column. With two fixed rows, that is row 1
        // and not the title row 0.
        const bool hot = FGrid->AdvancedMouseMove
                         && ((row == FGrid->FixedRows() - 1 && col == FGrid->HotCol() && col >= FGrid->FixedCols())
                             || (col == FGrid->FixedCols() - 1 && row == FGrid->HotRow() && row >= FGrid->FixedRows()));
        QColor pen = ToQColor(row == 0 ? FGrid->TitleFontColor : FGrid->FontColor);
        if (hot) {
            painter->fillRect(r, ToQColor(clGray));
            pen = ToQColor(clHighlightText);
        }
        painter->setPen(pen);
        // The indicator column shows nothing but the triangle, and that only in the current data
        // row and where its own text is blank.
        if (FGrid->WithIndicatorColumn() && col == 0) {
            if (TCaptionMarkup::IsBlank(text) && row == FGrid->currentRow() && row >= FGrid->FixedRows()) {
                painter->setPen(ToQColor(clWindowText));
                painter->setBrush(ToQColor(clWindowText));
                painter->drawPolygon(IndicatorTriangle(r));
            }
        } else if (!TCaptionMarkup::IsBlank(text)) {
            PaintTitle(*painter, r, text, row);
        }
        painter->restore();
        return;
    }
    const bool current = FGrid->currentRow() == row && FGrid->currentColumn() == col;
    // The current cell keeps its normal colours within a selection, and while a check box is
    // active no cell is highlighted.
    const bool highlighted = (option.state & QStyle::State_Selected)
                             && (FGrid->hasFocus() || FGrid->AlwaysShowSelection) && !current
                             && !FGrid->CheckBoxActive();
    const QColor brush = highlighted ? ToQColor(clHighlight) : ToQColor(FGrid->Color);
    const QColor fontColour = highlighted ? ToQColor(clHighlightText) : ToQColor(FGrid->FontColor);
    painter->fillRect(r, brush);
    painter->setPen(fontColour);
    painter->setFont(FGrid->font());
    painter->setClipRect(r);
    const int dataCol = col - FGrid->FixedCols(), dataRow = row - FGrid->FixedRows();
    const TCellType type = FGrid->CellType(col, row);
    const QFontMetrics fm(FGrid->font());
    switch (type) {
    case ctInteger:
    case ctWord:
    case ctFloat:
    case ctPositiveFloat: {
        QString shown = text;
        QString format;
        if (!text.isEmpty() && FGrid->OnGetDisplayFormat) {
            FGrid->OnGetDisplayFormat(dataCol, dataRow, format);
            // A handler that leaves the format empty gets the stored text drawn unchanged.
            if (!format.isEmpty())
                shown = FormatFloatPattern(format, QLocale().toDouble(text));
        }
        // Numbers are set to the right with a 2 pixel margin. One wider than the cell starts at
        // the left margin instead, so its leading digits stay visible and its end is clipped.
        const int x = std::max(r.x() + 2, RectRight(r) - 2 - fm.horizontalAdvance(shown));
        painter->drawText(x, r.y() + 2 + fm.ascent(), shown);
        break;
    }
    case ctBoolean: {
        bool value = false;
        // The exception has to end here, as Qt's event handling does not support exceptions
        // passing through a paint.
        try {
            value = TextToBool(text);
        } catch (const std::invalid_argument&) {
            value = false; // an invalid text is drawn unchecked
        }
        const QRect box = CellCheckBoxRect(r, FontHeight(FGrid->font()));
        painter->setBrush(brush);
        // A one pixel pen draws the right and bottom edges one pixel past the rectangle, so it is
        // made smaller to keep the outline within the box.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        if (value) {
            painter->setBrush(fontColour);
            painter->drawPolygon(TickPolygon(box));
        }
        break;
    }
    case ctValueText:
        painter->drawText(r.x() + 2, r.y() + 2 + fm.ascent(), ValuePart(text));
        break;
    default:
        painter->drawText(r.x() + 2, r.y() + 2 + fm.ascent(), text);
        break;
    }
    painter->restore();
}

QWidget* TStringGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int col = index.column(), row = index.row();
    const TEditStyle style = FGrid->EditStyle(col, row);
    if (style == esPickList) {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("PickList"));
        QStringList entries;
        if (FGrid->OnGetPickList)
            FGrid->OnGetPickList(col - FGrid->FixedCols(), row - FGrid->FixedRows(), entries);
        const bool valueText = FGrid->CellType(col, row) == ctValueText;
        // A value-text entry such as "7=North" appears as "North" and keeps "7" as item data, from
        // which setModelData joins "7=North" again. For other types the data is not read back.
        for (const QString& e : entries)
            box->addItem(valueText ? ValuePart(e) : e, valueText ? KeyPart(e) : e);
        box->setMaxVisibleItems(8);
        // Pairs with UserChose in setModelData, which stores nothing from a box without a choice
        // by the user.
        TrackUserChoice(box);
        return box;
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("InplaceEdit"));
    // createEditor is const, but an event filter must be a non-const QObject, hence the cast.
    edit->installEventFilter(const_cast<TStringGridDelegate*>(this));
    // eventFilter receives only the editor and no index, so the editor carries its cell with it.
    edit->setProperty("gridCol", col);
    edit->setProperty("gridRow", row);
    if (style == esEllipsis) {
        // Ellipsis cells are not typed into: setModelData skips a read-only editor, so a new value
        // has to come from the OnEditButtonClick handler.
        edit->setReadOnly(true);
        auto* button = new QToolButton(edit);
        button->setObjectName(QStringLiteral("EllipsisButton"));
        button->setText(QStringLiteral("..."));
        button->setCursor(Qt::ArrowCursor);
        auto* layout = new QHBoxLayout(edit);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        layout->addWidget(button);
        // The cell is captured when the editor is created, while the fixed counts are read at the
        // click. With FGrid as context, the connection ends with the grid.
        QObject::connect(button, &QToolButton::clicked, FGrid, [this, col, row] {
            if (FGrid->OnEditButtonClick)
                FGrid->OnEditButtonClick(col - FGrid->FixedCols(), row - FGrid->FixedRows());
        });
    }
    return edit;
}

void TStringGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = FGrid->EditText(index.column(), index.row());
    // Index -1 leaves the box without a selection. Empty text sets it directly, and findText
    // returns it for a text that is not in the list.
    if (auto* box = qobject_cast<QComboBox*>(editor))
        ShowInList(box, [&] { box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text)); });
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(text);
}

// The model argument is left unused: writing through SetCellValue keeps its rules and raises
// OnChange.
void TStringGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    const int col = index.column(), row = index.row();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // An untouched list leaves the cell as it is, even if its text is not among the entries.
        if (box->currentIndex() < 0 || !UserChose(box))
            return;
        // Passes forced as true, since SetCellValue otherwise turns down value-text cells.
        if (FGrid->CellType(col, row) == ctValueText)
            FGrid->SetCellValue(col, row, true, box->currentData().toString() + u'=' + box->currentText());
        else
            FGrid->SetCellValue(col, row, false, box->currentText());
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (!edit->isReadOnly())
            FGrid->SetCellValue(col, row, false, edit->text());
    }
}

bool TStringGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int col = edit->property("gridCol").toInt(), row = edit->property("gridRow").toInt();
        // Ctrl+Enter does the same as the ellipsis button. It is handled ahead of the base class,
        // which would take Enter as the end of editing.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)
            && FGrid->EditStyle(col, row) == esEllipsis) {
            if (FGrid->OnEditButtonClick)
                FGrid->OnEditButtonClick(col - FGrid->FixedCols(), row - FGrid->FixedRows());
            return true;
        }
        // Escape puts the cell's stored text back and leaves the editor open; the base class,
        // which would close it, does not see the key.
        if (key->key() == Qt::Key_Escape) {
            edit->setText(FGrid->EditText(col, row));
            return true;
        }
        // Called before the test for printable text, so that FRefused also learns of keys that
        // type nothing.
        FRefused.KeyPressed(key);
        const QString typed = key->text();
        // Backspace, Tab and the like carry no printable text and go on to the base class
        // unchecked.
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            // Read before the new key is judged: while FRefused holds this editor, even a key the
            // cell would accept is swallowed.
            const bool held = FRefusedIn == edit && FRefused.Holds(edit);
            const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            const int selLength = edit->hasSelectedText() ? static_cast<int>(edit->selectedText().size()) : 0;
            const TCellType type = FGrid->CellType(col, row);
            // Only the four number types can refuse a character, so the last branch of the message
            // choice stands for ctWord.
            if (!GridAcceptChar(type, typed.at(0), edit->text(), edit->cursorPosition(), selStart, selLength)) {
                // A refused key is told below the cell, with what the cell takes.
                const QString takes =
                    type == ctFloat ? environment::TextOrFallback(9941, "\"%s\" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus "
                                                                        "Ziffern mit höchstens einem Komma und einem Minus am Anfang auf.")
                    : type == ctPositiveFloat
                        ? environment::TextOrFallback(9942, "\"%s\" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus Ziffern "
                                                            "mit höchstens einem Komma auf.")
                    : type == ctInteger ? environment::TextOrFallback(9943, "\"%s\" wurde nicht übernommen: dieses Feld nimmt eine "
                                                                            "ganze Zahl aus Ziffern mit einem Minus am Anfang auf.")
                                        : environment::TextOrFallback(9880, "\"%s\" wurde nicht übernommen: dieses Feld nimmt nur Ziffern auf.");
                QApplication::beep();
                environment::ShowFieldHint(edit, environment::FormatText(takes, typed, {}, {}));
                FRefused.Refused(edit);
                FRefusedIn = edit;
                return true;
            }
            if (held) {
                QApplication::beep(); // goes with the refused key before it, whose hint stands
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// --- grid -------------------------------------------------------------------------------------------

TStringGridEx::TStringGridEx(QWidget* parent) : QTableWidget(parent)
{
    setFont(DefaultControlFont());
    TitleFont = FixedFont = DefaultControlFont();
    // The titles are cells of the table itself, so Qt's own headers are hidden; they still keep
    // the row heights and column widths.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setDefaultSectionSize(64);
    setItemDelegate(new TStringGridDelegate(this));
    // Without tracking, mouseMoveEvent would come only while a button is held, and the highlighted
    // heads would not follow the mouse.
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setColumnCount(5);
    setRowCount(5);
    // Taken after the default size is set to 18 and before UpdateFixedFlags gives this height to
    // row 0; until here it is 0.
    FTitleHeight = verticalHeader()->defaultSectionSize();
    UpdateFixedFlags();
}

void TStringGridEx::SetFixedRows(int n)
{
    FFixedRows = std::max(0, n);
    UpdateFixedFlags();
}

void TStringGridEx::SetFixedCols(int n)
{
    FFixedCols = std::max(0, n);
    UpdateFixedFlags();
}

// Puts the special sizes back: the title height for row 0 only, however many fixed rows there are,
// and 11 pixels for the indicator column.
void TStringGridEx::UpdateFixedFlags()
{
    if (FFixedRows > 0 && rowCount() > 0)
        setRowHeight(0, FTitleHeight);
    if (FWithIndicator && columnCount() > 0)
        setColumnWidth(0, 11);
    viewport()->update();
}

QString TStringGridEx::Cell(int col, int row) const
{
    // A cell that was not written yet may have no item and reads as empty; SetCell creates the
    // item, which the table then owns.
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void TStringGridEx::SetCell(int col, int row, const QString& text)
{
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    it->setText(text);
}

void TStringGridEx::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    // Has to follow the new default size, so that row 0 ends up at FTitleHeight again.
    UpdateFixedFlags();
}

void TStringGridEx::SetTitleHeight(int height)
{
    FTitleHeight = height;
    if (FFixedRows > 0 && rowCount() > 0)
        setRowHeight(0, height);
}

void TStringGridEx::SetTitleLinesCount(int n)
{
    // At least 1, because PaintTitle divides by this count.
    FTitleLinesCount = std::clamp(n, 1, 3);
    viewport()->update();
}

void TStringGridEx::SetWithIndicatorColumn(bool on)
{
    FWithIndicator = on;
    if (on) {
        // The indicator needs column 0 to be a fixed one. Switching it off leaves the number of
        // fixed columns as it is.
        FFixedCols = std::max(FFixedCols, 1);
        setColumnWidth(0, 11);
    }
    viewport()->update();
}

QString TStringGridEx::GetCellText(int dataCol, int dataRow) const
{
    // With one fixed row and one fixed column, data cell 0, 0 is grid cell 1, 1.
    return Cell(dataCol + FFixedCols, dataRow + FFixedRows);
}

bool TStringGridEx::GetCellBool(int dataCol, int dataRow) const
{
    return TextToBool(GetCellText(dataCol, dataRow));
}

void TStringGridEx::SetCellBool(int dataCol, int dataRow, bool value)
{
    // Writes the text without raising OnChange; Toggle raises it itself for changes by the user.
    SetCell(dataCol + FFixedCols, dataRow + FFixedRows, value ? BoolTrueText : BoolFalseText);
}

// The handler is asked anew at each call and nothing is stored, so a type may depend on the
// current data. It runs during painting and for typed keys, so it should be quick. Without a
// handler, or if it leaves the argument alone, the cell is a plain string.
TCellType TStringGridEx::CellType(int col, int row) const
{
    TCellType type = ctString;
    if (OnGetCellType)
        OnGetCellType(col - FFixedCols, row - FFixedRows, type);
    return type;
}

TEditStyle TStringGridEx::EditStyle(int col, int row) const
{
    TEditStyle style = esSimple;
    if (OnGetEditStyle)
        OnGetEditStyle(col - FFixedCols, row - FFixedRows, style);
    return style;
}

bool TStringGridEx::CanEdit(int col, int row) const
{
    // Cells are editable unless the handler says otherwise.
    bool can = true;
    if (OnCanEdit)
        OnCanEdit(col - FFixedCols, row - FFixedRows, can);
    return can;
}

QString TStringGridEx::EditText(int col, int row) const
{
    const QString text = Cell(col, row);
    return CellType(col, row) == ctValueText ? ValuePart(text) : text;
}

void TStringGridEx::SetCellValue(int col, int row, bool forced, const QString& value)
{
    if (FCheckBoxActive)
        return;
    if (CellType(col, row) == ctValueText && !forced)
        return; // typing never changes a value-text cell
    // Taken before the write to compare afterwards: storing the same text again raises no event.
    const QString previous = Cell(col, row);
    SetCell(col, row, value);
    const int dataCol = col - FFixedCols, dataRow = row - FFixedRows;
    // The cell already holds the new text here, so a handler can read it with GetCellText. Fixed
    // cells have a negative data coordinate and raise nothing.
    if (value != previous && dataCol >= 0 && dataRow >= 0 && OnChange)
        OnChange(dataCol, dataRow);
}

bool TStringGridEx::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || index.row() < FFixedRows || index.column() < FFixedCols || !Editing)
        return false;
    // Qt also calls edit with these two values when the user has not asked for an editor. They go
    // past the check-box branch below, so merely reaching a boolean cell does not activate it.
    if (trigger == QAbstractItemView::NoEditTriggers || trigger == QAbstractItemView::CurrentChanged)
        return QTableWidget::edit(index, trigger, event);
    if (!CanEdit(index.column(), index.row())) {
        FCheckBoxActive = false;
        return false;
    }
    if (CellType(index.column(), index.row()) == ctBoolean) {
        FCheckBoxActive = true; // no editor: the cell works as a check box
        viewport()->update();
        // Returning false tells the view that no editor was opened, though the check box is now
        // active.
        return false;
    }
    return QTableWidget::edit(index, trigger, event);
}

void TStringGridEx::Toggle(int col, int row)
{
    const int dataCol = col - FFixedCols, dataRow = row - FFixedRows;
    // A blank cell reads as false, so its first toggle writes BoolTrueText. Any other text that is
    // no bool value raises here, before the cell is changed.
    const bool value = GetCellBool(dataCol, dataRow);
    SetCellBool(dataCol, dataRow, !value);
    if (OnChange)
        OnChange(dataCol, dataRow);
}

void TStringGridEx::keyPressEvent(QKeyEvent* event)
{
    const int col = currentColumn(), row = currentRow();
    // Space is used up in a boolean data cell even where editing is not allowed, so the base class
    // does not act on it.
    if (event->key() == Qt::Key_Space && col >= FFixedCols && row >= FFixedRows && CellType(col, row) == ctBoolean) {
        if (FCheckBoxActive) {
            Toggle(col, row);
        } else if (Editing && CanEdit(col, row)) {
            FCheckBoxActive = true; // the first Space activates, the next ones toggle
            viewport()->update();
        }
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TStringGridEx::mousePressEvent(QMouseEvent* event)
{
    // Kept for mouseReleaseEvent, which tests where the press was, not the release.
    FMouseDown = event->position().toPoint();
    const QModelIndex index = indexAt(FMouseDown);
    // A click on the indicator picks the row and keeps the column: with column 4 current it stays
    // 4, with none (-1) and one fixed column it becomes 1. The base class is left out so that the
    // fixed cell does not become current.
    if (FWithIndicator && index.isValid() && index.column() == 0 && index.row() > 0) {
        setCurrentCell(index.row(), std::max(FFixedCols, currentColumn()));
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void TStringGridEx::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.row() < FFixedRows || index.column() < FFixedCols)
        return;
    if (CellType(index.column(), index.row()) != ctBoolean)
        return;
    // Pressing on another cell changes the current one, which clears the flag. Setting it here
    // lets a single click on the box both activate and toggle.
    if (!FCheckBoxActive && Editing && CanEdit(index.column(), index.row()))
        FCheckBoxActive = true;
    const QRect box = CellCheckBoxRect(visualRect(currentIndex()), FontHeight(font()));
    // A press beside the box only activates the cell; the text changes only if the press hit the
    // box.
    if (FCheckBoxActive && box.contains(FMouseDown) && CanEdit(index.column(), index.row()))
        Toggle(currentColumn(), currentRow());
}

void TStringGridEx::mouseMoveEvent(QMouseEvent* event)
{
    QTableWidget::mouseMoveEvent(event);
    if (!AdvancedMouseMove)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool data = index.isValid() && index.row() >= FFixedRows && index.column() >= FFixedCols;
    // Fixed cells and empty space both count as -1, which matches no column or row, so no head is
    // highlighted.
    const int col = data ? index.column() : -1, row = data ? index.row() : -1;
    // Repaints only when the mouse enters a different cell, not at every pixel of movement.
    if (col != FHotCol || row != FHotRow) {
        FHotCol = col;
        FHotRow = row;
        viewport()->update();
    }
}

void TStringGridEx::leaveEvent(QEvent* event)
{
    QTableWidget::leaveEvent(event);
    // No further move event comes once the mouse is outside, so the highlight is cleared here.
    FHotCol = FHotRow = -1;
    viewport()->update();
}

void TStringGridEx::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    // After the focus returns, the check box has to be activated again before Space toggles it.
    FCheckBoxActive = false;
}

void TStringGridEx::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    // The flag has no cell of its own and means the current one; left set, the first Space in the
    // next boolean cell would toggle at once.
    FCheckBoxActive = false;
    // The triangle lies in column 0, away from the two cells that change, so the whole viewport is
    // repainted to move it.
    if (FWithIndicator)
        viewport()->update();
}

} // namespace controls

#include "moc_StringGridEx.cpp"

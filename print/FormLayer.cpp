/*
 * Turns the rows of a form file into a list of drawing commands, paints them on a canvas and lets
 * a grid panel edit them. Load fills Lines, RunFormScript carries them out from first to last, and
 * PaintPasses repeats that run further down for each sub-page. Offset, font, pen and brush are
 * running state: what one line sets holds for the lines after it, so their order matters. The
 * panel works on the same TFormLayer by reference. Each edit goes into Lines first, then through
 * Save into the file and on to a repaint of the preview, and changes to whole rows also refill the
 * grid.
 */
#include "FormLayer.h"

#include "FileWriting.h"
#include "FktDruck.h"
#include "ForAll.h"
#include "FramedText.h"
#include "I18NDV.h"
#include "Numbers.h"
#include "StdDruck.h"
#include "logger.h"

#include <QBoxLayout>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>

namespace print {

namespace {

// This limit and TextLength apply both when a row is read from the file and when a grid cell is
// edited, so either way a line stays within them.
constexpr int BefehlLength = 15;
constexpr int TextLength = 100;
/// A coordinate or value cell: room for any whole number with blanks around it.
constexpr int NumberLength = 20;
/// A form of more than this is no form: it is not read.
constexpr qint64 MaxFormFileSize = 4 * 1024 * 1024;
/// Fonts and pens of a form beyond these would only make the page unreadable and slow.
constexpr double MaxFontHeight = 10000;
constexpr int MaxPenWidth = 1000;

/// Takes the part up to the next "|" from Rest; without "|" the whole rest.
QString TakePart(QString& rest)
{
    // The bar is consumed along with the part, so repeated calls walk through the columns. Once
    // the rest is used up, further calls give empty strings, which is how a short row ends up with
    // empty cells.
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        const QString part = rest;
        rest.clear();
        return part;
    }
    const QString part = rest.left(bar);
    rest = rest.mid(bar + 1);
    return part;
}

/// -10000 for a value that is no number: such a line has no rectangle.
int RectValue(const QString& text)
{
    // toInt alone gives 0 for an empty or malformed cell, which is a valid coordinate; ok tells
    // the two apart.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : -10000;
}

} // namespace

// Nothing is escaped. A "|" inside Text survives a save and reload only because Text stands last
// and FormLineFromText gives it the whole remainder.
QString FormLineToText(const TFormLine& line)
{
    const QChar bar(QLatin1Char('|'));
    return line.Befehl + bar + line.X + bar + line.Y + bar + line.X2 + bar + line.Y2 + bar + line.Text;
}

// The calls must follow the column order of FormLineToText, as each one shortens the rest.
// "TextOut|10|20|||A|B" gives X "10", Y "20", empty X2 and Y2, and the text "A|B".
TFormLine FormLineFromText(const QString& text)
{
    QString rest = text;
    TFormLine line;
    line.Befehl = TakePart(rest).left(BefehlLength);
    line.X = TakePart(rest).left(NumberLength);
    line.Y = TakePart(rest).left(NumberLength);
    line.X2 = TakePart(rest).left(NumberLength);
    line.Y2 = TakePart(rest).left(NumberLength);
    line.Text = rest.left(TextLength);
    return line;
}

// --- the form file ------------------------------------------------------------------------------

bool TFormLayer::Load(const QString& fileName)
{
    // The old form is dropped before the file is read, so after a failure no lines of it can be
    // painted or saved under the wrong name.
    Lines.clear();
    FileName.clear();
    Offset = QPoint();
    if (fileName.isEmpty())
        return true;
    // Only a regular file of a form's size: a pipe or a link to a device would hang the preview.
    QByteArray bytes;
    QString reason;
    if (!environment::ReadRegularFile(fileName, MaxFormFileSize, bytes, &reason)) {
        environment::Log().Write(1, environment::lkError, reason);
        return false;
    }
    const QString content = QString::fromUtf8(bytes);
    // Splitting at the line feed and chopping a carriage return accepts both kinds of line ending.
    // The views point into content, which therefore has to outlive the loop. Blank rows are
    // dropped, but "|||||", the saved form of an empty line, is not blank and comes back.
    for (QStringView text : QStringView(content).split(u'\n')) {
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (!text.trimmed().isEmpty())
            Lines << FormLineFromText(text.toString());
    }
    // Set last, because Loaded() goes by the name: it becomes true only after a successful read,
    // even if the file held no lines.
    FileName = fileName;
    return true;
}

bool TFormLayer::Save(QString* errorText) const
{
    // Without a form there is no file to write to; errorText stays untouched in this case.
    if (!Loaded())
        return false;
    // Written whole or not at all: a failed save leaves the previous form in place.
    QByteArray data;
    for (const TFormLine& line : Lines)
        data += FormLineToText(line).toUtf8() + '\n';
    return environment::WriteWholeFile(FileName, data, errorText);
}

// --- the script ---------------------------------------------------------------------------------

void DrawRotatedScriptText(TPrintCanvas& canvas, int x1, int y1, int x2, int y2, const QString& text, int height,
                           int angle)
{
    if (text.isEmpty())
        return;
    // The text is moved sideways by half its height so that its middle falls on the centre line,
    // in opposite directions for the two angles. With x1 100, x2 200 and height 40 the middle is
    // 150, and the text starts at x 170 for 900 and at 130 for 2700.
    const int halfHeight = int(environment::Round(height / 2.0));
    const int middle = x1 + int(environment::Round((x2 - x1) / 2.0));
    const int x = angle == 900 ? middle + halfHeight : middle - halfHeight;
    // Text at 900 starts from the y1 edge and text at 2700 from the y2 edge, each 5 units away
    // from it.
    const int y = angle == 900 ? y1 - 5 : y2 + 5;
    // Only height and style are replaced for this text; name and colour of the script's font still
    // apply. The font is put back so that later lines do not inherit the plain style.
    const TCanvasFont previous = canvas.Font;
    canvas.Font.Height = height;
    canvas.Font.Style = 0;
    canvas.TextOutRotated(x, y, angle / 10, text);
    canvas.Font = previous;
}

int TFormLayer::RunFormScript(TPrintCanvas& canvas)
{
    // The address shift starts afresh with each run, but Offset is deliberately left alone here:
    // PaintPasses relies on it to move the next pass down.
    AddressShift = QPoint();
    int unknown = 0;
    for (const TFormLine& line : Lines)
        RunLine(canvas, line, unknown);
    return unknown;
}

// Carries out one line by comparing its command, case included, with the known names. A form
// counts y downward and the canvas upward, so Y and Y2 are negated before the offset is added.
// After an offset of (10, -50), a line with X 5 and Y 100 is drawn at (15, -150).
void TFormLayer::RunLine(TPrintCanvas& canvas, const TFormLine& line, int& unknown)
{
    const QString& c = line.Befehl;
    const int X = line.IntX();
    const int Y = line.IntY();
    // A colour may be as large as 0xFFFFFF, or 16777215, far above the coordinate limit that IntX
    // applies.
    const int colour = line.X.trimmed().toInt(); // a colour is a value, not a coordinate: not cut
    const int x1 = X + Offset.x();
    const int y1 = -Y + Offset.y();
    const int x2 = line.IntX2() + Offset.x();
    const int y2 = -line.IntY2() + Offset.y();
    const QString& text = line.Text;
    auto is = [&c](const char* name) { return c == QLatin1String(name); };

    if (is("SetOffset")) {
        // Y is negated here because SetOffset stores its argument as it is, while AddOffset
        // subtracts its dy itself. SetOffset with 10 and 50 followed by AddOffset with 5 and 20
        // gives (10, -50) and then (15, -70).
        SetOffset(X, -Y);
    } else if (is("AddOffset")) {
        AddOffset(X, Y);
    } else if (is("AddOffsetDef")) {
        // Subtracting the current offset cancels the one already contained in x1 and y1 when the
        // address frame is drawn. At offset (10, -50), the values 5 and 20 give a shift of (-5,
        // 30); a frame corner at 100 and 200 becomes (110, -250) and with the shift (105, -220),
        // which is the corner moved by 5 and 20 alone. The sums are made in 64 bits and bounded
        // before they are stored.
        AddressShift = QPoint(Bounded(qint64(AddressShift.x()) + X - Offset.x()), Bounded(qint64(AddressShift.y()) - Y - Offset.y()));
    } else if (is("TextOut")) {
        canvas.TextOut(x1, y1, text);
    } else if (is("TextOutFrm")) {
        DrawFramedText(canvas, x1, y1, x2, y2, text);
    } else if (is("TextLCFrm")) {
        DrawFramedText(canvas, x1, y1, x2, y2, QStringLiteral("°°LC") + text);
    } else if (is("TextCCFrm")) {
        DrawFramedText(canvas, x1, y1, x2, y2, QStringLiteral("°°CC") + text);
    } else if (is("TextRCFrm")) {
        DrawFramedText(canvas, x1, y1, x2, y2, QStringLiteral("°°RC") + text);
    } else if (c.left(8) == QLatin1String("DrawText")) {
        // Up to two characters after "DrawText" are handed on as a separate argument, so one
        // branch serves all these commands; the bare name passes an empty string.
        DrawTextInRect(canvas, x1, y1, x2, y2, text, c.mid(8, 2));
    } else if (is("TextOutV90")) {
        DrawRotatedScriptText(canvas, x1, y1, x2, y2, text, canvas.Font.Height, 900);
    } else if (is("TextOutV270")) {
        DrawRotatedScriptText(canvas, x1, y1, x2, y2, text, canvas.Font.Height, 2700);
    } else if (is("BarCode")) {
        DrawCode39Barcode(canvas, x1, y1, text, y2);
    } else if (is("MoveTo")) {
        canvas.MoveTo(x1, y1);
    } else if (is("LineTo")) {
        canvas.LineTo(x1, y1);
    } else if (is("Line")) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    } else if (is("Rectangle")) {
        canvas.Rectangle(TBox{x1, y1, x2, y2});
    } else if (is("RoundRect")) {
        canvas.RoundRect(TBox{x1, y1, x2, y2}, 50, 50);
    } else if (is("Ellipse")) {
        canvas.Ellipse(TBox{x1, y1, x2, y2});
    } else if (is("Bitmap")) {
        const QString upper = text.toUpper();
        // Logos are recognised by how the text begins, in upper or lower case.
        const bool logo = upper.left(4) == QLatin1String("LOGO") || upper.left(9) == QLatin1String("DODEROVUD");
        // The default is "J", so logos are left out unless Druck.ini holds another value for this
        // key. Other pictures are not affected, and a suppressed logo is not even loaded.
        const bool noLogo = DruckIniReadString(QStringLiteral("Sondereinstellungen"), QStringLiteral("xsNoLogo"),
                                               QStringLiteral("J"))
                            == QLatin1String("J");
        QImage image;
        if (!(logo && noLogo) && LoadPictureFile(image, text))
            DrawBitmapStretched(canvas, TBox{x1, y1, x2, y2}, image);
    } else if (is("MetaFile")) {
        QImage image;
        if (LoadMetafile(image, text))
            DrawBitmapStretched(canvas, TBox{x1, y1, x2, y2}, image);
    } else if (is("FontColor")) {
        canvas.Font.Color = TColor(colour);
    } else if (is("FontName")) {
        canvas.Font.Name = text;
    } else if (is("FontSize")) {
        // The product is made in double and clamped before the conversion to int, so a huge size
        // cannot overflow. Size 40 at a factor of 150 percent gives a height of 60; a negative
        // size keeps its sign.
        canvas.Font.Height = int(environment::Round(std::clamp(X * double(FontFactor) / 100.0, -MaxFontHeight, MaxFontHeight)));
    } else if (is("FontStyle")) {
        // Styles add up: "Bold" followed by "Italic" gives both. Any other text, an empty one
        // included, returns to the plain style.
        if (text == QLatin1String("Bold"))
            canvas.Font.Style |= fsBold;
        else if (text == QLatin1String("Italic"))
            canvas.Font.Style |= fsItalic;
        else if (text == QLatin1String("Underline"))
            canvas.Font.Style |= fsUnderline;
        else
            canvas.Font.Style = 0;
    } else if (is("PenColor")) {
        canvas.Pen.Color = TColor(colour);
    } else if (is("PenWidth")) {
        canvas.Pen.Width = std::clamp(X, 0, MaxPenWidth);
    } else if (is("BrushColor")) {
        canvas.Brush.Color = TColor(colour);
    } else if (is("BrushStyle")) {
        // Unlike FontStyle, an unrecognised keyword here leaves the current style as it is.
        if (text == QLatin1String("Solid"))
            canvas.Brush.Style = TBrushStyle::Solid;
        else if (text == QLatin1String("Clear"))
            canvas.Brush.Style = TBrushStyle::Clear;
    } else if (is("AdressBox")) {
        if (canvas.Kind() == TCanvasKind::Screen && AddressFrame) {
            // The script's pen is saved and put back, so the frame's colour and width do not reach
            // the lines that follow.
            const TCanvasPen pen = canvas.Pen;
            canvas.Pen.Color = 0x0000FF;
            canvas.Pen.Width = 3;
            canvas.Rectangle(TBox{x1 + AddressShift.x() - 5, y1 + AddressShift.y() + 2, x2 + AddressShift.x() + 5,
                                  y2 + AddressShift.y() - 5});
            canvas.Pen = pen;
        }
    } else if (is("FloodFill") || is("EditDef") || is("LabelDef") || is("MemoDef")) {
        // Nothing to draw.
    } else {
        // A line without a command, such as one just appended in the editor, is counted here too.
        ++unknown;
    }
}

int TFormLayer::PaintPasses(TPrintCanvas& canvas, int subPages, int distance)
{
    int unknown = 0;
    // At least one pass is painted, even for a sub-page count of 0 or less. With a distance of
    // 1000 and no offset commands in the form, three passes start at y offsets 0, -1000 and -2000.
    for (int pass = 1; pass <= std::max(1, subPages); ++pass) {
        const int n = RunFormScript(canvas);
        // Each pass runs the same lines, so adding up the counts would report one unknown command
        // several times.
        if (pass == 1)
            unknown = n;
        AddOffset(0, distance);
    }
    // The step after the last pass and the form's own offset commands have moved the offset;
    // without this the next page would start shifted.
    Offset = QPoint();
    return unknown;
}

// Follows the offset commands in its own ox and oy, so the layer's Offset stays untouched, and
// starts from zero as a first pass does. After SetOffset with 10 and 50, a line from 0, 0 to 100,
// 40 gets the rectangle (10, -50) to (110, -90).
void TFormLayer::PaintFormRects(TPrintCanvas& canvas) const
{
    canvas.Pen.Color = 0x8000FF;
    const TBrushStyle brush = canvas.Brush.Style;
    // A clear brush leaves the page content visible inside the rectangles.
    canvas.Brush.Style = TBrushStyle::Clear;
    int ox = 0;
    int oy = 0;
    for (const TFormLine& line : Lines) {
        const int x2 = RectValue(line.X2);
        const int y2 = RectValue(line.Y2);
        const int x = RectValue(line.X);
        const int y = RectValue(line.Y);
        if (line.Befehl == QLatin1String("SetOffset")) {
            ox = x;
            oy = -y;
        } else if (line.Befehl == QLatin1String("AddOffset")) {
            ox += x;
            oy -= y;
        }
        // One empty or non-numeric cell is enough to skip a line, so commands that use only X and
        // Y normally get no rectangle.
        if (x != -10000 && y != -10000 && x2 != -10000 && y2 != -10000)
            canvas.Rectangle(TBox{x + ox, -y + oy, x2 + ox, -y2 + oy});
    }
    canvas.Brush.Style = brush;
}

// --- the form editor ----------------------------------------------------------------------------

TFormEditPanel::TFormEditPanel(TFormStdDruck& preview, TFormLayer& layer)
    : QWidget(&preview)
    , FPreview(preview)
    , FLayer(layer)
{
    setObjectName(QStringLiteral("PanelFormEdit"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    // Each button is a child of the panel and is deleted with it. The order of the calls is the
    // order on screen.
    auto button = [&](const char* name, const QString& caption, bool checkable = false) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setCheckable(checkable);
        buttons->addWidget(b);
        return b;
    };
    SBtnZlAppend = button("SBtnZlAppend", QStringLiteral("Anhängen"));
    SBtnZlInsert = button("SBtnZlInsert", QStringLiteral("Einfügen"));
    SBtnZlDelete = button("SBtnZlDelete", QStringLiteral("Löschen"));
    buttons->addSpacing(8);
    SBtnZlAblShow = button("SBtnZlAblShow", QStringLiteral("Ablage"), true);
    SBtnZlAblClear = button("SBtnZlAblClear", QStringLiteral("o ==>"));
    SBtnZlAblCopy = button("SBtnZlAblCopy", QStringLiteral("+ ==>"));
    SBtnZlAblCut = button("SBtnZlAblCut", QStringLiteral("- ==>"));
    SBtnZlAblPaste = button("SBtnZlAblPaste", QStringLiteral("<=="));
    SBtnZlAblPaste->setToolTip(QStringLiteral("vor der aktuellen Zeile einfügen"));
    SBtnZlAblAppend = button("SBtnZlAblAppend", QStringLiteral("<=="));
    SBtnZlAblAppend->setToolTip(QStringLiteral("am Ende anhängen"));
    buttons->addStretch(1);
    SBtnShowRects = button("SBtnShowRects", QStringLiteral("Rechtecke"), true);
    SBtnSizeFormEdit = button("SBtnSizeFormEdit", QStringLiteral("Vollbild"), true);
    SBtnFormEditClose = button("SBtnFormEditClose", QStringLiteral("Schließen"));
    outer->addLayout(buttons);

    auto* body = new QHBoxLayout;
    DBGridFormular = new QTableWidget(0, 6, this);
    DBGridFormular->setObjectName(QStringLiteral("DBGridFormular"));
    DBGridFormular->setHorizontalHeaderLabels({QStringLiteral("Befehl"), QStringLiteral("X"), QStringLiteral("Y"),
                                               QStringLiteral("X2"), QStringLiteral("Y2"), QStringLiteral("Text")});
    DBGridFormular->setColumnWidth(0, 110);
    for (int column = 1; column <= 4; ++column)
        DBGridFormular->setColumnWidth(column, 60);
    DBGridFormular->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridFormular->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridFormular->verticalHeader()->setDefaultSectionSize(22);
    // The text column takes the rest of the grid's width.
    DBGridFormular->horizontalHeader()->setStretchLastSection(true);
    body->addWidget(DBGridFormular, 1);
    PanelZeilenAblage = new QWidget(this);
    PanelZeilenAblage->setObjectName(QStringLiteral("PanelZeilenAblage"));
    auto* store = new QVBoxLayout(PanelZeilenAblage);
    store->setContentsMargins(0, 0, 0, 0);
    MemoZeilenAblage = new QPlainTextEdit(PanelZeilenAblage);
    MemoZeilenAblage->setObjectName(QStringLiteral("MemoZeilenAblage"));
    MemoZeilenAblage->setLineWrapMode(QPlainTextEdit::NoWrap);
    store->addWidget(MemoZeilenAblage);
    PanelZeilenAblage->setMinimumWidth(220);
    PanelZeilenAblage->hide();
    body->addWidget(PanelZeilenAblage);
    outer->addLayout(body, 1);

    for (QToolButton* b : {SBtnZlAppend, SBtnZlInsert, SBtnZlDelete, SBtnZlAblShow, SBtnZlAblClear, SBtnZlAblCopy,
                           SBtnZlAblCut, SBtnZlAblPaste, SBtnZlAblAppend})
        connect(b, &QToolButton::clicked, this, [this, b] { SBtnZeileClick(b); });
    // clicked comes after a checkable button has changed its state, so the handlers can read the
    // new state with isChecked().
    connect(SBtnSizeFormEdit, &QToolButton::clicked, this, [this] { SBtnSizeFormEditClick(); });
    connect(SBtnFormEditClose, &QToolButton::clicked, this, [this] { SBtnFormEditCloseClick(); });
    connect(SBtnShowRects, &QToolButton::clicked, this, [this] { FPreview.RepaintPage(); });
    connect(DBGridFormular, &QTableWidget::cellChanged, this, [this](int row, int column) { CellChanged(row, column); });
    // Hidden explicitly, as otherwise the panel would appear together with the preview.
    hide();
}

void TFormEditPanel::Reload()
{
    // setItem makes the table emit cellChanged. The flag keeps CellChanged from storing, saving
    // and repainting once for each of the six cells in every row.
    FFilling = true;
    DBGridFormular->setRowCount(int(FLayer.Lines.size()));
    for (int row = 0; row < FLayer.Lines.size(); ++row) {
        const TFormLine& line = FLayer.Lines.at(row);
        // The column order here must match the header labels and the field list in CellChanged.
        const QString values[] = {line.Befehl, line.X, line.Y, line.X2, line.Y2, line.Text};
        for (int column = 0; column < 6; ++column)
            DBGridFormular->setItem(row, column, new QTableWidgetItem(values[column]));
    }
    FFilling = false;
}

void TFormEditPanel::CellChanged(int row, int column)
{
    // Grid rows and form lines share the same index, so a row outside Lines has nothing to store
    // into.
    if (FFilling || row < 0 || row >= FLayer.Lines.size())
        return;
    TFormLine& line = FLayer.Lines[row];
    QString value = DBGridFormular->item(row, column)->text();
    QString* fields[] = {&line.Befehl, &line.X, &line.Y, &line.X2, &line.Y2, &line.Text};
    if (column == 0)
        value = value.left(BefehlLength);
    else if (column == 5)
        value = value.left(TextLength);
    *fields[column] = value;
    AfterChanges();
}

void TFormEditPanel::AfterChanges()
{
    // A failed save only warns: the change stays in Lines, the page shows it, and the next change
    // tries to write the whole form again.
    QString reason;
    if (!FLayer.Save(&reason))
        ShowWarningText(QStringLiteral("Das Formular ") + FLayer.FileName
                        + QStringLiteral(" konnte nicht gespeichert werden.\n") + reason);
    FPreview.RepaintPage();
}

int TFormEditPanel::CurrentRow() const
{
    // -1 when no cell is current; callers have to allow for that.
    return DBGridFormular->currentRow();
}

void TFormEditPanel::SetCurrentRow(int row)
{
    // With no rows the upper bound below would be -1, less than the lower one, which std::clamp
    // does not permit.
    if (DBGridFormular->rowCount() == 0)
        return;
    DBGridFormular->setCurrentCell(std::clamp(row, 0, DBGridFormular->rowCount() - 1), 0);
}

bool TFormEditPanel::TextToFormLine(const QString& text, int row, bool insert)
{
    // The result tells the paste loop whether a line was really added, so that its insert position
    // advances only then.
    if (text.isEmpty()) {
        ShowWarningText(QStringLiteral("Keine Formularzeile in der Zwischenablage vorhanden!"));
        return false;
    }
    const TFormLine line = FormLineFromText(text);
    if (insert)
        FLayer.Lines.insert(std::clamp(row, 0, int(FLayer.Lines.size())), line);
    else
        FLayer.Lines << line;
    return true;
}

void TFormEditPanel::SBtnZeileClick(QObject* sender)
{
    const int row = CurrentRow();
    const bool hasRow = row >= 0 && row < FLayer.Lines.size();
    // The line break goes in front of the new line, not after it. A trailing break would give an
    // empty last row in the store, and pasting would answer it with a warning.
    auto storeLine = [this, row] {
        QString text = MemoZeilenAblage->toPlainText();
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        MemoZeilenAblage->setPlainText(text + FormLineToText(FLayer.Lines.at(row)));
    };
    // Kept as it is for deleting and cutting: the following line moves up into this row. After the
    // last of five lines is removed, row 4 no longer exists and SetCurrentRow settles on row 3.
    int next = row;
    if (sender == SBtnZlAppend) {
        FLayer.Lines << TFormLine();
        next = int(FLayer.Lines.size()) - 1;
    } else if (sender == SBtnZlInsert) {
        // Without a current row the new line goes to the top.
        next = std::max(0, row);
        FLayer.Lines.insert(std::min(next, int(FLayer.Lines.size())), TFormLine());
    } else if (sender == SBtnZlDelete) {
        if (!hasRow)
            return;
        FLayer.Lines.removeAt(row);
    } else if (sender == SBtnZlAblShow) {
        PanelZeilenAblage->setVisible(SBtnZlAblShow->isChecked());
        return;
    } else if (sender == SBtnZlAblClear) {
        MemoZeilenAblage->clear();
        return;
    } else if (sender == SBtnZlAblCopy) {
        if (!hasRow)
            return;
        storeLine();
        // Moving on lets repeated clicks collect consecutive lines. The form itself is unchanged,
        // so there is nothing to reload or save.
        SetCurrentRow(row + 1);
        return;
    } else if (sender == SBtnZlAblCut) {
        if (!hasRow)
            return;
        // The line has to be stored before it is removed, since storeLine reads it from the form
        // by its row.
        storeLine();
        FLayer.Lines.removeAt(row);
    } else if (sender == SBtnZlAblPaste || sender == SBtnZlAblAppend) {
        const bool insert = sender == SBtnZlAblPaste;
        // The position advances with each inserted line to keep the order of the store. Three
        // lines pasted at row 2 take rows 2 to 4, and the selection goes to row 5, the line that
        // was current before.
        int at = std::max(0, row);
        const QStringList texts = MemoZeilenAblage->toPlainText().split(QLatin1Char('\n'));
        for (const QString& text : texts)
            if (TextToFormLine(text, at, insert) && insert)
                ++at;
        next = insert ? at : int(FLayer.Lines.size()) - 1;
    } else {
        return;
    }
    // The grid must hold the new rows before one can be selected; saving and repainting come last,
    // once for the whole action.
    Reload();
    SetCurrentRow(next);
    AfterChanges();
}

void TFormEditPanel::ShowPageArea(bool shown)
{
    FPreview.ScrollBox1->setVisible(shown);
    FPreview.mainMenuBarManagerBar2->setVisible(shown);
    FPreview.mainMenuBarManagerBar3->setVisible(shown);
    FPreview.StatusBar1->setVisible(shown);
}

void TFormEditPanel::SBtnSizeFormEditClick()
{
    const bool full = SBtnSizeFormEdit->isChecked();
    ShowPageArea(!full);
    // Only at full height does the panel claim a share of the free space in the preview's layout.
    if (auto* layout = qobject_cast<QBoxLayout*>(FPreview.layout()))
        layout->setStretchFactor(this, full ? 1 : 0);
    if (full) {
        // setFixedHeight fixes both minimum and maximum, so both must be released before the panel
        // can grow again.
        setMaximumHeight(QWIDGETSIZE_MAX);
        setMinimumHeight(0);
    } else {
        // A third of the preview's height, but at least 120: a height of 900 gives 300, one of 300
        // gives 120 instead of 100.
        setFixedHeight(std::max(120, FPreview.height() / 3));
    }
}

void TFormEditPanel::SBtnFormEditCloseClick()
{
    // Hidden before the repaint, because RectsShown() needs a visible panel; this way the
    // rectangles vanish from the page. The page area has to be shown again in case the editor was
    // closed at full height.
    hide();
    ShowPageArea(true);
    FPreview.RepaintPage();
}

void TFormEditPanel::MPEditFormClick()
{
    if (!FLayer.Loaded()) {
        ShowDVWarning(95);
        return;
    }
    Reload();
    SetCurrentRow(0);
    show();
    // setChecked does not emit clicked, so the handler is called directly to apply the full
    // height.
    SBtnSizeFormEdit->setChecked(true);
    SBtnSizeFormEditClick();
}

bool TFormEditPanel::RectsShown() const
{
    return isVisible() && SBtnShowRects->isChecked();
}


} // namespace print

#include "moc_FormLayer.cpp"

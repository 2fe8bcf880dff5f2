/*
 * Lets the user format rich-text fields that lie on the print preview, and size or move them with
 * the mouse. Focus drives it: when the application's focus reaches a rich field, that field
 * becomes FCurrent, gets the event filter and signal connections on its first visit, and the tool
 * bar shows its formats. Commands then act on FCurrent, which outlives the loss of focus so that
 * the font and size boxes can still change the field. State flows back through SelectionChange,
 * which raises FUpdating so that filling the controls does not edit the text. For a dot-matrix
 * printer the bar stays hidden and formatted clipboard content can be reduced to plain text before
 * it is pasted.
 */
#include "RichTextToolBar.h"
#include "FieldHint.h"

#include "FieldEditors.h"
#include "FileWriting.h"
#include "ForAll.h"
#include "I18NDV.h"
#include "PrintDevice.h"
#include "PrintEngine.h"
#include "RichTextBox.h"
#include "StdDruck.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <QToolButton>

#include <cmath>

namespace print {

namespace {

// Numbers of the print engine's own texts ("I18NDV.mdb").
constexpr int DvQuestionPlainPaste = 98;
constexpr int DvQuestionSaveFirst = 99;
constexpr int DvCaretPosition = 100;
constexpr int DvPreviewCaption = 9;

const QString FileFilter = QStringLiteral("Formatierter Text (*.htm *.html);;Text (*.txt);;Alle Dateien (*)");

// The first family named by the format wins; a format without one inherits the document's default
// font, so unformatted text still has a family to compare.
QString EffectiveFamily(const QTextCharFormat& format, const QTextDocument& document)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? document.defaultFont().family() : families.first();
}

// Answers points whatever unit the format uses. An explicit point size goes first, then a pixel
// size taken at 96 dots per inch, then the document's default font. For example 16 pixels become
// 16 * 72 / 96 = 12 points.
double EffectiveSize(const QTextCharFormat& format, const QTextDocument& document)
{
    if (format.hasProperty(QTextFormat::FontPointSize))
        return format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontPixelSize))
        return format.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0;
    // A QFont set in pixels answers -1 for its point size, so the default font needs the same
    // conversion as the format.
    const QFont font = document.defaultFont();
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
}

// Finds the page's paint box by its object name, so renaming that widget would silently end the
// repaint.
void RepaintPage(TFormStdDruck& preview)
{
    if (auto* box = preview.findChild<QWidget*>(QStringLiteral("PaintBox1")))
        box->update();
}

} // namespace

// One position for the whole program, starting at 0. It is handed out by reference, so callers
// read and write the same value; the event filter sets it on F2 and on a right click.
int& RememberedCaretPosition()
{
    static int position = 0;
    return position;
}

// Tells whether plain output would lose something of the text. It matters for a dot-matrix printer
// alone; with any other printer the answer is false whatever the field holds. Lists, right or
// centred paragraphs, bold, italic, underline, a mixture of fonts or sizes, and a font other than
// the user's count as formatting. An empty document has none.
bool HasRichFormatting(QTextEdit& field, const QString& userFont)
{
    if (!CurrentPrinterIsDotMatrix())
        return false;
    const QTextDocument& document = *field.document();
    bool first = true;
    QString startFamily;
    double startSize = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textList() && block.textList()->format().style() != QTextListFormat::ListStyleUndefined)
            return true;
        // Justified paragraphs pass as plain, since the test looks for right and centred alignment
        // alone.
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
            return true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.fontWeight() > QFont::Normal || format.fontItalic() || format.fontUnderline())
                return true;
            const QString family = EffectiveFamily(format, document);
            const double size = EffectiveSize(format, document);
            // The first fragment sets the size the others are measured against. A text wholly in
            // 12 points is therefore plain, while 10 points followed by 12 is formatted. The 0.01
            // tolerance below absorbs rounding from the pixel conversion.
            if (first) {
                startFamily = family;
                startSize = size;
                first = false;
            }
            if (family.compare(startFamily, Qt::CaseInsensitive) != 0 || std::abs(size - startSize) > 0.01
                || family.compare(userFont, Qt::CaseInsensitive) != 0)
                return true;
        }
    }
    return false;
}

// Brings the whole field to the user's font, left-aligned, without lists or indents, and then
// replaces the clipboard with its plain text. PrepareClipboardPaste relies on that last effect:
// the paste that follows takes its text from the clipboard, not from this field.
void StripRichFormatting(QTextEdit& field, const QString& userFont)
{
    QFont font = field.font();
    font.setStrikeOut(false);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setFamily(userFont);
    QTextCharFormat plain;
    plain.setFont(font);
    plain.setFontFamilies(QStringList{userFont});
    QTextBlockFormat paragraph;
    paragraph.setAlignment(Qt::AlignLeft);
    paragraph.setIndent(0);
    paragraph.setTextIndent(0);
    QTextCursor cursor(field.document());
    // Groups the changes up to endEditBlock into one undo step.
    cursor.beginEditBlock();
    // Lists go before the paragraph format is set, because removing a block from a list passes the
    // list's indent on to the block; setBlockFormat below then clears it.
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
        if (QTextList* list = block.textList())
            list->remove(block);
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(plain);
    cursor.setBlockFormat(paragraph);
    cursor.endEditBlock();
    // The default font and the current format change too, so text without a format of its own and
    // text typed next are plain as well.
    field.document()->setDefaultFont(font);
    field.setCurrentCharFormat(plain);
    QApplication::clipboard()->setText(field.toPlainText());
    QTextCursor none = field.textCursor();
    none.clearSelection();
    field.setTextCursor(none);
}

// Line and column of the caret, both from 1, where a line is a laid-out line and not a paragraph.
// With a selection its start counts. If the first paragraph wraps to 3 lines and the caret stands
// 4 characters into the second line of the next one, the line is 3 + 1 + 1 = 5 and the column 4 +
// 1 = 5.
QPair<int, int> CaretLineColumn(const QTextEdit& field)
{
    const QTextCursor cursor = field.textCursor();
    const int position = cursor.selectionStart();
    const QTextBlock caretBlock = field.document()->findBlock(position);
    int line = 0;
    // A paragraph not laid out yet has no lines, so it counts as one.
    for (QTextBlock block = field.document()->begin(); block.isValid() && block != caretBlock; block = block.next())
        line += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    int lineStart = caretBlock.position();
    if (const QTextLayout* layout = caretBlock.layout(); layout && layout->lineCount() > 0) {
        // The layout counts positions from the start of its paragraph, while the cursor counts
        // from the start of the document.
        const QTextLine inBlock = layout->lineForTextPosition(position - caretBlock.position());
        if (inBlock.isValid()) {
            line += inBlock.lineNumber();
            lineStart += inBlock.textStart();
        }
    }
    return {line + 1, position - lineStart + 1};
}

// Divides the field into a border 8 pixels deep and the inside. In a field 100 pixels wide, x from
// 0 to 7 is the left border and x from 92 the right one. Where bands overlap in a very small
// field, top goes before bottom and left before right.
TFieldZone FieldZone(const QSize& size, const QPoint& at)
{
    const int band = 8;
    const bool left = at.x() < band;
    const bool right = at.x() >= size.width() - band;
    const bool top = at.y() < band;
    const bool bottom = at.y() >= size.height() - band;
    if (top)
        return left ? TFieldZone::TopLeft : right ? TFieldZone::TopRight : TFieldZone::Top;
    if (bottom)
        return left ? TFieldZone::BottomLeft : right ? TFieldZone::BottomRight : TFieldZone::Bottom;
    if (left)
        return TFieldZone::Left;
    if (right)
        return TFieldZone::Right;
    return TFieldZone::Inner;
}

// The inside gets the text cursor, because a plain click there edits text.
Qt::CursorShape ZoneCursor(TFieldZone zone)
{
    switch (zone) {
    case TFieldZone::Top:
    case TFieldZone::Bottom:
        return Qt::SizeVerCursor;
    case TFieldZone::Left:
    case TFieldZone::Right:
        return Qt::SizeHorCursor;
    case TFieldZone::TopLeft:
    case TFieldZone::BottomRight:
        return Qt::SizeFDiagCursor;
    case TFieldZone::TopRight:
    case TFieldZone::BottomLeft:
        return Qt::SizeBDiagCursor;
    case TFieldZone::Inner:
        break;
    }
    return Qt::IBeamCursor;
}

// The rectangle after a drag by delta from the bounds at its start. Inside, the whole field moves;
// on a border only the edges of that zone move, each stopped where 16 pixels would remain, so the
// field cannot turn inside out.
QRect DraggedBounds(const QRect& bounds, TFieldZone zone, const QPoint& delta)
{
    const int least = 16;
    if (zone == TFieldZone::Inner)
        return bounds.translated(delta);
    // QRect's right and bottom are the last pixels inside, hence the +1 and -1 in the limits. With
    // left 0 and right 99, pulling the left edge by 95 gives min(95, 99 - 16 + 1) = 84, and 84 to
    // 99 is 16 pixels wide.
    int left = bounds.left(), top = bounds.top(), right = bounds.right(), bottom = bounds.bottom();
    if (zone == TFieldZone::Left || zone == TFieldZone::TopLeft || zone == TFieldZone::BottomLeft)
        left = std::min(left + delta.x(), right - least + 1);
    if (zone == TFieldZone::Right || zone == TFieldZone::TopRight || zone == TFieldZone::BottomRight)
        right = std::max(right + delta.x(), left + least - 1);
    if (zone == TFieldZone::Top || zone == TFieldZone::TopLeft || zone == TFieldZone::TopRight)
        top = std::min(top + delta.y(), bottom - least + 1);
    if (zone == TFieldZone::Bottom || zone == TFieldZone::BottomLeft || zone == TFieldZone::BottomRight)
        bottom = std::max(bottom + delta.y(), top + least - 1);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// --- the tool bar -----------------------------------------------------------------------------------

TRichTextToolBar::TRichTextToolBar(TFormStdDruck& preview)
    : QToolBar(&preview)
    , FPreview(preview)
{
    setObjectName(QStringLiteral("pnlSchriftFormat"));
    setMovable(false);
    tbtnNeuDatei = AddTool(QStringLiteral("tbtnNeuDatei"), QStringLiteral("Neu"), QStringLiteral("Neuer Text"), false);
    tbtnOeffnenDatei = AddTool(QStringLiteral("tbtnOeffnenDatei"), QStringLiteral("Öffnen"),
                               QStringLiteral("Text aus Datei laden"), false);
    tbtnSpeichernDatei = AddTool(QStringLiteral("tbtnSpeichernDatei"), QStringLiteral("Speichern"),
                                 QStringLiteral("Text in Datei speichern"), false);
    addSeparator();
    tbtnAuscheiden = AddTool(QStringLiteral("tbtnAuscheiden"), QStringLiteral("Ausschneiden"), QStringLiteral("Ausschneiden"), false);
    tbtnKopieren = AddTool(QStringLiteral("tbtnKopieren"), QStringLiteral("Kopieren"), QStringLiteral("Kopieren"), false);
    tbtnEinfuegen = AddTool(QStringLiteral("tbtnEinfuegen"), QStringLiteral("Einfügen"), QStringLiteral("Einfügen"), false);
    tbtnRueckgaenig = AddTool(QStringLiteral("tbtnRueckgaenig"), QStringLiteral("Rückgängig"), QStringLiteral("Rückgängig"), false);
    addSeparator();
    cmbSchriftart = new QComboBox(this);
    cmbSchriftart->setObjectName(QStringLiteral("cmbSchriftart"));
    cmbSchriftart->setToolTip(QStringLiteral("Schriftart"));
    cmbSchriftart->setMinimumWidth(140);
    cmbSchriftart->setMaximumWidth(170);
    addWidget(cmbSchriftart);
    nedtSchriftGroesse = new QSpinBox(this);
    nedtSchriftGroesse->setObjectName(QStringLiteral("nedtSchriftGroesse"));
    nedtSchriftGroesse->setToolTip(QStringLiteral("Schriftgröße"));
    // A size of 0 or below has no meaning for a font.
    nedtSchriftGroesse->setRange(1, 999);
    // Set before valueChanged is connected, so the starting value does not reach ApplySize.
    nedtSchriftGroesse->setValue(10);
    environment::TellRefusedInput(nedtSchriftGroesse);
    addWidget(nedtSchriftGroesse);
    addSeparator();
    tbtnFett = AddTool(QStringLiteral("tbtnFett"), QStringLiteral("F"), QStringLiteral("Fett"), true);
    QFont boldFont = tbtnFett->font();
    boldFont.setBold(true);
    tbtnFett->setFont(boldFont);
    tbtnKursiv = AddTool(QStringLiteral("tbtnKursiv"), QStringLiteral("K"), QStringLiteral("Kursiv"), true);
    QFont italicFont = tbtnKursiv->font();
    italicFont.setItalic(true);
    tbtnKursiv->setFont(italicFont);
    tbtnUnterstrichen = AddTool(QStringLiteral("tbtnUnterstrichen"), QStringLiteral("U"), QStringLiteral("Unterstrichen"), true);
    QFont underlineFont = tbtnUnterstrichen->font();
    underlineFont.setUnderline(true);
    tbtnUnterstrichen->setFont(underlineFont);
    addSeparator();
    tbtnLinksBuendig = AddTool(QStringLiteral("tbtnLinksBuendig"), QStringLiteral("Links"), QStringLiteral("Linksbündig"), true);
    tbtnZentriert = AddTool(QStringLiteral("tbtnZentriert"), QStringLiteral("Mitte"), QStringLiteral("Zentriert"), true);
    tbtnRechtsBuendig = AddTool(QStringLiteral("tbtnRechtsBuendig"), QStringLiteral("Rechts"), QStringLiteral("Rechtsbündig"), true);
    tbtnAufzaehlung = AddTool(QStringLiteral("tbtnAufzaehlung"), QStringLiteral("•"), QStringLiteral("Aufzählung"), true);
    tbtnTabMinus = AddTool(QStringLiteral("tbtnTabMinus"), QStringLiteral("«"), QStringLiteral("Einzug verkleinern"), false);
    tbtnTabPlus = AddTool(QStringLiteral("tbtnTabPlus"), QStringLiteral("»"), QStringLiteral("Einzug vergrößern"), false);
    hide();

    PopupMenuRichEd = new QMenu(this);
    PopupMenuRichEd->setObjectName(QStringLiteral("PopupMenuRichEd"));
    PopupMenuRichEd->addAction(QStringLiteral("Textfeld löschen"), this,
                               [this] { FPreview.FieldEditors().StoreFieldEditors(true, true); });

    connect(tbtnNeuDatei, &QToolButton::clicked, this, [this] { NewText(); });
    connect(tbtnOeffnenDatei, &QToolButton::clicked, this, [this] { OpenText(); });
    connect(tbtnSpeichernDatei, &QToolButton::clicked, this, [this] { SaveText(); });
    connect(tbtnAuscheiden, &QToolButton::clicked, this, [this] {
        if (FCurrent)
            FCurrent->cut();
    });
    connect(tbtnKopieren, &QToolButton::clicked, this, [this] {
        if (FCurrent)
            FCurrent->copy();
    });
    connect(tbtnEinfuegen, &QToolButton::clicked, this, [this] {
        if (!FCurrent)
            return;
        // The clipboard has to be prepared before the paste, as the paste reads what
        // PrepareClipboardPaste may have replaced.
        PrepareClipboardPaste();
        FCurrent->paste();
    });
    connect(tbtnRueckgaenig, &QToolButton::clicked, this, [this] {
        if (FCurrent)
            FCurrent->undo();
    });
    // The signal activated comes from the user's choice alone, so filling the list applies no
    // font. The size box has no such signal: its valueChanged also fires when SelectionChange sets
    // the value, and FUpdating filters that out.
    connect(cmbSchriftart, &QComboBox::activated, this, [this] { ApplyFontName(); });
    connect(nedtSchriftGroesse, &QSpinBox::valueChanged, this, [this] { ApplySize(); });
    connect(tbtnFett, &QToolButton::clicked, this, [this](bool down) {
        QTextCharFormat format;
        format.setFontWeight(down ? QFont::Bold : QFont::Normal);
        ApplyCharFormat(format);
    });
    connect(tbtnKursiv, &QToolButton::clicked, this, [this](bool down) {
        QTextCharFormat format;
        format.setFontItalic(down);
        ApplyCharFormat(format);
    });
    connect(tbtnUnterstrichen, &QToolButton::clicked, this, [this](bool down) {
        QTextCharFormat format;
        format.setFontUnderline(down);
        ApplyCharFormat(format);
    });
    connect(tbtnLinksBuendig, &QToolButton::clicked, this, [this] { SetAlignment(0); });
    connect(tbtnRechtsBuendig, &QToolButton::clicked, this, [this] { SetAlignment(1); });
    connect(tbtnZentriert, &QToolButton::clicked, this, [this] { SetAlignment(2); });
    connect(tbtnAufzaehlung, &QToolButton::clicked, this, [this] { ToggleBullets(); });
    connect(tbtnTabPlus, &QToolButton::clicked, this, [this] { Indent(10); });
    connect(tbtnTabMinus, &QToolButton::clicked, this, [this] { Indent(-10); });
    // Watches the focus of the whole application, so fields need no registration beforehand. The
    // old field is left before the new one is entered; going from one rich field to another thus
    // ends with the new one as FCurrent. The casts below hold because IsRichField found the widget
    // among the QTextEdits.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && old != now && IsRichField(old))
            FieldExit(static_cast<QTextEdit*>(old), now);
        if (now && IsRichField(now))
            FieldEnter(static_cast<QTextEdit*>(now));
    });
}

QToolButton* TRichTextToolBar::AddTool(const QString& name, const QString& text, const QString& hint, bool checkable)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A button that took the focus would pull it out of the field at each click.
    button->setFocusPolicy(Qt::NoFocus);
    addWidget(button);
    return button;
}

// Compares pointers with the list of the field editors, so other text editors of the application
// are left alone.
bool TRichTextToolBar::IsRichField(QWidget* widget) const
{
    const std::vector<QTextEdit*>& fields = FPreview.FieldEditors().RichEdits;
    return std::find(fields.begin(), fields.end(), widget) != fields.end();
}

// Runs at each entry into a field but connects once: the property on the field marks it as done.
// Without the mark every return to the field would add another set of connections, and one event
// would be handled several times.
void TRichTextToolBar::Attach(QTextEdit* field)
{
    if (field->property("richToolBar").toBool())
        return;
    field->setProperty("richToolBar", true);
    field->installEventFilter(this);
    // Mouse presses reach the field's viewport.
    field->viewport()->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // over the borders.
    field->viewport()->setMouseTracking(true);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, [this, field](const QPoint& at) {
        // Focus first, so that this field is FCurrent by the time the menu opens.
        field->setFocus();
        PopupMenuRichEd->popup(field->mapToGlobal(at));
    });
    // Connections stay after the focus has gone, so signals of a field that is no longer current
    // must not change the buttons.
    connect(field, &QTextEdit::cursorPositionChanged, this, [this, field] {
        if (field == FCurrent)
            SelectionChange();
    });
    connect(field, &QTextEdit::currentCharFormatChanged, this, [this, field] {
        if (field == FCurrent)
            SelectionChange();
    });
}

// Also called for F2, when the field may already have the focus. The font list is filled before
// SelectionChange, which looks up the field's font in it.
void TRichTextToolBar::FieldEnter(QTextEdit* field)
{
    if (!field)
        return;
    FCurrent = field;
    Attach(field);
    FillFontList();
    // A field holding a single blank counts as empty, so typing does not start behind that blank.
    if (field->toPlainText() == QLatin1String(" "))
        field->clear();
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    // A dot-matrix printer prints no formatting: nothing to offer.
    setVisible(!CurrentPrinterIsDotMatrix());
    SelectionChange();
}

// The bar disappears and the field takes the paper colour again when the focus goes to a line edit
// outside the bar. Other targets, such as the bar's own font box, another rich field or another
// application (next is null), leave it visible. FCurrent stays set in every case.
void TRichTextToolBar::FieldExit(QTextEdit* field, QWidget* next)
{
    if (next && qobject_cast<QLineEdit*>(next) && !isAncestorOf(next)) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, PrintColor(FPreview.PaperColor));
        field->setPalette(palette);
        hide();
    }
    if (FPreview.StatusPanel1)
        FPreview.StatusPanel1->clear();
}

void TRichTextToolBar::FillFontList()
{
    const QSignalBlocker blocker(cmbSchriftart);
    QStringList fonts = PrintDevice().Fonts();
    fonts.removeDuplicates();
    fonts.sort(Qt::CaseInsensitive);
    cmbSchriftart->clear();
    cmbSchriftart->addItems(fonts);
    // Preselects the user's font, then Arial, then the first entry; the comparison ignores case.
    int index = cmbSchriftart->findText(FPreview.UserFont, Qt::MatchFixedString);
    if (index < 0)
        index = cmbSchriftart->findText(QStringLiteral("Arial"), Qt::MatchFixedString);
    cmbSchriftart->setCurrentIndex(index < 0 ? 0 : index);
}

// Copies the format at the caret into the controls. FUpdating must be up meanwhile: setValue fires
// valueChanged, which leads to ApplyCharFormat and would write the rounded size back. A size of
// 10.5 shows as 11, and without the flag merely moving the caret there would make the text 11.
void TRichTextToolBar::SelectionChange()
{
    if (!FCurrent)
        return;
    FUpdating = true;
    const QTextCharFormat format = FCurrent->currentCharFormat();
    const QTextCursor cursor = FCurrent->textCursor();
    tbtnFett->setChecked(format.fontWeight() > QFont::Normal);
    tbtnKursiv->setChecked(format.fontItalic());
    tbtnUnterstrichen->setChecked(format.fontUnderline());
    tbtnAufzaehlung->setChecked(cursor.currentList() != nullptr);
    nedtSchriftGroesse->setValue(int(std::lround(PrintPointSize(format, *FCurrent->document(), FPreview.Zoom))));
    const QString family = EffectiveFamily(format, *FCurrent->document());
    const int index = cmbSchriftart->findText(family, Qt::MatchFixedString);
    // A font the printer does not offer leaves the former entry selected.
    if (index >= 0)
        cmbSchriftart->setCurrentIndex(index);
    const Qt::Alignment alignment = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    tbtnRechtsBuendig->setChecked(alignment & Qt::AlignRight);
    tbtnZentriert->setChecked(alignment & Qt::AlignHCenter);
    // Left stands for everything that is neither right nor centred, so justified text shows as
    // left.
    tbtnLinksBuendig->setChecked(!(alignment & (Qt::AlignRight | Qt::AlignHCenter)));
    ShowCaretPosition();
    FUpdating = false;
}

void TRichTextToolBar::ShowCaretPosition()
{
    if (!FCurrent)
        return;
    // The position belongs in the status panel while the field has the focus; otherwise the window
    // title is set to the preview's caption.
    if (FCurrent->hasFocus()) {
        const QPair<int, int> at = CaretLineColumn(*FCurrent);
        if (FPreview.StatusPanel1)
            FPreview.StatusPanel1->setText(DVStringFmt(DvCaretPosition, QString::number(at.first), QString::number(at.second)));
    } else {
        FPreview.setWindowTitle(DVString(DvPreviewCaption));
    }
}

// Merges, so properties the format does not set keep their values: a change to bold leaves font
// and size alone. With a selection it changes the selected text, without one the text typed next.
// The focus then returns to the field.
void TRichTextToolBar::ApplyCharFormat(const QTextCharFormat& format)
{
    if (FUpdating || !FCurrent)
        return;
    FCurrent->mergeCurrentCharFormat(format);
    FCurrent->setFocus();
}

void TRichTextToolBar::ApplyFontName()
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{cmbSchriftart->currentText()});
    ApplyCharFormat(format);
    SelectionChange();
}

void TRichTextToolBar::ApplySize()
{
    QTextCharFormat format;
    format.setFontPointSize(nedtSchriftGroesse->value());
    ApplyCharFormat(format);
}

// Tag 0 is left, 1 right and 2 centred. The three buttons are checkable but not grouped, so
// SelectionChange releases the other two and presses again a button that was clicked while already
// down.
void TRichTextToolBar::SetAlignment(int tag)
{
    if (FUpdating || !FCurrent)
        return;
    FCurrent->setAlignment(tag == 1 ? Qt::AlignRight : tag == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    FCurrent->setFocus();
    SelectionChange();
}

void TRichTextToolBar::ToggleBullets()
{
    if (FUpdating || !FCurrent)
        return;
    QTextCursor cursor = FCurrent->textCursor();
    // The click has already toggled the button, so its state is the wanted one, not the present
    // one.
    if (tbtnAufzaehlung->isChecked()) {
        cursor.createList(QTextListFormat::ListDisc);
    } else if (QTextList* list = cursor.currentList()) {
        list->remove(cursor.block());
        // Leaving the list hands its indent to the paragraph, which would stay shifted without
        // this reset.
        QTextBlockFormat format = cursor.blockFormat();
        format.setIndent(0);
        cursor.setBlockFormat(format);
    }
    FCurrent->setFocus();
}

// Changes the indent of the paragraph's first line by delta, adding to what is there: two clicks
// on the plus button take it from 0 to 20.
void TRichTextToolBar::Indent(int delta)
{
    if (!FCurrent)
        return;
    QTextCursor cursor = FCurrent->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.setTextIndent(format.textIndent() + delta);
    cursor.setBlockFormat(format);
    FCurrent->setFocus();
}

void TRichTextToolBar::NewText()
{
    if (!FCurrent || FPreview.FieldEditors().Empty())
        return;
    if (FCurrent->toPlainText().isEmpty())
        return;
    if (!AskDVTextFmt(DvQuestionSaveFirst, FPreview.Description))
        return;
    SaveText();
    FCurrent->clear();
}

void TRichTextToolBar::OpenText()
{
    if (!FCurrent)
        return;
    if (!FCurrent->toPlainText().isEmpty()) {
        if (!AskDVTextFmt(DvQuestionSaveFirst, FPreview.Description))
            return;
        SaveText();
    }
    const QString name =
        QFileDialog::getOpenFileName(&FPreview, QString(), EngineSettings().TempFolder, FileFilter);
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString content = QString::fromUtf8(file.readAll());
    // The content decides, not the file's extension: text that looks like HTML is loaded as such
    // even from a .txt file.
    if (Qt::mightBeRichText(content))
        FCurrent->setHtml(content);
    else
        FCurrent->setPlainText(content);
    RepaintPage(FPreview);
}

// False when no field is current, the dialog was cancelled or the file could not be written; only
// the last case shows a warning.
bool TRichTextToolBar::SaveText()
{
    if (!FCurrent)
        return false;
    const QString name = QFileDialog::getSaveFileName(&FPreview, QString(),
                                                      EngineSettings().TempFolder + QStringLiteral("Text.htm"), FileFilter);
    if (name.isEmpty())
        return false;
    QString reason;
    if (!environment::WriteWholeFile(name, FCurrent->toHtml().toUtf8(), &reason)) {
        ShowWarningText(QStringLiteral("Die Datei ") + name + QStringLiteral(" kann nicht geschrieben werden.\n") + reason);
        return false;
    }
    return true;
}

// Pastes the clipboard into an auxiliary editor to inspect it. If it holds formatting and the user
// agrees, StripRichFormatting puts the plain text on the clipboard; otherwise the clipboard stays
// as it was. The caller must paste afterwards, as FCurrent's text is not changed here.
void TRichTextToolBar::PrepareClipboardPaste()
{
    if (!FCurrent || !CurrentPrinterIsDotMatrix())
        return;
    QTextEdit auxiliary;
    // The auxiliary editor takes over the field's fonts, so that clipboard text without a font of
    // its own is judged as it would look in the field.
    auxiliary.setFont(FCurrent->font());
    auxiliary.document()->setDefaultFont(FCurrent->document()->defaultFont());
    auxiliary.paste();
    if (HasRichFormatting(auxiliary, FPreview.UserFont) && AskDVText(DvQuestionPlainPaste))
        StripRichFormatting(auxiliary, FPreview.UserFont);
    RepaintPage(FPreview);
}

// Watches both the field and its viewport: keys arrive at the field, mouse events at the viewport,
// whose parent is the field. Returning true keeps an event from the editor, which happens for F2
// and for the mouse events of a drag.
bool TRichTextToolBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QTextEdit*>(watched);
    if (!field && watched)
        field = qobject_cast<QTextEdit*>(watched->parent());
    if (!field || !IsRichField(field))
        return QToolBar::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2) {
            RememberedCaretPosition() = field->textCursor().position();
            FieldEnter(field);
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            // PrepareClipboardPaste works on FCurrent, so the field receiving the key has to be
            // the current one.
            FCurrent = field;
            // The field itself pastes the (possibly plain) clipboard afterwards.
            PrepareClipboardPaste();
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            RememberedCaretPosition() = field->textCursor().position();
    }
    if (MouseOnField(*field, event))
        return true;
    return QToolBar::eventFilter(watched, event);
}

// Answers true for events that belong to sizing or moving, so that the editor does not also select
// text with them.
bool TRichTextToolBar::MouseOnField(QTextEdit& field, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Global coordinates, because the field moves under the mouse during a drag and its own
    // coordinates would shift with it.
    const QPoint global = mouse->globalPosition().toPoint();
    const QPoint at = field.mapFromGlobal(global);
    // A border sizes the field; Ctrl and a drag inside moves it; otherwise the mouse edits text.
    const bool ctrl = mouse->modifiers() & Qt::ControlModifier;
    TFieldZone zone = FieldZone(field.size(), at);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        if (zone == TFieldZone::Inner && !ctrl)
            return false;
        FDragging = true;
        FDragZone = zone;
        FDragStart = global;
        // The bounds at the press are the base of the whole drag. Each move applies the full
        // distance to them, so pulling past the minimum size and back returns the edge to the
        // mouse.
        FDragBounds = field.geometry();
        if (zone == TFieldZone::Inner)
            field.viewport()->setCursor(Qt::SizeAllCursor);
        return true;
    }
    if (type == QEvent::MouseMove) {
        if (FDragging && (mouse->buttons() & Qt::LeftButton)) {
            field.setGeometry(DraggedBounds(FDragBounds, FDragZone, global - FDragStart));
            return true;
        }
        // With no drag under way only the cursor changes; the move still goes to the editor, which
        // needs it to select text.
        field.viewport()->setCursor(zone == TFieldZone::Inner && ctrl ? Qt::SizeAllCursor : ZoneCursor(zone));
        return false;
    }
    if (type == QEvent::MouseButtonRelease && FDragging) {
        FDragging = false;
        field.viewport()->setCursor(ZoneCursor(zone));
        return true;
    }
    return false;
}

} // namespace print

#include "moc_RichTextToolBar.cpp"

/*
 * Turns the PaintEdt lines of a print page into Qt input widgets on the preview panel and writes
 * the typed text back into the lines. CreateFieldEditors() walks the page once, carrying the
 * current font along; StoreFieldEditors() walks it again and pairs lines with widgets by their
 * order within each kind, so lines must not be reordered in between. Both work directly on the
 * data module's list, not on a copy. Changed plain text is kept as original, "||", new text, which
 * is what RestoreFieldText() goes back on; rich text is overwritten in place.
 */
#include "FieldEditors.h"

#include "FumDlgs.h"
#include "PrntCopy.h"
#include "RichTextBox.h"
#include "StdDruck.h"

#include "Numbers.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

#include <cmath>
#include <utility>

namespace print {

namespace {

// Dynamic Qt property holding a number on each memo and line edit: 11 when the field already
// carries a changed text, plus 100 when a line edit has a field name, so 0, 11, 100 or 111.
const char* const TagProperty = "fieldTag";

/// Page coordinates of columns 11-30: four "%5d" fields.
int Column(const QString& line, int index)
{
    // Index 2 reads the characters 20 to 24. A blank or unreadable column gives 0.
    return line.mid(10 + 5 * index, 5).trimmed().toInt();
}

QString FieldText(const QString& line)
{
    // The text follows 10 characters of command, 20 of coordinates and 10 of field name.
    return line.mid(40);
}

/// The text an editor shows: the part after the last "||", or the whole text.
QString ShownText(const QString& text)
{
    // The position counts from 1, and 0 means no double bar. In "Kiel||Bonn" it is 5, so the shown
    // text starts at index 6 and the original is the first 4 characters.
    const int bar = FindLastDoubleBar(text);
    return bar == 0 ? text : text.mid(bar + 1);
}

/// Memo editors show "\n" where the page line carries CR LF.
QString ToEditor(const QString& text)
{
    QString result = text;
    return result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The way back from ToEditor(). It expects bare line feeds: a CR already in front of one would be
// doubled.
QString FromEditor(const QString& text)
{
    QString result = text;
    return result.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

/// The page's current font while the lines are walked.
struct TFieldFont {
    // These values hold for fields that come before the page's first font line. The placeholder
    // name is replaced by the preview's UserFont in ApplyFont().
    QString Name = QStringLiteral("#USERFONT#");
    int Height = 30;
    QString Style;
};

void ApplyFont(QWidget& editor, const TFieldFont& current, const TFormStdDruck& preview)
{
    QFont font = editor.font();
    const QString name = current.Name == QLatin1String("#USERFONT#") ? preview.UserFont : current.Name;
    if (!name.isEmpty())
        font.setFamily(name);
    if (current.Height != 0) {
        // A larger zoom value gives a smaller font: height 30 becomes 28 pixels at zoom 1000 and
        // 58 at zoom 500. Qt accepts only pixel sizes above 0, hence the lower bound of 1; a
        // height of 0 keeps the editor's own size.
        const int height = int(environment::Round(-double(current.Height) / preview.Zoom * 1000 + 2));
        font.setPixelSize(std::max(1, std::abs(height)));
    }
    // A plain "B" switches bold on and leaves the other attributes as the editor has them. Any
    // other style, the empty one included, sets or clears all four.
    if (current.Style == QLatin1String("B")) {
        font.setBold(true);
    } else {
        font.setBold(current.Style.contains(QLatin1Char('B')));
        font.setUnderline(current.Style.contains(QLatin1Char('U')));
        font.setItalic(current.Style.contains(QLatin1Char('I')));
        font.setStrikeOut(current.Style.contains(QLatin1Char('S')));
    }
    editor.setFont(font);
}

// Writes the coordinates as Column() reads them. Each value has to fit into five characters (-9999
// to 99999), because a longer one widens its field and shifts all columns after it, the text too.
QString Bounds(int a, int b, int c, int d)
{
    return QString::asprintf("%5d%5d%5d%5d", a, b, c, d);
}

} // namespace

bool& PageModifiedFlag()
{
    static bool flag = false;
    return flag;
}

TFieldEditors::TFieldEditors(TFormStdDruck& preview)
    : FPreview(preview)
{
}

// The editors are children of the preview's panel, which would delete them itself. This object
// must therefore go before the panel, or the lists would hold freed widgets.
TFieldEditors::~TFieldEditors()
{
    FreeFieldEditors();
}

// Gives the module's own list, so changes made through the pointer change the page itself. Null
// when there is no data module; callers then do nothing.
QStringList* TFieldEditors::CurrentPageLines() const
{
    TDataModulePrntCopy* module = DataModulePrntCopy();
    if (!module)
        return nullptr;
    // The module holds one page at a time. Without this load the editors would be built from, or
    // stored into, a page other than the one on view.
    if (module->CurrentSeite() != FPreview.CurrentPage) {
        QString unused;
        PrntCopyLoadPage(FPreview.CurrentPage, false, unused);
    }
    return &module->PageList;
}

QWidget* TFieldEditors::FocusedEditor() const
{
    QWidget* focus = QApplication::focusWidget();
    for (QLineEdit* edit : Edits)
        if (edit == focus)
            return edit;
    for (QPlainTextEdit* memo : Memos)
        if (memo == focus)
            return memo;
    for (QTextEdit* rich : RichEdits)
        if (rich == focus)
            return rich;
    return nullptr;
}

void TFieldEditors::SetFlatRichEditStyle(QTextEdit& editor)
{
    editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.setFrameShape(QFrame::NoFrame);
    editor.setLineWidth(1);
}

// Builds the two lines that stand for one rich field: PaintEdtRE for the editor and RTFText with
// the same source. Without a current preview, pixels are written unscaled and the source is made
// for zoom 1000.
QStringList TFieldEditors::RichFieldLines(const QTextEdit& editor, int marginX)
{
    const TFormStdDruck* preview = CurrentPreview();
    const QString source = FromEditor(PrintableRichSource(*editor.document(), preview ? preview->Zoom : 1000));
    // The lines carry the field in the units the field editors and the page player read back
    // (pixel x zoom / reference factor): stored as plain pixels, a field would come back shifted
    // towards the page corner whenever the zoom differs from the reference factor.
    const QRect g = editor.geometry();
    auto units = [preview](int pixels) {
        if (!preview)
            return pixels;
        // At zoom 1000 and factor 2000, pixel 100 is stored as 50; CreateFieldEditors() turns it
        // back with 2000 * 50 / 1000 = 100.
        return int(environment::Round(double(pixels) * preview->Zoom / RichFieldFactor(*preview)));
    };
    const int left = units(g.left());
    const int top = units(g.top());
    const int right = units(g.left() + g.width() - 1);
    const int bottom = units(g.top() + g.height() - 1);
    // PaintEdtRE carries left, top, width and height, and ten blanks fill the name columns so that
    // the source starts at character 40. RTFText carries left, top, right and bottom with the
    // vertical values negated, has no name columns, and its source starts at character 30.
    return {QStringLiteral("PaintEdtRE") + Bounds(left, top, units(g.width()), units(g.height())) + QString(10, QLatin1Char(' '))
                + source,
            QStringLiteral("RTFText   ") + Bounds(left, -top, right - marginX, -bottom) + source};
}

double TFieldEditors::RichFieldFactor(const TFormStdDruck& preview)
{
    // Paper width per usable pixel, times 1000: paper 2100, window 1088 and margin 10 leave 1050
    // pixels and give 2000. The inner bound avoids dividing by zero in a very narrow window.
    const double f = environment::Round(double(preview.PaperWidth) / std::max(1, preview.width() - 2 * preview.MarginX - 18) * 1000);
    // RichFieldLines() divides by this factor, so it must never reach 0.
    return std::max(1.0, f);
}

// Adds to the lists without emptying them: FreeFieldEditors() has to run before a rebuild, or each
// field gets a second editor. A font line applies to all fields below it until the next one of its
// kind.
void TFieldEditors::CreateFieldEditors()
{
    QStringList* lines = CurrentPageLines();
    if (!lines)
        return;
    QWidget* panel = FPreview.PanelZeichenBereich;
    TFieldFont font;
    for (int index = 0; index < lines->size(); ++index) {
        const QString& line = lines->at(index);
        const QString command = line.left(10);
        if (command == QLatin1String("FontName  ")) {
            font.Name = line.mid(10);
            continue;
        }
        if (command == QLatin1String("FontHeight")) {
            font.Height = line.mid(10, 17).trimmed().toInt();
            continue;
        }
        if (command == QLatin1String("FontStyle ")) {
            font.Style = line.mid(10, 4).trimmed();
            continue;
        }
        if (!line.startsWith(QLatin1String("PaintEdt")))
            continue;
        const QString kind = line.mid(8, 2);
        const QString text = FieldText(line);
        const int x1 = Column(line, 0), y1 = Column(line, 1), x2 = Column(line, 2), y2 = Column(line, 3);
        // Mirrors the screen position about the top margin: margin 10 and a converted y of -90
        // give 110. Rich fields do not use it, since they scale their own pixel coordinates.
        const int top = 2 * FPreview.MarginY - FPreview.PageToScreenY(y1);
        if (kind == QLatin1String("RE")) {
            const double f = RichFieldFactor(FPreview);
            auto scaled = [&](int value) { return int(environment::Round(f * value / FPreview.Zoom)); };
            auto* rich = new QTextEdit(panel);
            RichEdits.push_back(rich);
            ApplyFont(*rich, font, FPreview);
            rich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            rich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            rich->setGeometry(scaled(x1), scaled(y1), scaled(x2), scaled(y2));
            rich->setHtml(text);
            rich->setObjectName(QStringLiteral("RichEd") + QString::number(RichEdits.size()));
            rich->show();
        } else if (kind == QLatin1String("Mo")) {
            auto* memo = new QPlainTextEdit(panel);
            Memos.push_back(memo);
            ApplyFont(*memo, font, FPreview);
            memo->setToolTip(QStringLiteral("!NoF2"));
            memo->setFrameShape(QFrame::NoFrame);
            memo->setStyleSheet(QStringLiteral("QPlainTextEdit{background:white}QPlainTextEdit:focus{background:yellow}"));
            memo->setObjectName(QStringLiteral("Memo") + QString::number(Memos.size()));
            // Page y values fall towards the bottom, so y2 - y1 is negative and the height needs
            // its sign turned.
            memo->setGeometry(FPreview.PageToScreenX(x1), top,
                              FPreview.PageToScreenLength(x2 - x1) - FPreview.MarginX,
                              int(environment::Round(-double(FPreview.PageToScreenLength(y2 - y1)))));
            memo->setProperty(TagProperty, FindLastDoubleBar(text) > 0 ? 11 : 0);
            memo->setPlainText(ToEditor(ShownText(text)));
            memo->show();
        } else {
            auto* edit = new QLineEdit(panel);
            Edits.push_back(edit);
            edit->hide();
            ApplyFont(*edit, font, FPreview);
            int tag = FindLastDoubleBar(text) > 0 ? 11 : 0;
            const QString name = line.mid(30, 10);
            if (!name.trimmed().isEmpty()) {
                tag += 100;
                // The tool tip doubles as the field's key: EditFieldContinuously() reads the name
                // from it and refuses an edit whose tool tip is empty.
                edit->setToolTip(name);
            }
            edit->setProperty(TagProperty, tag);
            edit->setFrame(false);
            edit->setStyleSheet(QStringLiteral("QLineEdit{background:white}QLineEdit:focus{background:yellow}"));
            edit->setObjectName(QStringLiteral("Edit") + QString::number(index));
            edit->setAlignment(kind == QLatin1String("RC")   ? Qt::AlignRight
                               : kind == QLatin1String("CC") ? Qt::AlignHCenter
                                                             : Qt::AlignLeft);
            // The factor turns the negative length positive and adds half the height: -20 becomes
            // 30.
            edit->setGeometry(FPreview.PageToScreenX(x1), top, FPreview.PageToScreenLength(x2 - x1),
                              int(environment::Round(FPreview.PageToScreenLength(y2 - y1) * -1.5)));
            edit->setText(ShownText(text));
            edit->show();
        }
    }
}

// With removeActive set, the focused rich field is deleted from the page. With storeRich off, the
// first rich editor goes into the page's last two lines and the walk ends there. Otherwise every
// field that has an editor is written back.
void TFieldEditors::StoreFieldEditors(bool storeRich, bool removeActive)
{
    QStringList* lines = CurrentPageLines();
    if (!lines)
        return;
    // One counter per kind: the n-th line of a kind belongs to the n-th editor in that kind's
    // list. A line beyond the end of its list is left alone.
    size_t edits = 0, memos = 0, riches = 0;
    for (int index = 0; index < lines->size(); ++index) {
        QString& line = (*lines)[index];
        if (!line.startsWith(QLatin1String("PaintEdt")))
            continue;
        const QString kind = line.mid(8, 2);
        if (kind == QLatin1String("RE")) {
            if (riches >= RichEdits.size())
                continue;
            QTextEdit* rich = RichEdits[riches++];
            if (removeActive) {
                if (QApplication::focusWidget() != rich)
                    continue;
                // Saves what was typed in all fields first, because the rebuild below creates the
                // editors anew from the lines.
                StoreFieldEditors(true, false);
                // Two removals at the same index take the PaintEdtRE line and then the line that
                // has moved up into its place.
                lines->removeAt(index);
                if (index < lines->size())
                    lines->removeAt(index);
                PageModifiedFlag() = true;
                PrntCopyStoreEditedPage();
                // Rebuilt without the deleted field.
                FreeFieldEditors();
                CreateFieldEditors();
                // The walk cannot go on: the line reference and the editor pointer are no longer
                // valid here.
                return;
            }
            if (!storeRich) {
                // The newest field of design mode: its text goes into the page's last two lines.
                const QString source = FromEditor(PrintableRichSource(*RichEdits.front()->document(), FPreview.Zoom));
                const int n = int(lines->size());
                // The last two lines have to be the PaintEdtRE line and its RTFText line, in that
                // order; their first 40 and 30 characters are kept and the source is replaced.
                if (n >= 2) {
                    (*lines)[n - 2] = lines->at(n - 2).left(40) + source;
                    (*lines)[n - 1] = lines->at(n - 1).left(30) + source;
                }
                break;
            }
            const QStringList pair = RichFieldLines(*rich, FPreview.MarginX);
            // Assigned before the insert below, which may move the list's storage and leave this
            // reference dangling.
            line = pair[0];
            const QString& rtf = pair[1];
            if (index + 1 < lines->size() && lines->at(index + 1).startsWith(QLatin1String("RTFText   ")))
                (*lines)[index + 1] = rtf;
            else
                lines->insert(index + 1, rtf);
            ++index;
            PageModifiedFlag() = true;
            continue;
        }
        QString editorText;
        if (kind == QLatin1String("Mo")) {
            if (memos >= Memos.size())
                continue;
            editorText = FromEditor(Memos[memos++]->toPlainText());
        } else {
            if (edits >= Edits.size())
                continue;
            editorText = Edits[edits++]->text();
        }
        if (removeActive)
            continue;
        // Searched in the whole line, so the original is p - 41 characters long: with p = 45 it is
        // the 4 characters from 40 on. "Kiel" edited to "Bonn" becomes "Kiel||Bonn"; a further
        // edit replaces only the part after the bars, and typing "Kiel" again removes bars and
        // change.
        const int p = FindLastDoubleBar(line);
        if (p == 0) {
            if (FieldText(line) != editorText) {
                line += QStringLiteral("||") + editorText;
                PageModifiedFlag() = true;
            }
        } else if (editorText != line.mid(40, p - 41)) {
            line = line.left(p - 1) + QStringLiteral("||") + editorText;
            PageModifiedFlag() = true;
        } else {
            line = line.left(p - 1);
            PageModifiedFlag() = true;
        }
    }
    PrntCopyStoreEditedPage();
}

// Drops text that has not been stored, so StoreFieldEditors() comes first where it matters. A
// second call finds empty lists and does nothing.
void TFieldEditors::FreeFieldEditors()
{
    // Out of the lists before they are freed: a focus change while one of them goes must not find it.
    for (QLineEdit* edit : std::exchange(Edits, {}))
        delete edit;
    for (QPlainTextEdit* memo : std::exchange(Memos, {}))
        delete memo;
    for (QTextEdit* rich : std::exchange(RichEdits, {}))
        delete rich;
}

void TFieldEditors::AddRichTextField()
{
    QStringList* lines = CurrentPageLines();
    if (!lines)
        return;
    int found = -1;
    for (int index = int(lines->size()) - 1; index >= 0 && found < 0; --index)
        if (lines->at(index).startsWith(QLatin1String("PaintEdtRE")))
            found = index;
    // Without a rich field line on the page, the existing editors stay untouched.
    if (found < 0)
        return;
    const QString& line = lines->at(found);
    // Design mode keeps one new field at a time.
    const int count = int(RichEdits.size()) + 1;
    for (QTextEdit* rich : RichEdits)
        delete rich;
    RichEdits.clear();
    auto* rich = new QTextEdit(FPreview.PanelZeichenBereich);
    RichEdits.push_back(rich);
    SetFlatRichEditStyle(*rich);
    rich->setGeometry(Column(line, 0), Column(line, 1), Column(line, 2), Column(line, 3));
    // The count is taken before the old editors are deleted: with three of them the new one is
    // named "RichEd40".
    rich->setObjectName(QStringLiteral("RichEd") + QString::number(10 * count));
    rich->clear();
    rich->show();
}

// Puts the original text back into the focused line edit or memo and cuts the change from the
// page. Rich fields are left out, as their lines keep no original.
void TFieldEditors::RestoreFieldText()
{
    QWidget* focused = FocusedEditor();
    QStringList* lines = CurrentPageLines();
    if (!focused || !lines)
        return;
    auto* edit = qobject_cast<QLineEdit*>(focused);
    auto* memo = qobject_cast<QPlainTextEdit*>(focused);
    if (!edit && !memo)
        return;
    const QString current = edit ? edit->text() : FromEditor(memo->toPlainText());
    for (QString& line : *lines) {
        if (!line.startsWith(QLatin1String("PaintEdt")))
            continue;
        const QString text = FieldText(line);
        const int bar = FindLastDoubleBar(text);
        // The field is found by its text, not its position, so the change must already be stored
        // in the line; text typed since then finds no match. The walk goes on after a hit and
        // treats further lines with the same changed text alike.
        if (bar == 0 || text.mid(bar + 1) != current)
            continue;
        const QString original = text.left(bar - 1);
        if (edit)
            edit->setText(original);
        else
            memo->setPlainText(ToEditor(original));
        // For "Kiel||Bonn" bar is 5, so 44 characters remain: the 40 of the line's head and
        // "Kiel".
        line = line.left(40 + bar - 1);
        PageModifiedFlag() = true;
    }
    PrntCopyStoreEditedPage();
}

void TFieldEditors::EditFieldContinuously()
{
    // Taken before the dialog opens, since the focus moves away from the field then.
    auto* edit = qobject_cast<QLineEdit*>(FocusedEditor());
    if (!edit || edit->toolTip().isEmpty())
        return;
    FumPrepareInput(QStringLiteral("Feldname: ") + edit->toolTip(), 50);
    TFumarDialog* dialog = FumDialog();
    if (!dialog)
        return;
    dialog->setWindowTitle(QStringLiteral("fortlaufende Änderung"));
    dialog->LabelTitle->setText(QStringLiteral("Bitte eingeben:"));
    dialog->PictureName.clear();
    dialog->EditEingabe->setText(edit->text());
    dialog->EditEingabe->setFixedWidth(200);
    const QString before = edit->text();
    // The dialog is freed when it closes: its text is followed while it is open.
    QString answer = before;
    // With the dialog as context object, the connection ends when the dialog is freed, so the
    // local variable is not written to afterwards.
    QObject::connect(dialog->EditEingabe, &QLineEdit::textChanged, dialog,
                     [&answer](const QString& text) { answer = text; });
    const bool ok = FumRun() == QDialog::Accepted;
    // Cancelling, or confirming the same text, leaves the field, the page and the flag as they
    // were.
    if (ok && answer != before) {
        edit->setText(answer);
        PrntCopyReplaceFieldText(edit->toolTip(), answer);
        PageModifiedFlag() = true;
    }
}

} // namespace print

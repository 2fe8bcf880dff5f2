#include "FieldHint.h"

#include "ToolsQN.h"
#include "frmMeldungI18N.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFontMetrics>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace environment {

namespace {

const char* const HintName = "FieldHint";

// Hides the hint when its field loses the focus or goes.
class THintCloser : public QObject {
public:
    THintCloser(QLabel* hint) : QObject(hint), FHint(hint) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)
            FHint->hide();
        return false;
    }

private:
    QLabel* FHint;
};

// What a key press puts into a field: the clipboard's text for a paste, the text of a printable key
// without a command modifier (some platforms give Ctrl+V its letter as text), else nothing.
QString InsertedText(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste))
        return QApplication::clipboard()->text();
    if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return key->text();
    return {};
}

// The text Edit would hold with Inserted put in at its caret, over its selection; At gets the caret
// after it.
QString TextWith(const QLineEdit* edit, const QString& inserted, int& at)
{
    QString text = edit->text();
    at = edit->cursorPosition();
    if (edit->hasSelectedText()) {
        at = edit->selectionStart();
        text.remove(at, edit->selectedText().size());
    }
    text.insert(at, inserted);
    at += int(inserted.size());
    return text;
}

// A line edit whose length is limited (QLineEdit's default is no limit).
bool HasLengthLimit(const QLineEdit* edit)
{
    return edit->maxLength() < 32767;
}

QString LengthRefusal(const QString& inserted, int maxLength)
{
    return FormatText(TextOrFallback(9972, "\"%s\" wurde nicht übernommen: dieses Feld nimmt höchstens %s Zeichen auf."),
                      inserted, QString::number(maxLength), {});
}

QString ShownLimit(double x)
{
    return QLocale().toString(x, 'g', 15);
}

// What a decimal-number field or cell takes: a minus in front or not, and the range of its value.
struct TDecimalRule {
    bool Negative = true;
    bool Ranged = false;
    double Lowest = 0;
    double Highest = 0;
};

// An editable list completes a typed start inline to the first entry it begins, the rest marked.
// A refused key withdraws that rest: the box holds what the user typed ("4,5" never leaves 45), and
// the list's own check on leaving decides about it.
void WithdrawInlineCompletion(const QWidget* field, QLineEdit* edit)
{
    const auto* list = qobject_cast<const QComboBox*>(field);
    const QCompleter* completer = edit ? edit->completer() : nullptr;
    if (!list || !list->isEditable() || !completer || completer->completionMode() != QCompleter::InlineCompletion ||
        !edit->hasSelectedText())
        return;
    const int start = edit->selectionStart();
    if (start + edit->selectedText().size() != edit->text().size() ||
        edit->text().left(start).compare(completer->completionPrefix(), completer->caseSensitivity()) != 0)
        return; // a selection of the user's own
    edit->del();
}

// Tells what a field's validator would drop: the text a key or a paste would make is checked as the
// field will check it, before the field sees the key. A number beyond the range that the validator
// would still let stand half-typed ("9999" where 1000 is the highest: more digits only make it
// larger) is refused here too, so that no field is left holding a value it does not take. The keys
// typed after a refused one are refused with it (TRefusedKeys: "2,5" never becomes 25, "1e3" never
// 13). A list that offers only its own entries refuses every typed key, so that no letter picks
// an entry by its first character. A field with a length limit refuses what would make it longer.
class TRefusalTeller : public QObject {
public:
    /// Allowed: what the field takes, as the hint tells it of a refused text ("%s": that text);
    /// empty for the hint that suits the field's kind.
    explicit TRefusalTeller(QWidget* field, QString allowed = {}) : QObject(field), FField(field), FAllowed(std::move(allowed))
    {
        setObjectName(QLatin1String(TellerName));
    }
    /// A field (or cell editor) of one decimal number: Rule answers, for each key, what it takes;
    /// nothing for a cell that holds no number, where every key passes.
    void SetDecimalRule(std::function<std::optional<TDecimalRule>()> rule) { FDecimal = std::move(rule); }

    static constexpr const char* TellerName = "RefusalTeller";

    /// What was typed with the refused keys ("65" where the field kept "6"), while the field stands
    /// as they left it; empty otherwise.
    QString TypedWithRefusedKeys() const
    {
        const QLineEdit* line = LineOf(FField);
        return line && !FTyped.isEmpty() && line->text() == FTypedLeft ? FTyped : QString();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            FRefused.End();
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool paste = key->matches(QKeySequence::Paste);
        const QString inserted = InsertedText(key);
        FRefused.KeyPressed(key);
        if (inserted.isEmpty() || paste) {
            if (!IsModifierKey(key))
                FTyped.clear(); // a key that types nothing, or a paste, starts the typing afresh
            if (inserted.isEmpty())
                return false;
        }
        // A key typed after a refused one goes with it, a digit silently (the refused key's hint
        // stands); another key the field refuses anyway is told.
        const bool held = !paste && FRefused.Holds(LineOf(FField));
        if (held && inserted.size() == 1 && inserted.at(0).isDigit()) {
            KeepTyped(inserted);
            QApplication::beep();
            return true;
        }
        std::optional<TDecimalRule> decimal;
        if (FDecimal) {
            decimal = FDecimal();
            if (!decimal)
                return false; // a cell of text
        }
        // A list of entries (a pick list) finds an entry by the first letters of its text: a key
        // that begins none is refused.
        if (auto* view = qobject_cast<QAbstractItemView*>(FField); view && view->model()) {
            if (inserted == QLatin1String(" ") || paste)
                return false;
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                if (model->index(row, 0, view->rootIndex()).data().toString().trimmed().startsWith(inserted, Qt::CaseInsensitive))
                    return false;
            Refuse(FormatText(TextOrFallback(9917, "\"%s\" wurde nicht übernommen: diese Liste bietet nur ihre "
                                                   "Einträge an; die Pfeiltasten wählen einen."),
                              inserted.trimmed(), {}, {}));
            return true;
        }
        if (auto* list = qobject_cast<QComboBox*>(FField); list && !list->isEditable()) {
            if (inserted == QLatin1String(" "))
                return false; // opens the list
            Refuse(FormatText(TextOrFallback(9917, "\"%s\" wurde nicht übernommen: diese Liste bietet nur ihre "
                                                   "Einträge an; die Pfeiltasten wählen einen."),
                              inserted.trimmed(), {}, {}));
            return true;
        }
        auto* spin = qobject_cast<QAbstractSpinBox*>(FField);
        auto* edit = spin ? spin->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(FField);
        if (auto* list = qobject_cast<QComboBox*>(FField); list && list->isEditable())
            edit = list->lineEdit(); // the list takes the keys and hands them to its line edit
        if (!edit)
            return false;
        int at = 0;
        const QString text = TextWith(edit, inserted, at);
        const QString number = spin ? Unwrapped(spin, text) : text;
        QValidator::State state = QValidator::Acceptable;
        std::optional<std::pair<int, int>> range;
        QString checked = text;
        if (auto* whole = qobject_cast<QSpinBox*>(FField)) {
            range = {whole->minimum(), whole->maximum()};
            state = spin->validate(checked, at);
        } else if (spin) {
            state = spin->validate(checked, at);
        } else if (decimal) {
            state = DecimalValidator(decimal->Negative).validate(checked, at);
        } else if (auto* bounds = qobject_cast<const QIntValidator*>(edit->validator())) {
            range = {bounds->bottom(), bounds->top()};
            state = bounds->validate(checked, at);
        } else if (const QValidator* validator = edit->validator()) {
            state = validator->validate(checked, at);
        }
        // A whole number is digits and a sign: a group separator the validator's locale would pass
        // ("2.5" as 25) is refused like a comma.
        if (range && std::any_of(inserted.begin(), inserted.end(), [](QChar c) {
                return !c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('+') && !c.isSpace();
            }))
            state = QValidator::Invalid;
        bool isWhole = false;
        const int value = number.trimmed().toInt(&isWhole);
        const bool beyond = range && isWhole && ((value > range->second && value > 0) || (value < range->first && value < 0));
        const bool decimalBeyond = state != QValidator::Invalid && decimal && decimal->Ranged && DecimalBeyond(text, *decimal);
        if (state != QValidator::Invalid && !beyond && !decimalBeyond) {
            if (HasLengthLimit(edit) && text.size() > edit->maxLength()) {
                WithdrawInlineCompletion(FField, edit);
                Refuse(LengthRefusal(inserted, edit->maxLength()));
                if (!paste)
                    FRefused.Refused(edit);
                return true;
            }
            if (held) {
                KeepTyped(inserted);
                QApplication::beep(); // the hint of the refused key still stands
                return true;
            }
            FTyped.clear();
            return false;
        }
        WithdrawInlineCompletion(FField, edit);
        if (!paste) {
            FTyped = held && !FTyped.isEmpty() ? FTyped + inserted : text;
            FTypedLeft = edit->text();
        }
        if (decimalBeyond)
            Refuse(FormatText(TextOrFallback(9971, "\"%s\" liegt außerhalb des Bereichs: dieses Feld nimmt Zahlen von %s bis %s auf."),
                              text.trimmed(), ShownLimit(decimal->Lowest), ShownLimit(decimal->Highest)));
        else if (decimal && !paste && GroupSeparatorTyped(inserted))
            Refuse(GroupSeparatorMessage(text)); // "7.5" is no 75
        else if (!FAllowed.isEmpty() && paste)
            Refuse(PasteRefusal(inserted, text));
        else if (!FAllowed.isEmpty())
            Refuse(FormatText(FAllowed, inserted.trimmed(), {}, {}));
        else if (decimal && paste)
            Refuse(PasteRefusal(inserted, text, DecimalAllowed(decimal->Negative)));
        else if (decimal)
            Refuse(FormatText(DecimalAllowed(decimal->Negative), inserted.trimmed(), {}, {}));
        else if (range)
            Refuse(FormatText(TextOrFallback(9900, "\"%s\" wurde nicht übernommen: dieses Feld nimmt "
                                                   "ganze Zahlen von %s bis %s auf."),
                              inserted.trimmed(), QString::number(range->first), QString::number(range->second)));
        else if (paste)
            Refuse(NoNumberMessage(inserted));
        else
            Refuse(FormatText(TextOrFallback(9880, "\"%s\" wurde nicht übernommen: dieses Feld nimmt nur Ziffern auf."),
                              inserted, {}, {}));
        if (!paste)
            FRefused.Refused(edit);
        return true;
    }

    /// What a decimal-number field takes, as its hint of a refused key says it ("%s": the key).
    static QString DecimalAllowed(bool negative)
    {
        return negative ? TextOrFallback(9941, "\"%s\" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus Ziffern mit "
                                               "höchstens einem Komma und einem Minus am Anfang auf.")
                        : TextOrFallback(9942, "\"%s\" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus Ziffern mit "
                                               "höchstens einem Komma auf.");
    }

private:
    // The line edit a key types into: the field, a spin box's or an editable list's.
    static QLineEdit* LineOf(QWidget* field)
    {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
            return spin->findChild<QLineEdit*>();
        if (auto* list = qobject_cast<QComboBox*>(field))
            return list->isEditable() ? list->lineEdit() : nullptr;
        return qobject_cast<QLineEdit*>(field);
    }
    // One number: a minus only in front where it is taken, one decimal separator of the locale.
    QRegularExpressionValidator& DecimalValidator(bool negative)
    {
        auto& validator = negative ? FSigned : FUnsigned;
        if (!validator) {
            const QString point = QRegularExpression::escape(QLocale().decimalPoint());
            validator = std::make_unique<QRegularExpressionValidator>(
                QRegularExpression((negative ? QStringLiteral("-?") : QString()) + QStringLiteral("[0-9]*(") + point + QStringLiteral("[0-9]*)?")));
        }
        return *validator;
    }
    // A number half-typed beyond the range: more digits only take it further away. A value between
    // 0 and a positive lowest is still on its way ("4" to 45).
    static bool DecimalBeyond(QString text, const TDecimalRule& rule)
    {
        text = text.trimmed();
        if (text.endsWith(QLocale().decimalPoint()))
            text.chop(QLocale().decimalPoint().size());
        if (text.isEmpty() || text == QLatin1String("-"))
            return false;
        const std::optional<double> value = TypedNumber(text);
        return value && ((*value > rule.Highest && *value > 0) || (*value < rule.Lowest && *value < 0));
    }
    // A paste: why it was not put in (no number, or one that would leave none, "-18" behind "-18"),
    // then what the field takes.
    QString PasteRefusal(const QString& inserted, const QString& result, const QString& allowed = {}) const
    {
        const QString whatItTakes = allowed.isEmpty() ? FAllowed : allowed;
        QString pasted = inserted.trimmed();
        const bool number = !pasted.isEmpty() && TypedNumber(pasted).has_value();
        const QString why =
            number ? FormatText(TextOrFallback(9944, "\"%s\" wurde nicht eingefügt: das Feld hielte dann \"%s\", und das ist keine Zahl."),
                                inserted.trimmed(), result, {})
                   : NoNumberMessage(inserted);
        // What the field takes, as its hint of a typed key says it after the colon.
        QString takes = whatItTakes.mid(whatItTakes.indexOf(QStringLiteral(": ")) + 2);
        if (!takes.isEmpty())
            takes[0] = takes[0].toUpper();
        return why + QLatin1Char(' ') + takes;
    }
    static QString Unwrapped(const QAbstractSpinBox* spin, QString text)
    {
        if (const auto* whole = qobject_cast<const QSpinBox*>(spin)) {
            if (text.startsWith(whole->prefix()))
                text.remove(0, whole->prefix().size());
            if (text.endsWith(whole->suffix()))
                text.chop(whole->suffix().size());
        }
        return text;
    }
    static bool IsModifierKey(const QKeyEvent* key)
    {
        const int code = key->key();
        return code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt || code == Qt::Key_Meta ||
               code == Qt::Key_AltGr || code == 0;
    }
    // A key that went with a refused one: it belongs to what was typed.
    void KeepTyped(const QString& inserted)
    {
        if (!FTyped.isEmpty())
            FTyped += inserted;
    }
    void Refuse(const QString& message)
    {
        QApplication::beep();
        ShowFieldHint(FField, message);
    }
    QWidget* FField;
    QString FAllowed;
    std::function<std::optional<TDecimalRule>()> FDecimal;
    std::unique_ptr<QRegularExpressionValidator> FSigned, FUnsigned;
    TRefusedKeys FRefused;
    QString FTyped;     // the typed text with its refused keys
    QString FTypedLeft; // the field's text as the refused keys left it
};

// The field a key press typed into: a line edit, or the line edit of an editable list (which gets
// its keys through the list).
QLineEdit* TypedLine(QObject* receiver, QWidget*& field)
{
    if (auto* line = qobject_cast<QLineEdit*>(receiver)) {
        field = line;
        return line;
    }
    if (auto* list = qobject_cast<QComboBox*>(receiver); list && list->isEditable() && list->lineEdit()) {
        field = list;
        return list->lineEdit();
    }
    return nullptr;
}

// Tells a key that a field's length limit would drop (see TellLengthLimits); a field with a refusal
// teller of its own checks its limit there.
class TLengthTeller : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
            return false;
        QWidget* field = nullptr;
        QLineEdit* line = TypedLine(receiver, field);
        if (!line || !HasLengthLimit(line) || line->isReadOnly() ||
            field->findChild<TRefusalTeller*>(QLatin1String(TRefusalTeller::TellerName), Qt::FindDirectChildrenOnly))
            return false;
        const QString inserted = InsertedText(static_cast<QKeyEvent*>(event));
        int at = 0;
        if (inserted.isEmpty() || TextWith(line, inserted, at).size() <= line->maxLength())
            return false;
        QApplication::beep();
        ShowFieldHint(field, LengthRefusal(inserted, line->maxLength()));
        return true;
    }
};

// Puts a number rule on each line edit that a view's delegates open as a cell editor.
class TCellEditorWatcher : public QObject {
public:
    TCellEditorWatcher(QAbstractItemView* view, std::function<TCellNumber(const QModelIndex&)> kind)
        : QObject(view), FView(view), FKind(std::move(kind))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ChildPolished)
            return false;
        auto* editor = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(event)->child());
        if (!editor || editor->findChild<TRefusalTeller*>(QLatin1String(TRefusalTeller::TellerName), Qt::FindDirectChildrenOnly))
            return false;
        auto* teller = new TRefusalTeller(editor);
        QPointer<QAbstractItemView> view = FView;
        teller->SetDecimalRule([view, editor, kind = FKind]() -> std::optional<TDecimalRule> {
            if (!view)
                return std::nullopt;
            // The cell under the editor; the current one while it is not placed yet.
            QModelIndex index = view->indexAt(editor->geometry().center());
            if (!index.isValid())
                index = view->currentIndex();
            const TCellNumber number = index.isValid() ? kind(index) : TCellNumber::None;
            if (number == TCellNumber::None)
                return std::nullopt;
            TDecimalRule rule;
            rule.Negative = number == TCellNumber::Any;
            return rule;
        });
        editor->installEventFilter(teller);
        return false;
    }

private:
    QAbstractItemView* FView;
    std::function<TCellNumber(const QModelIndex&)> FKind;
};

// Where the user may look or type next: the shown parts of the other controls of Field's window
// that take the focus (fields, lists, buttons), in global coordinates; the field's own parts and
// what holds it are not among them.
QList<QRect> ControlsAround(const QWidget* field)
{
    QList<QRect> controls;
    const QWidget* window = field->window();
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w == field || w->isWindow() || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled() ||
            field->isAncestorOf(w) || w->isAncestorOf(field) || w->window() != window)
            continue;
        const QRect shown = w->visibleRegion().boundingRect();
        if (!shown.isEmpty())
            controls << QRect(w->mapToGlobal(shown.topLeft()), shown.size());
    }
    return controls;
}

// Text with a break allowed between any two characters of a word wider than Width.
QString Breakable(const QString& text, const QFontMetrics& metrics, int width)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QString result;
    qsizetype from = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(from, match.capturedStart() - from);
        const QString w = match.captured();
        if (metrics.horizontalAdvance(w) <= width) {
            result += w;
        } else {
            for (qsizetype i = 0; i < w.size(); ++i) {
                if (i > 0 && !w.at(i).isLowSurrogate())
                    result += QChar(0x200B); // a break of no width
                result += w.at(i);
            }
        }
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

} // namespace

QPoint HintPlace(const QWidget* field, QSize size)
{
    const QPoint topLeft = field->mapToGlobal(QPoint(0, 0));
    const QRect own(topLeft, field->size());
    const QScreen* screen = field->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(own.topLeft() - QPoint(4096, 4096), QSize(8192, 8192));
    // Below the field, beside it at the right, above it, beside it at the left; where the controls
    // around take all of these (a field among others in a group), below the group that holds it, and
    // below each one holding that, as long as that is no more than a field's height below the field:
    // a hint far from its field is not read as its own. Below or above moved left at the screen's
    // right edge so that no part of the text is cut off.
    const auto inRoomX = [&](int x) { return std::max(room.left(), std::min(x, room.right() + 1 - size.width())); };
    QList<QPoint> places{QPoint(inRoomX(own.left()), own.bottom() + 1), QPoint(own.right() + 1, own.top()),
                         QPoint(inRoomX(own.left()), own.top() - size.height()), QPoint(own.left() - size.width(), own.top())};
    const int nearBelow = std::max(own.height(), 24);
    for (const QWidget* holder = field->parentWidget(); holder && !holder->isWindow(); holder = holder->parentWidget()) {
        const int y = holder->mapToGlobal(QPoint(0, holder->height())).y();
        if (y - (own.bottom() + 1) > nearBelow)
            break; // the holders around this one end further down still
        places << QPoint(inRoomX(own.left()), y);
    }
    // The first of them that is whole on the screen and covers no other control the user may need
    // (the next field of a column: the hint of "Horizontal" never over "Vertikal"); where each of
    // them covers one, the first whole on the screen, just below the field if there is room, over
    // a neighbour for the moment rather than far from its field.
    const QList<QRect> controls = ControlsAround(field);
    std::optional<QPoint> whole;
    for (const QPoint& at : places) {
        const QRect rect(at, size);
        if (!room.contains(rect))
            continue;
        if (!whole)
            whole = at;
        if (std::none_of(controls.begin(), controls.end(), [&rect](const QRect& c) { return c.intersects(rect); }))
            return at;
    }
    return whole.value_or(places.first());
}

void TRefusedKeys::Refused(const QLineEdit* line)
{
    if (!line)
        return; // a list: its keys stand alone
    FActive = true;
    FText = line->text();
    FAt = line->cursorPosition();
    FSelectionStart = line->hasSelectedText() ? line->selectionStart() : -1;
    FSelectionLength = line->hasSelectedText() ? int(line->selectedText().size()) : 0;
}

void TRefusedKeys::KeyPressed(const QKeyEvent* key)
{
    const int code = key->key();
    const bool modifier = code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt || code == Qt::Key_Meta ||
                          code == Qt::Key_AltGr || code == 0;
    // A paste is a text of its own, checked whole; Backspace and Enter carry control characters.
    const bool types = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!modifier && !types)
        End();
}

bool TRefusedKeys::Holds(const QLineEdit* line)
{
    if (!FActive)
        return false;
    const int selectionStart = line && line->hasSelectedText() ? line->selectionStart() : -1;
    const int selectionLength = line && line->hasSelectedText() ? int(line->selectedText().size()) : 0;
    // A click that moved the caret or a selection made anew starts the typing afresh.
    FActive = line && line->text() == FText && line->cursorPosition() == FAt && selectionStart == FSelectionStart &&
              selectionLength == FSelectionLength;
    return FActive;
}

void TellRefusedInput(QWidget* field, const QString& allowed)
{
    if (field->findChild<TRefusalTeller*>(QLatin1String(TRefusalTeller::TellerName), Qt::FindDirectChildrenOnly))
        return; // told once
    auto* teller = new TRefusalTeller(field, allowed);
    field->installEventFilter(teller);
    if (auto* list = qobject_cast<QComboBox*>(field); list && !list->isEditable())
        list->view()->installEventFilter(teller); // the open list, too
}

QString TypedWithRefusedKeys(const QWidget* field)
{
    const auto* teller =
        field ? field->findChild<TRefusalTeller*>(QLatin1String(TRefusalTeller::TellerName), Qt::FindDirectChildrenOnly) : nullptr;
    return teller ? teller->TypedWithRefusedKeys() : QString();
}

void TellRefusedInput(QWidget* field)
{
    TellRefusedInput(field, QString());
}

void AcceptOnlyCharacters(QLineEdit* field, const QString& characters)
{
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QLatin1Char('[') + QRegularExpression::escape(characters) + QStringLiteral("]*")), field));
    TellRefusedInput(field);
}

void AcceptOnlyDecimalNumber(QLineEdit* field, double lowest, double highest)
{
    // One number: a minus only in front where the range has negatives, one decimal comma; a point
    // is refused at the key as the number edit refuses it ("7.5" is never 75), and so is a number
    // beyond the range. The validator keeps a drop to the same rule.
    const bool negative = lowest < 0;
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression((negative ? QStringLiteral("-?") : QString()) + QStringLiteral("[0-9]*(") +
                           QRegularExpression::escape(QLocale().decimalPoint()) + QStringLiteral("[0-9]*)?")),
        field));
    auto* teller = new TRefusalTeller(field);
    TDecimalRule rule;
    rule.Negative = negative;
    rule.Ranged = true;
    rule.Lowest = lowest;
    rule.Highest = highest;
    teller->SetDecimalRule([rule] { return std::optional<TDecimalRule>(rule); });
    field->installEventFilter(teller);
}

void AcceptOnlyDecimalNumbersInCells(QAbstractItemView* view, std::function<TCellNumber(const QModelIndex&)> kind)
{
    view->viewport()->installEventFilter(new TCellEditorWatcher(view, std::move(kind)));
}

void TellLengthLimits()
{
    static QPointer<TLengthTeller> installed;
    if (installed || !qApp)
        return;
    installed = new TLengthTeller(qApp);
    qApp->installEventFilter(installed);
}

void ShowFieldHint(QWidget* field, const QString& text)
{
    auto* hint = field->findChild<QLabel*>(QLatin1String(HintName), Qt::FindDirectChildrenOnly);
    if (!hint) {
        hint = new QLabel(field, Qt::ToolTip);
        hint->setObjectName(QLatin1String(HintName));
        hint->setForegroundRole(QPalette::ToolTipText);
        hint->setBackgroundRole(QPalette::ToolTipBase);
        hint->setAutoFillBackground(true);
        hint->setFrameShape(QFrame::Box);
        hint->setMargin(3);
        hint->setWordWrap(true);
        hint->setMaximumWidth(360);
        field->installEventFilter(new THintCloser(hint));
        // An editable list hands its line edit the focus change directly, past the edit's filters.
        if (auto* box = qobject_cast<QComboBox*>(field->parentWidget()); box && box->lineEdit() == field)
            box->installEventFilter(new THintCloser(hint));
    }
    // As wide as the text needs, up to its widest, so that a short message stands on one line; a word
    // too long for a line (a pasted text without a space) may break anywhere, else it would run out
    // over the hint's border.
    const int widest = 360;
    const QString shown = Breakable(text, hint->fontMetrics(), widest - 2 * hint->margin() - 2 * hint->frameWidth() - 8);
    hint->setText(shown);
    hint->setFixedWidth(std::min(widest, hint->fontMetrics().horizontalAdvance(shown) + 2 * hint->margin() + 8));
    hint->adjustSize();
    // Placed again once shown, when the window's frame is known.
    const auto place = [field, hint](QSize size) { hint->move(HintPlace(field, size)); };
    place(hint->size());
    hint->show();
    place(hint->frameGeometry().size());
}

QLabel* ShownFieldHint(const QWidget* field)
{
    auto* hint = field->findChild<QLabel*>(QLatin1String(HintName), Qt::FindDirectChildrenOnly);
    return hint && hint->isVisible() ? hint : nullptr;
}

} // namespace environment

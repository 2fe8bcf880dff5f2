#include "NumEdit.h"

#include "FieldHint.h"
#include "ToolsQN.h"
#include "frmMeldungI18N.h"

#include <QContextMenuEvent>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace controls {

namespace {

constexpr double MaxMagnitude = 999999999999.0;

QLocale PlainLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// What the user is told of text the field has no places for.
QString TooManyPlacesMessage(const QString& text, int integers, int decimals)
{
    if (decimals <= 0) // "0 Stellen nach dem Komma" would leave the user to work out "whole numbers only"
        return environment::FormatText(
            environment::TextOrFallback(9989, "\"%s\" passt nicht in dieses Feld: es nimmt nur ganze Zahlen mit höchstens %s "
                                              "Stellen auf."),
            text, QString::number(integers), {});
    return environment::FormatText(
        environment::TextOrFallback(9856, "\"%s\" passt nicht in dieses Feld: es nimmt Zahlen mit höchstens %s "
                                          "Stellen vor und %s Stellen nach dem Komma auf."),
        text, QString::number(integers), QString::number(decimals));
}

// What the user is told of a pasted text that is no number: it cannot be put in here.
QString PastedNoNumberMessage(const QString& text, int integers, int decimals)
{
    if (environment::GroupSeparatorTyped(text))
        return decimals > 0 ? environment::GroupSeparatorMessage(text) : TooManyPlacesMessage(text.trimmed(), integers, decimals);
    return environment::FormatText(
        environment::TextOrFallback(9858, "\"%s\" ist keine Zahl und kann hier nicht eingefügt werden."),
        text.trimmed(), {}, {});
}

// Names what the field takes besides digits: a decimal comma, a minus.
QString NotADigitMessage(QChar c, bool comma, bool minus)
{
    const QString text =
        comma && minus ? environment::TextOrFallback(9941, "\"%s\" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus "
                                                           "Ziffern mit höchstens einem Komma und einem Minus am Anfang auf.")
        : comma ? environment::TextOrFallback(9942, "\"%s\" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus Ziffern "
                                                    "mit höchstens einem Komma auf.")
        : minus ? environment::TextOrFallback(9943, "\"%s\" wurde nicht übernommen: dieses Feld nimmt eine ganze Zahl aus "
                                                    "Ziffern mit einem Minus am Anfang auf.")
                : environment::TextOrFallback(9880, "\"%s\" wurde nicht übernommen: dieses Feld nimmt nur Ziffern auf.");
    return environment::FormatText(text, QString(c), {}, {});
}

QString NegativeMessage(const QString& text)
{
    return environment::FormatText(
        environment::TextOrFallback(9857, "\"%s\" passt nicht in dieses Feld: es nimmt keine negativen Zahlen auf."),
        text, {}, {});
}

QString ShownNumber(double x)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(x, 'g', 15);
}

} // namespace

QString TooLargeMessage(const QString& text, double highest)
{
    return environment::FormatText(
        environment::TextOrFallback(9882, "\"%s\" ist zu groß: dieses Feld nimmt höchstens %s auf."), text,
        ShownNumber(highest), {});
}

void Beep()
{
    QApplication::beep();
}

void FocusAdjacentControl(QWidget* w, bool next)
{
    if (!w)
        return;
    QWidget* target = next ? w->nextInFocusChain() : w->previousInFocusChain();
    // Skip widgets that cannot take the focus by tab.
    for (int guard = 0; target && target != w && guard < 1000; ++guard) {
        if ((target->focusPolicy() & Qt::TabFocus) && target->isEnabled() && target->isVisibleTo(w->window()))
            break;
        target = next ? target->nextInFocusChain() : target->previousInFocusChain();
    }
    if (target && target != w)
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// --- model --------------------------------------------------------------------------------------------

TNumEditModel::TNumEditModel() = default;

QChar TNumEditModel::DecimalSeparator()
{
    return QLocale().decimalPoint().at(0);
}

QChar TNumEditModel::ThousandSeparator()
{
    return QLocale().groupSeparator().at(0);
}

double TNumEditModel::RoundTo(double x, int decimals)
{
    const double cut = QString::number(x, 'g', 15).toDouble();
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(cut * scale) / scale; // halves away from zero
    return QString::number(rounded, 'f', decimals).toDouble();
}

void TNumEditModel::Refresh()
{
    if (OnTextChanged)
        OnTextChanged();
}

void TNumEditModel::SetValue(double x)
{
    if (!std::isfinite(x) || x > MaxMagnitude || x < -MaxMagnitude)
        throw ENumEditError(QStringLiteral("Wert überschreitet zulässigen Gleitkomma-Bereich"));
    InSetValue = true;
    FValue = SavePrecision ? x : RoundTo(x, FDecimals);
    Refresh();
    InSetValue = false;
}

int TNumEditModel::GetAsInteger() const
{
    if (FValue < -2147483648.0 || FValue > 2147483647.0)
        throw ENumEditError(QStringLiteral("Wert überschreitet zulässigen Ganzzahl-Bereich"));
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST); // halves to the even neighbour
    const double r = std::nearbyint(FValue);
    std::fesetround(mode);
    return static_cast<int>(r);
}

void TNumEditModel::SetIntegers(int n)
{
    if (n < 1 || n > 12)
        throw ENumEditError(QStringLiteral("Gültige Werte für Integers: 1..12"));
    FIntegers = n;
    const QString digits = QString::number(std::fabs(std::round(FValue)), 'f', 0);
    if (digits.size() > n)
        FValue = 0;
    Refresh();
}

void TNumEditModel::SetDecimals(int n)
{
    if (n < 0 || n > 6)
        throw ENumEditError(QStringLiteral("Gültige Werte für Decimals: 0..6"));
    FDecimals = n;
    FValue = RoundTo(FValue, n);
    Refresh();
}

void TNumEditModel::SetAllowNegative(bool on)
{
    FAllowNegative = on;
    if (!on && FValue < 0)
        FValue = 0;
    Refresh();
}

void TNumEditModel::SetThousandSeparate(bool on)
{
    FThousandSeparate = on;
    if (on)
        FZeroPadded = false;
    Refresh();
}

void TNumEditModel::SetZeroPadded(bool on)
{
    FZeroPadded = on;
    if (on)
        FThousandSeparate = false;
    Refresh();
}

QString TNumEditModel::FormatText(bool focused) const
{
    const QLocale plain = PlainLocale();
    if (focused)
        return plain.toString(FValue, 'f', FDecimals);
    if (BlankWhenZero && FValue == 0)
        return {};
    if (FZeroPadded) {
        QString text = plain.toString(FValue, 'f', FDecimals);
        const bool negative = text.startsWith(u'-');
        if (negative)
            text.remove(0, 1);
        const int length = FDecimals > 0 ? FIntegers + FDecimals + 1 : FIntegers;
        while (text.size() < length)
            text.prepend(u'0');
        return negative ? u'-' + text : text;
    }
    if (FThousandSeparate)
        return QLocale().toString(FValue, 'f', FDecimals);
    return plain.toString(FValue, 'f', FDecimals);
}

double TNumEditModel::ParseText(const QString& text) const
{
    QString t = text;
    t.remove(ThousandSeparator());
    // A field the user emptied (Backspace leaves the separator or a sign) stands for 0.
    if (t.isEmpty() || t == QLatin1String("-") || t == QString(DecimalSeparator()) || t == QLatin1Char('-') + DecimalSeparator())
        return 0;
    bool ok = false;
    const double v = PlainLocale().toDouble(t, &ok);
    if (!ok)
        throw ENumEditError(text + QStringLiteral(" ist kein gültiger Wert"));
    return v;
}

void TNumEditModel::ApplyLimits()
{
    if ((Limits == vtMinMax || Limits == vtOnlyMax) && FValue > MaxValue)
        SetValue(MaxValue);
    if ((Limits == vtMinMax || Limits == vtOnlyMin) && FValue < MinValue)
        SetValue(MinValue);
}

int TNumEditModel::IntegerDigitCount(const QString& text) const
{
    return IntegerDigitCountOf(text, FValue);
}

int TNumEditModel::IntegerDigitCountOf(const QString& text, double value) const
{
    if (text.isEmpty() || text == QLatin1String("-") || text.startsWith(DecimalSeparator()))
        return 0;
    const QString digits = QString::number(std::round(value), 'f', 0);
    return static_cast<int>(digits.size()) - (value < 0 ? 1 : 0);
}

double TNumEditModel::Capacity() const
{
    return std::min(std::pow(10.0, FIntegers) - std::pow(10.0, -FDecimals), MaxMagnitude);
}

int TNumEditModel::DecimalDigitCount(const QString& text)
{
    const int p = text.indexOf(DecimalSeparator());
    return p < 0 ? 0 : static_cast<int>(text.size()) - p - 1;
}

bool TNumEditModel::CaretInIntegerPart(const QString& text, int caret)
{
    const int p = text.indexOf(DecimalSeparator());
    return p < 0 || caret < p + 1;
}

TNumKeyResult TNumEditModel::FilterChar(QChar c, TEditState& s, bool readOnly) const
{
    TNumKeyResult r;
    if (readOnly) {
        r.FireKeyPress = false;
        return r; // swallowed silently
    }
    const int code = c.unicode();
    const TEditState before = s;
    auto valueOf = [this](const QString& text) {
        try {
            return ParseText(text);
        } catch (const ENumEditError&) {
            return 0.0;
        }
    };
    double current = FValue;
    const QChar sep = DecimalSeparator();
    // The zero an empty value shows is no part of the number being typed: wherever a click put the
    // caret, the typing takes its place ("12,4" typed before "0,00" is 12,4, never 120,40).
    if (s.ZeroShown && s.SelLength == 0 &&
        ((c.isDigit() && code < 128) || (c == sep && FDecimals > 0) || (c == u'-' && FAllowNegative))) {
        s.Text = c == sep ? QStringLiteral("0") : QString();
        s.Caret = static_cast<int>(s.Text.size());
        current = 0;
    }
    if (s.SelLength > 0 && code != 13 && code != 27) {
        s.Text.remove(s.SelStart, s.SelLength);
        s.Caret = s.SelStart;
        s.SelLength = 0;
        // What is left decides how many digits may follow, not the value before the deletion
        // ("75" of 1975 typed over with "85" would stop at 195).
        current = valueOf(s.Text);
    }
    const QString typed = QString(s.Text).insert(std::clamp(s.Caret, 0, int(s.Text.size())), c);
    // A refused character leaves the text as it was, its selection too: typed over a selected
    // value, a letter would otherwise empty the field and store 0. Each refusal says why.
    auto reject = [&](const QString& why) {
        s = before;
        r.Char = QChar();
        r.Beep = true;
        r.Refusal = why;
    };
    if (c.isDigit() && code < 128) {
        const bool intPart = CaretInIntegerPart(s.Text, s.Caret);
        const double next = valueOf(typed);
        if (s.Text.startsWith(u'-') && s.Caret == 0)
            reject(environment::FormatText(environment::TextOrFallback(9881, "\"%s\" wurde nicht übernommen: vor dem "
                                                                             "Minuszeichen steht keine Ziffer."),
                                           typed, {}, {}));
        else if (intPart && IntegerDigitCountOf(s.Text, current) >= FIntegers)
            reject(TooManyPlacesMessage(typed, FIntegers, FDecimals));
        else if (!intPart && DecimalDigitCount(s.Text) >= FDecimals)
            reject(TooManyPlacesMessage(typed, FIntegers, FDecimals));
        else if (std::fabs(next) > MaxMagnitude)
            reject(TooManyPlacesMessage(typed, FIntegers, FDecimals)); // a value no reader could write back
        else if (TypedMax > 0 && next > TypedMax) {
            reject(TooLargeMessage(typed, TypedMax));
            r.TooLarge = true;
        }
        else
            r.Char = c;
    } else if (c == u'-') {
        if (current >= 0 && !FAllowNegative) {
            reject(NegativeMessage(QStringLiteral("-") + s.Text));
        } else if (s.Text.isEmpty()) {
            r.Char = c;
        } else if (s.Text.startsWith(u'-')) {
            s.Text.remove(0, 1);
            s.Caret = std::max(0, s.Caret - 1);
        } else {
            s.Text.prepend(u'-');
            s.Caret += 1;
        }
    } else if (c == u'+') {
        if (s.Text.startsWith(u'-')) {
            s.Text.remove(0, 1);
            s.Caret = std::max(0, s.Caret - 1);
        } else {
            r.Beep = true; // a number without a sign is positive already: nothing to refuse
        }
    } else if (c == sep && FDecimals > 0) {
        const int p = s.Text.indexOf(sep);
        if (p >= 0) {
            if (s.Caret == p) {
                s.Caret = p + 1; // typed over: the comma stands where the user put it
            } else {
                // A second comma, or one with digits between the caret and the number's comma ("12,4"
                // typed into 120 as 120,4): not the comma the user meant. Refused, its digits with it.
                reject(environment::FormatText(environment::TextOrFallback(9883, "\"%s\": die Zahl hat schon ein "
                                                                                 "Komma, ein zweites wurde nicht "
                                                                                 "übernommen."),
                                               typed, {}, {}));
            }
        } else {
            r.Char = c;
        }
    } else if (code == 8) {
        const int p = s.Text.indexOf(sep);
        if (s.Text != QString(sep) && p >= 0 && s.Caret == p + 1)
            s.Caret -= 1; // the separator is never deleted by Backspace
        else
            r.Char = c;
    } else if (code == 13) {
        if (!AutoAdvanceReturn)
            r.Char = c;
    } else if (code == 27) {
        r.Char = c;
    } else if (c == sep) {
        // A separator the field cannot take is told: dropped silently, the digits typed after it
        // would join on ("12,5" would become 125).
        reject(TooManyPlacesMessage(typed, FIntegers, FDecimals));
    } else if (c == ThousandSeparator()) {
        // Where the field takes whole numbers only, a hint about the decimal comma would send the
        // user to a key it refuses as well.
        reject(FDecimals > 0 ? environment::GroupSeparatorMessage(typed) : TooManyPlacesMessage(typed, FIntegers, FDecimals));
    } else {
        // Control characters (those of the clipboard keys) only beep; what the user typed is told.
        reject(c.isPrint() ? NotADigitMessage(c, FDecimals > 0, FAllowNegative) : QString());
    }
    return r;
}

QString TNumEditModel::InsertText(const QString& text, TEditState& state) const
{
    QString typed = text.trimmed();
    if (typed.startsWith(u'+'))
        typed.remove(0, 1);
    if (typed.isEmpty())
        return {};
    if (!environment::TypedNumber(typed))
        return PastedNoNumberMessage(typed, FIntegers, FDecimals);
    // The characters are typed one by one on a copy, each with the value its text has so far.
    TNumEditModel typing = *this;
    typing.OnTextChanged = nullptr;
    TEditState s = state;
    for (const QChar c : typed) {
        const TNumKeyResult r = typing.FilterChar(c, s, false);
        if (r.Char != c) {
            if (c == u'-' && !FAllowNegative)
                return NegativeMessage(typed);
            if (r.TooLarge)
                return TooLargeMessage(typed, TypedMax);
            return TooManyPlacesMessage(typed, FIntegers, FDecimals);
        }
        s.ZeroShown = false; // the zero the field showed has given way to the first character
        s.Caret = std::clamp(s.Caret, 0, int(s.Text.size()));
        s.Text.insert(s.Caret, c);
        s.Caret += 1;
        try {
            typing.FValue = ParseText(s.Text);
        } catch (const ENumEditError&) {
            typing.FValue = 0;
        }
    }
    state = s;
    return {};
}

// --- widget ------------------------------------------------------------------------------------------

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setFont(DefaultControlFont());
    FModel.OnTextChanged = [this] { UpdateText(); };
    connect(this, &QLineEdit::textChanged, this, &TNumEdit::TextChangedHandler);
    ApplyColors();
    SetValue(0);
}

void TNumEdit::SetValue(double x)
{
    FModel.SetValue(x);
}

void TNumEdit::SetAsInteger(int n)
{
    FModel.SetValue(n);
    UpdateText();
}

void TNumEdit::SetBlankWhenZero(bool on)
{
    FModel.BlankWhenZero = on;
    UpdateText();
}

void TNumEdit::UpdateText()
{
    FTypedSinceShown = false;
    const QString text = FModel.FormatText(FFocused);
    if (text == this->text()) {
        TextChangedHandler(); // the text is set again, which the change handling follows
        return;
    }
    setText(text);
}

void TNumEdit::TextChangedHandler()
{
    if (!(FModel.InSetValue && FModel.SavePrecision)) {
        try {
            FModel.SetParsedValue(FModel.ParseText(text())); // unrounded, also beyond the writer's range
        } catch (const ENumEditError& e) {
            setFocus();
            environment::ShowErrorBox(e.Message);
            return;
        }
    }
    const double parsed = FModel.Value();
    const QString typed = text();
    const bool typing = FFocused && !FModel.InSetValue && !FReformatting;
    FModel.ApplyLimits();
    // A typed value the range sets to another is told, while the field shows what it became.
    // Cut down to the highest, digits typed on would only join the cut value: they are refused.
    if (typing && FModel.Value() != parsed) {
        const QString became = ShownNumber(FModel.Value());
        const auto tell = [became](const QString& what) {
            return environment::FormatText(environment::TextOrFallback(9884, "\"%s\" liegt außerhalb des Bereichs "
                                                                             "dieses Feldes und wurde auf %s gesetzt."),
                                           what, became, {});
        };
        if (parsed > FModel.Value() && FModel.Value() >= 0)
            ShowCut(typed, tell);
        else
            ShowHint(tell(typed));
    }
    // Entering or leaving the field only shows the value anew: that changes nothing a page stores.
    if (FReformatting && FModel.Value() == FValueBeforeReformat)
        return;
    emit Changed();
    if (FFocused && AutoAdvanceChar && cursorPosition() == text().size()) {
        const bool full = FModel.Decimals() > 0 ? TNumEditModel::DecimalDigitCount(text()) >= FModel.Decimals()
                                                : FModel.IntegerDigitCount(text()) >= FModel.Integers();
        if (full)
            FocusAdjacentControl(this, true);
    }
}

void TNumEdit::Reformat()
{
    FValueBeforeReformat = FModel.Value();
    FReformatting = true;
    UpdateText();
    FReformatting = false;
}

void TNumEdit::ShowHint(const QString& text)
{
    environment::ShowFieldHint(this, text); // kept whole on the screen, as every field's hint
    FHint = environment::ShownFieldHint(this);
}

void TNumEdit::EndRefusal()
{
    FRefused.End();
    FCutTell = nullptr;
}

void TNumEdit::HideHint()
{
    FRefused.End();
    FCutTell = nullptr;
    if (FHint)
        FHint->hide();
}

void TNumEdit::ShowRefusal(const QString& text)
{
    if (text.isEmpty())
        return;
    if (hasFocus())
        ShowHint(text); // stays until the field is left
    else
        environment::ShowWarningText(text);
}

void TNumEdit::ShowCut(const QString& typed, const std::function<QString(const QString&)>& tell)
{
    if (!FFocused && !hasFocus()) {
        environment::ShowWarningText(tell(typed));
        return;
    }
    ShowHint(tell(typed));
    {
        FCutTell = tell;
        FCutTyped = typed;
        setCursorPosition(static_cast<int>(text().size()));
    }
}

void TNumEdit::hideEvent(QHideEvent* event)
{
    HideHint();
    QLineEdit::hideEvent(event);
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                              key == Qt::Key_Meta || key == Qt::Key_AltGr;
    FRefused.KeyPressed(event); // a key that types nothing ends a refusal
    if (!modifierOnly && !(FCutTell && !event->text().isEmpty() && event->text().at(0).isDigit()))
        FCutTell = nullptr;
    // navigation keys first
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FModel.AutoAdvanceReturn) {
        FocusAdjacentControl(this, true);
        return;
    }
    if (AutoAdvanceUpDown && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        FocusAdjacentControl(this, key == Qt::Key_Down);
        return;
    }
    const QChar sep = TNumEditModel::DecimalSeparator();
    if (key == Qt::Key_Delete) {
        const int p = text().indexOf(sep);
        if (text() != QString(sep) && p >= 0 && cursorPosition() == p && !hasSelectedText()) {
            setCursorPosition(p + 1); // Delete never removes the separator
            return;
        }
        if (!isReadOnly())
            QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteFromClipboard(); // through the filter, as typed text
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll(); // so that a value can be typed over after a click
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QString typed = event->text();
    if (key == Qt::Key_Backspace)
        typed = QString(QChar(8));
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        typed = QString(QChar(13));
    else if (key == Qt::Key_Escape)
        typed = QString(QChar(27));
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event); // cursor keys and the like
        return;
    }
    // The numeric keypad's separator key types the locale's separator.
    QChar c = typed.at(0);
    if ((event->modifiers() & Qt::KeypadModifier) && (c == u',' || c == u'.'))
        c = sep;
    TypeChar(c, event);
}

TEditState TNumEdit::EditState() const
{
    TEditState state;
    state.Text = text();
    state.Caret = cursorPosition();
    state.SelStart = hasSelectedText() ? selectionStart() : cursorPosition();
    state.SelLength = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    return state;
}

void TNumEdit::TypeChar(QChar c, QKeyEvent* event)
{
    // What is typed after a refused key is refused with it, while the field stands as it left it:
    // a digit silently (the refused key's hint stands), another key the field refuses anyway told.
    if (FRefused.Holds(this)) {
        TEditState unchanged = EditState();
        const TNumKeyResult own = c.isDigit() ? TNumKeyResult() : FModel.FilterChar(c, unchanged, isReadOnly());
        Beep();
        if (!own.Refusal.isEmpty())
            ShowHint(own.Refusal);
        return;
    }
    if (FCutTell && c.isDigit() && c.unicode() < 128) {
        FCutTyped += c;
        ShowHint(FCutTell(FCutTyped));
        Beep();
        return;
    }
    EndRefusal();
    TEditState state = EditState();
    state.ZeroShown = !FTypedSinceShown && FModel.Value() == 0 && text() == FModel.FormatText(true);
    const TNumKeyResult r = FModel.FilterChar(c, state, isReadOnly());
    if (state.Text != text() || !r.Char.isNull())
        FTypedSinceShown = true;
    if (state.Text != text())
        setText(state.Text);
    if (state.SelLength > 0)
        setSelection(state.SelStart, state.SelLength); // a refused key leaves the selection, too
    else
        setCursorPosition(state.Caret);
    if (r.Modified)
        setModified(true);
    if (r.Beep)
        Beep();
    if (!r.Refusal.isEmpty())
        ShowHint(r.Refusal);
    if (!r.Refusal.isEmpty())
        FRefused.Refused(this);
    if (!r.FireKeyPress)
        return;
    emit KeyPressed(r.Char);
    if (r.Char.isNull())
        return;
    if (r.Char.unicode() == 8) {
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QLineEdit::keyPressEvent(&back);
    } else if (r.Char.unicode() == 13 || r.Char.unicode() == 27) {
        if (event)
            QLineEdit::keyPressEvent(event);
    } else {
        insert(QString(r.Char));
    }
}

void TNumEdit::PasteText(const QString& text)
{
    if (isReadOnly())
        return;
    TEditState state = EditState();
    state.ZeroShown = !FTypedSinceShown && FModel.Value() == 0 && this->text() == FModel.FormatText(true);
    const QString refusal = FModel.InsertText(text, state);
    if (!refusal.isEmpty()) {
        Beep();
        environment::ShowWarningText(refusal);
        return;
    }
    FTypedSinceShown = true;
    if (state.Text != this->text()) {
        setText(state.Text);
        setModified(true);
    }
    setCursorPosition(state.Caret);
}

void TNumEdit::PasteFromClipboard(bool selection)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (selection && !clipboard->supportsSelection())
        return;
    PasteText(clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard));
}

void TNumEdit::dropEvent(QDropEvent* event)
{
    // The edit's own drop would put the text in unchecked.
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction); // a refused text stays where it came from
    event->accept();
    // A number dropped on a number field takes the place of its value.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    selectAll();
    PasteText(event->mimeData()->text());
}

void TNumEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // What an input method commits is typed text: each character through the key filter.
    for (const QChar c : event->commitString())
        if (c.isPrint())
            TypeChar(c, nullptr);
    event->accept();
}

bool TNumEdit::ShowStoredValue(double x)
{
    const double capacity = FModel.Capacity();
    if (std::isfinite(x) && std::fabs(x) <= capacity) {
        SetValue(x);
        return true;
    }
    SetValue(std::isnan(x) ? 0.0 : std::copysign(capacity, x));
    return false;
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    FFocused = true;
    update();
    emit Entered();
    FSavedColor = FColor;
    FSavedFontColor = FFontColor;
    FColor = ColorFocus;
    FFontColor = ColorFontFocus;
    ApplyColors();
    Reformat();
    QLineEdit::focusInEvent(event);
    if (AutoSelect)
        selectAll();
    // The click that brought the focus would put the caret where it landed; what is typed then
    // goes into the old value ("0,00" and 12 typed left of the comma gives 120).
    FSelectAfterClick = AutoSelect && event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (FSelectAfterClick)
        selectAll();
}

void TNumEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (FSelectAfterClick && (event->buttons() & Qt::LeftButton))
        FSelectAfterClick = false; // the user drags a selection of their own
    QLineEdit::mouseMoveEvent(event);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        // The selection's text goes through the filter as a paste does.
        if (!isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            PasteFromClipboard(true);
        }
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (FSelectAfterClick && !hasSelectedText())
        selectAll();
    FSelectAfterClick = false;
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    HideHint();
    FFocused = false;
    update();
    emit Exited();
    FColor = FSavedColor;
    FFontColor = FSavedFontColor;
    ApplyColors();
    QLineEdit::focusOutEvent(event);
    Reformat();
}

void TNumEdit::SetColor(TColor color)
{
    FColor = color;
    ApplyColors();
}

void TNumEdit::SetFontColor(TColor color)
{
    FFontColor = color;
    ApplyColors();
}

void TNumEdit::ApplyColors()
{
    SetEditColors(this, FColor, FFontColor);
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // No context menu (its paste would bypass the key filter): the request goes on, so that a key
    // that asked for one is told why nothing opens.
    event->ignore();
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (FFocused) {
        QLineEdit::paintEvent(event); // typing is left-aligned
        return;
    }
    // Unfocused: the text right-aligned, one pixel from the right margin.
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect content = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    painter.setFont(font());
    painter.setPen(ToQColor(FFontColor));
    const QFontMetrics fm(font());
    const int margin = content.x() + 1;
    const int x = width() - fm.horizontalAdvance(text()) - margin - 1;
    painter.setClipRect(content);
    painter.drawText(x, content.y() + (content.height() - fm.height()) / 2 + fm.ascent(), text());
}

} // namespace controls

#include "moc_NumEdit.cpp"

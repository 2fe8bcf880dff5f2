#pragma once

// The entry field for numbers: a floating-point value kept in step with the text, plain fixed
// notation while focused and formatted (thousands separators, blank zero, zero padding) when not,
// a key filter for digits, sign and decimal separator, limits and auto-advance.

#include "ControlTypes.h"
#include "FieldHint.h"

#include <QLineEdit>

class QLabel;

#include <functional>
#include <stdexcept>

namespace controls {

class ENumEditError : public std::runtime_error {
public:
    explicit ENumEditError(const QString& message) : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

enum TValueType { vtDisabled = 0, vtMinMax = 1, vtOnlyMax = 2, vtOnlyMin = 3 };

/// The text, caret and selection the key filter works on (positions counted from 0).
struct TEditState {
    QString Text;
    int Caret = 0;
    int SelStart = 0;
    int SelLength = 0;
    /// The text is the zero of an empty value as the field showed it, not typed since: a digit,
    /// comma or minus typed at the caret takes its place (it is no part of the number being typed).
    bool ZeroShown = false;
};

/// What became of a typed character.
struct TNumKeyResult {
    QChar Char;            // the character the edit types; null: nothing is typed
    bool Beep = false;
    bool Modified = false; // the dropped character left text that stands for another value
    bool FireKeyPress = true;
    QString Refusal;       // what the user is told of a refused character (empty: a control character)
    bool TooLarge = false;         // a digit that would make the value exceed TypedMax
};

/// What the user is told of Text above Highest, the most a field takes.
QString TooLargeMessage(const QString& text, double highest);

/// The number model of the field, without a window.
class TNumEditModel {
public:
    TNumEditModel();

    double Value() const { return FValue; }
    /// Raises ENumEditError outside +-999999999999; rounds to Decimals unless SavePrecision.
    void SetValue(double x);
    int GetAsInteger() const;
    /// The value parsed from the text: stored as it is.
    void SetParsedValue(double x) { FValue = x; }
    int Integers() const { return FIntegers; }
    void SetIntegers(int n);
    int Decimals() const { return FDecimals; }
    void SetDecimals(int n);
    bool AllowNegative() const { return FAllowNegative; }
    void SetAllowNegative(bool on);
    bool ThousandSeparate() const { return FThousandSeparate; }
    void SetThousandSeparate(bool on);
    bool ZeroPadded() const { return FZeroPadded; }
    void SetZeroPadded(bool on);
    bool BlankWhenZero = false;
    bool SavePrecision = false;
    TValueType Limits = vtDisabled;
    double MinValue = 0;
    double MaxValue = 0;
    bool AutoAdvanceReturn = false;
    /// Above 0: a typed digit that would make the value exceed it is refused (the text stays).
    double TypedMax = 0;

    /// The text of the value for the focused or unfocused field.
    QString FormatText(bool focused) const;
    /// The value of a text; raises ENumEditError ("<text> ist kein gültiger Wert").
    double ParseText(const QString& text) const;
    /// Applies the limits to the value (through SetValue).
    void ApplyLimits();

    int IntegerDigitCount(const QString& text) const;
    static int DecimalDigitCount(const QString& text);
    static bool CaretInIntegerPart(const QString& text, int caret);

    /// The character filter; may change State (sign, caret, deleted selection).
    TNumKeyResult FilterChar(QChar c, TEditState& state, bool readOnly) const;
    /// A pasted or dropped text, put in as if its characters were typed at the caret: State gets
    /// the result when every character passes the filter as itself. Otherwise State is unchanged
    /// and the answer is the message that tells the user why (a group separator, too many digits,
    /// a sign the field does not take, no number).
    QString InsertText(const QString& text, TEditState& state) const;
    /// The largest magnitude the field shows and takes: its integer and decimal places, at most
    /// the writer's range.
    double Capacity() const;

    /// Set by SetValue while it runs (the field's change handling asks).
    bool InSetValue = false;
    /// Set when the value's text has to be refreshed (SetValue and the setters).
    std::function<void()> OnTextChanged;

    static QChar DecimalSeparator();
    static QChar ThousandSeparator();
    /// Round X to N decimals, halves away from zero, after cutting it to 15 significant digits.
    static double RoundTo(double x, int decimals);

private:
    void Refresh();
    int IntegerDigitCountOf(const QString& text, double value) const;
    double FValue = 0;
    int FIntegers = 12;
    int FDecimals = 2;
    bool FAllowNegative = true;
    bool FThousandSeparate = true;
    bool FZeroPadded = false;
};

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    TNumEditModel& Model() { return FModel; }
    const TNumEditModel& Model() const { return FModel; }
    double Value() const { return FModel.Value(); }
    void SetValue(double x);
    int GetAsInteger() const { return FModel.GetAsInteger(); }
    void SetAsInteger(int n);
    void SetDecimals(int n) { FModel.SetDecimals(n); }
    void SetIntegers(int n) { FModel.SetIntegers(n); }
    void SetAllowNegative(bool on) { FModel.SetAllowNegative(on); }
    void SetThousandSeparate(bool on) { FModel.SetThousandSeparate(on); }
    void SetZeroPadded(bool on) { FModel.SetZeroPadded(on); }
    void SetBlankWhenZero(bool on);
    /// Shows a value read from a store: a value beyond what the field can show (Capacity) is shown
    /// cut to it, and the answer is false so that the caller can tell the user.
    bool ShowStoredValue(double x);
    /// Puts a pasted or dropped text in at the caret through the key filter; a text the field
    /// cannot take is refused with a message and the value stays.
    void PasteText(const QString& text);
    /// PasteText with the clipboard's text (or the selection's, for a middle click).
    void PasteFromClipboard(bool selection = false);
    /// Writes the value's text for the current focus state.
    void UpdateText();

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);
    TColor ColorFocus = clWindow;
    TColor ColorFontFocus = clWindowText;
    bool AutoAdvanceChar = false;
    bool AutoAdvanceUpDown = false;
    void SetAutoAdvanceReturn(bool on) { FModel.AutoAdvanceReturn = on; }
    bool AutoSelect = true;
    bool Focused() const { return FFocused; }
    /// The hint below the field that tells why a typed character was refused or a typed value set
    /// to another; shown until the focus leaves (nullptr before the first).
    QLabel* Hint() const { return FHint; }
    /// Tells the user what became of their input: the hint below the field while it has the focus,
    /// else a message box. For the rules of a page (a count cut to its highest).
    void ShowRefusal(const QString& text);
    /// A typed value was cut (to the field's highest): Tell words it for what the user typed.
    /// Digits typed on at once are refused (they would join the cut value) and told with the
    /// whole typed number, until another key or the focus ends the typing.
    void ShowCut(const QString& typed, const std::function<QString(const QString&)>& tell);

signals:
    void Changed();
    void Entered();
    void Exited();
    void KeyPressed(QChar c);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void TextChangedHandler();
    /// UpdateText for the other focus state: the value shown anew is no change of it.
    void Reformat();
    void ShowHint(const QString& text);
    /// Ends a refused key: keys are typed again (its hint stays).
    void EndRefusal();
    /// The focus left: the hint goes, and the refusal ends.
    void HideHint();
    /// One typed character through the key filter; Event is the key press that typed it (none for
    /// an input method's text).
    void TypeChar(QChar c, QKeyEvent* event);
    TEditState EditState() const;
    void ApplyColors();
    TNumEditModel FModel;
    bool FFocused = false;
    bool FSelectAfterClick = false;
    bool FReformatting = false;
    double FValueBeforeReformat = 0;
    environment::TRefusedKeys FRefused; // what is typed now goes with a refused key
    bool FTypedSinceShown = false; // the text was typed into since the value was last shown
    std::function<QString(const QString&)> FCutTell; // set while digits typed on belong to a cut value
    QString FCutTyped;
    QLabel* FHint = nullptr;
    TColor FColor = clWindow;
    TColor FFontColor = clWindowText;
    TColor FSavedColor = clWindow;
    TColor FSavedFontColor = clWindowText;
};

/// Moves the focus to the next (or previous) control in tab order of the window that holds W.
void FocusAdjacentControl(QWidget* w, bool next);
/// The default beep.
void Beep();

} // namespace controls

#pragma once

// A hint below a field that tells the user why a key or a text was not taken, standing until the
// field loses the focus; every field that refuses a key tells it with this hint.

class QAbstractItemView;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QModelIndex;
class QWidget;

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

namespace environment {

/// The keys typed after a refused one in a number field belong to the number it spoiled: they are
/// refused with it ("1e3" never becomes 13, "-5" where no minus is taken never 5, "4,5" in a
/// whole-number field never 45, "1,21,4" never 1,214), its hint standing, while the field stands as
/// the refused key left it. A key that types nothing (a cursor key, Backspace, Delete, Enter, a
/// paste), a click or a selection that changes the caret, or leaving the field ends that. Every
/// number field (the number edit, the fields and cells that TellRefusedInput and the AcceptOnly
/// functions guard) keeps to this one rule.
class TRefusedKeys {
public:
    /// A typed key was refused; Line stands as it left it.
    void Refused(const QLineEdit* line);
    /// A key arrives at the field: one that types no text ends the refusal (a modifier alone not).
    void KeyPressed(const QKeyEvent* key);
    /// A character is about to be typed into Line: true when it goes with the refused key (the
    /// caller refuses it); false, and the refusal ends, when Line changed since.
    bool Holds(const QLineEdit* line);
    void End() { FActive = false; }

private:
    bool FActive = false;
    QString FText; // the field as the refused key left it
    int FAt = 0;
    int FSelectionStart = -1;
    int FSelectionLength = 0;
};

/// Shows Text below Field until Field loses the focus or is hidden; a second hint replaces the first.
/// Where below would cover another control of the window or leave the screen, it stands beside the
/// field, or above it (HintPlace).
void ShowFieldHint(QWidget* field, const QString& text);
/// Where a hint of Size stands for Field, in global coordinates: the first of below, right beside,
/// above and left beside the field, then below each widget holding it that ends no more than a
/// field's height below it, that is whole on the screen and covers no other control of the field's
/// window that takes the focus; else the first that is whole on the screen (just below the field
/// where there is room). Never further from the field than that.
QPoint HintPlace(const QWidget* field, QSize size);
/// The hint of Field while it is shown, else nullptr.
QLabel* ShownFieldHint(const QWidget* field);

/// A field that drops what does not fit (a QLineEdit with a validator, a spin box, a list that is
/// not editable, a list of entries that the first letters of one find): a typed or pasted text it
/// does not take is refused and told below the field, with
/// the range a whole-number field takes; the keys typed after a refused one are refused with it
/// (TRefusedKeys). An editable list withdraws the entry it completed a typed start to: after a refused
/// key it holds what was typed ("4,5" leaves "4", never the completed "45").
void TellRefusedInput(QWidget* field);
/// The same, with Allowed as the hint of a refused text ("%s": that text) where the field's kind
/// does not say what it takes.
void TellRefusedInput(QWidget* field, const QString& allowed);
/// What the user typed into a field that TellRefusedInput guards, with the keys it refused ("65"
/// where a field that takes 60 kept "6"), while the field still stands as those keys left it; empty
/// when its last keys were taken, a key that types nothing or a paste followed, or its text changed.
QString TypedWithRefusedKeys(const QWidget* field);
/// A field typed with Characters only (a temperature: digits, comma, point, minus): any other typed
/// or pasted text is refused and told, as TellRefusedInput.
void AcceptOnlyCharacters(QLineEdit* field, const QString& characters);
/// A field typed with one decimal number from Lowest to Highest (digits, one decimal comma, a minus in
/// front where Lowest is negative): a typed or pasted text that would leave anything else ("-18"
/// pasted behind "-18", "7.5", a number beyond the range) is refused at once and told with what the
/// field takes; the keys typed after a refused one are refused with it (TRefusedKeys).
void AcceptOnlyDecimalNumber(QLineEdit* field, double lowest, double highest);

/// What a cell of a grid takes when its editor is a line edit.
enum class TCellNumber { None, Any, NotNegative };
/// The line edits that View's delegates open in its cells take, in each cell that Kind names a
/// number cell, one decimal number as AcceptOnlyDecimalNumber does (no range): a key that would leave
/// anything else ("1,21,4") is refused at once and told below the cell.
void AcceptOnlyDecimalNumbersInCells(QAbstractItemView* view, std::function<TCellNumber(const QModelIndex&)> kind);

/// Every line edit with a length limit (also an editable list's) refuses a typed or pasted text that
/// would make it longer and tells the limit below the field, rather than dropping the characters
/// silently. One filter on the application; a second call does nothing.
void TellLengthLimits();

} // namespace environment

#pragma once

// A hint below a field that tells the user why a key or a text was not taken, standing until the
// field loses the focus; every field that refuses a key tells it with this hint.

class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace environment {

/// Shows Text below Field until Field loses the focus or is hidden; a second hint replaces the first.
void ShowFieldHint(QWidget* field, const QString& text);
/// The hint of Field while it is shown, else nullptr.
QLabel* ShownFieldHint(const QWidget* field);

/// A field that drops what does not fit (a QLineEdit with a validator, a spin box, a list that is
/// not editable, a list of entries that the first letters of one find): a typed or pasted text it
/// does not take is refused and told below the field, with
/// the range a whole-number field takes; the digits typed after a refused comma, point or sign are
/// refused with it.
void TellRefusedInput(QWidget* field);
/// A field typed with Characters only (a temperature: digits, comma, point, minus): any other typed
/// or pasted text is refused and told, as TellRefusedInput.
void AcceptOnlyCharacters(QLineEdit* field, const QString& characters);
/// A field typed with one decimal number (digits, one decimal comma, a minus in front where Negative):
/// a typed or pasted text that would leave anything else ("-18" pasted behind "-18") is refused at
/// once and told with what the field takes.
void AcceptOnlyDecimalNumber(QLineEdit* field, bool negative = true);

} // namespace environment

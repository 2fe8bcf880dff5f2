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
/// not editable): a typed or pasted text it does not take is refused and told below the field, with
/// the range a whole-number field takes; the digits typed after a refused comma, point or sign are
/// refused with it.
void TellRefusedInput(QWidget* field);
/// A field typed with Characters only (a temperature: digits, comma, point, minus): any other typed
/// or pasted text is refused and told, as TellRefusedInput.
void AcceptOnlyCharacters(QLineEdit* field, const QString& characters);

} // namespace environment

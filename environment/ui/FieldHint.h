#pragma once

// A hint below a field that tells the user why a key or a text was not taken, standing until the
// field loses the focus (for fields that are no number edit, which has its own).

class QLabel;
class QString;
class QWidget;

namespace environment {

/// Shows Text below Field until Field loses the focus or is hidden; a second hint replaces the first.
void ShowFieldHint(QWidget* field, const QString& text);
/// The hint of Field while it is shown, else nullptr.
QLabel* ShownFieldHint(const QWidget* field);

/// A whole-number field whose validator or range drops what does not fit without a word (a
/// QLineEdit with a QIntValidator, a QSpinBox): a typed or pasted text it does not take is told
/// below the field, with the range it takes.
void TellRefusedInput(QWidget* field);

} // namespace environment

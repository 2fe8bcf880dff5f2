#pragma once

// A hint below a field that tells the user why a key or a text was not taken, standing until the
// field loses the focus (for fields that are no number edit, which has its own).

class QLabel;
class QString;
class QWidget;

namespace controls {

/// Shows Text below Field until Field loses the focus or is hidden; a second hint replaces the first.
void ShowFieldHint(QWidget* field, const QString& text);
/// The hint of Field while it is shown, else nullptr.
QLabel* ShownFieldHint(const QWidget* field);

} // namespace controls

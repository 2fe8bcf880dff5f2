#pragma once

// One line of text in a horizontal frame: aligned left, right, centred or spread over the frame
// ("°°" + horizontal code L/C/R + vertical code T/C/B/R in front of the text), shortened with
// "..." when too long, with inline markup: "<" lowered and ">" raised small text, "#" the Symbol
// font, "~" bold, "^" italic, "_" underline, "¤" a marker dot; "|" ends a marked segment and a
// doubled code stands for the character itself.

#include "PrintCanvas.h"

#include <QString>

namespace print {

/// X1 and X2 are the frame's edges (X2 = 0: no right edge), Y1 the reference line; Y2 is not used.
void DrawFramedText(TPrintCanvas& canvas, int x1, int y1, int x2, int y2, QString text);
/// Start + the width of the text drawn with its markup; the canvas font is restored.
int MeasureMarkupText(TPrintCanvas& canvas, int start, QString text);
/// The width each blank takes when the text is spread over FrameWidth.
double JustifySpacing(TPrintCanvas& canvas, const QString& text, int frameWidth);

/// The alignment prefix: two degree signs.
inline const QString AlignPrefix = QStringLiteral("\u00B0\u00B0");

} // namespace print

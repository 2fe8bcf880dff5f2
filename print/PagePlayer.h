#pragma once

// The page player: draws the page lines of a recorded page on a canvas, in the logical units the
// lines were recorded in (0.1 mm, y upward). Every line runs on its own: a failing line is logged
// and the next one runs; unknown commands are skipped.

#include "PrintCanvas.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace print {

/// Draws the preview's current page (loading it from the current set when another page is loaded).
void pcPaintTextProc(TPrintCanvas& canvas);
/// Draws the given page lines.
void PlayPageLines(TPrintCanvas& canvas, const QStringList& lines);
/// The text from the 1-based column, without a leading tag ("#name#"); an alignment prefix "°°"
/// with its two letters in front of the tag stays in front.
QString StripTextPrefix(const QString& text, int fromColumn);

/// Renders page lines onto an image of the paper (white, at the given resolution), with the
/// user's font and the text colour as the preview sets them before it plays a page.
QImage RenderPageImage(const QStringList& lines, int paperWidth, int paperHeight, int dotsPerInch,
                       const QString& userFont = QStringLiteral("Arial"), TColor textColor = 0);

} // namespace print

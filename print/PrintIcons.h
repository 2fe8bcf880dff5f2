#pragma once

// The pictures of the preview's buttons and of the library's dialog, drawn by the program itself.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace print {

enum class TPrintIcon { WholePage, PageWidth, ZoomIn, ZoomOut, Printer, Paper, Position, Colors, Fonts, First, Prior, Next, Last, Close };

QIcon PrintIcon(TPrintIcon kind);
/// A round symbol with "!" (alert) or "?" (question).
QPixmap DialogSymbol(bool question, int size = 40);

} // namespace print

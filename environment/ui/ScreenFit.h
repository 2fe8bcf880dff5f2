#pragma once

// Windows placed inside the screen's available area, whatever size a settings file stored.

#include <QMargins>
#include <QRect>

class QWidget;

namespace environment {

/// The window rectangle made to fit the screen's available area: no larger than it, and moved in
/// where it would reach past an edge (the default 1024 x 768 at 50,50 on a screen of that size).
/// Rect is the window's inner area; Frame the margins its frame and title bar add around it: the
/// whole frame goes inside the area, so the title bar can always be grabbed.
QRect FitIntoAvailableArea(const QRect& rect, const QRect& available, const QMargins& frame = QMargins());

/// Fits a top-level window that is not maximised into the available area of its screen (the
/// primary screen before it is shown).
void FitWindowIntoScreen(QWidget& window);

/// Fits every top-level window and dialog of the application into its screen as it is shown (a
/// size it was given or stored included), and once more when the frame's margins are known. Install
/// once, after the application object exists.
void FitEveryWindowIntoScreen();

} // namespace environment

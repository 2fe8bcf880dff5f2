#pragma once

// Showing and hiding a tab of a QTabWidget so that its row is laid out right when it is next seen.

class QTabWidget;
class QTabBar;

namespace controls {

/// Shows or hides the tab at Index. A tab bar that is not visible lays its tabs out when it is shown,
/// but only while a mark is set that any QTabBar::setTabVisible call replaces, a call that changes
/// nothing included: such a call after a real change left a gap where a hidden tab had been, or a
/// shown tab without its place. So the bar is asked only for a change.
void SetTabShown(QTabWidget& tabs, int index, bool shown);

/// Keeps every tab of the bar in sight: a row wider than the bar shortens its captions rather than
/// hide tabs behind scroll arrows, and each shortened tab's tooltip holds its caption (before a
/// tooltip of its own).
void FitTabCaptions(QTabBar& bar);

} // namespace controls

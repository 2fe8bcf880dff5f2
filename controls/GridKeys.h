#pragma once

// Ctrl+Tab and Ctrl+Shift+Tab take the focus out of every grid, list and tree of the program, also out
// of a cell editor open in one, to the next or previous control of its window. Tab and the arrow keys
// keep moving inside the view as before; drop-down lists (combo boxes, pick lists) are left alone.
// Shift+F10 and the menu key open a view's menu at its current item, also from a cell editor.
// Ctrl+PageDown and Ctrl+PageUp turn the tabs around a view (after an open editor handed in its
// text), as they do from any other control; the view does not page with them.

#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QPoint;
class QWidget;

namespace controls {

/// The item view that Widget is, or that holds it (a cell editor); nullptr for any other widget and
/// for the lists of drop-downs.
QAbstractItemView* ItemViewOf(QWidget* widget);

/// Carries out Ctrl+Tab (next) or Ctrl+Shift+Tab (previous) for a key that Widget received inside an
/// item view: an open editor hands in its text, then the focus goes to the next or previous control
/// outside the view. False for every other key and outside item views.
bool LeaveItemViewByKey(QWidget* widget, const QKeyEvent& event);

/// Where a view's menu opens by key: beside its current item (scrolled into sight), in the
/// viewport's coordinates, as if the item had been clicked there; the viewport's corner without one.
QPoint CurrentItemPoint(QAbstractItemView* view);

/// Runs Request and answers whether a menu (or another popup window) was shown meanwhile; it may
/// have closed again, as a menu that runs its own loop does.
bool ShowsPopup(const std::function<void()>& request);

/// Makes the rules hold for the whole application, once: the main window and every dialog it opens.
void InstallItemViewLeaveKeys();

} // namespace controls

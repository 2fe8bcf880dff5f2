#pragma once

// Ctrl+Tab and Ctrl+Shift+Tab take the focus out of every grid, list and tree of the program, also out
// of a cell editor open in one, to the next or previous control of its window. Tab and Shift+Tab in a
// grid go only to the cells that take input (a cell that shows only a value would be a stop that
// looks like none), also from an open editor, whose text is handed in first; past the last of them
// they leave the grid as from any field, so that a grid of values only is one stop. The arrow keys
// keep moving over every cell; drop-down lists (combo boxes, pick lists) are left alone.
// A cell editor that takes the focus shows it by a frame and a tinted fill (it draws no frame of its own).
// Shift+F10 and the menu key open a view's menu at its current item, also from a cell editor.
// Ctrl+PageDown and Ctrl+PageUp turn the tabs around a view (after an open editor handed in its
// text), as they do from any other control; the view does not page with them.

#include <functional>

class QAbstractItemView;
class QColor;
class QPalette;
class QModelIndex;
class QTableView;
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

/// The cell Tab (Forward) or Shift+Tab goes to from From in Grid: the next shown cell in reading order
/// for which TakesInput holds; invalid when none follows (or precedes).
QModelIndex NextInputCell(const QTableView& grid, const QModelIndex& from, bool forward,
                          const std::function<bool(const QModelIndex&)>& takesInput);

/// Whether a grid's cell takes input as the grid sees it: it opens an editor or toggles a tick.
bool CellTakesInput(const QTableView& grid, const QModelIndex& cell);

/// The fill of a cell editor that has the focus (Palette's base, tinted with its selection colour),
/// inside a frame in the selection colour, so that an empty editor shows where the typing goes.
QColor CellEditorFill(const QPalette& palette);

/// The property (bool) of a cell editor that shows the fill already.
inline constexpr const char* CellEditorMarkProperty = "cellEditorFill";

/// The hint for a key typed on a cell that is calculated or only shown, naming its column.
QString ReadOnlyCellHint(const QString& column);

/// The property (bool) of a grid that carries out Tab and Shift+Tab between its cells itself.
inline constexpr const char* OwnTabRuleProperty = "ownTabRule";

/// Makes the rules hold for the whole application, once: the main window and every dialog it opens.
void InstallItemViewLeaveKeys();

} // namespace controls

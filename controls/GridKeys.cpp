#include "GridKeys.h"

#include "CaptionMarkup.h"
#include "FieldHint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBasicTimer>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>

namespace controls {

namespace {

bool IsLeaveKey(const QKeyEvent& event)
{
    const int key = event.key();
    return (key == Qt::Key_Tab || key == Qt::Key_Backtab) && (event.modifiers() & Qt::ControlModifier)
           && !(event.modifiers() & (Qt::AltModifier | Qt::MetaModifier));
}

// The control that Tab would reach from the view, skipping the view's own parts; nullptr when the
// window has none.
QWidget* NextOutside(QAbstractItemView* view, bool next)
{
    QWidget* window = view->window();
    QWidget* w = view;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == view)
            return nullptr;
        if (view->isAncestorOf(w) || w->window() != window || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window))
            return w;
    }
}

// Ctrl+PageDown and Ctrl+PageUp, which turn the tabs around a view as they do from any other control.
bool IsTabTurnKey(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_PageDown || event.key() == Qt::Key_PageUp) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

bool IsMenuKey(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Menu && !(event.modifiers() & ~Qt::KeypadModifier)) ||
           (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
}

bool IsCellTabKey(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Tab or Shift+Tab that Widget received in a grid that leaves its cells to the common rule: on to the
// next cell that takes input, else out of the grid. An open editor hands in its text first, and one
// opens on the cell reached, as Tab from an editor does.
bool TabAmongInputCells(QWidget* widget, const QKeyEvent& event)
{
    auto* grid = qobject_cast<QTableView*>(ItemViewOf(widget));
    if (!grid || !IsCellTabKey(event) || !grid->tabKeyNavigation() || grid->property(OwnTabRuleProperty).toBool() ||
        !grid->model())
        return false;
    const bool forward = event.key() == Qt::Key_Tab && !(event.modifiers() & Qt::ShiftModifier);
    const bool editing = widget != grid;
    const int row = grid->currentIndex().row(), column = grid->currentIndex().column();
    // The grid takes the focus first, so that an open editor hands in its text; what that writes may
    // fill the rows anew, so the way on is looked for afterwards, from the cell the user was in.
    grid->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    QModelIndex from = grid->model()->index(row, column, grid->rootIndex());
    if (!from.isValid())
        from = grid->currentIndex();
    const QModelIndex to = NextInputCell(*grid, from, forward, [grid](const QModelIndex& cell) { return CellTakesInput(*grid, cell); });
    if (!to.isValid()) {
        if (QWidget* target = NextOutside(grid, forward))
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    grid->setCurrentIndex(to);
    // A grid that edits a cell as it becomes current has opened its editor already.
    if (editing && (to.flags() & Qt::ItemIsEditable) && !grid->indexWidget(to))
        grid->edit(to);
    return true;
}

// A key typed on a grid's cell that takes no input (a value the program works out or only shows) is
// told below the grid, as in every grid, not dropped without a word nor taken as a search.
bool TellCellTakesNoInput(QWidget* widget, const QKeyEvent& event)
{
    auto* grid = qobject_cast<QTableView*>(widget);
    if (!grid || grid->property(OwnTabRuleProperty).toBool() || !grid->model() ||
        grid->editTriggers() == QAbstractItemView::NoEditTriggers || event.text().isEmpty() || !event.text().at(0).isPrint() ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QModelIndex cell = grid->currentIndex();
    if (!cell.isValid() || CellTakesInput(*grid, cell))
        return false;
    QString title = TCaptionMarkup::ReadName(
        grid->model()->headerData(cell.column(), Qt::Horizontal).toString().replace(u'\n', QStringLiteral("||")));
    if (title.isEmpty())
        title = QString::number(cell.column() + 1);
    QApplication::beep();
    environment::ShowFieldHint(grid, ReadOnlyCellHint(title));
    return true;
}

// A cell editor draws no frame, and an empty one on a white cell shows only a blinking caret: a
// frame in the selection's colour round a fill in its tint shows where the typing goes, empty or not.
void ShowEditorFocus(QWidget* widget)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit || edit->property(CellEditorMarkProperty).toBool())
        return;
    QAbstractItemView* view = ItemViewOf(edit);
    if (!view || edit->parentWidget() != view->viewport()) // a list's own text field draws its frame
        return;
    edit->setProperty(CellEditorMarkProperty, true);
    const QPalette& palette = view->palette();
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid %1; background: %2; padding: 0px; }")
                            .arg(palette.color(QPalette::Active, QPalette::Highlight).name(), CellEditorFill(palette).name()));
}

// The view whose viewport Widget is; nullptr for any other widget.
QAbstractItemView* ViewOfViewport(QObject* widget)
{
    auto* view = qobject_cast<QAbstractItemView*>(widget->parent());
    return view && view->viewport() == widget ? view : nullptr;
}

class TItemViewLeaveKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn && watched->isWidgetType())
            ShowEditorFocus(static_cast<QWidget*>(watched));
        if (!FSending && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
                CancelClickEdit(type == QEvent::KeyPress ? ItemViewOf(widget) : nullptr);
            if (type == QEvent::MouseButtonPress)
                NoteClickOnCell(widget, *static_cast<QMouseEvent*>(event));
            if (type == QEvent::MouseButtonRelease && ClickOnCurrentCell(widget, static_cast<QMouseEvent*>(event)))
                return true;
            if (type == QEvent::KeyPress && TabAmongInputCells(widget, *static_cast<QKeyEvent*>(event)))
                return true;
            if (type == QEvent::KeyPress && TellCellTakesNoInput(widget, *static_cast<QKeyEvent*>(event)))
                return true;
            // The window system sends the menu key as a menu at the text cursor, then as a key.
            if (type == QEvent::ContextMenu &&
                static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
                if (QAbstractItemView* view = ItemViewOf(widget)) {
                    // Unanswered, the request goes on out of the view to what holds it (the window
                    // tells that there is no menu here), tried once on its way.
                    if (view != FMenuTriedAt) {
                        FMenuTriedAt = view;
                        FMenuKeyDone = true;
                        FMenuKeyOpened = OpenMenu(view, widget, static_cast<QContextMenuEvent*>(event));
                    }
                    event->setAccepted(FMenuKeyOpened);
                    return true;
                }
            }
            if (type == QEvent::KeyPress) {
                auto* key = static_cast<QKeyEvent*>(event);
                const bool menuKeyDone = FMenuKeyDone;
                FMenuKeyDone = false;
                FMenuTriedAt = nullptr;
                if (IsMenuKey(*key)) {
                    if (QAbstractItemView* view = ItemViewOf(widget)) {
                        // A key that opened no menu goes on, so that the window tells why.
                        if (menuKeyDone && key->key() == Qt::Key_Menu)
                            return FMenuKeyOpened;
                        QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, QPoint(), QPoint(), key->modifiers());
                        return OpenMenu(view, widget, &fromKey);
                    }
                }
                if (IsTabTurnKey(*key))
                    if (QAbstractItemView* view = ItemViewOf(widget))
                        return TurnTabsAround(view, widget, *key);
            }
        }
        if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && watched->isWidgetType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            auto* widget = static_cast<QWidget*>(watched);
            if (IsLeaveKey(*key) && ItemViewOf(widget)) {
                // A shortcut of the window must not take the key from the view.
                if (type == QEvent::ShortcutOverride) {
                    event->accept();
                    return true;
                }
                return LeaveItemViewByKey(widget, *key);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A view pages with the key itself; with Ctrl it goes to what holds the view (a tab widget, the
    // window's tabs), after an open editor has handed in its text.
    bool TurnTabsAround(QAbstractItemView* view, QWidget* receiver, const QKeyEvent& original)
    {
        QWidget* holder = view->parentWidget();
        if (!holder || view->isWindow())
            return false;
        if (receiver != view)
            view->setFocus(Qt::OtherFocusReason);
        QKeyEvent turn(QEvent::KeyPress, original.key(), original.modifiers(), original.text(), original.isAutoRepeat(),
                       static_cast<quint16>(original.count()));
        const QScopedValueRollback<bool> sending(FSending, true);
        QCoreApplication::sendEvent(holder, &turn);
        return true;
    }

    // The view's menu at its current item, as if that item had been clicked; a cell editor's own
    // menu only where the view has none. False when neither took the request.
    bool OpenMenu(QAbstractItemView* view, QWidget* receiver, QContextMenuEvent* original)
    {
        const QPoint at = CurrentItemPoint(view);
        const QScopedValueRollback<bool> sending(FSending, true);
        // Whether a menu showed, not whether the request was accepted: a view's own actions show
        // theirs and leave the request as it came.
        const bool opened = ShowsPopup([&] {
            QContextMenuEvent atItem(QContextMenuEvent::Keyboard, at, view->viewport()->mapToGlobal(at), original->modifiers());
            QCoreApplication::sendEvent(view, &atItem);
        });
        if (opened || receiver == view)
            return opened;
        return ShowsPopup([&] {
            const QPoint inEditor = receiver->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent own(QContextMenuEvent::Keyboard, inEditor, receiver->mapToGlobal(inEditor), original->modifiers());
            QCoreApplication::sendEvent(receiver, &own);
        });
    }
    // A click on the cell that is current and selected opens its editor only after the double-click
    // time, so that a double click is not taken for two clicks. The view's own wait for it refuses
    // every key typed meanwhile (the first digits of "12,5" typed right after the click were lost):
    // the wait is kept here instead, and a key typed in it opens the editor with that key, as on any
    // other cell. Press notes the cell as the view sees it before the click changes anything.
    void NoteClickOnCell(QWidget* widget, const QMouseEvent& press)
    {
        FPressedCell = QPersistentModelIndex();
        QAbstractItemView* view = ViewOfViewport(widget);
        if (!view || press.button() != Qt::LeftButton || !(view->editTriggers() & QAbstractItemView::SelectedClicked) ||
            !view->selectionModel())
            return;
        const QModelIndex cell = view->indexAt(press.position().toPoint());
        if (cell.isValid() && cell == view->currentIndex() && view->selectionModel()->isSelected(cell) &&
            !view->indexWidget(cell) && !view->isPersistentEditorOpen(cell) && !FocusInEditorOf(view))
            FPressedCell = cell;
    }
    bool ClickOnCurrentCell(QWidget* widget, QMouseEvent* release)
    {
        QAbstractItemView* view = ViewOfViewport(widget);
        const QPersistentModelIndex cell = FPressedCell;
        FPressedCell = QPersistentModelIndex();
        if (!view || !cell.isValid() || release->button() != Qt::LeftButton ||
            view->indexAt(release->position().toPoint()) != cell)
            return false;
        {
            // The view handles the release as a click on the cell, without starting its own wait.
            const QScopedValueRollback<bool> sending(FSending, true);
            const QAbstractItemView::EditTriggers triggers = view->editTriggers();
            view->setEditTriggers(triggers & ~QAbstractItemView::SelectedClicked);
            QCoreApplication::sendEvent(widget, release);
            if (view->editTriggers() == (triggers & ~QAbstractItemView::SelectedClicked))
                view->setEditTriggers(triggers);
        }
        if (FocusInEditorOf(view))
            return true;
        FClickEditView = view;
        FClickEditCell = cell;
        FClickEdit.start(QApplication::doubleClickInterval(), this);
        return true;
    }
    // A key or another click before the double-click time is up ends the wait: the key opens the
    // editor itself, a second click is a double click or a click elsewhere.
    void CancelClickEdit(QAbstractItemView* keyedView)
    {
        if (!FClickEdit.isActive() || (keyedView && keyedView != FClickEditView))
            return;
        FClickEdit.stop();
        FClickEditView.clear();
    }
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != FClickEdit.timerId())
            return QObject::timerEvent(event);
        FClickEdit.stop();
        QAbstractItemView* view = FClickEditView.data();
        FClickEditView.clear();
        // Not where an editor is open already (a double click opened it).
        if (view && FClickEditCell.isValid() && view->currentIndex() == FClickEditCell && !view->indexWidget(FClickEditCell) &&
            view->hasFocus())
            view->edit(FClickEditCell);
    }
    static bool FocusInEditorOf(const QAbstractItemView* view)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus != view && view->isAncestorOf(focus) && focus != view->viewport();
    }

    bool FSending = false;
    QPersistentModelIndex FPressedCell;
    QBasicTimer FClickEdit;
    QPointer<QAbstractItemView> FClickEditView;
    QPersistentModelIndex FClickEditCell;
    bool FMenuKeyDone = false;
    bool FMenuKeyOpened = false;
    QAbstractItemView* FMenuTriedAt = nullptr; // only compared: the view a menu request was offered to
};

// Notes a popup window shown while it is installed.
class TPopupWatch : public QObject {
public:
    bool Shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
            Shown = true;
        return false;
    }
};

} // namespace

QColor CellEditorFill(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor tint = palette.color(QPalette::Active, QPalette::Highlight);
    const auto mix = [](int a, int b) { return (3 * a + b) / 4; };
    return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()), mix(base.blue(), tint.blue()));
}

QString ReadOnlyCellHint(const QString& column)
{
    return QStringLiteral("„%1“ wird berechnet oder nur angezeigt und nimmt keine Eingabe an.").arg(column);
}

bool ShowsPopup(const std::function<void()>& request)
{
    TPopupWatch watch;
    qApp->installEventFilter(&watch);
    request();
    qApp->removeEventFilter(&watch);
    return watch.Shown;
}

QPoint CurrentItemPoint(QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return QPoint(0, 0);
    view->scrollTo(current);
    const QRect rect = view->visualRect(current);
    return QPoint(rect.left() + std::min(rect.width() / 2, 40), rect.center().y());
}

QAbstractItemView* ItemViewOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return view->window()->windowType() == Qt::Popup ? nullptr : view;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

QModelIndex NextInputCell(const QTableView& grid, const QModelIndex& from, bool forward,
                          const std::function<bool(const QModelIndex&)>& takesInput)
{
    const QAbstractItemModel* model = grid.model();
    if (!model)
        return {};
    const int rows = model->rowCount(grid.rootIndex());
    const int columns = model->columnCount(grid.rootIndex());
    // Without a current cell Tab starts before the first cell (Shift+Tab after the last).
    int row = from.isValid() ? from.row() : (forward ? 0 : rows - 1);
    int column = from.isValid() ? from.column() : (forward ? -1 : columns);
    for (;;) {
        column += forward ? 1 : -1;
        if (column >= columns) {
            column = 0;
            ++row;
        } else if (column < 0) {
            column = columns - 1;
            --row;
        }
        if (row < 0 || row >= rows || columns == 0)
            return {};
        if (grid.isRowHidden(row) || grid.isColumnHidden(column))
            continue;
        const QModelIndex cell = model->index(row, column, grid.rootIndex());
        if (takesInput(cell))
            return cell;
    }
}

bool CellTakesInput(const QTableView& grid, const QModelIndex& cell)
{
    const Qt::ItemFlags flags = cell.flags();
    if (!(flags & Qt::ItemIsEnabled))
        return false;
    // A cell shows a tick only with a check state; the flag alone is every table item's default.
    return ((flags & Qt::ItemIsUserCheckable) && cell.data(Qt::CheckStateRole).isValid()) ||
           ((flags & Qt::ItemIsEditable) && grid.editTriggers() != QAbstractItemView::NoEditTriggers);
}

bool LeaveItemViewByKey(QWidget* widget, const QKeyEvent& event)
{
    if (!IsLeaveKey(event))
        return false;
    QAbstractItemView* view = ItemViewOf(widget);
    if (!view)
        return false;
    const bool next = event.key() == Qt::Key_Tab && !(event.modifiers() & Qt::ShiftModifier);
    // The view takes the focus first, so an open editor hands in its text as it does when the user
    // clicks elsewhere; then the focus goes on from the view's own place in the window.
    view->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (QWidget* target = NextOutside(view, next))
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void InstallItemViewLeaveKeys()
{
    static QPointer<TItemViewLeaveKeys> installed;
    if (installed || !qApp)
        return;
    installed = new TItemViewLeaveKeys(qApp);
    qApp->installEventFilter(installed);
}

} // namespace controls

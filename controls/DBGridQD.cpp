#include "DBGridQD.h"

#include "GridKeys.h"

#include "FieldHint.h"

#include "FormatCheckBoxQD.h"
#include "StringGridEx.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <cmath>
#include <utility>

namespace controls {

bool GridAcceptsKey(int key, Qt::KeyboardModifiers modifiers, const TGridKeyState& s)
{
    if (!s.Active)
        return true;
    if (s.Empty && !s.AllowInsert)
        return false;
    switch (key) {
    case Qt::Key_Tab:
        if (s.AllowInsert || (modifiers & (Qt::ShiftModifier | Qt::AltModifier)))
            return true;
        return s.LaterTabStop || !s.AtLastRecord;
    case Qt::Key_Down:
        return s.AllowInsert || !s.AtLastRecord;
    case Qt::Key_Insert:
        return s.AllowInsert;
    case Qt::Key_Delete:
        return s.AllowDelete || !(modifiers & Qt::ControlModifier);
    default:
        if (s.Armed)
            return QList<int>{Qt::Key_Space, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home,
                              Qt::Key_Left, Qt::Key_Up, Qt::Key_Right}
                .contains(key);
        return true;
    }
}

QString BoolFieldText(bool value, const QString& displayValues)
{
    if (displayValues.isEmpty())
        return value ? BoolTrueText : BoolFalseText;
    const int p = displayValues.indexOf(u';');
    if (p < 0)
        return value ? displayValues.left(255) : QString();
    return value ? displayValues.left(p) : displayValues.mid(p + 1);
}

QRect BoolBoxRect(const QRect& cell, int fontHeight)
{
    return CellCheckBoxRect(cell, fontHeight);
}

// --- model ------------------------------------------------------------------------------------------------

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

TDataSetModel::~TDataSetModel()
{
    Listen(nullptr);
}

void TDataSetModel::Listen(IDataSetAdapter* dataSet)
{
    if (FListened)
        FListened->RemoveListener(FListener);
    FListened = dataSet;
    FListener = 0;
    if (!dataSet)
        return;
    FListener = dataSet->AddListener([this](TDataChange change, int row) {
        switch (change) {
        case TDataChange::Reset: Reload(); break;
        case TDataChange::RowChanged:
            if (row >= 0 && row < FRowCount)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            break;
        case TDataChange::CurrentChanged: emit CurrentRowChanged(row); break;
        }
    });
}

void TDataSetModel::SetDataSource(TDataSource* source)
{
    if (FSource)
        disconnect(FSource, nullptr, this, nullptr);
    FSource = source;
    if (source)
        connect(source, &TDataSource::DataChanged, this, [this] {
            if (DataSet() != FListened)
                Listen(DataSet());
            Reload();
        });
    Listen(DataSet());
    Reload();
}

void TDataSetModel::SetColumns(const QList<TGridColumn>& columns)
{
    FColumns = columns;
    Reload();
}

void TDataSetModel::Reload()
{
    beginResetModel();
    FRowCount = ShownRowCount();
    endResetModel();
}

int TDataSetModel::ShownRowCount() const
{
    const IDataSetAdapter* ds = DataSet();
    return ds && ds->Active() ? ds->RecordCount() + (ds->Inserting() ? 1 : 0) : 0;
}

bool TDataSetModel::SyncRowCount()
{
    if (ShownRowCount() == FRowCount)
        return false;
    Reload();
    return true;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRowCount;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

bool TDataSetModel::IsBoolColumn(int column) const
{
    const IDataSetAdapter* ds = DataSet();
    return ds && column >= 0 && column < FColumns.size() && ds->IsBooleanField(FColumns[column].FieldName);
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    const IDataSetAdapter* ds = DataSet();
    if (!ds || !index.isValid() || index.row() >= FRowCount || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = ds->RowValue(index.row(), FColumns[index.column()].FieldName);
    if (IsBoolColumn(index.column()))
        return v.isNull() ? QVariant() : QVariant(BoolFieldText(v.toBool(), FColumns[index.column()].DisplayValues));
    return v;
}

bool TDataSetModel::WriteText(int row, int column, const QString& text)
{
    IDataSetAdapter* ds = DataSet();
    if (!ds || column < 0 || column >= FColumns.size() || (FSource && FSource->ReadOnly))
        return false;
    const TGridColumn& c = FColumns[column];
    if (!ds->CanEditField(c.FieldName))
        return false;
    if (!(ds->Inserting() && row == ds->RecordCount()))
        ds->MoveTo(row);
    if (!ds->Edit())
        return false;
    QVariant value = text;
    if (ds->IsBooleanField(c.FieldName))
        value = text == BoolFieldText(true, c.DisplayValues) ? 1 : 0;
    FLastRefusal.clear();
    try {
        ds->SetValue(c.FieldName, value);
        ds->Post(); // an edit is written through at once; the dataset tells what changed
    } catch (const std::exception& e) {
        if (!ds->Inserting())
            ds->Cancel(); // a refused new row stays, so that the user can complete it
        FLastRefusal = QString::fromUtf8(e.what());
        environment::Log().Write(1, environment::lkError, FLastRefusal);
        emit WriteRefused(row, column, FLastRefusal);
        return false;
    }
    if (row < FRowCount)
        emit dataChanged(index(row, column), index(row, column));
    return true;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // An editor hands back its text when it closes, touched or not; only a changed text is a
    // change of the field.
    const QString text = value.toString();
    if (text == data(index, Qt::EditRole).toString())
        return true;
    return WriteText(index.row(), index.column(), text);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const IDataSetAdapter* ds = DataSet();
    if (index.isValid() && !FColumns[index.column()].ReadOnly && !IsBoolColumn(index.column()) && ds
        && ds->CanEditField(FColumns[index.column()].FieldName))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < FColumns.size())
        return FColumns[section].Title;
    return {};
}

// --- title header, indicator and cells ----------------------------------------------------------------

namespace {

class TTitleHeader : public QHeaderView {
public:
    explicit TTitleHeader(TDBGridQD* grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {}
    QSize sizeHint() const override { return QSize(QHeaderView::sizeHint().width(), FGrid->TitleHeight()); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        QRect t = rect;
        painter->fillRect(t, ToQColor(FGrid->FixedColor));
        const QList<TGridColumn>& columns = FGrid->Model()->Columns();
        if (logicalIndex >= 0 && logicalIndex < columns.size()) {
            const TGridColumn& c = columns[logicalIndex];
            if (!TCaptionMarkup::IsBlank(c.Title)) {
                painter->setPen(ToQColor(FGrid->TitleFontColor));
                TPainterMarkupCanvas canvas(painter);
                TCaptionMarkup(TMarkupVariant::DbGridTitle, FGrid->TitleLinesCount())
                    .Draw(canvas, MarkupFont(FGrid->font()), t, c.TitleAlignment, c.Title);
            }
        }
        if (!FGrid->FixedFlat) {
            // raised inner edge
            painter->setPen(ToQColor(clBtnShadow));
            painter->drawLine(t.bottomLeft(), t.bottomRight());
            painter->drawLine(t.topRight(), t.bottomRight());
            painter->setPen(ToQColor(clBtnHighlight));
            painter->drawLine(t.topLeft(), t.topRight());
            painter->drawLine(t.topLeft(), t.bottomLeft());
        } else {
            painter->setPen(ToQColor(FGrid->FixedColor).darker(130));
            painter->drawLine(t.topRight(), t.bottomRight());
            painter->drawLine(t.bottomLeft(), t.bottomRight());
        }
        painter->restore();
    }

    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && FGrid->OnGetTitleHint) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int column = logicalIndexAt(help->pos());
            QString hint;
            if (column >= 0 && column < FGrid->Model()->Columns().size())
                FGrid->OnGetTitleHint(column, FGrid->Model()->Columns()[column], hint);
            if (hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), hint, this);
            return true;
        }
        return QHeaderView::viewportEvent(event);
    }

private:
    TDBGridQD* FGrid;
};

class TIndicatorHeader : public QHeaderView {
public:
    explicit TIndicatorHeader(TDBGridQD* grid) : QHeaderView(Qt::Vertical, grid), FGrid(grid) {}
    QSize sizeHint() const override { return QSize(11, QHeaderView::sizeHint().height()); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, ToQColor(FGrid->FixedColor));
        if (logicalIndex == FGrid->GetCurrentRow()) {
            painter->setPen(ToQColor(clWindowText));
            painter->setBrush(ToQColor(clWindowText));
            painter->drawPolygon(IndicatorTriangle(rect));
        }
        painter->setPen(ToQColor(FGrid->FixedColor).darker(130));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    TDBGridQD* FGrid;
};

class TDBGridDelegate : public QStyledItemDelegate {
public:
    explicit TDBGridDelegate(TDBGridQD* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!FGrid->IsBoolColumn(index.column())) {
            QStyleOptionViewItem o = option;
            o.palette.setColor(QPalette::Text, ToQColor(FGrid->FontColor));
            if (!FGrid->isEnabled())
                o.palette.setColor(QPalette::Text, ToQColor(clGrayText));
            QStyledItemDelegate::paint(painter, o, index);
            return;
        }
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QColor cell = selected ? ToQColor(clHighlight) : ToQColor(FGrid->Color);
        const QColor pen = selected ? ToQColor(clHighlightText) : ToQColor(FGrid->FontColor);
        painter->fillRect(option.rect, cell);
        const QString text = index.data().toString();
        const bool value = !text.isEmpty()
                           && text == BoolFieldText(true, FGrid->Model()->Columns()[index.column()].DisplayValues);
        QRect box = BoolBoxRect(option.rect, FontHeight(FGrid->font()));
        painter->setPen(pen);
        painter->setBrush(cell);
        if (FGrid->BoolStyle() == bCheckBox) {
            painter->drawRect(box.adjusted(0, 0, -1, -1));
            if (value) {
                painter->setBrush(pen);
                painter->drawPolygon(TickPolygon(box));
            }
        } else {
            painter->drawEllipse(box.adjusted(0, 0, -1, -1));
            if (value) {
                const int m = box.width() < 12 ? 2 : 4;
                painter->setBrush(pen);
                painter->drawEllipse(box.adjusted(m, m, -m - 1, -m - 1));
            }
        }
        painter->restore();
    }

    // A Boolean cell draws its box, not its text: it asks for the box's room.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize text = QStyledItemDelegate::sizeHint(option, index);
        if (!FGrid->IsBoolColumn(index.column()))
            return text;
        const QRect box = BoolBoxRect(QRect(0, 0, text.width() + 100, text.height()), FontHeight(FGrid->font()));
        return QSize(box.width() + 4, text.height());
    }

private:
    TDBGridQD* FGrid;
};

} // namespace

// --- grid -----------------------------------------------------------------------------------------------

TDBGridQD::TDBGridQD(QWidget* parent) : QTableView(parent), FModel(new TDataSetModel(this))
{
    // Ctrl+Tab and Ctrl+Shift+Tab leave the grid, also from an open editor (the delegate would take
    // them as Tab).
    InstallItemViewLeaveKeys();
    setProperty(OwnTabRuleProperty, true); // its cells' permissions are the dataset's and the page's
    setFont(DefaultControlFont());
    setHorizontalHeader(new TTitleHeader(this));
    setVerticalHeader(new TIndicatorHeader(this));
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setModel(FModel);
    setItemDelegate(new TDBGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setMouseTracking(true);
    FTitleHeight = horizontalHeader()->sizeHint().height();
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { emit ColResized(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit HorizontalScrolled(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit HorizontalScrolled(); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (!FDisableColMoving)
            return;
        // The column order stays; the widths at the two positions are exchanged.
        const QSignalBlocker block(horizontalHeader());
        horizontalHeader()->moveSection(to, from);
        const int a = horizontalHeader()->logicalIndex(from), b = horizontalHeader()->logicalIndex(to);
        const int wa = columnWidth(a), wb = columnWidth(b);
        setColumnWidth(a, wb);
        setColumnWidth(b, wa);
    });
    // A refused text is told in a message box once the cell's editor has closed: a tool tip would
    // vanish with the editor, and a box opened while the editor commits would take its focus midway.
    connect(FModel, &TDataSetModel::WriteRefused, this, [this](int, int, const QString& message) {
        const bool queued = !FPendingRefusal.isEmpty();
        FPendingRefusal = message;
        if (!queued)
            QMetaObject::invokeMethod(this, [this] { environment::ShowWarningText(std::exchange(FPendingRefusal, {})); },
                                      Qt::QueuedConnection);
    });
    // A reload of the rows (an edit that changed other rows too) keeps the cell the user works in:
    // Tab after an edit goes on from it, not from the first row.
    connect(FModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        const bool working = hasFocus() || isAncestorOf(focus);
        FKeptCell = working && currentIndex().isValid() ? QPoint(currentIndex().column(), currentIndex().row()) : QPoint(-1, -1);
        FKeptRows = FModel->rowCount();
        // The reload closes the open editor (the write of its own text may be what reloads). Hidden
        // with the focus, it would pass the focus on to whatever follows in the window; the grid
        // takes it instead, and the editor's going is no edit of its own.
        if (focus && focus != this && viewport()->isAncestorOf(focus)) {
            QWidget* editor = focus;
            while (editor->parentWidget() != viewport())
                editor = editor->parentWidget();
            editor->removeEventFilter(itemDelegate());
            editor->removeEventFilter(itemDelegateForIndex(currentIndex()));
            FEditorLostToReload = editor;
            setFocus(Qt::OtherFocusReason);
        }
    });
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
        // Rows added or removed (a new row, a delete) place the current row themselves.
        if (FKeptCell.y() >= 0 && FModel->rowCount() == FKeptRows && FKeptCell.x() < FModel->columnCount())
            setCurrentIndex(FModel->index(FKeptCell.y(), FKeptCell.x()));
        FKeptCell = QPoint(-1, -1);
    });
    connect(FModel, &TDataSetModel::CurrentRowChanged, this, [this](int row) {
        if (row >= 0 && row < FModel->rowCount() && row != currentIndex().row())
            setCurrentIndex(FModel->index(row, std::max(0, currentIndex().column())));
    });
    ApplyColors();
}

void TDBGridQD::SetDataSource(TDataSource* source)
{
    FModel->SetDataSource(source);
}

void TDBGridQD::SetColumns(const QList<TGridColumn>& columns)
{
    FModel->SetColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns[i].Width);
}

void TDBGridQD::SetTitleHeight(int height)
{
    FTitleHeight = height;
    horizontalHeader()->setFixedHeight(height);
}

void TDBGridQD::SetTitleLinesCount(int n)
{
    FTitleLinesCount = std::clamp(n, 1, 3);
    horizontalHeader()->viewport()->update();
}

void TDBGridQD::SetBoolStyle(TBoolStyle style)
{
    FBoolStyle = style;
    viewport()->update();
}

void TDBGridQD::SetAutoSelectMode(bool on)
{
    FAutoSelectMode = on;
    if (!on)
        setSelectionBehavior(QAbstractItemView::SelectItems);
}

void TDBGridQD::SetDisableColMoving(bool on)
{
    FDisableColMoving = on;
}

int TDBGridQD::IndicatorColWidth() const
{
    return verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
}

void TDBGridQD::ApplyColors()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(Color));
    pal.setColor(QPalette::Text, ToQColor(FontColor));
    pal.setColor(QPalette::Button, ToQColor(FixedColor));
    setPalette(pal);
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

bool TDBGridQD::IsBoolColumn(int dataCol) const
{
    return FBoolStyle != bText && FModel->IsBoolColumn(dataCol);
}

void TDBGridQD::SetCurrentDataColumn(int index)
{
    const int columns = FModel->columnCount();
    if (columns == 0)
        return;
    const int col = index < 0 ? 0 : std::min(index, columns - 1);
    setCurrentIndex(FModel->index(std::max(0, currentIndex().row()), col));
}

bool TDBGridQD::RunDataSetAction(const std::function<bool()>& action)
{
    try {
        return action();
    } catch (const std::exception& e) {
        // an exception cannot leave the key handler
        environment::Log().Write(1, environment::lkError, QString::fromUtf8(e.what()));
        return false;
    }
}

bool TDBGridQD::AtLastRecord() const
{
    const IDataSetAdapter* ds = FModel->DataSet();
    if (!ds || ds->RecordCount() == 0)
        return true;
    return currentIndex().row() >= ds->RecordCount() - 1;
}

bool TDBGridQD::CanEditColumn(int column) const
{
    if (column < 0 || column >= FModel->Columns().size())
        return false;
    const IDataSetAdapter* ds = FModel->DataSet();
    bool can = !FModel->Columns()[column].ReadOnly && ds && ds->CanEditField(FModel->Columns()[column].FieldName);
    if (can && OnCanEdit)
        OnCanEdit(column, FModel->Columns()[column], can);
    return can;
}

TGridKeyState TDBGridQD::KeyState() const
{
    TGridKeyState s;
    const IDataSetAdapter* ds = FModel->DataSet();
    s.Active = ds && ds->Active();
    s.Empty = !ds || ds->RecordCount() == 0;
    s.AllowInsert = AllowInsert;
    s.AllowDelete = AllowDelete;
    s.Armed = FArmed;
    s.AtLastRecord = AtLastRecord();
    for (int c = currentIndex().column() + 1; c < FModel->columnCount(); ++c)
        if (CanEditColumn(c))
            s.LaterTabStop = true;
    return s;
}

int TDBGridQD::ContentWidth(int column, const QStringList& alsoFits, int cellExtra) const
{
    if (column < 0 || column >= FModel->columnCount())
        return 0;
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    TPainterMarkupCanvas canvas(&painter);
    // The title is drawn one pixel in from each side and the section's edge line.
    int width = TCaptionMarkup(TMarkupVariant::DbGridTitle, FTitleLinesCount)
                    .AutoSizeWidth(canvas, MarkupFont(font()), FModel->Columns()[column].Title)
                + 3;
    // A cell's text keeps the style's margin on both sides and the grid line one pixel; a text a
    // fraction of a pixel wider than its room is cut.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1 + cellExtra;
    const QFontMetricsF metrics(font());
    for (int row = 0; row < FModel->rowCount(); ++row) {
        const qreal text = metrics.horizontalAdvance(FModel->index(row, column).data().toString());
        width = std::max(width, static_cast<int>(std::ceil(text)) + 1 + margins);
    }
    for (const QString& value : alsoFits)
        width = std::max(width, static_cast<int>(std::ceil(metrics.horizontalAdvance(value))) + 1 + margins);
    return width;
}

void TDBGridQD::ToggleBoolCell(bool fromMouse)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !IsBoolColumn(index.column()))
        return;
    const TGridColumn& c = FModel->Columns()[index.column()];
    if (editTriggers() != QAbstractItemView::NoEditTriggers && !c.ReadOnly && FArmed) {
        if (fromMouse && !BoolBoxRect(visualRect(index), FontHeight(font())).contains(FMouseDown))
            return;
        bool allowed = FModel->rowCount() > 0 || AllowInsert;
        if (allowed && OnCanEdit)
            OnCanEdit(index.column(), c, allowed);
        if (allowed) {
            const bool now = index.data().toString() == BoolFieldText(true, c.DisplayValues);
            FModel->WriteText(index.row(), index.column(), BoolFieldText(!now, c.DisplayValues));
        }
    }
    FArmed = true;
    viewport()->update(visualRect(index));
}

bool TDBGridQD::OwnsEditor(QWidget* editor) const
{
    // An editor this view holds is the index widget of its cell: the current one, or the one it covers.
    return editor
           && (indexWidget(currentIndex()) == editor || indexWidget(indexAt(editor->geometry().center())) == editor);
}

void TDBGridQD::commitData(QWidget* editor)
{
    if (OwnsEditor(editor))
        QTableView::commitData(editor);
}

void TDBGridQD::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool tab = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    if (OwnsEditor(editor)) {
        // Tab from an editor goes on by the grid's own rule, not to the very next cell.
        QTableView::closeEditor(editor, tab ? QAbstractItemDelegate::NoHint : hint);
    } else if (editor && editor == FEditorLostToReload) {
        // The reload that its text caused closed it already; the Tab that ended it still moves on.
        FEditorLostToReload.clear();
    } else {
        return;
    }
    if (tab)
        TabToInputCell(hint == QAbstractItemDelegate::EditNextItem);
}

bool TDBGridQD::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger == QAbstractItemView::NoEditTriggers)
        return QTableView::edit(index, trigger, event);
    // A cell made current by the program (a page shown, the dataset moved) opens no editor: an
    // editor nobody asked for would write its text back when the grid is left.
    if (trigger == QAbstractItemView::CurrentChanged)
        return FUserMove && !FKeyNavigation && !IsBoolColumn(index.column()) && CanEditColumn(index.column())
               && OpenEditor(index, trigger, event);
    if (!AllowInsert && FModel->rowCount() == 0)
        return false;
    if (IsBoolColumn(index.column())) {
        FArmed = true; // a Boolean cell takes clicks and Space instead of an editor
        return false;
    }
    if (FArmed || !CanEditColumn(index.column()))
        return false;
    return OpenEditor(index, trigger, event);
}

bool TDBGridQD::OpenEditor(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    return QTableView::edit(index, trigger, event);
}

void TDBGridQD::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    FArmed = current.isValid() && IsBoolColumn(current.column());
    if (IDataSetAdapter* ds = FModel->DataSet(); ds && current.isValid()) {
        const int row = current.row();
        const int column = current.column();
        ds->MoveTo(row);
        // Leaving an untouched new row drops it, which the dataset does not announce.
        if (FModel->SyncRowCount())
            setCurrentIndex(FModel->index(std::min(row, FModel->rowCount() - 1), column));
        // A dataset that re-reads its rows on the move resets the model, which loses the cell the
        // user chose (its row comes back through the dataset's move, in the first column); the
        // user's cell stays current.
        else if (currentIndex() != FModel->index(row, column) && row < FModel->rowCount())
            setCurrentIndex(FModel->index(row, column));
    }
    verticalHeader()->viewport()->update();
}

void TDBGridQD::keyPressEvent(QKeyEvent* event)
{
    if (LeaveItemViewByKey(this, *event))
        return;
    const QScopedValueRollback<bool> userMove(FUserMove, true);
    const int key = event->key();
    const QScopedValueRollback<bool> navigation(
        FKeyNavigation, QList<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp,
                                   Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End}
                            .contains(key));
    // Alt+Down and F4 open the choice of a cell with a button, as a list box does; so does Enter
    // there, where it would otherwise do nothing. A cell without one says so.
    const int col = currentIndex().column();
    const bool hasButton = col >= 0 && col < FModel->Columns().size() && FModel->Columns()[col].EllipsisButton;
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    const bool choiceKey = (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) || (key == Qt::Key_F4 && plain) ||
                           ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain && hasButton && state() != EditingState);
    if (choiceKey && OnEditButtonClick) {
        // The button's own permission: its picker writes another field than the column shows (an
        // element's kind behind its calculated text), so the column's field need not be editable.
        bool can = hasButton;
        if (can && OnCanEdit)
            OnCanEdit(col, FModel->Columns()[col], can);
        if (can) {
            OnEditButtonClick(col, FModel->Columns()[col]);
        } else if (currentIndex().isValid()) {
            QString why = hasButton && OnNoChoiceHere ? OnNoChoiceHere(col) : QString();
            if (why.isEmpty())
                why = hasButton ? QStringLiteral("„Auswahl“ ist in dieser Zeile nicht möglich.")
                                : QStringLiteral("„Auswahl“ ist hier nicht möglich: diese Spalte bietet keine Auswahl.");
            QApplication::beep();
            environment::ShowFieldHint(this, why);
        }
        return;
    }
    // An empty grid has no cell for Tab to go to: Tab leaves it as from any field.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && FModel->rowCount() == 0 &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QAbstractScrollArea::focusNextPrevChild(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    // Typing on a cell that takes none is told, not dropped without a word (nor taken as a search
    // that moves to another row).
    if (state() != EditingState && editTriggers() != QAbstractItemView::NoEditTriggers && currentIndex().isValid() &&
        FModel->rowCount() > 0 && !event->text().isEmpty() && event->text().at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !IsBoolColumn(col) &&
        !CanEditColumn(col)) {
        const TGridColumn& c = FModel->Columns()[col];
        QString title = TCaptionMarkup::ReadName(c.Title);
        if (title.isEmpty())
            title = c.FieldName;
        bool choice = hasButton;
        if (choice && OnCanEdit)
            OnCanEdit(col, c, choice);
        const QString why = choice ? QStringLiteral("„%1“ wird nicht eingetippt, sondern gewählt: F4 oder Alt+↓ öffnet die Auswahl.").arg(title)
                            : c.ReadOnly ? ReadOnlyCellHint(title)
                                         : QStringLiteral("„%1“ nimmt in dieser Zeile keine Eingabe an.").arg(title);
        QApplication::beep();
        environment::ShowFieldHint(this, why);
        return;
    }
    if (!GridAcceptsKey(key, event->modifiers(), KeyState()))
        return; // a refused key is dropped
    if (key == Qt::Key_Space && IsBoolColumn(currentIndex().column())) {
        ToggleBoolCell(false);
        return;
    }
    IDataSetAdapter* ds = FModel->DataSet();
    const int column = std::max(0, currentIndex().column());
    if (ds && ((key == Qt::Key_Down && AtLastRecord()) || key == Qt::Key_Insert) && AllowInsert) {
        // The new row is appended after the last one, whichever row is current.
        if (!ds->Inserting() && ds->CanAppend() && RunDataSetAction([ds] { return ds->Append(); })) {
            FModel->Reload();
            setCurrentIndex(FModel->index(FModel->rowCount() - 1, column));
        }
        return;
    }
    if (ds && key == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        if (ds->CanDelete() && RunDataSetAction([ds] { return ds->Delete(); })) {
            FModel->Reload();
            if (ds->RecNo() >= 0)
                setCurrentIndex(FModel->index(ds->RecNo(), column));
        }
        return;
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        TabToInputCell(!(key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier)));
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TDBGridQD::CellTakesInput(int row, int column) const
{
    if (column < 0 || column >= FModel->columnCount() || isColumnHidden(column))
        return false;
    const TGridColumn& c = FModel->Columns()[column];
    const IDataSetAdapter* ds = FModel->DataSet();
    // A calculated field chosen from a list takes input through its button.
    bool can = (!c.ReadOnly && ds && ds->CanEditField(c.FieldName)) || c.EllipsisButton;
    if (can && OnCanEditCell)
        can = OnCanEditCell(row, column);
    else if (can && OnCanEdit && row == currentIndex().row())
        OnCanEdit(column, c, can);
    return can;
}

void TDBGridQD::TabToInputCell(bool forward)
{
    // Tab and Shift+Tab stop only on the cells that take input, none hidden or calculated: a stop
    // elsewhere would look like none. Past the last of them the key is refused, and told with the
    // way out, as the grid keeps Tab to itself.
    const QModelIndex to = NextInputCell(*this, currentIndex(), forward,
                                         [this](const QModelIndex& cell) { return CellTakesInput(cell.row(), cell.column()); });
    if (!to.isValid()) {
        QApplication::beep();
        environment::ShowFieldHint(
            this, forward ? QStringLiteral("„Tab“ ist hier nicht möglich: dies ist die letzte Eingabezelle der Tabelle. "
                                           "Strg+Tab verlässt die Tabelle.")
                          : QStringLiteral("„Umschalt+Tab“ ist hier nicht möglich: dies ist die erste Eingabezelle der "
                                           "Tabelle. Strg+Umschalt+Tab verlässt die Tabelle."));
        return;
    }
    const QScopedValueRollback<bool> userMove(FUserMove, true);
    const QScopedValueRollback<bool> navigation(FKeyNavigation, false);
    setCurrentIndex(to);
}

void TDBGridQD::mousePressEvent(QMouseEvent* event)
{
    FMouseDown = event->position().toPoint();
    FDragging = false;
    if (FAutoSelectMode)
        setSelectionBehavior(QAbstractItemView::SelectItems);
    const QScopedValueRollback<bool> userMove(FUserMove, true);
    QTableView::mousePressEvent(event);
}

void TDBGridQD::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasArmed = FArmed;
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()) == currentIndex() && wasArmed)
        ToggleBoolCell(true);
}

void TDBGridQD::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && !FDragging) {
        const QPoint d = event->position().toPoint() - FMouseDown;
        const QModelIndex at = indexAt(FMouseDown);
        if ((std::abs(d.x()) >= 6 || std::abs(d.y()) >= 6) && at.isValid()
            && (!FAutoSelectMode || selectionBehavior() == QAbstractItemView::SelectRows)) {
            FDragging = true;
            emit DragStarted(at.row());
            return;
        }
    }
    QTableView::mouseMoveEvent(event);
}

void TDBGridQD::wheelEvent(QWheelEvent* event)
{
    // The wheel moves through the rows by the key rules.
    QKeyEvent key(QEvent::KeyPress, event->angleDelta().y() < 0 ? Qt::Key_Down : Qt::Key_Up, event->modifiers());
    keyPressEvent(&key);
    event->accept();
}

void TDBGridQD::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    if (HideEditorOnExit)
        FArmed = false;
}

} // namespace controls

#include "moc_DBGridQD.cpp"

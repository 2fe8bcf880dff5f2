/*
 * Fills a drop-down list from "number=text" entries and writes the picked one back into a dataset
 * field. The constructor splits the entries, keeps the numbers in FValues beside the rows and
 * selects the row that matches the field. ShowPickList then sizes and places the list before
 * showing it. Mouse and keys reach the inner list widget first, so an event filter turns a click
 * or Return into Choose. WriteChoice compares the row with the value at opening and touches the
 * dataset only when they differ.
 */
#include "FormPickList.h"

#include "SqlDataSet.h"

#include "Main.h"
#include "FieldHint.h"
#include "frmMeldungI18N.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace views {

namespace {
QPointer<TfoPickList> LastPickList;
}

QString FormatPickListEntry(int number, const QString& text)
{
    return QString::number(number) + QLatin1Char('=') + text;
}

// The difference is measured against the size of the sum, but never against less than 1. For 1000
// and 1000.001 it is 0.001 / 2000.001, about 0.0000005, so they are equal; 1000 and 1000.01 give
// about 0.000005 and differ.
bool PickListValuesEqual(double a, double b)
{
    return std::fabs(b - a) / std::max(std::fabs(a + b), 1.0) < 0.000001;
}

TfoPickList::TfoPickList(calc::TSqlDataSet& dataSet, const QString& field, TMode mode, const QStringList& entries)
    : TCellChoicePopup(nullptr, Qt::Popup | Qt::FramelessWindowHint), FDataSet(dataSet), FField(field), FMode(mode)
{
    setObjectName(QStringLiteral("foPickList"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    lbAuswahl = new QListWidget(this);
    lbAuswahl->setObjectName(QStringLiteral("lbAuswahl"));
    lbAuswahl->setSelectionMode(QAbstractItemView::SingleSelection);
    lbAuswahl->setFrameShape(QFrame::Box);
    // Mouse events arrive at the viewport and key events at the list itself, so the filter has to
    // sit on both.
    lbAuswahl->viewport()->installEventFilter(this);
    lbAuswahl->installEventFilter(this);
    environment::TellRefusedInput(lbAuswahl); // a key that begins no entry ("6,2" meant for a width)
    layout->addWidget(lbAuswahl);

    const QVariant current = dataSet.Active() && dataSet.RecNo() >= 0 ? dataSet.Value(field) : QVariant();
    // A null field converts to 0, so in the number modes an entry numbered 0 is preselected for
    // it.
    FValueAtOpening = mode == pmText ? -1 : current.toDouble();
    FTextAtOpening = current.toString();
    int selected = -1;
    for (int i = 0; i < entries.size(); ++i) {
        const QString& entry = entries[i];
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        QString shown = entry.trimmed();
        double value = -1;
        if (mode == pmText) {
            value = i;
            shown = entry;
            if (entry == FTextAtOpening)
                selected = i;
        } else {
            if (eq >= 0) {
                bool ok = false;
                const QString number = entry.left(eq).trimmed();
                // "12=Wand" gives the value 12 and the shown text "Wand". QString's own conversion
                // expects a decimal point whatever the user's locale. A part that is no number
                // becomes -1, which the match below skips.
                const double v = mode == pmInteger ? number.toInt(&ok) : number.toDouble(&ok);
                value = ok ? v : -1;
                shown = entry.mid(eq + 1).trimmed();
            }
            const bool match = mode == pmInteger ? value >= 0 && static_cast<int>(value) == static_cast<int>(std::lround(FValueAtOpening))
                                                 : value != -1 && PickListValuesEqual(value, FValueAtOpening);
            if (match)
                selected = i;
        }
        // One value per row, in the order of the rows: EntryValue and WriteChoice use the row
        // number as the index, so the list must not be sorted or filtered afterwards.
        FValues.push_back(value);
        lbAuswahl->addItem(shown);
    }
    if (selected >= 0)
        lbAuswahl->setCurrentRow(selected);
}

void TfoPickList::PositionAt(const QRect& anchor, int bottomLimit)
{
    const QFontMetrics fm(lbAuswahl->font());
    int widest = 0;
    for (int i = 0; i < lbAuswahl->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(lbAuswahl->item(i)->text()));
    const int border = lbAuswahl->frameWidth() * 2;
    const int rowHeight = std::max(16, fm.height() + 2);
    // Up to 15 entries are all shown; from 16 on the list shows 10 rows and needs width for a
    // scroll bar. An empty list still gets one row.
    const int rows = lbAuswahl->count() >= 16 ? 10 : std::max(1, lbAuswahl->count());
    const int scroll = lbAuswahl->count() >= 16 ? lbAuswahl->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // The list stays on the screen whole: under a cell near its right edge (the catalogue's long
    // window names) it moves left rather than run past the edge and cut its entries there. Only an
    // entry wider than the screen is shortened, and its tooltip holds it whole.
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(anchor.left(), 0, 100000, 100000);
    // At least as wide as the cell. With a widest text of 100, a border of 2 and no scroll bar the
    // list needs 114 pixels; under a cell of 150 it becomes 150. The 2 pixels taken off the screen
    // width return in setFixedSize as the layout's margins of 1 on each side.
    const int w = std::min(std::max(widest + border + 4 + scroll + 8, anchor.width()), area.width() - 2);
    const int h = rows * rowHeight + border;
    // Fixed, so that the layout does not grow it past the place found for it below.
    setFixedSize(w + 2, h + 2);
    if (w - border - 4 - scroll - 8 < widest) {
        lbAuswahl->setTextElideMode(Qt::ElideRight);
        for (int i = 0; i < lbAuswahl->count(); ++i)
            if (fm.horizontalAdvance(lbAuswahl->item(i)->text()) > w - border - 4 - scroll - 8)
                lbAuswahl->item(i)->setToolTip(lbAuswahl->item(i)->text());
    }
    // On a screen from 0 to 1919 a list 300 wide under a cell at 1800 moves to 1620, where its
    // right edge meets the screen's.
    const int x = std::max(area.left(), std::min(anchor.left(), area.right() + 1 - width()));
    const int limit = std::min(bottomLimit, area.bottom() + 1);
    // Needs the final height, so it follows setFixedSize. A cell ending at 900 and a list 200 high
    // reach 1100; with a limit of 1080 the list goes above the cell, though not above the screen's
    // top.
    const int y = anchor.bottom() + height() < limit ? anchor.bottom() + 1 : std::max(area.top(), anchor.top() - height());
    move(x, y);
}

void TfoPickList::Choose()
{
    WriteOnce();
    close();
}

void TfoPickList::WriteChoice()
{
    const int row = lbAuswahl->currentRow();
    if (row < 0 || !FDataSet.Active())
        return;
    const double value = FValues[static_cast<size_t>(row)];
    QString text;
    if (FMode == pmFloat) {
        if (PickListValuesEqual(value, FValueAtOpening))
            return;
        QLocale plain; // the cell reads it as typed text, which takes no group separator
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits keep the entry's value without showing binary rounding: 0.1
        // is not written as 0.10000000000000001.
        text = plain.toString(value, 'g', 15);
    } else {
        if (FMode == pmText ? lbAuswahl->item(row)->text() == FTextAtOpening
                            : static_cast<int>(value) == static_cast<int>(std::lround(FValueAtOpening)))
            return;
        text = FMode == pmText ? lbAuswahl->item(row)->text() : QString::number(static_cast<int>(value));
    }
    try {
        FDataSet.Edit();
        FDataSet.SetText(FField, text);
        FDataSet.Post();
    } catch (const std::exception& e) {
        FDataSet.Cancel();
        environment::ShowErrorBox(QStringLiteral("Fehler in Prozedur TfoPickList.Close:\n") + QString::fromStdString(e.what()));
    }
}

bool TfoPickList::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on release, with the row under the mouse made current first. A release below the last
    // row finds no item and takes the row already selected.
    if (watched == lbAuswahl->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (QListWidgetItem* item = lbAuswahl->itemAt(mouse->position().toPoint()))
            lbAuswahl->setCurrentItem(item);
        Choose();
        return true;
    }
    // Escape is handed to the pop-up's own key handling, because the list has the focus and would
    // receive it instead.
    if (watched == lbAuswahl && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (watched == lbAuswahl && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TfoPickList* CurrentPickList()
{
    return LastPickList.data();
}

TfoPickList* ShowPickList(calc::TSqlDataSet& dataSet, const QString& field, TfoPickList::TMode mode,
                          const QStringList& entries, const QRect& anchor)
{
    if (entries.isEmpty())
        return nullptr;
    auto* list = new TfoPickList(dataSet, field, mode, entries);
    int limit = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().height() : 100000;
    // The list should end within the main window as well as the screen; the smaller of the two
    // bottoms is the limit.
    if (mainwindow::TVireltoMainForm* form = mainwindow::MainForm())
        limit = std::min(limit, form->frameGeometry().bottom());
    list->PositionAt(anchor, limit);
    LastPickList = list;
    list->show();
    list->lbAuswahl->setFocus();
    return list;
}

} // namespace views

#include "moc_FormPickList.cpp"

/*
 * Entries "number=text" become list items through LoadPickList, which keeps the numbers beside
 * them, so a list position leads through ItemEntry to Values. Two of the widgets present such a
 * list, with a drop-down width and placement or with hints for cut-off texts. The data-aware box
 * works both ways: DataChange selects the item of the field's number, and UpdateData writes the
 * selected item's number through FLink. Its SetPickList selects by FCurrentValue again, so list
 * and field value may arrive in either order.
 */
#include "ComboBoxEx.h"

#include "NumEdit.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QToolTip>

namespace controls {

void ShowComboText(QComboBox* combo, const QString& text)
{
    // MatchFixedString ignores case, so "abc" finds the entry "ABC".
    const int index = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(index);
    // This must follow setCurrentIndex, which replaces the edit text with that of the new entry,
    // or with nothing for -1.
    if (index < 0 && combo->isEditable())
        combo->setEditText(text);
}

TPickListItems LoadPickList(const QStringList& pickList, int currentValue)
{
    TPickListItems result;
    // Values has a slot for every entry, and one without "=" keeps 0 there and gives no item. For
    // "1=A", "x", "3=B" the result is Values 1, 0, 3, ItemEntry 0, 2 and Items A, B; a current
    // value of 3 gives Selected 1.
    result.Values.fill(0, pickList.size());
    for (int i = 0; i < pickList.size(); ++i) {
        const QString& entry = pickList[i];
        const int p = entry.indexOf(u'=');
        if (p < 0)
            continue;
        bool ok = false;
        const int value = entry.left(p).trimmed().toInt(&ok);
        // An empty number, as in "=A", fails here too, and one bad entry gives up the whole list.
        if (!ok)
            throw std::invalid_argument(
                ("'" + entry.left(p) + "' ist kein gültiger ganzzahliger Wert").toStdString());
        result.Values[i] = value;
        result.ItemEntry << i;
        result.Items << entry.mid(p + 1);
        if (value == currentValue)
            result.Selected = static_cast<int>(result.Items.size()) - 1;
    }
    return result;
}

QString KeyPart(const QString& text)
{
    const int p = text.indexOf(u'=');
    return p < 0 ? QString() : text.left(p).trimmed();
}

QString ValuePart(const QString& text)
{
    const int p = text.indexOf(u'=');
    // Only the first "=" splits, so "1 = a=b" gives "a=b". LoadPickList, by contrast, keeps the
    // blanks around the text.
    return p < 0 ? QString() : text.mid(p + 1).trimmed();
}

// --- combo box ------------------------------------------------------------------------------------------

TQDComboBoxEx::TQDComboBoxEx(QWidget* parent) : QComboBox(parent)
{
    setFont(DefaultControlFont());
}

void TQDComboBoxEx::SetPickList(const QStringList& pickList)
{
    FPickList = pickList;
    FLoaded = LoadPickList(FPickList, FCurrentValue);
    // Clearing, filling and selecting each move the index; blocked signals keep these steps from
    // reaching listeners as changes of selection.
    const QSignalBlocker block(this);
    clear();
    addItems(FLoaded.Items);
    setCurrentIndex(FLoaded.Selected);
    UpdateDropDownWidth();
}

void TQDComboBoxEx::ClearAll()
{
    SetPickList({});
}

int TQDComboBoxEx::ItemValue(int index) const
{
    if (index < 0 || index >= FLoaded.ItemEntry.size())
        return 0;
    return FLoaded.Values[FLoaded.ItemEntry[index]];
}

void TQDComboBoxEx::SetAutoSizeDropDownListWidth(bool on)
{
    FAutoSize = on;
    UpdateDropDownWidth();
}

void TQDComboBoxEx::SetMaxDropDownListWidth(int width)
{
    FMaxWidth = width;
    UpdateDropDownWidth();
}

int TQDComboBoxEx::DropDownWidth() const
{
    if (!FAutoSize)
        return width();
    const QFontMetrics fm(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
    // The box's own width is the lower bound and wins over FMaxWidth. A widest text of 120 with a
    // maximum of 100 gives 100 in a box 80 wide, but 150 in a box 150 wide; a maximum of 0 leaves
    // the box's width.
    return std::max(std::min(widest + 5, FMaxWidth), width());
}

void TQDComboBoxEx::UpdateDropDownWidth()
{
    view()->setMinimumWidth(DropDownWidth());
}

void TQDComboBoxEx::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    UpdateDropDownWidth();
}

void TQDComboBoxEx::showPopup()
{
    // The list has to be shown first, since its final place on the screen is read below.
    QComboBox::showPopup();
    if (!AutoPositionDropDownList)
        return;
    // Keeps the list on the screen: shifted left by what passes the screen's right edge.
    QWidget* popup = view()->window();
    const QScreen* s = screen();
    if (!popup || !s)
        return;
    const int overflow = popup->geometry().right() - s->availableGeometry().right();
    if (overflow > 0)
        popup->move(popup->x() - overflow, popup->y());
}

void TQDComboBoxEx::ApplyColors()
{
    // Color and FontColor are plain fields, so a new value shows only after this call. Base and
    // Text colour the edit part and the list, the button roles a box that a style draws as a
    // button.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(Color));
    pal.setColor(QPalette::Text, ToQColor(FontColor));
    pal.setColor(QPalette::Button, ToQColor(Color));
    pal.setColor(QPalette::ButtonText, ToQColor(FontColor));
    setPalette(pal);
}

// --- list box -----------------------------------------------------------------------------------------

TListBoxEx::TListBoxEx(QWidget* parent) : QListWidget(parent)
{
    setFont(DefaultControlFont());
    setMouseTracking(true);
}

void TListBoxEx::SetPickList(const QStringList& pickList)
{
    FPickList = pickList;
    // With 0 as the current value, an item numbered 0 starts out selected; without one, no row is
    // current.
    FLoaded = LoadPickList(FPickList, 0);
    clear();
    addItems(FLoaded.Items);
    setCurrentRow(FLoaded.Selected);
}

QString TListBoxEx::HintAt(const QPoint& pos) const
{
    if (!toolTip().isEmpty())
        return {};
    const QListWidgetItem* it = itemAt(pos);
    if (!it)
        return {};
    const int w = QFontMetrics(font()).horizontalAdvance(it->text());
    // In a viewport 100 wide, a text of 102 gets no hint and one of 103 does.
    return w > viewport()->width() + 2 ? it->text() : QString();
}

bool TListBoxEx::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = HintAt(help->pos());
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this, QRect(), 1000);
        // The event ends here, so the base class shows no tip of its own over this one.
        return true;
    }
    return QListWidget::viewportEvent(event);
}

// --- data-aware combo box -----------------------------------------------------------------------------

TDBStrToIntComboBox::TDBStrToIntComboBox(QWidget* parent) : QComboBox(parent)
{
    setFont(DefaultControlFont());
    setMaxVisibleItems(8);
    connect(&FLink, &TFieldDataLink::DataChanged, this, &TDBStrToIntComboBox::DataChange);
    connect(this, &QComboBox::activated, this, [this] {
        if (FLoading || !FLink.Edit())
            return;
        UpdateData();
    });
}

void TDBStrToIntComboBox::SetPickList(const QStringList& pickList)
{
    FPickList = pickList;
    FLoaded = LoadPickList(FPickList, FCurrentValue);
    FLoading = true;
    clear();
    addItems(FLoaded.Items);
    setCurrentIndex(FLoaded.Selected);
    FLoading = false;
}

void TDBStrToIntComboBox::ShowText()
{
    if (FDataFieldTxt.isEmpty() || !FLink.HasField())
        return;
    // The shown text comes from the text field; the edit part shows it and takes no typing.
    if (!isEditable()) {
        setEditable(true);
        lineEdit()->setReadOnly(true);
    }
    QString text;
    try {
        text = FLink.Source()->DataSet()->Value(FDataFieldTxt).toString();
    } catch (const std::exception&) {
        text.clear(); // a field that cannot be read shows nothing
    }
    setEditText(text);
}

void TDBStrToIntComboBox::DataChange()
{
    // An open list is left alone, so that a change in the data does not move the entry under the
    // user while choosing.
    if (view()->isVisible())
        return;
    FLoading = true;
    FCurrentValue = FLink.Value().toInt();
    int select = -1;
    for (int i = 0; i < FLoaded.ItemEntry.size(); ++i)
        if (FLoaded.Values[FLoaded.ItemEntry[i]] == FCurrentValue)
            select = i;
    // A current item that already has the field's number stays, which matters for duplicates: with
    // "1=A" and "1=B" a chosen A is kept, although the loop above found B as the last match. A
    // number of no entry sets -1.
    if (currentIndex() < 0 || currentIndex() >= FLoaded.ItemEntry.size()
        || FLoaded.Values[FLoaded.ItemEntry[currentIndex()]] != FCurrentValue)
        setCurrentIndex(select);
    // The text comes last because setCurrentIndex puts the entry's text into the edit part.
    ShowText();
    FLoading = false;
}

void TDBStrToIntComboBox::UpdateData()
{
    const int index = currentIndex();
    const int value = index >= 0 && index < FLoaded.ItemEntry.size() ? FLoaded.Values[FLoaded.ItemEntry[index]]
                                                                      : DefaultValue;
    // The number is written and then read back, so FCurrentValue takes it only once the field
    // really holds it.
    FLink.SetText(QString::number(value));
    if (FLink.Value().toInt() != value)
        DataChange(); // the field holds another number: selection and text follow it
    else
        FCurrentValue = value;
}

// The order of the checks matters. Delete and Escape end here, printable keys are refused only
// with a source, and Backspace goes on without asking for edit mode. Other keys call Edit first;
// Up and Down are dropped if that fails or if a text field supplies the shown text.
void TDBStrToIntComboBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Delete)
        return;
    if (key == Qt::Key_Escape) {
        FLink.Reset();
        return;
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && FLink.Source()) {
        Beep(); // typing into a connected box is refused
        return;
    }
    if (key != Qt::Key_Backspace) {
        const bool editable = FLink.Edit();
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && (!editable || !FDataFieldTxt.isEmpty()))
            return;
    }
    QComboBox::keyPressEvent(event);
    // The base class has moved the selection by now, so UpdateData reads the new item.
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        UpdateData();
}

void TDBStrToIntComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    FLink.UpdateRecordOnExit(this);
}

} // namespace controls

#include "moc_ComboBoxEx.cpp"

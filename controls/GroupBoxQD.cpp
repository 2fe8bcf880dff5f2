/*
 * Paints captioned frames and holds the logic of a radio group, a check box bound to a dataset
 * field, and a button filled with a colour. The group box and the radio group share the same frame
 * and background drawing. The radio group keeps one button per item; setters store their value in
 * the group and pass it to the buttons, and later rebuilds reuse the stored value. The check box
 * works in two directions: a change in the field link sets the box, and a click marks the link
 * modified, after which the value is written at once or when the focus leaves.
 */
#include "GroupBoxQD.h"

#include "logger.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace controls {

// Fills column by column, with the rows per column rounded up. Five buttons in two columns, width
// 210, height 100, text height 15: 3 rows, each cell 100 wide and 80 / 3 = 26 high, starting at y
// = 16 + 2 / 2 = 17. Button 4 lands in column 1, row 1, at (108, 43). No buttons or no columns
// gives an empty list, which also keeps the divisions from hitting zero.
QVector<QRect> ArrangeRadioButtons(int count, int columns, int width, int height, int textHeight, bool rightToLeft,
                                   int clientWidth)
{
    QVector<QRect> result;
    if (count <= 0 || columns <= 0)
        return result;
    const int perColumn = (count + columns - 1) / columns;
    const int w = (width - 10) / columns;
    const int inner = height - textHeight - 5;
    const int b = inner / perColumn;
    const int top = textHeight + 1 + (inner % perColumn) / 2;
    for (int i = 0; i < count; ++i) {
        int x = (i / perColumn) * w + 8;
        // Mirrors the cell in the client width: with 210 and a cell width of 100, column 0 moves
        // from x = 8 to 102 and column 1 from 108 to 2.
        if (rightToLeft)
            x = clientWidth - x - w;
        result << QRect(x, (i % perColumn) * b + top, w, b);
    }
    return result;
}

// The parent's window colour wins only if it is asked for and there is a parent; a top-level
// widget falls back to its own colour.
QColor GroupColor(const QWidget* group, bool parentColor, TColor color)
{
    if (parentColor && group->parentWidget())
        return group->parentWidget()->palette().color(QPalette::Window);
    return ToQColor(color);
}

// The frame's top line runs through the middle of the caption: with a font height of 16 it lies at
// y = 7. The caller must have filled the background already, as only the strip behind the caption
// is filled here.
void DrawGroupFrame(QPainter& painter, QWidget* group, const QString& caption, bool ctl3D, TColor colorBorder,
                    const QColor& background, TColor fontColor)
{
    painter.setFont(group->font());
    const QFontMetrics fm(group->font());
    const int h = fm.height();
    const QRect frame(0, h / 2 - 1, group->width(), group->height() - (h / 2 - 1));
    painter.setBrush(Qt::NoBrush);
    if (ctl3D) {
        painter.setPen(ToQColor(clBtnHighlight));
        // The highlight goes first, one pixel right and down, so that the shadow lines stay on top
        // where the two cross. The extra -1 is needed because drawRect with a one-pixel pen covers
        // one pixel more than the rectangle's size.
        painter.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
        painter.setPen(ToQColor(clBtnShadow));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    } else {
        painter.setPen(ToQColor(colorBorder));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    if (caption.isEmpty())
        return;
    const int w = fm.horizontalAdvance(caption);
    const int x = group->layoutDirection() == Qt::RightToLeft ? group->width() - w - 8 : 8;
    const QRect text(x, 0, w, h);
    // Wipes out the piece of frame line behind the caption, so this has to come after the frame
    // and before the text.
    painter.fillRect(text, background);
    painter.setPen(ToQColor(fontColor));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

// --- group box ------------------------------------------------------------------------------------------

TGroupBoxQD::TGroupBoxQD(QWidget* parent) : QWidget(parent)
{
    setFont(DefaultControlFont());
}

void TGroupBoxQD::SetColorBorder(TColor color)
{
    FColorBorder = color;
    update();
}

void TGroupBoxQD::SetCaption(const QString& caption)
{
    FCaption = caption;
    update();
}

void TGroupBoxQD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = GroupColor(this, ParentColor, Color);
    painter.fillRect(rect(), background);
    DrawGroupFrame(painter, this, FCaption, Ctl3D, FColorBorder, background, FontColor);
}

// --- radio group --------------------------------------------------------------------------------------

TGroupButtonQD::TGroupButtonQD(TCustomRadioGroupQD* group) : TFormatRadioButtonQD(group), FGroup(group)
{
    hide();
    setEnabled(group->isEnabled());
    SetClickOnChanged(group->ClickOnChanged());
    connect(this, &TFormatBtnControlQD::Clicked, group, [group, this] { group->ButtonClicked(this); });
}

void TGroupButtonQD::keyPressEvent(QKeyEvent* event)
{
    // The two keys are swallowed while the group refuses a change; returning without ignoring the
    // event also keeps it from going on to the parent.
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Space) && !FGroup->CanChange())
        return;
    TFormatRadioButtonQD::keyPressEvent(event);
}

TCustomRadioGroupQD::TCustomRadioGroupQD(QWidget* parent) : QWidget(parent)
{
    setFont(DefaultControlFont());
}

void TCustomRadioGroupQD::ButtonClicked(TGroupButtonQD* button)
{
    // UpdateButtons checks a button itself while this flag is set; that is not a user's choice and
    // must not be reported.
    if (FUpdating)
        return;
    try {
        // The index is set before the signal, so that a handler already reads the new choice. It
        // stays set if the handler throws; the exception is logged here because it must not travel
        // through Qt's event handling.
        FItemIndex = static_cast<int>(FButtons.indexOf(button));
        emit Clicked();
    } catch (const std::exception& e) {
        environment::Log().Write(1, environment::lkError, QString::fromUtf8(e.what()));
    }
}

// A choice beyond the new end moves to the last item: index 4 with three new items becomes 2, and
// an empty list gives -1. A shorter list thus never leaves the index pointing past its buttons.
void TCustomRadioGroupQD::SetItems(const QStringList& items)
{
    FItems = items;
    if (FItemIndex >= FItems.size())
        FItemIndex = static_cast<int>(FItems.size()) - 1;
    UpdateButtons();
}

// Takes any number and clamps it to the items; -1 means no choice. The old button must be
// unchecked while FItemIndex still names it, and the new index must be in place before the new
// button is checked, as that may report a click.
void TCustomRadioGroupQD::SetItemIndex(int index)
{
    index = std::clamp(index, -1, static_cast<int>(FItems.size()) - 1);
    if (index == FItemIndex)
        return;
    if (FItemIndex >= 0 && FItemIndex < FButtons.size())
        FButtons[FItemIndex]->SetChecked(false);
    FItemIndex = index;
    if (FItemIndex >= 0 && FItemIndex < FButtons.size())
        FButtons[FItemIndex]->SetChecked(true); // reports a click with ClickOnChanged
}

void TCustomRadioGroupQD::SetColumns(int columns)
{
    // At least one column, so that the division in ArrangeRadioButtons is always possible for this
    // group.
    columns = std::clamp(columns, 1, 16);
    if (columns == FColumns)
        return;
    FColumns = columns;
    ArrangeButtons();
    update();
}

void TCustomRadioGroupQD::SetClickOnChanged(bool on)
{
    FClickOnChanged = on;
    for (TGroupButtonQD* b : FButtons)
        b->SetClickOnChanged(on);
}

void TCustomRadioGroupQD::SetFlatButtons(bool on)
{
    FFlatButtons = on;
    for (TGroupButtonQD* b : FButtons)
        b->SetFlat(on);
}

void TCustomRadioGroupQD::SetButtonSize(int size)
{
    FButtonSize = size;
    for (TGroupButtonQD* b : FButtons)
        b->SetButtonSize(size);
}

void TCustomRadioGroupQD::SetButtonColors(TColor border, TColor interior, TColor tick)
{
    FButtonColorBorder = border;
    FButtonColorInterior = interior;
    FButtonColorTick = tick;
    for (TGroupButtonQD* b : FButtons) {
        b->ColorBorder = border;
        b->ColorInterior = interior;
        b->ColorTick = tick;
        b->update();
    }
}

void TCustomRadioGroupQD::SetColorBorder(TColor color)
{
    FColorBorder = color;
    update();
}

void TCustomRadioGroupQD::SetCaption(const QString& caption)
{
    FCaption = caption;
    update();
}

void TCustomRadioGroupQD::SetFontColor(TColor color)
{
    FFontColor = color;
    for (TGroupButtonQD* b : FButtons)
        b->SetFontColor(color);
    update();
}

// Grows and shrinks at the end only, so the remaining buttons keep their positions and their
// object names, which carry the position at creation (_0, _1 and so on).
void TCustomRadioGroupQD::SetButtonCount(int count)
{
    while (FButtons.size() < count) {
        auto* b = new TGroupButtonQD(this);
        b->setObjectName(objectName() + u'_' + QString::number(FButtons.size()));
        FButtons << b;
    }
    while (FButtons.size() > count)
        delete FButtons.takeLast();
}

// Brings the buttons in line with FItems and the stored looks. The count has to be matched first,
// because the loop indexes FItems by button.
void TCustomRadioGroupQD::UpdateButtons()
{
    SetButtonCount(static_cast<int>(FItems.size()));
    for (int i = 0; i < FButtons.size(); ++i) {
        TGroupButtonQD* b = FButtons[i];
        b->SetCaption(FItems[i]);
        b->SetFlat(FFlatButtons);
        b->ColorBorder = FButtonColorBorder;
        b->ColorInterior = FButtonColorInterior;
        b->ColorTick = FButtonColorTick;
        b->SetFontColor(FFontColor);
        b->setFont(font());
    }
    // Holds back the Clicked signal while the stored choice is shown again on the buttons.
    FUpdating = true;
    if (FItemIndex >= 0 && FItemIndex < FButtons.size())
        FButtons[FItemIndex]->SetChecked(true);
    FUpdating = false;
    ArrangeButtons();
    update();
}

// Places, sizes and shows all buttons. The stored size is applied again each time, so a button
// that was cut to a low row can grow back when the group gets higher.
void TCustomRadioGroupQD::ArrangeButtons()
{
    if (FButtons.isEmpty())
        return;
    const int h = QFontMetrics(font()).height();
    const QVector<QRect> places = ArrangeRadioButtons(static_cast<int>(FButtons.size()), FColumns, width(), height(), h,
                                                      layoutDirection() == Qt::RightToLeft, width());
    for (int i = 0; i < FButtons.size(); ++i) {
        FButtons[i]->setGeometry(places[i]);
        FButtons[i]->SetButtonSize(FButtonSize); // the size is cut to the button's height
        FButtons[i]->setLayoutDirection(layoutDirection());
        FButtons[i]->show();
    }
}

void TCustomRadioGroupQD::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeButtons();
}

void TCustomRadioGroupQD::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font changes the caption's height, and with it the space left for the rows.
    if (event->type() == QEvent::FontChange)
        ArrangeButtons();
    if (event->type() == QEvent::EnabledChange)
        for (TGroupButtonQD* b : FButtons)
            b->setEnabled(isEnabled());
}

void TCustomRadioGroupQD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = GroupColor(this, ParentColor, Color);
    painter.fillRect(rect(), background);
    DrawGroupFrame(painter, this, FCaption, Ctl3D, FColorBorder, background, FFontColor);
}

// --- data-aware check box -----------------------------------------------------------------------------

TDBCheckBoxQD::TDBCheckBoxQD(QWidget* parent) : QCheckBox(parent)
{
    setFont(DefaultControlFont());
    setTristate(true);
    setCheckState(Qt::Unchecked);
    connect(&FLink, &TFieldDataLink::DataChanged, this, &TDBCheckBoxQD::DataChange);
}

// The field's text is unchanged but may now match differently, so the state is worked out again.
void TDBCheckBoxQD::SetValueChecked(const QString& value)
{
    FValueChecked = value;
    DataChange();
}

void TDBCheckBoxQD::SetValueUnchecked(const QString& value)
{
    FValueUnchecked = value;
    DataChange();
}

void TDBCheckBoxQD::SetFlat(bool on)
{
    FFlat = on;
    update();
}

void TDBCheckBoxQD::SetFontColor(TColor color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(pal);
}

// Turns the field's value into a state. Null is tested first, then a boolean field, and only then
// the text lists; a text that matches both lists counts as checked.
void TDBCheckBoxQD::DataChange()
{
    Qt::CheckState state = Qt::Unchecked;
    if (FLink.HasField()) {
        const QVariant v = FLink.Value();
        if (v.isNull())
            state = Qt::PartiallyChecked;
        else if (FLink.IsBoolean())
            state = v.toBool() ? Qt::Checked : Qt::Unchecked;
        else if (TDBFormatCheckBoxQD::ValueMatch(FValueChecked, FLink.Text()))
            state = Qt::Checked;
        else if (TDBFormatCheckBoxQD::ValueMatch(FValueUnchecked, FLink.Text()))
            state = Qt::Unchecked;
        else
            state = Qt::PartiallyChecked;
    }
    // Loading a value must not look like a toggle to those connected to the box's signals.
    const QSignalBlocker block(this);
    setCheckState(state);
}

// Writes the state to the field: the third state as null, straight into the dataset and only if it
// can be edited. For other fields the first entry of the list is written, so "Y;Yes;1" stores "Y".
void TDBCheckBoxQD::UpdateData()
{
    if (checkState() == Qt::PartiallyChecked) {
        if (FLink.Edit() && FLink.Source() && FLink.Source()->DataSet())
            FLink.Source()->DataSet()->SetValue(FLink.FieldName(), QVariant());
        return;
    }
    const bool on = checkState() == Qt::Checked;
    if (FLink.IsBoolean()) {
        FLink.SetText(on ? BoolTrueText : BoolFalseText);
        // Reads the field back, so that the box shows what it holds now.
        DataChange();
    } else {
        FLink.SetText((on ? FValueChecked : FValueUnchecked).section(u';', 0, 0));
    }
}

// Replaces Qt's cycle through three states: checked becomes unchecked, and both other states
// become checked, so a click never leads to the third state.
void TDBCheckBoxQD::nextCheckState()
{
    if (!FLink.Edit())
        return; // the dataset cannot be edited: the box keeps its state
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // Without UpdateOnClick this mark is what makes focusOutEvent write the value later.
    FLink.Modified = true;
    if (UpdateOnClick)
        UpdateData();
}

void TDBCheckBoxQD::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape ends here and is not passed on, so it does not also reach the window around the
        // box.
        FLink.Reset();
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Space)
        FLink.Edit();
    QCheckBox::keyPressEvent(event);
}

void TDBCheckBoxQD::focusOutEvent(QFocusEvent* event)
{
    QCheckBox::focusOutEvent(event);
    if (!FLink.Modified)
        return;
    // The value has to be in the field before the link deals with the record.
    UpdateData();
    FLink.UpdateRecordOnExit(this);
}

// --- colour button ------------------------------------------------------------------------------------

TColorBtn::TColorBtn(QWidget* parent) : QPushButton(parent)
{
    setFont(DefaultControlFont());
}

void TColorBtn::SetButtonColor(TColor color)
{
    if (color == FButtonColor)
        return;
    FButtonColor = color;
    update();
}

// Works inwards from the edge: a frame line when focused or default, then the pressed line or the
// raised panel, then the colour, with r shrinking at each step.
void TColorBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    const bool pressed = isDown();
    const bool focused = hasFocus();
    const bool active = focused || isDefault();
    painter.setBrush(Qt::NoBrush);
    if (active) {
        painter.setPen(ToQColor(clWindowFrame));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (pressed) {
        painter.setPen(ToQColor(clBtnShadow));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
        if (Frame3D) {
            QStyleOptionButton option;
            option.initFrom(this);
            option.rect = r;
            option.state |= QStyle::State_Sunken;
            style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
            r.adjust(2, 2, -2, -2);
        }
    } else {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = r;
        option.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
        r.adjust(2, 2, -2, -2);
    }
    painter.fillRect(r, ToQColor(FButtonColor));
    // Both branches give the caption the same centre, so it does not move with the focus. At 80
    // pixels wide and unpressed, the fill grown by one is x = 1, width 78, just like the whole
    // button less one pixel. Only pressing shifts it.
    r.adjust(-1, -1, 1, 1);
    if (active)
        r = rect().adjusted(1, 1, -1, -1);
    if (pressed)
        r.translate(1, 1);
    painter.setFont(font());
    const QFontMetrics fm(font());
    const int x = r.x() + (r.width() - fm.horizontalAdvance(text()) + 1) / 2;
    // drawText at a point takes the baseline, hence the ascent added to the top of the centred
    // line.
    const int y = r.y() + (r.height() - fm.height() + 1) / 2 + fm.ascent();
    if (!isEnabled()) {
        painter.setPen(ToQColor(clBtnHighlight));
        // A light copy one pixel off beneath the shadow-coloured text makes a disabled caption
        // look engraved.
        painter.drawText(x + 1, y + 1, text());
        painter.setPen(ToQColor(clBtnShadow));
    } else {
        painter.setPen(ToQColor(FontColor));
    }
    painter.drawText(x, y, text());
    if (active && focused) {
        painter.setPen(QPen(ToQColor(clWindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

} // namespace controls

#include "moc_GroupBoxQD.cpp"

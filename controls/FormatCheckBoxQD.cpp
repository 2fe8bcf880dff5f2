/*
 * Draws and operates check boxes and radio buttons on a shared base that keeps the state. Painting
 * runs from paintEvent to DrawContent, which places the caption beside the button area and then
 * calls the subclass's DrawButton. A left click or Space leads to the subclass's Click, which
 * holds FInClick while it changes the state, so that SetChecked stays silent and Click sends the
 * signals itself. Radio buttons also clear checked siblings of their group. The data-aware box
 * takes its state from a field link and writes it back after a toggle, at once or when the focus
 * leaves.
 */
#include "FormatCheckBoxQD.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace controls {

// A single text line centres the button: height 17 and size 13 give (0 + 17 - 13 + 1) / 2 = 2, so
// it covers 2 to 15. With more lines it is centred on the first one: two lines in 34 pixels give
// int(8.5) - 6 = 2.
QRect FormatButtonRect(const QRect& client, int s, int textLinesCount, bool buttonRight)
{
    const int ct = client.y(), cb = RectBottom(client), cl = client.x(), cr = RectRight(client);
    int top = 0;
    if (textLinesCount <= 1)
        top = (ct + cb - s + 1) / 2;
    else
        top = std::max(0, static_cast<int>(0.5 / textLinesCount * (cb - ct)) - s / 2);
    int bottom = top + s;
    int left = 0, right = s;
    if (buttonRight) {
        right = cr;
        left = right - s;
    }
    // A button larger than the client area is cut at the edges instead of reaching outside.
    top = std::max(top, ct);
    bottom = std::min(bottom, cb);
    left = std::max(left, cl);
    right = std::min(right, cr);
    return MakeRect(left, top, right, bottom);
}

// The points run along the lower edge of the tick and return two pixels higher, which gives the
// stroke its thickness. A 13-pixel box at (0, 0) takes margin 2, so l = t = 2, r = b = 10 and d =
// 3: the tick starts at (2, 7), turns at (5, 10) and ends at (10, 5).
QPolygon TickPolygon(const QRect& box, int marginThreshold)
{
    int l = box.x(), t = box.y(), r = RectRight(box), b = RectBottom(box);
    const int m = (r - l) >= marginThreshold ? 4 : 2;
    l += m;
    t += m;
    r -= m + 1;
    b -= m + 1;
    const int d = (r - l + 1) / 3;
    QPolygon p;
    p << QPoint(l, b - d) << QPoint(l + d, b) << QPoint(r, t + d) << QPoint(r, t + d - 2) << QPoint(l + d, b - 2)
      << QPoint(l, b - d - 2);
    return p;
}

// --- base ---------------------------------------------------------------------------------------------

TFormatBtnControlQD::TFormatBtnControlQD(QWidget* parent) : QWidget(parent)
{
    setFont(DefaultControlFont());
    // SetButtonSize caps the size by the current height, so a subclass constructor that calls it
    // depends on this resize having run.
    resize(97, 17);
    setFocusPolicy(Qt::StrongFocus);
}

void TFormatBtnControlQD::SetCaption(const QString& caption)
{
    FCaption = caption;
    update();
}

// An unchanged value neither repaints nor signals. A check box reports both directions of a
// change, a radio button only becoming checked.
void TFormatBtnControlQD::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    update();
    // Click sends its own signals afterwards; without the FInClick test one click would be
    // reported twice.
    if (FInClick || !FClickOnChanged)
        return;
    if (IsCheckBox()) {
        emit Changed();
        emit Clicked();
    } else if (FChecked) {
        emit Clicked();
    }
}

void TFormatBtnControlQD::SetFlat(bool on)
{
    FFlat = on;
    update();
}

void TFormatBtnControlQD::SetButtonRight(bool on)
{
    FButtonRight = on;
    update();
}

// The cap uses the height at the time of the call; a later resize does not work the size out
// again.
void TFormatBtnControlQD::SetButtonSize(int size)
{
    FButtonSize = std::min(size, height());
    update();
}

void TFormatBtnControlQD::SetTextLinesCount(int count)
{
    FTextLinesCount = std::clamp(count, 1, 3);
    update();
}

void TFormatBtnControlQD::SetDrawFocusSelected(bool on)
{
    FDrawFocusSelected = on;
    update();
}

void TFormatBtnControlQD::SetReadOnly(bool on)
{
    FReadOnly = on;
    update();
}

void TFormatBtnControlQD::SetShowAccelChar(bool on)
{
    if (on == FShowAccelChar)
        return;
    FShowAccelChar = on;
    update();
}

void TFormatBtnControlQD::SetColor(TColor color)
{
    FColor = color;
    FParentColor = false;
    update();
}

void TFormatBtnControlQD::SetFontColor(TColor color)
{
    FFontColor = color;
    update();
}

QRect TFormatBtnControlQD::GetButtonRect() const
{
    return FormatButtonRect(rect(), FButtonSize, FTextLinesCount, FButtonRight);
}

// The caption area leaves room for the button: in a control 97 wide with size 13, the text starts
// at 17 with the button on the left, or is 82 wide with it on the right. The focus rectangle
// follows that area, or the whole control when the caption is empty.
void TFormatBtnControlQD::DrawContent(QPainter& painter, IMarkupCanvas& canvas)
{
    QRect r = rect();
    if (!FCaption.isEmpty()) {
        if (FButtonRight)
            r.setWidth(r.width() - (FButtonSize + 2));
        else
            r.setLeft(r.left() + FButtonSize + 4);
        const TCaptionMarkup markup(TMarkupVariant::CheckBox, FTextLinesCount, FShowAccelChar);
        const TMarkupFont base = MarkupFont(font());
        if (isEnabled()) {
            painter.setPen(ToQColor(FFontColor));
            markup.Draw(canvas, base, r, taLeftJustify, FCaption);
        } else {
            // The highlight copy, one pixel down and right, must come first, so that the shadow
            // copy lies over it and the text looks engraved.
            painter.setPen(ToQColor(clBtnHighlight));
            markup.Draw(canvas, base, r.translated(1, 1), taLeftJustify, FCaption);
            painter.setPen(ToQColor(clBtnShadow));
            markup.Draw(canvas, base, r, taLeftJustify, FCaption);
        }
    }
    if (FDrawFocusSelected && hasFocus()) {
        QPen pen(ToQColor(clWindowText), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    DrawButton(painter);
}

void TFormatBtnControlQD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // While the parent's colour applies nothing is filled here, and the background already under
    // the widget shows through.
    if (!FParentColor)
        painter.fillRect(rect(), ToQColor(FColor));
    TPainterMarkupCanvas canvas(&painter);
    DrawContent(painter, canvas);
}

void TFormatBtnControlQD::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    FPressed = true;
}

// A click needs the press and the release on the control; dragging off before letting go cancels
// it.
void TFormatBtnControlQD::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && FPressed && rect().contains(event->position().toPoint()))
        Click();
    FPressed = false;
}

// Keys other than Space, and Space with Alt, go to QWidget, which passes them on to the parent.
void TFormatBtnControlQD::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !(event->modifiers() & Qt::AltModifier)) {
        Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormatBtnControlQD::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TFormatBtnControlQD::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TFormatBtnControlQD::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

// --- check box ------------------------------------------------------------------------------------

TFormatCheckBoxQD::TFormatCheckBoxQD(QWidget* parent) : TFormatBtnControlQD(parent) {}

void TFormatCheckBoxQD::Toggle()
{
    SetChecked(!Checked());
}

// FInClick stays set while the signals go out, so a slot that calls SetChecked on this box causes
// no further signals. The signals do not depend on ClickOnChanged.
void TFormatCheckBoxQD::Click()
{
    FInClick = true;
    Toggle();
    emit Changed();
    emit Clicked();
    FInClick = false;
}

void TFormatCheckBoxQD::DrawButton(QPainter& painter)
{
    QRect b = GetButtonRect();
    const bool enabled = isEnabled();
    painter.setBrush(enabled ? QBrush(ToQColor(ColorCheckBoxInterior)) : QBrush(Qt::NoBrush));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the
    // shrinking by one.
    auto frame = [&](const QRect& r, TColor c) {
        painter.setPen(ToQColor(c));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    };
    if (Flat()) {
        if (enabled) {
            frame(b, ColorBorder);
        } else {
            frame(b.translated(1, 1), clBtnHighlight);
            frame(b, clBtnShadow);
        }
    } else {
        // This frame also fills the interior. The shadow then covers its left and top edges,
        // leaving the highlight on the right and bottom.
        frame(b, clBtnHighlight);
        const int l = b.x(), t = b.y(), r = RectRight(b), bo = RectBottom(b);
        painter.setPen(ToQColor(clBtnShadow));
        painter.drawPolyline(QPolygon({QPoint(l, bo - 2), QPoint(l, t), QPoint(r - 1, t)}));
        painter.setPen(ToQColor(cl3DLight));
        painter.drawPolyline(QPolygon({QPoint(r - 2, t + 1), QPoint(r - 2, bo - 2), QPoint(l + 1, bo - 2),
                                       QPoint(l + 1, bo - 3)}));
        // Drawn after the light line, because both share the end points (l + 1, bo - 3) and (r -
        // 2, t + 1), which are to stay dark.
        painter.setPen(ToQColor(cl3DDkShadow));
        painter.drawPolyline(QPolygon({QPoint(l + 1, bo - 3), QPoint(l + 1, t + 1), QPoint(r - 2, t + 1)}));
        // Keeps the tick clear of the two-pixel bevel: a 13-pixel box passes 11 pixels to
        // TickPolygon.
        b.adjust(1, 1, -1, -1);
    }
    if (Checked()) {
        const QColor tick = ToQColor(enabled ? ColorCheckBoxTick : clBtnShadow);
        painter.setPen(tick);
        painter.setBrush(tick);
        painter.drawPolygon(TickPolygon(b));
    }
}

// --- radio button -----------------------------------------------------------------------------------

TFormatRadioButtonQD::TFormatRadioButtonQD(QWidget* parent) : TFormatBtnControlQD(parent)
{
    // Matches the 3-D drawing in DrawButton, whose coordinates run from 0 to 11.
    SetButtonSize(12);
}

void TFormatRadioButtonQD::SetButtonSize(int size)
{
    TFormatBtnControlQD::SetButtonSize(size);
}

// Siblings are cleared only on a real change to checked. In a Click the signal follows after that,
// so its slots see a single checked button in the group.
void TFormatRadioButtonQD::SetChecked(bool value)
{
    const bool was = Checked();
    TFormatBtnControlQD::SetChecked(value);
    if (was == Checked())
        return;
    // Once changed, an unchecked button drops out of the Tab order and Tab lands on the checked
    // one.
    setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
    if (value)
        UncheckSiblings();
}

void TFormatRadioButtonQD::SetGroupIndex(int index)
{
    FGroupIndex = index;
    // The button that moves gives way to the one already checked in its new group.
    if (Checked() && SiblingChecked()) {
        const bool click = ClickOnChanged();
        SetClickOnChanged(false);
        TFormatBtnControlQD::SetChecked(false); // directly, without events
        SetClickOnChanged(click);
        update();
    }
}

// Looks at direct children of the same parent only, so buttons in different containers never
// affect one another. The nested SetChecked(false) does not come back here, which ends the
// recursion.
void TFormatRadioButtonQD::UncheckSiblings()
{
    if (!parentWidget())
        return;
    for (QObject* child : parentWidget()->children()) {
        auto* other = qobject_cast<TFormatRadioButtonQD*>(child);
        if (other && other != this && other->FGroupIndex == FGroupIndex)
            other->SetChecked(false); // unchecking raises no click
    }
}

bool TFormatRadioButtonQD::SiblingChecked() const
{
    if (!parentWidget())
        return false;
    for (QObject* child : parentWidget()->children()) {
        auto* other = qobject_cast<TFormatRadioButtonQD*>(child);
        if (other && other != this && other->FGroupIndex == FGroupIndex && other->Checked())
            return true;
    }
    return false;
}

// Clicking a button that is already checked leaves the state alone but still emits Clicked.
void TFormatRadioButtonQD::Click()
{
    FInClick = true;
    SetChecked(true);
    emit Clicked();
    FInClick = false;
}

void TFormatRadioButtonQD::DrawButton(QPainter& painter)
{
    QRect b = GetButtonRect();
    const bool enabled = isEnabled();
    auto ellipse = [&](const QRect& r) { painter.drawEllipse(r.adjusted(0, 0, -1, -1)); };
    if (Flat()) {
        if (enabled) {
            painter.setBrush(ToQColor(ColorInterior));
            painter.setPen(ToQColor(ColorBorder));
            ellipse(b);
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(ToQColor(clBtnHighlight));
            ellipse(b.translated(1, 1));
            painter.setPen(ToQColor(clBtnShadow));
            ellipse(b);
        }
        if (Checked()) {
            // The enabled dot keeps the border pen. When border and interior colours match, its
            // outline melts into the fill, so inset 2 is used: of 12 pixels 8 remain, less two of
            // outline makes 6 visible, the same width as with inset 3.
            const int inset = enabled && ColorBorder == ColorInterior ? 2 : 3;
            b.adjust(inset, inset, -inset, -inset);
            if (enabled) {
                painter.setBrush(ToQColor(ColorTick));
            } else {
                painter.setPen(ToQColor(clBtnShadow));
                painter.setBrush(ToQColor(clBtnShadow));
            }
            ellipse(b);
        }
        return;
    }
    // 3-D: a fixed 12-pixel drawing from the top-left corner
    const QColor inside = ToQColor(enabled ? clWindow : Color());
    painter.setBrush(inside);
    painter.setPen(inside);
    ellipse(b.adjusted(1, 1, -1, -1));
    const QPoint o = b.topLeft();
    // Takes points relative to the button's corner, so the bevel does not scale with ButtonSize.
    auto poly = [&](TColor c, std::initializer_list<QPoint> pts, QPoint from) {
        painter.setPen(ToQColor(c));
        QPolygon p;
        p << from + o;
        for (const QPoint& q : pts)
            p << q + o;
        painter.drawPolyline(p);
    };
    poly(clBtnShadow, {{6, 0}, {5, 0}, {2, 1}, {1, 2}, {0, 5}, {0, 6}, {1, 9}, {2, 10}}, {9, 1});
    poly(clBtnHighlight, {{5, 11}, {6, 11}, {9, 10}, {10, 9}, {11, 6}, {11, 5}, {10, 2}, {9, 2}}, {2, 10});
    poly(cl3DDkShadow, {{6, 1}, {5, 1}, {2, 2}, {1, 5}, {1, 6}, {2, 9}}, {9, 2});
    poly(cl3DLight, {{5, 10}, {6, 10}, {9, 9}, {10, 6}, {10, 5}, {9, 2}}, {2, 9});
    if (Checked()) {
        const QColor tick = ToQColor(enabled ? ColorTick : clBtnShadow);
        painter.setPen(tick);
        painter.setBrush(tick);
        // Leaves a dot of 4 by 4 pixels in the middle of the 12.
        ellipse(QRect(o, QSize(12, 12)).adjusted(4, 4, -4, -4));
    }
}

// --- data-aware check box -------------------------------------------------------------------------

TDBFormatCheckBoxQD::TDBFormatCheckBoxQD(QWidget* parent) : TFormatCheckBoxQD(parent)
{
    connect(&FLink, &TFieldDataLink::DataChanged, this, &TDBFormatCheckBoxQD::DataChange);
}

TDBFormatCheckBoxQD::~TDBFormatCheckBoxQD() = default;

void TDBFormatCheckBoxQD::SetDataSource(TDataSource* source) { FLink.SetSource(source); }
void TDBFormatCheckBoxQD::SetDataField(const QString& field) { FLink.SetFieldName(field); }

// The field's text may match the new list differently, so the state is worked out again at once.
void TDBFormatCheckBoxQD::SetValueChecked(const QString& value)
{
    FValueChecked = value;
    DataChange();
}

void TDBFormatCheckBoxQD::SetValueUnchecked(const QString& value)
{
    FValueUnchecked = value;
    DataChange();
}

// The flag lives in the link, where ReadOnly() reads it and Edit() in Toggle relies on it.
void TDBFormatCheckBoxQD::SetReadOnly(bool on)
{
    FLink.SetReadOnly(on);
    update();
}

// Entries are compared whole and untrimmed: "Ja;Wahr" matches "wahr", while "Ja; Wahr" does not.
bool TDBFormatCheckBoxQD::ValueMatch(const QString& list, const QString& text)
{
    for (const QString& entry : list.split(u';'))
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A missing field or a null value counts as unchecked, and so does a text outside ValueChecked;
// ValueUnchecked is not consulted.
bool TDBFormatCheckBoxQD::GetFieldState() const
{
    const QVariant v = FLink.Value();
    if (!FLink.HasField() || v.isNull())
        return false;
    if (FLink.IsBoolean())
        return v.toBool();
    return ValueMatch(FValueChecked, FLink.Text());
}

// Outside a click, a state that differs emits Changed and Clicked as long as ClickOnChanged is on,
// even though the data caused it.
void TDBFormatCheckBoxQD::DataChange()
{
    SetChecked(GetFieldState());
}

// Of a list the first entry is written: "Ja;Wahr" stores "Ja". A boolean field is read back
// afterwards, so the box shows what the field now holds.
void TDBFormatCheckBoxQD::UpdateData()
{
    if (FLink.IsBoolean()) {
        FLink.SetText(Checked() ? BoolTrueText : BoolFalseText);
        DataChange();
    } else {
        FLink.SetText((Checked() ? FValueChecked : FValueUnchecked).section(u';', 0, 0));
    }
}

void TDBFormatCheckBoxQD::Toggle()
{
    if (!FLink.Edit())
        return; // a read-only link keeps the state
    TFormatCheckBoxQD::Toggle();
    // Tells focusOutEvent that there is a state to write.
    FLink.Modified = true;
    if (UpdateOnClick)
        UpdateData();
}

// Escape discards the pending edit and stops here, so it does not reach the parent, such as a
// dialog that would close on it.
void TDBFormatCheckBoxQD::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        FLink.Reset();
        return;
    }
    if (event->key() == Qt::Key_Backspace)
        FLink.Edit();
    TFormatCheckBoxQD::keyPressEvent(event);
}

void TDBFormatCheckBoxQD::focusOutEvent(QFocusEvent* event)
{
    TFormatCheckBoxQD::focusOutEvent(event);
    if (FLink.Modified) {
        // The link must hold the new text before it is asked to update the record.
        UpdateData();
        FLink.UpdateRecordOnExit(this);
    }
}

} // namespace controls

#include "moc_FormatCheckBoxQD.cpp"

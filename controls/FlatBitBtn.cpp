/*
 * Implements a push button that paints its own face, edge, glyph and caption, and can take a stock
 * kind or stay down as one of a group. A kind fills in caption, default and cancel flags, modal
 * result and a glyph drawn once and cached; a click then closes the window or ends the dialog
 * accordingly. Buttons with the same non-zero group index under one parent release each other
 * directly through their fields. Mouse, focus and enabled changes feed the hot flag, which
 * paintEvent combines with the pressed and default states to choose glyph and edge.
 */
#include "FlatBitBtn.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <map>

namespace controls {

namespace {

int LiveButtons = 0;

struct TKindRow {
    const char* Caption; // nullptr: the caption stays
    int ModalResult;
    bool Default;
    bool Cancel;
};

// Indexed by the TBitBtnKind value, so the rows must keep the order of the enum: bkYes is 4 and
// finds &Yes with modal result 6. A new kind needs a row here and a colour in DrawKindSymbol,
// where the lookup throws for a missing one.
const TKindRow KindTable[] = {
    {nullptr, 0, false, false},   {"OK", 1, true, false},     {"Cancel", 2, false, true},
    {"&Help", 0, false, false},   {"&Yes", 6, true, false},   {"&No", 7, false, true},
    {"&Close", 0, false, false},  {"Abort", 3, false, false}, {"&Retry", 4, false, false},
    {"&Ignore", 5, false, false}, {"&All", 8, false, false},  {nullptr, 0, false, false},
};

// Draws one cell of a stock glyph: the symbol in its colour, or grey with a white emboss.
void DrawKindSymbol(QPainter& p, TBitBtnKind kind, const QRect& cell, bool disabled)
{
    static const std::map<TBitBtnKind, QColor> colours = {
        {bkOK, QColor(0, 128, 0)},   {bkCancel, QColor(192, 0, 0)}, {bkHelp, QColor(0, 0, 160)},
        {bkYes, QColor(0, 128, 0)},  {bkNo, QColor(192, 0, 0)},     {bkClose, QColor(128, 128, 0)},
        {bkAbort, QColor(192, 0, 0)}, {bkRetry, QColor(0, 96, 160)}, {bkIgnore, QColor(96, 96, 96)},
        {bkAll, QColor(0, 128, 0)},  {bkCloseEx, QColor(64, 64, 64)},
    };
    auto symbol = [&](const QColor& c, QPoint offset) {
        p.setPen(QPen(c, 2));
        p.setBrush(Qt::NoBrush);
        const QRect r = cell.adjusted(4, 4, -4, -4).translated(offset);
        switch (kind) {
        case bkOK:
        case bkYes:
        case bkAll:
            p.drawPolyline(QPolygon({QPoint(r.left(), r.center().y()), QPoint(r.center().x() - 1, r.bottom()),
                                     QPoint(r.right(), r.top())}));
            break;
        case bkHelp:
            p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
            break;
        case bkRetry:
            // Angles count in sixteenths of a degree: the arc starts at 30 degrees and spans 300,
            // leaving a gap of 60 degrees on the right.
            p.drawArc(r, 30 * 16, 300 * 16);
            break;
        case bkIgnore:
            p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
            break;
        case bkClose:
            p.drawRect(r.adjusted(1, 0, -1, 0));
            break;
        default: // cancel, no, abort, close box: a cross
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.topRight());
            break;
        }
    };
    if (disabled) {
        // White goes first, one pixel down and right, so that the grey symbol drawn over it leaves
        // a light rim.
        symbol(Qt::white, QPoint(1, 1));
        symbol(QColor(128, 128, 128), QPoint(0, 0));
    } else {
        symbol(colours.at(kind), QPoint(0, 0));
    }
}

} // namespace

// Draws the image on the first request for a kind and returns the kept one afterwards; bkCustom
// yields a null image.
QImage GetFlatButtonGlyph(TBitBtnKind kind)
{
    static std::map<TBitBtnKind, QImage> loaded; // made once per process
    if (kind == bkCustom)
        return {};
    auto it = loaded.find(kind);
    if (it != loaded.end())
        return it->second;
    const int height = kind == bkAll ? 19 : kind == bkCloseEx ? 15 : 18;
    QImage image(36, height, QImage::Format_RGB32);
    image.fill(ToQColor(clOlive));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(MakeFont(QStringLiteral("Tahoma"), -12, true));
        DrawKindSymbol(p, kind, QRect(0, 0, 18, height), false);
        DrawKindSymbol(p, kind, QRect(18, 0, 18, height), true);
    }
    image.setPixel(0, height - 1, ToQColor(clOlive).rgb()); // the transparent colour's pixel
    return loaded[kind] = image;
}

int TFlatBitBtn::LiveCount()
{
    return LiveButtons;
}

TFlatBitBtn::TFlatBitBtn(QWidget* parent) : QPushButton(parent)
{
    ++LiveButtons;
    setFont(DefaultControlFont());
    FGlyph.OnChange = [this] { update(); };
    connect(this, &QPushButton::clicked, this, &TFlatBitBtn::KindClicked);
}

TFlatBitBtn::~TFlatBitBtn()
{
    --LiveButtons;
}

void TFlatBitBtn::SetButtonColor(TColor color)
{
    if (color == FButtonColor)
        return;
    FButtonColor = color;
    update();
}

void TFlatBitBtn::SetFontColor(TColor color)
{
    FFontColor = color;
    update();
}

void TFlatBitBtn::SetBorderStyle(TFlatBorderStyle style)
{
    FBorderStyle = style;
    update();
}

void TFlatBitBtn::SetGlyph(const QImage& bitmap)
{
    FGlyph.SetGlyph(bitmap);
    // Makes the next Kind call answer bkCustom. SetKind hands its stock glyph straight to FGlyph
    // and clears this flag instead.
    FGlyphModified = true;
    update();
}

void TFlatBitBtn::SetNumGlyphs(int n)
{
    FGlyph.SetNumGlyphs(std::min(n, 4));
    update();
}

// ModalResult and IsCancel are public fields that can change unnoticed, so the stored kind is
// compared with its table row when asked for. After SetKind(bkOK), setting ModalResult to 5 makes
// this return bkCustom, and it stays so until the next SetKind. A changed caption does not count.
TBitBtnKind TFlatBitBtn::Kind()
{
    if (FKind != bkCustom) {
        const TKindRow& row = KindTable[FKind];
        if (isDefault() != row.Default || IsCancel != row.Cancel || ModalResult != row.ModalResult || FGlyphModified)
            FKind = bkCustom;
    }
    return FKind;
}

// The stock values are applied only when the stored kind changes. bkCustom leaves caption, flags
// and glyph as they are, while bkCloseEx also loses its caption and gets a fixed size on every
// call.
void TFlatBitBtn::SetKind(TBitBtnKind kind)
{
    if (kind != FKind && kind != bkCustom) {
        const TKindRow& row = KindTable[kind];
        setDefault(row.Default);
        IsCancel = row.Cancel;
        if (row.Caption)
            setText(QString::fromUtf8(row.Caption));
        ModalResult = row.ModalResult;
        FGlyph.SetGlyph(GetFlatButtonGlyph(kind));
        FGlyph.SetNumGlyphs(2);
        FGlyphModified = false;
    }
    FKind = kind;
    if (kind == bkCloseEx) {
        setText(QString());
        resize(20, 17);
    }
    update();
}

void TFlatBitBtn::SetLayout(TButtonLayout layout)
{
    if (layout == FLayout)
        return;
    FLayout = layout;
    update();
}

void TFlatBitBtn::SetMargin(int margin)
{
    if (margin < -1 || margin == FMargin)
        return;
    FMargin = margin;
    update();
}

void TFlatBitBtn::SetSpacing(int spacing)
{
    if (spacing == FSpacing)
        return;
    FSpacing = spacing;
    update();
}

void TFlatBitBtn::SetGrayedInactive(bool on)
{
    if (on == FGrayedInactive)
        return;
    FGrayedInactive = on;
    update();
}

void TFlatBitBtn::SetDrawFocus(bool on)
{
    FDrawFocus = on;
    update();
}

void TFlatBitBtn::SetStyle(TButtonStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    update();
}

void TFlatBitBtn::SetDefaultButton(bool on)
{
    setDefault(on);
}

void TFlatBitBtn::SetDown(bool down)
{
    if (FGroupIndex == 0)
        down = false;
    // A button that is down cannot be raised here unless FAllowAllUp is set; otherwise it comes up
    // only when another button of its group goes down.
    if (down == FDown || (FDown && !FAllowAllUp))
        return;
    FDown = down;
    update();
    // FDown must already be set, because ReleaseGroup raises the others only if this button is
    // down.
    if (down)
        ReleaseGroup();
}

void TFlatBitBtn::SetGroupIndex(int index)
{
    FGroupIndex = index;
    ReleaseGroup();
}

void TFlatBitBtn::SetAllowAllUp(bool on)
{
    FAllowAllUp = on;
    ReleaseGroup();
}

// Writes the siblings' fields directly. SetDown would refuse to raise a button without
// FAllowAllUp, and SetAllowAllUp would call back into this method from each sibling without end.
// Only direct children of the same parent are reached.
void TFlatBitBtn::ReleaseGroup()
{
    if (FGroupIndex == 0 || !parentWidget())
        return;
    for (QObject* child : parentWidget()->children()) {
        auto* other = qobject_cast<TFlatBitBtn*>(child);
        if (!other || other == this || other->FGroupIndex != FGroupIndex)
            continue;
        if (FDown && other->FDown) {
            other->FDown = false;
            other->update();
        }
        other->FAllowAllUp = FAllowAllUp;
    }
}

void TFlatBitBtn::SetHot(bool hot)
{
    if (hot == FHot)
        return;
    FHot = hot;
    update();
}

// Asks for the widget under the cursor because a release or an enabled change can alter the hot
// state without an enter or leave event. A disabled button counts as not hot, which matters as
// leaveEvent ignores it.
void TFlatBitBtn::UpdateHot()
{
    if (FBorderStyle != fbsFlat && FBorderStyle != fbsExtraFlat)
        return;
    const bool under = isEnabled() && QApplication::widgetAt(QCursor::pos()) == this;
    SetHot(under);
}

void TFlatBitBtn::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // A button already hot from the focus emits no MouseEnter here.
    if (isEnabled() && !FHot) {
        SetHot(true);
        emit MouseEnter();
    }
}

void TFlatBitBtn::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    if (isEnabled() && FHot) {
        SetHot(false);
        emit MouseLeave();
    }
}

void TFlatBitBtn::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    SetHot(true);
}

void TFlatBitBtn::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    SetHot(false);
}

void TFlatBitBtn::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = event->position().x() >= 0 && event->position().x() <= width() - 1
                        && event->position().y() >= 0 && event->position().y() <= height();
    // The base class emits clicked in this call, so a handler still sees the old Down value; the
    // group toggle follows.
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && FGroupIndex != 0 && inside)
        SetDown(!FDown);
    UpdateHot();
    update();
}

void TFlatBitBtn::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (FDown)
        QPushButton::mouseDoubleClickEvent(event);
    else
        mousePressEvent(event);
}

void TFlatBitBtn::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        UpdateHot();
        update();
    }
}

// bkClose closes the window and ignores ModalResult. For other kinds a non-zero ModalResult ends
// the dialog, and nothing happens if the window is not a QDialog.
void TFlatBitBtn::KindClicked()
{
    if (FKind == bkClose) {
        if (QWidget* w = window(); w && w != this)
            w->close();
        return;
    }
    if (ModalResult != 0)
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->done(ModalResult);
}

void TFlatBitBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool pressed = isDown();
    const bool focused = hasFocus();
    const bool active = focused || isDefault();
    TFlatButtonState state = !isEnabled() ? fsDisabled : pressed ? fsDown : fsUp;
    // Keeps the real press before greying and focus change state. A focused flat button held down
    // paints its glyph as fsUp, yet its content is shifted by one pixel and its edge is sunken.
    const TFlatButtonState paintState = state;
    bool hot = FHot || active;
    if (FGrayedInactive && isEnabled() && !hot)
        state = fsGrayed;
    painter.setFont(font());
    QRect content;
    if (FBorderStyle == fbsFlat || FBorderStyle == fbsExtraFlat) {
        painter.fillRect(rect(), ToQColor(FButtonColor));
        content = rect();
        if (state == fsDown)
            content.translate(1, 1);
    } else {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
        content = QRect(1, 1, width() - 3, height() - 3);
        if (pressed)
            content.translate(1, 1);
    }
    if (active && isEnabled())
        state = fsUp; // the active button always shows its normal glyph
    FPaintedState = state;
    FPaintedLayout = FGlyph.Paint(painter, content, text(), FLayout, FMargin, FSpacing, state, false, FButtonColor,
                                  FFontColor);
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    // Light above and dark below looks raised; passing the two colours the other way round makes
    // the same frame look sunken.
    auto frame = [&](TColor topLeft, TColor bottomRight, const QRect& r) {
        painter.setPen(ToQColor(topLeft));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(ToQColor(bottomRight));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    // An fbsExtraFlat button has an edge only in this branch, so it is borderless until hot, while
    // an idle fbsFlat one keeps its edge through the next branch. fbsFrame draws two nested frames
    // when up and a single sunken one when pressed. fbs3D matches neither branch and relies on the
    // panel drawn by the style.
    if ((FBorderStyle == fbsFlat || FBorderStyle == fbsExtraFlat) && isEnabled() && hot) {
        if (paintState == fsDown)
            frame(clBtnShadow, clBtnHighlight, edge);
        else
            frame(clBtnHighlight, clBtnShadow, edge);
    } else if (FBorderStyle == fbsFlat || FBorderStyle == fbsFrame) {
        if (FBorderStyle == fbsFrame && !pressed)
            frame(clBtnShadow, clBtnHighlight, edge);
        if (pressed)
            frame(clBtnShadow, clBtnHighlight, edge);
        else
            frame(clBtnHighlight, clBtnShadow, FBorderStyle == fbsFrame ? edge.adjusted(1, 1, -1, -1) : edge);
    }
    // Both switches must be on for the dotted rectangle; either one turns it off.
    if (active && focused && FDrawFocus && PaintFocusRect) {
        painter.setPen(QPen(ToQColor(clWindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

} // namespace controls

#include "moc_FlatBitBtn.cpp"

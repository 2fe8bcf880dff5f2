/*
 * Draws flat and gradient panels and adds hover, scroll and key signals to a button, an image and
 * a scroll area. The gradient panel keeps its gradient as a strip one pixel thick and stretches it
 * over the panel when painting. Setters that affect the gradient discard the strip and ask for a
 * repaint, and the next DrawContent builds it again. DrawContent works from back to front:
 * background, separator lines, caption, then frame. The scroll box translates slider actions into
 * scroll codes and reports them from the event loop.
 */
#include "FarbPanel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace controls {

namespace {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode: halves to even
}

} // namespace

// Each channel moves on its own by i/n of its distance: from 0 to 255 at 1 of 2 it is 127.5, which
// rounds to 128. n must not be 0, and an i outside 0 to n can push a channel out of its 0 to 255
// range.
TColor GradientColor(TColor start, TColor end, double i, double n)
{
    const QColor a = ToQColor(start), b = ToQColor(end);
    auto channel = [&](int s, int e) { return RoundHalfEven(s + (e - s) * i / n); };
    return FromQColor(QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue())));
}

// --- plain panel --------------------------------------------------------------------------------------

TPanelQD::TPanelQD(QWidget* parent) : QWidget(parent)
{
    setFont(DefaultControlFont());
}

void TPanelQD::SetColor(TColor color)
{
    FColor = color;
    update();
}

void TPanelQD::SetFontColor(TColor color)
{
    FFontColor = color;
    update();
}

void TPanelQD::SetCaption(const QString& caption)
{
    FCaption = caption;
    update();
}

void TPanelQD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(FColor));
    if (!FCaption.isEmpty()) {
        painter.setPen(ToQColor(FFontColor));
        painter.drawText(rect(), Qt::AlignCenter, FCaption);
    }
}

// --- gradient panel -----------------------------------------------------------------------------------

TFarbPanel::TFarbPanel(QWidget* parent) : QWidget(parent)
{
    setFont(DefaultControlFont());
}

// A null FBitmap tells DrawContent to build the strip again, so a setter that alters the gradient
// must come through here; update alone would repaint the old strip.
void TFarbPanel::Changed()
{
    FBitmap = QImage();
    update();
}

void TFarbPanel::SetFarbeAnfang(TColor color)
{
    if (color == FFarbeAnfang)
        return;
    FFarbeAnfang = color;
    Changed();
}

void TFarbPanel::SetFarbeEnde(TColor color)
{
    if (color == FFarbeEnde)
        return;
    FFarbeEnde = color;
    Changed();
}

void TFarbPanel::SetFarbeRahmen(TColor color)
{
    if (color == FFarbeRahmen)
        return;
    FFarbeRahmen = color;
    Changed(); // the frame is drawn with the panel, so it shows at once
}

void TFarbPanel::SetFarbeTrennLinie(TColor color)
{
    if (color == FFarbeTrennLinie)
        return;
    FFarbeTrennLinie = color;
    Changed();
}

void TFarbPanel::SetFarbModus(bool vertical)
{
    if (vertical == FFarbModus)
        return;
    FFarbModus = vertical;
    Changed();
}

void TFarbPanel::SetTrennlinie(bool on)
{
    if (on == FTrennlinie)
        return;
    FTrennlinie = on;
    Changed();
}

void TFarbPanel::SetBorderSingle(bool on)
{
    // The strip is stretched to whatever area is left inside the frame, so it stays usable when
    // the frame comes or goes.
    FBorderSingle = on;
    update();
}

void TFarbPanel::SetCaption(const QString& caption)
{
    FCaption = caption;
    update();
}

void TFarbPanel::SetAlignment(TAlignment alignment)
{
    FAlignment = alignment;
    update();
}

void TFarbPanel::SetFontColor(TColor color)
{
    FFontColor = color;
    update();
}

// Measures over the whole widget, with a floor of 1 so that an empty panel does not divide by
// zero.
TColor TFarbPanel::GradientColorAt(int x, int y) const
{
    if (FFarbModus)
        return GradientColor(FFarbeAnfang, FFarbeEnde, y, std::max(1, height()));
    return GradientColor(FFarbeAnfang, FFarbeEnde, x, std::max(1, width()));
}

void TFarbPanel::DrawContent(QPainter& painter)
{
    // The client area lies inside the one-pixel frame of a single border.
    const QRect r = FBorderSingle ? rect().adjusted(1, 1, -1, -1) : rect();
    if (FFarbeAnfang == FFarbeEnde) {
        // One colour needs no strip, and dropping it keeps GradientBitmap null in this case.
        FBitmap = QImage();
        painter.fillRect(r, ToQColor(FFarbeAnfang));
    } else {
        if (FBitmap.isNull()) {
            // One pixel per step along the gradient. The loop stops at n - 1, so the last pixel
            // falls just short of the end colour: from 0 to 255 with n = 100 it is 252.
            const int n = std::max(1, FFarbModus ? r.height() : r.width());
            FBitmap = QImage(FFarbModus ? 1 : n, FFarbModus ? n : 1, QImage::Format_RGB32);
            for (int i = 0; i < n; ++i) {
                const QRgb c = ToQColor(GradientColor(FFarbeAnfang, FFarbeEnde, i, n)).rgb();
                FBitmap.setPixel(FFarbModus ? 0 : i, FFarbModus ? i : 0, c);
            }
        }
        painter.drawImage(r, FBitmap); // stretched; the bitmap keeps its size on a resize
    }
    if (FTrennlinie) {
        painter.setPen(ToQColor(FFarbeTrennLinie));
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
    if (!FCaption.isEmpty()) {
        const QFontMetrics fm(font());
        const int h = fm.height();
        QRect text(r.left(), (r.top() + RectBottom(r) - h) / 2, r.width(), h);
        int align = Qt::AlignVCenter | Qt::TextExpandTabs;
        QString caption = FCaption;
        if (FAlignment == taLeftJustify) {
            align |= Qt::AlignLeft;
            caption.prepend(QStringLiteral("  "));
        } else {
            align |= FAlignment == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
        }
        painter.setPen(ToQColor(FFontColor));
        // The painter may belong to another device, so it is given the font that was measured
        // above.
        painter.setFont(font());
        painter.drawText(text, align, caption);
    }
    if (FBorderSingle) {
        painter.setPen(ToQColor(FFarbeRahmen));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect reach one pixel past the given width and height, so both
        // are cut by one to keep the frame inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TFarbPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawContent(painter);
}

// --- speed button, image, scroll box -----------------------------------------------------------------

TSpeedButtonQD::TSpeedButtonQD(QWidget* parent) : QToolButton(parent)
{
    setFont(DefaultControlFont());
}

void TSpeedButtonQD::SetFontColor(TColor color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, ToQColor(color));
    setPalette(pal);
}

void TSpeedButtonQD::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    emit MouseEnter();
}

void TSpeedButtonQD::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    emit MouseLeave();
}

void TSpeedButtonQD::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (Flat())
        return;
    QPainter painter(this);
    painter.setPen(ToQColor(clBtnFace));
    // On a button 20 pixels wide the vertical lines fall at x 1 and 18, over what the style drew
    // just inside the edge.
    painter.drawRect(QRect(1, 1, width() - 3, height() - 3));
}

TQDImage::TQDImage(QWidget* parent) : QLabel(parent) {}

void TQDImage::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit MouseEnter();
}

void TQDImage::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit MouseLeave();
}

int ScrollCode(int sliderAction)
{
    // line up 0, line down 1, page up 2, page down 3, thumb track 5, top 6, bottom 7
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub:
        return 0;
    case QAbstractSlider::SliderSingleStepAdd:
        return 1;
    case QAbstractSlider::SliderPageStepSub:
        return 2;
    case QAbstractSlider::SliderPageStepAdd:
        return 3;
    case QAbstractSlider::SliderMove:
        return 5;
    case QAbstractSlider::SliderToMinimum:
        return 6;
    case QAbstractSlider::SliderToMaximum:
        return 7;
    default:
        return 8; // end of scrolling
    }
}

TScrollBoxEx::TScrollBoxEx(QWidget* parent) : QScrollArea(parent)
{
    // Reported after the bar has moved.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        // Qt emits actionTriggered before the bar's value is updated. The queued call runs later
        // from the event loop, when the new value can be read, and is dropped if the box is
        // destroyed first.
        QMetaObject::invokeMethod(this, [this, action] { emit Scrolled(ScrollCode(action), false); }, Qt::QueuedConnection);
    });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        QMetaObject::invokeMethod(this, [this, action] { emit Scrolled(ScrollCode(action), true); }, Qt::QueuedConnection);
    });
}

void TScrollBoxEx::enterEvent(QEnterEvent* event)
{
    emit MouseEnter();
    QScrollArea::enterEvent(event);
}

void TScrollBoxEx::leaveEvent(QEvent* event)
{
    emit MouseLeave();
    QScrollArea::leaveEvent(event);
}

void TScrollBoxEx::keyReleaseEvent(QKeyEvent* event)
{
    emit KeyReleased(event->key(), event->modifiers());
    QScrollArea::keyReleaseEvent(event);
}

// Refusing the move lets Tab arrive as an ordinary key press. Child widgets by default pass their
// Tab request up to the parent, so Tab does not move the focus between controls inside the box
// either.
bool TScrollBoxEx::focusNextPrevChild(bool)
{
    return false; // the box wants every special key (arrows, Tab) for itself
}

} // namespace controls

#include "moc_FarbPanel.cpp"

/*
 * Draws a compass rose with 4, 8 or 16 points and lets the user pick one by mouse or keyboard. The
 * state is an index that counts the points clockwise from north, so its meaning depends on the
 * current step; angles in degrees are converted to and from it. The mouse and key handlers use the
 * same index setter as other callers and then emit Clicked. The setters emit no signal themselves,
 * so a change made by code stays silent.
 */
#include "Compass.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <cmath>

namespace views {

TCompass::TCompass(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cpCompass"));
    // Key presses arrive only with the focus, which this policy grants by Tab as well as by click.
    setFocusPolicy(Qt::StrongFocus);
}

int TCompass::PointCount() const
{
    return FStep == csStep90 ? 4 : FStep == csStep45 ? 8 : 16;
}

int TCompass::IndexOfAngle(double angle) const
{
    const int n = PointCount();
    // Rounds to the nearest point. With eight points 350 degrees gives 7.78, rounded to 8, which
    // the modulo below turns into 0, north; -90 gives -2 and ends as 6, west.
    int index = static_cast<int>(std::lround(angle * n / 360.0));
    // Negative angles count back from north.
    index %= n;
    if (index < 0)
        index += n;
    return index;
}

void TCompass::SetSelectedIndex(int index)
{
    // An index outside the current step's range selects north instead of being refused.
    if (index >= PointCount() || index < 0)
        index = 0;
    if (index == FSelectedIndex)
        return;
    FSelectedIndex = index;
    update();
}

void TCompass::SetCompassStep(TCompassStep step)
{
    if (step == FStep)
        return;
    const int oldN = PointCount();
    FStep = step;
    const int n = PointCount();
    // Keeps the direction as near as the new step allows. From 16 to 8 points, index 3 gives 1.5
    // and becomes 2, while index 15 gives 7.5, becomes 8 and wraps to 0 below.
    int index = static_cast<int>(std::nearbyint(static_cast<double>(FSelectedIndex) * n / oldN)); // halves to even
    if (index >= n)
        index = 0;
    FSelectedIndex = index;
    update();
}

double TCompass::GetAngle() const
{
    return FSelectedIndex * 360.0 / PointCount();
}

void TCompass::SetAngle(double angle)
{
    SetSelectedIndex(IndexOfAngle(angle));
}

// The index counts sixteenths of the circle whatever the step is, so a selected index must be
// scaled first: with eight points, index 3 is text 6, south-east. Outside 0 to 15 the text is
// empty.
QString TCompass::GetDirectionText(int index) const
{
    const QString& n = FNorth;
    const QString& e = FEast;
    const QString& s = FSouth;
    const QString& w = FWest;
    const QString texts[16] = {n, n + n + e, n + e, e + n + e, e, e + s + e, s + e, s + s + e,
                               s, s + s + w, s + w, w + s + w, w, w + n + w, n + w, n + n + w};
    return index >= 0 && index < 16 ? texts[index] : QString();
}

void TCompass::SetTexts(const QString& north, const QString& east, const QString& south, const QString& west)
{
    FNorth = north.trimmed();
    FEast = east.trimmed();
    FSouth = south.trimmed();
    FWest = west.trimmed();
    update();
}

int TCompass::Radius() const
{
    const int h = font().pixelSize() == 0 && font().pointSize() == 0 ? 0 : fontMetrics().height();
    // Leaves a ring one text line wide for the letters. A widget of 100 by 100 with a text height
    // of 16 gets a radius of 34.
    return std::min(width() / 2, height() / 2) - h;
}

int TCompass::IndexAtPoint(const QPoint& p) const
{
    const int cx = width() / 2, cy = height() / 2;
    // Screen y grows downwards, so dy is turned round to be positive towards north.
    const int dx = p.x() - cx, dy = cy - p.y();
    const int distance = static_cast<int>(std::lround(std::sqrt(double(dx) * dx + double(dy) * dy)));
    // The limit is the half size and not Radius(), so clicks on the letters count too; -1 means
    // outside the circle.
    if (distance >= std::min(width() / 2, height() / 2))
        return -1;
    double angle;
    if (dx == 0)
        angle = dy >= 0 ? 0 : 180;
    else if (dy == 0)
        angle = dx > 0 ? 90 : 270;
    else {
        // The swapped arguments make the angle run clockwise from north: dx 10 and dy 10 give 45,
        // dx -10 and dy 10 give -45, corrected to 315.
        angle = std::atan2(double(dx), double(dy)) * 180.0 / M_PI;
        if (angle < 0)
            angle += 360;
    }
    return IndexOfAngle(angle);
}

void TCompass::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (hasFocus() && DrawFocus) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
    const int n = PointCount();
    const int cx = width() / 2, cy = height() / 2;
    const int r = Radius();
    // Draws one side of a point as a triangle of centre, tip and a base corner at half the radius,
    // half a step to the side. The right side of one point and the left side of the next share
    // that corner, so the star closes without gaps.
    auto half = [&](int i, bool left, const QColor& colour) {
        const double a = i * 2 * M_PI / n;
        const double b = left ? a - M_PI / n : a + M_PI / n;
        const QPoint tip(cx + static_cast<int>(std::lround(std::sin(a) * r)), cy - static_cast<int>(std::lround(std::cos(a) * r)));
        const QPoint base(cx + static_cast<int>(std::lround(std::sin(b) * r / 2.0)),
                          cy - static_cast<int>(std::lround(std::cos(b) * r / 2.0)));
        const QPoint poly[3] = {QPoint(cx, cy), tip, base};
        p.setBrush(colour);
        // Below a radius of 20 the outline takes the fill colour, and one black line from tip to
        // centre separates the two sides.
        p.setPen(r < 20 ? QPen(colour) : QPen(Qt::black));
        p.drawPolygon(poly, 3);
        if (r < 20) {
            p.setPen(Qt::black);
            p.drawLine(tip, QPoint(cx, cy));
        }
    };
    for (int i = 0; i < n; ++i)
        if (i != FSelectedIndex) {
            half(i, true, ColorLeft);
            half(i, false, ColorRight);
        }
    // Drawn last so that the neighbours' outlines do not cover the selected point.
    half(FSelectedIndex, true, ColorSelectedLeft);
    half(FSelectedIndex, false, ColorSelectedRight);
    const int h = fontMetrics().height();
    if (h == 0)
        return;
    // Here k counts sixteenths, as in GetDirectionText. The text is centred half a line outside
    // the tips, in the ring that Radius() leaves free.
    auto letter = [&](int k, bool bold) {
        QFont f = font();
        f.setBold(bold);
        p.setFont(f);
        const QString text = GetDirectionText(k);
        const double a = k * M_PI / 8;
        const int x = cx + static_cast<int>(std::lround(std::sin(a) * (r + h / 2)));
        const int y = cy - static_cast<int>(std::lround(std::cos(a) * (r + h / 2)));
        const int w = QFontMetrics(f).horizontalAdvance(text);
        p.setPen(Qt::black);
        p.drawText(QRect(x - (w + 1) / 2, y - (h + 1) / 2, w + 2, h), Qt::AlignLeft | Qt::AlignTop, text);
    };
    for (int k : {0, 4, 8, 12})
        letter(k, true);
    // The diagonal letters appear with 8 and 16 points; the eight directions between them stay
    // unlabelled.
    if (n > 4)
        for (int k : {2, 6, 10, 14})
            letter(k, false);
}

void TCompass::mousePressEvent(QMouseEvent* event)
{
    FMouseDown = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
}

void TCompass::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        // The point pressed decides, not the point of release; dragging within the widget does not
        // alter the choice. Clicked follows even when the press missed the circle, and after the
        // index is set, so a handler reads the new angle.
        const int index = IndexAtPoint(FMouseDown);
        if (index >= 0)
            SetSelectedIndex(index);
        emit Clicked();
    }
    emit MouseReleased();
}

void TCompass::keyPressEvent(QKeyEvent* event)
{
    const int n = PointCount();
    // Digits step the selection only from the keypad; those of the main row go on to the base
    // class.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int key = event->key();
    int step = 0;
    if (key == Qt::Key_PageUp || key == Qt::Key_Left || key == Qt::Key_Up || (keypad && (key == Qt::Key_4 || key == Qt::Key_8)))
        step = -1;
    else if (key == Qt::Key_PageDown || key == Qt::Key_Right || key == Qt::Key_Down
             || (keypad && (key == Qt::Key_2 || key == Qt::Key_6)))
        step = 1;
    if (step != 0) {
        // Adding n keeps the sum from going negative: with 16 points, a step back from 0 gives 15.
        SetSelectedIndex((FSelectedIndex + step + n) % n);
        emit Clicked();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace views

#include "moc_Compass.cpp"

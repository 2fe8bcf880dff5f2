/*
 * Draws the button pictures and the dialog symbol with QPainter on transparent pixmaps, so that no
 * image file has to be found at run time. PrintIcon sets antialiasing and a dark outline pen, and
 * its switch then adds the strokes of the wanted kind. Sheet, Magnifier and Triangle draw the
 * shapes that several kinds share; they outline with the pen the painter has at that moment and
 * leave their own brush set, so the order of pen and brush changes around a call matters.
 * DialogSymbol is independent of these and scales its drawing with the size asked for.
 */
#include "PrintIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace print {

namespace {

// Edge length in pixels. The strokes below use fixed coordinates for a 20 x 20 picture, so another
// value here changes the canvas but does not scale them.
constexpr int Size = 20;

// The white fill hides what was drawn beneath the rectangle; the outline comes from the caller's
// pen.
void Sheet(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::white);
    p.drawRect(r);
}

// Leaves the thick round pen of the handle set, so a caller that draws more afterwards must set
// its own pen.
void Magnifier(QPainter& p, bool plus)
{
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    // The minus starts as a plus. The white stroke covers the vertical bar but also cuts the
    // horizontal one at (8, 8), so that one is drawn again.
    if (!plus) {
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    }
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
}

// The shape spans x to x + 7 and y 5 to 15. Callers switch the pen off first, otherwise the
// outline would widen it.
void Triangle(QPainter& p, bool right, double x)
{
    QPainterPath path;
    if (right) {
        path.moveTo(x, 5);
        path.lineTo(x + 7, 10);
        path.lineTo(x, 15);
    } else {
        path.moveTo(x + 7, 5);
        path.lineTo(x, 10);
        path.lineTo(x + 7, 15);
    }
    path.closeSubpath();
    p.setBrush(QColor(40, 40, 40));
    p.drawPath(path);
}

} // namespace

QIcon PrintIcon(TPrintIcon kind)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    switch (kind) {
    case TPrintIcon::WholePage: Sheet(p, QRectF(5.5, 2.5, 9, 15)); break;
    case TPrintIcon::PageWidth:
        Sheet(p, QRectF(2.5, 4.5, 15, 13));
        p.drawLine(QPointF(5, 9), QPointF(15, 9));
        p.drawLine(QPointF(5, 9), QPointF(7, 7));
        p.drawLine(QPointF(15, 9), QPointF(13, 7));
        break;
    case TPrintIcon::ZoomIn: Magnifier(p, true); break;
    case TPrintIcon::ZoomOut: Magnifier(p, false); break;
    case TPrintIcon::Printer:
        Sheet(p, QRectF(5.5, 2.5, 9, 6));
        p.setBrush(QColor(190, 190, 190));
        p.drawRoundedRect(QRectF(2.5, 8.5, 15, 7), 1.5, 1.5);
        // Drawn after the grey body, which reaches down to 15.5, so that this sheet starting at
        // 13.5 lies in front of it.
        Sheet(p, QRectF(5.5, 13.5, 9, 4));
        break;
    case TPrintIcon::Paper: {
        QPainterPath path;
        path.moveTo(4.5, 2.5);
        path.lineTo(11.5, 2.5);
        path.lineTo(15.5, 6.5);
        path.lineTo(15.5, 17.5);
        path.lineTo(4.5, 17.5);
        path.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(path);
        p.drawLine(QPointF(11.5, 2.5), QPointF(11.5, 6.5));
        p.drawLine(QPointF(11.5, 6.5), QPointF(15.5, 6.5));
        break;
    }
    case TPrintIcon::Position:
        p.drawLine(QPointF(10, 2), QPointF(10, 18));
        p.drawLine(QPointF(2, 10), QPointF(18, 10));
        p.drawLine(QPointF(10, 2), QPointF(8, 4.5));
        p.drawLine(QPointF(10, 2), QPointF(12, 4.5));
        p.drawLine(QPointF(18, 10), QPointF(15.5, 8));
        p.drawLine(QPointF(18, 10), QPointF(15.5, 12));
        break;
    case TPrintIcon::Colors:
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(2.5, 3.5, 7, 7));
        p.setBrush(QColor(40, 150, 40));
        p.drawRect(QRectF(10.5, 3.5, 7, 7));
        p.setBrush(QColor(40, 80, 200));
        p.drawRect(QRectF(6.5, 10.5, 7, 7));
        break;
    case TPrintIcon::Fonts: {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(16);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, Size, Size), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case TPrintIcon::First:
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawLine(QPointF(5, 5), QPointF(5, 15));
        p.setPen(Qt::NoPen);
        Triangle(p, false, 7);
        break;
    // Mirror images about the middle x = 10: Prior covers 6 to 13, Next 7 to 14.
    case TPrintIcon::Prior: p.setPen(Qt::NoPen); Triangle(p, false, 6); break;
    case TPrintIcon::Next: p.setPen(Qt::NoPen); Triangle(p, true, 7); break;
    case TPrintIcon::Last:
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawLine(QPointF(15, 5), QPointF(15, 15));
        p.setPen(Qt::NoPen);
        Triangle(p, true, 6);
        break;
    case TPrintIcon::Close:
        p.setPen(QPen(QColor(170, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
        break;
    }
    // Painting ends before the pixmap is handed to the icon, so that it is not shared while a
    // painter is still active on it.
    p.end();
    return QIcon(pixmap);
}

QPixmap DialogSymbol(bool question, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(question ? QColor(40, 90, 170) : QColor(220, 150, 20));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont font(QStringLiteral("DejaVu Sans"));
    // Integer arithmetic: the default size 40 gives 80 / 3 = 26 pixels.
    font.setPixelSize(size * 2 / 3);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, question ? QStringLiteral("?") : QStringLiteral("!"));
    p.end();
    return pixmap;
}

} // namespace print

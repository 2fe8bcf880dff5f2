#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace environment {

QRect FitIntoAvailableArea(const QRect& rect, const QRect& available, const QMargins& frame)
{
    if (available.isEmpty())
        return rect;
    const QRect outer = rect.marginsAdded(frame);
    QRect fitted(outer.topLeft(), outer.size().boundedTo(available.size()));
    if (fitted.right() > available.right())
        fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom())
        fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    return fitted.marginsRemoved(frame);
}

void FitWindowIntoScreen(QWidget& window)
{
    if (window.isMaximized() || window.isFullScreen() || window.isMinimized())
        return;
    QScreen* shown = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    const QRect fitted = FitIntoAvailableArea(window.geometry(), shown->availableGeometry(), frame);
    if (fitted != window.geometry())
        window.setGeometry(fitted);
}

} // namespace environment

/*
 * Keeps windows within the usable part of their screen. FitEveryWindowIntoScreen puts one event
 * filter on the application; on a Show event the filter picks out ordinary windows and dialogs and
 * hands them to FitWindowIntoScreen, which gathers geometry, frame and screen and leaves the
 * arithmetic to FitIntoAvailableArea. The filter answers false throughout, so the windows still
 * receive their events.
 */
#include "ScreenFit.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace environment {

// Example: area 0,0 1024 x 768, window 50,50 1024 x 768, frame 30 at the top only. The outer
// rectangle 50,20 1024 x 798 is cut to 1024 x 768 and moved to 0,0; without the frame the result
// is 0,30 1024 x 738.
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
    // Before the native window exists the frame counts as zero; the later pass from the timer
    // works with the real margins.
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    const QRect fitted = FitIntoAvailableArea(window.geometry(), shown->availableGeometry(), frame);
    if (fitted != window.geometry())
        window.setGeometry(fitted);
}

namespace {

/// Shown windows, not the popups, tool tips and the like that place themselves.
bool FittedKind(const QWidget& widget)
{
    if (!widget.isWindow())
        return false;
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

class TScreenFitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!FittedKind(*widget))
            return false;
        // Before the window's own show handling (a dialog centres itself on its parent within the
        // screen then), and again once the window system has given it its frame.
        FitWindowIntoScreen(*widget);
        // The widget is the timer's context and is also held by QPointer, since it may be deleted
        // or hidden before the event loop runs this.
        QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] {
            if (window && window->isVisible())
                FitWindowIntoScreen(*window);
        });
        return false;
    }
};

} // namespace

void FitEveryWindowIntoScreen()
{
    QCoreApplication* application = QCoreApplication::instance();
    const QString name = QStringLiteral("environment.ScreenFitFilter");
    // The object name marks the installed filter, so a second call changes nothing.
    if (!application || application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new TScreenFitFilter(application);
    filter->setObjectName(name);
    application->installEventFilter(filter);
}

} // namespace environment

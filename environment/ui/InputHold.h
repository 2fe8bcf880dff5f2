#pragma once

// Keeps the user's input away from every window but one (the progress of a run) while work goes on
// from timer events: a click into the window must not close or change what the work reads.

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace environment {

class TInputHold : public QObject {
public:
    /// allowed: the one widget (with its children) that takes input; none while it is null.
    explicit TInputHold(const QWidget*& allowed) : FAllowed(allowed) { qApp->installEventFilter(this); }
    ~TInputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::Close: {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (!widget)
                return false;
            return !FAllowed || (widget != FAllowed && !FAllowed->isAncestorOf(widget));
        }
        default:
            return false;
        }
    }

private:
    const QWidget*& FAllowed;
};

} // namespace environment

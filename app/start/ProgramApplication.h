#pragma once

// The program's application object: every event is delivered through one guard, so that an error
// an event handler leaves unhandled is reported and the program goes on instead of ending.

#include <QApplication>

#include <functional>

namespace app {

class TProgramApplication : public QApplication {
public:
    TProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

/// Runs Deliver (the delivery of Event to Receiver) and answers its result. An exception that leaves
/// it is logged with the receiver and the event type, reported to the user (text 9855) and taken as
/// an event not handled.
bool DeliverGuarded(QObject* receiver, QEvent* event, const std::function<bool()>& deliver);

} // namespace app

/*
 * Delivers the application's events inside a try block, because Qt's event loop does not support
 * exceptions passing through it; one that leaves a handler becomes a log entry, an error box and
 * the answer false.
 */
#include "ProgramApplication.h"

#include "frmMeldungI18N.h"
#include "logger.h"

#include <QEvent>

#include <exception>

namespace app {

namespace {

void ReportUnhandled(QObject* receiver, QEvent* event, const QString& what)
{
    // Written before the flag is tested, so an error that gets no box still leaves its entry; a
    // null event is logged as type 0.
    environment::Log().Write(1, environment::lkError,
                             QStringLiteral("Unbehandelter Fehler bei Ereignis %1 an %2 (%3): %4")
                                 .arg(event ? int(event->type()) : 0)
                                 .arg(receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString(),
                                      receiver ? receiver->objectName() : QString(), what));
    // An error while the report is shown is only logged: a box for each would never end.
    static bool reporting = false;
    if (reporting)
        return;
    reporting = true;
    try {
        // The catch also lets the flag be reset below; left set, it would keep later errors from
        // showing a box at all.
        environment::ShowErrorBox(environment::FailedActionText(what));
    } catch (...) {
        environment::Log().Write(1, environment::lkError, QStringLiteral("Fehler beim Anzeigen eines Fehlers"));
    }
    reporting = false;
}

} // namespace

bool DeliverGuarded(QObject* receiver, QEvent* event, const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& e) {
        ReportUnhandled(receiver, event, QString::fromUtf8(e.what()));
    } catch (...) {
        ReportUnhandled(receiver, event, QStringLiteral("unbekannter Fehler"));
    }
    return false;
}

bool TProgramApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

} // namespace app

#pragma once
// Qt's warnings while a test runs, as the log would show them: a view that lost track of its editor,
// a connection that failed, a layout that fights another. Collected from the guard's construction to
// its end; the message handler before it is put back when the scope ends, also after a failed ASSERT.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class TQtWarnings
{
public:
    TQtWarnings()
    {
        Lines().clear();
        FPrevious = qInstallMessageHandler(&TQtWarnings::Handler);
    }
    ~TQtWarnings() { qInstallMessageHandler(FPrevious); }
    TQtWarnings(const TQtWarnings&) = delete;
    TQtWarnings& operator=(const TQtWarnings&) = delete;

    /// The warnings heard so far that contain Part ("" for all of them).
    static QStringList Containing(const QString& part)
    {
        QStringList found;
        for (const QString& line : Lines())
            if (line.contains(part))
                found << line;
        return found;
    }

private:
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            Lines() << message;
    }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

    QtMessageHandler FPrevious = nullptr;
};

} // namespace testsupport

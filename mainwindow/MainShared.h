#pragma once

// Small helpers the main window's source files share: log lines and event handling for all of
// them, texts and notices for the window itself and its file commands.

#include "frmMeldungI18N.h"
#include "logger.h"

#include <QCoreApplication>
#include <QString>

namespace mainwindow {

inline void LogLine(int level, int kind, const QString& text)
{
    environment::Log().Write(level, kind, text);
}

inline void LogInfo(const QString& text, int level = 4)
{
    LogLine(level, environment::lkInfo, text);
}

// Paints and delivers what is queued without taking user input.
inline void LetPendingMessagesThrough()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

constexpr int txtNewProjectTitle = 5587;

namespace mainform {

constexpr int txtInUse1 = 6223;
constexpr int txtInUse2 = 6224;

inline void ShowFileInUse()
{
    environment::ShowInfoBox(QStringLiteral("Virelto"),
                             environment::GetText(txtInUse1) + QLatin1Char(' ') + environment::GetText(txtInUse2),
                             environment::TTextAlignment::Center);
}

} // namespace mainform

} // namespace mainwindow

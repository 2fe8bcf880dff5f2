#pragma once

// Small helpers the main window's source files share (the window itself and its file commands).

#include "frmMeldungI18N.h"
#include "logger.h"

#include <QString>

namespace mainwindow::mainform {

constexpr int txtInUse1 = 6223;
constexpr int txtInUse2 = 6224;

inline void LogLine(int level, int kind, const QString& text)
{
    environment::Log().Write(level, kind, text);
}

inline QString Text(int nr, const QString& fallback = {})
{
    const QString text = environment::GetText(nr);
    return text.isEmpty() ? fallback : text;
}

inline void ShowFileInUse()
{
    environment::ShowInfoBox(QStringLiteral("Virelto"), Text(txtInUse1) + QLatin1Char(' ') + Text(txtInUse2),
                             environment::TTextAlignment::Center);
}

} // namespace mainwindow::mainform

#pragma once

// A tab row as the user sees it, for checks of which tabs show and where.

#include <QChar>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTabBar>

#include <algorithm>

namespace testsupport {

/// The captions met left to right along the middle of the bar, each once, with "<gap>" for empty
/// room before the last shown tab: "Heizkreis|<gap>|Sondereinbauten".
inline QString TabRowSeen(const QTabBar& bar)
{
    QStringList seen;
    int last = -1;
    int lastRight = 0;
    for (int i = 0; i < bar.count(); ++i)
        if (bar.isTabVisible(i))
            lastRight = std::max(lastRight, bar.tabRect(i).right());
    for (int x = 0; x <= lastRight; ++x) {
        const int tab = bar.tabAt(QPoint(x, bar.height() / 2));
        if (tab == last)
            continue;
        seen << (tab < 0 ? QStringLiteral("<gap>") : bar.tabText(tab));
        last = tab;
    }
    return seen.join(QLatin1Char('|'));
}

} // namespace testsupport

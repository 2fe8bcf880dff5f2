#include "TabRow.h"

#include <QTabWidget>

namespace controls {

void SetTabShown(QTabWidget& tabs, int index, bool shown)
{
    if (index >= 0 && index < tabs.count() && tabs.isTabVisible(index) != shown)
        tabs.setTabVisible(index, shown);
}

} // namespace controls

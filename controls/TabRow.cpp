#include "TabRow.h"

#include <QTabBar>
#include <QTabWidget>

namespace controls {

void SetTabShown(QTabWidget& tabs, int index, bool shown)
{
    if (index < 0 || index >= tabs.count())
        return;
    if (tabs.isTabVisible(index) != shown)
        tabs.setTabVisible(index, shown);
    // The bar's arrow keys and the wheel skip only disabled tabs, not hidden ones: a hidden tab is
    // disabled in the bar (its page stays as it is), so that no key shows it.
    if (tabs.tabBar()->isTabEnabled(index) != shown)
        tabs.tabBar()->setTabEnabled(index, shown);
}

} // namespace controls

#include "TabRow.h"

#include <QEvent>
#include <QStyle>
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

namespace {

// Marks each tab whose caption the bar shows shortened with its caption as tooltip; looked at before
// each paint, as the bar lays out its tabs anew on every change of size, caption or visible tabs.
class TCaptionTips : public QObject {
public:
    explicit TCaptionTips(QTabBar& bar) : QObject(&bar), FBar(bar) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &FBar && event->type() == QEvent::Paint)
            Mark();
        return false;
    }

private:
    void Mark()
    {
        const int padding = FBar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &FBar);
        for (int i = 0; i < FBar.count(); ++i) {
            QString caption = FBar.tabText(i);
            caption.remove(QLatin1Char('&'));
            QString own = FBar.tabToolTip(i);
            if (own.startsWith(caption + QLatin1Char('\n')))
                own = own.mid(caption.size() + 1);
            else if (own == caption)
                own.clear();
            const int needed = FBar.fontMetrics().horizontalAdvance(caption) + padding
                               + (FBar.tabIcon(i).isNull() ? 0 : FBar.iconSize().width() + 4);
            const bool shortened = FBar.isTabVisible(i) && FBar.tabRect(i).width() < needed;
            const QString tip = !shortened ? own : own.isEmpty() ? caption : caption + QLatin1Char('\n') + own;
            if (FBar.tabToolTip(i) != tip)
                FBar.setTabToolTip(i, tip);
        }
    }

    QTabBar& FBar;
};

} // namespace

void FitTabCaptions(QTabBar& bar)
{
    bar.setUsesScrollButtons(false);
    bar.setElideMode(Qt::ElideRight);
    bar.installEventFilter(new TCaptionTips(bar));
}

} // namespace controls

/*
 * Sizes and paints the tabs without the widget style. The size hints measure the caption under the
 * same page-control flag that paintEvent hands to the scheme. paintEvent takes the visible tabs
 * one by one: fill, frame, the scheme's drawing inside a clip, then the focus mark.
 * TDrawnTabWidget only puts such a bar in place.
 */
#include "DrawnTabs.h"

#include "InkingControls.h"

#include <QPainter>
#include <QStyleOptionTab>

namespace views {

TDrawnTabBar::TDrawnTabBar(int tabHeight, bool pageControl, QWidget* parent)
    : QTabBar(parent), FTabHeight(tabHeight), FPageControl(pageControl)
{
    setDrawBase(false);
}

QSize TDrawnTabBar::tabSizeHint(int index) const
{
    // Room for the caption and the highlight lines above it, at the fixed height.
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, controls::TabCaption(tabText(index), FPageControl));
    return QSize(text.width() + 24, FTabHeight);
}

QSize TDrawnTabBar::minimumTabSizeHint(int index) const
{
    // Captions of a bar stretched over a narrow form are cut at the right rather than overlapping.
    return QSize(std::min(tabSizeHint(index).width(), 60), FTabHeight);
}

void TDrawnTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const QColor background = palette().color(QPalette::Window);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const QRect rect = tabRect(i);
        const bool active = i == currentIndex();
        painter.fillRect(rect, active ? palette().color(QPalette::Base) : background);
        painter.setPen(palette().color(QPalette::Mid));
        // The current tab's frame reaches one pixel lower, so its bottom line falls outside the
        // tab and the tab looks open towards the page.
        painter.drawRect(rect.adjusted(0, 0, -1, active ? 0 : -1));
        painter.setPen(palette().color(isTabEnabled(i) ? QPalette::WindowText : QPalette::PlaceholderText));
        painter.save();
        painter.setClipRect(rect.adjusted(1, 0, -1, 0));
        controls::TInkingControls::DrawTab(this, i, rect, active, painter, FPageControl);
        painter.restore();
        controls::DrawTabFocus(*this, i, rect, painter);
    }
}

TDrawnTabWidget::TDrawnTabWidget(int tabHeight, QWidget* parent) : QTabWidget(parent), FBar(new TDrawnTabBar(tabHeight, true, this))
{
    // QTabWidget wants its bar replaced before the first page is added.
    setTabBar(FBar);
}

} // namespace views

#include "moc_DrawnTabs.cpp"

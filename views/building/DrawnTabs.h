#pragma once
// Tabs drawn by the program in the colours of the current scheme: the tab's rectangle is cleared,
// then the scheme draws the highlight lines of the current tab and the caption. The building page
// and the typology dialog use them with a fixed tab height.

#include <QTabBar>
#include <QTabWidget>

namespace views {

class TDrawnTabBar : public QTabBar {
    Q_OBJECT
public:
    /// PageControl: the bar of a page control (every "&" of a caption goes), else of a tab control.
    TDrawnTabBar(int tabHeight, bool pageControl, QWidget* parent = nullptr);
    int TabHeight() const { return FTabHeight; }

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    int FTabHeight;
    bool FPageControl;
};

/// A page control whose tabs are a TDrawnTabBar.
class TDrawnTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit TDrawnTabWidget(int tabHeight, QWidget* parent = nullptr);
    TDrawnTabBar* DrawnTabBar() const { return FBar; }

private:
    TDrawnTabBar* FBar;
};

} // namespace views

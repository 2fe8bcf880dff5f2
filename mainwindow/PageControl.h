#pragma once

// The work area's own page control: a tab bar over a stack of pages. Unlike QTabWidget a page can
// be made the active page while its tab is hidden (its tab then shows while it is active), every
// page has its own tab visibility, and the
// change event is raised only when the user picks a tab, never when the program activates a page.

#include <QIcon>
#include <QRect>
#include <QWidget>

#include <functional>

class QPainter;
class QStackedWidget;
class QTabBar;

namespace mainwindow {

class TPageControl;

/// One page of the page control; its objectName names it.
class TTabSheet : public QWidget {
    Q_OBJECT
public:
    TTabSheet(const QString& name, const QString& caption, const QIcon& icon, QWidget* parent = nullptr);

    TPageControl* PageControl() const { return FPageControl; }
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool visible);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    int PageIndex() const;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    QString FCaption;
    QIcon FIcon;
    bool FTabVisible = true;
};

class TPageControl : public QWidget {
    Q_OBJECT
public:
    /// Paints the background of a tab before its icon and caption are drawn over it.
    using TTabPainter = std::function<void(QPainter& painter, const QRect& rect, const TTabSheet* sheet, bool active)>;

    explicit TPageControl(const QString& name, QWidget* parent = nullptr);

    /// Appends the page (the control takes it over).
    void AddPage(TTabSheet* sheet);
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Page(int index) const { return FPages.value(index); }
    TTabSheet* FindPage(const QString& name) const;

    TTabSheet* ActivePage() const { return FActive; }
    /// Makes the page active, whether its tab is visible or not; raises no change event.
    void SetActivePage(TTabSheet* sheet);

    QTabBar* TabBar() const { return FTabBar; }
    /// The tab bar's index of a page whose tab is shown (a visible tab, or the active page's); -1
    /// for a hidden tab.
    int TabIndexOf(const TTabSheet* sheet) const;
    void SetTabSize(int width, int height);
    void SetTabPainter(TTabPainter painter);
    const TTabPainter& TabPainter() const { return FTabPainter; }
    /// The page whose tab is shown at a tab-bar index; nullptr for none.
    TTabSheet* PageAtTab(int tabIndex) const;

    /// Why the keys that step through the tabs pass a page by (empty: they may show it): stepping
    /// through the tabs only looks, so a page that would have nothing of the selection to show (and
    /// might make an object to show) is passed by; a click on its tab still shows it.
    using TKeyRefusal = std::function<QString(const TTabSheet* sheet)>;
    void SetKeyRefusal(TKeyRefusal refusal) { FKeyRefusal = std::move(refusal); }
    /// Shows the next tab's page in Step's direction (1 or -1) that the keys may show, from the
    /// current tab, going round at the ends when Wrap; where none is, the first page passed by tells
    /// why below the tab row. True when a key was taken (a page shown or the refusal told).
    bool StepByKey(int step, bool wrap);

signals:
    /// The user picked another tab.
    void Changed();

private:
    friend class TTabSheet;
    void SyncTabs();
    void UserPicked(int tabIndex);
    bool HasTab(const TTabSheet* page) const;

    QList<TTabSheet*> FPages;
    QList<TTabSheet*> FShownTabs; // the pages the bar holds a tab for, in its order
    TTabSheet* FActive = nullptr;
    QTabBar* FTabBar;
    QStackedWidget* FStack;
    bool FSyncing = false;
    TTabPainter FTabPainter;
    TKeyRefusal FKeyRefusal;
};

} // namespace mainwindow

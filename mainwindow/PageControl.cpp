#include "PageControl.h"

#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace mainwindow {

namespace {

// Draws each tab's background through the page control's painter, then icon and caption as the
// style does.
class TPageTabBar : public QTabBar {
public:
    explicit TPageTabBar(TPageControl* owner) : QTabBar(owner), FOwner(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!FOwner->TabPainter()) {
            QTabBar::paintEvent(event);
            return;
        }
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            FOwner->TabPainter()(painter, option.rect, FOwner->PageAtTab(i), i == currentIndex());
            style()->drawControl(QStyle::CE_TabBarTabLabel, &option, &painter, this);
        }
    }

public:
    /// Set while tabs are added to the hidden bar: adding a tab lays out every tab, and a hidden bar
    /// is laid out again before it is shown or measured, so the tabs are not measured meanwhile.
    bool Unmeasured = false;

protected:
    QSize tabSizeHint(int index) const override { return Unmeasured ? QSize(0, 0) : QTabBar::tabSizeHint(index); }
    QSize minimumTabSizeHint(int index) const override
    {
        return Unmeasured ? QSize(0, 0) : QTabBar::minimumTabSizeHint(index);
    }

private:
    TPageControl* FOwner;
};

} // namespace

TTabSheet::TTabSheet(const QString& name, const QString& caption, const QIcon& icon, QWidget* parent)
    : QWidget(parent), FCaption(caption), FIcon(icon)
{
    setObjectName(name);
}

void TTabSheet::SetTabVisible(bool visible)
{
    if (FTabVisible == visible)
        return;
    FTabVisible = visible;
    if (FPageControl)
        FPageControl->SyncTabs();
}

void TTabSheet::SetCaption(const QString& caption)
{
    FCaption = caption;
    if (FPageControl)
        FPageControl->SyncTabs();
}

int TTabSheet::PageIndex() const
{
    return FPageControl ? FPageControl->FPages.indexOf(const_cast<TTabSheet*>(this)) : -1;
}

TPageControl::TPageControl(const QString& name, QWidget* parent)
    : QWidget(parent), FTabBar(new TPageTabBar(this)), FStack(new QStackedWidget(this))
{
    setObjectName(name);
    FTabBar->setObjectName(name + QStringLiteral("_tabs"));
    FTabBar->setExpanding(false);
    FTabBar->setDrawBase(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FTabBar);
    layout->addWidget(FStack, 1);
    // A pick changes the bar's current tab (mouse or keyboard). The one pick that does not is a
    // click on the bar's current tab while the active page's own tab is hidden.
    connect(FTabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (!FSyncing)
            UserPicked(index);
    });
    connect(FTabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index == FTabBar->currentIndex())
            UserPicked(index);
    });
}

void TPageControl::AddPage(TTabSheet* sheet)
{
    sheet->FPageControl = this;
    FPages.append(sheet);
    FStack->addWidget(sheet);
    if (!FActive)
        FActive = sheet;
    SyncTabs();
}

TTabSheet* TPageControl::FindPage(const QString& name) const
{
    for (TTabSheet* sheet : FPages)
        if (sheet->objectName() == name)
            return sheet;
    return nullptr;
}

void TPageControl::SetActivePage(TTabSheet* sheet)
{
    if (!sheet || sheet->FPageControl != this)
        return;
    FActive = sheet;
    SyncTabs();
}

int TPageControl::TabIndexOf(const TTabSheet* sheet) const
{
    int tab = 0;
    for (const TTabSheet* page : FPages) {
        if (!page->FTabVisible)
            continue;
        if (page == sheet)
            return tab;
        ++tab;
    }
    return -1;
}

void TPageControl::SetTabSize(int width, int height)
{
    FTabBar->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: %1px; height: %2px; }").arg(width - 16).arg(height));
}

void TPageControl::SetTabPainter(TTabPainter painter)
{
    FTabPainter = std::move(painter);
    FTabBar->update();
}

TTabSheet* TPageControl::PageAtTab(int tabIndex) const
{
    int tab = 0;
    for (TTabSheet* page : FPages)
        if (page->FTabVisible && tab++ == tabIndex)
            return page;
    return nullptr;
}

namespace {

// The index of the one entry of before that after lacks (after is before without it); -1 otherwise.
qsizetype RemovedOne(const QList<TTabSheet*>& before, const QList<TTabSheet*>& after)
{
    qsizetype i = 0;
    while (i < after.size() && before[i] == after[i])
        ++i;
    for (qsizetype j = i; j < after.size(); ++j)
        if (before[j + 1] != after[j])
            return -1;
    return i;
}

} // namespace

void TPageControl::SyncTabs()
{
    // The bar holds the visible tabs only; the stack keeps every page. The bar follows the change
    // (tabs appended, one tab hidden, a caption, the active page) in place, as every rebuild lays
    // each tab out anew; any other change builds it again.
    FSyncing = true;
    QList<TTabSheet*> shown;
    for (TTabSheet* page : FPages)
        if (page->FTabVisible)
            shown.append(page);
    if (FTabBar->count() != FShownTabs.size()) {
        // The bar was changed behind the control's back: build it anew.
        while (FTabBar->count() > 0)
            FTabBar->removeTab(0);
        FShownTabs.clear();
    }
    // A hidden bar gets its tabs unmeasured; the captions, set after them, mark it for the layout
    // it gets before it is shown or measured.
    auto append = [this](const QList<TTabSheet*>& pages) {
        auto* bar = static_cast<TPageTabBar*>(FTabBar);
        if (bar->isVisible()) {
            for (TTabSheet* page : pages)
                bar->addTab(page->FIcon, page->FCaption);
            return;
        }
        const int first = bar->count();
        bar->Unmeasured = true;
        for (TTabSheet* page : pages)
            bar->addTab(page->FIcon, QString());
        bar->Unmeasured = false;
        for (int i = 0; i < pages.size(); ++i)
            bar->setTabText(first + i, pages[i]->FCaption);
    };
    const qsizetype kept = std::min(FShownTabs.size(), shown.size());
    // std::equal rather than QList's ==, which hands memcmp null pointers for empty lists.
    if (shown.size() > FShownTabs.size() && std::equal(FShownTabs.begin(), FShownTabs.end(), shown.begin())) {
        // Pages appended: their tabs go at the end.
        append(shown.mid(kept));
    } else if (shown.size() + 1 == FShownTabs.size() && RemovedOne(FShownTabs, shown) >= 0) {
        FTabBar->removeTab(static_cast<int>(RemovedOne(FShownTabs, shown)));
    } else if (shown != FShownTabs) {
        while (FTabBar->count() > 0)
            FTabBar->removeTab(0);
        append(shown);
    }
    FShownTabs = shown;
    for (int i = 0; i < shown.size(); ++i)
        if (FTabBar->tabText(i) != shown[i]->FCaption)
            FTabBar->setTabText(i, shown[i]->FCaption);
    // An active page whose tab is hidden leaves the bar on its first tab, as a rebuilt bar is.
    const int current = TabIndexOf(FActive);
    if (current >= 0)
        FTabBar->setCurrentIndex(current);
    else if (FTabBar->count() > 0)
        FTabBar->setCurrentIndex(0);
    if (FActive)
        FStack->setCurrentWidget(FActive);
    FSyncing = false;
}

void TPageControl::UserPicked(int tabIndex)
{
    if (tabIndex < 0)
        return;
    TTabSheet* picked = PageAtTab(tabIndex);
    if (!picked || picked == FActive)
        return;
    FActive = picked;
    SyncTabs();
    emit Changed();
}

} // namespace mainwindow

#include "PageControl.h"

#include "FieldHint.h"
#include "InkingControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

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
            controls::DrawTabFocus(*this, i, option.rect, painter);
        }
    }

public:
    /// Set while tabs are added to the hidden bar: adding a tab lays out every tab, and a hidden bar
    /// is laid out again before it is shown or measured, so the tabs are not measured meanwhile.
    bool Unmeasured = false;

    /// The width a tab takes where the bar has room for all tabs at it (0: as wide as its caption).
    int TabWidth = 0;

protected:
    QSize tabSizeHint(int index) const override
    {
        if (Unmeasured)
            return QSize(0, 0);
        QSize size = QTabBar::tabSizeHint(index);
        if (TabWidth <= 0 || count() == 0)
            return size;
        const int room = width();
        if (TabWidth * count() <= room) {
            size.setWidth(std::max(size.width(), TabWidth));
            return size;
        }
        // On a narrow window each tab takes its caption's width and an equal share of what is left,
        // rather than the tabs hiding behind the bar's arrows; where even the captions do not fit,
        // they are shortened.
        int captions = 0;
        for (int i = 0; i < count(); ++i)
            captions += QTabBar::tabSizeHint(i).width();
        if (captions < room)
            size.setWidth(size.width() + (room - captions) / count());
        return size;
    }
    QSize minimumTabSizeHint(int index) const override
    {
        return Unmeasured ? QSize(0, 0) : QTabBar::minimumTabSizeHint(index);
    }

    // Left and Right step through the tabs as Ctrl+Tab does, past hidden tabs and pages the
    // selection has nothing for, and stop at the ends as a tab bar does.
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && !(event->modifiers() & ~Qt::KeypadModifier)) {
            const bool forward = (key == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
            FOwner->StepByKey(forward ? 1 : -1, false);
            return;
        }
        QTabBar::keyPressEvent(event);
    }

    // The wheel over the tabs steps through them by the same rule, a notch (or its parts added up)
    // at a time.
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint delta = event->angleDelta();
        if (!style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, this) || std::abs(delta.y()) <= std::abs(delta.x())) {
            QTabBar::wheelEvent(event);
            return;
        }
        FWheel += delta.y();
        while (std::abs(FWheel) >= QWheelEvent::DefaultDeltasPerStep) {
            FOwner->StepByKey(FWheel > 0 ? -1 : 1, false);
            FWheel -= FWheel > 0 ? QWheelEvent::DefaultDeltasPerStep : -QWheelEvent::DefaultDeltasPerStep;
        }
        event->accept();
    }

public:
    /// Where the captions with their icons do not fit the bar (a variant's tab row of eight beside
    /// the tree at 1024 pixels), the tabs drop their icons, so that the captions show whole; where
    /// even the bare captions do not fit, they are shortened and each such tab's tooltip holds its
    /// caption.
    void FitCaptions()
    {
        if (Unmeasured || count() == 0 || width() <= 0)
            return;
        if (!IconsDropped)
            FullIconSize = iconSize();
        int natural = 0;
        for (int i = 0; i < count(); ++i)
            natural += QTabBar::tabSizeHint(i).width() + (IconsDropped && !tabIcon(i).isNull() ? FullIconSize.width() : 0);
        const bool drop = natural > width();
        if (drop != IconsDropped) {
            IconsDropped = drop;
            setIconSize(drop ? QSize(0, FullIconSize.height()) : FullIconSize);
        }
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            const QString tip = option.text != tabText(i) ? tabText(i) : QString();
            if (tabToolTip(i) != tip)
                setTabToolTip(i, tip);
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTabBar::resizeEvent(event);
        FitCaptions();
    }

private:
    bool IconsDropped = false;
    QSize FullIconSize;

private:
    TPageControl* FOwner;
    int FWheel = 0; // a wheel's turn not yet a whole notch
};

// Ctrl+Tab and Ctrl+PageDown show the next tab's page, Ctrl+Shift+Tab and Ctrl+PageUp the
// previous one's, from anywhere on the control (a key its page does not take itself), as on any
// tabbed page; the bar's own arrow keys pick a tab when it has the focus.
class TPageKeys : public QObject {
public:
    TPageKeys(QTabBar* bar, TPageControl* owner) : QObject(owner), FBar(bar), FOwner(owner) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        int step = 0;
        if ((key->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier) ||
            (key->key() == Qt::Key_PageDown && modifiers == Qt::ControlModifier))
            step = 1;
        else if ((key->key() == Qt::Key_Backtab && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
                 (key->key() == Qt::Key_Tab && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
                 (key->key() == Qt::Key_PageUp && modifiers == Qt::ControlModifier))
            step = -1;
        if (step == 0 || FBar->count() < 2)
            return false;
        FOwner->StepByKey(step, true);
        return true;
    }

private:
    QTabBar* FBar;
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
    installEventFilter(new TPageKeys(FTabBar, this));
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

bool TPageControl::HasTab(const TTabSheet* page) const
{
    return page->FTabVisible || page == FActive;
}

int TPageControl::TabIndexOf(const TTabSheet* sheet) const
{
    int tab = 0;
    for (const TTabSheet* page : FPages) {
        if (!HasTab(page))
            continue;
        if (page == sheet)
            return tab;
        ++tab;
    }
    return -1;
}

void TPageControl::SetTabSize(int width, int height)
{
    static_cast<TPageTabBar*>(FTabBar)->TabWidth = width;
    // A caption that does not fit a narrow window's share is shortened before the bar needs arrows.
    FTabBar->setElideMode(Qt::ElideRight);
    FTabBar->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; }").arg(height));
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
        if (HasTab(page) && tab++ == tabIndex)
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
    // The bar holds the visible tabs and the active page's (a page whose tab is hidden shows its tab
    // while it is the page shown, so the bar always marks the page the user sees); the stack keeps
    // every page. The bar follows the change
    // (tabs appended, one tab hidden, a caption, the active page) in place, as every rebuild lays
    // each tab out anew; any other change builds it again.
    FSyncing = true;
    QList<TTabSheet*> shown;
    for (TTabSheet* page : FPages)
        if (HasTab(page))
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
    const int current = TabIndexOf(FActive);
    if (current >= 0)
        FTabBar->setCurrentIndex(current);
    if (FActive)
        FStack->setCurrentWidget(FActive);
    // Another set of tabs may fit the bar otherwise.
    static_cast<TPageTabBar*>(FTabBar)->FitCaptions();
    FSyncing = false;
}

bool TPageControl::StepByKey(int step, bool wrap)
{
    const int count = FTabBar->count();
    const int from = FTabBar->currentIndex();
    QString passed;
    for (int i = 1; i < count; ++i) {
        int index = from + step * i;
        if (wrap)
            index = (index % count + count) % count;
        else if (index < 0 || index >= count)
            break;
        if (!FTabBar->isTabEnabled(index) || !FTabBar->isTabVisible(index))
            continue;
        const QString why = FKeyRefusal ? FKeyRefusal(PageAtTab(index)) : QString();
        if (why.isEmpty()) {
            FTabBar->setCurrentIndex(index);
            return true;
        }
        if (passed.isEmpty())
            passed = why;
    }
    if (passed.isEmpty())
        return false;
    QApplication::beep();
    QWidget* focus = QApplication::focusWidget();
    environment::ShowFieldHint(focus && focus->window() == window() ? focus : FTabBar, passed);
    return true;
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

#include "moc_PageControl.cpp"

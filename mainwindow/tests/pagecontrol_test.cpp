#include "PageControl.h"

#include "TextCuts.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace mainwindow;

namespace {

QStringList TabTexts(const TPageControl& control)
{
    QStringList texts;
    for (int i = 0; i < control.TabBar()->count(); ++i)
        texts << control.TabBar()->tabText(i);
    return texts;
}

struct TPages {
    TPageControl Control{QStringLiteral("pc")};
    TTabSheet* A = new TTabSheet(QStringLiteral("tabA"), QStringLiteral("Projekt"), QIcon());
    TTabSheet* B = new TTabSheet(QStringLiteral("tabB"), QStringLiteral("Gebäude"), QIcon());
    TTabSheet* C = new TTabSheet(QStringLiteral("tabC"), QStringLiteral("Raum"), QIcon());
    TPages()
    {
        for (TTabSheet* sheet : {A, B, C})
            Control.AddPage(sheet);
    }
};

TEST(PageControl, CaptionsVisibilityAndTheActivePageReachTheBarWithoutAChangeEvent)
{
    TPages p;
    QSignalSpy changed(&p.Control, &TPageControl::Changed);
    EXPECT_EQ(TabTexts(p.Control), (QStringList{QStringLiteral("Projekt"), QStringLiteral("Gebäude"), QStringLiteral("Raum")}));
    EXPECT_EQ(p.Control.ActivePage(), p.A);

    p.Control.SetActivePage(p.C);
    EXPECT_EQ(p.Control.TabBar()->currentIndex(), 2);
    p.B->SetCaption(QStringLiteral("Haus"));
    EXPECT_EQ(TabTexts(p.Control), (QStringList{QStringLiteral("Projekt"), QStringLiteral("Haus"), QStringLiteral("Raum")}));
    EXPECT_EQ(p.Control.TabBar()->currentIndex(), 2) << "a caption leaves the current tab";

    p.B->SetTabVisible(false);
    EXPECT_EQ(TabTexts(p.Control), (QStringList{QStringLiteral("Projekt"), QStringLiteral("Raum")}));
    EXPECT_EQ(p.Control.TabBar()->currentIndex(), 1);
    EXPECT_EQ(p.Control.TabIndexOf(p.B), -1);
    // A hidden page's caption is kept for when its tab shows again.
    p.B->SetCaption(QStringLiteral("Gebäude"));
    EXPECT_EQ(TabTexts(p.Control), (QStringList{QStringLiteral("Projekt"), QStringLiteral("Raum")}));

    // The active page may be one whose tab is hidden: its tab shows while it is active, and the bar
    // marks it, never another page's tab.
    p.Control.SetActivePage(p.B);
    EXPECT_EQ(p.Control.ActivePage(), p.B);
    EXPECT_EQ(TabTexts(p.Control), (QStringList{QStringLiteral("Projekt"), QStringLiteral("Gebäude"), QStringLiteral("Raum")}));
    EXPECT_EQ(p.Control.TabBar()->currentIndex(), 1);
    EXPECT_EQ(p.Control.PageAtTab(p.Control.TabBar()->currentIndex()), p.B);
    // Another page made active: the hidden tab goes again.
    p.Control.SetActivePage(p.C);
    EXPECT_EQ(TabTexts(p.Control), (QStringList{QStringLiteral("Projekt"), QStringLiteral("Raum")}));
    EXPECT_EQ(p.Control.PageAtTab(p.Control.TabBar()->currentIndex()), p.C);
    p.Control.SetActivePage(p.B);

    p.B->SetTabVisible(true);
    EXPECT_EQ(TabTexts(p.Control), (QStringList{QStringLiteral("Projekt"), QStringLiteral("Gebäude"), QStringLiteral("Raum")}));
    EXPECT_EQ(p.Control.TabBar()->currentIndex(), 1);
    EXPECT_EQ(changed.count(), 0);
}

// Tabs hidden and shown again at the start, in the middle and at the end, one after another: the
// bar always holds the shown pages in their order with their captions.
TEST(PageControl, ShownTabsFollowEveryVisibilityChange)
{
    TPages p;
    // The page shown is another one: the active page's tab is never hidden.
    auto* shown = new TTabSheet(QStringLiteral("tabD"), QStringLiteral("Ergebnis"), QIcon());
    p.Control.AddPage(shown);
    p.Control.SetActivePage(shown);
    struct TStep {
        const char* Sheet;
        bool Visible;
        QStringList Tabs;
    };
    const QString a = QStringLiteral("Projekt"), b = QStringLiteral("Gebäude"), c = QStringLiteral("Raum");
    const TStep steps[] = {
        {"A", false, {b, c}}, {"C", false, {b}},    {"A", true, {a, b}},    {"C", true, {a, b, c}},
        {"B", false, {a, c}}, {"A", false, {c}},    {"C", false, {}},       {"B", true, {b}},
        {"C", true, {b, c}},  {"A", true, {a, b, c}},
    };
    for (const TStep& step : steps) {
        TTabSheet* sheet = std::string(step.Sheet) == "A" ? p.A : std::string(step.Sheet) == "B" ? p.B : p.C;
        sheet->SetTabVisible(step.Visible);
        EXPECT_EQ(TabTexts(p.Control), step.Tabs + QStringList{QStringLiteral("Ergebnis")}) << step.Sheet << " " << step.Visible;
        EXPECT_EQ(p.Control.ActivePage(), shown);
    }
    // A tab added to the bar behind the control's back does not survive the next change.
    p.Control.TabBar()->addTab(QStringLiteral("fremd"));
    p.B->SetCaption(QStringLiteral("Haus"));
    EXPECT_EQ(TabTexts(p.Control), (QStringList{a, QStringLiteral("Haus"), c, QStringLiteral("Ergebnis")}));
}

TEST(PageControl, APickOnTheBarActivatesItsPageAndRaisesTheChangeEvent)
{
    TPages p;
    QSignalSpy changed(&p.Control, &TPageControl::Changed);
    p.Control.TabBar()->setCurrentIndex(2);
    EXPECT_EQ(p.Control.ActivePage(), p.C);
    EXPECT_EQ(changed.count(), 1);
    // With C's tab hidden, C keeps its tab while it is shown; a pick of the first tab activates A,
    // and C's tab goes.
    p.C->SetTabVisible(false);
    EXPECT_EQ(p.Control.ActivePage(), p.C);
    EXPECT_EQ(p.Control.TabBar()->currentIndex(), 2);
    p.Control.TabBar()->setCurrentIndex(0);
    EXPECT_EQ(p.Control.ActivePage(), p.A);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(TabTexts(p.Control), (QStringList{QStringLiteral("Projekt"), QStringLiteral("Gebäude")}));
}

// Tabs added while the bar is hidden are measured once it is asked for sizes, as tabs added to a
// shown bar are at once.
TEST(PageControl, TabsAddedWhileHiddenMeasureAsTabsAddedWhileShown)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::red);
    const QIcon icon(picture);
    auto fill = [&](TPageControl& control) {
        for (const char* caption : {"Projekt", "Gebäude", "Heizkreis"})
            control.AddPage(new TTabSheet(QStringLiteral("tab"), QString::fromUtf8(caption), icon));
        control.Page(1)->SetTabVisible(false);
        // the last tab without a caption, and nothing after it
        for (const char* caption : {"Sanierungsvorgaben", ""})
            control.AddPage(new TTabSheet(QStringLiteral("tab"), QString::fromUtf8(caption), icon));
    };
    TPageControl hidden(QStringLiteral("hidden"));
    fill(hidden);
    TPageControl shown(QStringLiteral("shown"));
    shown.show();
    fill(shown);
    shown.hide();
    QTabBar* a = hidden.TabBar();
    QTabBar* b = shown.TabBar();
    ASSERT_EQ(a->count(), b->count());
    EXPECT_EQ(a->sizeHint(), b->sizeHint());
    EXPECT_EQ(a->minimumSizeHint(), b->minimumSizeHint());
    for (int i = 0; i < a->count(); ++i) {
        EXPECT_EQ(a->tabText(i), b->tabText(i)) << i;
        EXPECT_EQ(a->tabRect(i), b->tabRect(i)) << i;
        EXPECT_FALSE(a->tabRect(i).isEmpty()) << i;
    }
    EXPECT_EQ(a->currentIndex(), b->currentIndex());
}

} // namespace

namespace {

// The main tabs by the keyboard: the bar's arrow keys pick a tab, Ctrl+Tab/Ctrl+PageDown and
// Ctrl+Shift+Tab/Ctrl+PageUp from a page show the next or previous one (round the row), each as a
// pick of the user that the window hears.
TEST(PageControl, KeysPickTheMainTabs)
{
    TPages p;
    new QLineEdit(p.B); // a field of a page, where a page's keys start
    p.Control.show();
    QSignalSpy changed(&p.Control, &TPageControl::Changed);
    const struct {
        const char* Keys;
        QWidget* (*Target)(TPages&);
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Tab;
    } cases[] = {
        {"Right on the bar", [](TPages& q) -> QWidget* { return q.Control.TabBar(); }, Qt::Key_Right, Qt::NoModifier, 1},
        {"Ctrl+PageDown on a page", [](TPages& q) -> QWidget* { return q.B->findChild<QLineEdit*>(); }, Qt::Key_PageDown,
         Qt::ControlModifier, 2},
        {"Ctrl+Tab round the row", [](TPages& q) -> QWidget* { return q.Control.TabBar(); }, Qt::Key_Tab, Qt::ControlModifier, 0},
        {"Ctrl+PageUp round the row", [](TPages& q) -> QWidget* { return q.Control.TabBar(); }, Qt::Key_PageUp,
         Qt::ControlModifier, 2},
        {"Ctrl+Shift+Tab", [](TPages& q) -> QWidget* { return q.Control.TabBar(); }, Qt::Key_Backtab,
         Qt::ControlModifier | Qt::ShiftModifier, 1},
        {"Left on the bar", [](TPages& q) -> QWidget* { return q.Control.TabBar(); }, Qt::Key_Left, Qt::NoModifier, 0},
    };
    int heard = 0;
    for (const auto& c : cases) {
        QTest::keyClick(c.Target(p), c.Key, c.Modifiers);
        EXPECT_EQ(p.Control.TabBar()->currentIndex(), c.Tab) << c.Keys;
        EXPECT_EQ(p.Control.ActivePage(), p.Control.PageAtTab(c.Tab)) << c.Keys;
        EXPECT_EQ(changed.count(), ++heard) << c.Keys;
    }
}

} // namespace

namespace {

// The main tab row at the widths it gets beside the tree: with room it shows icon and caption of
// every tab; a row of eight (a variant's building page at 1024 pixels) drops the icons so that each
// caption shows whole; narrower still, a caption is shortened only with its tooltip holding it; the
// icons come back once the row fits again, also when only the set of tabs changed.
TEST(PageControl, EveryCaptionShowsWholeOrInItsTooltip)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::red);
    const QIcon icon(picture);
    TPageControl control(QStringLiteral("MainPageControl"));
    control.SetTabSize(170, 38);
    for (const char* caption :
         {"Projekt", "Gebäude", "Heizkreis", "Raum", "Bauteile", "Heizkörper", "Sanierungsvorgaben", "Ergebnis"})
        control.AddPage(new TTabSheet(QStringLiteral("tab"), QString::fromUtf8(caption), icon));
    control.show();
    QTabBar* bar = control.TabBar();
    int captions = 0;
    for (int i = 0; i < bar->count(); ++i)
        captions += bar->fontMetrics().horizontalAdvance(bar->tabText(i));
    struct TCase {
        const char* Row;
        int Width;
        bool Icons;
        bool Shortened;
    } cases[] = {
        {"wide", 1800, true, false},
        {"beside the tree at 1024", captions + 8 * 30, false, false},
        {"narrow", captions + 8 * 8, false, true},
        {"wide again", 1800, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        control.resize(c.Width, 200);
        QApplication::processEvents();
        EXPECT_EQ(bar->iconSize().width() > 0, c.Icons);
        const QStringList cuts = testsupport::CutTexts(control);
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
        bool shortened = false;
        for (int i = 0; i < bar->count(); ++i)
            shortened = shortened || bar->tabToolTip(i) == bar->tabText(i);
        EXPECT_EQ(shortened, c.Shortened);
    }
    // Two tabs hidden at a width where eight need the room of their icons: the six show theirs.
    control.resize(captions + 8 * 30, 200);
    QApplication::processEvents();
    ASSERT_EQ(bar->iconSize().width(), 0);
    control.Page(6)->SetTabVisible(false);
    control.Page(1)->SetTabVisible(false);
    QApplication::processEvents();
    EXPECT_GT(bar->iconSize().width(), 0);
    EXPECT_TRUE(testsupport::CutTexts(control).isEmpty());
}

} // namespace

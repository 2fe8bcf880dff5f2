// Tab and Shift+Tab round the whole window on every page and sub-page of an example house, and on
// the start page: every stop shows that it has the focus and stands where the user sees it (not
// hidden, not disabled, not scrolled away), Tab goes top to bottom and left to right as the page
// stands on the screen (a jump up is to a column further right), Shift+Tab goes the same way back,
// and Return, Enter and Space press every button stop. Prints what it reached.

#include "DialogPlayer.h"
#include "KeySweepSupport.h"
#include "Pictures.h"
#include "ProgramStyle.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

#include <cmath>
#include <typeinfo>

using namespace programtest;
using testsupport::SavePicture;

namespace {

class KeySweepTabOrder : public TKeySweepFixture {
protected:
    // The focus is seen as the program draws it, in its own style.
    void SetUp() override
    {
        FStyle = QApplication::style()->name();
        app::InstallProgramStyle();
        TKeySweepFixture::SetUp();
    }
    void TearDown() override
    {
        TKeySweepFixture::TearDown();
        QApplication::setStyle(FStyle);
    }
    QString FStyle;

    static QString Name(const QWidget* w)
    {
        return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
               (w->objectName().isEmpty() && w->parentWidget() ? w->parentWidget()->objectName() + QStringLiteral("/·") : w->objectName());
    }

    static QRect OnScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint()), w->size()); }

    // The luminance contrast of two colours (1 = none, 21 = black on white).
    static double Contrast(QRgb a, QRgb b)
    {
        const auto luminance = [](QRgb c) {
            const auto channel = [](int v) {
                const double x = v / 255.0;
                return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
        };
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // Whether a widget looks different with the focus than without it. A tab bar draws its focus
    // itself: there the change must be a mark the eye finds (at least 2:1 against what it covers,
    // spanning 12 px or half the bar both ways), not a faint tint that reads as a thicker line.
    static bool ShowsFocus(QWidget* w, const QImage& focused)
    {
        const QImage unfocused = w->grab().toImage();
        if (!qobject_cast<QTabBar*>(w) || unfocused.size() != focused.size())
            return unfocused != focused;
        QRect mark;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                if (Contrast(focused.pixel(x, y), unfocused.pixel(x, y)) >= 2.0)
                    mark |= QRect(x, y, 1, 1);
        return mark.width() >= std::min(12, focused.width() / 2) && mark.height() >= std::min(12, focused.height() / 2);
    }

    // The stops Tab (or Shift+Tab) meets from Start until it is back there.
    QList<QWidget*> Round(QWidget* start, bool forward, const QString& where)
    {
        QList<QWidget*> stops;
        start->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        QApplication::processEvents();
        for (int guard = 0; guard < 400; ++guard) {
            QWidget* now = Focused();
            if (!now || (guard > 0 && now == start))
                break;
            if (stops.contains(now)) {
                Faults << where + QStringLiteral(": ") + (forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab")) +
                              QStringLiteral(" goes round without coming back to ") + Name(start) + QStringLiteral(" (caught at ") + Name(now) + QLatin1Char(')');
                break;
            }
            stops << now;
            if (forward)
                CheckStop(now, where);
            // A grid's Tab goes from cell to cell; Ctrl+Tab leaves it.
            auto* view = qobject_cast<QAbstractItemView*>(now);
            const Qt::KeyboardModifiers leave = view && view->tabKeyNavigation() ? Qt::ControlModifier : Qt::NoModifier;
            QTest::keyClick(now, Qt::Key_Tab, leave | (forward ? Qt::NoModifier : Qt::ShiftModifier));
            QApplication::processEvents();
            // A dialog a key opened is no stop of the window.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                Faults << where + QStringLiteral(": Tab from ") + Name(now) + QStringLiteral(" opened ") + Name(modal);
                modal->close();
                break;
            }
        }
        return stops;
    }

    void CheckStop(QWidget* w, const QString& where)
    {
        const QString name = where + QStringLiteral(": ") + Name(w);
        if (!w->isVisible() || !w->isEnabled() || w->visibleRegion().isEmpty() || w->width() < 2 || w->height() < 2) {
            Faults << name + QStringLiteral(": a stop the user does not see");
            return;
        }
        if (!w->window()->rect().intersects(QRect(w->mapTo(w->window(), QPoint()), w->size())))
            Faults << name + QStringLiteral(": a stop outside the window");
        Images.insert(w, w->grab().toImage());
        // Return, Enter and Space each press a focused button (a check box or radio button takes
        // Space only, as everywhere).
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (button && !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w)) {
            ++Buttons;
            for (const QString& key : KeysThatDoNotPress(button))
                Faults << name + QStringLiteral(": ") + key + QStringLiteral(" does not press it");
        }
    }

    // The order of the stops as the screen shows them: a stop after another stands lower, or in
    // the same row further right, or (a new column) above it but wholly right of it.
    void CheckOrder(const QList<QWidget*>& stops, const QString& where)
    {
        const int tolerance = 6;
        for (qsizetype i = 1; i < stops.size(); ++i) {
            const QRect a = OnScreen(stops[i - 1]);
            const QRect b = OnScreen(stops[i]);
            // One holds the other (a grid in its tab page): nothing to compare.
            if (a.contains(b) || b.contains(a))
                continue;
            const bool sameRow = std::abs(a.center().y() - b.center().y()) <= std::max(tolerance, std::min(a.height(), b.height()) / 2);
            bool fault = false;
            if (sameRow)
                fault = b.center().x() < a.center().x() - tolerance && b.right() <= a.left() + tolerance;
            else if (b.bottom() < a.top() + tolerance)
                fault = b.left() < a.right() - tolerance; // up, but not into a column to the right
            if (fault)
                Faults << where + QStringLiteral(": Tab goes back on the screen from ") + Name(stops[i - 1]) + QStringLiteral(" to ") +
                              Name(stops[i]);
        }
    }

    // Tab round the window from the tree and back by Shift+Tab; each stop checked.
    void SweepWindow(const QString& where)
    {
        if (Pages.contains(where))
            return;
        Pages << where;
        QWidget* start = Tree()->isVisible() ? static_cast<QWidget*>(Tree()) : nullptr;
        if (!start) {
            for (QWidget* w = Form->nextInFocusChain(); w && w != Form.get() && !start; w = w->nextInFocusChain())
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == Form.get())
                    start = w;
        }
        if (!start)
            return;
        Form->activateWindow();
        QApplication::setActiveWindow(Form.get());
        Images.clear();
        const QList<QWidget*> forward = Round(start, true, where);
        // Each stop's look with the focus against its look now, without it.
        for (auto i = Images.cbegin(); i != Images.cend(); ++i)
            if (i.key() != Focused() && i.key()->isVisible() && !ShowsFocus(i.key(), i.value())) {
                SavePicture(i.value(), QStringLiteral("nofocus_") + i.key()->objectName());
                Faults << where + QStringLiteral(": ") + Name(i.key()) + QStringLiteral(": shows no focus");
            }
        CheckOrder(forward, where);
        // The window's tabs head the page, right of the tree: Tab from the tree reaches them first.
        QTabBar* tabs = Form->MainPageControl()->TabBar();
        if (start == Tree() && tabs->isVisible() && forward.size() > 1 && forward[1] != tabs)
            Faults << where + QStringLiteral(": Tab from the tree reaches ") + Name(forward[1]) + QStringLiteral(", not the window's tabs");
        QList<QWidget*> back = Round(start, false, where);
        std::reverse(back.begin() + (back.isEmpty() ? 0 : 1), back.end());
        if (back != forward) {
            QStringList f, b;
            for (QWidget* w : forward)
                f << Name(w);
            for (QWidget* w : back)
                b << Name(w);
            Faults << where + QStringLiteral(": Shift+Tab does not go back the way Tab came:\n    Tab:       ") + f.join(QStringLiteral(", ")) +
                          QStringLiteral("\n    Shift+Tab: ") + b.join(QStringLiteral(", "));
        }
        QStringList names;
        for (QWidget* w : forward)
            names << (w->objectName().isEmpty() ? Name(w) : w->objectName());
        Reach << where + QStringLiteral(": ") + QString::number(forward.size()) + QStringLiteral(" stops: ") + names.join(QStringLiteral(", "));
    }

    // The window's page now and each sub-page its tab bars show.
    void SweepPages(const QString& where)
    {
        SweepWindow(where);
        QWidget* page = Form->MainPageControl()->ActivePage();
        if (!page)
            return;
        VisitSubPages(page, [&](const QString& sub) { SweepWindow(where + QLatin1Char(':') + sub); }, true);
    }

    void Print()
    {
        std::cout << "[ sweep    ] Tab and Shift+Tab round the window on " << Reach.size() << " pages (" << Buttons
                  << " button stops, each pressed by Return, Enter and Space):\n  " << Reach.join(QStringLiteral("\n  ")).toStdString() << std::endl;
        EXPECT_TRUE(Faults.isEmpty()) << Faults.join(QLatin1Char('\n')).toStdString();
    }

    QStringList Faults, Reach;
    QSet<QString> Pages;
    QHash<QWidget*, QImage> Images;
    int Buttons = 0;
};

TEST_F(KeySweepTabOrder, EveryPageOfTheExampleHouseAndTheStartPage)
{
    CloseDialogsThatOpen([this](QWidget* modal) { Faults << QStringLiteral("a dialog opened: ") + Name(modal); });
    SweepWindow(QStringLiteral("Startseite"));
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QSet<QString> kinds;
    QTabBar* tabs = Form->MainPageControl()->TabBar();
    for (QTreeWidgetItem* node : Nodes()) {
        const mainwindow::TNodeObject object = mainwindow::TreeNodeObject(node);
        const QString kind = QString::fromLatin1(object.Model ? typeid(*object.Model).name() : object.Item ? typeid(*object.Item).name() : "none");
        if (kinds.contains(kind))
            continue;
        kinds << kind;
        ClickNode(node);
        QApplication::processEvents();
        for (int t = 0; t < tabs->count(); ++t) {
            if (!tabs->isTabVisible(t) || !tabs->isTabEnabled(t))
                continue;
            ClickTab(tabs, t);
            QWidget* page = Form->MainPageControl()->ActivePage();
            SweepPages((page ? QString::fromLatin1(page->metaObject()->className()) : QString()) + QLatin1Char('/') + tabs->tabText(t));
        }
    }
    Print();
}

} // namespace

namespace {

TEST_F(KeySweepTabOrder, TheAddressBookTheRenovationAssistantsPagesAndTheVariantsBuildingPage)
{
    CloseDialogsThatOpen([this](QWidget* modal) { Faults << QStringLiteral("a dialog opened: ") + Name(modal); });
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    ClickNode(Tree()->topLevelItem(0));
    auto* open = Form->MainPageControl()->ActivePage()->findChild<QPushButton*>(QStringLiteral("btnAddressDatenbank"));
    ASSERT_TRUE(open && open->isVisible()) << "the project page shows no address book button";
    open->click();
    QApplication::processEvents();
    SweepWindow(QStringLiteral("Adressbuch"));
    QTest::keyClick(Focused(), Qt::Key_Escape);
    QApplication::processEvents();
    calc::TModelVirBuilding* variant = StartAssistantOnVariant();
    ASSERT_NE(variant, nullptr) << "the assistant did not start on a variant";
    SweepPages(QStringLiteral("Sanierungsassistent"));
    // "Fertig" ends the assistant with the variant's building page, which shows its heat pump.
    Form->SetActiveTab(Form->tabGebDaten);
    Form->ShowInPage(mainwindow::TPageSlot::Building, mainwindow::TNodeObject{variant, nullptr});
    QApplication::processEvents();
    SweepPages(QStringLiteral("Variante, Gebäude"));
    Print();
}

} // namespace

// Tab and Shift+Tab round the whole window on every page and sub-page of an example house, on the
// start page and in the typology dialog, on a screen of 1024 x 768: a window opens with the focus
// on a stop that shows it, every stop shows plainly that it has the focus and stands where the user
// sees it (not hidden, not disabled, not scrolled away, not a label), also when a click gave it the
// focus, and so does the page a link to its object leaves holding the focus; Tab goes top to bottom and
// left to right as the page stands on the screen (a jump up is to a column further right),
// Shift+Tab goes the same way back, and Return, Enter and Space press every button stop. Prints
// what it reached.

#include "DialogPlayer.h"
#include "FormTypologie.h"
#include "KeySweepSupport.h"
#include "Pictures.h"
#include "ProgramStyle.h"
#include "ScreenFit.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "vResult.h"
#include "../../print/tests/PrintTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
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
        // The window as the program shows it on the smallest screen it is made for: there the
        // window's tabs no longer all fit and the bar shows its scroll arrows.
        environment::FitEveryWindowIntoScreen();
        Form->showMaximized();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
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

    // Whether a widget shows plainly that it has the focus: the change from its look without it must
    // be a mark the eye finds (at least 2:1 against what it covers, spanning 12 px or half the
    // control both ways), not a faint tint that reads as a thicker line.
    static bool ShowsFocus(QWidget* w, const QImage& focused)
    {
        const QImage unfocused = w->grab().toImage();
        if (unfocused.size() != focused.size())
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
            // Tab goes through the links of a text page before it leaves it; each link it is on is marked.
            auto* text = qobject_cast<QTextBrowser*>(now);
            const bool linkStep = text && !stops.isEmpty() && stops.last() == now;
            if (linkStep) {
                ++LinkSteps;
                if (!text->textCursor().hasSelection())
                    Faults << where + QStringLiteral(": Tab stays in ") + Name(now) + QStringLiteral(" without marking a link");
            } else if (stops.contains(now)) {
                Faults << where + QStringLiteral(": ") + (forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab")) +
                              QStringLiteral(" goes round without coming back to ") + Name(start) + QStringLiteral(" (caught at ") + Name(now) + QLatin1Char(')');
                break;
            }
            if (!linkStep)
                stops << now;
            if (forward && !linkStep)
                CheckStop(now, where);
            // A grid's Tab goes from cell to cell; Ctrl+Tab leaves it.
            auto* view = qobject_cast<QAbstractItemView*>(now);
            const Qt::KeyboardModifiers leave = view && view->tabKeyNavigation() ? Qt::ControlModifier : Qt::NoModifier;
            QTest::keyClick(now, Qt::Key_Tab, leave | (forward ? Qt::NoModifier : Qt::ShiftModifier));
            QApplication::processEvents();
            // A dialog a key opened is no stop of the window.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != start->window()) {
                Faults << where + QStringLiteral(": Tab from ") + Name(now) + QStringLiteral(" opened ") + Name(modal);
                modal->close();
                break;
            }
        }
        return stops;
    }

    // A read-only text without a frame reads as a label: nothing there to act on.
    static bool LooksLikeLabel(QWidget* w)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->isReadOnly() && !edit->hasFrame();
        if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            return text->isReadOnly() && text->frameShape() == QFrame::NoFrame;
        if (auto* text = qobject_cast<QTextEdit*>(w))
            return text->isReadOnly() && text->frameShape() == QFrame::NoFrame;
        return false;
    }

    void CheckStop(QWidget* w, const QString& where)
    {
        const QString name = where + QStringLiteral(": ") + Name(w);
        // A text box without a frame is covered whole by its viewport.
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        const bool unseen = w->visibleRegion().isEmpty() && (!area || area->viewport()->visibleRegion().isEmpty());
        if (!w->isVisible() || !w->isEnabled() || unseen || w->width() < 2 || w->height() < 2) {
            Faults << name + QStringLiteral(": a stop the user does not see");
            return;
        }
        if (!w->window()->rect().intersects(QRect(w->mapTo(w->window(), QPoint()), w->size())))
            Faults << name + QStringLiteral(": a stop outside the window");
        if (LooksLikeLabel(w))
            Faults << name + QStringLiteral(": a read-only text that looks like a label is a stop");
        Images.insert(w, w->grab().toImage());
        // The same stop as a click leaves it: the window's mark that a key moved the focus is off.
        w->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
        ClickImages.insert(w, w->grab().toImage());
        w->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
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
    // The window's logos below the tree close the round, after the page and the buttons of the bottom
    // row: the step back left into them is the round's end, not a jump back.
    void CheckOrder(const QList<QWidget*>& stops, const QString& where)
    {
        const int tolerance = 6;
        qsizetype logosFrom = stops.size();
        while (logosFrom > 1 && stops[logosFrom - 1]->objectName().startsWith(QStringLiteral("imgLogo")))
            --logosFrom;
        for (qsizetype i = 1; i < stops.size(); ++i) {
            if (stops[i]->objectName().startsWith(QStringLiteral("imgLogo")) && i < logosFrom)
                Faults << where + QStringLiteral(": the logo ") + Name(stops[i]) + QStringLiteral(" comes before ") + Name(stops[logosFrom - 1]) +
                              QStringLiteral(", not after the page's own controls and buttons");
            const QRect a = OnScreen(stops[i - 1]);
            const QRect b = OnScreen(stops[i]);
            // One holds the other (a grid in its tab page): nothing to compare.
            if (a.contains(b) || b.contains(a) || i == logosFrom)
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
        if (start)
            SweepRound(Form.get(), start, where);
    }

    // Tab round the window from Start and back by Shift+Tab; each stop checked.
    void SweepRound(QWidget* window, QWidget* start, const QString& where)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        Images.clear();
        ClickImages.clear();
        const QList<QWidget*> forward = Round(start, true, where);
        // Each stop's look with the focus, come by Tab or by a click, against its look now, without it.
        for (auto i = Images.cbegin(); i != Images.cend(); ++i)
            if (i.key() != Focused() && !i.key()->isVisible())
                Faults << where + QStringLiteral(": ") + Name(i.key()) + QStringLiteral(": hides once Tab leaves it");
            else if (i.key() != Focused() && !ShowsFocus(i.key(), i.value())) {
                SavePicture(i.value(), QStringLiteral("nofocus_") + i.key()->objectName());
                SavePicture(*i.key(), QStringLiteral("nofocus_") + i.key()->objectName() + QStringLiteral("_without"));
                Faults << where + QStringLiteral(": ") + Name(i.key()) + QStringLiteral(": shows no focus");
            } else if (i.key() != Focused() && !ShowsFocus(i.key(), ClickImages.value(i.key()))) {
                SavePicture(ClickImages.value(i.key()), QStringLiteral("nofocus_click_") + i.key()->objectName());
                Faults << where + QStringLiteral(": ") + Name(i.key()) + QStringLiteral(": shows no focus when a click gave it");
            }
        CheckOrder(forward, where);
        // The window's tabs head the page, right of the tree: Tab from the tree reaches them first.
        QTabBar* tabs = Form->MainPageControl()->TabBar();
        if (window == Form.get() && start == Tree() && tabs->isVisible() && forward.size() > 1 && forward[1] != tabs)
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

    // A window that opens puts the focus on a stop the user sees, and that stop shows it at once,
    // before any key has been pressed.
    void CheckOpening(QWidget* window, const QString& where)
    {
        QWidget* first = Focused();
        if (!first || first->window() != window) {
            Faults << where + QStringLiteral(": opens with the focus nowhere in it");
            return;
        }
        if (!(first->focusPolicy() & Qt::TabFocus) || !first->isVisible() || first->visibleRegion().isEmpty())
            Faults << where + QStringLiteral(": opens with the focus on ") + Name(first) + QStringLiteral(", which is no stop the user sees");
        const QImage focused = first->grab().toImage();
        first->clearFocus();
        QApplication::processEvents();
        if (!ShowsFocus(first, focused)) {
            SavePicture(focused, QStringLiteral("nofocus_opening_") + first->objectName());
            Faults << where + QStringLiteral(": ") + Name(first) + QStringLiteral(": the first stop shows no focus when the window opens");
        }
        first->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        Reach << where + QStringLiteral(": opens with the focus on ") + Name(first);
    }

    // Where a link to the page's object leaves the user (a result page's link to it): a field or
    // the page itself, which shows that it has the focus as every stop does.
    void CheckObjectLinkFocus(const QString& where)
    {
        Form->FocusActivePageObject();
        QApplication::processEvents();
        QWidget* focus = Focused();
        QWidget* page = Form->MainPageControl()->ActivePage();
        if (!focus || !page || (focus != page && !page->isAncestorOf(focus))) {
            Faults << where + QStringLiteral(": a link to the page's object leaves the focus outside the page");
            return;
        }
        const QImage focused = focus->grab().toImage();
        Tree()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        if (!ShowsFocus(focus, focused)) {
            SavePicture(focused, QStringLiteral("nofocus_link_") + focus->objectName());
            Faults << where + QStringLiteral(": a link to the page's object leaves the focus on ") + Name(focus) +
                          QStringLiteral(", which shows no focus");
        }
        Reach << where + QStringLiteral(": a link to its object leaves the focus on ") + Name(focus);
    }

    // The window's page now and each sub-page its tab bars show.
    void SweepPages(const QString& where)
    {
        if (!Pages.contains(where) && Form->MainPageControl()->isVisible())
            CheckObjectLinkFocus(where);
        SweepWindow(where);
        QWidget* page = Form->MainPageControl()->ActivePage();
        if (!page)
            return;
        VisitSubPages(page, [&](const QString& sub) { SweepWindow(where + QLatin1Char(':') + sub); }, true);
    }

    void Print()
    {
        std::cout << "[ sweep    ] Tab and Shift+Tab round the window (" << Form->width() << " x " << Form->height() << ") on "
                  << Reach.size() << " pages (" << Buttons
                  << " button stops, each pressed by Return, Enter and Space; " << LinkSteps << " links of text pages marked by Tab):\n  " << Reach.join(QStringLiteral("\n  ")).toStdString() << std::endl;
        EXPECT_TRUE(Faults.isEmpty()) << Faults.join(QLatin1Char('\n')).toStdString();
    }

    QStringList Faults, Reach;
    QSet<QString> Pages;
    QHash<QWidget*, QImage> Images, ClickImages;
    int Buttons = 0;
    int LinkSteps = 0;
};

TEST_F(KeySweepTabOrder, EveryPageOfTheExampleHouseAndTheStartPage)
{
    CloseDialogsThatOpen([this](QWidget* modal) { Faults << QStringLiteral("a dialog opened: ") + Name(modal); });
    CheckOpening(Form.get(), QStringLiteral("Startseite"));
    SweepWindow(QStringLiteral("Startseite"));
    // The year panel a house of the typology opens beside the choices.
    auto* house = Form->findChild<QAbstractButton*>(QStringLiteral("btnEinHaus"));
    ASSERT_TRUE(house && house->isVisible()) << "the start page shows no typology house";
    house->click();
    QApplication::processEvents();
    SweepWindow(QStringLiteral("Startseite, Einfamilienhaus"));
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

namespace {

TEST_F(KeySweepTabOrder, TheTypologyDialog)
{
    CloseDialogsThatOpen([this](QWidget* modal) { Faults << QStringLiteral("a dialog opened: ") + Name(modal); });
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    ClickNode(Form->TreeFrame()->FindNode(building));
    auto* typology = Form->MainPageControl()->ActivePage()->findChild<QPushButton*>(QStringLiteral("btnTypolog"));
    ASSERT_NE(typology, nullptr) << "the building page shows no typology button";
    bool shown = false;
    // The dialog as it opens, shown without its own loop so that the sweep can go round it; it
    // closes without a choice.
    views::SetTypologyDialogRunner([&](views::TFormTypologie& dialog) {
        shown = true;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        if (QTest::qWaitForWindowActive(&dialog)) {
            SavePicture(dialog, QStringLiteral("typology_opened"));
            CheckOpening(&dialog, QStringLiteral("Typologie"));
            if (QWidget* first = Focused(); first && first->window() == &dialog)
                SweepRound(&dialog, first, QStringLiteral("Typologie"));
        } else {
            Faults << QStringLiteral("Typologie: the dialog did not become active");
        }
        return static_cast<int>(QDialog::Rejected);
    });
    typology->click();
    QApplication::processEvents();
    views::SetTypologyDialogRunner({});
    views::TypologyState() = views::TTypologyState();
    EXPECT_TRUE(shown) << "the typology dialog did not open";
    Print();
}

} // namespace

namespace {

// The print preview of a one-page job, with its picture export opened by its key (F4): Tab goes
// round the preview and the export's fields and buttons, each showing plainly that it has the focus.
TEST_F(KeySweepTabOrder, ThePreviewWithItsPictureExport)
{
    QTemporaryDir engine;
    ASSERT_TRUE(engine.isValid());
    printtest::InitPrintEngineIn(engine.path() + QLatin1Char('/'), QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18NDV.MDB"));
    print::TRecordingPrintDevice device;
    print::IPrintDevice* previousDevice = print::SetPrintDevice(&device);
    bool shown = false;
    print::TModalRunner previousRunner = print::SetModalRunner([&](QDialog& dialog) {
        auto* preview = qobject_cast<print::TFormStdDruck*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        shown = true;
        preview->show();
        QApplication::setActiveWindow(preview);
        if (!QTest::qWaitForWindowActive(preview)) {
            Faults << QStringLiteral("Vorschau: the preview did not become active");
            return int(QDialog::Rejected);
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preview, Qt::Key_F4);
        QApplication::processEvents();
        if (!preview->PanelExportImage->isVisible())
            Faults << QStringLiteral("Vorschau: F4 did not open the picture export");
        SavePicture(*preview, QStringLiteral("preview_export"));
        // From the tool bar's first button round the preview.
        if (QWidget* first = preview->findChild<QWidget*>(QStringLiteral("SBtnGanzeSeite")))
            SweepRound(preview, first, QStringLiteral("Vorschau, Bildexport"));
        else
            Faults << QStringLiteral("Vorschau: no tool bar");
        preview->close();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(print::PrntCopyBeginJob(QStringLiteral("V"), true, QStringLiteral("Virelto")));
    print::PrntCopyTextOut(100, -100, QStringLiteral("Seite 1"));
    print::PrntCopyEndJob();
    printtest::RestorePrintEngine(previousRunner, previousDevice);
    EXPECT_TRUE(shown) << "the preview did not show";
    Print();
}

} // namespace

namespace {

// The result pages of a calculated circuit (a variant's, which the window calculates): Tab goes round
// each of its pages, and every stop (the page's text among them) shows plainly that it has the focus.
TEST_F(KeySweepTabOrder, TheResultPagesOfACalculatedCircuit)
{
    CloseDialogsThatOpen([this](QWidget* modal) { Faults << QStringLiteral("a dialog opened: ") + Name(modal); });
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ClickNode(Form->TreeFrame()->FindNode(variant));
    Run("acCalcAll");
    QApplication::processEvents();
    ASSERT_GT(variant->Circuits().Count(), 0);
    ClickNode(Form->TreeFrame()->FindNode(variant->Circuits().Item<calc::TModelVirCircuit>(0)));
    QTabBar* tabs = Form->MainPageControl()->TabBar();
    const int results = Form->MainPageControl()->TabIndexOf(Form->tabResults);
    ASSERT_TRUE(results >= 0 && tabs->isTabVisible(results)) << "no result tab after the calculation";
    ClickTab(tabs, results);
    auto* frame = Form->findChild<results::TFrmResult*>();
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 1000 && !frame->IsSettled(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(frame->IsSettled());
    SweepPages(QStringLiteral("Ergebnisse"));
    Print();
}

} // namespace

// The menus by the keyboard on an example house: every menu of the bar opens with an Alt letter of
// its own, every entry of an open menu has a letter of its own, and Shift+F10 and the menu key open
// the tree's menu for the selected node. Each sweep
// prints what it reached.

#include "KeySweepSupport.h"
#include "ProgramTestSupport.h"

#include "DBGridQD.h"
#include "FieldHint.h"
#include "GridKeys.h"
#include "frmMeldungI18NForm.h"
#include "PageControl.h"
#include "modBuilding.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <iostream>

using namespace programtest;

namespace {

class KeySweepMenus : public TKeySweepFixture {
protected:
    // "Bearbeiten" opened by its Alt letter, as a keyboard user opens it; nullptr when it did not open.
    QMenu* OpenEditMenuByKey()
    {
        auto* edit = Form->findChild<QMenu*>(QStringLiteral("Edit1"));
        if (!edit)
            return nullptr;
        QTest::keyClick(Form.get(), QKeySequence::mnemonic(edit->title())[0].key(), Qt::AltModifier);
        QApplication::processEvents();
        return edit->isVisible() ? edit : nullptr;
    }
    // The letter of "Löschen" in the open menu Edit.
    void PressDeleteLetter(QMenu* edit)
    {
        QTest::keyClick(edit, QKeySequence::mnemonic(Form->Command(QStringLiteral("acLoeschen"))->text())[0].key());
    }
};

// The visible entries of an open menu that have no letter of their own ("" when all have one).
QStringList EntriesWithoutOwnLetter(const QMenu& menu)
{
    QStringList faults;
    QSet<int> letters;
    for (QAction* entry : menu.actions()) {
        if (entry->isSeparator() || !entry->isVisible())
            continue;
        const QKeySequence letter = QKeySequence::mnemonic(entry->text());
        if (letter.isEmpty() || letters.contains(letter[0].key()))
            faults << entry->text();
        else
            letters.insert(letter[0].key());
    }
    return faults;
}

TEST_F(KeySweepMenus, EveryMenuOfTheBarOpensWithAnAltLetterOfItsOwn)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QMenuBar* bar = Form->menuBar();
    ASSERT_TRUE(bar->isVisible());
    QSet<int> letters;
    QStringList opened;
    int entries = 0;
    for (QAction* item : bar->actions()) {
        if (!item->menu() || !item->isVisible())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
        ASSERT_FALSE(mnemonic.isEmpty()) << item->text().toStdString() << " has no Alt letter";
        const Qt::Key key = mnemonic[0].key();
        EXPECT_FALSE(letters.contains(key)) << item->text().toStdString() << " shares its letter";
        letters.insert(key);
        QTest::keyClick(Form.get(), key, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_TRUE(item->menu()->isVisible()) << "Alt+" << QKeySequence(key).toString().toStdString() << " did not open "
                                               << item->text().toStdString();
        if (item->menu()->isVisible()) {
            opened << item->text();
            // Each entry by its own letter, in every submenu too.
            QList<QMenu*> menus{item->menu()};
            while (!menus.isEmpty()) {
                QMenu* menu = menus.takeFirst();
                if (!menu->isVisible()) {
                    menu->popup(QPoint(0, 0));
                    QApplication::processEvents();
                }
                EXPECT_EQ(EntriesWithoutOwnLetter(*menu), QStringList()) << menu->objectName().toStdString();
                entries += int(menu->actions().size());
                for (QAction* entry : menu->actions())
                    if (entry->menu() && entry->isVisible())
                        menus << entry->menu();
                if (menu != item->menu())
                    menu->hide();
            }
        }
        item->menu()->hide();
        QApplication::processEvents();
    }
    // Datei, Bearbeiten, Extras and Hilfe at the least.
    EXPECT_GE(opened.size(), 4) << opened.join(QLatin1Char(' ')).toStdString();
    for (const char* name : {"Extras1", "Help1"}) {
        QMenu* menu = Form->findChild<QMenu*>(QLatin1String(name));
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_TRUE(opened.contains(menu->title())) << name;
    }
    std::cout << "[ sweep    ] menus opened by their Alt letter: " << opened.join(QStringLiteral(", ")).toStdString()
              << "; entries with a letter of their own checked: " << entries << std::endl;
}

TEST_F(KeySweepMenus, ShiftF10AndTheMenuKeyOpenTheTreesMenuForTheSelectedNode)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QTreeWidgetItem* building = Tree()->topLevelItem(0)->child(0);
    ASSERT_NE(building, nullptr);
    ClickNode(building);
    auto* popup = Form->findChild<QMenu*>(QStringLiteral("PopupTree"));
    ASSERT_NE(popup, nullptr);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                         std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
        QStringList shown;
        bool opened = false;
        QTimer::singleShot(0, popup, [&shown, &opened, popup] { // inside the shown popup's own loop
            opened = popup->isVisible();
            EXPECT_EQ(EntriesWithoutOwnLetter(*popup), QStringList()) << "the tree's menu";
            for (QAction* action : popup->actions())
                if (action->isVisible() && !action->isSeparator())
                    shown << action->objectName();
            popup->close();
        });
        Tree()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Tree(), key, modifiers);
        QApplication::processEvents();
        EXPECT_TRUE(opened) << key;
        EXPECT_TRUE(shown.contains(QStringLiteral("mbAddCircuit"))) << key << ": " << shown.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(Tree()->currentItem(), building) << "the menu is the selected node's";
    }
}

} // namespace

namespace {

// Esc in each menu of the bar, opened by its Alt letter from the tree, closes it and gives the
// focus back to the tree, which shows it; the bar, whose titles show no focus, does not keep it.
TEST_F(KeySweepMenus, EscInEachMenuOfTheBarGivesTheFocusBack)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    ClickNode(Tree()->topLevelItem(0)->child(0));
    QStringList closed;
    for (QAction* item : Form->menuBar()->actions()) {
        if (!item->menu() || !item->isVisible())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
        ASSERT_FALSE(mnemonic.isEmpty()) << item->text().toStdString();
        Tree()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Form.get(), mnemonic[0].key(), Qt::AltModifier);
        QApplication::processEvents();
        ASSERT_TRUE(item->menu()->isVisible()) << item->text().toStdString();
        QTest::keyClick(item->menu(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(item->menu()->isVisible()) << item->text().toStdString();
        EXPECT_EQ(Focused(), Tree()) << item->text().toStdString() << ": the focus is on "
                                     << (Focused() ? Focused()->metaObject()->className() : "nothing");
        closed << item->text();
    }
    std::cout << "[ sweep    ] menus closed by Esc, the focus back in the tree: " << closed.join(QStringLiteral(", ")).toStdString()
              << std::endl;
    EXPECT_GE(closed.size(), 4);
}

// Esc in a submenu opened by its letter closes that submenu only: its menu stays open, and a second
// Esc closes that one and gives the focus back to the tree.
TEST_F(KeySweepMenus, EscInASubmenuClosesThatSubmenuOnly)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    ClickNode(Form->TreeFrame()->FindNode(calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0)));
    QStringList closed;
    for (QAction* item : Form->menuBar()->actions()) {
        if (!item->menu() || !item->isVisible())
            continue;
        for (QAction* entry : item->menu()->actions()) {
            if (!entry->menu() || !entry->isVisible() || !entry->isEnabled())
                continue;
            const std::string name = (item->text() + QStringLiteral(" > ") + entry->text()).toStdString();
            Tree()->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(Form.get(), QKeySequence::mnemonic(item->text())[0].key(), Qt::AltModifier);
            QApplication::processEvents();
            ASSERT_TRUE(item->menu()->isVisible()) << name;
            const QKeySequence letter = QKeySequence::mnemonic(entry->text());
            ASSERT_FALSE(letter.isEmpty()) << name;
            QTest::keyClick(item->menu(), letter[0].key());
            QApplication::processEvents();
            ASSERT_TRUE(entry->menu()->isVisible()) << name << " did not open";
            QTest::keyClick(entry->menu(), Qt::Key_Escape);
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_FALSE(entry->menu()->isVisible()) << name;
            EXPECT_TRUE(item->menu()->isVisible()) << name << ": Esc closed its menu too";
            if (item->menu()->isVisible())
                QTest::keyClick(item->menu(), Qt::Key_Escape);
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_FALSE(item->menu()->isVisible()) << name;
            EXPECT_TRUE(Form->isVisible());
            EXPECT_EQ(Focused(), Tree()) << name << ": the focus is on "
                                         << (Focused() ? Focused()->metaObject()->className() : "nothing");
            closed << item->text() + QStringLiteral(" > ") + entry->text();
        }
    }
    std::cout << "[ sweep    ] submenus closed by Esc alone: " << closed.join(QStringLiteral(", ")).toStdString() << std::endl;
    EXPECT_FALSE(closed.isEmpty());
}

// The letter of an entry that is off here says why in the control the user came from; where the
// entry is on, the same letter carries it out.
TEST_F(KeySweepMenus, TheLetterOfAnEntryThatIsOffSaysWhy)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    auto* edit = Form->findChild<QMenu*>(QStringLiteral("Edit1"));
    QAction* newCircuit = Form->Command(QStringLiteral("acRegelgruppeEinfuegen"));
    ASSERT_TRUE(edit && newCircuit);
    const QKeySequence editKey = QKeySequence::mnemonic(edit->title());
    ASSERT_FALSE(editKey.isEmpty());
    calc::TModelVirBuilding* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    const int circuits = building->Circuits().Count();
    struct TCase {
        QTreeWidgetItem* Node;
        bool Refused;
    };
    const TCase cases[] = {{Tree()->topLevelItem(0), true}, {Form->TreeFrame()->FindNode(building), false}};
    for (const TCase& c : cases) {
        ClickNode(c.Node);
        Tree()->setFocus(Qt::MouseFocusReason);
        if (QLabel* old = environment::ShownFieldHint(Tree()))
            old->hide();
        QTest::keyClick(Form.get(), editKey[0].key(), Qt::AltModifier);
        QApplication::processEvents();
        ASSERT_TRUE(edit->isVisible());
        const QKeySequence letter = QKeySequence::mnemonic(newCircuit->text());
        ASSERT_FALSE(letter.isEmpty()) << newCircuit->text().toStdString();
        QTest::keyClick(edit, letter[0].key());
        QApplication::processEvents();
        EXPECT_FALSE(edit->isVisible()) << "the menu stayed open";
        QLabel* hint = environment::ShownFieldHint(Tree());
        if (c.Refused) {
            EXPECT_EQ(Focused(), Tree());
            ASSERT_NE(hint, nullptr) << "the letter said nothing";
            EXPECT_EQ(hint->text(), QStringLiteral("„Neuer Heizkreis“ ist hier nicht möglich: wählen Sie im Baum zuerst ein Gebäude "
                                                   "oder einen seiner Heizkreise."));
            EXPECT_EQ(building->Circuits().Count(), circuits);
        } else {
            EXPECT_EQ(hint, nullptr) << hint->text().toStdString();
            EXPECT_EQ(building->Circuits().Count(), circuits + 1) << "the letter did not make the circuit";
        }
    }
}

} // namespace

namespace {

// "Nein" to the delete question by Esc gives the focus back to the tree the question came from,
// which shows it; the circuit stays.
TEST_F(KeySweepMenus, NoToTheDeleteQuestionGivesTheFocusBackToTheTree)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    ASSERT_GT(building->Circuits().Count(), 0);
    const int circuits = building->Circuits().Count();
    ClickNode(Form->TreeFrame()->FindNode(building->Circuits().Item<calc::TModelVirCircuit>(0)));
    Tree()->setFocus(Qt::MouseFocusReason);
    QMenu* edit = OpenEditMenuByKey();
    ASSERT_NE(edit, nullptr);
    const environment::TMessageDialogPresenter shownBoxes;
    bool asked = false;
    QTimer::singleShot(0, [&asked] { // inside the question's own loop
        QWidget* question = QApplication::activeModalWidget();
        asked = question != nullptr;
        if (question)
            QTest::keyClick(question, Qt::Key_Escape);
    });
    PressDeleteLetter(edit);
    QApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_EQ(building->Circuits().Count(), circuits);
    EXPECT_EQ(QApplication::focusWidget(), Tree()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
}

// "Nein" to a delete question, by Enter on the "Nein" the box opens on or by Esc, leaves the focus
// where it was before the question: on the tree for the tree's delete, on the element grid for the
// grid's Ctrl+Del, whatever the window system focuses as the box closes; the object stays.
TEST_F(KeySweepMenus, NoToADeleteQuestionByKeyLeavesTheFocusWhereItWas)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    const environment::TMessageDialogPresenter shownBoxes;
    enum class TWhat { Tree, Grid };
    const struct {
        const char* Case;
        TWhat What;
        Qt::Key Answer;
    } cases[] = {{"tree, Enter on Nein", TWhat::Tree, Qt::Key_Return}, {"tree, Esc", TWhat::Tree, Qt::Key_Escape},
                 {"element grid, Enter on Nein", TWhat::Grid, Qt::Key_Return}, {"element grid, Esc", TWhat::Grid, Qt::Key_Escape}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        QWidget* before = nullptr;
        std::function<int()> count;
        if (c.What == TWhat::Tree) {
            calc::TModelVirBuilding* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
            ClickNode(Form->TreeFrame()->FindNode(building->Circuits().Item<calc::TModelVirCircuit>(0)));
            before = Tree();
            count = [building] { return building->Circuits().Count(); };
        } else {
            controls::TDBGridQD* grid = FirstElementGrid();
            ASSERT_NE(grid, nullptr);
            grid->setCurrentIndex(grid->model()->index(0, 1));
            before = grid;
            count = [grid] { return grid->model()->rowCount(); };
        }
        before->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(Focused(), before);
        const int objects = count();
        QString openedOn;
        const auto answerTheQuestion = [&] {
            QTimer::singleShot(0, [&] { // inside the question's own loop
                QWidget* question = QApplication::activeModalWidget();
                if (!question)
                    return;
                // Active, as the window system makes a new window.
                question->activateWindow();
                QApplication::setActiveWindow(question);
                QWidget* focus = QApplication::focusWidget();
                openedOn = focus ? focus->objectName() : QString();
                QTest::keyClick(focus && question->isAncestorOf(focus) ? focus : question, c.Answer);
                if (question->isVisible())
                    question->close(); // never left open: the test would wait for ever
                // The window system gives the window back as it likes: here with no control focused.
                QApplication::setActiveWindow(Form.get());
                if (QWidget* now = QApplication::focusWidget())
                    now->clearFocus();
            });
        };
        if (c.What == TWhat::Tree) {
            QMenu* edit = OpenEditMenuByKey();
            ASSERT_NE(edit, nullptr);
            answerTheQuestion();
            PressDeleteLetter(edit);
        } else {
            answerTheQuestion();
            QTest::keyClick(before, Qt::Key_Delete, Qt::ControlModifier);
        }
        QApplication::processEvents();
        EXPECT_EQ(openedOn, QStringLiteral("FBtnNein")) << "no question, or it did not open on Nein";
        EXPECT_EQ(count(), objects) << "deleted";
        EXPECT_EQ(Focused(), before) << (Focused() ? Focused()->metaObject()->className() : "none") << ' '
                                     << (Focused() ? Focused()->objectName().toStdString() : std::string());
    }
}

// Shift+F10 and the menu key on the main tab row open no menu (none of the window's bars, which
// would hide the tool bar) and say that there is none here.
TEST_F(KeySweepMenus, TheMenuKeyOnTheTabRowOpensNothingAndSaysSo)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QTabBar* tabs = Form->MainPageControl()->TabBar();
    ASSERT_TRUE(tabs->isVisible());
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                         std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
        QWidget* opened = nullptr;
        QTimer::singleShot(0, [&opened] {
            opened = QApplication::activePopupWidget();
            if (opened)
                opened->close();
        });
        tabs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs, key, modifiers);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(opened, nullptr) << key;
        EXPECT_TRUE(Form->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->isVisible());
        QLabel* hint = environment::ShownFieldHint(tabs);
        ASSERT_NE(hint, nullptr) << key << ": nothing said";
        EXPECT_TRUE(hint->text().contains(QStringLiteral("hier gibt es kein Menü"))) << hint->text().toStdString();
        hint->hide();
    }
    // Nor does a menu request on the tool bar itself, where the window's bar menu would open.
    auto* bar = Form->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
    const bool shown = controls::ShowsPopup([bar] {
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(bar, &request);
    });
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    EXPECT_FALSE(shown) << "a menu of the window's bars";
}

} // namespace

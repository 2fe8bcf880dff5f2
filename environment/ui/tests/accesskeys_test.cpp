// Every entry of a menu and every answer of a choice has a letter of its own; Enter presses a
// focused button.

#include "AccessKeys.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace environment;

TEST(AccessKeys, EachCaptionGetsALetterNoOtherHas)
{
    const struct {
        const char* Case;
        QStringList Captions, Marked;
    } cases[] = {
        {"marks kept, the rest at a word's start", {"&Neu", "Ö&ffnen...", "Startseite", "Speichern &unter..."},
         {"&Neu", "Ö&ffnen...", "&Startseite", "Speichern &unter..."}},
        {"a taken first letter: the next word's", {"Gebäude einfügen", "Raum einfügen", "Regelgruppe einfügen"},
         {"&Gebäude einfügen", "&Raum einfügen", "Regelgruppe &einfügen"}},
        {"a mark taken before: another letter", {"&Kopieren", "&Kopie"}, {"&Kopieren", "K&opie"}},
        {"a plain ampersand stays", {"A && B", "Aus"}, {"&A && B", "A&us"}},
        {"no free letter: as it was", {"a", "A"}, {"&a", "A"}},
        {"an empty caption stays", {"", "Ja"}, {"", "&Ja"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithAccessKeys(c.Captions), c.Marked) << c.Case;
}

// A menu filled or renamed just before it shows gets its letters as it shows; hidden entries and
// separators take none.
TEST(AccessKeys, EveryMenuIsMarkedAsItShows)
{
    InstallKeyboardRules();
    QMenu menu;
    QAction* hidden = menu.addAction(QStringLiteral("Löschen"));
    hidden->setVisible(false);
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] {
        menu.addAction(QStringLiteral("Raum einfügen"));
        menu.addSeparator();
        menu.addAction(QStringLiteral("Raum löschen"));
    });
    menu.popup(QPoint(10, 10));
    QStringList shown;
    for (QAction* a : menu.actions())
        shown << a->text();
    EXPECT_EQ(shown, (QStringList{"Löschen", "&Raum einfügen", "", "Raum &löschen"}));
    menu.hide();
}

// Return and Enter press a focused button, as Space does, on a page and in a dialog (where they
// pressed the dialog's default button instead of a focused tool button); other keys do not.
TEST(AccessKeys, EnterPressesAFocusedButtonOnAPageAndInADialog)
{
    InstallKeyboardRules();
    QWidget page;
    QDialog dialog;
    for (QWidget* window : {&page, static_cast<QWidget*>(&dialog)}) {
        auto* push = new QPushButton(QStringLiteral("Fertig"), window);
        auto* plain = new QPushButton(QStringLiteral("Neu"), window);
        plain->setAutoDefault(false);
        auto* tool = new QToolButton(window);
        plain->move(0, 40);
        tool->move(0, 80);
        int defaults = 0;
        if (window == &dialog) {
            auto* ok = new QPushButton(QStringLiteral("OK"), window);
            ok->move(0, 120);
            ok->setDefault(true);
            QObject::connect(ok, &QPushButton::clicked, window, [&defaults] { ++defaults; });
        }
        window->show();
        QApplication::setActiveWindow(window);
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{push, plain, tool}) {
            int clicks = 0;
            QObject::connect(button, &QAbstractButton::clicked, window, [&clicks] { ++clicks; });
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
            QTest::keyClick(button, Qt::Key_A);
            EXPECT_EQ(clicks, 2) << window->metaObject()->className() << ' ' << button->text().toStdString() << ' '
                                 << button->metaObject()->className();
        }
        EXPECT_EQ(defaults, 0) << "the dialog's default button took a key a focused button should have";
        window->hide();
    }
}

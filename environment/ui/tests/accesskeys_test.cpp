// Every entry of a menu and every answer of a choice has a letter of its own; Enter presses a
// focused button; a page that a link leaves holding the focus shows it; a closed dialog gives the
// focus back.

#include "AccessKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QVBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>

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

// A link to an object leaves the focus on its page when the page's first field is a list box: the
// page shows a frame round its edge, drawn over the fields that cover the page, which Tab takes
// away with the focus; the frame takes no click meant for a field.
TEST(AccessKeys, APageHoldingTheFocusShowsItRoundItsEdgeUntilTabLeavesIt)
{
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* page = new QWidget(&window);
    outer->addWidget(page);
    auto* inner = new QVBoxLayout(page);
    inner->setContentsMargins(0, 0, 0, 0);
    // A title panel the width of the page, as every page has, covers the page's own edge.
    auto* title = new QWidget(page);
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0xE8, 0xF0));
    title->setPalette(palette);
    title->setMinimumHeight(60);
    auto* box = new QComboBox(page);
    box->addItems({QStringLiteral("Herr"), QStringLiteral("Frau")});
    inner->addWidget(title);
    inner->addWidget(box);
    inner->addStretch(1);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QImage plain = page->grab().toImage();

    FocusObjectPage(page);
    ASSERT_TRUE(page->hasFocus()) << "the page, not its list box, should hold the focus";
    const QImage marked = page->grab().toImage();
    const int w = page->width(), h = page->height();
    // Each of the four edges, at a third and two thirds of its length.
    const QPoint edges[] = {{w / 3, 0},     {2 * w / 3, 0},     {w / 3, h - 1}, {2 * w / 3, h - 1},
                            {0, h / 3},     {0, 2 * h / 3},     {w - 1, h / 3}, {w - 1, 2 * h / 3}};
    for (const QPoint at : edges)
        EXPECT_NE(marked.pixel(at), plain.pixel(at)) << "no frame at " << at.x() << ',' << at.y();
    EXPECT_EQ(marked.pixel(w / 2, h / 2), plain.pixel(w / 2, h / 2)) << "the frame paints over the page's inside";
    EXPECT_EQ(page->childAt(1, h / 3), title) << "the frame is in the way of a click on the title";

    QTest::keyClick(page, Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    const QImage left = page->grab().toImage();
    for (const QPoint at : edges) {
        if (at.y() != 0) // only in the title: the list box below shows its own focus
            continue;
        EXPECT_EQ(left.pixel(at), plain.pixel(at)) << "the frame stays at " << at.x() << ',' << at.y() << " once Tab left the page";
    }

    // Back from the field, the page shows the frame again; it follows the page's size.
    window.resize(400, 260);
    QApplication::processEvents();
    FocusObjectPage(page);
    const QImage wider = page->grab().toImage();
    const QImage widerPlain = [&] {
        box->setFocus();
        return page->grab().toImage();
    }();
    EXPECT_NE(wider.pixel(page->width() - 1, page->height() / 3), widerPlain.pixel(page->width() - 1, page->height() / 3))
        << "no frame at the right edge of the page grown wider";
}

// A dialog's push buttons get their letters as it shows, beside those its label and check box mark;
// an empty or letterless caption stays, and Alt with a button's letter presses it.
TEST(AccessKeys, EveryDialogButtonGetsALetterAsTheDialogShows)
{
    InstallKeyboardRules();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("&Bauart"), &dialog);
    auto* kind = new QComboBox(&dialog);
    label->setBuddy(kind);
    auto* check = new QCheckBox(QStringLiteral("&Auch alte"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
    auto* choose = new QPushButton(QStringLiteral("Auswählen"), &dialog);
    auto* more = new QPushButton(QStringLiteral("..."), &dialog);
    auto* help = new QPushButton(QStringLiteral("&Hilfe"), &dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{label, kind, check, cancel, choose, more, help})
        layout->addWidget(w);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(label->text(), QStringLiteral("&Bauart"));
    EXPECT_EQ(check->text(), QStringLiteral("&Auch alte"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Abb&rechen")); // a and b are the others': the next free letter
    EXPECT_EQ(choose->text(), QStringLiteral("A&uswählen"));
    EXPECT_EQ(more->text(), QStringLiteral("..."));
    EXPECT_EQ(help->text(), QStringLiteral("&Hilfe"));
    EXPECT_EQ(choose->shortcut(), QKeySequence(Qt::ALT | Qt::Key_U)); // Alt+U presses it
}

// A caption the dialog changes while it is shown ("Weiter" becoming "Fertig", "Abbrechen" becoming
// "Schließen") gets a letter no other control of the dialog has, also when it comes marked with a
// letter taken already; Alt with that letter presses the button, drawn first or not.
TEST(AccessKeys, AButtonRenamedWhileItsDialogIsShownGetsALetterOfItsOwn)
{
    InstallKeyboardRules();
    const struct {
        const char* Case;
        const char* NewCaption;
        bool DrawnFirst;
        Qt::Key Letter;
    } cases[] = {
        {"a plain caption, drawn", "Fertig", true, Qt::Key_F},
        {"a plain caption, Alt before it is drawn", "Fertig", false, Qt::Key_F},
        {"marked with a letter the check box has", "&Abschließen", true, Qt::Key_S},
        {"marked with the check box's letter, not drawn", "&Alle schließen", false, Qt::Key_S},
    };
    for (const auto& c : cases) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* check = new QCheckBox(QStringLiteral("&Alle Räume"), &dialog);
        auto* back = new QPushButton(QStringLiteral("Zurück"), &dialog);
        auto* next = new QPushButton(QStringLiteral("Weiter"), &dialog);
        auto* exit = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{check, back, next, exit})
            layout->addWidget(w);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)) << c.Case;
        back->setFocus();
        next->setText(QString::fromUtf8(c.NewCaption));
        if (c.DrawnFirst)
            QApplication::processEvents();
        QTest::keyClick(back, c.Letter, Qt::AltModifier);
        // A letter presses its button as a click does: down at once, released a moment later.
        EXPECT_TRUE(next->isDown()) << c.Case << ": Alt+" << QKeySequence(c.Letter).toString().toStdString() << " did not press \""
                              << next->text().toStdString() << '"';
        const QChar letter = MarkedLetter(next->text());
        QList<QChar> others;
        for (QAbstractButton* other : std::initializer_list<QAbstractButton*>{check, back, exit})
            others << MarkedLetter(other->text());
        EXPECT_FALSE(letter.isNull() || others.contains(letter) || others.contains(QChar())) << c.Case << ": " << next->text().toStdString();
        EXPECT_EQ(check->text(), QStringLiteral("&Alle Räume")) << c.Case << ": the check box lost its letter";
    }
}

// A modal dialog, closed by Esc or by its button, gives the focus back to the button that opened
// it, also when the dialog's work hid and showed that button meanwhile (the window then keeps the
// focus on whatever came after it: a logo); what the caller focuses after the dialog still wins.
TEST(AccessKeys, AClosedDialogGivesTheFocusBackToWhereTheUserWorked)
{
    InstallKeyboardRules();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QComboBox(&window);
    auto* opener = new QPushButton(QStringLiteral("Typologie"), &window);
    auto* logo = new QPushButton(QStringLiteral("Logo"), &window);
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(opener), static_cast<QWidget*>(logo)})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    enum class TAfter { Nothing, CallerFocusesTheField };
    const struct {
        const char* Name;
        bool Rebuilt; // the dialog's work hid and showed the opener
        Qt::Key Key;
        TAfter After;
        QWidget* Expected;
    } cases[] = {
        {"Esc", false, Qt::Key_Escape, TAfter::Nothing, opener},
        {"Esc after a rebuild", true, Qt::Key_Escape, TAfter::Nothing, opener},
        {"Enter after a rebuild", true, Qt::Key_Return, TAfter::Nothing, opener},
        {"the caller's own choice", true, Qt::Key_Escape, TAfter::CallerFocusesTheField, field},
    };
    for (const auto& c : cases) {
        opener->setFocus(Qt::TabFocusReason);
        QDialog dialog(&window);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QTimer::singleShot(0, &dialog, [&] { // inside the dialog's own loop
            if (!QTest::qWaitForWindowActive(&dialog)) {
                ADD_FAILURE() << c.Name << ": the dialog did not become active";
                dialog.reject();
                return;
            }
            if (c.Rebuilt) {
                opener->hide();
                opener->show();
            }
            QTest::keyClick(QApplication::focusWidget() && QApplication::focusWidget()->window() == &dialog ? QApplication::focusWidget() : &dialog, c.Key);
            if (dialog.isVisible()) {
                ADD_FAILURE() << c.Name << ": the key did not close the dialog";
                dialog.reject();
            }
        });
        dialog.exec();
        if (c.After == TAfter::CallerFocusesTheField)
            field->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.Expected)
            << c.Name << ": the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }
}

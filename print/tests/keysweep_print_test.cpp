// Enter and Esc in the print engine's own dialogs as a hurried user presses them: the set-up of the
// preview, the appendix question of a text too long for its box, the engine's question and the
// preview itself. Enter takes the highlighted choice; Esc closes without one and writes nothing
// (Druck.ini keeps its bytes, the preview its settings). The preview's menus and its picture export
// by key. Prints what it reached.

#include "KeySweepPrintSupport.h"

#include "AppendixPage.h"
#include "DlgDruck.h"
#include "FumDlgs.h"
#include "StdDruck.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <iostream>

using namespace print;
using printtest::KeySweepPrint;

namespace {

// One dialog: how the engine opens it, and whether it ended with a choice taken. Without a list,
// the highlight moves by Right first where that changes a choice of the dialog, not a yes/no
// question's answer (there Enter takes the answer the question highlights).
struct TPrintDialogCase {
    const char* Name;
    bool MoveFirst;
    std::function<bool(KeySweepPrint&)> OpenAndTook;
};

TEST_F(KeySweepPrint, EnterTakesAndEscWritesNothingInEveryDialogOfTheEngine)
{
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    ASSERT_NE(preview, nullptr);
    auto* setUp = preview->findChild<QToolButton*>(QStringLiteral("SBtnPapierEinrichten"));
    ASSERT_NE(setUp, nullptr);
    const TPrintDialogCase cases[] = {
        // OK applies the set-up (what it changed goes to Druck.ini): the dialog is accepted.
        {"set-up", true,
         [this, setUp](KeySweepPrint&) {
             int result = QDialog::Rejected;
             const auto play = OnModal;
             OnModal = [&result, &play](QDialog& dialog) { return result = play(dialog); };
             setUp->click();
             OnModal = play;
             return result == QDialog::Accepted;
         }},
        {"appendix question", true,
         [](KeySweepPrint&) {
             TRichText text(QStringLiteral("Ein Text, der nicht in sein Feld passt."));
             return AskAppendix(text, TBox{0, 0, 500, 100}).Confirmed;
         }},
        {"question", false, [](KeySweepPrint&) { return FumAskYesNo(QStringLiteral("Weiter?")) == QDialog::Accepted; }},
    };
    QStringList reach;
    for (const TPrintDialogCase& c : cases) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            OnModal = [this, key, &c](QDialog& dialog) { return Play(dialog, key, c.MoveFirst); };
            const QByteArray ini = IniBytes();
            const int paper = preview->PaperType;
            Met.clear();
            StayedOpen.clear();
            const bool took = c.OpenAndTook(*this);
            OnModal = nullptr;
            EXPECT_FALSE(Met.isEmpty()) << c.Name << " did not show";
            EXPECT_TRUE(StayedOpen.isEmpty()) << c.Name << ": " << (key == Qt::Key_Escape ? "Esc" : "Enter") << " left it open";
            EXPECT_EQ(took, key == Qt::Key_Return) << c.Name << (key == Qt::Key_Return ? ": Enter took nothing" : ": Esc took a choice");
            if (key == Qt::Key_Escape) {
                EXPECT_EQ(IniBytes(), ini) << c.Name << ": Esc wrote Druck.ini";
                EXPECT_EQ(preview->PaperType, paper) << c.Name << ": Esc changed the preview";
            } else if (!Met.isEmpty()) {
                reach << QString::fromLatin1(c.Name) + QStringLiteral(" (") + Met.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
        }
    }
    std::cout << "[ sweep    ] Enter and Esc tried in " << reach.size() << " dialogs of the print engine:\n  "
              << reach.join(QStringLiteral("\n  ")).toStdString() << std::endl;
}

// The preview: Esc closes it. Its closing keeps the preview's own settings and place, as every
// close does; a second preview closed by Esc leaves what the first kept as it was.
TEST_F(KeySweepPrint, EscClosesThePreviewWithoutWriting)
{
    for (int run = 0; run < 2; ++run) {
        QString ini;
        bool closed = false;
        RecordPreviewJob({[] { PrntCopyTextOut(100, -100, QStringLiteral("Seite 1")); }}, true, [&](TFormStdDruck& preview) {
            preview.show();
            preview.activateWindow();
            QApplication::setActiveWindow(&preview);
            ini = IniWithoutWindowPlace();
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && preview.isAncestorOf(focused) ? focused : &preview, Qt::Key_Escape);
            QApplication::processEvents();
            closed = !preview.isVisible();
            if (!closed)
                preview.close();
        });
        EXPECT_TRUE(closed) << "Esc left the preview open";
        if (run == 1) {
            EXPECT_EQ(IniWithoutWindowPlace(), ini) << "Esc wrote Druck.ini";
        }
    }
}

} // namespace

namespace {

// The preview by the keyboard: each of its menus opens with Alt and a letter of its own, every
// entry of an open menu has its own letter, and the picture export opens by its key (F4) with Tab
// going through each corner's button before its fields, as they stand.
TEST_F(KeySweepPrint, ThePreviewsMenusAndThePictureExportOpenByKey)
{
    RecordPreviewJob({[] { PrntCopyTextOut(100, -100, QStringLiteral("Seite 1")); }}, true, [&](TFormStdDruck& preview) {
        preview.show();
        QApplication::setActiveWindow(&preview);
        auto* bar = preview.findChild<QMenuBar*>(QStringLiteral("mainMenuBarManagerBar1"));
        ASSERT_NE(bar, nullptr);
        QSet<int> letters;
        QStringList opened;
        for (QAction* item : bar->actions()) {
            if (!item->menu() || !item->isVisible())
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
            ASSERT_FALSE(mnemonic.isEmpty()) << item->text().toStdString() << " has no Alt letter";
            const int key = mnemonic[0].key();
            EXPECT_FALSE(letters.contains(key)) << item->text().toStdString() << " shares its letter";
            letters.insert(key);
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && preview.isAncestorOf(focused) ? focused : &preview, Qt::Key(key), Qt::AltModifier);
            QApplication::processEvents();
            QMenu* menu = item->menu();
            EXPECT_TRUE(menu->isVisible()) << item->text().toStdString() << " did not open";
            QSet<int> entryLetters;
            for (QAction* entry : menu->actions()) {
                if (entry->isSeparator() || !entry->isVisible())
                    continue;
                const QKeySequence letter = QKeySequence::mnemonic(entry->text());
                EXPECT_FALSE(letter.isEmpty()) << entry->text().toStdString() << " has no letter";
                if (letter.isEmpty())
                    continue;
                EXPECT_FALSE(entryLetters.contains(letter[0].key())) << entry->text().toStdString() << " shares its letter";
                entryLetters.insert(letter[0].key());
            }
            if (menu->isVisible())
                opened << item->text();
            menu->hide();
            QApplication::processEvents();
        }
        EXPECT_GE(opened.size(), 4) << opened.join(QLatin1Char(' ')).toStdString();

        QWidget* panel = preview.PanelExportImage;
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(panel->isVisible());
        QTest::keyClick(&preview, Qt::Key_F4);
        QApplication::processEvents();
        EXPECT_TRUE(panel->isVisible()) << "F4 did not open the picture export";
        const QStringList order{"SBtnExportLinksOben", "EditExportLinks", "EditExportOben", "SBtnExportRechtsUnten",
                                "EditExportRechts", "EditExportUnten"};
        QWidget* first = panel->findChild<QWidget*>(order.first());
        ASSERT_NE(first, nullptr);
        // F4 leaves the user on the panel's first control, not on the tool bar.
        EXPECT_EQ(QApplication::focusWidget(), first)
            << "after F4 the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        // Round the whole preview the corners come together, in their order, nowhere among the tool bar.
        QStringList chain;
        for (QWidget* w = preview.nextInFocusChain(); w && w != &preview; w = w->nextInFocusChain())
            if (order.contains(w->objectName()))
                chain << w->objectName();
        EXPECT_EQ(chain, order);
        first->setFocus(Qt::TabFocusReason);
        QStringList met{first->objectName()};
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            met << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        EXPECT_EQ(met, order);
        std::cout << "[ sweep    ] preview menus opened by their Alt letter: " << opened.join(QStringLiteral(", ")).toStdString()
                  << std::endl;
        preview.close();
    });
}

// Esc on a menu opened by its Alt letter closes that menu only, in every menu of the preview: the
// preview stays open and the focus goes back to the control the user came from.
TEST_F(KeySweepPrint, EscOnAMenuOpenedByKeyClosesTheMenuOnly)
{
    RecordPreviewJob({[] { PrntCopyTextOut(100, -100, QStringLiteral("Seite 1")); }}, true, [&](TFormStdDruck& preview) {
        preview.show();
        QApplication::setActiveWindow(&preview);
        auto* bar = preview.findChild<QMenuBar*>(QStringLiteral("mainMenuBarManagerBar1"));
        ASSERT_NE(bar, nullptr);
        auto* start = preview.findChild<QWidget*>(QStringLiteral("SBtnGanzeSeite"));
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->isVisible());
        QStringList closed;
        for (QAction* item : bar->actions()) {
            if (!item->menu() || !item->isVisible())
                continue;
            const std::string name = item->text().toStdString();
            start->setFocus(Qt::OtherFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), start);
            const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
            ASSERT_FALSE(mnemonic.isEmpty()) << name;
            QTest::keyClick(start, Qt::Key(mnemonic[0].key()), Qt::AltModifier);
            QApplication::processEvents();
            ASSERT_TRUE(item->menu()->isVisible()) << name << " did not open";
            QTest::keyClick(item->menu(), Qt::Key_Escape);
            QApplication::processEvents(); // what the closed menu leaves for later runs now
            QApplication::processEvents();
            EXPECT_FALSE(item->menu()->isVisible()) << name;
            ASSERT_TRUE(preview.isVisible()) << "Esc on " << name << " closed the preview";
            EXPECT_EQ(QApplication::focusWidget(), start)
                << name << ": the focus is on "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
            closed << item->text();
        }
        EXPECT_GE(closed.size(), 5);
        // With no menu open, Esc ends the preview as before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(preview.isVisible());
        std::cout << "[ sweep    ] preview menus closed by Esc alone: " << closed.join(QStringLiteral(", ")).toStdString()
                  << std::endl;
    });
}

} // namespace

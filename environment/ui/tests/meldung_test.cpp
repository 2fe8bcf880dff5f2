/*
 * Drives the message box both ways: prepared directly as a form and inspected, and opened through
 * the blocking question functions. Those return only when the dialog closes, so a test first
 * queues an action with WhenDialogOpens, then asks; the action runs inside the dialog's own event
 * loop, checks it and must close it. Results come back through the return value, the don't-ask
 * flag and locals captured by reference. The last test also changes the shared folder settings and
 * puts them back.
 */
#include "AccessKeys.h"
#include "GlobalQN.h"
#include "frmMeldungI18N.h"
#include "frmMeldungI18NForm.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QSet>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace environment;

namespace {

template <typename T>
T* Child(QWidget& form, const char* name)
{
    // A missing child is reported by name, but the null pointer is still returned and callers use
    // it at once, so the name and the type must match a widget the form really has.
    T* widget = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Acts on the modal dialog once its event loop runs, as a user at the screen would.
void WhenDialogOpens(std::function<void(QWidget&)> action)
{
    // Call this before the blocking question: the zero timer fires only when an event loop runs
    // next, which is the dialog's. The action is copied into the timer, but what it captures by
    // reference must live until the question returns.
    QTimer::singleShot(0, [action] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

TMessageRequest Request(TMessageKind kind, const QString& msg = QStringLiteral("Text"), const QString& dontShow = {})
{
    TMessageRequest r;
    r.Msg = msg;
    r.Caption = QStringLiteral("Titel");
    r.Kind = kind;
    r.DontShowText = dontShow;
    return r;
}

} // namespace

TEST(FormMeldungI18N, PanelsButtonsAndPicturesFollowTheKind)
{
    // A null second caption marks a kind with one button. Panel and picture vary separately:
    // OkStop shares its panel with Ok but not the picture, while OkCancel has the panel of YesNo
    // and the picture of Ok.
    const struct {
        TMessageKind Kind;
        const char* Panel;
        const char* Image;
        const char* Buttons[2];
    } cases[] = {
        {TMessageKind::Ok, "PanelMeldung", "PanelMeldungImage", {"OK", nullptr}},
        {TMessageKind::OkStop, "PanelMeldung", "PanelStopImage", {"OK", nullptr}},
        {TMessageKind::YesNo, "PanelJaNein", "PanelJaNeinImage", {"&Ja", "&Nein"}},
        {TMessageKind::OkCancel, "PanelJaNein", "PanelMeldungImage", {"&Übernehmen", "&Abbrechen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Panel);
        TFormMeldungI18N form;
        form.PrepareMessageDialog(Request(c.Kind));
        // The captions the form gives, read before it shows: the program's keyboard rules, where
        // another test installed them, letter every shown dialog's buttons.
        if (c.Buttons[1]) {
            EXPECT_EQ(Child<QPushButton>(form, "FBtnJa")->text(), QString::fromUtf8(c.Buttons[0]));
            EXPECT_EQ(Child<QPushButton>(form, "FBtnNein")->text(), QString::fromUtf8(c.Buttons[1]));
        } else {
            EXPECT_EQ(Child<QPushButton>(form, "FBtnOK")->text(), QString::fromUtf8(c.Buttons[0]));
        }
        // A child counts as visible only once its window is shown, so the panel and picture checks
        // have to follow this call.
        form.show();
        for (const char* panel : {"PanelMeldung", "PanelJaNein"})
            EXPECT_EQ(Child<QWidget>(form, panel)->isVisible(), QString::fromLatin1(panel) == QLatin1String(c.Panel)) << panel;
        // Every picture is compared, not just the expected one, so a second picture left showing
        // fails too.
        for (const char* image : {"PanelMeldungImage", "PanelJaNeinImage", "PanelStopImage"})
            EXPECT_EQ(Child<QWidget>(form, image)->isVisible(), QString::fromLatin1(image) == QLatin1String(c.Image)) << image;
        EXPECT_TRUE(Child<QWidget>(form, "Panel3")->isVisible());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Titel"));
        EXPECT_EQ(Child<QLabel>(form, "lblMeldungtxt")->text(), QStringLiteral("Text"));
    }
}

TEST(FormMeldungI18N, WidthFollowsTheTextAndStaysOnTheScreen)
{
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // One form is prepared again and again below, so each call must work out the size afresh and
    // keep nothing of the previous text.
    TFormMeldungI18N form;
    form.PrepareMessageDialog(Request(TMessageKind::Ok, QStringLiteral("a b c d e f g h i j k l m n o p q r s t u v w x y z")));
    EXPECT_EQ(form.width(), 360 + 97 + 10); // one line of short words: the minimum text width

    // 2000 letters without a space offer no word break, so the width runs into its upper limit: on
    // a screen 1920 wide the form gets 1820.
    form.PrepareMessageDialog(Request(TMessageKind::Ok, QString(2000, QLatin1Char('W'))));
    EXPECT_EQ(form.width(), screenWidth - 100);

    form.PrepareMessageDialog(Request(TMessageKind::Ok, QStringLiteral("eins\nzwei\ndrei")));
    EXPECT_EQ(form.MessageLineCount(), 3);
    EXPECT_GE(form.height(), 110);
    const int threeLines = form.height();
    // Eight lines against three: the height has to grow with the line count and not stay at its
    // lower bound.
    form.PrepareMessageDialog(Request(TMessageKind::Ok, QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8")));
    EXPECT_GT(form.height(), threeLines);
}

TEST(FormMeldungI18N, AUserAnswersAQuestionAndTicksDoNotAskAgain)
{
    // Never named again: it acts by existing, so it has to outlive every question the test asks.
    TMessageDialogPresenter presenter;
    // The last row keeps the two results apart: answering no with the tick set returns false and
    // still reports don't-ask as true.
    const struct {
        const char* Button;
        bool Tick;
        bool Result;
        bool DontAsk;
    } cases[] = {
        {"FBtnJa", true, true, true},
        {"FBtnNein", false, false, false},
        {"FBtnNein", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        WhenDialogOpens([&c](QWidget& dialog) {
            auto* box = Child<QCheckBox>(dialog, "cBoxNieWiederJN");
            EXPECT_TRUE(box->isVisible());
            // The shown caption may carry an ampersand marking its access letter, so that is taken
            // out of the copy before comparing.
            EXPECT_EQ(box->text().remove(QLatin1Char('&')), QStringLiteral("Nicht mehr fragen"));
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Virelto"));
            if (c.Tick)
                box->click();
            Child<QPushButton>(dialog, c.Button)->click();
        });
        // Starts false in every round, so a true afterwards can only have been written by the
        // call.
        bool dontAsk = false;
        EXPECT_EQ(ConfirmYesNoDontAsk(QStringLiteral("Bauteil löschen?"), QString(), QStringLiteral("Nicht mehr fragen"), dontAsk),
                  c.Result);
        EXPECT_EQ(dontAsk, c.DontAsk);
    }
}

TEST(FormMeldungI18N, EnterOnAQuestionThatDeletesKeepsWhatIsThere)
{
    TMessageDialogPresenter presenter;
    // Enter as a user presses it: the dialog's default button answers.
    auto pressEnter = [](QWidget& dialog) {
        // Sent to the dialog itself and not to the focused widget, so QDialog's own handling of
        // Enter picks the default button. sendEvent delivers at once, which is why an event on the
        // stack will do.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
    };
    bool dontAsk = false;
    WhenDialogOpens([&](QWidget& dialog) {
        EXPECT_TRUE(Child<QPushButton>(dialog, "FBtnNein")->isDefault());
        EXPECT_FALSE(Child<QPushButton>(dialog, "FBtnJa")->isDefault());
        pressEnter(dialog);
    });
    EXPECT_FALSE(ConfirmDeletion(QStringLiteral("Gebäude löschen?"), QString(), QString(), dontAsk));
    WhenDialogOpens([&](QWidget& dialog) {
        EXPECT_TRUE(Child<QCheckBox>(dialog, "cBoxNieWiederJN")->isVisible());
        pressEnter(dialog);
    });
    EXPECT_FALSE(ConfirmDeletion(QStringLiteral("Raum löschen?"), QString(), QStringLiteral("Nicht mehr fragen"), dontAsk));
    EXPECT_FALSE(dontAsk);
    // The safe default must not block a deliberate yes: clicking the button still confirms the
    // deletion.
    WhenDialogOpens([&](QWidget& dialog) { Child<QPushButton>(dialog, "FBtnJa")->click(); });
    EXPECT_TRUE(ConfirmDeletion(QStringLiteral("Gebäude löschen?"), QString(), QString(), dontAsk));
    // An ordinary question keeps "Ja" as its default.
    WhenDialogOpens([&](QWidget& dialog) { pressEnter(dialog); });
    EXPECT_TRUE(ConfirmYesNo(QStringLiteral("Übernehmen?")));
}

// The box opens with the focus on its default button, and Enter reaches the focused widget as a
// keyboard sends it: a question that deletes keeps what is there, with or without its check box,
// which has a letter of its own.
TEST(FormMeldungI18N, TheFocusOpensOnTheDefaultAnswer)
{
    TMessageDialogPresenter presenter;
    const struct {
        const char* Name;
        std::function<bool(bool&)> Ask;
        const char* Focused;
        bool Result;
    } cases[] = {
        {"deletion", [](bool& d) { return ConfirmDeletion(QStringLiteral("Gebäude löschen?"), QString(), QString(), d); }, "FBtnNein", false},
        {"deletion with check box",
         [](bool& d) { return ConfirmDeletion(QStringLiteral("Heizkreis löschen?"), QString(), QStringLiteral("Diese Frage nicht mehr stellen"), d); },
         "FBtnNein", false},
        {"question", [](bool&) { return ConfirmYesNo(QStringLiteral("Übernehmen?")); }, "FBtnJa", true},
        {"question with check box",
         [](bool& d) { return ConfirmYesNoDontAsk(QStringLiteral("Neu rechnen?"), QString(), QStringLiteral("Nicht mehr fragen"), d); },
         "FBtnJa", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QString focused;
        QSet<QChar> letters;
        bool uniqueLetters = true;
        WhenDialogOpens([&](QWidget& dialog) {
            // Without an active window there is no focus widget, and the name read below would
            // stay empty.
            dialog.activateWindow(); // as the window system does with a new window
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QWidget* focus = QApplication::focusWidget();
            focused = focus ? focus->objectName() : QString();
            for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
                // The form also holds the buttons of the panel not in use; hidden ones may share a
                // letter without harm.
                if (!b->isVisible())
                    continue;
                const QChar letter = MarkedLetter(b->text());
                // Once false it stays false: a caption without a marked letter fails the check
                // just as a letter used twice does.
                uniqueLetters = uniqueLetters && !letter.isNull() && !letters.contains(letter);
                letters.insert(letter);
            }
            if (focus)
                QTest::keyClick(focus, Qt::Key_Return);
            // If Enter did not close the box, it is rejected here, as Ask would otherwise never
            // return and the test would hang.
            if (dialog.isVisible())
                static_cast<QDialog&>(dialog).reject();
        });
        bool dontAsk = false;
        EXPECT_EQ(c.Ask(dontAsk), c.Result);
        EXPECT_EQ(focused, QLatin1String(c.Focused));
        EXPECT_TRUE(uniqueLetters) << "a shown button or check box without a letter of its own";
        EXPECT_FALSE(dontAsk);
    }
}

TEST(FormMeldungI18N, ALetterAloneAnswersAsItsButton)
{
    TMessageDialogPresenter presenter;
    // The letter as a keyboard sends it to the focused widget, which passes it on to the box.
    const struct {
        // With the focus on the no button, "j" must still answer yes, so the letter outweighs the
        // focus. The Shift row shows that case does not matter, and the last two that the check
        // box lets letters through.
        const char* Key;
        Qt::KeyboardModifiers Modifiers;
        bool FocusOnCheckBox;
        bool Result;
    } cases[] = {
        {"n", Qt::NoModifier, false, false},
        {"j", Qt::NoModifier, false, true},
        {"J", Qt::ShiftModifier, false, true},
        {"n", Qt::NoModifier, true, false},
        {"j", Qt::NoModifier, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + (c.FocusOnCheckBox ? " from the check box" : ""));
        bool closedByLetter = false;
        WhenDialogOpens([&c, &closedByLetter](QWidget& dialog) {
            QWidget* target = c.FocusOnCheckBox ? static_cast<QWidget*>(Child<QCheckBox>(dialog, "cBoxNieWiederJN"))
                                                : Child<QPushButton>(dialog, "FBtnNein");
            target->setFocus();
            QTest::keyClick(target, c.Key[0], c.Modifiers);
            // Read before the fallback reject. Rejecting gives false just as "n" does, so the
            // answer alone could not show that the letter worked.
            closedByLetter = !dialog.isVisible();
            if (!closedByLetter)
                static_cast<QDialog&>(dialog).reject();
        });
        bool dontAsk = false;
        const bool answer = ConfirmYesNoDontAsk(QStringLiteral("Bauteil löschen?"), QString(), QStringLiteral("Nicht mehr fragen"), dontAsk);
        EXPECT_TRUE(closedByLetter) << "the letter alone did not answer";
        EXPECT_EQ(answer, c.Result);
        // A letter typed on the check box answers the question and must not tick the box on the
        // way.
        EXPECT_FALSE(dontAsk);
    }
    // A letter no button marks leaves the question open.
    bool stillOpen = false;
    WhenDialogOpens([&stillOpen](QWidget& dialog) {
        QTest::keyClick(Child<QPushButton>(dialog, "FBtnJa"), 'x');
        stillOpen = dialog.isVisible();
        static_cast<QDialog&>(dialog).reject();
    });
    // Rejecting a yes/no question counts as no.
    EXPECT_FALSE(ConfirmYesNo(QStringLiteral("Übernehmen?")));
    EXPECT_TRUE(stillOpen);
}

TEST(FormMeldungI18N, ErrorBoxAndClosingWithoutAChoice)
{
    TMessageDialogPresenter presenter;
    WhenDialogOpens([](QWidget& dialog) {
        EXPECT_TRUE(Child<QWidget>(dialog, "PanelStopImage")->isVisible());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "cBoxNieWieder")->isVisible());
        EXPECT_EQ(Child<QLabel>(dialog, "lblMeldungtxt")->text(), QStringLiteral("<b>Platte</b> voll"));
        // An override cursor has to be in force while the box is open, or this pointer would be
        // null; after the box closes, the stack must be empty again.
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        Child<QPushButton>(dialog, "FBtnOK")->click();
    });
    ShowErrorBox(QStringLiteral("<b>Platte</b> voll"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Escape or the close box: the kind's cancel answer.
    WhenDialogOpens([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("Übernehmen?"), QString(), QStringLiteral("MB_OKCANCEL")), TModalResult::Cancel);
    // FBtnJa serves both two-button kinds, so the same click that means yes elsewhere has to come
    // back as Ok here.
    WhenDialogOpens([](QWidget& dialog) { Child<QPushButton>(dialog, "FBtnJa")->click(); });
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("Übernehmen?"), QString(), QStringLiteral("MB_OKCANCEL")), TModalResult::Ok);
}

TEST(FormMeldungI18N, PicturesComeFromTheImagesFolder)
{
    QTemporaryDir dir;
    QImage picture(16, 16, QImage::Format_ARGB32);
    // A new QImage of a given size has undefined pixels until it is filled.
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("Sprechblase_Fragezeichen.png"))));
    const TSharedFolders saved = SharedFolders();
    // Set before the form is made, so the pictures are looked up in the temporary folder whichever
    // step loads them. From here on only EXPECT is used, so a failed check still reaches the line
    // that restores the settings.
    SharedFolders().ImagesDir = dir.path() + QLatin1Char('/');
    TFormMeldungI18N form;
    form.PrepareMessageDialog(Request(TMessageKind::YesNo));
    EXPECT_FALSE(Child<QLabel>(form, "Image2")->pixmap().isNull());
    // The folder holds just the one file, so a label whose picture is missing stays empty and the
    // form still prepares.
    EXPECT_TRUE(Child<QLabel>(form, "Image1")->pixmap().isNull());
    SharedFolders() = saved;
}

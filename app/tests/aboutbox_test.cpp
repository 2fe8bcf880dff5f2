/*
 * Exercises the about box in its information mode: what it shows, which keys and buttons close it,
 * and which pages its logos and link open. Most tests build the box themselves and call
 * PrepareInfo() before show(); one triggers the main window's command instead and lets a queued
 * callback press OK from inside the event loop. The link tests install a URL handler that records
 * addresses instead of opening them, and a scope guard removes it even when an ASSERT leaves the
 * test early.
 */
#include "Pictures.h"
#include "AboutBox.h"
#include "Main.h"
#include "RegisterMainWindowParts.h"

#include "ApplData.h"
#include "FileUtils.h"
#include "RestoreOnExit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Clicks OK of the about box that is shown once the event loop runs.
void ClickOkWhenShown(bool* seen)
{
    // The timer fires once, at the first pass of an event loop. If no about box is visible by
    // then, nothing is clicked and *seen keeps its value, so the caller must keep that bool alive
    // until the timer has run.
    QTimer::singleShot(0, [seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<app::TAboutBox*>(w); box && box->isVisible()) {
                *seen = box->DisplayMode() == 2 && box->findChild<QPushButton*>(QStringLiteral("OKButton"))->isVisible()
                        && box->findChild<QLabel*>(QStringLiteral("lbComments"))->isVisible();
                // The visibility checks come before this click because it closes the box, and the
                // children of a hidden window no longer count as visible.
                box->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
            }
    });
}

TEST(AboutBox, InfoModeShowsTheOkButtonAndTheCommentsAndOkClosesIt)
{
    app::TAboutBox box;
    box.PrepareInfo();
    EXPECT_EQ(box.DisplayMode(), 2);
    box.show();
    EXPECT_TRUE(box.findChild<QPushButton*>(QStringLiteral("OKButton"))->isVisible());
    EXPECT_TRUE(box.findChild<QLabel*>(QStringLiteral("lbComments"))->isVisible());
    EXPECT_TRUE(box.findChild<QLabel*>(QStringLiteral("lbVersionNr"))->isVisible());
    box.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    EXPECT_FALSE(box.isVisible());
}

TEST(AboutBox, EscAndEnterCloseTheInformationBox)
{
    // Each key gets a box of its own, since the one before it has been closed.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        app::TAboutBox box;
        box.PrepareInfo();
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        // The key goes to the focused widget, as from a real keyboard, and to the box itself when
        // nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box, key);
        EXPECT_FALSE(box.isVisible()) << QKeySequence(key).toString().toStdString();
    }
}

TEST(AboutBox, TheInfoCommandOfTheWindowShowsTheBoxUntilOk)
{
    mainwindow::TVireltoMainForm form;
    QAction* info = form.Command(QStringLiteral("HelpAbout1"));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->isEnabled()) << "nothing bound yet";
    app::BindMainWindowCommands(form);
    ASSERT_TRUE(info->isEnabled());
    bool seen = false;
    // Queued before the trigger, because trigger() returns only after the box is closed and seen
    // is read right after it.
    ClickOkWhenShown(&seen);
    info->trigger();
    EXPECT_TRUE(seen);
}

} // namespace

namespace {

TEST(AboutBoxLinks, InfoModeShowsTheMakersLogosAndLinkAndEachOpensItsPage)
{
    const QString images = environment::Path().ImagesDir;
    testsupport::TRestoreOnExit restoreImages([images] { environment::Path().ImagesDir = images; });
    // cleanPath() drops a trailing slash, so one is added back for code that appends file names to
    // the folder.
    environment::Path().ImagesDir =
        QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/../Resource/Images")) + QLatin1Char('/');
    QList<QUrl> opened;
    environment::SetOpenUrlHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // Declared after the list, so it is destroyed first: the handler that refers to the list is
    // gone before the list is.
    testsupport::TRestoreOnExit restoreOpenUrlHandler([] { environment::SetOpenUrlHandler(nullptr); });

    app::TAboutBox box;
    auto* logos = box.findChild<QWidget*>(QStringLiteral("pnlLogos"));
    ASSERT_NE(logos, nullptr);
    // isHidden() is asked because isVisible() is false for any child of a box not yet shown and
    // would prove nothing here.
    EXPECT_TRUE(logos->isHidden()) << "the splash reads no logo";
    box.PrepareInfo();
    box.show();
    EXPECT_TRUE(logos->isVisible());
    testsupport::SavePicture(box, QStringLiteral("about"));
    const char* addresses[] = {"https://www.example.org/hersteller", "https://www.example.org/partner",
                               "https://www.example.org/service"};
    for (int i = 0; i < 3; ++i) {
        auto* logo = box.findChild<QLabel*>(QStringLiteral("imgLogo%1").arg(i + 1));
        ASSERT_NE(logo, nullptr) << i;
        EXPECT_FALSE(logo->pixmap().isNull()) << "the drawn logo " << i;
        EXPECT_EQ(logo->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(logo->toolTip(), QString::fromLatin1(addresses[i]));
        QTest::mouseClick(logo, Qt::LeftButton);
        // The count shows that one click opened exactly one page: after the logo with i = 1, two
        // addresses are recorded. It also guards last() against an empty list.
        ASSERT_EQ(opened.size(), i + 1);
        EXPECT_EQ(opened.last(), QUrl(QString::fromLatin1(addresses[i])));
    }
    auto* homepage = box.findChild<QLabel*>(QStringLiteral("lblHomepage"));
    ASSERT_NE(homepage, nullptr);
    EXPECT_TRUE(homepage->text().contains(QStringLiteral("www.example.org")));
    QTest::mouseClick(homepage, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened.last(), QUrl(QStringLiteral("https://www.example.org")));
    box.close();
}

} // namespace

namespace {

// Tab goes round the information box through the maker's logos and web link as through its button,
// and Return on the link opens its page as a click does.
TEST(AboutBoxLinks, TabReachesTheLogosAndTheLinkAndReturnOpensIt)
{
    QList<QUrl> opened;
    environment::SetOpenUrlHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    testsupport::TRestoreOnExit restoreOpenUrlHandler([] { environment::SetOpenUrlHandler(nullptr); });
    app::TAboutBox box;
    box.PrepareInfo();
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKButton"));
    ok->setFocus(Qt::TabFocusReason);
    QStringList stops;
    // The round starts at OK and ends when Tab comes back to it. The limit of 20 steps keeps a
    // focus chain that never returns to OK from looping forever.
    for (int guard = 0; guard < 20; ++guard) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == ok)
            break;
        stops << now->objectName();
    }
    for (const char* name : {"imgLogo1", "imgLogo2", "imgLogo3", "lblHomepage"})
        EXPECT_TRUE(stops.contains(QLatin1String(name))) << name << " is no Tab stop: " << stops.join(QLatin1Char(' ')).toStdString();
    auto* link = box.findChild<QLabel*>(QStringLiteral("lblHomepage"));
    ASSERT_NE(link, nullptr);
    // Focus is set directly, so the Return check does not depend on where the Tab round ended.
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Return);
    // The list has been recording since before the Tab round, so a count of one also shows that
    // moving the focus opened nothing.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.last(), QUrl(QStringLiteral("https://www.example.org")));
    box.close();
}

} // namespace

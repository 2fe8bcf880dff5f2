#include "AboutBox.h"
#include "Main.h"
#include "RegisterMainWindowParts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Clicks OK of the about box that is shown once the event loop runs.
void ClickOkWhenShown(bool* seen)
{
    QTimer::singleShot(0, [seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<app::TAboutBox*>(w); box && box->isVisible()) {
                *seen = box->DisplayMode() == 2 && box->findChild<QPushButton*>(QStringLiteral("OKButton"))->isVisible()
                        && box->findChild<QLabel*>(QStringLiteral("lbComments"))->isVisible();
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

TEST(AboutBox, TheInfoCommandOfTheWindowShowsTheBoxUntilOk)
{
    mainwindow::TVireltoMainForm form;
    QAction* info = form.Command(QStringLiteral("HelpAbout1"));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->isEnabled()) << "nothing bound yet";
    app::BindMainWindowCommands(form);
    ASSERT_TRUE(info->isEnabled());
    bool seen = false;
    ClickOkWhenShown(&seen);
    info->trigger();
    EXPECT_TRUE(seen);
}

} // namespace

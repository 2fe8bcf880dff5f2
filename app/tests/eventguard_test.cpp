// An error an event handler leaves unhandled is reported and the program goes on: the program's
// application object delivers every event through one guard.

#include "ProgramApplication.h"

#include "frmMeldungI18N.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A button whose click handler fails the first time.
struct TFailingButton {
    QPushButton Button;
    int Clicks = 0;
    TFailingButton()
    {
        QObject::connect(&Button, &QPushButton::clicked, [this] {
            if (++Clicks == 1)
                throw std::range_error("Wert überschreitet zulässigen Gleitkomma-Bereich");
        });
    }
};

TEST(EventGuard, AnErrorLeavingAHandlerIsReportedAndTheNextEventIsDelivered)
{
    environment::TRecordingMessageDialogs dialogs;
    TFailingButton failing;
    auto click = [&] {
        QEvent event(QEvent::User); // stands for the delivery of the click
        return app::DeliverGuarded(&failing.Button, &event, [&] {
            failing.Button.click();
            return true;
        });
    };
    EXPECT_FALSE(click());
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_TRUE(dialogs.Requests[0].Msg.contains(QStringLiteral("Gleitkomma-Bereich"))) << dialogs.Requests[0].Msg.toStdString();
    EXPECT_TRUE(click());
    EXPECT_EQ(failing.Clicks, 2);
    EXPECT_EQ(dialogs.Requests.size(), 1);

    QEvent event(QEvent::User);
    EXPECT_FALSE(app::DeliverGuarded(nullptr, &event, []() -> bool { throw 42; }));
    EXPECT_EQ(dialogs.Requests.size(), 2);
}

} // namespace

// An error an event handler leaves unhandled is reported and the program goes on: the program's
// application object delivers every event through one guard. This test has a program of its own
// that runs inside the application the program's own start makes (RunInProgramApplication, which
// ProgramMain runs the start and the window in), so that the events reach the guard the way the
// program's do.

#include "Init_Application.h"
#include "ProgramApplication.h"

#include "frmMeldungI18N.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A button whose click handler fails the first time.
struct TFailingButton {
    QPushButton Button{QStringLiteral("Berechnen")};
    int Clicks = 0;
    TFailingButton()
    {
        QObject::connect(&Button, &QPushButton::clicked, [this] {
            if (++Clicks == 1)
                throw std::range_error("Wert überschreitet zulässigen Gleitkomma-Bereich");
        });
        Button.show();
    }
};

TEST(EventGuard, TheProgramsApplicationObjectDeliversEveryEvent)
{
    EXPECT_NE(dynamic_cast<app::TProgramApplication*>(QCoreApplication::instance()), nullptr);
}

TEST(EventGuard, AClickWhoseHandlerFailsIsReportedAndTheNextClickWorks)
{
    environment::TRecordingMessageDialogs dialogs;
    TFailingButton failing;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&failing.Button));
    QTest::mouseClick(&failing.Button, Qt::LeftButton);
    EXPECT_EQ(failing.Clicks, 1);
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_TRUE(dialogs.Requests[0].Msg.contains(QStringLiteral("Gleitkomma-Bereich"))) << dialogs.Requests[0].Msg.toStdString();

    QTest::mouseClick(&failing.Button, Qt::LeftButton);
    EXPECT_EQ(failing.Clicks, 2);
    EXPECT_EQ(dialogs.Requests.size(), 1);
}

TEST(EventGuard, AnEventFromTheLoopThatFailsIsReportedAndTheLoopGoesOn)
{
    environment::TRecordingMessageDialogs dialogs;
    // Not derived from std::exception: reported all the same.
    QTimer::singleShot(0, [] { throw 42; });
    bool later = false;
    QTimer::singleShot(0, [&later] { later = true; });
    EXPECT_TRUE(QTest::qWaitFor([&later] { return later; }));
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_TRUE(dialogs.Requests[0].Msg.contains(QStringLiteral("unbekannter Fehler"))) << dialogs.Requests[0].Msg.toStdString();

    // An event without a receiver is reported all the same.
    QEvent event(QEvent::User);
    EXPECT_FALSE(app::DeliverGuarded(nullptr, &event, []() -> bool { throw 42; }));
    EXPECT_EQ(dialogs.Requests.size(), 2);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return app::RunInProgramApplication(argc, argv, [] { return RUN_ALL_TESTS(); });
}

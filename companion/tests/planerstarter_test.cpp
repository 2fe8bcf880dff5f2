// A planner run with a stand-in planner: a small shell script that notes its command line and
// waits for the test's sign to end. While it runs, the test talks to the program as the planner.

#include "PlanerStarter.h"

#include "RestoreOnExit.h"
#include "frmMeldungI18N.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using companion::TStartPlanerAppl;

class PlanerStarter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Temp.isValid());
        ASSERT_TRUE(QDir(Temp.path()).mkpath(QStringLiteral("Pelvaro Programm")));
    }

    // A script in a folder with a blank in its name: notes its arguments (one a line) and its
    // working folder, then waits for the file "ende" (or ends at once when Wait is false).
    QString WriteScript(bool wait)
    {
        const QString path = Temp.filePath(QStringLiteral("Pelvaro Programm/pelvaro"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The arguments go to "args.part" first and get their final name in the script's last
        // writing step. Once "args" exists, the list and "pwd" are therefore complete, and a test
        // that polls Arguments() can't read half a list.
        QByteArray text = "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + Temp.filePath(QStringLiteral("args.part")).toUtf8()
                          + "\"\npwd > \"" + Temp.filePath(QStringLiteral("pwd")).toUtf8() + "\"\nmv \""
                          + Temp.filePath(QStringLiteral("args.part")).toUtf8() + "\" \""
                          + Temp.filePath(QStringLiteral("args")).toUtf8() + "\"\n";
        if (wait)
            text += "while [ ! -e \"" + Temp.filePath(QStringLiteral("ende")).toUtf8() + "\" ]; do sleep 0.05; done\n";
        f.write(text);
        // The file has to be closed before the start: this writes out the buffered text, and Linux
        // refuses to execute a file that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Returns an empty list until the script has renamed its file, so callers can poll the size.
    // Empty lines are skipped, which drops the end after the last newline but would also hide an
    // empty argument.
    QStringList Arguments() const
    {
        QFile f(Temp.filePath(QStringLiteral("args")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The script tests just for existence, so opening the file for writing is enough; nothing is
    // written into it.
    void End() const
    {
        QFile f(Temp.filePath(QStringLiteral("ende")));
        f.open(QIODevice::WriteOnly);
    }

    QTemporaryDir Temp;
    environment::TRecordingMessageDialogs Dialogs;
};

TEST_F(PlanerStarter, TheWholeConversationRunsWhileThePlannerIsUpAndTheWindowIsHidden)
{
    const QString program = WriteScript(true);
    QWidget window;
    window.show();
    TStartPlanerAppl starter;
    QByteArray received;
    bool hiddenMeanwhile = false;
    bool secondRunRefused = false;
    int stateMeanwhile = 0;
    int stateAfterTalk = 0;
    QTimer::singleShot(0, [&] {
        // Whatever goes wrong, the stand-in ends, so that the run returns.
        testsupport::TRestoreOnExit end([this] { End(); });
        // The window hides on the start's notification, which may come after the stand-in has written.
        if (!QTest::qWaitFor([&] { return Arguments().size() >= 4 && !window.isVisible(); }, 5000)) {
            ADD_FAILURE() << "the stand-in did not start";
            return;
        }
        // The wait above made sure of at least four entries, so the port at index 1 and the token
        // at index 3 can be read.
        const QStringList args = Arguments();
        hiddenMeanwhile = !window.isVisible();
        stateMeanwhile = starter.State();
        // A nested call on the busy starter. It names the same startable script, so the refusal
        // can't come from a missing program.
        secondRunRefused = !starter.Run(program, QString(), {}, {}, QString(), nullptr);

        // The planner's part: its own port, the login with the token, ready.
        QTcpServer own;
        // Port 0 lets the system pick a free one. The login passes the number on as replyport, and
        // the program connects back to it: its messages arrive there, while the planner's go out
        // through toProgram.
        own.listen(QHostAddress::LocalHost, 0);
        QTcpSocket toProgram;
        toProgram.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(args[1].toInt()));
        EXPECT_TRUE(toProgram.waitForConnected(3000));
        toProgram.write("<KVR_CMD><login replyport=\"" + QByteArray::number(own.serverPort()) + "\" token=\""
                        + args[3].toLatin1() + "\"/></KVR_CMD>");
        toProgram.flush();
        EXPECT_TRUE(QTest::qWaitFor([&] { return own.hasPendingConnections(); }, 3000));
        // Null if the program did not connect back. The socket belongs to the server object, so it
        // is not deleted here.
        QTcpSocket* reply = own.nextPendingConnection();
        if (reply) {
            toProgram.write("<KVR_CMD><ready/></KVR_CMD>");
            toProgram.flush();
            // TCP keeps no message borders, so one read may bring half a message or several. The
            // bytes are collected until five closing tags are in: modules, login, setparent, open
            // and show.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                received += reply->readAll();
                return received.count("</KVR_CMD>") >= 5;
            }, 3000));
        }
        stateAfterTalk = starter.State();
    });
    EXPECT_TRUE(starter.Run(program, QStringLiteral("/tmp/Haus.xml"),
                            {QStringLiteral("-resultCalcRule"), QStringLiteral("DIN12831")}, {QStringLiteral("M1")},
                            QStringLiteral("u1"), &window));
    const QStringList args = Arguments();
    // Four arguments come from the starter and two from the caller. The project file, module and
    // user are not among them; they travel in the messages compared below.
    ASSERT_EQ(args.size(), 6);
    EXPECT_EQ(args[0], QStringLiteral("-replyport"));
    EXPECT_GT(args[1].toInt(), 0);
    EXPECT_EQ(args[2], QStringLiteral("-replytoken"));
    EXPECT_EQ(args[3].size(), 32);
    EXPECT_EQ(args.mid(4), (QStringList{QStringLiteral("-resultCalcRule"), QStringLiteral("DIN12831")}));
    QFile pwd(Temp.filePath(QStringLiteral("pwd")));
    ASSERT_TRUE(pwd.open(QIODevice::ReadOnly));
    // Both sides are made canonical because the temporary path may contain symbolic links, and pwd
    // ends its output with a newline.
    EXPECT_EQ(QDir(QString::fromUtf8(pwd.readAll()).trimmed()).canonicalPath(),
              QDir(Temp.filePath(QStringLiteral("Pelvaro Programm"))).canonicalPath());

    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_EQ(stateMeanwhile, TStartPlanerAppl::StateStarted);
    EXPECT_EQ(stateAfterTalk, TStartPlanerAppl::StateReceived);
    EXPECT_TRUE(secondRunRefused);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(starter.State(), TStartPlanerAppl::StateIdle);
    // Comparing the whole stream fixes the order of the messages too. Only the digits of the
    // window handle are in upper case: a handle of 42 would be sent as 0x2A.
    EXPECT_EQ(received, QByteArray("<KVR_CMD><modules><module modId=\"M1\"/></modules></KVR_CMD>"
                                   "<KVR_CMD><login userid=\"u1\" exportVersion=\"1.2.1\"/></KVR_CMD>"
                                   "<KVR_CMD><setparent hwnd=\"0x")
                             + QByteArray::number(static_cast<quint64>(window.winId()), 16).toUpper()
                             + "\"/></KVR_CMD><KVR_CMD><open file=\"/tmp/Haus.xml\"/></KVR_CMD><KVR_CMD><show/></KVR_CMD>");
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

// The script ends by itself and nobody logs in. Run() still returns true, so its result tells that
// the planner was started, not that it talked.
TEST_F(PlanerStarter, APlannerThatNeverConnectsStillEndsTheRun)
{
    const QString program = WriteScript(false);
    TStartPlanerAppl starter;
    EXPECT_TRUE(starter.Run(program, QStringLiteral("/tmp/Haus.xml"), {}, {}, QString(), nullptr));
    EXPECT_EQ(Arguments().size(), 4);
    EXPECT_EQ(starter.State(), TStartPlanerAppl::StateIdle);
    EXPECT_EQ(starter.Link(), nullptr);
    // A starter runs again once the planner has ended.
    EXPECT_TRUE(starter.Run(program, QStringLiteral("/tmp/Haus.xml"), {}, {}, QString(), nullptr));
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

// An absent path and an empty one give the same message with the path appended, so the empty one
// ends after the blank. A file that exists without the right to execute gets past that check and
// fails at the start.
TEST_F(PlanerStarter, AMissingOrUnstartableProgramIsReported)
{
    const QString notExecutable = Temp.filePath(QStringLiteral("Pelvaro Programm/liesmich"));
    {
        QFile f(notExecutable);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kein Programm");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString missing = Temp.filePath(QStringLiteral("fehlt/pelvaro"));
    const struct {
        QString Program;
        QString Message;
    } cases[] = {
        {missing, QStringLiteral("Programm konnte nicht gefunden werden: ") + missing},
        {QString(), QStringLiteral("Programm konnte nicht gefunden werden: ")},
        {notExecutable, QStringLiteral("Programmstart nicht gelungen")},
    };
    QWidget window;
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Program.toStdString());
        // Cleared for each case, so that the count of one below belongs to this run alone.
        Dialogs.Requests.clear();
        TStartPlanerAppl starter;
        EXPECT_FALSE(starter.Run(c.Program, QStringLiteral("/tmp/Haus.xml"), {}, {}, QString(), &window));
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_EQ(Dialogs.Requests[0].Msg, c.Message);
        EXPECT_EQ(Dialogs.Requests[0].Kind, environment::TMessageKind::OkStop);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(starter.State(), TStartPlanerAppl::StateIdle);
    }
}

} // namespace

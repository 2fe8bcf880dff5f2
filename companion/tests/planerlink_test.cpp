// The planner conversation on loopback, with the test playing the planner: it logs in with the
// token and its own port, says ready and reads what the program answers on its own port.

#include "PlanerStarter.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using companion::TPlanerLink;

// The planner's side: a listener for the program's connection back, and the connection to the
// program's listener.
class TFakePlanner {
public:
    explicit TFakePlanner(quint16 programPort)
    {
        EXPECT_TRUE(Own.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&Own, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = Own.nextPendingConnection()) {
                Reply = s;
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { Received += s->readAll(); });
            }
        });
        ToProgram.connectToHost(QHostAddress::LocalHost, programPort);
        EXPECT_TRUE(ToProgram.waitForConnected(3000));
    }

    void Send(const QByteArray& bytes)
    {
        ToProgram.write(bytes);
        ToProgram.flush();
    }
    QByteArray Login(const QString& token, const QByteArray& portText = {}) const
    {
        return "<KVR_CMD><login replyport=\"" + (portText.isEmpty() ? QByteArray::number(Own.serverPort()) : portText)
               + "\" token=\"" + token.toLatin1() + "\"/></KVR_CMD>";
    }
    // Waits until Count commands have arrived, at most Ms milliseconds.
    bool WaitForCommands(int count, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return Received.count("</KVR_CMD>") >= count; }, ms);
    }

    QTcpServer Own;
    QTcpSocket ToProgram;
    QTcpSocket* Reply = nullptr;
    QByteArray Received;
};

const QByteArray Ready = "<KVR_CMD><ready/></KVR_CMD>";

// A new connection to the program that sends the opening of a login and waits; false when it could
// not connect or send.
bool ConnectAndOpenLogin(std::vector<std::unique_ptr<QTcpSocket>>& sockets, quint16 port)
{
    sockets.push_back(std::make_unique<QTcpSocket>());
    sockets.back()->connectToHost(QHostAddress::LocalHost, port);
    if (!sockets.back()->waitForConnected(3000))
        return false;
    sockets.back()->write(companion::LoginPrefix);
    return sockets.back()->flush();
}

class PlanerLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        Link = std::make_unique<TPlanerLink>(QStringLiteral("anna"), QStringList{QStringLiteral("A"), QStringLiteral("B")},
                                             QStringLiteral("/tmp/Hä.xml"), 0xBEEF);
        ASSERT_TRUE(Link->Listen());
        QObject::connect(Link.get(), &TPlanerLink::CommandHandled, [this](const QByteArray& c) { Handled << c; });
    }
    int HandledCount() const { return Handled.size(); }

    std::unique_ptr<TPlanerLink> Link;
    QList<QByteArray> Handled;
};

TEST_F(PlanerLink, LoginAndReadyAreAnsweredWithTheFiveCommandsInOrder)
{
    EXPECT_GT(Link->ListeningPort(), 0);
    EXPECT_EQ(Link->Token().size(), 32);
    TFakePlanner planner(Link->ListeningPort());
    planner.Send(planner.Login(Link->Token()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return planner.Reply != nullptr; }, 3000));
    planner.Send(Ready);
    ASSERT_TRUE(planner.WaitForCommands(5));
    const QByteArray expected = QByteArray("<KVR_CMD><modules><module modId=\"A\"/><module modId=\"B\"/></modules></KVR_CMD>")
                                + "<KVR_CMD><login userid=\"anna\" exportVersion=\"1.2.1\"/></KVR_CMD>"
                                + "<KVR_CMD><setparent hwnd=\"0xBEEF\"/></KVR_CMD>"
                                + "<KVR_CMD><open file=\"/tmp/H\xC3\xA4.xml\"/></KVR_CMD>"
                                + "<KVR_CMD><show/></KVR_CMD>";
    EXPECT_EQ(planner.Received, expected);

    // What the planner says afterwards needs no answer.
    planner.Send("<KVR_CMD><setparent hwnd=\"0x12\"/></KVR_CMD><KVR_CMD><closeapplication/></KVR_CMD>"
                 "<KVR_CMD><result_kvrxml=\"C:/x.kvrxml\"/></KVR_CMD>");
    ASSERT_TRUE(QTest::qWaitFor([&] { return HandledCount() == 5; }, 3000));
    QTest::qWait(100);
    EXPECT_EQ(planner.Received, expected);
}

TEST_F(PlanerLink, OnlyExactlyFramedCommandsFromThePlannerWithItsTokenAreAnswered)
{
    const struct {
        const char* Name;
        QList<QByteArray> Sends; // "LOGIN" stands for the planner's valid login
        bool Answered;
    } cases[] = {
        {"login then ready", {"LOGIN", Ready}, true},
        {"both in one segment", {"LOGIN" + Ready}, true},
        {"element name in mixed case", {"LOGIN", "<KVR_CMD><ReAdY/></KVR_CMD>"}, true},
        {"all in lower case: never framed", {"LOGIN", "<kvr_cmd><ready/></kvr_cmd>"}, false},
        {"a blank before ready", {"LOGIN", " " + Ready}, false},
        {"a line end before ready", {"LOGIN", "\r\n" + Ready}, false},
        {"ready before the login", {Ready, "LOGIN"}, false},
        {"wrong token", {"WRONG", Ready}, false},
        {"no token", {"NOTOKEN", Ready}, false},
        {"port with leading zeros", {"ZEROS", Ready}, true},
        {"unreadable port, then a good login", {"BADPORT", "LOGIN", Ready}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        TFakePlanner planner(Link->ListeningPort());
        for (const QByteArray& send : c.Sends) {
            QByteArray bytes = send;
            const QByteArray login = planner.Login(Link->Token());
            bytes.replace("LOGIN", login);
            bytes.replace("WRONG", planner.Login(QStringLiteral("0123456789abcdef0123456789abcdef")));
            bytes.replace("NOTOKEN", "<KVR_CMD><login replyport=\"" + QByteArray::number(planner.Own.serverPort()) + "\"/></KVR_CMD>");
            bytes.replace("ZEROS", planner.Login(Link->Token(), "00" + QByteArray::number(planner.Own.serverPort())));
            bytes.replace("BADPORT", planner.Login(Link->Token(), "5o731"));
            planner.Send(bytes);
            QTest::qWait(50);
        }
        EXPECT_EQ(planner.WaitForCommands(5, c.Answered ? 3000 : 300), c.Answered);
        EXPECT_EQ(planner.Received.count("</KVR_CMD>"), c.Answered ? 5 : 0);
    }
}

TEST_F(PlanerLink, OtherConnectionsNeitherDisturbNorJoinThePlanner)
{
    // A stranger that connects first and sends half a command does not hold up the planner.
    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, Link->ListeningPort());
    ASSERT_TRUE(stranger.waitForConnected(3000));
    stranger.write("<KVR_CMD><rea");
    stranger.flush();
    QTest::qWait(50);

    TFakePlanner planner(Link->ListeningPort());
    planner.Send(planner.Login(Link->Token()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return planner.Reply != nullptr; }, 3000));
    // Once the planner is in, the stranger is dropped and a newcomer refused.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }, 3000));
    TFakePlanner late(Link->ListeningPort());
    EXPECT_TRUE(QTest::qWaitFor([&] { return late.ToProgram.state() == QAbstractSocket::UnconnectedState; }, 3000));
    late.Send(late.Login(Link->Token()) + Ready);
    planner.Send(Ready);
    ASSERT_TRUE(planner.WaitForCommands(5));
    EXPECT_FALSE(late.WaitForCommands(1, 300));
}

TEST_F(PlanerLink, AConnectionThatNeverEndsItsCommandIsDropped)
{
    TFakePlanner planner(Link->ListeningPort());
    planner.Send(QByteArray(companion::MaxCommandLength + 10, 'x'));
    EXPECT_TRUE(QTest::qWaitFor([&] { return planner.ToProgram.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(HandledCount(), 0);
}

TEST_F(PlanerLink, ManyIdleConnectionsNeitherPileUpNorBreakThePlannersLogin)
{
    // Idle connections beyond the few allowed push out the oldest; the planner still gets in, and
    // its login drops the rest.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 30; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, Link->ListeningPort());
        ASSERT_TRUE(idle.back()->waitForConnected(3000));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Link->WaitingConnections() == companion::MaxWaitingConnections; }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(Link->WaitingConnections(), companion::MaxWaitingConnections);
    const auto connected = [&] {
        int n = 0;
        for (const auto& s : idle)
            n += s->state() == QAbstractSocket::ConnectedState;
        return n;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return connected() == companion::MaxWaitingConnections; }, 3000));
    for (int i = 0; i < 30 - companion::MaxWaitingConnections; ++i)
        EXPECT_EQ(idle[size_t(i)]->state(), QAbstractSocket::UnconnectedState) << "idle connection " << i;

    TFakePlanner planner(Link->ListeningPort());
    planner.Send(planner.Login(Link->Token()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return planner.Reply != nullptr; }, 3000));
    planner.Send(Ready);
    ASSERT_TRUE(planner.WaitForCommands(5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return connected() == 0; }, 3000));
    EXPECT_EQ(Link->WaitingConnections(), 0);
}

// The opening of a login is no secret: connections that send it and then wait never keep out the
// planner, which shows its token. Whatever the flood before and after it, the planner's next
// connection gets in: at once when it sends its login as it connects, and also after a connection
// of it that waited without its login was pushed out.
TEST_F(PlanerLink, AFloodOfLoginOpeningsNeverKeepsOutThePlannersNextConnection)
{
    const int most = companion::MaxWaitingConnections;
    const struct {
        const char* Name;
        bool SilentFirst; // the planner's first connection sends nothing and is pushed out
        int After;        // connections of the flood after the planner's
    } cases[] = {
        {"nothing after", false, 0},
        {"as many after as are held", false, most},
        {"many times as many after", false, 4 * most},
        {"a silent connection pushed out first", true, 4 * most},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        const auto connectAndOpen = [&] { return ConnectAndOpenLogin(flood, Link->ListeningPort()); };
        for (int i = 0; i < 3 * most; ++i)
            ASSERT_TRUE(connectAndOpen()) << "connection " << i;
        ASSERT_TRUE(QTest::qWaitFor([&] { return Link->LoginsBegun() == most; }, 3000));
        if (c.SilentFirst) {
            TFakePlanner silent(Link->ListeningPort());
            ASSERT_TRUE(QTest::qWaitFor([&] { return Link->WaitingConnections() == most && Link->LoginsBegun() == most - 1; }, 3000));
            for (int i = 0; i < most; ++i)
                ASSERT_TRUE(connectAndOpen()) << "connection after the silent one " << i;
            ASSERT_TRUE(QTest::qWaitFor([&] { return silent.ToProgram.state() == QAbstractSocket::UnconnectedState; }, 3000));
        }

        TFakePlanner planner(Link->ListeningPort());
        planner.Send(planner.Login(Link->Token()));
        // The flood goes on while the planner's login is on its way.
        for (int i = 0; i < c.After; ++i)
            ASSERT_TRUE(connectAndOpen()) << "connection after the planner " << i;
        ASSERT_TRUE(QTest::qWaitFor([&] { return planner.Reply != nullptr; }, 3000));
        planner.Send(Ready);
        EXPECT_TRUE(planner.WaitForCommands(5));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return std::all_of(flood.begin(), flood.end(),
                               [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
        }, 3000));
        EXPECT_EQ(Link->WaitingConnections(), 0);
    }
}

// The planner's connection, taken while it had sent nothing, is the oldest of the connections held
// when its login arrives together with a newcomer: what it sent is read before the oldest is pushed
// out, so the planner logs in and the newcomer is refused. (The window's loop hears of the newcomer
// before the planner's bytes: the listener was watched first.)
TEST_F(PlanerLink, ALoginThatArrivesWithANewcomerIsTakenBeforeTheOldestIsPushedOut)
{
    const int most = companion::MaxWaitingConnections;
    TFakePlanner planner(Link->ListeningPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Link->WaitingConnections() == 1; }, 3000));
    std::vector<std::unique_ptr<QTcpSocket>> others;
    const auto connectAndOpen = [&] { return ConnectAndOpenLogin(others, Link->ListeningPort()); };
    for (int i = 1; i < most; ++i)
        ASSERT_TRUE(connectAndOpen()) << "connection " << i;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Link->WaitingConnections() == most && Link->LoginsBegun() == most - 1; }, 3000));

    // No event is handled between the login and the newcomer.
    planner.Send(planner.Login(Link->Token()));
    ASSERT_TRUE(connectAndOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return planner.Reply != nullptr; }, 3000)) << "the planner was pushed out";
    EXPECT_EQ(planner.ToProgram.state(), QAbstractSocket::ConnectedState);
    planner.Send(Ready);
    EXPECT_TRUE(planner.WaitForCommands(5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return others.back()->state() == QAbstractSocket::UnconnectedState; }, 3000));
}

// Beyond the few connections held, a newcomer pushes out the oldest, whatever that one has sent.
TEST_F(PlanerLink, ANewcomerPushesOutTheOldestWaitingConnectionWhateverItSent)
{
    const struct {
        const char* Name;
        QByteArray Oldest; // what the oldest sent; every other one sent nothing
        bool LoginBegun;
    } cases[] = {
        {"nothing", {}, false},
        {"the opening of a login", companion::LoginPrefix, true},
        {"a login up to its token", "<KVR_CMD><login replyport=\"4711\" token=\"", true},
        {"half a command", "<KVR_CMD><rea", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        std::vector<std::unique_ptr<QTcpSocket>> waiting;
        for (int i = 0; i <= companion::MaxWaitingConnections; ++i) {
            waiting.push_back(std::make_unique<QTcpSocket>());
            waiting.back()->connectToHost(QHostAddress::LocalHost, Link->ListeningPort());
            ASSERT_TRUE(waiting.back()->waitForConnected(3000));
            if (i == 0 && !c.Oldest.isEmpty()) {
                waiting.back()->write(c.Oldest);
                waiting.back()->flush();
                ASSERT_TRUE(QTest::qWaitFor([&] { return Link->WaitingConnections() == 1; }, 3000));
                if (c.LoginBegun) {
                    ASSERT_TRUE(QTest::qWaitFor([&] { return Link->LoginsBegun() == 1; }, 3000));
                }
            }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return waiting[0]->state() == QAbstractSocket::UnconnectedState; }, 3000));
        EXPECT_EQ(Link->WaitingConnections(), companion::MaxWaitingConnections);
        for (size_t i = 1; i < waiting.size(); ++i)
            EXPECT_EQ(waiting[i]->state(), QAbstractSocket::ConnectedState) << "connection " << i;
    }
}

TEST_F(PlanerLink, AConnectionWithoutItsLoginIsDroppedAfterAShortTime)
{
    Link->SetLoginTimeout(200);
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, Link->ListeningPort());
    ASSERT_TRUE(idle.waitForConnected(3000));
    idle.write("<KVR_CMD><rea");
    idle.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(Link->WaitingConnections(), 0);

    // The planner that logs in within the time stays.
    TFakePlanner planner(Link->ListeningPort());
    planner.Send(planner.Login(Link->Token()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return planner.Reply != nullptr; }, 3000));
    QTest::qWait(400);
    planner.Send(Ready);
    EXPECT_TRUE(planner.WaitForCommands(5));
}

TEST(PlanerLinkCommands, ValuesCannotEndTheirAttribute)
{
    TPlanerLink link(QStringLiteral("a\"b<c>&'"), {QStringLiteral("m\"/><x")}, QStringLiteral("/tmp/\"/><KVR_CMD><show/>"), 0);
    EXPECT_EQ(link.LoginCommand(),
              QByteArray("<KVR_CMD><login userid=\"a&quot;b&lt;c&gt;&amp;&apos;\" exportVersion=\"1.2.1\"/></KVR_CMD>"));
    EXPECT_EQ(link.ModulesCommand(),
              QByteArray("<KVR_CMD><modules><module modId=\"m&quot;/&gt;&lt;x\"/></modules></KVR_CMD>"));
    EXPECT_EQ(link.OpenCommand(),
              QByteArray("<KVR_CMD><open file=\"/tmp/&quot;/&gt;&lt;KVR_CMD&gt;&lt;show/&gt;\"/></KVR_CMD>"));
    TPlanerLink empty(QString(), {}, QString(), 0x1a2b);
    EXPECT_EQ(empty.ModulesCommand(), QByteArray("<KVR_CMD><modules></modules></KVR_CMD>"));
    EXPECT_EQ(empty.SetParentCommand(), QByteArray("<KVR_CMD><setparent hwnd=\"0x1A2B\"/></KVR_CMD>"));
}

} // namespace

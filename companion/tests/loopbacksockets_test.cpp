// The loopback sockets of the network module as the links use them, and the links when the module
// cannot be loaded.

#include "LoopbackSockets.h"
#include "PlanerStarter.h"
#include "TransferSocket.h"

#include "RestoreOnExit.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace companion;

TEST(LoopbackSockets, AServerAndAConnectionTalkOnLoopback)
{
    // Parent of the servers and the client. The variables captured by reference below are
    // destroyed before it, which works because the connections and servers cut their signals
    // before their sockets go.
    QObject owner;
    QString error;
    TLoopbackServer* server = NewLoopbackServer(&owner, &error);
    ASSERT_NE(server, nullptr) << error.toStdString();
    EXPECT_FALSE(server->IsListening());
    EXPECT_EQ(server->Port(), 0);
    int announced = 0;
    server->SetOnNewConnection([&] { ++announced; });
    // Port 0 lets the system choose a free port, so the test does not depend on a fixed one; Port
    // then tells which it is.
    ASSERT_TRUE(server->Listen(0));
    EXPECT_TRUE(server->IsListening());
    ASSERT_GT(server->Port(), 0);
    EXPECT_EQ(server->NextPendingConnection(), nullptr);

    TLoopbackConnection* client = NewLoopbackConnection(&owner, &error);
    ASSERT_NE(client, nullptr) << error.toStdString();
    EXPECT_EQ(client->State(), TSocketState::Unconnected);
    QByteArray clientGot;
    // Appends, because a stream may deliver the bytes in several pieces; the waits below compare
    // the collected whole.
    client->SetOnReadyRead([&] { clientGot += client->ReadAll(); });
    client->ConnectToLoopback(server->Port());
    // What is written before the connection stands waits for it.
    EXPECT_EQ(client->Write("hallo"), 5);
    // The wait runs the event loop, without which neither the connection nor its callbacks would
    // make progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced > 0; }, 3000));
    TLoopbackConnection* accepted = server->NextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    // The accepted connection belongs to the server and is deleted with it at the latest.
    EXPECT_EQ(accepted->parent(), server);
    EXPECT_TRUE(accepted->IsLoopbackPeer());
    EXPECT_EQ(accepted->State(), TSocketState::Connected);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->State() == TSocketState::Connected; }, 3000));

    QByteArray serverGot;
    bool serverLost = false;
    accepted->SetOnReadyRead([&] { serverGot += accepted->ReadAll(); });
    accepted->SetOnDisconnected([&] { serverLost = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return serverGot == "hallo"; }, 3000)) << serverGot.constData();
    accepted->Write("zurück");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientGot == "zurück"; }, 3000)) << clientGot.constData();

    // A second server cannot take the port, and says why.
    TLoopbackServer* second = NewLoopbackServer(&owner, &error);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->Listen(server->Port()));
    EXPECT_FALSE(second->ErrorText().isEmpty());

    // Aborting one end reaches the other as its peer's leaving.
    client->Abort();
    EXPECT_EQ(client->State(), TSocketState::Unconnected);
    // The aborting end changes its state at once, but the other end learns of it only through the
    // event loop, hence the wait before its state is checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return serverLost; }, 3000));
    EXPECT_EQ(accepted->State(), TSocketState::Unconnected);

    server->Close();
    EXPECT_FALSE(server->IsListening());
    EXPECT_EQ(server->Port(), 0);
}

// Covers the case where a connection is dropped while its own read callback is still running. The
// object has to survive until the callback returns, be deleted later from the event loop, and
// report no disconnect to the owner that dropped it.
TEST(LoopbackSockets, AConnectionDiscardedInItsOwnCallbackGoesQuietlyAndLater)
{
    QObject owner;
    TLoopbackServer* server = NewLoopbackServer(&owner, nullptr);
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(server->Listen(0));
    // Becomes null by itself when the connection is deleted, so the test can wait for the deletion
    // without touching a dead object.
    QPointer<TLoopbackConnection> accepted;
    int reads = 0;
    int disconnects = 0;
    server->SetOnNewConnection([&] {
        accepted = server->NextPendingConnection();
        const QString word = QStringLiteral("erst");
        // The word is captured by value and so lives inside the callback. Reading it after the
        // discard shows that the running callback was not destroyed along with the stored one.
        accepted->SetOnReadyRead([&reads, &accepted, word] {
            ++reads;
            // Dropped from within its own callback, as the links drop a peer that misbehaves:
            // the callback, with what it holds, runs to its end and the connection is deleted
            // afterwards.
            DiscardConnection(accepted);
            EXPECT_EQ(word, QStringLiteral("erst"));
            EXPECT_NE(accepted, nullptr);
            EXPECT_EQ(accepted->State(), TSocketState::Unconnected);
        });
        accepted->SetOnDisconnected([&] { ++disconnects; });
    });
    TLoopbackConnection* client = NewLoopbackConnection(&owner, nullptr);
    ASSERT_NE(client, nullptr);
    bool clientLost = false;
    client->SetOnDisconnected([&] { clientLost = true; });
    client->ConnectToLoopback(server->Port());
    client->Write("erst");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads > 0; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return accepted.isNull(); }, 3000));
    // The peer must still notice the end, although the discarding side stays quiet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clientLost; }, 3000));
    EXPECT_EQ(reads, 1);
    // Checked after the waits, so that a late disconnect callback would have had time to arrive.
    EXPECT_EQ(disconnects, 0);
}

// Points the links at a module file that does not exist while it lives, and records the log.
class NetworkModuleMissing : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetNetworkModuleFile("libvr_no_network_module.so");
        // The hook captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        environment::Log().SetOnLog([this](const QString& line, int) { LogLines << line; });
    }
    void TearDown() override
    {
        // The module file is a setting shared beyond this fixture; without the reset, later tests
        // would look for the missing module too.
        SetNetworkModuleFile(nullptr);
        environment::Log().SetOnLog(nullptr);
    }
    // Both parts must stand in the same line, so a message that does not name the module file does
    // not count.
    bool Logged(const QString& start) const
    {
        for (const QString& line : LogLines)
            if (line.contains(start) && line.contains(QLatin1String("libvr_no_network_module.so")))
                return true;
        return false;
    }

    QStringList LogLines;
    // Lets the tests count message boxes: the refused planner start asks for one, the transfer
    // server for none.
    environment::TRecordingMessageDialogs Dialogs;
};

TEST_F(NetworkModuleMissing, ThePlannerLinkFailsAsAFailedListenAndTheRunIsRefused)
{
    TPlanerLink link(QStringLiteral("anna"), {}, QString(), 0);
    EXPECT_FALSE(link.Listen());
    EXPECT_EQ(link.ListeningPort(), 0);
    EXPECT_TRUE(Logged(QStringLiteral("Planer: Port nicht geöffnet: Programmteil"))) << LogLines.join('\n').toStdString();
    // Closing a link that never listened must do no harm and leave it usable for the second Listen
    // below.
    link.Close();

    TStartPlanerAppl starter;
    // The program path is an ordinary one, so that the refusal comes from the link that cannot
    // listen and not from the program.
    EXPECT_FALSE(starter.Run(QStringLiteral("/bin/true"), QString(), {}, {}, QString(), nullptr));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Programmstart nicht gelungen"));
    // A refused run has to leave the starter as if it had not been started, idle and without a
    // link.
    EXPECT_EQ(starter.State(), TStartPlanerAppl::StateIdle);
    EXPECT_EQ(starter.Link(), nullptr);

    // The module found again, the same link listens.
    SetNetworkModuleFile(nullptr);
    // The earlier failure must not stick: the same object tries the module again.
    EXPECT_TRUE(link.Listen());
    EXPECT_GT(link.ListeningPort(), 0);
}

TEST_F(NetworkModuleMissing, TheTransferServerDoesNotOpenAndTheLogSaysWhy)
{
    TMyServerSocket server;
    server.SetPort(0);
    EXPECT_FALSE(server.IsActive());
    EXPECT_FALSE(server.Open());
    EXPECT_FALSE(server.IsActive());
    EXPECT_EQ(server.ListeningPort(), 0);
    EXPECT_TRUE(Logged(QStringLiteral("Transfer-Server: Programmteil"))) << LogLines.join('\n').toStdString();
    // Closing and sending are tried on a server that never opened; neither may crash or bring up a
    // message box.
    server.Close();
    server.SendText(QStringLiteral("Start_of_XML"), nullptr);
    EXPECT_TRUE(Dialogs.Requests.isEmpty());

    SetNetworkModuleFile(nullptr);
    // Opens the same server object with the port set before the failure, so a failed Open must not
    // use up its settings.
    EXPECT_TRUE(server.Open());
    EXPECT_TRUE(server.IsActive());
    EXPECT_GT(server.ListeningPort(), 0);
}

} // namespace

// The project transfer: the drag's file list, the drag source's results and the lock-step
// protocol with a peer on loopback.

#include "TransferLink.h"
#include "TransferSocket.h"

#include "../../mainwindow/tests/MainTestSupport.h"

#include <QDomDocument>
#include <QMimeData>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

using namespace companion;

namespace {

// A planner as the transfer sees it: connects, writes one message and reads the answer.
class TTestPeer {
public:
    // connectToHost returns before the connection stands; it is completed while the waits in
    // Answer() process events.
    explicit TTestPeer(quint16 port) { Socket.connectToHost(QHostAddress::LocalHost, port); }

    // Everything that arrives until nothing more has come for a short while.
    QByteArray Answer(int waitMs = 1500)
    {
        // Waits up to waitMs for the first byte or a lost connection, then reads until a pause of
        // 50 ms brings nothing new. An empty result can thus mean silence or a dropped peer;
        // Dropped() tells them apart.
        QByteArray received;
        (void)QTest::qWaitFor([&] { return Socket.bytesAvailable() > 0 || Socket.state() == QAbstractSocket::UnconnectedState; },
                        waitMs);
        while (Socket.bytesAvailable() > 0) {
            received += Socket.readAll();
            QTest::qWait(50);
        }
        return received;
    }
    // Where no answer is expected the full waitMs passes, so the tests give a short time such as
    // 300 there.
    QByteArray Say(const QByteArray& message, int waitMs = 1500)
    {
        Socket.write(message);
        Socket.flush();
        return Answer(waitMs);
    }
    bool Dropped()
    {
        return QTest::qWaitFor([&] { return Socket.state() == QAbstractSocket::UnconnectedState; }, 1500);
    }

    QTcpSocket Socket;
};

class TransferTest : public maintest::TMainFixture {
protected:
    void SetUp() override
    {
        maintest::TMainFixture::SetUp();
        // Hiding is noted as "-", so one list holds the order of shows and hides, and a "-" at the
        // end means that the display was left hidden.
        Progress.Show = [this](bool show, const QString& text) { Shown << (show ? text : QStringLiteral("-")); };
        Progress.Set = [this](double position) { Positions << position; };
        Link = std::make_unique<TTransferLink>(nullptr, Progress);
        Link->Server().SetPort(0); // any free port: tests run side by side
        // Replaces the real drag, which would need a mouse and a drop target. Returning the
        // allowed action stands for a drop that was taken as offered.
        Link->DragSource().SetDragRunner([](QMimeData*, Qt::DropAction allowed) { return allowed; });
    }
    void TearDown() override
    {
        // The link goes before the base fixture is taken down and while Progress and the lists its
        // callbacks write to still exist.
        Link.reset();
        maintest::TMainFixture::TearDown();
    }

    // Opens a project whose building carries an umlaut, so that its XML has more bytes than
    // characters.
    void OpenProject()
    {
        const QString file = MakeProjectFile(QStringLiteral("Übergabe"), {{1}}, QStringLiteral("Haus Müller"));
        auto project = std::make_unique<calc::TModelVirProject>(file);
        project->OpenDatabase();
        ASSERT_TRUE(project->IsOpen());
        project->LoadObjectTree();
        // Ownership passes to the calc module. The link is never handed a project, so the transfer
        // depends on this current one.
        calc::SetCurrentProject(std::move(project));
    }

    // The result 2 stands for a drop that was taken. The port is asked for after the drag because
    // the server opens with it, and the system chooses the number.
    quint16 StartTransfer()
    {
        EXPECT_EQ(Link->StartProjectDrag(), 2);
        EXPECT_TRUE(Link->Server().IsActive());
        return Link->Server().ListeningPort();
    }

    TTransferProgress Progress;
    QStringList Shown;
    QList<double> Positions;
    std::unique_ptr<TTransferLink> Link;
};

} // namespace

// Five fields of four bytes make 20, the 25 characters of the name and two zero bytes add 27,
// together 47. The first byte, 0x14, is 20 as well, the offset at which the text begins. An empty
// list still gets the header.
TEST(FileListTest, TheCommandNameMakesTheFortySevenByteBlock)
{
    const QByteArray expected = QByteArray::fromHex("14000000" "00000000" "00000000" "00000000" "00000000") +
                                QByteArray("Command: XMLExportOverNet") + QByteArray(2, '\0');
    EXPECT_EQ(FileListBlock({QStringLiteral("Command: XMLExportOverNet")}), expected);
    EXPECT_EQ(expected.size(), 47);
    EXPECT_EQ(FileListBlock({}), QByteArray::fromHex("14000000000000000000000000000000000000" "0000"));
}

TEST(DragSourceTest, ListIsSortedAndIgnoresDuplicates)
{
    TDragXMLSrc source;
    source.AddString(QStringLiteral("b"));
    source.AddString(QStringLiteral("a"));
    source.AddString(QStringLiteral("b"));
    EXPECT_EQ(source.Strings(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(source.StringCount(), 2);
}

// Execute() gives 0 when there is nothing to drag, 1 when the drop was not taken with the offered
// action, and 2 when it was. OnDropping is called for 2 alone. In the last case a move is offered
// and a copy comes back, so the result is 1.
TEST(DragSourceTest, ResultsOfTheDrag)
{
    struct Case {
        const char* Name;
        QStringList Texts;
        TDropEffect Effect;
        Qt::DropAction Taken;
        int Result;
        bool Dropping;
    };
    const Case cases[] = {
        {"nothing to drag", {}, TDropEffect::deCopy, Qt::CopyAction, 0, false},
        {"an empty first text", {QString()}, TDropEffect::deCopy, Qt::CopyAction, 0, false},
        {"copied", {QStringLiteral("x")}, TDropEffect::deCopy, Qt::CopyAction, 2, true},
        {"moved", {QStringLiteral("x")}, TDropEffect::deMove, Qt::MoveAction, 2, true},
        {"released where nothing took it", {QStringLiteral("x")}, TDropEffect::deCopy, Qt::IgnoreAction, 1, false},
        {"taken with another effect", {QStringLiteral("x")}, TDropEffect::deMove, Qt::CopyAction, 1, false},
    };
    for (const Case& c : cases) {
        TDragXMLSrc source;
        for (const QString& text : c.Texts)
            source.AddString(text);
        source.DropEffect = c.Effect;
        // A counter instead of a flag, so that a second notification would show up as well.
        int dropping = 0;
        source.OnDropping = [&](TDragXMLSrc&) { ++dropping; };
        Qt::DropAction offered = Qt::IgnoreAction;
        QByteArray carried;
        QStringList formats;
        // The data is copied out inside the runner, so the checks below don't rely on the object
        // living on after the drag.
        source.SetDragRunner([&](QMimeData* data, Qt::DropAction allowed) {
            offered = allowed;
            carried = data->data(FileListMimeType);
            formats = data->formats();
            return c.Taken;
        });
        EXPECT_EQ(source.Execute(), c.Result) << c.Name;
        EXPECT_EQ(dropping, c.Dropping ? 1 : 0) << c.Name;
        if (c.Result != 0) {
            EXPECT_EQ(offered, c.Effect == TDropEffect::deCopy ? Qt::CopyAction : Qt::MoveAction) << c.Name;
            EXPECT_EQ(formats, QStringList{FileListMimeType}) << c.Name;
            EXPECT_EQ(carried, FileListBlock(c.Texts)) << c.Name;
        }
    }
}

// Runs the protocol once in full: the server greets on connecting, and each message of the peer
// brings the next step, from the start notice through the length to the XML. The words must stay
// as they are spelt here, "Got_legth" and "Transfer_finnished" included, since the program
// compares them exactly.
TEST_F(TransferTest, WholeConversationHandsTheProjectOver)
{
    OpenProject();
    const quint16 port = StartTransfer();
    TTestPeer peer(port);
    EXPECT_EQ(peer.Answer(), "Link_confirmed");
    EXPECT_EQ(peer.Say("Ready_for_transfer"), "Start_of_XML");
    const QByteArray length = peer.Say("Ready_for_XML");
    ASSERT_TRUE(length.startsWith("Length_of_XML: ")) << length.constData();
    const QByteArray xml = peer.Say("Got_legth");
    // The announced length is that of the bytes that arrive; "ü" takes two of them.
    EXPECT_EQ(length, "Length_of_XML: " + QByteArray::number(xml.size()));
    QDomDocument received;
    ASSERT_TRUE(received.setContent(xml)) << xml.left(80).constData();
    EXPECT_EQ(received.documentElement().tagName(), QStringLiteral("project"));
    // The declaration as the peer expects it, with double quotes, and the project's attributes in
    // their fixed order.
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project id=\"1\" name=")) << xml.left(60).constData();
    // The escape \xBC ends before the "l" because that is no hexadecimal digit; a following letter
    // from a to f would be drawn into it.
    EXPECT_TRUE(xml.contains("Haus M\xC3\xBCller")) << xml.constData();
    // Proves that the sample has more bytes than characters. Without that, a length counted in
    // characters would pass the comparison above unnoticed.
    EXPECT_GT(xml.size(), QString::fromUtf8(xml).size());
    EXPECT_TRUE(Dialogs.Requests.isEmpty());

    // No answer follows, but the wait inside Say() gives the server time to handle the message,
    // close and report the success.
    peer.Say("Transfer_finnished", 300);
    EXPECT_FALSE(Link->Server().IsActive());
    EXPECT_TRUE(peer.Dropped());
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Projektübergabe"));
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Das Projekt wurde an den Raumplaner übergeben."));
    // Each message showed the status text with the progress and hid it again.
    EXPECT_EQ(Shown.first(), QStringLiteral("XML-Datei wird geschrieben ..."));
    EXPECT_EQ(Shown.last(), QStringLiteral("-"));
    EXPECT_EQ(Positions.last(), 100.0);
}

// The first two words are valid but come before a document was made. The others differ in case or
// by a trailing newline, which shows that the input is neither trimmed nor folded. None of them
// ends the transfer.
TEST_F(TransferTest, MessagesThatGetNoAnswer)
{
    OpenProject();
    const quint16 port = StartTransfer();
    TTestPeer peer(port);
    // The greeting has to be read first, or it would be taken for the answer to the first message.
    ASSERT_EQ(peer.Answer(), "Link_confirmed");
    // Before any document, and for words that are not exactly the protocol's.
    for (const char* message : {"Ready_for_XML", "Got_legth", "ready_for_transfer", "Ready_for_transfer\n",
                                "READY_FOR_TRANSFER", "Hello"})
        EXPECT_EQ(peer.Say(message, 300), QByteArray()) << message;
    EXPECT_TRUE(Link->Server().IsActive());
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

// The drag and the greeting work without a project; it is first needed at "Ready_for_transfer". As
// no document is made there, the two later steps stay silent too.
TEST_F(TransferTest, WithoutAnOpenProjectNothingIsSent)
{
    const quint16 port = StartTransfer();
    TTestPeer peer(port);
    ASSERT_EQ(peer.Answer(), "Link_confirmed");
    EXPECT_EQ(peer.Say("Ready_for_transfer", 300), QByteArray());
    EXPECT_EQ(peer.Say("Ready_for_XML", 300), QByteArray());
    EXPECT_EQ(peer.Say("Got_legth", 300), QByteArray());
}

// The text after "ERROR: " goes into both the message and the log. The server stays open, so an
// error from the peer does not end the transfer by itself.
TEST_F(TransferTest, PeerErrorIsShownAndLogged)
{
    const quint16 port = StartTransfer();
    TTestPeer peer(port);
    ASSERT_EQ(peer.Answer(), "Link_confirmed");
    EXPECT_EQ(peer.Say("ERROR: disk full", 300), QByteArray());
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Der Raumplaner meldet einen Fehler: disk full"));
    EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Fehler bei der Projektübergabe"));
    EXPECT_TRUE(LogContains(QStringLiteral("disk full")));
    // The prefix counts only in its exact spelling.
    EXPECT_EQ(peer.Say("error: disk full", 300), QByteArray());
    EXPECT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Link->Server().IsActive());
}

// A cancel drops the peer and closes the server without a message to the user.
TEST_F(TransferTest, CancelClosesTheServer)
{
    const quint16 port = StartTransfer();
    TTestPeer peer(port);
    ASSERT_EQ(peer.Answer(), "Link_confirmed");
    peer.Say("CANCEL", 300);
    EXPECT_FALSE(Link->Server().IsActive());
    EXPECT_TRUE(peer.Dropped());
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    // Nothing listens on the old port any more, so a newcomer gets no greeting.
    TTestPeer late(port);
    EXPECT_EQ(late.Answer(500), QByteArray());
}

// A second peer is turned away without a greeting, and the first one's conversation goes on
// undisturbed.
TEST_F(TransferTest, OnlyTheFirstPeerIsServedAndItsLeavingEndsTheTransfer)
{
    OpenProject();
    const quint16 port = StartTransfer();
    TTestPeer first(port);
    ASSERT_EQ(first.Answer(), "Link_confirmed");
    TTestPeer second(port);
    EXPECT_EQ(second.Answer(500), QByteArray());
    EXPECT_TRUE(second.Dropped());
    EXPECT_EQ(first.Say("Ready_for_transfer"), "Start_of_XML");

    // The loss of the connection is noticed through the event loop, so the closing is waited for
    // instead of checked at once.
    first.Socket.disconnectFromHost();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Link->Server().IsActive(); }, 1500));
}

// A repeated drag reuses the open server and its port, so a peer that already knows the number can
// still connect. The command name also stays a single entry in the drag list.
TEST_F(TransferTest, DragOpensTheServerOnceAndAFailedDragIsReported)
{
    const quint16 port = StartTransfer();
    EXPECT_NE(port, 0);
    EXPECT_EQ(Link->StartProjectDrag(), 2);
    EXPECT_EQ(Link->Server().ListeningPort(), port); // opening an open server changes nothing
    EXPECT_EQ(Link->DragSource().Strings(), QStringList{QStringLiteral("Command: XMLExportOverNet")});

    // From here on the drop is taken by nobody. The result becomes 1, and the failure goes to the
    // log without a message box.
    Link->DragSource().SetDragRunner([](QMimeData*, Qt::DropAction) { return Qt::IgnoreAction; });
    EXPECT_EQ(Link->StartProjectDrag(), 1);
    EXPECT_TRUE(LogContains(QStringLiteral("Drag&Drop abgebrochen!")));
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

#pragma once

// Starting the 2D/3D planner and talking to it. The planner gets the port of a loopback listener
// on its command line, logs in there with the port it listens on itself, and the program answers
// over a second connection to that port. Commands in both directions are short XML texts, each
// ending with "</KVR_CMD>". Everything runs on the GUI thread, driven by socket and process events.
// The sockets come from the network module (LoopbackSockets.h), loaded by the first Listen.

#include "LoopbackSockets.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace companion {

// Texts of the protocol.
inline constexpr const char* CommandEnd = "</KVR_CMD>";
inline constexpr const char* ReadyCommand = "<KVR_CMD><ready/></KVR_CMD>";
inline constexpr const char* LoginPrefix = "<KVR_CMD><login replyport=";
inline constexpr const char* SetParentPrefix = "<KVR_CMD><setparent hwnd=";
inline constexpr const char* CloseApplicationCommand = "<KVR_CMD><closeapplication/></KVR_CMD>";
inline constexpr const char* ResultPrefix = "<KVR_CMD><result_kvrxml=";
inline constexpr const char* ExportVersion = "1.2.1";
// The command-line switches that tell the planner where to log in, and with which token.
inline constexpr const char* ReplyPortSwitch = "-replyport";
inline constexpr const char* ReplyTokenSwitch = "-replytoken";
// Most bytes a connection may send without closing a command; a peer that goes beyond is dropped.
inline constexpr int MaxCommandLength = 64 * 1024;
// Most connections that have not logged in yet, held at once; a newcomer beyond them drops the
// oldest, whatever it has sent, so that connections without the token can neither use up the
// program's files nor lock the planner out.
inline constexpr int MaxWaitingConnections = 8;
// How long a connection may stay without its login before it is dropped.
inline constexpr int LoginTimeoutMs = 10000;

// The program's side of one planner conversation: the listener, the framing and handling of the
// planner's commands, and the connection back to the planner. Only a login that carries the token
// handed to the planner on its command line is taken; every other connection is ignored, and once
// the planner has logged in, further connections are refused.
class TPlanerLink : public QObject {
    Q_OBJECT
public:
    TPlanerLink(const QString& userId, const QStringList& moduleIds, const QString& fileToOpen, quint64 parentHandle,
                QObject* parent = nullptr);
    ~TPlanerLink() override;

    // Listens on 127.0.0.1 at a port the system chooses; false when that fails (also when the
    // network module cannot be loaded).
    bool Listen();
    quint16 ListeningPort() const { return FPort; }
    QString Token() const { return FToken; }
    // Stops listening and drops every connection (the planner has ended).
    void Close();
    // How long a connection may wait for its login (tests shorten it); LoginTimeoutMs unless set.
    void SetLoginTimeout(int ms) { FLoginTimeoutMs = ms; }
    // Connections taken that have not logged in (yet).
    int WaitingConnections() const { return int(FWaiting.size()); }
    // Of those, the ones that have begun to send a login (read so far).
    int LoginsBegun() const;

    // The five answers to ready, in the order they are sent.
    QByteArray ModulesCommand() const;
    QByteArray LoginCommand() const;
    QByteArray SetParentCommand() const;
    QByteArray OpenCommand() const;
    static QByteArray ShowCommand();

signals:
    // One complete command was received and handled (also when it was not recognised).
    void CommandHandled(const QByteArray& command);

private:
    void AcceptConnections();
    void ReadFrom(TLoopbackConnection* socket);
    void DispatchCommand(TLoopbackConnection* socket, const QByteArray& command);
    void HandleLogin(TLoopbackConnection* socket, const QByteArray& command);
    void ConnectReplyPort(quint16 port);
    void SendCommand(const QByteArray& command);
    void DropConnection(TLoopbackConnection* socket, const QString& reason);
    bool LoginBegun(TLoopbackConnection* socket) const;
    // Drops the oldest waiting connections until a newcomer fits; false when the planner has
    // logged in meanwhile: the newcomer is refused.
    bool MakeRoomForNewcomer();

    QString FUserId;
    QStringList FModuleIds;
    QString FFileToOpen;
    quint64 FParentHandle = 0;
    QString FToken;
    quint16 FPort = 0;
    TLoopbackServer* FServer = nullptr;
    void Forget(TLoopbackConnection* socket);

    int FLoginTimeoutMs = LoginTimeoutMs;
    QHash<TLoopbackConnection*, QByteArray> FBuffers; // each connection frames its own commands
    QList<TLoopbackConnection*> FWaiting;             // not logged in, oldest first
    QPointer<TLoopbackConnection> FPlanner;           // the connection that logged in with the token
    QPointer<TLoopbackConnection> FReply;             // the connection back to the planner
};

// One planner run: starts the planner process with the link's port and token and returns when
// the process has ended. The program's main window is hidden meanwhile.
class TStartPlanerAppl : public QObject {
    Q_OBJECT
public:
    enum TState { StateIdle = 1, StateReceived = 2, StateStarted = 3 };

    explicit TStartPlanerAppl(QObject* parent = nullptr);
    ~TStartPlanerAppl() override;

    // True when the planner was started; returns once it has ended. ProgramPath names the
    // planner's program file; its folder is the working folder. Switches follow the link's own
    // arguments on the command line.
    bool Run(const QString& programPath, const QString& fileToOpen, const QStringList& switches,
             const QStringList& moduleIds, const QString& userId, QWidget* parentForm);

    int State() const { return FState; }
    // The link of the current run (tests); null before a run and after it.
    TPlanerLink* Link() const { return FLink.get(); }

private:
    void SetIdle();

    int FState = StateIdle;
    std::unique_ptr<TPlanerLink> FLink;
};

} // namespace companion

// The module of the loopback sockets (LoopbackSockets.h): QTcpServer and QTcpSocket behind the
// program's interface. Linked with Qt alone; its two factories are the only symbols it exports.

#include "LoopbackSockets.h"

#include <QHostAddress>
#include <QSignalBlocker>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace {

static_assert(static_cast<int>(companion::TSocketState::Unconnected) == QAbstractSocket::UnconnectedState
              && static_cast<int>(companion::TSocketState::HostLookup) == QAbstractSocket::HostLookupState
              && static_cast<int>(companion::TSocketState::Connecting) == QAbstractSocket::ConnectingState
              && static_cast<int>(companion::TSocketState::Connected) == QAbstractSocket::ConnectedState
              && static_cast<int>(companion::TSocketState::Bound) == QAbstractSocket::BoundState
              && static_cast<int>(companion::TSocketState::Listening) == QAbstractSocket::ListeningState
              && static_cast<int>(companion::TSocketState::Closing) == QAbstractSocket::ClosingState);

// Calls a copy of the callback: the callback may replace or drop the one stored.
template <typename TCallback, typename... TArgs>
void Call(const TCallback& callback, const TArgs&... args)
{
    if (callback) {
        const TCallback call = callback;
        call(args...);
    }
}

class TTcpConnection final : public companion::TLoopbackConnection {
public:
    // Takes the socket as its child.
    TTcpConnection(QTcpSocket* socket, QObject* parent) : FSocket(socket)
    {
        setParent(parent);
        FSocket->setParent(this);
        connect(FSocket, &QTcpSocket::readyRead, this, [this] { Call(FOnReadyRead); });
        connect(FSocket, &QTcpSocket::disconnected, this, [this] { Call(FOnDisconnected); });
        connect(FSocket, &QTcpSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError) { Call(FOnError, FSocket->errorString()); });
    }
    ~TTcpConnection() override
    {
        // The socket, deleted after this as a child, aborts a connection still open: no callback
        // of an owner that may be gone with it is called for that.
        FSocket->disconnect(this);
    }

    void ConnectToLoopback(quint16 port) override { FSocket->connectToHost(QHostAddress::LocalHost, port); }
    companion::TSocketState State() const override { return static_cast<companion::TSocketState>(FSocket->state()); }
    bool IsLoopbackPeer() const override { return FSocket->peerAddress().isLoopback(); }
    QByteArray ReadAll() override
    {
        // Also what the system holds and the socket has not taken yet: a connection read right
        // after it was accepted, or before a newcomer pushes the oldest out, shows what its peer
        // sent already. Quietly, as its reader is here already: no readyRead comes back into it.
        if (FSocket->state() == QAbstractSocket::ConnectedState) {
            const QSignalBlocker quiet(FSocket);
            FSocket->waitForReadyRead(0);
        }
        return FSocket->readAll();
    }
    qint64 Write(const QByteArray& bytes) override { return FSocket->write(bytes); }
    qint64 BytesToWrite() const override { return FSocket->bytesToWrite(); }
    void Abort() override { FSocket->abort(); }

    void SetOnReadyRead(std::function<void()> callback) override { FOnReadyRead = std::move(callback); }
    void SetOnDisconnected(std::function<void()> callback) override { FOnDisconnected = std::move(callback); }
    void SetOnError(std::function<void(const QString&)> callback) override { FOnError = std::move(callback); }
    void Unhook() override
    {
        FOnReadyRead = nullptr;
        FOnDisconnected = nullptr;
        FOnError = nullptr;
    }

private:
    QTcpSocket* FSocket;
    std::function<void()> FOnReadyRead;
    std::function<void()> FOnDisconnected;
    std::function<void(const QString&)> FOnError;
};

class TTcpServer final : public companion::TLoopbackServer {
public:
    explicit TTcpServer(QObject* parent) : FServer(new QTcpServer(this))
    {
        setParent(parent);
        connect(FServer, &QTcpServer::newConnection, this, [this] { Call(FOnNewConnection); });
    }
    ~TTcpServer() override { FServer->disconnect(this); }

    bool Listen(quint16 port) override { return FServer->listen(QHostAddress::LocalHost, port); }
    bool IsListening() const override { return FServer->isListening(); }
    quint16 Port() const override { return FServer->serverPort(); }
    QString ErrorText() const override { return FServer->errorString(); }
    void Close() override { FServer->close(); }
    companion::TLoopbackConnection* NextPendingConnection() override
    {
        QTcpSocket* socket = FServer->nextPendingConnection();
        return socket ? new TTcpConnection(socket, this) : nullptr;
    }

    void SetOnNewConnection(std::function<void()> callback) override { FOnNewConnection = std::move(callback); }

private:
    QTcpServer* FServer;
    std::function<void()> FOnNewConnection;
};

} // namespace

extern "C" __attribute__((visibility("default"))) companion::TLoopbackServer* VrNewLoopbackServer(QObject* parent)
{
    return new TTcpServer(parent);
}

extern "C" __attribute__((visibility("default"))) companion::TLoopbackConnection* VrNewLoopbackConnection(QObject* parent)
{
    return new TTcpConnection(new QTcpSocket, parent);
}

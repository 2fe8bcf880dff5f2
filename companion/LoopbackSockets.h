#pragma once

// Sockets on loopback for the companion links, without Qt Network in the program: they live in the
// module libvr_network_module.so (QTcpServer and QTcpSocket), which is loaded when a link first
// listens or connects, so that a start does not load Qt Network and the libraries it brings.
//
// The classes below are the whole contract between the program and the module: pure virtual
// functions and inline destructors over QObject, whose code is Qt Core's, so neither side needs a
// symbol of the other. They are QObjects so that the links own them the way they owned Qt's
// sockets: as children of a parent, released with deleteLater() (never deleted inside one of their
// own callbacks) and watched with QPointer. A callback is called on the GUI thread from the socket's own signal, in the order Qt
// emits them; a callback may drop its connection (Unhook, Abort, deleteLater).

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace companion {

// The states of QAbstractSocket::SocketState, in its order.
enum class TSocketState { Unconnected, HostLookup, Connecting, Connected, Bound, Listening, Closing };

// One TCP connection on loopback: accepted by a TLoopbackServer or opened by ConnectToLoopback.
class TLoopbackConnection : public QObject {
public:
    ~TLoopbackConnection() override {}

    // Opens the connection to 127.0.0.1 at the port; what is written meanwhile waits until it stands.
    virtual void ConnectToLoopback(quint16 port) = 0;
    virtual TSocketState State() const = 0;
    // True when the peer's address is a loopback address.
    virtual bool IsLoopbackPeer() const = 0;
    // What has arrived, also what the system holds and no readyRead has told yet.
    virtual QByteArray ReadAll() = 0;
    // The bytes taken for sending, or -1.
    virtual qint64 Write(const QByteArray& bytes) = 0;
    // Bytes written but not sent yet.
    virtual qint64 BytesToWrite() const = 0;
    // Drops the connection at once, without sending what waits.
    virtual void Abort() = 0;

    virtual void SetOnReadyRead(std::function<void()> callback) = 0;
    virtual void SetOnDisconnected(std::function<void()> callback) = 0;
    // The socket's error, with its text.
    virtual void SetOnError(std::function<void(const QString& text)> callback) = 0;
    // Drops every callback: nothing of the connection reaches its owner any more.
    virtual void Unhook() = 0;
};

// A listener on 127.0.0.1.
class TLoopbackServer : public QObject {
public:
    ~TLoopbackServer() override {}

    // Listens on 127.0.0.1 at the port, or at one the system chooses for 0; false when that fails.
    virtual bool Listen(quint16 port) = 0;
    virtual bool IsListening() const = 0;
    // The port listened on; 0 when not listening.
    virtual quint16 Port() const = 0;
    // Why the last Listen failed.
    virtual QString ErrorText() const = 0;
    // Stops listening; connections already taken stay.
    virtual void Close() = 0;
    // The next connection that came in, or null. It is a child of the server (deleted with it)
    // until its taker gives it another parent.
    virtual TLoopbackConnection* NextPendingConnection() = 0;

    virtual void SetOnNewConnection(std::function<void()> callback) = 0;
};

// The module's file and its two entries, each of type TNew... below.
inline constexpr const char* NetworkModule = "libvr_network_module.so";
inline constexpr const char* NewServerEntry = "VrNewLoopbackServer";
inline constexpr const char* NewConnectionEntry = "VrNewLoopbackConnection";
using TNewLoopbackServer = TLoopbackServer*(QObject* parent);
using TNewLoopbackConnection = TLoopbackConnection*(QObject* parent);

// A new server or connection, a child of the parent; null when the module cannot be loaded, and
// *error then says why.
TLoopbackServer* NewLoopbackServer(QObject* parent, QString* error);
TLoopbackConnection* NewLoopbackConnection(QObject* parent, QString* error);

// Drops a connection of the caller's: no more callbacks, closed at once, deleted once control is
// back in the event loop (so also from within one of its callbacks).
void DiscardConnection(TLoopbackConnection* connection);

// The module file the two above load from (tests name one that does not exist); NetworkModule
// unless set.
void SetNetworkModuleFile(const char* name);

} // namespace companion

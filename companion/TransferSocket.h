#pragma once

// The pieces of handing the open project to the building planner: the drag that carries one pseudo
// file name (never project data) and the server the planner connects to afterwards to fetch the
// project XML. Both run on the GUI thread; the server is event-driven and listens on loopback only.

#include "LoopbackSockets.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QMimeData;

namespace companion {

/// The port the planner connects to.
inline constexpr quint16 TransferPort = 50829;
/// The one file name the drag carries.
inline const QString TransferCommandName = QStringLiteral("Command: XMLExportOverNet");
/// The format under which the drag offers its file list.
inline const QString FileListMimeType = QStringLiteral("application/x-virelto-file-list");

/// The file list of a drag in the Windows DROPFILES layout: a 20-byte header (offset of the first
/// name 20, drop point 0/0, non-client 0, wide 0), each name as 8-bit text with a zero byte, and
/// one more zero byte.
QByteArray FileListBlock(const QStringList& names);

enum class TDropEffect { deCopy, deMove };

/// The drag source: a sorted list of texts (duplicates ignored) offered as a file list.
class TDragXMLSrc {
public:
    /// Runs the system's modal drag with the data and the allowed action; answers the action taken.
    using TDragRunner = std::function<Qt::DropAction(QMimeData* data, Qt::DropAction allowed)>;

    explicit TDragXMLSrc(QObject* dragOwner = nullptr);

    void Clear() { FStrings.clear(); }
    void AddString(const QString& text);
    int StringCount() const { return static_cast<int>(FStrings.size()); }
    const QStringList& Strings() const { return FStrings; }

    TDropEffect DropEffect = TDropEffect::deCopy;
    /// Fired when the drop was taken with the requested effect, before Execute answers.
    std::function<void(TDragXMLSrc&)> OnDropping;

    /// 0: nothing to drag; 1: cancelled or refused by the target; 2: dropped with the requested
    /// effect.
    int Execute();
    /// Replaces the drag loop (tests); an empty runner restores the system's.
    void SetDragRunner(TDragRunner runner) { FRunner = std::move(runner); }

private:
    QStringList FStrings;
    QObject* FDragOwner;
    TDragRunner FRunner;
};

/// The transfer server. A started transfer opens it; it takes the first client that connects and
/// refuses any further one, and closes when the transfer ends (Close, or the client goes away).
/// Its socket comes from the network module, loaded by the first Open.
class TMyServerSocket : public QObject {
    Q_OBJECT
public:
    /// Receives one message of the client: the whole text (read callback) or the text after the
    /// "ERROR: " prefix (error callback).
    using TCallback = std::function<void(TMyServerSocket& server, const QString& text, TLoopbackConnection* client)>;

    explicit TMyServerSocket(QObject* parent = nullptr);
    ~TMyServerSocket() override;

    void SetPort(quint16 port) { FPort = port; }
    quint16 Port() const { return FPort; }
    /// The port actually listened on (differs from Port when that is 0).
    quint16 ListeningPort() const;
    /// Starts listening on loopback; an open server stays as it is. False when the port is taken
    /// or the network module cannot be loaded.
    bool Open();
    /// Stops listening and drops the client.
    void Close();
    bool IsActive() const;
    /// Sends the text as UTF-8 to the client while the server is active.
    void SendText(const QString& text, TLoopbackConnection* client);

    TCallback OnRead;
    TCallback OnError;

private:
    void ClientConnect();
    void ClientRead(TLoopbackConnection* client);

    TLoopbackServer* FServer = nullptr; // made by the first Open
    QPointer<TLoopbackConnection> FClient;
    quint16 FPort = TransferPort;
};

} // namespace companion

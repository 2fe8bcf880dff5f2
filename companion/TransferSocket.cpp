/*
 * Packs texts into a file-list block and drags it, and runs a loopback server that talks to one
 * client at a time. A connection passes from ClientConnect to ClientRead, which hands each text to
 * OnRead or OnError; the owner answers through SendText. FClient marks the current peer and ties
 * these together: it decides who is turned away, who may be sent to and whose disconnect closes
 * the server.
 */
#include "TransferSocket.h"

#include "logger.h"

#include <QDrag>
#include <QMimeData>
#include <QtEndian>

#include <algorithm>

namespace companion {

namespace {

const QByteArray LinkConfirmed = QByteArrayLiteral("Link_confirmed");
const QString ErrorPrefix = QStringLiteral("ERROR: ");

void AppendInt32(QByteArray& block, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    block.append(bytes, 4);
}

} // namespace

// For the single name "ab" the block is 24 bytes: 20 of header, 3 for the name with its zero byte
// and 1 for the closing zero.
QByteArray FileListBlock(const QStringList& names)
{
    QByteArray block;
    AppendInt32(block, 20);
    for (int i = 0; i < 4; ++i)
        AppendInt32(block, 0);
    for (const QString& name : names) {
        block.append(name.toLatin1());
        block.append('\0');
    }
    block.append('\0');
    return block;
}

// --- drag source ------------------------------------------------------------------------------------

TDragXMLSrc::TDragXMLSrc(QObject* dragOwner) : FDragOwner(dragOwner) {}

void TDragXMLSrc::AddString(const QString& text)
{
    const auto at = std::lower_bound(FStrings.begin(), FStrings.end(), text);
    if (at != FStrings.end() && *at == text)
        return;
    FStrings.insert(at, text);
}

int TDragXMLSrc::Execute()
{
    // The list is sorted, so an empty text would stand first and this one check finds it; inside
    // the block it would read as the end of the list.
    if (FStrings.isEmpty() || FStrings.first().isEmpty())
        return 0;
    const Qt::DropAction requested = DropEffect == TDropEffect::deCopy ? Qt::CopyAction : Qt::MoveAction;
    // The drag owns its data from the start; the data never carry more than the file list.
    auto* data = new QMimeData;
    data->setData(FileListMimeType, FileListBlock(FStrings));
    Qt::DropAction taken = Qt::IgnoreAction;
    if (FRunner) {
        taken = FRunner(data, requested);
        delete data;
    } else {
        QDrag drag(FDragOwner);
        drag.setMimeData(data);
        taken = drag.exec(requested, requested);
    }
    if (taken != requested)
        return 1;
    if (OnDropping)
        OnDropping(*this);
    return 2;
}

// --- server -------------------------------------------------------------------------------------------

TMyServerSocket::TMyServerSocket(QObject* parent) : QObject(parent) {}

TMyServerSocket::~TMyServerSocket()
{
    Close();
}

quint16 TMyServerSocket::ListeningPort() const
{
    return IsActive() ? FServer->Port() : 0;
}

bool TMyServerSocket::Open()
{
    // A failed creation leaves FServer null, so the next Open tries again.
    if (!FServer) {
        // The network module is loaded here, when a transfer starts, not when the program starts.
        QString error;
        FServer = NewLoopbackServer(this, &error);
        if (!FServer) {
            environment::Log().Write(2, environment::lkError, QStringLiteral("Transfer-Server: ") + error);
            return false;
        }
        FServer->SetOnNewConnection([this] { ClientConnect(); });
    }
    // FPort is not looked at here: a port set while listening counts from the next Open after a
    // Close.
    if (FServer->IsListening())
        return true;
    // Only programs of this machine may fetch the project.
    return FServer->Listen(FPort);
}

void TMyServerSocket::Close()
{
    if (FServer)
        FServer->Close();
    if (TLoopbackConnection* client = FClient) {
        // Cleared before the discard, so a disconnect reported during it no longer matches FClient
        // and does not enter Close again.
        FClient = nullptr;
        DiscardConnection(client);
    }
}

bool TMyServerSocket::IsActive() const
{
    return FServer && FServer->IsListening();
}

void TMyServerSocket::SendText(const QString& text, TLoopbackConnection* client)
{
    if (!client || !IsActive() || client != FClient)
        return;
    client->Write(text.toUtf8());
}

void TMyServerSocket::ClientConnect()
{
    while (TLoopbackConnection* socket = FServer->NextPendingConnection()) {
        if (FClient || !socket->IsLoopbackPeer()) {
            // One transfer, one peer: a second client is turned away.
            DiscardConnection(socket);
            continue;
        }
        FClient = socket;
        socket->SetOnReadyRead([this, socket] { ClientRead(socket); });
        // The transfer ends with its peer.
        socket->SetOnDisconnected([this, socket] {
            // A late disconnect of an earlier client must not close a server that was opened again
            // for another.
            if (socket == FClient)
                Close();
        });
        socket->Write(LinkConfirmed);
    }
}

void TMyServerSocket::ClientRead(TLoopbackConnection* client)
{
    // One read is one message: the peer sends one message and waits for the answer.
    const QString text = QString::fromUtf8(client->ReadAll());
    if (text.startsWith(ErrorPrefix)) {
        if (OnError)
            OnError(*this, text.mid(ErrorPrefix.size()), client);
    } else if (OnRead) {
        // OnRead may call Close and so discard the client; nothing here may use client after this
        // call.
        OnRead(*this, text, client);
    }
}

} // namespace companion

#include "moc_TransferSocket.cpp"

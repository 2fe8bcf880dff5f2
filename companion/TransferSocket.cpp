#include "TransferSocket.h"

#include <QDrag>
#include <QMimeData>
#include <QTcpServer>
#include <QTcpSocket>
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

TMyServerSocket::TMyServerSocket(QObject* parent) : QObject(parent), FServer(new QTcpServer(this))
{
    connect(FServer, &QTcpServer::newConnection, this, &TMyServerSocket::ClientConnect);
}

TMyServerSocket::~TMyServerSocket()
{
    Close();
}

quint16 TMyServerSocket::ListeningPort() const
{
    return FServer->isListening() ? FServer->serverPort() : 0;
}

bool TMyServerSocket::Open()
{
    if (FServer->isListening())
        return true;
    // Only programs of this machine may fetch the project.
    return FServer->listen(QHostAddress::LocalHost, FPort);
}

void TMyServerSocket::Close()
{
    FServer->close();
    if (QTcpSocket* client = FClient) {
        FClient = nullptr;
        client->disconnect(this);
        client->abort();
        client->deleteLater();
    }
}

bool TMyServerSocket::IsActive() const
{
    return FServer->isListening();
}

void TMyServerSocket::SendText(const QString& text, QTcpSocket* client)
{
    if (!client || !IsActive() || client != FClient)
        return;
    client->write(text.toUtf8());
}

void TMyServerSocket::ClientConnect()
{
    while (QTcpSocket* socket = FServer->nextPendingConnection()) {
        if (FClient || !socket->peerAddress().isLoopback()) {
            // One transfer, one peer: a second client is turned away.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        FClient = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ClientRead(socket); });
        // The transfer ends with its peer.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (socket == FClient)
                Close();
        });
        socket->write(LinkConfirmed);
    }
}

void TMyServerSocket::ClientRead(QTcpSocket* client)
{
    // One read is one message: the peer sends one message and waits for the answer.
    const QString text = QString::fromUtf8(client->readAll());
    if (text.startsWith(ErrorPrefix)) {
        if (OnError)
            OnError(*this, text.mid(ErrorPrefix.size()), client);
    } else if (OnRead) {
        OnRead(*this, text, client);
    }
}

} // namespace companion

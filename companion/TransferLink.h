#pragma once

// The project transfer to the building planner: a drag of the project node opens the transfer
// server and drags the one command name; the planner then connects and fetches the project XML in
// lock-step:
//   (connect)              -> "Link_confirmed"
//   "Ready_for_transfer"   -> "Start_of_XML"           (the document is built from the open project)
//   "Ready_for_XML"        -> "Length_of_XML: <n>"     (n = bytes of the UTF-8 text that follows)
//   "Got_legth"            -> the XML text
//   "Transfer_finnished"   -> server closed, the user is told
//   "CANCEL"               -> server closed
//   "ERROR: <message>"     -> the user and the log are told
// Any other text, and a request that finds no document, gets no answer.

#include "TransferSocket.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>

namespace companion {

/// Where the transfer shows its progress (the main window's status bar).
struct TTransferProgress {
    std::function<void(bool show, const QString& text)> Show;
    std::function<void(double position)> Set;
};

class TTransferLink : public QObject {
    Q_OBJECT
public:
    /// DragOwner is the widget the drag starts from.
    TTransferLink(QObject* dragOwner, TTransferProgress progress, QObject* parent = nullptr);
    ~TTransferLink() override;

    /// A drag of the project node: opens the server and runs the drag. Answers the drag's result
    /// (0 failed, 1 cancelled, 2 dropped).
    int StartProjectDrag();

    TDragXMLSrc& DragSource() { return FDragSource; }
    TMyServerSocket& Server() { return *FServer; }

    /// The handlers of the client's messages.
    void ServerRead(TMyServerSocket& server, const QString& text, TLoopbackConnection* client);
    void ServerError(TMyServerSocket& server, const QString& text, TLoopbackConnection* client);

private:
    void BuildDocument();
    void HandleMessage(TMyServerSocket& server, const QString& text, TLoopbackConnection* client);

    TDragXMLSrc FDragSource;
    TMyServerSocket* FServer;
    TTransferProgress FProgress;
    std::optional<QByteArray> FDocument; // the document's text (UTF-8) of the last "Ready_for_transfer"
};

} // namespace companion

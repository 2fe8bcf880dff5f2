/*
 * Offers the open project to a peer program: a drag hands over one command name, and the server
 * opened just before it answers the texts that come back. TMyServerSocket passes each incoming
 * text to ServerRead or ServerError, and HandleMessage picks the answer. The steps share
 * FDocument: the first request builds it, and the length and the XML are both taken from that one
 * copy. The server stays open when StartProjectDrag returns, because the exchange runs on socket
 * events.
 */
#include "TransferLink.h"

#include "ProjectXml.h"
#include "modVirProject.h"

#include "frmMeldungI18N.h"
#include "logger.h"

namespace companion {

namespace {

constexpr int txtCaptionError = 99;
constexpr int txtError = 5225;
constexpr int txtTransferring = 5864;
constexpr int txtCheckInstallation = 5873;
constexpr int txtDragFailed = 6439;
constexpr int txtDoneCaption = 6440;
constexpr int txtDoneMessage = 6441;
constexpr int txtPeerError = 6442;
constexpr int txtPeerErrorCaption = 6443;

void LogLine(int level, int kind, const QString& line)
{
    environment::Log().Write(level, kind, line);
}

// The progress for a scope: shown with the transfer's text, set to 100 and hidden on every way out.
class TProgressScope {
public:
    explicit TProgressScope(const TTransferProgress& progress) : FProgress(progress)
    {
        if (FProgress.Show)
            FProgress.Show(true, environment::GetText(txtTransferring));
    }
    ~TProgressScope()
    {
        if (FProgress.Set)
            FProgress.Set(100);
        if (FProgress.Show)
            FProgress.Show(false, {});
    }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    const TTransferProgress& FProgress;
};

} // namespace

TTransferLink::TTransferLink(QObject* dragOwner, TTransferProgress progress, QObject* parent)
    : QObject(parent), FDragSource(dragOwner), FServer(new TMyServerSocket(this)), FProgress(std::move(progress))
{
    FServer->SetPort(TransferPort);
    // The callbacks can hold a plain this because the server is a child of the link and is deleted
    // with it.
    FServer->OnRead = [this](TMyServerSocket& server, const QString& text, TLoopbackConnection* client) {
        ServerRead(server, text, client);
    };
    FServer->OnError = [this](TMyServerSocket& server, const QString& text, TLoopbackConnection* client) {
        ServerError(server, text, client);
    };
}

TTransferLink::~TTransferLink() = default;

int TTransferLink::StartProjectDrag()
{
    // Stays 0 when an exception comes before Execute has answered, so the caller then reads a
    // failed drag.
    int result = 0;
    try {
        // Opened ahead of the drag, since Execute returns after the drop and the peer may connect
        // as soon as it has the name. A server still listening from an earlier drag is reused.
        if (!FServer->Open())
            LogLine(2, environment::lkWarning,
                    QStringLiteral("Transfer-Server konnte nicht geöffnet werden, Port %1").arg(FServer->Port()));
        FDragSource.Clear();
        FDragSource.AddString(TransferCommandName);
        result = FDragSource.Execute();
        if (result == 2) {
            LogLine(3, environment::lkInfo, QStringLiteral("Drag&Drop Ausgeführt!"));
        } else if (result == 1) {
            LogLine(3, environment::lkInfo, QStringLiteral("Drag&Drop abgebrochen!"));
        } else {
            environment::ShowErrorBox(environment::GetText(txtDragFailed) + QLatin1Char(' ') +
                                          environment::GetText(txtCheckInstallation),
                                      environment::GetText(txtCaptionError));
            LogLine(1, environment::lkError, QStringLiteral("Drag&Drop fehlgesachlagen!"));
        }
    } catch (const std::exception&) {
        LogLine(1, environment::lkError, QStringLiteral("Drag&Drop hat einen Fehler verursacht!"));
    }
    return result;
}

void TTransferLink::ServerRead(TMyServerSocket& server, const QString& text, TLoopbackConnection* client)
{
    // The scope covers one message, so the progress appears and disappears again for each text,
    // even one that gets no answer.
    TProgressScope progress(FProgress);
    HandleMessage(server, text, client);
}

void TTransferLink::HandleMessage(TMyServerSocket& server, const QString& text, TLoopbackConnection* client)
{
    if (text == QLatin1String("Ready_for_transfer")) {
        BuildDocument();
        if (FDocument)
            server.SendText(QStringLiteral("Start_of_XML"), client);
    } else if (text == QLatin1String("Ready_for_XML")) {
        // Bytes are counted, not characters: "Tür" has 3 characters but would be announced as 4.
        if (FDocument)
            server.SendText(QStringLiteral("Length_of_XML: ") + QString::number(FDocument->size()), client);
    } else if (text == QLatin1String("Got_legth")) {
        // SendText turns the string back into UTF-8; for valid text without a byte order mark this
        // gives the same bytes, so the announced length still fits.
        if (FDocument)
            server.SendText(QString::fromUtf8(*FDocument), client);
    } else if (text == QLatin1String("Transfer_finnished")) {
        server.Close();
        environment::ShowInfoBox(environment::GetText(txtDoneCaption), environment::GetText(txtDoneMessage));
    } else if (text == QLatin1String("CANCEL")) {
        server.Close();
    }
}

void TTransferLink::ServerError(TMyServerSocket&, const QString& text, TLoopbackConnection*)
{
    // The peer's error does not close the server; that is left to the closing messages or to the
    // disconnect.
    environment::ShowErrorBox(environment::GetText(txtPeerError) + QLatin1Char(' ') + text,
                              environment::GetText(txtPeerErrorCaption));
    LogLine(1, environment::lkError, text);
}

void TTransferLink::BuildDocument()
{
    // Cleared first, so that without an open project the text of an earlier transfer cannot go
    // out; the later requests then find no document.
    FDocument.reset();
    calc::TModelVirProject* project = calc::CurrentProject();
    if (!project || !project->IsOpen())
        return;
    calc::TXmlElement doc = calc::NewProjectTree();
    try {
        calc::ExportProjectXml(*project, doc);
    } catch (const std::exception& e) {
        // Reported once; the peer gets what was built.
        environment::ShowErrorBox(environment::GetText(txtError) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    FDocument = calc::ProjectXmlText(doc, false);
}

} // namespace companion

#include "moc_TransferLink.cpp"

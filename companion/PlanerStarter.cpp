#include "PlanerStarter.h"

#include "frmMeldungI18N.h"
#include "logger.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace companion {

namespace {

void LogLine(int kind, const QString& line)
{
    environment::Log().Write(2, kind, line);
}

// Values go into attributes between double quotes: XML's own escapes keep them from ending the
// attribute or the command.
QByteArray AttributeValue(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;")).toUtf8();
}

QByteArray Command(const QByteArray& body)
{
    return QByteArray("<KVR_CMD>") + body + QByteArray(CommandEnd);
}

// The text between the first and the second double quote; empty when there are fewer.
QByteArray FirstQuoted(const QByteArray& command)
{
    const int open = command.indexOf('"');
    const int close = open < 0 ? -1 : command.indexOf('"', open + 1);
    return close < 0 ? QByteArray() : command.mid(open + 1, close - open - 1);
}

QByteArray AttributeOf(const QByteArray& command, const QByteArray& name)
{
    const QByteArray key = ' ' + name + "=\"";
    const int start = command.indexOf(key);
    if (start < 0)
        return {};
    const int from = start + key.size();
    const int end = command.indexOf('"', from);
    return end < 0 ? QByteArray() : command.mid(from, end - from);
}

bool SameToken(const QByteArray& given, const QByteArray& expected)
{
    // Compared in full whatever differs first, so that the time taken tells nothing.
    if (given.size() != expected.size() || expected.isEmpty())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < expected.size(); ++i)
        diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return diff == 0;
}

QString NewToken()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// --- TPlanerLink ------------------------------------------------------------------------------

TPlanerLink::TPlanerLink(const QString& userId, const QStringList& moduleIds, const QString& fileToOpen,
                         quint64 parentHandle, QObject* parent)
    : QObject(parent), FUserId(userId), FModuleIds(moduleIds), FFileToOpen(fileToOpen), FParentHandle(parentHandle),
      FToken(NewToken())
{
}

TPlanerLink::~TPlanerLink()
{
    Close();
}

bool TPlanerLink::Listen()
{
    if (FServer)
        return true;
    QString error;
    FServer = NewLoopbackServer(this, &error);
    if (FServer) {
        FServer->SetOnNewConnection([this] { AcceptConnections(); });
        if (FServer->Listen(0)) {
            FPort = FServer->Port();
            return true;
        }
        error = FServer->ErrorText();
        delete FServer;
        FServer = nullptr;
    }
    LogLine(environment::lkError, QStringLiteral("Planer: Port nicht geöffnet: ") + error);
    return false;
}

void TPlanerLink::Close()
{
    if (FServer) {
        FServer->Close();
        delete FServer;
        FServer = nullptr;
    }
    const QList<TLoopbackConnection*> sockets = FBuffers.keys();
    FBuffers.clear();
    FWaiting.clear();
    for (TLoopbackConnection* socket : sockets)
        DiscardConnection(socket);
    if (FReply)
        DiscardConnection(FReply);
}

void TPlanerLink::AcceptConnections()
{
    while (TLoopbackConnection* socket = FServer ? FServer->NextPendingConnection() : nullptr) {
        socket->setParent(this);
        if (!socket->IsLoopbackPeer()) {
            DropConnection(socket, QStringLiteral("nicht vom eigenen Rechner"));
            continue;
        }
        if (FPlanner) {
            DropConnection(socket, QStringLiteral("der Planer ist schon angemeldet"));
            continue;
        }
        if (FWaiting.size() >= MaxWaitingConnections && !MakeRoomForNewcomer()) {
            DropConnection(socket, QStringLiteral("der Planer ist schon angemeldet"));
            continue;
        }
        FBuffers.insert(socket, QByteArray());
        FWaiting.append(socket);
        socket->SetOnReadyRead([this, socket] { ReadFrom(socket); });
        socket->SetOnDisconnected([this, socket] {
            Forget(socket);
            socket->deleteLater();
        });
        QTimer::singleShot(FLoginTimeoutMs, socket, [this, socket] {
            if (FWaiting.contains(socket))
                DropConnection(socket, QStringLiteral("keine Anmeldung"));
        });
        ReadFrom(socket);
    }
}

bool TPlanerLink::LoginBegun(TLoopbackConnection* socket) const
{
    const QByteArray bytes = FBuffers.value(socket);
    const QByteArray login(LoginPrefix);
    return !bytes.isEmpty() && (login.startsWith(bytes) || bytes.startsWith(login));
}

int TPlanerLink::LoginsBegun() const
{
    return int(std::count_if(FWaiting.begin(), FWaiting.end(), [this](TLoopbackConnection* s) { return LoginBegun(s); }));
}

bool TPlanerLink::MakeRoomForNewcomer()
{
    // What the waiting connections have sent so far counts: a login already there is taken before
    // one is chosen.
    const QList<TLoopbackConnection*> waiting = FWaiting;
    for (TLoopbackConnection* socket : waiting)
        if (FWaiting.contains(socket))
            ReadFrom(socket);
    if (FPlanner)
        return false;
    // The oldest goes, whatever it has sent: the opening of a login is no secret, only the token is,
    // so a connection without it never keeps out a newcomer that may still show it. The planner
    // sends its login as soon as it has connected, so the oldest is the least likely to be it.
    while (FWaiting.size() >= MaxWaitingConnections)
        DropConnection(FWaiting.first(), QStringLiteral("zu viele Verbindungen ohne Anmeldung"));
    return true;
}

void TPlanerLink::ReadFrom(TLoopbackConnection* socket)
{
    const QByteArray end(CommandEnd);
    const QByteArray bytes = socket->ReadAll();
    // Byte by byte, so that a command ends at its first closing tag and two commands in one
    // segment are handled one after the other.
    for (char byte : bytes) {
        auto it = FBuffers.find(socket);
        if (it == FBuffers.end())
            return; // dropped while handling an earlier command
        it->append(byte);
        if (it->endsWith(end)) {
            const QByteArray command = *it;
            it->clear(); // emptied before handling: a command that fails is not handled again
            DispatchCommand(socket, command);
        } else if (it->size() > MaxCommandLength) {
            DropConnection(socket, QStringLiteral("Befehl ohne Ende"));
            return;
        }
    }
}

void TPlanerLink::DispatchCommand(TLoopbackConnection* socket, const QByteArray& command)
{
    const bool fromPlanner = FPlanner && FPlanner == socket;
    if (command.startsWith(LoginPrefix)) {
        HandleLogin(socket, command);
    } else if (!fromPlanner) {
        // Nothing but the login is taken from a connection that has not logged in.
    } else if (QString::fromLatin1(command).compare(QLatin1String(ReadyCommand), Qt::CaseInsensitive) == 0) {
        SendCommand(ModulesCommand());
        SendCommand(LoginCommand());
        if (FParentHandle != 0)
            SendCommand(SetParentCommand());
        SendCommand(OpenCommand());
        SendCommand(ShowCommand());
    }
    // setparent, closeapplication and result need no action of the program.
    emit CommandHandled(command);
}

void TPlanerLink::HandleLogin(TLoopbackConnection* socket, const QByteArray& command)
{
    if (FPlanner && FPlanner != socket)
        return;
    if (!SameToken(AttributeOf(command, "token"), FToken.toLatin1())) {
        DropConnection(socket, QStringLiteral("Anmeldung ohne gültiges Kennzeichen"));
        return;
    }
    bool ok = false;
    const int port = QString::fromLatin1(FirstQuoted(command)).toInt(&ok, 10);
    if (!ok || port <= 0 || port > 65535) {
        LogLine(environment::lkWarning,
                QStringLiteral("Planer: Anmeldung mit ungültigem Port ") + QString::fromLatin1(FirstQuoted(command)));
        return;
    }
    FPlanner = socket;
    FWaiting.removeOne(socket);
    // The planner has logged in: nobody else gets in any more. Dropping changes the lists, so the
    // others are taken from a copy.
    const QList<TLoopbackConnection*> others = FWaiting;
    for (TLoopbackConnection* other : others)
        DropConnection(other, QStringLiteral("der Planer ist schon angemeldet"));
    ConnectReplyPort(static_cast<quint16>(port));
}

void TPlanerLink::ConnectReplyPort(quint16 port)
{
    if (FReply)
        DiscardConnection(FReply);
    QString error;
    TLoopbackConnection* reply = NewLoopbackConnection(this, &error);
    FReply = reply;
    if (!reply) {
        LogLine(environment::lkError, QStringLiteral("Planer: keine Verbindung zurück: ") + error);
        return;
    }
    reply->SetOnError([reply](const QString&) {
        if (reply->BytesToWrite() > 0)
            LogLine(environment::lkError, QStringLiteral("Error sending string!"));
    });
    // Written commands wait in the socket's buffer until the connection stands.
    reply->ConnectToLoopback(port);
}

void TPlanerLink::SendCommand(const QByteArray& command)
{
    if (!FReply || FReply->State() == TSocketState::Unconnected || FReply->State() == TSocketState::Closing)
        return;
    if (FReply->Write(command) != command.size())
        LogLine(environment::lkError, QStringLiteral("Error sending string!"));
}

void TPlanerLink::DropConnection(TLoopbackConnection* socket, const QString& reason)
{
    LogLine(environment::lkWarning, QStringLiteral("Planer: Verbindung abgewiesen (") + reason + QLatin1Char(')'));
    Forget(socket);
    DiscardConnection(socket);
}

void TPlanerLink::Forget(TLoopbackConnection* socket)
{
    FBuffers.remove(socket);
    FWaiting.removeOne(socket);
}

QByteArray TPlanerLink::ModulesCommand() const
{
    QByteArray modules;
    for (const QString& id : FModuleIds)
        modules += "<module modId=\"" + AttributeValue(id) + "\"/>";
    return Command("<modules>" + modules + "</modules>");
}

QByteArray TPlanerLink::LoginCommand() const
{
    return Command("<login userid=\"" + AttributeValue(FUserId) + "\" exportVersion=\"" + QByteArray(ExportVersion)
                   + "\"/>");
}

QByteArray TPlanerLink::SetParentCommand() const
{
    return Command("<setparent hwnd=\"0x" + QByteArray::number(FParentHandle, 16).toUpper() + "\"/>");
}

QByteArray TPlanerLink::OpenCommand() const
{
    return Command("<open file=\"" + AttributeValue(FFileToOpen) + "\"/>");
}

QByteArray TPlanerLink::ShowCommand()
{
    return Command("<show/>");
}

// --- TStartPlanerAppl -------------------------------------------------------------------------

TStartPlanerAppl::TStartPlanerAppl(QObject* parent) : QObject(parent) {}

TStartPlanerAppl::~TStartPlanerAppl() = default;

void TStartPlanerAppl::SetIdle()
{
    FState = StateIdle;
}

bool TStartPlanerAppl::Run(const QString& programPath, const QString& fileToOpen, const QStringList& switches,
                           const QStringList& moduleIds, const QString& userId, QWidget* parentForm)
{
    if (FState != StateIdle)
        return false;
    const quint64 handle = parentForm ? static_cast<quint64>(parentForm->winId()) : 0;
    FLink = std::make_unique<TPlanerLink>(userId, moduleIds, fileToOpen, handle);
    connect(FLink.get(), &TPlanerLink::CommandHandled, this, [this] {
        if (FState != StateIdle)
            FState = StateReceived;
    });
    if (!FLink->Listen()) {
        FLink.reset();
        environment::ShowErrorBox(QStringLiteral("Programmstart nicht gelungen"));
        return false;
    }
    const QFileInfo program(programPath);
    if (programPath.isEmpty() || !program.isFile()) {
        FLink.reset();
        environment::ShowErrorBox(QStringLiteral("Programm konnte nicht gefunden werden: %1").arg(programPath));
        return false;
    }

    // The arguments go to the program one by one; nothing of them reaches a shell.
    QStringList arguments = {QString::fromLatin1(ReplyPortSwitch), QString::number(FLink->ListeningPort()),
                             QString::fromLatin1(ReplyTokenSwitch), FLink->Token()};
    arguments += switches;
    QProcess process;
    process.setProgram(program.absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(program.absolutePath());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    bool failed = false;
    bool hidden = false;
    connect(&process, &QProcess::started, this, [&] {
        FState = StateStarted;
        if (parentForm && parentForm->isVisible()) {
            parentForm->hide();
            hidden = true;
        }
    });
    connect(&process, &QProcess::errorOccurred, this, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failed = true;
            loop.quit();
        }
    });
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Busy from here on: the start's notification comes through the event loop, and a second run
    // asked for before it arrives must be refused too.
    FState = StateStarted;
    process.start();
    loop.exec();

    FLink->Close();
    FLink.reset();
    SetIdle();
    if (hidden)
        parentForm->show();
    if (failed) {
        environment::Log().Write(1, environment::lkError,
                                 QStringLiteral("Planer nicht gestartet: ") + process.errorString());
        environment::ShowErrorBox(QStringLiteral("Programmstart nicht gelungen"));
        return false;
    }
    return true;
}

} // namespace companion

#include "moc_PlanerStarter.cpp"

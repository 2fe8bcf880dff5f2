/*
 * Turns one send into queued deliveries and runs them one after another on the caller's stack.
 * SendCommand filters the sender, logs the request, queues one TControllerCommand per receiver and
 * calls Drain, which executes, logs and frees them. A receiver may send again while it is being
 * served: FBusy keeps that inner call from draining, so its deliveries join the tail of the same
 * queue. One process-wide instance is made on demand and lives until FreeControlCenter.
 */
#include "ControlCenter.h"

#include "modCore.h"

#include "logger.h"

namespace core {

namespace {

constexpr int BusLogLevel = 10;

void WriteBusEntry(int level, int kind, const QString& text, const QString& category)
{
    environment::Log().Write(level, kind, text, 0, category);
}

std::unique_ptr<TControlCenter>& controlCenterInstance()
{
    static std::unique_ptr<TControlCenter> instance;
    return instance;
}

} // namespace

// FCommands belongs to the base class, so it exists before FIterator takes its address. The
// handler may capture this because the manager cannot be copied.
TControlCommandManager::TControlCommandManager()
    : FIterator(&FCommands)
{
    FCommands.OnInsert = [this](TCommand* command) { OnInsertEvent(command); };
    FIterator.SetBackward(true);
}

void TControlCommandManager::OnInsertEvent(TCommand* command)
{
    WriteBusEntry(BusLogLevel, environment::lkInfo,
                  QStringLiteral("TControlCommandManager.OnInsertEvent() ID.%1, Sender.%2, Command.(%3), "
                                 "Anzahl Elemente(%4)")
                      .arg(command->GetID())
                      .arg(command->GetName(), command->GetText())
                      .arg(FCommands.Count()),
                  QStringLiteral("conDoCmd"));
}

TControlCenter::TControlCenter()
    : FCommandManager(std::make_unique<TControlCommandManager>())
{
}

TControlCenter::~TControlCenter()
{
    // Deliveries still waiting belong to the bus.
    while (TCommand* command = FQueue.Pop())
        delete command;
}

void TControlCenter::ReceiveCommand(TController*, const QString&, TCommandObject*, uint8_t, int32_t)
{
}

void TControlCenter::WriteLog(const QString& text, const QString& category)
{
    WriteBusEntry(BusLogLevel, environment::lkInfo, text, category);
}

void TControlCenter::RegisterController(TController* controller)
{
    if (controller)
        FControllers.Add(controller);
}

void TControlCenter::UnregisterController(TController* controller)
{
    FControllers.Remove(controller);
}

void TControlCenter::SendCommand(TController* sender, const QString& command, TCommandObject* obj, uint8_t mode,
                                 int32_t value)
{
    if (!sender || command.isEmpty() || !sender->GetActive())
        return;

    // Modes other than 1 and 2 are logged as 0 and queue nothing, but they still reach the drain
    // below.
    const int modeNumber = mode == 1 || mode == 2 ? mode : 0;
    if (obj)
        WriteLog(QStringLiteral("SendCommand Sender.%1, Command = %2, Obj.%3, Mode = %4")
                     .arg(sender->GetName(), command, ClassNameOf(obj))
                     .arg(modeNumber),
                 QStringLiteral("cocSendCmd"));
    else
        WriteLog(QStringLiteral("SendCommand Sender.%1, Command = %2, Obj = nil, Mode = %3")
                     .arg(sender->GetName(), command)
                     .arg(modeNumber),
                 QStringLiteral("cocSendCmd"));

    // With A sending and B and C accepting, mode 2 queues B, C and mode 1 queues B, C, A, so the
    // sender hears itself last. Participants are told apart by ID, not by address: one that shares
    // the sender's ID, such as the initial -1, is skipped. Nothing executes inside this loop, so
    // receivers cannot change the list while it is walked.
    if (mode == 1 || mode == 2) {
        TControllerIterator it(&FControllers);
        while (it.Next()) {
            TController* participant = it.Current();
            if (participant && participant->GetID() != sender->GetID() && participant->GetAccepting())
                FQueue.Push(new TControllerCommand(sender, participant, command, obj, mode, value));
        }
    }
    if (mode == 1 && sender->GetAccepting())
        FQueue.Push(new TControllerCommand(sender, sender, command, obj, mode, value));

    // A receiver that sends again only queues; the drain further up the stack delivers it.
    if (FBusy)
        return;
    Drain();
}

void TControlCenter::Drain()
{
    // The destructor clears the flag even when Execute throws; otherwise later sends would queue
    // and not be delivered.
    struct TBusyGuard
    {
        bool& Busy;
        explicit TBusyGuard(bool& busy)
            : Busy(busy)
        {
            Busy = true;
        }
        ~TBusyGuard() { Busy = false; }
    } guard(FBusy);

    int i = 0;
    while (FQueue.Count() > 0 && i < MaxCommandsPerDrain) {
        // The unique_ptr takes ownership before the call, so the command is freed even if Execute
        // throws, and the count logged below no longer includes it.
        std::unique_ptr<TCommand> command(FQueue.Pop());
        command->Execute();
        WriteBusEntry(BusLogLevel, environment::lkInfo,
                      QStringLiteral("TControlCenter.ExecuteCommand ID.%1, Sender.%2, Command.(%3), "
                                     "Anzahl Elemente(%4)")
                          .arg(command->GetID())
                          .arg(command->GetName(), command->GetText())
                          .arg(FQueue.Count()),
                      QStringLiteral("conExecuteCmd"));
        ++i;
    }
    if (i >= MaxCommandsPerDrain)
        WriteBusEntry(1, environment::lkError,
                      QStringLiteral("TControlCenter.ExecuteCommand >= Elemente(%1) Anzahl nicht bearbeiteter "
                                     "Elemente = (%2)")
                          .arg(i)
                          .arg(FQueue.Count()),
                      QStringLiteral("conError"));
}

TControlCenter* GetControlCenter()
{
    auto& instance = controlCenterInstance();
    if (!instance)
        instance = std::make_unique<TControlCenter>();
    return instance.get();
}

// The next GetControlCenter call builds a new, empty bus, so pointers to the old one must be
// dropped and participants registered again.
void FreeControlCenter()
{
    controlCenterInstance().reset();
}

} // namespace core

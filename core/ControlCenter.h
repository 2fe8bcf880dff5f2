#pragma once

// The command bus: a participant sends a named command, the bus queues one delivery per receiver and
// drains the queue at once, writing its traffic to the log.

#include "Command.h"
#include "Controller.h"

#include <memory>

namespace core {

// The history of the bus, with a backward iterator over it.
class TControlCommandManager : public TCommandManager
{
public:
    TControlCommandManager();
    void OnInsertEvent(TCommand* command);
    TCommandIterator& GetIterator() { return FIterator; }

private:
    TCommandIterator FIterator;
};

class TControlCenter : public TController
{
public:
    // A drain executes at most this many commands; the rest wait for the next drain.
    static constexpr int MaxCommandsPerDrain = 10000;

    TControlCenter();
    ~TControlCenter() override;

    void ReceiveCommand(TController* sender, const QString& command, TCommandObject* obj, uint8_t mode,
                        int32_t value) override;
    void SendCommand(TController* sender, const QString& command, TCommandObject* obj, uint8_t mode,
                     int32_t value) override;
    void WriteLog(const QString& text, const QString& category);

    // Registration of participants (the bus does not own them).
    void RegisterController(TController* controller);
    void UnregisterController(TController* controller);

    const TControllerList& GetControllers() const { return FControllers; }
    TControlCommandManager& GetCommandManager() { return *FCommandManager; }
    int QueuedCount() const { return FQueue.Count(); }
    bool IsBusy() const { return FBusy; }

private:
    void Drain();

    TControllerList FControllers{false};
    std::unique_ptr<TControlCommandManager> FCommandManager;
    TCommandQueueList FQueue;
    bool FBusy = false;
};

// The process-wide bus, created on the first call.
TControlCenter* GetControlCenter();
// Frees the process-wide bus (application shutdown).
void FreeControlCenter();

} // namespace core

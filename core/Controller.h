/*
 * Models who may send, who may receive and how one message travels between them. A TController
 * sends through its Link, and the bus, itself a TController, walks a TControllerList with a
 * TControllerIterator and wraps the message in one TControllerCommand per receiver. Commands hold
 * plain pointers to controllers and carried objects, so these must outlive any command that still
 * refers to them.
 */
#pragma once

// Participants of the command bus and the command that delivers one message to one participant.

#include "Command.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace core {

class TModelBase;

// The object a bus command carries; may be nil.
using TCommandObject = TModelBase;

// Active gates sending and Accepting gates receiving, independently: the bus drops sends from an
// inactive controller but still delivers to it while it accepts.
class TController
{
public:
    TController() = default;
    virtual ~TController() = default;
    TController(const TController&) = delete;
    TController& operator=(const TController&) = delete;

    virtual void ReceiveCommand(TController* sender, const QString& command, TCommandObject* obj, uint8_t mode,
                                int32_t value);
    // Forwards to Link when one is set.
    virtual void SendCommand(TController* sender, const QString& command, TCommandObject* obj, uint8_t mode,
                             int32_t value);

    int32_t GetID() const { return FID; }
    void SetID(int32_t value) { FID = value; }
    QString GetName() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    bool GetActive() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    bool GetAccepting() const { return FAccepting; }
    void SetAccepting(bool value) { FAccepting = value; }
    TController* GetLink() const { return FLink; }
    void SetLink(TController* value) { FLink = value; }

private:
    // The bus compares IDs to leave out the sender, so participants need distinct values; those
    // left at -1 do not hear each other.
    int32_t FID = -1;
    QString FName;
    bool FActive = true;
    bool FAccepting = true;
    // Not owned. A chain of plain controllers must not link back to its start, or SendCommand
    // would recurse without end.
    TController* FLink = nullptr;
};

// Registered participants; the bus's list does not own them.
class TControllerList
{
public:
    explicit TControllerList(bool ownsObjects);
    ~TControllerList();
    TControllerList(const TControllerList&) = delete;
    TControllerList& operator=(const TControllerList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    TController* Items(int index) const;
    int Add(TController* controller);
    bool Remove(TController* controller);

private:
    std::vector<TController*> FItems;
    bool FOwnsObjects;
};

class TControllerIterator
{
public:
    explicit TControllerIterator(const TControllerList* list);
    void Reset() { FPosition = -1; }
    bool Next();
    TController* Current() const;

private:
    const TControllerList* FList;
    // -1 stands before the first entry, so Next must be called before Current.
    int FPosition = -1;
};

class TControllerCommand : public TCommand
{
public:
    TControllerCommand(TController* sender, TController* target, const QString& command, TCommandObject* obj,
                       uint8_t mode, int32_t value);

    void Execute() override;

    TController* GetSender() const { return FSender; }
    TController* GetTarget() const { return FTarget; }
    TCommandObject* GetObj() const { return FObj; }
    uint8_t GetMode() const { return FMode; }
    int32_t GetValue() const { return FValue; }

private:
    TController* FSender;
    TController* FTarget;
    QString FCommand;
    TCommandObject* FObj;
    uint8_t FMode;
    int32_t FValue;
};

} // namespace core

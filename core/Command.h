#pragma once

// Command objects: one unit of work with a running ID, a name, a text and an error text, plus the
// list, queue, iterator and undo/redo history built around them.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

namespace core {

class ECommandException : public std::runtime_error
{
public:
    explicit ECommandException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

class TCommand
{
public:
    TCommand();
    virtual ~TCommand() = default;
    TCommand(const TCommand&) = delete;
    TCommand& operator=(const TCommand&) = delete;

    virtual void Undo() {}
    virtual void SetName(const QString& value);
    virtual QString GetName() const { return FName; }
    virtual void Execute() = 0;
    // Restarts the process-wide numbering and clears this command's error.
    virtual void Reset();

    int32_t GetID() const { return FID; }
    void SetText(const QString& value);
    QString GetText() const { return FText; }
    void SetError(const QString& value);
    QString GetError() const { return FError; }
    void ClearError() { FError.clear(); }
    bool HasError() const { return !FError.isEmpty(); }

    // The process-wide counter, for tests that need a known start.
    static int32_t CurrentCounter();
    static void SetCounter(int32_t value);

private:
    int32_t FID = 0;
    QString FName;
    QString FText;
    QString FError;
};

// A list of commands that owns them or only refers to them.
class TCommandList
{
public:
    using TInsertEvent = std::function<void(TCommand*)>;

    explicit TCommandList(bool ownsObjects);
    ~TCommandList();
    TCommandList(const TCommandList&) = delete;
    TCommandList& operator=(const TCommandList&) = delete;

    // Appends; does not fire OnInsert.
    int Add(TCommand* command);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TCommand* Items(int index) const;
    bool OwnsObjects() const { return FOwnsObjects; }

    TInsertEvent OnInsert;

private:
    std::vector<TCommand*> FItems;
    bool FOwnsObjects;
};

// First in, first out; does not own its commands.
class TCommandQueueList
{
public:
    void Push(TCommand* command) { FItems.push_back(command); }
    TCommand* Pop();
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::deque<TCommand*> FItems;
};

class TCommandIterator
{
public:
    explicit TCommandIterator(TCommandList* list);

    void Reset();
    void SetBackward(bool value);
    bool IsBackward() const { return FBackward; }
    bool Next();
    TCommand* Current() const;
    int Position() const { return FPosition; }

private:
    TCommandList* FList;
    int FPosition = -1;
    bool FBackward = false;
};

// Undo/redo history: Position commands are done, the rest can be redone.
class TCommandManager
{
public:
    using TNotifyEvent = std::function<void(TCommandManager*)>;

    TCommandManager();
    virtual ~TCommandManager() = default;
    TCommandManager(const TCommandManager&) = delete;
    TCommandManager& operator=(const TCommandManager&) = delete;

    virtual bool CanUndo() const;
    virtual bool CanRedo() const;
    virtual void Undo();
    virtual void Redo();
    virtual int GetPosition() const { return FPosition; }
    virtual void Clear();
    virtual void DoChange();
    virtual void GetUndoNames(QStringList& strings) const;
    virtual void GetRedoNames(QStringList& strings) const;
    virtual void UndoSteps(int n);
    virtual void RedoSteps(int n);

    TCommandList& GetCommands() { return FCommands; }

    TNotifyEvent OnChange;

protected:
    TCommandList FCommands{true};
    int FPosition = 0;
};

} // namespace core

/*
 * Checks single commands, the list, queue and iterator that hold them, and the undo/redo history
 * built on top. The history keeps a position between done and undone commands: redo moves it up,
 * undo moves it down. Recording commands write to a journal, so both the calls and their order can
 * be compared. The ID counter is shared by all commands, so tests that expect certain IDs set it
 * first.
 */
#include "Command.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace core;

namespace {

// Records what the history does to it.
class TRecordingCommand : public TCommand
{
public:
    TRecordingCommand(const QString& name, std::vector<QString>* journal)
        : FJournal(journal)
    {
        SetName(name);
    }
    void Execute() override { FJournal->push_back(QStringLiteral("do ") + GetName()); }
    void Undo() override { FJournal->push_back(QStringLiteral("undo ") + GetName()); }

private:
    std::vector<QString>* FJournal;
};

// Overrides Execute alone, which shows that a command without its own Undo is allowed.
class TPlainCommand : public TCommand
{
public:
    void Execute() override {}
};

} // namespace

TEST(CommandTest, IdsCountAcrossKindsAndWrapToZero)
{
    TCommand::SetCounter(0);
    std::vector<QString> journal;
    TPlainCommand first;
    TRecordingCommand second(QStringLiteral("B"), &journal);
    EXPECT_EQ(first.GetID(), 1);
    EXPECT_EQ(second.GetID(), 2);

    // The step past the largest 32-bit number gives 0 instead of a negative ID, and counting goes
    // on with 1.
    TCommand::SetCounter(std::numeric_limits<int32_t>::max());
    TPlainCommand wrapped;
    wrapped.SetError(QStringLiteral("old"));
    EXPECT_EQ(wrapped.GetID(), 0);
    TPlainCommand next;
    EXPECT_EQ(next.GetID(), 1);
}

TEST(CommandTest, ErrorTextDrivesHasError)
{
    TPlainCommand command;
    EXPECT_FALSE(command.HasError());
    command.SetError(QStringLiteral("kaputt"));
    EXPECT_TRUE(command.HasError());
    command.Reset();
    EXPECT_FALSE(command.HasError());
    // Reset does more than clear the error: it also sets the shared counter back to 0, so the next
    // command of any kind gets ID 1.
    EXPECT_EQ(TCommand::CurrentCounter(), 0);
}

TEST(CommandTest, ListItemsOutsideRangeAreNil)
{
    // Made with true, the list takes over the commands; the test keeps no pointer to free them.
    TCommandList list(true);
    int fired = 0;
    list.OnInsert = [&fired](TCommand*) { ++fired; };
    EXPECT_EQ(list.Add(new TPlainCommand), 0);
    EXPECT_EQ(list.Add(new TPlainCommand), 1);
    // Add returns the index but does not fire OnInsert, even with a handler set.
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(list.Items(-1), nullptr);
    EXPECT_EQ(list.Items(2), nullptr);
    EXPECT_NE(list.Items(1), nullptr);
}

TEST(CommandTest, QueueIsFirstInFirstOut)
{
    // Both live on the stack, so the queue may only refer to them.
    TPlainCommand a, b;
    TCommandQueueList queue;
    queue.Push(&a);
    queue.Push(&b);
    EXPECT_EQ(queue.Pop(), &a);
    EXPECT_EQ(queue.Pop(), &b);
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST(CommandTest, IteratorWalksBothDirections)
{
    TCommandList list(true);
    for (int i = 0; i < 3; ++i)
        list.Add(new TPlainCommand);

    struct TCase
    {
        bool Backward;
        std::vector<int> Expected;
    };
    const TCase cases[] = {{false, {0, 1, 2}}, {true, {2, 1, 0}}};
    for (const TCase& c : cases) {
        TCommandIterator it(&list);
        it.SetBackward(c.Backward);
        // The iterator starts outside the list, in either direction; Next must succeed before
        // Current gives a command.
        EXPECT_EQ(it.Current(), nullptr);
        std::vector<int> visited;
        while (it.Next())
            visited.push_back(it.Position());
        EXPECT_EQ(visited, c.Expected) << "backward " << c.Backward;
    }

    TCommandList empty(false);
    TCommandIterator onEmpty(&empty);
    onEmpty.SetBackward(true);
    EXPECT_FALSE(onEmpty.Next());
    TCommandIterator noList(nullptr);
    EXPECT_FALSE(noList.Next());
    EXPECT_EQ(noList.Current(), nullptr);
}

TEST(CommandTest, HistoryUndoRedoAndNames)
{
    std::vector<QString> journal;
    TCommandManager manager;
    int changes = 0;
    manager.OnChange = [&changes](TCommandManager*) { ++changes; };
    // Adding does not execute anything: the position stays 0 and both commands count as still to
    // be done.
    manager.GetCommands().Add(new TRecordingCommand(QStringLiteral("A"), &journal));
    manager.GetCommands().Add(new TRecordingCommand(QStringLiteral("B"), &journal));

    // Nothing is done yet: redo runs A.
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_TRUE(manager.CanRedo());
    // Two steps raise OnChange once, after the whole run and not per command.
    manager.RedoSteps(2);
    EXPECT_EQ(manager.GetPosition(), 2);
    EXPECT_EQ(changes, 1);
    manager.Redo(); // Position = Count: nothing
    EXPECT_EQ(journal, (std::vector<QString>{"do A", "do B"}));

    QStringList names;
    // Undo names start with the command that would be undone next.
    manager.GetUndoNames(names);
    EXPECT_EQ(names, (QStringList{"B", "A"}));
    // The list passed in still holds "B" and "A" and comes back empty, so old names are dropped
    // before filling.
    manager.GetRedoNames(names);
    EXPECT_TRUE(names.isEmpty());

    manager.Undo();
    // A single Undo does not raise OnChange; the count stays at 1.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(journal.back(), "undo B");
    manager.GetRedoNames(names);
    EXPECT_EQ(names, QStringList{"B"});
    // Asks for more steps than are left: only A is undone, the position stops at 0 and OnChange
    // fires once.
    manager.UndoSteps(3);
    EXPECT_EQ(manager.GetPosition(), 0);
    EXPECT_EQ(changes, 2);

    manager.Clear();
    EXPECT_EQ(manager.GetCommands().Count(), 0);
    EXPECT_EQ(changes, 3);
}

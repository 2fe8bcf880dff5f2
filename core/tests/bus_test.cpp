/*
 * Checks how TControlCenter delivers commands: who receives them in each mode, what is logged, how
 * many one drain handles and what an exception leaves behind. Controllers write each delivery into
 * a journal, often a shared one, so the order across receivers can be compared. A send returns
 * after its drain, which is why journal, queue and log are checked directly afterwards. Commands
 * sent from inside a delivery join the same drain.
 */
#include "ControlCenter.h"
#include "modCore.h"

#include "logger.h"

#include "dal_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core;

namespace {

// Captures what the bus writes to the log at every level.
class BusTest : public ::testing::Test
{
protected:
    // Returns copies, so a result stays valid when Entries is cleared or grows later.
    std::vector<TLogCapture::TEntry> EntriesOf(const QString& category) const
    {
        std::vector<TLogCapture::TEntry> result;
        for (const auto& e : Log.Entries)
            if (e.Category == category)
                result.push_back(e);
        return result;
    }

    TLogCapture Log{10};
    // Bound to Log, so it must be declared after it. Bus comes last and is thus destroyed while
    // the capture still exists.
    std::vector<TLogCapture::TEntry>& Entries = Log.Entries;
    TControlCenter Bus;
};

// A participant that records what reaches it, and may send again from inside a delivery.
class TRecordingController : public TController
{
public:
    TRecordingController(int id, const QString& name, std::vector<QString>* journal)
        : FJournal(journal)
    {
        SetID(id);
        SetName(name);
    }
    void ReceiveCommand(TController* sender, const QString& command, TCommandObject*, uint8_t mode,
                        int32_t value) override
    {
        FJournal->push_back(GetName() + ":" + command);
        // Counting down before the send keeps the chain finite: with ResendLeft = 2 the command
        // arrives three times in all.
        if (Resend && ResendLeft > 0) {
            --ResendLeft;
            Resend->SendCommand(this, command, nullptr, mode, value);
        }
    }

    TControlCenter* Resend = nullptr;
    int ResendLeft = 0;

private:
    std::vector<QString>* FJournal;
};

} // namespace

// The log names the class of the object sent along; this type gives the test a known name to
// expect.
class TNamedModel : public TModelBase
{
};

TEST_F(BusTest, ModeDecidesWhoReceives)
{
    struct TCase
    {
        uint8_t Mode;
        std::vector<QString> Expected;
        QString LoggedMode;
    };
    // Mode 1 reaches the registered controllers in their order and then the sender, mode 2 leaves
    // the sender out, and mode 3 reaches nobody and is logged as 0.
    const TCase cases[] = {
        {1, {"B:go", "C:go", "A:go"}, "Mode = 1"},
        {2, {"B:go", "C:go"}, "Mode = 2"},
        {3, {}, "Mode = 0"},
    };
    for (const TCase& c : cases) {
        std::vector<QString> journal;
        // "Same" is another object with the sender's ID 1, so the skip goes by ID and not by
        // address. The sender itself is never registered, yet mode 1 reaches it.
        TRecordingController a(1, "A", &journal), b(2, "B", &journal), c2(3, "C", &journal), same(1, "Same", &journal);
        TControlCenter bus;
        bus.RegisterController(&b);
        bus.RegisterController(&same); // same ID as the sender: skipped
        bus.RegisterController(&c2);
        // The capture belongs to the fixture and would otherwise still hold the entries of the
        // previous row.
        Entries.clear();
        bus.SendCommand(&a, "go", nullptr, c.Mode, 0);
        EXPECT_EQ(journal, c.Expected) << int(c.Mode);
        const auto sent = EntriesOf("cocSendCmd");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Msg, "SendCommand Sender.A, Command = go, Obj = nil, " + c.LoggedMode);
        // The send is logged once, the execution once per receiver: three entries in mode 1, two
        // in mode 2, none in mode 3.
        EXPECT_EQ(EntriesOf("conExecuteCmd").size(), c.Expected.size());
        EXPECT_EQ(bus.QueuedCount(), 0);
    }
}

TEST_F(BusTest, SenderAloneGetsItsCommandOnlyInModeOne)
{
    std::vector<QString> journal;
    TRecordingController a(-1, "A", &journal);
    TNamedModel obj;
    Bus.SendCommand(&a, "ping", &obj, 2, 0);
    EXPECT_TRUE(journal.empty());
    // Even without a receiver the send is logged, but no execution entry follows.
    ASSERT_EQ(Entries.size(), 1u);
    EXPECT_EQ(Entries[0].Msg, "SendCommand Sender.A, Command = ping, Obj.TNamedModel, Mode = 2");
    EXPECT_EQ(Entries[0].Kind, environment::lkInfo);

    Bus.SendCommand(&a, "ping", &obj, 1, 7);
    EXPECT_EQ(journal, std::vector<QString>{"A:ping"});
    const auto executed = EntriesOf("conExecuteCmd");
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_TRUE(executed[0].Msg.startsWith("TControlCenter.ExecuteCommand ID."));
    EXPECT_TRUE(executed[0].Msg.endsWith(", Sender.A, Command.(ping), Anzahl Elemente(0)"));
}

TEST_F(BusTest, InactiveSenderOrEmptyCommandIsDroppedSilently)
{
    std::vector<QString> journal;
    TRecordingController a(1, "A", &journal);
    // A null sender, an empty command and an inactive sender are each refused before anything is
    // queued or logged.
    Bus.SendCommand(nullptr, "x", nullptr, 1, 0);
    Bus.SendCommand(&a, "", nullptr, 1, 0);
    a.SetActive(false);
    Bus.SendCommand(&a, "x", nullptr, 1, 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Entries.empty());

    // A sender that does not accept gets nothing back.
    a.SetActive(true);
    a.SetAccepting(false);
    Bus.SendCommand(&a, "x", nullptr, 1, 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(BusTest, OneDrainDeliversAtMostTenThousand)
{
    std::vector<QString> journal;
    TRecordingController a(1, "A", &journal);
    // Every delivery sends again: 10001 commands in one drain.
    a.Resend = &Bus;
    // The first send plus 10000 repeats make 10001 commands. The drain stops after 10000
    // deliveries, so one stays queued and is reported as an error.
    a.ResendLeft = TControlCenter::MaxCommandsPerDrain;
    Bus.SendCommand(&a, "loop", nullptr, 1, 0);

    EXPECT_EQ(journal.size(), 10000u);
    EXPECT_EQ(Bus.QueuedCount(), 1);
    // The busy state ends although the queue is not empty; the next send can therefore start a new
    // drain.
    EXPECT_FALSE(Bus.IsBusy());
    const auto errors = EntriesOf("conError");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Msg, "TControlCenter.ExecuteCommand >= Elemente(10000) Anzahl nicht bearbeiteter Elemente = (1)");
    EXPECT_EQ(errors[0].Kind, environment::lkError);

    // The next send drains what was left first.
    journal.clear();
    // All repeats are used up by now, so the leftover "loop" triggers no further send.
    Bus.SendCommand(&a, "next", nullptr, 1, 0);
    EXPECT_EQ(journal, (std::vector<QString>{"A:loop", "A:next"}));
    EXPECT_EQ(Bus.QueuedCount(), 0);
}

TEST_F(BusTest, ReceiverExceptionReachesSenderAndLeavesRestQueued)
{
    class TThrowing : public TController
    {
    public:
        void ReceiveCommand(TController*, const QString&, TCommandObject*, uint8_t, int32_t) override
        {
            throw std::runtime_error("receiver failed");
        }
    } thrower;
    // Must differ from the sender's ID, or the thrower would be skipped and nothing would be
    // thrown.
    thrower.SetID(5);
    std::vector<QString> journal;
    TRecordingController a(1, "A", &journal), b(2, "B", &journal);
    Bus.RegisterController(&thrower);
    Bus.RegisterController(&b);
    // Each receiver has its own queue entry. The thrower's is taken out before it runs, so only
    // the one for B is left.
    EXPECT_THROW(Bus.SendCommand(&a, "x", nullptr, 2, 0), std::runtime_error);
    EXPECT_FALSE(Bus.IsBusy());
    EXPECT_EQ(Bus.QueuedCount(), 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(BusTest, HistoryInsertEventLogsCommand)
{
    auto& manager = Bus.GetCommandManager();
    TControllerCommand command(nullptr, nullptr, "cmd", nullptr, 1, 0);
    // Calls the handler directly without adding the command, which lives on the stack. Its null
    // sender shows up as an empty name after "Sender.".
    manager.GetCommands().OnInsert(&command);
    const auto entries = EntriesOf("conDoCmd");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Msg, QStringLiteral("TControlCommandManager.OnInsertEvent() ID.%1, Sender., Command.(cmd), "
                                             "Anzahl Elemente(0)")
                                  .arg(command.GetID()));
    // The history iterator is set to walk from the newest command to the oldest.
    EXPECT_TRUE(manager.GetIterator().IsBackward());
}

TEST(ControlCenterTest, ProcessWideBusIsCreatedOnce)
{
    TControlCenter* first = GetControlCenter();
    EXPECT_EQ(GetControlCenter(), first);
    // Frees the process-wide bus so that it does not outlast this test.
    FreeControlCenter();
}

TEST(ControllerTest, LinkForwardsSend)
{
    std::vector<QString> journal;
    TRecordingController target(9, "T", &journal);
    class TForwarder : public TController
    {
    } forwarder;
    forwarder.SendCommand(&forwarder, "x", nullptr, 1, 0); // no link: nothing
    // Replaced by the bus before anything is sent, so the journal shows the delivery made through
    // the bus alone.
    forwarder.SetLink(&target);
    TControlCenter bus;
    bus.RegisterController(&target);
    forwarder.SetLink(&bus);
    forwarder.SetID(1);
    forwarder.SendCommand(&forwarder, "hello", nullptr, 2, 0);
    EXPECT_EQ(journal, std::vector<QString>{"T:hello"});
}

// Model utilities: the missing-value test, the log managers and routines, version numbers, the
// stopwatch, the owning list with its iterator, and class names.

#include "model_test_support.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>

using namespace core;
using namespace modeltest;

namespace {

TEST(ModelUtils, IsNullRecognisesTheSentinelWithinAHundredth)
{
    // The distance has to be strictly less than 0.01. The value ending in .981 is 0.009 away and
    // counts as null; the one ending in .97 is 0.02 away and does not. NaN fails every comparison
    // and is therefore not null.
    const std::pair<double, bool> cases[] = {
        {-987654321.99, true},
        {-987654321.985, true},
        {-987654321.995, true},
        {-987654321.99 - 0.02, false},
        {-987654321.97, false},
        {-987654321.981, true},
        {-987654322.0, false},  // exactly a hundredth away
        {-987654322.01, false},
        {0.0, false},
        {987654321.99, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    // With the default six digits the neighbouring values would print alike in a failure message;
    // 17 digits keep doubles apart.
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(TModelCoreConst::IsNull(value), expected) << std::setprecision(17) << value;
    EXPECT_TRUE(TModelCoreConst::IsNull(TModelCoreConst::NullValue));
}

TEST(ModelUtils, LogRoutinesPassKindLevelAndCodes)
{
    TRecordingModelLog log;
    ModelLogError("e");
    ModelLogWarning("w");
    ModelLogInfo("i");
    ModelLogDebug("d");
    ModelLog("frei", 7, 8, 9, 10);
    // Kind and level are separate scales: a warning is kind 2 but level 3. The four short routines
    // fill in code -1 and category 0, while ModelLog passes its numbers through unchanged.
    const struct {
        QString Text;
        int Kind, Level, Code, Category;
    } expected[] = {
        {"e", 1, 1, -1, 0}, {"w", 2, 3, -1, 0}, {"i", 3, 4, -1, 0}, {"d", 4, 5, -1, 0}, {"frei", 7, 8, 9, 10},
    };
    // The loop indexes the expected table by the number of lines, so the sizes have to agree
    // first.
    ASSERT_EQ(log.Lines.size(), std::size(expected));
    for (std::size_t i = 0; i < log.Lines.size(); ++i) {
        EXPECT_EQ(log.Lines[i].Text, expected[i].Text);
        EXPECT_EQ(log.Lines[i].Kind, expected[i].Kind);
        EXPECT_EQ(log.Lines[i].Level, expected[i].Level);
        EXPECT_EQ(log.Lines[i].Code, expected[i].Code);
        EXPECT_EQ(log.Lines[i].Category, expected[i].Category);
    }
}

// Records the data-access log.
class TDalLogRecorder : public TModelLogger {
public:
    // Registers itself for its own lifetime. The destructor sets null, not an earlier logger, so
    // recorders of this kind must not be nested.
    TDalLogRecorder() { TDalLogManager::GetManagerInstance()->SetLogger(this); }
    ~TDalLogRecorder() override { TDalLogManager::GetManagerInstance()->SetLogger(nullptr); }
    // Code and category are dropped. An entry reads text, kind, level, so an error "x" becomes "x
    // 1 1".
    void Log(const QString& text, int kind, std::uint8_t level, int, int) override
    {
        Lines.push_back(QString("%1 %2 %3").arg(text).arg(kind).arg(level));
    }
    std::vector<QString> Lines;
};

TEST(ModelUtils, TheTwoLogsAreSeparate)
{
    TRecordingModelLog modelLog;
    TDalLogRecorder dalLog;
    DalLogError("x");
    DalLogDebug("y");
    DalLog("z", 3, 4, 0, 0);
    ModelLogError("m");
    EXPECT_EQ(dalLog.Lines, (std::vector<QString>{"x 1 1", "y 4 5", "z 3 4"}));
    ASSERT_EQ(modelLog.Lines.size(), 1u);
    EXPECT_EQ(modelLog.Lines[0].Text, "m");
}

TEST(ModelUtils, WithoutLoggerNothingIsWrittenAndTheManagerIsReused)
{
    TModelLogManager* manager = TModelLogManager::GetManagerInstance();
    EXPECT_TRUE(manager->IsInitialized());
    // Holds as long as no recorder from another test is still registered.
    EXPECT_EQ(manager->GetLogger(), nullptr);
    ModelLogError("verworfen");  // must not fail
    EXPECT_EQ(TModelLogManager::GetManagerInstance(), manager);
    TDalLogManager* dalManager = TDalLogManager::GetManagerInstance();
    ASSERT_NE(dalManager, nullptr);
    EXPECT_TRUE(TDalLogManager::HasManagerInstance());
    EXPECT_EQ(TDalLogManager::GetManagerInstance(), dalManager);
}

TEST(ModelUtils, ASecondLogManagerIsRefused)
{
    // Both instances must exist beforehand, otherwise the local objects below would be the first
    // ones and would be accepted.
    TModelLogManager::GetManagerInstance();
    TDalLogManager::GetManagerInstance();
    try {
        TModelLogManager second;
        FAIL() << "no exception";
    } catch (const EModelException& e) {
        // The null cast shows that this is not the core exception, which writes itself to the
        // model log, the very log whose manager is being refused here.
        EXPECT_EQ(dynamic_cast<const EModelCoreException*>(&e), nullptr);
        EXPECT_EQ(MessageOf(e), "Eine Instanz des Managers \"TModelLogManager\" existierts bereits! In diesem Fall "
                                "sollte die Funktion TModelLogManager.GetManagerInstance() aufgerufen werden.");
    }
    // Installed after the first attempt, so the single line expected below belongs to the second.
    TRecordingModelLog log;
    try {
        TDalLogManager second;
        FAIL() << "no exception";
    } catch (const EModelCoreException& e) {
        EXPECT_TRUE(MessageOf(e).startsWith("Eine Instanz des Managers \"TDalLogManager\""));
        ASSERT_EQ(log.Lines.size(), 1u);  // the core exception logs itself
        EXPECT_TRUE(log.Lines[0].Text.startsWith("(0) - TDalLogManager.(Eine Instanz"));
    }
    EXPECT_NE(TModelLogManager::GetManagerInstance(), nullptr);  // the refused one did not take the place
}

class TProbeManager : public TModelBaseManager {
public:
    int Runs = 0;
    bool Fail = false;

protected:
    void DoInitialize() override
    {
        // Counted before the failure, so an attempt that throws counts as a run too.
        ++Runs;
        if (Fail)
            throw std::runtime_error("intern");
    }
    void DoFinalize() override {}
};

TEST(ModelUtils, ManagersInitialiseOnce)
{
    TProbeManager manager;
    EXPECT_FALSE(manager.IsInitialized());
    manager.Initialize();
    // The second call must return without running DoInitialize again.
    manager.Initialize();
    EXPECT_EQ(manager.Runs, 1);
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_FALSE(manager.IsFinalized());

    TProbeManager failing;
    failing.Fail = true;
    try {
        failing.Initialize();
        FAIL() << "no exception";
    } catch (const EModelClassException& e) {
        // The inner runtime_error is replaced by a general exception, and its text "intern" does
        // not appear in the message.
        EXPECT_EQ(MessageOf(e), "Initialize failed!");
    }
    EXPECT_FALSE(failing.IsInitialized());
}

TEST(ModelUtils, VersionInfo)
{
    TModelVersionInfo info;
    // The four parts start at -1, which adds up to -4.
    EXPECT_EQ(info.Major + info.Minor + info.Release + info.Build, -4);
    TModelVersionInfo source;
    source.Major = 1;
    source.Minor = 2;
    source.Release = 3;
    source.Build = 4;
    EXPECT_TRUE(info.Assign(&source));
    EXPECT_EQ(info.Build, 4);
    // A null source is refused and the earlier values stay, so Major is still 1.
    EXPECT_FALSE(info.Assign(nullptr));
    EXPECT_EQ(info.Major, 1);
    info.Clear();
    EXPECT_EQ(info.Major, -1);
    EXPECT_EQ(info.Build, -1);
}

TEST(ModelUtils, Point3D)
{
    TModPoint3D p;
    p.SetX(1);
    p.SetY(2);
    p.SetZ(3);
    TModPoint3D q;
    q.Assign(p);
    EXPECT_EQ(q.GetX() + q.GetY() + q.GetZ(), 6);
    q.Clear();
    EXPECT_EQ(q.GetX() + q.GetY() + q.GetZ(), 0);
    // Three eight-byte values make 24, so there is no room for a virtual table pointer.
    EXPECT_EQ(sizeof(TModPoint3D), 24u);
}

TEST(ModelUtils, StopwatchMeasuresFromTheSameStart)
{
    TModPerformanceCounter counter;
    counter.Start();
    // Pretend the start lay 1.5 s back instead of waiting for it.
    counter.StartCount -= counter.Frequency * 3 / 2;
    const QString first = counter.ElapsedText();
    ASSERT_TRUE(first.startsWith("Zeit in [ms] = "));
    // The prefix is 15 characters long, and the number follows it directly. The upper limit is
    // generous so that a slow machine does not fail the test.
    const qint64 ms = first.mid(15).toLongLong();
    EXPECT_GE(ms, 1500);
    EXPECT_LT(ms, 60000);
    EXPECT_EQ(counter.Text, first);
    // Reading does not restart the watch, so a later reading is never smaller.
    EXPECT_GE(counter.ElapsedText().mid(15).toLongLong(), ms);

    // A tenth of the 64-bit range times 1000 for milliseconds is a hundred times too large. An
    // exception is expected here, not a wrapped number.
    counter.StartCount = counter.StopCount - std::numeric_limits<std::int64_t>::max() / 10;
    EXPECT_THROW(counter.ElapsedText(), std::overflow_error);
}

TEST(ModelUtils, OwningListAndItsIterator)
{
    int freed = 0;
    // Counts destructions through a borrowed counter, which is declared outside the block and
    // survives the list.
    struct TCounted {
        explicit TCounted(int* f) : Freed(f) {}
        ~TCounted() { ++*Freed; }
        int* Freed;
    };
    {
        TModelList<TCounted> list;
        EXPECT_EQ(list.Add(std::make_unique<TCounted>(&freed)), 0);
        EXPECT_EQ(list.Add(std::make_unique<TCounted>(&freed)), 1);
        // An index past the end or below zero gives null and does not throw.
        EXPECT_EQ(list.Items(2), nullptr);
        EXPECT_EQ(list.Items(-1), nullptr);

        TModelListIterator<TCounted> it(&list);
        // The iterator starts before the first element, so Next has to be called before Current is
        // of use. Reset goes back to that place.
        EXPECT_EQ(it.Current(), nullptr);
        int seen = 0;
        while (it.Next())
            seen += it.Current() != nullptr;
        EXPECT_EQ(seen, 2);
        EXPECT_FALSE(it.Next());
        it.Reset();
        EXPECT_TRUE(it.Next());
        EXPECT_EQ(it.Current(), list.Items(0));
    }
    // The list has gone out of scope here, and each element was deleted exactly once.
    EXPECT_EQ(freed, 2);
}

TEST(ModelUtils, ClassNamesWithoutNamespaces)
{
    TModelCoreList list;
    TProbeRoom room;
    EXPECT_EQ(ClassNameOf(&list), "TModelCoreList");
    EXPECT_EQ(ClassNameOf(&room), "TProbeRoom");
    // The cast gives the null pointer a static type; the answer is the text "nil" and no object is
    // touched.
    EXPECT_EQ(ClassNameOf(static_cast<TModelCore*>(nullptr)), "nil");
    // Namespaces disappear inside template arguments too, and the second argument is listed
    // although the code leaves it to its default.
    EXPECT_EQ(ClassName(typeid(TModelCoreListOf<TProbeRoom>)), "TModelCoreListOf<TProbeRoom, TModelCoreList>");
}

} // namespace

#include "HydraulicsTestSupport.h"
#include "CalcMessages.h"

#include "../CircuitPreparation.h"
#include "../PumpStages.h"

#include "SqliteRows.h"

#include <QSqlQuery>

#include <sqlite3.h>

using namespace calc;

namespace {

// ---- the head at the working flow, by hand ----------------------------------------------------------

struct THeadCase
{
    const char* Name;
    TPumpCurve Curve;
    double Q;
    bool Controlled;
    double Expected;
};

class PumpHeadAtFlowTest : public ::testing::TestWithParam<THeadCase>
{
};

TEST_P(PumpHeadAtFlowTest, Interpolates)
{
    const THeadCase& c = GetParam();
    EXPECT_EQ(PumpHeadAtFlow(c.Curve, c.Q, c.Controlled), c.Expected) << c.Name;
}

const TPumpCurve Falling{{0.5, 4.0}, {1.0, 3.5}, {1.5, 2.6}};
const TPumpCurve Shuffled{{1.5, 2.6}, {0.5, 4.0}, {1.0, 3.5}};

INSTANTIATE_TEST_SUITE_P(
    Cases, PumpHeadAtFlowTest,
    ::testing::Values(
        // k = 50: 4.0 - 0.5 x 0.5 = 3.75 m
        THeadCase{"between two points", Falling, 0.75, false, 375.0},
        THeadCase{"above every point", Falling, 2.0, false, 0.0},
        // below or at the first point: that point's head, never less towards zero flow
        THeadCase{"below the first point", Falling, 0.25, false, 400.0},
        THeadCase{"at zero flow", Falling, 0.0, false, 400.0},
        THeadCase{"controlled below its least flow", Shuffled, 0.25, true, 400.0},
        // k = 100 reaches the upper point itself
        THeadCase{"exactly at a point", Falling, 1.0, false, 350.0},
        THeadCase{"no points", {}, 0.75, false, 0.0},
        // the same points in another order: a controlled curve takes the nearest ones around Q ...
        THeadCase{"controlled, any order", Shuffled, 0.75, true, 375.0},
        // ... a stage curve is walked in entry order: its first point (1.5) already lies above Q
        THeadCase{"stage, entry order", Shuffled, 0.75, false, 260.0},
        THeadCase{"controlled above every point", Shuffled, 1.6, true, 0.0},
        // a curve that starts at flow 0, at flow 0
        THeadCase{"first point at zero flow", TPumpCurve{{0.0, 5.0}, {1.0, 3.0}}, 0.0, false, 500.0},
        // 0.1 + 0.8 x 34 / 100 = 0.372 is the first step at or above 0.37: 6 - 4 x 0.34 = 4.64 m
        THeadCase{"hundredth steps", TPumpCurve{{0.1, 6.0}, {0.9, 2.0}}, 0.37, true, 464.0}),
    [](const ::testing::TestParamInfo<THeadCase>& info) {
        std::string name = info.param.Name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// ---- the circuit's pump from its stored curve -----------------------------------------------------------

class PumpStagesTest : public hydtest::THydraulicsProject
{
protected:
    TModelVirCircuit* NewCircuit(TModelVirBuilding* building = nullptr)
    {
        TModelVirCircuit* c = AddCircuit(building);
        c->Volumenstrom = 0.75;
        return c;
    }

    // One row of the curve table: flow and the heads of stages 1..3 (negative: no point).
    void AddPoint(const TModelVirCircuit* c, bool controlled, double flow, double s1, double s2, double s3 = -0.001)
    {
        QSqlQuery q(Project->Database());
        q.prepare(QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2, Stufe3) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
        for (const QVariant& v : {QVariant(c->GetGuid().ToString()), QVariant(controlled ? -1 : 0), QVariant(flow),
                                  QVariant(s1), QVariant(s2), QVariant(s3)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
    }

    static bool HasMessage(const TModelVirCircuit* c, const QString& part, int page, int kind = mkFehler)
    {
        for (int i = 0; i < c->Messages().Count(); ++i) {
            const TMeldung* m = c->Messages().GetItem(i);
            if (m->GetText().contains(part) && m->GetKind() == kind && m->GetPage() == page)
                return true;
        }
        return false;
    }

    TPumpStageEvaluator Evaluator;
    TPumpStageHeads Heads{};
};

TEST_F(PumpStagesTest, StagesRiseFromTheWeakestWhateverTheEntryOrder)
{
    TModelVirCircuit* c = NewCircuit();
    c->IsPumpControlled = false;
    c->CountSteps = 3;
    // stage 1 entered as the strongest curve; a point of the controlled kind does not count
    AddPoint(c, false, 0.5, 6.0, 4.0, 2.0);
    AddPoint(c, false, 1.0, 5.0, 3.5, 1.0);
    AddPoint(c, true, 0.6, 9.0, 9.0, 9.0);
    Heads.fill(7.0);
    Evaluator.EvaluatePumpStages(*c, Heads);
    // at 0.75: 5.5, 3.75 and 1.5 m, turned round
    EXPECT_EQ(Heads[0], 150.0);
    EXPECT_EQ(Heads[1], 375.0);
    EXPECT_EQ(Heads[2], 550.0);
    for (size_t s = 3; s < 8; ++s)
        EXPECT_EQ(Heads[s], 0.0) << s;
    EXPECT_EQ(c->Messages().Count(), 0);
}

TEST_F(PumpStagesTest, StagesEnteredWeakestFirstStayAndStagesBeyondTheCountAreZero)
{
    TModelVirCircuit* c = NewCircuit();
    c->IsPumpControlled = false;
    c->CountSteps = 2;
    AddPoint(c, false, 0.5, 2.0, 4.0, 9.0);
    AddPoint(c, false, 1.0, 1.0, 3.5, 9.0);
    Evaluator.EvaluatePumpStages(*c, Heads);
    EXPECT_EQ(Heads[0], 150.0);
    EXPECT_EQ(Heads[1], 375.0);
    EXPECT_EQ(Heads[2], 0.0); // stage 3 has points, but the pump has two stages
}

TEST_F(PumpStagesTest, ControlledPumpGetsItsSettingRange)
{
    TModelVirCircuit* c = NewCircuit();
    c->IsPumpControlled = true;
    AddPoint(c, true, 0.5, 2.0, 6.0);
    AddPoint(c, true, 1.0, 1.0, 5.0);
    Evaluator.EvaluatePumpStages(*c, Heads);
    EXPECT_EQ(c->PumpControlledFrom, 150.0);
    EXPECT_EQ(c->PumpControlledTo, 550.0);
    EXPECT_EQ(Heads, TPumpStageHeads{});
    EXPECT_NE(c->State, stError);
    EXPECT_EQ(c->Messages().Count(), 0);
}

TEST_F(PumpStagesTest, ControlledPumpWithMinimumAboveMaximumIsAnError)
{
    TModelVirCircuit* c = NewCircuit();
    c->IsPumpControlled = true;
    AddPoint(c, true, 0.5, 6.0, 2.0);
    AddPoint(c, true, 1.0, 5.0, 1.0);
    Evaluator.EvaluatePumpStages(*c, Heads);
    EXPECT_EQ(c->State, stError);
    EXPECT_TRUE(HasMessage(c,
                           CircuitMessageText(*c, environment::GetText(5788)),
                           4));
}

TEST_F(PumpStagesTest, NoHeadAtTheFlowFailsTheCircuitOutsideTheFirstBuilding)
{
    TModelVirCircuit* first = NewCircuit();
    first->IsPumpControlled = true;
    Evaluator.EvaluatePumpStages(*first, Heads);
    EXPECT_NE(first->State, stError);
    EXPECT_EQ(first->Messages().Count(), 0);

    TModelVirBuilding* variant = AddBuilding();
    TModelVirCircuit* c = NewCircuit(variant);
    c->IsPumpControlled = true;
    c->Volumenstrom = 1.2345;
    AddPoint(c, true, 0.5, 2.0, 6.0); // the curve ends below the flow
    Evaluator.EvaluatePumpStages(*c, Heads);
    EXPECT_EQ(c->State, stError);
    EXPECT_TRUE(HasMessage(c, environment::GetText(5927) + QStringLiteral(" 1235 l/h. ") + environment::GetText(5789), 4,
                           mkFehler));
    // The picture file's request belongs to the picture dialogs, not to the pump's message.
    for (int i = 0; i < c->Messages().Count(); ++i)
        EXPECT_FALSE(c->Messages().GetItem(i)->GetText().contains(environment::GetText(5791).trimmed()));
}

// ---- preparing a circuit's rows ------------------------------------------------------------------------------

class PrepareCircuitTest : public hydtest::THydraulicsProject
{
protected:
    qint64 AddFitting(const TModelVirCircuit* c, const QString& typ, double deltaP, double kv, bool wmz, int sprachId)
    {
        QSqlQuery q(Project->Database());
        q.prepare(QStringLiteral("INSERT INTO Sondereinbauten (GebID, CircuitID, Typ, DeltaP, KvWert, WMZ, SprachID) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant& v : {QVariant(c->Building->Number), QVariant(c->Number), QVariant(typ), QVariant(deltaP),
                                  QVariant(kv), QVariant(wmz ? -1 : 0), QVariant(sprachId)})
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        return q.lastInsertId().toLongLong();
    }

    QVariant Fitting(qint64 id, const char* column) const
    {
        return Column(QStringLiteral("select %1 from Sondereinbauten where LfdNr = %2").arg(QLatin1String(column)).arg(id));
    }
};

TEST_F(PrepareCircuitTest, OldFittingRowsAreConvertedOnce)
{
    TModelVirCircuit* c = AddCircuit();
    const qint64 filter = AddFitting(c, QStringLiteral("Filter"), 12.5, 0.0, false, 0);
    const qint64 unknown = AddFitting(c, QStringLiteral("Sonstwas"), 3.0, 7.0, false, 0);
    const qint64 current = AddFitting(c, QStringLiteral("Kugelhahn DN 20"), 0.0, 29.0, false, 9557);

    EXPECT_TRUE(PrepareCircuit(*c));
    EXPECT_EQ(Fitting(filter, "DeltaP").toDouble(), 0.0);
    EXPECT_EQ(Fitting(filter, "Typ").toString(), environment::GetText(5922));
    // the catalogued kind of that name with its kv value
    EXPECT_EQ(Fitting(filter, "SprachID").toInt(), 5922);
    EXPECT_EQ(Fitting(filter, "KvWert").toDouble(), 5.0);
    EXPECT_EQ(Fitting(unknown, "Typ").toString(), environment::GetText(5468));
    EXPECT_EQ(Fitting(unknown, "KvWert").toDouble(), 0.0);
    EXPECT_EQ(Fitting(unknown, "SprachID").toInt(), UserFittingKind);
    // a row of the current form stays as it is
    EXPECT_EQ(Fitting(current, "Typ").toString(), QStringLiteral("Kugelhahn DN 20"));
    EXPECT_EQ(Fitting(current, "KvWert").toDouble(), 29.0);

    // the second run finds nothing old any more
    EXPECT_FALSE(PrepareCircuit(*c));
    EXPECT_EQ(Fitting(filter, "Typ").toString(), environment::GetText(5922));
}

TEST_F(PrepareCircuitTest, KindWithoutNumberGetsItsNumberAndCatalogueKv)
{
    TModelVirCircuit* c = AddCircuit();
    const qint64 row = AddFitting(c, QStringLiteral("Rückschlagventil DN 25"), 0.0, 1.0, false, 0);
    EXPECT_FALSE(PrepareCircuit(*c)); // nothing old: no notice
    EXPECT_EQ(Fitting(row, "SprachID").toInt(), 9556);
    EXPECT_EQ(Fitting(row, "KvWert").toDouble(), 7.5);
}

// The kv value a converted row takes is the catalogue's, not one worked out from the circuit's flow
// at that moment (the heat meter "Qn 1,5" is 3.0 at any flow).
TEST_F(PrepareCircuitTest, AConvertedRowTakesTheCatalogueKvAtAnyFlow)
{
    for (const double flow : {0.0, 0.407, 1.2}) {
        SCOPED_TRACE(flow);
        TModelVirCircuit* c = AddCircuit();
        c->Volumenstrom = flow;
        const qint64 row = AddFitting(c, QStringLiteral("Wärmemengenzähler Qn 1,5"), 0.0, 1.0, true, 0);
        PrepareCircuit(*c);
        EXPECT_EQ(Fitting(row, "SprachID").toInt(), 6231);
        EXPECT_EQ(Fitting(row, "KvWert").toDouble(), 3.0);
    }
}

TEST_F(PrepareCircuitTest, HeatMeterKindsAreMarked)
{
    TModelVirCircuit* c = AddCircuit();
    const qint64 row = AddFitting(c, QStringLiteral("WMZ"), 0.0, 1.36, false, 5921);
    PrepareCircuit(*c);
    EXPECT_NE(Fitting(row, "WMZ").toInt(), 0);
}

// A row keeps its name unless its number names a kind of the base data: a number of an earlier
// numbering is taken from the name, never from the text of that number.
TEST_F(PrepareCircuitTest, RowsAreRenamedOnlyAfterAKindOfTheBaseData)
{
    struct TCase
    {
        const char* Typ;
        int SprachId;
        bool Wmz;
        const char* ExpectedTyp;
        int ExpectedId;
        double ExpectedKv;
        bool ExpectedWmz;
    };
    const TCase cases[] = {
        {"Rückschlagventil DN 20", 3, false, "Rückschlagventil DN 20", 9555, 4.0, false}, // earlier number
        {"Wärmemengenzähler Qn 1,5", 10, true, "Wärmemengenzähler Qn 1,5", 6231, 3.0, true},
        {"Ball valve", 9557, false, "Kugelhahn DN 20", 9557, 29.0, false}, // the kind's name in this language
        {"Mein Ventil", UserFittingKind, false, "Mein Ventil", UserFittingKind, 2.2, false},
        {"Gibt es nicht", 7, false, "Gibt es nicht", UserFittingKind, 2.2, false},
        {"Wärmemengenzähler Qn 0,6", 6227, false, "Wärmemengenzähler Qn 0,6", 6227, 1.2, true}, // a heat meter's part
    };
    TModelVirCircuit* c = AddCircuit();
    std::vector<qint64> rows;
    for (const TCase& k : cases)
        rows.push_back(AddFitting(c, QString::fromUtf8(k.Typ), 0.0, 2.2, k.Wmz, k.SprachId));
    EXPECT_FALSE(PrepareCircuit(*c)) << "no row of the old form: no notice";
    for (size_t i = 0; i < rows.size(); ++i) {
        const TCase& k = cases[i];
        EXPECT_EQ(Fitting(rows[i], "Typ").toString(), QString::fromUtf8(k.ExpectedTyp)) << k.Typ;
        EXPECT_EQ(Fitting(rows[i], "SprachID").toInt(), k.ExpectedId) << k.Typ;
        EXPECT_DOUBLE_EQ(Fitting(rows[i], "KvWert").toDouble(), k.ExpectedKv) << k.Typ;
        EXPECT_EQ(Fitting(rows[i], "WMZ").toInt() != 0, k.ExpectedWmz) << k.Typ;
    }
}

TEST_F(PrepareCircuitTest, StageCountIsKeptWithinOneToEight)
{
    for (auto [stored, expected] : {std::pair{0, 1}, {9, 8}, {3, 3}}) {
        TModelVirCircuit* c = AddCircuit();
        c->CountSteps = stored;
        ASSERT_TRUE(c->Save(false));
        PrepareCircuit(*c);
        EXPECT_EQ(c->CountSteps, expected) << stored;
        EXPECT_EQ(Column(QStringLiteral("select CountSteps from CircuitInstallation where UUID = '%1'")
                             .arg(c->GetGuid().ToString()))
                      .toInt(),
                  expected)
            << stored;
    }
}

// An old file with many fittings whose kind number is missing: every row is converted, and all of
// them in one commit, so that opening such a file does not wait for a disk flush per row.
TEST_F(PrepareCircuitTest, ManyRowsWithoutKindNumberAreConvertedInOneCommit)
{
    std::vector<TModelVirCircuit*> circuits{AddCircuit(), AddCircuit()};
    const int perCircuit = 400;
    {
        QSqlDatabase db = Project->Database();
        ASSERT_TRUE(db.transaction());
        for (TModelVirCircuit* c : circuits)
            for (int i = 0; i < perCircuit; ++i)
                AddFitting(c, i % 2 ? QStringLiteral("Rückschlagventil DN 25") : QStringLiteral("Filter"), i % 2 ? 0.0 : 2.0,
                           1.0, false, 0);
        ASSERT_TRUE(db.commit());
    }
    int commits = 0;
    sqlite3* handle = environment::SqliteHandle(Project->Database());
    ASSERT_TRUE(handle);
    sqlite3_commit_hook(
        handle, [](void* count) { ++*static_cast<int*>(count); return 0; }, &commits);
    EXPECT_TRUE(PrepareProjectCircuits(*Project));
    sqlite3_commit_hook(handle, nullptr, nullptr);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Sondereinbauten where SprachID = 0 or DeltaP <> 0")).toInt(), 0);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Sondereinbauten where SprachID = 9556 and KvWert = 7.5")).toInt(),
              perCircuit);
}

// A row that cannot be written leaves every row as it was; the next open tries again.
TEST_F(PrepareCircuitTest, AFailedConversionChangesNoRow)
{
    TModelVirCircuit* c = AddCircuit();
    std::vector<qint64> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back(AddFitting(c, QStringLiteral("Rückschlagventil DN 25"), 0.0, 1.0, false, 0));
    QSqlQuery trigger(Project->Database());
    ASSERT_TRUE(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Sondereinbauten WHEN NEW.LfdNr = %1 "
                                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                 .arg(rows[3])))
        << trigger.lastError().text().toStdString();
    EXPECT_FALSE(PrepareProjectCircuits(*Project));
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Sondereinbauten where SprachID = 0")).toInt(), 5);
    ASSERT_TRUE(trigger.exec(QStringLiteral("DROP TRIGGER refuse")));
    PrepareProjectCircuits(*Project);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Sondereinbauten where SprachID = 0")).toInt(), 0);
}

} // namespace

// A project whose upgrade cannot take the file (another program holds its write lock) stays closed
// and the user is told. It waits for the connection's busy timeout (5 s), so it runs in a file of its
// own, beside the other tests of the project's tree.

#include "ProjectTestSupport.h"

using namespace calc;
using namespace projecttest;

namespace {

class CalcProjectUpgrade : public CalcProject {};

TEST_F(CalcProjectUpgrade, FailedUpgradeLeavesTheFileClosedAndTellsTheUser)
{
    TModelVirProject* project = NewProject();
    const QString file = project->GetFileName();
    Exec(project->Database(), QStringLiteral("update KVRSystem set Version = '1.047'"));
    SetCurrentProject(nullptr);
    // Another program holds the write lock: the upgrade cannot take the file.
    auto other = environment::OpenJetDatabase(file, false);
    ASSERT_TRUE(other);
    Exec(other->Database(), QStringLiteral("BEGIN IMMEDIATE"));
    Dialogs.Requests.clear();

    auto reopened = std::make_unique<TModelVirProject>(file);
    reopened->OpenDatabase();
    EXPECT_FALSE(reopened->IsOpen());
    EXPECT_TRUE(LogContains(QStringLiteral("Problem mit Filechecker:")));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, environment::GetText(5701) + environment::GetText(5702));
    Exec(other->Database(), QStringLiteral("ROLLBACK"));
    EXPECT_EQ(ReadBack(file, QStringLiteral("select Version from KVRSystem")).toString(), QStringLiteral("1.047"));
}

} // namespace

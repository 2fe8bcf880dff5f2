// New and Open give the generic project model its turn only once a project really opened; the
// previous model is released first, and the window's end releases the last one.

#include "MainTestSupport.h"
#include "RestoreOnExit.h"

using namespace mainwindow;
using maintest::TMainFixture;

namespace {

class TRecordingGenericHook : public IGenericProjectHook {
public:
    void CreateGenericProject() override { Calls << QStringLiteral("create"); }
    void ConnectHeatPumpManager() override { Calls << QStringLiteral("connect"); }
    void ReleaseGenericProject() override { Calls << QStringLiteral("release"); }
    QStringList Calls;
};

class MainGenericProject : public TMainFixture {
protected:
    QString ProjectPath(const QString& name) const { return Temp.filePath(QStringLiteral("Projekte/") + name); }
};

TEST_F(MainGenericProject, OnlyAProjectThatReallyOpenedGetsItsGenericModel)
{
    TRecordingGenericHook hook;
    RegisterGenericProjectHook(&hook);
    testsupport::TRestoreOnExit restoreHook([this] {
        RegisterGenericProjectHook(nullptr);
        // The window outlives the test body: it must not call the hook that goes with it.
        if (Form)
            Form->SetGenericProjectHook(nullptr);
    });
    const QString good = MakeProjectFile(QStringLiteral("Gut"), {{1}});
    StartForm();

    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileNew1")); // cancelled
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileOpen1")); // cancelled
    EXPECT_TRUE(hook.Calls.isEmpty());

    const QString text = ProjectPath(QStringLiteral("text.virelto"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kein Projekt");
    }
    FileDialogs.Answers << text;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileOpen1"));
    EXPECT_TRUE(hook.Calls.isEmpty()) << "a file that did not open";

    FileDialogs.Answers << ProjectPath(QStringLiteral("Neubau.virelto"));
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileNew1"));
    EXPECT_EQ(hook.Calls, (QStringList{QStringLiteral("release"), QStringLiteral("create"), QStringLiteral("connect")}));

    hook.Calls.clear();
    FileDialogs.Answers << good;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileOpen1"));
    EXPECT_EQ(hook.Calls, (QStringList{QStringLiteral("release"), QStringLiteral("create"), QStringLiteral("connect")}));

    hook.Calls.clear();
    ClickMenu(QStringLiteral("File1"), QStringLiteral("FileExit1"));
    ASSERT_FALSE(hook.Calls.isEmpty());
    EXPECT_EQ(hook.Calls.first(), QStringLiteral("release"));
    EXPECT_FALSE(hook.Calls.contains(QStringLiteral("create")));
}

} // namespace

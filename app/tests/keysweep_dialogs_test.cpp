// Enter and Esc in the dialogs a user opens from the building page of an example house:
// Enter takes the highlighted choice, Esc closes without one and leaves the project file as it was;
// either gives the focus back to the button that opened the dialog.
// Prints what it reached.

#include "DialogPlayer.h"
#include "ProgramTestSupport.h"

#include "FormTypologie.h"
#include "modBuilding.h"

#include <QPushButton>

#include <iostream>

using namespace programtest;

namespace {

class KeySweepDialogs : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    void TearDown() override
    {
        views::TypologyState() = views::TTypologyState();
        TProgramFixture::TearDown();
    }
};

struct TPageDialogCase {
    const char* Name;
    std::function<bool()> OpenAndTook;
};

TEST_F(KeySweepDialogs, EnterTakesTheHighlightedChoiceAndEscWritesNothing)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirProject* project = calc::CurrentProject();
    const QString file = project->GetFileName();
    ASSERT_GT(project->Buildings.Count(), 0);
    auto* building = project->Buildings.Item<calc::TModelVirBuilding>(0);
    ClickNode(Form->TreeFrame()->FindNode(building));
    auto* typology = Form->MainPageControl()->ActivePage()->findChild<QPushButton*>(QStringLiteral("btnTypolog"));
    ASSERT_NE(typology, nullptr) << "the building page shows no typology button";

    const TPageDialogCase cases[] = {
        {"typology (the building page's button)",
         [typology] {
             typology->click();
             return !views::TypologyState().Cancelled;
         }},
    };
    QStringList reach;
    for (const TPageDialogCase& c : cases) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            const TTables before = ReadTables(file);
            QString met;
            typology->setFocus(Qt::TabFocusReason); // the user came to the button by Tab
            const bool took = PlayDialog(c.OpenAndTook, key, &met);
            QApplication::processEvents();
            // Closed, the dialog gives the focus back to where the user works: the button that opened it
            // (the window's focus, which it has again once it is active).
            QWidget* focus = Form->focusWidget();
            EXPECT_EQ(focus, typology) << c.Name << ": after " << (key == Qt::Key_Return ? "Enter" : "Esc") << " the focus is on "
                                       << (focus ? focus->metaObject()->className() + std::string(" ") + focus->objectName().toStdString()
                                                 : std::string("nothing"));
            EXPECT_FALSE(met.isEmpty()) << c.Name << " did not show";
            EXPECT_FALSE(met.contains(QStringLiteral("stayed"))) << c.Name << ": " << met.toStdString();
            EXPECT_EQ(took, key == Qt::Key_Return) << c.Name << (key == Qt::Key_Return ? ": Enter took nothing" : ": Esc took a choice");
            if (key == Qt::Key_Escape) {
                const QStringList changed = Differences(before, ReadTables(file));
                EXPECT_TRUE(changed.isEmpty()) << c.Name << ": Esc wrote\n" << changed.join(QLatin1Char('\n')).toStdString();
            } else {
                reach << QString::fromLatin1(c.Name) + QStringLiteral(" (") + met + QLatin1Char(')');
            }
        }
    }
    std::cout << "[ sweep    ] Enter and Esc tried in " << reach.size() << " more dialogs:\n  "
              << reach.join(QStringLiteral("\n  ")).toStdString() << std::endl;
}

} // namespace

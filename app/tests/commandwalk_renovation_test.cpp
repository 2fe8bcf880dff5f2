// Command walk: the renovation assistant's insulation run on the example house itself, to "Fertig",
// while a room's element page was shown; then every node visited.

#include "CommandWalkSupport.h"

#include "RenovationPages.h"
#include "vSanierungAssistent.h"

#include <QCheckBox>
#include <QPushButton>

using namespace programtest;

namespace {

using CommandWalkRenovation = TCommandWalk;

TEST_F(CommandWalkRenovation, AfterTheAssistantInsulatedTheBuildingEveryPageShowsWhatTheFileHolds)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    auto* room = calc::CurrentProject()->Rooms.Item<calc::TModelVirRoom>(0);
    ClickNode(Form->TreeFrame()->FindNode(room));
    ASSERT_NE(OpenElementTab(), nullptr);
    ClickNode(Form->TreeFrame()->FindNode(calc::CurrentProject()->Buildings.First()));
    // The window hides the command in this edition; shown, it runs as the tree's item runs it.
    Form->Command(QStringLiteral("acDaemmung"))->setVisible(true);
    Run("acDaemmung");
    renovation::TFrSanierAssist* panel = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Form->IsAssistPanelShown());
    auto* walls = panel->findChild<QCheckBox*>(QStringLiteral("cbAW"));
    ASSERT_NE(walls, nullptr);
    QTest::mouseClick(walls, Qt::LeftButton);
    panel->cbDaemmungKopie->setChecked(false); // the building itself
    ASSERT_EQ(panel->btnApply->text().remove(u'&'), QStringLiteral("Fertig"));
    const QVariant before = Stored(QStringLiteral("select group_concat(coalesce(Dicke, '') || '/' || coalesce(U_Wert, ''), ';') from Bauteil"));
    QTest::mouseClick(panel->btnApply, Qt::LeftButton);
    QApplication::processEvents();
    if (Form->IsAssistPanelShown())
        QTest::mouseClick(panel->btnExit, Qt::LeftButton);
    ASSERT_TRUE(Form->IsWorkAreaShown());
    EXPECT_NE(Stored(QStringLiteral("select group_concat(coalesce(Dicke, '') || '/' || coalesce(U_Wert, ''), ';') from Bauteil")), before) << "nothing was insulated";
    WalkAndAddAfter(QStringLiteral("renovation assistant, insulation, \"Fertig\""));
}

} // namespace

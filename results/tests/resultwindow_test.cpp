// The result page inside the main window: registered for the slot "Results", shown for a circuit,
// and its links selecting their object in the project tree and opening its tab and sub-page.

#include "../../mainwindow/tests/MainTestSupport.h"

#include "vResult.h"

#include "Main.h"
#include "PageControl.h"

#include "modVirCircuit.h"
#include "modVirRoom.h"

#include <QTest>
#include <QTextBrowser>
#include <QUrl>

using namespace results;

namespace {

class ResultWindow : public maintest::TMainFixture
{
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        environment::Path().ResourceDir = QDir::cleanPath(calctest::ProgrammdatenDir() + QStringLiteral("/../Resource")) + u'/';
        RegisterResultPage();
    }
};

TEST_F(ResultWindow, LinksSelectTheirObjectAndOpenItsPage)
{
    maintest::TRecordingPage*& circuitPage =
        InstallPage(mainwindow::TPageSlot::Circuit, {QStringLiteral("TabSheet1"), QStringLiteral("TabSheet4"), QStringLiteral("tabKennlinie")});
    const QString file = MakeProjectFile(QStringLiteral("Haus"), {{1, 2}});
    mainwindow::TVireltoMainForm* form = StartForm();
    form->OpenProject(file);
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_TRUE(project);
    auto* circuit = project->Circuits.Item<calc::TModelVirCircuit>(0);
    auto* room = project->Rooms.Item<calc::TModelVirRoom>(1);

    auto* page = dynamic_cast<TResultPage*>(form->Page(mainwindow::TPageSlot::Results));
    ASSERT_NE(page, nullptr);
    form->ShowInPage(mainwindow::TPageSlot::Results, mainwindow::TNodeObject{circuit, nullptr});
    auto* valves = form->findChild<QTextBrowser*>(QStringLiteral("htmlVentile"));
    ASSERT_NE(valves, nullptr);
    EXPECT_TRUE(valves->toPlainText().contains(QStringLiteral("Raum 2")));

    // The room's link, as the browser reports a click on it.
    emit valves->anchorClicked(QUrl(ResultLinkTarget(room->GetGuid(), 0)));
    EXPECT_EQ(form->TreeFrame()->Selected()->Model, room);
    EXPECT_EQ(form->MainPageControl()->ActivePage(), form->tabRaum);

    // The circuit's link with page 3 opens its curve page, page 4 the pump choice.
    emit valves->anchorClicked(QUrl(ResultLinkTarget(circuit->GetGuid(), 3)));
    EXPECT_EQ(form->TreeFrame()->Selected()->Model, circuit);
    EXPECT_EQ(form->MainPageControl()->ActivePage(), form->tabHeizKreis);
    ASSERT_NE(circuitPage, nullptr);
    EXPECT_EQ(circuitPage->Tabs->currentWidget()->objectName(), QStringLiteral("tabKennlinie"));
    emit valves->anchorClicked(QUrl(ResultLinkTarget(circuit->GetGuid(), 4)));
    EXPECT_EQ(circuitPage->Tabs->currentWidget()->objectName(), QStringLiteral("TabSheet4"));

    // A link to nothing changes nothing.
    emit valves->anchorClicked(QUrl(QStringLiteral("virelto:{12345678-1234-1234-1234-123456789ABC}0")));
    EXPECT_EQ(form->TreeFrame()->Selected()->Model, circuit);

    // Anything else than a circuit or a building empties the page.
    form->ShowInPage(mainwindow::TPageSlot::Results, mainwindow::TNodeObject{});
    EXPECT_TRUE(page->Frame()->isHidden());
}

} // namespace

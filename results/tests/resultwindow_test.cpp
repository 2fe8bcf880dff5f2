// The result page inside the main window: registered for the slot "Results", shown for a circuit,
// and its links selecting their object in the project tree and opening its tab and sub-page.

#include "../../mainwindow/tests/MainTestSupport.h"

#include "vResult.h"

#include "Main.h"
#include "PageControl.h"

#include "ToolsCalc.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirRoom.h"

#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <map>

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

// "Alle Heizkreise berechnen" on a renovation variant of several circuits: each of the four pages is
// given to its browser once, and the overview holds every circuit's rooms.
TEST_F(ResultWindow, CalculatingAVariantBuildsEachPageOnce)
{
    const QString file = Temp.filePath(QStringLiteral("Projekte/Variante.virelto"));
    ASSERT_TRUE(calc::CreateProjectFile(file));
    calc::TModelVirProject* project = calc::CurrentProject();
    auto* building = project->NewOwned<calc::TModelVirBuilding>();
    building->ResetAsNew();
    building->Name = QStringLiteral("Variante");
    building->Sanierungsalternative = true;
    ASSERT_TRUE(building->Insert());
    auto* plant = project->NewOwned<calc::TModelVirPlant>();
    plant->AddToBuilding(building);
    plant->AnlageTyp = 1;
    plant->MaxTemper = 90.0;
    ASSERT_TRUE(plant->Insert());
    constexpr int circuits = 4;
    for (int c = 0; c < circuits; ++c) {
        auto* circuit = project->NewOwned<calc::TModelVirCircuit>();
        circuit->AddToBuilding(building);
        circuit->MaxLaenge = 30;
        circuit->HasPump = false;
        ASSERT_TRUE(circuit->Insert());
        auto* room = project->NewOwned<calc::TModelVirRoom>();
        room->AddToCircuit(circuit);
        room->Name = QStringLiteral("Raum %1").arg(c + 1);
        room->NormHeizlast = 40.0 * 1000.0 / calc::ReferenceLmtd();
        room->GrundFlaeche = 20.0;
        room->NormInnenTemperatur = 20;
        room->Beheizt = true;
        ASSERT_TRUE(room->Insert());
        auto* radiator = project->NewOwned<calc::TModelVirRadiator>();
        radiator->AddToRoom(room);
        radiator->RadiatorType = calc::rtOther;
        ASSERT_TRUE(radiator->Insert());
        radiator->Name = QStringLiteral("HK %1").arg(c + 1);
        radiator->NormLeistung75_65_20 = 1000.0;
        radiator->Exponent = 1.0;
        radiator->Korrekturfaktor = 1.0;
        radiator->Anschlussgroesse = QStringLiteral("1/2");
        radiator->VentilHersteller = QStringLiteral("Heimeier");
        ASSERT_TRUE(radiator->Save(false));
    }
    calc::SetCurrentProject(nullptr);
    mainwindow::TVireltoMainForm* form = StartForm();
    form->SetCommandHandler(QStringLiteral("acCalcAll"), [form] { form->acCalcAllExecute(); });
    form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    auto* page = dynamic_cast<TResultPage*>(form->Page(mainwindow::TPageSlot::Results));
    ASSERT_NE(page, nullptr);
    std::map<QString, int> loads;
    page->Frame()->SetHtmlLoadObserver([&loads](const QTextBrowser& browser) { ++loads[browser.objectName()]; });

    form->acCalcAllExecute();

    EXPECT_EQ(loads, (std::map<QString, int>{{QStringLiteral("HTMLRaum"), 1},
                                             {QStringLiteral("htmlHeizLast"), 1},
                                             {QStringLiteral("htmlSanierung"), 1},
                                             {QStringLiteral("htmlVentile"), 1}}));
    auto* overview = form->findChild<QTextBrowser*>(QStringLiteral("HTMLRaum"));
    ASSERT_NE(overview, nullptr);
    const QString text = overview->toPlainText();
    for (int c = 0; c < circuits; ++c)
        EXPECT_TRUE(text.contains(QStringLiteral("Raum %1").arg(c + 1))) << c;
}

} // namespace

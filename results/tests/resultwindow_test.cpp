// The result page inside the main window: registered for the slot "Results", shown for a circuit,
// and its links selecting their object in the project tree and opening its tab and sub-page.

#include "../../mainwindow/tests/MainTestSupport.h"

#include "SettledPages.h"
#include "vResult.h"

#include "Main.h"
#include "PageControl.h"

#include "QNSettings.h"
#include "ToolsCalc.h"

#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <map>

using namespace results;

namespace {

// Opens a result tab as the user does, by a click on it; its page is loaded when it opens.
void OpenTab(TFrmResult& frame, QWidget* tab)
{
    QTabBar* bar = frame.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(frame.PageControl1->indexOf(tab)).center());
    EXPECT_EQ(frame.PageControl1->currentWidget(), tab) << tab->objectName().toStdString();
    restest::WaitUntilSettled(frame);
}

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
    restest::WaitUntilSettled(*page->Frame());
    auto* valves = form->findChild<QTextBrowser*>(QStringLiteral("htmlVentile"));
    ASSERT_NE(valves, nullptr);
    OpenTab(*page->Frame(), page->Frame()->tabEinstellVentile);
    EXPECT_TRUE(valves->toPlainText().contains(QStringLiteral("Raum 2")));

    // The room's link, as the browser reports a click on it.
    emit valves->anchorClicked(QUrl(ResultLinkTarget(room->GetGuid(), 0)));
    EXPECT_EQ(form->TreeFrame()->Selected()->Model, room);
    EXPECT_EQ(form->MainPageControl()->ActivePage(), form->tabRaum);

    // The circuit's link with page 1 ("Bitte geben Sie die Länge des längsten Strangs ein") puts the
    // focus into the field it names, the first of its page, past the page's tab bar.
    auto* length = new QLineEdit(circuitPage->SubTabs[0]);
    length->show();
    valves->setFocus();
    emit valves->anchorClicked(QUrl(ResultLinkTarget(circuit->GetGuid(), 1)));
    EXPECT_EQ(circuitPage->Tabs->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    EXPECT_EQ(form->focusWidget(), length);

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

// An original building and its renovation variant, each with one circuit of one room and one radiator
// of 1000 W that needs 40 K, calculable without base data; the variant may have more such circuits,
// its first one more rooms ("Zimmer 2", ...).
QString MakeVariantProject(const QString& file, int variantCircuits = 1, int firstCircuitRooms = 1)
{
    EXPECT_TRUE(calc::CreateProjectFile(file));
    calc::TModelVirProject* project = calc::CurrentProject();
    calc::TModelVirBuilding* original = nullptr;
    for (int b = 0; b < 2; ++b) {
        auto* building = project->NewOwned<calc::TModelVirBuilding>();
        building->ResetAsNew();
        building->Name = b == 0 ? QStringLiteral("Haus") : QStringLiteral("Variante von Haus");
        if (b == 1) {
            building->Sanierungsalternative = true;
            building->GebIdSan = original->Number;
        }
        EXPECT_TRUE(building->Insert());
        if (b == 0)
            original = building;
        auto* plant = project->NewOwned<calc::TModelVirPlant>();
        plant->AddToBuilding(building);
        plant->AnlageTyp = 1;
        plant->MaxTemper = 90.0;
        EXPECT_TRUE(plant->Insert());
        for (int c = 0; c < (b == 1 ? variantCircuits : 1); ++c) {
            auto* circuit = project->NewOwned<calc::TModelVirCircuit>();
            circuit->AddToBuilding(building);
            circuit->MaxLaenge = 30;
            circuit->HasPump = false;
            EXPECT_TRUE(circuit->Insert());
            for (int n = 1; n <= (b == 1 && c == 0 ? firstCircuitRooms : 1); ++n) {
                auto* room = project->NewOwned<calc::TModelVirRoom>();
                room->AddToCircuit(circuit);
                room->Name = n == 1 ? QStringLiteral("Wohnen") : QStringLiteral("Zimmer %1").arg(n);
                room->NormHeizlast = 40.0 * 1000.0 / calc::ReferenceLmtd();
                room->GrundFlaeche = 20.0;
                room->NormInnenTemperatur = 20;
                room->Beheizt = true;
                EXPECT_TRUE(room->Insert());
                auto* r = project->NewOwned<calc::TModelVirRadiator>();
                r->AddToRoom(room);
                r->RadiatorType = calc::rtOther;
                EXPECT_TRUE(r->Insert());
                r->NormLeistung75_65_20 = 1000.0;
                r->Exponent = 1.0;
                r->Korrekturfaktor = 1.0;
                r->Anschlussgroesse = QStringLiteral("1/2");
                r->VentilHersteller = QStringLiteral("Heimeier");
                EXPECT_TRUE(r->Save(false));
            }
        }
    }
    calc::SetCurrentProject(nullptr);
    return file;
}

TEST_F(ResultWindow, AReopenedVariantShowsItsResultsAndItsComparisonAgain)
{
    const QString file = MakeVariantProject(Temp.filePath(QStringLiteral("Projekte/Variante.virelto")));
    mainwindow::TVireltoMainForm* form = StartForm();
    // bound as the program binds them
    form->SetCommandHandler(QStringLiteral("acCalcAll"), [form] { form->acCalcAllExecute(); });
    form->SetCommandHandler(QStringLiteral("acCalcCircuit"), [form] { form->acCalcCircuitExecute(); });
    mainwindow::ResetLastCalculated(); // as at the program's start

    struct TShown
    {
        QString Valves;
        bool ComparisonTab = false;
        QString Comparison;
    };
    // The user selects the variant's circuit and clicks the result tab.
    auto visit = [&]() {
        TShown shown;
        calc::TModelVirProject* project = calc::CurrentProject();
        EXPECT_TRUE(project);
        if (!project)
            return shown;
        auto* variant = project->Buildings.Item<calc::TModelVirBuilding>(1);
        ClickNode(form->TreeFrame()->FindNode(variant->Circuits().GetItem(0)));
        QTabBar* bar = form->MainPageControl()->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->MainPageControl()->TabIndexOf(form->tabResults)).center());
        EXPECT_EQ(ActiveTabName(), QStringLiteral("tabResults"));
        auto* page = dynamic_cast<TResultPage*>(form->Page(mainwindow::TPageSlot::Results));
        EXPECT_NE(page, nullptr);
        if (!page)
            return shown;
        TFrmResult* frame = page->Frame();
        restest::WaitUntilSettled(*frame);
        OpenTab(*frame, frame->tabEinstellVentile);
        shown.Valves = frame->htmlVentile->toPlainText();
        shown.ComparisonTab = frame->PageControl1->isTabVisible(frame->PageControl1->indexOf(frame->tabSanierung));
        if (shown.ComparisonTab)
            OpenTab(*frame, frame->tabSanierung);
        shown.Comparison = frame->htmlSanierung->toPlainText();
        return shown;
    };

    form->OpenProject(file);
    const TShown first = visit();
    EXPECT_TRUE(first.ComparisonTab);
    ASSERT_FALSE(first.Valves.isEmpty());
    EXPECT_FALSE(first.Comparison.isEmpty());
    auto* radiator = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(1)->Circuits()
                         .Item<calc::TModelVirCircuit>(0)->Rooms().Item<calc::TModelVirRoom>(0)->Radiators()
                         .Item<calc::TModelVirRadiator>(0);
    const QString presetting = radiator->PresettingText;
    ASSERT_FALSE(presetting.isEmpty());

    // The original's results (shown as a link or a print shows them) have no comparison.
    {
        auto* original = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
        ClickNode(form->TreeFrame()->FindNode(original->Circuits().GetItem(0)));
        form->ShowInPage(mainwindow::TPageSlot::Results, mainwindow::TNodeObject{original->Circuits().GetItem(0), nullptr});
        TFrmResult* frame = dynamic_cast<TResultPage*>(form->Page(mainwindow::TPageSlot::Results))->Frame();
        EXPECT_FALSE(frame->PageControl1->isTabVisible(frame->PageControl1->indexOf(frame->tabSanierung)));
    }

    // Closed and opened again: the same numbers, not the zeros of results never calculated, and the
    // comparison is back.
    form->OpenProject(file);
    const TShown again = visit();
    EXPECT_EQ(again.Valves, first.Valves);
    EXPECT_TRUE(again.ComparisonTab);
    EXPECT_EQ(again.Comparison, first.Comparison);
    radiator = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(1)->Circuits()
                   .Item<calc::TModelVirCircuit>(0)->Rooms().Item<calc::TModelVirRoom>(0)->Radiators()
                   .Item<calc::TModelVirRadiator>(0);
    EXPECT_EQ(radiator->PresettingText, presetting);
}

// A variant whose original cannot be calculated: the variant's evaluation, of its circuit and of the
// building, tells the failed original with the messages of its run and shows none of its numbers, as
// soon as it is shown after the project was opened again, before anything of the original was
// calculated anew.
TEST_F(ResultWindow, AReopenedVariantTellsItsFailedOriginalAtOnce)
{
    struct TCase {
        const char* Name;
        std::function<void(calc::TModelVirPlant&)> Break;
    };
    const TCase cases[] = {
        // The radiators need about 67 degC, the plant gives 50 degC: told on the radiator.
        {"a plant too cold", [](calc::TModelVirPlant& p) { p.MaxTemper = 50.0; }},
        // District heat that takes its water back at 30 degC at most: told on the building.
        {"a return too warm for the district heat",
         [](calc::TModelVirPlant& p) {
             p.WarmErzTyp = calc::wetFernwaerme;
             p.RuckTemper = 30.0;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = MakeVariantProject(Temp.filePath(QStringLiteral("Projekte/Original %1.virelto").arg(&c - cases)));
        mainwindow::TVireltoMainForm* form = StartForm();
        form->SetCommandHandler(QStringLiteral("acCalcAll"), [form] { form->acCalcAllExecute(); });
        form->SetCommandHandler(QStringLiteral("acCalcCircuit"), [form] { form->acCalcCircuitExecute(); });
        mainwindow::ResetLastCalculated();
        mainwindow::QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), 0);
        form->OpenProject(file);
        ASSERT_TRUE(calc::CurrentProject());
        {
            calc::TModelVirPlant* plant = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0)->FirstPlant();
            ASSERT_NE(plant, nullptr);
            c.Break(*plant);
            ASSERT_TRUE(plant->Save(true));
        }
        // The evaluation of the variant's circuit or of the variant, shown as the user opens it.
        const auto evaluation = [&](bool ofCircuit) {
            auto* variant = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(1);
            calc::TModelVirCore* shown = ofCircuit ? variant->Circuits().GetItem(0) : static_cast<calc::TModelVirCore*>(variant);
            ClickNode(form->TreeFrame()->FindNode(shown));
            QTabBar* bar = form->MainPageControl()->TabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->MainPageControl()->TabIndexOf(form->tabResults)).center());
            TFrmResult* frame = dynamic_cast<TResultPage*>(form->Page(mainwindow::TPageSlot::Results))->Frame();
            restest::WaitUntilSettled(*frame);
            OpenTab(*frame, frame->tabSanierung);
            return frame->htmlSanierung->toPlainText();
        };
        const QString failed = QStringLiteral("Die Berechnung des Heizkreises \"%1\" des Originalgebäudes \"Haus\"")
                                   .arg(calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0)->Circuits().GetItem(0)->Name);
        // The building's evaluation calculates the original; then both pages tell its failure.
        const QString buildingBefore = evaluation(false);
        ASSERT_TRUE(buildingBefore.contains(failed)) << buildingBefore.toStdString();
        ASSERT_EQ(calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0)->Circuits().Item<calc::TModelVirCircuit>(0)->State,
                  calc::stError);
        const QString circuitBefore = evaluation(true);
        ASSERT_TRUE(circuitBefore.contains(failed)) << circuitBefore.toStdString();

        for (const bool ofCircuit : {true, false}) {
            SCOPED_TRACE(ofCircuit ? "the circuit's evaluation first" : "the building's evaluation first");
            form->OpenProject(file);
            ASSERT_TRUE(calc::CurrentProject());
            EXPECT_EQ(evaluation(ofCircuit).toStdString(), (ofCircuit ? circuitBefore : buildingBefore).toStdString());
        }
        Form.reset(); // the window lets its project go before the next case makes its file
    }
}

// A variant's circuit calculated and shown, then edited (its strand length, a radiator's size), the
// project closed and opened again: the circuit still says its result is out of date, and its result
// page, shown as the user opens it, never shows the numbers of before the edit as its result, even
// where the setting says to leave a page as it is.
TEST_F(ResultWindow, AnEditBeforeACloseIsNeverShownWithTheResultOfBefore)
{
    struct TCase {
        const char* Name;
        std::function<void(calc::TModelVirCircuit&)> Edit;
    };
    const TCase cases[] = {
        {"strand length 30 -> 150 m",
         [](calc::TModelVirCircuit& c) {
             c.MaxLaenge = 150;
             ASSERT_TRUE(c.Save(true));
         }},
        {"the radiator made twice as large",
         [](calc::TModelVirCircuit& c) {
             calc::TModelVirRadiator* r = c.FirstRadiator();
             r->NormLeistung75_65_20 = 2000.0;
             ASSERT_TRUE(r->Save(true));
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = MakeVariantProject(Temp.filePath(QStringLiteral("Projekte/Bearbeitet %1.virelto").arg(&c - cases)));
        mainwindow::TVireltoMainForm* form = StartForm();
        form->SetCommandHandler(QStringLiteral("acCalcAll"), [form] { form->acCalcAllExecute(); });
        form->SetCommandHandler(QStringLiteral("acCalcCircuit"), [form] { form->acCalcCircuitExecute(); });
        mainwindow::ResetLastCalculated();
        mainwindow::QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), 2);
        const auto circuit = [] {
            return calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(1)->Circuits().Item<calc::TModelVirCircuit>(0);
        };
        const auto valves = [&] {
            ClickNode(form->TreeFrame()->FindNode(circuit()));
            QTabBar* bar = form->MainPageControl()->TabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->MainPageControl()->TabIndexOf(form->tabResults)).center());
            TFrmResult* frame = dynamic_cast<TResultPage*>(form->Page(mainwindow::TPageSlot::Results))->Frame();
            restest::WaitUntilSettled(*frame);
            OpenTab(*frame, frame->tabEinstellVentile);
            return frame->htmlVentile->toPlainText();
        };
        const auto outOfDate = [&] {
            return form->TreeFrame()->HintText(form->TreeFrame()->FindNode(circuit())).contains(QStringLiteral("Ergebnis nicht aktuell"));
        };
        form->OpenProject(file);
        ASSERT_TRUE(calc::CurrentProject());
        const QString before = valves();
        ASSERT_FALSE(before.isEmpty());
        c.Edit(*circuit());
        ASSERT_TRUE(outOfDate());

        form->OpenProject(file);
        ASSERT_TRUE(calc::CurrentProject());
        EXPECT_TRUE(outOfDate()) << "opened again";
        const QString after = valves();
        EXPECT_NE(after.toStdString(), before.toStdString());
        EXPECT_FALSE(outOfDate()) << "the page calculated the circuit";
        Form.reset();
    }
}

// A variant circuit's page shown, then a circuit or room of its building deleted in the tree: the result
// tab left and opened again without a calculation that shows anything new (this building's calculation
// stops at its checks, whatever the recalculation setting), the page is made from the building as it
// stands and shows nothing of what was deleted.
TEST_F(ResultWindow, APageShownBeforeADeleteIsMadeAgainOnItsNextShowing)
{
    const QString several = environment::GetText(5812);
    ASSERT_FALSE(several.isEmpty());
    struct TCase
    {
        const char* Name;
        int Modis;           // the recalculation setting: 1 asks (answered "Nein"), 2 never asks
        int DeletedCircuit;  // the circuit deleted, or the room of circuit 1 when -1
        QString Gone;        // shown before, gone after
    };
    const TCase cases[] = {
        {"second circuit, never asked", 2, 1, several},
        {"second circuit, asked and refused", 1, 1, several},
        {"room of the circuit", 2, -1, QStringLiteral("Zimmer 2")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = MakeVariantProject(Temp.filePath(QStringLiteral("Projekte/Fall%1.virelto").arg(&c - cases)), 2, 2);
        mainwindow::TVireltoMainForm* form = StartForm();
        form->SetCommandHandler(QStringLiteral("acCalcAll"), [form] { form->acCalcAllExecute(); });
        form->SetCommandHandler(QStringLiteral("acCalcCircuit"), [form] { form->acCalcCircuitExecute(); });
        mainwindow::ResetLastCalculated();
        mainwindow::QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), c.Modis);
        form->OpenProject(file);
        calc::TModelVirProject* project = calc::CurrentProject();
        ASSERT_TRUE(project);
        auto* variant = project->Buildings.Item<calc::TModelVirBuilding>(1);
        auto* circuit = variant->Circuits().Item<calc::TModelVirCircuit>(0);
        auto* page = dynamic_cast<TResultPage*>(form->Page(mainwindow::TPageSlot::Results));
        ASSERT_NE(page, nullptr);
        TFrmResult& frame = *page->Frame();
        auto showResults = [&] {
            ClickNode(form->TreeFrame()->FindNode(circuit));
            QTabBar* bar = form->MainPageControl()->TabBar();
            for (mainwindow::TTabSheet* tab : {form->tabHeizKreis, form->tabResults}) // left and opened again
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->MainPageControl()->TabIndexOf(tab)).center());
            EXPECT_EQ(ActiveTabName(), QStringLiteral("tabResults"));
            restest::WaitUntilSettled(frame);
            OpenTab(frame, frame.tabEinstellVentile);
            return frame.htmlVentile->toPlainText();
        };
        environment::TRecordingMessageDialogs dialogs;
        const QString first = showResults();
        ASSERT_TRUE(first.contains(c.Gone)) << "the first showing calculates the circuit";

        calc::TModelVirCore* deleted = c.DeletedCircuit >= 0 ? variant->Circuits().GetItem(c.DeletedCircuit)
                                                             : circuit->Rooms().GetItem(1);
        ClickNode(form->TreeFrame()->FindNode(deleted));
        dialogs.Answers = {environment::TMessageAnswer{environment::TModalResult::Yes, false}};
        Run("acLoeschen");
        ASSERT_EQ((c.DeletedCircuit >= 0 ? variant->Circuits() : circuit->Rooms()).Count(), 1) << "deleted";

        dialogs.Answers = {environment::TMessageAnswer{environment::TModalResult::No, false}};
        const QString again = showResults();
        EXPECT_FALSE(again.isEmpty());
        EXPECT_FALSE(again.contains(c.Gone)) << again.toStdString();
        EXPECT_EQ(frame.ShownGuid(), circuit->GetGuid().ToString());
        Form.reset(); // the window lets its project go before the next case makes its file
    }
}

// The radiator overview an ordinary building's page keeps from a variant goes once a room of that
// variant was deleted: it would list a room the file no longer holds.
TEST_F(ResultWindow, AKeptOverviewGoesOnceItsVariantLostARoom)
{
    const QString file = MakeVariantProject(Temp.filePath(QStringLiteral("Projekte/Uebersicht.virelto")), 1, 2);
    mainwindow::TVireltoMainForm* form = StartForm();
    form->OpenProject(file);
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_TRUE(project);
    auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
    auto* variantCircuit = project->Buildings.Item<calc::TModelVirBuilding>(1)->Circuits().Item<calc::TModelVirCircuit>(0);
    auto* page = dynamic_cast<TResultPage*>(form->Page(mainwindow::TPageSlot::Results));
    ASSERT_NE(page, nullptr);
    TFrmResult& frame = *page->Frame();
    auto overviewOf = [&](calc::TModelVirCore* circuit) {
        form->ShowInPage(mainwindow::TPageSlot::Results, mainwindow::TNodeObject{circuit, nullptr});
        restest::WaitUntilSettled(frame);
        OpenTab(frame, frame.TabRaum);
        return frame.HTMLRaum->toPlainText();
    };
    ASSERT_TRUE(overviewOf(variantCircuit).contains(QStringLiteral("Zimmer 2")));
    EXPECT_TRUE(overviewOf(original->Circuits().GetItem(0)).contains(QStringLiteral("Zimmer 2"))) << "kept";

    environment::TRecordingMessageDialogs dialogs;
    ClickNode(form->TreeFrame()->FindNode(variantCircuit->Rooms().GetItem(1)));
    dialogs.Answers = {environment::TMessageAnswer{environment::TModalResult::Yes, false}};
    Run("acLoeschen");
    ASSERT_EQ(variantCircuit->Rooms().Count(), 1) << "deleted";
    EXPECT_FALSE(overviewOf(original->Circuits().GetItem(0)).contains(QStringLiteral("Zimmer 2")));
}

// "Alle Heizkreise berechnen" on a renovation variant of several circuits: the shown tab's page is
// given to its browser once, each other page once when its tab is opened, and the overview holds
// every circuit's rooms.
TEST_F(ResultWindow, CalculatingAVariantBuildsEachPageOnce)
{
    const QString file = Temp.filePath(QStringLiteral("Projekte/Variante.virelto"));
    ASSERT_TRUE(calc::CreateProjectFile(file));
    constexpr int circuits = 4;
    ASSERT_TRUE(maintest::WriteCalculableVariant(circuits));
    calc::SetCurrentProject(nullptr);
    mainwindow::TVireltoMainForm* form = StartForm();
    form->SetCommandHandler(QStringLiteral("acCalcAll"), [form] { form->acCalcAllExecute(); });
    form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    auto* page = dynamic_cast<TResultPage*>(form->Page(mainwindow::TPageSlot::Results));
    ASSERT_NE(page, nullptr);
    restest::TGivenPages given(*page->Frame());
    std::map<QString, int>& loads = given.Counts;

    form->acCalcAllExecute();

    TFrmResult& frame = *page->Frame();
    restest::WaitUntilSettled(frame);
    EXPECT_EQ(frame.PageControl1->currentWidget(), frame.tabHeizlast);
    EXPECT_EQ(loads, (std::map<QString, int>{{QStringLiteral("htmlHeizLast"), 1}}));
    for (QWidget* tab : {frame.TabRaum, frame.tabEinstellVentile, frame.tabSanierung, frame.tabHeizlast, frame.TabRaum})
        OpenTab(frame, tab);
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

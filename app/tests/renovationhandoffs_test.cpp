// Where the renovation assistant, the circuit page's pump choice and the result links hand over to
// each other, through the whole window: a pump applied by the assistant stays in the variant's
// circuits, a link to the presets opens the assistant on them, and in simple entry a link to a room
// or a radiator opens the circuit table on its row.

#include "../../mainwindow/tests/MainTestSupport.h"
#include "../../results/tests/SettledPages.h"

#include "RegisterCircuitViews.h"
#include "RegisterRenovation.h"
#include "RegisterResults.h"
#include "RenovationPages.h"
#include "vSanierungAssistent.h"
#include "Pictures.h"
#include "PumpTransfer.h"
#include "vHeizkreis.h"
#include "vTable.h"
#include "vResult.h"
#include "RaumTabelle.h"

#include "ApplData.h"
#include "HtmlOutput.h"
#include "PageControl.h"
#include "modCatalogFamilies.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

using maintest::TMainFixture;

namespace {

class RenovationHandOffs : public TMainFixture
{
protected:
    void StartWithProject(const std::vector<std::vector<int>>& rooms)
    {
        const QString file = MakeProjectFile(QStringLiteral("Uebergaben"), rooms);
        // The pictures the build drew (given back when the test ends).
        FImagesDir = environment::Path().ImagesDir;
        environment::Path().ImagesDir =
            QDir::cleanPath(calctest::ProgrammdatenDir() + QStringLiteral("/../Resource/Images")) + QLatin1Char('/');
        app::RegisterCircuitViews();
        app::RegisterResults();
        app::RegisterRenovation();
        StartForm();
        app::BindRenovationCommands(*Form);
        Form->OpenProject(file);
        Project = calc::CurrentProject();
        ASSERT_TRUE(Project);
    }

    // A renovation variant of the project's building with its presets, selected in the tree.
    calc::TModelVirBuilding* MakeVariant()
    {
        auto* original = Project->Buildings.Item<calc::TModelVirBuilding>(0);
        Presets = new calc::TModelVirSanierung(Project);
        calc::TModelVirBuilding* variant = Presets->CreateVariantBuilding(original);
        EXPECT_NE(variant, nullptr);
        Presets->AddToBuilding();
        EXPECT_TRUE(Presets->Insert());
        Form->TreeFrame()->BuildTree(Project);
        Form->TreeFrame()->SelectObject(variant);
        return variant;
    }

    renovation::TFrSanierAssist* TabAssistant() { return renovation::AssistantOf(*Form, mainwindow::TPageSlot::Renovation); }

    // Clicks a result link as the browser reports it.
    void ClickLink(const environment::TGuid& guid, int page)
    {
        auto* browser = Form->findChild<QTextBrowser*>(QStringLiteral("htmlVentile"));
        ASSERT_NE(browser, nullptr);
        emit browser->anchorClicked(QUrl(results::ResultLinkTarget(guid, page)));
    }

    template <class T> T* InCircuitPage(const char* name)
    {
        auto* page = Form->findChild<views_circuit::TfrHeizKreis*>();
        EXPECT_NE(page, nullptr);
        T* w = page ? page->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The window at the smallest screen it is made for, when pictures are wanted (VR_PICTURES).
    void Picture(const char* name)
    {
        if (testsupport::PictureFolder().isEmpty())
            return;
        Form->resize(1366, 768);
        QApplication::processEvents();
        testsupport::SavePicture(*Form, QString::fromLatin1(name));
    }

    void TearDown() override
    {
        TMainFixture::TearDown();
        if (!FImagesDir.isNull())
            environment::Path().ImagesDir = FImagesDir;
    }

    calc::TModelVirProject* Project = nullptr;
    calc::TModelVirSanierung* Presets = nullptr;
    QString FImagesDir;
};

TEST_F(RenovationHandOffs, AnAppliedPumpLocksThePumpChoiceOfTheVariantsCircuitsUntilNoPumpIsApplied)
{
    StartWithProject({{1, 1}});
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_EQ(variant->Circuits().Count(), 1);
    auto* circuit = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    const QList<catalog::TModelCatalogPumpDimension*> pumps = renovation::CandidatePumps(Project->Catalogue());
    ASSERT_FALSE(pumps.isEmpty()) << "the base data's pumps";

    renovation::TFrSanierAssist* assistant = TabAssistant();
    ASSERT_NE(assistant, nullptr);
    assistant->Start(3, variant);
    assistant->PageContrSan->setCurrentWidget(assistant->tabUP);
    assistant->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    assistant->Pump = pumps.first();
    assistant->btnApplyClick();
    EXPECT_EQ(circuit->PumpName, pumps.first()->GetLongDescription());
    EXPECT_TRUE(circuit->PumpSetByRenovation);
    // The building the variant was made from keeps its own pump, free to be changed.
    EXPECT_FALSE(Project->Buildings.Item<calc::TModelVirBuilding>(0)->Circuits().Item<calc::TModelVirCircuit>(0)->PumpSetByRenovation);

    Form->TreeFrame()->BuildTree(Project);
    Form->TreeFrame()->SelectObject(circuit);
    ASSERT_EQ(Form->TreeFrame()->Selected()->Model, circuit);
    Form->SetActiveTab(Form->tabHeizKreis);
    auto* pages = InCircuitPage<QTabWidget>("pcHeizkreis");
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("TabSheet4")));
    for (const char* name : {"cxRBPumpKatalog", "cxRBBenutzerdefiniert", "btnPumpSelect"})
        EXPECT_FALSE(InCircuitPage<QWidget>(name)->isEnabled()) << name;
    // Another sub-page and back: the choice stays locked.
    pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("TabSheet3")));
    pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("TabSheet4")));
    EXPECT_FALSE(InCircuitPage<QWidget>("btnPumpSelect")->isEnabled());
    EXPECT_FALSE(InCircuitPage<QWidget>("cxRBPumpKatalog")->isEnabled());
    Picture("window_pump_locked");
    pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("TabSheet3")));
    Picture("window_fittings");
    pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("TabSheet1")));
    Picture("window_circuit");
    pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("TabSheet4")));

    // An Apply without a pump leaves the circuits' pump as it is and frees the choice again.
    assistant->Pump = nullptr;
    assistant->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    assistant->btnApplyClick();
    EXPECT_FALSE(circuit->PumpSetByRenovation);
    EXPECT_EQ(circuit->PumpName, pumps.first()->GetLongDescription());
    Form->TreeFrame()->BuildTree(Project);
    Form->TreeFrame()->SelectObject(circuit);
    Form->SetActiveTab(Form->tabHeizKreis);
    pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("TabSheet4")));
    EXPECT_TRUE(InCircuitPage<QWidget>("cxRBPumpKatalog")->isEnabled());
    EXPECT_TRUE(InCircuitPage<QWidget>("btnPumpSelect")->isEnabled());
}

TEST_F(RenovationHandOffs, ALinkToThePresetsStartsTheTabsAssistantOnThemInModeThree)
{
    StartWithProject({{1}});
    calc::TModelVirBuilding* variant = MakeVariant();
    renovation::TFrSanierAssist* assistant = TabAssistant();
    ASSERT_NE(assistant, nullptr);
    assistant->Start(1, variant);
    ASSERT_EQ(assistant->Mode(), 1);

    // Hidden renovation tab: the link does nothing.
    Form->TabSan->SetTabVisible(false);
    ClickLink(Presets->GetGuid(), 0);
    EXPECT_EQ(assistant->Mode(), 1);
    EXPECT_NE(Form->MainPageControl()->ActivePage(), Form->TabSan);

    Form->TabSan->SetTabVisible(true);
    ClickLink(Presets->GetGuid(), 0);
    EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->TabSan);
    EXPECT_EQ(assistant->Mode(), 3);
    EXPECT_EQ(assistant->Presets(), Presets);
    EXPECT_EQ(assistant->Presets()->Building, variant);
    EXPECT_EQ(assistant->PageContrSan->currentWidget(), assistant->tabDaem);
}

TEST_F(RenovationHandOffs, InSimpleEntryRoomAndRadiatorLinksFocusTheirRowOfTheCircuitTable)
{
    StartWithProject({{1, 2}});
    Project->SimpleEntry = true;
    auto* second = Project->Rooms.Item<calc::TModelVirRoom>(1);
    ASSERT_EQ(second->Radiators().Count(), 2);
    auto* table = Form->findChild<views_circuit::TCircuitTable*>();
    ASSERT_NE(table, nullptr);

    ClickLink(second->GetGuid(), 0);
    EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->tabTable);
    EXPECT_EQ(table->cxVireltoGrid->currentRow(), 1) << "the room's first row";

    ClickLink(second->Radiators().Item<calc::TModelVirRadiator>(1)->GetGuid(), 0);
    EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->tabTable);
    EXPECT_EQ(table->cxVireltoGrid->currentRow(), 2) << "the radiator's row";
    Picture("window_table_focused");

    ClickLink(Project->Rooms.Item<calc::TModelVirRoom>(0)->GetGuid(), 0);
    EXPECT_EQ(table->cxVireltoGrid->currentRow(), 0);
}

// The shipped example house through the plant assistant with convectors for every room, then the
// assistant started once more on the original building and cancelled (which calculates the
// original): the variant's result tab shows the variant's results with their comparison again, not
// the original's pages without it.
TEST_F(RenovationHandOffs, TheVariantsComparisonComesBackAfterTheOriginalWasCalculatedInBetween)
{
    const QString file = Temp.filePath(QStringLiteral("Projekte/Beispielhaus.virelto"));
    ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + QStringLiteral("/Beispielhaus.virelto"), file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    app::RegisterCircuitViews();
    app::RegisterResults();
    app::RegisterRenovation();
    StartForm();
    app::BindRenovationCommands(*Form);
    Form->OpenProject(file);
    Project = calc::CurrentProject();
    ASSERT_TRUE(Project);
    auto* original = Project->Buildings.Item<calc::TModelVirBuilding>(0);
    QTabBar* bar = Form->MainPageControl()->TabBar();
    auto clickTab = [&](mainwindow::TTabSheet* tab) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Form->MainPageControl()->TabIndexOf(tab)).center());
    };

    ClickNode(Form->TreeFrame()->FindNode(original));
    Form->Command(QStringLiteral("acSanierung"))->trigger();
    renovation::TFrSanierAssist* assistant = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
    ASSERT_NE(assistant, nullptr);
    ASSERT_TRUE(Form->IsAssistPanelShown());
    // The tests' catalogue holds no heat pump to choose; the choice is taken as made.
    assistant->HeatPumpChosen = true;
    for (int page = 0; page < 4 && assistant->PageContrSan->currentWidget() != assistant->tabHK; ++page)
        QTest::mouseClick(assistant->btnNextPage, Qt::LeftButton);
    ASSERT_EQ(assistant->PageContrSan->currentWidget(), assistant->tabHK);
    assistant->cbAukVor->setChecked(true);
    QTest::mouseClick(assistant->btnNextPage, Qt::LeftButton);
    ASSERT_FALSE(Form->IsAssistPanelShown());
    ASSERT_EQ(Project->Buildings.Count(), 2);
    auto* variant = Project->Buildings.Item<calc::TModelVirBuilding>(1);
    ASSERT_TRUE(variant->Sanierungsalternative);
    EXPECT_TRUE(renovation::ConvectorsApplied());
    auto* circuit = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    EXPECT_EQ(circuit->FirstRadiator()->RadiatorType, calc::rtAUK);

    auto* page = dynamic_cast<results::TResultPage*>(Form->Page(mainwindow::TPageSlot::Results));
    ASSERT_NE(page, nullptr);
    results::TFrmResult* frame = page->Frame();
    auto comparisonShown = [frame] { return frame->PageControl1->isTabVisible(frame->PageControl1->indexOf(frame->tabSanierung)); };
    // The comparison as the user reads it: its tab clicked (a tab's page is loaded when it opens).
    auto comparisonText = [frame] {
        QTabBar* tabs = frame->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(frame->PageControl1->indexOf(frame->tabSanierung)).center());
        restest::WaitUntilSettled(*frame);
        return frame->htmlSanierung->toPlainText();
    };
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabResults"));
    EXPECT_TRUE(comparisonShown());

    // The variant's circuit on the result tab.
    ClickNode(Form->TreeFrame()->FindNode(circuit));
    clickTab(Form->tabResults);
    const QString title = frame->lbSubTitle->text();
    EXPECT_TRUE(title.contains(circuit->Name)) << title.toStdString();
    EXPECT_TRUE(comparisonShown());
    const QString comparison = comparisonText();
    ASSERT_FALSE(comparison.isEmpty());

    // The plant assistant on the original building, cancelled at once.
    ClickNode(Form->TreeFrame()->FindNode(original));
    Form->Command(QStringLiteral("acSanierung"))->trigger();
    ASSERT_TRUE(Form->IsAssistPanelShown());
    QTest::mouseClick(assistant->btnExit, Qt::LeftButton);
    ASSERT_FALSE(Form->IsAssistPanelShown());

    // Back on the variant's circuit: its stored results and its comparison, as before.
    ClickNode(Form->TreeFrame()->FindNode(circuit));
    clickTab(Form->tabResults);
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabResults"));
    EXPECT_EQ(frame->lbSubTitle->text(), title);
    EXPECT_TRUE(comparisonShown());
    EXPECT_EQ(comparisonText(), comparison);
    Picture("window_variant_comparison_again");
}

// Every way out of the assistant on the renovation tab ("Fertig" on the radiator overview,
// "Abbrechen" on another page) shows the result of the node the tree marks: with a circuit of the
// variant selected, that circuit's results, not the building's.
TEST_F(RenovationHandOffs, LeavingTheAssistantShowsTheResultOfTheSelectedCircuit)
{
    struct TCase {
        const char* Way;
        bool OtherPage;
    };
    StartWithProject({{1}, {1}});
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_EQ(variant->Circuits().Count(), 2);
    auto* circuit = variant->Circuits().Item<calc::TModelVirCircuit>(1);
    auto* page = dynamic_cast<results::TResultPage*>(Form->Page(mainwindow::TPageSlot::Results));
    ASSERT_NE(page, nullptr);
    QTabBar* bar = Form->MainPageControl()->TabBar();
    for (const TCase& c : {TCase{"Fertig", false}, TCase{"Abbrechen", true}}) {
        SCOPED_TRACE(c.Way);
        ClickNode(Form->TreeFrame()->FindNode(circuit));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Form->MainPageControl()->TabIndexOf(Form->TabSan)).center());
        ASSERT_EQ(ActiveTabName(), QStringLiteral("TabSan"));
        EXPECT_EQ(Form->TreeFrame()->Selected()->Model, circuit) << "the renovation tab keeps the selected circuit";
        renovation::TFrSanierAssist* assistant = TabAssistant();
        ASSERT_NE(assistant, nullptr);
        if (c.OtherPage) {
            QTabBar* pages = assistant->PageContrSan->tabBar();
            QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(assistant->PageContrSan->indexOf(assistant->tabDaem)).center());
            ASSERT_EQ(assistant->PageContrSan->currentWidget(), assistant->tabDaem);
        }
        ASSERT_EQ(assistant->btnExit->text().remove(u'&'), QString::fromLatin1(c.Way));
        QTest::mouseClick(assistant->btnExit, Qt::LeftButton);
        QApplication::processEvents();

        EXPECT_EQ(ActiveTabName(), QStringLiteral("tabResults"));
        ASSERT_NE(Form->TreeFrame()->Selected(), nullptr);
        EXPECT_EQ(Form->TreeFrame()->Selected()->Model, circuit) << "the tree keeps the user's circuit";
        EXPECT_EQ(page->Frame()->ShownGuid(), circuit->GetGuid().ToString()) << "the result page of the node the tree marks";
        EXPECT_TRUE(page->Frame()->lbSubTitle->text().contains(circuit->Name)) << page->Frame()->lbSubTitle->text().toStdString();
        Picture(c.OtherPage ? "window_assistant_cancelled_circuit" : "window_assistant_done_circuit");
    }
}

} // namespace

// A link to a radiator opens its page; the user's next key, a paging key meant to scroll, must not
// land in the page's first field (the type box) and change the radiator.
TEST_F(RenovationHandOffs, AfterARadiatorLinkAPagingKeyChangesNoStoredValue)
{
    StartWithProject({{1}});
    ASSERT_FALSE(Project->SimpleEntry);
    auto* radiator = Project->Rooms.Item<calc::TModelVirRoom>(0)->Radiators().Item<calc::TModelVirRadiator>(0);
    const unsigned char type = radiator->RadiatorType;
    const int height = radiator->Hoehe;

    ClickLink(radiator->GetGuid(), 0);
    ASSERT_EQ(Form->MainPageControl()->ActivePage(), Form->tabHeizkoerper);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(qobject_cast<QComboBox*>(focused), nullptr) << focused->metaObject()->className();
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_PageUp})
        QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
    EXPECT_EQ(radiator->RadiatorType, type);
    EXPECT_EQ(radiator->Hoehe, height);
}

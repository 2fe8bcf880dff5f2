// The renovation assistant as a user drives it: the insulation-only run with and without a copy of
// the building, Apply's refusal of a target flow temperature outside its limits, the heat-pump
// gate of the page sequence, and the pictures of its pages.

#include "Pictures.h"
#include "RestoreOnExit.h"
#include "../../catalog/tests/catalog_test_support.h"
#include "../../hydraulics/tests/HydraulicsTestSupport.h"
#include "../../catalogdb/tests/ShippedHeatPumps.h"

#include "RaumTabelle.h"
#include "RenovationRules.h"
#include "vSanierungAssistent.h"
#include "PumpStages.h"
#include "PumpTransfer.h"
#include "modVirPumpLoader.h"

#include "modSanierung.h"
#include "modCatalogFamilies.h"
#include "modTIM.h"

#include "AccessKeys.h"
#include "ApplData.h"
#include "FieldHint.h"
#include "CatalogCache.h"
#include "HeatPumpCatalog.h"
#include "dalADOCatalogManager.h"
#include "modApplicationBase.h"

#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedBarSeries>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string_view>

#include <gtest/gtest.h>

using namespace renovation;

namespace {

class TRecordingHost : public IAssistHost {
public:
    bool ManualHeatLoad() const override { return Manual; }
    void EnableToolBar(bool enabled) override { Steps << QStringLiteral("toolbar %1").arg(enabled); }
    void ShowWorkArea(bool resultTab) override { Steps << (resultTab ? QStringLiteral("work result") : QStringLiteral("work project")); }
    void UpdateNavButtons() override {}
    void ShowRenovationTab() override { Steps << QStringLiteral("renovation tab"); }
    void CalcAll(std::function<void()> then) override
    {
        Steps << QStringLiteral("calc");
        if (then)
            then();
    }
    bool Busy() const override
    {
        ++BusyAsked;
        return CommandRuns;
    }
    bool CommandRuns = false;
    mutable int BusyAsked = 0; // how often the assistant looked whether a command runs
    calc::TModelVirCore* TreeSelection() const override { return Current; }
    calc::TModelVirBuilding* CurrentBuilding() const override { return Current; }
    bool DeleteBuilding(calc::TModelVirBuilding* building) override
    {
        Steps << QStringLiteral("delete ") + building->Name;
        return !RefuseDelete;
    }
    bool Confirm(const QString& question) override
    {
        Steps << QStringLiteral("ask ") + question;
        return Answer;
    }
    void ShowMessage(const QString& caption, const QString& message) override
    {
        Steps << QStringLiteral("box ") + caption + QStringLiteral(": ") + message;
    }

    bool Manual = false;
    bool Answer = false;
    bool RefuseDelete = false; // as when the file refuses it
    calc::TModelVirBuilding* Current = nullptr;
    QStringList Steps;
};

class Assistant : public hydtest::THydraulicsProject
{
protected:
    void SetUp() override
    {
        THydraulicsProject::SetUp();
        environment::ApplValues().RenovationMode = false;
        ConvectorsApplied() = false;
        Host.Current = Building;
        Building->GebKatName = QStringLiteral("Altbau | 1950");
        Exec(Project->Database(), QStringLiteral("insert into BauteilKatalog (GebKatName, Kennzeichen, \"U-Wert\") "
                                                 "values ('Altbau', 'DA', 1.0), ('Altbau', 'AW', 1.4)"));
        Circuit = AddCircuit();
        Room = AddRoom(Circuit, 1200.0);
        AddRadiator(Room);
        Frame = std::make_unique<TFrSanierAssist>(Host);
        Frame->Initialize();
        Frame->resize(900, 560);
        Frame->show();
    }
    void TearDown() override
    {
        Frame.reset();
        environment::ApplValues().RenovationMode = false;
        ConvectorsApplied() = false;
        THydraulicsProject::TearDown();
    }

    template <class T> T* Find(const char* name) const
    {
        T* w = Frame->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool TabShown(QWidget* page) const { return Frame->PageContrSan->isTabVisible(Frame->PageContrSan->indexOf(page)); }
    // The overview after a plant renovation of the room named Name: every column on the page, the
    // name whole (Whole) or elided, and whole in its tooltip.
    void CheckOverviewName(const QString& name, bool whole, int frameWidth = 900)
    {
        Frame->resize(frameWidth, 560);
        using namespace catalog;
        TModelTIM root;
        auto* basis = catalogtest::Insert<TModelCatalogPumpBasis>(&root, &root);
        auto* pump = catalogtest::Insert<TModelCatalogPumpDimension>(basis, &root, QStringLiteral("Wilo Stratos ECO 25/1-5 BMS"));
        Room->Name = name;
        ASSERT_TRUE(Room->Save(false));
        Frame->Start(2, Building);
        Frame->Pump = pump;
        Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
        Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
        Frame->btnApplyClick();
        ASSERT_EQ(Frame->PageContrSan->currentWidget(), Frame->tabHKUe);
        QApplication::processEvents();

        auto* grid = Find<QTableView>("cGRaumTabelle");
        ASSERT_EQ(grid->model()->rowCount(), 1);
        int total = 0;
        for (int col = 0; col < grid->model()->columnCount(); ++col)
            total += grid->isColumnHidden(col) ? 0 : grid->columnWidth(col);
        EXPECT_LE(total, grid->viewport()->width()) << "a column pushed off the page";
        const QModelIndex cell = grid->model()->index(0, TRaumTabelleDataSource::ColBez);
        const int needed = grid->fontMetrics().horizontalAdvance(name);
        EXPECT_GT(needed, 220) << "the case needs a name beyond a column's own limit";
        EXPECT_EQ(grid->columnWidth(cell.column()) > needed, whole)
            << grid->columnWidth(cell.column()) << " of " << needed << ", table " << grid->viewport()->width();
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), name);
        EXPECT_EQ(grid->textElideMode(), Qt::ElideRight);
        if (const QString folder = qEnvironmentVariable("VR_PNG_DIR"); !folder.isEmpty() && whole)
            Frame->grab().save(QDir(folder).filePath(QStringLiteral("assistant_overview_name.png")));
        Frame->Pump = nullptr; // the catalogue's pump goes with this call
    }
    // A variant of the building made by a plant renovation's Apply; the frame then shows its overview.
    calc::TModelVirBuilding* MakeVariant()
    {
        Frame->Start(2, Building);
        Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
        Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
        Frame->btnApplyClick();
        EXPECT_EQ(Project->Buildings.Count(), 2);
        return Project->Buildings.Count() == 2 ? Project->Buildings.Item<calc::TModelVirBuilding>(1) : nullptr;
    }
    // Clicks the tab of a page, as a user does.
    void ClickTab(QWidget* page)
    {
        QTabBar* bar = Frame->PageContrSan->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Frame->PageContrSan->indexOf(page)).center());
    }
    // Clicks into a number edit (which selects its text on entry) and types.
    static void TypeInto(QLineEdit* edit, const QString& text)
    {
        QApplication::setActiveWindow(edit->window());
        edit->clearFocus(); // the user comes from another field
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, text);
    }
    int PresetRows() const { return Column(QStringLiteral("select count(*) from SanierungVorgaben")).toInt(); }

    TRecordingHost Host;
    calc::TModelVirCircuit* Circuit = nullptr;
    calc::TModelVirRoom* Room = nullptr;
    std::unique_ptr<TFrSanierAssist> Frame;
};

TEST_F(Assistant, InsulationOnlyWithoutCopyInsulatesTheBuildingItself)
{
    const testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Exec(Project->Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, GeschossNr, BauteilTyp, AngrenzArt, Dicke, "
                                             "Lambda) values (%1, 0, 9, 1, 0, 0)")
                                  .arg(Building->Number));
    Frame->Start(4, Building);
    EXPECT_TRUE(TabShown(Frame->tabDaem));
    for (QWidget* hidden : {Frame->TabWE, Frame->tabUP, Frame->tabKessel, Frame->tabHK, Frame->tabHKUe})
        EXPECT_FALSE(TabShown(hidden)) << hidden->objectName().toStdString();
    EXPECT_FALSE(Frame->btnNextPage->isVisibleTo(Frame.get()));
    EXPECT_TRUE(Frame->btnApply->isVisibleTo(Frame.get()));
    EXPECT_EQ(Frame->btnApply->text().remove(u'&'), QStringLiteral("Fertig"));
    EXPECT_TRUE(Frame->cbDaemmungKopie->isVisibleTo(Frame.get()));
    EXPECT_TRUE(Host.Steps.contains(QStringLiteral("toolbar 0")));

    // Present U-values from the building's element catalogue; the roof gets 20 cm when ticked.
    EXPECT_EQ(Find<QLabel>("lblDAIst")->text(), QStringLiteral("1,00"));
    EXPECT_EQ(Find<QLabel>("lblAWIst")->text(), QStringLiteral("1,40"));
    EXPECT_FALSE(Find<QLineEdit>("nedDA")->isEnabled());
    QTest::mouseClick(Find<QCheckBox>("cbDA"), Qt::LeftButton);
    EXPECT_TRUE(Find<QLineEdit>("nedDA")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>("nedDA")->text(), QStringLiteral("20"));
    EXPECT_EQ(Find<QLabel>("lblDASan")->text(), QStringLiteral("0,17"));
    // Minus twice: 18, 16; the label follows.
    QTest::mouseClick(Find<QToolButton>("SBtnMinusDA"), Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("nedDA")->text(), QStringLiteral("18"));
    // 1 / (1 + 0.18/0.04) = 0.1818
    EXPECT_EQ(Find<QLabel>("lblDASan")->text(), QStringLiteral("0,18"));

    Frame->cbDaemmungKopie->setChecked(false);
    QTest::mouseClick(Frame->btnApply, Qt::LeftButton);
    EXPECT_EQ(Column(QStringLiteral("select Dicke from Bauteil where BauteilTyp = 9")).toDouble(), 18.0);
    EXPECT_EQ(PresetRows(), 0);
    EXPECT_EQ(Project->Buildings.Count(), 1);
    EXPECT_EQ(Project->RenovationPresets.Count(), 0); // the run's presets are gone with Exit
    EXPECT_EQ(Frame->Presets(), nullptr);
    EXPECT_TRUE(Host.Steps.contains(QStringLiteral("work project")));
}

TEST_F(Assistant, InsulationOnlyWithCopyMakesAVariantWithItsPresets)
{
    calctest::TRecordingTreeSync tree;
    calc::SetCalcTreeSync(&tree);
    struct TReset {
        ~TReset() { calc::SetCalcTreeSync(nullptr); }
    } reset;
    Frame->Start(4, Building);
    QTest::mouseClick(Find<QCheckBox>("cbAW"), Qt::LeftButton);
    QTest::mouseClick(Frame->btnApply, Qt::LeftButton);
    ASSERT_EQ(Project->Buildings.Count(), 2);
    auto* variant = Project->Buildings.Item<calc::TModelVirBuilding>(1);
    EXPECT_TRUE(variant->Sanierungsalternative);
    EXPECT_EQ(variant->GetOriginalBuilding(), Building);
    EXPECT_EQ(PresetRows(), 1);
    EXPECT_EQ(Column(QStringLiteral("select AWDicke from SanierungVorgaben")).toDouble(), 20.0);
    EXPECT_EQ(Column(QStringLiteral("select GebID from SanierungVorgaben")).toInt(), variant->Number);
    EXPECT_TRUE(Host.Steps.contains(QStringLiteral("work result")));
}

// "Ist" is what the building has: the U-value of its own elements that the insulation reaches, not a
// catalogue entry; only a kind the building has no such element of shows the catalogue's first entry,
// the typology's present construction (its renovated ones follow it). Windows likewise.
TEST_F(Assistant, PresentUValuesAreThoseOfTheBuildingsOwnElements)
{
    const testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The catalogue as a typology writes it: each kind's present construction, then better ones.
    Exec(Project->Database(), QStringLiteral("insert into BauteilKatalog (GebKatName, Kennzeichen, \"U-Wert\") values "
                                             "('Altbau', 'DA', 0.14), ('Altbau', 'AW', 0.15), ('Altbau', 'FB', 0.8), "
                                             "('Altbau', 'FB', 0.2), ('Altbau', 'DE', 0.6), ('Altbau', 'DE', 0.14)"));
    struct TElement {
        int Type, Adjacency;
        double U;
    };
    const TElement elements[] = {
        {1, 1, 1.3},  // outer wall typed with another U-value than the catalogue's
        {8, 2, 0.5},  // floor against the ground: no insulation reaches it
        {8, 3, 1.1},  // floor against an unheated room
        {7, 3, 0.0},  // a ceiling not yet given a U-value
        {5, 1, 1.1},  // a window typed without a catalogue entry
    };
    for (const TElement& e : elements)
        Exec(Project->Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, GeschossNr, BauteilTyp, AngrenzArt, "
                                                 "U_Wert, Dicke, Lambda) values (%1, 0, %2, %3, %4, 0, 0)")
                                      .arg(Building->Number)
                                      .arg(e.Type)
                                      .arg(e.Adjacency)
                                      .arg(e.U));
    Frame->Start(4, Building);
    const struct {
        const char* Label;
        const char* Shown;
    } cases[] = {
        {"lblAWIst", "1,30"}, // the element, not the catalogue's 1,40 nor its later 0,15
        {"lblFBIst", "1,10"}, // the element against unheated, not the one against the ground
        {"lblDAIst", "1,00"}, // no roof element: the catalogue's first entry, not its later 0,14
        {"lblDEIst", "0,60"}, // an element without a U-value is none
        {"lblIWIst", ""},     // neither an element nor an entry
        {"lblAFIst", "1,10"}, // the window's own value, not the first of the window list
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find<QLabel>(c.Label)->text(), QString::fromLatin1(c.Shown)) << c.Label;
    // The renovated value follows from the present one: 1 / (1/1.3 + 0.20/0.04) = 0.173.
    QTest::mouseClick(Find<QCheckBox>("cbAW"), Qt::LeftButton);
    EXPECT_EQ(Find<QLabel>("lblAWSan")->text(), QStringLiteral("0,17"));
}

// "Abbrechen" before "Fertig" makes nothing: no building, no presets, the elements untouched.
TEST_F(Assistant, CancelOfAnInsulationRunWithCopyMakesNothing)
{
    Exec(Project->Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, GeschossNr, BauteilTyp, AngrenzArt, Dicke, "
                                             "Lambda) values (%1, 0, 1, 1, 0, 0)")
                                  .arg(Building->Number));
    Frame->Start(4, Building);
    ASSERT_TRUE(Frame->cbDaemmungKopie->isChecked());
    QTest::mouseClick(Find<QCheckBox>("cbAW"), Qt::LeftButton);
    EXPECT_EQ(Project->Buildings.Count(), 1); // ticking makes nothing yet
    QTest::mouseClick(Frame->btnExit, Qt::LeftButton);
    EXPECT_EQ(Project->Buildings.Count(), 1);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Gebaeude")).toInt(), 1);
    EXPECT_EQ(PresetRows(), 0);
    EXPECT_EQ(Column(QStringLiteral("select Dicke from Bauteil")).toDouble(), 0.0);
    EXPECT_TRUE(Host.Steps.contains(QStringLiteral("work project")));
}

TEST_F(Assistant, PlantRenovationMakesTheVariantWithThePumpAndShowsItsOverview)
{
    using namespace catalog;
    TModelTIM root;
    auto* basis = catalogtest::Insert<TModelCatalogPumpBasis>(&root, &root);
    auto* pump = catalogtest::Insert<TModelCatalogPumpDimension>(basis, &root, QStringLiteral("Wilo Stratos ECO 25/1-5 BMS"));
    Circuit->PumpName = QStringLiteral("Alte Pumpe");
    ASSERT_TRUE(Circuit->Save(false));

    Frame->Start(2, Building);
    Frame->Pump = pump;
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    Frame->btnApplyClick();

    ASSERT_EQ(Project->Buildings.Count(), 2);
    auto* variant = Project->Buildings.Item<calc::TModelVirBuilding>(1);
    EXPECT_TRUE(variant->Sanierungsalternative);
    EXPECT_EQ(PresetRows(), 1);
    EXPECT_EQ(Column(QStringLiteral("select Vorlauftemperatur from SanierungVorgaben")).toDouble(), 55.0);
    EXPECT_EQ(variant->Circuits().Item<calc::TModelVirCircuit>(0)->PumpName, QStringLiteral("Wilo Stratos ECO 25/1-5 BMS"));
    EXPECT_EQ(Circuit->PumpName, QStringLiteral("Alte Pumpe")); // the building it was made from keeps its pump
    EXPECT_TRUE(Host.Steps.contains(QStringLiteral("calc")));
    EXPECT_TRUE(environment::ApplValues().RenovationMode); // the calculation of this test host leaves it set
    // The same frame now shows the variant's overview with its stored presets.
    EXPECT_EQ(Frame->Mode(), 1);
    EXPECT_EQ(Frame->PageContrSan->currentWidget(), Frame->tabHKUe);
    ASSERT_NE(Frame->Presets(), nullptr);
    EXPECT_EQ(Frame->Presets()->Building, variant);
    EXPECT_TRUE(Frame->Presets()->ExistingPresets);
    ASSERT_NE(Frame->RoomSource(), nullptr);
    EXPECT_EQ(Frame->RoomSource()->rowCount(), 1);
    EXPECT_FALSE(Frame->ApplyBusy);
}

// By keyboard alone: Ctrl+PageDown and Ctrl+Tab turn to the next shown page as a click on its tab
// does, Ctrl+PageUp and Ctrl+Shift+Tab back, each leaving the focus on something the user sees;
// each shown button has a letter of its own; Esc leaves the assistant as its exit button does.
TEST_F(Assistant, TheKeyboardTurnsThePagesPressesTheButtonsAndLeavesByEsc)
{
    Frame->Start(2, Building);
    Frame->HeatPumpChosen = true; // the pages after the heat pump's wait for it
    QApplication::setActiveWindow(Frame.get());
    ASSERT_EQ(Frame->PageContrSan->currentWidget(), Frame->TabWE);
    Frame->btnNextPage->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Page;
    } turns[] = {
        {Qt::Key_PageDown, Qt::ControlModifier, "tabUP"},
        {Qt::Key_Tab, Qt::ControlModifier, "tabKessel"},
        {Qt::Key_PageUp, Qt::ControlModifier, "tabUP"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "TabWE"},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.Page);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, t.Key, t.Modifiers);
        EXPECT_EQ(Frame->PageContrSan->currentWidget()->objectName(), QString::fromLatin1(t.Page));
        focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && focus->isVisible() && Frame->isAncestorOf(focus)) << "the focus went out of sight";
    }
    // A button pressed by key (its letter focuses and clicks it) turns the page and leaves the focus
    // on the new page, not on a button whose Enter would turn it back.
    for (QPushButton* button : {Frame->btnNextPage, Frame->btnPrevPage}) {
        const QString before = Frame->PageContrSan->currentWidget()->objectName();
        button->setFocus(Qt::ShortcutFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QWidget* page = Frame->PageContrSan->currentWidget();
        EXPECT_NE(page->objectName(), before) << button->text().toStdString() << " turned no page";
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && page->isAncestorOf(focus))
            << button->text().toStdString() << ": focus on " << (focus ? focus->objectName().toStdString() : std::string("nothing"));
    }

    QSet<QChar> letters;
    for (const QPushButton* button : {Frame->btnPrevPage, Frame->btnNextPage, Frame->btnApply, Frame->btnExit}) {
        if (button->isHidden())
            continue;
        const QChar letter = environment::MarkedLetter(button->text());
        EXPECT_FALSE(letter.isNull()) << button->text().toStdString() << " has no letter";
        EXPECT_FALSE(letters.contains(letter)) << button->text().toStdString() << " shares its letter";
        letters.insert(letter);
    }

    Host.Steps.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(Host.Steps.contains(QStringLiteral("work project"))) << Host.Steps.join(u'|').toStdString();
}

// Every column stays on the page: a name too long for the table is elided (whole in its tooltip);
// one the table's free width can hold is shown whole, the free width going to it.
TEST_F(Assistant, OverviewElidesALongRoomNameAndKeepsEveryColumnOnThePage)
{
    CheckOverviewName(QString(255, QLatin1Char('W')), false);
}

TEST_F(Assistant, OverviewShowsALongRoomNameWholeWhereTheTableHasRoom)
{
    CheckOverviewName(QStringLiteral("Wohnzimmer mit offener Kueche und Essplatz, Erdgeschoss links"), true, 1250);
}

TEST_F(Assistant, ThePumpPageShowsThePumpTheVariantHasAndNoPumpOfAnEarlierRun)
{
    using namespace catalog;
    TModelTIM root;
    auto* basis = catalogtest::Insert<TModelCatalogPumpBasis>(&root, &root);
    basis->GetPumpHydraulic()->SetType(phtMultiStep);
    auto* pump = catalogtest::Insert<TModelCatalogPumpDimension>(basis, &root, QStringLiteral("Aquavia Zirkon 25-6"));
    auto* record = catalogtest::Insert<TModelCatalogPumpTechData>(pump, &root);
    for (int stage = 1; stage <= 3; ++stage) {
        auto point = std::make_unique<TModelCatalogPumpCharacteristicCurve>();
        point->Stage = stage;
        point->Flow = 1.0;
        point->Head = 1.0 + stage;
        record->GetCharacteristicCurve()->Add(std::move(point));
    }
    Circuit->PumpName = QStringLiteral("Alte Pumpe");
    Circuit->IsPumpControlled = true;
    ASSERT_TRUE(Circuit->Save(false));
    const auto row = [this](const char* name) { return Frame->tabUP->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };

    // Right after the choice the page says what the circuits will get: a pump with three stages.
    Frame->Start(2, Building);
    Frame->Pump = pump;
    Frame->ShowPump(false);
    EXPECT_EQ(row("vgName"), QStringLiteral("Aquavia Zirkon 25-6"));
    EXPECT_EQ(row("vgType"), QStringLiteral("einstellbar"));
    EXPECT_EQ(row("vgStagesNumber"), QStringLiteral("3"));

    // Applied without a pump: the variant keeps the pump it was copied with.
    Frame->Pump = nullptr;
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    Frame->btnApplyClick();
    ASSERT_EQ(Project->Buildings.Count(), 2);
    auto* variant = Project->Buildings.Item<calc::TModelVirBuilding>(1);
    auto* copy = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    EXPECT_EQ(copy->PumpName, QStringLiteral("Alte Pumpe"));
    EXPECT_FALSE(copy->PumpSetByRenovation);

    // A later run on the variant shows that pump, not one left over from before, and its Apply
    // writes none.
    Frame->Pump = pump;
    Frame->Start(3, variant);
    EXPECT_EQ(Frame->Pump, nullptr);
    EXPECT_EQ(row("vgName"), QStringLiteral("Alte Pumpe"));
    EXPECT_EQ(row("vgType"), QStringLiteral("geregelt"));
    EXPECT_EQ(row("vgStagesNumber"), QStringLiteral("-"));
    Frame->PageContrSan->setCurrentWidget(Frame->tabUP);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    Frame->btnApplyClick();
    EXPECT_EQ(copy->PumpName, QStringLiteral("Alte Pumpe"));
    EXPECT_EQ(Column(QStringLiteral("select PumpName from CircuitInstallation where UUID = '%1'").arg(copy->GetGuid().ToString()))
                  .toString(),
              QStringLiteral("Alte Pumpe"));
}

// A catalogue pump chosen on the pump page of a run on a variant goes into the variant's circuits with
// its curve: the circuit had a controlled pump's curve, and the stage pump is evaluated from its own
// points, not from none.
TEST_F(Assistant, APumpChosenForAVariantBringsItsCurve)
{
    auto base = environment::OpenJetDatabase(QStringLiteral(VR_PROGRAMMDATEN_DIR "/RUZorov.mdb"), true);
    ASSERT_TRUE(base);
    catalog::TModelTIM root;
    ASSERT_TRUE(catalogdb::LoadPumps(root, base->Database(), QSqlDatabase()));
    catalog::TModelCatalogPumpDimension* pump =
        renovation::FindPump(renovation::CandidatePumps(&root), QStringLiteral("Nassläufer 25-4"));
    ASSERT_NE(pump, nullptr);

    Circuit->HasPump = Circuit->IsPumpControlled = true;
    ASSERT_TRUE(Circuit->Save(false));
    Exec(Project->Database(), QStringLiteral("insert into Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2) "
                                             "values ('%1', -1, 0.0, 0.5, 6.0), ('%1', -1, 3.0, 0.5, 2.0)")
                                  .arg(Circuit->GetGuid().ToString()));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    auto* copy = variant->Circuits().Item<calc::TModelVirCircuit>(0);

    Frame->Start(3, variant);
    ClickTab(Frame->tabUP);
    renovation::SetPumpChooser([pump] { return pump; });
    const testsupport::TRestoreOnExit reset([] { renovation::SetPumpChooser({}); });
    QTest::mouseClick(Frame->btnUPselect, Qt::LeftButton);
    ASSERT_EQ(copy->PumpName, QStringLiteral("Nassläufer 25-4"));
    ASSERT_FALSE(copy->IsPumpControlled);

    copy->Volumenstrom = 0.15; // 150 l/h
    calc::TPumpStageHeads heads{};
    calc::TPumpStageEvaluator().EvaluatePumpStages(*copy, heads);
    // The stages' first points (0, 2 / 3 / 4 m) and (0.5, 1.7 / 2.7 / 3.7 m): 30 hundredths of the way.
    EXPECT_EQ(heads[0], 191.0);
    EXPECT_EQ(heads[1], 291.0);
    EXPECT_EQ(heads[2], 391.0);
}

TEST_F(Assistant, TheHeatPumpPageShowsTheBuildingsHeatLoad)
{
    Frame->Start(2, Building);
    auto* load = Frame->TabWE->findChild<QLineEdit*>(QStringLiteral("vgHeizlast"));
    ASSERT_NE(load, nullptr);
    // The building's one room needs 1200 W.
    EXPECT_EQ(load->text(), QStringLiteral("1,2")) << "German notation";
    Building->HeatLoadSum = 14500.0; // the building's total once calculated
    Frame->Start(2, Building);
    EXPECT_EQ(load->text(), QStringLiteral("14,5"));
}

// Insulation chosen on the first page is not in the building's load until Apply calculates the
// variant: the heat-pump page says which load it shows.
TEST_F(Assistant, TheHeatPumpPageSaysWhichLoadItShows)
{
    Frame->Start(2, Building);
    auto* load = Frame->TabWE->findChild<QLineEdit*>(QStringLiteral("vgHeizlast"));
    ASSERT_NE(load, nullptr);
    auto* form = qobject_cast<QFormLayout*>(load->parentWidget()->layout());
    ASSERT_NE(form, nullptr);
    auto caption = [&] { return qobject_cast<QLabel*>(form->labelForField(load))->text(); };
    EXPECT_EQ(caption(), QStringLiteral("Heizlast des Gebäudes [kW]"));

    auto* wall = Frame->tabDaem->findChild<QCheckBox*>(QStringLiteral("cbAW"));
    ASSERT_NE(wall, nullptr);
    Frame->PageContrSan->setCurrentWidget(Frame->tabDaem);
    QTest::mouseClick(wall, Qt::LeftButton, {}, QPoint(6, wall->height() / 2));
    ASSERT_TRUE(wall->isChecked());
    Frame->PageContrSan->setCurrentWidget(Frame->TabWE);
    EXPECT_EQ(load->text(), QStringLiteral("1,2")) << "the load as last calculated";
    EXPECT_EQ(caption(), QStringLiteral("Heizlast vor Dämmung [kW]"));
    EXPECT_FALSE(load->toolTip().isEmpty());

    Frame->PageContrSan->setCurrentWidget(Frame->tabDaem);
    QTest::mouseClick(wall, Qt::LeftButton, {}, QPoint(6, wall->height() / 2));
    Frame->PageContrSan->setCurrentWidget(Frame->TabWE);
    EXPECT_EQ(caption(), QStringLiteral("Heizlast des Gebäudes [kW]"));
    EXPECT_TRUE(load->toolTip().isEmpty());
}

TEST_F(Assistant, NewRadiatorReplacementOnAVariantAsksBeforeDeletingIt)
{
    Frame->Start(2, Building);
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    Frame->btnApplyClick();
    ASSERT_EQ(Project->Buildings.Count(), 2);
    auto* variant = Project->Buildings.Item<calc::TModelVirBuilding>(1);
    variant->Name = QStringLiteral("Variante 1");

    // Presets of the variant, radiator page: a fresh variant would replace this one.
    Frame->Start(3, variant);
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Host.Steps.clear();
    Host.Answer = false;
    Frame->btnApplyClick();
    ASSERT_EQ(Host.Steps.size(), 1);
    EXPECT_EQ(Host.Steps[0], QStringLiteral("ask Die Variante \"Variante 1\" wird gelöscht und neu angelegt. Fortfahren?"));
    EXPECT_EQ(Project->Buildings.Count(), 2); // nothing deleted, nothing made
    EXPECT_EQ(Frame->Presets()->Building, variant);
    EXPECT_FALSE(Frame->ApplyBusy);
}

TEST_F(Assistant, AVariantMadeAfreshKeepsEveryChoiceButTheTarget)
{
    const testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A variant with its outer walls insulated by 10 cm, target 60 degC.
    Frame->Start(2, Building);
    ClickTab(Frame->tabDaem);
    QTest::mouseClick(Find<QCheckBox>("cbAW"), Qt::LeftButton);
    TypeInto(Find<QLineEdit>("nedAW"), QStringLiteral("10"));
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("60"));
    Frame->btnApplyClick();
    ASSERT_EQ(Project->Buildings.Count(), 2);
    auto* variant = Project->Buildings.Item<calc::TModelVirBuilding>(1);
    ASSERT_TRUE(Frame->Presets()->IsSanierAW);
    const QString stored = QStringLiteral("select (IsSanierAW <> 0) || '/' || AWDicke || '/' || Vorlauftemperatur from "
                                          "SanierungVorgaben where UUID = '%1'");
    ASSERT_EQ(Column(stored.arg(Frame->Presets()->GetGuid().ToString())).toString(), QStringLiteral("1/10.0/60.0"));

    // Again on the variant: only the target changes, and the variant is made afresh.
    Frame->Start(3, variant);
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    Host.Answer = true;
    Frame->btnApplyClick();
    ASSERT_TRUE(Host.Steps.contains(QStringLiteral("delete ") + variant->Name)) << Host.Steps.join(QLatin1Char('|')).toStdString();
    ASSERT_NE(Frame->Presets(), nullptr);
    ASSERT_NE(Frame->Presets()->Building, variant);
    EXPECT_EQ(Column(stored.arg(Frame->Presets()->GetGuid().ToString())).toString(), QStringLiteral("1/10.0/55.0"));
}

// Made afresh, a variant whose delete the file refuses stays as it is, with its presets; no second
// variant and no presets of none are made beside it.
TEST_F(Assistant, AVariantWhoseDeleteIsRefusedIsNotMadeAfresh)
{
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    Frame->Start(3, variant);
    calc::TModelVirSanierung* presets = Frame->Presets();
    ASSERT_NE(presets, nullptr);
    const int buildings = Project->Buildings.Count();
    const int allPresets = Project->RenovationPresets.Count();
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    Host.Answer = true;
    Host.RefuseDelete = true;
    Frame->btnApplyClick();
    ASSERT_TRUE(Host.Steps.contains(QStringLiteral("delete ") + variant->Name)) << Host.Steps.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Frame->Presets(), presets);
    EXPECT_EQ(presets->Building, variant);
    EXPECT_EQ(Project->Buildings.Count(), buildings);
    EXPECT_EQ(Project->RenovationPresets.Count(), allPresets);
}

TEST_F(Assistant, ARunLeftWithoutApplyLeavesNoPresetsBehind)
{
    Frame->Start(2, Building);
    Frame->btnExitClick();
    Frame->Start(4, Building);
    Frame->Start(2, Building);
    EXPECT_EQ(Project->RenovationPresets.Count(), 1); // only the run now under way
    EXPECT_EQ(Project->RenovationPresets.GetItem(0), Frame->Presets());
    EXPECT_EQ(PresetRows(), 0);
}

TEST_F(Assistant, ApplyRefusesATargetOutsideItsLimits)
{
    environment::TRecordingMessageDialogs dialogs;
    Frame->Start(2, Building);
    ASSERT_NE(Frame->Presets(), nullptr);
    struct TCase {
        const char* Target;
        const char* Box;
    };
    const TCase cases[] = {{"44", "box Fehler: Die gewünschte Vorlauftemperatur ist zu niedrig (< 45 °C)."},
                           {"131", "box Fehler: Die gewünschte Vorlauftemperatur ist zu hoch (> 130 °C)."}};
    for (const TCase& c : cases) {
        Host.Steps.clear();
        Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
        Frame->cbNedAuswahl->setCurrentText(QString::fromLatin1(c.Target));
        Frame->btnApplyClick();
        EXPECT_EQ(Host.Steps, QStringList{QString::fromUtf8(c.Box)}) << c.Target;
        EXPECT_EQ(Frame->PageContrSan->currentIndex(), 0) << c.Target;
        EXPECT_FALSE(Frame->ApplyBusy) << c.Target;
    }
    EXPECT_EQ(Project->Buildings.Count(), 1); // no variant
    EXPECT_EQ(PresetRows(), 0);
    EXPECT_FALSE(environment::ApplValues().RenovationMode);
}

// A target above what the chosen heat pump gives is refused at Apply, for a new variant and for one
// made afresh: otherwise the variant calculates to a flow temperature the heat pump cannot reach.
TEST_F(Assistant, ApplyRefusesATargetAboveTheHeatPumpsMaximum)
{
    const testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    environment::TRecordingMessageDialogs dialogs;
    const catalogdbtest::TShippedHeatPumps catalogue;
    const auto lw9 = environment::TGuid::FromString(u"{1445A710-E274-5AD3-9672-00450208470F}"); // at most 58 degC
    const QString refused = QStringLiteral("Die gewählte Wärmepumpe liefert höchstens 58 °C Vorlauftemperatur, gewünscht "
                                           "sind 60 °C. Bitte eine niedrigere Vorlauftemperatur oder eine andere "
                                           "Wärmepumpe wählen.");
    Frame->Start(2, Building);
    ASSERT_TRUE(Frame->SelectHeatPumpByGuid(lw9));
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("60"));
    Host.Steps.clear();
    Frame->btnApplyClick();
    ASSERT_EQ(Host.Steps.filter(QStringLiteral("box ")).size(), 1) << Host.Steps.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Host.Steps.filter(QStringLiteral("box "))[0].endsWith(refused)) << Host.Steps[0].toStdString();
    EXPECT_EQ(Frame->PageContrSan->currentIndex(), 0);
    EXPECT_FALSE(Frame->ApplyBusy);
    EXPECT_EQ(Project->Buildings.Count(), 1); // no variant
    EXPECT_FALSE(environment::ApplValues().RenovationMode);

    // 58 is what it gives: the variant is made.
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    Frame->btnApplyClick();
    ASSERT_EQ(Project->Buildings.Count(), 2);
    auto* variant = Project->Buildings.Item<calc::TModelVirBuilding>(1);

    // Made afresh with 60: refused before the old variant is deleted.
    Frame->Start(3, variant);
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("60"));
    Host.Answer = true;
    Host.Steps.clear();
    Frame->btnApplyClick();
    EXPECT_FALSE(Host.Steps.contains(QStringLiteral("delete ") + variant->Name)) << Host.Steps.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Host.Steps.filter(QStringLiteral("box ")).size(), 1) << Host.Steps.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Project->Buildings.Count(), 2);
    EXPECT_EQ(Project->Buildings.Item<calc::TModelVirBuilding>(1), variant);
}

TEST_F(Assistant, SupplyPageIsNotReachedBeforeAHeatPumpIsChosen)
{
    environment::TRecordingMessageDialogs dialogs;
    Frame->Start(2, Building); // the catalogue of this test holds no heat pump
    EXPECT_FALSE(Frame->HeatPumpChosen);
    EXPECT_EQ(Frame->PageContrSan->currentWidget(), Frame->TabWE);
    // "Weiter" on the heat-pump page without a heat pump says so there and stays, as a tab click
    // does; the pump page is not shown first to throw the user back one page later.
    QTest::mouseClick(Frame->btnNextPage, Qt::LeftButton);
    EXPECT_EQ(Frame->PageContrSan->currentWidget(), Frame->TabWE);
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_EQ(dialogs.Requests[0].Caption, QStringLiteral("Wärmepumpen Virelto"));
    EXPECT_EQ(dialogs.Requests[0].Msg, QStringLiteral("Bitte erst eine Wärmepumpe auswählen!"));
    EXPECT_TRUE(Frame->btnNextPage->isVisible());
    QTest::mouseClick(Frame->btnNextPage, Qt::LeftButton);
    EXPECT_EQ(Frame->PageContrSan->currentWidget(), Frame->TabWE);
    EXPECT_EQ(dialogs.Requests.size(), 2);
}

TEST_F(Assistant, ChartOfOneClassAndAFixedRadiatorAboveTheTarget)
{
    const testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    environment::TRecordingMessageDialogs dialogs;
    Frame->Start(2, Building);
    TClassCounts all{}, fixed{};
    all[3] = 4; // every radiator needs 55 degC
    Frame->ShowChart(all, fixed);
    ASSERT_EQ(Frame->ChartColumns.size(), 1u);
    EXPECT_EQ(Frame->ChartColumns[0].Label, 55);
    EXPECT_EQ(PercentText(Frame->ChartColumns[0].Percent), QStringLiteral("100,0"));
    EXPECT_FALSE(Frame->cxGrid1->isHidden());

    // One of them may not be replaced: a target of 50 is refused, 55 passes the check.
    fixed[3] = 1;
    Frame->ShowChart(all, fixed);
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("50"));
    Frame->Presets()->Vorlauftemperatur = 50;
    Host.Steps.clear();
    Frame->btnApplyClick();
    ASSERT_EQ(Host.Steps.size(), 1);
    EXPECT_EQ(Host.Steps[0], QStringLiteral("box Fehler: 1 Heizkörper, der nicht ersetzt werden darf, benötigt eine höhere "
                                            "Vorlauftemperatur."));
    EXPECT_EQ(Frame->PageContrSan->currentIndex(), 0);
    QString message;
    Frame->Presets()->Vorlauftemperatur = 55;
    EXPECT_TRUE(Frame->CheckFixedRadiators(&message));
}

TEST_F(Assistant, AClickedColumnOfTheChartBecomesTheTargetAndTheLegendHasTheColumnsColours)
{
    Frame->Start(2, Building);
    Frame->PageContrSan->setTabVisible(Frame->PageContrSan->indexOf(Frame->tabKessel), true);
    Frame->PageContrSan->setCurrentWidget(Frame->tabKessel);
    TClassCounts all{}, fixed{};
    all[1] = 2; // 45 degC
    all[5] = 6; // 65 degC, above the highest target
    Frame->ShowChart(all, fixed);
    auto* view = qobject_cast<QChartView*>(Frame->findChild<QWidget*>(QStringLiteral("cxGrid1")));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    auto* series = qobject_cast<QStackedBarSeries*>(view->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    const QList<QBarSet*> sets = series->barSets();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0]->label(), QStringLiteral("25.0 % der Heizkörper benötigen 45 °C."));
    EXPECT_EQ(Frame->lblLegend->text(),
              QStringLiteral("<span style=\"color:%1\">&#9632;</span> 25.0 % der Heizkörper benötigen 45 °C.<br>"
                             "<span style=\"color:%2\">&#9632;</span> 75.0 % der Heizkörper benötigen 65 °C.")
                  .arg(sets[0]->color().name(), sets[1]->color().name()));

    // The user clicks the middle of each column.
    const auto click = [&](int column, double percent) {
        const QPointF scene = view->chart()->mapToScene(view->chart()->mapToPosition(QPointF(column, percent / 2), series));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(scene));
    };
    click(1, 75.0);
    EXPECT_EQ(Frame->cbNedAuswahl->currentText(), QStringLiteral("60"));
    // ... and the box says why the 65 of the column became 60.
    const QLabel* told = environment::ShownFieldHint(Frame->cbNedAuswahl);
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->text().startsWith(QStringLiteral("65 °C liegt über der höchsten wählbaren Vorlauftemperatur")))
        << told->text().toStdString();
    click(0, 25.0);
    EXPECT_EQ(Frame->cbNedAuswahl->currentText(), QStringLiteral("45"));
}

TEST_F(Assistant, TargetBoxTakesOnlyItsFourValues)
{
    Frame->Start(2, Building);
    Frame->Presets()->Vorlauftemperatur = 50;
    struct TCase {
        const char* Typed;
        const char* Shown;
    };
    // A number other than the four gives the stored target back, which each accepted one changes.
    const TCase cases[] = {{"52", "50"}, {"60", "60"}, {"52", "60"}, {"45", "45"}, {"70", "45"}};
    for (const TCase& c : cases) {
        Frame->cbNedAuswahl->setCurrentText(QString::fromLatin1(c.Typed));
        emit Frame->cbNedAuswahl->lineEdit()->editingFinished();
        EXPECT_EQ(Frame->cbNedAuswahl->currentText(), QString::fromLatin1(c.Shown)) << c.Typed;
        EXPECT_EQ(Frame->Presets()->Vorlauftemperatur, QString::fromLatin1(c.Shown).toDouble()) << c.Typed;
    }
    // A stored target above 60 comes back as 60.
    Frame->Presets()->Vorlauftemperatur = 75;
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("52"));
    emit Frame->cbNedAuswahl->lineEdit()->editingFinished();
    EXPECT_EQ(Frame->cbNedAuswahl->currentText(), QStringLiteral("60"));
    EXPECT_EQ(Frame->Presets()->Vorlauftemperatur, 60.0);
}

TEST_F(Assistant, RadiatorPageLengthTitleFollowsTheType)
{
    Frame->Start(2, Building);
    auto* length = Find<QGroupBox>("pnlLaenge");
    EXPECT_EQ(Find<QGroupBox>("GBSonderbauform")->title(), QStringLiteral("Bezeichnung"));
    struct TCase
    {
        const char* Type;
        const char* Title;
    } cases[] = {{"Platte", "Länge ändern"}, {"Guss", "Gliederzahl ändern"}, {"Platte", "Länge ändern"}};
    for (const TCase& c : cases) {
        Frame->HKImageComboBox->setCurrentIndex(Frame->HKImageComboBox->findText(QString::fromUtf8(c.Type)));
        EXPECT_EQ(length->title(), QString::fromUtf8(c.Title)) << c.Type;
        EXPECT_EQ(length->title(), Frame->cbGliedLaenge->text()) << c.Type << ": title and check box alike";
    }
}

TEST_F(Assistant, RadiatorPageListsTheSizesOfTheChosenType)
{
    Frame->Start(2, Building);
    // Panel radiators by default (type 2): heights of type 11, the panel types, lengths in mm.
    EXPECT_EQ(Frame->HKImageComboBox->currentText(), QStringLiteral("Platte"));
    EXPECT_GT(Frame->CmBHoehe->count(), 1);
    EXPECT_EQ(Frame->CmBHoehe->currentIndex(), Frame->CmBHoehe->count() - 1);
    EXPECT_EQ(Frame->cmbHoeheMin->currentIndex(), 0);
    EXPECT_EQ(Frame->cbGliedLaenge->text(), QStringLiteral("Länge ändern"));
    auto items = [](const QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    // The shipped panel heights and types in their order, the low 350 mm panels among them.
    EXPECT_EQ(items(Frame->CmBHoehe), (QStringList{"300", "350", "400", "500", "600", "900"}));
    EXPECT_EQ(items(Frame->cmbTiefe), (QStringList{"10", "11", "20", "21", "22", "30", "33"}));
    // The depth of a panel is its type: the captions say so and no "mm" stands beside it.
    auto label = [this](const char* name) { return Find<QLabel>(name); };
    EXPECT_EQ(label("cmbTiefeCaption")->text(), QStringLiteral("Maximaler Plattentyp"));
    EXPECT_EQ(label("cmbTiefeMinCaption")->text(), QStringLiteral("Minimaler Plattentyp"));
    EXPECT_TRUE(label("cmbTiefeUnit")->isHidden());
    EXPECT_TRUE(label("cmbTiefeMinUnit")->isHidden());
    EXPECT_EQ(Frame->CmBHoehe->currentText(), QStringLiteral("900"));
    Frame->HKImageComboBox->setCurrentIndex(Frame->HKImageComboBox->findText(QStringLiteral("Guss")));
    EXPECT_EQ(Frame->Presets()->HKTyp, 1);
    EXPECT_EQ(items(Frame->CmBHoehe), (QStringList{"300", "450", "600", "750", "900", "1000"}));
    EXPECT_EQ(items(Frame->cmbTiefe), (QStringList{"110", "160", "220"}));
    EXPECT_EQ(label("cmbTiefeCaption")->text(), QStringLiteral("Maximale Tiefe"));
    EXPECT_FALSE(label("cmbTiefeUnit")->isHidden());
    EXPECT_EQ(Frame->cmbLaenge->count(), 60);
    EXPECT_EQ(Frame->cmbLaenge->currentText(), QStringLiteral("60"));
    EXPECT_EQ(Frame->cmbLaengeMin->currentText(), QStringLiteral("1"));
    EXPECT_EQ(Frame->cbGliedLaenge->text(), QStringLiteral("Gliederzahl ändern"));
    EXPECT_EQ(Frame->eSonderName->text(), QStringLiteral("Guss"));

    // Typing is refused once the number would leave a small integer.
    Frame->CmBHoehe->lineEdit()->setText(QStringLiteral("4000"));
    Frame->CmBHoehe->lineEdit()->setFocus();
    Frame->CmBHoehe->lineEdit()->end(false);
    QTest::keyClick(Frame->CmBHoehe->lineEdit(), Qt::Key_0);
    EXPECT_EQ(Frame->CmBHoehe->lineEdit()->text(), QStringLiteral("4000"));
    QTest::keyClick(Frame->CmBHoehe->lineEdit(), Qt::Key_A);
    EXPECT_EQ(Frame->CmBHoehe->lineEdit()->text(), QStringLiteral("4000"));
}

// A size typed on the radiator page is taken when the field is left, and only one the list offers
// that keeps the maximum at or above the minimum; otherwise the user is told and the box shows what
// the file holds. A stored size the list does not offer is shown as stored.
TEST_F(Assistant, RadiatorPageRefusesASizeNotOfferedOrAMaximumBelowTheMinimum)
{
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    Frame->Start(3, variant);
    ClickTab(Frame->tabHK);
    ASSERT_GT(Frame->cmbLaenge->count(), 2);
    const QString sizes = QStringLiteral("select HKLaengeMax || '/' || HKLaengeMin from SanierungVorgaben where UUID = '%1'")
                              .arg(Frame->Presets()->GetGuid().ToString());
    const QString stored = Column(sizes).toString();
    const QString shownMax = Frame->cmbLaenge->currentText();
    ASSERT_EQ(stored, shownMax + QLatin1Char('/') + Frame->cmbLaengeMin->currentText());

    struct TCase {
        QComboBox* Box;
        QString Typed;
    };
    // Not offered (the comma is refused as typed); a maximum below the minimum.
    const TCase cases[] = {{Frame->cmbLaenge, QStringLiteral("2,5")},
                           {Frame->cmbLaengeMin, QStringLiteral("2,5")},
                           {Frame->cmbLaenge, Frame->cmbLaenge->itemText(0)}};
    Frame->cmbLaengeMin->setCurrentIndex(1); // a minimum above the list's smallest, chosen from the list
    emit Frame->cmbLaengeMin->activated(1);
    const QString withMinimum = Column(sizes).toString();
    ASSERT_EQ(withMinimum, shownMax + QLatin1Char('/') + Frame->cmbLaengeMin->itemText(1));
    for (const TCase& c : cases) {
        const QString before = c.Box->currentText();
        Host.Steps.clear();
        TypeInto(c.Box->lineEdit(), QString());
        c.Box->lineEdit()->selectAll();
        QTest::keyClicks(c.Box->lineEdit(), c.Typed);
        QTest::keyClick(c.Box->lineEdit(), Qt::Key_Tab);
        EXPECT_EQ(Host.Steps.filter(QStringLiteral("box Heizkörpergröße")).size(), 1) << c.Typed.toStdString() << ": "
                                                                                   << Host.Steps.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Column(sizes).toString(), withMinimum) << c.Typed.toStdString();
        EXPECT_EQ(c.Box->currentText(), before) << c.Typed.toStdString();
    }

    // A size the list does not offer, stored by an older program, is shown as stored.
    Exec(Project->Database(), QStringLiteral("update SanierungVorgaben set HKLaengeMax = 2"));
    Frame->Presets()->HKLaengeMax = 2;
    Frame->Start(3, variant);
    ClickTab(Frame->tabHK);
    EXPECT_EQ(Frame->cmbLaenge->currentText(), QStringLiteral("2"));
}

TEST_F(Assistant, RadiatorPageNamesTheRoomsWithoutElementsBeforeTheCalculation)
{
    // The fixture's room has no elements; a second one gets a wall, an unheated one has none, nor
    // has one whose heat load is typed by hand (it needs none).
    calc::TModelVirRoom* typed = AddRoom(Circuit, 850.0);
    typed->Name = QStringLiteral("Schlafzimmer");
    typed->ManuelleEingabeHL = true;
    ASSERT_TRUE(typed->Save(false));
    calc::TModelVirRoom* walled = AddRoom(Circuit, 800.0);
    walled->Name = QStringLiteral("Küche");
    ASSERT_TRUE(walled->Save(false));
    calc::TModelVirRoom* cellar = AddRoom(Circuit, 0.0, false);
    cellar->Name = QStringLiteral("Keller");
    ASSERT_TRUE(cellar->Save(false));
    Exec(Project->Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, BauteilNr, KurzBezeichnung) "
                                             "values (%1, %2, 1, 'AW1')")
                                  .arg(Building->Number)
                                  .arg(walled->Number));
    EXPECT_EQ(RoomsWithoutElements(*Building), QStringList{Room->Name});

    Frame->Start(2, Building);
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    auto* note = Find<QLabel>("lblOhneBauteile");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Räume ohne Bauteile: ") + Room->Name + QStringLiteral(".")));

    // with elements everywhere the page says nothing
    Exec(Project->Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, BauteilNr, KurzBezeichnung) "
                                             "values (%1, %2, 1, 'AW1')")
                                  .arg(Building->Number)
                                  .arg(Room->Number));
    EXPECT_TRUE(RoomsWithoutElements(*Building).isEmpty());
    EXPECT_TRUE(RoomsWithoutElementsText({}).isEmpty());
}

TEST_F(Assistant, NeinToMakingTheVariantAfreshOnNextChangesNothing)
{
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    variant->Name = QStringLiteral("Variante 1");
    calc::TModelVirRadiator* radiator = variant->Circuits().Item<calc::TModelVirCircuit>(0)->RadiatorByIndex(0);
    ASSERT_NE(radiator, nullptr);
    const QString name = radiator->Name;
    const auto stored = [&](const char* column) {
        return Column(QStringLiteral("select %1 from Heizkoerper where UUID = '%2'")
                          .arg(QLatin1String(column), radiator->GetGuid().ToString()));
    };
    const QVariant storedType = stored("Typ");

    // The variant's presets on their radiator page: Next would make the variant afresh; the user says no.
    Frame->Start(3, variant);
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->UpdateButtons();
    Host.Steps.clear();
    Host.Answer = false;
    QTest::mouseClick(Frame->btnNextPage, Qt::LeftButton);

    EXPECT_EQ(Host.Steps.filter(QStringLiteral("ask ")).size(), 1) << Host.Steps.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Host.Steps.contains(QStringLiteral("calc")));
    EXPECT_EQ(Frame->PageContrSan->currentWidget(), Frame->tabHK);
    EXPECT_EQ(Project->Buildings.Count(), 2);
    EXPECT_EQ(Frame->Presets()->Building, variant);
    // No convector went into the variant's radiator, neither in memory nor in the file.
    EXPECT_EQ(radiator->Name, name);
    EXPECT_NE(radiator->RadiatorType, calc::rtAUK);
    EXPECT_FALSE(radiator->Saniert);
    EXPECT_EQ(stored("Typ"), storedType);
    EXPECT_EQ(stored("Saniert").toInt(), 0);
    EXPECT_FALSE(Frame->ApplyBusy);
}

TEST_F(Assistant, ATabClickBeforeAHeatPumpIsChosenStaysOnTheHeatPumpPage)
{
    environment::TRecordingMessageDialogs dialogs;
    Frame->Start(2, Building); // the catalogue of this test holds no heat pump
    ASSERT_FALSE(Frame->HeatPumpChosen);
    int boxes = 0;
    for (QWidget* page : {Frame->tabUP, Frame->tabKessel, Frame->tabHK}) {
        ClickTab(page);
        EXPECT_EQ(Frame->PageContrSan->currentWidget(), Frame->TabWE) << page->objectName().toStdString();
        ASSERT_EQ(dialogs.Requests.size(), ++boxes) << page->objectName().toStdString();
        EXPECT_EQ(dialogs.Requests.last().Msg, QStringLiteral("Bitte erst eine Wärmepumpe auswählen!"));
    }
    // The first page stays open to a click.
    ClickTab(Frame->tabDaem);
    EXPECT_EQ(Frame->PageContrSan->currentWidget(), Frame->tabDaem);
    EXPECT_EQ(dialogs.Requests.size(), boxes);
}

TEST_F(Assistant, ThicknessEditTakesWholeCentimetresUpToItsLimit)
{
    const testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Frame->Start(4, Building);
    QTest::mouseClick(Find<QCheckBox>("cbDA"), Qt::LeftButton);
    auto* edit = Find<QLineEdit>("nedDA");
    ASSERT_EQ(edit->text(), QStringLiteral("20"));
    struct TCase {
        const char* Typed;
        const char* Shown;
        double Stored;
    };
    // A click selects the old value, which the typing replaces; a comma (with the digit after it:
    // never ten times the thickness), a sign (with the digit after it: the thickness stays) and a
    // fourth digit are refused.
    const TCase cases[] = {{"12,5", "12", 12}, {"1220", "122", 122}, {"-8", "122", 122}, {"999", "999", 999}};
    for (const TCase& c : cases) {
        TypeInto(edit, QString::fromLatin1(c.Typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.Shown)) << c.Typed;
        EXPECT_EQ(Frame->Presets()->DADicke, c.Stored) << c.Typed;
        EXPECT_FALSE(Find<QLabel>("lblDASan")->text().isEmpty()) << c.Typed;
    }
    // Plus stops at the largest thickness.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(Find<QToolButton>("SBtnPlusDA"), Qt::LeftButton);
        EXPECT_EQ(Frame->Presets()->DADicke, 1000.0) << i;
    }
    // The thickness reaches the elements as shown.
    TypeInto(edit, QStringLiteral("16"));
    Frame->cbDaemmungKopie->setChecked(false);
    Exec(Project->Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, GeschossNr, BauteilTyp, AngrenzArt, Dicke, "
                                             "Lambda) values (%1, 0, 9, 1, 0, 0)")
                                  .arg(Building->Number));
    QTest::mouseClick(Frame->btnApply, Qt::LeftButton);
    EXPECT_EQ(Column(QStringLiteral("select Dicke from Bauteil where BauteilTyp = 9")).toDouble(), 16.0);
}

// Tab on the insulation page stops only where a key does something: not on a row's picture (the
// mouse's way to its check box) and not on the steps of a thickness that cannot change; ticking the
// row makes its steps stops.
TEST_F(Assistant, TabOnTheInsulationPageSkipsThePicturesAndTheStepsOfAnUntickedRow)
{
    Frame->Start(4, Building);
    QApplication::setActiveWindow(Frame.get());
    const auto stops = [this] {
        QStringList names;
        QWidget* start = Find<QCheckBox>("cbDAvorh");
        start->setFocus(Qt::TabFocusReason);
        for (int guard = 0; guard < 80; ++guard) {
            QWidget* now = QApplication::focusWidget();
            if (!now || (guard > 0 && now == start))
                break;
            names << now->objectName();
            QTest::keyClick(now, Qt::Key_Tab);
        }
        return names;
    };
    ASSERT_FALSE(Find<QCheckBox>("cbDA")->isChecked());
    const QStringList unticked = stops();
    ASSERT_TRUE(unticked.contains(QStringLiteral("cbDA"))) << unticked.join(u',').toStdString();
    for (const QString& name : unticked)
        EXPECT_FALSE(name.startsWith(QStringLiteral("Image"))) << "a picture is a stop: " << name.toStdString();
    for (const char* step : {"SBtnPlusDA", "SBtnMinusDA", "SBtnPlusIW", "SBtnMinusIW"})
        EXPECT_FALSE(unticked.contains(QLatin1String(step))) << step << " is a stop while its thickness cannot change";

    Find<QCheckBox>("cbDA")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Find<QCheckBox>("cbDA"), Qt::Key_Space);
    ASSERT_TRUE(Find<QLineEdit>("nedDA")->isEnabled());
    const QStringList ticked = stops();
    const qsizetype edit = ticked.indexOf(QStringLiteral("nedDA"));
    ASSERT_GE(edit, 0) << ticked.join(u',').toStdString();
    EXPECT_EQ(ticked.mid(edit + 1, 2), (QStringList{QStringLiteral("SBtnPlusDA"), QStringLiteral("SBtnMinusDA")}))
        << ticked.join(u',').toStdString();
    EXPECT_FALSE(ticked.contains(QStringLiteral("SBtnPlusAW"))) << "the wall's steps are stops while it stays unticked";
}

TEST_F(Assistant, TheSpreadEditStoresTheSpread)
{
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    // A new variant takes the spread the edit starts with.
    EXPECT_EQ(Column(QStringLiteral("select Spreizung from SanierungVorgaben")).toDouble(), 15.0);

    Frame->Start(3, variant);
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->gbSpreizung->show(); // a build that shows the spread controls
    auto* edit = Find<QLineEdit>("nedSpreizung");
    ASSERT_TRUE(edit->isEnabled());
    TypeInto(edit, QStringLiteral("20"));
    EXPECT_EQ(Column(QStringLiteral("select Spreizung from SanierungVorgaben")).toDouble(), 20.0);
    TypeInto(edit, QStringLiteral("250")); // above its largest value
    EXPECT_EQ(edit->text(), QStringLiteral("100"));
    EXPECT_EQ(Column(QStringLiteral("select Spreizung from SanierungVorgaben")).toDouble(), 100.0);
}

TEST_F(Assistant, FreedWhileTheSpreadEditHasTheFocus)
{
    // The frame goes away while the user is still in the spread: leaving the edit must not reach
    // the frame that is being freed (the sanitizer build reports the call on the freed frame).
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    Frame->Start(3, variant);
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->gbSpreizung->show();
    auto* edit = Find<QLineEdit>("nedSpreizung");
    TypeInto(edit, QStringLiteral("20"));
    ASSERT_TRUE(edit->hasFocus());
    Frame.reset();
    EXPECT_EQ(Column(QStringLiteral("select Spreizung from SanierungVorgaben")).toDouble(), 20.0);
}

// The target box shows the stored target on arrival; a typed entry it does not offer brings the
// stored target back and the page says why; an offered one is taken and the hint goes.
TEST_F(Assistant, TargetBoxShowsTheStoredTargetAndSaysWhyATypedOneIsRefused)
{
    Frame->Start(2, Building);
    ASSERT_EQ(Frame->Presets()->Vorlauftemperatur, 55.0);
    EXPECT_EQ(Frame->cbNedAuswahl->currentText(), QStringLiteral("55"));
    EXPECT_EQ(Frame->cbNedAuswahl->itemText(Frame->cbNedAuswahl->currentIndex()), QStringLiteral("55"));
    Frame->PageContrSan->setCurrentWidget(Frame->tabKessel);
    auto* hint = Find<QLabel>("lblAuswahlHinweis");
    EXPECT_FALSE(hint->isVisible());
    QApplication::setActiveWindow(Frame.get());
    QLineEdit* edit = Frame->cbNedAuswahl->lineEdit();
    struct TCase {
        const char* Typed;
        const char* Shown;
        bool Refused;
    };
    // A key that leads to none of the four is refused where it is typed and told below the box; a
    // start of one left in the box on leaving brings the stored target back and the page says why.
    struct TKeyCase {
        const char* Typed;
        const char* Kept;       // in the box after the typing
        const char* ToldAtKey;  // the last refused key, or none
        const char* Shown;      // after Tab
        bool Refused;           // the page's note on leaving
        bool OverSelection = false; // typed over the box's text marked by Ctrl+A, not into the emptied box
    };
    // The box completes nothing: a typed start stays as typed and is refused on leaving, "4" never
    // becomes 45 unseen. The keys typed after a refused one go with it: "5x5" never becomes 55, "4,5"
    // never 45, "95" never 50; the stored target, 60 by then, comes back.
    const TKeyCase cases[] = {{"abc", "", "c", "55", true},  {"60", "60", nullptr, "60", false}, {"5x5", "5", "x", "60", true},
                              {"6x", "6", "x", "60", true},  {"4,5", "4", ",", "60", true},      {"95", "", "9", "60", true},
                              {"58", "5", "8", "60", true},  {"55", "55", nullptr, "55", false}, {"", "", nullptr, "55", true},
                              {"45", "45", nullptr, "45", false}, {"65", "6", "5", "45", true}, {"5", "5", nullptr, "45", true},
                              {"4", "4", nullptr, "45", true},    {"6", "6", nullptr, "45", true},
                              {"65", "6", "5", "45", true, true}, {"50", "50", nullptr, "50", false, true},
                              {"5x5", "5", "x", "50", true, true}};
    for (const TKeyCase& c : cases) {
        edit->setFocus(Qt::MouseFocusReason);
        if (c.OverSelection) {
            edit->setCursorPosition(0);
            QTest::keyClick(Frame->cbNedAuswahl, Qt::Key_A, Qt::ControlModifier);
            ASSERT_EQ(edit->selectedText(), edit->text()) << c.Typed;
        } else {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
        }
        QTest::keyClicks(Frame->cbNedAuswahl, QString::fromLatin1(c.Typed)); // the list takes the keys
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.Kept)) << c.Typed;
        const QLabel* atKey = environment::ShownFieldHint(Frame->cbNedAuswahl);
        EXPECT_EQ(atKey != nullptr, c.ToldAtKey != nullptr) << c.Typed;
        if (atKey && c.ToldAtKey) {
            EXPECT_TRUE(atKey->text().startsWith(QLatin1Char('"') + QString::fromLatin1(c.ToldAtKey) + QLatin1Char('"')))
                << atKey->text().toStdString();
        }
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(Frame->cbNedAuswahl->currentText(), QString::fromLatin1(c.Shown)) << c.Typed;
        EXPECT_EQ(Frame->Presets()->Vorlauftemperatur, QString::fromLatin1(c.Shown).toDouble()) << c.Typed;
        EXPECT_EQ(hint->isVisible(), c.Refused) << c.Typed;
        // The page's note names what was typed, not what the box kept of it.
        if (c.Refused) {
            EXPECT_TRUE(hint->text().startsWith(QLatin1Char('"') + QString::fromLatin1(c.Typed) + QLatin1Char('"')))
                << c.Typed << ": " << hint->text().toStdString();
        }
        if (const QString folder = qEnvironmentVariable("VR_PNG_DIR"); !folder.isEmpty() && c.Typed == std::string_view("95"))
            Frame->grab().save(QDir(folder).filePath(QStringLiteral("assistant_target_refused.png")));
    }
}

// A variant's stored presets with a heat pump that gives 58 degC, as the keyboard reaches them from
// the renovation tab: a target typed into the box is in the file once the box is left, and one the
// heat pump cannot give is refused there and then, the box showing the stored target again.
TEST_F(Assistant, ATargetTypedIntoStoredPresetsIsInTheFileOnLeavingTheBoxOrRefusedThere)
{
    const testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const catalogdbtest::TShippedHeatPumps catalogue;
    const auto lw9 = environment::TGuid::FromString(u"{1445A710-E274-5AD3-9672-00450208470F}"); // at most 58 degC
    Frame->Start(2, Building);
    ASSERT_TRUE(Frame->SelectHeatPumpByGuid(lw9));
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    Frame->btnApplyClick();
    ASSERT_EQ(Project->Buildings.Count(), 2);
    auto* variant = Project->Buildings.Item<calc::TModelVirBuilding>(1);
    Host.Current = variant;

    Frame->Start(1, variant); // the renovation tab opened on the variant
    ASSERT_TRUE(Frame->Presets() && Frame->Presets()->ExistingPresets);
    ClickTab(Frame->tabKessel);
    ASSERT_EQ(Frame->PageContrSan->currentWidget(), Frame->tabKessel);
    QApplication::setActiveWindow(Frame.get());
    QLineEdit* edit = Frame->cbNedAuswahl->lineEdit();
    auto* hint = Find<QLabel>("lblAuswahlHinweis");
    const auto stored = [this] { return Column(QStringLiteral("select Vorlauftemperatur from SanierungVorgaben")).toInt(); };
    const QString beyondThePump = QStringLiteral("Die gewählte Wärmepumpe liefert höchstens 58 °C Vorlauftemperatur, gewünscht sind 60 °C.");
    const struct {
        const char* Typed;
        int Kept; // in the box, the presets and the file after Tab
        bool Refused;
    } cases[] = {{"60", 55, true}, {"50", 50, false}, {"60", 50, true}, {"45", 45, false}, {"55", 55, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Frame->cbNedAuswahl, QString::fromLatin1(c.Typed)); // the list takes the keys
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(Frame->cbNedAuswahl->currentText(), QString::number(c.Kept));
        EXPECT_EQ(Frame->Presets()->Vorlauftemperatur, c.Kept);
        EXPECT_EQ(stored(), c.Kept);
        EXPECT_EQ(hint->isVisible(), c.Refused);
        if (c.Refused) {
            EXPECT_TRUE(hint->text().startsWith(beyondThePump)) << hint->text().toStdString();
        }
        if (const QString folder = qEnvironmentVariable("VR_PNG_DIR"); !folder.isEmpty() && c.Refused)
            Frame->grab().save(QDir(folder).filePath(QStringLiteral("assistant_target_beyond_heat_pump.png")));
    }
}

// The pump page shows the circuits' pump while none is chosen: on the first visit and on every
// later one, also after the pump catalogue was left without a choice.
TEST_F(Assistant, ThePumpPageKeepsTheCircuitsPumpWhenTheCatalogueIsLeftWithoutAChoice)
{
    Circuit->PumpName = QStringLiteral("Alte Pumpe");
    Circuit->IsPumpControlled = true;
    Circuit->HerstellerID = 0;
    ASSERT_TRUE(Circuit->Save(false));
    const auto row = [this](const char* name) { return Frame->tabUP->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
    const std::pair<const char*, const char*> shown[] = {
        {"vgName", "Alte Pumpe"}, {"cxEditorRow1", "Unbekannt"}, {"vgType", "geregelt"}, {"vgStagesNumber", "-"}};
    Frame->Start(2, Building); // the catalogue of this test has no pump to preset
    ASSERT_EQ(Frame->Pump, nullptr);
    Frame->PageContrSan->setCurrentWidget(Frame->tabUP);
    for (const auto& [name, text] : shown)
        EXPECT_EQ(row(name), QString::fromUtf8(text)) << name;
    renovation::SetPumpChooser([] { return static_cast<catalog::TModelCatalogPumpDimension*>(nullptr); });
    const testsupport::TRestoreOnExit reset([] { renovation::SetPumpChooser({}); });
    QTest::mouseClick(Frame->btnUPselect, Qt::LeftButton);
    Frame->PageContrSan->setCurrentWidget(Frame->tabKessel);
    Frame->PageContrSan->setCurrentWidget(Frame->tabUP);
    for (const auto& [name, text] : shown)
        EXPECT_EQ(row(name), QString::fromUtf8(text)) << name;
}

TEST_F(Assistant, TypedKeysPickNoWindowOrDoorAndAddNoTarget)
{
    Frame->Start(4, Building);
    // Windows and doors as the typology database lists them.
    const QStringList windows{QStringLiteral("Einfachverglasung"), QStringLiteral("Isolierverglasung"),
                              QStringLiteral("Wärmeschutzverglasung"), QStringLiteral("Passivhausfenster")};
    for (auto [names, values] : {std::pair{Frame->cmbFenster, Frame->cmbAFUWert}, std::pair{Frame->cmbTuer, Frame->cmbATUWert}}) {
        names->clear();
        values->clear();
        names->addItems(windows);
        values->addItems({QStringLiteral("5"), QStringLiteral("2.8"), QStringLiteral("1.3"), QStringLiteral("0.8")});
        names->setCurrentIndex(1);
    }
    QTest::mouseClick(Find<QCheckBox>("cbAF"), Qt::LeftButton);
    QTest::mouseClick(Find<QCheckBox>("cbAT"), Qt::LeftButton);
    for (QComboBox* box : {Frame->cmbFenster, Frame->cmbTuer}) {
        ASSERT_TRUE(box->isEnabled());
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("PW"));
        EXPECT_EQ(box->currentIndex(), 1) << box->objectName().toStdString();
        // ... and each is told below the list, not dropped without a word.
        const QLabel* hint = environment::ShownFieldHint(box);
        ASSERT_NE(hint, nullptr) << box->objectName().toStdString();
        EXPECT_TRUE(hint->text().startsWith(QStringLiteral("\"W\""))) << hint->text().toStdString();
    }
    // What the variant's presets hold is what the lists show.
    calctest::TRecordingTreeSync tree;
    calc::SetCalcTreeSync(&tree);
    const testsupport::TRestoreOnExit reset([] { calc::SetCalcTreeSync(nullptr); });
    QTest::mouseClick(Frame->btnApply, Qt::LeftButton);
    EXPECT_EQ(Column(QStringLiteral("select AFUWert from SanierungVorgaben")).toDouble(), 2.8);
    EXPECT_EQ(Column(QStringLiteral("select ATUWert from SanierungVorgaben")).toDouble(), 2.8);

    // The target box offers its four values and takes no typed one into its list.
    Frame->Start(2, Building);
    Frame->Presets()->Vorlauftemperatur = 50;
    QLineEdit* target = Frame->cbNedAuswahl->lineEdit();
    for (const char* typed : {"52", "12,5"}) {
        target->selectAll();
        QTest::keyClicks(target, QString::fromLatin1(typed));
        QTest::keyClick(target, Qt::Key_Return);
        QStringList items;
        for (int i = 0; i < Frame->cbNedAuswahl->count(); ++i)
            items << Frame->cbNedAuswahl->itemText(i);
        EXPECT_EQ(items, (QStringList{"45", "50", "55", "60"})) << typed;
        EXPECT_EQ(Frame->cbNedAuswahl->currentText(), QStringLiteral("50")) << typed;
    }
}

TEST_F(Assistant, AnotherProjectsRunShowsNoHeatPumpOfAnEarlierOne)
{
    const catalogdbtest::TShippedHeatPumps catalogue;
    const auto row = [this](const char* name) { return Frame->TabWE->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
    Frame->Start(2, Building);
    ASSERT_TRUE(Frame->SelectHeatPumpByGuid(environment::TGuid::FromString(u"{A0C94598-C9F0-56D8-B4E0-6CDC7C5E7B1C}")));
    ASSERT_EQ(row("vgBezeichnung"), QStringLiteral("Wexlar SoleMax SW 8"));

    // The window closes the project (the frame lets go of it) and the next one starts a run.
    Frame->Detach();
    Frame->Start(2, Building); // its default heat pump is not in this catalogue
    EXPECT_FALSE(Frame->HeatPumpChosen);
    EXPECT_EQ(Frame->HeatPump, nullptr);
    for (const char* name : {"vgBauart", "vgBezeichnung", "vgMaxVorl", "vgLeistung", "vgZuheizung", "vgHatUmwpumpe"})
        EXPECT_TRUE(row(name).isEmpty()) << name;
    auto* picture = Find<QLabel>("cxImage_HP");
    EXPECT_TRUE(picture->pixmap().isNull());
    EXPECT_FALSE(picture->isEnabled());
}

TEST_F(Assistant, ARefusedApplyOnTheOverviewTabWritesNoConvectors)
{
    const catalogdbtest::TShippedHeatPumps catalogue;
    Frame->Start(2, Building);
    ASSERT_TRUE(Frame->SelectHeatPumpByGuid(environment::TGuid::FromString(u"{A0C94598-C9F0-56D8-B4E0-6CDC7C5E7B1C}")));
    Frame->PageContrSan->setCurrentWidget(Frame->tabHK);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    Frame->btnApplyClick();
    ASSERT_EQ(Project->Buildings.Count(), 2);
    auto* variant = Project->Buildings.Item<calc::TModelVirBuilding>(1);
    ASSERT_TRUE(Frame->HeatPumpChosen); // the overview tab is open to a click
    calc::TModelVirRadiator* radiator = variant->Circuits().Item<calc::TModelVirCircuit>(0)->RadiatorByIndex(0);
    ASSERT_NE(radiator, nullptr);
    const QString name = radiator->Name;
    const auto stored = [&](const char* column) {
        return Column(QStringLiteral("select %1 from Heizkoerper where UUID = '%2'")
                          .arg(QLatin1String(column), radiator->GetGuid().ToString()));
    };
    const QVariant storedType = stored("Typ");

    // Convectors everywhere; a radiator that may not be replaced needs 65 degC, above the target.
    ClickTab(Frame->tabHK);
    auto* everywhere = Find<QCheckBox>("cbAukVor");
    QTest::mouseClick(everywhere, Qt::LeftButton, {}, QPoint(8, everywhere->height() / 2)); // on its box
    ASSERT_TRUE(Frame->cbAukVor->isChecked());
    TClassCounts all{}, fixed{};
    all[5] = fixed[5] = 1;
    Frame->ShowChart(all, fixed);
    Host.Steps.clear();
    ClickTab(Frame->tabHKUe);

    EXPECT_EQ(Host.Steps.filter(QStringLiteral("box ")).size(), 1) << Host.Steps.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Host.Steps.contains(QStringLiteral("calc")));
    EXPECT_FALSE(Host.Steps.contains(QStringLiteral("work result"))); // the assistant stays open
    EXPECT_EQ(Frame->PageContrSan->currentWidget(), Frame->tabDaem);
    EXPECT_EQ(Project->Buildings.Count(), 2);
    EXPECT_EQ(Frame->Presets()->Building, variant);
    EXPECT_EQ(radiator->Name, name);
    EXPECT_NE(radiator->RadiatorType, calc::rtAUK);
    EXPECT_FALSE(radiator->Saniert);
    EXPECT_EQ(stored("Typ"), storedType);
    EXPECT_EQ(stored("Saniert").toInt(), 0);
    EXPECT_FALSE(Frame->ApplyBusy);

    // Once the target is met, the same click puts the convectors in and ends the run.
    Frame->ShowChart(all, {});
    Host.Steps.clear();
    ClickTab(Frame->tabHKUe);
    EXPECT_TRUE(Host.Steps.filter(QStringLiteral("box ")).isEmpty()) << Host.Steps.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Host.Steps.contains(QStringLiteral("work result")));
    EXPECT_EQ(radiator->RadiatorType, calc::rtAUK);
    EXPECT_NE(stored("Saniert").toInt(), 0);
}

// The result of a variant classifies its radiators from the event loop: it waits while a command
// runs and ends with the chart shown; the chart's page finishes it at once; a closed project ends it.
TEST_F(Assistant, TheVariantsResultClassifiesItsRadiatorsFromTheEventLoop)
{
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    TClassCounts given{};
    given[3] = 1;

    // Held while a command runs, then done by the event loop.
    Host.CommandRuns = true;
    Frame->Start(1, variant);
    EXPECT_EQ(Frame->PageContrSan->currentWidget(), Frame->tabHKUe);
    EXPECT_TRUE(Frame->ChartPending());
    // Looked twice from the event loop, and still held.
    Host.BusyAsked = 0;
    EXPECT_TRUE(QTest::qWaitFor([this] { return Host.BusyAsked >= 2; }));
    EXPECT_TRUE(Frame->ChartPending());
    Host.CommandRuns = false;
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Frame->ChartPending(); }));

    // At once when the chart's page is shown, with the counts of the classification (not older ones).
    Frame->Start(1, variant);
    ASSERT_TRUE(Frame->ChartPending());
    Frame->AllCount = given;
    Frame->PageContrSan->setCurrentWidget(Frame->tabKessel);
    EXPECT_FALSE(Frame->ChartPending());
    EXPECT_NE(Frame->AllCount, given);

    // Counts given afterwards stand: no step left replaces them.
    Frame->Start(1, variant);
    Frame->ShowChart(given, {});
    EXPECT_FALSE(Frame->ChartPending());
    // A step due at once would have run before a timer started after it.
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    EXPECT_TRUE(QTest::qWaitFor([&turned] { return turned; }));
    EXPECT_EQ(Frame->AllCount, given);

    // A project closed in between: nothing is left to do.
    Frame->Start(1, variant);
    Frame->Detach();
    EXPECT_FALSE(Frame->ChartPending());
}

// Pictures of every page for a look by eye; written when VR_PNG_DIR names a folder.
TEST_F(Assistant, PagesRenderAsPictures)
{
    Frame->Start(2, Building);
    TClassCounts all{}, fixed{};
    all[3] = 6;
    all[5] = 3;
    all[8] = 1;
    Frame->ShowChart(all, fixed);
    EXPECT_FALSE(Frame->cxGrid1->isHidden());
    QTest::mouseClick(Find<QCheckBox>("cbDA"), Qt::LeftButton); // thicknesses shown in their edits
    QTest::mouseClick(Find<QCheckBox>("cbAW"), Qt::LeftButton);
    const QString folder = qEnvironmentVariable("VR_PNG_DIR");
    for (int i = 0; i < Frame->PageContrSan->count(); ++i) {
        Frame->PageContrSan->setTabVisible(i, true);
        Frame->PageContrSan->setCurrentIndex(i);
        QApplication::processEvents(); // the layouts follow a caption changed with the page, as on screen
        const QPixmap picture = Frame->grab();
        EXPECT_FALSE(picture.isNull());
        if (!folder.isEmpty())
            picture.save(QDir(folder).filePath(QStringLiteral("assistant_%1.png").arg(i)));
    }
}

// In the page area of the window, a little wider and taller than the assistant needs, its page shows
// without a scroll bar although the page's contents would like more height (as a filled page does
// with a long project): the area sizes the assistant by its height for the width, and a page that
// asked for the height it liked brought up the vertical bar, whose width then brought up the
// sideways one.
TEST_F(Assistant, APageThatLikesMoreHeightThanItNeedsFitsItsPageAreaWithoutScrollBars)
{
    Frame->Start(4, Building);
    auto* likesMore = new QTextEdit(Frame->tabDaem); // asks for 192 px, needs a few lines
    Frame->tabDaem->layout()->addWidget(likesMore);
    ASSERT_GT(likesMore->sizeHint().height(), likesMore->minimumSizeHint().height() + 50);
    QScrollArea area; // as the window's page areas are made
    area.setWidgetResizable(true);
    area.setFrameShape(QFrame::NoFrame);
    area.setWidget(Frame.get());
    const testsupport::TRestoreOnExit giveBack([&area] { area.takeWidget(); }); // the fixture frees the frame
    area.show();
    Frame->PageContrSan->setCurrentWidget(Frame->tabDaem);
    QApplication::processEvents();
    const QSize needed = Frame->minimumSizeHint();
    area.resize(needed.width() + 5, needed.height() + 10);
    QApplication::processEvents();
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_EQ(Frame->size(), area.viewport()->size());
    testsupport::SavePicture(area, QStringLiteral("assistant_in_page_area"));
}

// Apply on a variant's stored presets while the file refuses writes: the refusal is told, nothing is
// calculated from presets the file does not hold, and the presets hold what the file holds.
TEST_F(Assistant, ApplyStopsBeforeCalculatingWhenTheFileRefusesThePresets)
{
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    const auto apply = [&] {
        Frame->Start(3, variant);
        Frame->PageContrSan->setCurrentWidget(Frame->tabDaem);
        Frame->cbNedAuswahl->setCurrentText(QStringLiteral("50"));
        Host.Steps.clear();
        Frame->btnApplyClick();
    };
    apply();
    ASSERT_TRUE(Host.Steps.contains(QStringLiteral("calc"))) << "the same Apply calculates when the file takes it";
    ASSERT_EQ(Column(QStringLiteral("select Vorlauftemperatur from SanierungVorgaben")).toInt(), 50);

    Frame->Start(3, variant);
    Frame->cbNedAuswahl->setCurrentText(QStringLiteral("55"));
    environment::TRecordingMessageDialogs dialogs;
    QSqlQuery refuse(Project->Database());
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 1")));
    Frame->PageContrSan->setCurrentWidget(Frame->tabDaem);
    Host.Steps.clear();
    Frame->btnApplyClick();
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 0")));

    EXPECT_FALSE(dialogs.Requests.isEmpty()) << "the refusal is told";
    EXPECT_FALSE(Host.Steps.contains(QStringLiteral("calc"))) << Host.Steps.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Column(QStringLiteral("select Vorlauftemperatur from SanierungVorgaben")).toInt(), 50);
    ASSERT_NE(Frame->Presets(), nullptr);
    EXPECT_EQ(Frame->Presets()->Vorlauftemperatur, 50) << "the presets hold what the file holds";
    EXPECT_FALSE(Frame->ApplyBusy);
}

// A project file that refuses writes while the assistant edits stored presets (a folder made
// read-only while the project is open): every field that writes the presets at once has the refusal
// told, and then shows what the file holds, as do the presets.
TEST_F(Assistant, ARefusedPresetWriteLeavesEveryFieldShowingWhatIsStored)
{
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    Frame->Start(3, variant);
    calc::TModelVirSanierung* presets = Frame->Presets();
    ASSERT_NE(presets, nullptr);
    ASSERT_TRUE(presets->ExistingPresets);
    // The insulation rows' own fields are open to the user once their row is ticked.
    QTest::mouseClick(Find<QCheckBox>("cbAW"), Qt::LeftButton);
    ASSERT_TRUE(Find<QLineEdit>("nedAW")->isEnabled());
    const auto stored = [this](const char* column) {
        return Column(QStringLiteral("select %1 from SanierungVorgaben").arg(QLatin1String(column)));
    };
    ASSERT_TRUE(stored("IsSanierAW").toBool());
    const auto checked = [this](const char* name) { return QVariant(Find<QCheckBox>(name)->isChecked()); };
    const auto click = [this](const char* name) {
        return [this, name] { QTest::mouseClick(Find<QCheckBox>(name), Qt::LeftButton, {}, QPoint(8, Find<QCheckBox>(name)->height() / 2)); };
    };
    // The next entry of a list, or the one before at its end, as the arrow keys choose it.
    const auto pick = [this](const char* name) {
        return [this, name] {
            QComboBox* box = Find<QComboBox>(name);
            ASSERT_GT(box->count(), 1) << name;
            box->setFocus();
            QTest::keyClick(box, box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
        };
    };
    const struct {
        const char* Field;
        const char* Column;
        std::function<void()> Edit;
        std::function<QVariant()> Shown;
        QMetaType::Type Type;
    } fields[] = {
        {"cbHoehe", "IsHoehe", click("cbHoehe"), [&] { return checked("cbHoehe"); }, QMetaType::Bool},
        {"cbTiefeTyp", "IsTiefeTyp", click("cbTiefeTyp"), [&] { return checked("cbTiefeTyp"); }, QMetaType::Bool},
        {"cbGliedLaenge", "IsGliedLaenge", click("cbGliedLaenge"), [&] { return checked("cbGliedLaenge"); }, QMetaType::Bool},
        {"HKImageComboBox", "HKTyp", pick("HKImageComboBox"),
         [&] { return QVariant(Find<QComboBox>("HKImageComboBox")->currentData().toInt() + 1); }, QMetaType::Int},
        {"CmBHoehe", "HKHoeheMax", pick("CmBHoehe"), [&] { return QVariant(Find<QComboBox>("CmBHoehe")->currentText().toInt()); }, QMetaType::Int},
        {"cmbTiefeMin", "HKTiefeMin", pick("cmbTiefeMin"), [&] { return QVariant(Find<QComboBox>("cmbTiefeMin")->currentText().toInt()); }, QMetaType::Int},
        {"cmbLaenge", "HKLaengeMax", pick("cmbLaenge"), [&] { return QVariant(Find<QComboBox>("cmbLaenge")->currentText().toInt()); }, QMetaType::Int},
        {"cbDA", "IsSanierDA", click("cbDA"), [&] { return checked("cbDA"); }, QMetaType::Bool},
        {"cbAWvorh", "AWErsetz", click("cbAWvorh"), [&] { return checked("cbAWvorh"); }, QMetaType::Bool},
        {"nedAW", "AWDicke", [this] { TypeInto(Find<QLineEdit>("nedAW"), QStringLiteral("7")); Find<QCheckBox>("cbDA")->setFocus(); },
         [&] { return QVariant(Find<QLineEdit>("nedAW")->text().toInt()); }, QMetaType::Int},
        {"SBtnPlusAW", "AWDicke", [this] { QTest::mouseClick(Find<QToolButton>("SBtnPlusAW"), Qt::LeftButton); },
         [&] { return QVariant(Find<QLineEdit>("nedAW")->text().toInt()); }, QMetaType::Int},
        {"cbAW", "IsSanierAW", click("cbAW"), [&] { return checked("cbAW"); }, QMetaType::Bool},
    };
    QSqlQuery refuse(Project->Database());
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 1")));
    for (const auto& f : fields) {
        SCOPED_TRACE(f.Field);
        environment::TRecordingMessageDialogs dialogs;
        const QVariant before = stored(f.Column);
        const QVariant shownBefore = f.Shown();
        f.Edit();
        QApplication::processEvents();
        EXPECT_FALSE(dialogs.Requests.isEmpty()) << "the refusal is told";
        QVariant file = stored(f.Column);
        ASSERT_TRUE(file.convert(QMetaType(f.Type)));
        EXPECT_EQ(stored(f.Column), before);
        EXPECT_EQ(f.Shown(), file) << "shown before the edit: " << shownBefore.toString().toStdString();
    }
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 0")));
    QTest::mouseClick(Find<QCheckBox>("cbHoehe"), Qt::LeftButton, {}, QPoint(8, Find<QCheckBox>("cbHoehe")->height() / 2));
    EXPECT_EQ(stored("IsHoehe").toBool(), Find<QCheckBox>("cbHoehe")->isChecked()) << "writes again once allowed";
}

} // namespace

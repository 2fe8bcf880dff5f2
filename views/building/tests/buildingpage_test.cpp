#include "BuildingViewsTestSupport.h"

#include "FarbPanel.h"
#include "NumEdit.h"
#include "modBuilding.h"

#include "JustEdit.h"
#include "modPlant.h"
#include "modVirCircuit.h"

#include <QDate>
#include <QRadioButton>
#include <QToolButton>
#include <QTabWidget>

using namespace buildingtest;

namespace {

TEST(ConstructionYearTest, TypedYearsAreBroughtIntoRange)
{
    const std::pair<int, int> cases[] = {{58, 1958}, {0, 1900}, {-5, 1900}, {99, 1999}, {100, 100},
                                         {1958, 1958}, {2031, 2026}, {2026, 2026}};
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(views::NormalizeConstructionYear(typed, 2026), expected) << typed;
}

TEST(ConstructionYearTest, ButtonsStepThroughTheClassLimits)
{
    struct TCase {
        int Year;
        bool Up;
        int Expected;
    };
    const TCase cases[] = {{1958, true, 1963},  {1963, true, 1973}, {1800, true, 1900}, {1985, true, 2026},
                           {2026, true, 2026},  {1958, false, 1953}, {1953, false, 1933}, {1990, false, 1985},
                           {1851, false, 1850}, {1850, false, 1850}, {1700, false, 1700}};
    for (const TCase& c : cases)
        EXPECT_EQ(views::ConstructionYearStep(c.Year, c.Up, 2026), c.Expected) << c.Year << (c.Up ? " up" : " down");
}

TEST(ConstructionYearTest, RowOfAYear)
{
    auto row = [](const char* katNr, int from) {
        views::TTypologyRow r;
        r.KatNr = QLatin1String(katNr);
        r.JahrVon = from;
        return r;
    };
    const std::vector<views::TTypologyRow> rows = {row("A", 1800), row("B", 1860), row("C", 1919)};
    const std::pair<int, int> cases[] = {{1700, 0}, {1800, 0}, {1859, 0}, {1860, 1}, {1900, 1}, {1919, 2}, {2020, 2}};
    for (const auto& [year, expected] : cases)
        EXPECT_EQ(views::RowIndexByYear(rows, year), expected) << year;
    EXPECT_EQ(views::RowIndexByYear({}, 1950), -1);
}

class BuildingPageTest : public TBuildingViewsFixture {
protected:
    calc::TModelVirBuilding* ShowBuilding()
    {
        OpenHouse();
        auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
        ClickNode(Form->TreeFrame()->FindNode(building));
        EXPECT_EQ(BuildingPage()->Building(), building);
        return building;
    }

    // Clicks a radio button on its indicator, as a user does (the widget may be wider than its text).
    static void ClickButton(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }

    QVariant BuildingColumn(const calc::TModelVirBuilding* building, const QString& column) const
    {
        return ReadBack(File, QStringLiteral("select %1 from Gebaeude where UUID = '%2'").arg(column, building->GetGuid().ToString()));
    }
};

TEST_F(BuildingPageTest, TwoDigitYearBecomesTheNineteenFiftiesAndTakesItsTypologyRow)
{
    calc::TModelVirBuilding* building = ShowBuilding();
    BuildingPage()->PageContrGeb->setCurrentWidget(BuildingPage()->tabTypol);
    controls::TNumEdit* year = Find<controls::TNumEdit>(BuildingPage(), "NumEditBaujahr");
    TypeInto(year, QStringLiteral("58"));
    Find<QLineEdit>(BuildingPage(), "EditBuildingStreet")->setFocus(); // leaving the edit applies it
    BuildingPage()->NumEditBaujahrExit();
    EXPECT_EQ(year->GetAsInteger(), 1958);
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("Baujahr")).toInt(), 1958);
    EXPECT_TRUE(building->GebKatName.contains(QStringLiteral("ID=EFH_E | 0"))) << building->GebKatName.toStdString();
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("BildPfad")).toString(),
              QStringLiteral("Typologie\\DNA\\EFH_E|||1958 - 1968|||EFH_E"));
}

TEST_F(BuildingPageTest, AYearBeforeEveryRowTakesTheFirstRow)
{
    calc::TModelVirBuilding* building = ShowBuilding();
    controls::TNumEdit* year = Find<controls::TNumEdit>(BuildingPage(), "NumEditBaujahr");
    TypeInto(year, QStringLiteral("1700"));
    BuildingPage()->NumEditBaujahrExit();
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("Baujahr")).toInt(), 1700);
    EXPECT_TRUE(building->BildPfad.endsWith(QStringLiteral("|||EFH_A"))) << building->BildPfad.toStdString();
    // The plus button steps to the next class limit.
    QTest::mouseClick(Find<controls::TSpeedButtonQD>(BuildingPage(), "SBtnPlus"), Qt::LeftButton);
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("Baujahr")).toInt(), 1900);
}

TEST_F(BuildingPageTest, AddressIsWrittenAtOnceAndAPostcodeFillsTheCity)
{
    calc::TModelVirBuilding* building = ShowBuilding();
    ASSERT_NE(building->Address(), nullptr);
    TypeInto(Find<QLineEdit>(BuildingPage(), "EditBuildingStreet"), QStringLiteral("Hauptstraße"));
    TypeInto(Find<QLineEdit>(BuildingPage(), "EditBuildingZip"), QStringLiteral("52062"));
    EXPECT_EQ(Find<QLineEdit>(BuildingPage(), "EditBuildingCity")->text(), QStringLiteral("Aachen"));
    const int id = building->Address()->Number;
    EXPECT_EQ(ReadBack(File, QStringLiteral("select Address from Contacts where RecordID = %1").arg(id)).toString(),
              QStringLiteral("Hauptstraße"));
    EXPECT_EQ(ReadBack(File, QStringLiteral("select City from Contacts where RecordID = %1").arg(id)).toString(),
              QStringLiteral("Aachen"));
    EXPECT_EQ(Find<QLineEdit>(BuildingPage(), "EditBuildingZip")->maxLength(), 10);
    BuildingPage()->resize(900, 560);
    const QImage image = BuildingPage()->grab().toImage();
    if (qEnvironmentVariableIsSet("VR_SAVE_PAGES"))
        image.save(qEnvironmentVariable("VR_SAVE_PAGES") + QStringLiteral("/building.png"));
    EXPECT_FALSE(image.isNull());
}

TEST_F(BuildingPageTest, PlantTypeAndHeatGenerationAreWrittenAtOnce)
{
    OpenHouse();
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    auto* plant = new calc::TModelVirPlant(building->Project);
    plant->AddToBuilding(building);
    ASSERT_TRUE(plant->Insert());
    ASSERT_GT(building->Circuits().Count(), 0);
    auto* circuit = building->Circuits().Item<calc::TModelVirCircuit>(0);
    circuit->HasPump = true;
    circuit->HasDDR = false;
    plant->AnlageTyp = 3;
    ClickNode(Form->TreeFrame()->FindNode(building));
    views::TfrGebDaten* page = BuildingPage();
    EXPECT_TRUE(Find<QRadioButton>(page, "RBut3")->isChecked());
    EXPECT_TRUE(circuit->HasPump) << "showing the plant type must not touch the circuits";
    EXPECT_FALSE(page->PageContrGeb->isTabVisible(page->PageContrGeb->indexOf(page->tabAnlage)));

    page->ShowSubPage(page->tabAnlage);
    EXPECT_EQ(page->PageContrGeb->currentWidget(), page->tabAnlage);
    QTest::mouseClick(Find<QLabel>(page, "imgReg1"), Qt::LeftButton);
    EXPECT_TRUE(Find<QRadioButton>(page, "RBut1")->isChecked());
    EXPECT_EQ(ReadBack(File, QStringLiteral("select AnlageTyp from Anlage")).toInt(), 1);
    ClickButton(Find<QRadioButton>(page, "RBut3"));
    EXPECT_EQ(ReadBack(File, QStringLiteral("select AnlageTyp from Anlage")).toInt(), 3);
    EXPECT_FALSE(circuit->HasPump);
    EXPECT_TRUE(circuit->HasDDR);
    ClickButton(Find<QRadioButton>(page, "RBut2"));
    EXPECT_TRUE(circuit->HasPump);
    EXPECT_FALSE(circuit->HasDDR);
    page->resize(900, 560);
    if (qEnvironmentVariableIsSet("VR_SAVE_PAGES"))
        page->grab().save(qEnvironmentVariable("VR_SAVE_PAGES") + QStringLiteral("/building_plant.png"));

    page->ShowSubPage(page->TabWEZ);
    EXPECT_FALSE(Find<QWidget>(page, "GrBoxWarm")->isEnabled());
    ClickButton(Find<QRadioButton>(page, "CBoxWarm"));
    EXPECT_EQ(ReadBack(File, QStringLiteral("select WarmErzTyp from Anlage")).toInt(), 3);
    EXPECT_TRUE(Find<QWidget>(page, "GrBoxWarm")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(page, "GrBoxGas")->isEnabled());
    TypeInto(Find<controls::TJustEdit>(page, "JEdVorl"), QStringLiteral("70"));
    TypeInto(Find<controls::TJustEdit>(page, "JEdRueck"), QStringLiteral("55,5"));
    EXPECT_DOUBLE_EQ(ReadBack(File, QStringLiteral("select MaxTemper from Anlage")).toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(ReadBack(File, QStringLiteral("select RuckTemper from Anlage")).toDouble(), 55.5);
    if (qEnvironmentVariableIsSet("VR_SAVE_PAGES"))
        page->grab().save(qEnvironmentVariable("VR_SAVE_PAGES") + QStringLiteral("/building_heat.png"));
}

TEST_F(BuildingPageTest, AYearChangeSettlesTheTypologyWithItsElements)
{
    calc::TModelVirBuilding* building = ShowBuilding();
    BuildingPage()->PageContrGeb->setCurrentWidget(BuildingPage()->tabTypol);
    TypeInto(Find<controls::TNumEdit>(BuildingPage(), "NumEditBaujahr"), QStringLiteral("1975"));
    EXPECT_TRUE(BuildingPage()->PendingTypologyRefresh());
    BuildingPage()->NumEditBaujahrExit();
    EXPECT_TRUE(building->GebKatName.contains(QStringLiteral("ID=EFH_F | 0 / 1 / 1 / 1 / 1 / 1"))) << building->GebKatName.toStdString();
    EXPECT_EQ(ReadBack(File, QStringLiteral("select count(*) from BauteilKatalog where GebKatName like '%ID=EFH_F'")).toInt() > 0, true);
    // Leaving the page's tab applies the pending U-value refresh once.
    BuildingPage()->PageContrGeb->setCurrentWidget(BuildingPage()->tabAdresse);
    EXPECT_FALSE(BuildingPage()->PendingTypologyRefresh());
    BuildingPage()->PageContrGeb->setCurrentWidget(BuildingPage()->tabTypol);
    BuildingPage()->resize(900, 560);
    if (qEnvironmentVariableIsSet("VR_SAVE_PAGES"))
        BuildingPage()->grab().save(qEnvironmentVariable("VR_SAVE_PAGES") + QStringLiteral("/building_typology.png"));
}

TEST_F(BuildingPageTest, AnElementStandardIsChangedAndRestored)
{
    calc::TModelVirBuilding* building = ShowBuilding();
    building->GebKatName = QStringLiteral("TypologieDeutschland / ID=EFH_A | 0 / 1 / 1 / 1 / 1 / 1");
    views::SelectBuildingTypology(false, building, 0);
    views::TfrGebDaten* page = BuildingPage();
    page->BuildElementCatalogPage();
    page->ShowSubPage(page->tabBauteilkatalog);
    auto* roof = Find<controls::TNumEdit>(page, "nedDA1");
    auto* restore = Find<QToolButton>(page, "btnStandDA1");
    ASSERT_NE(Find<controls::TNumEdit>(page, "nedDA3"), nullptr);
    EXPECT_EQ(page->findChild<controls::TNumEdit*>(QStringLiteral("nedDA4")), nullptr);
    EXPECT_EQ(page->findChild<controls::TNumEdit*>(QStringLiteral("nedAF1")), nullptr) << "no window rows without one in use";
    EXPECT_DOUBLE_EQ(roof->Value(), 1.5);
    EXPECT_TRUE(Find<QCheckBox>(page, "cbDA1")->text().endsWith(QStringLiteral("(DA1 e U=1,50)")));
    EXPECT_TRUE(restore->isHidden());
    page->resize(900, 560);
    if (qEnvironmentVariableIsSet("VR_SAVE_PAGES"))
        page->grab().save(qEnvironmentVariable("VR_SAVE_PAGES") + QStringLiteral("/building_catalogue.png"));

    TypeInto(roof, QStringLiteral("1,2"));
    EXPECT_TRUE(Find<QCheckBox>(page, "cbDA1")->isChecked()) << "typing marks the row";
    Find<controls::TNumEdit>(page, "nedDA2")->setFocus(); // leaving the edit stores it
    auto value = [this, building](const char* column) {
        return ReadBack(File, QStringLiteral("select %1 from BauteilKatalog where GebUUID = '%2' and Kennung like 'DA1 %'")
                                  .arg(QLatin1String(column), building->GetGuid().ToString()));
    };
    EXPECT_DOUBLE_EQ(value("\"U-Wert\"").toDouble(), 1.2);
    EXPECT_NEAR(value("\"U-WertStandard\"").toDouble(), 1.5, 1e-6);
    EXPECT_EQ(value("Geaendert").toInt(), -1);
    EXPECT_EQ(value("Kennung").toString(), QStringLiteral("DA1 e U=1,20"));
    EXPECT_FALSE(restore->isHidden());
    EXPECT_TRUE(page->PendingStandardRefresh());

    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_NEAR(value("\"U-Wert\"").toDouble(), 1.5, 1e-6);
    EXPECT_EQ(value("Geaendert").toInt(), 0);
    EXPECT_DOUBLE_EQ(roof->Value(), 1.5);
    EXPECT_TRUE(restore->isHidden());
}

TEST_F(BuildingPageTest, AnOwnPictureNeedsAPictureFile)
{
    calc::TModelVirBuilding* building = ShowBuilding();
    views::TfrGebDaten* page = BuildingPage();
    QString answer = QStringLiteral("/tmp/haus.txt");
    views::SetPictureFilePrompt([&answer] { return answer; });
    page->btnGebBildLoadClick();
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Virelto"));
    EXPECT_FALSE(building->EigenesBild);
    answer = QStringLiteral("/tmp/haus.PNG"); // the case of the extension counts
    page->btnGebBildLoadClick();
    EXPECT_EQ(Dialogs.Requests.size(), 2);
    answer = QStringLiteral("/tmp/haus.png");
    page->btnGebBildLoadClick();
    EXPECT_EQ(Dialogs.Requests.size(), 2);
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("EigenesBildPfad")).toString(), QStringLiteral("/tmp/haus.png"));
    EXPECT_NE(BuildingColumn(building, QStringLiteral("EigenesBild")).toInt(), 0);
    page->btnGebBildDeleteClick();
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("EigenesBild")).toInt(), 0);
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("EigenesBildPfad")).toString(), QString());
}

} // namespace

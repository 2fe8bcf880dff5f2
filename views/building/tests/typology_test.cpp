/*
 * Checks how a building gets its typology, from reading the text lines of the tables to the rows
 * written into BauteilKatalog. SelectBuildingTypology starts from the description in GebKatName,
 * either settles the choice silently or hands the dialog to a runner, and on acceptance writes the
 * description, the catalogue rows and the section Typologie of the settings file. The tests put
 * their own runner in place before the call; it works on the dialog's widgets and returns the
 * result that a user's OK or Cancel would give. Runner and typology state are shared by the whole
 * program, so a guard resets both after each test that uses the fixture.
 */
#include "Pictures.h"
#include "BuildingViewsTestSupport.h"

#include "DrawnTabs.h"
#include "FormTypologie.h"

#include "GlobalQN.h"
#include "GlobalQNPictures.h"
#include "IniFile.h"
#include "modBuilding.h"
#include "NumEdit.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

using namespace buildingtest;

namespace {

TEST(TypologyTextTest, UValueLinesAndRanges)
{
    // The numbers use a decimal comma, so the result depends on the default locale. The guard is
    // created before the locale is changed, so that it can bring the earlier one back.
    testsupport::TDefaultLocaleGuard guard;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A range gives its mean, 0,5-0,7 becoming 0.6, and spaces around the numbers do not matter.
    // If the upper end is unreadable the lower one counts, and a line without a number gives 0.
    const std::pair<const char*, double> cases[] = {{"0,5-0,7", 0.6}, {"1,4", 1.4}, {" 1,5 - 1,7 ", 1.6},
                                                    {"1,2-x", 1.2},   {"abc", 0.0}, {"", 0.0}};
    for (const auto& [line, expected] : cases)
        EXPECT_NEAR(views::TypologyUValue(QString::fromUtf8(line)), expected, 1e-9) << line;
}

TEST(TypologyTextTest, VariantDescriptionTakesTheFollowingLinesUpToABlankOne)
{
    const QString text = QStringLiteral("a\r\nb\r\n\r\nc\r\nd");
    EXPECT_EQ(views::TypologyVariantDescription(text, 1, false), QStringLiteral("a\r\nb"));
    EXPECT_EQ(views::TypologyVariantDescription(text, 2, false), QStringLiteral("b"));
    EXPECT_EQ(views::TypologyVariantDescription(text, 4, false), QStringLiteral("c\r\nd"));
    EXPECT_EQ(views::TypologyVariantDescription(text, 9, false), QString());
    // The inner wall never takes in its second line.
    EXPECT_EQ(views::TypologyVariantDescription(QStringLiteral("x\ny"), 1, true), QStringLiteral("x"));
    // No line after the 7th is taken in.
    EXPECT_EQ(views::TypologyVariantDescription(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"), 6, false), QStringLiteral("6\r\n7"));
}

// Restores the typology runner and the shared choice when a test ends.
struct TTypologyGuard {
    // Held as a member of the fixture, the guard also runs when an assertion ends a test early, so
    // a runner whose captured variables are gone cannot be called by the next test.
    ~TTypologyGuard()
    {
        views::SetTypologyDialogRunner(nullptr);
        views::TypologyState() = views::TTypologyState();
    }
};

class TypologyTest : public TBuildingViewsFixture {
protected:
    // The base class has to be set up before the house is opened, and the building can be fetched
    // only after that.
    void SetUp() override
    {
        TBuildingViewsFixture::SetUp();
        OpenHouse({0, 0});
        Building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
        // Opening for writing empties the file, so settings left by an earlier test cannot steer
        // the choice or pass for newly written ones.
        QFile ini(environment::QNIniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly)); // a settings file without section Typologie
    }

    // Counts the catalogue rows of this building alone. The optional condition is joined on with
    // "and", so a condition containing "or" would need its own brackets.
    int CatalogueRows(const QString& where = QString()) const
    {
        return ReadBack(File, QStringLiteral("select count(*) from BauteilKatalog where GebUUID = '%1'%2")
                                  .arg(Building->GetGuid().ToString(), where.isEmpty() ? QString() : QStringLiteral(" and ") + where))
            .toInt();
    }
    // The column goes into the statement as it stands. A name with a hyphen must therefore come
    // with its own double quotes, as "U-Wert" does below.
    QVariant CatalogueValue(const QString& column, const QString& kennung) const
    {
        return ReadBack(File, QStringLiteral("select %1 from BauteilKatalog where GebUUID = '%2' and Kennung = '%3'")
                                  .arg(column, Building->GetGuid().ToString(), kennung));
    }
    QString Ini(const QString& key) const
    {
        return environment::TIniFile(environment::QNIniPath()).ReadString(QStringLiteral("Typologie"), key, QStringLiteral("<none>"));
    }

    TTypologyGuard Guard;
    calc::TModelVirBuilding* Building = nullptr;
};

TEST_F(TypologyTest, ABuildingWithoutDescriptionIsSettledSilentlyOnTheFirstRow)
{
    // Without a description there is nothing to look up, so the first row, EFH_A, is taken with
    // the first variant of each part.
    Building->GebKatName.clear();
    views::SetTypologyDialogRunner([](views::TFormTypologie&) -> int {
        ADD_FAILURE() << "a silent choice showed the dialog";
        return QDialog::Rejected;
    });
    views::SelectBuildingTypology(false, Building, 0);
    EXPECT_FALSE(views::TypologyState().Cancelled);
    // The last five numbers are the chosen variants of roof, top-storey ceiling, outer wall,
    // cellar ceiling and inner wall, in that order.
    EXPECT_EQ(Building->GebKatName, QStringLiteral("TypologieDeutschland / ID=EFH_A | 0 / 1 / 1 / 1 / 1 / 1"));
    EXPECT_EQ(ReadBack(File, QStringLiteral("select BildPfad from Gebaeude where UUID = '%1'").arg(Building->GetGuid().ToString())),
              QStringLiteral("Typologie\\DNA\\EFH_A|||bis 1859|||EFH_A"));
    // Three variants of roof, top-storey ceiling, outer wall and cellar ceiling, two of the inner
    // wall, and the thirteen door and window types.
    EXPECT_EQ(CatalogueRows(QStringLiteral("FensterTuer = 0")), 14);
    // Door and window rows are told apart by FensterTuer = -1. The other rows come to four parts
    // with three variants and one with two, which makes 14.
    EXPECT_EQ(CatalogueRows(QStringLiteral("FensterTuer = -1")), 13);
    // The roof's range 1,4-1,6 is stored as its mean; the first variant is the chosen one.
    EXPECT_NEAR(CatalogueValue(QStringLiteral("\"U-Wert\""), QStringLiteral("DA1 e U=1,50")).toDouble(), 1.5, 1e-6);
    // All variants are stored, and DefaultBauteil marks the chosen one with -1 while the others
    // have 0.
    EXPECT_EQ(CatalogueValue(QStringLiteral("DefaultBauteil"), QStringLiteral("DA1 e U=1,50")).toInt(), -1);
    EXPECT_EQ(CatalogueValue(QStringLiteral("DefaultBauteil"), QStringLiteral("DA2 e U=0,24")).toInt(), 0);
    EXPECT_EQ(CatalogueValue(QStringLiteral("GebKatName"), QStringLiteral("AW3 eg U=0,15")).toString(),
              QStringLiteral("TypologieDeutschland / ID=EFH_A"));
    EXPECT_EQ(CatalogueValue(QStringLiteral("OrgKatalog"), QStringLiteral("IW2 ub U=1,50")).toString(), QStringLiteral("GebTypDNA"));
    EXPECT_EQ(CatalogueValue(QStringLiteral("Bauteilbezeichnung"), QStringLiteral("AT1 ub U=2,90")).toString(),
              QStringLiteral("Außentür"));
    EXPECT_EQ(CatalogueValue(QStringLiteral("Angrenzbedingung"), QStringLiteral("IF2 ub U=2,80")).toString(), QStringLiteral("u"));
    // The silent choice is remembered in the settings as well, just as one made in the dialog is.
    EXPECT_EQ(Ini(QStringLiteral("Bundesland")), QStringLiteral("Deutschland"));
    EXPECT_EQ(Ini(QStringLiteral("KatNr")), QStringLiteral("EFH_A"));
    EXPECT_EQ(Ini(QStringLiteral("Typ")), QStringLiteral("1"));
}

TEST_F(TypologyTest, TheNewBuildingsOfTheStartPageHaveTheirPictures)
{
    // A year from 1996 on names these pictures; without them the start page's panel stays empty.
    for (const char* name : {"Neubau\\EFH_neu.jpg", "Neubau\\ZFH_neu.jpg", "Neubau\\MFH_neu.jpg"}) {
        QImage image;
        EXPECT_TRUE(environment::LoadBitmapFromPictureTable(image, QString::fromLatin1(name), views::TypologyDatabase(),
                                                            QStringLiteral("Bilder")))
            << name;
        EXPECT_FALSE(image.isNull()) << name;
    }
}

TEST_F(TypologyTest, TheSameChoiceTwiceKeepsTheRowsAndAnotherRowReplacesTheUnusedOnes)
{
    Building->GebKatName = QStringLiteral("TypologieDeutschland / ID=EFH_E | 0 / 1 / 1 / 1 / 1 / 1");
    views::SelectBuildingTypology(false, Building, 0);
    const int first = CatalogueRows();
    // More than the 13 doors and windows must be there, or the comparison after the second call
    // would not cover the variants of the building parts.
    ASSERT_GT(first, 13);
    views::SelectBuildingTypology(false, Building, 0);
    EXPECT_EQ(CatalogueRows(), first);

    // A room element uses one row of the old typology: that row survives the next choice.
    const int used = ReadBack(File, QStringLiteral("select Bauteil_ID from BauteilKatalog where GebUUID = '%1' and Kennung like 'AW1 %'")
                                        .arg(Building->GetGuid().ToString()))
                         .toInt();
    ASSERT_GT(used, 0);
    {
        // The inner block ends the query and then gives up this test's hold on the second
        // connection before the next choice writes to the file.
        auto conn = environment::OpenJetDatabase(File, false);
        QSqlQuery q(conn->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("insert into Bauteil (GebaeudeNr, Katalog_ID) values (%1, %2)").arg(Building->Number).arg(used)));
        // In SQL a "not in" over a list that contains NULL is never true, so a delete written that
        // way would remove nothing. This element without a catalogue row brings that case about.
        ASSERT_TRUE(q.exec(QStringLiteral("insert into Bauteil (GebaeudeNr, Katalog_ID) values (%1, NULL)").arg(Building->Number)));
    }
    Building->GebKatName = QStringLiteral("TypologieDeutschland / ID=EFH_A | 0 / 1 / 1 / 1 / 1 / 1");
    views::SelectBuildingTypology(false, Building, 0);
    EXPECT_EQ(CatalogueRows(QStringLiteral("GebKatName = 'TypologieDeutschland / ID=EFH_E' and FensterTuer = 0")), 1)
        << "only the used row of the old typology stays (an element without catalogue row must not keep the rest)";
    // The new typology comes with its full 14 rows beside the one row kept from the old typology.
    EXPECT_EQ(CatalogueRows(QStringLiteral("GebKatName = 'TypologieDeutschland / ID=EFH_A'")), 14);
    EXPECT_EQ(CatalogueRows(QStringLiteral("FensterTuer = -1")), 13) << "windows and doors are added once per building";
}

TEST_F(TypologyTest, TheDialogTakesTheVariantsOfTheDescriptionAndTheUsersChoice)
{
    // Variant 9 does not exist and -1 names none: both fall back to the first visible variant.
    Building->GebKatName = QStringLiteral("TypologieDeutschland / ID=efh_c | 0 / 9 / 2 / -1 / 3 / 2");
    QStringList seen;
    // The states are gathered in a list and compared after the call, so a runner that was never
    // called also fails the test.
    views::SetTypologyDialogRunner([&seen](views::TFormTypologie& dialog) {
        EXPECT_EQ(dialog.Rows()[dialog.ActiveRow()].KatNr, QStringLiteral("EFH_C")) << "KatNr found without regard to case";
        for (const char* name : {"RButD1", "RButO2", "RButA1", "RButK3", "RButI2"})
            seen << QString::fromLatin1(name) + (dialog.findChild<QRadioButton*>(QLatin1String(name))->isChecked() ? "+" : "-");
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("RButD4"))->isHidden()) << "a variant without U-value line";
        // The variants' U-values read alike, each with two decimals.
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>(QStringLiteral("DBMemoUO"))->toPlainText(), QStringLiteral("0,80\n0,24\n0,14"));
        auto* wall = dialog.findChild<QRadioButton*>(QStringLiteral("RButA2"));
        // The click lands 6 pixels from the left edge, on the round button itself, because the
        // middle of a wide widget may lie outside its clickable part.
        QTest::mouseClick(wall, Qt::LeftButton, {}, QPoint(6, wall->height() / 2));
        dialog.resize(800, 640);
        const QImage image = dialog.grab().toImage();
        testsupport::SavePicture(image, QStringLiteral("typology"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        return QDialog::Accepted;
    });
    views::SelectBuildingTypology(true, Building, 0);
    EXPECT_EQ(seen, QStringList({"RButD1+", "RButO2+", "RButA1+", "RButK3+", "RButI2+"}));
    // The outer wall now has the clicked variant 2 in place of the fallback 1, and the ID is
    // written as the table spells it, not in the lower case of the old description.
    EXPECT_EQ(Building->GebKatName, QStringLiteral("TypologieDeutschland / ID=EFH_C | 0 / 1 / 2 / 2 / 3 / 2"));
    // Exactly one outer wall row may be marked as chosen, and the next check makes sure that it is
    // AW2.
    EXPECT_EQ(CatalogueRows(QStringLiteral("Kennzeichen = 'AW' and DefaultBauteil = -1")), 1);
    EXPECT_EQ(ReadBack(File, QStringLiteral("select Kennung from BauteilKatalog where GebUUID = '%1' and Kennzeichen = 'AW' and "
                                            "DefaultBauteil = -1")
                                 .arg(Building->GetGuid().ToString()))
                  .toString()
                  .left(3),
              QStringLiteral("AW2"));
}

TEST_F(TypologyTest, ChangingTheTypeOrRowDropsTheDescriptionsVariantsAndCancelWritesNothing)
{
    // Each variant is 2 at first, so a first variant found ticked later shows that the numbers of
    // the old description were dropped.
    Building->GebKatName = QStringLiteral("TypologieDeutschland / ID=EFH_C | 0 / 2 / 2 / 2 / 2 / 2");
    const QString before = Building->GebKatName;
    views::SetTypologyDialogRunner([](views::TFormTypologie& dialog) {
        dialog.findChild<QTabBar*>(QStringLiteral("TabControlTyp"))->setCurrentIndex(2);
        EXPECT_GT(dialog.Rows().size(), 1u);
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("RButD1"))->isChecked());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        return QDialog::Rejected;
    });
    views::SelectBuildingTypology(true, Building, 0);
    // Cancelling leaves a mark in the shared state. The second run below has to clear it again,
    // which is checked after the accepted choice.
    EXPECT_TRUE(views::TypologyState().Cancelled);
    EXPECT_EQ(Building->GebKatName, before);
    EXPECT_EQ(CatalogueRows(), 0);
    EXPECT_EQ(Ini(QStringLiteral("KatNr")), QStringLiteral("<none>"));

    views::SetTypologyDialogRunner([](views::TFormTypologie& dialog) {
        auto* grid = dialog.findChild<QListWidget*>(QStringLiteral("DBCtrlGridTypologie"));
        // The last row is used because it differs from the row of EFH_C, so moving to it is a real
        // change of row.
        grid->setCurrentRow(grid->count() - 1);
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("RButO1"))->isChecked());
        return static_cast<int>(QDialog::Accepted);
    });
    views::SelectBuildingTypology(true, Building, 0);
    EXPECT_FALSE(views::TypologyState().Cancelled);
    EXPECT_TRUE(Building->GebKatName.endsWith(QStringLiteral(" | 0 / 1 / 1 / 1 / 1 / 1"))) << Building->GebKatName.toStdString();
    EXPECT_FALSE(Building->GebKatName.contains(QStringLiteral("EFH_C")));
}

TEST_F(TypologyTest, TheHiddenRegionListOpensTheTablesOfItsRegion)
{
    TDrawnResourceFolders folders;
    Building->GebKatName = QStringLiteral("TypologieDeutschland / ID=EFH_A | 0 / 1 / 1 / 1 / 1 / 1");
    views::SetTypologyDialogRunner([](views::TFormTypologie& dialog) {
        // Owner-drawn type tabs of 35 pixels, the glyphs of the buttons, the hidden edit controls.
        auto* tabs = qobject_cast<views::TDrawnTabBar*>(dialog.findChild<QTabBar*>(QStringLiteral("TabControlTyp")));
        EXPECT_NE(tabs, nullptr);
        // The expectation above does not stop the test, so the pointer is checked again before it
        // is used.
        if (tabs) {
            EXPECT_EQ(tabs->tabRect(0).height(), 35);
        }
        EXPECT_FALSE(dialog.btnOk->icon().isNull());
        EXPECT_FALSE(dialog.btnCancel->icon().isNull());
        for (const char* name : {"lvBundesland", "SBtnEditTabelle", "PanelEdit", "DBEditImageD", "DBEditImageI"})
            EXPECT_TRUE(dialog.findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
        // The element pictures follow the hidden picture names.
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("DBEditImageD"))->text(), QStringLiteral("Dach_A"));
        EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("ImageD"))->pixmap().isNull());

        auto* regions = dialog.findChild<QListWidget*>(QStringLiteral("lvBundesland"));
        EXPECT_EQ(regions->count(), 11);
        for (int i = 0; i < regions->count(); ++i)
            EXPECT_FALSE(regions->item(i)->icon().isNull()) << i;
        // The description names Deutschland, which is the first entry, so the later move to
        // Hamburg is a real change of region.
        EXPECT_EQ(regions->currentRow(), 0) << "the description's region is marked";
        QListWidgetItem* hamburg = regions->item(4);
        EXPECT_EQ(hamburg->text(), QStringLiteral("Hamburg"));
        // The list is hidden and cannot be reached with the mouse, so its signal is sent directly
        // to set off the change of region.
        emit regions->itemClicked(hamburg);
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblBundesland"))->text(), QStringLiteral("Region : Hamburg   "));
        EXPECT_FALSE(dialog.Rows().empty());
        dialog.resize(800, 640);
        testsupport::SavePicture(dialog, QStringLiteral("typology_tabs"));
        return static_cast<int>(QDialog::Accepted);
    });
    views::SelectBuildingTypology(true, Building, 0);
    // The region shows up in three places: as part of the name in the description, as the folder
    // HAM in the picture path, where Deutschland has DNA, and in the settings.
    EXPECT_TRUE(Building->GebKatName.startsWith(QStringLiteral("TypologieHamburg / ID=EFH_A | 0"))) << Building->GebKatName.toStdString();
    EXPECT_TRUE(Building->BildPfad.startsWith(QStringLiteral("Typologie\\HAM\\EFH_A|||"))) << Building->BildPfad.toStdString();
    EXPECT_EQ(Ini(QStringLiteral("Bundesland")), QStringLiteral("Hamburg"));
}

TEST_F(TypologyTest, TheBuildingPagesTypologyButtonRunsTheDialog)
{
    // The button works on the building its page shows, so the building's node is clicked first and
    // the tab holding the button is brought to the front.
    ClickNode(Form->TreeFrame()->FindNode(Building));
    views::TfrGebDaten* page = BuildingPage();
    page->PageContrGeb->setCurrentWidget(page->tabTypol);
    views::SetTypologyDialogRunner([](views::TFormTypologie& dialog) {
        auto* grid = dialog.findChild<QListWidget*>(QStringLiteral("DBCtrlGridTypologie"));
        // Rows count from 0, so row 3 is the fourth one, EFH_D.
        grid->setCurrentRow(3);
        return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(Find<QPushButton>(page, "btnTypolog"), Qt::LeftButton);
    EXPECT_TRUE(Building->GebKatName.contains(QStringLiteral("ID=EFH_D | 0"))) << Building->GebKatName.toStdString();
    EXPECT_GT(CatalogueRows(QStringLiteral("GebKatName = 'TypologieDeutschland / ID=EFH_D'")), 0);
    // A building without a year takes the first year of the chosen class "1949 - 1957".
    EXPECT_EQ(ReadBack(File, QStringLiteral("select Baujahr from Gebaeude where UUID = '%1'").arg(Building->GetGuid().ToString())).toInt(),
              1949);
    // The year field on the page must show the new year too, without the building being selected
    // again.
    EXPECT_EQ(Find<controls::TNumEdit>(page, "NumEditBaujahr")->GetAsInteger(), 1949);
}

} // namespace

// The number fields and number columns of the project, building and room pages of the German
// example house, swept as a hurried user types (see FieldSweep.h), and the temperatures of the
// heat generation; the element page's in fieldsweep_elements_test.cpp.

#include "FieldSweep.h"

#include "vGebaeudedaten.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

using namespace programtest;

namespace {

class FieldSweepBuilding : public TFieldSweep {
protected:
    // The building page with its sub-page Which shown, as a click on the building's node and the tab would.
    views::TfrGebDaten* ShowBuildingSubPage(QWidget* views::TfrGebDaten::*which)
    {
        QTreeWidgetItem* building = Tree()->topLevelItem(0)->child(0);
        EXPECT_NE(building, nullptr);
        if (!building)
            return nullptr;
        ClickNode(building);
        auto* frame = Form->MainPageControl()->ActivePage()->findChild<views::TfrGebDaten*>();
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return nullptr;
        frame->ShowSubPage(frame->*which);
        QApplication::processEvents();
        return frame;
    }
};

TEST_F(FieldSweepBuilding, ProjectBuildingAndRoomPages)
{
    Sweep(QStringLiteral("Beispielhaus.virelto"), [](const QString& where) {
        return !where.contains(QStringLiteral("/Heizkreis")) && !where.contains(QStringLiteral("/Heizkörper"))
               && !where.contains(QStringLiteral("/Bauteile"));
    });
    ExpectReached({"JEdKlima", "edMittelJahresTemp", "NumEditBaujahr", "EditBaseArea"});
}

// The text fields of the project page and the building's address with a length limit ("Land" once
// dropped letters without a word), typed and pasted beyond it.
TEST_F(FieldSweepBuilding, TextFieldsTellTheirLengthLimit)
{
    ASSERT_NO_FATAL_FAILURE(OpenExampleHouse());
    ClickNode(Tree()->topLevelItem(0));
    QWidget* project = Form->MainPageControl()->ActivePage();
    ASSERT_NE(project, nullptr);
    SweepLengthLimits(project, QStringLiteral("Projekt"));
    ASSERT_NE(ShowBuildingSubPage(&views::TfrGebDaten::tabAdresse), nullptr);
    SweepLengthLimits(Form->MainPageControl()->ActivePage(), QStringLiteral("TfrGebDaten/Adresse"));
    // The address book, opened from the project page by its button, on the entry it shows.
    ClickNode(Tree()->topLevelItem(0));
    auto* book = Form->MainPageControl()->ActivePage()->findChild<QPushButton*>(QStringLiteral("btnAddressDatenbank"));
    ASSERT_NE(book, nullptr);
    book->setFocus(Qt::TabFocusReason);
    QTest::keyClick(book, Qt::Key_Space);
    QApplication::processEvents();
    QWidget* contacts = Form->findChild<QWidget*>(QStringLiteral("frContacts"));
    ASSERT_TRUE(contacts && contacts->isVisible());
    SweepLengthLimits(contacts, QStringLiteral("Adressbuch"));
    Finish();
    ExpectReached({"Projekt / cmbCountry", "Projekt / eZip", "Projekt / eName", "TfrGebDaten/Adresse / EditBuildingZip",
                   "Adressbuch / cmbCountry"});
}

// The heat-generation page's temperatures: a generator's in the building and the district
// heating's, and the lowest flow temperature once its box is ticked and a value typed. The page's tab
// is never shown (no "weiter" leads there), so the sweep shows the page itself, as the program would.
TEST_F(FieldSweepBuilding, HeatGenerationTemperatures)
{
    ASSERT_NO_FATAL_FAILURE(OpenExampleHouse());
    views::TfrGebDaten* frame = ShowBuildingSubPage(&views::TfrGebDaten::TabWEZ);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->TabWEZ->isVisible());
    for (const char* kind : {"CBoxGas", "CBoxWarm"}) {
        Prepare = [this, kind](QWidget* shown) {
            auto* choice = shown->findChild<QRadioButton*>(QLatin1String(kind));
            ASSERT_TRUE(choice && choice->isVisible());
            choice->setFocus(Qt::TabFocusReason);
            QTest::keyClick(choice, Qt::Key_Space);
            auto* lowest = shown->findChild<QCheckBox*>(QStringLiteral("checkBoxMinVorlaufTemp"));
            ASSERT_TRUE(lowest);
            if (!lowest->isChecked()) {
                lowest->setFocus(Qt::TabFocusReason);
                QTest::keyClick(lowest, Qt::Key_Space);
            }
            auto* value = shown->findChild<QLineEdit*>(QStringLiteral("JeMinVorTemp"));
            ASSERT_TRUE(value && value->isEnabled());
            if (value->text().isEmpty()) {
                value->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(value, QStringLiteral("30"));
                QTest::keyClick(value, Qt::Key_Tab);
            }
            QApplication::processEvents();
            Dialogs.Requests.clear();
        };
        SweepPage(Form->MainPageControl()->ActivePage(), QStringLiteral("TfrGebDaten/Wärmeerzeugung/") + QLatin1String(kind));
    }
    Finish();
    ExpectReached({"JEdGas", "JEdVorl", "JEdRueck", "JeMinVorTemp"});
}

} // namespace

// The window at the smallest screen it is made for, 1024 × 768, and at a common larger one: the
// renovation assistant fits the width of its area with every U-value shown whole, and the circuit
// page's tab row has no gap where a hidden tab is. Pictures of both when VR_PICTURES names a folder.

#include "ProgramTestSupport.h"

#include "QtPrinters.h"
#include "RenovationPages.h"
#include "vSanierungAssistent.h"

#include "Pictures.h"
#include "TabRowSeen.h"
#include "fraTreeView.h"
#include "modBuilding.h"
#include "modVirProject.h"

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTabBar>
#include <QTabWidget>

using programtest::TProgramFixture;

namespace {

const QSize Screens[] = {QSize(1024, 768), QSize(1440, 900)};

QString SizeName(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

class SmallScreen : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    }

    void Resize(const QSize& screen)
    {
        Form->setGeometry(QRect(QPoint(0, 0), screen));
        QApplication::processEvents();
    }

    // Makes a variant of the example house with the building renovation's defaults.
    void MakeVariant()
    {
        QTreeWidgetItem* house = Node(QStringLiteral("Beispielhaus"));
        ASSERT_NE(house, nullptr);
        ClickNode(house);
        Form->Command(QStringLiteral("acDaemmung"))->setVisible(true); // hidden in this edition
        Run("acDaemmung");
        renovation::TFrSanierAssist* panel = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
        ASSERT_TRUE(panel && panel->isVisible());
        QTest::mouseClick(panel->btnApply, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(calc::CurrentProject()->Buildings.Count(), 2);
    }

    // Whether the user sees all of the widget: inside the window and not cut by a parent.
    static bool WhollySeen(const QWidget* w) { return w->isVisible() && w->visibleRegion() == QRegion(w->rect()); }

    // Whether a label's text fits its width.
    static bool TextFits(const QLabel* label)
    {
        return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
    }

    // The insulation page of an assistant in its area at each screen size: no scrolling sideways, every
    // U-value and its titles whole, the buttons within reach.
    void CheckInsulationPage(renovation::TFrSanierAssist* assistant, QScrollArea* area, const QString& picture)
    {
        assistant->PageContrSan->setCurrentWidget(assistant->tabDaem);
        for (const QSize& screen : Screens) {
            Resize(screen);
            const std::string at = picture.toStdString() + " at " + SizeName(screen).toStdString();
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << at;
            for (const char* code : {"DA", "AW", "AF", "AT", "DE", "FB", "IW"})
                for (const char* which : {"Ist", "San"}) {
                    const QString name = QStringLiteral("lbl%1%2").arg(QLatin1String(code), QLatin1String(which));
                    auto* value = assistant->findChild<QLabel*>(name);
                    ASSERT_NE(value, nullptr) << name.toStdString();
                    // The example house's element catalogue has no roof.
                    EXPECT_TRUE(value->text().isEmpty() == (QLatin1String(code) == QLatin1String("DA"))) << name.toStdString();
                    EXPECT_TRUE(TextFits(value) && WhollySeen(value)) << name.toStdString() << " " << at;
                }
            // The titles, each whole and none over another.
            QList<QLabel*> titles;
            for (const char* header : {"lblBauteil", "lblAngrenz", "lblVorhDaem", "lblDaem", "lblDicke", "lblUwert",
                                       "lblIst", "lblSaniert"}) {
                auto* label = assistant->findChild<QLabel*>(QString::fromLatin1(header));
                ASSERT_NE(label, nullptr) << header;
                EXPECT_TRUE(WhollySeen(label)) << header << " " << at;
                for (const QString& line : label->text().split(QLatin1Char('\n')))
                    EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width()) << header << " " << at;
                for (const QLabel* other : titles)
                    EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                        << header << " over " << other->objectName().toStdString() << " " << at;
                titles << label;
            }
            for (QPushButton* button : {assistant->btnPrevPage, assistant->btnNextPage, assistant->btnApply, assistant->btnExit})
                EXPECT_TRUE(button->isHidden() || WhollySeen(button)) << button->objectName().toStdString() << " " << at;
            testsupport::SavePicture(*Form, picture + QLatin1Char('_') + SizeName(screen));
        }
    }
};

TEST_F(SmallScreen, TheRenovationAssistantFitsItsAreaAndShowsEveryUValueWhole)
{
    QTreeWidgetItem* house = Node(QStringLiteral("Beispielhaus"));
    ASSERT_NE(house, nullptr);
    ClickNode(house);
    Form->Command(QStringLiteral("acDaemmung"))->setVisible(true); // hidden in this edition
    Run("acDaemmung");
    ASSERT_TRUE(Form->IsAssistPanelShown());
    renovation::TFrSanierAssist* panel = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
    ASSERT_NE(panel, nullptr);
    // The longest names the typology database gives the window and door lists.
    for (renovation::TFrSanierAssist* assistant :
         {panel, renovation::AssistantOf(*Form, mainwindow::TPageSlot::Renovation)}) {
        ASSERT_NE(assistant, nullptr);
        assistant->cmbFenster->addItem(QStringLiteral("Isolierverglasung, zwei Scheiben (alt)"));
        assistant->cmbTuer->addItem(QStringLiteral("Holz- oder Kunststofftür, gedämmt"));
    }
    // Every row checked, so that each shows a renovated value as well.
    for (const char* box : {"cbDA", "cbAW", "cbAF", "cbAT", "cbDE", "cbFB", "cbIW"}) {
        auto* check = panel->findChild<QCheckBox*>(QString::fromLatin1(box));
        ASSERT_NE(check, nullptr) << box;
        if (!check->isChecked())
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    }
    CheckInsulationPage(panel, Form->findChild<QScrollArea*>(QStringLiteral("sBoxAssist")), QStringLiteral("assistant_panel"));

    // Fertig makes the variant, whose presets the renovation tab shows beside the tree.
    QTest::mouseClick(panel->btnApply, Qt::LeftButton);
    QApplication::processEvents();
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_EQ(project->Buildings.Count(), 2);
    Form->TreeFrame()->SelectObject(project->Buildings.Item<calc::TModelVirBuilding>(1));
    QApplication::processEvents();
    QTabBar* mainTabs = Form->MainPageControl()->TabBar();
    for (int i = 0; i < mainTabs->count(); ++i)
        if (mainTabs->tabText(i) == QStringLiteral("Sanierungsvorgaben"))
            QTest::mouseClick(mainTabs, Qt::LeftButton, {}, mainTabs->tabRect(i).center());
    QApplication::processEvents();
    renovation::TFrSanierAssist* tab = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Renovation);
    ASSERT_TRUE(tab->isVisible());
    auto* tabArea = Form->findChild<QScrollArea*>(QStringLiteral("sBoxSanierung"));
    ASSERT_NE(tabArea, nullptr);
    CheckInsulationPage(tab, tabArea, QStringLiteral("assistant_tab"));
    // The other pages fit the same width; the radiator overview shows every column of its table.
    auto* overview = tab->findChild<QTableView*>(QStringLiteral("cGRaumTabelle"));
    ASSERT_TRUE(overview && overview->model() && overview->model()->columnCount() > 0);
    for (int page = 0; page < tab->PageContrSan->count(); ++page) {
        tab->PageContrSan->setCurrentIndex(page);
        for (const QSize& screen : Screens) {
            Resize(screen);
            EXPECT_EQ(tabArea->horizontalScrollBar()->maximum(), 0) << page << " at " << SizeName(screen).toStdString();
            if (tab->PageContrSan->widget(page) == tab->tabHKUe) {
                EXPECT_LE(overview->horizontalHeader()->length(), overview->viewport()->width())
                    << "the overview's last columns are out of sight at " << SizeName(screen).toStdString();
            }
            testsupport::SavePicture(*Form, QStringLiteral("assistant_tab_page%1_").arg(page) + SizeName(screen));
        }
    }
}

TEST_F(SmallScreen, TheCircuitTabRowHasNoGapWhereThePumpTabIsHidden)
{
    MakeVariant();
    // The original's circuit, then the variant's (which has the pump tab), each after a room, then
    // the original's again: the tree shows the circuit page anew each time.
    const QList<QTreeWidgetItem*> circuits = Nodes(QStringLiteral("Heizkreis"));
    ASSERT_EQ(circuits.size(), 2);
    struct TStep {
        QTreeWidgetItem* Circuit;
        QString Expected;
        const char* Picture;
    };
    const TStep steps[] = {
        {circuits[0], QStringLiteral("Heizkreis|Sondereinbauten"), "circuit_tabs_original"},
        {circuits[1], QStringLiteral("Heizkreis|Pumpenauswahl|Sondereinbauten"), "circuit_tabs_variant"},
        {circuits[0], QStringLiteral("Heizkreis|Sondereinbauten"), "circuit_tabs_original_again"},
    };
    for (const TStep& step : steps) {
        ClickNode(step.Circuit->child(0)); // a room
        QApplication::processEvents();
        ClickNode(step.Circuit);
        QApplication::processEvents();
        auto* tabs = Form->findChild<QTabWidget*>(QStringLiteral("pcHeizkreis"));
        ASSERT_TRUE(tabs && tabs->isVisible());
        for (const QSize& screen : Screens) {
            Resize(screen);
            EXPECT_EQ(testsupport::TabRowSeen(*tabs->tabBar()), step.Expected) << step.Picture << " at " << SizeName(screen).toStdString();
            testsupport::SavePicture(*Form, QString::fromLatin1(step.Picture) + QLatin1Char('_') + SizeName(screen));
        }
    }
}

} // namespace

#include "ViewTestSupport.h"

#include "vHeizkreis.h"

#include "PumpStages.h"

#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineSeries>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

using namespace calc;
using views_circuit::TfrHeizKreis;

namespace {

class CircuitPage : public viewtest::TViewFixture {
protected:
    void SetUp() override
    {
        TViewFixture::SetUp();
        Page = std::make_unique<TfrHeizKreis>(nullptr);
        Page->resize(760, 560);
        Page->show();
    }
    void TearDown() override
    {
        Page.reset();
        TViewFixture::TearDown();
    }

    std::unique_ptr<TfrHeizKreis> Page;
};

TEST_F(CircuitPage, LengthAndMixerAreStoredAtOnceAndMarkTheBuilding)
{
    TModelVirCircuit* c = AddCircuit();
    Building->SetRecalcNeeded(0);
    Page->ShowCircuit(c);
    EXPECT_EQ(Find<QLabel>(Page.get(), "lbSubTitle")->text(), Txt(5784) + QStringLiteral(" \"") + c->Name + QStringLiteral("\":"));

    Type(Find<QLineEdit>(Page.get(), "EditMaxLength"), QStringLiteral("45"));
    EXPECT_EQ(c->MaxLaenge, 45);
    EXPECT_EQ(Installation(c, "MaxLaenge").toInt(), 45);
    EXPECT_EQ(Building->RecalcNeeded(), 1);

    auto* mixer = Find<QCheckBox>(Page.get(), "cbCircuitTemperatureControlled");
    QTest::mouseClick(mixer, Qt::LeftButton, {}, QPoint(6, mixer->height() / 2));
    EXPECT_TRUE(c->IsTempControlled);
    EXPECT_NE(Installation(c, "IsTempControlled").toInt(), 0);
    Picture(Page.get(), QStringLiteral("circuit_data"));
}

TEST_F(CircuitPage, ShowingACircuitWritesNothingAndWithoutCircuitTypingChangesNothing)
{
    TModelVirCircuit* c = AddCircuit();
    c->MaxLaenge = 12;
    c->Save(false);
    Building->SetRecalcNeeded(0);
    Page->ShowCircuit(c);
    Page->ShowCircuit(c);
    EXPECT_EQ(Building->RecalcNeeded(), 0);

    Page->ShowCircuit(nullptr);
    EXPECT_FALSE(Page->isVisible());
    Type(Find<QLineEdit>(Page.get(), "EditMaxLength"), QStringLiteral("99"));
    EXPECT_EQ(c->MaxLaenge, 12);
    EXPECT_EQ(Installation(c, "MaxLaenge").toInt(), 12);
}

TEST_F(CircuitPage, ThePumpPageIsOfferedForRenovationVariantsOnly)
{
    TModelVirCircuit* plain = AddCircuit();
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    variant->Save(false);
    TModelVirCircuit* renovated = AddCircuit(variant);
    QTabWidget* tabs = Page->pcHeizkreis;
    Page->ShowCircuit(plain);
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Page->TabSheet4)));
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Page->tabKennlinie)));
    Page->ShowCircuit(renovated);
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Page->TabSheet4)));
}

TEST_F(CircuitPage, AUserPumpIsTypedIntoThePumpPage)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    variant->Save(false);
    TModelVirCircuit* c = AddCircuit(variant);
    c->IsProduced = false;
    c->HerstellerID = 0;
    c->HerstellerName.clear();
    c->Save(false);
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet4);
    // maker code 0 without a name shows "Unbekannt"
    EXPECT_EQ(Find<QComboBox>(Page.get(), "vgPumpHersteller")->currentText(), QStringLiteral("Unbekannt"));

    Type(Find<QLineEdit>(Page.get(), "vgPumpName"), QStringLiteral("Meine Pumpe"));
    QTest::keyClick(Find<QLineEdit>(Page.get(), "vgPumpName"), Qt::Key_Return);
    EXPECT_EQ(Column(QStringLiteral("select PumpName from CircuitInstallation where UUID = '%1'").arg(c->GetGuid().ToString()))
                  .toString(),
              QStringLiteral("Meine Pumpe"));

    // A name longer than its column stops where the column does; the size field likewise.
    Type(Find<QLineEdit>(Page.get(), "vgPumpName"), QString(300, QLatin1Char('x')));
    QTest::keyClick(Find<QLineEdit>(Page.get(), "vgPumpName"), Qt::Key_Return);
    EXPECT_EQ(Column(QStringLiteral("select length(PumpName) from CircuitInstallation where UUID = '%1'")
                         .arg(c->GetGuid().ToString()))
                  .toInt(),
              255);
    Type(Find<QLineEdit>(Page.get(), "vgPumpNennweite"), QString(80, QLatin1Char('9')));
    EXPECT_EQ(Find<QLineEdit>(Page.get(), "vgPumpNennweite")->text().size(), 50);

    auto* type = Find<QComboBox>(Page.get(), "vgPumpTyp");
    type->setCurrentIndex(1); // "einstellbar"
    EXPECT_FALSE(c->IsPumpControlled);
    auto* stages = Find<QComboBox>(Page.get(), "vgPumpStufen");
    EXPECT_TRUE(stages->isEnabled());
    stages->setCurrentIndex(3);
    EXPECT_EQ(Installation(c, "CountSteps").toInt(), 4);
    type->setCurrentIndex(0); // "geregelt": the stage count shows "-" and cannot be chosen
    EXPECT_EQ(stages->currentText(), QStringLiteral("-"));
    EXPECT_FALSE(stages->isEnabled());
    Picture(Page.get(), QStringLiteral("circuit_pump"));
}

TEST_F(CircuitPage, CurvePointsTypedIntoTheGridFeedThePumpEvaluation)
{
    TModelVirCircuit* c = AddCircuit();
    c->IsPumpControlled = false;
    c->IsProduced = false;
    c->CountSteps = 2;
    c->Save(false);
    Page->ShowCircuit(c);
    Page->SetActivePage(Page->tabKennlinie);
    auto* grid = Find<QTableWidget>(Page.get(), "dbGrKenn");
    ASSERT_EQ(grid->columnCount(), 3);
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnIns"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnIns"), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 2);
    // grid column 1 is the weaker stage, stored as the higher stage number
    TypeCell(grid, 0, 0, QLocale().toString(0.5));
    TypeCell(grid, 0, 1, QLocale().toString(2.0));
    TypeCell(grid, 0, 2, QLocale().toString(4.0));
    TypeCell(grid, 1, 0, QLocale().toString(1.0));
    TypeCell(grid, 1, 1, QLocale().toString(1.0));
    TypeCell(grid, 1, 2, QLocale().toString(3.5));
    EXPECT_EQ(Column(QStringLiteral("select Stufe2 from Kennlinien where CircuitUUID = '%1' order by rowid")
                         .arg(c->GetGuid().ToString()))
                  .toDouble(),
              2.0);

    c->Volumenstrom = 0.75;
    TPumpStageEvaluator evaluator;
    TPumpStageHeads heads{};
    evaluator.EvaluatePumpStages(*c, heads);
    EXPECT_EQ(heads[0], 150.0);
    EXPECT_EQ(heads[1], 375.0);
    // The chart draws each stage through its points, the weaker one first, with the axes a little
    // beyond the largest values.
    auto* view = qobject_cast<QChartView*>(Find<QWidget>(Page.get(), "chartDia"));
    ASSERT_NE(view, nullptr);
    const QList<QAbstractSeries*> series = view->chart()->series();
    ASSERT_EQ(series.size(), 2);
    auto* weaker = qobject_cast<QLineSeries*>(series[0]);
    auto* stronger = qobject_cast<QLineSeries*>(series[1]);
    ASSERT_TRUE(weaker && stronger);
    EXPECT_EQ(weaker->name(), QStringLiteral("Stufe 1"));
    EXPECT_EQ(weaker->points(), (QList<QPointF>{{0.5, 2.0}, {1.0, 1.0}}));
    EXPECT_EQ(stronger->name(), QStringLiteral("Stufe 2"));
    EXPECT_EQ(stronger->points(), (QList<QPointF>{{0.5, 4.0}, {1.0, 3.5}}));
    EXPECT_EQ(stronger->pen().color(), QColor(255, 0, 0));
    auto* x = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->max(), 2.0);
    EXPECT_EQ(y->max(), 5.0);
    Picture(Page.get(), QStringLiteral("circuit_curve"));

    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnDelAll"), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Kennlinien where CircuitUUID = '%1'").arg(c->GetGuid().ToString()))
                  .toInt(),
              0);
}

TEST_F(CircuitPage, ANewHeatMeterStartsAsHeatMeterWithItsKvAndTheModeOnceLocksTheGrid)
{
    TModelVirCircuit* c = AddCircuit();
    c->IsSEBEinmalig = false;
    c->Save(false);
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    QTest::mouseClick(Find<QPushButton>(Page.get(), "xbtnNewSEB"), Qt::LeftButton);
    const QString where = QStringLiteral(" from Sondereinbauten where GebID = %1 and CircuitID = %2")
                              .arg(Building->Number)
                              .arg(c->Number);
    EXPECT_EQ(Column(QStringLiteral("select Typ") + where).toString(), Txt(5921));
    EXPECT_EQ(Column(QStringLiteral("select KvWert") + where).toDouble(), 1.36);
    EXPECT_NE(Column(QStringLiteral("select WMZ") + where).toInt(), 0);
    EXPECT_EQ(Find<QTableWidget>(Page.get(), "dbGridSondereinbauten")->rowCount(), 1);
    Picture(Page.get(), QStringLiteral("circuit_fittings"));

    QTest::mouseClick(Find<QRadioButton>(Page.get(), "rbEinmal"), Qt::LeftButton);
    EXPECT_TRUE(c->IsSEBEinmalig);
    EXPECT_FALSE(Find<QTableWidget>(Page.get(), "dbGridSondereinbauten")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(Page.get(), "xbtnNewSEB")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(Page.get(), "nedZusDrVerl")->isEnabled());
}

TEST_F(CircuitPage, AnOldFittingRowIsConvertedWhenItsCircuitIsShown)
{
    TModelVirCircuit* c = AddCircuit();
    QSqlQuery q(Project->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("insert into Sondereinbauten (GebID, CircuitID, Typ, DeltaP, KvWert, WMZ, SprachID) "
                                      "values (%1, %2, 'Rückschlagklappe', 4.5, 0, 0, 0)")
                           .arg(Building->Number)
                           .arg(c->Number)));
    Page->ShowCircuit(c);
    auto* others = Find<QTableWidget>(Page.get(), "dbGrOhneWMZ");
    ASSERT_EQ(others->rowCount(), 1);
    EXPECT_EQ(others->item(0, 0)->text(), Txt(5924));
    EXPECT_EQ(Column(QStringLiteral("select DeltaP from Sondereinbauten")).toDouble(), 0.0);
    EXPECT_EQ(Column(QStringLiteral("select KvWert from Sondereinbauten")).toDouble(), 140.33);
}

TEST_F(CircuitPage, TheKindOfAFittingIsPickedFromTheKindsOfTheBaseData)
{
    TModelVirCircuit* c = AddCircuit();
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnOhneWMZNeu"), Qt::LeftButton);
    auto* grid = Find<QTableWidget>(Page.get(), "dbGrOhneWMZ");
    // The new row's kind is open for editing with the pick list.
    auto* kinds = grid->viewport()->findChild<QComboBox*>(QStringLiteral("cbFittingKind"));
    ASSERT_NE(kinds, nullptr);
    const int check = kinds->findText(QStringLiteral("Kugelhahn DN 20"));
    ASSERT_GE(check, 0) << "the ball valve of the base data is offered";
    EXPECT_GE(kinds->findText(QStringLiteral("Wasserzähler Qn 2,5")), 0);
    Picture(Page.get(), QStringLiteral("circuit_fitting_kinds"));
    kinds->setCurrentIndex(check);
    QTest::keyClick(kinds, Qt::Key_Return);
    QApplication::processEvents();
    const QString where = QStringLiteral(" from Sondereinbauten where GebID = %1 and CircuitID = %2 and WMZ = 0")
                              .arg(Building->Number)
                              .arg(c->Number);
    EXPECT_EQ(Column(QStringLiteral("select Typ") + where).toString(), QStringLiteral("Kugelhahn DN 20"));
    EXPECT_EQ(Column(QStringLiteral("select SprachID") + where).toInt(), 5);
    EXPECT_EQ(Column(QStringLiteral("select KvWert") + where).toDouble(), 29.0) << "the kind's kv value of the base data";
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Kugelhahn DN 20"));
}

} // namespace

/*
 * Checks chart views through the public charts interface and then looks at the Qt Charts objects
 * behind them. The first three tests need the real module: they draw lines or stacked bars,
 * inspect the resulting chart, and check a bar click and the number format of the axis labels. The
 * last test names a module that does not exist and checks the placeholder path and its single log
 * message. The small helpers at the top answer null when a view or axis is not of the expected
 * kind, so a test can stop before using it.
 */
#include "ChartView.h"

#include "../../environment/tests/tempdb.h"
#include "Pictures.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedBarSeries>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

QChart* ChartOf(QWidget* view)
{
    auto* chartView = qobject_cast<QChartView*>(view);
    return chartView ? chartView->chart() : nullptr;
}

// Null unless exactly one axis lies in this direction, so a surplus axis fails a test just as a
// missing one does.
QValueAxis* ValueAxis(QChart* chart, Qt::Orientation orientation)
{
    const QList<QAbstractAxis*> axes = chart->axes(orientation);
    return axes.size() == 1 ? qobject_cast<QValueAxis*>(axes[0]) : nullptr;
}

// XMin and YMin keep their default 0, so the axes run from 0 to 2 and from 0 to 5. The label test
// relies on the 5.
charts::TLineChart TwoStages()
{
    charts::TLineChart chart;
    chart.Title = QStringLiteral("Kennlinie");
    chart.XTitle = QStringLiteral("V");
    chart.YTitle = QStringLiteral("H");
    chart.XMax = 2;
    chart.YMax = 5;
    chart.Series.push_back({QStringLiteral("Stufe 1"), QColor(0, 0, 0), 3, {{0.5, 2.0}, {1.0, 1.0}}});
    chart.Series.push_back({QStringLiteral("Stufe 2"), QColor(255, 0, 0), 3, {{0.5, 4.0}, {1.0, 3.5}}});
    return chart;
}

TEST(ChartView, LinesAreDrawnAsGivenAndReplaceThePreviousChart)
{
    // Without the module NewView would still return a widget, so this stops the test with a clear
    // cause before the cast below.
    ASSERT_TRUE(charts::Charts().Available());
    std::unique_ptr<QWidget> view(charts::Charts().NewView(nullptr));
    auto* chartView = qobject_cast<QChartView*>(view.get());
    ASSERT_NE(chartView, nullptr);
    EXPECT_TRUE(chartView->renderHints().testFlag(QPainter::Antialiasing));

    charts::Charts().ShowLines(view.get(), TwoStages());
    // QPointer turns null when the chart is deleted, which lets the test check further down that
    // the second ShowLines released it.
    QPointer<QChart> first = ChartOf(view.get());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->title(), QStringLiteral("Kennlinie"));
    const QList<QAbstractSeries*> series = first->series();
    ASSERT_EQ(series.size(), 2);
    auto* stage2 = qobject_cast<QLineSeries*>(series[1]);
    ASSERT_NE(stage2, nullptr);
    EXPECT_EQ(stage2->name(), QStringLiteral("Stufe 2"));
    // The parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(stage2->points(), (QList<QPointF>{{0.5, 4.0}, {1.0, 3.5}}));
    EXPECT_EQ(stage2->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(stage2->pen().width(), 3);
    EXPECT_EQ(stage2->attachedAxes().size(), 2);
    QValueAxis* x = ValueAxis(first, Qt::Horizontal);
    QValueAxis* y = ValueAxis(first, Qt::Vertical);
    ASSERT_TRUE(x && y);
    // Asks for the axes of this one series: being on the chart is not enough, the series must be
    // attached to the axis to be scaled by it.
    EXPECT_EQ(first->axes(Qt::Horizontal, stage2), QList<QAbstractAxis*>{x});
    EXPECT_EQ(x->alignment(), Qt::AlignBottom);
    EXPECT_EQ(y->alignment(), Qt::AlignLeft);
    EXPECT_EQ(x->titleText(), QStringLiteral("V"));
    EXPECT_EQ(y->titleText(), QStringLiteral("H"));
    EXPECT_EQ(x->min(), 0.0);
    EXPECT_EQ(x->max(), 2.0);
    EXPECT_EQ(y->max(), 5.0);

    // A chart without series is valid input: it still replaces the old one and shows its title
    // over the default ranges 0 to 1.
    charts::TLineChart empty;
    empty.Title = QStringLiteral("leer");
    charts::Charts().ShowLines(view.get(), empty);
    EXPECT_TRUE(first.isNull()) << "the chart shown before is deleted";
    EXPECT_EQ(ChartOf(view.get())->title(), QStringLiteral("leer"));
    EXPECT_TRUE(ChartOf(view.get())->series().isEmpty());
}

TEST(ChartView, StackedBarsAnswerTheirColoursAndAClickedBarsCategory)
{
    std::unique_ptr<QWidget> view(charts::Charts().NewView(nullptr));
    // The view gets a size and is shown because the click below needs a laid-out chart with real
    // bar positions.
    view->resize(600, 400);
    view->show();
    std::vector<int> clicked;
    charts::TStackedBarChart bars;
    bars.SeriesName = QStringLiteral("Heizkörper");
    bars.Categories = {QStringLiteral("45"), QStringLiteral("55")};
    bars.XTitle = QStringLiteral("T");
    bars.YTitle = QStringLiteral("[%]");
    bars.YMax = 100;
    // Each category has one set with a visible height: "45" shows 40 from a, "55" shows 60 from b.
    // A click in the second column can therefore only meet the bar of b.
    bars.Sets = {{QStringLiteral("a"), {40.0, 0.0}}, {QStringLiteral("b"), {0.0, 60.0}}};
    // Captures the local vector by reference, so the vector is declared after the view but must
    // not be used by a click once the test body ends.
    bars.Clicked = [&](int index) { clicked.push_back(index); };
    const QList<QColor> colours = charts::Charts().ShowStackedBars(view.get(), bars);

    QChart* chart = ChartOf(view.get());
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->legend()->isVisible());
    ASSERT_EQ(chart->series().size(), 1);
    auto* series = qobject_cast<QStackedBarSeries*>(chart->series()[0]);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->name(), QStringLiteral("Heizkörper"));
    const QList<QBarSet*> sets = series->barSets();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[1]->label(), QStringLiteral("b"));
    EXPECT_EQ(sets[1]->at(1), 60.0);
    ASSERT_EQ(colours.size(), 2);
    EXPECT_EQ(colours[0], sets[0]->color());
    EXPECT_EQ(colours[1], sets[1]->color());
    // The caller may use the colours to tell the sets apart, so two sets must not share one.
    EXPECT_NE(colours[0], colours[1]);
    auto* categories = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->categories(), bars.Categories);
    EXPECT_EQ(categories->titleText(), QStringLiteral("T"));
    QValueAxis* y = ValueAxis(chart, Qt::Vertical);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->max(), 100.0);
    EXPECT_EQ(y->titleText(), QStringLiteral("[%]"));

    // A click on the middle of the second bar, as the user clicks it.
    auto* chartView = qobject_cast<QChartView*>(view.get());
    // Category 1 is centred at x = 1, and its bar reaches from 0 to 60, so (1, 30) is its middle.
    // The point goes from series values to chart coordinates, then to the scene, and in the next
    // line to viewport pixels.
    const QPointF scene = chart->mapToScene(chart->mapToPosition(QPointF(1, 30), series));
    // The click goes to the viewport, the child widget in which a graphics view receives its mouse
    // events.
    QTest::mouseClick(chartView->viewport(), Qt::LeftButton, {}, chartView->mapFromScene(scene));
    // Compares the whole list, so a second call for the same click would fail as well as a wrong
    // index.
    EXPECT_EQ(clicked, std::vector<int>{1});
}

// The texts the chart draws (axis labels among them).
QStringList DrawnTexts(QChart* chart)
{
    QStringList texts;
    // Graphics items are not all QObjects, hence dynamic_cast; hidden labels are left out because
    // the user does not see them.
    for (QGraphicsItem* item : chart->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            texts << text->toPlainText();
    return texts;
}

TEST(ChartView, ValueAxesAreLabelledInTheProgramsNumberFormat)
{
    // A default-constructed QLocale is the current default, saved here before the next line
    // changes it.
    const QLocale former;
    // Must come before the charts are made: the module gives each new chart the default locale of
    // that moment.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct TRestore
    {
        QLocale Locale;
        // Restoring in a destructor also covers an early return by a failed ASSERT, so later tests
        // keep their locale.
        ~TRestore() { QLocale::setDefault(Locale); }
    } restore{former};

    charts::TStackedBarChart bars;
    bars.Categories = {QStringLiteral("45")};
    bars.YMax = 100;
    bars.Sets = {{QStringLiteral("a"), {40.0}}};
    struct TCase
    {
        const char* Kind;
        std::function<void(QWidget*)> Show;
        // Bars run to 100, so the top label is "100,0". Lines run from 0 to 5, where the middle
        // one of five ticks is "2,5".
        QString Expected; // one of the value labels
    } cases[] = {
        {"bars", [&](QWidget* view) { charts::Charts().ShowStackedBars(view, bars); }, QStringLiteral("100,0")},
        {"lines", [](QWidget* view) { charts::Charts().ShowLines(view, TwoStages()); }, QStringLiteral("2,5")},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<QWidget> view(charts::Charts().NewView(nullptr));
        view->resize(600, 400);
        view->show();
        c.Show(view.get());
        // Labels are read only after the window is exposed and pending events have run, so that
        // the chart has been laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
        const QStringList texts = DrawnTexts(ChartOf(view.get()));
        testsupport::SavePicture(*view, QStringLiteral("chart_%1").arg(QLatin1String(c.Kind)));
        EXPECT_TRUE(texts.contains(c.Expected)) << c.Kind << ": " << texts.join(QLatin1Char('|')).toStdString();
        // Matches a text that is wholly digits, point, digits: "2.5" is caught, while "2,5" and
        // the category "45" are not.
        static const QRegularExpression pointNumber(QStringLiteral("^\\d+\\.\\d+$"));
        EXPECT_TRUE(texts.filter(pointNumber).isEmpty()) << c.Kind << ": " << texts.filter(pointNumber).join(QLatin1Char('|')).toStdString();
    }
}

TEST(ChartView, WithoutTheModuleViewsArePlaceholdersAndTheLogSaysWhyOnce)
{
    // A separate object has its own lookup state, so the failure here does not touch the one
    // shared through Charts().
    const charts::TChartsModule missing("libvr_no_such_charts_module.so");
    std::unique_ptr<QWidget> view;
    {
        // The capture starts before NewView because that call makes the first lookup and writes
        // the message.
        testdb::TLogCapture log;
        view.reset(missing.NewView(nullptr));
        // The loader's own line, then the reason the pages show no chart.
        ASSERT_FALSE(log.Lines.isEmpty());
        const QString why = log.Lines.last();
        EXPECT_TRUE(why.contains(QStringLiteral("Error  : Diagramme nicht verfügbar: "))) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("libvr_no_such_charts_module.so"))) << why.toStdString();
    }
    ASSERT_NE(view, nullptr);
    // Answered from the stored outcome of the first lookup.
    EXPECT_FALSE(missing.Available());
    EXPECT_EQ(qobject_cast<QChartView*>(view.get()), nullptr);

    // Filling a placeholder changes nothing and is not logged again.
    testdb::TLogCapture log;
    // A fresh capture began just above, so its list stays empty only if neither drawing call logs
    // anything.
    missing.ShowLines(view.get(), TwoStages());
    charts::TStackedBarChart bars;
    bars.Sets = {{QStringLiteral("a"), {1.0}}};
    EXPECT_TRUE(missing.ShowStackedBars(view.get(), bars).isEmpty());
    EXPECT_TRUE(log.Lines.isEmpty());
    EXPECT_TRUE(view->children().isEmpty());
}

} // namespace

// The charts module: the only code of the program that uses Qt Charts. Loaded when the first chart
// view is made (charts/ChartView.cpp).

#include "ChartData.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QStackedBarSeries>
#include <QValueAxis>

#define VR_CHARTS_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

// The view's new chart; the old one goes with it.
void Replace(QWidget* view, QChart* chart)
{
    auto* chartView = static_cast<QChartView*>(view);
    QChart* old = chartView->chart();
    chartView->setChart(chart);
    delete old;
}

// Axis labels in the program's number format ("2,5"), not Qt Charts' C format.
QChart* NewChart()
{
    auto* chart = new QChart;
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);
    return chart;
}

} // namespace

VR_CHARTS_ENTRY QWidget* VrChartsNewView(QWidget* parent)
{
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    // A chart only shows: no Tab stop, which would show no focus and take no key.
    view->setFocusPolicy(Qt::NoFocus);
    return view;
}

VR_CHARTS_ENTRY void VrChartsShowLines(QWidget* view, const charts::TLineChart* data)
{
    QChart* chart = NewChart();
    chart->setTitle(data->Title);
    auto* axisX = new QValueAxis;
    auto* axisY = new QValueAxis;
    axisX->setTitleText(data->XTitle);
    axisY->setTitleText(data->YTitle);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (const charts::TLineSeries& line : data->Series) {
        auto* series = new QLineSeries;
        for (const QPointF& p : line.Points)
            series->append(p);
        series->setName(line.Name);
        QPen pen(line.Colour);
        pen.setWidth(line.PenWidth);
        series->setPen(pen);
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
    axisX->setRange(data->XMin, data->XMax);
    axisY->setRange(data->YMin, data->YMax);
    Replace(view, chart);
}

VR_CHARTS_ENTRY void VrChartsShowStackedBars(QWidget* view, const charts::TStackedBarChart* data,
                                             QList<QColor>* colours)
{
    QChart* chart = NewChart();
    auto* series = new QStackedBarSeries(chart);
    series->setName(data->SeriesName);
    const std::function<void(int)> clicked = data->Clicked;
    for (const charts::TBarSet& bars : data->Sets) {
        auto* set = new QBarSet(bars.Label);
        for (const double value : bars.Values)
            *set << value;
        series->append(set);
        if (clicked)
            QObject::connect(set, &QBarSet::clicked, view, [clicked](int index) { clicked(index); });
    }
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis(chart);
    axisX->append(data->Categories);
    axisX->setTitleText(data->XTitle);
    auto* axisY = new QValueAxis(chart);
    axisY->setRange(data->YMin, data->YMax);
    axisY->setTitleText(data->YTitle);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    chart->legend()->hide();
    colours->clear();
    for (QBarSet* set : series->barSets())
        colours->append(set->color());
    Replace(view, chart);
}

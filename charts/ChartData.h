#pragma once

// What a chart shows, in plain values: the program fills these and the charts module
// (module/ChartsModule.cpp) draws them with Qt Charts, which only the module links, so that a
// start of the program does not load Qt Charts and the OpenGL libraries it brings. Both sides
// compile this header; it holds data only, nothing the module would have to find in the program.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace charts {

/// A line through points, drawn with a solid pen of the colour and width.
struct TLineSeries {
    QString Name;
    QColor Colour;
    int PenWidth = 1;
    std::vector<QPointF> Points;
};

/// Lines over two value axes: x at the bottom, y on the left.
struct TLineChart {
    QString Title;
    QString XTitle;
    QString YTitle;
    double XMin = 0.0;
    double XMax = 1.0;
    double YMin = 0.0;
    double YMax = 1.0;
    std::vector<TLineSeries> Series;
};

/// One bar set: a label and a value per category.
struct TBarSet {
    QString Label;
    std::vector<double> Values;
};

/// Stacked bars over categories at the bottom and a value axis on the left, in the chart theme's
/// colours; no legend inside the chart.
struct TStackedBarChart {
    QString SeriesName;
    QStringList Categories;
    QString XTitle;
    QString YTitle;
    double YMin = 0.0;
    double YMax = 1.0;
    std::vector<TBarSet> Sets;
    /// Called with the category index of a clicked bar (of any set).
    std::function<void(int)> Clicked;
};

// The module's entries (extern "C", looked up by these names).

/// A new, empty chart view (a QChartView drawn antialiased) with the parent.
using TNewChartView = QWidget*(QWidget* parent);
/// Replaces the chart of a view made by TNewChartView.
using TShowLineChart = void(QWidget* view, const TLineChart* chart);
/// Replaces the chart of a view made by TNewChartView; *colours receives each set's colour.
using TShowStackedBarChart = void(QWidget* view, const TStackedBarChart* chart, QList<QColor>* colours);

inline constexpr const char ModuleName[] = "libvr_charts_module.so";
inline constexpr const char NewChartViewEntry[] = "VrChartsNewView";
inline constexpr const char ShowLineChartEntry[] = "VrChartsShowLines";
inline constexpr const char ShowStackedBarChartEntry[] = "VrChartsShowStackedBars";

} // namespace charts

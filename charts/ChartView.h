#pragma once

// Chart views of the program's pages. Qt Charts is loaded with the charts module when the first
// view is made; without the module a view is an empty widget and the log says why, once.

#include "ChartData.h"

class QWidget;

namespace charts {

/// The entries of a charts module, looked up together on first use: all of them or none, so that a
/// placeholder made while the module was missing never reaches the module's code.
class TChartsModule {
public:
    /// The module's file name in the program's folder.
    explicit TChartsModule(const char* name) : FName(name) {}

    /// True when views are the module's chart views, false when they are placeholders.
    bool Available() const;
    /// A new chart view with the parent: the module's chart view, or an empty placeholder widget
    /// when the module cannot be loaded.
    QWidget* NewView(QWidget* parent) const;
    /// Shows the chart in a view of NewView, in place of the one it showed (nothing on a placeholder).
    void ShowLines(QWidget* view, const TLineChart& chart) const;
    /// Shows the chart in a view of NewView, in place of the one it showed; answers the colour of
    /// each set (empty on a placeholder).
    QList<QColor> ShowStackedBars(QWidget* view, const TStackedBarChart& chart) const;

private:
    struct TEntries {
        TNewChartView* NewView = nullptr;
        TShowLineChart* ShowLines = nullptr;
        TShowStackedBarChart* ShowStackedBars = nullptr;
    };
    const TEntries& Entries() const;

    const char* FName;
    mutable bool FLooked = false;
    mutable TEntries FEntries;
};

/// The program's charts module (libvr_charts_module.so).
const TChartsModule& Charts();

} // namespace charts

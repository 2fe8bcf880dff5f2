/*
 * Looks up the three drawing functions of the charts module on first use and passes each chart on
 * to them. Every public call goes through Entries(), which tries the lookup once per object and
 * keeps the outcome, success or failure. Without the module, views are plain widgets and drawing
 * calls do nothing.
 */
#include "ChartView.h"

#include "ProgramModules.h"
#include "logger.h"

#include <QWidget>

namespace charts {

const TChartsModule::TEntries& TChartsModule::Entries() const
{
    if (FLooked)
        return FEntries;
    // Set whatever the outcome, so a failed load is neither retried nor logged again.
    FLooked = true;
    QString error;
    TEntries e;
    e.NewView = environment::ProgramModuleFunction<TNewChartView>(FName, NewChartViewEntry, &error);
    if (e.NewView)
        e.ShowLines = environment::ProgramModuleFunction<TShowLineChart>(FName, ShowLineChartEntry, &error);
    if (e.ShowLines)
        e.ShowStackedBars = environment::ProgramModuleFunction<TShowStackedBarChart>(FName, ShowStackedBarChartEntry, &error);
    // The last pointer is set only if the two before it were, so a partial set is never kept and
    // NewView alone stands for all three.
    if (e.ShowStackedBars)
        FEntries = e;
    else
        environment::Log().Write(2, environment::lkError, QStringLiteral("Diagramme nicht verfügbar: ") + error);
    return FEntries;
}

bool TChartsModule::Available() const
{
    return Entries().NewView != nullptr;
}

QWidget* TChartsModule::NewView(QWidget* parent) const
{
    if (Available())
        return Entries().NewView(parent);
    return new QWidget(parent);
}

void TChartsModule::ShowLines(QWidget* view, const TLineChart& chart) const
{
    if (Available())
        Entries().ShowLines(view, &chart);
}

QList<QColor> TChartsModule::ShowStackedBars(QWidget* view, const TStackedBarChart& chart) const
{
    QList<QColor> colours;
    if (Available())
        Entries().ShowStackedBars(view, &chart, &colours);
    return colours;
}

const TChartsModule& Charts()
{
    static const TChartsModule module(ModuleName);
    return module;
}

} // namespace charts

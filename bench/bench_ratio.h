#pragma once

// A console reporter that also keeps the mean time of every benchmark, so that a benchmark program
// can print the ratio of a figure to its baseline after all of them ran.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                FSeconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "<figure> / <baseline>: <ratio> (target <= <limit>)"; nothing when either did not run.
    // The answer says whether the ratio is within the limit (true when not measured).
    bool PrintRatio(const std::string& figure, const std::string& baseline, double limit) const
    {
        double ratio = 0.0;
        if (!Ratio(figure, baseline, ratio))
            return true;
        std::printf("%s / %s: %.2f (target <= %.0f)%s\n", figure.c_str(), baseline.c_str(), ratio, limit,
                    ratio <= limit ? "" : "  OVER TARGET");
        return ratio <= limit;
    }

    // Prints "<figure> / <baseline>: <ratio> (<note>)": a ratio shown for reference, with no target;
    // nothing when either did not run.
    void PrintReference(const std::string& figure, const std::string& baseline, const char* note) const
    {
        double ratio = 0.0;
        if (Ratio(figure, baseline, ratio))
            std::printf("%s / %s: %.2f (%s)\n", figure.c_str(), baseline.c_str(), ratio, note);
    }

private:
    bool Ratio(const std::string& figure, const std::string& baseline, double& ratio) const
    {
        const auto f = FSeconds.find(figure);
        const auto b = FSeconds.find(baseline);
        if (f == FSeconds.end() || b == FSeconds.end() || b->second <= 0.0)
            return false;
        ratio = f->second / b->second;
        return true;
    }

    std::map<std::string, double> FSeconds;
};

} // namespace bench

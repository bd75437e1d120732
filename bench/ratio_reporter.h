#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace corvane::bench {

// The console report, keeping each run's time so that ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                ms[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The time of name/n, or 0 when it did not run.
    double at(const std::string& name, std::int64_t n) const {
        auto it = ms.find(name + "/" + std::to_string(n));
        return it == ms.end() ? 0 : it->second;
    }
};

} // namespace corvane::bench

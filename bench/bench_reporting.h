#pragma once

#include "silent_host.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace corvane::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times; // "BM_X/n" -> ns per iteration
    // On a machine shared with other work, CPU time is steadier than wall time.
    bool cpuTime = false;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] =
                    (cpuTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime()) *
                    (run.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }

    double at(const std::string& name, std::int64_t n) const {
        auto it = times.find(name + "/" + std::to_string(n));
        return it == times.end() ? 0 : it->second;
    }
};

inline void PrintRatio(const char* label, double a, double b) {
    if (a > 0 && b > 0)
        std::printf("%-52s %8.2f\n", label, a / b);
}

} // namespace corvane::bench

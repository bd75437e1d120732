#pragma once

#include "silent_host.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace corvane::bench {

// The console report, keeping each run's CPU and wall time (ms per iteration) so that ratios
// can be printed at the end. With --benchmark_repetitions a run keeps the least of its
// repetitions: what the machine can do when nothing else gets in the way.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // cpuTime: what ms and at give by default. On a machine shared with other work, CPU time
    // is steadier than wall time.
    explicit RatioReporter(bool cpuTime = false) : m_cpuTime(cpuTime) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const std::string& args = run.run_name.args;
            const std::string key = run.run_name.function_name + (args.empty() ? "" : "/" + args);
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            keepLeast(m_cpu, key, run.GetAdjustedCPUTime() * toMs);
            keepLeast(m_wall, key, run.GetAdjustedRealTime() * toMs);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of a run ("BM_X/100000/72"), or 0 when it did not run.
    double ms(const std::string& run, bool cpu) const {
        const auto& times = cpu ? m_cpu : m_wall;
        auto it = times.find(run);
        return it == times.end() ? 0 : it->second;
    }
    double ms(const std::string& run) const { return ms(run, m_cpuTime); }
    // The time of name/n.
    double at(const std::string& name, std::int64_t n, bool cpu) const {
        return ms(name + "/" + std::to_string(n), cpu);
    }
    double at(const std::string& name, std::int64_t n) const { return at(name, n, m_cpuTime); }

private:
    static void keepLeast(std::map<std::string, double>& times, const std::string& key,
                          double time) {
        auto [at, added] = times.try_emplace(key, time);
        if (!added)
            at->second = std::min(at->second, time);
    }

    bool m_cpuTime;
    std::map<std::string, double> m_cpu, m_wall;
};

inline void PrintRatio(const char* label, double a, double b) {
    if (a > 0 && b > 0)
        std::printf("%-52s %8.2f\n", label, a / b);
}

} // namespace corvane::bench

// The audit's searches over synthetic accounts, beside two baselines measured in the same run:
// a bare walk over the same entries, and std::stable_sort of the same entries by check number.
// Opening the audit is measured beside one chronological sort of the same account.
#include "audit/audit_form.h"
#include "audit/audit_searches.h"
#include "bench_reporting.h"
#include "model/money.h"
#include "model/sort.h"
#include "program/comment_list.h"
#include "synthetic_account.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace corvane;

namespace {

// The generator numbers its checks one after the other. A real book has gaps (a voided check
// torn out, a check written elsewhere) and duplicates (a pad started twice): renumber the
// checks with about 1 gap in 100 and 1 duplicate in 200.
void AddGapsAndDuplicates(DLL<Entry>& entries, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::int64_t number = 1000;
    for (std::int32_t p = 1; p <= entries.count(); ++p) {
        Entry e = entries.Get(p);
        if (e.type != Check)
            continue;
        const unsigned roll = rng() % 200;
        if (roll == 0) {
            // a number used again: the same, or with a leading zero
            e.checkNumber = (rng() % 2 ? "0" : "") + std::to_string(number);
        } else {
            number += roll < 3 ? 2 + rng() % 4 : 1;
            e.checkNumber = std::to_string(number);
        }
        entries.Replace(p, e);
    }
}

// One account per size, chronological as the register holds it.
DLL<Entry>& Account(std::int64_t n) {
    static std::map<std::int64_t, std::unique_ptr<DLL<Entry>>> made;
    auto& list = made[n];
    if (!list) {
        list = std::make_unique<DLL<Entry>>();
        bench::MakeSyntheticAccount(*list, static_cast<std::int32_t>(n));
        AddGapsAndDuplicates(*list, 1);
        SortTheEntries(*list, SortChronological);
    }
    return *list;
}

// The ranges a user gets when opening the audit: every amount, every date.
struct SeededRanges {
    Cents low = 0, high = 0;
    AuditDate first, last;
};

SeededRanges Seeds(DLL<Entry>& entries) {
    SeededRanges r;
    r.low = r.high = AmountCents(entries.Get(1).amount);
    for (std::int32_t p = 1; p <= entries.count(); ++p) {
        const Cents a = AmountCents(entries.Get(p).amount);
        r.low = std::min(r.low, a);
        r.high = std::max(r.high, a);
    }
    auto date = [](const Entry& e) {
        return AuditDate{ParseInt(e.year), ParseInt(e.month), ParseInt(e.day)};
    };
    r.first = date(entries.Get(1));
    r.last = date(entries.Get(entries.count()));
    return r;
}

void BM_BareWalk(benchmark::State& state) {
    DLL<Entry>& entries = Account(state.range(0));
    for (auto _ : state) {
        std::int64_t sum = 0;
        const std::int32_t n = entries.count();
        for (std::int32_t p = 1; p <= n; ++p)
            sum += entries.Get(p).type;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StableSortByCheckNumber(benchmark::State& state) {
    DLL<Entry>& entries = Account(state.range(0));
    std::vector<Entry> copy;
    for (std::int32_t p = 1; p <= entries.count(); ++p)
        copy.push_back(entries.Get(p));
    std::vector<Entry> v;
    for (auto _ : state) {
        state.PauseTiming();
        v = copy;
        state.ResumeTiming();
        std::stable_sort(v.begin(), v.end(), [](const Entry& a, const Entry& b) {
            return CheckNumberValue(a.checkNumber) < CheckNumberValue(b.checkNumber);
        });
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Runs one walking search per iteration on the chronological account.
template <typename Search> void RunSearch(benchmark::State& state, Search search) {
    DLL<Entry>& entries = Account(state.range(0));
    const SeededRanges ranges = Seeds(entries);
    std::size_t lines = 0;
    for (auto _ : state) {
        // A fresh result each time, as the first search in a dialog has it: growing the lines'
        // memory is part of the cost at every size.
        AuditResult result;
        search(entries, ranges, result);
        lines = result.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnclearedChecks(benchmark::State& state) {
    RunSearch(state,
              [](DLL<Entry>& e, const SeededRanges&, AuditResult& r) { UnclearedChecks(e, r); });
}
void BM_ChecksBetween(benchmark::State& state) {
    RunSearch(state, [](DLL<Entry>& e, const SeededRanges& s, AuditResult& r) {
        ChecksBetween(e, s.low, s.high, r);
    });
}
void BM_WithdrawalsBetween(benchmark::State& state) {
    RunSearch(state, [](DLL<Entry>& e, const SeededRanges& s, AuditResult& r) {
        WithdrawalsBetween(e, s.low, s.high, r);
    });
}
void BM_ChecksDatedBetween(benchmark::State& state) {
    RunSearch(state, [](DLL<Entry>& e, const SeededRanges& s, AuditResult& r) {
        ChecksDatedBetween(e, s.first, s.last, r);
    });
}
void BM_WithdrawalsDatedBetween(benchmark::State& state) {
    RunSearch(state, [](DLL<Entry>& e, const SeededRanges& s, AuditResult& r) {
        WithdrawalsDatedBetween(e, s.first, s.last, r);
    });
}
void BM_FindByComment(benchmark::State& state) {
    RunSearch(state, [](DLL<Entry>& e, const SeededRanges&, AuditResult& r) {
        FindByComment(e, "rent", r);
    });
}
void BM_DuplicateChecks(benchmark::State& state) {
    RunSearch(state,
              [](DLL<Entry>& e, const SeededRanges&, AuditResult& r) { DuplicateChecks(e, r); });
}

void BM_MissingChecks(benchmark::State& state) {
    DLL<Entry>& entries = Account(state.range(0));
    std::vector<Entry> chronological;
    for (std::int32_t p = 1; p <= entries.count(); ++p)
        chronological.push_back(entries.Get(p));
    std::size_t lines = 0;
    for (auto _ : state) {
        AuditResult result;
        MissingChecks(entries, result);
        lines = result.size();
        benchmark::DoNotOptimize(lines);
        // The register's order again, in the same nodes, as a freshly opened account has it.
        state.PauseTiming();
        for (std::int32_t p = 1; p <= entries.count(); ++p)
            entries.Replace(p, chronological[static_cast<std::size_t>(p - 1)]);
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Opening and the baseline start from the same scrambled order, the worst case for both.
void BM_ChronologicalSort(benchmark::State& state) {
    DLL<Entry>& entries = Account(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        SortTheEntries(entries, SortByComments);
        state.ResumeTiming();
        SortTheEntries(entries, SortChronological);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OpenAudit(benchmark::State& state) {
    DLL<Entry>& entries = Account(state.range(0));
    bench::SilentHost host;
    CommentList comments;
    comments.Append("Rent");
    for (auto _ : state) {
        state.PauseTiming();
        SortTheEntries(entries, SortByComments);
        state.ResumeTiming();
        AuditForm form(host, comments, entries);
        benchmark::DoNotOptimize(form.text(AuditForm::kIdChecksTo).size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000, 1'000'000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareWalk)->Apply(Sizes);
BENCHMARK(BM_StableSortByCheckNumber)->Apply(Sizes);
BENCHMARK(BM_UnclearedChecks)->Apply(Sizes);
BENCHMARK(BM_ChecksBetween)->Apply(Sizes);
BENCHMARK(BM_WithdrawalsBetween)->Apply(Sizes);
BENCHMARK(BM_ChecksDatedBetween)->Apply(Sizes);
BENCHMARK(BM_WithdrawalsDatedBetween)->Apply(Sizes);
BENCHMARK(BM_FindByComment)->Apply(Sizes);
BENCHMARK(BM_DuplicateChecks)->Apply(Sizes);
BENCHMARK(BM_MissingChecks)->Apply(Sizes);
BENCHMARK(BM_ChronologicalSort)->Apply(Sizes);
BENCHMARK(BM_OpenAudit)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    reporter.cpuTime = true;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::int64_t n = 100'000;
    std::printf("\nRatios of CPU times from this run (targets at 100,000 entries in brackets):\n");
    const char* walks[] = {"BM_UnclearedChecks",         "BM_ChecksBetween",
                           "BM_WithdrawalsBetween",      "BM_ChecksDatedBetween",
                           "BM_WithdrawalsDatedBetween", "BM_FindByComment"};
    for (const char* name : walks) {
        std::string label = std::string(name + 3) + " / bare walk [10]";
        bench::PrintRatio(label.c_str(), reporter.at(name, n), reporter.at("BM_BareWalk", n));
    }
    for (const char* name : {"BM_MissingChecks", "BM_DuplicateChecks"}) {
        std::string label = std::string(name + 3) + " / stable_sort [3]";
        bench::PrintRatio(label.c_str(), reporter.at(name, n),
                          reporter.at("BM_StableSortByCheckNumber", n));
    }
    bench::PrintRatio("OpenAudit / chronological sort [3]", reporter.at("BM_OpenAudit", n),
                      reporter.at("BM_ChronologicalSort", n));
    std::printf("\nGrowth (n log n allows %.1f for 100k/10k and %.1f for 1M/100k):\n",
                10 * std::log(1e5) / std::log(1e4), 10 * std::log(1e6) / std::log(1e5));
    for (const char* name : {"BM_BareWalk", "BM_StableSortByCheckNumber", "BM_UnclearedChecks",
                             "BM_ChecksBetween", "BM_WithdrawalsBetween", "BM_ChecksDatedBetween",
                             "BM_WithdrawalsDatedBetween", "BM_FindByComment", "BM_DuplicateChecks",
                             "BM_MissingChecks", "BM_ChronologicalSort", "BM_OpenAudit"}) {
        std::string a = std::string(name + 3) + " 100k/10k";
        std::string b = std::string(name + 3) + " 1M/100k";
        bench::PrintRatio(a.c_str(), reporter.at(name, 100'000), reporter.at(name, 10'000));
        bench::PrintRatio(b.c_str(), reporter.at(name, 1'000'000), reporter.at(name, 100'000));
    }
    benchmark::Shutdown();
    return 0;
}

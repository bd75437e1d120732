// The audit's searches over synthetic accounts, beside two baselines measured in the same run:
// a bare walk over the same entries, and std::stable_sort of the same entries by check number.
// Opening the audit is measured beside one chronological sort of the same account.
//
// Without arguments of its own it times every operation at 10,000, 100,000 and 1,000,000
// entries (CPU time) and prints the ratios to the baselines and the growth. With
// --instructions it runs itself under callgrind once per size instead and prints the same
// ratios in instructions, which show the algorithm's growth without the cache's.
#include "audit/audit_form.h"
#include "audit/audit_searches.h"
#include "bench_reporting.h"
#include "model/money.h"
#include "model/sort.h"
#include "program/comment_list.h"
#include "synthetic_account.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
    Date first, last;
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
        return Date{ParseInt(e.year), ParseInt(e.month), ParseInt(e.day)};
    };
    r.first = date(entries.Get(1));
    r.last = date(entries.Get(entries.count()));
    return r;
}

// What every operation works on, one per size.
struct Fixture {
    DLL<Entry>* entries = nullptr;
    SeededRanges ranges;
    std::vector<Entry> copy;    // the entries in list order, for the stable sort
    std::vector<Entry> scratch; // what the stable sort sorts
    std::size_t lines = 0;      // how many lines the last search gave
    bench::SilentHost host;
    CommentList comments;
};

Fixture& FixtureOf(std::int64_t n) {
    static std::map<std::int64_t, std::unique_ptr<Fixture>> made;
    auto& f = made[n];
    if (!f) {
        f = std::make_unique<Fixture>();
        f->entries = &Account(n);
        f->ranges = Seeds(*f->entries);
        for (std::int32_t p = 1; p <= f->entries->count(); ++p)
            f->copy.push_back(f->entries->Get(p));
        f->comments.Append("Rent");
    }
    return *f;
}

// One measured operation on the chronological account: prepare, when there is one, puts things
// into the state each run starts from (not measured); run is what is measured.
struct Operation {
    const char* name;
    const char* baseline; // the operation it is held against; null for the baselines
    double target;        // the most it may cost at 100,000 entries, as a multiple of baseline
    std::function<void(Fixture&)> prepare; // may be empty
    std::function<void(Fixture&)> run;
};

// A search over the chronological account with a fresh result, as the first search in a
// dialog has it.
template <typename Search> std::function<void(Fixture&)> Searching(Search search) {
    return [search](Fixture& f) {
        AuditResult result;
        search(*f.entries, f.ranges, result);
        f.lines = result.size();
        benchmark::DoNotOptimize(f.lines);
    };
}

void Chronological(Fixture& f) {
    SortTheEntries(*f.entries, SortChronological);
}
// Opening and its baseline start from the same scrambled order, the worst case for both.
void Scrambled(Fixture& f) {
    SortTheEntries(*f.entries, SortByComments);
}

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"BareWalk", nullptr, 0, nullptr,
         [](Fixture& f) {
             std::int64_t sum = 0;
             const std::int32_t n = f.entries->count();
             for (std::int32_t p = 1; p <= n; ++p)
                 sum += f.entries->Get(p).type;
             benchmark::DoNotOptimize(sum);
         }},
        {"StableSortByCheckNumber", nullptr, 0, [](Fixture& f) { f.scratch = f.copy; },
         [](Fixture& f) {
             std::stable_sort(
                 f.scratch.begin(), f.scratch.end(), [](const Entry& a, const Entry& b) {
                     return CheckNumberValue(a.checkNumber) < CheckNumberValue(b.checkNumber);
                 });
             benchmark::DoNotOptimize(f.scratch.data());
         }},
        {"ChronologicalSort", nullptr, 0, Scrambled, Chronological},
        {"UnclearedChecks", "BareWalk", 10, nullptr,
         Searching(
             [](DLL<Entry>& e, const SeededRanges&, AuditResult& r) { UnclearedChecks(e, r); })},
        {"ChecksBetween", "BareWalk", 10, nullptr,
         Searching([](DLL<Entry>& e, const SeededRanges& s, AuditResult& r) {
             ChecksBetween(e, s.low, s.high, r);
         })},
        {"WithdrawalsBetween", "BareWalk", 10, nullptr,
         Searching([](DLL<Entry>& e, const SeededRanges& s, AuditResult& r) {
             WithdrawalsBetween(e, s.low, s.high, r);
         })},
        {"ChecksDatedBetween", "BareWalk", 10, nullptr,
         Searching([](DLL<Entry>& e, const SeededRanges& s, AuditResult& r) {
             ChecksDatedBetween(e, s.first, s.last, r);
         })},
        {"WithdrawalsDatedBetween", "BareWalk", 10, nullptr,
         Searching([](DLL<Entry>& e, const SeededRanges& s, AuditResult& r) {
             WithdrawalsDatedBetween(e, s.first, s.last, r);
         })},
        {"FindByComment", "BareWalk", 10, nullptr,
         Searching([](DLL<Entry>& e, const SeededRanges&, AuditResult& r) {
             FindByComment(e, "rent", r);
         })},
        {"DuplicateChecks", "StableSortByCheckNumber", 3, nullptr,
         Searching(
             [](DLL<Entry>& e, const SeededRanges&, AuditResult& r) { DuplicateChecks(e, r); })},
        // Missing Checks reorders the list: each run starts from the register's order again.
        {"MissingChecks", "StableSortByCheckNumber", 3, Chronological,
         Searching(
             [](DLL<Entry>& e, const SeededRanges&, AuditResult& r) { MissingChecks(e, r); })},
        {"OpenAudit", "ChronologicalSort", 3, Scrambled,
         [](Fixture& f) {
             AuditForm form(f.host, f.comments, *f.entries);
             benchmark::DoNotOptimize(form.text(AuditForm::kIdChecksTo).size());
         }},
    };
    return operations;
}

constexpr std::int64_t kSizes[] = {10'000, 100'000, 1'000'000};

void Register() {
    for (const Operation& op : Operations()) {
        benchmark::RegisterBenchmark(op.name, [&op](benchmark::State& state) {
            Fixture& f = FixtureOf(state.range(0));
            Chronological(f);
            for (auto _ : state) {
                if (op.prepare) {
                    state.PauseTiming();
                    op.prepare(f);
                    state.ResumeTiming();
                }
                op.run(f);
            }
            Chronological(f);
            if (op.baseline && f.lines > 0)
                state.counters["lines"] = static_cast<double>(f.lines);
            state.SetItemsProcessed(state.iterations() * state.range(0));
        })->Apply([](benchmark::internal::Benchmark* b) {
            for (std::int64_t n : kSizes)
                b->Arg(n);
            b->Unit(benchmark::kMillisecond);
        });
    }
}

// cost[name][n]: CPU nanoseconds or instructions of one run.
using Costs = std::map<std::string, std::map<std::int64_t, double>>;

double Ratio(double a, double b) {
    return a > 0 && b > 0 ? a / b : 0;
}

void PrintReport(const Costs& cost, const char* unit) {
    auto at = [&](const std::string& name, std::int64_t n) {
        auto it = cost.find(name);
        if (it == cost.end())
            return 0.0;
        auto found = it->second.find(n);
        return found == it->second.end() ? 0.0 : found->second;
    };
    std::printf("\nRatios of %s at 100,000 entries, from this run (target in brackets):\n", unit);
    for (const Operation& op : Operations())
        if (op.baseline) {
            std::string label = std::string(op.name) + " / " + op.baseline + " [" +
                                std::to_string(static_cast<int>(op.target)) + "]";
            bench::PrintRatio(label.c_str(), at(op.name, 100'000), at(op.baseline, 100'000));
        }
    const double nlogn1 = 10 * std::log(1e5) / std::log(1e4);
    const double nlogn2 = 10 * std::log(1e6) / std::log(1e5);
    std::printf("\nGrowth of %s (n log n allows %.1f for 100k/10k and %.1f for 1M/100k); "
                "\"/ base\" is the growth divided by its baseline's growth:\n",
                unit, nlogn1, nlogn2);
    std::printf("%-26s %12s %12s %12s %9s %8s %9s %8s\n", "", "10k", "100k", "1M", "100k/10k",
                "/ base", "1M/100k", "/ base");
    for (const Operation& op : Operations()) {
        const double a = at(op.name, 10'000), b = at(op.name, 100'000), c = at(op.name, 1'000'000);
        const double g1 = Ratio(b, a), g2 = Ratio(c, b);
        std::printf("%-26s %12.4g %12.4g %12.4g %9.2f", op.name, a, b, c, g1);
        if (op.baseline) {
            const double b1 = Ratio(at(op.baseline, 100'000), at(op.baseline, 10'000));
            std::printf(" %8.2f", Ratio(g1, b1));
        } else {
            std::printf(" %8s", "");
        }
        std::printf(" %9.2f", g2);
        if (op.baseline) {
            const double b2 = Ratio(at(op.baseline, 1'000'000), at(op.baseline, 100'000));
            std::printf(" %8.2f", Ratio(g2, b2));
        }
        std::printf("\n");
    }
}

// Under callgrind: each operation once at n entries, its instructions dumped under its name.
int CountInstructions(std::int64_t n) {
    Fixture& f = FixtureOf(n);
    for (const Operation& op : Operations()) {
        Chronological(f);
        if (op.prepare)
            op.prepare(f);
        CALLGRIND_ZERO_STATS;
        op.run(f);
        CALLGRIND_DUMP_STATS_AT(op.name);
    }
    return 0;
}

// The instructions of every operation in callgrind's dumps in dir: each names its operation
// in its "desc: Trigger: Client Request:" line.
void ReadDumps(const std::filesystem::path& dir, std::int64_t n, Costs& cost) {
    const std::string trigger = "desc: Trigger: Client Request: ";
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(file.path());
        std::string line, name;
        double total = 0;
        while (std::getline(in, line)) {
            if (line.rfind(trigger, 0) == 0)
                name = line.substr(trigger.size());
            else if (line.rfind("totals: ", 0) == 0 ||
                     (total == 0 && line.rfind("summary: ", 0) == 0))
                total = std::strtod(line.c_str() + line.find(' ') + 1, nullptr);
        }
        if (!name.empty())
            cost[name][n] = total;
    }
}

// Runs this program under callgrind once per size and prints the instruction ratios.
int ReportInstructions() {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        std::fprintf(stderr, "cannot find this program's own path\n");
        return 1;
    }
    Costs cost;
    for (std::int64_t n : kSizes) {
        char pattern[] = "/tmp/audit_bench.XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            return 1;
        }
        const std::filesystem::path dir = pattern;
        std::string out = "--callgrind-out-file=" + (dir / "callgrind.out").string();
        std::string size = "--instructions-at=" + std::to_string(n);
        std::string tool = "--tool=callgrind", quiet = "-q", program = "valgrind";
        char* argv[] = {program.data(), tool.data(), quiet.data(), out.data(),
                        self,           size.data(), nullptr};
        std::fprintf(stderr, "callgrind at %lld entries...\n", static_cast<long long>(n));
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "valgrind", nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "valgrind --tool=callgrind did not run\n");
            std::filesystem::remove_all(dir);
            return 1;
        }
        ReadDumps(dir, n, cost);
        std::filesystem::remove_all(dir);
    }
    PrintReport(cost, "callgrind instructions (repeatable)");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--instructions") == 0)
            return ReportInstructions();
        if (std::strncmp(argv[i], "--instructions-at=", 18) == 0)
            return CountInstructions(std::atoll(argv[i] + 18));
    }
    benchmark::Initialize(&argc, argv);
    Register();
    bench::RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Costs cost;
    for (const Operation& op : Operations())
        for (std::int64_t n : kSizes)
            if (reporter.at(op.name, n) > 0)
                cost[op.name][n] = reporter.at(op.name, n);
    PrintReport(cost, "CPU time (ms)");
    benchmark::Shutdown();
    return 0;
}

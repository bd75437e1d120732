// A walk over every entry of a list sorted anew, as the register's pass makes after each sort:
// through the order the sort kept (forEach, which fetches nodes ahead) beside following the
// links (the list's iterators), with the relink itself for scale.
#include "model/dll.h"
#include "model/money.h"
#include "model/sort.h"
#include "synthetic_account.h"

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// The synthetic account sorted from largest to smallest amount: its nodes lie all over memory.
DLL<Entry>& Scattered(std::int64_t n) {
    DLL<Entry>& entries = bench::SharedAccount(n);
    SortTheEntries(entries, SortHighToLow);
    return entries;
}

Cents Visit(const Entry& e) {
    return AmountCents(e.amount.view()) + static_cast<Cents>(e.comment.size());
}

void BM_WalkKeptOrder(benchmark::State& st) {
    DLL<Entry>& entries = Scattered(st.range(0));
    for (auto _ : st) {
        Cents sum = 0;
        entries.forEach([&sum](const Entry& e) { sum += Visit(e); });
        benchmark::DoNotOptimize(sum);
    }
}

void BM_WalkLinks(benchmark::State& st) {
    DLL<Entry>& entries = Scattered(st.range(0));
    for (auto _ : st) {
        Cents sum = 0;
        for (const Entry& e : entries)
            sum += Visit(e);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_SortHighToLow(benchmark::State& st) {
    DLL<Entry>& entries = Scattered(st.range(0));
    for (auto _ : st) {
        st.PauseTiming();
        SortTheEntries(entries, SortChronological);
        st.ResumeTiming();
        SortTheEntries(entries, SortHighToLow);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WalkKeptOrder)->Apply(Sizes);
BENCHMARK(BM_WalkLinks)->Apply(Sizes);
BENCHMARK(BM_SortHighToLow)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();

// Reconciling a large account, beside one walk over the same entries adding up the cleared
// balance (what the status line does), measured in the same run: opening the reconcile (the
// form alone, and the window with its first paint) and one tick (the form's totals alone, and
// Space in the window with the totals shown and the line repainted). Every entry is listed: a
// first reconcile of an account kept for years, the most the window ever holds.
#include "bench_reporting.h"
#include "model/money.h"
#include "model/sort.h"
#include "reconcile/reconcile_dialog.h"
#include "reconcile/reconcile_form.h"
#include "synthetic_account.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace corvane;

namespace {

// The statement closes on the last entry's day: every entry is in the lists.
ReconcileMark LastDay(DLL<Entry>& entries) {
    const Entry& last = entries.last();
    return {{ParseInt(last.year.view()), ParseInt(last.month.view()), ParseInt(last.day.view())},
            0};
}

bench::SilentHost g_host;

void BM_BareWalk(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    for (auto _ : state) {
        Cents cleared = 125000;
        for (const Entry& e : entries)
            if (e.cleared)
                cleared = AddCents(cleared, EntryEffect(e));
        benchmark::DoNotOptimize(cleared);
    }
}

void BM_OpenForm(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    const ReconcileMark statement = LastDay(entries);
    std::size_t rows = 0;
    for (auto _ : state) {
        ReconcileForm form(g_host, entries, 125000, AccountSideFile{}, statement);
        rows = form.rowCount(ReconcileForm::Debits) + form.rowCount(ReconcileForm::Credits);
        benchmark::DoNotOptimize(form.difference());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// What the window shows after a tick: every total as text.
std::size_t TotalsText(const ReconcileForm& form) {
    std::size_t size = FormatWideMoney(form.startingBalance()).size();
    for (ReconcileForm::List list : {ReconcileForm::Debits, ReconcileForm::Credits})
        size += std::to_string(form.clearedCount(list)).size() +
                FormatWideMoney(form.clearedSum(list)).size();
    size += FormatWideMoney(form.clearedBalance()).size() +
            FormatWideMoney(form.difference()).size() + (form.balanced() ? 1 : 0);
    return size;
}

void BM_TickForm(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    ReconcileForm form(g_host, entries, 125000, AccountSideFile{}, LastDay(entries));
    const std::size_t row = form.rowCount(ReconcileForm::Debits) / 2;
    for (auto _ : state) {
        form.toggle(ReconcileForm::Debits, row);
        benchmark::DoNotOptimize(TotalsText(form));
    }
}

void BM_OpenWindow(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    const ReconcileMark statement = LastDay(entries);
    for (auto _ : state) {
        ReconcileForm form(g_host, entries, 125000, AccountSideFile{}, statement);
        ReconcileDialog dialog(nullptr, form, QStringLiteral("synthetic.cor"));
        dialog.show();
        QApplication::processEvents(); // laid out and painted
        dialog.hide();
    }
}

void BM_TickWindow(benchmark::State& state) {
    DLL<Entry>& entries = bench::SharedAccount(state.range(0));
    ReconcileForm form(g_host, entries, 125000, AccountSideFile{}, LastDay(entries));
    ReconcileDialog dialog(nullptr, form, QStringLiteral("synthetic.cor"));
    dialog.show();
    QApplication::processEvents();
    ReconcileTable* table = dialog.table(ReconcileForm::Debits);
    const int row = table->model()->rowCount() / 2;
    table->setCurrentIndex(table->model()->index(row, 1));
    table->scrollTo(table->currentIndex());
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(table, &space);
        QApplication::processEvents(); // the line and the totals repainted
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareWalk)->Apply(Sizes);
BENCHMARK(BM_OpenForm)->Apply(Sizes);
BENCHMARK(BM_TickForm)->Apply(Sizes);
BENCHMARK(BM_OpenWindow)->Apply(Sizes);
BENCHMARK(BM_TickWindow)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(true); // CPU time
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nFrom this run, CPU time (one walk over the entries = 1):\n");
    for (std::int64_t n : {10'000, 100'000}) {
        const double walk = reporter.at("BM_BareWalk", n);
        std::printf("%lld entries: walk %.2f ms\n", static_cast<long long>(n), walk);
        for (const char* name : {"BM_OpenForm", "BM_TickForm", "BM_OpenWindow", "BM_TickWindow"}) {
            const double t = reporter.at(name, n);
            if (t > 0 && walk > 0)
                std::printf("  %-16s %10.3f ms  %8.3f walks\n", name, t, t / walk);
        }
    }
    benchmark::Shutdown();
    return 0;
}

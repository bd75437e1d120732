// What the account window does on a large account, each beside the part of it that cannot be
// avoided, measured in the same run: opening (read, sort, widths, status, first paint) beside
// reading and sorting; a re-sort with its refresh beside the sort alone; a one-entry edit with
// its refresh beside a full sort. Ratios use CPU time, which a busy machine disturbs less.
#include "account/account_state.h"
#include "account/editing.h"
#include "account/register_layout.h"
#include "account/register_table.h"
#include "account/scrolling.h"
#include "bench_reporting.h"
#include "model/account_file.h"
#include "model/sort.h"
#include "platform/host.h"
#include "platform/qt_canvas.h"
#include "quiet_frame.h"
#include "silent_host.h"
#include "synthetic_account.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

using namespace corvane;

namespace {

constexpr int kRows = 40;

using bench::SilentHost; // a benchmark never shows a message

std::filesystem::path Folder() {
    static std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / "corvane-window-bench";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

std::string AccountPath(std::int64_t n) {
    static std::map<std::int64_t, std::string> made;
    auto it = made.find(n);
    if (it != made.end())
        return it->second;
    std::string path = (Folder() / ("account-" + std::to_string(n) + ".cor")).string();
    DLL<Entry> entries;
    bench::MakeSyntheticAccount(entries, static_cast<std::int32_t>(n));
    SortTheEntries(entries, SortChronological);
    if (!WriteAccountFile(path, entries, 125000, "", 0))
        std::abort();
    return made[n] = path;
}

// The window's drawing surface and the process-wide widths.
struct Screen {
    QImage image{900, (kRows + 1) * 16, QImage::Format_RGB32};
    QPainter painter{&image};
    QtCanvas canvas{painter};
    ColumnWidths widths{};
    DisplayChoice display;
    Screen() { display.clearedAndUncleared = true; }

    RegisterTable table;

    // What a layout refresh does (the table brought up to date, widths, scroll range, status
    // texts) and, when asked, the paint that follows it.
    void refreshAndPaint(AccountState& state, bool paint = true) {
        table.update(canvas, state.entries, state.sortMode, state.startingBalance);
        ApplyWidths(canvas, widths, 8, table.summary());
        benchmark::DoNotOptimize(ExcessOf(widths, 900, state.sortMode, display));
        benchmark::DoNotOptimize(StatusTexts(state.sortMode, table.summary()));
        if (!paint)
            return;
        RegisterGeometry g;
        g.width = 900;
        g.height = image.height();
        g.rowHeight = canvas.fontHeight();
        g.charWidth = 8;
        g.sortMode = state.sortMode;
        g.display = display;
        g.widths = widths;
        g.vPixelOffset = state.vPixelOffset;
        DrawHeadings(canvas, g, HeadingStyle{});
        DrawRows(canvas, g, table);
    }
};

void ReadInto(AccountState& state, const std::string& path) {
    SilentHost host;
    std::string password;
    int hasPassword = 0;
    // What opening an account does: the entries in chronological order, sorted when the file
    // is not.
    if (!ReadAccountChronologically(host, path, state.entries, state.startingBalance, password,
                                    hasPassword, nullptr))
        std::abort();
}

void BM_ReadAndSort(benchmark::State& st) {
    const std::string path = AccountPath(st.range(0));
    for (auto _ : st) {
        auto state = std::make_unique<AccountState>();
        ReadInto(*state, path);
        benchmark::DoNotOptimize(state->entries.count());
        st.PauseTiming();
        state.reset();
        st.ResumeTiming();
    }
}

void BM_Open(benchmark::State& st) {
    const std::string path = AccountPath(st.range(0));
    Screen screen;
    for (auto _ : st) {
        auto state = std::make_unique<AccountState>();
        ReadInto(*state, path);
        screen.refreshAndPaint(*state);
        st.PauseTiming();
        state.reset();
        st.ResumeTiming();
    }
}

// An open account, kept between runs.
AccountState& Account(std::int64_t n) {
    static std::map<std::int64_t, std::unique_ptr<AccountState>> made;
    auto& slot = made[n];
    if (!slot) {
        slot = std::make_unique<AccountState>();
        ReadInto(*slot, AccountPath(n));
    }
    return *slot;
}

// Sorting alone, by the mode in the second argument, from the order of the third.
void BM_SortAlone(benchmark::State& st) {
    AccountState& state = Account(st.range(0));
    const int mode = static_cast<int>(st.range(1)), from = static_cast<int>(st.range(2));
    for (auto _ : st) {
        st.PauseTiming();
        SortTheEntries(state.entries, from);
        st.ResumeTiming();
        SortTheEntries(state.entries, mode);
    }
    SortTheEntries(state.entries, SortChronological);
    state.sortMode = SortChronological;
}

// Sort By as the window runs it: the selection kept, then widths and status (the paint that
// follows is the same 40 rows whatever the size, and is measured with the open).
void BM_Resort(benchmark::State& st) {
    AccountState& state = Account(st.range(0));
    const int mode = static_cast<int>(st.range(1)), from = static_cast<int>(st.range(2));
    Screen screen;
    // The window has measured every entry when it opened the account.
    screen.refreshAndPaint(state, false);
    for (auto _ : st) {
        st.PauseTiming();
        SortAccount(state, from);
        st.ResumeTiming();
        SortAccount(state, mode);
        screen.refreshAndPaint(state, false);
    }
    SortAccount(state, SortChronological);
}

// The register scrolled to its last rows, laid out and painted once, as an open window is.
void ShowEnd(AccountState& state, Screen& screen) {
    state.vPixelOffset = screen.canvas.fontHeight() * std::max(0, state.entries.count() - kRows);
    screen.refreshAndPaint(state);
}

// Add Entries with one entry typed (dated in the middle of the account), then the refresh and
// the paint of the last rows.
void BM_AddOneEntry(benchmark::State& st) {
    AccountState& state = Account(st.range(0));
    Screen screen;
    ShowEnd(state, screen);
    Entry typed;
    typed.type = Check;
    typed.checkNumber = "5";
    typed.month = "6";
    typed.day = "15";
    typed.year = "2001";
    typed.comment = "Hardware Store";
    typed.amount = "4599";
    EntryDialogRunner run = [&](EntrySession& session) {
        session.workingEntry = typed;
        return EntryOutcome::AcceptedAndStop;
    };
    for (auto _ : st) {
        AddEntries(state, run);
        screen.refreshAndPaint(state);
        st.PauseTiming();
        std::int32_t p = 0, found = 0;
        state.entries.forEach([&](const Entry& e) {
            ++p;
            if (!found && e == typed)
                found = p;
        });
        state.entries.Remove(found); // back to the account as it was
        screen.refreshAndPaint(state, false);
        st.ResumeTiming();
    }
}

// Toggle Cleared on one entry, then the refresh the window does after it and the paint of
// the last rows.
void BM_ToggleOneEntry(benchmark::State& st) {
    AccountState& state = Account(st.range(0));
    Screen screen;
    bench::QuietFrame frame;
    ShowEnd(state, screen);
    for (auto _ : st) {
        ToggleClearedStatus(state, frame, state.entries.count() / 2);
        screen.refreshAndPaint(state);
    }
}

// A click that selects one of the last rows (and the next one's click takes it back), then the
// refresh and the paint that follow it.
void BM_SelectOneEntry(benchmark::State& st) {
    AccountState& state = Account(st.range(0));
    Screen screen;
    ShowEnd(state, screen);
    for (auto _ : st) {
        ToggleSelected(state, state.entries.count() - 2);
        screen.refreshAndPaint(state);
    }
    if (state.selection.count() > 0)
        ToggleSelected(state, state.entries.count() - 2);
}

// A repaint of the last rows with nothing changed (scrolling, another window uncovering it).
void BM_PaintAtEnd(benchmark::State& st) {
    AccountState& state = Account(st.range(0));
    Screen screen;
    ShowEnd(state, screen);
    for (auto _ : st)
        screen.refreshAndPaint(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000, 1'000'000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void SortSizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10'000, 100'000, 1'000'000})
        for (int mode : {SortChronological, SortByComments, SortHighToLow})
            b->Args({n, mode, mode == SortChronological ? SortByComments : SortChronological});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadAndSort)->Apply(Sizes);
BENCHMARK(BM_Open)->Apply(Sizes);
BENCHMARK(BM_SortAlone)->Apply(SortSizes);
BENCHMARK(BM_Resort)->Apply(SortSizes);
BENCHMARK(BM_ToggleOneEntry)->Apply(Sizes);
BENCHMARK(BM_AddOneEntry)->Apply(Sizes);
BENCHMARK(BM_SelectOneEntry)->Apply(Sizes);
BENCHMARK(BM_PaintAtEnd)->Apply(Sizes);

void Ratio(const std::string& label, double a, double b) {
    if (a > 0 && b > 0)
        std::printf("%-58s %7.2f\n", label.c_str(), a / b);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter r(true); // CPU time
    benchmark::RunSpecifiedBenchmarks(&r);
    std::printf("\nRatios of CPU time from this run:\n");
    const std::int64_t sizes[] = {10'000, 100'000, 1'000'000};
    for (std::int64_t n : sizes) {
        const std::string k = "/" + std::to_string(n);
        Ratio("open / read+sort" + k, r.ms("BM_Open" + k), r.ms("BM_ReadAndSort" + k));
        for (int mode : {SortChronological, SortByComments, SortHighToLow}) {
            const int from = mode == SortChronological ? SortByComments : SortChronological;
            const std::string a = k + "/" + std::to_string(mode) + "/" + std::to_string(from);
            Ratio("re-sort with refresh / sort alone, mode " + std::to_string(mode) + k,
                  r.ms("BM_Resort" + a), r.ms("BM_SortAlone" + a));
        }
        Ratio("sort by comments / chronological sort" + k, r.ms("BM_SortAlone" + k + "/75/72"),
              r.ms("BM_SortAlone" + k + "/72/75"));
        Ratio("toggle one entry with refresh / read+sort" + k, r.ms("BM_ToggleOneEntry" + k),
              r.ms("BM_ReadAndSort" + k));
        Ratio("add one entry with refresh / read+sort" + k, r.ms("BM_AddOneEntry" + k),
              r.ms("BM_ReadAndSort" + k));
        Ratio("select one entry with refresh / paint of the last rows" + k,
              r.ms("BM_SelectOneEntry" + k), r.ms("BM_PaintAtEnd" + k));
        Ratio("add one entry with refresh / chronological sort" + k, r.ms("BM_AddOneEntry" + k),
              r.ms("BM_SortAlone" + k + "/72/75"));
        Ratio("toggle one entry with refresh / chronological sort" + k,
              r.ms("BM_ToggleOneEntry" + k), r.ms("BM_SortAlone" + k + "/72/75"));
        Ratio("paint of the last rows / chronological sort" + k, r.ms("BM_PaintAtEnd" + k),
              r.ms("BM_SortAlone" + k + "/72/75"));
    }
    for (const char* name :
         {"BM_ReadAndSort", "BM_Open", "BM_ToggleOneEntry", "BM_AddOneEntry", "BM_PaintAtEnd"}) {
        auto t = [&](std::int64_t n) { return r.ms(std::string(name) + "/" + std::to_string(n)); };
        Ratio(std::string(name) + " 100k/10k", t(100'000), t(10'000));
        Ratio(std::string(name) + " 1M/100k", t(1'000'000), t(100'000));
    }
    auto sortAt = [&](std::int64_t n) {
        return r.ms("BM_SortAlone/" + std::to_string(n) + "/72/75");
    };
    Ratio("BM_SortAlone chronological 100k/10k", sortAt(100'000), sortAt(10'000));
    Ratio("BM_SortAlone chronological 1M/100k", sortAt(1'000'000), sortAt(100'000));
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}

// One run of one operation, for counting instructions with callgrind, which repeats exactly
// where timings on a shared machine do not:
//   valgrind --tool=callgrind --toggle-collect='Measured*' count_driver OPERATION ENTRIES
// OPERATION: bare (the bare line loop of account_bench), read+sort, or sort-MODE with MODE one
// of check, high, low, chrono, reverse, type, comments (a re-sort from chronological order;
// chrono sorts from Sort by Comments order); sortwalk-MODE adds a walk over every entry after
// the sort, sortvisit-MODE does the same walk as the sort's visitor; open is what the window
// does on opening besides the drawing library's work: read and sort with the widths and status
// added up on the way, the widths applied, and the first screen of rows laid out (on a canvas
// that only counts). Setting up happens outside Measured.
//   count_driver open-file ACCOUNT.cor
// opens an existing account the same way and nothing else, so that the whole process can be
// timed beside register_baseline on the same file (/usr/bin/time -v, hyperfine).
#include "account/account_state.h"
#include "account/register_layout.h"
#include "account/register_table.h"
#include "counting_canvas.h"
#include "model/account_file.h"
#include "model/money.h"
#include "model/sort.h"
#include "silent_host.h"
#include "synthetic_account.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace corvane;

namespace {

__attribute__((noinline)) std::size_t MeasuredBareLoop(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line))
        ++lines;
    return lines;
}

// The list is the caller's, so that freeing it is not counted.
__attribute__((noinline)) std::size_t MeasuredReadAndSort(const std::string& path,
                                                          DLL<Entry>& entries) {
    bench::SilentHost host;
    Cents balance = 0;
    std::string password;
    int hasPassword = 0;
    ReadAccountChronologically(host, path, entries, balance, password, hasPassword, nullptr);
    return static_cast<std::size_t>(entries.count());
}

__attribute__((noinline)) void MeasuredSort(DLL<Entry>& entries, int mode) {
    SortTheEntries(entries, mode);
}
// A sort followed by a walk that reads every entry (what a refresh does).
__attribute__((noinline)) Cents MeasuredSortThenWalk(DLL<Entry>& entries, int mode) {
    SortTheEntries(entries, mode);
    Cents sum = 0;
    for (const Entry& e : entries)
        sum = AddCents(sum, EntryEffect(e));
    return sum;
}

// Advances like those of a proportional screen font, and drawing calls that are only counted.
class ScreenCanvas : public bench::CountingCanvas {
public:
    ScreenCanvas() : CountingCanvas(7, 16, 0) {
        for (int c = 0; c < 0x20; ++c)
            advances[static_cast<std::size_t>(c)] = 0;
        advances['\t'] = 80;
        for (char d = '0'; d <= '9'; ++d)
            advances[static_cast<unsigned char>(d)] = 8;
        for (int c = 0xC0; c < 0x100; ++c)
            advances[static_cast<std::size_t>(c)] = 12;
        advances['W'] = advances['M'] = 12;
    }
};

__attribute__((noinline)) std::size_t MeasuredOpen(const std::string& path, AccountState& state) {
    ScreenCanvas canvas;
    bench::SilentHost host;
    std::string password;
    int hasPassword = 0;
    ReadAccountChronologically(host, path, state.entries, state.startingBalance, password,
                               hasPassword, nullptr);
    RegisterTable table;
    table.update(canvas, state.entries, state.sortMode, state.startingBalance);
    ColumnWidths widths{};
    const RegisterSummary& summary = table.summary();
    ApplyWidths(canvas, widths, 8, summary);
    RegisterGeometry g;
    g.width = 900;
    g.height = 41 * 16;
    g.rowHeight = 16;
    g.sortMode = state.sortMode;
    g.display.clearedAndUncleared = true;
    g.widths = widths;
    DrawHeadings(canvas, g, HeadingStyle{});
    DrawRows(canvas, g, table);
    return static_cast<std::size_t>(canvas.calls) + StatusTexts(state.sortMode, summary)[0].size();
}

int ModeNamed(const char* name) {
    const struct {
        const char* name;
        int mode;
    } modes[] = {{"check", SortByCheckNumber},
                 {"high", SortHighToLow},
                 {"low", SortLowToHigh},
                 {"chrono", SortChronological},
                 {"reverse", SortReverseChronological},
                 {"type", SortByType},
                 {"comments", SortByComments}};
    for (const auto& m : modes)
        if (std::strcmp(m.name, name) == 0)
            return m.mode;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: count_driver bare|read+sort|open|sort-MODE ENTRIES\n"
                             "       count_driver open-file ACCOUNT.cor\n");
        return 2;
    }
    const std::string operation = argv[1];
    if (operation == "open-file") {
        std::printf("%zu\n", MeasuredOpen(argv[2], *std::make_unique<AccountState>()));
        return 0;
    }
    const auto n = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));
    DLL<Entry> entries;
    bench::MakeSyntheticAccount(entries, n);
    for (const char* kind : {"sort-", "sortwalk-"}) {
        if (!operation.starts_with(kind))
            continue;
        const int mode = ModeNamed(operation.c_str() + std::strlen(kind));
        if (!mode)
            return 2;
        SortTheEntries(entries, mode == SortChronological ? SortByComments : SortChronological);
        if (operation.starts_with("sortwalk-"))
            std::printf("%lld\n", static_cast<long long>(MeasuredSortThenWalk(entries, mode)));
        else
            MeasuredSort(entries, mode);
        return 0;
    }
    SortTheEntries(entries, SortChronological);
    const auto path =
        std::filesystem::temp_directory_path() / ("corvane-count-" + std::to_string(n) + ".cor");
    if (!WriteAccountFile(path.string(), entries, 125000, "", 0))
        return 1;
    entries.clear();
    std::size_t got = 0;
    if (operation == "bare")
        got = MeasuredBareLoop(path.string());
    else if (operation == "read+sort")
        got = MeasuredReadAndSort(path.string(), entries);
    else if (operation == "open")
        got = MeasuredOpen(path.string(), *std::make_unique<AccountState>());
    else
        return 2;
    std::filesystem::remove(path);
    std::printf("%zu\n", got);
    return 0;
}

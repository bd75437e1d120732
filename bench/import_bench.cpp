// Importing a bank statement of 10,000 lines into a 100,000-entry account: from the file to the
// preview's rows (reading, the keys, the matching against the register and the rows with their
// texts' inputs), beside a baseline measured in the same run: reading the statement file alone.
//
// The statement is an OFX file made from the synthetic account's last 10,000 entries: most are
// lines the register has (posted up to two days after the entry, named as banks name them),
// some are new, and the checks carry their numbers. A second case imports the same file into
// an account that knows it already (every line Already imported).
#include "account/statement_import.h"
#include "bench_reporting.h"
#include "model/money.h"
#include "model/sort.h"
#include "program/frame_context.h"
#include "program/program.h"
#include "quiet_frame.h"
#include "statement/import_key.h"
#include "statement/import_preview_form.h"
#include "statement/statement_reader.h"
#include "synthetic_account.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace corvane;

namespace {

constexpr std::int32_t kEntries = 100'000;
constexpr std::int32_t kLines = 10'000;

struct Fixture {
    DLL<Entry> entries;
    std::string statementPath;
    AccountSideFile empty;
    AccountSideFile known; // the statement imported before, as lists without dates knew it
    // The statement imported with its preview accepted (Review lines added): the register
    // after it and the list as this version keeps it.
    AccountState imported;
    bench::SilentHost host;
};

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Money(Cents cents) {
    const Cents magnitude = cents < 0 ? -cents : cents;
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
    return text;
}

// The OFX text of the account's last kLines entries, as a bank would send them.
std::string StatementText(const DLL<Entry>& entries) {
    std::mt19937 rng(7);
    std::string body;
    std::int32_t position = 0;
    const std::int32_t first = entries.count() - kLines;
    int fitId = 0;
    entries.forEach([&](const Entry& e) {
        if (++position <= first)
            return;
        const Cents amount = EntryEffect(e);
        int year = std::stoi(e.year.str()), month = std::stoi(e.month.str()),
            day = std::stoi(e.day.str());
        const bool fresh = rng() % 10 < 2; // a line the user never typed
        const Cents posted = fresh ? amount + static_cast<Cents>(1 + rng() % 97) : amount;
        // Posted on the day, or a day or two later within the month.
        day = std::min(28, day + static_cast<int>(rng() % 3));
        char date[40]; // room for any three ints, so the compiler can see nothing is cut
        std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
        const char* kind = e.type == Check           ? "CHECK"
                           : e.type == ATMWithdrawal ? "ATM"
                           : e.type == DebitCard     ? "POS"
                           : e.type == Deposit       ? "DEP"
                           : e.type == Interest      ? "INT"
                                                     : "OTHER";
        body += "<STMTTRN><TRNTYPE>" + std::string(kind) + "<DTPOSTED>" + date + "<TRNAMT>" +
                Money(posted) + "<FITID>S" + std::to_string(++fitId);
        if (e.type == Check)
            body += "<CHECKNUM>" + e.checkNumber.str();
        body += "<NAME>" + Upper(e.comment.str()) + " #" + std::to_string(rng() % 9000 + 1000) +
                "</STMTTRN>\n";
    });
    return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
           "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
           "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1"
           "<ACCTID>2<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>\n" +
           body +
           "</BANKTRANLIST><LEDGERBAL><BALAMT>1000.00<DTASOF>20260101</LEDGERBAL></STMTRS>"
           "</STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

using bench::QuietFrame;

Fixture& TheFixture() {
    static Fixture* made = [] {
        auto* f = new Fixture;
        bench::MakeSyntheticAccount(f->entries, kEntries);
        SortTheEntries(f->entries, SortChronological);
        // The generator's 100,000 entries run far past today; statements are of recent years,
        // so the register is moved back by whole leap cycles until it ends near now.
        const int last = std::stoi(f->entries.last().year.str());
        const int shift = last > 2026 ? (last - 2026 + 3) / 4 * 4 : 0;
        f->entries.forEachMutable(
            [shift](Entry& e) { e.year = std::to_string(std::stoi(e.year.str()) - shift); });
        const auto folder = std::filesystem::temp_directory_path() / "corvane-bench";
        std::filesystem::create_directories(folder);
        f->statementPath = (folder / "statement-10000.ofx").string();
        std::ofstream(f->statementPath, std::ios::binary) << StatementText(f->entries);
        StatementReadResult read;
        if (!ReadStatementFile(f->statementPath, {}, read) || read.statement.accounts.empty() ||
            read.statement.accounts[0].lines.size() != static_cast<std::size_t>(kLines)) {
            std::fprintf(stderr, "the statement could not be read: %s\n", read.error.c_str());
            std::abort();
        }
        for (const std::string& key : ImportKeys(read.statement.accounts[0]))
            f->known.importedKeys.insert(key);
        ImportPreviewForm form(f->host, read.statement.accounts[0], read.statement.format,
                               f->entries, 125000, f->empty);
        for (std::size_t i = 0; i < form.rows().size(); ++i)
            if (form.rows()[i].decision == ImportDecision::Review)
                form.chooseAdd(i);
        form.ok();
        f->entries.forEach(
            [&](const Entry& e) { f->imported.entries.Insert(f->imported.entries.count(), e); });
        QuietFrame frame;
        ApplyImport(f->imported, frame, form.changes());
        return f;
    }();
    return *made;
}

StatementReadResult Read(const Fixture& f) {
    StatementReadResult read;
    if (!ReadStatementFile(f.statementPath, {}, read))
        std::abort();
    return read;
}

void BM_ReadStatementFile(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        StatementReadResult read = Read(f);
        benchmark::DoNotOptimize(read.statement.accounts.data());
    }
}

// What the user waits for between choosing the file and seeing the preview.
void PreviewWith(benchmark::State& state, const AccountSideFile& side) {
    Fixture& f = TheFixture();
    ImportCounts counts;
    for (auto _ : state) {
        StatementReadResult read = Read(f);
        ImportPreviewForm form(f.host, read.statement.accounts[0], read.statement.format, f.entries,
                               125000, side);
        counts = form.counts();
        benchmark::DoNotOptimize(form.rows().data());
    }
    state.counters["add"] = counts.add;
    state.counters["match"] = counts.match;
    state.counters["review"] = counts.review;
    state.counters["already"] = counts.alreadyImported;
}

void BM_FileToPreview(benchmark::State& state) {
    PreviewWith(state, TheFixture().empty);
}

void BM_FileToPreviewAllKnown(benchmark::State& state) {
    PreviewWith(state, TheFixture().known);
}

// The same file again after it was imported and its preview accepted: what a user's re-import
// costs, with the list holding each line's dates.
void BM_ReimportAfterImport(benchmark::State& state) {
    Fixture& f = TheFixture();
    ImportCounts counts;
    for (auto _ : state) {
        StatementReadResult read = Read(f);
        ImportPreviewForm form(f.host, read.statement.accounts[0], read.statement.format,
                               f.imported.entries, 125000, f.imported.side);
        counts = form.counts();
        benchmark::DoNotOptimize(form.rows().data());
    }
    state.counters["already"] = counts.alreadyImported;
    state.counters["review"] = counts.review;
}

// OK: the accepted preview applied to the account (new entries in, matches cleared, the
// register sorted again), then Undo; the account is filled again between runs, untimed.
void BM_ApplyAndUndo(benchmark::State& state) {
    Fixture& f = TheFixture();
    StatementReadResult read = Read(f);
    ImportPreviewForm form(f.host, read.statement.accounts[0], read.statement.format, f.entries,
                           125000, f.empty);
    form.ok();
    QuietFrame frame;
    double applyNs = 0, undoNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AccountState account;
        f.entries.forEach(
            [&](const Entry& e) { account.entries.Insert(account.entries.count(), e); });
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ApplyImport(account, frame, form.changes());
        const auto applied = std::chrono::steady_clock::now();
        UndoImport(account, frame);
        const auto undone = std::chrono::steady_clock::now();
        applyNs += std::chrono::duration<double, std::nano>(applied - start).count();
        undoNs += std::chrono::duration<double, std::nano>(undone - applied).count();
        state.PauseTiming();
        account.entries.clear();
        state.ResumeTiming();
    }
    state.counters["apply_ms"] = applyNs / 1e6 / static_cast<double>(state.iterations());
    state.counters["undo_ms"] = undoNs / 1e6 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ReadStatementFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyAndUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileToPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileToPreviewAllKnown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReimportAfterImport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TheFixture(); // made before anything is timed
    bench::RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ms = [&](const char* name) { return reporter.ms(name); };
    const double read = ms("BM_ReadStatementFile"), preview = ms("BM_FileToPreview"),
                 known = ms("BM_FileToPreviewAllKnown"), again = ms("BM_ReimportAfterImport");
    std::printf("\n%d statement lines against %d entries (CPU time)\n", kLines, kEntries);
    std::printf("%-52s %8.1f ms\n", "reading the statement file (baseline)", read);
    std::printf("%-52s %8.1f ms\n", "file to preview rows", preview);
    std::printf("%-52s %8.1f ms\n", "file to preview rows, every line known", known);
    std::printf("%-52s %8.1f ms\n", "the same after importing it (list with dates)", again);
    bench::PrintRatio("file to preview / reading alone", preview, read);
    bench::PrintRatio("file to preview, every line known / reading alone", known, read);
    bench::PrintRatio("re-import after importing / reading alone", again, read);
    benchmark::Shutdown();
    return 0;
}

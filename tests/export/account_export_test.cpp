/*
 * Checks the three account exports against golden files and against the rules each format keeps.
 * CSV output is parsed back with ParseCsv. QIF text is searched for whole records and also fed to
 * the statement importer. The ledger journal is searched for its transactions and notes. Most
 * tests take the shared sample through the ExportTest fixture, which refills the entry list before
 * each test so a sort in one test never reaches another; the rest build a small list with
 * MakeEntry. ExportSource carries the entries, the starting balance in cents, the account's file
 * name and sometimes a date.
 */
#include "export/account_export.h"
#include "export_fixture.h"
#include "model/sort.h"
#include "statement/import_entry.h"
#include "statement/statement_reader.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

using namespace corvane;
using corvane::test::MakeEntry;

namespace {

// Reads CSV as RFC 4180 says: fields split at commas, quoted fields with doubled quotes,
// records ending in CRLF.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    // Complete records collect in rows, and a record is pushed only at its CRLF, so text that is
    // cut short loses its last record and the check below reports it. Example: the bytes "a""b",c
    // followed by CRLF give one row holding a"b and c.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    // True between an opening quote and its closing quote; commas and CRLF met in that span are
    // kept as text.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and i skips its second
            // half.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // A lone quote closes the quoting; anything after it up to the next comma is still
                // appended, not rejected.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(field);
            field.clear();
            rows.push_back(row);
            row.clear();
            ++i;
        } else {
            // A bare LF outside quotes fails the test but is still kept in the field, so parsing
            // goes on to the end.
            EXPECT_NE(c, '\n') << "a bare line feed outside quotes";
            field += c;
        }
    }
    // Empty text passes this check and yields no rows at all.
    EXPECT_TRUE(field.empty() && row.empty()) << "the last record has no CRLF";
    return rows;
}

// Golden files sit under export/ in the test data folder and are compared whole, so line endings
// count too.
std::string Golden(const std::string& name) {
    return test::ReadBytes(test::DataFile("export/" + name));
}

// Fixture holding the sample account; source() names the file whose ledger account appears in the
// tests as Assets:My- Account.
class ExportTest : public ::testing::Test {
protected:
    // SetUp runs before every test, so each test starts from the sample in its fixture order,
    // whatever an earlier test sorted.
    void SetUp() override { test::Fill(entries, test::ExportSampleEntries()); }
    ExportSource source() {
        return ExportSource{entries, test::kExportSampleStartingBalance, "/home/me/My: Account.cor",
                            Date{2026, 12, 12}};
    }
    DLL<Entry> entries;
};

} // namespace

// The golden files pin every byte. CORVANE_WRITE_GOLDEN=1 writes them anew (then read them).
TEST_F(ExportTest, MatchesTheGoldenFilesByteForByte) {
    // Each format is paired with its golden file. EXPECT rather than ASSERT lets one differing
    // format be reported without hiding the others.
    const std::pair<ExportFormat, const char*> formats[] = {
        {ExportFormat::Csv, "sample.csv"},
        {ExportFormat::Qif, "sample.qif"},
        {ExportFormat::Ledger, "sample.journal"},
    };
    for (const auto& [format, name] : formats) {
        const std::string bytes = ExportBytes(format, source());
        // When the variable is set, the golden file is rewritten from these same bytes first, so
        // the comparison below cannot fail in that run.
        if (std::getenv("CORVANE_WRITE_GOLDEN"))
            test::WriteBytes(test::DataFile(std::string("export/") + name), bytes);
        EXPECT_EQ(bytes, Golden(name)) << name;
    }
}

TEST_F(ExportTest, CsvIsRfc4180WithUtf8AndNoByteOrderMark) {
    const std::string csv = ExportCsv(source());
    // The text must not open with the UTF-8 byte order mark.
    ASSERT_FALSE(csv.starts_with("\xEF\xBB\xBF"));
    const auto rows = ParseCsv(csv);
    // One header row plus one row per entry; a record split by a stray line break would change
    // this count.
    ASSERT_EQ(rows.size(), 1u + static_cast<std::size_t>(entries.count()));
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Date", "Check", "Type", "Comment", "Debit",
                                                 "Credit", "Amount", "Cleared", "Balance"}));
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 9u);
    // The comment with a comma and quotes comes back whole, in UTF-8.
    EXPECT_EQ(rows[4][3], "Caf\xC3\xA9 \"Le Coin\", Paris");
    // The CSV keeps the stored 31st of February as it is, unlike the ledger journal, which moves
    // it to the month's last day.
    EXPECT_EQ(rows[4][0], "2005-02-31");
    // The 8-bit byte in the fixture's comment comes out as a three-byte UTF-8 sequence, and the
    // leading star and bar stay plain text.
    EXPECT_EQ(rows[7][3], "*Bank fee | \xE2\x82\xAC 2");
    // A line feed that found its way into a comment cannot split the record.
    EXPECT_EQ(rows[11][3], "Line one");
}

TEST_F(ExportTest, CsvColumnsFollowTheType) {
    // Data rows are numbered from 1 after the header and follow the sample's order, so row n is
    // the fixture's n-th entry.
    const auto rows = ParseCsv(ExportCsv(source()));
    struct Case {
        std::size_t row;
        const char *type, *debit, *credit, *amount, *cleared;
    };
    // Decreasing types put the plain amount in Debit and its negation in Amount, and increasing
    // types fill Credit. Unknown fills neither and shows 0.00, since it counts in no balance. The
    // zero check still lands in Debit, because the type and not the sign picks the column.
    const Case cases[] = {
        {1, "Deposit", "", "500.00", "500.00", "No"},
        {2, "Check", "1234.56", "", "-1234.56", "Yes"},
        {3, "ATM Withdrawal", "20.00", "", "-20.00", "No"},
        {4, "Check", "0.05", "", "-0.05", "Yes"},
        {5, "Debit Card", "19.99", "", "-19.99", "Yes"},
        {6, "Automatic Withdrawal", "30.00", "", "-30.00", "No"},
        {7, "Other Debit", "1.50", "", "-1.50", "Yes"},
        {8, "Interest", "", "0.07", "0.07", "Yes"},
        {9, "Other Increase", "", "25.00", "25.00", "No"},
        {10, "Unknown", "", "", "0.00", "Yes"},
        {11, "Check", "0.00", "", "0.00", "No"},
    };
    for (const Case& c : cases) {
        const auto& row = rows[c.row];
        EXPECT_EQ(row[2], c.type) << c.row;
        EXPECT_EQ(row[4], c.debit) << c.row;
        EXPECT_EQ(row[5], c.credit) << c.row;
        EXPECT_EQ(row[6], c.amount) << c.row;
        EXPECT_EQ(row[7], c.cleared) << c.row;
    }
    // Row 10 is the entry of unknown type, which keeps its check number.
    EXPECT_EQ(rows[10][1], "1045");
}

// The Balance column runs in date order whatever order the rows go out in: every order of
// the same entries gives each entry the same balance, the one the chronological register
// shows beside it.
TEST_F(ExportTest, CsvBalancesRunInDateOrderInEverySortOrder) {
    // Maps each entry, keyed by its date, check and comment columns, to the balance it got in date
    // order. That key differs for every sample entry.
    std::map<std::string, std::string> chronological;
    // Sorting chronologically first makes row order and date order agree, so the expected balances
    // can be summed row by row.
    SortTheEntries(entries, SortChronological);
    {
        const auto rows = ParseCsv(ExportCsv(source()));
        Cents balance = test::kExportSampleStartingBalance;
        // p walks the entry list alongside the data rows, both starting at 1.
        std::int32_t p = 1;
        for (std::size_t r = 1; r < rows.size(); ++r, ++p) {
            balance += EntryEffect(entries.Get(p));
            EXPECT_EQ(rows[r][8], DecimalText(balance)) << r;
            chronological[rows[r][0] + rows[r][1] + rows[r][3]] = rows[r][8];
        }
        // Start -5.00, credits 500.00 + 0.07 + 25.00, and debits 1234.56 + 20.00 + 0.05 + 19.99 +
        // 30.00 + 1.50. The unknown entry and the zero check add nothing. The total ends at
        // -786.03.
        EXPECT_EQ(rows.back()[8], "-786.03");
    }
    // Each sort mode from SortByCheckNumber through SortByComments reorders the rows, yet every
    // row must keep the balance its entry had in date order.
    for (int mode = SortByCheckNumber; mode <= SortByComments; ++mode) {
        SortTheEntries(entries, mode);
        const auto rows = ParseCsv(ExportCsv(source()));
        std::int32_t p = 1;
        for (std::size_t r = 1; r < rows.size(); ++r, ++p) {
            // Confirms the rows follow the freshly sorted list, so the balance check below really
            // runs on a different row order.
            EXPECT_EQ(rows[r][3], Utf8Of(entries.Get(p).comment.view())) << mode;
            EXPECT_EQ(rows[r][8], chronological[rows[r][0] + rows[r][1] + rows[r][3]])
                << "mode " << mode << " row " << r;
        }
    }
}

// Entries that no sort can tell apart each get their own balance, in the register's order.
TEST(ExportCsv, EqualEntriesTakeTheirBalancesInTurn) {
    DLL<Entry> entries;
    const Entry same = MakeEntry(Check, "7", "1", "2", "2020", "Twin", "100");
    // Start 0. The twins of 1/2/2020 come before the deposit of 1/3/2020 in date order, so they
    // take -1.00 and then -2.00, and the deposit adds 10.00 to reach 8.00. The rows themselves
    // stay in register order, deposit first.
    test::Fill(entries, {MakeEntry(Deposit, "", "1", "3", "2020", "Later", "1000"), same, same});
    const auto rows = ParseCsv(ExportCsv(ExportSource{entries, 0, "a.cor"}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][8], "8.00");
    EXPECT_EQ(rows[2][8], "-1.00");
    EXPECT_EQ(rows[3][8], "-2.00");
}

// Spreadsheets evaluate a cell that starts like a formula, even from CSV (LibreOffice turns
// =1+1 into 2): such texts go out behind an apostrophe, which they show and never evaluate.
TEST(ExportCsv, TextsThatLookLikeFormulasAreNeverEvaluated) {
    struct Case {
        const char* comment;
        const char* field;
    };
    // Texts starting with =, +, - or @ get a leading apostrophe, and CSV quoting is applied after
    // it. A field that also holds a quote or a comma is therefore quoted whole, apostrophe
    // included. A sign inside the text, as in Rent = 500, is left alone.
    const Case cases[] = {
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1 555", "'+1 555"},
        {"-refund", "'-refund"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=a,b", "\"'=a,b\""},
        {"Rent = 500", "Rent = 500"},
    };
    for (const Case& c : cases) {
        DLL<Entry> entries;
        // The check number =1 is guarded as well. The searched text spans check, type, comment and
        // the 1.00 debit made from 100 cents.
        test::Fill(entries, {MakeEntry(Check, "=1", "1", "2", "2020", c.comment, "100")});
        const std::string csv = ExportCsv(ExportSource{entries, 0, "a.cor"});
        EXPECT_NE(csv.find(std::string(",'=1,Check,") + c.field + ",1.00,"), std::string::npos)
            << csv;
    }
}

TEST(ExportCsv, AnEmptyAccountIsTheHeaderAlone) {
    DLL<Entry> entries;
    // A starting balance alone yields no rows: CSV keeps only its header line and QIF only its
    // type line.
    EXPECT_EQ(ExportCsv(ExportSource{entries, 1000, "a.cor"}),
              "Date,Check,Type,Comment,Debit,Credit,Amount,Cleared,Balance\r\n");
    EXPECT_EQ(ExportQif(ExportSource{entries, 1000, "a.cor"}), "!Type:Bank\n");
}

// The register writes "none" where there is no check number; no format carries that word.
TEST(ExportFormats, NoneIsNoCheckNumber) {
    DLL<Entry> entries;
    test::Fill(entries, {MakeEntry(Deposit, "none", "3", "4", "2021", "Pay", "5000")});
    const ExportSource source{entries, 0, "a.cor"};
    EXPECT_NE(ExportCsv(source).find("\r\n2021-03-04,,Deposit,Pay,"), std::string::npos);
    // QIF writes the date as MM/DD/YYYY, then the signed amount, the N word for a deposit that has
    // no number, and the comment as P; ^ closes the record.
    EXPECT_EQ(ExportQif(source), "!Type:Bank\nD03/04/2021\nT50.00\nNDEP\nPPay\n^\n");
    const std::string journal = ExportBytes(ExportFormat::Ledger, source);
    // In the journal the payee follows the date directly, with no parenthesized check number.
    EXPECT_NE(journal.find("2021-03-04 Pay\n"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("none"), std::string::npos) << journal;
}

TEST_F(ExportTest, QifRecordsHoldEveryField) {
    const std::string qif = ExportQif(source());
    ASSERT_TRUE(qif.starts_with("!Type:Bank\n"));
    // One ^ per entry holds only because none of the sample's comments contains that character.
    EXPECT_EQ(std::count(qif.begin(), qif.end(), '^'), entries.count());
    // A check, cleared, with every field.
    EXPECT_NE(qif.find("D06/03/1996\nT-1234.56\nN1043\nPRent June\nC*\n^\n"), std::string::npos);
    // A deposit without comment, not cleared.
    EXPECT_NE(qif.find("!Type:Bank\nD06/05/1996\nT500.00\nNDEP\n^\n"), std::string::npos);
    // Unknown: no effect, the amount in the memo.
    EXPECT_NE(qif.find("D12/31/1999\nT0.00\nN1045\nPTransfer\nMUnknown type: its amount of 7.00 "
                       "counts in no balance\nC*\n^\n"),
              std::string::npos);
    // The comment's 8-bit byte is converted to UTF-8 in the QIF payee as well.
    EXPECT_NE(qif.find("P*Bank fee | \xE2\x82\xAC 2\n"), std::string::npos);
}

TEST(ExportLedger, AccountNamesComeFromTheFileAndAreSafe) {
    struct Case {
        const char* file;
        const char* account;
    };
    // The cases show these rules. The folder and a final .cor in any case are dropped, and runs of
    // spaces shrink to one. Each of : ; ( ) [ ] @ = * ! # | and the quote becomes one hyphen, and
    // invalid UTF-8 bytes become ?. A name left empty falls back to Account, while a bare .cor and
    // other extensions are kept.
    const Case cases[] = {
        {"/home/me/Checking.cor", "Assets:Checking"},
        {"Savings.COR", "Assets:Savings"},
        {"joint  account.cor", "Assets:joint account"},
        {"a:b;c(d)[e]@f=g*h!i#j|k\"l.cor", "Assets:a-b-c-d--e--f-g-h-i-j-k-l"},
        {"Gro\xC3\x9F.cor", "Assets:Gro\xC3\x9F"},
        {"bad\xFF.cor", "Assets:bad?"},
        {".cor", "Assets:.cor"},
        {"  .cor", "Assets:Account"},
        {"", "Assets:Account"},
        {"notes.txt", "Assets:notes.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LedgerAccountName(c.file), c.account) << c.file;
}

TEST_F(ExportTest, LedgerTransactionsKeepWhatTheirLineCannotHold) {
    // Payees are rewritten: a semicolon becomes a comma, doubled spaces shrink, and parentheses
    // around the start become brackets. The check number goes in parentheses with its ) and ;
    // turned into hyphens. The stored text is then kept in a Comment or Check number note.
    const std::string journal = ExportLedger(source());
    // The opening balance first, cleared, on the earliest date.
    EXPECT_TRUE(journal.starts_with("1996-06-03 * Opening Balance\n"
                                    "    Assets:My- Account"));
    // The payee is made safe and the comment kept exactly in a note.
    EXPECT_NE(journal.find("2005-03-01 * Books, paper & (ink)\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find("    ; Comment: Books; paper  & (ink)\n"), std::string::npos);
    EXPECT_NE(journal.find("2005-03-02 [Gym] monthly\n    ; Comment: (Gym) monthly\n"),
              std::string::npos);
    // The comment's line feed becomes a space in the payee; this entry is not cleared, so it has
    // no star.
    EXPECT_NE(journal.find("2006-01-15 (10-4-6) Line one\n    ; Check number: 10)4;6\n"),
              std::string::npos);
    // A 31st of February goes out as the month's last day, with the stored date in a note.
    EXPECT_NE(journal.find("2005-02-28 * (1044) Caf\xC3\xA9 \"Le Coin\", Paris\n"
                           "    ; Date in the account: 2/31/2005\n"),
              std::string::npos);
    // Unknown: one posting of nothing, the amount in the note.
    EXPECT_NE(journal.find("1999-12-31 * (1045) Transfer\n    ; Unknown type: its amount of 7.00 "
                           "counts in no balance\n    Assets:My- Account"),
              std::string::npos);
}

TEST(ExportLedger, AnEmptyAccountIsItsOpeningBalanceOnTheGivenDate) {
    DLL<Entry> entries;
    // With no entries the opening balance takes the given date, moved from 30 February to the
    // 28th. The 1000 cents become 10.00 against Equity:Opening Balances, and a blank line closes
    // the transaction.
    EXPECT_EQ(ExportLedger(ExportSource{entries, 1000, "Cash.cor", Date{2026, 2, 30}}),
              "2026-02-28 * Opening Balance\n"
              "    Assets:Cash  10.00\n"
              "    Equity:Opening Balances  -10.00\n"
              "\n");
}

TEST(ExportFormats, NamesAndExtensions) {
    struct Case {
        const char* path;
        std::optional<ExportFormat> format;
    };
    // Only the extension of the last path component counts, in any case; a name that is nothing
    // but the extension has none.
    const Case cases[] = {
        {"/tmp/a.csv", ExportFormat::Csv},
        {"A.CSV", ExportFormat::Csv},
        {"x/taxes.qif", ExportFormat::Qif},
        {"a.journal", ExportFormat::Ledger},
        {"a.Ledger", ExportFormat::Ledger},
        {"a.txt", std::nullopt},
        {"csv", std::nullopt},
        {".csv", std::nullopt},
        {"dir.csv/file", std::nullopt},
        {"a.cor", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportFormatOfPath(c.path), c.format) << c.path;
    // Format names, unlike extensions, match in lower case only.
    EXPECT_EQ(ExportFormatNamed("csv"), ExportFormat::Csv);
    EXPECT_EQ(ExportFormatNamed("qif"), ExportFormat::Qif);
    EXPECT_EQ(ExportFormatNamed("ledger"), ExportFormat::Ledger);
    EXPECT_EQ(ExportFormatNamed("CSV"), std::nullopt);
    // Ledger exports are saved as .journal, though .ledger also selects the Ledger format.
    EXPECT_STREQ(ExportExtension(ExportFormat::Ledger), "journal");
}

namespace {

// A QIF this program writes comes back through its own importer with every entry as it was:
// the type from the check number or the N word, the cleared mark, the amount and the date.
TEST(ExportQif, ComesBackThroughTheImporterWithEveryType) {
    DLL<Entry> entries;
    // One entry of each type, some cleared and some not. All but the first have no check number,
    // so the importer must take the type from the N word alone.
    test::Fill(entries,
               {
                   MakeEntry(Check, "1043", "1", "13", "2024", "Rent", "100000", 1),
                   MakeEntry(Check, "none", "1", "14", "2024", "Plumber", "8000"),
                   MakeEntry(ATMWithdrawal, "none", "1", "15", "2024", "Cash", "2000", 1),
                   MakeEntry(AutomaticWithdrawal, "none", "1", "16", "2024", "Gas", "4500"),
                   MakeEntry(OtherDebit, "none", "1", "17", "2024", "Fee", "300", 1),
                   MakeEntry(Deposit, "none", "1", "18", "2024", "Pay", "250000", 1),
                   MakeEntry(Interest, "none", "1", "19", "2024", "Interest", "012", 1),
                   MakeEntry(OtherIncrease, "none", "1", "20", "2024", "Refund", "999"),
                   MakeEntry(DebitCard, "none", "1", "21", "2024", "Books", "1999", 1),
               });
    const std::string qif = ExportQif(ExportSource{entries, 0, "a.cor"});
    // The importer must accept the whole text and give one account whose lines follow the entries
    // in order.
    const StatementReadResult read = ReadStatement(qif, {});
    ASSERT_TRUE(read.ok()) << read.error << qif;
    const std::vector<StatementLine>& lines = read.statement.accounts.at(0).lines;
    ASSERT_EQ(static_cast<std::int32_t>(lines.size()), entries.count());
    // position pairs the i-th statement line with the i-th entry in the order forEach visits them.
    std::int32_t position = 0;
    entries.forEach([&](const Entry& e) {
        const Entry back =
            EntryForLine(lines[static_cast<std::size_t>(position++)], StatementFormat::Qif);
        SCOPED_TRACE(e.comment.str());
        EXPECT_EQ(back.type, e.type) << qif;
        EXPECT_EQ(back.checkNumber.str(), e.checkNumber.str());
        EXPECT_EQ(back.cleared, e.cleared);
        EXPECT_EQ(back.amount.str(), e.amount.str());
        EXPECT_EQ(back.month.str() + "/" + back.day.str(), e.month.str() + "/" + e.day.str());
    });
    // The words are the usual ones of QIF files.
    for (const char* field : {"\nN1043\n", "\nNCHECK\n", "\nNATM\n", "\nNEFT\n", "\nNDEP\n",
                              "\nNINT\n", "\nNTXFR\n", "\nNPOS\n"})
        EXPECT_NE(qif.find(field), std::string::npos) << field;
}

} // namespace

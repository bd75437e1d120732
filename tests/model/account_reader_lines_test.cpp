#include "model/account_file.h"
#include "model/storable.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace corvane;
using corvane::test::ToVector;

namespace {

// A random entry line: fields from pools with over-long, empty and odd values, comment lengths
// that do not match the comment, runs of spaces, accented letters, tabs and DEL, lines longer
// than the reader keeps. No CR, LF, NUL or 0x1A: those change the line itself, not its fields.
std::string RandomLine(std::mt19937& rng) {
    auto pick = [&](std::initializer_list<const char*> pool) {
        return std::string(pool.begin()[rng() % pool.size()]);
    };
    std::string comment = pick({"", "Rent", "Caf\xc3\xa9 au lait", "a  b", "tab\there", "del\x7f",
                                "x", std::string(40, 'w').c_str(), "Cleared Check"});
    std::string length = pick({"", "0", "-3", "abc", "99999999999999999999999999999999"});
    if (rng() % 2)
        length = std::to_string(comment.size() + (rng() % 3) - 1);
    std::string line = pick({"1001", "", "1234567890123", "07", "-5", "\xe9"}) + " " +
                       pick({"6", "12", "123", ""}) + " " + pick({"3", "31", "0031"}) + " " +
                       pick({"1996", "96", "199612", ""}) + " " + length + " " + comment + " " +
                       pick({"Cleared", "UnCleared", "cleared", "Clearedx", ""}) + " " +
                       pick({"Check", "Deposit", "DebitCard", "Interest", "Bogus", ""}) + " " +
                       pick({"1234", "0", "", "12345678901234567890123", "12.50"});
    if (rng() % 4 == 0)
        line += std::string(rng() % 3, ' ');
    if (rng() % 10 == 0)
        line += " " + std::string(60 + rng() % 120, 'z');
    if (rng() % 8 == 0)
        line.insert(rng() % (line.size() + 1), std::string(1 + rng() % 3, ' '));
    return line;
}

} // namespace

// The reader takes the usual line apart on a fast path of its own. Every line it reads must
// give the entry that parsing the kept line (its first 149 characters) gives, made storable
// when it holds a control character, whatever line end it has and wherever in the file it is;
// a line whose amount is not all digits is counted as damaged and left out.
TEST(AccountReaderLines, EveryLineGivesTheEntryOfParsingIt) {
    std::mt19937 rng(2026);
    const char* ends[] = {"\n", "\r\n", "\r\r\n", " \r\r\n"};
    for (int round = 0; round < 200; ++round) {
        std::string bytes = "corvane\r\n125000\r\n";
        std::vector<Entry> expected;
        int unread = 0;
        const int lines = 1 + static_cast<int>(rng() % 20);
        for (int i = 0; i < lines; ++i) {
            std::string line = RandomLine(rng);
            std::string end = ends[rng() % std::size(ends)];
            bytes += line + end;
            std::string kept = (line + end.substr(0, end.find('\r'))).substr(0, 149);
            kept = kept.substr(0, kept.find_last_not_of('\n') + 1);
            if (kept.empty())
                continue;
            Entry e = ParseEntryLine(kept);
            // An amount that is not all digits makes the line a damaged one.
            const std::string_view amount = e.amount.view();
            if (amount.empty() || amount.find_first_not_of("0123456789") != amount.npos) {
                ++unread;
                continue;
            }
            expected.insert(expected.begin(), HasControlChar(kept) ? StorableEntry(e) : e);
        }
        DLL<Entry> entries;
        Cents balance = 0;
        std::string password;
        int hasPassword = 0;
        AccountReadReport report;
        ASSERT_EQ(
            ParseAccountBytes(bytes, entries, balance, password, hasPassword, nullptr, &report), 1);
        EXPECT_EQ(balance, 125000);
        EXPECT_EQ(report.unreadLines, unread);
        ASSERT_EQ(ToVector(entries), expected) << "round " << round;
    }
}

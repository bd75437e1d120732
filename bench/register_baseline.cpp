// The baseline for corvane-cli register: a minimal C++ program that reads an account file
// (without a password), sorts the entries by date and prints every one with its running
// balance. Plain standard C++, written the way one would write it in an afternoon:
//   register_baseline ACCOUNT.cor
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Fields are kept as the text read, for printing, with y, m, d and cents parsed from them for
// sorting and sums.
struct Row {
    std::string check, month, day, year, comment, cleared, type, amount;
    int y = 0, m = 0, d = 0;
    long long cents = 0;
};

// The next field up to a space (or the end), and the place after it.
std::string Field(const std::string& line, std::size_t& at) {
    // find gives npos when no space follows, which min clamps to the line's end; at then stays at
    // the end, so any later field comes back empty.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    std::string field = line.substr(at, end - at);
    at = end < line.size() ? end + 1 : end;
    return field;
}

bool Parse(std::string line, Row& row) {
    // Trailing carriage returns (the file is read in binary) and spaces are dropped; a line left
    // empty is skipped.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    if (line.empty())
        return false;
    std::size_t at = 0;
    row.check = Field(line, at);
    row.month = Field(line, at);
    row.day = Field(line, at);
    row.year = Field(line, at);
    // The comment is length-prefixed so it may hold spaces: with a length field of 5 and then "a b
    // c Cleared", the comment is "a b c" and at moves past it and the space after.
    const std::size_t length = std::strtoul(Field(line, at).c_str(), nullptr, 10);
    // min keeps substr from throwing when the line ends before the comment.
    row.comment = line.substr(std::min(at, line.size()), length);
    at = std::min(at + length + 1, line.size());
    row.cleared = Field(line, at);
    row.type = Field(line, at);
    row.amount = Field(line, at);
    row.y = std::atoi(row.year.c_str());
    row.m = std::atoi(row.month.c_str());
    row.d = std::atoi(row.day.c_str());
    // The amount is a whole number of cents, with no decimal point; atoi and atoll give 0 for text
    // that is no number.
    row.cents = std::atoll(row.amount.c_str());
    return true;
}

// The type name gives the sign: debits subtract, credits add, and any other type leaves both
// balances alone and prints in neither amount column.
long long Effect(const Row& row) {
    static const std::vector<std::string> debits = {"Check", "ATMWithdrawal", "AutomaticWithdrawal",
                                                    "OtherDebit", "DebitCard"};
    static const std::vector<std::string> credits = {"Deposit", "Interest", "OtherIncrease"};
    if (std::find(debits.begin(), debits.end(), row.type) != debits.end())
        return -row.cents;
    if (std::find(credits.begin(), credits.end(), row.type) != credits.end())
        return row.cents;
    return 0;
}

std::string Money(long long cents) {
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic keeps the smallest long long from overflowing; -12345 prints
    // as -123.45.
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(cents) : cents;
    char text[40];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "", magnitude / 100,
                  magnitude % 100);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: register_baseline ACCOUNT.cor\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "register_baseline: cannot open %s\n", argv[1]);
        return 1;
    }
    std::string line;
    std::getline(in, line);
    // rfind(..., 0) == 0 tests for a prefix: the first line must begin "corvane" and must not
    // begin "corvanep".
    if (line.rfind("corvane", 0) != 0 || line.rfind("corvanep", 0) == 0) {
        std::fprintf(stderr, "register_baseline: %s is not a plain account\n", argv[1]);
        return 1;
    }
    std::getline(in, line);
    // The second line is the starting balance, in cents.
    const long long start = std::atoll(line.c_str());
    std::vector<Row> rows;
    // One Row is reused: Parse assigns every field before it returns true, so no earlier line's
    // values leak into the next.
    Row row;
    while (std::getline(in, line))
        if (Parse(line, row))
            rows.push_back(row);

    // stable_sort keeps file order among entries of the same day, comparing year, month and day as
    // numbers.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.y != b.y)
            return a.y < b.y;
        if (a.m != b.m)
            return a.m < b.m;
        return a.d < b.d;
    });

    std::printf("%-16s %12s %12s %-9s %14s %14s  %s\n", "Description", "Debit", "Credit", "Date",
                "Balance", "Cleared", "Comments");
    long long balance = start, cleared = start;
    for (const Row& r : rows) {
        const long long effect = Effect(r);
        balance += effect;
        // Only an entry whose cleared field is exactly "Cleared" moves the cleared balance.
        if (r.cleared == "Cleared")
            cleared += effect;
        // substr(2) drops the first two characters, so the year 2023 shows as 23.
        const std::string date = r.month + "/" + r.day + "/" + r.year.substr(2);
        const std::string description = r.type == "Check" ? "Check (" + r.check + ")" : r.type;
        const std::string amount = Money(r.cents);
        std::printf("%-16s %12s %12s %-9s %14s %14s  %s %s\n", description.c_str(),
                    effect < 0 ? amount.c_str() : "", effect > 0 ? amount.c_str() : "",
                    date.c_str(), Money(balance).c_str(), Money(cleared).c_str(), r.cleared.c_str(),
                    r.comment.c_str());
    }
    return 0;
}

/*
 * Prints an account's register as aligned text or CSV. PrintRegister picks columns from the sort
 * mode and walks the entries with a RowMaker, which carries the running balance, cleared balance
 * and comment-group totals and fills a fixed-size Row of 8-bit cells. Entries outside the date
 * range still pass through RowMaker, so later balances count them, but they are not printed. Text
 * output walks the list twice, once for column widths and once to print.
 */
#include "cli/register_printer.h"

#include "export/export_text.h"
#include "platform/ansi_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace corvane {

namespace {

// The values index kHeadings and the width array, so their order must match kHeadings.
enum Column { Description, Debit, Credit, DateColumn, Balance, ClearedBalance, Totals, Comments };
constexpr std::array<const char*, 8> kHeadings = {
    "Description", "Debit", "Credit", "Date", "Balance", "Cleared Balance", "Totals", "Comments"};

// Money columns are right-aligned in text output.
bool IsMoney(Column c) {
    return c == Debit || c == Credit || c == Balance || c == ClearedBalance || c == Totals;
}

// FormatMoney of a cents text, written into out (at least 24 bytes); returns its length. Digit
// texts, as every amount read from a file is, are done here; anything else by FormatMoney.
std::size_t AmountMoney(char* out, std::string_view cents) {
    // Empty text, a sign, a point or more than 19 characters goes to FormatMoney instead.
    const bool digits =
        !cents.empty() && cents.size() <= 19 &&
        std::all_of(cents.begin(), cents.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        const std::string text = FormatMoney(cents);
        const std::size_t n = std::min<std::size_t>(text.size(), 40);
        std::memcpy(out, text.data(), n);
        return n;
    }
    // Any all-zero text, "0" or "000", prints "0.00".
    if (cents.find_first_not_of('0') == std::string_view::npos) {
        std::memcpy(out, "0.00", 4);
        return 4;
    }
    std::size_t at = 0;
    // One digit: "5" becomes ".05".
    if (cents.size() == 1) {
        std::memcpy(out, ".0", 2);
        out[2] = cents[0];
        return 3;
    }
    // "12345" becomes "123" then ".45", giving "123.45"; two digits, "07", give ".07".
    std::memcpy(out, cents.data(), cents.size() - 2);
    at = cents.size() - 2;
    out[at++] = '.';
    out[at++] = cents[cents.size() - 2];
    out[at++] = cents[cents.size() - 1];
    return at;
}

// FormatMoney of a balance: the same rule on the balance's decimal text.
std::size_t BalanceMoney(char* out, Cents cents) {
    if (cents == 0) {
        std::memcpy(out, "0.00", 4);
        return 4;
    }
    char digits[24];
    // For a negative balance the digits start with '-', which goes to out first; -150 prints as
    // "-1.50".
    const std::size_t n = WriteNumber(digits, cents);
    std::size_t at = 0;
    std::string_view magnitude(digits, n);
    if (cents < 0) {
        out[at++] = '-';
        magnitude.remove_prefix(1);
    }
    return at + AmountMoney(out + at, magnitude);
}

// The cells of one row as 8-bit texts; only the description and comment can hold characters
// outside ASCII.
struct Row {
    char description[48];
    std::size_t descriptionSize = 0;
    char debit[48], credit[48], date[24], balance[32], cleared[32], totals[32];
    std::size_t debitSize = 0, creditSize = 0, dateSize = 0, balanceSize = 0, clearedSize = 0,
                totalsSize = 0;
    // Points to a string literal; comment views the entry's own text and is used before the walk
    // moves on.
    const char* commentPrefix = "";
    std::string_view comment;

    // The comment cell has no buffer here; callers build it from commentPrefix and comment.
    std::string_view cell(Column c) const {
        switch (c) {
        case Description:
            return {description, descriptionSize};
        case Debit:
            return {debit, debitSize};
        case Credit:
            return {credit, creditSize};
        case DateColumn:
            return {date, dateSize};
        case Balance:
            return {balance, balanceSize};
        case ClearedBalance:
            return {cleared, clearedSize};
        case Totals:
            return {totals, totalsSize};
        default:
            return {};
        }
    }
    // Characters the comment cell shows.
    std::size_t commentWidth() const { return std::strlen(commentPrefix) + comment.size(); }
};

// Running sums carried down the list: balances and comment-group totals.
class RowMaker {
public:
    // The running and cleared balances both start from the starting balance.
    RowMaker(Cents start, bool byComments) : m_balance(start), m_cleared(start) {
        m_byComments = byComments;
    }

    void make(const Entry& e, Row& row) {
        const Cents effect = EntryEffect(e);
        m_balance = AddCents(m_balance, effect);
        // Only cleared entries move the cleared balance.
        if (e.cleared)
            m_cleared = AddCents(m_cleared, effect);

        if (e.type != Check) {
            const std::string_view type = NamesOf(e.type).registerText;
            row.descriptionSize = type.size();
            std::memcpy(row.description, type.data(), type.size());
        } else {
            // "Check (1043) " without the blank at its end, which nobody sees.
            std::string_view number = e.checkNumber.view();
            // "Check (" is seven bytes, so the number starts at 7 and ')' follows it: "1043" gives
            // "Check (1043)", twelve bytes.
            std::memcpy(row.description, "Check (", 7);
            std::memcpy(row.description + 7, number.data(), number.size());
            row.description[7 + number.size()] = ')';
            row.descriptionSize = 8 + number.size();
        }
        // The amount lands in the debit cell, the credit cell, or neither, as the type says.
        row.debitSize = IsDebitType(e.type) ? AmountMoney(row.debit, e.amount.view()) : 0;
        row.creditSize = IsCreditType(e.type) ? AmountMoney(row.credit, e.amount.view()) : 0;

        // m/d/yy: the third and fourth characters of the year.
        std::size_t at = 0;
        std::string_view part = e.month.view();
        std::memcpy(row.date, part.data(), part.size());
        at += part.size();
        row.date[at++] = '/';
        part = e.day.view();
        std::memcpy(row.date + at, part.data(), part.size());
        at += part.size();
        row.date[at++] = '/';
        part = e.year.view();
        // "2026" gives "26", so the date reads "1/31/26"; a year of two characters or fewer leaves
        // nothing after the second slash.
        if (part.size() > 2) {
            part = part.substr(2, 2);
            std::memcpy(row.date + at, part.data(), part.size());
            at += part.size();
        }
        row.dateSize = at;

        row.balanceSize = BalanceMoney(row.balance, m_balance);
        row.clearedSize = BalanceMoney(row.cleared, m_cleared);
        // Called only when sorted by comments, since each call moves the group state on.
        if (m_byComments)
            row.totalsSize = BalanceMoney(row.totals, groupTotal(e));
        row.commentPrefix = e.cleared ? "Cleared " : "Uncleared ";
        row.comment = e.comment.view();
    }

private:
    // An entry continues the group of the one before it when both type and comment (without
    // regard to case) are the same; the total adds amounts whatever their direction.
    Cents groupTotal(const Entry& e) {
        // Amounts are added without direction, so a debit and a credit in one group both add.
        const Cents amount = AmountCents(e.amount.view());
        // The first entry, with no previous one, starts a group; the case-blind compare runs only
        // when the bytes differ.
        if (m_previous && e.type == m_previous->type &&
            (e.comment.view() == m_previous->comment.view() ||
             CompareWithoutCase(e.comment.view(), m_previous->comment.view()) == 0)) {
            m_total = AddCents(m_total, amount);
        } else {
            m_total = amount;
        }
        // Points into the list, which must outlive the walk.
        m_previous = &e;
        return m_total;
    }

    Cents m_balance, m_cleared;
    bool m_byComments = false;
    const Entry* m_previous = nullptr;
    Cents m_total = 0;
};

bool InRange(const Entry& e, const RegisterRequest& request) {
    if (!request.from && !request.to)
        return true;
    const Date d{ParseInt(e.year.view()), ParseInt(e.month.view()), ParseInt(e.day.view())};
    auto key = [](const Date& x) {
        // 2026-01-31 gives 20260131; both bounds are inclusive.
        return static_cast<std::int64_t>(x.year) * 10000 + x.month * 100 + x.day;
    };
    if (request.from && key(d) < key(*request.from))
        return false;
    if (request.to && key(d) > key(*request.to))
        return false;
    return true;
}

void Pad(std::string& line, std::size_t n) {
    line.append(n, ' ');
}

void AppendCsvCell(std::string& line, std::string_view ansi) {
    // Cells without a comma or quote go out as they are; otherwise a"b becomes "a""b".
    if (ansi.find_first_of(",\"") == std::string_view::npos) {
        AppendUtf8(line, ansi);
        return;
    }
    line += '"';
    for (char c : ansi) {
        if (c == '"')
            line += '"';
        // Each byte is converted from 8-bit text to UTF-8 on its own.
        AppendUtf8(line, std::string_view(&c, 1));
    }
    line += '"';
}

} // namespace

void PrintRegister(Output& out, const DLL<Entry>& entries, Cents startingBalance,
                   const RegisterRequest& request) {
    // Chronological order adds both balance columns, comment order adds totals, other sorts
    // neither; Comments is always last.
    std::vector<Column> columns = {Description, Debit, Credit, DateColumn};
    if (request.sortMode == SortChronological) {
        columns.push_back(Balance);
        columns.push_back(ClearedBalance);
    } else if (request.sortMode == SortByComments) {
        columns.push_back(Totals);
    }
    columns.push_back(Comments);
    const bool byComments = request.sortMode == SortByComments;
    Row row;

    // CSV needs no widths, so one walk does; lines end in CRLF.
    if (request.style == OutputStyle::Csv) {
        std::string& line = out.line();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            line += i ? "," : "";
            line += kHeadings[columns[i]];
        }
        line += "\r\n";
        RowMaker maker(startingBalance, byComments);
        entries.forEach([&](const Entry& e) {
            // make runs before the range test so balances include the entries not printed.
            maker.make(e, row);
            if (!InRange(e, request))
                return;
            std::string& l = out.line();
            for (Column c : columns) {
                // Comments is the last column, so its cell ends the line; every other cell is
                // followed by a comma.
                if (c == Comments) {
                    std::string cell = row.commentPrefix;
                    cell += row.comment;
                    AppendCsvCell(l, cell);
                    l += "\r\n";
                } else {
                    AppendCsvCell(l, row.cell(c));
                    l += ',';
                }
            }
            out.lineDone();
        });
        return;
    }

    // Text: one walk for the widths, one to print.
    std::array<std::size_t, 8> width{};
    // Widths start at the heading lengths, so the header always fits.
    for (Column c : columns)
        width[c] = std::strlen(kHeadings[c]);
    {
        RowMaker maker(startingBalance, byComments);
        entries.forEach([&](const Entry& e) {
            maker.make(e, row);
            if (!InRange(e, request))
                return;
            for (Column c : columns)
                if (c != Comments)
                    width[c] = std::max(width[c], row.cell(c).size());
        });
    }
    // Widths are the maxima over the same cells, so width minus size never goes below zero; money
    // pads before, other cells after, two blanks between columns.
    auto emit = [&](std::string& line, Column c, std::string_view cell) {
        if (c == Comments)
            return;
        if (IsMoney(c)) {
            Pad(line, width[c] - cell.size());
            line.append(cell);
        } else {
            AppendUtf8(line, cell);
            Pad(line, width[c] - cell.size());
        }
        line += "  ";
    };
    std::string& header = out.line();
    for (Column c : columns) {
        if (c == Comments)
            header += kHeadings[c];
        else
            emit(header, c, kHeadings[c]);
    }
    header += '\n';
    // A fresh RowMaker, so the printing walk starts again from the starting balance.
    RowMaker maker(startingBalance, byComments);
    entries.forEach([&](const Entry& e) {
        maker.make(e, row);
        if (!InRange(e, request))
            return;
        std::string& line = out.line();
        for (Column c : columns) {
            if (c == Comments) {
                line += row.commentPrefix;
                AppendUtf8(line, row.comment);
                // The comment may end in blanks; nothing else does.
                while (line.back() == ' ')
                    line.pop_back();
            } else {
                emit(line, c, row.cell(c));
            }
        }
        line += '\n';
        // Flushes only once the buffer has reached its limit.
        out.lineDone();
    });
}

} // namespace corvane

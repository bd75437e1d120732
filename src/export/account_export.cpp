#include "export/account_export.h"

#include "model/sort.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace corvane {

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
    if (name == "csv")
        return ExportFormat::Csv;
    if (name == "qif")
        return ExportFormat::Qif;
    if (name == "ledger")
        return ExportFormat::Ledger;
    return std::nullopt;
}

const char* ExportExtension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Csv:
        return "csv";
    case ExportFormat::Qif:
        return "qif";
    case ExportFormat::Ledger:
        break;
    }
    return "journal";
}

std::optional<ExportFormat> ExportFormatOfPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    std::string extension(name.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (extension == "csv")
        return ExportFormat::Csv;
    if (extension == "qif")
        return ExportFormat::Qif;
    if (extension == "journal" || extension == "ledger")
        return ExportFormat::Ledger;
    return std::nullopt;
}

namespace {

// "none" is how the register writes "no check number"; other programs expect an empty field.
std::string_view ExportedCheckNumber(const Entry& e) {
    const std::string_view number = e.checkNumber.view();
    return number == "none" ? std::string_view() : number;
}

// The QIF N field: a check's number, else the word of the entry's type, so that a QIF reader
// (this program's among them) tells the types apart. An entry of unknown type keeps its
// number, as the CSV does.
std::string_view QifNumber(const Entry& e) {
    const std::string_view number = ExportedCheckNumber(e);
    if (e.type == Check)
        return number.empty() ? NamesOf(Check).qifNumber : number;
    if (!IsDebitType(e.type) && !IsCreditType(e.type))
        return number;
    return NamesOf(e.type).qifNumber;
}

} // namespace

std::string_view ExportTypeName(std::int32_t type) {
    return NamesOf(type).exportName;
}

const char* LedgerCounterAccount(std::int32_t type) {
    switch (type) {
    case Check:
        return "Expenses:Checks";
    case ATMWithdrawal:
        return "Expenses:ATM Withdrawals";
    case AutomaticWithdrawal:
        return "Expenses:Automatic Withdrawals";
    case OtherDebit:
        return "Expenses:Other Debits";
    case DebitCard:
        return "Expenses:Debit Card";
    case Deposit:
        return "Income:Deposits";
    case Interest:
        return "Income:Interest";
    case OtherIncrease:
        return "Income:Other Increases";
    default:
        return "";
    }
}

namespace {

constexpr const char* kOpeningAccount = "Equity:Opening Balances";

Date DateOf(const Entry& e) {
    return {ParseInt(e.year.view()), ParseInt(e.month.view()), ParseInt(e.day.view())};
}

// The balance after each entry, by its place in the list, taking the entries in date order
// (as the chronological register shows them). Entries that no sort can tell apart keep the
// list's order among themselves: the sort keeps equal entries in the order it found them.
LargeArray<Cents> ChronologicalBalances(const DLL<Entry>& entries, Cents startingBalance) {
    // One walk takes what the balances need from each entry: a list in another order lies
    // scattered in memory, and every walk over it waits for each entry in turn.
    struct Dated {
        unsigned __int128 prefix;
        std::uint32_t place;
        Cents effect;
        const Entry* entry;
    };
    const auto n = static_cast<std::size_t>(entries.count());
    LargeArray<Dated> order(n);
    LargeArray<Cents> after(n);
    ChronologicalCheck check;
    std::uint32_t place = 0;
    entries.forEach([&](const Entry& e) {
        check.next(e);
        order[place] = Dated{ChronologicalPrefix(e), place, EntryEffect(e), &e};
        ++place;
    });
    if (!check.inOrder()) {
        // The register's chronological order: by the prefix, which most entries differ in, and
        // only entries with equal prefixes compared in full. Equal entries keep the list's order.
        std::sort(order.begin(), order.end(), [](const Dated& a, const Dated& b) {
            return a.prefix != b.prefix ? a.prefix < b.prefix : a.place < b.place;
        });
        for (Dated* same = order.begin(); same != order.end();) {
            Dated* next = same + 1;
            while (next != order.end() && next->prefix == same->prefix)
                ++next;
            if (next - same > 1)
                std::stable_sort(same, next, [](const Dated& a, const Dated& b) {
                    return EntryBefore(*a.entry, *b.entry, SortChronological);
                });
            same = next;
        }
    }
    Cents balance = startingBalance;
    for (const Dated& d : order) {
        balance = AddCents(balance, d.effect);
        after[d.place] = balance;
    }
    return after;
}

// Writes straight into the export's text, which is made large enough for the next record before
// each one (no record of any format comes near kRecordRoom), and cut to what was written at
// the end: far cheaper than appending each piece of a million records on its own.
class Record {
public:
    static constexpr std::size_t kRecordRoom = 1024;

    Record(ExportText& out, std::size_t expected) : m_out(out) {
        m_out.memory = LargeArray<char>(std::max(expected, kRecordRoom));
        m_end = m_out.memory.data();
    }
    // Room for one more record.
    void next() {
        const auto used = static_cast<std::size_t>(m_end - m_out.memory.data());
        if (m_out.memory.size() - used < kRecordRoom) {
            LargeArray<char> larger(
                std::max(m_out.memory.size() + m_out.memory.size() / 2, used + kRecordRoom));
            std::memcpy(larger.data(), m_out.memory.data(), used);
            m_out.memory = std::move(larger);
            m_end = m_out.memory.data() + used;
        }
    }
    void finish() { m_out.size = static_cast<std::size_t>(m_end - m_out.memory.data()); }

    void put(char c) { *m_end++ = c; }
    void put(std::string_view text) {
        std::memcpy(m_end, text.data(), text.size());
        m_end += text.size();
    }
    void number(std::int64_t value) { m_end = std::to_chars(m_end, m_end + 24, value).ptr; }
    void number(std::int64_t value, int width) { m_end += WriteNumber(m_end, value, width); }
    void decimal(Cents cents) {
        const std::uint64_t magnitude =
            cents < 0 ? ~static_cast<std::uint64_t>(cents) + 1 : static_cast<std::uint64_t>(cents);
        if (cents < 0)
            put('-');
        m_end = std::to_chars(m_end, m_end + 24, magnitude / 100).ptr;
        put('.');
        put(static_cast<char>('0' + magnitude % 100 / 10));
        put(static_cast<char>('0' + magnitude % 10));
    }
    void isoDate(const Date& d) {
        number(d.year, 4);
        put('-');
        number(d.month, 2);
        put('-');
        number(d.day, 2);
    }
    // An 8-bit text as UTF-8 (at most three bytes a character).
    void utf8(std::string_view ansi) {
        for (char c : ansi) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b < 0x7F)
                *m_end++ = c;
            else
                m_end += Utf8Char(c, m_end);
        }
    }
    // A CSV field: quoted when it holds a comma or a quote (control characters go out as
    // spaces, so nothing else needs it), quotes doubled. A text that a spreadsheet would take
    // for a formula (=, +, - or @ first: a payee from a bank statement could run one) gets an
    // apostrophe in front, which spreadsheets show as it is and never evaluate.
    void csvText(std::string_view ansi) {
        const bool formula =
            !ansi.empty() && std::string_view("=+-@").find(ansi[0]) != std::string_view::npos;
        if (ansi.find_first_of(",\"") == std::string_view::npos) {
            if (formula)
                put('\'');
            utf8(ansi);
            return;
        }
        put('"');
        if (formula)
            put('\'');
        for (char c : ansi) {
            if (c == '"')
                put('"');
            utf8(std::string_view(&c, 1));
        }
        put('"');
    }

private:
    ExportText& m_out;
    char* m_end = nullptr;
};

void WriteCsv(const ExportSource& source, ExportText& out) {
    const DLL<Entry>& entries = source.entries;
    const LargeArray<Cents> balances = ChronologicalBalances(entries, source.startingBalance);
    Record r(out, static_cast<std::size_t>(entries.count()) * 72);
    r.put("Date,Check,Type,Comment,Debit,Credit,Amount,Cleared,Balance\r\n");
    std::size_t place = 0;
    entries.forEach([&](const Entry& e) {
        r.next();
        r.isoDate(DateOf(e));
        r.put(',');
        r.csvText(ExportedCheckNumber(e));
        r.put(',');
        r.put(ExportTypeName(e.type));
        r.put(',');
        r.csvText(e.comment.view());
        r.put(',');
        const Cents effect = EntryEffect(e);
        if (IsDebitType(e.type))
            r.decimal(-effect);
        r.put(',');
        if (IsCreditType(e.type))
            r.decimal(effect);
        r.put(',');
        r.decimal(effect);
        r.put(e.cleared ? ",Yes," : ",No,");
        r.decimal(balances[place++]);
        r.put("\r\n");
    });
    r.finish();
}

void WriteQif(const ExportSource& source, ExportText& out) {
    const DLL<Entry>& entries = source.entries;
    Record r(out, static_cast<std::size_t>(entries.count()) * 44);
    r.put("!Type:Bank\n");
    entries.forEach([&](const Entry& e) {
        r.next();
        const Date date = DateOf(e);
        r.put('D');
        r.number(date.month, 2);
        r.put('/');
        r.number(date.day, 2);
        r.put('/');
        r.number(date.year, 4);
        r.put("\nT");
        r.decimal(EntryEffect(e));
        r.put('\n');
        if (const std::string_view number = QifNumber(e); !number.empty()) {
            r.put('N');
            r.utf8(number);
            r.put('\n');
        }
        if (!e.comment.empty()) {
            r.put('P');
            r.utf8(e.comment.view());
            r.put('\n');
        }
        if (!IsDebitType(e.type) && !IsCreditType(e.type)) {
            r.put("MUnknown type: its amount of ");
            r.decimal(AmountCents(e.amount.view()));
            r.put(" counts in no balance\n");
        }
        if (e.cleared)
            r.put("C*\n");
        r.put("^\n");
    });
    r.finish();
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Single spaces only, none at either end: two spaces or a tab end a name or a payee.
std::string SingleSpaced(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (IsBlank(c)) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The payee of a transaction line: ';' would start a comment and '|' split payee from note
// (hledger), and a leading '(', '*' or '!' would read as a code or a status.
std::string LedgerPayee(std::string_view utf8) {
    std::string payee = SingleSpaced(utf8);
    for (char& c : payee) {
        if (c == ';')
            c = ',';
        else if (c == '|')
            c = '/';
    }
    if (payee.starts_with('(')) {
        for (char& c : payee)
            c = c == '(' ? '[' : c == ')' ? ']' : c;
    }
    const std::size_t start = payee.find_first_not_of("*! ");
    return start == std::string::npos ? std::string() : payee.substr(start);
}

// A check number as a (code): no parenthesis inside, nothing that ends the line's fields.
std::string LedgerCode(std::string_view utf8) {
    std::string code(utf8);
    for (char& c : code)
        if (c == '(' || c == ')' || c == ';' || IsBlank(c))
            c = '-';
    return code;
}

// A comment that can stand as the payee as it is: no blank at either end or twice in a row,
// nothing ledger reads as a comment, a note, a code or a status, no control character.
bool PlainPayee(std::string_view comment) {
    if (comment.empty())
        return true;
    const char first = comment.front();
    if (first == '(' || first == '*' || first == '!' || first == ' ' || comment.back() == ' ')
        return false;
    char previous = 0;
    for (char c : comment) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == ';' || c == '|' || (c == ' ' && previous == ' '))
            return false;
        previous = c;
    }
    return true;
}

bool PlainCode(std::string_view number) {
    for (char c : number) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '(' || c == ')' || c == ';' || c == ' ')
            return false;
    }
    return true;
}

// Postings are "    ACCOUNT  AMOUNT": two spaces end the name. The amounts are not lined
// up: a journal of a million transactions is a third smaller without the padding.
void Posting(Record& r, std::string_view account, Cents amount) {
    r.put("    ");
    r.put(account);
    r.put("  ");
    r.decimal(amount);
    r.put('\n');
}

void Note(Record& r, std::string_view label, std::string_view utf8) {
    r.put("    ; ");
    r.put(label);
    r.put(utf8);
    r.put('\n');
}

} // namespace

std::string LedgerAccountName(std::string_view fileName) {
    std::string_view name = fileName;
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (name.size() > 4) {
        std::string tail(name.substr(name.size() - 4));
        for (char& c : tail)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (tail == ".cor")
            name.remove_suffix(4);
    }
    std::string clean = CleanUtf8(name);
    // ':' separates the parts of an account name, brackets and parentheses mark virtual
    // postings, and the rest start comments, prices or assertions.
    for (char& c : clean)
        if (std::string_view(":;()[]{}@=*!#|\"").find(c) != std::string_view::npos)
            c = '-';
    clean = SingleSpaced(clean);
    return "Assets:" + (clean.empty() ? std::string("Account") : clean);
}

namespace {

void WriteLedger(const ExportSource& source, ExportText& out) {
    const DLL<Entry>& entries = source.entries;
    Record r(out, static_cast<std::size_t>(entries.count()) * 92);
    const std::string bank = LedgerAccountName(source.fileName);

    // The opening balance comes first, on the date of the earliest entry, cleared: the
    // cleared balance starts from it too.
    std::optional<Date> earliest;
    auto key = [](const Date& d) { return std::tuple<int, int, int>(d.year, d.month, d.day); };
    entries.forEach([&](const Entry& e) {
        const Date d = DateOf(e);
        if (!earliest || key(d) < key(*earliest))
            earliest = d;
    });
    r.isoDate(CalendarDateOf(earliest.value_or(source.emptyAccountDate)));
    r.put(" * Opening Balance\n");
    Posting(r, bank, source.startingBalance);
    Posting(r, kOpeningAccount, -source.startingBalance);
    r.put('\n');

    std::string utf8;
    entries.forEach([&](const Entry& e) {
        r.next();
        const Date stored = DateOf(e);
        const Date date = CalendarDateOf(stored);
        r.isoDate(date);
        if (e.cleared)
            r.put(" *");
        const std::string_view number = ExportedCheckNumber(e);
        const bool plainCode = PlainCode(number);
        if (!number.empty()) {
            r.put(" (");
            if (plainCode) {
                r.utf8(number);
            } else {
                utf8.clear();
                AppendUtf8(utf8, number);
                r.put(LedgerCode(utf8));
            }
            r.put(')');
        }
        // What the line cannot hold exactly is kept in notes.
        const bool plainPayee = PlainPayee(e.comment.view());
        if (plainPayee) {
            if (!e.comment.empty()) {
                r.put(' ');
                r.utf8(e.comment.view());
            }
            r.put('\n');
        } else {
            utf8.clear();
            AppendUtf8(utf8, e.comment.view());
            const std::string payee = LedgerPayee(utf8);
            if (!payee.empty()) {
                r.put(' ');
                r.put(payee);
            }
            r.put('\n');
            if (payee != utf8)
                Note(r, "Comment: ", utf8);
        }
        if (!plainCode) {
            utf8.clear();
            AppendUtf8(utf8, number);
            if (LedgerCode(utf8) != utf8)
                Note(r, "Check number: ", utf8);
        }
        if (date.year != stored.year || date.month != stored.month || date.day != stored.day) {
            const std::string shown = e.month.str() + "/" + e.day.str() + "/" + e.year.str();
            Note(r, "Date in the account: ", Utf8Of(shown));
        }
        const char* other = LedgerCounterAccount(e.type);
        if (*other == '\0') {
            // An entry of unknown type changes no balance: a posting of nothing keeps it in
            // the account's register and counts, and the note keeps its amount.
            r.put("    ; Unknown type: its amount of ");
            r.decimal(AmountCents(e.amount.view()));
            r.put(" counts in no balance\n");
            Posting(r, bank, 0);
        } else {
            const Cents effect = EntryEffect(e);
            Posting(r, bank, effect);
            Posting(r, other, -effect);
        }
        r.put('\n');
    });
    r.finish();
}

} // namespace

ExportText ExportTextOf(ExportFormat format, const ExportSource& source) {
    ExportText text;
    switch (format) {
    case ExportFormat::Csv:
        WriteCsv(source, text);
        break;
    case ExportFormat::Qif:
        WriteQif(source, text);
        break;
    case ExportFormat::Ledger:
        WriteLedger(source, text);
        break;
    }
    return text;
}

std::string ExportBytes(ExportFormat format, const ExportSource& source) {
    return std::string(ExportTextOf(format, source).view());
}

std::string ExportCsv(const ExportSource& source) {
    return ExportBytes(ExportFormat::Csv, source);
}

std::string ExportQif(const ExportSource& source) {
    return ExportBytes(ExportFormat::Qif, source);
}

std::string ExportLedger(const ExportSource& source) {
    return ExportBytes(ExportFormat::Ledger, source);
}

} // namespace corvane

#include "export/account_export.h"

#include "model/sort.h"

#include <algorithm>
#include <cstdint>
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

const char* ExportTypeName(std::int32_t type) {
    switch (type) {
    case Check:
        return "Check";
    case ATMWithdrawal:
        return "ATM Withdrawal";
    case AutomaticWithdrawal:
        return "Automatic Withdrawal";
    case OtherDebit:
        return "Other Debit";
    case Deposit:
        return "Deposit";
    case Interest:
        return "Interest";
    case OtherIncrease:
        return "Other Increase";
    case DebitCard:
        return "Debit Card";
    default:
        return "Unknown";
    }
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

EntryDate DateOf(const Entry& e) {
    return {ParseInt(e.year.view()), ParseInt(e.month.view()), ParseInt(e.day.view())};
}

// The balance after each entry, by its place in the list, taking the entries in date order
// (as the chronological register shows them). Entries that no sort can tell apart keep the
// list's order among themselves.
std::vector<Cents> ChronologicalBalances(const DLL<Entry>& entries, Cents startingBalance) {
    std::vector<Cents> after;
    after.reserve(static_cast<std::size_t>(entries.count()));
    ChronologicalCheck check;
    entries.forEach([&check](const Entry& e) { check.next(e); });
    Cents balance = startingBalance;
    if (check.inOrder()) {
        entries.forEach([&](const Entry& e) {
            balance = AddCents(balance, EntryEffect(e));
            after.push_back(balance);
        });
        return after;
    }
    std::vector<std::pair<const Entry*, std::uint32_t>> order;
    order.reserve(static_cast<std::size_t>(entries.count()));
    entries.forEach([&order](const Entry& e) {
        order.emplace_back(&e, static_cast<std::uint32_t>(order.size()));
    });
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return EntryBefore(*a.first, *b.first, SortChronological);
    });
    after.resize(order.size());
    for (const auto& [entry, place] : order) {
        balance = AddCents(balance, EntryEffect(*entry));
        after[place] = balance;
    }
    return after;
}

bool CsvNeedsQuotes(std::string_view text) {
    // Control characters go out as spaces, so only commas and quotes need the quotes.
    return text.find_first_of(",\"") != std::string_view::npos;
}

// A field from 8-bit text: UTF-8, quoted when it holds a comma, a quote or a line break.
void AppendCsvText(std::string& out, std::string_view ansi) {
    if (!CsvNeedsQuotes(ansi)) {
        AppendUtf8(out, ansi);
        return;
    }
    out += '"';
    std::size_t start = 0;
    for (std::size_t quote = ansi.find('"'); quote != std::string_view::npos;
         quote = ansi.find('"', start)) {
        AppendUtf8(out, ansi.substr(start, quote + 1 - start));
        out += '"';
        start = quote + 1;
    }
    AppendUtf8(out, ansi.substr(start));
    out += '"';
}

} // namespace

std::string ExportCsv(const ExportSource& source) {
    const DLL<Entry>& entries = source.entries;
    const std::vector<Cents> balances = ChronologicalBalances(entries, source.startingBalance);
    std::string out;
    out.reserve(static_cast<std::size_t>(entries.count()) * 96 + 64);
    out += "Date,Check,Type,Comment,Debit,Credit,Amount,Cleared,Balance\r\n";
    std::size_t place = 0;
    entries.forEach([&](const Entry& e) {
        AppendIsoDate(out, DateOf(e));
        out += ',';
        AppendCsvText(out, e.checkNumber.view());
        out += ',';
        out += ExportTypeName(e.type);
        out += ',';
        AppendCsvText(out, e.comment.view());
        out += ',';
        const Cents effect = EntryEffect(e);
        if (IsDebitType(e.type))
            AppendDecimal(out, AmountCents(e.amount.view()));
        out += ',';
        if (IsCreditType(e.type))
            AppendDecimal(out, AmountCents(e.amount.view()));
        out += ',';
        AppendDecimal(out, effect);
        out += e.cleared ? ",Yes," : ",No,";
        AppendDecimal(out, balances[place++]);
        out += "\r\n";
    });
    return out;
}

std::string ExportQif(const ExportSource& source) {
    const DLL<Entry>& entries = source.entries;
    std::string out;
    out.reserve(static_cast<std::size_t>(entries.count()) * 64 + 16);
    out += "!Type:Bank\n";
    entries.forEach([&](const Entry& e) {
        const EntryDate date = DateOf(e);
        char text[64];
        std::size_t at = 0;
        text[at++] = 'D';
        at += WriteNumber(text + at, date.month, 2);
        text[at++] = '/';
        at += WriteNumber(text + at, date.day, 2);
        text[at++] = '/';
        at += WriteNumber(text + at, date.year, 4);
        text[at++] = '\n';
        text[at++] = 'T';
        out.append(text, at);
        AppendDecimal(out, EntryEffect(e));
        out += '\n';
        if (!e.checkNumber.empty()) {
            out += 'N';
            AppendUtf8(out, e.checkNumber.view());
            out += '\n';
        }
        if (!e.comment.empty()) {
            out += 'P';
            AppendUtf8(out, e.comment.view());
            out += '\n';
        }
        if (!IsDebitType(e.type) && !IsCreditType(e.type)) {
            out += "MUnknown type: its amount of ";
            AppendDecimal(out, AmountCents(e.amount.view()));
            out += " counts in no balance\n";
        }
        if (e.cleared)
            out += "C*\n";
        out += "^\n";
    });
    return out;
}

namespace {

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

class LedgerWriter {
public:
    LedgerWriter(std::string& out, std::string bankAccount)
        : m_out(out), m_bank(std::move(bankAccount)) {
        // Amounts line up after the longest account name.
        m_nameWidth = Utf8Width(m_bank);
        for (std::int32_t type : {Check, ATMWithdrawal, AutomaticWithdrawal, OtherDebit, DebitCard,
                                  Deposit, Interest, OtherIncrease})
            m_nameWidth =
                std::max(m_nameWidth, std::string_view(LedgerCounterAccount(type)).size());
        m_nameWidth = std::max(m_nameWidth, std::string_view(kOpeningAccount).size());
    }

    void header(const EntryDate& date, bool cleared, std::string_view code,
                std::string_view payee) {
        AppendIsoDate(m_out, date);
        if (cleared)
            m_out += " *";
        if (!code.empty()) {
            m_out += " (";
            m_out += code;
            m_out += ')';
        }
        if (!payee.empty()) {
            m_out += ' ';
            m_out += payee;
        }
        m_out += '\n';
    }
    void note(std::string_view label, std::string_view text) {
        m_out += "    ; ";
        m_out += label;
        m_out += text;
        m_out += '\n';
    }
    void posting(std::string_view account, std::size_t accountWidth, Cents amount) {
        m_out += "    ";
        m_out += account;
        m_amount.clear();
        AppendDecimal(m_amount, amount);
        // At least two spaces between the name and the amount: one would join them.
        const std::size_t used = accountWidth + m_amount.size();
        const std::size_t column = m_nameWidth + 2 + kAmountWidth;
        m_out.append(used + 2 < column ? column - used : 2, ' ');
        m_out += m_amount;
        m_out += '\n';
    }
    void bankPosting(Cents amount) { posting(m_bank, Utf8Width(m_bank), amount); }
    void end() { m_out += '\n'; }

private:
    static constexpr std::size_t kAmountWidth = 12;
    std::string& m_out;
    std::string m_bank;
    std::size_t m_nameWidth = 0;
    std::string m_amount;
};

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

std::string ExportLedger(const ExportSource& source) {
    const DLL<Entry>& entries = source.entries;
    std::string out;
    out.reserve(static_cast<std::size_t>(entries.count()) * 150 + 256);
    LedgerWriter writer(out, LedgerAccountName(source.fileName));

    // The opening balance comes first, on the date of the earliest entry.
    const Entry* earliest = nullptr;
    entries.forEach([&earliest](const Entry& e) {
        if (!earliest || EntryBefore(e, *earliest, SortChronological))
            earliest = &e;
    });
    const EntryDate opening =
        CalendarDateOf(earliest ? DateOf(*earliest) : source.emptyAccountDate);
    writer.header(opening, true, "", "Opening Balance");
    writer.bankPosting(source.startingBalance);
    writer.posting(kOpeningAccount, std::string_view(kOpeningAccount).size(),
                   -source.startingBalance);
    writer.end();

    std::string utf8, payee, code;
    entries.forEach([&](const Entry& e) {
        const EntryDate stored = DateOf(e);
        const EntryDate date = CalendarDateOf(stored);
        utf8.clear();
        AppendUtf8(utf8, e.checkNumber.view());
        code = LedgerCode(utf8);
        utf8.clear();
        AppendUtf8(utf8, e.comment.view());
        payee = LedgerPayee(utf8);
        writer.header(date, e.cleared != 0, code, payee);
        // What the line could not hold exactly is kept in notes.
        if (payee != utf8)
            writer.note("Comment: ", utf8);
        if (code.size() != e.checkNumber.size() || code != e.checkNumber.view()) {
            utf8.clear();
            AppendUtf8(utf8, e.checkNumber.view());
            if (code != utf8)
                writer.note("Check number: ", utf8);
        }
        if (date.year != stored.year || date.month != stored.month || date.day != stored.day) {
            std::string shown = e.month.str() + "/" + e.day.str() + "/" + e.year.str();
            writer.note("Date in the account: ", Utf8Of(shown));
        }
        const Cents effect = EntryEffect(e);
        const char* other = LedgerCounterAccount(e.type);
        if (*other == '\0') {
            // An entry of unknown type changes no balance: a posting of nothing keeps it in
            // the account's register and counts, and the note keeps its amount.
            std::string held;
            AppendDecimal(held, AmountCents(e.amount.view()));
            writer.note("Unknown type: its amount of ", held + " counts in no balance");
            writer.bankPosting(0);
        } else {
            writer.bankPosting(effect);
            writer.posting(other, std::string_view(other).size(), -effect);
        }
        writer.end();
    });
    return out;
}

std::string ExportBytes(ExportFormat format, const ExportSource& source) {
    switch (format) {
    case ExportFormat::Csv:
        return ExportCsv(source);
    case ExportFormat::Qif:
        return ExportQif(source);
    case ExportFormat::Ledger:
        break;
    }
    return ExportLedger(source);
}

} // namespace corvane

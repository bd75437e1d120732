/*
 * Turns the bytes of a QIF file into a StatementReadResult in two passes. The first pass decodes
 * the text and walks it line by line under the section set by the last "!" header. It keeps each
 * transaction's fields as raw text in a RawRecord, and accountFor groups the records by account;
 * endRecord files the record being built whenever a header, a "^" or the end of the text closes
 * it. The second pass gathers every date and amount to settle the date order and the decimal mark,
 * and returns early with needsDateOrder or needsDecimalMark when they cannot be settled. Only then
 * is each record read into a StatementLine.
 */
#include "statement/qif_reader.h"

#include "statement/statement_amount.h"
#include "statement/statement_text.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace corvane {

namespace {

// Quotes a value for an error message, cut to 40 characters at most: a 50-character payee becomes
// its first 37 characters and "...".
std::string shown(std::string_view value) {
    std::string text = StatementText(value);
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

// Only Transactions collects records. AccountBlock reads N and T into the pending name and type,
// and Investment only notes that it was seen; all other lines are passed over.
enum class Section { None, Transactions, AccountBlock, AccountList, Investment, Skipped };

// Fields are kept as written, because dates and amounts can only be read once the whole file has
// settled the date order and the decimal mark.
struct RawRecord {
    int line = 0;
    std::string date, amount, number, payee, memo;
    // The has flags keep the first D, T and U of a record, and later ones are ignored; any tells
    // endRecord that the record holds at least one counted field.
    bool hasDate = false, hasAmount = false, hasAlternateAmount = false, any = false;
    bool clearedMark = false;
    // Lines of the T and U fields, named in the decimal-mark question.
    int amountLine = 0, alternateLine = 0;
    std::string alternateAmount;
};

struct RawAccount {
    std::string name;
    std::string type; // the section's type word: "bank", "ccard", ...
    std::vector<RawRecord> records;
};

// Takes the lower-case type word; an unknown or empty word is described as a bank account, and
// "oth a" and "otha" are both accepted.
std::string typeDescription(const std::string& type) {
    if (type == "ccard")
        return "Credit card";
    if (type == "cash")
        return "Cash account";
    if (type == "oth a" || type == "otha")
        return "Asset account";
    if (type == "oth l" || type == "othl")
        return "Liability account";
    return "Bank account";
}

// The same words typeDescription knows; a "!Type" with any other word is not read as transactions.
bool isTransactionType(const std::string& type) {
    return type == "bank" || type == "cash" || type == "ccard" || type == "oth a" ||
           type == "otha" || type == "oth l" || type == "othl";
}

// C*, CX (reconciled), Cc: the register this came from has seen the bank clear the record.
bool isClearedMark(std::string_view value) {
    // Only the first character is looked at; an empty C field is no mark.
    return !value.empty() && std::string_view("*XxcR").find(value[0]) != std::string_view::npos;
}

} // namespace

// Compared after trimming and upper-casing, so " Xfer " gives "XFER" and "eft" gives
// "DIRECTDEBIT".
std::string QifNumberKind(std::string_view word) {
    const std::string w = UpperAscii(TrimBlanks(word));
    if (w == "ATM")
        return "ATM";
    if (w == "DEP" || w == "DEPOSIT")
        return "DEP";
    if (w == "EFT")
        return "DIRECTDEBIT";
    if (w == "INT" || w == "INTEREST")
        return "INT";
    if (w == "DIV")
        return "DIV";
    if (w == "POS")
        return "POS";
    if (w == "TXFR" || w == "XFER" || w == "TRANSFER")
        return "XFER";
    if (w == "CHECK" || w == "CHK" || w == "PRINT")
        return "CHECK";
    return std::string();
}

StatementReadResult ReadQif(std::string_view bytes, DateOrder dateOrder, DecimalMark decimalMark) {
    StatementReadResult result;
    result.format = StatementFormat::Qif;
    result.statement.format = StatementFormat::Qif;

    std::string converted;
    std::string text;
    // UTF-16 is tried first. Otherwise the encoding is worked out with Windows-1252 as the
    // default, and a file taken as UTF-8 that is not all valid UTF-8 has the lines that are not
    // reported in undecodedLines.
    if (Utf16ToUtf8(bytes, converted))
        text = std::move(converted);
    else if (const TextEncoding encoding = EffectiveEncoding(bytes, TextEncoding::Windows1252);
             encoding == TextEncoding::Utf8) {
        text = DecodeToUtf8(bytes, encoding);
        if (!IsValidUtf8(bytes))
            result.undecodedLines = LinesNotUtf8(bytes);
    } else {
        text = DecodeToUtf8(bytes, encoding);
    }

    std::vector<RawAccount> accounts;
    int current = -1;        // the account transactions go to
    std::string pendingName; // of an "!Account" block being read
    std::string pendingType;
    // While set, an "!Account" header opens the account list, which is passed over, instead of an
    // account block.
    bool autoSwitch = false;
    bool sawInvestment = false;
    // The order a "!Option:MDY/DMY/YMD" header states; it is only used when the caller passes
    // Unknown.
    DateOrder stated = DateOrder::Unknown;
    Section section = Section::None;
    std::string sectionType;
    RawRecord record;

    // Accounts by name (unnamed ones by type), found in a map: a file may hold many.
    std::map<std::string, int> accountIndex;
    // The "\x01" prefix keeps the unnamed account of a type apart from a named one, so an account
    // named "bank" and the unnamed bank-type account stay two accounts. A name seen again returns
    // its first index, so its records join one account that keeps its first type.
    auto accountFor = [&](const std::string& name, const std::string& type) {
        const std::string key = name.empty() ? "\x01" + type : name;
        const auto [it, added] = accountIndex.try_emplace(key, static_cast<int>(accounts.size()));
        if (added)
            accounts.push_back({name, type, {}});
        return it->second;
    };
    // Files a record that has at least one counted field, making the unnamed account of the
    // section type current when none is. When an account block is closed, it makes that named
    // account current instead. It always starts a fresh record, so a record with no closing "^" is
    // still filed by the next header or at the end.
    auto endRecord = [&]() {
        if (section == Section::Transactions && record.any) {
            if (current < 0)
                current = accountFor("", sectionType);
            accounts[static_cast<std::size_t>(current)].records.push_back(std::move(record));
        } else if (section == Section::AccountBlock && !pendingName.empty()) {
            current = accountFor(pendingName, pendingType);
        }
        record = RawRecord{};
    };

    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(pos, end - pos);
        // A line ends at LF, CR LF or a lone CR.
        pos = end;
        if (pos < text.size())
            pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
        ++lineNumber;

        const std::string_view content = TrimBlanks(line);
        // Blank lines are skipped, but they were already counted, so the numbers in messages stay
        // true to the file.
        if (content.empty())
            continue;
        if (content[0] == '!') {
            endRecord();
            // Lower-cased so that "!Type:CCard" and "!TYPE:CCARD" both give the type word "ccard".
            const std::string header = LowerAscii(content);
            if (header.rfind("!type", 0) == 0) {
                const std::size_t colon = header.find(':');
                // A "!Type" without a colon gives an empty word, which falls to Skipped.
                const std::string type = colon == std::string::npos
                                             ? std::string()
                                             : std::string(TrimBlanks(header.substr(colon + 1)));
                if (isTransactionType(type)) {
                    section = Section::Transactions;
                    sectionType = type;
                    // A section without its own "!Account" goes to the account of its type.
                    if (current < 0 || accounts[static_cast<std::size_t>(current)].name.empty())
                        current = accountFor("", type);
                } else if (type == "invst") {
                    section = Section::Investment;
                } else {
                    section = Section::Skipped;
                }
            } else if (header.rfind("!account", 0) == 0) {
                section = autoSwitch ? Section::AccountList : Section::AccountBlock;
                pendingName.clear();
                pendingType.clear();
            } else if (header.rfind("!option:autoswitch", 0) == 0) {
                autoSwitch = true;
                section = Section::Skipped;
            } else if (header.rfind("!clear:autoswitch", 0) == 0) {
                autoSwitch = false;
                section = Section::Skipped;
            } else if (header == "!option:mdy") {
                stated = DateOrder::MonthFirst;
            } else if (header == "!option:dmy") {
                stated = DateOrder::DayFirst;
            } else if (header == "!option:ymd") {
                stated = DateOrder::YearFirst;
            } else {
                section = Section::Skipped;
            }
            continue;
        }
        if (content[0] == '^') {
            endRecord();
            // Lines after an account block's "^" are ignored until the next "!Type" opens a
            // section.
            if (section == Section::AccountBlock)
                section = Section::None;
            continue;
        }
        // The code is the first character of the line and the value the trimmed rest: "T-12.50"
        // gives 'T' and "-12.50".
        const char code = line.empty() ? ' ' : line[0];
        const std::string_view value = TrimBlanks(line.substr(1));
        // Inside an account block only N (name) and T (type) are kept; the block's other fields
        // are dropped.
        if (section == Section::AccountBlock) {
            if (code == 'N')
                pendingName = StatementText(value);
            else if (code == 'T')
                pendingType = LowerAscii(TrimBlanks(value));
            continue;
        }
        if (section == Section::Investment) {
            sawInvestment = true;
            continue;
        }
        if (section != Section::Transactions)
            continue;
        // The record's line is its first counted field, and this is the sourceLine its messages
        // give.
        if (!record.any &&
            (code == 'D' || code == 'T' || code == 'U' || code == 'N' || code == 'P' ||
             code == 'M' || code == 'C' || code == 'L' || code == 'A'))
            record.line = lineNumber;
        switch (code) {
        case 'D':
            if (!record.hasDate) {
                record.date = std::string(value);
                record.hasDate = true;
            }
            break;
        case 'T':
            if (!record.hasAmount) {
                record.amount = std::string(value);
                record.amountLine = lineNumber;
                record.hasAmount = true;
            }
            break;
        case 'U':
            if (!record.hasAlternateAmount) {
                record.alternateAmount = std::string(value);
                record.alternateLine = lineNumber;
                record.hasAlternateAmount = true;
            }
            break;
        // N, P and M are overwritten, so the last one in a record wins, unlike D, T and U.
        case 'N':
            record.number = StatementText(value);
            break;
        case 'P':
            record.payee = StatementText(value);
            break;
        case 'M':
            record.memo = StatementText(value);
            break;
        case 'C':
            record.clearedMark = isClearedMark(value);
            break;
        // Category and address are not kept, but they still make the record count.
        case 'L':
        case 'A':
            break;
        // Going on skips record.any, so a record made only of split lines is never filed.
        default:
            // Splits (S, E, $, %) and fields a checkbook has no use for.
            continue;
        }
        record.any = true;
    }
    endRecord();

    std::size_t count = 0;
    std::vector<std::string> dates, amounts;
    std::vector<DecimalMarkExample> amountPlaces;
    // Set by any record of any account, so one marked record makes the whole file a register.
    bool fromRegister = false; // some records marked cleared: another program's register
    for (const RawAccount& account : accounts) {
        for (const RawRecord& r : account.records) {
            ++count;
            fromRegister = fromRegister || r.clearedMark;
            if (r.hasDate)
                dates.push_back(r.date);
            if (r.hasAmount || r.hasAlternateAmount) {
                const std::string& amount = r.hasAmount ? r.amount : r.alternateAmount;
                amounts.push_back(amount);
                // T is preferred over U. The shown text carries its code, such as "T1,200", and
                // the entry sits at the same index as its amount, so the index DecideDecimalMark
                // returns finds it here.
                amountPlaces.push_back({r.hasAmount ? r.amountLine : r.alternateLine,
                                        (r.hasAmount ? "T" : "U") + amount, amount});
            }
        }
    }
    // Names the last line of the file, since the fault is the file's as a whole.
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (count == 0) {
        result.error =
            where + (sawInvestment ? "the QIF file holds investment transactions only; bank, "
                                     "cash or credit card transactions were expected."
                                   : "the QIF file holds no bank, cash or credit card "
                                     "transactions.");
        return result;
    }

    result.dateOrders = FitDateOrders(dates);
    // The caller's order wins, then the order the file states, then the one its dates fit. Only an
    // order that is still Unknown and ambiguous stops the read; otherwise it is passed on as it
    // is.
    DateOrder order = dateOrder != DateOrder::Unknown ? dateOrder : stated;
    if (order == DateOrder::Unknown) {
        order = result.dateOrders.order();
        if (order == DateOrder::Unknown && result.dateOrders.ambiguous()) {
            result.needsDateOrder = true;
            return result;
        }
    }
    DecimalMark mark = decimalMark;
    if (mark == DecimalMark::Auto) {
        const DecimalMarkChoice choice = DecideDecimalMark(amounts);
        if (choice.ambiguous) {
            result.needsDecimalMark = true;
            result.decimalExample = amountPlaces[choice.exampleIndex];
            return result;
        }
        mark = choice.mark;
    }

    for (const RawAccount& raw : accounts) {
        // An account with no records, such as an account block with no section after it, is left
        // out.
        if (raw.records.empty())
            continue;
        StatementAccount account;
        account.id = raw.name;
        const std::string type = raw.type.empty() ? std::string("bank") : raw.type;
        // Named "Checking" with type "ccard", the description is "Checking (Credit card)";
        // unnamed, it is "Credit card".
        account.description = raw.name.empty() ? typeDescription(type)
                                               : raw.name + " (" + typeDescription(type) + ")";
        account.creditCard = type == "ccard";
        for (const RawRecord& r : raw.records) {
            StatementLine line;
            line.sourceLine = r.line;
            std::string error;
            std::string errors;
            auto addError = [&](const std::string& e) {
                errors += (errors.empty() ? "" : "; ") + e;
            };
            // Every fault of a record is collected, joined with "; ", so one message tells all
            // that is wrong with the line.
            if (!r.hasDate)
                addError("no date (D)");
            else if (!ReadStatementDate(r.date, order, line.date, error))
                addError("date " + shown(r.date) + ": " + error);
            if (!r.hasAmount && !r.hasAlternateAmount) {
                addError("no amount (T)");
            } else {
                const std::string& text = r.hasAmount ? r.amount : r.alternateAmount;
                const AmountReading amount = ReadStatementAmount(text, mark);
                if (amount.ok())
                    line.amount = amount.cents;
                else
                    addError("amount " + shown(text) + ": " + amount.error);
            }
            // A number is a check's; a word says the type.
            if (r.number.find_first_of("0123456789") != std::string::npos)
                line.checkNumber = r.number;
            else
                line.kind = QifNumberKind(r.number);
            // With no marked record in the file, every line is cleared; otherwise only the marked
            // ones are.
            line.cleared = !fromRegister || r.clearedMark;
            line.payee = r.payee;
            line.memo = r.memo;
            line.error = errors;
            // A line that failed keeps no partly read date or amount.
            if (!errors.empty()) {
                line.amount = 0;
                line.date = Date{};
            }
            account.lines.push_back(std::move(line));
        }
        result.statement.accounts.push_back(std::move(account));
    }
    return result;
}

} // namespace corvane

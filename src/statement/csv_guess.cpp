#include "statement/csv_guess.h"

#include "statement/csv_reader.h"
#include "statement/statement_amount.h"
#include "statement/statement_dates.h"
#include "statement/statement_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <vector>

namespace corvane {

namespace {

// The delimiter and the table's start show in the first rows; the rest of a large file is
// only read for the dates and amounts.
constexpr std::size_t kSampleBytes = std::size_t{256} << 10;
// What each column holds is plain from this many rows.
constexpr std::size_t kStatsRows = 1000;

enum Role {
    RoleDate,
    RoleAmount,
    RoleDebit,
    RoleCredit,
    RoleDirection,
    RoleCheck,
    RolePayee,
    RoleMemo,
    RoleCount
};

struct Phrase {
    const char* words;
    int weight;
};

// Header words, small letters without accents, of the languages banks export in. A heading
// matches the phrase it contains with the most words; the weight then prefers, say, the
// booking date to the value date.
const std::vector<Phrase> kPhrases[RoleCount] = {
    // date
    {{"date", 3},
     {"datum", 3},
     {"fecha", 3},
     {"data", 3},
     {"buchungstag", 3},
     {"buchungsdatum", 3},
     {"transaction date", 3},
     {"trans date", 3},
     {"booking date", 3},
     {"date operation", 3},
     {"date de l operation", 3},
     {"date d operation", 3},
     {"fecha operacion", 3},
     {"data operacao", 3},
     {"data movimento", 3},
     {"data operazione", 3},
     {"boekdatum", 3},
     {"transactiedatum", 3},
     {"posting date", 2},
     {"post date", 2},
     {"posted date", 2},
     {"date posted", 2},
     {"fecha contable", 2},
     {"data contabile", 2},
     {"date comptable", 2},
     {"value date", 1},
     {"valuta", 1},
     {"valutadatum", 1},
     {"wertstellung", 1},
     {"date valeur", 1},
     {"date de valeur", 1},
     {"fecha valor", 1},
     {"data valuta", 1},
     {"rentedatum", 1}},
    // amount
    {{"amount", 3},
     {"betrag", 3},
     {"montant", 3},
     {"importe", 3},
     {"importo", 3},
     {"valor", 3},
     {"bedrag", 3},
     {"umsatz", 3},
     {"monto", 3},
     {"transaction amount", 3}},
    // debit
    {{"debit", 3},
     {"debits", 3},
     {"debit amount", 3},
     {"soll", 3},
     {"withdrawal", 3},
     {"withdrawals", 3},
     {"money out", 3},
     {"paid out", 3},
     {"cargo", 3},
     {"cargos", 3},
     {"debe", 3},
     {"debito", 3},
     {"addebiti", 3},
     {"addebito", 3},
     {"uscite", 3},
     {"debet", 3},
     {"ausgang", 2},
     {"ausgaben", 2}},
    // credit
    {{"credit", 3},
     {"credits", 3},
     {"credit amount", 3},
     {"haben", 3},
     {"deposit", 3},
     {"deposits", 3},
     {"money in", 3},
     {"paid in", 3},
     {"abono", 3},
     {"abonos", 3},
     {"haber", 3},
     {"credito", 3},
     {"accrediti", 3},
     {"accredito", 3},
     {"entrate", 3},
     {"eingang", 2},
     {"einnahmen", 2}},
    // direction: whole headings only
    {{"af bij", 9},
     {"bij af", 9},
     {"debit credit", 9},
     {"credit debit", 9},
     {"soll haben", 9},
     {"s h", 9},
     {"dr cr", 9},
     {"cr dr", 9},
     {"d c", 9},
     {"c d", 9},
     {"debit or credit", 9},
     {"credit or debit", 9}},
    // check number
    {{"check", 3},
     {"check number", 3},
     {"check no", 3},
     {"check num", 3},
     {"chk", 2},
     {"chk no", 3},
     {"check or slip", 3},
     {"cheque", 3},
     {"cheque number", 3},
     {"cheque no", 3},
     {"numero de cheque", 3},
     {"numero cheque", 3},
     {"n de cheque", 3},
     {"no de cheque", 3},
     {"scheck", 3},
     {"schecknummer", 3},
     {"schecknr", 3},
     {"checknummer", 3},
     {"assegno", 3},
     {"numero assegno", 3},
     {"num", 1}},
    // payee
    {{"payee", 3},
     {"name", 3},
     {"merchant", 3},
     {"beneficiary", 3},
     {"counterparty", 3},
     {"empfanger", 3},
     {"auftraggeber", 3},
     {"zahlungsempfanger", 3},
     {"begunstigter", 3},
     {"beguenstigter", 3},
     {"zahlungspflichtiger", 3},
     {"name zahlungsbeteiligter", 3},
     {"tiers", 3},
     {"beneficiaire", 3},
     {"beneficiario", 3},
     {"naam", 3},
     {"tegenpartij", 3},
     {"ordenante", 3},
     {"favorecido", 3},
     {"description", 2},
     {"transaction description", 2},
     {"beschreibung", 2},
     {"libelle", 2},
     {"libelle operation", 2},
     {"concepto", 2},
     {"descripcion", 2},
     {"descrizione", 2},
     {"omschrijving", 2},
     {"descricao", 2},
     {"historico", 2},
     {"narrative", 2},
     {"particulars", 2},
     {"buchungstext", 1},
     {"text", 1},
     {"wording", 1}},
    // memo
    {{"memo", 3},
     {"notes", 3},
     {"note", 3},
     {"comment", 3},
     {"comments", 3},
     {"verwendungszweck", 3},
     {"remarque", 3},
     {"commentaire", 3},
     {"observaciones", 3},
     {"mededelingen", 3},
     {"informations complementaires", 3},
     {"causale", 2},
     {"zusatzinfo", 2},
     {"mitteilung", 2},
     {"purpose", 2},
     {"reference", 1},
     {"referenz", 1},
     {"info", 1}},
};

// Words that make a heading something else: a balance is no amount, a foreign currency's
// original amount neither, and an account's name or number is no payee.
const std::vector<const char*> kExcluded[RoleCount] = {
    {},
    {"balance", "saldo", "solde", "kontostand", "available", "disponible", "running", "original",
     "ursprung", "ursprungsbetrag", "devise", "foreign", "fremdwahrung"},
    {"balance", "saldo", "solde"},
    {"balance", "saldo", "solde"},
    {},
    {},
    {"account", "konto", "compte", "cuenta", "rekening", "conta", "iban", "bic"},
    {},
};

// A heading in small ASCII words: accents folded, everything else a space.
std::string normalisedHeading(std::string_view utf8) {
    std::string out;
    for (char c : StatementText(utf8)) {
        const auto b = static_cast<unsigned char>(c);
        const char* folded = nullptr;
        char one[2] = {0, 0};
        if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
            one[0] = static_cast<char>(b);
        } else if (b >= 'A' && b <= 'Z') {
            one[0] = static_cast<char>(b - 'A' + 'a');
        } else if (b >= 0xC0) {
            static const char* const kFold[64] = {
                "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
                "d", "n", "o", "o", "o", "o", "o",  " ", "o", "u", "u", "u", "u", "y", " ", "ss",
                "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
                "d", "n", "o", "o", "o", "o", "o",  " ", "o", "u", "u", "u", "u", "y", " ", "y"};
            folded = kFold[b - 0xC0];
        } else if (b == 0x9C || b == 0x8C) {
            folded = "oe";
        } else {
            one[0] = ' ';
        }
        out += folded ? folded : one;
    }
    std::string words;
    std::size_t pos = 0;
    while (pos < out.size()) {
        const std::size_t start = out.find_first_not_of(' ', pos);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(out.find(' ', start), out.size());
        if (!words.empty())
            words += ' ';
        words += out.substr(start, end - start);
        pos = end;
    }
    return words;
}

int wordCount(std::string_view phrase) {
    return 1 + static_cast<int>(std::count(phrase.begin(), phrase.end(), ' '));
}

bool containsWords(const std::string& heading, std::string_view phrase) {
    return (" " + heading + " ").find(" " + std::string(phrase) + " ") != std::string::npos;
}

struct Match {
    int words = 0;
    int weight = 0;
    bool found() const { return words > 0; }
    bool better(const Match& other) const {
        return words != other.words ? words > other.words : weight > other.weight;
    }
};

Match matchRole(const std::string& heading, Role role) {
    Match best;
    if (heading.empty())
        return best;
    for (const char* word : kExcluded[role])
        if (containsWords(heading, word))
            return best;
    for (const Phrase& phrase : kPhrases[role]) {
        const bool match =
            role == RoleDirection ? heading == phrase.words : containsWords(heading, phrase.words);
        if (!match)
            continue;
        const Match m{wordCount(phrase.words), phrase.weight};
        if (m.better(best))
            best = m;
    }
    return best;
}

bool hasLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
               static_cast<unsigned char>(c) >= 0xC0;
    });
}

bool readsAsAmount(std::string_view text) {
    return ReadStatementAmount(text, DecimalMark::Point).ok() ||
           ReadStatementAmount(text, DecimalMark::Comma).ok();
}

// An amount looks like money, not like a count or an id: it has cents or a sign.
bool looksLikeMoney(std::string_view text) {
    const std::string t = StatementText(text);
    if (t.find_first_of("-+()") != std::string::npos)
        return true;
    const std::size_t mark = t.find_last_of(".,");
    if (mark == std::string::npos)
        return false;
    const std::size_t digits = t.find_first_not_of("0123456789", mark + 1);
    return (digits == std::string::npos ? t.size() : digits) - mark - 1 == 2;
}

std::string_view cellOf(const CsvRecord& r, std::size_t column) {
    return column < r.cells.size() ? std::string_view(r.cells[column]) : std::string_view();
}

bool blank(std::string_view text) {
    return StatementText(text).empty();
}

struct ColumnStats {
    std::size_t filled = 0, dates = 0, amounts = 0, money = 0, letters = 0, length = 0;
    bool negative = false;
    std::size_t directions = 0;
};

} // namespace

CsvGuess GuessCsvMapping(std::string_view bytes) {
    CsvGuess guess;
    CsvMapping& m = guess.mapping;

    TextEncoding bom = TextEncoding::Utf8;
    if (ByteOrderMark(bytes, bom) > 0)
        m.encoding = bom;
    else
        m.encoding = EffectiveEncoding(bytes, TextEncoding::Utf8);
    const std::string text = CsvText(bytes, m.encoding);

    // Excel's "sep=;" first line names the delimiter.
    int baseSkip = 0;
    char stated = 0;
    {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string first = text.substr(0, end == std::string::npos ? text.size() : end);
        const std::string lowered = LowerAscii(first);
        if (lowered.rfind("sep=", 0) == 0 && lowered.size() >= 5) {
            stated = first[4];
            baseSkip = 1;
        }
    }

    std::string_view sample = text;
    if (sample.size() > kSampleBytes) {
        const std::size_t cut = sample.find_last_of('\n', kSampleBytes);
        sample = sample.substr(0, cut == std::string_view::npos ? kSampleBytes : cut + 1);
    }

    // The delimiter that gives the most rows of one field count (of two or more).
    std::size_t bestScore = 0, bestFields = 0;
    std::vector<CsvRecord> sampleRecords;
    for (char delimiter : kCsvDelimiters) {
        if (stated && delimiter != stated)
            continue;
        CsvSplit split = SplitCsv(sample, delimiter, baseSkip);
        std::map<std::size_t, std::size_t> counts;
        for (const CsvRecord& r : split.records)
            if (r.cells.size() >= 2)
                ++counts[r.cells.size()];
        std::size_t fields = 0, score = 0;
        for (const auto& [n, c] : counts)
            if (c > score || (c == score && n > fields)) {
                fields = n;
                score = c;
            }
        if (score > bestScore || (score == bestScore && fields > bestFields)) {
            bestScore = score;
            bestFields = fields;
            m.delimiter = delimiter;
            sampleRecords = std::move(split.records);
        }
    }
    if (stated && bestScore == 0)
        m.delimiter = stated;
    if (bestScore == 0) {
        guess.reason = "no comma, semicolon, tab or vertical bar divides its lines into columns";
        return guess;
    }

    // A row of words with a row of data (a date and an amount) after it is the table's
    // header, whatever the lines before it hold: a spreadsheet pads a bank's preamble lines
    // to the table's width, so their field count tells nothing.
    auto wordsOnly = [](const CsvRecord& r) {
        return std::none_of(r.cells.begin(), r.cells.end(), [](const std::string& c) {
            return DateOrdersOf(c) != 0 || readsAsAmount(c);
        });
    };
    auto dataRow = [](const CsvRecord& r) {
        bool date = false, amount = false;
        for (const std::string& c : r.cells) {
            if (DateOrdersOf(c) != 0)
                date = true;
            else if (!blank(c) && readsAsAmount(c))
                amount = true;
        }
        return date && amount;
    };
    auto near = [&](std::size_t n) { return n + 1 >= bestFields && n <= bestFields + 1; };
    std::size_t start = 0;
    bool headed = false;
    for (std::size_t i = 0; i + 1 < sampleRecords.size() && !headed; ++i) {
        const CsvRecord& r = sampleRecords[i];
        const auto named = std::count_if(r.cells.begin(), r.cells.end(),
                                         [](const std::string& c) { return !blank(c); });
        headed = named >= 2 && near(r.cells.size()) && wordsOnly(r) &&
                 sampleRecords[i + 1].cells.size() == bestFields && dataRow(sampleRecords[i + 1]);
        if (headed)
            start = i;
    }
    // Else the table starts at the first row of that many fields that the next row continues
    // (a bank's preamble lines before it have other counts). A header row with one field
    // more or less (a delimiter at the end of the data rows) still counts as its start.
    for (std::size_t i = 0; i < sampleRecords.size() && !headed; ++i) {
        if (sampleRecords[i].cells.size() == bestFields &&
            (i + 1 == sampleRecords.size() || sampleRecords[i + 1].cells.size() == bestFields)) {
            start = i;
            break;
        }
    }
    if (!headed && start > 0) {
        const CsvRecord& before = sampleRecords[start - 1];
        if (near(before.cells.size()) && wordsOnly(before))
            --start;
    }
    m.skipLines = sampleRecords.empty() ? baseSkip : sampleRecords[start].line - 1;

    CsvSplit split = SplitCsv(text, m.delimiter, m.skipLines);
    std::vector<CsvRecord>& records = split.records;
    if (records.empty()) {
        guess.reason = "it has no rows";
        return guess;
    }
    const CsvRecord& first = records[0];
    m.headerRow = std::any_of(first.cells.begin(), first.cells.end(),
                              [](const std::string& c) { return hasLetter(c); }) &&
                  std::none_of(first.cells.begin(), first.cells.end(), [](const std::string& c) {
                      return DateOrdersOf(c) != 0 || (!blank(c) && readsAsAmount(c));
                  });
    const std::size_t dataStart = m.headerRow ? 1 : 0;
    if (records.size() == dataStart) {
        guess.reason = "it has no rows after its header";
        return guess;
    }

    // What the data say about each column.
    std::vector<ColumnStats> stats(std::min<std::size_t>(bestFields + 1, kCsvColumnLimit));
    const std::size_t statsEnd = std::min(records.size(), dataStart + kStatsRows);
    const std::size_t rows = statsEnd - dataStart;
    for (std::size_t i = dataStart; i < statsEnd; ++i) {
        for (std::size_t c = 0; c < stats.size(); ++c) {
            const std::string_view cell = cellOf(records[i], c);
            if (blank(cell))
                continue;
            ColumnStats& s = stats[c];
            ++s.filled;
            s.dates += DateOrdersOf(cell) != 0;
            if (readsAsAmount(cell)) {
                ++s.amounts;
                s.money += looksLikeMoney(cell);
                s.negative = s.negative || cell.find_first_of("-(") != std::string_view::npos;
            }
            s.letters += hasLetter(cell);
            s.length += cell.size();
            s.directions += CsvDirection(cell) != 0;
        }
    }
    // A table of rows with dates and amounts in them, whatever the guess makes of it: the
    // user can map its columns (a letter with a comma in it is none).
    guess.table = bestScore >= 2 &&
                  std::any_of(stats.begin(), stats.end(),
                              [](const ColumnStats& col) { return col.dates > 0; }) &&
                  std::any_of(stats.begin(), stats.end(),
                              [](const ColumnStats& col) { return col.amounts > 0; });
    auto isDateColumn = [&](std::size_t c) {
        return c < stats.size() && stats[c].dates * 2 >= rows && stats[c].dates > 0;
    };
    auto isAmountColumn = [&](std::size_t c) {
        return c < stats.size() && stats[c].filled > 0 &&
               stats[c].amounts * 10 >= stats[c].filled * 9;
    };

    // Columns from the header's words: each heading takes the role it matches best, and each
    // role the heading that matches it best.
    std::array<int, RoleCount> byHeader;
    byHeader.fill(-1);
    int lostPayee = -1; // a description column beside a payee column makes a good memo
    if (m.headerRow) {
        std::array<Match, RoleCount> best{};
        for (std::size_t c = 0; c < first.cells.size() && c < stats.size(); ++c) {
            const std::string heading = normalisedHeading(first.cells[c]);
            Match top;
            int role = -1;
            for (int r = 0; r < RoleCount; ++r) {
                const Match match = matchRole(heading, static_cast<Role>(r));
                if (match.found() && match.better(top)) {
                    top = match;
                    role = r;
                }
            }
            if (role < 0)
                continue;
            if (byHeader[role] < 0 || top.better(best[role])) {
                if (role == RolePayee && byHeader[role] >= 0)
                    lostPayee = byHeader[role];
                byHeader[role] = static_cast<int>(c);
                best[role] = top;
            } else if (role == RolePayee && lostPayee < 0) {
                lostPayee = static_cast<int>(c);
            }
        }
        // The data must agree with the words.
        if (byHeader[RoleDate] >= 0 && !isDateColumn(static_cast<std::size_t>(byHeader[RoleDate])))
            byHeader[RoleDate] = -1;
        // (A debit or credit column may be empty: a month without deposits.)
        for (int r : {RoleAmount, RoleDebit, RoleCredit}) {
            const int c = byHeader[r];
            if (c >= 0 && !isAmountColumn(static_cast<std::size_t>(c)) &&
                (r == RoleAmount || stats[static_cast<std::size_t>(c)].filled > 0))
                byHeader[r] = -1;
        }
    }
    auto taken = [&](std::size_t c) {
        return std::find(byHeader.begin(), byHeader.end(), static_cast<int>(c)) != byHeader.end();
    };

    bool sure = m.headerRow;
    m.dateColumn = byHeader[RoleDate];
    if (m.dateColumn < 0) {
        sure = false;
        std::size_t most = 0;
        for (std::size_t c = 0; c < stats.size(); ++c)
            if (isDateColumn(c) && !taken(c) && stats[c].dates > most) {
                most = stats[c].dates;
                m.dateColumn = static_cast<int>(c);
            }
        byHeader[RoleDate] = m.dateColumn;
    }
    if (byHeader[RoleAmount] >= 0) {
        m.amountColumn = byHeader[RoleAmount];
    } else if (byHeader[RoleDebit] >= 0 && byHeader[RoleCredit] >= 0) {
        m.debitCredit = true;
        m.debitColumn = byHeader[RoleDebit];
        m.creditColumn = byHeader[RoleCredit];
    } else {
        // The first column of money: every field an amount, and some with cents or a sign
        // (a column of ids or counts has neither), and not one whose heading says it is a
        // balance (the user maps the columns then).
        sure = false;
        int found = 0;
        auto balance = [&](std::size_t c) {
            if (!m.headerRow || c >= first.cells.size())
                return false;
            const std::string heading = normalisedHeading(first.cells[c]);
            return std::any_of(kExcluded[RoleAmount].begin(), kExcluded[RoleAmount].end(),
                               [&](const char* word) { return containsWords(heading, word); });
        };
        for (std::size_t c = 0; c < stats.size(); ++c) {
            if (taken(c) || !isAmountColumn(c) || stats[c].money == 0 ||
                stats[c].filled * 5 < rows * 4 || balance(c))
                continue;
            if (found++ == 0)
                m.amountColumn = static_cast<int>(c);
        }
        byHeader[RoleAmount] = m.amountColumn;
    }
    if (m.dateColumn < 0 || (!m.debitCredit && m.amountColumn < 0)) {
        guess.reason = m.dateColumn < 0 ? "no column holds dates" : "no column holds amounts";
        return guess;
    }
    guess.looksLikeStatement = true;
    guess.table = true;

    // Unsigned amounts with a column that says which way the money went.
    if (!m.debitCredit && !stats[static_cast<std::size_t>(m.amountColumn)].negative) {
        if (byHeader[RoleDirection] >= 0) {
            m.directionColumn = byHeader[RoleDirection];
        } else {
            for (std::size_t c = 0; c < stats.size(); ++c)
                if (!taken(c) && stats[c].filled > 0 && stats[c].directions == stats[c].filled &&
                    stats[c].filled * 5 >= rows * 4) {
                    m.directionColumn = static_cast<int>(c);
                    sure = false;
                    break;
                }
        }
    }
    m.checkColumn = byHeader[RoleCheck];
    m.payeeColumn = byHeader[RolePayee];
    m.memoColumn = byHeader[RoleMemo];
    if (m.memoColumn < 0 && lostPayee >= 0 && !taken(static_cast<std::size_t>(lostPayee)))
        m.memoColumn = lostPayee;
    if (m.payeeColumn < 0 && byHeader[RoleMemo] >= 0) {
        // A file that names only a comment or memo column (this program's own export does) has
        // its text there, not in whatever other column holds the most letters (the type).
        m.payeeColumn = m.memoColumn;
        m.memoColumn = -1;
    }
    if (m.payeeColumn < 0) {
        // The column with the most text.
        std::size_t most = 0;
        for (std::size_t c = 0; c < stats.size(); ++c) {
            if (taken(c) || static_cast<int>(c) == m.memoColumn || stats[c].letters * 2 < rows)
                continue;
            if (stats[c].length > most) {
                most = stats[c].length;
                m.payeeColumn = static_cast<int>(c);
            }
        }
    }

    // The decimal mark and the date order from all the rows.
    std::vector<std::string> dates, amounts;
    for (std::size_t i = dataStart; i < records.size(); ++i) {
        dates.emplace_back(cellOf(records[i], static_cast<std::size_t>(m.dateColumn)));
        for (int c : {m.amountColumn, m.debitColumn, m.creditColumn}) {
            if (c < 0 || (m.debitCredit && c == m.amountColumn))
                continue;
            const std::string_view cell = cellOf(records[i], static_cast<std::size_t>(c));
            if (!blank(cell))
                amounts.emplace_back(cell);
        }
    }
    const DecimalMarkChoice mark = DecideDecimalMark(amounts);
    // Only what the data decide: a bank's file of whole amounts must not fix the mark for
    // its next file, and amounts that read both ways are the user's to decide.
    m.decimalMark = mark.decided ? mark.mark : DecimalMark::Auto;
    guess.decimalMarkOpen = mark.ambiguous;
    const DateOrderFit fit = FitDateOrders(dates);
    const bool oneOrder = fit.orders != 0 && (fit.orders & (fit.orders - 1)) == 0;
    if (oneOrder)
        m.dateOrder = fit.order();
    guess.dateOrderOpen = fit.ambiguous();

    if (sure) {
        // Every row with a date must read (with either mark and order the user may choose);
        // rows without one are totals the user will see.
        auto rowsRead = [&](DecimalMark tryMark) {
            CsvMapping trialMapping = m;
            if (trialMapping.decimalMark == DecimalMark::Auto)
                trialMapping.decimalMark = tryMark;
            const StatementReadResult trial = ReadCsv(
                bytes, trialMapping, guess.dateOrderOpen ? DateOrder::MonthFirst : m.dateOrder);
            bool read = trial.ok() && !trial.statement.accounts.empty();
            std::size_t good = 0;
            for (const StatementAccount& account : trial.statement.accounts)
                for (const StatementLine& line : account.lines) {
                    if (line.error.empty())
                        ++good;
                    else if (line.error.rfind("no date", 0) != 0)
                        read = false;
                }
            return read && good > 0;
        };
        sure =
            rowsRead(DecimalMark::Point) || (guess.decimalMarkOpen && rowsRead(DecimalMark::Comma));
    }
    guess.columnsSure = sure;
    sure = sure && !guess.decimalMarkOpen && !guess.dateOrderOpen;
    guess.sure = sure;
    return guess;
}

} // namespace corvane

#include "statement/statement_match.h"

#include "model/dates.h"
#include "model/money.h"
#include "statement/import_entry.h"
#include "statement/import_key.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>
#include <unordered_map>

namespace corvane {

namespace {

// Points of each kind of evidence.
constexpr int kSameCheckPoints = 100;
constexpr int kSameDatePoints = 40;
constexpr int kNearDatePoints = 20; // less 4 a day apart
constexpr int kCommentPoints = 30;  // times the similarity
constexpr int kUnclearedPoints = 10;
constexpr double kSimilarEnough = 0.5;

using Words = std::vector<std::string>;

char Lower(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<char>(u + 0x20);
    return c;
}

bool WordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0xC0;
}

Words WordsOf(std::string_view text) {
    Words words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !WordChar(text[i]))
            ++i;
        std::string word;
        bool digits = true;
        for (; i < text.size() && WordChar(text[i]); ++i) {
            word += Lower(text[i]);
            digits = digits && text[i] >= '0' && text[i] <= '9';
        }
        // Numbers are store and card numbers, not names; "none" is the empty comment.
        if (word.size() >= 2 && !digits && word != "none" &&
            std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(std::move(word));
    }
    return words;
}

bool Alike(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    // "amazon" and "amazoncom", "safeway" and "safeways": one begins the other.
    const std::string& shorter = a.size() < b.size() ? a : b;
    const std::string& longer = a.size() < b.size() ? b : a;
    return shorter.size() >= 4 && longer.compare(0, shorter.size(), shorter) == 0;
}

double Similarity(const Words& a, const Words& b) {
    if (a.empty() || b.empty())
        return 0;
    const Words& shorter = a.size() <= b.size() ? a : b;
    const Words& longer = a.size() <= b.size() ? b : a;
    std::size_t found = 0;
    for (const std::string& word : shorter)
        if (std::any_of(longer.begin(), longer.end(),
                        [&](const std::string& other) { return Alike(word, other); }))
            ++found;
    return static_cast<double>(found) / static_cast<double>(shorter.size());
}

// A check number as the two sides compare it: digits without leading zeros, other text in
// lower case, nothing for "none" or an empty field.
std::string CheckKey(std::string_view number) {
    std::string key;
    for (char c : number)
        if (c != ' ')
            key += Lower(c);
    if (key == "none")
        return std::string();
    if (!key.empty() &&
        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const std::size_t first = key.find_first_not_of('0');
        key = first == std::string::npos ? std::string("0") : key.substr(first);
    }
    return key;
}

std::string DaysText(int days) {
    if (days == 0)
        return "same date";
    const int n = std::abs(days);
    return std::to_string(n) + (n == 1 ? " day " : " days ") + (days > 0 ? "later" : "earlier");
}

// One register entry in the amount index.
struct Indexed {
    Cents effect;
    std::int64_t day;
    std::int32_t position;
    const Entry* entry;
};

bool ByAmountAndDay(const Indexed& a, const Indexed& b) {
    return std::tie(a.effect, a.day) < std::tie(b.effect, b.day);
}

std::int64_t DaysBetween(const Date& a, const Date& b) {
    return DayNumber(b.year, b.month, b.day) - DayNumber(a.year, a.month, a.day);
}

bool SameContent(const Entry& a, const Entry& b) {
    return a.cleared == b.cleared && a.type == b.type && a.checkNumber == b.checkNumber &&
           a.month == b.month && a.day == b.day && a.year == b.year && a.comment == b.comment &&
           a.amount == b.amount;
}

bool SameContent(const StatementLine& a, const StatementLine& b) {
    return a.date == b.date && a.amount == b.amount && a.payee == b.payee && a.memo == b.memo &&
           a.checkNumber == b.checkNumber && a.kind == b.kind;
}

class Matcher {
public:
    Matcher(const StatementAccount& account, const DLL<Entry>& entries) : m_account(account) {
        m_index.reserve(static_cast<std::size_t>(entries.count()));
        std::int32_t position = 0;
        entries.forEach([&](const Entry& e) {
            ++position;
            const Cents effect = EntryEffect(e);
            if (effect == 0)
                return; // Unknown entries and amounts of 0.00 are never a line's counterpart
            m_index.push_back({effect,
                               DayNumber(ParseInt(e.year), ParseInt(e.month), ParseInt(e.day)),
                               position, &e});
        });
        std::sort(m_index.begin(), m_index.end(), [](const Indexed& a, const Indexed& b) {
            return std::tie(a.effect, a.day, a.position) < std::tie(b.effect, b.day, b.position);
        });
        m_claimedBy.assign(static_cast<std::size_t>(entries.count()) + 1, kFree);
    }

    // Every entry that may be the line, best first.
    std::vector<MatchCandidate> candidatesOf(const StatementLine& line) {
        std::vector<MatchCandidate> found;
        const std::int64_t lineDay = DayNumber(line.date.year, line.date.month, line.date.day);
        const std::string lineCheck = CheckKey(line.checkNumber);
        const Indexed low{line.amount, lineDay - kCheckDaysAfter, 0, nullptr};
        auto it = std::lower_bound(m_index.begin(), m_index.end(), low, ByAmountAndDay);
        Words lineWords;
        bool wordsMade = false;
        for (; it != m_index.end() && it->effect == line.amount &&
               it->day <= lineDay + std::max(kMatchDays, kCheckDaysBefore);
             ++it) {
            const Entry& e = *it->entry;
            const int days = static_cast<int>(lineDay - it->day);
            const std::string entryCheck = CheckKey(e.checkNumber.view());
            if (!lineCheck.empty() && !entryCheck.empty() && lineCheck != entryCheck)
                continue; // two different checks
            const bool sameCheck = !lineCheck.empty() && lineCheck == entryCheck;
            // A check in the register and a line without a number: may be the check,
            // may be another payment of the same amount. Only the user can tell.
            const bool unnumbered = lineCheck.empty() && !entryCheck.empty();
            if (sameCheck || unnumbered ? (days < -kCheckDaysBefore || days > kCheckDaysAfter)
                                        : std::abs(days) > kMatchDays)
                continue;
            if (!wordsMade) {
                lineWords = WordsOf(line.payee + " " + line.memo);
                wordsMade = true;
            }
            const double similarity = Similarity(WordsOf(e.comment.view()), lineWords);
            MatchCandidate c;
            c.position = it->position;
            c.days = days;
            c.sameCheckNumber = sameCheck;
            c.similarComment = similarity >= kSimilarEnough;
            c.score =
                (sameCheck ? kSameCheckPoints : 0) +
                (days == 0 ? kSameDatePoints : std::max(0, kNearDatePoints - 4 * std::abs(days))) +
                static_cast<int>(std::lround(kCommentPoints * similarity)) +
                (e.cleared ? 0 : kUnclearedPoints);
            c.evidence = !unnumbered && (sameCheck || days == 0 || c.similarComment);
            c.reason = "same amount, " + DaysText(days);
            if (sameCheck)
                c.reason += ", same check number";
            if (unnumbered)
                c.reason += ", a check the statement gives no number for";
            if (c.similarComment)
                c.reason += ", similar comment";
            if (e.cleared)
                c.reason += ", already cleared";
            m_entryOf[c.position] = &e;
            found.push_back(std::move(c));
        }
        std::sort(found.begin(), found.end(), [](const MatchCandidate& a, const MatchCandidate& b) {
            if (a.score != b.score)
                return a.score > b.score;
            if (std::abs(a.days) != std::abs(b.days))
                return std::abs(a.days) < std::abs(b.days);
            return a.position < b.position;
        });
        return found;
    }

    std::vector<LineMatch> run(const AccountSideFile& side) {
        const std::vector<StatementLine>& lines = m_account.lines;
        const std::vector<LineKey> keys = ImportLineKeys(m_account);
        const std::set<std::string>& imported = side.importedKeys;
        std::vector<LineMatch> result(lines.size());
        std::vector<std::size_t> open, before;
        std::vector<const std::string*> knownAs(lines.size(), nullptr);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            LineMatch& m = result[i];
            const LineKey& k = keys[i];
            m.key = k.key;
            if (m.key.empty()) {
                m.outcome = MatchOutcome::Error;
                continue;
            }
            if (k.duplicateOf >= 0) {
                m.outcome = MatchOutcome::Duplicate;
                m.note = "The same bank line as the one of " +
                         ShortLineDate(lines[static_cast<std::size_t>(k.duplicateOf)].date) +
                         " above: the statement is in the file twice";
                continue;
            }
            auto known = imported.find(m.key);
            if (known == imported.end() && !k.legacyKey.empty())
                known = imported.find(k.legacyKey);
            if (known != imported.end() && k.bankId) {
                // A bank id is one line only on about one date: some banks number the lines
                // of each statement from 1 again.
                const auto seen = side.importedLines.find(*known);
                if (seen != side.importedLines.end() &&
                    std::abs(DaysBetween(seen->second.lineDate, lines[i].date)) > kSameLineDays) {
                    const std::string redated = RedatedKey(m.key, lines[i].date);
                    known = imported.find(redated);
                    if (known == imported.end()) {
                        m.key = redated;
                        m.note =
                            "Same bank id as a line of " + ShortLineDate(seen->second.lineDate);
                    }
                }
            }
            if (known != imported.end()) {
                m.outcome = MatchOutcome::AlreadyImported;
                knownAs[i] = &*known;
                before.push_back(i);
            } else if (lines[i].amount == 0) {
                m.outcome = MatchOutcome::Zero;
            } else {
                m.candidates = candidatesOf(lines[i]);
                open.push_back(i);
            }
        }
        const std::vector<std::size_t> gone = claimForEarlierImports(side, lines, before, knownAs);
        for (std::size_t i : gone) {
            LineMatch& m = result[i];
            m.note = "Imported before, not in the register";
            m.candidates = candidatesOf(lines[i]);
            open.push_back(i);
        }
        std::sort(open.begin(), open.end());
        // The entries earlier imports made or matched are their lines'; a line with a note is
        // for the user to decide.
        for (std::size_t i : open)
            for (MatchCandidate& c : result[i].candidates) {
                if (!result[i].note.empty())
                    c.evidence = false;
                if (m_claimedBy[static_cast<std::size_t>(c.position)] == kEarlierImport) {
                    c.evidence = false;
                    c.reason += ", imported for another bank line";
                }
            }
        assign(lines, result, open);
        for (std::size_t i : open) {
            LineMatch& m = result[i];
            if (m.chosen >= 0) {
                m.outcome = MatchOutcome::Match;
                continue;
            }
            const bool anyFree =
                std::any_of(m.candidates.begin(), m.candidates.end(),
                            [&](const MatchCandidate& c) { return free(c.position); });
            m.outcome = anyFree || !m.note.empty() ? MatchOutcome::Review : MatchOutcome::Add;
        }
        return result;
    }

private:
    static constexpr std::int32_t kFree = -1;
    static constexpr std::int32_t kEarlierImport = -2;

    bool free(std::int32_t position) const {
        return m_claimedBy[static_cast<std::size_t>(position)] == kFree;
    }
    void claim(std::int32_t position, std::int32_t by) {
        m_claimedBy[static_cast<std::size_t>(position)] = by;
    }

    // A line imported before came into the register then: its entry is taken out of the
    // candidates of this import's new lines, so that no other line is matched with it. The
    // side file names the entry of each line (its amount and date); lines imported before it
    // did, or whose entry's date was changed since, take their best cleared candidate. Returns
    // the lines of this file imported before whose entry is in the register no more.
    std::vector<std::size_t>
    claimForEarlierImports(const AccountSideFile& side, const std::vector<StatementLine>& lines,
                           const std::vector<std::size_t>& before,
                           const std::vector<const std::string*>& knownAs) {
        std::set<std::string_view> found;
        // Cleared entries first, as a bank's import leaves them; then uncleared ones, as a
        // register's QIF adds them.
        for (const bool cleared : {true, false})
            for (const auto& [key, line] : side.importedLines) {
                if (found.count(key))
                    continue;
                const std::int64_t day =
                    DayNumber(line.entryDate.year, line.entryDate.month, line.entryDate.day);
                const Indexed low{line.amount, day, 0, nullptr};
                for (auto it =
                         std::lower_bound(m_index.begin(), m_index.end(), low, ByAmountAndDay);
                     it != m_index.end() && it->effect == line.amount && it->day == day; ++it)
                    if ((it->entry->cleared != 0) == cleared && free(it->position)) {
                        claim(it->position, kEarlierImport);
                        found.insert(key);
                        break;
                    }
            }
        struct Pair {
            int score;
            std::size_t line;
            std::int32_t position;
        };
        std::vector<Pair> pairs;
        std::vector<std::size_t> unnamed;
        for (std::size_t i : before) {
            if (found.count(*knownAs[i]))
                continue;
            unnamed.push_back(i);
            for (const MatchCandidate& c : candidatesOf(lines[i]))
                if (m_entryOf[c.position]->cleared)
                    pairs.push_back({c.score, i, c.position});
        }
        std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
            return std::tie(b.score, a.line, a.position) < std::tie(a.score, b.line, b.position);
        });
        std::vector<bool> done(lines.size(), false);
        for (const Pair& p : pairs) {
            if (done[p.line] || !free(p.position))
                continue;
            done[p.line] = true;
            claim(p.position, kEarlierImport);
        }
        // An amount of 0.00 has no entry to find: it stays imported.
        std::vector<std::size_t> gone;
        for (std::size_t i : unnamed)
            if (!done[i] && lines[i].amount != 0)
                gone.push_back(i);
        return gone;
    }

    void assign(const std::vector<StatementLine>& lines, std::vector<LineMatch>& result,
                const std::vector<std::size_t>& open) {
        struct Pair {
            int score;
            std::size_t line;
            std::size_t candidate;
            std::int32_t position;
        };
        std::vector<Pair> pairs;
        // For each entry, the open lines it is a candidate of, with the score.
        std::unordered_map<std::int32_t, std::vector<std::pair<std::size_t, int>>> linesOf;
        for (std::size_t i : open)
            for (std::size_t k = 0; k < result[i].candidates.size(); ++k) {
                const MatchCandidate& c = result[i].candidates[k];
                pairs.push_back({c.score, i, k, c.position});
                linesOf[c.position].push_back({i, c.score});
            }
        std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
            return std::tie(b.score, a.line, a.position) < std::tie(a.score, b.line, b.position);
        });
        // Claims can make a pair clear that was not (its rival was taken): again while claims
        // are made. A chain that would need more passes leaves its last lines for review,
        // which is always safe, instead of taking time without bound.
        constexpr int kPasses = 4;
        bool claimed = true;
        for (int pass = 0; claimed && pass < kPasses; ++pass) {
            claimed = false;
            for (const Pair& p : pairs) {
                LineMatch& m = result[p.line];
                if (m.chosen >= 0 || !free(p.position))
                    continue;
                const MatchCandidate& c = m.candidates[p.candidate];
                if (!c.evidence || !clearlyBest(lines, result, p.line, c, linesOf[p.position]))
                    continue;
                m.chosen = static_cast<int>(p.candidate);
                claim(p.position, static_cast<std::int32_t>(p.line));
                claimed = true;
            }
        }
    }

    // No other free entry comes close for this line (entries exactly alike are one choice), and
    // no other open line wants this entry about as much (lines exactly alike are one line).
    bool clearlyBest(const std::vector<StatementLine>& lines, const std::vector<LineMatch>& result,
                     std::size_t line, const MatchCandidate& c,
                     const std::vector<std::pair<std::size_t, int>>& rivals) const {
        const Entry& entry = *m_entryOf.at(c.position);
        for (const MatchCandidate& other : result[line].candidates) {
            if (other.position == c.position || !free(other.position) ||
                other.score <= c.score - kClearlyBestMargin)
                continue;
            if (!SameContent(*m_entryOf.at(other.position), entry))
                return false;
        }
        for (const auto& [otherLine, score] : rivals) {
            if (otherLine == line || result[otherLine].chosen >= 0 ||
                score <= c.score - kClearlyBestMargin)
                continue;
            if (!SameContent(lines[otherLine], lines[line]))
                return false;
        }
        return true;
    }

    const StatementAccount& m_account;
    std::vector<Indexed> m_index;
    std::vector<std::int32_t> m_claimedBy; // by position: the line that claimed the entry
    std::unordered_map<std::int32_t, const Entry*> m_entryOf;
};

} // namespace

double CommentSimilarity(std::string_view comment, std::string_view statementText) {
    return Similarity(WordsOf(comment), WordsOf(statementText));
}

std::vector<LineMatch> MatchStatement(const StatementAccount& account, const AccountSideFile& side,
                                      const DLL<Entry>& entries) {
    Matcher matcher(account, entries);
    return matcher.run(side);
}

std::vector<LineMatch> MatchStatement(const StatementAccount& account,
                                      const std::set<std::string>& imported,
                                      const DLL<Entry>& entries) {
    AccountSideFile side;
    side.importedKeys = imported;
    return MatchStatement(account, side, entries);
}

std::string ShortLineDate(const Date& date) {
    if (!date.known())
        return std::string();
    const int yy = ((date.year % 100) + 100) % 100;
    return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
           (yy < 10 ? "0" : "") + std::to_string(yy);
}

} // namespace corvane

/*
 * Builds the keys that tell whether a statement line was imported before. A key is a 16-byte
 * Sha256Hex digest of a text made of length-prefixed fields. The text holds the account id and
 * either the bank's FITID with the amount, or the line's date, amount, payee, memo and check
 * number, plus an occurrence number that tells identical lines apart. ImportLineKeys chooses one
 * of the two forms for each line. When it chooses the content form, it also keeps the FITID form
 * as legacyKey.
 */
#include "statement/import_key.h"

#include "statement/import_entry.h"
#include "statement/sha256.h"

#include <map>
#include <tuple>

namespace corvane {

namespace {

// Sixteen digest bytes, so IsImportKey looks for 2 × 16 = 32 characters.
constexpr std::size_t kKeyDigestBytes = 16;

// Each field with its length in front, so no text can run into the next field.
void AddField(std::string& key, std::string_view field) {
    // "ab" is added as "2:ab;". With payee "a;1:b" and an empty memo, the text is "5:a;1:b;0:;".
    key += std::to_string(field.size());
    key += ':';
    key += field;
    key += ';';
}

// The year, month and day digits joined: year 2000, month 3, day 7 gives "20000307".
std::string DateText(const Date& date) {
    return std::to_string(date.year * 10000 + date.month * 100 + date.day);
}

} // namespace

// The "F" and "L" tags keep the two forms apart. The FITID form leaves out the date, payee and
// memo, so changing those does not change the key. The content form always includes the
// occurrence, so the second of two identical lines on one day gets 2.
std::string ImportKeyText(std::string_view accountId, const StatementLine& line, int occurrence) {
    std::string key = "corvane-line-1;";
    AddField(key, accountId);
    if (!line.fitId.empty()) {
        AddField(key, "F");
        AddField(key, line.fitId);
        AddField(key, std::to_string(line.amount));
        // The first (normally the only) line with this FITID and amount needs no number.
        if (occurrence > 1)
            AddField(key, std::to_string(occurrence));
        return key;
    }
    AddField(key, "L");
    AddField(key, DateText(line.date));
    AddField(key, std::to_string(line.amount));
    AddField(key, line.payee);
    AddField(key, line.memo);
    AddField(key, line.checkNumber);
    AddField(key, std::to_string(occurrence));
    return key;
}

std::string ImportKeyDigest(std::string_view keyText) {
    return Sha256Hex(keyText, kKeyDigestBytes);
}

// Only lines with a FITID and no LineProblem are grouped. A FITID is trusted only when all its
// lines share one date, amount and payee. Within a group, each line records as duplicateOf the
// first earlier line that is alike.
std::vector<LineKey> ImportLineKeys(const StatementAccount& account) {
    const std::vector<StatementLine>& lines = account.lines;
    std::vector<LineKey> keys(lines.size());
    // The lines of each FITID, and whether they are all alike.
    std::map<std::string_view, std::vector<std::size_t>> byBankId;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].fitId.empty() && LineProblem(lines[i]).empty())
            byBankId[lines[i].fitId].push_back(i);
    auto alike = [&](const StatementLine& a, const StatementLine& b) {
        return a.date == b.date && a.amount == b.amount && a.payee == b.payee;
    };
    std::vector<bool> trusted(lines.size(), false);
    for (const auto& [id, group] : byBankId) {
        bool allAlike = true;
        for (std::size_t k = 0; k < group.size(); ++k) {
            const std::size_t i = group[k];
            allAlike = allAlike && alike(lines[i], lines[group.front()]);
            for (std::size_t j = 0; j < k && keys[i].duplicateOf < 0; ++j)
                if (alike(lines[group[j]], lines[i]))
                    keys[i].duplicateOf = static_cast<int>(group[j]);
        }
        for (std::size_t i : group)
            trusted[i] = allAlike;
    }

    // Every importable line with a FITID gets a FITID key, numbered per FITID and amount, even
    // when that key is not used, so it can serve as legacyKey. A line keeps the FITID key when its
    // FITID is trusted or it duplicates an earlier line; bankId is set only in the first case.
    // Otherwise the key comes from the line's content with the FITID cleared. Lines with a problem
    // keep an empty LineKey.
    std::map<std::pair<std::string, Cents>, int> byFitId;
    std::map<std::tuple<Date, Cents, std::string, std::string, std::string>, int> byContent;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const StatementLine& line = lines[i];
        LineKey& k = keys[i];
        if (!LineProblem(line).empty())
            continue;
        const std::string fileKey =
            line.fitId.empty() ? std::string()
                               : ImportKeyDigest(ImportKeyText(
                                     account.id, line, ++byFitId[{line.fitId, line.amount}]));
        if (!line.fitId.empty() && (trusted[i] || k.duplicateOf >= 0)) {
            k.key = fileKey;
            k.bankId = trusted[i];
            continue;
        }
        StatementLine content = line;
        content.fitId.clear();
        k.key = ImportKeyDigest(ImportKeyText(
            account.id, content,
            ++byContent[{line.date, line.amount, line.payee, line.memo, line.checkNumber}]));
        k.legacyKey = fileKey;
    }
    return keys;
}

std::vector<std::string> ImportKeys(const StatementAccount& account) {
    std::vector<std::string> keys;
    keys.reserve(account.lines.size());
    for (LineKey& k : ImportLineKeys(account))
        keys.push_back(std::move(k.key));
    return keys;
}

// Hashes the old key and the new date under a prefix of its own, so the text it hashes always
// differs from any text ImportKeyText builds.
std::string RedatedKey(std::string_view key, const Date& date) {
    std::string text = "corvane-redated-1;";
    AddField(text, key);
    AddField(text, DateText(date));
    return ImportKeyDigest(text);
}

// Accepts exactly 32 characters, each a digit or a lowercase a to f.
bool IsImportKey(std::string_view text) {
    if (text.size() != 2 * kKeyDigestBytes)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace corvane

#include "statement/import_key.h"

#include "statement/import_entry.h"
#include "statement/sha256.h"

#include <map>
#include <tuple>

namespace corvane {

namespace {

constexpr std::size_t kKeyDigestBytes = 16;

// Each field with its length in front, so no text can run into the next field.
void AddField(std::string& key, std::string_view field) {
    key += std::to_string(field.size());
    key += ':';
    key += field;
    key += ';';
}

std::string DateText(const Date& date) {
    return std::to_string(date.year * 10000 + date.month * 100 + date.day);
}

} // namespace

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

std::vector<std::string> ImportKeys(const StatementAccount& account) {
    std::vector<std::string> keys;
    keys.reserve(account.lines.size());
    std::map<std::pair<std::string, Cents>, int> byFitId;
    std::map<std::tuple<Date, Cents, std::string, std::string, std::string>, int> byContent;
    for (const StatementLine& line : account.lines) {
        if (!LineProblem(line).empty()) {
            keys.emplace_back();
            continue;
        }
        const int occurrence =
            line.fitId.empty()
                ? ++byContent[{line.date, line.amount, line.payee, line.memo, line.checkNumber}]
                : ++byFitId[{line.fitId, line.amount}];
        keys.push_back(ImportKeyDigest(ImportKeyText(account.id, line, occurrence)));
    }
    return keys;
}

bool IsImportKey(std::string_view text) {
    if (text.size() != 2 * kKeyDigestBytes)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace corvane

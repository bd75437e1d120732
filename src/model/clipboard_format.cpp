/*
 * Moves account entries through the clipboard in two forms: a private format whose records carry
 * every field and can be pasted back, and tab-separated plain text for other programs. Copy and
 * cut build both forms from the selected positions and put them on the clipboard together; cut
 * then moves the removed entries into the undo list. Paste reads only the private format, checks
 * each record and inserts the ones that pass into the entry list.
 */
#include "model/clipboard_format.h"

#include "model/money.h"
#include "model/storable.h"
#include "platform/host.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace corvane {

namespace {

// A type's digit is its index here plus one, so this order is part of the clip format: Deposit is
// fifth and travels as '5'.
constexpr std::int32_t kClipTypes[] = {Check,         ATMWithdrawal, AutomaticWithdrawal,
                                       OtherDebit,    Deposit,       Interest,
                                       OtherIncrease, DebitCard,     Unknown};

constexpr const char* kUnsupportedFormat =
    "Unsupported Clipboard Format, Corvane can only paste entries cut out of a Corvane "
    "Document.  Use Cut Entries or Copy Entries to Cut or Copy Corvane Formatted Entries. ";

} // namespace

char TypeClipDigit(std::int32_t type) {
    for (int i = 0; i < 9; ++i)
        if (kClipTypes[i] == type)
            return static_cast<char>('1' + i);
    return '9'; // Unknown; no other code is ever held, and a missing digit would misalign
}

std::int32_t TypeFromClipDigit(char digit) {
    if (digit < '1' || digit > '9')
        return Unknown;
    return kClipTypes[digit - '1'];
}

std::string BuildCorvaneClipText(const std::vector<Entry>& entries) {
    // The parser skips this space by starting at position 1.
    std::string text = " ";
    for (const Entry& e : entries) {
        // A record is the cleared flag and the type digit, a CR, then six fields, each ending in a
        // CR: a cleared Check starts "11\r".
        text += e.cleared ? '1' : '2';
        text += TypeClipDigit(e.type);
        text += '\r';
        for (std::string_view field : {e.checkNumber.view(), e.month.view(), e.day.view(),
                                       e.year.view(), e.comment.view(), e.amount.view()}) {
            text.append(field);
            text += '\r';
        }
    }
    // Ends the list where a cleared flag would stand; flags are written only as '1' or '2', so it
    // cannot be read as a record.
    text += '9';
    return text;
}

std::string BuildPlainClipText(const std::vector<Entry>& entries) {
    std::string text = " ";
    for (const Entry& e : entries) {
        text += RegisterText(e);
        text += '\t';
        std::string money = FormatMoney(e.amount.view());
        if (IsDebitType(e.type))
            text += money + "\t\t";
        else
            text += "\t" + money + "\t";
        text += ShortDate(e);
        text += '\t';
        text.append(e.comment.view());
        text += "\r\n";
    }
    return text;
}

std::vector<Entry> ParseCorvaneClipText(std::string_view data) {
    // Text after the first NUL is dropped before parsing.
    data = data.substr(0, data.find('\0'));
    std::vector<Entry> entries;
    std::size_t pos = 1; // after the leading space
    auto field = [&]() -> std::optional<std::string_view> {
        std::size_t cr = data.find('\r', pos);
        if (cr == std::string_view::npos)
            return std::nullopt;
        std::string_view f = data.substr(pos, cr - pos);
        pos = cr + 1;
        return f;
    };
    while (pos < data.size() && data[pos] != '9') {
        if (pos + 2 > data.size())
            break;
        Entry e;
        e.cleared = data[pos] == '1' ? 1 : 0;
        e.type = TypeFromClipDigit(data[pos + 1]);
        // The CR is skipped without being checked; the fields are then found by searching for CRs.
        pos += 3; // the two digits and the CR after them
        std::array<std::optional<std::string_view>, 6> f;
        for (std::size_t k = 0; k < f.size(); ++k)
            f[k] = pos <= data.size() ? field() : std::nullopt;
        // A missing sixth field means the data ended early: parsing stops and keeps the records
        // already accepted.
        if (!f[5])
            break;
        // Data from elsewhere must not break the account file: a check number ends at its
        // first blank, a comment keeps no control characters, and a record whose date or
        // amount could not be saved and read back is left out.
        auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; };
        std::string_view number = *f[0];
        number =
            number.substr(0, std::find_if(number.begin(), number.end(), isBlank) - number.begin());
        auto isWord = [&](std::string_view t) {
            return !t.empty() && std::none_of(t.begin(), t.end(), isBlank);
        };
        auto isDigits = [](std::string_view t) {
            return !t.empty() &&
                   std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        // A record with an empty or blank-containing date field, or an amount that is not all
        // digits, is skipped; pos has already moved past it, so later records still parse.
        if (!isWord(*f[1]) || !isWord(*f[2]) || !isWord(*f[3]) || !isDigits(*f[5]))
            continue;
        std::string comment(*f[4]);
        for (char& c : comment)
            if (static_cast<unsigned char>(c) < ' ' || c == 0x7F)
                c = ' ';
        e.checkNumber = number;
        e.month = *f[1];
        e.day = *f[2];
        e.year = *f[3];
        e.comment = comment;
        e.amount = *f[5];
        // Over-long date fields (123/123/12345) would come back cut on the next open.
        if (!EntryFitsFile(e))
            continue;
        entries.push_back(e);
    }
    return entries;
}

bool CopyOrCutEntries(Host& host, bool cut, DLL<Entry>& entries, DLL<Entry>& undo,
                      DLL<std::int32_t>& selection) {
    // Positions in selection order; one out of range or repeated is ignored rather than
    // letting it remove the wrong entry.
    std::vector<std::int32_t> positions;
    // Indexed by 1-based position, hence the extra slot.
    std::vector<bool> seen(static_cast<std::size_t>(entries.count()) + 1, false);
    for (std::int32_t i = 1; i <= selection.count(); ++i) {
        std::int32_t p = selection.Get(i);
        if (p >= 1 && p <= entries.count() && !seen[static_cast<std::size_t>(p)]) {
            seen[static_cast<std::size_t>(p)] = true;
            positions.push_back(p);
        }
    }
    if (!positions.empty()) {
        std::vector<Entry> chosen;
        for (std::int32_t p : positions)
            chosen.push_back(entries.Get(p));
        // When the clipboard cannot be set, nothing is removed or deselected, so a failed cut
        // loses no entries.
        if (!host.setClipboard({{kClipFormatCorvane, BuildCorvaneClipText(chosen)},
                                {kClipFormatText, BuildPlainClipText(chosen)}}))
            return false;
    }
    if (cut) {
        undo.clear();
        // Removing from the highest position down keeps the lower positions still to be removed
        // pointing at the right entries.
        std::sort(positions.begin(), positions.end(), std::greater<>());
        for (std::int32_t p : positions) {
            Entry e = entries.Get(p);
            entries.Remove(p);
            e.selected = 0;
            undo.Insert(undo.count(), e);
        }
    }
    // Clears the flag on every entry, including ones not in selection, so the flags and the
    // emptied selection agree.
    for (std::int32_t p = 1; p <= entries.count(); ++p) {
        Entry e = entries.Get(p);
        if (e.selected) {
            e.selected = 0;
            entries.Replace(p, e);
        }
    }
    selection.clear();
    return true;
}

// Returns how many entries were inserted; -1 only when the format is absent or its data cannot be
// read, so 0 means the data held no usable record.
int PasteEntries(Host& host, DLL<Entry>& entries) {
    if (!host.clipboardHas(kClipFormatCorvane)) {
        host.messageBox(kUnsupportedFormat, "Error");
        return -1;
    }
    std::optional<std::string> data = host.clipboardData(kClipFormatCorvane);
    if (!data) {
        host.messageBox("Could not allocate memory", "Error");
        return -1;
    }
    std::vector<Entry> pasted = ParseCorvaneClipText(*data);
    for (const Entry& e : pasted)
        entries.Insert(0, e);
    return static_cast<int>(pasted.size());
}

} // namespace corvane

#include "model/account_file.h"

#include "model/atomic_file.h"
#include "model/encrypted_account.h"
#include "model/scramble.h"
#include "model/sort.h"
#include "model/storable.h"
#include "model/text_stream.h"
#include "platform/host.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

namespace {

// A word of the entry line ends at the first blank or control character there is, and the
// reader keeps only its first `keep` characters: the writer stops at the same places, so
// what it writes is what the reader gives back.
void appendWord(std::string& line, std::string_view text, std::size_t keep) {
    std::size_t n = 0;
    while (n < text.size() && n < keep && text[n] != ' ' && !IsControlChar(text[n]))
        ++n;
    line.append(text.data(), n);
    line += ' ';
}

void AppendEntryLine(std::string& line, const Entry& e) {
    appendWord(line, e.checkNumber.view(), 9);
    appendWord(line, e.month.view(), 2);
    appendWord(line, e.day.view(), 2);
    appendWord(line, e.year.view(), 4);
    std::string_view comment = e.comment.view().substr(0, 30);
    line.append(std::to_string(comment.size())).append(" ");
    const std::size_t at = line.size();
    line.append(comment);
    if (HasControlChar(comment))
        std::replace_if(line.begin() + static_cast<std::ptrdiff_t>(at), line.end(), IsControlChar,
                        ' ');
    line.append(e.cleared ? " Cleared " : " UnCleared ");
    line.append(TypeKeyword(e.type)).append(" ");
    // The reader takes an amount that is not all digits for a damaged line: only the digits
    // that count (those before anything else) are written, and 0 when there are none.
    std::string_view amount = e.amount.view();
    std::size_t digits = 0;
    while (digits < amount.size() && digits < 19 && amount[digits] >= '0' && amount[digits] <= '9')
        ++digits;
    if (digits == 0)
        line += '0';
    else
        line.append(amount.data(), digits);
}

} // namespace

std::string EntryLine(const Entry& e) {
    std::string line;
    line.reserve(112);
    AppendEntryLine(line, e);
    return line;
}

namespace {

// Walks an entry line field by field; each field ends at the next space, which is skipped.
// Works on raw pointers: this runs once per entry of every file opened.
class LineScanner {
public:
    explicit LineScanner(std::string_view line)
        : m_pos(line.data()), m_end(line.data() + line.size()) {}

    std::string_view field(std::size_t keep) {
        const char* start = m_pos;
        while (m_pos != m_end && *m_pos != ' ')
            ++m_pos;
        std::string_view f(start, std::min(static_cast<std::size_t>(m_pos - start), keep));
        skipSpace();
        return f;
    }

    // Exactly n characters whatever they are, stopping early only at the end of the line.
    std::string_view counted(std::size_t n, std::size_t keep) {
        const char* start = m_pos;
        m_pos += std::min(n, static_cast<std::size_t>(m_end - m_pos));
        std::string_view f(start, std::min(static_cast<std::size_t>(m_pos - start), keep));
        skipSpace();
        return f;
    }

    // The same, into an entry's field.
    template <std::size_t N> void field(FixedText<N>& to, std::size_t keep) { to = field(keep); }
    template <std::size_t N> void counted(FixedText<N>& to, std::size_t n, std::size_t keep) {
        to = counted(n, keep);
    }

private:
    void skipSpace() {
        if (m_pos != m_end && *m_pos == ' ')
            ++m_pos;
    }

    const char* m_pos;
    const char* m_end;
};

// The same walk over a line known to hold no control character (so no NUL) and at most
// kAccountLineKeep long, as the reader's usual line is; what it gives is what ParseEntryLine
// gives. The spaces of the line are found up front, sixteen bytes at a time where SSE2 is
// there, as bits, so each field's end is one bit search. room: the bytes that may be read
// from the line's start (the line and what follows it in its buffer), so that fields are
// copied in one piece. This runs once per entry of every file opened.
class PlainLineScanner {
public:
    static constexpr std::size_t kLongest = 191;

    PlainLineScanner(std::string_view line, std::size_t room)
        : m_line(line.data()), m_size(line.size()), m_room(room) {
        std::size_t i = 0;
#if defined(__SSE2__)
        const __m128i space = _mm_set1_epi8(' ');
        for (; i < m_size && m_room - i >= 16; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_line + i));
            const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, space)));
            m_stops[i / 64] |= std::uint64_t{bits} << (i % 64);
        }
#endif
        for (; i < m_size; ++i)
            if (m_line[i] == ' ')
                m_stops[i / 64] |= std::uint64_t{1} << (i % 64);
        // Nothing past the line counts, and its end stops every field.
        m_stops[m_size / 64] &= (std::uint64_t{1} << (m_size % 64)) - 1;
        for (std::size_t w = m_size / 64 + 1; w < std::size(m_stops); ++w)
            m_stops[w] = 0;
        m_stops[m_size / 64] |= std::uint64_t{1} << (m_size % 64);
    }

    // A field ends at a space, which is passed over, or at the line's end.
    template <std::size_t N> void field(FixedText<N>& to, std::size_t keep) {
        const std::size_t stop = nextStop();
        to.assignPlain(m_line + m_pos, std::min(stop - m_pos, keep), m_room - m_pos);
        m_pos = stop + (stop != m_size ? 1 : 0);
    }
    std::string_view field(std::size_t keep) {
        const std::size_t start = m_pos, stop = nextStop();
        m_pos = stop + (stop != m_size ? 1 : 0);
        return std::string_view(m_line + start, std::min(stop - start, keep));
    }
    template <std::size_t N> void counted(FixedText<N>& to, std::size_t n, std::size_t keep) {
        const std::size_t start = m_pos;
        m_pos += std::min(n, m_size - m_pos);
        to.assignPlain(m_line + start, std::min(m_pos - start, keep), m_room - start);
        skipSpace();
    }

private:
    // The first space at or after the current place, or the line's end.
    std::size_t nextStop() const {
        std::size_t w = m_pos / 64;
        std::uint64_t bits = m_stops[w] & (~std::uint64_t{0} << (m_pos % 64));
        while (bits == 0)
            bits = m_stops[++w];
        return w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    }
    void skipSpace() {
        if (m_pos != m_size && m_line[m_pos] == ' ')
            ++m_pos;
    }

    const char* m_line;
    std::size_t m_size;
    std::size_t m_room;
    std::size_t m_pos = 0;
    std::uint64_t m_stops[3] = {}; // bit i: a space at i, or i is the line's end
};
static_assert(kAccountLineKeep <= PlainLineScanner::kLongest);

// The fields of an entry line, in their order, with the most of each that is kept; the
// comment is preceded by its length.
template <class Scanner> void ReadEntryFields(Scanner& scan, Entry& e) {
    e.selected = 0;
    scan.field(e.checkNumber, 9);
    scan.field(e.month, 2);
    scan.field(e.day, 2);
    scan.field(e.year, 4);
    const int length = ParseInt(scan.field(29));
    scan.counted(e.comment, static_cast<std::size_t>(std::max(length, 0)), 30);
    e.cleared = scan.field(19) == "Cleared" ? 1 : 0;
    e.type = TypeFromKeyword(scan.field(29));
    scan.field(e.amount, 19);
}

void ParsePlainEntryLine(std::string_view line, std::size_t room, Entry& e) {
    if (line.size() > PlainLineScanner::kLongest) {
        ParseEntryLine(line, e);
        return;
    }
    PlainLineScanner scan(line, room);
    ReadEntryFields(scan, e);
}

} // namespace

Entry ParseEntryLine(std::string_view line) {
    Entry e;
    ParseEntryLine(line, e);
    return e;
}

void ParseEntryLine(std::string_view line, Entry& e) {
    LineScanner scan(line);
    ReadEntryFields(scan, e);
}

std::string AccountFileBytes(const DLL<Entry>& entries, Cents startingBalance,
                             const std::string& password, int hasPassword, std::minstd_rand* pad) {
    auto transform = [&](std::string_view text) {
        if (!hasPassword)
            return std::string(text);
        return pad ? ScrambleLine(text, *pad) : ScrambleLine(text);
    };
    TextWriter out;
    out.reserve(static_cast<std::size_t>(entries.count()) * (hasPassword ? 84 : 64) + 256);
    out.writeLine(hasPassword ? "corvanep" : "corvane");
    if (hasPassword) {
        std::string kept = RemoveControlChars(password);
        kept.resize(std::min(kept.size(), kStoredPasswordLimit));
        out.writeLine(transform(kept));
    }
    out.writeLine(transform(LongToText(startingBalance)));
    // Each entry is read where it lies and its line built in one reused buffer.
    std::string line;
    entries.forEach([&](const Entry& e) {
        line.clear();
        AppendEntryLine(line, e);
        if (hasPassword)
            out.write(transform(line));
        else
            out.write(line);
        out.write(" \r\n"); // the line feed is written as CR LF, so the line ends CR CR LF
    });
    return out.take();
}

int WriteAccountFile(const std::string& path, const DLL<Entry>& entries, Cents startingBalance,
                     const std::string& password, int hasPassword, std::minstd_rand* pad) {
    std::string bytes = AccountFileBytes(entries, startingBalance, password, hasPassword, pad);
    // A new account file is its owner's alone: it holds someone's finances.
    return WriteFileAtomically(path, bytes, FileAttributes{}).written ? 1 : 0;
}

namespace {

// The password line. An older build let a pasted line feed, CR or 0x1A into a password and
// wrote it into the line itself; such a line is taken back from its raw bytes (the 80
// characters that ScrambleLine made, with the writer's CR LF for each line feed undone), so
// that the file still opens.
std::string ReadPasswordLine(TextReader& in, AccountReadReport& report) {
    const std::string_view raw = in.rawRest();
    std::string_view line;
    bool terminated = false;
    std::string password;
    if (!in.readLine(line, kAccountLineKeep, &terminated)) {
        ++report.unreadLines;
        return password;
    }
    if (UnscrambleWholeLine(line, password))
        return password;
    std::string scrambled;
    std::size_t i = 0;
    while (scrambled.size() < 80 && i < raw.size()) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            scrambled += '\n';
            i += 2;
        } else {
            scrambled += raw[i++];
        }
    }
    std::size_t end = i;
    while (end < raw.size() && raw[end] == '\r')
        ++end;
    std::string recovered;
    if ((end == raw.size() || raw[end] == '\n') && UnscrambleWholeLine(scrambled, recovered)) {
        // Continue after the recovered line; the reader already passed the first part of it.
        const std::size_t consumed = raw.size() - in.rawRest().size();
        in.skipRaw(std::min(end + 1, raw.size()) - std::min(consumed, end + 1));
        return recovered;
    }
    ++report.unreadLines;
    return UnscrambleLine(line);
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A plain entry line that ends with its cleared word, a type and an amount: a last line cut
// short almost always fails this.
bool WholeEntryLine(std::string_view line) {
    if (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    std::size_t amountAt = line.rfind(' ');
    if (amountAt == std::string_view::npos)
        return false;
    if (!AllDigits(line.substr(amountAt + 1)))
        return false;
    line = line.substr(0, amountAt);
    std::size_t typeAt = line.rfind(' ');
    if (typeAt == std::string_view::npos || typeAt + 1 == line.size())
        return false;
    line = line.substr(0, typeAt);
    return line.ends_with(" Cleared") || line.ends_with(" UnCleared");
}

bool WholeNumber(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    return AllDigits(text);
}

} // namespace

namespace {

// Entries appended in file order and checked for chronological order.
struct OrderedReading {
    ChronologicalCheck check;
};

// ordered: entries go to the end, as OrderedReading says; otherwise each goes to the front.
int parseAccount(TextReader& in, DLL<Entry>& entries, Cents& startingBalance, std::string& password,
                 int& hasPassword, const PasswordPrompt& prompt, AccountReadReport* reportOut,
                 OrderedReading* ordered = nullptr) {
    AccountReadReport report;
    std::string word = in.readWord(kAccountLineKeep);
    if (word != "corvane" && word != "corvanep")
        return 0;
    in.skipChar();
    const bool protectedFile = word == "corvanep";

    if (protectedFile) {
        password = ReadPasswordLine(in, report);
        if (!prompt || !prompt(password)) {
            password.clear();
            return -1;
        }
        // What the prompt accepted: the stored password without the control characters
        // that no saved password may hold any more.
        if (HasControlChar(password))
            password = RemoveControlChars(password);
    }

    std::string_view line;
    std::string unscrambled;
    bool terminated = false;
    startingBalance = 0;
    if (in.readLine(line, kAccountLineKeep, &terminated)) {
        // A balance that is not a whole number (letters among its digits) is damage too: it is
        // counted and left out, as a damaged entry line is.
        if (protectedFile) {
            const bool whole = UnscrambleWholeLine(line, unscrambled);
            if (whole && !unscrambled.empty() && !WholeNumber(unscrambled))
                ++report.unreadLines;
            else if (whole || terminated)
                startingBalance = ParseLong(unscrambled);
            if (!whole)
                ++report.unreadLines;
        } else if (WholeNumber(line) || (terminated && line.empty())) {
            startingBalance = ParseLong(line);
        } else {
            ++report.unreadLines;
        }
    }

    bool plain = false;
    Entry parsed;
    while (in.readLine(line, kAccountLineKeep, &terminated, &plain)) {
        // Blank lines hold nothing; the entries after one are still read.
        if (line.empty())
            continue;
        if (protectedFile) {
            if (line.back() == ' ')
                line.remove_suffix(1);
            // A damaged line is left out and counted; the entries after it are kept.
            if (!UnscrambleWholeLine(line, unscrambled)) {
                ++report.unreadLines;
                continue;
            }
            line = unscrambled;
            plain = !HasControlChar(line);
        } else if (!terminated && !WholeEntryLine(line)) {
            // A last line without its line feed is used only when it is whole.
            ++report.unreadLines;
            continue;
        }
        if (plain)
            ParsePlainEntryLine(line, in.roomAt(line), parsed); // sets every field
        else
            ParseEntryLine(line, parsed);
        // An amount is cents digits: one with letters among them (or none at all) is a damaged
        // line, whose value nobody can know.
        if (!AllDigits(parsed.amount.view())) {
            ++report.unreadLines;
            continue;
        }
        if (!plain)
            parsed = StorableEntry(parsed);
        if (ordered) {
            entries.Insert(entries.count(), parsed);
            ordered->check.next(entries.last());
        } else {
            entries.Insert(0, parsed);
        }
    }
    hasPassword = protectedFile ? 1 : 0;
    if (reportOut)
        *reportOut = report;
    return 1;
}

} // namespace

int ParseAccountBytes(std::string bytes, DLL<Entry>& entries, Cents& startingBalance,
                      std::string& password, int& hasPassword, const PasswordPrompt& prompt,
                      AccountReadReport* report) {
    TextReader in(std::move(bytes), 0, true);
    return parseAccount(in, entries, startingBalance, password, hasPassword, prompt, report);
}

std::string UnreadLinesMessage(std::int32_t unreadLines) {
    if (unreadLines == 1)
        return "1 line of this account could not be read and is left out.  The entries that "
               "could be read are shown.  Saving will write the account without that line; "
               "keep a copy of the file first if you need it.";
    return std::to_string(unreadLines) +
           " lines of this account could not be read and are left out.  The entries that could "
           "be read are shown.  Saving will write the account without those lines; keep a copy "
           "of the file first if you need them.";
}

namespace {

// What opening does with the bytes of an account: entries appended in file order, sorted
// chronologically afterwards unless they were in that order already.
int parseChronologically(TextReader& in, DLL<Entry>& entries, Cents& startingBalance,
                         std::string& password, int& hasPassword, const PasswordPrompt& prompt,
                         AccountReadReport* report) {
    // Appending keeps what the list held ahead of the entries read; only an empty list can be
    // known to be in order from the entries alone.
    const bool wasEmpty = entries.count() == 0;
    OrderedReading ordered;
    const int result =
        parseAccount(in, entries, startingBalance, password, hasPassword, prompt, report, &ordered);
    if (wasEmpty && ordered.check.inOrder())
        return result;
    if (entries.count() > 0)
        SortTheEntries(entries, SortChronological);
    return result;
}

// chronological: the reading ReadAccountChronologically makes, else ReadAccountFile's.
int readAccountFile(Host& host, const std::string& path, DLL<Entry>& entries,
                    Cents& startingBalance, std::string& password, int& hasPassword,
                    const PasswordPrompt& prompt, AccountUnlock* unlock, bool chronological) {
    FileBytes bytes;
    FileReadResult read;
    try {
        read = ReadRegularFile(path, bytes);
    } catch (const std::bad_alloc&) {
        read = FileReadResult::TooLarge;
    }
    switch (read) {
    case FileReadResult::Read:
        break;
    case FileReadResult::NotRegular:
        host.messageBox("This is not an account file: Corvane opens only ordinary files, not "
                        "folders, devices or pipes.",
                        "Error");
        return 0;
    case FileReadResult::TooLarge:
        host.messageBox("This file is far larger than any account file; Corvane did not read it.",
                        "Error");
        return 0;
    default:
        host.messageBox("Error Reading File", "Error");
        return 0;
    }
    if (bytes.view().empty()) {
        host.messageBox("This file is empty: it holds no account.", "Error");
        return 0;
    }
    // An encrypted account is read from its decrypted bytes, which are wiped afterwards.
    std::string decrypted;
    std::string_view view = bytes.view();
    const bool encrypted = IsAgeFile(view);
    struct Wipe {
        std::string& text;
        ~Wipe() { WipeText(text); }
    } wipe{decrypted};
    if (encrypted) {
        std::string why;
        try {
            switch (DecryptAccountBytes(view, unlock, decrypted, why)) {
            case DecryptResult::Opened:
                break;
            case DecryptResult::Cancelled:
                return 0;
            case DecryptResult::Failed:
                host.messageBox(why, "Encrypted Account", MessageButtons::Ok, MessageIcon::Warning);
                return 0;
            }
        } catch (const std::bad_alloc&) {
            host.messageBox("There is not enough memory to open this account.", "Error");
            return 0;
        }
        view = decrypted;
    }
    AccountReadReport report;
    int result;
    try {
        TextReader in = TextReader::Over(view, 0, true);
        result = chronological ? parseChronologically(in, entries, startingBalance, password,
                                                      hasPassword, prompt, &report)
                               : parseAccount(in, entries, startingBalance, password, hasPassword,
                                              prompt, &report);
    } catch (const std::bad_alloc&) {
        entries.clear();
        host.messageBox("There is not enough memory to open this account.", "Error");
        return 0;
    }
    if (result == 0)
        host.messageBox(encrypted ? "The password is right, but what this encrypted file holds "
                                    "is not a Corvane account."
                                  : "Error Reading File",
                        "Error");
    if (result == 1 && encrypted) {
        // What the file holds inside is always plain; the file itself is protected.
        password.clear();
        hasPassword = 1;
    }
    if (result == 1)
        RemoveAbandonedSavesBeside(path); // what saves killed before left beside the account
    if (result == 1 && report.unreadLines > 0)
        host.messageBox(UnreadLinesMessage(report.unreadLines), "Damaged Account",
                        MessageButtons::Ok, MessageIcon::Warning);
    return result == 1 ? 1 : 0;
}

} // namespace

int ReadAccountFile(Host& host, const std::string& path, DLL<Entry>& entries,
                    Cents& startingBalance, std::string& password, int& hasPassword,
                    const PasswordPrompt& prompt, AccountUnlock* unlock) {
    return readAccountFile(host, path, entries, startingBalance, password, hasPassword, prompt,
                           unlock, false);
}

int ReadAccountChronologically(Host& host, const std::string& path, DLL<Entry>& entries,
                               Cents& startingBalance, std::string& password, int& hasPassword,
                               const PasswordPrompt& prompt, AccountUnlock* unlock) {
    return readAccountFile(host, path, entries, startingBalance, password, hasPassword, prompt,
                           unlock, true);
}

int ParseAccountBytesChronologically(std::string_view bytes, DLL<Entry>& entries,
                                     Cents& startingBalance, std::string& password,
                                     int& hasPassword, const PasswordPrompt& prompt,
                                     AccountReadReport* report) {
    TextReader in = TextReader::Over(bytes, 0, true);
    return parseChronologically(in, entries, startingBalance, password, hasPassword, prompt,
                                report);
}

} // namespace corvane

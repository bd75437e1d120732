#include "model/account_file.h"

#include "model/atomic_file.h"
#include "model/scramble.h"
#include "model/text_stream.h"
#include "platform/host.h"

namespace corvane {

std::string EntryLine(const Entry& e) {
    std::string line;
    line.reserve(112);
    line.append(e.checkNumber.view()).append(" ");
    line.append(e.month.view()).append(" ");
    line.append(e.day.view()).append(" ");
    line.append(e.year.view()).append(" ");
    line.append(std::to_string(e.comment.size())).append(" ");
    line.append(e.comment.view()).append(" ");
    line.append(e.cleared ? "Cleared" : "UnCleared").append(" ");
    line.append(TypeKeyword(e.type)).append(" ");
    line.append(e.amount.view());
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

private:
    void skipSpace() {
        if (m_pos != m_end && *m_pos == ' ')
            ++m_pos;
    }

    const char* m_pos;
    const char* m_end;
};

} // namespace

Entry ParseEntryLine(std::string_view line) {
    LineScanner scan(line);
    Entry e;
    e.selected = 0;
    e.checkNumber = scan.field(9);
    e.month = scan.field(2);
    e.day = scan.field(2);
    e.year = scan.field(4);
    int length = ParseInt(scan.field(29));
    e.comment = scan.counted(static_cast<std::size_t>(std::max(length, 0)), 30);
    e.cleared = scan.field(19) == "Cleared" ? 1 : 0;
    e.type = TypeFromKeyword(scan.field(29));
    e.amount = scan.field(19);
    return e;
}

std::string AccountFileBytes(DLL<Entry>& entries, Cents startingBalance,
                             const std::string& password, int hasPassword, std::minstd_rand* pad) {
    auto transform = [&](std::string_view text) {
        if (!hasPassword)
            return std::string(text);
        return pad ? ScrambleLine(text, *pad) : ScrambleLine(text);
    };
    TextWriter out;
    out.writeLine(hasPassword ? "corvanep" : "corvane");
    if (hasPassword)
        out.writeLine(transform(password));
    out.writeLine(transform(LongToText(startingBalance)));
    for (std::int32_t p = 1; p <= entries.count(); ++p) {
        out.write(transform(EntryLine(entries.Get(p))));
        out.write(" ");
        out.write("\r\n");
    }
    return out.bytes();
}

int WriteAccountFile(const std::string& path, DLL<Entry>& entries, Cents startingBalance,
                     const std::string& password, int hasPassword, std::minstd_rand* pad) {
    std::string bytes = AccountFileBytes(entries, startingBalance, password, hasPassword, pad);
    return WriteFileAtomically(path, bytes) ? 1 : 0;
}

int ParseAccountBytes(std::string bytes, DLL<Entry>& entries, Cents& startingBalance,
                      std::string& password, int& hasPassword, const PasswordPrompt& prompt) {
    TextReader in(std::move(bytes));
    std::string word = in.readWord(kAccountLineKeep);
    if (word != "corvane" && word != "corvanep")
        return 0;
    in.skipChar();
    const bool protectedFile = word == "corvanep";

    std::string_view line;
    std::string unscrambled;
    bool terminated = false;
    auto nextLine = [&]() {
        return in.readLine(line, kAccountLineKeep, &terminated) && terminated;
    };

    if (protectedFile) {
        password = nextLine() ? UnscrambleLine(line) : std::string();
        if (!prompt || !prompt(password)) {
            password.clear();
            return -1;
        }
    }

    if (nextLine())
        startingBalance = ParseLong(protectedFile ? UnscrambleLine(line) : line);
    else
        startingBalance = 0;

    while (nextLine() && !line.empty()) {
        if (protectedFile) {
            if (line.back() == ' ')
                line.remove_suffix(1);
            unscrambled = UnscrambleLine(line);
            line = unscrambled;
            // A damaged protected line reads as empty and, like an empty line, ends the list.
            if (line.empty())
                break;
        }
        entries.Insert(0, ParseEntryLine(line));
    }
    hasPassword = protectedFile ? 1 : 0;
    return 1;
}

int ReadAccountFile(Host& host, const std::string& path, DLL<Entry>& entries,
                    Cents& startingBalance, std::string& password, int& hasPassword,
                    const PasswordPrompt& prompt) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        host.messageBox("Error Reading File", "Error");
        return 0;
    }
    int result = ParseAccountBytes(std::move(bytes), entries, startingBalance, password,
                                   hasPassword, prompt);
    if (result == 0)
        host.messageBox("Error Reading File", "Error");
    return result == 1 ? 1 : 0;
}

} // namespace corvane

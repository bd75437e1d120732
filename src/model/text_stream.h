#pragma once

#include "model/large_memory.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

// Builds file text the way every file of the program is written: each "\n" becomes "\r\n", so
// a line written with "\r\n" ends in CR CR LF on disk.
class TextWriter {
public:
    void write(std::string_view text);
    void writeLine(std::string_view text) {
        write(text);
        write("\r\n");
    }
    const std::string& bytes() const { return m_bytes; }
    void reserve(std::size_t n) { m_bytes.reserve(n); }
    // The bytes, handed over without a copy; the writer is empty afterwards.
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// Reads file bytes the way every file of the program is read: CR bytes vanish wherever they
// stand and byte 0x1A ends the text, so CR CR LF, CR LF and LF line ends all read alike.
class TextReader {
public:
    explicit TextReader(std::string bytes);
    // Reads from start on. With innerEndBytesAreData, byte 0x1A ends the text only where
    // nothing but 0x1A bytes and blanks follow it; one with data after it is kept as a
    // character (files damaged by older builds keep the lines behind it).
    TextReader(std::string bytes, std::size_t start, bool innerEndBytesAreData);
    // The same over bytes that the caller keeps, unchanged, for as long as the reader is used.
    static TextReader Over(std::string_view bytes, std::size_t start, bool innerEndBytesAreData);
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    bool atEnd();

    // The next line without its LF. At most maxKeep characters are kept, and a NUL ends the
    // kept text; the rest of the line is skipped. Returns false at the end of the text;
    // terminated tells whether the line ended with LF (a last line may not).
    bool readLine(std::string& line, std::size_t maxKeep, bool* terminated = nullptr);
    // The same without a copy: the view lasts as long as the reader. plain, when given, tells
    // whether the line holds no control character (which the reader finds on its way anyway).
    bool readLine(std::string_view& line, std::size_t maxKeep, bool* terminated = nullptr,
                  bool* plain = nullptr);

    // How many bytes may be read from the start of a line this reader returned (the line and
    // what follows it in the reader's storage); at least the line's length.
    std::size_t roomAt(std::string_view line) const {
        return line.data() == m_lastLine ? m_lastRoom : roomAtSlowly(line);
    }

    // Skips blanks, then reads a word up to the next blank (at most maxKeep characters kept).
    std::string readWord(std::size_t maxKeep);
    // Consumes one character; returns false at the end.
    bool skipChar();

    // The unread bytes as they are, carriage returns included, and a way to step over some
    // of them; for the rare line that needs its raw bytes.
    std::string_view rawRest() const;
    void skipRaw(std::size_t n);

private:
    struct Borrowed {};
    TextReader(Borrowed, std::string_view bytes, std::size_t start, bool innerEndBytesAreData);
    void setEnd(bool innerEndBytesAreData);
    std::size_t roomAtSlowly(std::string_view line) const;

    std::string m_owned;     // the bytes, unless they are the caller's
    std::string_view m_text; // CR bytes are skipped as the text is read, not removed up front
    std::size_t m_pos = 0;
    std::string m_scratch;
    const char* m_lastLine = nullptr; // the last usual line read, and the bytes from its start
    std::size_t m_lastRoom = 0;
};

// No file of the program comes near this size; a larger one is not read into memory.
inline constexpr std::size_t kReadFileLimit = std::size_t{512} << 20;

enum class FileReadResult { Read, CannotOpen, NotRegular, TooLarge, Failed };

// Memory for a whole file, taken through AllocateLarge and not cleared first.
struct FileBytes {
    LargeArray<char> memory;
    std::size_t size = 0;
    std::string_view view() const { return std::string_view(memory.data(), size); }
};

// Reads a whole file. Only a regular file of at most limit bytes is read: a folder, a device
// (a link to /dev/zero), a pipe or a huge file is refused before anything is read.
FileReadResult ReadRegularFile(const std::string& path, std::string& bytes,
                               std::size_t limit = kReadFileLimit);
// The same into FileBytes: a large file is read straight into fresh memory, without the
// clearing and the small pages a string would cost.
FileReadResult ReadRegularFile(const std::string& path, FileBytes& bytes,
                               std::size_t limit = kReadFileLimit);
// The same; false for anything but Read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

} // namespace corvane

#pragma once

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

private:
    std::string m_bytes;
};

// Reads file bytes the way every file of the program is read: CR bytes vanish wherever they
// stand and byte 0x1A ends the text, so CR CR LF, CR LF and LF line ends all read alike.
class TextReader {
public:
    explicit TextReader(std::string bytes);

    bool atEnd();

    // The next line without its LF. At most maxKeep characters are kept, and a NUL ends the
    // kept text; the rest of the line is skipped. Returns false at the end of the text;
    // terminated tells whether the line ended with LF (a last line may not).
    bool readLine(std::string& line, std::size_t maxKeep, bool* terminated = nullptr);
    // The same without a copy: the view lasts as long as the reader.
    bool readLine(std::string_view& line, std::size_t maxKeep, bool* terminated = nullptr);

    // Skips blanks, then reads a word up to the next blank (at most maxKeep characters kept).
    std::string readWord(std::size_t maxKeep);
    // Consumes one character; returns false at the end.
    bool skipChar();

private:
    std::string m_text; // CR bytes are skipped as the text is read, not removed up front
    std::size_t m_pos = 0;
    std::string m_scratch;
};

// Reads a whole file. Returns false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

} // namespace corvane

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

// Standard output (or any descriptor) through a large buffer: a register of a million lines
// goes out in a few dozen writes.
class Output {
public:
    explicit Output(int fd = 1, std::size_t bufferSize = std::size_t{1} << 20);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void write(std::string_view text) {
        if (m_buffer.size() + text.size() > m_limit)
            flushSome(text.size());
        m_buffer.append(text);
    }
    void put(char c) {
        if (m_buffer.size() + 1 > m_limit)
            flushSome(1);
        m_buffer += c;
    }
    // The buffer itself, for writers that build a line in place; flushed when full.
    std::string& line() { return m_buffer; }
    void lineDone() {
        if (m_buffer.size() >= m_limit)
            flushSome(0);
    }
    // False when a write failed (a full disk, a closed pipe); nothing more is written then.
    bool flush();
    bool ok() const { return m_ok; }

private:
    void flushSome(std::size_t coming);

    int m_fd;
    std::size_t m_limit;
    std::string m_buffer;
    bool m_ok = true;
};

} // namespace corvane

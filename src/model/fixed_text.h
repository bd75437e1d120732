#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace corvane {

// An 8-bit text in a fixed buffer of N bytes, NUL-terminated, so at most N - 1 characters.
// Over-long input is cut; embedded NULs end the text, as they would in the stored field.
template <std::size_t N> class FixedText {
    static_assert(N >= 1 && N <= 65536);

public:
    static constexpr std::size_t capacity = N - 1;

    FixedText() { m_text[0] = '\0'; }
    FixedText(std::string_view s) { assign(s); } // NOLINT: implicit by design
    FixedText(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }

    FixedText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    FixedText& operator=(const char* s) {
        assign(s ? std::string_view(s) : std::string_view());
        return *this;
    }

    void assign(std::string_view s) {
        const std::size_t limit = std::min(s.size(), capacity);
        std::size_t n = 0;
        for (; n < limit && s[n] != '\0'; ++n)
            m_text[n] = s[n];
        m_text[n] = '\0';
        m_size = static_cast<std::uint16_t>(n);
    }

    // Takes the characters of s up to the first `stop` or the end, keeping at most `keep` of
    // them (and never past a NUL); returns how many characters it passed over. Lets a parser
    // scan a field and store it in one pass.
    std::size_t assignUpTo(std::string_view s, char stop, std::size_t keep) {
        std::size_t limit = std::min(keep, capacity);
        std::size_t n = 0, i = 0;
        for (; i < s.size() && s[i] != stop; ++i) {
            if (s[i] == '\0')
                limit = n;
            if (n < limit)
                m_text[n++] = s[i];
        }
        m_text[n] = '\0';
        m_size = static_cast<std::uint16_t>(n);
        return i;
    }

    // Takes the first n characters at s, which hold no NUL, keeping at most capacity of them.
    // When at least capacity characters can be read at s (room), they are copied in one piece
    // and only the kept ones count; this is for parsers that read text known to be free of
    // NULs out of a larger buffer.
    void assignPlain(const char* s, std::size_t n, std::size_t room) {
        n = std::min(n, capacity);
        if (room >= capacity)
            std::memcpy(m_text, s, capacity);
        else
            std::memcpy(m_text, s, n);
        m_text[n] = '\0';
        m_size = static_cast<std::uint16_t>(n);
    }

    std::string_view view() const { return std::string_view(m_text, m_size); }
    std::string str() const { return std::string(m_text, m_size); }
    const char* c_str() const { return m_text; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    operator std::string_view() const { return view(); } // NOLINT

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

private:
    // Only the text and its NUL are ever read (nothing else in the program looks past them);
    // the rest of the buffer holds whatever was there, as assignPlain copies whole widths.
    char m_text[N];
    std::uint16_t m_size = 0; // kept so that reading the text needs no scan
};

} // namespace corvane

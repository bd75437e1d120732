#include "model/text_stream.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

void TextWriter::write(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
         lf = text.find('\n', start)) {
        m_bytes.append(text.substr(start, lf - start));
        m_bytes.append("\r\n");
        start = lf + 1;
    }
    m_bytes.append(text.substr(start));
}

TextReader::TextReader(std::string bytes) : m_owned(std::move(bytes)), m_text(m_owned) {
    std::size_t eof = m_text.find('\x1a');
    if (eof != std::string::npos)
        m_text = m_text.substr(0, eof);
}

namespace {
bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

TextReader::TextReader(std::string bytes, std::size_t start, bool innerEndBytesAreData)
    : m_owned(std::move(bytes)), m_text(m_owned), m_pos(std::min(start, m_text.size())) {
    setEnd(innerEndBytesAreData);
}

TextReader::TextReader(Borrowed, std::string_view bytes, std::size_t start,
                       bool innerEndBytesAreData)
    : m_text(bytes), m_pos(std::min(start, m_text.size())) {
    setEnd(innerEndBytesAreData);
}

TextReader TextReader::Over(std::string_view bytes, std::size_t start, bool innerEndBytesAreData) {
    return TextReader(Borrowed{}, bytes, start, innerEndBytesAreData);
}

void TextReader::setEnd(bool innerEndBytesAreData) {
    std::size_t eof = m_text.find('\x1a', m_pos);
    if (innerEndBytesAreData) {
        // Walk back over the trailing 0x1A bytes and blanks: the first 0x1A among them ends
        // the text, any earlier one is data.
        std::size_t end = m_text.size();
        while (end > m_pos && (m_text[end - 1] == '\x1a' || isBlank(m_text[end - 1])))
            --end;
        eof = m_text.find('\x1a', end);
    }
    if (eof != std::string::npos)
        m_text = m_text.substr(0, eof);
}

bool TextReader::atEnd() {
    // Carriage returns are not there for the reader, so trailing ones do not make a line.
    while (m_pos < m_text.size() && m_text[m_pos] == '\r')
        ++m_pos;
    return m_pos >= m_text.size();
}

bool TextReader::readLine(std::string& line, std::size_t maxKeep, bool* terminated) {
    std::string_view view;
    if (!readLine(view, maxKeep, terminated)) {
        line.clear();
        return false;
    }
    line.assign(view);
    return true;
}

namespace {

// The first byte below 0x20 or equal to 0x7F, or end; sixteen bytes at a time where SSE2 is
// there, else eight. In each eight-byte word the lowest flagged byte is exact (a borrow can
// only flag bytes above a true one).
const char* firstControlChar(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i highestControl = _mm_set1_epi8(0x1F), del = _mm_set1_epi8(0x7F);
    for (; end - p >= 16; p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i control = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, highestControl), x),
                                             _mm_cmpeq_epi8(x, del));
        if (const int found = _mm_movemask_epi8(control))
            return p + std::countr_zero(static_cast<unsigned>(found));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
        for (; end - p >= 8; p += 8) {
            std::uint64_t x;
            std::memcpy(&x, p, 8);
            const std::uint64_t below = (x - 0x20 * ones) & ~x & highs;
            const std::uint64_t del = x ^ (0x7F * ones);
            const std::uint64_t isDel = (del - ones) & ~del & highs;
            if (const std::uint64_t found = below | isDel)
                return p + std::countr_zero(found) / 8;
        }
    }
    while (p != end && static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F)
        ++p;
    return p;
}

} // namespace

bool TextReader::readLine(std::string_view& line, std::size_t maxKeep, bool* terminated,
                          bool* plain) {
    // The usual line: characters, then CRs and an LF. It reads the same as below without
    // looking at its bytes again.
    const char* begin = m_text.data() + m_pos;
    const char* textEnd = m_text.data() + m_text.size();
    if (const char* stop = firstControlChar(begin, textEnd); stop != begin && stop != textEnd) {
        const char* lf = stop;
        while (lf != textEnd && *lf == '\r')
            ++lf;
        if (lf != textEnd && *lf == '\n') {
            line = std::string_view(begin, static_cast<std::size_t>(stop - begin));
            line = line.substr(0, maxKeep);
            if (terminated)
                *terminated = true;
            if (plain)
                *plain = true;
            m_pos = static_cast<std::size_t>(lf + 1 - m_text.data());
            m_lastLine = begin;
            m_lastRoom = static_cast<std::size_t>(textEnd - begin);
            return true;
        }
    }
    line = {};
    if (atEnd())
        return false;
    std::size_t lf = m_text.find('\n', m_pos);
    std::size_t end = lf == std::string::npos ? m_text.size() : lf;
    std::string_view raw(m_text.data() + m_pos, end - m_pos);
    while (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    if (raw.find('\r') != std::string_view::npos) {
        // A CR inside the line: the rare case that needs a copy without it.
        m_scratch.clear();
        for (char c : raw)
            if (c != '\r')
                m_scratch += c;
        raw = m_scratch;
    }
    raw = raw.substr(0, maxKeep);
    line = raw.substr(0, raw.find('\0'));
    if (terminated)
        *terminated = lf != std::string::npos;
    m_pos = lf == std::string::npos ? m_text.size() : lf + 1;
    if (plain)
        *plain =
            firstControlChar(line.data(), line.data() + line.size()) == line.data() + line.size();
    return true;
}

std::size_t TextReader::roomAtSlowly(std::string_view line) const {
    for (std::string_view storage : {m_text, std::string_view(m_scratch)}) {
        const auto begin = reinterpret_cast<std::uintptr_t>(storage.data());
        const auto at = reinterpret_cast<std::uintptr_t>(line.data());
        if (at >= begin && at + line.size() <= begin + storage.size())
            return std::max(line.size(), begin + storage.size() - at);
    }
    return line.size();
}

std::string TextReader::readWord(std::size_t maxKeep) {
    while (!atEnd() && isBlank(m_text[m_pos]))
        ++m_pos;
    std::string word;
    for (; m_pos < m_text.size() && !isBlank(m_text[m_pos]); ++m_pos)
        if (word.size() < maxKeep)
            word += m_text[m_pos];
    // A CR inside the word is dropped like any other.
    while (m_pos < m_text.size() && m_text[m_pos] == '\r') {
        std::size_t next = m_pos + 1;
        while (next < m_text.size() && m_text[next] == '\r')
            ++next;
        if (next >= m_text.size() || isBlank(m_text[next]))
            break;
        m_pos = next;
        for (; m_pos < m_text.size() && !isBlank(m_text[m_pos]); ++m_pos)
            if (word.size() < maxKeep)
                word += m_text[m_pos];
    }
    return word;
}

bool TextReader::skipChar() {
    if (atEnd())
        return false;
    ++m_pos;
    return true;
}

std::string_view TextReader::rawRest() const {
    return m_text.substr(m_pos);
}

void TextReader::skipRaw(std::size_t n) {
    m_pos = std::min(m_text.size(), m_pos + n);
}

namespace {

// An open file that is closed when it goes.
struct OpenFile {
    int fd = -1;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens path for reading when it is a regular file of at most limit bytes; size is its size.
FileReadResult openRegular(const std::string& path, std::size_t limit, OpenFile& file,
                           std::size_t& size) {
    // Non-blocking, so that a pipe's name cannot stall the open before it is refused.
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0)
        return FileReadResult::CannotOpen;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return FileReadResult::Failed;
    if (!S_ISREG(info.st_mode))
        return FileReadResult::NotRegular;
    if (static_cast<std::uintmax_t>(info.st_size) > limit)
        return FileReadResult::TooLarge;
    size = static_cast<std::size_t>(info.st_size);
    return FileReadResult::Read;
}

ssize_t readSome(int fd, char* to, std::size_t room) {
    ssize_t n;
    do
        n = ::read(fd, to, room);
    while (n < 0 && errno == EINTR);
    return n;
}

} // namespace

FileReadResult ReadRegularFile(const std::string& path, std::string& bytes, std::size_t limit) {
    bytes.clear();
    OpenFile file;
    std::size_t size = 0;
    if (FileReadResult opened = openRegular(path, limit, file, size);
        opened != FileReadResult::Read)
        return opened;
    const int fd = file.fd;
    bytes.resize(size);
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = readSome(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            bytes.clear();
            return FileReadResult::Failed;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    // Whatever the file grew by meanwhile, up to the limit.
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = readSome(fd, buffer, sizeof buffer);
        if (n < 0) {
            bytes.clear();
            return FileReadResult::Failed;
        }
        if (n == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            bytes.clear();
            return FileReadResult::TooLarge;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return FileReadResult::Read;
}

FileReadResult ReadRegularFile(const std::string& path, FileBytes& bytes, std::size_t limit) {
    bytes = FileBytes{};
    OpenFile file;
    std::size_t size = 0;
    if (FileReadResult opened = openRegular(path, limit, file, size);
        opened != FileReadResult::Read)
        return opened;
    // One byte more than the file has, to see whether it grew meanwhile.
    bytes.memory = LargeArray<char>(size + 1);
    while (bytes.size < size + 1) {
        ssize_t n = readSome(file.fd, bytes.memory.data() + bytes.size, size + 1 - bytes.size);
        if (n < 0) {
            bytes = FileBytes{};
            return FileReadResult::Failed;
        }
        if (n == 0)
            return FileReadResult::Read;
        bytes.size += static_cast<std::size_t>(n);
    }
    // It grew: read it again the general way, which takes whatever it grew by up to the limit.
    std::string grown;
    FileReadResult result = ReadRegularFile(path, grown, limit);
    bytes = FileBytes{};
    if (result == FileReadResult::Read) {
        bytes.memory = LargeArray<char>(grown.size());
        std::memcpy(bytes.memory.data(), grown.data(), grown.size());
        bytes.size = grown.size();
    }
    return result;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    return ReadRegularFile(path, bytes) == FileReadResult::Read;
}

} // namespace corvane

#include "model/text_stream.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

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

TextReader::TextReader(std::string bytes) : m_text(std::move(bytes)) {
    std::size_t eof = m_text.find('\x1a');
    if (eof != std::string::npos)
        m_text.resize(eof);
}

namespace {
bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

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

bool TextReader::readLine(std::string_view& line, std::size_t maxKeep, bool* terminated) {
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
    return true;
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

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    bytes.clear();
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    // Straight into the string when the size is known; whatever else there is (a file that
    // grew meanwhile, or one of unknown size) comes in chunks.
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    }
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    return !std::ferror(file.get());
}

} // namespace corvane

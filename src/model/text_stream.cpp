#include "model/text_stream.h"

#include <algorithm>
#include <cstdio>
#include <memory>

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
    std::erase(m_text, '\r');
}

bool TextReader::readLine(std::string& line, std::size_t maxKeep, bool* terminated) {
    line.clear();
    if (atEnd())
        return false;
    std::size_t lf = m_text.find('\n', m_pos);
    std::size_t end = lf == std::string::npos ? m_text.size() : lf;
    std::size_t keep = std::min(end - m_pos, maxKeep);
    std::string_view kept(m_text.data() + m_pos, keep);
    kept = kept.substr(0, kept.find('\0'));
    line.assign(kept);
    if (terminated)
        *terminated = lf != std::string::npos;
    m_pos = lf == std::string::npos ? m_text.size() : lf + 1;
    return true;
}

namespace {
bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

std::string TextReader::readWord(std::size_t maxKeep) {
    while (!atEnd() && isBlank(m_text[m_pos]))
        ++m_pos;
    std::size_t start = m_pos;
    while (!atEnd() && !isBlank(m_text[m_pos]))
        ++m_pos;
    return m_text.substr(start, std::min(m_pos - start, maxKeep));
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
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    return !std::ferror(file.get());
}

} // namespace corvane

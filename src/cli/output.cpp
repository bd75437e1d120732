/*
 * Buffers text and writes it out with WriteAll; after one failed write the flag stays false and
 * later flushes drop their text unwritten.
 */
#include "cli/output.h"

#include "model/atomic_file.h"

namespace corvane {

Output::Output(int fd, std::size_t bufferSize) : m_fd(fd), m_limit(bufferSize) {
    // Extra room past the limit lets appends that run over it before the next flush avoid
    // reallocating.
    m_buffer.reserve(bufferSize + 4096);
}

// The destructor's flush result is lost; callers that must know call flush first.
Output::~Output() {
    flush();
}

// The size is ignored: the whole buffer is written whatever is coming.
void Output::flushSome(std::size_t) {
    flush();
}

bool Output::flush() {
    if (m_ok && !m_buffer.empty())
        m_ok = WriteAll(m_fd, m_buffer);
    // Cleared even after a failure, so a broken output does not keep growing.
    m_buffer.clear();
    return m_ok;
}

} // namespace corvane

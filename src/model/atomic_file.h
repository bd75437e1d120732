#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Replaces the file at path with bytes, or leaves it exactly as it was: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary file is renamed
// over the target. A link is followed, so the file it names is replaced, not the link.
// Returns false on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace corvane

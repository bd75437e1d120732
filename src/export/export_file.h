#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Writes an export the way the account itself is saved (a temporary file beside it, flushed
// and renamed over the target), so a failed export leaves any old file as it was. A file that
// did not exist is made readable and writable by its owner only: it holds someone's finances.
// An existing file keeps its mode. Returns false on any failure, with nothing left behind.
bool WriteExportFile(const std::string& path, std::string_view bytes);

} // namespace corvane

#pragma once

#include <string>
#include <string_view>

namespace corvane {

enum class ExportWrite { Written, AccountFile, Failed };

// Writes an export the way the account itself is saved (a temporary file beside it, flushed
// and renamed over the target), so a failed export leaves any old file as it was. A link is
// followed (a dangling one creates its target), and the file it names is what is checked: an
// account file there (named .cor, or beginning with an account's first line) is never written
// over (AccountFile). A file that did not exist is made readable and writable by its owner
// only: it holds someone's finances. An existing file keeps its mode. Failed on any other
// failure, with nothing left behind.
ExportWrite WriteExportFile(const std::string& path, std::string_view bytes);

} // namespace corvane

#pragma once

#include "statement/statement.h"

#include <string>
#include <string_view>

namespace corvane {

// The format of a statement from its content, never its name: an OFX header ("OFXHEADER:")
// or an <OFX> element near the start (SGML 1.x or XML 2.x, also with a namespace prefix; QFX
// is OFX), "!Type:" or "!Account" (or the "!Option:"/"!Clear:" lines of Quicken) for QIF,
// otherwise CSV. Blank lines and a byte-order mark before them do not matter, nor '#'
// comment lines before a QIF's first header.
StatementFormat DetectStatementFormat(std::string_view bytes);

// Why bytes are no statement at all: empty, a picture, a PDF, an archive or spreadsheet, a
// web page, or binary data. Empty when they may be one.
std::string NotAStatementReason(std::string_view bytes);

// "OFX", "QIF", "CSV".
const char* StatementFormatName(StatementFormat format);

} // namespace corvane

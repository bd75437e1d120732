#pragma once

#include "statement/statement_reader.h"

#include <string_view>

namespace corvane {

// Reads an OFX or QFX file, SGML (1.x: tags of values left unclosed, the body perhaps on one
// line) or XML (2.x), in its declared character set. Every bank statement (STMTRS) and credit
// card statement (CCSTMTRS) becomes an account of the statement; statements of the same
// account are joined. A file that ends before its elements are closed is refused whole: it
// was cut short, and the lines it lost and its closing balance cannot be told.
StatementReadResult ReadOfx(std::string_view bytes);

} // namespace corvane

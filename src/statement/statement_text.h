#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The character sets statements come in. Everything is turned into UTF-8 first and into the
// account's 8-bit set only where a text is kept.
enum class TextEncoding { Utf8, Windows1252, Latin1, Utf16Le, Utf16Be };

// How long a statement text may get before it is kept: far more than any field of the
// account, so that cutting is the importer's choice, but bounded whatever the file holds.
inline constexpr std::size_t kStatementTextLimit = 255;

// The encoding a name stands for ("1252", "windows-1252", "ISO-8859-1", "8859-1", "latin1",
// "UTF-8", "utf8", "USASCII", ...); false when the name is not one of them.
bool EncodingFromName(std::string_view name, TextEncoding& encoding);
// "UTF-8", "Windows-1252", "ISO-8859-1", "UTF-16LE", "UTF-16BE".
const char* EncodingName(TextEncoding encoding);

// ASCII letters in the other case; every other byte as it is, so UTF-8 passes untouched.
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);
// text without any of blanks at either end.
std::string_view TrimBlanks(std::string_view text, std::string_view blanks = " \t");

bool IsValidUtf8(std::string_view bytes);
bool IsAscii(std::string_view bytes);

// The byte-order mark at the start of bytes, if any: its encoding and its length (0 for none).
std::size_t ByteOrderMark(std::string_view bytes, TextEncoding& encoding);

// Bytes in an encoding as UTF-8; a byte-order mark at the start is dropped. In UTF-8, a byte
// that starts no valid character is read as Windows-1252 (the line it is in was written in
// another character set); in UTF-16, what is not valid becomes U+FFFD (which later shows as
// "?"). Latin-1 reads 0x80-0x9F as
// Windows-1252 does, as browsers do: files that say Latin-1 are written in 1252 in practice,
// and the C1 controls those bytes would otherwise be never occur in real text.
std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding);

// A file that starts with a UTF-16 byte-order mark, as UTF-8 in utf8 (true); false, and utf8
// untouched, for any other file. The readers take UTF-16 files (Excel's "Unicode text") this
// way and everything else as bytes.
bool Utf16ToUtf8(std::string_view bytes, std::string& utf8);

// The encoding to read a file in when it says (or is assumed to be in) declared: text that
// holds valid UTF-8 characters beyond ASCII is UTF-8 whatever the file says (banks that write
// UTF-8 under a 1252 header are common; 1252 text almost never forms valid UTF-8), even when
// some lines of it are not UTF-8 (LinesNotUtf8 names them); text that says UTF-8 but holds
// no such character and other bytes beyond ASCII is Windows-1252.
TextEncoding EffectiveEncoding(std::string_view bytes, TextEncoding declared);

// Whether bytes hold a valid UTF-8 character of more than one byte.
bool HasUtf8Sequence(std::string_view bytes);
// The 1-based lines (ended by LF, CR LF or CR) of text read as UTF-8 that hold bytes which
// are not UTF-8, at most limit of them.
std::vector<int> LinesNotUtf8(std::string_view bytes, std::size_t limit = 20);
// "Line 7 of the file is not UTF-8 ..." for the user; empty for no lines.
std::string UndecodedLinesText(const std::vector<int>& lines);

// Replaces the character references of SGML/XML text with their characters: &amp; &lt; &gt;
// &quot; &apos; &nbsp; &#NNN; &#xHH;. Anything else that starts with '&' stays as written (a
// bare "AT&T" is common in SGML files). References to 128-159 are read as Windows-1252, as
// browsers do; a reference to no character becomes U+FFFD.
std::string DecodeEntities(std::string_view utf8);

// A statement's text as the account keeps it: UTF-8 in, 8-bit (Windows-1252) out. Characters
// without an 8-bit byte become '?', line breaks, tabs and the other blanks become spaces,
// control characters are dropped, runs of blanks become one space, and the ends are trimmed.
// The result is at most kStatementTextLimit bytes.
std::string StatementText(std::string_view utf8);

// An 8-bit text cut to at most length bytes, without the blanks the cut leaves at the end;
// what the importer does to fit a text into a field of the account.
std::string FitStatementText(std::string_view ansi, std::size_t length);

// Appends the UTF-8 form of a character.
void AppendUtf8(std::string& out, char32_t u);
// The character of UTF-8 text at pos, advancing pos; U+FFFD (one byte passed) where the bytes
// are not UTF-8.
char32_t NextUtf8(std::string_view text, std::size_t& pos);
// The same for text that may be UTF-8 or 8-bit: a byte that does not start valid UTF-8 is
// read as Windows-1252.
char32_t NextTextChar(std::string_view text, std::size_t& pos);

} // namespace corvane

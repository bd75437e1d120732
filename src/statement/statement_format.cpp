#include "statement/statement_format.h"

#include "statement/statement_text.h"

#include <algorithm>
#include <cstddef>

namespace corvane {

namespace {

// Formats announce themselves in their first lines; a statement's header never comes later.
constexpr std::size_t kLookAhead = 4096;

// The start of the file as UTF-8 (UTF-16 converted, byte-order mark dropped), in small letters.
std::string head(std::string_view bytes) {
    std::string converted;
    if (Utf16ToUtf8(bytes.substr(0, kLookAhead * 2), converted))
        bytes = converted;
    TextEncoding encoding;
    bytes.remove_prefix(ByteOrderMark(bytes, encoding));
    return LowerAscii(bytes.substr(0, kLookAhead));
}

// The bytes from pos on, at most n of them; nothing when pos is past the end.
std::string_view part(std::string_view text, std::size_t pos, std::size_t n) {
    return pos < text.size() ? text.substr(pos, n) : std::string_view();
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// An <OFX> root element, also with a namespace prefix (<ofx:OFX xmlns:ofx="...">).
bool hasOfxElement(std::string_view start) {
    for (std::size_t at = start.find("ofx"); at != std::string_view::npos;
         at = start.find("ofx", at + 1)) {
        const std::size_t after = at + 3;
        if (after < start.size() &&
            std::string_view(">  \t\r\n").find(start[after]) == std::string_view::npos)
            continue;
        std::size_t open = at;
        if (open > 0 && start[open - 1] == ':') {
            // A prefix: a name back to the '<'.
            --open;
            while (open > 0 && start[open - 1] != '<' &&
                   std::string_view(" \t\r\n<>/\"'=").find(start[open - 1]) ==
                       std::string_view::npos)
                --open;
        }
        if (open > 0 && start[open - 1] == '<')
            return true;
    }
    return false;
}

// The start of a text without the '#' comment lines that some programs put before a QIF's
// first header.
std::string_view pastComments(std::string_view text) {
    while (startsWith(text, "#")) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(end);
        text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\r\n")));
    }
    return text;
}

} // namespace

StatementFormat DetectStatementFormat(std::string_view bytes) {
    const std::string start = head(bytes);
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    std::string_view text =
        first == std::string::npos ? std::string_view() : std::string_view(start).substr(first);
    if (startsWith(text, "ofxheader") || hasOfxElement(start) ||
        start.find("<?ofx") != std::string::npos)
        return StatementFormat::Ofx;
    text = pastComments(text);
    if (startsWith(text, "!type") || startsWith(text, "!account") || startsWith(text, "!option") ||
        startsWith(text, "!clear"))
        return StatementFormat::Qif;
    return StatementFormat::Csv;
}

std::string NotAStatementReason(std::string_view bytes) {
    const std::string_view raw = bytes.substr(0, kLookAhead);
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return "the file is empty";
    auto magic = [&](std::string_view m) { return startsWith(raw, m); };
    using namespace std::string_view_literals;
    if (magic("\x89PNG") || magic("\xFF\xD8\xFF") || magic("GIF8") || magic("II*\0"sv) ||
        magic("MM\0*"sv) || (magic("BM") && part(raw, 6, 4) == "\0\0\0\0"sv) ||
        (magic("RIFF") && part(raw, 8, 4) == "WEBP"))
        return "this is a picture";
    if (magic("%PDF"))
        return "this is a PDF document";
    if (magic("PK\x03\x04"))
        return "this is a ZIP archive or a spreadsheet (save it as CSV first)";
    if (magic("\xD0\xCF\x11\xE0"))
        return "this is an Office document or spreadsheet (save it as CSV first)";
    const std::string start = head(bytes);
    const std::string_view text = part(start, start.find_first_not_of(" \t\r\n"), kLookAhead);
    if (startsWith(text, "<!doctype html") || startsWith(text, "<html") ||
        ((startsWith(text, "<?xml") || startsWith(text, "<!doctype")) &&
         text.find("<html") != std::string_view::npos))
        return "this is a web page";
    // Text has no NUL bytes (UTF-16 was converted above), nor many other control bytes.
    std::string converted;
    const std::string_view sample = Utf16ToUtf8(raw, converted) ? std::string_view(converted) : raw;
    const auto controls = std::count_if(sample.begin(), sample.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != 0x0C && b != 0x1A;
    });
    if (sample.find('\0') != std::string_view::npos ||
        static_cast<std::size_t>(controls) * 20 > sample.size())
        return "this file holds binary data, not text";
    return std::string();
}

const char* StatementFormatName(StatementFormat format) {
    switch (format) {
    case StatementFormat::Ofx:
        return "OFX";
    case StatementFormat::Qif:
        return "QIF";
    case StatementFormat::Csv:
        break;
    }
    return "CSV";
}

} // namespace corvane

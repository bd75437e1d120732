#include "program/program_settings.h"

#include "model/atomic_file.h"
#include "model/text_stream.h"
#include "program/comment_list.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>

namespace corvane {

bool DefaultCleared::HasFlag(std::int32_t type) {
    return indexOf(type) >= 0;
}

int DefaultCleared::indexOf(std::int32_t type) {
    for (std::size_t i = 0; i < kDefaultClearedTypes.size(); ++i)
        if (kDefaultClearedTypes[i] == type)
            return static_cast<int>(i);
    return -1;
}

bool DefaultCleared::operator[](std::int32_t type) const {
    int i = indexOf(type);
    return i >= 0 && m_flags[static_cast<std::size_t>(i)];
}

void DefaultCleared::set(std::int32_t type, bool cleared) {
    int i = indexOf(type);
    if (i >= 0)
        m_flags[static_cast<std::size_t>(i)] = cleared;
}

std::string CurrentConfigDirectory() {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    if (ec || dir.empty())
        return "./";
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

namespace {

// The two settings lines are short; a longer one means the file is not what we wrote.
constexpr std::size_t kMaxSettingsLine = 149;
constexpr std::size_t kCommentWidth = CommentText::capacity;

// Each setting is a digit followed by a blank; only the digits count.
std::size_t fieldCount(std::string_view line) {
    return (line.size() + 1) / 2;
}
char field(std::string_view line, std::size_t k) {
    return line[2 * k];
}

void takeLine1(std::string_view line, ProgramSettings& s) {
    bool* flags[] = {&s.printGrayBackground, &s.printHeadingInformation,
                     &s.printBlueColumnHeadings};
    std::size_t n = std::min(fieldCount(line), std::size(flags));
    for (std::size_t k = 0; k < n; ++k)
        *flags[k] = field(line, k) == '1';
}

ChronologicalDisplay displayFromCode(char c) {
    switch (c) {
    case '1':
        return ChronologicalDisplay::ClearedBalancesAndComments;
    case '2':
        return ChronologicalDisplay::UnclearedBalancesAndComments;
    default:
        return ChronologicalDisplay::ClearedAndUnclearedBalances;
    }
}

HeadingColour colourFromCode(char c) {
    switch (c) {
    case '1':
        return HeadingColour::Blue;
    case '2':
        return HeadingColour::Green;
    case '3':
        return HeadingColour::Red;
    default:
        return HeadingColour::Black;
    }
}

void takeLine2(std::string_view line, ProgramSettings& s) {
    std::size_t n = fieldCount(line);
    if (n > 0)
        s.chronologicalDisplay = displayFromCode(field(line, 0));
    if (n > 1)
        s.headingColour = colourFromCode(field(line, 1));
    for (std::size_t k = 2; k < n && k - 2 < kDefaultClearedTypes.size(); ++k)
        s.defaultCleared.set(kDefaultClearedTypes[k - 2], field(line, k) == '1');
}

// Reads one of the two settings lines. False when reading must stop: the line is too long,
// or the file ends inside it. A missing line reads as empty.
bool readSettingsLine(TextReader& reader, std::string& line) {
    bool terminated = false;
    if (!reader.readLine(line, std::string::npos, &terminated)) {
        line.clear();
        return true;
    }
    return terminated && line.size() <= kMaxSettingsLine;
}

// One file line gives comments of at most 30 characters. A longer line is read on past the
// 30th character: the 31st is lost and the rest starts the next comment. A line that the
// file ends inside is dropped. Returns false when the file ended.
bool readCommentLine(TextReader& reader, CommentList& comments) {
    std::string line;
    bool terminated = false;
    if (!reader.readLine(line, std::string::npos, &terminated))
        return false;
    if (terminated)
        line += '\n';
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t end = pos;
        while (end < line.size() && line[end] != '\n' && end - pos < kCommentWidth)
            ++end;
        if (end == line.size())
            return false; // the file ends inside this comment
        comments.Append(std::string_view(line).substr(pos, end - pos));
        pos = end + 1; // the line feed, or the character after the 30th
    }
    return terminated;
}

} // namespace

void LoadSettings(const std::string& configDirectory, ProgramSettings& settings,
                  CommentList& comments) {
    settings = ProgramSettings{};
    std::string bytes;
    if (!ReadWholeFile(configDirectory + kSettingsFileName, bytes) &&
        !ReadWholeFile(configDirectory + kOldSettingsFileName, bytes)) {
        settings.chronologicalDisplay = ChronologicalDisplay::ClearedBalancesAndComments;
        settings.headingColour = HeadingColour::Blue;
        return;
    }

    settings.printGrayBackground = false;
    settings.printHeadingInformation = true;
    settings.printBlueColumnHeadings = false;
    for (TransactionType type : kDefaultClearedTypes)
        settings.defaultCleared.set(type, type != Check);

    TextReader reader(std::move(bytes));
    std::string line;
    if (!readSettingsLine(reader, line))
        return;
    takeLine1(line, settings);
    if (!readSettingsLine(reader, line))
        return;
    takeLine2(line, settings);
    while (readCommentLine(reader, comments)) {
    }
}

std::string SettingsFileText(const ProgramSettings& settings, const CommentList& comments) {
    auto flag = [](bool b) { return b ? '1' : '0'; };
    std::string text;
    for (bool b : {settings.printGrayBackground, settings.printHeadingInformation,
                   settings.printBlueColumnHeadings}) {
        text += flag(b);
        text += ' ';
    }
    text += '\n';

    // An unset display is written as the value it reads back as.
    switch (
        settings.chronologicalDisplay.value_or(ChronologicalDisplay::ClearedAndUnclearedBalances)) {
    case ChronologicalDisplay::ClearedBalancesAndComments:
        text += "1 ";
        break;
    case ChronologicalDisplay::UnclearedBalancesAndComments:
        text += "2 ";
        break;
    default:
        text += "3 ";
        break;
    }
    switch (settings.headingColour) {
    case HeadingColour::Blue:
        text += "1 ";
        break;
    case HeadingColour::Green:
        text += "2 ";
        break;
    case HeadingColour::Red:
        text += "3 ";
        break;
    default:
        text += "4 ";
        break;
    }
    for (std::size_t i = 0; i < kDefaultClearedTypes.size(); ++i) {
        text += flag(settings.defaultCleared[kDefaultClearedTypes[i]]);
        if (i + 1 < kDefaultClearedTypes.size())
            text += ' ';
    }
    text += '\n';

    for (std::int32_t p = 1; p <= comments.count(); ++p) {
        text += comments.Get(p).view();
        text += '\n';
    }
    return text;
}

bool WriteSettings(const std::string& configDirectory, const ProgramSettings& settings,
                   CommentList& comments) {
    TextWriter writer;
    writer.write(SettingsFileText(settings, comments));
    if (!WriteFileAtomically(configDirectory + kSettingsFileName, writer.bytes()))
        return false;
    comments.clear();
    return true;
}

} // namespace corvane

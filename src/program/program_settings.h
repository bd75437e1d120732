#pragma once

#include "model/entry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

class CommentList;

// What the register shows beside the entries while it is sorted chronologically. The values
// are the codes of the settings file.
enum class ChronologicalDisplay : std::int32_t {
    ClearedBalancesAndComments = 1,
    UnclearedBalancesAndComments = 2,
    ClearedAndUnclearedBalances = 3,
};

// Colour of the register's column headings; the values are the file codes.
enum class HeadingColour : std::int32_t {
    Blue = 1,
    Green = 2,
    Red = 3,
    Black = 4,
};

// The types that have a default cleared flag, in the order of the settings file.
// AutomaticWithdrawal has none.
inline constexpr std::array<TransactionType, 7> kDefaultClearedTypes = {
    Check, ATMWithdrawal, DebitCard, OtherDebit, Deposit, Interest, OtherIncrease};

// Whether a new entry of a type starts out cleared.
class DefaultCleared {
public:
    static bool HasFlag(std::int32_t type);
    // False for a type without a flag.
    bool operator[](std::int32_t type) const;
    // Ignored for a type without a flag.
    void set(std::int32_t type, bool cleared);

    bool operator==(const DefaultCleared&) const = default;

private:
    static int indexOf(std::int32_t type);
    std::array<bool, kDefaultClearedTypes.size()> m_flags{};
};

struct ProgramSettings {
    bool printGrayBackground = false;
    bool printHeadingInformation = false;
    bool printBlueColumnHeadings = false;
    // Empty until loaded, and when the file's second line has no first field.
    std::optional<ChronologicalDisplay> chronologicalDisplay;
    HeadingColour headingColour = HeadingColour::Black;
    DefaultCleared defaultCleared;

    bool operator==(const ProgramSettings&) const = default;
};

inline constexpr const char* kSettingsFileName = "Comments.ini";
// Read in place of the settings file when that is missing; never written.
inline constexpr const char* kOldSettingsFileName = "Corvane.cfg";

// The working directory followed by "/": where the program-wide files live, whatever folder
// the file dialogs move to later. "./" when it cannot be read.
std::string CurrentConfigDirectory();

// Resets settings and reads them, with the comments that follow, from configDirectory
// (ending in "/"). The comments are appended to the list. A missing or damaged file gives
// defaults and never a message.
void LoadSettings(const std::string& configDirectory, ProgramSettings& settings,
                  CommentList& comments);

// The settings file's text for these settings and comments, lines ended by "\n".
std::string SettingsFileText(const ProgramSettings& settings, const CommentList& comments);

// Replaces the settings file in configDirectory with the settings and comments and empties
// the list. When the file cannot be written the old one stays as it was, the list keeps its
// comments, and the result is false; nothing is shown.
bool WriteSettings(const std::string& configDirectory, const ProgramSettings& settings,
                   CommentList& comments);

} // namespace corvane

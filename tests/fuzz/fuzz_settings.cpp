// Comments.ini, or Corvane.cfg in its place (the first byte chooses), read at start-up.
#include "fuzz_check.h"
#include "program/comment_list.h"
#include "program/program_settings.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    if (data[0] & 1)
        fuzz::PutFile(kSettingsFileName, fuzz::Bytes(data + 1, size - 1), {kOldSettingsFileName});
    else
        fuzz::PutFile(kOldSettingsFileName, fuzz::Bytes(data + 1, size - 1), {kSettingsFileName});
    ProgramSettings settings;
    CommentList comments;
    LoadSettings(fuzz::ScratchFolder(), settings, comments);
    // What was read is written again without trouble.
    FUZZ_CHECK(!SettingsFileText(settings, comments).empty());
    return 0;
}

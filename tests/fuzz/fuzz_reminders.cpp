// Reminder.ini, or Reminder.cfg in its place (the first byte chooses), read at start-up.
#include "fuzz_check.h"
#include "reminders/reminder_file.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    if (data[0] & 1)
        fuzz::PutFile(kReminderFileName, fuzz::Bytes(data + 1, size - 1), {kReminderOldFileName});
    else
        fuzz::PutFile(kReminderOldFileName, fuzz::Bytes(data + 1, size - 1), {kReminderFileName});
    ReminderStore store;
    FUZZ_CHECK(LoadReminders(fuzz::ScratchFolder(), store));
    // What was read formats and parses again to the same text.
    const std::string text = FormatReminders(store);
    ReminderStore again;
    ParseReminders(text, again);
    FUZZ_CHECK(FormatReminders(again) == text);
    return 0;
}

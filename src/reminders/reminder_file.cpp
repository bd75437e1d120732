#include "reminders/reminder_file.h"

#include "model/atomic_file.h"
#include "model/text_stream.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace corvane {

namespace {

template <std::size_t N> bool readField(TextReader& in, FixedText<N>& field) {
    std::string word = in.readWord(FixedText<N>::capacity);
    field = word;
    return !word.empty();
}

void writeRecord(TextWriter& out, const Reminders& r) {
    std::string line;
    for (std::string_view field :
         {r.remindMonth.view(), r.remindDay.view(), r.remindYear.view(), r.dueMonth.view(),
          r.dueDay.view(), r.dueYear.view(), r.amount.view()}) {
        line += field;
        line += ' ';
    }
    line += PlainDescription(r.description);
    line += '\n';
    out.write(line);
}

} // namespace

void ParseReminders(const std::string& bytes, ReminderStore& store) {
    store.reminderList.clear();
    store.dueList.clear();
    // A NUL byte is damage; reading it as a blank keeps every field non-empty.
    std::string text = bytes;
    std::replace(text.begin(), text.end(), '\0', ' ');
    TextReader in(std::move(text));
    std::string flag = in.readWord(2);
    store.flag = flag.empty() || flag == "0" ? 0 : 1;
    for (;;) {
        Reminders r;
        if (!readField(in, r.remindMonth) || !readField(in, r.remindDay) ||
            !readField(in, r.remindYear) || !readField(in, r.dueMonth) ||
            !readField(in, r.dueDay) || !readField(in, r.dueYear) || !readField(in, r.amount))
            break;
        // The rest of the line starts with the separator after the amount; a line that ends
        // right after the amount has no description rather than taking the next line's.
        std::string rest;
        bool terminated = false;
        if (!in.readLine(rest, 1 + decltype(r.description)::capacity, &terminated))
            break;
        if (!terminated && rest.size() <= 1)
            break; // the end of the file came straight after the separator
        r.description =
            PlainDescription(rest.empty() ? std::string_view() : std::string_view(rest).substr(1));
        store.reminderList.Insert(store.reminderList.count(), r);
    }
}

std::string FormatReminders(ReminderStore& store) {
    TextWriter out;
    out.write(store.flag ? "1\n" : "0\n");
    for (std::int32_t p = 1; p <= store.reminderList.count(); ++p)
        writeRecord(out, store.reminderList.Get(p));
    // Normally empty at exit; written so that no reminder can be lost.
    for (std::int32_t p = 1; p <= store.dueList.count(); ++p)
        writeRecord(out, store.dueList.Get(p));
    return out.bytes();
}

bool LoadReminders(const std::string& configDirectory, ReminderStore& store) {
    std::string bytes;
    if (!ReadWholeFile(configDirectory + kReminderFileName, bytes) &&
        !ReadWholeFile(configDirectory + kReminderOldFileName, bytes)) {
        store.reminderList.clear();
        store.dueList.clear();
        store.flag = 0;
        return false;
    }
    ParseReminders(bytes, store);
    return true;
}

bool SaveReminders(const std::string& configDirectory, ReminderStore& store) {
    return WriteFileAtomically(configDirectory + kReminderFileName, FormatReminders(store));
}

} // namespace corvane

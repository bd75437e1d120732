#pragma once

#include <string>

namespace corvane {

class Host;

// "PurgeDialog": asks how many of the oldest entries to purge.
class PurgeForm {
public:
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kInformationId = 174;
    static constexpr int kNumberId = 175;
    static constexpr int kHelpId = 176;
    static constexpr int kHelpTopic = 450;

    PurgeForm(Host& host, int entryCount);

    std::string number; // edit 175

    // The read-only text of edit 174.
    std::string information() const;

    // Each returns true when the dialog ends.
    bool ok();
    bool cancel();
    void help();

    // The number field lost the focus. False when its text was refused (the focus goes back).
    bool leaveNumber();

    // The control that should hold the focus.
    int focus() const { return m_focus; }

    // How many entries to purge; 0 for none.
    int result() const { return m_result; }

private:
    bool checkWholeNumber();

    Host& m_host;
    int m_count;
    int m_focus = kNumberId;
    int m_result = 0;
};

} // namespace corvane

#pragma once

#include "program/frame_context.h"
#include "program/program.h"
#include "silent_host.h"

namespace corvane::bench {

// What a command asks of the frame: nothing that takes time.
class QuietFrame : public FrameContext {
public:
    Program& program() override { return m_program; }
    Host& host() override { return m_host; }
    void setCommandState(CommandGroup) override {}
    void enableCommand(int, bool) override {}
    void checkCommand(int, bool) override {}
    void setStatusText(int, const std::string&) override {}
    void recentFilesChanged() override {}
    void showContextMenu(int, int) override {}

private:
    Program m_program;
    SilentHost m_host;
};

} // namespace corvane::bench

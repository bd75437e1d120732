#pragma once

#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

namespace corvane::bench {

// A host for benchmarks: no dialog is ever answered and a message box is a fault in the bench.
class SilentHost : public Host {
public:
    MessageAnswer messageBox(const std::string& text, const std::string&, MessageButtons,
                             MessageIcon) override {
        std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
        std::abort();
    }
    void help(int) override {}
    void helpContents() override {}
    void helpQuit() override {}
    Date today() override { return {2026, 12, 12}; }
    bool setClipboard(const std::vector<ClipItem>&) override { return false; }
    bool clipboardHas(const std::string&) override { return false; }
    std::optional<std::string> clipboardData(const std::string&) override { return {}; }
    std::optional<FileChoice> openFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<FileChoice> saveFileDialog(const FileDialogRequest&) override { return {}; }
    std::unique_ptr<PrintJob> printDialog() override { return nullptr; }
};

} // namespace corvane::bench

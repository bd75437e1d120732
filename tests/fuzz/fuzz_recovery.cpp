// .NAME.cor.recover and .NAME.cor.recover.imports, offered when an account opens: the input is
// the recovery's bytes, then (after a line "--imports--") the list beside it. Whatever they
// hold, the account and its own list stay untouched, and changes taken in and kept again read
// back the same.
#include "account/account_state.h"
#include "account/recovery_file.h"
#include "fuzz_check.h"
#include "model/file_identity.h"
#include "platform/host.h"
#include "statement/account_side_file.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

using namespace corvane;

namespace {

// Says Yes to every question, as a user taking every recovery in would.
class YesHost : public Host {
public:
    MessageAnswer messageBox(const std::string&, const std::string&, MessageButtons,
                             MessageIcon) override {
        return MessageAnswer::Yes;
    }
    int askChoice(const std::string&, const std::string&, const std::vector<std::string>&,
                  int defaultButton, int, MessageIcon) override {
        return defaultButton;
    }
    void help(int) override {}
    void helpContents() override {}
    void helpQuit() override {}
    Date today() override { return Date{2026, 12, 13}; }
    bool setClipboard(const std::vector<ClipItem>&) override { return false; }
    bool clipboardHas(const std::string&) override { return false; }
    std::optional<std::string> clipboardData(const std::string&) override { return {}; }
    std::optional<FileChoice> openFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<FileChoice> saveFileDialog(const FileDialogRequest&) override { return {}; }
    std::unique_ptr<PrintJob> printDialog() override { return nullptr; }
};

constexpr std::string_view kAccount = "corvane\r\r\n100000\r\r\n"
                                      "101 1 2 2026 4 Rent UnCleared Check 45000\r\r\n";
constexpr time_t kAccountTime = 1767225600; // 1/1/2026
constexpr std::string_view kSeparator = "\n--imports--\n";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Entry> EntriesOf(const AccountState& state) {
    std::vector<Entry> entries;
    state.entries.forEach([&](const Entry& e) { entries.push_back(e); });
    return entries;
}

// A window that has just opened the account.
void Open(AccountState& state, const std::string& path) {
    state.path = path;
    state.fileName = "acct.cor";
    std::string password;
    int flag = 0;
    FUZZ_CHECK(ParseAccountBytesChronologically(kAccount, state.entries, state.startingBalance,
                                                password, flag, nullptr) == 1);
    state.guard.identity = TakeFileIdentity(path);
}

void RemoveRecoveries() {
    for (const auto& item : std::filesystem::directory_iterator(fuzz::ScratchFolder()))
        if (item.path().filename().string().starts_with(".acct.cor.recover"))
            std::filesystem::remove(item.path());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzz::Bytes(data, size);
    const std::size_t split = input.find(kSeparator);
    const std::string path = fuzz::ScratchFolder() + "acct.cor";
    RemoveRecoveries();
    fuzz::PutFile("acct.cor", std::string(kAccount), {"acct.cor.imports"});
    // A fixed time, so that a seed can name this very version of the account.
    const timespec times[2] = {{kAccountTime, 0}, {kAccountTime, 0}};
    FUZZ_CHECK(::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0);
    fuzz::PutFile(".acct.cor.recover", input.substr(0, split));
    if (split != std::string::npos)
        fuzz::PutFile(".acct.cor.recover.imports", input.substr(split + kSeparator.size()));

    YesHost host;
    const PasswordPrompt prompt = [](const std::string&) { return 1; };
    AccountState state;
    Open(state, path);
    const bool taken = OfferRecovery(state, host, prompt);
    FUZZ_CHECK(ReadAll(path) == kAccount);
    FUZZ_CHECK(!std::filesystem::exists(path + ".imports"));
    if (!taken)
        return 0;
    FUZZ_CHECK(state.modified == 1);

    // Kept again (the program ended once more) and offered again: the same changes.
    FUZZ_CHECK(KeepUnsavedChanges(state));
    FUZZ_CHECK(RecoveryFilesOf(path).size() == 1);
    AccountState again;
    Open(again, path);
    FUZZ_CHECK(OfferRecovery(again, host, prompt));
    FUZZ_CHECK(EntriesOf(again) == EntriesOf(state));
    FUZZ_CHECK(again.startingBalance == state.startingBalance);
    FUZZ_CHECK(again.passwordProtected == state.passwordProtected);
    FUZZ_CHECK(again.side == state.side);
    FUZZ_CHECK(again.recoveredCopy == state.recoveredCopy);
    FUZZ_CHECK(ReadAll(path) == kAccount);
    FUZZ_CHECK(!std::filesystem::exists(path + ".imports"));
    return 0;
}

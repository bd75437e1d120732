#pragma once

#include "cli/cli_host.h"
#include "model/account_file.h"
#include "model/encrypted_account.h"

#include <string>

namespace corvane {

// How a protected account's password reaches the tool: from the first line of a file, or
// typed at the terminal without echo. Never from the command line or the environment, and it
// is never printed.
class CliPassword {
public:
    CliPassword(CliHost& host, std::string passwordFile)
        : m_host(host), m_passwordFile(std::move(passwordFile)) {}

    // For the account reader: 1 when the password given matches the stored one. Tells why not
    // on standard error.
    int confirm(const std::string& storedPassword);
    PasswordPrompt prompt() {
        return [this](const std::string& stored) { return confirm(stored); };
    }
    // For an encrypted account: the password as given (UTF-8, as age takes it) until check
    // accepts it.
    int unlock(const PasswordCheck& check);
    UnlockPrompt unlockPrompt() {
        return [this](const PasswordCheck& check) { return unlock(check); };
    }
    // True when a password was asked for and not given (the reader then fails quietly).
    bool refused() const { return m_refused; }

private:
    bool matches(const std::string& typed, const std::string& stored);
    // The password from the file, or up to three typed at the terminal, until accepts takes
    // one (given as read, without its line end).
    int ask(const std::function<bool(const std::string& given)>& accepts);

    CliHost& m_host;
    std::string m_passwordFile;
    bool m_refused = false;
};

} // namespace corvane

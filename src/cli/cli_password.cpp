/*
 * Gets a protected account's password from the first line of a file, or typed at the terminal with
 * echo off, and hands it to a check the caller supplies. confirm converts the text to the 8-bit
 * form passwords are stored in and compares it through the program's own password form; unlock
 * passes the passphrase as typed to an encryption check. Both go through ask, which sets the
 * refused flag whenever no password is accepted. While echo is off, signal handlers put the
 * terminal back before the signal takes its default action.
 */
#include "cli/cli_password.h"

#include "export/export_text.h"
#include "model/atomic_file.h"
#include "model/password_forms.h"
#include "model/text_stream.h"
#include "platform/ansi_text.h"

#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace corvane {

namespace {

// The terminal as it was before echo went off, put back even when the user interrupts.
termios g_savedTerminal{};
// Volatile sig_atomic_t so the signal handler can read it; it is set only after g_savedTerminal
// has been filled.
volatile std::sig_atomic_t g_echoOff = 0;

// Acts only while echo is off; clearing the flag makes a second call, from the handler and again
// after reading, do nothing.
void RestoreTerminal() {
    if (g_echoOff) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        g_echoOff = 0;
    }
}

// Restores the terminal, then resets the signal to its default and raises it again, so the process
// still stops or ends as the signal asks, with echo back on.
extern "C" void OnSignal(int signal) {
    RestoreTerminal();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// One line typed at the terminal with echo off; false at the end of input.
bool ReadHidden(const std::string& prompt, std::string& typed) {
    WriteAll(STDERR_FILENO, prompt);
    termios terminal{};
    // When standard input is not a terminal, tcgetattr fails and the line is read as it comes,
    // with no handlers installed.
    const bool canHide = ::tcgetattr(STDIN_FILENO, &terminal) == 0;
    if (canHide) {
        g_savedTerminal = terminal;
        terminal.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // ECHONL still echoes the newline, so output after Enter starts on a fresh line.
        terminal.c_lflag |= ECHONL;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        // Handlers are in place and the flag set before tcsetattr, so an interrupt arriving after
        // echo goes off finds the saved state.
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
            ::sigaction(s, &action, nullptr);
        g_echoOff = 1;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminal);
    }
    typed.clear();
    // An empty line (only Enter) returns true; end of input before any byte returns false.
    bool got = false;
    char c;
    while (::read(STDIN_FILENO, &c, 1) == 1) {
        got = true;
        if (c == '\n')
            break;
        // Bytes past 4096 are read and dropped, so the rest of the line is still consumed up to
        // its newline.
        if (typed.size() < 4096)
            typed += c;
    }
    // Runs whether the loop ended on a newline, end of input or a failed read.
    RestoreTerminal();
    if (canHide) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
            ::sigaction(s, &action, nullptr);
    }
    return got;
}

// What was typed (UTF-8) as the 8-bit text a password is stored in.
std::string AsStored(std::string typed) {
    // A line from a CRLF file, "secret\r", becomes "secret" before conversion.
    while (!typed.empty() && (typed.back() == '\r' || typed.back() == '\n'))
        typed.pop_back();
    return FileNameToAnsi(typed);
}

} // namespace

// The form is built with the stored password and given the typed one; quiet mode around ok() keeps
// its messages off the output.
bool CliPassword::matches(const std::string& typed, const std::string& stored) {
    // The program's own check decides; its messages are for the dialog, not for here.
    PasswordPromptForm form(m_host, stored);
    form.password = typed;
    m_host.setQuiet(true);
    const bool ok = form.ok();
    m_host.setQuiet(false);
    return ok;
}

int CliPassword::confirm(const std::string& storedPassword) {
    return ask([&](const std::string& given) { return matches(AsStored(given), storedPassword); });
}

int CliPassword::unlock(const PasswordCheck& check) {
    return ask([&](const std::string& given) {
        // A copy, so it can be trimmed and wiped here; ask wipes the original.
        std::string passphrase = given;
        while (!passphrase.empty() && (passphrase.back() == '\r' || passphrase.back() == '\n'))
            passphrase.pop_back();
        const bool opens = check(passphrase);
        WipeText(passphrase);
        return opens;
    });
}

int CliPassword::ask(const std::function<bool(const std::string& given)>& accepts) {
    if (!m_passwordFile.empty()) {
        std::string bytes;
        // Anything but a regular file read within 64 KiB refuses at once, with no fallback to the
        // terminal.
        if (ReadRegularFile(m_passwordFile, bytes, 64 * 1024) != FileReadResult::Read) {
            PrintError(m_passwordFile, "cannot read the password file");
            m_refused = true;
            return 0;
        }
        // With no newline, find gives npos and the whole file is taken; "pw\nrest" gives "pw".
        std::string firstLine = bytes.substr(0, bytes.find('\n'));
        WipeText(bytes);
        const bool ok = accepts(firstLine);
        WipeText(firstLine);
        if (ok)
            return 1;
        // A wrong password from the file is not retried.
        PrintError(m_host.subject(), "the password in " + FileNameToAnsi(m_passwordFile) +
                                         " is not this account's password");
        m_refused = true;
        return 0;
    }
    // With no file and no terminal on standard input, the tool refuses rather than read a password
    // from a pipe.
    if (!::isatty(STDIN_FILENO)) {
        PrintError(m_host.subject(), "this account has a password: type it at a terminal, or "
                                     "give a file that holds it with --password-file FILE");
        m_refused = true;
        return 0;
    }
    // At most three tries; end of input stops early, and each rejected try prints a message.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string typed;
        if (!ReadHidden("Password for " + CleanUtf8(m_host.subject()) + ": ", typed))
            break;
        const bool ok = accepts(typed);
        WipeText(typed);
        if (ok)
            return 1;
        PrintError(m_host.subject(), "incorrect password");
    }
    m_refused = true;
    return 0;
}

} // namespace corvane

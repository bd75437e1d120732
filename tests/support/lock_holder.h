#pragma once

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace corvane::test {

// Another process holding an account's lock (see lock_holder_main.cpp).
class LockHolderProcess {
public:
    explicit LockHolderProcess(const std::string& accountPath) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = CORVANE_LOCK_HOLDER;
        char* argv[] = {program.data(), const_cast<char*>(accountPath.c_str()), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_stdin = in[1];
        // Wait for "locked".
        char buffer[16] = {};
        std::size_t got = 0;
        while (got < 7) {
            ssize_t n = ::read(out[0], buffer + got, 7 - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        m_locked = std::string(buffer, got) == "locked\n";
        m_stdout = out[0];
    }
    ~LockHolderProcess() {
        close();
        if (m_stdout >= 0)
            ::close(m_stdout);
    }
    LockHolderProcess(const LockHolderProcess&) = delete;
    LockHolderProcess& operator=(const LockHolderProcess&) = delete;

    bool locked() const { return m_locked; }
    // Saves the account in the other process, with the bytes of the file at from, as that copy
    // would; true when it was written.
    bool save(const std::string& from) {
        const std::string command = "save " + from + "\n";
        if (m_stdin < 0 || ::write(m_stdin, command.data(), command.size()) !=
                               static_cast<ssize_t>(command.size()))
            return false;
        std::string reply;
        char c;
        while (::read(m_stdout, &c, 1) == 1 && c != '\n')
            reply += c;
        return reply == "saved";
    }
    // Closes the account as that copy would: its lock goes, and the process ends.
    void close() {
        if (m_stdin >= 0)
            ::close(m_stdin);
        m_stdin = -1;
        reap();
    }
    long pid() const { return static_cast<long>(m_pid); }
    // Ends the process the hard way, as a crash would: its lock file stays behind.
    void kill() {
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
        reap();
    }

private:
    void reap() {
        if (m_pid > 0) {
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_pid = -1;
        }
    }

    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_stdout = -1;
    bool m_locked = false;
};

} // namespace corvane::test

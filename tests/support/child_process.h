/*
 * Spawns a child process whose standard input and output are pipes to this process, so that tests
 * can send it lines, read its replies line by line under a timeout, signal it and wait for its
 * end. The constructor sets m_pid, m_stdin and m_stdout. send writes to m_stdin, readLine fills
 * m_buffer from m_stdout, and wait reaps the child and keeps its status in m_status. The
 * destructor closes input first, then kills and reaps a child that still runs.
 */
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Needed to copy this process's environment into the child's.
extern char** environ;

namespace corvane::test {

// Another process of the tests' making, talked to through its standard input and output.
class ChildProcess {
public:
    // environment: extra "NAME=value" settings on top of this process's own; folder: where it
    // starts (this process's own when empty).
    ChildProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {}, const std::string& folder = {}) {
        // The pipe in carries this process's writes to the child's standard input, and out carries
        // the child's standard output back.
        int in[2], out[2];
        // If a pipe cannot be made, the members keep their -1 defaults, so started() is false.
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, in's read end becomes descriptor 0 and out's write end descriptor 1. The
        // other ends are closed there, so the child sees the end of input once m_stdin is closed
        // here.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // argv needs mutable char pointers into strings that outlive posix_spawn, so the arguments
        // are copied first.
        std::vector<std::string> args = arguments;
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        // Extra settings are appended after the inherited ones, and repeated names are not
        // removed.
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        // posix_spawn does no PATH search, so argv[0] must name the program file itself.
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_stdin = in[1];
        m_stdout = out[0];
    }
    ~ChildProcess() {
        // Input is closed before the kill, and wait then reaps the killed child.
        closeInput();
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
        if (m_stdout >= 0)
            ::close(m_stdout);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // A line feed is appended. Partial writes loop and EINTR retries, while any other failure or a
    // zero-byte write drops the rest without notice.
    void send(const std::string& line) {
        std::string text = line + "\n";
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            ssize_t n = ::write(m_stdin, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    void closeInput() {
        if (m_stdin >= 0)
            ::close(m_stdin);
        m_stdin = -1;
    }

    // The next line of its output, without the line feed; empty after the timeout or the end.
    std::string readLine(int timeoutMs = 20000) {
        // The deadline covers the whole call, across any number of polls and reads.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            // Lines already buffered are returned before any new read, so one read that brings
            // several lines serves several calls.
            const std::size_t nl = m_buffer.find('\n');
            if (nl != std::string::npos) {
                std::string line = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            // An empty return cannot be told apart from an empty line of output.
            if (left.count() <= 0 || m_stdout < 0)
                return {};
            pollfd p{m_stdout, POLLIN, 0};
            // A poll that times out or fails loops back, and the deadline check above ends the
            // call.
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[512];
            ssize_t n = ::read(m_stdout, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            // At end of file or on an error the descriptor is closed. Later calls return only
            // complete buffered lines, so text after the last line feed is never returned.
            if (n <= 0) {
                ::close(m_stdout);
                m_stdout = -1;
                continue;
            }
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void signal(int number) {
        if (m_pid > 0)
            ::kill(m_pid, number);
    }

    // Waits for the process to end (at most timeoutMs); its wait status, or -1 if it still runs
    // (it is then killed).
    int wait(int timeoutMs = 20000) {
        // After a reap, or if the child never started, the kept status comes back: -1 when no wait
        // has succeeded.
        if (m_pid <= 0)
            return m_status;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int status = 0;
            // WNOHANG is polled every 10 ms until the child ends or the deadline passes.
            pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                m_status = status;
                return status;
            }
            // A waitpid failure other than EINTR returns -1 and keeps m_pid, so the destructor
            // still kills and waits.
            if (done < 0 && errno != EINTR)
                return -1;
            // On timeout the child is killed and reaped, and m_status keeps its earlier value.
            if (std::chrono::steady_clock::now() >= until) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                m_pid = -1;
                return -1;
            }
            ::usleep(10000);
        }
    }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_stdout = -1;
    // Stays -1 until a wait reaps the child.
    int m_status = -1;
    // Holds the bytes read past the last line returned.
    std::string m_buffer;
};

} // namespace corvane::test

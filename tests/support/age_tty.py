#!/usr/bin/env python3
"""Runs the age tool on a pseudo-terminal, answering its passphrase prompts.

age reads a passphrase only from a terminal. Usage: age_tty.py PASSWORD_FILE AGE ARGS...
The password is the first line of PASSWORD_FILE. What age printed on the terminal goes to
standard error; the exit status is age's."""
import os
import pty
import sys


def main():
    with open(sys.argv[1], "rb") as f:
        password = f.read().split(b"\n")[0]
    argv = sys.argv[2:]
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(argv[0], argv)
    seen = b""
    answered = 0
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        seen += chunk
        # Each "...passphrase...:" prompt (the first and the confirmation) gets the password.
        while seen.count(b"passphrase") > answered and seen.rstrip().endswith(b":"):
            os.write(fd, password + b"\n")
            answered += 1
    _, status = os.waitpid(pid, 0)
    sys.stderr.write(seen.decode("utf-8", "replace"))
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()

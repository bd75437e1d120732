#!/usr/bin/python3
"""read_register.py PROGRAM WORK_FOLDER

Starts the program on an account of its own and reads it through AT-SPI, as a screen reader
does: the register's rows and texts, the status line, the balances after toggling an entry's
cleared flag with Space, the selection after Shift+Down, and the entry dialog's fields by their
names. Keys go to the program through the X server (xdotool), as a user's would. Every wait
polls against a deadline; the whole run takes well under two minutes.
"""
import os
import subprocess
import sys
import time

import pyatspi

PROGRAM, WORK = os.path.abspath(sys.argv[1]), sys.argv[2]
STARTING = 250000
PAYEES = ["Rent", "Groceries", "Electric Co.", "Paycheck", "Cash"]
COUNT = 40
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def money(cents):
    sign = "-" if cents < 0 else ""
    cents = abs(cents)
    return f"{sign}{cents // 100}.{cents % 100:02d}"


class Entry:
    def __init__(self, i):
        self.kind = "Deposit" if i % 5 == 4 else ("ATMWithdrawal" if i % 5 == 0 else "Check")
        self.number = str(1000 + i) if self.kind == "Check" else ""
        self.month, self.day = 1 + (i - 1) // 28, 1 + (i - 1) % 28
        self.comment = PAYEES[i % 5]
        self.amount = 1500 + 37 * i
        self.cleared = i <= COUNT - 4

    def line(self):
        state = "Cleared" if self.cleared else "UnCleared"
        return (f"{self.number} {self.month} {self.day} 2026 {len(self.comment)} {self.comment} "
                f"{state} {self.kind} {self.amount} ")

    def effect(self):
        return self.amount if self.kind == "Deposit" else -self.amount

    def texts(self, balance, cleared):
        """The register's cells by heading, as the program paints them."""
        description = {"Check": f"Check ({self.number}) ", "Deposit": "Deposit",
                       "ATMWithdrawal": "ATM Withdrawal"}[self.kind]
        return {
            "Description": description,
            "Debit": money(self.amount) if self.kind != "Deposit" else "",
            "Credit": money(self.amount) if self.kind == "Deposit" else "",
            "Date": f"{self.month}/{self.day}/26",
            "Balance": money(balance),
            "Cleared Balance": money(cleared),
            "Comments": ("Cleared " if self.cleared else "Uncleared ") + self.comment,
        }


def expected_rows(entries):
    rows, balance, cleared = [], STARTING, STARTING
    for e in entries:
        balance += e.effect()
        if e.cleared:
            cleared += e.effect()
        rows.append(e.texts(balance, cleared))
    return rows


def wait_for(what, probe, seconds=60):
    """Polls probe until it returns something true; None after the deadline."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # the object went away or is not there yet
            found = None
        if found:
            return found
        time.sleep(0.2)
    check(False, f"{what} within {seconds} s")
    return None


def fresh(acc):
    # The client library keeps names it has read; a cell's text is asked for anew.
    for clear in ("clear_cache", "clearCache"):
        if hasattr(acc, clear):
            getattr(acc, clear)()
            break
    return acc


def find(root, predicate, into_tables=False, limit=4000):
    """Breadth first, without walking into tables (a register has a cell per entry and column)."""
    queue, seen = [root], 0
    while queue and seen < limit:
        acc = queue.pop(0)
        seen += 1
        if acc is None:
            continue
        try:
            if predicate(acc):
                return acc
            if acc.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TABLE_CELL) and not into_tables:
                continue
            queue.extend(acc.getChildAtIndex(i) for i in range(acc.childCount))
        except Exception:
            continue
    return None


def the_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "corvane":
            return app
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def row_texts(table, headings, row):
    return {headings[c]: fresh(table.getAccessibleAt(row, c)).name for c in range(len(headings))}


def main():
    entries = [Entry(i) for i in range(1, COUNT + 1)]
    account = os.path.join(WORK, "household.cor")
    with open(account, "wb") as f:
        for line in ["corvane", str(STARTING)] + [e.line() for e in entries]:
            f.write(line.encode("cp1252") + b"\r\r\n")

    log = open(os.path.join(WORK, "program.log"), "w")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    # libxkbcommon-x11 gives strndup a keymap name that is not NUL-terminated (strndup stops at
    # its length); strict string checks report that as an overflow inside the library.
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] = ":".join(o for o in env["ASAN_OPTIONS"].split(":")
                                       if not o.startswith("strict_string_checks"))
    program = subprocess.Popen([PROGRAM, account], cwd=WORK, env=env, stdout=log,
                               stderr=subprocess.STDOUT)
    try:
        run(entries)
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
    print(f"{'FAILED' if failures else 'passed'}: {len(failures)} failed checks", flush=True)
    return 1 if failures else 0


def run(entries):
    app = wait_for("the program on the accessibility bus", the_app)
    if not app:
        desktop = pyatspi.Registry.getDesktop(0)
        print("programs on the bus:", [desktop.getChildAtIndex(i).name
                                       for i in range(desktop.childCount)])
        return
    register = wait_for("the register table", lambda: find(
        app, lambda a: a.getRole() == pyatspi.ROLE_TABLE and a.name == "Register"))
    if not register:
        return
    table = register.queryTable()
    check(table.nRows == COUNT, f"{COUNT} rows (read {table.nRows})")
    headings = [table.getColumnDescription(c) for c in range(table.nColumns)]
    check(headings[:4] == ["Description", "Debit", "Credit", "Date"],
          f"the headings begin Description, Debit, Credit, Date ({headings})")
    expected = expected_rows(entries)
    for row in (0, COUNT - 1):
        read = row_texts(table, headings, row)
        want = {h: expected[row][h] for h in headings}
        check(read == want, f"row {row + 1} reads {read}" + ("" if read == want else f", not {want}"))

    status = find(app, lambda a: a.getRole() == pyatspi.ROLE_STATUS_BAR)
    if check(status is not None, "a status bar"):
        parts = [fresh(status.getChildAtIndex(i)).name for i in range(status.childCount)]
        uncleared = sum(1 for e in entries if not e.cleared)
        check("Sorted Chronologically" in parts and
              f"{COUNT} Transactions/{uncleared} Uncleared" in parts,
              f"the status line reads {parts}")

    # The register has the keyboard: its current row is the first, and it is focused.
    first = wait_for("the first row focused", lambda: fresh(table.getAccessibleAt(0, 0)).getState()
                     .contains(pyatspi.STATE_FOCUSED), 30)
    if not first:
        return

    # Space: the first entry is no longer cleared; every cleared balance drops by its amount.
    cleared_column = headings.index("Cleared Balance") if "Cleared Balance" in headings else -1
    key("space")
    entries[0].cleared = False
    after = expected_rows(entries)
    if cleared_column >= 0:
        got = wait_for("the cleared balance after Space", lambda: fresh(
            table.getAccessibleAt(0, cleared_column)).name == after[0]["Cleared Balance"] or None,
            20)
        check(bool(got), f"row 1's cleared balance reads {after[0]['Cleared Balance']}")
        last = row_texts(table, headings, COUNT - 1)
        check(last["Cleared Balance"] == after[-1]["Cleared Balance"],
              f"the last row's cleared balance reads {last['Cleared Balance']}"
              f" (expected {after[-1]['Cleared Balance']})")
    if "Comments" in headings:
        check(row_texts(table, headings, 0)["Comments"] == after[0]["Comments"],
              f"row 1's comment reads {after[0]['Comments']}")

    # Shift+Down selects the first two entries and moves the focus to the second.
    key("shift+Down")
    selected = wait_for("two rows selected", lambda: list(table.getSelectedRows()) == [0, 1], 20)
    check(bool(selected), f"selected rows after Shift+Down: {list(table.getSelectedRows())}")
    check(fresh(table.getAccessibleAt(1, 0)).getState().contains(pyatspi.STATE_FOCUSED),
          "the second row is focused")
    check(fresh(table.getAccessibleAt(1, 0)).getState().contains(pyatspi.STATE_SELECTED),
          "the second row's cells are selected")

    # Return modifies the selected entries: the entry dialog, its fields found by their names.
    key("Return")
    dialog = wait_for("the entry dialog", lambda: find(
        app, lambda a: a.getRole() == pyatspi.ROLE_DIALOG and a.getState().contains(
            pyatspi.STATE_SHOWING)), 30)
    if not dialog:
        return
    fields = {}

    def collect(acc):
        if acc.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX):
            fields[acc.name.strip()] = acc
        return False

    find(dialog, collect)
    names = sorted(fields)
    for name in ("Check Number", "Amount", "Month", "Day", "Year", "Comments"):
        check(name in fields, f"the entry dialog has a field named {name} ({names})")
    # The latest selected entry comes first: the second, check 1002.
    second = entries[1]
    want = {"Check Number": second.number, "Amount": money(second.amount),
            "Month": str(second.month), "Day": str(second.day)}
    for name, value in want.items():
        if name in fields:
            text = fields[name].queryText()
            read = text.getText(0, text.characterCount)
            check(read == value, f"{name} reads {read!r} (expected {value!r})")
    key("Escape")
    gone = wait_for("the entry dialog closed by Escape", lambda: find(
        app, lambda a: a.getRole() == pyatspi.ROLE_DIALOG and a.getState().contains(
            pyatspi.STATE_SHOWING)) is None, 20)
    check(bool(gone), "Escape closes the entry dialog")


if __name__ == "__main__":
    sys.exit(main())

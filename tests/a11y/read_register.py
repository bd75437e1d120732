#!/usr/bin/python3
"""read_register.py PROGRAM WORK_FOLDER

Starts the program on an account of its own and reads it through AT-SPI, as a screen reader
does: the register's rows and texts, the status line, the balances after toggling an entry's
cleared flag with Space, the selection after Shift+Down, and the entry dialog's fields by their
names; then the Delete question, the reconcile window (its totals, and what a tick says), the
calendar (a table named by its month) and the audit (its fields, the results and Return on one).
It listens to the events a screen reader listens to and checks their order where a screen reader
depends on it. Keys go to the program through the X server (xdotool), as a user's would. Every
wait polls against a deadline, never a fixed sleep; the whole run takes well under two minutes.
Each event and name that matters is printed ("said: ...") for a reader of the log.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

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


class Events:
    """The events a screen reader listens to, as the bus delivers them."""
    TYPES = ("object:state-changed:focused", "object:state-changed:selected",
             "object:state-changed:checked", "object:property-change:accessible-description",
             "object:property-change:accessible-name", "focus:")

    def __init__(self):
        self.got = []
        pyatspi.Registry.registerEventListener(self.heard, *self.TYPES)

    def heard(self, event):
        try:
            source = event.source
            role, name = source.getRole(), source.name
            description = fresh(source).description if "description" in event.type else ""
        except Exception:
            role, name, description = None, "", ""
        self.got.append((event.type, role, name, event.detail1, description))

    def pump(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def clear(self):
        self.pump()
        self.got = []

    def wait(self, what, predicate, seconds=20):
        """Waits until predicate holds for the events heard so far."""
        def probe():
            self.pump()
            return predicate(self.got)
        return wait_for(what, probe, seconds)

    def descriptions(self):
        self.pump()
        return [e[4] for e in self.got if "description" in e[0] and e[4]]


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
    # Listening from the start, as a screen reader does: the program sends only the events
    # someone has asked for.
    events = Events()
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
    # The window shows before the account's rows are in: wait for them, then for the headings.
    rows = wait_for(f"{COUNT} rows", lambda: table.nRows == COUNT, 30)
    check(bool(rows), f"{COUNT} rows (read {table.nRows})")
    wait_for("the column headings", lambda: table.nColumns >= 4 and all(
        table.getColumnDescription(c) for c in range(table.nColumns)), 30)
    headings = [table.getColumnDescription(c) for c in range(table.nColumns)]
    check(headings[:4] == ["Description", "Debit", "Credit", "Date"],
          f"the headings begin Description, Debit, Credit, Date ({headings})")
    expected = expected_rows(entries)
    for row in (0, COUNT - 1):
        want = {h: expected[row][h] for h in headings}
        wait_for(f"row {row + 1}'s texts", lambda: row_texts(table, headings, row) == want, 20)
        read = row_texts(table, headings, row)
        check(read == want, f"row {row + 1} reads {read}" + ("" if read == want else f", not {want}"))

    status = wait_for("a status bar", lambda: find(
        app, lambda a: a.getRole() == pyatspi.ROLE_STATUS_BAR), 20)
    if check(status is not None, "a status bar"):
        uncleared = sum(1 for e in entries if not e.cleared)

        def parts():
            return [fresh(status.getChildAtIndex(i)).name for i in range(status.childCount)]
        wait_for("the status line", lambda: "Sorted Chronologically" in parts() and
                 f"{COUNT} Transactions/{uncleared} Uncleared" in parts(), 20)
        check("Sorted Chronologically" in parts() and
              f"{COUNT} Transactions/{uncleared} Uncleared" in parts(),
              f"the status line reads {parts()}")

    # The register has the keyboard: its current row is the first, and it is focused.
    first = wait_for("the first row focused", lambda: fresh(table.getAccessibleAt(0, 0)).getState()
                     .contains(pyatspi.STATE_FOCUSED), 30)
    if not first:
        return

    # Space: the first entry is no longer cleared; every cleared balance drops by its amount.
    cleared_column = headings.index("Cleared Balance") if "Cleared Balance" in headings else -1
    events.clear()
    key("space")
    entries[0].cleared = False
    after = expected_rows(entries)
    if cleared_column >= 0:
        got = wait_for("the cleared balance after Space", lambda: fresh(
            table.getAccessibleAt(0, cleared_column)).name == after[0]["Cleared Balance"] or None,
            20)
        check(bool(got), f"row 1's cleared balance reads {after[0]['Cleared Balance']}")
        wait_for("the last row's cleared balance", lambda: row_texts(
            table, headings, COUNT - 1)["Cleared Balance"] == after[-1]["Cleared Balance"], 20)
        last = row_texts(table, headings, COUNT - 1)
        check(last["Cleared Balance"] == after[-1]["Cleared Balance"],
              f"the last row's cleared balance reads {last['Cleared Balance']}"
              f" (expected {after[-1]['Cleared Balance']})")
    if "Comments" in headings:
        wait_for("row 1's comment", lambda: row_texts(table, headings, 0)["Comments"] ==
                 after[0]["Comments"], 20)
        check(row_texts(table, headings, 0)["Comments"] == after[0]["Comments"],
              f"row 1's comment reads {after[0]['Comments']}")

    # The new state is said on the cell with the keyboard, and again on a second Space (the
    # focus stays where it is, so nothing else would be said).
    said = events.wait("the cleared state said", lambda got: "Not cleared" in [
        e[4] for e in got if "description" in e[0]])
    check(bool(said), f"Space says 'Not cleared' (said: {events.descriptions()})")
    events.clear()
    key("space")
    said = events.wait("the cleared state said again", lambda got: "Cleared" in [
        e[4] for e in got if "description" in e[0]])
    check(bool(said), f"a second Space says 'Cleared' (said: {events.descriptions()})")
    events.clear()
    key("space")
    events.wait("the third Space said", lambda got: "Not cleared" in [
        e[4] for e in got if "description" in e[0]])

    # Shift+Down selects the first two entries and moves the focus to the second.
    events.clear()
    key("shift+Down")
    selected = wait_for("two rows selected", lambda: list(table.getSelectedRows()) == [0, 1], 20)
    check(bool(selected), f"selected rows after Shift+Down: {list(table.getSelectedRows())}")
    focused = wait_for("the second row focused", lambda: fresh(table.getAccessibleAt(1, 0))
                       .getState().contains(pyatspi.STATE_FOCUSED), 20)
    check(bool(focused), "the second row is focused")
    check(fresh(table.getAccessibleAt(1, 0)).getState().contains(pyatspi.STATE_SELECTED),
          "the second row's cells are selected")
    # A screen reader says "selected" of the cell it already presents: the cell is focused
    # first, then told selected.
    second = expected[1]["Description"]

    def focused_then_selected(got):
        focus = [i for i, e in enumerate(got) if e[0] == "object:state-changed:focused"
                 and e[3] == 1 and e[1] == pyatspi.ROLE_TABLE_CELL and e[2] == second]
        chosen = [i for i, e in enumerate(got) if e[0] == "object:state-changed:selected"
                  and e[3] == 1 and e[2] == second]
        return focus and chosen and chosen[-1] > focus[0]
    ordered = events.wait("the second row focused, then selected", focused_then_selected)
    check(bool(ordered), "Shift+Down: the focus comes to the new row before it is told selected")
    print("said: Shift+Down events:", [(e[0], e[2], e[3]) for e in events.got], flush=True)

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
    ready(dialog, "the entry dialog")
    key("Escape")
    gone = wait_for("the entry dialog closed by Escape", lambda: find(
        app, lambda a: a.getRole() == pyatspi.ROLE_DIALOG and a.getState().contains(
            pyatspi.STATE_SHOWING)) is None, 20)
    check(bool(gone), "Escape closes the entry dialog")

    delete_question(app, table)
    reconcile(app, events)
    calendar(app, events)
    audit(app, events, entries)


def ready(window, what):
    """Waits until the window is the active one and something in it has the keyboard: keys sent
    before that go elsewhere."""
    return wait_for(f"{what} active with a focused control", lambda: fresh(window).getState()
                    .contains(pyatspi.STATE_ACTIVE) and focused_object(window) is not None, 30)


def windows(app):
    """The program's top-level windows, for a failure's message."""
    found = []
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        try:
            found.append((w.getRoleName(), w.name, w.getState().contains(pyatspi.STATE_SHOWING)))
        except Exception:
            continue
    return found


def showing(app, roles, name_start=""):
    return find(app, lambda a: a.getRole() in roles and a.getState().contains(
        pyatspi.STATE_SHOWING) and a.name.startswith(name_start))


def dialog_named(app, name_start, seconds=30):
    window = wait_for(f"the window {name_start!r}", lambda: showing(
        app, (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME), name_start), seconds)
    if window and seconds > 0:
        ready(window, f"the window {name_start!r}")
    return window


def focused_object(app):
    return find(app, lambda a: fresh(a).getState().contains(pyatspi.STATE_FOCUSED),
                into_tables=True)


def in_popup(item):
    """An item of an open menu, not of the menu bar."""
    parent = item.parent
    return parent is not None and parent.getRole() != pyatspi.ROLE_MENU_BAR


def back_in_the_register(app):
    frame = wait_for("the program's window", lambda: showing(app, (pyatspi.ROLE_FRAME,), ""), 20)
    return frame and ready(frame, "the program's window")


def choose(app, menu_key, label):
    """Opens a menu by its mnemonic and walks down to the item, as a user does."""
    back_in_the_register(app)
    key(menu_key)
    seen = []
    for _ in range(15):
        item = wait_for("a menu item with the keyboard", lambda: find(
            app, lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM and in_popup(a) and fresh(a)
            .getState().contains(pyatspi.STATE_FOCUSED)), 10)
        if not item:
            return False
        seen.append(item.name)
        if item.name == label:
            key("Return")
            return True
        before = item.name
        key("Down")
        wait_for("the next menu item", lambda: find(
            app, lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM and in_popup(a) and fresh(a)
            .getState().contains(pyatspi.STATE_FOCUSED) and a.name != before) is not None, 10)
    check(False, f"the menu item {label!r} (passed {seen})")
    key("Escape", "Escape")
    return False


def label_text(window, start):
    found = find(window, lambda a: a.getRole() == pyatspi.ROLE_LABEL and
                 fresh(a).name.startswith(start))
    return found.name if found else None


def delete_question(app, table):
    """Home, Shift+Down twice selects three rows; Ctrl+End leaves them; Delete's question
    counts them and says that the row the keyboard is on is not one of them."""
    back_in_the_register(app)
    key("Home")
    wait_for("the first row focused", lambda: fresh(table.getAccessibleAt(0, 0))
             .getState().contains(pyatspi.STATE_FOCUSED), 20)
    key("shift+Down", "shift+Down")
    wait_for("three rows selected", lambda: len(table.getSelectedRows()) == 3, 20)
    selected = len(table.getSelectedRows())
    check(selected == 3, f"Shift+Down twice from Home selects three rows ({selected})")
    key("ctrl+End")
    wait_for("the last row focused", lambda: fresh(table.getAccessibleAt(COUNT - 1, 0))
             .getState().contains(pyatspi.STATE_FOCUSED), 20)
    key("Delete")
    question = wait_for("the Delete question", lambda: showing(
        app, (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG), "Just Checking"), 20)
    if not question:
        print("windows:", windows(app), flush=True)
        return
    ready(question, "the Delete question")
    want = (f"{selected} entries will be deleted (the entry you are on is not one of them). "
            "The starting balance will not be corrected")
    text = wait_for("the question's text", lambda: label_text(question, f"{selected} entr"), 10)
    print(f"said: the Delete question: {text!r}", flush=True)
    check(bool(text) and text.startswith(want), f"the Delete question reads {text!r}")
    key("Escape")
    gone = wait_for("the question answered Cancel", lambda: showing(
        app, (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG), "Just Checking") is None, 20)
    check(bool(gone) and table.nRows == COUNT, "Cancel deletes nothing")


def reconcile(app, events):
    if not choose(app, "alt+n", "Reconcile..."):
        return
    start = dialog_named(app, "Reconcile")
    if not start:
        return
    # The ending balance has the keyboard, its proposal selected; the proposed date stays.
    wait_for("the ending balance focused", lambda: find(
        start, lambda a: a.name == "Statement ending balance" and fresh(a).getState().contains(
            pyatspi.STATE_FOCUSED)), 20)
    subprocess.run(["xdotool", "type", "--delay", "60", "2500.00"], check=True)
    key("Return")
    window = dialog_named(app, "Reconcile - ")
    if not window:
        return
    totals = {}
    for caption in ("Starting balance", "Cleared balance", "Statement ending balance",
                    "Difference"):
        totals[caption] = wait_for(f"the total {caption}", lambda: label_text(
            window, caption + ": "), 20)
    print("said: the reconcile totals:", list(totals.values()), flush=True)
    for caption, name in totals.items():
        check(bool(name) and re.fullmatch(re.escape(caption) + r": -?[\d,]+\.\d\d", name),
              f"the total {caption} carries its value ({name!r})")
    events.clear()
    key("space")
    said = events.wait("a tick said with the difference", lambda got: any(
        re.fullmatch(r"(Cleared|Not cleared)\. Difference: -?[\d,]+\.\d\d", e[4] or "")
        for e in got if "description" in e[0]))
    words = events.descriptions()
    print("said: Space in the reconcile:", words, flush=True)
    check(bool(said), f"Space in the reconcile says the difference ({words})")
    if said:
        difference = words[-1].split("Difference: ")[1]
        check(label_text(window, "Difference: ") == "Difference: " + difference,
              "the difference said is the one shown")
    checked = [e for e in events.got if e[0] == "object:state-changed:checked"]
    check(bool(checked), f"the tick is told as a checked state ({checked})")
    events.clear()
    key("space")
    said = events.wait("a second tick said", lambda got: any(
        "Difference: " in (e[4] or "") for e in got if "description" in e[0]))
    check(bool(said), f"a second Space is said too ({events.descriptions()})")
    key("Escape")
    asked = wait_for("the reconcile closed or a question", lambda: showing(
        app, (pyatspi.ROLE_ALERT,)) or showing(
        app, (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME), "Reconcile - ") is None, 20)
    if asked and showing(app, (pyatspi.ROLE_ALERT,)):
        key("alt+y")
    gone = wait_for("the reconcile window closed", lambda: showing(
        app, (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME), "Reconcile - ") is None, 20)
    check(bool(gone), "Escape closes the reconcile window")


MONTH = r"(January|February|March|April|May|June|July|August|September|October|November|" \
        r"December) \d{4}"


def calendar(app, events):
    if not choose(app, "alt+t", "Calendar..."):
        return
    window = dialog_named(app, "Calendar")
    if not window:
        return
    grid = wait_for("the month as a table", lambda: find(
        window, lambda a: a.getRole() == pyatspi.ROLE_TABLE and re.fullmatch(MONTH, a.name)), 20)
    if not check(bool(grid), "the calendar's grid is a table named by its month"):
        return
    days = grid.queryTable()
    shown = grid.name
    check(days.nRows == 6 and days.nColumns == 7 and days.getColumnDescription(0) == "Sunday",
          f"six weeks of seven days from Sunday ({days.nRows} x {days.nColumns})")
    names = [days.getAccessibleAt(r, c).name for r in range(6) for c in range(7)]
    check("1" in names and names.index("1") < 7, f"the first of {shown} in the first week")
    for _ in range(6):
        now = focused_object(window)
        if now is not None and now.name == "Next":
            break
        key("Tab")
    events.clear()
    key("space")
    moved = wait_for("the next month", lambda: fresh(grid).name != shown, 20)
    check(bool(moved), f"Next shows another month ({shown} -> {grid.name})")
    said = events.wait("the month said", lambda got: any(
        re.fullmatch(MONTH, e[4] or "") for e in got if "description" in e[0]))
    print("said: Next in the calendar:", events.descriptions(), flush=True)
    check(bool(said) and events.descriptions()[-1] == fresh(grid).name,
          f"Next says the month shown ({events.descriptions()})")
    # Orca 43 drops a description change (Qt 6.4 sends it as an object); a notification that
    # shows is what it speaks.
    notice = wait_for("the month as a notification", lambda: find(
        window, lambda a: a.getRole() == pyatspi.ROLE_NOTIFICATION and fresh(a).name ==
        fresh(grid).name and a.getState().contains(pyatspi.STATE_SHOWING)), 20)
    check(bool(notice), "Next shows the month as a notification")
    key("Escape")
    gone = wait_for("the calendar closed", lambda: showing(
        app, (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME), "Calendar") is None, 20)
    check(bool(gone), "Escape closes the calendar")


def audit(app, events, entries):
    if not choose(app, "alt+n", "Audit"):
        return
    window = dialog_named(app, "Corvane Audit")
    if not window:
        return
    for name in ("Checks from number", "Checks to number"):
        field = wait_for(f"the field {name}", lambda: find(
            window, lambda a: a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
            and a.name == name), 10)
        check(bool(field), f"the audit has a field named {name}")
    events.clear()
    key("alt+u")
    said = events.wait("the count of results said", lambda got: any(
        re.fullmatch(r"Results: \d+ lines?", e[4] or "") for e in got if "description" in e[0]))
    print("said: Uncleared Checks in the audit:", events.descriptions(), flush=True)
    check(bool(said), f"the search says how many lines it found ({events.descriptions()})")
    stray = [e for e in events.got if e[0] == "object:state-changed:focused" and e[3] == 1
             and e[1] == pyatspi.ROLE_LIST_ITEM]
    check(not stray, f"no result is told focused while the keyboard is on the button ({stray})")
    focus = focused_object(window)
    check(focus is not None and focus.getRole() != pyatspi.ROLE_LIST_ITEM,
          f"the keyboard stays where it was ({focus.name if focus else None})")
    # Tab to the results; the first line then has the keyboard and is told so.
    events.clear()
    for _ in range(40):
        key("Tab")
        if events.wait("the focus moved", lambda got: any(
                e[0] == "object:state-changed:focused" and e[3] == 1 for e in got), 5):
            last = [e for e in events.got
                    if e[0] == "object:state-changed:focused" and e[3] == 1][-1]
            if last[1] == pyatspi.ROLE_LIST_ITEM:
                break
            events.clear()
    line = [e for e in events.got if e[0] == "object:state-changed:focused" and e[3] == 1
            and e[1] == pyatspi.ROLE_LIST_ITEM]
    if not check(bool(line), "Tab reaches the first result"):
        return
    print(f"said: the first result: {line[-1][2]!r}", flush=True)
    number = line[-1][2].split("\t")[0].replace("Check: ", "")
    key("Return")
    entry = dialog_named(app, "Checkbook Entry", 20)
    if check(bool(entry), "Return on a result opens it in the entry dialog"):
        field = find(entry, lambda a: a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
                     and a.name.strip() == "Check Number")
        text = field.queryText() if field else None
        read = text.getText(0, text.characterCount) if text else None
        check(read == number, f"the entry opened is check {number} (reads {read!r})")
        key("Escape")
        wait_for("the entry dialog closed", lambda: showing(
            app, (pyatspi.ROLE_DIALOG,), "Checkbook Entry") is None, 20)
    key("Escape")
    gone = wait_for("the audit closed", lambda: showing(
        app, (pyatspi.ROLE_DIALOG,), "Corvane Audit") is None, 20)
    check(bool(gone), "Escape closes the audit")


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# run_screen_reader_test.sh PROGRAM SCRIPT
# Starts a virtual display with a window manager, a session bus and the accessibility bus, then
# runs SCRIPT (Python, pyatspi), which starts PROGRAM and reads it as a screen reader would.
# Exits 77 (skipped) when the accessibility bus cannot start; a missing tool is a failure, since
# scripts/setup installs them all.
set -u
program=$1
script=$2
python=/usr/bin/python3 # Debian's, which has pyatspi

missing=()
for tool in Xvfb dbus-launch dbus-send xdotool "$python"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || missing+=(at-spi-bus-launcher)
"$python" -c 'import pyatspi' >/dev/null 2>&1 || missing+=(python3-pyatspi)
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: missing ${missing[*]} (scripts/setup installs them)"
    exit 1
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 300); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
if command -v openbox >/dev/null 2>&1; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
fi

# A session bus, and on it the launcher of the accessibility bus (which starts the registry).
eval "$(dbus-launch --sh-syntax)" || { echo "SKIP: no session bus could start"; exit 77; }
export DBUS_SESSION_BUS_ADDRESS
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
started=
for _ in $(seq 1 200); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        started=1
        break
    fi
    sleep 0.1
done
if [ -z "$started" ]; then
    echo "SKIP: the accessibility bus did not start here"
    cat "$work/launcher.log"
    exit 77
fi
# What a screen reader says when it starts: programs are to offer their accessibility.
for property in IsEnabled ScreenReaderEnabled; do
    dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status "string:$property" variant:boolean:true
done

"$python" "$script" "$program" "$work"
status=$?
[ $status -eq 0 ] || { echo "--- program's output"; cat "$work/program.log" 2>/dev/null; }
exit $status

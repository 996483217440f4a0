#!/bin/sh
# Runs the end-to-end test in an X server and window manager of its own.
# Usage: e2e.sh TEST_BINARY POMBY_BINARY
# Stops only what it started.
set -eu
test_binary=$1
pomby_binary=$2

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done

runtime=$(mktemp -d)
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

Xvfb ":$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
x_pid=$!
export DISPLAY=":$display"
tries=0
until xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { cat "$runtime/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done

openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
wm_pid=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { cat "$runtime/openbox.log"; echo "openbox did not start" >&2; exit 1; }
    sleep 0.1
done

export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=xcb
export POMBY_BINARY="$pomby_binary"
"$test_binary"

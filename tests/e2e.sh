#!/bin/sh
# Runs the end-to-end test in an X server and window manager of its own, once for each screen
# density, set the way a desktop sets it: the server's dpi and Xft.dpi in the root window's
# resources. Usage: e2e.sh TEST_BINARY POMBY_BINARY
# Stops only what it started.
set -eu
test_binary=$1
pomby_binary=$2

runtime=$(mktemp -d)
stop_desktop() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
    [ -n "${wm_pid:-}" ] && wait "$wm_pid" 2>/dev/null || true
    [ -n "${x_pid:-}" ] && wait "$x_pid" 2>/dev/null || true
    wm_pid=
    x_pid=
}
cleanup() {
    stop_desktop
    rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

# DPI [VARIABLE=VALUE]: a desktop at that density, the test's functions run in it.
run_at() {
    dpi=$1
    extra=$2
    shift 2

    # Xvfb takes a free display itself and says which: no race with another server starting.
    # -noreset: the resources set below must outlive the clients that come and go.
    rm -f "$runtime/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi "$dpi" -noreset -nolisten tcp \
        3>"$runtime/display" >"$runtime/xvfb.log" 2>&1 &
    x_pid=$!
    tries=0
    until [ -s "$runtime/display" ] && xdpyinfo -display ":$(cat "$runtime/display")" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || { cat "$runtime/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    export DISPLAY=":$(cat "$runtime/display")"
    echo "Xft.dpi: $dpi" | xrdb -merge
    xrdb -query | grep -q "Xft.dpi:[[:space:]]*$dpi" || { echo "Xft.dpi not set" >&2; exit 1; }

    openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
    wm_pid=$!
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || { cat "$runtime/openbox.log"; echo "openbox did not start" >&2; exit 1; }
        sleep 0.1
    done

    echo "=== $dpi dpi ${extra:-}"
    status=0
    POMBY_DPI="$dpi" POMBY_EXTRA_ENVIRONMENT="$extra" "$test_binary" "$@" || status=$?
    stop_desktop
    return "$status"
}

export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=xcb
# The test's own screenshots are in device pixels; the program gets no such help.
export QT_ENABLE_HIGHDPI_SCALING=0
export POMBY_BINARY="$pomby_binary"

failed=0
run_at 96 "" || failed=1
for dpi in 120 144 192; do
    run_at "$dpi" "" devicePixelsAtThisDensity || failed=1
done
# A scale factor forced on the toolkit changes nothing either.
run_at 96 QT_SCALE_FACTOR=2 devicePixelsAtThisDensity || failed=1
run_at 144 QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough devicePixelsAtThisDensity || failed=1
exit "$failed"

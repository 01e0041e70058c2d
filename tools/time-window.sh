#!/bin/sh
# Times how soon typeloom-view shows its window with the sample set's
# ziku48.bin open, beside an empty Qt main window, on an X display of its
# own (Xvfb): from the start of the process to its window being mapped.
# Prints each run's milliseconds and, per case, the median, the fastest and
# the slowest. Needs Xvfb, a C compiler with the X11 headers and Qt's
# development files (for the empty window).
# Usage: tools/time-window.sh BUILD_DIR [RUNS]
set -eu
build_dir=$(cd "$1" && pwd)
runs=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
qt=Qt5Widgets
grep -q 'TYPELOOM_QT_MAJOR:STRING=6' "$build_dir/CMakeCache.txt" 2>/dev/null && qt=Qt6Widgets

work=$(mktemp -d "${TMPDIR:-/tmp}/typeloom-window.XXXXXX")
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/mapwait" "$here/mapwait.c" -lX11
c++ -O2 -fPIC -o "$work/emptywindow" "$here/emptywindow.cpp" $(pkg-config --cflags --libs $qt)
"$build_dir/tools/typeloom-sample" "$work/sample" >/dev/null
(cd "$work/sample" && "$build_dir/cli/typeloom-cli" build --large large >/dev/null)

# A display number that no other X server holds.
n=$(( $$ % 300 + 100 ))
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
    n=$((n + 1))
done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$n" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
tries=0
until xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ]; then
        echo "Xvfb did not start on :$n:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done

# Alternating, after a warm-up of each, so that the machine's drift falls on both.
"$work/mapwait" "$work/emptywindow" >/dev/null
"$work/mapwait" "$build_dir/viewer/typeloom-view" "$work/sample/large/ziku48.bin" >/dev/null
: >"$work/empty.txt"
: >"$work/viewer.txt"
i=0
while [ "$i" -lt "$runs" ]; do
    "$work/mapwait" "$work/emptywindow" >>"$work/empty.txt"
    "$work/mapwait" "$build_dir/viewer/typeloom-view" "$work/sample/large/ziku48.bin" >>"$work/viewer.txt"
    i=$((i + 1))
done

summary() {
    sort -n "$2" | awk -v name="$1" '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%-28s median %6.1f ms, fastest %6.1f ms, slowest %6.1f ms (%d runs)\n", name, m, v[1], v[NR], NR }'
}
summary "empty Qt main window" "$work/empty.txt"
summary "typeloom-view ziku48.bin" "$work/viewer.txt"
paste "$work/empty.txt" "$work/viewer.txt" | awk '{ printf "%.4f\n", $2 / $1 }' | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%-28s median %6.2fx, lowest %5.2fx, highest %5.2fx\n", "viewer / empty, per pair", m, v[1], v[NR] }'

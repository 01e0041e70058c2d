#!/bin/sh
# Times how soon typeloom-view shows its window with the sample set's
# ziku48.bin open, beside an empty Qt main window, on an X display of its
# own (Xvfb): from the start of the process to its window being mapped.
# Prints, per case, the median, the fastest and the slowest of the time to
# the window and of the processor time the program used by then (which the
# machine's other work does not lengthen), and the ratio of each pair of
# runs. Needs Xvfb, a C compiler with the X11 headers and Qt's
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
trap "exit 1" INT TERM

cc -O2 -o "$work/mapwait" "$here/mapwait.c" -lX11
c++ -O2 -fPIC -o "$work/emptywindow" "$here/emptywindow.cpp" $(pkg-config --cflags --libs $qt)
"$build_dir/tools/typeloom-sample" "$work/sample" >/dev/null
(cd "$work/sample" && "$build_dir/cli/typeloom-cli" build --large large >/dev/null)

# A display number that no other X server holds. -noreset: the server
# would otherwise reset, refusing connections for a moment, each time the
# last program leaves.
n=$(( $$ % 300 + 100 ))
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
    n=$((n + 1))
done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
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

# summary NAME FILE COLUMN UNIT
summary() {
    awk -v c="$3" '{ print $c }' "$2" | sort -n | awk -v name="$1" -v unit="$4" '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%-40s median %7.2f%s, fastest %7.2f%s, slowest %7.2f%s (%d runs)\n", name, m, unit, v[1], unit, v[NR], unit, NR }'
}
paste "$work/empty.txt" "$work/viewer.txt" | awk '{ printf "%.4f %.4f\n", $3 / $1, $4 / $2 }' >"$work/ratios.txt"
summary "empty Qt main window, to the window" "$work/empty.txt" 1 " ms"
summary "typeloom-view ziku48.bin, to the window" "$work/viewer.txt" 1 " ms"
summary "viewer / empty, to the window" "$work/ratios.txt" 1 "x"
summary "empty Qt main window, processor" "$work/empty.txt" 2 " ms"
summary "typeloom-view ziku48.bin, processor" "$work/viewer.txt" 2 " ms"
summary "viewer / empty, processor" "$work/ratios.txt" 2 "x"

#!/bin/sh
# Starts the window when there is a display to show it on.
# Usage: tools/run.sh BUILD_DIR SAMPLE_DIR
set -eu
build_dir=$1

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "typeloom needs a display to show its window: none found (DISPLAY and WAYLAND_DISPLAY are unset)."
    exit 1
fi
exec "$build_dir/app/typeloom"

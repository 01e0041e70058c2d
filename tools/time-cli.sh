#!/bin/sh
# Times typeloom-cli as a whole process on a sample set, beside two plain
# copies of the base images, all in one hyperfine run so that the figures
# can be compared. Installs hyperfine when missing.
# Usage: tools/time-cli.sh BUILD_DIR [RUNS]
set -eu
build_dir=$(cd "$1" && pwd)
runs=${2:-40}
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-deps.sh" hyperfine

# In memory where there is some: the disk's noise is not the tool's.
parent=/dev/shm
[ -d "$parent" ] && [ -w "$parent" ] || parent=${TMPDIR:-/tmp}
work=$(mktemp -d "$parent/typeloom-time.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build_dir/tools/typeloom-sample" --pattern "$work" >/dev/null
cd "$work"
cli="$build_dir/cli/typeloom-cli"
"$cli" build --small small --large large >/dev/null

hyperfine -N --warmup 5 --runs "$runs" \
    -n "version" "$cli --version" \
    -n "build" "$cli build --small small --large large" \
    -n "two cp of the bases" "sh -c 'cp basefile/T2M.bin t.bin && cp basefile/B3M.bin b.bin'" \
    -n "inspect" "$cli inspect small/ziku.bin large/ziku48.bin" \
    -n "show" "$cli show small/ziku.bin --font c16.DZK --text 点阵字库" \
    -n "show, png" "$cli show small/ziku.bin --font c16.DZK --text 点阵字库 --png text.png"

# Drawing all ten font files from installed fonts: fewer runs, each takes
# about half a second.
mkdir rendered
hyperfine -N --warmup 2 --runs 10 \
    -n "render" "$cli render 'DejaVu Sans Mono' 'WenQuanYi Micro Hei' -o rendered"

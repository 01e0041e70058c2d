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

# Drawing all ten font files from installed fonts (fewer runs, each takes
# a good part of a second), against otf2bdf, which converts one font at one
# size a run: ten runs, each at the size render chose for a slot, on the
# characters render drew there (the Chinese slots' positions through a GBK
# map, as render's codec reads them; codes 0x20 to 0x7E), from the font
# that drew most of the slot.
"$here/install-deps.sh" otf2bdf python3
mkdir rendered bdf
"$cli" render 'DejaVu Sans Mono' 'WenQuanYi Micro Hei' -o rendered --json >render.json
python3 - render.json bdf >bdf/commands <<'PYTHON'
import json, sys
report = json.load(open(sys.argv[1]))
out = sys.argv[2]
with open(out + "/gb.map", "w") as gb:
    gb.write("REGISTRY GBK\nENCODING 0\n")
    for area in range(0xA1, 0xF8):
        for position in range(0xA1, 0xFF):
            try:
                character = bytes([area, position]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if not 0xE000 <= ord(character) <= 0xF8FF:
                gb.write("%02X%02X %04X\n" % (area, position, ord(character)))
for file in report["files"]:
    main = max(file["sources"], key=lambda source: source["glyphs"])
    font = report["fonts"][main["font"]]["file"]
    name = file["font"].split(".")[0]
    subset = "-m %s/gb.map" % out if name.startswith("c") else "-l '32_126'"
    print("otf2bdf -r 72 -p %d %s -o %s/%s.bdf %s" % (main["size"], subset, out, name, font))
# otf2bdf ends with a status other than 0 also when it converted the font.
print("exit 0")
PYTHON
# Checked once: every file converted.
sh bdf/commands
for file in c16 c24 c32 c48 e16 e24 e32 e48 e72 e96; do
    grep -q ENDFONT "bdf/$file.bdf"
done
hyperfine -N --warmup 2 --runs 10 \
    -n "render, ten files" "$cli render 'DejaVu Sans Mono' 'WenQuanYi Micro Hei' -o rendered" \
    -n "render, ten files, one thread" "$cli render 'DejaVu Sans Mono' 'WenQuanYi Micro Hei' -o rendered --jobs 1" \
    -n "ten runs of otf2bdf" "sh bdf/commands"

# make against the commands it stands for, paired in one run: from nothing
# against render and build, with nothing changed against build, and --check
# against render of the same slots. typeloom-cli hands make to
# typeloom-render, a second process start; make with nothing changed is
# also timed in typeloom-render alone, to tell that start from the work.
mkdir recipe
cp -r basefile recipe/
printf '%s\n' 'fonts = ["DejaVu Sans Mono", "WenQuanYi Micro Hei"]' \
    'output = { small = "fonts", large = "fonts" }' >recipe/typeloom.toml
hyperfine -N --warmup 2 --runs 10 \
    --prepare "rm -rf recipe/fonts recipe/typeloom.lock" -n "make, from nothing" "$cli make recipe/typeloom.toml" \
    --prepare "true" -n "render and build" \
    "sh -c '\"$cli\" render \"DejaVu Sans Mono\" \"WenQuanYi Micro Hei\" -o rendered >/dev/null && \"$cli\" build --small rendered --large rendered >/dev/null'" \
    --prepare "$cli make recipe/typeloom.toml" -n "make, nothing changed" "$cli make recipe/typeloom.toml" \
    --prepare "true" -n "make, nothing changed, in typeloom-render alone" \
    "$build_dir/cli/typeloom-render make recipe/typeloom.toml" \
    --prepare "true" -n "build" "$cli build --small small --large large" \
    --prepare "true" -n "make --check" "$cli make --check recipe/typeloom.toml" \
    --prepare "true" -n "render, the same slots" "$cli render 'DejaVu Sans Mono' 'WenQuanYi Micro Hei' -o rendered"

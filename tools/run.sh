#!/bin/sh
# Tries the tool on a generated sample set. With a display, starts the window
# in the sample folder (where its basefile/ is found); without one, builds and
# verifies the sample images with typeloom-cli.
# Usage: tools/run.sh BUILD_DIR SAMPLE_DIR
set -eu
build_dir=$(cd "$1" && pwd)
sample_dir=$2

# A fresh sample every time: no image of an earlier run is taken for this one's.
rm -rf "$sample_dir/basefile" "$sample_dir/small" "$sample_dir/large" "$sample_dir/preview"
"$build_dir/tools/typeloom-sample" "$sample_dir"
sample_dir=$(cd "$sample_dir" && pwd)

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    # The viewer on images built from the sample, beside the builder window.
    mkdir -p "$sample_dir/preview"
    (cd "$sample_dir" && "$build_dir/cli/typeloom-cli" build --small small --large large -o preview >/dev/null \
        && "$build_dir/viewer/typeloom-view" "$sample_dir/preview/ziku48.bin" >/dev/null 2>&1 &)
    echo "Sample fonts are in $sample_dir:"
    echo "  打开小字库目录 (small fonts): choose $sample_dir/small"
    echo "  打开大字库目录 (large fonts): choose $sample_dir/large"
    echo "  then 生成文件 writes ziku.bin and ziku48.bin into those folders."
    cd "$sample_dir"
    exec "$build_dir/app/typeloom"
fi

echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): the window needs one."
echo "Building the sample images with typeloom-cli instead:"
cd "$sample_dir"
"$build_dir/cli/typeloom-cli" build --small small --large large
"$build_dir/cli/typeloom-cli" verify --small small --large large
echo "Sample images: $sample_dir/small/ziku.bin and $sample_dir/large/ziku48.bin"
echo "Sample text drawn from them:"
"$build_dir/cli/typeloom-cli" show small/ziku.bin --font c16.DZK --text "点阵字库"
"$build_dir/cli/typeloom-cli" show small/ziku.bin --font e16.DZK --text "Typeloom"
echo
echo "Next, try the other commands on the sample (the README's 'From scripts' has more):"
echo "  export PATH=\"$build_dir/cli:$build_dir/viewer:$build_dir/tools:\$PATH\""
echo "  cd $sample_dir"
echo "  typeloom-cli inspect small/ziku.bin large/ziku48.bin"
echo "  typeloom-cli show large/ziku48.bin --font e48.DZK --text Typeloom --png text.png"
echo "  mkdir -p myfonts && typeloom-cli render 'DejaVu Sans Mono' 'WenQuanYi Micro Hei' --slots small -o myfonts"
echo "With a display, 'make run' opens the window and the viewer on this sample instead."

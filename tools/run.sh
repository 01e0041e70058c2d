#!/bin/sh
# Tries the tool on a generated sample set. With a display, starts the window
# in the sample folder (where its basefile/ is found); without one, builds and
# verifies the sample images with typeloom-cli.
# Usage: tools/run.sh BUILD_DIR SAMPLE_DIR
set -eu
build_dir=$(cd "$1" && pwd)
sample_dir=$2

cli="$build_dir/cli/typeloom-cli"
folders="basefile small large preview"
# What this script wrote into a sample, file by file, to tell later whether
# someone has changed it since.
manifest=.typeloom-sample.sha256

# Whether the sample in $1 is as this script left it: its base images and
# font files unchanged, nothing added but images that the font files build to
# byte for byte.
unchanged() (
    cd "$1" 2>/dev/null || return 1
    [ -f "$manifest" ] || return 1
    sha256sum --quiet --strict -c "$manifest" >/dev/null 2>&1 || return 1
    for file in $(find $folders -type f 2>/dev/null); do
        grep -q "  $file\$" "$manifest" && continue
        case $file in
        small/ziku.bin | large/ziku48.bin | preview/ziku.bin | preview/ziku48.bin) ;;
        *) return 1 ;;
        esac
    done
    # Images built from the unchanged fonts are the same again next time;
    # one that is not (mended in the viewer, say) is someone's work.
    for group in small large; do
        image=ziku.bin
        [ $group = large ] && image=ziku48.bin
        if [ -f $group/$image ]; then "$cli" verify --$group $group >/dev/null 2>&1 || return 1; fi
        if [ -f preview/$image ]; then "$cli" verify --$group $group -o preview >/dev/null 2>&1 || return 1; fi
    done
    return 0
)

# A fresh sample every time: no image of an earlier run is taken for this
# one's. A sample that has been changed since is kept as it is, and the fresh
# one goes beside it.
used=false
for folder in $folders; do
    [ -e "$sample_dir/$folder" ] && used=true
done
if $used && ! unchanged "$sample_dir"; then
    kept=$sample_dir
    n=2
    # The first beside it that is free, or a sample of this script's unchanged.
    while [ -e "$kept-$n" ] && ! unchanged "$kept-$n"; do n=$((n + 1)); done
    sample_dir=$kept-$n
    echo "The sample in $kept has changed since 'make run' wrote it; it is kept as it is."
    echo "A fresh sample goes into $sample_dir."
fi
for folder in $folders; do
    rm -rf "${sample_dir:?}/$folder"
done
"$build_dir/tools/typeloom-sample" "$sample_dir"
sample_dir=$(cd "$sample_dir" && pwd)
(cd "$sample_dir" && find basefile small large -type f -print0 | sort -z | xargs -0 sha256sum >"$manifest")
echo "The sample set is in $sample_dir."

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    # The viewer on images built from the sample, beside the builder window.
    mkdir -p "$sample_dir/preview"
    (cd "$sample_dir" && "$cli" build --small small --large large -o preview >/dev/null \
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
echo "  export PATH=\"$build_dir/app:$build_dir/cli:$build_dir/viewer:$build_dir/tools:\$PATH\""
echo "  cd $sample_dir"
echo "  typeloom-cli inspect small/ziku.bin large/ziku48.bin"
echo "  typeloom-cli show large/ziku48.bin --font e48.DZK --text Typeloom --png text.png"
echo "  mkdir -p myfonts && typeloom-cli render 'DejaVu Sans Mono' 'WenQuanYi Micro Hei' --slots small -o myfonts"
echo "With a display, 'make run' opens the window and the viewer on this sample instead."

#!/bin/sh
# Installs a build into a temporary prefix and checks what a desktop needs.
# Usage: tools/check-install.sh BUILD_DIR
set -eu
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

status=0
for file in bin/typeloom bin/typeloom-cli bin/typeloom-open bin/typeloom-view bin/typeloom-sample \
            share/applications/typeloom.desktop share/applications/typeloom-view.desktop \
            share/metainfo/com.example.typeloom.metainfo.xml share/metainfo/com.example.typeloom.viewer.metainfo.xml \
            share/icons/hicolor/128x128/apps/typeloom.png libexec/typeloom/typeloom-picture libexec/typeloom/typeloom-render \
            share/man/man1/typeloom-cli.1.gz share/man/man1/typeloom-view.1.gz share/man/man1/typeloom-sample.1.gz; do
    if [ -f "$prefix/$file" ]; then
        echo "installed: $file"
    else
        echo "missing:   $file"
        status=1
    fi
done
for program in bin/typeloom bin/typeloom-cli bin/typeloom-open bin/typeloom-view; do
    [ -x "$prefix/$program" ] || { echo "not executable: $program"; status=1; }
done
for entry in typeloom typeloom-view; do
    desktop-file-validate "$prefix/share/applications/$entry.desktop" && echo "desktop entry $entry: valid" || status=1
done
"$prefix/bin/typeloom-cli" --version
# show --png finds its helper where it was installed.
"$prefix/bin/typeloom-sample" --pattern "$prefix/sample" >/dev/null
(cd "$prefix/sample" && "$prefix/bin/typeloom-cli" show small --font e16.DZK --text A --png "$prefix/a.png") \
    && [ -s "$prefix/a.png" ] && echo "show --png: drawn by the installed helper" || status=1
# So does render.
mkdir "$prefix/rendered"
"$prefix/bin/typeloom-cli" render "DejaVu Sans Mono" --slots e16 -o "$prefix/rendered" >/dev/null \
    && [ -s "$prefix/rendered/e16.DZK" ] && echo "render: drawn by the installed helper" || status=1
exit $status

#!/bin/sh
# Installs the Debian package made by `make package`, tries the installed
# programs on a sample set, checks the desktop entry, lints the package and
# removes it again. Needs root (or sudo) and apt-get.
# Usage: tools/check-package.sh BUILD_DIR
set -eu
build_dir=$1
deb=$(ls ./typeloom_*.deb)
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== Installing $deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb"
dpkg-query -W -f='${Package} ${Version} ${Architecture}: depends on ${Depends}\n' typeloom
# Qt's translations are recommended, never required.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "recommends: $recommends"
case "$recommends" in *translations*) ;; *) echo "Qt's translations are not recommended"; exit 1 ;; esac
if dpkg-deb -f "$deb" Depends | grep -q translations; then
    echo "Qt's translations are a dependency, not a recommendation"
    exit 1
fi

echo "== AppStream metadata"
appstreamcli validate --no-net /usr/share/metainfo/com.example.typeloom.metainfo.xml \
    /usr/share/metainfo/com.example.typeloom.viewer.metainfo.xml

echo "== The installed typeloom-cli on a sample set"
/usr/bin/typeloom-sample "$work"
(cd "$work" && /usr/bin/typeloom-cli build --small small --large large \
    && /usr/bin/typeloom-cli verify --small small --large large \
    && /usr/bin/typeloom-cli inspect small/ziku.bin >/dev/null \
    && /usr/bin/typeloom-cli show large/ziku48.bin --font e48.DZK --text Typeloom \
    && /usr/bin/typeloom-cli show large/ziku48.bin --font e48.DZK --text Typeloom --png text.png && test -s text.png \
    && mkdir rendered && /usr/bin/typeloom-cli render "DejaVu Sans Mono" --slots e16 -o rendered && test -s rendered/e16.DZK \
    && /usr/bin/typeloom-cli diff small/ziku.bin small/ziku.bin)

echo "== The installed desktop entry"
desktop-file-validate /usr/share/applications/typeloom.desktop && echo "valid"
desktop-file-validate /usr/share/applications/typeloom-view.desktop && echo "viewer entry valid"
for file in /usr/bin/typeloom /usr/bin/typeloom-open /usr/bin/typeloom-view /usr/bin/typeloom-sample \
            /usr/share/man/man1/typeloom-sample.1.gz /usr/share/man/man1/typeloom-cli.1.gz \
            /usr/share/man/man1/typeloom-view.1.gz /usr/share/icons/hicolor/128x128/apps/typeloom.png; do
    [ -e "$file" ] || { echo "missing: $file"; exit 1; }
done

echo "== Opening the sample folder with the entry's command, as a file manager does"
command=$(sed -n 's/^Exec=//p' /usr/share/applications/typeloom.desktop | sed "s|%f|$work|")
echo "$command"
QT_QPA_PLATFORM=offscreen $command &
pid=$!
sleep 3
started_in=$(readlink "/proc/$pid/cwd" || true)
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ "$started_in" = "$work" ] || { echo "the window started in '$started_in', not in $work"; exit 1; }
[ -f "$started_in/basefile/T2M.bin" ] && [ -f "$started_in/basefile/B3M.bin" ]
echo "the window started in $started_in, beside its basefile/"

echo "== lintian"
# Errors fail the check; warnings and notes are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"

echo "== Removing the package"
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq typeloom
if dpkg-query -W -f='${Status}' typeloom 2>/dev/null | grep -q " installed"; then
    echo "typeloom is still installed"
    exit 1
fi
echo "package check passed"

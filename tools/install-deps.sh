#!/bin/sh
# Installs the named Debian packages that are not installed yet.
# Usage: tools/install-deps.sh PACKAGE...
#
# When another package installation holds the package manager's lock (a
# desktop often updates itself at login), it waits for it, saying so, for up
# to five minutes.
set -eu

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
    echo "Not a Debian-like system: install a C++17 compiler, CMake and Qt 5.15 or Qt 6 yourself ($*)."
    exit 0
fi

missing=""
for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *" installed") ;;
        *) missing="$missing $package" ;;
    esac
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo

# Seconds to wait for the lock, here and in apt-get itself.
lock_timeout=300
# The locks that apt-get update and apt-get install take.
locks="/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock"

# Succeeds when some process holds one of the locks. The kernel's list of
# locks names each locked file by its inode, for any user to read; without
# it, a process that has a lock file open is taken to hold it.
lock_held() {
    for lock in $locks; do
        [ -e "$lock" ] || continue
        if [ -r /proc/locks ]; then
            inode=$(ls -i "$lock" | awk '{ print $1 }')
            grep -q ":$inode " /proc/locks && return 0
        elif command -v fuser >/dev/null 2>&1; then
            $sudo fuser "$lock" >/dev/null 2>&1 && return 0
        fi
    done
    return 1
}

# Waits while the lock is held, saying so once; gives up after
# $lock_timeout seconds.
wait_for_lock() {
    waited=0
    while lock_held; do
        if [ "$waited" -eq 0 ]; then
            echo "Waiting for another package installation to finish…"
        fi
        if [ "$waited" -ge "$lock_timeout" ]; then
            echo "Another package installation still holds the package manager's lock after $lock_timeout" \
                "seconds; run this again once it has finished (Installing:$missing)." >&2
            exit 1
        fi
        sleep 2
        waited=$((waited + 2))
    done
}

wait_for_lock
echo "Installing:$missing"
# Should another installation take a lock after all: apt-get install waits
# for it itself; apt-get update does not, and is run again once it is free.
until $sudo apt-get update -qq; do
    status=$?
    lock_held || exit $status
    wait_for_lock
done
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=$lock_timeout install -y -qq \
    --no-install-recommends $missing

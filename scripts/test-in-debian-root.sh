#!/usr/bin/env bash
# Runs the test command (scripts/test.sh) of this checkout inside a Debian root of another release, made with
# debootstrap, so that the suite proves that release's Qt, compilers, compositors, screen reader and fonts too.
#   test-in-debian-root.sh [SUITE [COMMAND...]]
#       SUITE: a Debian suite name, trixie (Debian 13) unless given; forky for testing. COMMAND, run in the root's copy
#       of the checkout instead of the test command, for one part after a run: ctest --test-dir build -R caption_fit
#
# The root is made once and reused by every later run, also from a fresh clone: under /var/cache/kestrilo/roots/
# (KESTRILO_ROOTS moves it). Its packages come from the mirror that this machine's own apt sources name. The
# checkout is bind-mounted read-only into the root and its files (not its build folders) copied to a work folder
# there, so the root builds into folders of its own, beside its earlier builds. Everything mounted is unmounted and
# every process left in the root is ended when the run ends, also when it fails or is interrupted. Needs root: as
# another user it runs itself again through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
suite=${1:-trixie}
[ $# -eq 0 ] || shift
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(bash scripts/test.sh)
case "$suite" in
*[!a-z0-9-]* | "")
    echo "usage: $0 [SUITE [COMMAND...]]   (SUITE: a Debian suite name such as trixie or forky)" >&2
    exit 2
    ;;
esac

# shellcheck source=scripts/debian-root.sh
. scripts/debian-root.sh
root_as_root "$0" "$suite" "${command[@]}"

roots=${KESTRILO_ROOTS:-/var/cache/kestrilo/roots}
root=$roots/$suite
made=$root/.kestrilo-root-made
work=/var/tmp/kestrilo
checkout_mount=/mnt/kestrilo-checkout

root_prerequisites
root_traps

if [ ! -e "$made" ]; then
    # A root without the mark is one that an earlier run did not finish: start it again.
    if [ -d "$root" ]; then
        if grep -q " $root/" /proc/mounts; then
            echo "Something is still mounted under $root; unmount it first." >&2
            exit 1
        fi
        rm -rf --one-file-system "$root"
    fi
    root_debootstrap
    touch "$made"
fi

root_mount_system
root_mount "$checkout_mount" --bind "$checkout"
mount -o remount,bind,ro "$root$checkout_mount"
root_apt_sources

# The checkout's files, without its build folders, replace the work folder's (whose build folders stay, for an
# incremental build).
in_root sh -c "mkdir -p $work && find $work -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} + &&
    tar -C $checkout_mount --exclude='./build*' --exclude=./.git -cf - . | tar -C $work -xf -"

echo "Running ${command[*]} in the Debian $suite root ($root)"
# shellcheck disable=SC2016 # expanded by the shell in the root
in_root bash -c 'cd "$0" && exec "$@"' "$work" "${command[@]}"

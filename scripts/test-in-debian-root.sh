#!/usr/bin/env bash
# Runs the test command (scripts/test.sh) of this checkout inside a Debian root of another release, made with
# mmdebstrap, so that the suite proves that release's Qt, compilers, compositors, screen reader and fonts too.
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

# shellcheck source=debian-root.sh
. scripts/debian-root.sh
root_as_root "$0" "$suite" "${command[@]}"

roots=${KESTRILO_ROOTS:-/var/cache/kestrilo/roots}
root=$roots/$suite
made=$root/.kestrilo-root-made
work=/var/tmp/kestrilo
checkout_mount=/mnt/kestrilo-checkout

command -v mmdebstrap >/dev/null || bash scripts/install-deps.sh package
root_sources

# Every process whose root is the Debian root was started by this run.
in_root_pids() {
    local link pid
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] || continue
        pid=${link#/proc/}
        printf '%s ' "${pid%/root}"
    done
}
mounts=()
# Ends the processes left in the root, then unmounts all that root_mount mounted, in reverse order.
root_release() {
    local left target signal i failed=0
    for signal in TERM TERM TERM KILL 0 0 0 0 0; do
        left=$(in_root_pids)
        [ -n "$left" ] || break
        # shellcheck disable=SC2086
        [ "$signal" = 0 ] || kill -s "$signal" $left 2>/dev/null || true
        sleep 1
    done
    left=$(in_root_pids)
    [ -z "$left" ] || { echo "Processes still running in $root: $left" >&2 && failed=1; }
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        target=${mounts[i]}
        umount -R "$target" 2>/dev/null || umount -R -l "$target" 2>/dev/null ||
            { echo "Could not unmount $target" >&2 && failed=1; }
    done
    mounts=()
    return "$failed"
}
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    root_release || true
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# root_mount <path in the root> <mount arguments...>
root_mount() {
    local target=$root$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounts+=("$target")
}
# in_root COMMAND...: with a clean environment.
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" "$@"
}

if [ ! -e "$made" ]; then
    # A root without the mark is one that an earlier run did not finish: start it again.
    if [ -d "$root" ]; then
        if grep -q " $root/" /proc/mounts; then
            echo "Something is still mounted under $root; unmount it first." >&2
            exit 1
        fi
        rm -rf --one-file-system "$root"
    fi
    mkdir -p "$roots"
    root_mmdebstrap_arguments "$suite"
    echo "Making a Debian $suite root in $root with mmdebstrap from $mirror"
    # dpkg skips its syncs there: the root holds nothing that must survive a power cut (one left half-made is made
    # again), and packages install faster.
    mmdebstrap --variant=minbase --dpkgopt=force-unsafe-io "${root_options[@]}" "$suite" "$root" "$root_source"
    # Packages installed in the root start no services.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod +x "$root/usr/sbin/policy-rc.d"
    touch "$made"
fi

# The root itself as a mount point, so that a process namespace the tests make inside it can set its mounts apart
# (unshare changes the propagation of "/", which must be a mount); the kernel's file systems, and a /run, /tmp and
# /dev/shm of the root's own; the checkout, read-only.
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The machine's name, which sudo there looks up.
cp /etc/hosts "$root/etc/hosts"
root_mount / --bind "$root"
root_mount /proc -t proc proc
root_mount /sys --rbind /sys
mount --make-rslave "$root/sys"
root_mount /dev --rbind /dev
mount --make-rslave "$root/dev"
root_mount /dev/shm -t tmpfs -o mode=1777 tmpfs
root_mount /run -t tmpfs -o mode=755 tmpfs
root_mount /tmp -t tmpfs -o mode=1777 tmpfs
root_mount "$checkout_mount" --bind "$checkout"
mount -o remount,bind,ro "$root$checkout_mount"

# The checkout's files, without its build folders, replace the work folder's (whose build folders stay, for an
# incremental build).
in_root sh -c "mkdir -p $work && find $work -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} + &&
    tar -C $checkout_mount --exclude='./build*' --exclude=./.git -cf - . | tar -C $work -xf -"

echo "Running ${command[*]} in the Debian $suite root ($root)"
# shellcheck disable=SC2016 # expanded by the shell in the root
in_root bash -c 'cd "$0" && exec "$@"' "$work" "${command[@]}"

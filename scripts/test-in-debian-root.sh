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

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
        exec sudo KESTRILO_ROOTS="${KESTRILO_ROOTS:-}" bash "$0" "$suite" "${command[@]}"
    fi
    echo "Making and entering a Debian root needs root, and sudo is not installed: run $0 as root." >&2
    exit 1
fi

roots=${KESTRILO_ROOTS:-/var/cache/kestrilo/roots}
root=$roots/$suite
made=$root/.kestrilo-root-made
work=/var/tmp/kestrilo
checkout_mount=/mnt/kestrilo-checkout

# The mirror of this machine's own apt sources: the first "deb" entry that is not the security archive.
host_mirror() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
            {
                types = ""; uris = ""
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^Types:/) types = $i
                    if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
                }
                if (types ~ /(^|[ \t])deb([ \t]|$)/ && uris != "") {
                    n = split(uris, list, /[ \t]+/)
                    for (j = 1; j <= n; j++) if (list[j] !~ /security/) { print list[j]; exit }
                }
            }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /=/ && $i !~ /\]$/) {
                 if ($i !~ /security/) print $i; break } }' "$file"
    done
}
security_mirror() {
    cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        grep -v '^[[:space:]]*#' | grep -o '[a-z]*://[^ ]*security[^ ]*' | head -n 1 || true
}

mirror=$(host_mirror | head -n 1)
if [ -z "$mirror" ]; then
    echo "No Debian mirror found in this machine's apt sources (/etc/apt/sources.list{,.d})." >&2
    exit 1
fi
security=$(security_mirror)

if ! command -v debootstrap >/dev/null; then
    echo "Installing debootstrap, which makes the Debian $suite root"
    DEBIAN_FRONTEND=noninteractive apt-get -q update
    DEBIAN_FRONTEND=noninteractive apt-get -q install -y --no-install-recommends debootstrap
fi

in_root_pids() {
    local link pid
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] || continue
        pid=${link#/proc/}
        printf '%s ' "${pid%/root}"
    done
}

mounts=()
cleanup() {
    local status=$? left target
    trap - EXIT INT TERM HUP
    # Every process whose root is the Debian root was started by this run: end them before unmounting.
    for signal in TERM TERM TERM KILL 0 0 0 0 0; do
        left=$(in_root_pids)
        [ -n "$left" ] || break
        # shellcheck disable=SC2086
        [ "$signal" = 0 ] || kill -s "$signal" $left 2>/dev/null || true
        sleep 1
    done
    left=$(in_root_pids)
    [ -z "$left" ] || echo "Processes still running in $root: $left" >&2
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        target=${mounts[i]}
        umount -R "$target" 2>/dev/null || umount -R -l "$target" 2>/dev/null ||
            echo "Could not unmount $target" >&2
    done
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mount_in_root() {
    local target=$root$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounts+=("$target")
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
    mkdir -p "$root"
    script=$suite
    [ -e "/usr/share/debootstrap/scripts/$suite" ] || script=sid
    echo "Making a Debian $suite root in $root from $mirror"
    debootstrap --variant=minbase "$suite" "$root" "$mirror" "/usr/share/debootstrap/scripts/$script"
    # Installs inside the root start no services.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod +x "$root/usr/sbin/policy-rc.d"
    # The root holds nothing that must survive a power cut (a root left half-made is made again), so dpkg skips its
    # syncs, and the test packages install faster.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/kestrilo-unsafe-io"
    printf 'deb %s %s main\n' "$mirror" "$suite" >"$root/etc/apt/sources.list"
    rm -f "$root"/etc/apt/sources.list.d/*
    # This machine's apt settings for checking a release's dates, as a mirror that is a snapshot needs them.
    valid=$(apt-config dump Acquire::Check-Valid-Until | sed -n 's/^Acquire::Check-Valid-Until "\(.*\)";$/\1/p')
    date_check=$(apt-config dump Acquire::Check-Date | sed -n 's/^Acquire::Check-Date "\(.*\)";$/\1/p')
    {
        [ -z "$valid" ] || printf 'Acquire::Check-Valid-Until "%s";\n' "$valid"
        [ -z "$date_check" ] || printf 'Acquire::Check-Date "%s";\n' "$date_check"
    } >"$root/etc/apt/apt.conf.d/90kestrilo-host"
    touch "$made"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount_in_root /proc -t proc proc
mount_in_root /sys --rbind /sys
mount --make-rslave "$root/sys"
mount_in_root /dev --rbind /dev
mount --make-rslave "$root/dev"
mount_in_root /dev/shm -t tmpfs -o mode=1777 tmpfs
mount_in_root /run -t tmpfs -o mode=755 tmpfs
mount_in_root /tmp -t tmpfs -o mode=1777 tmpfs
mount_in_root "$checkout_mount" --bind "$checkout"
mount -o remount,bind,ro "$root$checkout_mount"

in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" "$@"
}

# The stable release's updates and security fixes, where the suite has them (testing has neither for long).
extra=()
for pocket in "$suite-updates" "$suite-security"; do
    uri=$mirror
    [ "$pocket" = "$suite-security" ] && uri=${security:-}
    [ -n "$uri" ] || continue
    if in_root sh -c "printf 'deb %s %s main\n' '$uri' '$pocket' >/etc/apt/sources.list.d/probe.list &&
        apt-get -q update -o Dir::Etc::sourcelist=/etc/apt/sources.list.d/probe.list \
            -o Dir::Etc::sourceparts=- -o APT::Get::List-Cleanup=0 >/dev/null 2>&1 &&
        grep -rlq '$pocket' /var/lib/apt/lists/"; then
        extra+=("deb $uri $pocket main")
    fi
    rm -f "$root/etc/apt/sources.list.d/probe.list"
done
{
    printf 'deb %s %s main\n' "$mirror" "$suite"
    for line in "${extra[@]}"; do printf '%s\n' "$line"; done
} >"$root/etc/apt/sources.list"

# The checkout's files, without its build folders, replace the work folder's (whose build folders stay, for an
# incremental build).
in_root sh -c "mkdir -p $work && find $work -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} + &&
    tar -C $checkout_mount --exclude='./build*' --exclude=./.git -cf - . | tar -C $work -xf -"

echo "Running ${command[*]} in the Debian $suite root ($root)"
# shellcheck disable=SC2016 # expanded by the shell in the root
in_root bash -c 'cd "$0" && exec "$@"' "$work" "${command[@]}"

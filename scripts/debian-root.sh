# shellcheck shell=bash disable=SC2154 # suite, the caller's
# Making and entering a Debian root of another release, shared by the scripts that work in one
# (test-in-debian-root.sh, build-debian-package.sh): sourced, not run. Needs root.
#
# The caller sets `root` (the root's folder) before mounting or entering it; root_cleanup, the EXIT trap that
# root_traps sets, ends every process left in it and unmounts all that root_mount mounted, in reverse order.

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

# Sets `mirror` and `security` from this machine's apt sources, and installs debootstrap where it is missing.
root_prerequisites() {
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
}

# Makes a minimal root of `suite` in `root` from `mirror`, whose installs start no services.
root_debootstrap() {
    local script=$suite valid date_check
    mkdir -p "$root"
    [ -e "/usr/share/debootstrap/scripts/$suite" ] || script=sid
    echo "Making a Debian $suite root in $root from $mirror"
    debootstrap --variant=minbase "$suite" "$root" "$mirror" "/usr/share/debootstrap/scripts/$script"
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod +x "$root/usr/sbin/policy-rc.d"
    # The root holds nothing that must survive a power cut (a root left half-made is made again), so dpkg skips its
    # syncs, and packages install faster.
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
}

in_root_pids() {
    local link pid
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] || continue
        pid=${link#/proc/}
        printf '%s ' "${pid%/root}"
    done
}

mounts=()
# Every process whose root is the Debian root was started by this run: end them before unmounting. Returns whether
# all ended and all came unmounted.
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
# Runs the caller's root_cleanup_hook, if it defines one, after the root is released.
root_cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    [ -z "${root:-}" ] || root_release || true
    if declare -F root_cleanup_hook >/dev/null; then
        root_cleanup_hook || true
    fi
    exit "$status"
}
root_traps() {
    trap root_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
}

# root_mount <path in the root> <mount arguments...>
root_mount() {
    local target=$root$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounts+=("$target")
}
# The root itself as a mount point, so that a process namespace the tests make inside it can set its mounts apart
# (unshare changes the propagation of "/", which must be a mount); the kernel's file systems, and a /run, /tmp and
# /dev/shm of the root's own.
root_mount_system() {
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    root_mount / --bind "$root"
    root_mount /proc -t proc proc
    root_mount /sys --rbind /sys
    mount --make-rslave "$root/sys"
    root_mount /dev --rbind /dev
    mount --make-rslave "$root/dev"
    root_mount /dev/shm -t tmpfs -o mode=1777 tmpfs
    root_mount /run -t tmpfs -o mode=755 tmpfs
    root_mount /tmp -t tmpfs -o mode=1777 tmpfs
}

# in_root [--userspec=USER:GROUP] COMMAND...: with a clean environment.
in_root() {
    local as=()
    case "${1:-}" in --userspec=*) as=("$1") && shift ;; esac
    chroot "${as[@]}" "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" "$@"
}

# The root's apt sources: the suite, and the stable release's updates and security fixes where the suite has them
# (testing has neither for long).
root_apt_sources() {
    local extra=() pocket uri line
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
}

# Runs this script again through sudo when not root: root_as_root "$0" <its arguments...>
root_as_root() {
    [ "$(id -u)" -ne 0 ] || return 0
    if command -v sudo >/dev/null; then
        exec sudo KESTRILO_ROOTS="${KESTRILO_ROOTS:-}" bash "$@"
    fi
    echo "Making and entering a Debian root needs root, and sudo is not installed: run $1 as root." >&2
    exit 1
}

# shellcheck shell=bash
# What the scripts that work in a Debian root of a release share (test-in-debian-root.sh, build-debian-package.sh):
# sourced, not run. The roots themselves are made by mmdebstrap.

# root_sources: the Debian mirror and security mirror of this machine's own apt sources, as apt reads them, and the apt
# settings a root takes from this machine. Sets `mirror` and `security` (empty where the machine has none), and
# `aptopts` (mmdebstrap's options for those settings: a mirror that is a snapshot needs its dates unchecked).
root_sources() {
    # shellcheck disable=SC2016 # $(REPO_URI) is apt's own field, not the shell's
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 'Label: Debian' | head -n 1)
    # shellcheck disable=SC2016 # as above
    security=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 'Label: Debian-Security' |
        head -n 1)
    if [ -z "$mirror" ]; then
        echo "No Debian mirror found in this machine's apt sources (apt-get update first, or add one)." >&2
        exit 1
    fi
    aptopts=()
    local option value
    for option in Acquire::Check-Valid-Until Acquire::Check-Date; do
        value=''
        eval "$(apt-config shell value "$option")"
        [ -z "$value" ] || aptopts+=(--aptopt="$option \"$value\"")
    done
}

# root_mmdebstrap_arguments <suite>: mmdebstrap's options for a root of the suite (after root_sources), in
# `root_options`, and its main source, in `root_source`: mmdebstrap [root_options...] SUITE TARGET "$root_source". A
# release that has updates and security fixes (its Release file names it stable, oldstable, ...) gets them too, and
# the root is upgraded with them.
# shellcheck disable=SC2034 # root_options and root_source are the caller's
root_mmdebstrap_arguments() {
    local suite=$1 pockets
    pockets="echo 'deb $mirror $suite-updates main'"
    [ -z "$security" ] || pockets+="; echo 'deb $security $suite-security main'"
    # shellcheck disable=SC2016 # expanded by the hook's shell, $1 being the root
    root_options=("${aptopts[@]}" --customize-hook='grep -qx "Suite: \(old\)*stable" \
            "$1"/var/lib/apt/lists/*_dists_'"$suite"'_*Release || exit 0
        { '"$pockets"'; } >"$1/etc/apt/sources.list.d/pockets.list"
        chroot "$1" apt-get -q update && chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get -q -y upgrade')
    root_source="deb $mirror $suite main"
}

# Runs this script again through sudo when not root: root_as_root "$0" <its arguments...>
root_as_root() {
    [ "$(id -u)" -ne 0 ] || return 0
    if command -v sudo >/dev/null; then
        exec sudo KESTRILO_ROOTS="${KESTRILO_ROOTS:-}" bash "$@"
    fi
    echo "Entering a Debian root needs root, and sudo is not installed: run $1 as root." >&2
    exit 1
}

#!/usr/bin/env bash
# Builds the Debian source and binary packages of this checkout in a clean root of a Debian release, as the archive's
# builders would, and checks them with that release's lintian.
#   build-debian-package.sh [--twice] [--autopkgtest] [SUITE]
#       SUITE: bookworm (Debian 12), trixie (Debian 13, the default) or forky (testing).
#       --twice: builds a second time in another root, from another folder, as another user, with another umask,
#       locale and time zone, and compares the .deb files byte for byte (diffoscope shows where they differ).
#       --autopkgtest: then runs the package's own tests (debian/tests) with autopkgtest on the first build's .deb, in
#       another fresh root of the suite that never saw the source (below).
#
# A root of the suite with build-essential alone is made once with debootstrap and kept as a tarball under
# /var/cache/kestrilo/roots/ (KESTRILO_ROOTS moves it); each build unpacks it afresh into a folder of its own, installs
# the source package's build dependencies (apt-get build-dep), so that a missing one fails the build, and runs
# dpkg-buildpackage -us -uc there. Downloaded packages are kept beside the tarball for the next build. The packages,
# .buildinfo, .changes and lintian's output go to build-debian/SUITE/ in the checkout (the second build's to
# build-debian/SUITE/second/), with the time each step took in times.txt. Needs root: as another user it runs itself
# again through sudo.
#
# autopkgtest runs in a root unpacked afresh from the same tarball, with its null server: the root itself is the
# testbed, thrown away afterwards, so nothing of the machine's own is installed or changed. The root gets the .deb and,
# from the source package just built, debian/control, debian/changelog and debian/tests alone; autopkgtest installs
# the package and the tests' dependencies there with apt, as the archive's CI does, and runs the tests as an ordinary
# user. Its log and the tests' output go to build-debian/SUITE/autopkgtest/.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
twice=no
package_tests=no
arguments=()
while [ $# -gt 0 ]; do
    case $1 in
    --twice) twice=yes ;;
    --autopkgtest) package_tests=yes ;;
    -*)
        echo "unknown option $1; usage: $0 [--twice] [--autopkgtest] [SUITE]" >&2
        exit 2
        ;;
    *) break ;;
    esac
    arguments+=("$1")
    shift
done
suite=${1:-trixie}
case "$suite" in
*[!a-z0-9-]* | "")
    echo "usage: $0 [--twice] [--autopkgtest] [SUITE]" >&2
    echo "  (SUITE: a Debian suite name such as bookworm, trixie or forky)" >&2
    exit 2
    ;;
esac

# shellcheck source=scripts/debian-root.sh
. scripts/debian-root.sh
arguments+=("$suite")
root_as_root "$0" "${arguments[@]}"

roots=${KESTRILO_ROOTS:-/var/cache/kestrilo/roots}
pristine=$roots/build-$suite.tar
archives=$roots/build-$suite-archives
out=$checkout/build-debian/$suite
version=$(sed -n '1s/^kestrilo (\([^)]*\)).*/\1/p' debian/changelog)
[ -n "$version" ] || {
    echo "debian/changelog does not start with an entry of kestrilo" >&2
    exit 1
}
# The tarball of a native package is named for the version without an epoch.
upstream=${version#*:}

root_prerequisites
mkdir -p "$roots" "$archives"
# Builds for one suite share its tarball and downloads, and apt locks the downloads: one at a time.
exec 9>"$roots/build-$suite.lock"
if ! flock -n 9; then
    echo "Another build for $suite is running; waiting for it."
    flock 9
fi
rm -rf "$out"
mkdir -p "$out"

temporary=()
# Removes the roots this run unpacked, once nothing is mounted in them any more.
root_cleanup_hook() {
    local folder
    for folder in "${temporary[@]}"; do
        if grep -q " $folder/" /proc/mounts; then
            echo "Something is still mounted under $folder; left in place." >&2
        else
            rm -rf --one-file-system "$folder"
        fi
    done
    if [ -n "${SUDO_UID:-}" ] && [ -d "$checkout/build-debian" ]; then
        chown -R "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$checkout/build-debian"
    fi
}
root_traps

# in_root, waited for in the background: a TERM or HUP sent to this script alone ends the run at once (bash runs a
# trap only once the foreground command has ended), and the cleanup ends what runs in the root.
in_root_waited() {
    in_root "$@" </dev/null &
    wait "$!"
}

# step <what> <command...>: runs it, timed; the time goes to times.txt.
step() {
    local what=$1 started status=0
    shift
    started=$(date +%s)
    echo "== $what"
    "$@" || status=$?
    printf '%-55s %5d s%s\n' "$what" "$(($(date +%s) - started))" "$([ "$status" = 0 ] || echo " (failed)")" |
        tee -a "$out/times.txt"
    return "$status"
}

# Run as a step, so with errexit off: each command says itself when it fails.
make_pristine() {
    local making=$roots/build-$suite.making
    [ ! -d "$making" ] || rm -rf --one-file-system "$making" || return
    temporary+=("$making")
    root=$making
    root_debootstrap || return
    root_mount_system || return
    root_apt_sources || return
    in_root_waited apt-get -q update || return
    in_root_waited env DEBIAN_FRONTEND=noninteractive apt-get -q install -y --no-install-recommends build-essential ||
        return
    in_root apt-get clean || return
    root_release || return
    root=
    tar -C "$making" -cf "$pristine.tmp" . || return
    mv "$pristine.tmp" "$pristine" || return
    rm -rf --one-file-system "$making"
}

# build <folder in the root> <user> <umask> <locale> <time zone> <where its results go>
build() {
    local folder=$1 user=$2 mask=$3 locale=$4 zone=$5 results=$6 base
    base=$(mktemp -d /var/tmp/kestrilo-deb.XXXXXX)
    temporary+=("$base")
    root=$base/root
    mkdir "$root"
    step "$suite: unpack the pristine root" tar -C "$root" -xf "$pristine"
    root_mount_system
    root_mount /var/cache/apt/archives --bind "$archives"
    # Packages downloaded once serve every later build.
    echo 'APT::Keep-Downloaded-Packages "true";' >"$root/etc/apt/apt.conf.d/90kestrilo-keep"
    step "$suite: apt-get update" in_root_waited apt-get -q update
    if [ "$locale" != C.UTF-8 ]; then
        step "$suite: install the locales" in_root_waited env DEBIAN_FRONTEND=noninteractive \
            apt-get -q install -y --no-install-recommends locales-all
    fi
    in_root useradd --create-home "$user"
    local ids
    ids=$(in_root id -u "$user"):$(in_root id -g "$user")
    mkdir -p "$root$folder"
    # The checkout's files that git knows or would add, as they are now.
    git -C "$checkout" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"; done |
        tar -C "$checkout" --null -T - -cf - | tar -C "$root$folder" -xf -
    in_root chown -R "$user:$user" "$(dirname "$folder")"
    step "$suite: install the build dependencies" in_root_waited sh -c "cd '$folder' &&
        DEBIAN_FRONTEND=noninteractive apt-get -q build-dep -y --no-install-recommends ./"
    # shellcheck disable=SC2016 # expanded by the shell in the root
    step "$suite: dpkg-buildpackage as $user" in_root_waited --userspec="$ids" \
        env HOME="/home/$user" USER="$user" LOGNAME="$user" LANG="$locale" LC_ALL="$locale" TZ="$zone" \
        DEB_BUILD_OPTIONS="parallel=$(nproc)" \
        sh -c 'umask "$1" && cd "$2" && exec nice dpkg-buildpackage -us -uc' sh "$mask" "$folder"
    mkdir -p "$results"
    cp "$root$(dirname "$folder")"/kestrilo*_"$upstream"* "$results/"
    step "$suite: install lintian" in_root_waited env DEBIAN_FRONTEND=noninteractive \
        apt-get -q install -y --no-install-recommends lintian
    local changes
    changes=$(cd "$root$(dirname "$folder")" && ls kestrilo_*.changes)
    lint() {
        in_root_waited --userspec="$ids" env HOME="/home/$user" sh -c \
            "cd '$(dirname "$folder")' && lintian --fail-on error,warning --display-info --info '$changes'" \
            >"$results/lintian.txt" 2>&1
    }
    step "$suite: lintian" lint || lintian_failed=yes
    echo "-- lintian:"
    cat "$results/lintian.txt"
    root_release
    root=
    rm -rf --one-file-system "$base"
}

# run_autopkgtest <where the packages are>: autopkgtest on the package there, in a fresh root of its own.
run_autopkgtest() {
    local results=$1 base deb tests=/srv/autopkgtest left pid
    base=$(mktemp -d /var/tmp/kestrilo-autopkgtest.XXXXXX)
    temporary+=("$base")
    root=$base/root
    mkdir "$root"
    # Called where errexit does not hold: each step returns at its failure.
    step "$suite: autopkgtest: unpack the pristine root" tar -C "$root" -xf "$pristine" || return
    root_mount_system || return
    root_mount /var/cache/apt/archives --bind "$archives" || return
    echo 'APT::Keep-Downloaded-Packages "true";' >"$root/etc/apt/apt.conf.d/90kestrilo-keep"
    step "$suite: autopkgtest: apt-get update" in_root_waited apt-get -q update || return
    step "$suite: autopkgtest: install autopkgtest" in_root_waited env DEBIAN_FRONTEND=noninteractive \
        apt-get -q install -y --no-install-recommends autopkgtest || return
    in_root useradd --create-home tester || return
    # The tests as the source package carries them, and nothing else of it.
    mkdir -p "$root$tests/source"
    tar -C "$root$tests/source" --strip-components=1 -xf "$results/kestrilo_$upstream.tar.xz" \
        "kestrilo-$upstream/debian/control" "kestrilo-$upstream/debian/changelog" \
        "kestrilo-$upstream/debian/tests" || return
    deb=$(cd "$results" && ls kestrilo_"$upstream"_*.deb) || return
    cp "$results/$deb" "$root$tests/" || return
    local status=0
    # autopkgtest installs the package and the tests' dependencies, then runs the tests.
    step "$suite: autopkgtest: install and run the tests" \
        in_root_waited autopkgtest --user=tester --output-dir="$tests/output" --timeout-test=600 \
        "$tests/source/" "$tests/$deb" -- null || status=1
    rm -rf "$results/autopkgtest"
    cp -r "$root$tests/output" "$results/autopkgtest" 2>/dev/null || true
    # The tests end every process they start, also when they fail.
    left=$(in_root_pids)
    if [ -n "$left" ]; then
        echo "autopkgtest's tests left processes running in the root:" >&2
        for pid in $left; do
            echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
        done
        status=1
    fi
    root_release
    root=
    rm -rf --one-file-system "$base"
    return "$status"
}

if [ ! -e "$pristine" ]; then
    step "$suite: make the pristine root (debootstrap, build-essential)" make_pristine
fi

# The builds stop the script at their first failure, but for lintian's findings, which are reported at the end.
lintian_failed=no
status=0
build "/build/kestrilo-$upstream" builder 022 C.UTF-8 UTC "$out"
if [ "$twice" = yes ]; then
    second=$out/second
    build "/srv/elsewhere/deeper/kestrilo-$upstream" another-builder 002 ru_RU.UTF-8 UTC-14 "$second"
    echo "-- reproducibility:"
    same=yes
    for deb in "$out"/*.deb; do
        if cmp "$deb" "$second/$(basename "$deb")"; then
            echo "identical: $(basename "$deb")"
        else
            same=no
            if command -v diffoscope >/dev/null; then
                diffoscope "$deb" "$second/$(basename "$deb")" || true
            else
                echo "diffoscope (apt-get install diffoscope) shows where they differ." >&2
            fi
        fi
    done
    [ "$(cd "$out" && ls ./*.deb)" = "$(cd "$second" && ls ./*.deb)" ] || {
        echo "The two builds made different packages." >&2
        same=no
    }
    [ "$same" = yes ] || status=1
    echo "reproducible: $same" | tee -a "$out/times.txt"
fi
if [ "$package_tests" = yes ]; then
    started=$(date +%s)
    if run_autopkgtest "$out"; then
        tests_passed=yes
    else
        tests_passed=no
        status=1
    fi
    printf 'autopkgtest passed: %s; it took %d s in all\n' "$tests_passed" "$(($(date +%s) - started))" |
        tee -a "$out/times.txt"
fi
echo "The packages are in $out"
if [ "$lintian_failed" = yes ]; then
    echo "lintian found errors or warnings (above, and in lintian.txt)." >&2
    status=1
fi
exit "$status"

#!/usr/bin/env bash
# Builds the Debian packages of this checkout's commit as Debian's build daemons do: sbuild, with the apt resolver, in
# a clean root of the release, in unshare mode as an ordinary user; then checks the build log with blhc and the
# packages with that release's lintian (sbuild installs it in the root).
#   build-debian-package.sh [--autopkgtest] [--reprotest] [SUITE...]
#       SUITE: bookworm (Debian 12), trixie (Debian 13, the default) or unstable; several are built in turn.
#       --autopkgtest: then runs the package's tests (debian/tests) with the release's autopkgtest on the packages
#       built, in a fresh root of the release.
#       --reprotest: then reprotest builds them once more in a fresh root of the release, from another folder, at
#       another time, as another user, with another umask, locale and time zone, and compares the .deb files with
#       sbuild's.
#
# The source package is the commit's: the upstream tarball is `git archive` of its tree (debian/ is left out by
# .gitattributes), the same bytes from the same commit; debian/ comes from the same commit. Changes not committed are
# not built. The root of each release is a tarball that mmdebstrap makes once (--variant=buildd) and every later run
# reuses: under /var/cache/kestrilo/roots/ as root, ~/.cache/kestrilo/roots/ otherwise (KESTRILO_ROOTS moves it).
# The results go to build-debian/SUITE/ in the checkout: the packages, sbuild's log (*.build) with lintian's
# findings, blhc's (blhc.txt), autopkgtest's and reprotest's output, and the time of each step (times.txt).
#
# As root it installs what is missing (sbuild, mmdebstrap, ...) and builds as the user kestrilo-builder, made with a
# range of subordinate ids for the unshare mode; as another user it builds as that user, who needs such a range
# (/etc/subuid, /etc/subgid), and installs what is missing through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
usage="usage: $0 [--autopkgtest] [--reprotest] [SUITE...]   (SUITE: bookworm, trixie or unstable)"
package_tests=no
reproduce=no
suites=()
for argument in "$@"; do
    case $argument in
    --autopkgtest) package_tests=yes ;;
    --reprotest) reproduce=yes ;;
    -* | *[!a-z0-9-]* | "")
        echo "$usage" >&2
        exit 2
        ;;
    *) suites+=("$argument") ;;
    esac
done
[ ${#suites[@]} -gt 0 ] || suites=(trixie)

# The releases whose Qt has no private Wayland client headers (Debian 12's Qt 6.4): built with the profile that
# leaves Qt's private headers out of the build dependencies (debian/control).
without_qt_private=" bookworm "
# The releases whose reprotest cannot build as another user: Debian 12's (0.7.23) asks sudo for a host, which its sudo
# refuses; there the second build runs as the same user, all else varied.
reprotest_same_user=" bookworm "

bash scripts/install-deps.sh package
# shellcheck source=debian-root.sh
. scripts/debian-root.sh
root_sources

if [ "$(id -u)" -eq 0 ]; then
    builder=kestrilo-builder
    roots=${KESTRILO_ROOTS:-/var/cache/kestrilo/roots}
    if ! id "$builder" >/dev/null 2>&1; then
        # useradd gives an ordinary user a free range of subordinate ids where these files exist.
        touch /etc/subuid /etc/subgid
        useradd --create-home --user-group --comment "Kestrilo's package builds" "$builder"
    fi
    # In the work folder, the builder's own: the checkout may lie where only root may enter.
    as_builder() { (cd "$work" && runuser -u "$builder" -- env HOME="$(getent passwd "$builder" | cut -d: -f6)" "$@"); }
else
    builder=$(id -un)
    roots=${KESTRILO_ROOTS:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrilo/roots}
    as_builder() { "$@"; }
fi
if ! getsubids "$builder" >/dev/null 2>&1 || ! getsubids -g "$builder" >/dev/null 2>&1; then
    echo "sbuild's unshare mode needs a range of subordinate user and group ids for $builder, in /etc/subuid and" >&2
    echo "/etc/subgid (subuid(5)); as root: usermod --add-subuids FIRST-LAST --add-subgids FIRST-LAST $builder" >&2
    exit 1
fi
arch=$(dpkg --print-architecture)
mkdir -p "$roots" "$checkout/build-debian"
[ "$(id -u)" -ne 0 ] || chmod 755 "$roots"

work=$(mktemp -d /var/tmp/kestrilo-package.XXXXXX)
chmod 755 "$work"
[ "$(id -u)" -ne 0 ] || chown "$builder:" "$work"
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    # What the builder's namespaces unpacked belongs to its subordinate ids: it removes it itself.
    as_builder rm -rf "$work" 2>/dev/null || rm -rf "$work"
    if [ -n "${SUDO_UID:-}" ]; then
        chown -R "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$checkout/build-debian" 2>/dev/null || true
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

times=
# step <what> <command...>: runs it, timed; the time goes to times.txt.
step() {
    local what=$1 started status=0
    shift
    started=$(date +%s)
    echo "== $what"
    "$@" || status=$?
    printf '%-60s %5d s%s\n' "$what" "$(($(date +%s) - started))" "$([ "$status" = 0 ] || echo " (failed)")" |
        tee -a "$times"
    return "$status"
}

# The source package, once for every suite. (Run through sudo, git reads a checkout that another user owns.)
git() { command git -c safe.directory="$checkout" -C "$checkout" "$@"; }
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
    echo "Note: the work tree has changes that are not committed; the packages are built from $commit alone."
fi
version=$(git show "$commit:debian/changelog" | dpkg-parsechangelog -l - -S Version)
distribution=$(git show "$commit:debian/changelog" | dpkg-parsechangelog -l - -S Distribution)
upstream=${version#*:}
upstream=${upstream%-*}
source_package() {
    local tree=$work/source/kestrilo-$upstream
    as_builder mkdir -p "$tree/debian"
    # xz on one thread writes the same bytes on every machine.
    git archive --format=tar --prefix="kestrilo-$upstream/" "$commit" | xz -T1 -6 |
        as_builder sh -c "cat >'$work/source/kestrilo_$upstream.orig.tar.xz'"
    as_builder tar -C "$work/source" -xf "$work/source/kestrilo_$upstream.orig.tar.xz"
    # The tree of debian/ itself, which .gitattributes keeps out of the commit's archive.
    git archive --format=tar "$commit:debian" | as_builder tar -C "$tree/debian" -xf -
    # shellcheck disable=SC2016 # expanded by that shell
    as_builder sh -c 'cd "$1" && dpkg-source -b "$2"' sh "$work/source" "kestrilo-$upstream"
}

# make_root <suite>: the root that sbuild unpacks, a tarball that mmdebstrap makes where it is missing.
make_root() {
    local suite=$1 tarball=$roots/sbuild-$1-$arch.tar status=0
    # Builds for one suite share its tarball: one makes it, the others wait.
    exec 9>"$roots/sbuild-$suite.lock"
    flock 9
    if [ ! -e "$tarball" ]; then
        root_mmdebstrap_arguments "$suite"
        echo "Making the $suite root for sbuild with mmdebstrap: $tarball"
        mmdebstrap --variant=buildd --skip=output/dev "${root_options[@]}" "$suite" "$tarball.tmp.tar" "$root_source" &&
            chmod 644 "$tarball.tmp.tar" && mv "$tarball.tmp.tar" "$tarball" || status=1
    fi
    exec 9>&-
    return "$status"
}

# build <suite>: sbuild in the suite's root, lintian there; blhc on the log; autopkgtest and reprotest if asked.
build() {
    local suite=$1 out=$checkout/build-debian/$1 results=$work/$1 tarball profiles=() lintian status=0
    rm -rf "$out"
    mkdir -p "$out"
    times=$out/times.txt
    as_builder mkdir -p "$results"
    tarball=$roots/sbuild-$suite-$arch.tar
    if [ ! -e "$tarball" ]; then
        step "$suite: make the root for sbuild (mmdebstrap --variant=buildd)" make_root "$suite" || return
    fi
    [[ "$without_qt_private" != *" $suite "* ]] || profiles=(--profiles=pkg.kestrilo.noqtprivate)
    lintian="--display-info --pedantic --fail-on=error,warning"
    # The package is made for its changelog's distribution and follows that distribution's lintian. A build for an
    # older release is a rebuild there, not an upload: its .changes names that release, its lintian does not know the
    # newer Standards-Version yet, and it still asks for a Priority field, which is optional's default now and which
    # the newer lintian calls redundant. (An override cannot say so: lintian refuses one for a tag it does not know.)
    [ "$suite" = "$distribution" ] ||
        lintian+=" --suppress-tags=distribution-and-changes-mismatch,newer-standards-version,recommended-field"
    # sbuild unpacks the tarball afresh, installs the build dependencies as the archive's build daemons resolve them
    # (the first alternative alone), builds as the builder (no root in the root), and runs lintian in the same root.
    step "$suite: sbuild (build dependencies, build and its tests, lintian)" as_builder \
        env SBUILD_CONFIG="$work/sbuild.conf" DEB_BUILD_OPTIONS="parallel=$(nproc)" \
        sbuild --chroot-mode=unshare --chroot="$tarball" --dist="$suite" --arch="$arch" --build-dep-resolver=apt \
        "${profiles[@]}" --run-lintian --lintian-opts="$lintian" --no-run-piuparts --no-run-autopkgtest \
        --build-dir="$results" "$work/source/kestrilo_$version.dsc" >"$results/sbuild.out" 2>&1 || status=1
    cp -a "$results"/. "$out"/
    tail -n 25 "$results/sbuild.out"
    if [ "$status" -ne 0 ]; then
        echo "sbuild failed for $suite; its log: $out/$(cd "$out" && ls -- *.build | head -n 1)" >&2
        return 1
    fi
    # Every compiler and linker call has dpkg-buildflags' flags, with hardening=+all's immediate binding (Debian's
    # compiler makes position-independent executables by default, so no -fPIE is passed). The one call that lacks
    # CPPFLAGS is CMake's reading of the compiler's predefined macros for moc, which compiles nothing.
    step "$suite: blhc (the build log's compiler flags)" \
        blhc --bindnow --line-numbers --ignore-line='.* -dM -E .*CMakeCXXCompilerABI\.cpp.*' \
        "$out/kestrilo_${version}_$arch.build" >"$out/blhc.txt" 2>&1 || status=1
    head -n 20 "$out/blhc.txt"
    if [ "$package_tests" = yes ]; then
        step "$suite: autopkgtest (in a fresh root)" run_autopkgtest "$suite" "$results" "$out" || status=1
    fi
    if [ "$reproduce" = yes ]; then
        step "$suite: reprotest (one more build, varied, in a fresh root)" \
            run_reprotest "$suite" "${profiles[@]}" "$results" "$out" || status=1
    fi
    return "$status"
}

# in_fresh_root <suite> <packages> <folder> <log>: in a root of the suite that mmdebstrap makes afresh (with the
# packages besides the build essentials) and throws away, runs <folder>/run.sh as the root's root, with <folder> as
# /srv/kestrilo; run.sh writes what it keeps to /srv/kestrilo/out, which comes back to <folder>/out, and its exit
# status to out/status. mmdebstrap's own output goes to <log>. The root is a mount point of its own, so that a test's
# process namespace inside it can set its mounts apart (unshare changes the propagation of "/"), and has a /dev/shm
# of its own (mmdebstrap lends it the machine's), so that nothing a run leaves there meets the next.
in_fresh_root() {
    local suite=$1 packages=$2 folder=$3 log=$4 status=0
    as_builder mkdir -p "$folder/out"
    root_mmdebstrap_arguments "$suite"
    # shellcheck disable=SC2016 # expanded by the hooks' shell, $1 being the root
    as_builder mmdebstrap --variant=buildd "${root_options[@]}" --include="$packages" \
        --customize-hook="copy-in $folder /srv" \
        --customize-hook='mv "$1/srv/'"$(basename "$folder")"'" "$1/srv/kestrilo"' \
        --customize-hook='mount --rbind "$1" "$1" && mount -t tmpfs -o mode=1777 tmpfs "$1/dev/shm"' \
        --customize-hook='chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root USER=root LOGNAME=root \
            LANG=C.UTF-8 sh -c "sh /srv/kestrilo/run.sh; echo \$? >/srv/kestrilo/out/status"' \
        --customize-hook='umount "$1/dev/shm" && umount -l "$1"' \
        --customize-hook="sync-out /srv/kestrilo/out $folder/out" \
        "$suite" /dev/null "$root_source" >"$log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { tail -n 20 "$log" && return "$status"; }
    return "$(cat "$folder/out/status" 2>/dev/null || echo 1)"
}

# run_autopkgtest <suite> <results> <out>: in a fresh root of the release, package_test.sh's install and depends steps
# on the packages just built (apt installs them with what they depend on, and dpkg purges them again), then the
# release's own autopkgtest runs the source package's tests on them, the root being the testbed itself (autopkgtest's
# null server): autopkgtest installs the packages and the tests' dependencies with apt, and runs the tests as an
# ordinary user. The output goes to <out>/autopkgtest/.
run_autopkgtest() {
    local suite=$1 results=$2 out=$3 folder=$2/autopkgtest status=0
    as_builder mkdir -p "$folder"
    as_builder cp "$work/source/kestrilo_$version.dsc" "$work/source/kestrilo_$upstream.orig.tar.xz" \
        "$work/source/kestrilo_$version".debian.tar.* "$results"/*.deb "$results"/*.changes "$folder/"
    as_builder tee "$folder/run.sh" >/dev/null <<EOF
cd /srv/kestrilo
status=0
dpkg-source -x kestrilo_$version.dsc /srv/source >/dev/null || exit
# install leaves what the package depends on installed, which depends reads.
for check in install depends; do
    KESTRILO_VERSION=$upstream bash /srv/source/tests/desktop/package_test.sh \$check . \\
        /srv/source/tests/desktop/installed_files.txt >out/package-\$check.log 2>&1 || status=1
done
cp ./*.log out/ 2>/dev/null
useradd --create-home tester
autopkgtest --user=tester --output-dir=out/autopkgtest --timeout-test=600 \\
    kestrilo_$version.dsc kestrilo_${version}_$arch.changes -- null >out/autopkgtest.log 2>&1 || status=1
exit \$status
EOF
    in_fresh_root "$suite" autopkgtest,man-db "$folder" "$folder/mmdebstrap.log" || status=$?
    rm -rf "$out/autopkgtest"
    cp -a "$folder/out" "$out/autopkgtest"
    cp "$folder/mmdebstrap.log" "$out/autopkgtest/"
    tail -n 1 "$out/autopkgtest"/package-*.log
    tail -n 4 "$out/autopkgtest/autopkgtest.log" 2>/dev/null
    return "$status"
}

# run_reprotest <suite> [--profiles=...] <results> <out>: in a fresh root of the release, the release's reprotest
# builds the source package once more, without its tests (the nocheck profile must not change what is built), varying
# what docs/packaging.md names, and compares the .deb files with sbuild's (--control-build). Its output goes to
# <out>/reprotest/.
run_reprotest() {
    local suite=$1 build_profiles=nocheck results out folder status=0
    shift
    case $1 in --profiles=*) build_profiles+=",${1#--profiles=}" && shift ;; esac
    results=$1 out=$2 folder=$1/reprotest
    local variations=-all,+build_path,+time,+user_group,+umask,+locales,+timezone,+home,+environment,+exec_path
    local another_user=--vary=user_group.available+=another-builder:another-builder
    if [[ "$reprotest_same_user" == *" $suite "* ]]; then
        variations=${variations/,+user_group/}
        another_user=
    fi
    # reprotest keeps a build's artifacts beside a folder source-root, the source tree's place: sbuild's have one too.
    as_builder mkdir -p "$folder/control/source-root"
    as_builder cp "$results"/*.deb "$folder/control/"
    as_builder cp "$work/source/kestrilo_$version.dsc" "$work/source/kestrilo_$upstream.orig.tar.xz" \
        "$work/source/kestrilo_$version".debian.tar.* "$folder/"
    # The build dependencies, a second user to build as, and reprotest.
    as_builder tee "$folder/run.sh" >/dev/null <<EOF
set -e
cd /srv/kestrilo
dpkg-source -x kestrilo_$version.dsc source
DEBIAN_FRONTEND=noninteractive apt-get -q -y --no-install-recommends build-dep -P $build_profiles ./source
useradd --create-home another-builder
cd source
reprotest --verbosity=1 --min-cpus=$(nproc) \\
    --variations=$variations $another_user \\
    --control-build /srv/kestrilo/control --store-dir /srv/kestrilo/out/store \\
    -c 'DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage --no-sign -b -P$build_profiles' \\
    . '../*.deb' -- null >/srv/kestrilo/out/reprotest.log 2>&1
EOF
    in_fresh_root "$suite" reprotest,faketime,sudo,locales-all,diffoscope-minimal,fakeroot "$folder" \
        "$folder/mmdebstrap.log" || status=$?
    rm -rf "$out/reprotest"
    cp -a "$folder/out" "$out/reprotest"
    cp "$folder/mmdebstrap.log" "$out/reprotest/"
    tail -n 12 "$out/reprotest/reprotest.log" 2>/dev/null
    return "$status"
}

times=$checkout/build-debian/times.txt
: >"$times"
cp scripts/sbuild.conf "$work/"
step "the source package (git archive, dpkg-source)" source_package
cp "$work/source"/kestrilo_* "$checkout/build-debian/"
overall=0
for suite in "${suites[@]}"; do
    build "$suite" || overall=1
done
echo "The packages are in build-debian/<suite>/ (${suites[*]}), the source package in build-debian/."
exit "$overall"

#!/usr/bin/env bash
# The Debian package, as a packager and a user meet it.
#   package_test.sh sources <source folder>
#       debian/changelog's version is project()'s, and the window test in debian/tests looks for the design's caption
#       and clicks the design's places (ctest -L package)
#   package_test.sh depends <folder with the .deb>
#       it depends on every library dpkg-shlibdeps finds the program linked with, on Qt's Wayland platform plugin, and
#       recommends Qt's translations and the window's font
#   package_test.sh install <folder with the .deb> <installed_files.txt>
#       apt installs it with what it depends on (as root, or through sudo without a password; skipped otherwise),
#       everything is where it belongs and the program answers; dpkg purges it, and nothing of it is left
# scripts/build-debian-package.sh --autopkgtest runs depends and install on the package sbuild built, in a fresh root
# of its release, with the source package's tree.
set -uo pipefail
step=$1
version=${KESTRILO_VERSION:?the version, which the build passes to the tests}

# Installing runs dpkg through sudo where not root: the test's namespace is made so that sudo still works in it.
hold_options=(--keep-sudo)
# shellcheck source=../checks.sh
source "$(dirname "$0")/../checks.sh"
package() { ls "$1"/kestrilo_*.deb 2>/dev/null | head -n 1; }

case "$step" in
sources)
    source=$2
    entry=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
    require "dpkg-parsechangelog reads debian/changelog" not_empty "$entry"
    # The upstream part: without an epoch and, where there is one, a Debian revision.
    upstream=${entry#*:}
    [[ "$entry" != *-* ]] || upstream=${upstream%-*}
    check "debian/changelog's latest entry is project()'s version" "$version" "$upstream"
    # The package's window test checks the installed program and reads nothing of the source tree, so it keeps the
    # caption, the size and the places it clicks beside it (debian/tests/window_facts.sh): they must stay the design's,
    # as the shell tests' table of places has it (controls.sh, in the single mode).
    # shellcheck source=../../debian/tests/window_facts.sh
    source "$source/debian/tests/window_facts.sh"
    # shellcheck source=../controls.sh
    source "$(dirname "$0")/../controls.sh"
    mapfile -t clicked < <(printf '%s\n' "${!at[@]}" | sort)
    require "debian/tests/window-clipboard names places to click" test "${#clicked[@]}" -gt 0
    for name in "${clicked[@]}"; do
        read -r px py <<<"${at[$name]}"
        read -r left top width height <<<"$(control_rect "$name" 2>/dev/null)"
        check "debian/tests/window-clipboard clicks $name within its place in the design" yes \
            "$([ -n "$left" ] && ((px >= left && px < left + width && py >= top && py < top + height)) &&
                echo yes || echo no)"
    done
    check "debian/tests/window-clipboard expects the design's window size" "$(design_size single)" "$window_size"
    check "debian/tests/window-clipboard looks for the window's caption" "${KESTRILO_CAPTION:?the caption}" \
        "$(window_caption "$(cut -d. -f1,2 <<<"$upstream")")"
    finish_checks
    ;;
depends)
    out=$2
    deb=$(package "$out")
    require "the built package is there" not_empty "$deb"
    depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | awk '{print $1}')
    # The libraries the program links, as dpkg-shlibdeps derives them from the packaged program itself: their
    # package names differ between releases (libqt6core6, libqt6core6t64).
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' EXIT
    mkdir -p "$unpacked/debian"
    dpkg-deb -x "$deb" "$unpacked"
    printf 'Source: kestrilo\n\nPackage: kestrilo\nArchitecture: any\n' >"$unpacked/debian/control"
    derived=$(cd "$unpacked" && dpkg-shlibdeps -O -e usr/bin/kestrilo 2>"$unpacked/shlibdeps.log" |
        sed -n 's/^shlibs:Depends=//p' | tr ',' '\n' | awk '{print $1}')
    for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
        require "dpkg-shlibdeps finds the package of $library" \
            not_empty "$(grep -xE -- "${library//+/\\+}[a-z0-9]*" <<<"$derived")"
    done
    while read -r needed; do
        check "depends on $needed, as dpkg-shlibdeps derives" "$needed" "$(grep -xF -- "$needed" <<<"$depends")"
    done <<<"$derived"
    check "depends on Qt's Wayland platform plugin" qt6-wayland "$(grep -xF -- qt6-wayland <<<"$depends")"
    recommends=$(dpkg-deb -f "$deb" Recommends | tr ',' '\n' | awk '{print $1}')
    for recommended in qt6-translations-l10n fonts-wine; do
        check "recommends $recommended" "$recommended" "$(grep -xF -- "$recommended" <<<"$recommends")"
    done
    finish_checks
    ;;
install)
    out=$2 list=$3
    deb=$(package "$out")
    require "the built package is there" not_empty "$deb"
    if ! root_available; then
        echo "SKIPPED: installing the package needs root or sudo without a password (sudo -v first)"
        exit 77
    fi
    if dpkg-query -W -f='${Status}' kestrilo 2>/dev/null | grep -q 'ok installed'; then
        echo "SKIPPED: kestrilo is installed on this machine; the test would replace it and then remove it"
        exit 77
    fi
    # apt waits for the package manager while another holds it (another test run, a desktop's updates); dpkg fails.
    # Its sandbox user may not reach a build folder in the user's home: the file is read as root.
    apt_get=(as_root env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600
        -o APT::Sandbox::User=root)
    trap '"${apt_get[@]}" purge -y kestrilo >/dev/null 2>&1' EXIT

    # apt installs what it depends on: a dependency the release cannot give fails here.
    "${apt_get[@]}" install -y --no-install-recommends "$(realpath "$deb")" >"$out/apt-install.log" 2>&1
    require "apt installs the package with what it depends on (apt-install.log)" test "$?" = 0
    mapfile -t expected <"$list"
    require "the list of installed files names some" test "${#expected[@]}" -gt 0
    for path in "${expected[@]}"; do
        check "installed: /usr/$path" "yes" "$([ -f "/usr/$path" ] && echo yes || echo no)"
    done
    check "the program answers from PATH" "Kestrilo $version" "$(env -u DISPLAY -u WAYLAND_DISPLAY kestrilo --version)"
    check "the manual page is found" "/usr/share/man/man1/kestrilo.1.gz" "$(man -w kestrilo 2>/dev/null)"
    mapfile -t owned < <(dpkg -L kestrilo)
    files=()
    for path in "${owned[@]}"; do
        [ -f "$path" ] && files+=("$path")
    done
    require "dpkg lists the package's files" test "${#files[@]}" -gt 0
    check "the package owns what was checked" "${#expected[@]}" "$(printf '%s\n' "${files[@]}" |
        grep -cxF -f <(sed 's|^|/usr/|' "$list"))"
    # Besides them, only what Debian adds to every package: its changelog and copyright, lintian's overrides.
    check "the package holds nothing else" "" "$(printf '%s\n' "${files[@]}" | grep -vxF -f <(sed 's|^|/usr/|' "$list") |
        grep -vE '^/usr/share/(doc/kestrilo|lintian/overrides)/' | paste -sd ' ')"

    "${apt_get[@]}" purge -y kestrilo >"$out/dpkg-purge.log" 2>&1
    check "the package is removed" "0" "$?"
    check "dpkg knows it no more" "" "$(dpkg-query -W -f='${Status}' kestrilo 2>/dev/null | grep 'installed')"
    left=()
    for path in "${files[@]}" /usr/share/doc/kestrilo; do
        [ -e "$path" ] && left+=("$path")
    done
    check "nothing of it is left" "" "${left[*]}"
    finish_checks
    ;;
esac
echo "usage: $0 sources|depends|install ..." >&2
exit 2

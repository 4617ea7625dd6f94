#!/usr/bin/env bash
# The Debian package, as a packager and a user meet it.
#   package_test.sh sources <source folder>
#       debian/changelog's version is project()'s, and the window test in debian/tests looks for the design's caption
#       and clicks the design's places
#   package_test.sh build <source folder> <build folder> <output folder>
#       dpkg-buildpackage builds the .deb from debian/, as the archive would (without the tests it runs at build
#       time, which CTest runs anyway), in a copy of the source; its fields name what it needs
#   package_test.sh lintian <output folder>                  lintian finds no error and no warning in it
#   package_test.sh install <output folder> <installed_files.txt>
#       dpkg installs it (as root, or through sudo without a password; skipped otherwise), everything is where it
#       belongs and the program answers; dpkg removes it, and nothing of it is left.
set -uo pipefail
step=$1
version=${KESTRILO_VERSION:?the version, which the build passes to the tests}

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
    # The package's window test runs where the source is not, so it keeps the caption and the places it clicks in
    # itself: they must stay the design's.
    window_test=$source/debian/tests/window-clipboard
    design=$source/tests/window_design.txt
    places=$(sed -n 's/^ *\[\([A-Za-z]*\)\]="\([0-9]*\) \([0-9]*\)".*/\1 \2 \3/p' "$window_test")
    require "debian/tests/window-clipboard names places to click" not_empty "$places"
    while read -r name px py; do
        read -r left top width height < <(awk -v name="$name" '$1 == name { print $2, $3, $4, $5 }' "$design")
        check "debian/tests/window-clipboard clicks $name within its place in the design" yes \
            "$([ -n "$left" ] && ((px >= left && px < left + width && py >= top && py < top + height)) &&
                echo yes || echo no)"
    done <<<"$places"
    check "debian/tests/window-clipboard expects the design's window size" \
        "$(awk '$1 == "window" { print $4 "x" $5 }' "$design")" \
        "$(sed -n 's/.*test "\$size" = \([0-9]*x[0-9]*\)$/\1/p' "$window_test")"
    caption=$(sed -n 's/^caption="\(.*\)"$/\1/p' "$window_test")
    require "debian/tests/window-clipboard names the caption" not_empty "$caption"
    check "debian/tests/window-clipboard looks for the window's caption" "${KESTRILO_CAPTION:?the caption}" \
        "${caption//\$major_minor/$(cut -d. -f1,2 <<<"$upstream")}"
    finish_checks
    ;;
build)
    source=$2 build=$3 out=$4
    rm -rf "$out"
    copy=$out/source/kestrilo-$version
    mkdir -p "$copy"
    # The source's files, without build folders: those named build*, and this one wherever it lies in the source.
    inside=$(realpath -m --relative-to="$source" "$build")
    [[ "$inside" != ../* ]] || inside=build
    tar -C "$source" --exclude='./build*' --exclude="./$inside" --exclude=./.git --exclude=./.cache -cf - . |
        tar -C "$copy" -xf -
    require "the source is copied" test -x "$copy/debian/rules"
    (cd "$copy" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -b -us -uc -Pnocheck) \
        >"$out/dpkg-buildpackage.log" 2>&1 || {
        tail -n 40 "$out/dpkg-buildpackage.log"
        echo "FAIL: dpkg-buildpackage; its whole output is in $out/dpkg-buildpackage.log"
        exit 1
    }
    mv "$out"/source/*.deb "$out"/
    deb=$(package "$out")
    check "dpkg-buildpackage built the package" "kestrilo_${version}_$(dpkg --print-architecture).deb" \
        "$(basename "$deb")"
    depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | awk '{print $1}')
    # The libraries the program links, as dpkg-shlibdeps derives them from the packaged program itself: their
    # package names differ between releases (libqt6core6, libqt6core6t64).
    unpacked=$out/unpacked
    mkdir -p "$unpacked/debian"
    dpkg-deb -x "$deb" "$unpacked"
    printf 'Source: kestrilo\n\nPackage: kestrilo\nArchitecture: any\n' >"$unpacked/debian/control"
    derived=$(cd "$unpacked" && dpkg-shlibdeps -O -e usr/bin/kestrilo 2>"$out/shlibdeps.log" |
        sed -n 's/^shlibs:Depends=//p' | tr ',' '\n' | awk '{print $1}')
    for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
        require "dpkg-shlibdeps finds the package of $library" \
            not_empty "$(grep -xE -- "${library//+/\\+}[a-z0-9]*" <<<"$derived")"
    done
    while read -r needed; do
        check "depends on $needed, as dpkg-shlibdeps derives" "$needed" "$(grep -xF -- "$needed" <<<"$depends")"
    done <<<"$derived"
    # The Qt parts it loads at run time.
    for needed in qt6-wayland qt6-translations-l10n; do
        check "depends on $needed" "$needed" "$(grep -xF -- "$needed" <<<"$depends")"
    done
    check "recommends the font the window was designed with" "fonts-wine" "$(dpkg-deb -f "$deb" Recommends)"
    finish_checks
    ;;
lintian)
    out=$2
    require "the built package is there" not_empty "$(package "$out")"
    lintian --fail-on error,warning "$(package "$out")" 2>&1 | grep -v '^running with root privileges'
    exit "${PIPESTATUS[0]}"
    ;;
install)
    out=$2 list=$3
    deb=$(package "$out")
    require "the built package is there" not_empty "$deb"
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif sudo -n true 2>/dev/null; then
        as_root=(sudo -n)
    else
        echo "SKIPPED: installing the package needs root or sudo without a password (sudo -v first)"
        exit 77
    fi
    if dpkg-query -W -f='${Status}' kestrilo 2>/dev/null | grep -q 'ok installed'; then
        echo "SKIPPED: kestrilo is installed on this machine; the test would replace it and then remove it"
        exit 77
    fi
    trap '"${as_root[@]}" dpkg --purge kestrilo >/dev/null 2>&1' EXIT

    "${as_root[@]}" dpkg -i "$deb" >"$out/dpkg-install.log" 2>&1
    require "dpkg installs the package" test "$?" = 0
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

    "${as_root[@]}" dpkg --purge kestrilo >"$out/dpkg-purge.log" 2>&1
    check "dpkg removes the package" "0" "$?"
    check "dpkg knows it no more" "" "$(dpkg-query -W -f='${Status}' kestrilo 2>/dev/null | grep 'installed')"
    left=()
    for path in "${files[@]}" /usr/share/doc/kestrilo; do
        [ -e "$path" ] && left+=("$path")
    done
    check "nothing of it is left" "" "${left[*]}"
    finish_checks
    ;;
esac
echo "usage: $0 sources|build|lintian|install ..." >&2
exit 2

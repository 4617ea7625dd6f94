#!/usr/bin/env bash
# Installs, with apt-get, whichever Debian packages Kestrilo needs that are not installed yet.
#   install-deps.sh run    what building and starting the program needs
#   install-deps.sh test   that, plus the test and benchmark libraries and the tools of the real-window tests
set -euo pipefail

# The Wayland platform plugin and Qt's own Russian texts are loaded at run time; Wine's Tahoma is the window's font.
run_packages=(cmake make g++ qt6-base-dev libgl-dev fonts-wine qt6-wayland qt6-translations-l10n)
# Real-window tests on X11 and Wayland; the fonts and the platform theme of the caption tests; the tools that build,
# check and install the Debian package.
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool xclip x11-utils libxcb1-dev
    weston fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 qt6ct
    dpkg-dev file lintian desktop-file-utils appstream man-db)

case "${1:-}" in
run) wanted=("${run_packages[@]}") ;;
test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

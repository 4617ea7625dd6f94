#!/usr/bin/env bash
# Installs, with apt-get, whichever Debian packages Kestrilo needs that are not installed yet.
#   install-deps.sh run    what building and starting the program needs
#   install-deps.sh test   that, plus the test and benchmark libraries and the tools of the real-window tests
set -euo pipefail

run_packages=(cmake make g++ qt6-base-dev libgl-dev fonts-wine)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool xclip x11-utils libxcb1-dev)
# The engine's tests also run cross-built for arm64, under qemu.
test_packages+=(g++-aarch64-linux-gnu qemu-user)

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

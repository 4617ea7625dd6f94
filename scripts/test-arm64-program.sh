#!/usr/bin/env bash
# Cross-builds the whole program for arm64 against Debian's arm64 Qt and runs its offscreen tests (the engine's and
# the window's, not the real-window tests, which start the program natively on an X display) under qemu-user. Not
# part of test.sh: it downloads about 130 MB of arm64 packages and takes several minutes.
#
# The arm64 packages are not installed into the system (that would mean adding a dpkg architecture and keeping
# every shared library at the same version for both architectures): apt resolves and downloads them with an
# arm64-aware configuration of its own under build-arm64-program/, and they are unpacked into a system tree there,
# which the cross compiler takes as its sysroot and qemu as its root.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test

out="$PWD/build-arm64-program"
sysroot="$out/sysroot"
apt_dir="$out/apt"
# Resolved against an empty system, so that apt lists every package the tree needs, also the architecture-independent
# ones that the native system already has.
apt_options=(-o APT::Architectures::=amd64 -o APT::Architectures::=arm64 -o Dir::State::status="$apt_dir/status"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Dir::Cache::archives="$apt_dir/debs")
wanted=(qt6-base-dev:arm64 libgl-dev:arm64 libx11-dev:arm64 libxcb1-dev:arm64 libwayland-dev:arm64 libstdc++-12-dev:arm64
    libgtest-dev:arm64)

if [ "$(cat "$sysroot/.unpacked" 2>/dev/null)" != "${wanted[*]}" ]; then
    echo "== arm64 system tree"
    rm -rf "$sysroot"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache" "$apt_dir/debs/partial" "$sysroot"
    : >"$apt_dir/status"
    apt-get "${apt_options[@]}" update -q
    # Every arm64 or architecture-independent package that installing the wanted ones would bring, with its version.
    mapfile -t packages < <(apt-get "${apt_options[@]}" -s install --no-install-recommends "${wanted[@]}" |
        awk '$1 == "Inst" && ($2 ~ /:arm64$/ || $NF == "[all])") { print $2 "=" substr($3, 2) }')
    echo "${#packages[@]} packages"
    (cd "$apt_dir/debs" && apt-get "${apt_options[@]}" download -q "${packages[@]}")
    for deb in "$apt_dir"/debs/*.deb; do
        dpkg-deb -x "$deb" "$sysroot"
    done
    # qemu looks for a file in the tree first and then in the native system: without fonts and a font
    # configuration of its own, the program finds the native ones, and the window's tests measure texts as they do
    # natively.
    rm -rf "$sysroot/etc/fonts" "$sysroot/usr/share/fonts"
    echo "${wanted[*]}" >"$sysroot/.unpacked"
fi

echo "== Kestrilo for arm64"
export KESTRILO_ARM64_SYSROOT="$sysroot"
# The program-arm64 preset; Qt's build tools (moc) come from the native Qt that install-deps.sh installed, whose CMake
# files lie in the folder of the host's architecture.
cmake -S . --preset program-arm64 -B "$out/kestrilo" -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake"
cmake --build "$out/kestrilo" --parallel "$(nproc)"
# qemu finds files under the system tree when they are opened, but Qt looks for its plugins by listing their
# directory, so it is told where they are.
# The real-window tests are the ones that a shell script runs rather than qemu.
native=$(ctest --test-dir "$out/kestrilo" -N -V | awk '/Test command:/ { shell = ($4 ~ /bash$/) }
    /Test +#[0-9]+:/ && shell { printf "%s^%s$", separator, $3; separator = "|" }')
QT_PLUGIN_PATH="$sysroot/usr/lib/aarch64-linux-gnu/qt6/plugins" \
    ctest --test-dir "$out/kestrilo" --output-on-failure ${native:+-E "$native"}

#!/usr/bin/env bash
# Builds the engine with its tests in another way, in the given build folder, and runs them through CTest; the presets
# engine-ld64 and engine-arm64 configure them:
#   ld64    natively with a 64-bit long double and without 128-bit integers (as with MSVC), so the score takes its
#           integer arithmetic;
#   arm64   cross-built for 64-bit ARM with Debian's g++-aarch64-linux-gnu and run under qemu-user, with GoogleTest
#           built from the sources that libgtest-dev ships.
# CTest runs both (label "platforms"), each in a folder of the main build's, after install-deps.sh test has installed
# the cross compiler and qemu.
#   test-engine-platforms.sh ld64|arm64 <build folder>
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)

platform=${1:-}
build=${2:-}
if [ -z "$build" ]; then
    echo "usage: $0 ld64|arm64 <build folder>" >&2
    exit 2
fi
case "$platform" in
ld64)
    cmake -S . --preset engine-ld64 -B "$build"
    cmake --build "$build" --parallel "$jobs"
    ctest --test-dir "$build" --output-on-failure
    ;;
arm64)
    # GoogleTest is built with the toolchain file that the preset names.
    toolchain="$PWD/cmake/aarch64-linux-gnu.cmake"
    googletest="$build/googletest"
    if [ ! -f "$googletest/lib/cmake/GTest/GTestConfig.cmake" ]; then
        cmake -S /usr/src/googletest -B "$build/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$googletest"
        cmake --build "$build/googletest-build" --parallel "$jobs"
        cmake --install "$build/googletest-build"
    fi
    cmake -S . --preset engine-arm64 -B "$build/kestrilo" -DGTest_DIR="$googletest/lib/cmake/GTest"
    cmake --build "$build/kestrilo" --parallel "$jobs"
    ctest --test-dir "$build/kestrilo" --output-on-failure
    ;;
*)
    echo "usage: $0 ld64|arm64 <build folder>" >&2
    exit 2
    ;;
esac

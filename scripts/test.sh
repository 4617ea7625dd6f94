#!/usr/bin/env bash
# Installs what is missing (through sudo when not root), builds everything and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"

# The package test installs the built .deb with dpkg and removes it: as root, or through sudo without a password.
# At a terminal, sudo asks once now; otherwise that test is skipped.
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null && ! sudo -n true 2>/dev/null && [ -t 0 ]; then
    echo "The package test installs and removes the built Kestrilo package with dpkg, through sudo:"
    sudo -v || true
fi
# Every process the tests start carries this mark in its environment, also one that left its parent (a bus a test's
# program started, a daemon): after the tests, any still running is named, ended, and fails the command.
KESTRILO_TEST_RUN=$$-$(date +%s%N)
export KESTRILO_TEST_RUN
status=0
ctest --test-dir build --output-on-failure || status=$?
left=()
for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" != $$ ] || continue
    { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "KESTRILO_TEST_RUN=$KESTRILO_TEST_RUN" && left+=("$pid")
done
if [ ${#left[@]} -gt 0 ]; then
    echo "Processes the tests started are still running after them:" >&2
    for pid in "${left[@]}"; do
        echo "  $pid: $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null)" >&2
    done
    kill -9 "${left[@]}" 2>/dev/null
    status=1
fi
exit "$status"

#!/usr/bin/env bash
# Installs what is missing (through sudo when not root), builds everything and runs every test through CTest, as the
# presets of CMakePresets.json configure, build and run them.
#   test.sh              every test, in build/ (preset release)
#   test.sh --sanitize   the program, its keeper and the tests built with AddressSanitizer, LeakSanitizer and
#                        UndefinedBehaviorSanitizer in build-sanitize/ (preset sanitize), and the tests of the engine,
#                        the controls, the window, the clipboard and the real window on X11 and Wayland run there
#   test.sh [--sanitize] CTEST_OPTIONS...   the tests those options choose instead (-L desktop, -R clipboard)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=release
selection=()
if [ "${1:-}" = --sanitize ]; then
    shift
    preset=sanitize
    selection=(-L '^(engine|widgets|window|clipboard|x11|wayland)$')
    # The preset's environment, which its build and its tests run with: any report ends the process that made it, and
    # fails its test (a test runs a program itself, or through tests/sanitizer_reports.sh, which reads the reports of
    # every process a shell test started); full stacks, through the libraries built without frame pointers, so that a
    # suppression sees whose allocation it is; and, as the sanitizers make the program several times slower and
    # larger, the one factor by which the tests' time and memory bounds widen, the same for all.
    echo "Sanitizer build: the tests' time and memory bounds are widened KESTRILO_TEST_SLOWDOWN times, as the preset's"
    echo "environment below has it."
fi
[ $# -eq 0 ] || selection=("$@")

bash scripts/install-deps.sh test
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"

# A few checks read what only root may (the I/O counters of the program and its keeper, which make themselves
# unreadable to the user's other processes): as root, or through sudo without a password. At a terminal, sudo asks
# once now; otherwise those checks are skipped, saying so.
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null && ! sudo -n true 2>/dev/null && [ -t 0 ]; then
    echo "A few tests read the program's I/O counters, which only root may, through sudo:"
    sudo -v || true
fi
# The tests run in parallel, each held in a process namespace of its own; CTest itself runs held too, so that nothing
# the run started outlives it: what is left is named, ended, and fails the command. The tests skipped are named at the
# end with the reason each gave.
results=$(mktemp --suffix=.xml)
trap 'rm -f "$results"' EXIT
status=0
tests/process_holder.py --keep-sudo --runner -- ctest --preset "$preset" --parallel "$(nproc)" \
    --output-junit "$results" "${selection[@]}" || status=$?
tests/skipped_tests.py "$results"
exit "$status"

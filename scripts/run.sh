#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-run --parallel "$(nproc)" --target kestrilo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Kestrilo is built (build-run/app/kestrilo) but cannot start: it is a desktop program and needs a display," >&2
    echo "and neither DISPLAY nor WAYLAND_DISPLAY is set. Run this command again from a graphical session." >&2
    exit 1
fi
exec ./build-run/app/kestrilo

#!/usr/bin/env bash
# Installs what is missing (through sudo when not root), then builds the program and starts it as the user who ran
# this command.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run

# Started with sudo: the packages are in; the building and the program belong to the user who ran sudo.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    echo "Building and starting Kestrilo as $SUDO_USER, who ran sudo: a desktop program needs no root."
    runtime=/run/user/$(id -u "$SUDO_USER")
    [ -d "$runtime" ] && export XDG_RUNTIME_DIR=$runtime
    exec sudo -u "$SUDO_USER" --preserve-env=DISPLAY,XAUTHORITY,WAYLAND_DISPLAY,XDG_RUNTIME_DIR,XDG_SESSION_TYPE \
        bash scripts/run.sh
fi

# The run preset: the hardened Release program alone, in build-run/.
cmake --preset run
cmake --build --preset run --parallel "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Kestrilo is built (build-run/app/kestrilo) but cannot start: it is a desktop program and needs a display," >&2
    echo "and neither DISPLAY nor WAYLAND_DISPLAY is set. Run this command again from a graphical session." >&2
    exit 1
fi
exec ./build-run/app/kestrilo

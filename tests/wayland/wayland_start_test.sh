#!/usr/bin/env bash
# Starts the program on a headless Weston, a Wayland compositor, with no X display at all, as on a Wayland-only
# desktop: the window must come up whole, and the program must end with status 0 when asked to stop.
#   wayland_start_test.sh <kestrilo> <output folder>
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
program=$1
OUT=$2
session_runtime_start
export XDG_SESSION_TYPE=wayland
unset DISPLAY
on_failure() { cat "$OUT/program.log"; }

weston_start --backend=headless-backend.so

"$program" >"$OUT/program.log" 2>&1 &
app=$!
require "the program started" not_empty "$app"

area=$(weston_wait_window "$app")
shown=
[ -n "$area" ] && read -r x1 y1 x2 y2 <<<"$area" && shown="$((x2 - x1))x$((y2 - y1))"
check "the window is up on Wayland at its size" "$(design_size single)" "$shown"

kill -TERM "$app" 2>/dev/null
status=timeout
for _ in $(seq 50); do
    if ! kill -0 "$app" 2>/dev/null; then
        wait "$app"
        status=$?
        break
    fi
    sleep 0.1
done
app=
check "asked to stop, the program ends with status 0" "0" "$status"

finish_checks

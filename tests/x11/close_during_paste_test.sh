#!/usr/bin/env bash
# The window manager asks the window to close while the list's Вставить waits on a clipboard holder that does not
# answer: once the wait is over, the program ends, with status 0, as it does for the same request at any other time.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
x11_begin "$@"

click_on OwnPass
click_on PassList
require "the list mode is shown" window_sized list
printf 'never given' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
stuck=$!
sleep 0.3
kill -STOP "$stuck"
require "a holder that does not answer holds the clipboard" test "$(clipboard_length)" = 0

click_on GnrtdList 3 && keys Down Down Down
xdotool key Return # Вставить: the wait begins
sleep 0.5
require "the close request is sent during the wait" "$X11_TOOLS/x11_close" "$window"
check "the program ends once the wait is over" gone "$(wait_for gone program_state)"
status=none
program_running || { wait "$app" 2>/dev/null; status=$?; }
check "with status 0" 0 "$status"
app=
{ kill -KILL "$stuck" && wait "$stuck"; } 2>/dev/null

finish_checks

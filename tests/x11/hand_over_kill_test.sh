#!/usr/bin/env bash
# The program killed while it hands a large copy over to its keeper: the clipboard then holds the whole copy or
# nothing of the program's, never a part of it (a password cut short would pass for a whole one). A list of 9,999
# passwords of 255 characters is copied, Выход clicked, and the program killed the moment its keeper starts, while it
# is still sending; several times, so that a part would show.
set -uo pipefail
source "$(dirname "$0")/../display_session.sh"
program=$1 X11_TOOLS=$2 OUT=$3
x11_start_display # the program is started in each round

rounds=6
list_bytes=$((9999 * (255 + 2)))
copied_bytes() { clipboard | wc -c; }
# The whole of a large clipboard, read once, with time to spare on a busy machine.
read_clipboard() { timeout 20 xclip -o -selection clipboard >"$OUT/clipboard" 2>/dev/null; }
# The keeper the program has started, read from /proc without starting a process, so that the kill comes at once.
keeper_started() {
    local children= deadline=$((SECONDS + 20))
    keeper=
    while [ -z "$keeper" ] && ((SECONDS < deadline)) && program_running; do
        { read -r children <"/proc/$app/task/$app/children"; } 2>/dev/null
        keeper=${children%% *}
    done
    [ -n "$keeper" ]
}

outcomes=()
for round in $(seq "$rounds"); do
    x11_start_program "$program"
    click_on PassList
    require "round $round: the list mode is shown" window_sized list
    click_on PassLength && xdotool key ctrl+a type 255
    click_on PassCount && xdotool key ctrl+a type 9999
    click_on GenBtn
    line_at 1 && click "$px" "$py"
    keys ctrl+a ctrl+c
    require "round $round: the 9,999 lines are on the clipboard" test "$(wait_for "$list_bytes" copied_bytes)" = \
        "$list_bytes"
    read_clipboard
    require "round $round: the copy is read back whole" test "$(wc -c <"$OUT/clipboard")" = "$list_bytes"
    whole=$(md5sum <"$OUT/clipboard")

    control_at ExitBtn
    xdotool mousemove --window "$window" "$px" "$py" click 1 & # watched for at once, while xdotool ends
    require "round $round: the keeper started" keeper_started
    wait $!
    kill -KILL "$app"
    wait "$app" 2>/dev/null
    app=
    # The keeper ends, or takes the clipboard with what it got.
    for _ in $(seq 100); do
        process_running "$keeper" || break
        [ "$(clipboard | head -c 1 | wc -c)" = 1 ] && break
        sleep 0.1
    done
    read_clipboard
    if [ "$(md5sum <"$OUT/clipboard")" = "$whole" ]; then
        outcomes+=(whole)
    elif [ ! -s "$OUT/clipboard" ]; then
        outcomes+=(nothing)
    else
        outcomes+=("part($(wc -c <"$OUT/clipboard"))")
    fi
done
echo "after each kill the clipboard held: ${outcomes[*]}"
parts=$(printf '%s\n' "${outcomes[@]}" | grep -c '^part')
check "killed during the hand-over, $rounds times: never a part of the copy on the clipboard" 0 "$parts"

finish_checks

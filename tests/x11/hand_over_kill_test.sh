#!/usr/bin/env bash
# The program killed while it hands a large copy over to its keeper: the clipboard then holds nothing of the
# program's, never a part of the copy (a password cut short would pass for a whole one). A list of 9,999 passwords of
# 255 characters is copied and Выход clicked, with the program's test hook set to stop it once it has sent the length
# and a part of the text; the keeper reads what was sent, and the program is killed. At a quarter, a half and three
# quarters of the text, far from the few kilobytes the keeper reads from other files as it starts, so that what it read
# tells a part of the text from the whole.
set -uo pipefail
hold_options=(--keep-sudo)
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
program=$1 X11_TOOLS=$2 OUT=$3
if ! root_available; then
    echo "SKIP: what the keeper read is root's to count, and sudo asks for a password (sudo -v first)"
    exit 77
fi
x11_start_display # the program is started in each round

list_bytes=$((9999 * (255 + 2)))
header_bytes=8 # the length the program sends before the text
cuts=($((list_bytes / 4)) $((list_bytes / 2)) $((3 * list_bytes / 4)))
copied_bytes() { clipboard | wc -c; }
# The whole of a large clipboard, read once, with time to spare on a busy machine.
read_clipboard() { timeout 20 xclip -o -selection clipboard >"$OUT/clipboard" 2>/dev/null; }
# keeper_started: whether the program has started its keeper, within 20 s; sets keeper. Read from /proc without
# starting a process, so that the kill comes at once.
keeper_started() {
    local children='' deadline=$((SECONDS + 20))
    keeper=
    while [ -z "$keeper" ] && ((SECONDS < deadline)) && program_running; do
        { read -r children <"/proc/$app/task/$app/children"; } 2>/dev/null
        keeper=${children%% *}
    done
    [ -n "$keeper" ]
}
# Whether the program has stopped itself (the hook) within 20 s, read from /proc as above.
program_stopped() {
    local stat deadline=$((SECONDS + 20))
    while ((SECONDS < deadline)); do
        read -r stat 2>/dev/null <"/proc/$app/stat" || return 1
        [[ ${stat##*) } == T* ]] && return 0
    done
    return 1
}
# keeper_read_at_least <bytes>: whether the keeper has read at least that much, from any file, within 20 s; sets
# keeper_read.
keeper_read_at_least() {
    local deadline=$((SECONDS + 20))
    keeper_read=0
    while ((SECONDS < deadline)) && process_running "$keeper"; do
        keeper_read=$(bytes_read "$keeper")
        ((${keeper_read:-0} >= $1)) && return 0
    done
    return 1
}

outcomes=()
round=0
for cut in "${cuts[@]}"; do
    round=$((round + 1))
    KESTRILO_TEST_HAND_OVER_STOP=$cut x11_start_program "$program"
    click_on PassList
    require "round $round: the list mode is shown" window_sized list
    click_on PassLength && xdotool key ctrl+a type 255
    click_on PassCount && xdotool key ctrl+a type 9999
    click_on GenBtn
    click_line 1
    keys ctrl+a ctrl+c
    require "round $round: the 9,999 lines are on the clipboard" test "$(wait_for "$list_bytes" copied_bytes)" = \
        "$list_bytes"
    read_clipboard
    require "round $round: the copy is read back whole" test "$(wc -c <"$OUT/clipboard")" = "$list_bytes"
    whole=$(md5sum <"$OUT/clipboard")

    read -r px py <<<"$(control_at ExitBtn)"
    xdotool mousemove --window "$window" "$px" "$py" click 1 & # watched for at once, while xdotool ends
    require "round $round: the keeper started" keeper_started
    wait $!
    require "round $round: the program stopped in its hand-over, after $cut bytes of the text" program_stopped
    require "round $round: the keeper read what was sent" keeper_read_at_least $((header_bytes + cut))
    # The program, stopped, cannot send more: the keeper has read the cut and never the whole text.
    check "round $round: killed mid-send, the keeper having read $keeper_read bytes (the length and $cut of the \
$list_bytes bytes, and the files it started with)" yes "$( ((keeper_read < header_bytes + list_bytes)) && echo yes || echo no)"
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
    check "round $round: the keeper, given a cut text, ended" gone "$(process_state "$keeper")"
    check "round $round: after the kill the clipboard holds nothing" nothing "${outcomes[-1]}"
    process_running "$keeper" && kill -KILL "$keeper"
done
echo "after each kill the clipboard held: ${outcomes[*]}"
parts=$(printf '%s\n' "${outcomes[@]}" | grep -c '^part')
check "killed during the hand-over, ${#cuts[@]} times: never a part of the copy on the clipboard" 0 "$parts"

finish_checks

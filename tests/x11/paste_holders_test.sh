#!/usr/bin/env bash
# Pastes from clipboard holders that are unusual or hostile, on the real program under Xvfb: one that offers its text
# only as text/plain;charset=utf-8, and one that offers it as UTF8_STRING and STRING, are pasted from whole; one that
# announces more than 128 MiB is refused before it sends anything; one that sends its text in parts too slowly, or
# without end, or without end and fast, is given up within the paste's bounds (2 s without a part, 10 s in all,
# 128 MiB), reported as "Cannot open clipboard." in the error box or, for a field's own paste key, silently; nothing is
# pasted, the window then works as before, and the memory the paste took goes back.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
x11_begin "$@"

holder=
holder_cleanup() {
    [ -n "$holder" ] && kill "$holder" 2>/dev/null
    x11_cleanup
}
trap holder_cleanup EXIT
# start_holder <targets> <text> <repeats> <pause-ms> <parts>: x11_clipboard_holder takes the clipboard; sets holder
start_holder() {
    "$X11_TOOLS/x11_clipboard_holder" "$@" >"$OUT/holder.out" 2>&1 &
    holder=$!
    require "the test's holder took the clipboard" test "$(wait_for ready cat "$OUT/holder.out")" = ready
}
stop_holder() {
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    holder=
}
paste_in_list=(Down Down Down Return) # Вставить in the list's menu
copy_list() { # selects every line and copies them
    click_line 1
    keys ctrl+a ctrl+c
}

click_on OwnPass
click_on PassList
require "the list mode is shown" window_sized list

# Holders whose text is pasted whole, each into the emptied list: one that offers it under the MIME name alone, as
# some toolkits' programs do; one that offers it as UTF8_STRING and as STRING, as every Qt and GTK program does, where
# STRING, Latin-1, has "?" for each Cyrillic letter and the euro sign.
holder_targets=('text/plain;charset=utf-8' 'UTF8_STRING,STRING')
holder_texts=('плюс ab' 'Ключ € ab')
for row in "${!holder_targets[@]}"; do
    targets=${holder_targets[row]}
    context_menu GnrtdList Up Return # Очистить
    start_holder "$targets" "${holder_texts[row]}" 1 0 1
    offered=$({ echo TARGETS && tr , '\n' <<<"$targets"; } | sort | tr '\n' ' ')
    require "the holder offers $targets alone" test "$(xclip -o -selection clipboard -t TARGETS | sort | tr '\n' ' ')" \
        = "$offered"
    context_menu GnrtdList "${paste_in_list[@]}"
    copy_list
    expected=$(printf '%s\r\n' "${holder_texts[row]}" | shown)
    check "a holder offering $targets: its text is pasted" "$expected" "$(wait_for "$expected" clipboard_shown)"
    stop_holder
done

# seconds_until <seconds> <command...>: runs the command every 0.1 s until it succeeds, for up to the given seconds;
# prints how long that took in ms, or "none".
seconds_until() {
    local seconds=$1 start
    shift
    start=$(date +%s%N)
    for _ in $(seq $((seconds * 10))); do
        if "$@"; then
            echo $((($(date +%s%N) - start) / 1000000))
            return
        fi
        sleep 0.1
    done
    echo none
}
within() { [ "$2" != none ] && [ "$2" -le "$1" ] && echo yes || echo "no ($2 ms)"; } # within <ms> <measured>
error_box_shown() {
    program_windows
    [ ${#dialogs[@]} -gt 0 ]
}

# The menu's Вставить from a holder that sends 20 parts of 10 bytes, 1.5 s apart: never 2 s without a part, 30 s in
# all. The paste gives up after its 10 s with the error box (allowed 13 s here), and adds no line.
context_menu GnrtdList Up Return # Очистить
printf 'before' | xclip -i -selection clipboard
sleep 0.3
context_menu GnrtdList "${paste_in_list[@]}"
start_holder UTF8_STRING 0123456789 1 1500 20
click_on GnrtdList 3 && keys Down Down Down
xdotool key Return
require "the paste is under way" test "$(wait_for 1 grep -c sending "$OUT/holder.out")" = 1
waited=$(seconds_until 40 error_box_shown)
check "a slow holder: the error box within the paste's 10 s (after $waited ms)" yes "$(within $((10000 + $(slack 3000))) "$waited")"
program_windows
require "the error box is shown" test ${#dialogs[@]} -gt 0
check "the error box has the application title" "$app_title" "$(xdotool getwindowname "${dialogs[0]}")"
keys Return
stop_holder
copy_list
expected=$(printf 'before\r\n' | shown)
check "the slow holder's paste added no line" "$expected" "$(wait_for "$expected" clipboard_shown)"

# The menu's Вставить from a holder that announces 160 MiB (40 parts of 4 MiB): refused at once with the error box,
# before it takes a single part; no line added.
start_holder UTF8_STRING x 4194304 0 40
context_menu GnrtdList "${paste_in_list[@]}"
require "the paste is under way" test "$(wait_for 1 grep -c sending "$OUT/holder.out")" = 1
require "the error box is shown" test "$(seconds_until 20 error_box_shown)" != none
check "a holder announcing 160 MiB: the paste took none of its parts" 0 "$(grep -c taken "$OUT/holder.out")"
keys Return
stop_holder
copy_list
check "the 160 MiB holder's paste added no line" "$expected" "$(wait_for "$expected" clipboard_shown)"

# The field's own paste key from a holder that sends 4 MiB parts without end and at once: given up at 128 MiB,
# silently; the memory the program took meanwhile stays within four times that, and goes back. A Копировать clicked
# during the paste copies the field as it was.
click_on OnePass
require "the single mode is shown" window_sized single
click_on GnrtdPass && xdotool type keep
rss() { memory_mib "$app" VmRSS; }
peak() { memory_mib "$app" VmHWM; }
before=$(rss)
require "the program's memory is read" not_empty "$before"
start_holder UTF8_STRING x 4194304 0 0
keys ctrl+v
require "the paste is under way" test "$(wait_for 1 grep -c sending "$OUT/holder.out")" = 1
click_on CopyBtn
holder_ended_or_too_much() { # stops a holder that would drive the program out of memory
    if [ "$(rss)" -gt 2048 ]; then
        kill "$holder"
        echo "the program took over 2 GiB; the holder was stopped" >&2
    fi
    ! process_running "$holder"
}
waited=$(seconds_until 60 holder_ended_or_too_much)
check "an endless fast holder: the paste gives up and the copy follows within 13 s (after $waited ms)" yes \
    "$(within $((10000 + $(slack 3000))) "$waited")"
wait "$holder" 2>/dev/null
holder=
check "the field is as it was" keep "$(wait_for keep clipboard)"
grown=$(($(peak) - before))
check "meanwhile the program grew by at most 512 MiB (grew $grown MiB)" yes \
    "$([ "$grown" -le "$(slack 512)" ] && echo yes || echo no)"
sleep 1
after=$(rss)
check "and its memory went back within 32 MiB ($before MiB before, $after MiB after)" yes \
    "$([ "$after" -le $((before + $(slack 32))) ] && echo yes || echo no)"
check_rests "after the endless paste"

# The field's own paste key from a holder that sends 10 bytes every half second without end, and Выход clicked
# meanwhile: the paste gives up after 10 s, and Выход takes effect then (allowed 15 s here).
sleep 5 # a holder whose paste gave up is not asked again for 5 s, and this one may get the same window
start_holder UTF8_STRING 0123456789 1 500 0
click_on GnrtdPass
xdotool key ctrl+v
sleep 0.5
require "the paste is under way" test "$(wait_for 1 grep -c sending "$OUT/holder.out")" = 1
click_on ExitBtn
waited=$(seconds_until 60 eval '! program_running')
check "an endless slow holder: Выход clicked during the paste takes effect within 15 s (after $waited ms)" yes \
    "$(within $((10000 + $(slack 5000))) "$waited")"
app=

finish_checks

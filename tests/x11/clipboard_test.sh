#!/usr/bin/env bash
# The system clipboard as a person relies on it, on the real program under Xvfb with no clipboard manager: a copy,
# Cyrillic and all, outlives the program until another program replaces it, and only then, kept by a process in a
# session of its own, which the terminal's closing does not end; copies are marked as secrets for clipboard
# histories; a paste from a program that does not answer gives up within 2 s with the error box and changes nothing;
# and the program never writes a core file.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
x11_begin "$@"

exit_program() { # clicks Выход and waits until the program has ended
    click_on ExitBtn
    require "Выход ends the program" test "$(wait_for gone program_state)" = gone
    app=
}
copy_password() { # copy_password <length>: generates a password of that length and copies it; sets password
    click_on PassLength && xdotool key ctrl+a type "$1"
    click_on GenBtn
    click_on CopyBtn
    check "copy: a $1-character password" "$1" "$(wait_for "$1" clipboard_length)"
    password=$(clipboard)
    require "copy: the password is on the clipboard" test "${#password}" = "$1"
}
session_of() { # session_of <pid>: the id of the process's session, read from /proc
    local stat session
    read -r stat 2>/dev/null <"/proc/$1/stat" || return
    read -r _ _ _ session _ <<<"${stat##*) }" # after the name: state, parent, process group, session
    echo "$session"
}

core_limits() { # the program's soft and hard limits on the size of a core file, from /proc
    local line limits
    while read -r line; do
        [[ $line == "Max core file size "* ]] || continue
        read -r -a limits <<<"${line#Max core file size }"
        echo "${limits[0]} ${limits[1]}"
    done <"/proc/$app/limits"
}
check "no core files: the program's limit is 0" "0 0" "$(core_limits)"

# A password copied in the single mode is still there after Выход, served by a keeper, which ends as soon as
# another program takes the clipboard. The one left there is an own password of Cyrillic letters and the euro sign,
# which the window's Windows-1251 holds, and the keeper has it whole.
copy_password 12
offered_secret() { xclip -o -selection clipboard -t x-kde-passwordManagerHint 2>/dev/null; }
check "copy: offered as a secret to clipboard histories" secret "$(offered_secret)"
check "copy: the secret hint among the offered types" 1 \
    "$(xclip -o -selection clipboard -t TARGETS | grep -cx x-kde-passwordManagerHint)"
click_on OwnPass
password='Ёжик€Пароль'
# Pasted into the field, not typed: xdotool types a character its keyboard map lacks by changing the map for it, which
# a busy machine's window may read after the key.
printf %s "$password" | xclip -i -selection clipboard
require "copy: another program holds the Cyrillic password" test "$(wait_for "$password" clipboard)" = "$password"
click_on GnrtdPass && keys ctrl+a ctrl+v
click_on CopyBtn
require "copy: the Cyrillic own password is on the clipboard, the program's copy" test \
    "$(wait_for secret offered_secret)" = secret
check "copy: the Cyrillic own password is what the clipboard holds" "$password" "$(clipboard)"
program_session=$(session_of "$app")
require "the program's session is read" not_empty "$program_session"
before=$(keepers)
exit_program
check "after Выход the clipboard still holds the password" "$password" "$(wait_for "$password" clipboard)"
check "after Выход: still a secret" secret \
    "$(xclip -o -selection clipboard -t x-kde-passwordManagerHint 2>/dev/null)"
keeper=$(new_keeper "$before")
require "a keeper serves it" not_empty "$keeper"
check "the keeper has a session of its own, not the program's ($program_session)" "$keeper" "$(session_of "$keeper")"
named=$(tr '\0' '\n' <"/proc/$keeper/cmdline" | grep -cx -e --keep-clipboard)
check "the keeper's command line names it and does not hold the password" "1 0" \
    "$named $(grep -caF -- "$password" "/proc/$keeper/cmdline")"
printf 'another program' | xclip -i -selection clipboard
check "the keeper ends within 1 s of another program taking the clipboard" gone "$(gone_within_a_second "$keeper")"
check "the other program's text is what the clipboard holds" "another program" "$(clipboard)"

# A paste from a program that holds the clipboard but does not answer: within 2.5 s the error box, and nothing in
# the window changes. Then the window works as before. (The box's text is the window tests' business.)
x11_start_program "$program"
click_on OwnPass
click_on GnrtdPass && xdotool type keep
# A new holder for each check, since one that has not answered is not waited for again for a few seconds.
stuck=()
stuck_holder() { # another program takes the clipboard and stops answering
    printf 'never given' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
    stuck+=($!)
    sleep 0.3
    kill -STOP $!
}
stuck_holder
error_box() { # error_box: how long, in ms, from a press of Return in the menu to an error box; "none" without one
    local start end
    start=$(date +%s%N)
    xdotool key Return
    for _ in $(seq 100); do
        program_windows
        if [ ${#dialogs[@]} -gt 0 ]; then
            end=$(date +%s%N)
            echo $(((end - start) / 1000000))
            return
        fi
        sleep 0.05
    done
    echo none
}
close_box() { # the box's caption, and the box closed with Return
    program_windows
    [ ${#dialogs[@]} -gt 0 ] && xdotool getwindowname "${dialogs[0]}"
    keys Return
}
within_2500() { [ "$1" != none ] && [ "$1" -le $((2000 + $(slack 500))) ] && echo yes || echo "no ($1 ms)"; }

click_on GnrtdPass 3 && keys Down Down # the single mode's menu: Вставить is the second item enabled
waited=$(error_box)
check "single mode, a holder that does not answer: the error box within 2.5 s (after $waited ms)" yes \
    "$(within_2500 "$waited")"
check "single mode: the box has the application title" "$app_title" "$(close_box)"
# The alphabet field's own menu asks the holder whether there is text to paste: it opens within 2.5 s.
click_on DictRedact
stuck_holder
start=$(date +%s%N)
read -r px py <<<"$(control_at Dict)"
xdotool mousemove --window "$window" "$px" "$py" click 3
waited=none
for _ in $(seq 100); do
    program_windows
    if [ ${#menus[@]} -gt 0 ]; then
        waited=$((($(date +%s%N) - start) / 1000000))
        break
    fi
    sleep 0.05
done
check "the alphabet field's own menu, a holder that does not answer: open within 2.5 s (after $waited ms)" yes \
    "$(within_2500 "$waited")"
keys Escape

# The field's own paste key, pressed three times as an impatient person does, then a click on Копировать, which
# waits its turn; once the clipboard holds the field's text, all are over. Only the first press waits.
copied_after_paste_key() { # prints how long, in ms, from the first key to the copy of the field
    local start
    start=$(date +%s%N)
    xdotool key ctrl+v ctrl+v ctrl+v
    click_on CopyBtn
    for _ in $(seq 100); do
        if [ "$(timeout 0.2 xclip -o -selection clipboard 2>/dev/null)" = keep ]; then
            echo $((($(date +%s%N) - start) / 1000000))
            return
        fi
    done
    echo none
}
stuck_holder
click_on GnrtdPass
waited=$(copied_after_paste_key)
check "single mode, Ctrl+V thrice from a silent holder, then a click: over in 2.8 s, text kept ($waited ms)" \
    yes "$([ "$waited" != none ] && [ "$waited" -le 2800 ] && echo yes || echo "no ($waited)")"

click_on PassList
require "the list mode is shown" window_sized list
printf 'ab\r\ncd' | xclip -i -selection clipboard
sleep 0.3
context_menu GnrtdList Down Down Down Return # Вставить
# The X server gives a new program the lowest free client number, and with it the same window ids. So that the next
# holder below gets the silent one's window id, every program of ours that held the clipboard before has ended when
# the silent one starts: the earlier silent ones are ended, and the program's own copy (no line selected: the empty
# text) ends the xclip that served "ab cd".
kill -KILL "${stuck[@]}" 2>/dev/null
wait "${stuck[@]}" 2>/dev/null
stuck=()
click_on CopyBtn
require "the program's copy replaced the pasted text" test "$(wait_for 0 clipboard_length)" = 0
sleep 0.3
stuck_holder
click_on GnrtdList 3 && keys Down Down Down
waited=$(error_box)
check "list mode, a holder that does not answer: the error box within 2.5 s (after $waited ms)" yes \
    "$(within_2500 "$waited")"
check "list mode: the box has the application title" "$app_title" "$(close_box)"
gave_up=$(date +%s%N)
# The silent holder goes and another program takes the clipboard at once: its paste is asked at once too, although
# the X server may have given it the silent one's window id.
kill -KILL "${stuck[@]}" 2>/dev/null
wait "${stuck[@]}" 2>/dev/null
printf 'ef\ngh' | xclip -i -selection clipboard # LF-ended, as programs on Linux end lines
require "the next program holds the clipboard" test "$(wait_for "ef
gh" clipboard)" = "ef
gh"
context_menu GnrtdList Down Down Down Return # Вставить, from a holder that answers
after=$((($(date +%s%N) - gave_up) / 1000000))
context_menu GnrtdList Down Return # Выделить всё
click_on CopyBtn
expected=$(printf 'ab\r\ncd\r\nef\r\ngh\r\n' | shown)
check "list mode: no line added by the failed paste; the next holder's paste, $after ms after, works; a line per LF" \
    "$expected" "$(wait_for "$expected" clipboard_shown)"
check_rests "after the pastes that gave up"

# Ended by the session (SIGTERM) in the list mode: the copied lines stay, CR LF and all.
require "the list's lines are on the clipboard" test "$(clipboard_shown)" = "$expected"
before=$(keepers)
kill -TERM "$app"
require "SIGTERM ends the program" test "$(wait_for gone program_state)" = gone
app=
check "after the end the clipboard still holds the list's lines" "$expected" "$(wait_for "$expected" clipboard_shown)"
keeper=$(new_keeper "$before")
require "a keeper serves the list's lines" not_empty "$keeper"

# Nothing stays behind when another program took the clipboard before the end.
x11_start_program "$program"
check "the next start replaces nothing on the clipboard" "$expected" "$(clipboard_shown)"
click_on CopyBtn # the empty password
check "the earlier keeper ended when the program took the clipboard" gone "$(wait_for gone process_state "$keeper")"
require "the program's copy of the empty password is on the clipboard" test "$(clipboard_length)" = 0
printf 'later text' | xclip -i -selection clipboard
require "another program took the clipboard" test "$(wait_for "later text" clipboard)" = "later text"
before=$(keepers)
exit_program
check "Выход after another program's copy leaves no keeper" "" "$(new_keeper "$before")"
check "and the other program's text on the clipboard" "later text" "$(clipboard)"

# The terminal the program was started from closes (SIGHUP): the copy stays, as with Выход.
x11_start_program "$program"
copy_password 12
kill -HUP "$app"
require "SIGHUP ends the program" test "$(wait_for gone program_state)" = gone
app=
check "after SIGHUP the clipboard still holds the password" "$password" "$(wait_for "$password" clipboard)"

finish_checks

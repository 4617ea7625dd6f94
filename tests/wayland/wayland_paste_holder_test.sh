#!/usr/bin/env bash
# A paste on Wayland, through Qt's own offer, from a program that holds the clipboard and does not answer: Вставить in
# the own-password mode's list waits at most 2 s for it, with the window answering the compositor meanwhile, and then
# says "Cannot open clipboard." in the error box; a second press right after says so again without asking the holder
# again; once another program holds the clipboard, Вставить pastes its text, a line per LF-ended password; a holder that
# sends its text in bursts, never a second apart, is given up after the same 2 s in all, by Вставить and by the password
# field's own paste key, which gives up silently; a holder that offers more than 128 MiB is read no further than that,
# and the paste says so with the error box. Weston runs as a window on an Xvfb display of its own (see
# wayland_clipboard_test.sh); a stopped wl-copy is the silent holder, and one stopped and continued over and over the
# slow one. The program logs its Wayland requests and events (WAYLAND_DEBUG), whose times are its own: what it asked of
# the holder, when its menu closed, when the error box came, and the compositor's pings it answered. Where the build
# reaches no Qt offer, Qt reads the text itself, with the window still while it waits: there the silent holder still
# gives the error box within the 2.5 s and adds nothing, and the 160 MiB one is refused after Qt's read.
#   wayland_paste_holder_test.sh <kestrilo> <output folder>
set -uo pipefail
hold_options=(--keep-sudo) # what the program read is root's to count: sudo works in the test's namespace
source "$(dirname "$0")/../display_session.sh"
source "$(dirname "$0")/paste_log.sh"
program=$1
OUT=$2
weston_on_xvfb

holders=() # the test's wl-copy processes (a process group as -<its id>), continued and ended, the last first
# The slow holder's text; wl-copy may keep a copy in a folder of its own in /tmp (slow_copy), left behind when it is
# ended.
slow_text=$OUT/kestrilo-slow-holder-$$.txt
slow_copy=
huge_text=
huge_copy=
holders_cleanup() {
    local i
    for ((i = ${#holders[@]} - 1; i >= 0; i--)); do
        kill -CONT -- "${holders[i]}" 2>/dev/null
        kill -- "${holders[i]}" 2>/dev/null
    done
    x11_cleanup
    [[ $slow_copy == /tmp/wl-copy-buffer-* ]] && rm -rf "$slow_copy"
    [[ $huge_copy == /tmp/wl-copy-buffer-* ]] && rm -rf "$huge_copy"
    rm -f "$slow_text" "$huge_text"
}
trap holders_cleanup EXIT

weston_start_program env WAYLAND_DEBUG=client QT_LOGGING_RULES=kestrilo.clipboard.info=true "$program"
# How the program reads another program's clipboard, as it logs once at its start.
paste_way=$(grep -o "kestrilo.clipboard: Wayland .*" "$OUT/program.log" | head -n 1)
require "the program logs how it reads the clipboard" not_empty "$paste_way"
echo "$paste_way"
# Weston offers no data-control: where this Qt's offer is out of reach, the paste is Qt's own read, which stands the
# window still while it waits a second for each part; there the test pins what the user gets of a silent holder and a
# huge one (the error box within a few seconds, nothing pasted), and leaves the slow holder out.
bounded=yes
[[ $paste_way == *"read by Qt itself"* ]] && bounded=no
paste_in_list() { # Вставить in the list's context menu
    click_on GnrtdList 3
    keys Down Down Down Return
}

# The error box, as the compositor shows it: a window of the program captioned with the application title.
box_shown() { timeout 5 weston-debug scene-graph 2>/dev/null | grep -qF "top-level window '$app_title' of kestrilo"; }
box_state() { box_shown && echo shown || echo none; }
click_on OwnPass
click_on PassList
list_mode=1
require "the own-password mode's list is shown" window_sized list

wl-copy --foreground "held" 2>/dev/null &
holder=$!
holders+=("$holder")
require "the holder holds the clipboard" test "$(wait_for held clipboard)" = held
kill -STOP "$holder"
holder_state_of() { # holder_state_of <pid>: the process's state letter (T while stopped)
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat"
    stat=${stat##*) }
    echo "${stat%% *}"
}
holder_state() { holder_state_of "$holder"; }
require "the holder is stopped" test "$(wait_for T holder_state)" = T
require "the stopped holder does not answer" test "$(clipboard)" = ""

# Вставить, and a click on a label while the paste waits: the compositor pings the window for it.
paste_in_list
sleep 0.5
click_on LengthLbl
require "the error box is shown" test "$(wait_for 1 boxes)" = 1
require "the compositor shows the error box" test "$(wait_for shown box_state)" = shown
read -r waited asked pings unanswered <<<"$(box_facts 1)"
echo "first press: the error box $waited ms after the menu closed; the holder asked $asked times"
check "the first press asked the holder once" 1 "$asked"
# A holder that never answers is waited for the whole bound: the times below are measured against this one.
require "the first press waited for the silent holder ($waited ms, over a second)" test "$waited" -ge 1000
check "the first press: the error box within 2.5 s (after $waited ms)" yes \
    "$([ "$waited" -le $((2000 + $(slack 500))) ] && echo yes || echo no)"
if [ "$bounded" = yes ]; then
    require "the compositor pinged the window during the wait" test "$pings" -gt 0
    check "the window answered every ping during the wait ($pings)" 0 "$unanswered"
fi
keys Return
require "the error box is closed" test "$(wait_for none box_state)" = none

paste_in_list
require "the second press shows the error box" test "$(wait_for 2 boxes)" = 2
require "the compositor shows it" test "$(wait_for shown box_state)" = shown
read -r again asked _ _ <<<"$(box_facts 2)"
echo "second press: the error box $again ms after the menu closed"
require "the log timed the second press" test "$again" -ge 0
check "the second press did not ask the silent holder again" 0 "$asked"
check "the second press took under a quarter of the first's wait ($again ms against $waited ms)" yes \
    "$([ $((again * 4)) -lt "$waited" ] && echo yes || echo no)"
keys Return
require "the error box is closed" test "$(wait_for none box_state)" = none

# Another program takes the clipboard from the silent one. The program's log tells when the compositor has offered it
# the new holder's text: asking a client of its own (wl-paste) would take the focus and some seconds under load, of the
# 5 s the silent holder is remembered.
offered_before=$(offers)
new_offer() { [ "$(offers)" -gt "$offered_before" ] && echo yes || echo no; }
kill -CONT "$holder"
kill "$holder" 2>/dev/null
wl-copy --foreground "$(printf 'live1\nlive2')" 2>/dev/null &
holders+=($!)
require "the program is offered the new holder's text" test "$(wait_for yes new_offer)" = yes
# Where Qt reads the text itself, the program sees no holder end (it holds no pipe of its own to it), and Weston's
# wl-copy takes the clipboard without taking the keyboard: the silent holder's rest runs out first.
[ "$bounded" = no ] && sleep "$(slack 5)"
before=$(receives)
paste_in_list
require "the paste asked the new holder" test "$(wait_for $((before + 1)) receives)" = $((before + 1))
# ms from the silent holder's error box to the new holder's paste, which a silent holder that were not forgotten
# would refuse for 5 s
since_silence=$(awk -v box_title="$box_title" -v receive_request="$receive_request" "$log_times"'
    / -> xdg_toplevel[@#][0-9]+\.set_title\(/ && index($0, box_title) && !seen { box = time; seen = 1 }
    $0 ~ receive_request { asked = time }
    END { printf "%d\n", since(box, asked) }' "$OUT/program.log")
require "the log timed the new holder's paste from the silent holder's error box" test "$since_silence" -ge 0
[ "$bounded" = yes ] &&
    require "the paste came while a silent holder is still remembered ($since_silence ms after its error box)" \
        test "$since_silence" -lt 5000
context_menu_select_all() {
    click_on GnrtdList 3
    keys Down Return
}
context_menu_select_all
click_on CopyBtn
expected=$(printf 'live1\r\nlive2\r\n' | shown)
copied() { clipboard | shown; }
check "the new holder's text is pasted, a line per password, and the silent holder's pastes added none" \
    "$expected" "$(wait_for "$expected" copied)"
check "the new holder's paste showed no error box" 2 "$(boxes)"

if [ "$bounded" = yes ]; then
    # A holder that never leaves its text unsent for a second, but sends 64 MiB in bursts of 10 ms every 0.45 s: the
    # paste gives up after its 2 s in all, with the error box, having read part of the text.
    head -c $((64 << 20)) /dev/zero | tr '\0' x >"$slow_text"
    folders_before=$(copy_folders)
    setsid wl-copy --foreground <"$slow_text" 2>/dev/null &
    slow=$!
    holders+=("-$slow")
    slow_length() { clipboard | wc -c; }
    require "the slow holder holds its 64 MiB" test "$(wait_for $((64 << 20)) slow_length)" = $((64 << 20))
    # The folder of its copy, where this version of wl-copy makes one.
    slow_copy=$(comm -13 <(echo "$folders_before") <(copy_folders) | head -n 1)
    # Stops and continues the holder's process group, where it may serve a paste from a process of its own.
    python3 -c '
import os, signal, sys, time
group = int(sys.argv[1])
while True:
    os.killpg(group, signal.SIGSTOP)
    time.sleep(0.45)
    os.killpg(group, signal.SIGCONT)
    time.sleep(0.01)' "$slow" 2>/dev/null &
    bursts=$!
    holders+=("$bursts")
    require "the slow holder sends in bursts: it is stopped between them" test "$(wait_for T holder_state_of "$slow")" = T
    counted=no
    root_available && counted=yes && before=$(read_bytes)
    paste_in_list
    sleep 0.5
    click_on LengthLbl
    require "the slow holder's paste shows the error box" test "$(wait_for 3 boxes)" = 3
    read -r waited asked pings unanswered <<<"$(box_facts 3)"
    echo "a slow holder: the error box $waited ms after the menu closed"
    require "the log timed the slow holder's paste" test "$waited" -ge 0
    if [ "$counted" = yes ]; then
        read_kib=$((($(read_bytes) - before) >> 10))
        # More than the compositor's few KiB of events meanwhile.
        require "the slow holder sent part of its text ($read_kib KiB)" test "$read_kib" -ge 256
    else
        echo "SKIP: how much the slow holder sent: what the program read is root's to count, and sudo asks for a password"
    fi
    check "the slow holder was asked once" 1 "$asked"
    check "a slow holder: the error box within 2.5 s (after $waited ms)" yes \
        "$([ "$waited" -le $((2000 + $(slack 500))) ] && echo yes || echo no)"
    require "the compositor pinged the window during the wait" test "$pings" -gt 0
    check "the window answered every ping during the wait ($pings)" 0 "$unanswered"

    # The password field's own paste key from the same holder, with Копировать clicked meanwhile: the paste gives up
    # after its 2 s as silently as the field's own paste does, no box, and the copy follows.
    keys Return
    require "the error box is closed" test "$(wait_for none box_state)" = none
    click_on OnePass
    list_mode=0
    require "the single mode is shown" window_sized single
    click_on GnrtdPass
    before=$(receives)
    keys shift+Insert
    click_on CopyBtn
    require "the field's paste asked the holder" test "$(wait_for $((before + 1)) receives)" = $((before + 1))
    copies() { grep -c -- '-> wl_data_device_manager[@#][0-9]*\.create_data_source(' "$OUT/program.log"; }
    copied_before=$(copies)
    require "the Копировать clicked during the paste copied" test "$(wait_for $((copied_before + 1)) copies)" = \
        $((copied_before + 1))
    field_wait=$(awk -v receive_request="$receive_request" "$log_times"'
        $0 ~ receive_request { asked = time }
        / -> wl_data_device_manager[@#][0-9]+\.create_data_source\(/ { copied = time }
        END { printf "%d\n", since(asked, copied) }' "$OUT/program.log")
    echo "the field's paste: the copy $field_wait ms after the holder was asked"
    require "the log timed the field's paste" test "$field_wait" -ge 0
    check "the field's paste gave the window back within 2.5 s (after $field_wait ms)" yes \
        "$([ "$field_wait" -le $((2000 + $(slack 500))) ] && echo yes || echo no)"
    check "the field's paste showed no error box" 3 "$(boxes)"

    keys Return
    require "the error box is closed" test "$(wait_for none box_state)" = none
    kill "$bursts" 2>/dev/null
    kill -CONT -- "-$slow" 2>/dev/null
    kill -- "-$slow" 2>/dev/null
    click_on PassList
    list_mode=1
    require "the own-password mode's list is shown again" window_sized list
fi

# A holder that offers more than 128 MiB, and sends it fast: Вставить stops reading once 128 MiB have come and says so
# with the error box, rather than taking the whole text; the list stays as it was.
context_menu_select_all
click_on CopyBtn
list_before=$(clipboard | shown)
require "the list's text is copied" not_empty "$list_before"
huge_text=$OUT/kestrilo-huge-holder-$$.txt
head -c $((160 << 20)) /dev/zero | tr '\0' y >"$huge_text"
folders_before=$(copy_folders)
offered_before=$(offers)
setsid wl-copy --foreground <"$huge_text" 2>/dev/null &
holders+=("-$!")
require "the program is offered the 160 MiB holder's text" test "$(wait_for yes new_offer)" = yes
huge_copy=$(comm -13 <(echo "$folders_before") <(copy_folders) | head -n 1)
if [ "$bounded" = yes ]; then
    paste_read_to_bound 4 paste_in_list
else
    paste_in_list
    require "the 160 MiB paste shows the error box" test "$(wait_for 3 boxes)" = 3
    read -r waited _ _ _ <<<"$(box_facts 3)"
    echo "a 160 MiB holder, read by Qt: the error box after $waited ms"
    check "a 160 MiB holder, read by Qt: the error box within 10 s (after $waited ms)" yes \
        "$([ "$waited" -le $((10000 + $(slack 500))) ] && echo yes || echo no)"
fi
keys Return
require "the error box is closed" test "$(wait_for none box_state)" = none
context_menu_select_all
click_on CopyBtn
list_copied() { clipboard | shown; }
check "the list is as it was before the refused paste" "$list_before" "$(wait_for "$list_before" list_copied)"

finish_checks

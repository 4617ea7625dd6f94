#!/usr/bin/env bash
# The paste's bounds on GNOME's or KDE Plasma's compositor (mutter or KWin), as a user meets them there. Вставить in
# the own-password mode's list from a holder that does not answer (a stopped wl-copy) says "Cannot open clipboard." in
# the error box and adds nothing to the list; a second press right after says so at once, without asking the holder
# again; once it has ended, another program that takes the clipboard is pasted at once. A holder that answers only after more than
# a second, and one that offers 160 MiB, are pasted or refused within the paste's bounds; the refused one rests as a
# silent one does. Where the program reads through data-control or Qt's offer (KWin; mutter with Qt's private
# headers), the paste gives up after its 2 s with the window answering the compositor meanwhile, the slow holder is
# pasted whole, and the 160 MiB one read to 128 MiB and no further. Where Qt reads the text itself (mutter with Qt 6.4),
# the window stands still while Qt waits a second for each part: the error box comes within a few seconds, the slow
# holder is given up on, the 160 MiB one read whole by Qt and refused, and nothing of either is pasted. The program
# logs its Wayland requests and events (WAYLAND_DEBUG), whose times are its own, and how it reads the clipboard.
#   desktop_paste_holder_test.sh <kestrilo> <folder of the x11 helpers> <output folder> <mutter|kwin>
set -uo pipefail
hold_options=(--keep-sudo) # what the program read is root's to count: sudo works in the test's namespace
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
# shellcheck source=desktop_session.sh
source "$(dirname "$0")/desktop_session.sh"
# shellcheck source=paste_log.sh
source "$(dirname "$0")/paste_log.sh"
program=$1
X11_TOOLS=$2
OUT=$3
desktop=$4
huge_text=
huge_copy=
paste_cleanup() {
    x11_cleanup
    [[ $huge_copy == /tmp/wl-copy-buffer-* ]] && rm -rf "$huge_copy"
    rm -f "$huge_text"
}
desktop_session_start "$desktop"
trap paste_cleanup EXIT

desktop_start_program QT_LOGGING_RULES=kestrilo.clipboard.info=true
paste_way=$(grep -o "kestrilo.clipboard: Wayland .*" "$OUT/program.log" | head -n 1)
require "the program logs how it reads the clipboard" not_empty "$paste_way"
echo "$paste_way"
# Whether the program reads the text within its bounds, or leaves the read to Qt.
bounded=yes
[[ $paste_way == *"read by Qt itself"* ]] && bounded=no

click_on OwnPass
switch_mode list
paste_in_list() { list_menu_paste; }
list_copied() { # the list's lines as Копировать copies them
    list_menu_copy_all
    clipboard | shown
}
holder_state() { process_letter "$holder"; }
box_state() { logged_box_state; }
close_box() {
    # Its Return only once the box has the keyboard: mutter 48 may give it a moment after showing it.
    require "the error box has the keyboard" test "$(wait_for yes box_keyboard)" = yes
    keys Return
    require "the error box is closed" test "$(wait_for none box_state)" = none
}
# within_ms <ms> <bound>: yes when the time is within the bound, and the machine's margin.
within_ms() { [ "$1" -le $(($2 + $(slack 500))) ] && echo yes || echo no; }

# --- Two lines to start with, from a holder that answers.
require "another program took the clipboard" copy_as_other_program "$(printf 'base1\nbase2')"
paste_in_list
base=$(printf 'base1\r\nbase2\r\n' | shown)
check_list_mode_kept
require "another program's lines are pasted into the list" test "$(wait_for "$base" list_copied)" = "$base"

# --- A holder that does not answer: the error box, and nothing added.
require "the holder took the clipboard" copy_as_other_program "held"
holder=${others[-1]}
kill -STOP "$holder"
require "the holder is stopped" test "$(wait_for T holder_state)" = T
paste_in_list
require "the error box is shown" test "$(wait_for 1 boxes)" = 1
require "$desktop shows the error box" test "$(wait_for shown box_state)" = shown
read -r waited asked pings unanswered <<<"$(box_facts 1)"
echo "a silent holder: the error box $waited ms after the menu closed; the holder asked $asked times"
require "the log timed the paste" test "$waited" -ge 0
check "the paste asked the holder once" 1 "$asked"
if [ "$bounded" = yes ]; then
    require "the paste waited for the silent holder ($waited ms, over a second)" test "$waited" -ge 1000
    check "a silent holder: the error box within 2.5 s (after $waited ms)" yes "$(within_ms "$waited" 2000)"
    check "the window answered every ping during the wait ($pings)" 0 "$unanswered"
else
    # Qt waits a second for the part that never comes.
    check "a silent holder, read by Qt: the error box within 2.5 s (after $waited ms)" yes \
        "$(within_ms "$waited" 2000)"
fi
close_box
check_true "the window answers after the silent holder's paste" answers_compositor
paste_in_list
require "the second press shows the error box" test "$(wait_for 2 boxes)" = 2
read -r again asked _ _ <<<"$(box_facts 2)"
echo "second press: the error box $again ms after the menu closed"
require "the log timed the second press" test "$again" -ge 0
check "the second press did not ask the silent holder again" 0 "$asked"
check "the second press took under half a second ($again ms)" yes "$([ "$again" -lt 500 ] && echo yes || echo no)"
close_box
check "the silent holder's pastes added nothing to the list" "$base" "$(list_copied)"

# --- The silent holder ends, and another program takes the clipboard: it is pasted at once.
kill -CONT "$holder"
kill "$holder"
offered_before=$(offers)
require "another program took the clipboard" copy_as_other_program "$(printf 'live1\nlive2')"
new_offer() { [ "$(offers)" -gt "$offered_before" ] && echo yes || echo no; }
require "the program is offered the new holder's text" test "$(wait_for yes new_offer)" = yes
paste_in_list
live=$(printf 'base1\r\nbase2\r\nlive1\r\nlive2\r\n' | shown)
check "the new holder's text is pasted at once, a line per password" "$live" "$(wait_for "$live" list_copied)"
check "the new holder's paste showed no error box" 2 "$(boxes)"

# --- A holder that answers after more than a second, within the 2 s.
offered_before=$(offers)
require "the slow holder took the clipboard" copy_as_other_program "$(printf 'slow1\nslow2')"
holder=${others[-1]}
require "the program is offered the slow holder's text" test "$(wait_for yes new_offer)" = yes
kill -STOP "$holder"
require "the slow holder is stopped" test "$(wait_for T holder_state)" = T
before=$(receives)
paste_in_list
require "the paste asked the slow holder" test "$(wait_for $((before + 1)) receives)" = $((before + 1))
sleep 1.2
kill -CONT "$holder"
sleep 1
if [ "$bounded" = yes ]; then
    slow=$(printf 'base1\r\nbase2\r\nlive1\r\nlive2\r\nslow1\r\nslow2\r\n' | shown)
    check "the slow holder's text is pasted whole, a line per password" "$slow" "$(wait_for "$slow" list_copied)"
    check "the slow holder's paste showed no error box" 2 "$(boxes)"
else
    require "Qt gave up on the slow holder: the error box" test "$(wait_for 3 boxes)" = 3
    close_box
    check "nothing of the slow holder's text is pasted" "$live" "$(list_copied)"
fi
boxes_now=$(boxes)

# --- A holder that offers 160 MiB, sending it fast: refused with the error box; the list stays as it was.
list_before=$(list_copied)
require "the list's text is copied" not_empty "$list_before"
huge_text=$OUT/kestrilo-huge-holder-$$.txt
head -c $((160 << 20)) /dev/zero | tr '\0' y >"$huge_text"
folders_before=$(copy_folders)
offered_before=$(offers)
require "the 160 MiB holder took the clipboard" copy_as_other_program "" "$huge_text"
require "the program is offered the 160 MiB holder's text" test "$(wait_for yes new_offer)" = yes
huge_copy=$(new_copy_folder "$folders_before")
if [ "$bounded" = yes ]; then
    paste_read_to_bound $((boxes_now + 1)) paste_in_list
else
    paste_in_list
    require "the 160 MiB paste shows the error box" test "$(wait_for $((boxes_now + 1)) boxes)" = $((boxes_now + 1))
    read -r waited _ _ _ <<<"$(box_facts $((boxes_now + 1)))"
    echo "a 160 MiB holder, read by Qt: the error box after $waited ms"
    check "a 160 MiB holder, read by Qt: the error box within 10 s (after $waited ms)" yes \
        "$(within_ms "$waited" 10000)"
fi
close_box
check_true "the window answers after the 160 MiB paste" answers_compositor
# A holder refused for its size rests as a silent one does.
before=$(receives)
paste_in_list
require "the press after the 160 MiB paste shows the error box" test "$(wait_for $((boxes_now + 2)) boxes)" = \
    $((boxes_now + 2))
check "the press after the 160 MiB paste did not ask its holder again" "$before" "$(receives)"
close_box
check "the list is as it was before the refused pastes" "$list_before" "$(list_copied)"

finish_checks

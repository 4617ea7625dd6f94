#!/usr/bin/env bash
# The paste's bounds on sway, which offers data-control: where Qt's own offer of the clipboard is out of reach, the
# program reads another program's text through data-control on a connection of its own, within the same bounds as
# through Qt's offer. Вставить in the own-password mode's list from a holder that does not answer says "Cannot open
# clipboard." in the error box after its 2 s; a holder that answers only after more than a second, within the 2 s, is
# pasted whole; a holder that offers 160 MiB is read to 128 MiB and no further, and the paste says so with the error
# box. A stopped wl-copy is the silent holder, and one continued after a while the slow one. The program logs its
# Wayland requests and events (WAYLAND_DEBUG), whose times are its own, and how it reads the clipboard. It runs under
# Qt's wayland-egl plugin, where the other Wayland tests take "wayland": the bounds hold under each of Qt's Wayland
# plugins.
#   sway_paste_holder_test.sh <kestrilo> <output folder>
set -uo pipefail
hold_options=(--keep-sudo) # what the program read is root's to count: sudo works in the test's namespace
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
# shellcheck source=paste_log.sh
source "$(dirname "$0")/paste_log.sh"
# shellcheck source=sway_session.sh
source "$(dirname "$0")/sway_session.sh"
program=$1
OUT=$2
huge_text=
huge_copy=
paste_cleanup() {
    x11_cleanup
    [[ $huge_copy == /tmp/wl-copy-buffer-* ]] && rm -rf "$huge_copy"
    rm -f "$huge_text"
}
sway_session_start
trap paste_cleanup EXIT

sway_start_program QT_QPA_PLATFORM=wayland-egl WAYLAND_DEBUG=client QT_LOGGING_RULES=kestrilo.clipboard.info=true
paste_way=$(grep -o "kestrilo.clipboard: .*" "$OUT/program.log" | head -n 1)
require "the program logs how it reads the clipboard" not_empty "$paste_way"
echo "$paste_way"
require "the program runs on Qt's wayland-egl plugin" test "$([[ $paste_way == *wayland-egl* ]] && echo yes)" = yes
check "the program reads the clipboard as a Wayland client, within its bounds" yes \
    "$([[ $paste_way == "kestrilo.clipboard: Wayland"*"within the paste's bounds"* ]] && echo yes || echo no)"

click_on OwnPass
click_on PassList
list_mode=1
sleep 0.5
read -r left top <<<"$(sway_client_area)"
paste_in_list() { list_menu_paste; }
list_copied() { # the list's lines as Копировать copies them
    list_menu_copy_all
    clipboard | shown
}
# The error box: a window of the program's captioned with the application title.
box_state() {
    swaymsg -t get_tree 2>/dev/null | jq -e --argjson pid "$app" --arg title "$app_title" \
        'any(.. | objects | select(.pid? == $pid); .name == $title)' >/dev/null && echo shown || echo none
}
holder_state() { process_letter "$holder"; }


# --- A holder that does not answer: the error box after the paste's 2 s.
copy_as_other_program "held"
holder=${others[-1]}
require "the holder holds the clipboard" test "$(wait_for held clipboard)" = held
kill -STOP "$holder"
require "the holder is stopped" test "$(wait_for T holder_state)" = T
paste_in_list
require "the error box is shown" test "$(wait_for 1 boxes)" = 1
require "sway shows the error box" test "$(wait_for shown box_state)" = shown
read -r waited asked _ _ <<<"$(box_facts 1)"
echo "a silent holder: the error box $waited ms after the menu closed; the holder asked $asked times"
check "the paste asked the holder once" 1 "$asked"
require "the paste waited for the silent holder ($waited ms, over a second)" test "$waited" -ge 1000
check "a silent holder: the error box within 2.5 s (after $waited ms)" yes \
    "$([ "$waited" -le $((2000 + $(slack 500))) ] && echo yes || echo no)"
keys Return
require "the error box is closed" test "$(wait_for none box_state)" = none
kill -CONT "$holder"
kill "$holder" 2>/dev/null

# --- A holder that answers after more than a second, within the 2 s: its text is pasted whole.
offered_before=$(offers)
new_offer() { [ "$(offers)" -gt "$offered_before" ] && echo yes || echo no; }
copy_as_other_program "$(printf 'slow1\nslow2')"
holder=${others[-1]}
require "the program is offered the slow holder's text" test "$(wait_for yes new_offer)" = yes
kill -STOP "$holder"
require "the slow holder is stopped" test "$(wait_for T holder_state)" = T
before=$(receives)
paste_in_list
require "the paste asked the slow holder" test "$(wait_for $((before + 1)) receives)" = $((before + 1))
sleep 1.2
kill -CONT "$holder"
# The paste has ended by its 2 s at the latest.
sleep 1
expected=$(printf 'slow1\r\nslow2\r\n' | shown)
check "the slow holder's text is pasted whole, a line per password" "$expected" "$(wait_for "$expected" list_copied)"
check "the slow holder's paste showed no error box" 1 "$(boxes)"
kill "$holder" 2>/dev/null

# --- A holder that offers 160 MiB: the paste reads 128 MiB and no further, and says so; the list stays as it was.
list_before=$(list_copied)
require "the list's text is copied" not_empty "$list_before"
huge_text=$OUT/kestrilo-huge-holder-$$.txt
head -c $((160 << 20)) /dev/zero | tr '\0' y >"$huge_text"
folders_before=$(copy_folders)
offered_before=$(offers)
copy_as_other_program "" "$huge_text"
require "the program is offered the 160 MiB holder's text" test "$(wait_for yes new_offer)" = yes
huge_copy=$(new_copy_folder "$folders_before")
paste_read_to_bound 2 paste_in_list
keys Return
require "the error box is closed" test "$(wait_for none box_state)" = none
check "the list is as it was before the refused paste" "$list_before" "$(wait_for "$list_before" list_copied)"

finish_checks

#!/usr/bin/env bash
# On sway, which drops the clipboard of a program that has ended, a copied password stays on the clipboard after
# Выход, held by the program's keeper through data-control, until another program replaces it; and text with LF line
# ends that another program copied is pasted into the list one line per password. sway runs as a window on an Xvfb
# display of its own (its X11 backend gives it a seat, and xdotool's clicks reach the program through it); the program
# runs on sway with no X display; wl-copy and wl-paste stand for the other programs (see sway_session.sh).
# With "ext", the same on a sway that offers the standard data-control protocol (ext_data_control_manager_v1, besides
# wlroots' own), where the keeper must hold the clipboard through it; sway then logs the requests of its programs
# (WAYLAND_DEBUG), and the test is skipped (77) where sway does not offer it.
# A copy that sway refuses, as it does one made on an input older than another program's taking of the clipboard, is
# taken by Qt for the clipboard's all the same: neither a paste nor Выход takes it for the clipboard's text. sway logs
# its programs' requests and events (WAYLAND_DEBUG) throughout, for the steps of that refusal.
#   sway_clipboard_test.sh <kestrilo> <output folder> [ext]
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
# shellcheck source=sway_session.sh
source "$(dirname "$0")/sway_session.sh"
program=$1
OUT=$2
ext=${3:-}
sway_session_start log

# --- A copy survives Выход, kept by the keeper, until another program replaces it.
sway_start_program
if [ -n "$ext" ]; then
    # sway's log names the globals it announced to the program, the seat among them.
    require "sway logs the globals it announces" "$protocol_log" announces "$OUT/compositor.log" wl_seat
    if ! "$protocol_log" announces "$OUT/compositor.log" ext_data_control_manager_v1; then
        echo "SKIP: this sway ($(sway --version 2>&1)) offers no ext_data_control_manager_v1"
        exit 77
    fi
fi
# Twelve characters with the spin button's upper half, as on Weston.
for _ in $(seq 11); do click_on SpinUp; done
click_on GenBtn
click_on CopyBtn
require "the click on Копировать reached the window: the clipboard holds the program's copy" offers_secret
password=$(clipboard)
check "the 11 clicks on the spin button's upper half reached it: 12 characters" 12 "${#password}"
require "a password was copied" not_empty "$password"
before=$(keepers)
[ -n "$ext" ] && logged=$(wc -l <"$OUT/compositor.log")
click_on ExitBtn
require "the click on Выход ended the program" test "$(wait_for gone program_state)" = gone
app=
keeper=$(new_keeper "$before")
require "a keeper of ours holds the clipboard on sway" not_empty "$keeper"
check "after Выход the clipboard still holds the password" "$password" "$(wait_for "$password" clipboard)"
if [ -n "$ext" ]; then
    # Since Выход only the keeper has taken the clipboard.
    check "the keeper took the clipboard through ext-data-control" ext \
        "$("$protocol_log" selections "$OUT/compositor.log" "$logged")"
fi
check "the keeper offers it as a secret to clipboard histories" secret \
    "$(clipboard x-kde-passwordManagerHint)"
copy_as_other_program "another program"
check "another program's copy replaces it" "another program" "$(wait_for "another program" clipboard)"
check "the keeper ends once another program has the clipboard" gone "$(wait_for gone process_state "$keeper")"

# --- Another program's LF-ended lines become one list line each.
copy_as_other_program "$(printf 'pw1\npw2\npw3\npw4\npw5')"
first_line() { clipboard | head -n 1; }
require "another program's lines are on the clipboard" test "$(wait_for pw1 first_line)" = pw1
sway_start_program
click_on OwnPass
click_on PassList
list_mode=1
sleep 0.5
read -r left top <<<"$(sway_client_area)"
list_menu_paste
list_menu_copy_all
require "the click on Копировать reached the window: the clipboard holds the program's copy" offers_secret
copied=$(clipboard)
require "the menu's Вставить and Выделить всё reached the list: the copy holds the pasted passwords" \
    test "${copied:0:3}${copied: -4}" = "pw1pw5"$'\r'
check "five LF-ended passwords pasted as five lines, copied back one per CR LF-ended line" \
    "$(printf 'pw1\r\npw2\r\npw3\r\npw4\r\npw5\r\n' | shown)" "$(clipboard_shown)"
click_on ExitBtn
require "the click on Выход ended the program" test "$(wait_for gone program_state)" = gone
app=

# --- A copy that sway refused is not the clipboard's.
# In sway's log: the button releases it sent, and the copies it was asked to take on the program's data device.
releases_sent() { "$protocol_log" button-releases "$OUT/compositor.log"; }
copies_asked() { "$protocol_log" copies-asked "$OUT/compositor.log"; }
more_than() { [ "$("${@:2}")" -gt "$1" ] && echo yes || echo no; } # more_than <count> <command...>
# refused_copy <text>: Копировать clicked while the program is stopped, so that sway has sent it the click by the time
# another program takes the clipboard with the text (wl-copy, through data-control); going on, the program asks sway
# to take its copy, made on that older click, and sway refuses it, saying nothing.
refused_copy() {
    local released asked
    released=$(releases_sent)
    asked=$(copies_asked)
    kill -STOP "$app"
    require "the program is stopped" test "$(wait_for T process_letter "$app")" = T
    click_on CopyBtn
    require "sway sent the stopped program the click" test "$(wait_for yes more_than "$released" releases_sent)" = yes
    copy_as_other_program "$1"
    require "another program took the clipboard" test "$(wait_for "$1" clipboard)" = "$1"
    kill -CONT "$app"
    require "the program asked sway to take its copy" test "$(wait_for yes more_than "$asked" copies_asked)" = yes
    require "sway refused the copy: the clipboard holds the other program's text" test "$(clipboard)" = "$1"
}
sway_start_program
click_on GenBtn
refused_copy "another program's text"
click_on OwnPass
click_on PassList
list_mode=1
sleep 0.5
read -r left top <<<"$(sway_client_area)"
list_menu_paste
list_menu_copy_all
require "the click on Копировать reached the window: the clipboard holds the program's copy" offers_secret
check "the other program's text pasted, not the copy sway refused" "$(printf "another program's text\r\n" | shown)" \
    "$(clipboard_shown)"
refused_copy "another program's later text"
before=$(keepers)
click_on ExitBtn
require "the click on Выход ended the program" test "$(wait_for gone program_state)" = gone
app=
check "after Выход the clipboard still holds the other program's text, not the copy sway refused" \
    "another program's later text" "$(clipboard)"
check "no keeper was started for the copy sway refused" "" "$(new_keeper "$before")"

finish_checks

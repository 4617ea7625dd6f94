#!/usr/bin/env bash
# The program on GNOME's or KDE Plasma's compositor (mutter or KWin) as a person meets it there: the window comes up
# at its size, drawn; another program's text with LF line ends is pasted into the list, one line per password, and
# into the password field with its paste key; a copied password reaches another program (wl-paste) marked as a
# secret, is pasted back from the program's own hold without asking a holder, and stays on the clipboard after Выход until another program replaces it: on mutter in the compositor's own
# kept copy, which drops the mark, with no keeper of ours; on KWin, which drops an ended program's clipboard, held by
# the program's keeper through data-control (see desktop_session.sh for how each compositor runs).
#   desktop_clipboard_test.sh <kestrilo> <folder of the x11 helpers> <output folder> <mutter|kwin>
set -uo pipefail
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
desktop_session_start "$desktop"

# --- The window comes up at its size, drawn.
desktop_start_program
read -r width height <<<"$(window_geometry)"
check "the window is up on $desktop at its size" "$(design_size single)" "${width}x${height}"
check_true "the window is drawn: Генерировать's caption is on $desktop's output" window_drawn

# --- Another program's LF-ended lines become one list line each; its text comes whole into the password field.
require "another program took the clipboard" copy_as_other_program "$(printf 'pw1\npw2\npw3')"
first_line() { clipboard | head -n 1; }
require "another program's lines are on the clipboard" test "$(wait_for pw1 first_line)" = pw1
click_on OwnPass
switch_mode list
list_menu_paste
list_menu_copy_all
require "the click on Копировать reached the window: the clipboard holds the program's copy" offers_secret
copied=$(clipboard)
require "the menu's Вставить and Выделить всё reached the list: the copy holds the pasted passwords" \
    test "${copied:0:3}${copied: -4}" = "pw1pw3"$'\r'
check "three LF-ended passwords pasted as three lines, copied back one per CR LF-ended line" \
    "$(printf 'pw1\r\npw2\r\npw3\r\n' | shown)" "$(clipboard_shown)"
# Other programs have had the keyboard meanwhile (wl-copy and wl-paste, where the compositor offers no data-control).
check_list_mode_kept
require "another program took the clipboard" copy_as_other_program "field text"
require "another program's text is on the clipboard" test "$(wait_for "field text" clipboard)" = "field text"
switch_mode single
click_on output
keys shift+Insert
click_on CopyBtn
require "the click on Копировать reached the window: the clipboard holds the program's copy" offers_secret
check "another program's text pasted into the password field with its paste key, and copied back" "field text" \
    "$(clipboard)"
click_on OwnPass

# --- A copy reaches another program as a secret, and outlives the program.
# Twelve characters with the spin button's upper half: the compositor's keyboard map is its own.
for _ in $(seq 11); do click_on SpinUp; done
click_on GenBtn
click_on CopyBtn
require "the click on Копировать reached the window: the clipboard holds the program's copy" offers_secret
password=$(clipboard)
check "the 11 clicks on the spin button's upper half reached it: 12 characters" 12 "${#password}"
require "a password was copied" not_empty "$password"
check "the copy is offered as a secret to clipboard histories" secret "$(clipboard x-kde-passwordManagerHint)"
# The program's own copy is pasted from what it holds, asking no holder: Qt would serve it on the very thread that
# waits for it.
asked_before=$(receives)
click_on OwnPass
switch_mode list
list_menu_paste
list_menu_copy_all
check "the program's own copy pasted into the list as one line" "$(printf '%s\r\n' "$password" | shown)" \
    "$(clipboard_shown)"
check "the program's own copy pasted without asking a holder" "$asked_before" "$(receives)"
switch_mode single
click_on CopyBtn
require "the password is copied again" test "$(wait_for "$password" clipboard)" = "$password"
before=$(keepers)
click_on ExitBtn
require "the click on Выход ended the program" test "$(wait_for gone program_state)" = gone
app=
check "after Выход the clipboard still holds the password" "$password" "$(wait_for "$password" clipboard)"
keeper=$(new_keeper "$before")
case $desktop in
mutter)
    check "no keeper of ours: mutter keeps the copy itself" "" "$keeper"
    ;;
kwin)
    require "a keeper of ours holds the clipboard on KWin" not_empty "$keeper"
    check "the keeper offers it as a secret to clipboard histories" secret "$(clipboard x-kde-passwordManagerHint)"
    ;;
esac
require "another program took the clipboard" copy_as_other_program "another program"
check "another program's copy replaces it" "another program" "$(wait_for "another program" clipboard)"
[ -n "$keeper" ] && check "the keeper ends once another program has the clipboard" gone \
    "$(wait_for gone process_state "$keeper")"

finish_checks

#!/usr/bin/env bash
# A password copied on Wayland stays on the clipboard after the program ends, kept by the compositor (Weston keeps the
# clipboard of a program that has ended), with no keeper of ours behind, until another program replaces it. Weston
# runs as a window on an Xvfb display of its own, which gives it a seat with a keyboard and a pointer (its headless
# backend has none, and no clipboard without one); the program runs on Weston with no X display, and xdotool's clicks
# reach it through Weston. wl-paste and wl-copy stand for the other programs.
#   wayland_clipboard_test.sh <kestrilo> <output folder>
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
program=$1
OUT=$2
weston_on_xvfb
weston_start_program

# Twelve characters with the spin button's upper half: Weston's keyboard map is not the Xvfb one xdotool types with.
for _ in $(seq 11); do click_on SpinUp; done
click_on GenBtn
click_on CopyBtn
require "the click on Копировать reached the window: the clipboard holds the program's copy" offers_secret
length=$(clipboard_length)
check "the click on Генерировать reached the window: a password was copied" yes \
    "$([ "$length" -gt 0 ] && echo yes || echo no)"
check "the 11 clicks on the spin button's upper half reached it: 12 characters" 12 "$length"
password=$(clipboard)
require "a password was copied" not_empty "$password"
check "copy: offered as a secret to clipboard histories" secret "$(clipboard x-kde-passwordManagerHint)"
before=$(keepers)
click_on ExitBtn
require "the click on Выход ended the program" test "$(wait_for gone program_state)" = gone
app=
check "after Выход the clipboard still holds the password" "$password" "$(wait_for "$password" clipboard)"
check "no keeper of ours is left on Wayland" "" "$(new_keeper "$before")"
copy_as_other_program "another program"
check "another program's copy replaces it" "another program" "$(wait_for "another program" clipboard)"

finish_checks

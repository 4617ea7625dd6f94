#!/usr/bin/env bash
# The window under the keyboard alone, with real key presses: the tab stops of the radio buttons, the arrow keys
# that move the focus (onto the spin button too, whose keys then step the length), Enter on a focused button, the
# list's copy and select-all keys, and Shift+F10 for the context menu.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
x11_begin "$@"

single=$(placed single)
list=$(placed list)
copied_other_than() { [ "$(clipboard)" != "$1" ] && echo yes || echo no; } # copied_other_than <text>
crlf_lines() { clipboard | tr -d '\n' | tr '\r' '\n' | grep -c ''; } # lines ended by CR LF on the clipboard
copied_lines() { # the lines on the clipboard, and whether one carries a percent
    echo "$(crlf_lines) $(clipboard | grep -q ' - ' && echo yes || echo no)"
}

# Only the checked radio button is a tab stop: Shift+Tab from the first control reaches "один пароль", and Space on
# it changes nothing.
keys shift+Tab space
check "Shift+Tab, Space at start keeps the single mode" "$single" "$(wait_for "$single" geometry)"

# Tab from the spin button, which the arrow keys give the focus, goes on in tab order: over the disabled Check
# button to "свой пароль". Space checks it, and Check, now enabled, finds the password field empty.
click_on OwnPass
click_on OwnPass # checked and unchecked again: only the focus stays
keys Left Tab space
click_on CheckBtn
check "Tab from the spin button reaches the own-password box" yes "$(dialog_shown "^$(pattern_of "$app_title")\$")"
keys Return
click_on OwnPass

# The arrow keys bring the focus from "свой пароль" onto the spin button; its keys step the length, which a
# generated password then shows.
printf 'before' | xclip -i -selection clipboard
keys Left Up Up Up Down space
click_on GenBtn
click_on CopyBtn
require "Копировать put the password on the clipboard" test "$(wait_for yes copied_other_than before)" = yes
check "arrow keys reach the spin button: length 1, up 3, down 1, space 1" "4" "$(wait_for 4 clipboard_length)"

# On a radio button every arrow key moves to the other one and checks it.
click_on OnePass # already checked: the focus
keys Right
check "Right on \"один пароль\" checks \"лист паролей\"" "$list" "$(wait_for "$list" geometry)"
keys Left
check "Left on \"лист паролей\" checks \"один пароль\"" "$single" "$(wait_for "$single" geometry)"
keys Down
check "Down on \"один пароль\" checks \"лист паролей\"" "$list" "$(wait_for "$list" geometry)"

# The list's own keys: Ctrl+C copies the selected passwords as the Copy command does, Ctrl+A selects every line.
click_on PassLength && keys ctrl+a && xdotool type 8
click_on PassCount && keys ctrl+a && xdotool type 3
click_on GenBtn # three lines
click_line 1
printf 'before' | xclip -i -selection clipboard
keys ctrl+c
require "Ctrl+C in the list put something on the clipboard" test "$(wait_for yes copied_other_than before)" = yes
check "Ctrl+C in the list: one password, no percent" "1 no" "$(wait_for "1 no" copied_lines)"
keys ctrl+a ctrl+c
check "Ctrl+A, Ctrl+C in the list: three passwords" "3" "$(wait_for 3 crlf_lines)"

# Shift+F10 opens the list's context menu; its last item clears the list.
keys shift+F10
require "Shift+F10 in the list opens its menu" test "$(menu_opened)" = yes
keys Up Return
printf 'before' | xclip -i -selection clipboard
keys ctrl+a ctrl+c
require "Ctrl+A, Ctrl+C in the list after the menu put something on the clipboard" \
    test "$(wait_for yes copied_other_than before)" = yes
check "Shift+F10 in the list opens its menu: Clear" "0" "$(wait_for 0 clipboard_length)"
check_rests "the keyboard session"

# Enter on a focused button clicks it: Right from Generate reaches Exit.
click_on GenBtn
keys Right Return
check "Enter on the focused Exit button ends the program" "gone" "$(wait_for gone program_state)"
app=

finish_checks

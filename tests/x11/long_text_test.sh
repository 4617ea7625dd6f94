#!/usr/bin/env bash
# Long texts through the real clipboard: a 40,000-character password pasted into the password field, the alphabet
# field and the list arrives whole and is rated, a 44,000-character alphabet keeps its caret lit, a 200,000-character
# alphabet (as long as a paste may make a field) leaves the window at rest, and a list holding a 5,000,000-character
# line still answers at once and rests idle while the pointer moves over it and selects it.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
x11_begin "$@"

long=$(head -c 40000 /dev/zero | tr '\0' 'x')
put_on_clipboard() { # put_on_clipboard <text>
    printf '%s' "$1" | xclip -i -selection clipboard
    sleep 0.3
}
clipboard_is() { [ "$(clipboard)" = "$1" ] && echo yes || echo no; } # clipboard_is <text>
# The context menu's items as the keys reach them: the first enabled item with Down, the last ("Очистить") with Up.
paste_in_single_mode=(Down Down Return) # "Выделить всё" is disabled there
paste_in_list_mode=(Down Down Down Return)
clear=(Up Return)

# The password field, in the own-password mode: pasted from the menu, copied back whole, and rated.
click_on OwnPass
put_on_clipboard "$long"
context_menu GnrtdPass "${paste_in_single_mode[@]}"
click_on CopyBtn
check "40,000 characters pasted into the password field arrive whole" 40000 "$(wait_for 40000 clipboard_length)"
screenshot "$OUT/unrated_field.png" "$window"
require "the strength field is shown empty before Check" \
    test "$("$X11_TOOLS/png_ink" "$OUT/unrated_field.png" 291 103 326 117)" = none
click_on CheckBtn
screenshot "$OUT/rated_field.png" "$window"
check "the long password is rated" yes \
    "$([ "$("$X11_TOOLS/png_ink" "$OUT/rated_field.png" 291 103 326 117)" != none ] && echo yes || echo no)"
check_rests "a 40,000-character password"

# The alphabet field: pasted with the field's own keys, copied back whole, and a password generated from it.
click_on DictRedact
put_on_clipboard "$long"
click_on Dict
keys ctrl+a ctrl+v
sleep 0.5
keys ctrl+a ctrl+c
check "40,000 characters pasted into the alphabet field arrive whole" 40000 "$(wait_for 40000 clipboard_length)"
click_on GenBtn # from the 40,000 x's
click_on CopyBtn
check "a password generated from the long alphabet" x "$(wait_for x clipboard)"
check_rests "a 40,000-character alphabet"

# An alphabet of 44,000 letters, digits and signs with the keyboard focus left in its field: its caret stays lit, as
# each blink would lay the whole text out again (a tenth of a processor and more on a slower machine).
varied=$(printf 'Пароль№7€-q%.0s' $(seq 4000))
put_on_clipboard "$varied"
click_on Dict
keys ctrl+a ctrl+v
keys ctrl+a ctrl+c
require "44,000 varied characters pasted into the alphabet field arrive whole" \
    test "$(wait_for yes clipboard_is "$varied")" = yes
keys End
sleep 1 # the last redraw of the long text
for shot in 1 2 3 4 5; do
    screenshot "$OUT/steady_caret_$shot.png" "$window"
    sleep 0.3
done
require "the field is shown" test -s "$OUT/steady_caret_1.png"
check "the caret stays lit in a 44,000-character alphabet: the window looks the same over 1.5 s" "" \
    "$(for shot in 2 3 4 5; do cmp -s "$OUT/steady_caret_1.png" "$OUT/steady_caret_$shot.png" || echo "$shot"; done)"
check_rests "a 44,000-character alphabet with the focus in its field"

# A 200,000-character alphabet, with the keyboard focus left in its field: a blinking caret there would redraw the
# whole text twice a second.
put_on_clipboard "$(head -c 200000 /dev/zero | tr '\0' 'y')"
click_on Dict
keys ctrl+a ctrl+v
keys ctrl+a ctrl+c
check "200,000 characters pasted into the alphabet field arrive whole" 200000 "$(wait_for 200000 clipboard_length)"
keys End
sleep 1 # the last redraw of the long text
check_rests "a 200,000-character alphabet with the focus in its field"

# The list: a 40,000-character line, a rated line and an empty one. Check rates the first and unselects it, so a
# copy of every line then holds the other two alone.
click_on PassList
require "the list mode is shown" window_placed list
click_on OwnPass
put_on_clipboard "$long"$'\r\n'"ab - 67%"$'\r\n'
context_menu GnrtdList "${paste_in_list_mode[@]}"
click_line 1
keys ctrl+a ctrl+c
expected=$(printf '%s\r\nab\r\n\r\n' "$long" | shown)
require "the three lines are pasted and selected" test "$(wait_for "$expected" clipboard_shown)" = "$expected"
click_on CheckBtn
click_on CopyBtn
expected=$(printf 'ab\r\n\r\n' | shown)
check "a 40,000-character line in the list is rated" "$expected" "$(wait_for "$expected" clipboard_shown)"

# Check over 60,000 lines, every other one empty: the empty lines stay selected, as 30,000 separate runs.
context_menu GnrtdList "${clear[@]}"
put_on_clipboard "$(for _ in $(seq 30000); do printf 'a\r\n\r\n'; done)"
context_menu GnrtdList "${paste_in_list_mode[@]}"
click_line 1
keys ctrl+a ctrl+c
copied_lines() { clipboard | tr -d '\n' | tr '\r' '\n' | grep -c ''; }
require "the 60,001 lines are pasted and selected" test "$(wait_for 60001 copied_lines)" = 60001
click_on CheckBtn
click_on CopyBtn
check "Check rated the 30,000 lines: only the 30,001 empty ones stay selected" 30001 "$(wait_for 30001 copied_lines)"
check_rests "Check over 60,000 lines, every other one empty"

# A 5,000,000-character line: the pointer moving over it and selecting it repaints it again and again.
context_menu GnrtdList "${clear[@]}"
put_on_clipboard "$(head -c 5000000 /dev/zero | tr '\0' 'm')"
context_menu GnrtdList "${paste_in_list_mode[@]}"
read -r px py <<<"$(line_at 1)"
for x in $(seq 120 10 320); do xdotool mousemove --window "$window" "$x" "$py"; done
click "$px" "$py"
check_rests "a 5,000,000-character line in the list"
keys ctrl+c
copied_characters() { clipboard | tr -d '\r\n' | wc -c; }
check "the 5,000,000-character line copied back whole" 5000000 "$(wait_for 5000000 copied_characters)"

click_on ExitBtn
check "exit ends the program" "gone" "$(wait_for gone program_state)"
app=

finish_checks

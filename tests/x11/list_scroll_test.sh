#!/usr/bin/env bash
# The list of passwords under real input: after a list wider than the box is emptied, in every way a person can
# empty it, the window answers and rests idle; a generated list, and a pasted one that Check rated, scroll sideways
# exactly far enough to show the end of its widest line; and the paste keys paste into the list.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
x11_begin "$@"

type_into() { # type_into <control> <text>: replaces a field's text by typing
    click_on "$1"
    keys ctrl+a
    xdotool type --delay 20 "$2"
    sleep 0.2
}
list_mode() {
    click_on PassList
    require "the list mode is shown" window_placed list
}
single_mode() {
    click_on OnePass
    require "the single mode is shown" window_placed single
}
generate() { # the Generate button in the current mode
    click_on GenBtn
    sleep 0.5
}
list_lines() { # sets lines: every line selected from the menu and copied, how many there are
    printf 'before' | xclip -i -selection clipboard
    context_menu GnrtdList Down Return # "Выделить всё"
    click_on CopyBtn
    require "Копировать put the list's lines on the clipboard" test "$(wait_for yes copied_other_than before)" = yes
    lines=$(clipboard | tr -d '\n' | tr '\r' '\n' | grep -c '')
}
copied_other_than() { [ "$(clipboard)" != "$1" ] && echo yes || echo no; } # copied_other_than <text>

list_mode
type_into PassLength 40
type_into PassCount 3
generate
list_lines
require "a list of three lines was generated" test "$lines" = 3
check_rests "a wide list generated"

click_on OwnPass # empties the list
list_lines
check "the own-password box empties the list" 0 "$lines"
check_rests "a wide list emptied by the own-password box"
click_on OwnPass

generate
list_lines
require "the list is filled again" test "$lines" = 3
context_menu GnrtdList Up Return # "Очистить", the last item
list_lines
check "the menu's Clear empties the list" 0 "$lines"
check_rests "a wide list emptied by the menu's Clear"

generate
list_lines
require "the list is filled once more" test "$lines" = 3
single_mode
generate # empties the hidden list
list_mode
list_lines
check "Generate in the single mode empties the hidden list" 0 "$lines"
check_rests "a wide list emptied in the single mode, then shown"
screenshot "$OUT/emptied_list.png" "$window"

# Before any list is generated, in a program started afresh: one pasted line wider than the box.
click_on ExitBtn
require "Выход ends the program" test "$(wait_for gone program_state)" = gone
x11_start_program "$program"
list_mode
click_on OwnPass
printf 'ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ' | xclip -i -selection clipboard
sleep 0.3
context_menu GnrtdList Down Down Down Return # "Вставить"
list_lines
check "the paste added the line" 1 "$lines"
check_rests "a pasted line wider than the box"

# The end of the widest line, scrolled fully right: the list's viewport ends at x 327 (inside a one-pixel frame at
# 328); beyond the last character lie the sizing frame's 4 pixels of blank, give or take one, and at most one more
# of the character's own blank side.
viewport_right=327
widest_line_end_gap() { # widest_line_end_gap <name>: the blank columns right of the lines' ink, scrolled fully right
    local ink px py
    # The sideways scroll bar's track held down just left of its right arrow: it pages right to the end.
    read -r px py <<<"$(control_at GnrtdList 199 62)"
    xdotool mousemove --window "$window" "$px" "$py" mousedown 1
    sleep 2
    xdotool mouseup 1
    sleep 0.3
    screenshot "$OUT/$1.png" "$window"
    ink=$("$X11_TOOLS/png_ink" "$OUT/$1.png" 113 102 "$viewport_right" 140)
    [ "$ink" == none ] && echo none || echo $((viewport_right - ${ink#* }))
}
check_line_end() { # check_line_end <name> <gap>
    check "$1: the widest line ends 3 to 6 pixels before the list's edge (found $2)" yes \
        "$([ "$2" != none ] && [ "$2" -ge 3 ] && [ "$2" -le 6 ] && echo yes || echo no)"
}

type_into PassLength 255
generate
check_line_end "default alphabet, 255 characters" "$(widest_line_end_gap default)"
click_on DictRedact
for letter in m i W; do
    type_into Dict "$letter"
    keys ctrl+a ctrl+c
    require "the own alphabet is \"$letter\"" test "$(wait_for "$letter" clipboard)" = "$letter"
    generate
    check_line_end "own alphabet \"$letter\", 255 characters" "$(widest_line_end_gap "own_$letter")"
done
check_rests "wide lists scrolled to their end"

# The paste keys in the own-password list: Ctrl+V and Shift+Insert paste as the menu does. A pasted line wider than
# the box, once Check has given it its percent, scrolls as far as that percent reaches, as a generated list does.
click_on OwnPass
pasted=$(printf 'ab\n%s' "$(printf 'Wm3$%.0s' $(seq 9))")
printf '%s' "$pasted" | xclip -i -selection clipboard
require "the clipboard holds the passwords to paste" test "$(wait_for "$pasted" clipboard)" = "$pasted"
click_on GnrtdList
keys ctrl+v
sleep 0.3
check_line_end "pasted lines" "$(widest_line_end_gap pasted)"
list_lines
check "Ctrl+V in the list pastes the clipboard's two lines" 2 "$lines"
printf '%s' "$pasted" | xclip -i -selection clipboard
require "the clipboard holds them again" test "$(wait_for "$pasted" clipboard)" = "$pasted"
click_on GnrtdList
keys shift+Insert
list_lines
check "Shift+Insert in the list pastes them once more" 4 "$lines"
click_on CheckBtn
check_line_end "a pasted line rated by Проверить" "$(widest_line_end_gap checked)"
# Scrolled to the end both times, the long line's row (the second, unselected both times) shows its percent only
# where Check widened the range; else the same characters as before, but for a pixel or two of the " - " after them.
rated_row=$("$X11_TOOLS/png_same" "$OUT/pasted.png" "$OUT/checked.png" 113 116 "$viewport_right" 127)
check "Проверить widened the list's sideways scroll range (the row's pixels: $rated_row)" yes \
    "$([[ $rated_row == differ* ]] && [ "${rated_row#differ }" -gt 20 ] && echo yes || echo no)"
check_rests "a rated list scrolled to its end"

click_on ExitBtn
check "exit ends the program" "gone" "$(wait_for gone program_state)"
app=

finish_checks

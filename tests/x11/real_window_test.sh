#!/usr/bin/env bash
# Starts the real program on its own Xvfb display and drives it as a person would, with xdotool and xclip:
# the window's title, size and place, long texts the program sets into its fields, the list mode, the list's right
# click, and the system clipboard both ways.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
x11_begin "$@"

# The window: its title, its client size, centred on the 1024 x 768 desktop.
check "title" "$window_caption" "$(xdotool getwindowname "$window")"
check "single mode: size and centred place" "$(placed single)" "$(wait_for "$(placed single)" geometry)"
screenshot "$OUT/real_window_single.png"

# The list mode: 50 pixels taller, the top edge where it was.
click_on PassList
check "list mode: 50 pixels taller" "$(placed list)" "$(wait_for "$(placed list)" geometry)"
screenshot "$OUT/real_window_list.png"

# Copy from the program: a 12-character password, read back with xclip.
click_on OnePass
require "back in the single mode" window_placed single
click_on PassLength && xdotool key ctrl+a type 12
click_on GenBtn
click_on CopyBtn
check "copy: a 12-character password" "12" "$(wait_for 12 clipboard_length)"
copied=$(clipboard)
require "copy: a password on the clipboard" not_empty "$copied"
check "copy: only the default alphabet, never its last digit" "" "$(tr -d 'a-z02-9' <<<"$copied")"

# A text the program puts into a field shows from its start: as set, the field looks as it does once Home has moved
# its caret there (and Tab the focus on).
shows_from_start() { # shows_from_start <name> <control> <top>: the field, its text's inside from top down
    screenshot "$OUT/$1_as_set.png" "$window"
    click_on "$2"
    keys Home Tab
    screenshot "$OUT/$1_from_start.png" "$window"
    check "$1 shows its text from the start" same \
        "$("$X11_TOOLS/png_same" "$OUT/$1_as_set.png" "$OUT/$1_from_start.png" 115 "$3" 325 "$(($3 + 14))")"
}
click_on UCase
click_on Symbols
click_on PassLength && xdotool key ctrl+a type 255
click_on GenBtn
click_on CopyBtn
check "a 255-character password" 255 "$(wait_for 255 clipboard_length)"
copied_has() { clipboard | grep -q -- "$1" && echo yes || echo no; } # copied_has <pattern>
require "the clicks on \"Б буквы\" and \"Спецсимволы\" reached them: upper case and special characters in it" \
    test "$(copied_has '[A-Z]') $(copied_has '[!-/]')" = "yes yes"
shows_from_start alphabet Dict 63
shows_from_start password GnrtdPass 103

# Paste into the list: text put on the clipboard by xclip, pasted from the context menu in the own-password mode.
click_on PassList
require "the list mode is shown" window_placed list
click_on OwnPass
printf 'ab\r\ncd' | xclip -i -selection clipboard
sleep 0.3
context_menu GnrtdList Down Down Down Return # the third item: paste
sleep 0.3
context_menu GnrtdList Down Return # the first: select all
sleep 0.3
click_on CopyBtn
expected=$(printf 'ab\r\ncd\r\n' | shown)
check "paste into the list, select all, copy" "$expected" "$(wait_for "$expected" clipboard_shown)"
screenshot "$OUT/real_window_pasted.png"

# A right click opens the menu over the lines already selected: it does not select the line under the pointer.
click_line 1 # "ab" alone
click_line 2 3  # the menu opened over "cd"
keys Down Down Return             # copy
expected=$(printf 'ab\r\n' | shown)
check "a right click keeps the selection for the menu's copy" "$expected" "$(wait_for "$expected" clipboard_shown)"

# Exit ends the program.
click_on ExitBtn
check "exit ends the program" "gone" "$(wait_for gone program_state)"
app=

# At 200 % the whole window scales, the list mode's 50 pixels with it, so the count field stays clear of the
# buttons.
QT_SCALE_FACTOR=2 x11_start_program "$program"
scale=2
check "at 200 %: twice the size" "$(design_size single)" "$(wait_for "$(design_size single)" window_size)"
click_on PassList
check "at 200 %: the list mode 100 pixels taller" "$(design_size list)" "$(wait_for "$(design_size list)" window_size)"
screenshot "$OUT/real_window_list_200.png"
click_on ExitBtn
check "at 200 %: exit ends the program" "gone" "$(wait_for gone program_state)"
app=

finish_checks

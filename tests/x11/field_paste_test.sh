#!/usr/bin/env bash
# 20,000,000 characters pasted into the password field (with its paste key, with the window's menu and as the X11
# selection with the middle button) and into the alphabet field: the paste is refused with the error box, the field stays as it was, and the window answers within
# 1 s throughout and then rests. A paste up to the fields' 200,000 characters still arrives whole.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
x11_begin "$@"

huge=20000000
put_huge() { # 20,000,000 characters on the clipboard, held by xclip
    head -c "$huge" /dev/zero | tr '\0' z | xclip -i -selection clipboard
    sleep 0.5
    require "the long text is on the clipboard" test "$(timeout 20 xclip -o -selection clipboard | wc -c)" = "$huge"
}
# answers_throughout <what>: for 5 s, the window answers every ping within 1 s; then the error box is shown, has the
# application title, and is closed.
answers_throughout() {
    local missed=0
    for _ in $(seq 10); do
        answers 1000 || missed=$((missed + 1))
        sleep 0.4
    done
    check "$1: the window answered within 1 s throughout ($missed pings missed)" 0 "$missed"
    program_windows
    require "$1: the error box is shown" test ${#dialogs[@]} -gt 0
    check "$1: the error box has the application title" "$app_title" "$(xdotool getwindowname "${dialogs[0]}")"
    keys Return
}

click_on OwnPass
click_on GnrtdPass && xdotool type keep

put_huge
click_on GnrtdPass
xdotool key ctrl+v
answers_throughout "the password field's paste key"
click_on CopyBtn
check "the password field is as it was" keep "$(wait_for keep clipboard)"
check_rests "after the refused paste into the password field"

put_huge
context_menu GnrtdPass Down Down Return # Вставить
answers_throughout "the menu's Вставить into the password field"
click_on CopyBtn
check "the password field is still as it was" keep "$(wait_for keep clipboard)"

# The middle button pastes the X11 selection rather than the clipboard, through the edit itself.
head -c "$huge" /dev/zero | tr '\0' z | xclip -i -selection primary
sleep 0.5
require "the long text is the X11 selection" test "$(timeout 20 xclip -o -selection primary | wc -c)" = "$huge"
click_on GnrtdPass 2
answers_throughout "the middle button in the password field"
click_on CopyBtn
check "the password field is as it was after the middle button" keep "$(wait_for keep clipboard)"

click_on DictRedact
click_on Dict
keys ctrl+a ctrl+c
alphabet=$(clipboard)
require "the alphabet field's text is copied" not_empty "$alphabet"
put_huge
click_on Dict
keys ctrl+a ctrl+v
answers_throughout "the alphabet field's paste key"
click_on Dict
keys ctrl+a ctrl+c
check "the alphabet field is as it was" "$alphabet" "$(wait_for "$alphabet" clipboard)"
check_rests "after the refused paste into the alphabet field"

# Up to the limit, a paste arrives whole, also in place of a selection.
head -c 200000 /dev/zero | tr '\0' w | xclip -i -selection clipboard
sleep 0.5
click_on Dict
keys ctrl+a ctrl+v
program_windows
check "200,000 characters into the alphabet field: no error box" 0 "${#dialogs[@]}"
keys ctrl+a ctrl+c
check "200,000 characters pasted into the alphabet field arrive whole" 200000 "$(wait_for 200000 clipboard_length)"

finish_checks

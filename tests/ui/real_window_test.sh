#!/usr/bin/env bash
# Starts the real program on its own Xvfb display and drives it as a person would, with xdotool and xclip:
# the window's title, size and place, the list mode, and the system clipboard both ways.
#   real_window_test.sh <kestrilo> <x11_screenshot> <output folder>
set -uo pipefail
program=$1
screenshot=$2
out=$3
mkdir -p "$out"

passed=0
failed=0
check() { # check <what> <expected> <actual>
    if [ "$2" == "$3" ]; then
        echo "PASS: $1"
        passed=$((passed + 1))
    else
        echo "FAIL: $1: expected [$2], got [$3]"
        failed=$((failed + 1))
    fi
}

display=
for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }

runtime=$(mktemp -d)
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    pkill -P $$ xclip 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

export DISPLAY=$display XDG_RUNTIME_DIR=$runtime
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$program" >"$out/program.log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kestrilo v3\.0 by Morvane$' | head -n 1)
[ -n "$window" ] || { echo "FAIL: the window did not appear"; cat "$out/program.log"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null

geometry() { # WIDTHxHEIGHT+X+Y of the window
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
# wait_for <expected> <command...>: runs the command until it prints the expected text, for up to 5 s, and prints
# what it printed last.
wait_for() {
    local expected=$1 seen
    shift
    for _ in $(seq 50); do
        seen=$("$@")
        [ "$seen" == "$expected" ] && break
        sleep 0.1
    done
    echo "$seen"
}
click() { # click <x> <y> [button], in window coordinates
    xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"
    sleep 0.3
}
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
shown() { od -An -c | tr -s ' \n' ' '; } # control characters made visible
clipboard_shown() { clipboard | shown; }
clipboard_length() { local text; text=$(clipboard); echo "${#text}"; }
program_state() { kill -0 "$app" 2>/dev/null && echo running || echo gone; }

# The window: its title, its client size, centred on the 1024 x 768 desktop.
check "title" "Kestrilo v3.0 by Morvane" "$(xdotool getwindowname "$window")"
check "single mode: size and centred place" "331x156+346+306" "$(wait_for 331x156+346+306 geometry)"
"$screenshot" "$out/real_window_single.png" || true

# The list mode: 50 pixels taller, the top edge where it was.
click 230 33
check "list mode: 50 pixels taller" "331x206+346+306" "$(wait_for 331x206+346+306 geometry)"
"$screenshot" "$out/real_window_list.png" || true

# Copy from the program: a 12-character password, read back with xclip.
click 125 33
wait_for 331x156+346+306 geometry >/dev/null
click 280 14 && xdotool key ctrl+a type 12
click 44 140
click 205 140
check "copy: a 12-character password" "12" "$(wait_for 12 clipboard_length)"
copied=$(clipboard)
check "copy: only the default alphabet, never its last digit" "" "$(tr -d 'a-z02-9' <<<"$copied")"

# Paste into the list: text put on the clipboard by xclip, pasted from the context menu in the own-password mode.
click 230 33
wait_for 331x206+346+306 geometry >/dev/null
click 220 91
printf 'ab\r\ncd' | xclip -i -selection clipboard
sleep 0.3
click 150 130 3 && sleep 0.3 && xdotool key Down Down Down Return # the menu's third item: paste
sleep 0.3
click 150 130 3 && sleep 0.3 && xdotool key Down Return # the first: select all
sleep 0.3
click 205 190 # copy
expected=$(printf 'ab\r\ncd\r\n' | shown)
check "paste into the list, select all, copy" "$expected" "$(wait_for "$expected" clipboard_shown)"
"$screenshot" "$out/real_window_pasted.png" || true

# Exit ends the program.
click 285 190
check "exit ends the program" "gone" "$(wait_for gone program_state)"
app=

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

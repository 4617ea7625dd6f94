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
wait_for_geometry() { # waits up to 5 s for the window to reach a geometry; prints the last one seen
    local seen
    for _ in $(seq 50); do
        seen=$(geometry)
        [ "$seen" == "$1" ] && break
        sleep 0.1
    done
    echo "$seen"
}
click() { # click <x> <y> [button], in window coordinates
    xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"
    sleep 0.3
}
clipboard() { xclip -o -selection clipboard 2>/dev/null | od -An -c | tr -s ' \n' ' '; }
wait_for_clipboard() { # waits up to 5 s for the clipboard (as od shows it) to become the expected text; prints it
    local seen
    for _ in $(seq 50); do
        seen=$(clipboard)
        [ "$seen" == "$1" ] && break
        sleep 0.1
    done
    echo "$seen"
}
shown() { printf "$1" | od -An -c | tr -s ' \n' ' '; }

# The window: its title, its client size, centred on the 1024 x 768 desktop.
check "title" "Kestrilo v3.0 by Morvane" "$(xdotool getwindowname "$window")"
check "single mode: size and centred place" "331x156+346+306" "$(wait_for_geometry 331x156+346+306)"
"$screenshot" "$out/real_window_single.png" || true

# The list mode: 50 pixels taller, the top edge where it was.
click 230 33
check "list mode: 50 pixels taller" "331x206+346+306" "$(wait_for_geometry 331x206+346+306)"
"$screenshot" "$out/real_window_list.png" || true

# Copy from the program: a 12-character password, read back with xclip.
click 125 33
wait_for_geometry 331x156+346+306 >/dev/null
click 280 14 && xdotool key ctrl+a type 12
click 44 140
click 205 140
for _ in $(seq 50); do
    copied=$(xclip -o -selection clipboard 2>/dev/null)
    [ ${#copied} -eq 12 ] && break
    sleep 0.1
done
check "copy: a 12-character password" "12" "${#copied}"
check "copy: only the default alphabet, never its last digit" "" "$(tr -d 'a-z02-9' <<<"$copied")"

# Paste into the list: text put on the clipboard by xclip, pasted from the context menu in the own-password mode.
click 230 33
wait_for_geometry 331x206+346+306 >/dev/null
click 220 91
printf 'ab\r\ncd' | xclip -i -selection clipboard
sleep 0.3
click 150 130 3 && sleep 0.3 && xdotool key Down Down Down Return # the menu's third item: paste
sleep 0.3
click 150 130 3 && sleep 0.3 && xdotool key Down Return # the first: select all
sleep 0.3
click 205 190 # copy
check "paste into the list, select all, copy" "$(shown 'ab\r\ncd\r\n')" "$(wait_for_clipboard "$(shown 'ab\r\ncd\r\n')")"
"$screenshot" "$out/real_window_pasted.png" || true

# Exit ends the program.
click 285 190
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
check "exit ends the program" "gone" "$(kill -0 "$app" 2>/dev/null && echo running || echo gone)"
app=

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

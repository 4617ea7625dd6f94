#!/usr/bin/env bash
# A password copied on Wayland stays on the clipboard after the program ends, until another program replaces it.
# Weston runs as a window on an Xvfb display of its own, which gives it a seat with a keyboard and a pointer (its
# headless backend has none, and no clipboard without one); the program runs on Weston with no X display, and
# xdotool's clicks reach it through Weston. wl-paste and wl-copy stand for the other programs.
#   wayland_clipboard_test.sh <kestrilo> <output folder>
set -uo pipefail
program=$1
out=$2
mkdir -p "$out"

source "$(dirname "$0")/../checks.sh"

export XDG_RUNTIME_DIR XDG_SESSION_TYPE=wayland
XDG_RUNTIME_DIR=$(mktemp -d)
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
socket=kestrilo-test-$$
xvfb= weston= app=
cleanup() {
    [ -n "$app" ] && kill -KILL "$app" 2>/dev/null
    [ -n "$weston" ] && kill "$weston" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

rm -f "$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$out/display" ] && break
    sleep 0.1
done
x_display=":$(head -n 1 "$out/display")"
# --debug lets weston-debug read the compositor's scene graph, where the window is.
DISPLAY=$x_display weston --backend=x11-backend.so --width=1024 --height=768 --socket="$socket" --idle-time=0 \
    --debug --log="$out/weston.log" 2>>"$out/weston.log" &
weston=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "FAIL: Weston did not start"; cat "$out/weston.log"; exit 1; }
export WAYLAND_DISPLAY=$socket

process_state() { # process_state <pid>: running, or gone once it has ended (also when not waited for yet)
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" && [[ ${stat##*) } != Z* ]] && echo running || echo gone
}
wait_for() { # wait_for <expected> <command...>: runs the command until it prints the expected text, for up to 5 s
    local expected=$1 seen
    shift
    for _ in $(seq 50); do
        seen=$("$@")
        [ "$seen" == "$expected" ] && break
        sleep 0.1
    done
    echo "$seen"
}
pasted() { timeout 3 wl-paste -n 2>/dev/null; }
keepers() { pgrep -f -- '--keep-clipboard' | sort; }

env -u DISPLAY "$program" >"$out/program.log" 2>&1 &
app=$!
# Where the window's client area lies on Weston's output, which fills the Xvfb screen.
client_area() {
    timeout 5 weston-debug scene-graph 2>/dev/null |
        grep -A 3 "top-level window 'Kestrilo v3.0 by Morvane' of kestrilo" |
        sed -n 's/.*\[opaque: (\([0-9]*\), \([0-9]*\)) -> .*/\1 \2/p'
}
origin=
for _ in $(seq 100); do
    origin=$(client_area)
    [ -n "$origin" ] && break
    sleep 0.2
done
[ -n "$origin" ] || { echo "FAIL: the window did not appear"; cat "$out/program.log"; exit 1; }
read -r left top <<<"$origin"
click() { # click <x> <y>, in the window's coordinates
    DISPLAY=$x_display xdotool mousemove $((left + $1)) $((top + $2)) click 1
    sleep 0.3
}

# Twelve characters with the spin button's upper arrow: Weston's keyboard map is not the Xvfb one xdotool types with.
for _ in $(seq 11); do click 314 8; done
click 44 140 # Генерировать
click 205 140 # Копировать
password=$(wait_for 12 bash -c 'p=$(timeout 3 wl-paste -n 2>/dev/null); echo ${#p}')
check "copy: a 12-character password" 12 "$password"
password=$(pasted)
check "copy: offered as a secret to clipboard histories" secret "$(timeout 3 wl-paste -n -t x-kde-passwordManagerHint)"
before=$(keepers)
click 285 140 # Выход
check "Выход ends the program" gone "$(wait_for gone process_state "$app")"
app=
check "after Выход the clipboard still holds the password" "$password" "$(wait_for "$password" pasted)"
keeper=$(comm -13 <(echo "$before") <(keepers) | head -n 1)
check "a keeper serves it" yes "$([ -n "$keeper" ] && echo yes || echo no)"
timeout 3 wl-copy "another program"
keeper_end=$(for _ in $(seq 10); do
    [ "$(process_state "$keeper")" = gone ] && break
    sleep 0.1
done; process_state "$keeper")
check "the keeper ends within 1 s of another program taking the clipboard" gone "$keeper_end"
check "the other program's text is what the clipboard holds" "another program" "$(pasted)"
pkill -f "wl-copy another program"

[ "$failed" -eq 0 ] || cat "$out/program.log"
finish_checks

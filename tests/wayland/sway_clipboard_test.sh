#!/usr/bin/env bash
# On sway, which drops the clipboard of a program that has ended, a copied password stays on the clipboard after
# Выход, held by the program's keeper through data-control, until another program replaces it; and text with LF line
# ends that another program copied is pasted into the list one line per password. sway runs as a window on an Xvfb
# display of its own (its X11 backend gives it a seat, and xdotool's clicks reach the program through it); the program
# runs on sway with no X display; wl-copy and wl-paste stand for the other programs. sway refuses to run as root: run
# as root, the test makes a user of its own for sway and its programs, and removes it at the end.
# With "ext", the same on a sway that offers the standard data-control protocol (ext_data_control_manager_v1, besides
# wlroots' own), where the keeper must hold the clipboard through it; sway then logs the requests of its programs
# (WAYLAND_DEBUG), and the test is skipped (77) where sway does not offer it.
#   sway_clipboard_test.sh <kestrilo> <output folder> [ext]
set -uo pipefail
source "$(dirname "$0")/../display_session.sh"
program=$1
OUT=$2
ext=${3:-}

test_user=
as_user=() # runs a command as the user sway runs as, with the session's environment only
sway=
others=() # the other programs' wl-copy processes, ended with the test
sway_cleanup() {
    [ ${#others[@]} -gt 0 ] && kill "${others[@]}" 2>/dev/null
    [ -n "${XDG_RUNTIME_DIR:-}" ] && kill $(keepers) 2>/dev/null
    [ -n "$sway" ] && kill "$sway" 2>/dev/null
    if [ -n "$test_user" ]; then
        # Whatever else runs as the test's user, the program's keeper among them.
        local pids
        pids=$(pgrep -U "$test_user")
        [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
    fi
    x11_cleanup
    if [ -n "$test_user" ]; then
        for _ in $(seq 50); do
            userdel "$test_user" 2>/dev/null && break
            sleep 0.1
        done
    fi
}

nested_display_start
trap sway_cleanup EXIT
if [ "$(id -u)" -eq 0 ]; then
    name=kestrilo-test-$$
    # useradd waits for no lock that another test holds: it is tried again.
    for _ in $(seq 20); do
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$name" \
            2>"$OUT/useradd.log" && test_user=$name && break
        sleep 0.5
    done
    if [ -z "$test_user" ]; then
        echo "SKIP: sway refuses to run as root, and no user could be made to run it as: $(cat "$OUT/useradd.log")"
        exit 77
    fi
    chown "$test_user:" "$XDG_RUNTIME_DIR"
    as_user=(setpriv --reuid="$test_user" --regid="$test_user" --clear-groups)
fi
session_env=(env -i "PATH=$PATH" "HOME=$XDG_RUNTIME_DIR" "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" LANG=C.UTF-8)
# Under the sanitizers, the program there reports where the test's wrapper reads.
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!name:-}" ] || session_env+=("$name=${!name}")
done
require "the session's folder is its user's" test "$(stat -c %U "$XDG_RUNTIME_DIR")" = "${test_user:-$(id -un)}"

# What sway and the program run from lies in the session's folder, which the test's user owns: the build folder may be
# closed to other users (a clone in a private temporary folder, for one).
printf '%s\n' 'default_border none' 'default_floating_border none' 'for_window [title="^Kestrilo"] floating enable' \
    >"$XDG_RUNTIME_DIR/sway.config"
cp "$program" "$XDG_RUNTIME_DIR/kestrilo"
[ -n "$test_user" ] && chown "$test_user:" "$XDG_RUNTIME_DIR/sway.config" "$XDG_RUNTIME_DIR/kestrilo"
program=$XDG_RUNTIME_DIR/kestrilo
# The pixman renderer draws without a GPU.
sway_debug=()
[ -n "$ext" ] && sway_debug=(WAYLAND_DEBUG=server)
"${as_user[@]}" "${session_env[@]}" "${sway_debug[@]}" "DISPLAY=$x_display" WLR_BACKENDS=x11 WLR_RENDERER=pixman \
    sway -c "$XDG_RUNTIME_DIR/sway.config" >"$OUT/sway.log" 2>&1 &
sway=$!
for _ in $(seq 100); do
    socket=$(cd "$XDG_RUNTIME_DIR" && ls wayland-? 2>/dev/null | head -n 1)
    [ -n "$socket" ] && [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.1
done
[ -n "$socket" ] || cat "$OUT/sway.log"
require "sway started" not_empty "$socket"
export WAYLAND_DISPLAY=$socket
session_env+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY")
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n 1)
export SWAYSOCK
require "sway answers on its socket" swaymsg -t get_version -q
# sway's window has no name; it is the display's only one.
sway_window=$(timeout 10 xdotool search --sync --onlyvisible --maxdepth 1 --name '' | head -n 1)
require "sway's window is on the X display" not_empty "$sway_window"
nested_session sway "$sway_window"
session_client=("${as_user[@]}" "${session_env[@]}")

copy_as_other_program() { # copy_as_other_program <text>: wl-copy holds it until the test ends
    "${session_client[@]}" wl-copy --foreground -- "$1" 2>/dev/null &
    others+=($!)
}

start_program() { # sets app, left and top
    "${as_user[@]}" "${session_env[@]}" QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland \
        QT_WAYLAND_DISABLE_WINDOWDECORATION=1 "$program" >"$OUT/program.log" 2>&1 &
    app=$!
    require "the program started" not_empty "$app"
    area=
    for _ in $(seq 100); do
        area=$(sway_client_area)
        [ -n "$area" ] && break
        sleep 0.2
    done
    require "the window appeared on sway" not_empty "$area"
    read -r left top <<<"$area"
    list_mode=0
}

# --- A copy survives Выход, kept by the keeper, until another program replaces it.
start_program
if [ -n "$ext" ]; then
    # sway's log names the globals it announced to the program, the seat among them.
    require "sway logs the globals it announces" \
        grep -Eq 'wl_registry[@#][0-9]+\.global\([0-9]+, "wl_seat"' "$OUT/sway.log"
    if ! grep -Eq 'wl_registry[@#][0-9]+\.global\([0-9]+, "ext_data_control_manager_v1"' "$OUT/sway.log"; then
        echo "SKIP: this sway ($(sway --version 2>&1)) offers no ext_data_control_manager_v1"
        exit 77
    fi
fi
# Twelve characters with the spin button's upper half, as on Weston.
for _ in $(seq 11); do click_on SpinUp; done
click_on GenBtn
click_on CopyBtn
require "the click on Копировать reached the window: the clipboard holds the program's copy" offers_secret
password=$(clipboard)
check "the 11 clicks on the spin button's upper half reached it: 12 characters" 12 "${#password}"
require "a password was copied" not_empty "$password"
before=$(keepers)
[ -n "$ext" ] && logged=$(wc -l <"$OUT/sway.log")
click_on ExitBtn
require "the click on Выход ended the program" test "$(wait_for gone program_state)" = gone
app=
keeper=$(new_keeper "$before")
require "a keeper of ours holds the clipboard on sway" not_empty "$keeper"
check "after Выход the clipboard still holds the password" "$password" "$(wait_for "$password" clipboard)"
if [ -n "$ext" ]; then
    # Since Выход only the keeper has taken the clipboard.
    check "the keeper took the clipboard through ext-data-control" ext "$(tail -n "+$logged" "$OUT/sway.log" |
        grep -Eo '(ext|zwlr)_data_control_device_v1[@#][0-9]+\.set_selection\([a-z_]+' | cut -d_ -f1 | sort -u)"
fi
check "the keeper offers it as a secret to clipboard histories" secret \
    "$(clipboard x-kde-passwordManagerHint)"
copy_as_other_program "another program"
check "another program's copy replaces it" "another program" "$(wait_for "another program" clipboard)"
check "the keeper ends once another program has the clipboard" gone "$(wait_for gone process_state "$keeper")"

# --- Another program's LF-ended lines become one list line each.
copy_as_other_program "$(printf 'pw1\npw2\npw3\npw4\npw5')"
first_line() { clipboard | head -n 1; }
require "another program's lines are on the clipboard" test "$(wait_for pw1 first_line)" = pw1
start_program
click_on OwnPass
click_on PassList
list_mode=1
sleep 0.5
read -r left top <<<"$(sway_client_area)"
# The menu's last item is Очистить; the one above it Вставить.
click_on output 3
keys Up Up Return
# Its first item is Выделить всё.
click_on output 3
keys Down Return
click_on CopyBtn
require "the click on Копировать reached the window: the clipboard holds the program's copy" offers_secret
copied=$(clipboard)
require "the menu's Вставить and Выделить всё reached the list: the copy holds the pasted passwords" \
    test "${copied:0:3}${copied: -4}" = "pw1pw5"$'\r'
check "five LF-ended passwords pasted as five lines, copied back one per CR LF-ended line" \
    "$(printf 'pw1\r\npw2\r\npw3\r\npw4\r\npw5\r\n' | shown)" "$(clipboard_shown)"
click_on ExitBtn
require "the click on Выход ended the program" test "$(wait_for gone program_state)" = gone
app=

finish_checks

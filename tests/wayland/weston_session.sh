# A Weston compositor of the test's own, for the Wayland tests, sourced by each. The test sets OUT and a private
# XDG_RUNTIME_DIR (mode 0700, as Weston demands, also of root) first, and kills "$weston" when it ends.

weston=
# --debug lets weston-debug read the compositor's scene graph, where the program's window is found.
weston_start() { # weston_start <weston options...>: starts it and waits for its socket; sets weston, WAYLAND_DISPLAY
    local socket=kestrilo-test-$$
    weston --socket="$socket" --idle-time=0 --debug --log="$OUT/weston.log" "$@" 2>>"$OUT/weston.log" &
    weston=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || cat "$OUT/weston.log"
    require "Weston started" test -S "$XDG_RUNTIME_DIR/$socket"
    export WAYLAND_DISPLAY=$socket
}

# weston_on_xvfb: Weston as a window on an Xvfb display of the test's own, which gives it a seat with a keyboard and a
# pointer; the screen is larger than Weston's window, so that the pointer can leave the window and enter it again.
# The program then runs on Weston with no X display. Sets x_display and weston_window.
weston_on_xvfb() {
    x11_start_display 1280x1024
    x_display=$DISPLAY
    export XDG_SESSION_TYPE=wayland
    weston_start --backend=x11-backend.so --width=1024 --height=768
    weston_window=$(timeout 10 xdotool search --sync --onlyvisible --class '^Weston Compositor$' | head -n 1)
    require "Weston's window is on the X display" not_empty "$weston_window"
    unset DISPLAY
}

# weston_start_program <command...>: starts the program on Weston and waits for its window; sets app, area, and
# left and top, the client area's place on Weston's output.
weston_start_program() {
    "$@" >"$OUT/program.log" 2>&1 &
    app=$!
    require "the program started" not_empty "$app"
    weston_wait_window "$app"
    require "the window appeared on Weston" not_empty "$area"
    read -r left top _ _ <<<"$area"
}

# Weston's X11 backend takes the pointer's place from the pointer entering its window and turns every later move
# into a move relative to the one before; so every click leaves the window at the screen's far corner and enters it
# again straight at the target.
click_on() { # click_on <control> [<dx> <dy>] [button], after weston_on_xvfb and weston_start_program
    local button=1
    if [ $# -eq 2 ] || [ $# -eq 4 ]; then
        button=${*: -1}
        set -- "${@:1:$#-1}"
    fi
    control_at "$@" || return 1
    DISPLAY=$x_display xdotool mousemove 1279 1023 sleep 0.05 \
        mousemove --window "$weston_window" $((left + px)) $((top + py)) sleep 0.05 click "$button"
    sleep 0.3
}

# weston_client_area: "left top right bottom" of the program's window's client area (its opaque part, without the
# decorations) on Weston's output; nothing while the window is not shown.
weston_client_area() {
    timeout 5 weston-debug scene-graph 2>/dev/null |
        grep -A 3 "top-level window 'Kestrilo v3.0 by Morvane' of kestrilo" |
        sed -n 's/.*\[opaque: (\([0-9]*\), \([0-9]*\)) -> (\([0-9]*\), \([0-9]*\))\].*/\1 \2 \3 \4/p' | head -n 1
}

weston_wait_window() { # weston_wait_window <pid>: sets area to the window's client area once it is shown, for 20 s
    area=
    for _ in $(seq 100); do
        area=$(weston_client_area)
        [ -n "$area" ] && return
        kill -0 "$1" 2>/dev/null || return
        sleep 0.2
    done
}

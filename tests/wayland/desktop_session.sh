# shellcheck shell=bash
# GNOME's and KDE Plasma's compositors for the Wayland tests, mutter and KWin, each as a window on an Xvfb display of
# the test's own, whose keyboard and pointer xdotool drives: sourced by the test, which sets program and OUT before it
# starts the session (it sources display_session.sh itself, where the test has not). Each runs with the test's own
# XDG_RUNTIME_DIR (mode 0700), HOME and session bus, and ends before its Xvfb.
#   mutter: mutter --nested --wayland --no-x11 (without --no-x11 it would start Xwayland on the machine's :0)
#   kwin:   kwin_wayland in its windowed mode, run as a copy in the session's folder, still named kwin_wayland, as the
#           installed one's file capabilities make exec fail where the test may not raise them (a container)
# The program runs there with no X display, logging its Wayland requests and events (WAYLAND_DEBUG), through which
# the test finds its window on the compositor's output (locate_window).

# shellcheck source=../display_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../display_session.sh"

# desktop_session_start <mutter|kwin>: the compositor as a window on a display of the test's own, with a session bus of
# the test's own, which mutter and KWin need; sets WAYLAND_DISPLAY and the session's hooks (nested_session).
desktop_session_start() {
    local name=$1 socket=kestrilo-$1-$$
    nested_display_start
    export XDG_SESSION_TYPE=wayland HOME=$XDG_RUNTIME_DIR
    session_bus_start
    export DBUS_SESSION_BUS_ADDRESS=$session_bus_address
    case $name in
    mutter)
        if ! mutter --help 2>/dev/null | grep -q -- --nested; then
            echo "SKIP: $(mutter --version 2>/dev/null | head -n 1) has no nested mode, and its headless one takes input" \
                "only from a RemoteDesktop session, which this test does not drive"
            exit 77
        fi
        # The nested output's size.
        compositor_start mutter "$socket" env MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 \
            mutter --nested --wayland --no-x11 --wayland-display="$socket"
        ;;
    kwin)
        cp /usr/bin/kwin_wayland "$XDG_RUNTIME_DIR/kwin_wayland"
        local options=(--x11-display "$x_display" --socket "$socket" --width 1024 --height 768 --no-lockscreen
            --no-global-shortcuts)
        # An option KWin 5 has and a later one may not.
        "$XDG_RUNTIME_DIR/kwin_wayland" --help 2>/dev/null | grep -q -- --no-kactivities && options+=(--no-kactivities)
        compositor_start kwin "$socket" "$XDG_RUNTIME_DIR/kwin_wayland" "${options[@]}"
        ;;
    esac
    # The compositor's window, by the process that made it.
    nested_session "$name" "$name" --pid "$compositor"
    # mutter and KWin take the pointer's place from every move, so a click goes straight to its target: mutter 48 may
    # pass nothing on to the program for seconds after the pointer has left its window.
    pointer_away=()
    output_corner=(--window "$nested_window" 1020 760)
    program_env=(QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 WAYLAND_DEBUG=client)
}

# desktop_start_program [NAME=value...]: the program on the compositor, with that environment besides the session's,
# logging its protocol; waits for its window and finds it (left, top). Sets app.
desktop_start_program() {
    session_start_program "$@"
    require "the program's window is configured by $session" test "$(wait_window_configured)" = yes
    locate_window
    require "the program's window was found on $session's output (at $left, $top)" not_empty "$left"
    list_mode=0
}

# window_configured: whether the program has acknowledged a configure of its window and drawn into its surface since.
window_configured() { "$protocol_log" configured "$OUT/program.log"; }
wait_window_configured() { # yes once window_configured holds, within 20 s; else no
    for _ in $(seq 200); do
        window_configured && { echo yes; return; }
        process_running "$app" || break
        sleep 0.1
    done
    echo no
}
# window_geometry: "width height" of the program's window as it last told the compositor (set_window_geometry).
window_geometry() { "$protocol_log" geometry "$OUT/program.log"; }
# pointer_events: how many times the compositor's pointer has entered the program's window, how many times it has
# entered or moved over one of its windows, and "x y" of the last of these, in that window's own coordinates.
pointer_events() { "$protocol_log" pointer-events "$OUT/program.log"; }

pointer_primed=
output_corner=() # the compositor's output's far corner, where no window of the program reaches
# The click hook's check: mutter 48 passes the pointer's moves on late, and a button pressed meanwhile reaches the
# program where the pointer was before.
pointer_reached() {
    local x y
    read -r _ _ x y <<<"$(pointer_events)"
    [ "$x" -eq "$1" ] && [ "$y" -eq "$2" ]
}

# locate_window: sets left and top, the place of the program's window on the compositor's output (nothing when it
# is not found), as the compositor tells the program where its pointer is on the window: the pointer goes over the
# output until it enters the window, then leaves it and comes back a pixel off, and the program is told where it is.
locate_window() {
    local x y entered before events ex ey
    left='' top=''
    # From the output's far corner, where no window of the program reaches; mutter 48 passes the pointer's moves on to
    # its clients only once a button has been pressed on its output, so the first time with a click there.
    local prime=()
    [ -n "$pointer_primed" ] || prime=(click 1)
    DISPLAY=$x_display xdotool mousemove "${output_corner[@]}" "${prime[@]}"
    pointer_primed=yes
    sleep 0.2
    read -r before _ _ _ <<<"$(pointer_events)"
    for y in 384 64 192 320 448 576 704; do
        for x in 512 64 192 320 448 576 704 832 960; do
            DISPLAY=$x_display xdotool mousemove --window "$nested_window" "$x" "$y" sleep 0.05
            read -r entered _ _ _ <<<"$(pointer_events)"
            [ "$entered" -gt "$before" ] && break 2
        done
    done
    [ "$entered" -gt "$before" ] || return 0
    sleep 0.2
    read -r _ before _ _ <<<"$(pointer_events)"
    x=$((x + 1)) y=$((y + 1))
    DISPLAY=$x_display xdotool mousemove "${output_corner[@]}" sleep 0.1 \
        mousemove --window "$nested_window" "$x" "$y"
    for _ in $(seq 30); do
        read -r _ events _ _ <<<"$(pointer_events)"
        [ "$events" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$events" -gt "$before" ] || return 0
    # The last of what the pointer's way back brought.
    sleep 0.3
    read -r _ _ ex ey <<<"$(pointer_events)"
    left=$((x - ex)) top=$((y - ey))
}

# switch_mode <single|list>: the radio button of that mode clicked, and the window found again, which the compositor may
# move as it grows or shrinks (mutter 48 keeps it centred).
switch_mode() {
    case $1 in
    single) click_on OnePass && list_mode=0 ;;
    list) click_on PassList && list_mode=1 ;;
    esac
    sleep 0.3
    locate_window
    require "the program's window was found again in the $1 mode (at $left, $top)" not_empty "$left"
}

# window_size_now: WIDTHxHEIGHT of the program's window as it last told the compositor.
window_size_now() {
    local width height
    read -r width height <<<"$(window_geometry)"
    echo "${width}x${height}"
}
# check_list_mode_kept: the window has the list mode's size, within 5 s, after other programs had the keyboard: mutter 48
# configures the window to its first size (the single mode's) whenever it loses or gets the keyboard, and Qt 6.8
# takes that.
check_list_mode_kept() {
    check "the window has the list mode's size after other programs had the keyboard" "$(design_size list)" \
        "$(wait_for "$(design_size list)" window_size_now)"
}

# answers_compositor: whether the program takes in the compositor's events again within a second: the pointer moves
# by a pixel over its window, and its log shows the event.
answers_compositor() {
    local before events px py
    read -r _ before _ _ <<<"$(pointer_events)"
    read -r px py <<<"$(control_at LengthLbl)"
    DISPLAY=$x_display xdotool mousemove --window "$nested_window" $((left + px + (before % 2))) $((top + py))
    for _ in $(seq "$(slack 10)"); do
        read -r _ events _ _ <<<"$(pointer_events)"
        [ "$events" -gt "$before" ] && return 0
        sleep 0.1
    done
    return 1
}

# window_drawn: whether a screenshot of the display shows the caption of Генерировать, dark on its face, where the
# compositor's window shows the program's.
window_drawn() {
    # shellcheck disable=SC2034 # xdotool's --shell output sets them all
    local ink X=0 Y=0 WIDTH HEIGHT SCREEN WINDOW x y w h
    eval "$(DISPLAY=$x_display xdotool getwindowgeometry --shell "$nested_window")"
    env DISPLAY="$x_display" QT_QPA_PLATFORM=xcb "$X11_TOOLS/x11_screenshot" "$OUT/window.png" 2>/dev/null
    read -r x y w h <<<"$(control_rect GenBtn)"
    ink=$("$X11_TOOLS/png_ink" "$OUT/window.png" $((X + left + x + 4)) $((Y + top + y + 3)) \
        $((X + left + x + w - 5)) $((Y + top + y + h - 4)))
    [ -n "$ink" ] && [ "$ink" != none ]
}

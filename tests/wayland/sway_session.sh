# shellcheck shell=bash
# sway for the Wayland tests that need a compositor which offers data-control and drops an ended program's clipboard:
# sourced by the test, which sets program and OUT before it starts the session (it sources display_session.sh itself,
# where the test has not). sway refuses to run as root: run as root, the test runs sway and its programs as a user id of
# its own, one no account has, so that nothing is added to the system's users.

# shellcheck source=../display_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../display_session.sh"

# A user id for this test alone: its namespace's number, unique among the namespaces that exist at once, and far above
# the ids that accounts get.
own_user_id() { stat -L -c %i /proc/$$/ns/pid; }

# sway_session_start [log]: sway as a window on an Xvfb display of the test's own, its X11 backend giving it a seat
# whose clicks xdotool makes; the program then runs on sway with no X display. With "log", sway logs its programs'
# requests and events (WAYLAND_DEBUG) in compositor.log. Sets WAYLAND_DISPLAY, SWAYSOCK, in_session (its user, as
# root, and its environment alone), and program to its copy in the session's folder.
sway_session_start() {
    local logged=${1:-} name user socket
    nested_display_start
    user=$(id -u)
    if [ "$user" -eq 0 ]; then
        user=$(own_user_id)
        require "the test has a user id of its own" not_empty "$user"
        chown "$user:$user" "$XDG_RUNTIME_DIR"
        in_session=(setpriv --reuid="$user" --regid="$user" --clear-groups)
    fi
    in_session+=(env -i "PATH=$PATH" "HOME=$XDG_RUNTIME_DIR" "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" LANG=C.UTF-8)
    # Under the sanitizers, the program there reports where the test's wrapper reads.
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -z "${!name:-}" ] || in_session+=("$name=${!name}")
    done
    require "the session's folder is its user's" test "$(stat -c %u "$XDG_RUNTIME_DIR")" = "$user"

    # What sway and the program run from lies in the session's folder, which the test's user owns: the build folder
    # may be closed to other users (a clone in a private temporary folder, for one).
    printf '%s\n' 'default_border none' 'default_floating_border none' \
        'for_window [title="^Kestrilo"] floating enable' >"$XDG_RUNTIME_DIR/sway.config"
    cp "$program" "$XDG_RUNTIME_DIR/kestrilo"
    [ "$user" = "$(id -u)" ] || chown "$user:$user" "$XDG_RUNTIME_DIR/sway.config" "$XDG_RUNTIME_DIR/kestrilo"
    program=$XDG_RUNTIME_DIR/kestrilo
    local sway_debug=()
    [ -n "$logged" ] && sway_debug=(WAYLAND_DEBUG=server)
    # sway picks its socket's name itself. The pixman renderer draws without a GPU.
    compositor_start sway 'wayland-?' env "${sway_debug[@]}" "DISPLAY=$x_display" WLR_BACKENDS=x11 \
        WLR_RENDERER=pixman sway -c "$XDG_RUNTIME_DIR/sway.config"
    in_session+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY")
    socket=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1)
    export SWAYSOCK=$socket
    require "sway answers on its socket" swaymsg -t get_version -q
    # sway's window has no name; it is the display's only one.
    nested_session sway sway --onlyvisible --maxdepth 1 --name ''
    program_env=(QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1)
}

# sway_start_program [NAME=value...]: the program on sway, with that environment besides the session's; waits for its
# window. Sets app, and left and top, the window's place on sway's output.
sway_start_program() {
    local area
    session_start_program "$@"
    for _ in $(seq 100); do
        area=$(sway_client_area)
        [ -n "$area" ] && break
        sleep 0.2
    done
    require "the window appeared on sway" not_empty "$area"
    read -r left top <<<"$area"
    list_mode=0
}

# sway_client_area: "left top" of the program's window's content on sway's output; nothing while it is not shown.
sway_client_area() {
    swaymsg -t get_tree 2>/dev/null | jq -r --argjson pid "$app" \
        '.. | objects | select(.pid? == $pid) | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)"' | head -n 1
}

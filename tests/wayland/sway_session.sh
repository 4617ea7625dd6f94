# sway for the Wayland tests that need a compositor which offers data-control and drops an ended program's clipboard:
# sourced after display_session.sh, with program and OUT set. sway refuses to run as root: run as root, the test runs
# sway and its programs as a user id of its own, one no account has, so that nothing is added to the system's users.
test_user=
as_user=() # runs a command as the user sway runs as, with the session's environment only
sway=
others=() # the other programs' wl-copy processes, ended with the test
sway_cleanup() {
    [ ${#others[@]} -gt 0 ] && kill "${others[@]}" 2>/dev/null
    [ -n "${XDG_RUNTIME_DIR:-}" ] && kill $(keepers) 2>/dev/null
    [ -n "$sway" ] && kill "$sway" 2>/dev/null
    x11_cleanup
}

# A user id for this test alone: its namespace's number, unique among the namespaces that exist at once, and far above
# the ids that accounts get.
own_user_id() { stat -L -c %i /proc/$$/ns/pid; }

# sway_session_start [log]: sway as a window on an Xvfb display of the test's own, its X11 backend giving it a seat
# whose clicks xdotool makes; the program then runs on sway with no X display. With "log", sway logs its programs'
# requests (WAYLAND_DEBUG). Sets WAYLAND_DISPLAY, SWAYSOCK and session_client, and program to its copy in the session's
# folder; the test ends sway and whatever runs as its user at its end.
sway_session_start() {
    local logged=${1:-} name
    nested_display_start
    trap sway_cleanup EXIT
    if [ "$(id -u)" -eq 0 ]; then
        test_user=$(own_user_id)
        require "the test has a user id of its own" not_empty "$test_user"
        chown "$test_user:$test_user" "$XDG_RUNTIME_DIR"
        as_user=(setpriv --reuid="$test_user" --regid="$test_user" --clear-groups)
    fi
    session_env=(env -i "PATH=$PATH" "HOME=$XDG_RUNTIME_DIR" "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" LANG=C.UTF-8)
    # Under the sanitizers, the program there reports where the test's wrapper reads.
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -z "${!name:-}" ] || session_env+=("$name=${!name}")
    done
    require "the session's folder is its user's" test "$(stat -c %u "$XDG_RUNTIME_DIR")" = "${test_user:-$(id -u)}"

    # What sway and the program run from lies in the session's folder, which the test's user owns: the build folder
    # may be closed to other users (a clone in a private temporary folder, for one).
    printf '%s\n' 'default_border none' 'default_floating_border none' \
        'for_window [title="^Kestrilo"] floating enable' >"$XDG_RUNTIME_DIR/sway.config"
    cp "$program" "$XDG_RUNTIME_DIR/kestrilo"
    [ -n "$test_user" ] && chown "$test_user:$test_user" "$XDG_RUNTIME_DIR/sway.config" "$XDG_RUNTIME_DIR/kestrilo"
    program=$XDG_RUNTIME_DIR/kestrilo
    # The pixman renderer draws without a GPU.
    local sway_debug=()
    [ -n "$logged" ] && sway_debug=(WAYLAND_DEBUG=server)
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
}

copy_as_other_program() { # copy_as_other_program <text>: wl-copy holds it until the test ends
    "${session_client[@]}" wl-copy --foreground -- "$1" 2>/dev/null &
    others+=($!)
}

start_program() { # start_program [NAME=value...]: with that environment besides the session's; sets app, left and top
    "${as_user[@]}" "${session_env[@]}" QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland \
        QT_WAYLAND_DISABLE_WINDOWDECORATION=1 "$@" "$program" >"$OUT/program.log" 2>&1 &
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


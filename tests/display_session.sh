# shellcheck shell=bash
# The display the real-window and Wayland tests run the program on, and the ways a person drives and watches it there,
# sourced by each. It starts the session: an Xvfb display of the test's own, and on it either the program itself (X11)
# or a compositor as a window (Weston here; sway, mutter and KWin in wayland/), with the program on the compositor; a
# session bus where the test needs one; the session's user and environment where a compositor runs as a user of its
# own. Whatever it started ends with the test (x11_cleanup). A test on X11 is run as
#   <test>.sh <kestrilo> <folder of the x11 helpers> <output folder>
# and calls x11_begin "$@", runs its checks, and ends with finish_checks.

# Sourced once, whichever of the test and the session files beside it (wayland/) sources it first.
[ -z "${display_session_sourced:-}" ] || return 0
display_session_sourced=yes
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
# shellcheck source=controls.sh
source "$(dirname "${BASH_SOURCE[0]}")/controls.sh"
# The readers of what the session shows, each with its own test.
keymap=$(dirname "${BASH_SOURCE[0]}")/keymap.py
protocol_log=$(dirname "${BASH_SOURCE[0]}")/wayland/protocol_log.py
weston_scene=$(dirname "${BASH_SOURCE[0]}")/wayland/weston_scene.py

# Which display the program runs on, which decides how the hooks below (click, keys, window_mode, window_size,
# clipboard) reach it: x11, the program on the Xvfb display itself; weston, sway, mutter or kwin, the program on a
# compositor that runs as a window (nested_window) on the Xvfb display (x_display), its client area at left, top of
# the compositor's output.
session=x11
x_display=
nested_window=
left=0
top=0
x11_screen=1024x768 # the screen of the display the program runs on under X11
# The screen a compositor's window runs on is larger than the window, so that the pointer can leave it.
nested_screen=1280x1024
# Where a click on a compositor leaves the program's window first: the screen's far corner, off the compositor's window;
# nowhere where the session empties it.
pointer_away=($((${nested_screen%x*} - 1)) $((${nested_screen#*x} - 1)))

# The design's titles, which the build passes on from project()'s version: the application title, which captions the
# program's boxes, and the main window's caption.
# shellcheck disable=SC2034 # the tests' and paste_log.sh's to look for
app_title=${KESTRILO_TITLE:?the application title, which the build passes to the tests}
window_caption=${KESTRILO_CAPTION:?the caption of the main window, which the build passes to the tests}
pattern_of() { sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1"; } # pattern_of <text>: a regular expression matching it alone

# What the test runs, set as it starts it: the program and its X11 window; the Xvfb display, the compositor and the
# session bus; the other programs (wl-copy), ended with the test.
program=
app=
window=
xvfb=
compositor=
session_bus=
others=()
# The command prefix that runs a program as one of the session's: as the session's user, with the session's environment
# instead of the test's, where a compositor runs as a user of its own (sway, which refuses root); empty where the
# session's programs are the test's own. A prefix, not a function, so that a program started in the background is the
# process whose id the test keeps.
in_session=()
# What the program gets besides the session's environment on a compositor (its Wayland platform, its protocol log).
program_env=()

check_true() { # check_true <what> <command...>: passes when the command succeeds
    local what=$1
    shift
    if "$@"; then
        check "$what" yes yes
    else
        check "$what" yes no
    fi
}

# Ends what the test started, in the order a session ends: the other programs, the program (on its own, before its
# display, as at a session's end: a program whose display vanishes under it ends at once, without its cleanup, which
# the sanitizer build would report as leaks), on a compositor the keepers it left, the compositor before its Xvfb
# (which it would otherwise wait on), the session bus, the display; then whatever else the test started that outlived
# its parent (buses' services, keepers). Called last when a test ends, however it ends; a test with more of its own to
# end ends that first and then calls this.
x11_cleanup() {
    [ ${#others[@]} -eq 0 ] || { kill -CONT "${others[@]}"; kill "${others[@]}"; } 2>/dev/null
    [ -n "$app" ] && kill "$app" 2>/dev/null && kill -CONT "$app" 2>/dev/null # a stopped program ends too
    for _ in $(seq "$(slack 50)"); do
        process_running "$app" || break
        sleep 0.1
    done
    if [ -n "$compositor" ]; then
        end_keepers
        kill "$compositor" 2>/dev/null
        for _ in $(seq 50); do
            process_running "$compositor" || break
            sleep 0.1
        done
        kill -KILL "$compositor" 2>/dev/null
    fi
    [ -n "$session_bus" ] && kill "$session_bus" 2>/dev/null
    pkill -P $$ xclip 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    end_test_processes
    [ -n "${XDG_RUNTIME_DIR:-}" ] && rm -rf "$XDG_RUNTIME_DIR"
}

x11_begin() { # x11_begin <kestrilo> <folder of the x11 helpers> <output folder>: the display, and the program on it
    program=$1
    X11_TOOLS=$2
    OUT=$3
    x11_start_display
    x11_start_program "$program"
}

# session_runtime_start: the session's folder, XDG_RUNTIME_DIR (mode 0700, as Weston demands, also of root), and the
# programs' caches in the test's output folder; whatever the test starts from here ends with it (x11_cleanup).
session_runtime_start() {
    mkdir -p "$OUT"
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    # What the programs cache (Mesa's shaders, fontconfig's) stays in the test's folder, out of the user's home.
    export XDG_CACHE_HOME=$OUT/cache
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    trap x11_cleanup EXIT
}

x11_start_display() { # x11_start_display [WIDTHxHEIGHT]
    session_runtime_start
    # Xvfb picks a free display number itself and writes it out once it listens: no race with other tests.
    rm -f "$OUT/display"
    Xvfb -displayfd 3 -screen 0 "${1:-$x11_screen}x24" -nolisten tcp 3>"$OUT/display" >"$OUT/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        if [ -s "$OUT/display" ]; then
            DISPLAY=":$(head -n 1 "$OUT/display")"
            export DISPLAY
            return
        fi
        sleep 0.1
    done
    echo "Xvfb did not start"
    cat "$OUT/xvfb.log"
    exit 1
}

x11_start_program() { # x11_start_program <program> [arguments...]: sets app and window
    "$@" >"$OUT/program.log" 2>&1 &
    app=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$(pattern_of "$window_caption")\$" | head -n 1)
    require "the program's window appeared" not_empty "$window"
    xdotool windowfocus --sync "$window" 2>/dev/null
}
on_failure() { [ -s "$OUT/program.log" ] && cat "$OUT/program.log"; }

# session_bus_start: a session bus of the test's own, listening in XDG_RUNTIME_DIR; sets session_bus, its process, and
# session_bus_address, which the test gives to what should use the bus (exported, or to one program).
# shellcheck disable=SC2034 # session_bus_address is the test's to give
session_bus_start() {
    # Written out once it listens; an earlier run's address goes first, which the check below would otherwise read
    # before the bus has opened the file.
    rm -f "$OUT/bus.address"
    dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" --print-address=3 \
        3>"$OUT/bus.address" >"$OUT/bus.log" 2>&1 &
    session_bus=$!
    for _ in $(seq 50); do
        [ -s "$OUT/bus.address" ] && break
        sleep 0.1
    done
    require "the session bus started" test -s "$OUT/bus.address"
    session_bus_address=$(head -n 1 "$OUT/bus.address")
}

# nested_display_start: the Xvfb display a compositor runs on as a window; sets x_display.
nested_display_start() {
    x11_start_display "$nested_screen"
    x_display=$DISPLAY
}

# compositor_start <name> <socket> <command...>: the compositor, started in the session (as its user, with its
# environment), its output in compositor.log; waits up to 10 s, while it runs, for its socket in XDG_RUNTIME_DIR,
# which <socket> names, or a pattern of the name that it picks itself. Sets compositor and WAYLAND_DISPLAY.
compositor_start() {
    local name=$1 pattern=$2 socket=
    shift 2
    # Weston writes its log there too, appending.
    : >"$OUT/compositor.log"
    "${in_session[@]}" "$@" >>"$OUT/compositor.log" 2>&1 &
    compositor=$!
    for _ in $(seq 100); do
        socket=$(compgen -G "$XDG_RUNTIME_DIR/$pattern" | head -n 1)
        [ -S "$socket" ] && break
        socket=
        process_running "$compositor" || break
        sleep 0.1
    done
    [ -n "$socket" ] || cat "$OUT/compositor.log"
    require "$name started" not_empty "$socket"
    export WAYLAND_DISPLAY=${socket##*/}
}

# nested_session <weston|sway|mutter|kwin> <name> <xdotool search options...>: the compositor's window on x_display,
# found as the options say; the program then runs on that compositor, with no X display of its own.
nested_session() {
    local found
    session=$1
    found=$(DISPLAY=$x_display timeout 10 xdotool search --sync "${@:3}" | head -n 1)
    require "$2's window is on the X display" not_empty "$found"
    nested_window=$found
    unset DISPLAY
}

# session_start_program [NAME=value...]: the program on the compositor, in the session, with that environment besides
# the session's and program_env; its output in program.log. Sets app.
session_start_program() {
    "${in_session[@]}" env "${program_env[@]}" "$@" "$program" >"$OUT/program.log" 2>&1 &
    app=$!
    require "the program started" not_empty "$app"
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

geometry() { # WIDTHxHEIGHT+X+Y of the window on X11
    # shellcheck disable=SC2034 # xdotool's --shell output sets them all, SCREEN and WINDOW too
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}

window_size() { # WIDTHxHEIGHT of the window, or of its client area on a compositor
    local x1 y1 x2 y2
    case $session in
    x11) geometry | cut -d+ -f1 ;;
    weston) read -r x1 y1 x2 y2 <<<"$(weston_client_area)" && echo "$((x2 - x1))x$((y2 - y1))" ;;
    esac
}

# placed <single|list>: WIDTHxHEIGHT+X+Y of the window in that mode where the program places it on the X11 display's
# screen: centred in the single mode, in which it starts, and growing down from there in the list mode.
placed() {
    local single
    single=$(design_size single)
    echo "$(design_size "$1")+$(((${x11_screen%x*} - ${single%x*}) / 2))+$(((${x11_screen#*x} - ${single#*x}) / 2))"
}
# window_sized <single|list>, window_placed <single|list>: whether the window has that mode's size, or its size and
# place, within 5 s; for require.
window_sized() { [ "$(wait_for "$(design_size "$1")" window_size)" = "$(design_size "$1")" ]; }
window_placed() { [ "$(wait_for "$(placed "$1")" geometry)" = "$(placed "$1")" ]; }

# click <x> <y> [button], in window coordinates. On a compositor the click leaves its window (at pointer_away) and
# enters it again straight at the target: Weston's X11 backend takes the pointer's place from its entering
# and turns every later move into a move relative to the one before, and sway's is driven the same way.
# Where the program logs its protocol (Weston, mutter, KWin), the button waits until the log shows the compositor's
# pointer on the program's window: Weston 14 may take the first entering after the window appears without sending the
# window the pointer, and then the press with it; the pointer leaves and enters again until it is on the window, for
# up to 2 s, and then the button is pressed whatever the log says.
click() {
    local attempt away
    case $session in
    x11) xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}" ;;
    *)
        for attempt in 1 2 3 4; do
            away=()
            [ ${#pointer_away[@]} -eq 0 ] || away=(mousemove "${pointer_away[@]}" sleep 0.05)
            # Every other attempt a pixel to the right, so that it moves the pointer also where it does not leave first.
            DISPLAY=$x_display xdotool "${away[@]}" \
                mousemove --window "$nested_window" $((left + $1 + (attempt - 1) % 2)) $((top + $2)) sleep 0.05
            logs_protocol || break
            for _ in $(seq 5); do
                pointer_on_program && pointer_reached $(($1 + (attempt - 1) % 2)) "$2" && break 2
                sleep 0.1
            done
        done
        DISPLAY=$x_display xdotool click "${3:-1}"
        ;;
    esac
    sleep 0.3
}
# Whether the program logs its Wayland events (WAYLAND_DEBUG), and whether the last pointer event in that log put the
# pointer on one of its windows.
logs_protocol() { [[ $session == @(weston|mutter|kwin) ]] && "$protocol_log" logs-pointer "$OUT/program.log"; }
pointer_on_program() { "$protocol_log" pointer-on "$OUT/program.log"; }
# pointer_reached <x> <y>: whether the program has been told that the pointer is at that point of its window; a
# session that cannot tell takes it for so.
pointer_reached() { :; }

# window_mode: sets list_mode from the window's height on X11, nearer the list mode's than the single mode's; on a
# compositor the test sets it as it switches.
window_mode() {
    # shellcheck disable=SC2034 # xdotool's --shell output sets them all
    local WIDTH HEIGHT X Y SCREEN WINDOW single list
    [ "$session" = x11 ] || return 0
    eval "$(xdotool getwindowgeometry --shell "$window")"
    single=$(design_size single) list=$(design_size list)
    list_mode=$((2 * HEIGHT > ${single#*x} + ${list#*x} ? 1 : 0))
}

# click_on <control> [<dx> <dy>] [button]: a click on the control where it is in the window's current mode; at the
# given point of it, or where control_at puts it.
click_on() {
    local control=$1 button=1 point px py
    shift
    if [ $# -ge 2 ]; then
        set -- "$@" 1
        button=$3
    elif [ $# -eq 1 ]; then
        button=$1
        set --
    fi
    window_mode
    point=$(control_at "$control" "${@:1:2}") || return 1
    read -r px py <<<"$point"
    click "$px" "$py" "$button"
}
# click_line <n> [button]: a click on the list's line n (from 1), at the left of its text.
click_line() {
    local px py
    read -r px py <<<"$(line_at "$1")"
    click "$px" "$py" "${2:-1}"
}

# keys <key...>: real key presses to the window with the focus (on a compositor, with its keyboard). A function key is
# pressed by its keycode (keymap.py says why).
keys() {
    local pressed
    mapfile -t pressed < <(keys_by_code "$@")
    case $session in
    x11)
        xdotool key --delay 30 "${pressed[@]}"
        sleep 0.2
        ;;
    *)
        DISPLAY=$x_display xdotool key --delay 50 "${pressed[@]}"
        sleep 0.3
        ;;
    esac
}
# keys_by_code <key...>: the keys, one a line, each function key by its keycode in the display's keymap.
keys_by_code() {
    if [[ " $* " == *[\ +]F[0-9]* ]]; then
        "$keymap" "${x_display:-$DISPLAY}" "$@"
    else
        printf '%s\n' "$@"
    fi
}

context_menu() { # context_menu <control> <key...>: opens the control's context menu and picks an item with the keys
    click_on "$1" 3
    require "the context menu of $1 opened" test "$(menu_opened)" = yes
    shift
    keys "$@"
}
# The list's context menu, its items reached from either end: Вставить, the item above the last (Очистить); and the
# list's lines as Копировать copies them, after Выделить всё, the first item. Silent, unlike context_menu, so that a
# test may take what follows as a command's output.
list_menu_paste() {
    click_on output 3
    keys Up Up Return
}
list_menu_copy_all() {
    click_on output 3
    keys Down Return
    click_on CopyBtn
}
# menu_opened: yes once the program shows a pop-up menu, within 3 s; else no. A menu's keys sent before it is mapped
# go to the window under it. Only X11 shows the program's menus as windows of their own; elsewhere it waits 0.3 s.
menu_opened() {
    if [ "$session" != x11 ]; then
        sleep 0.3
        echo yes
        return
    fi
    for _ in $(seq 30); do
        program_windows
        [ ${#menus[@]} -gt 0 ] && { echo yes; return; }
        sleep 0.1
    done
    echo no
}

# clipboard [type]: what the clipboard holds, as text or in the given type; nothing when its holder does not answer
# within 3 s.
# shellcheck disable=SC2120 # the type is given where a test asks for one
clipboard() {
    case $session in
    x11) timeout 3 xclip -o -selection clipboard ${1:+-t "$1"} 2>/dev/null ;;
    *) "${in_session[@]}" timeout 3 wl-paste -n ${1:+-t "$1"} 2>/dev/null ;;
    esac
}
# Whether the clipboard offers its text as a secret to clipboard histories.
offers_secret() {
    case $session in
    x11) timeout 3 xclip -o -selection clipboard -t TARGETS 2>/dev/null ;;
    *) "${in_session[@]}" timeout 3 wl-paste -l 2>/dev/null ;;
    esac | grep -qx x-kde-passwordManagerHint
}
shown() { od -An -c | tr -s ' \n' ' '; } # control characters made visible
clipboard_shown() { clipboard | shown; }
clipboard_length() {
    local text
    text=$(clipboard)
    echo "${#text}"
}
dialog_shown() { # dialog_shown <title pattern>: whether such a window is shown within 3 s
    timeout 3 xdotool search --sync --onlyvisible --name "$1" >/dev/null 2>&1 && echo yes || echo no
}

# copy_as_other_program <text> [<file>]: another program, wl-copy, in the session, holds the text (or the file's) until
# the test ends; returns once its protocol log shows it taking the clipboard, for up to 5 s. Where the compositor
# offers no data-control, wl-copy takes the clipboard with a surface that must get the keyboard first, which another
# client's (wl-paste's) can take from it meanwhile. Its process is the last of others.
copies_made=0
copy_as_other_program() {
    local log=$OUT/wl-copy-$((++copies_made)).log
    if [ $# -ge 2 ]; then
        "${in_session[@]}" setsid env WAYLAND_DEBUG=client wl-copy --foreground <"$2" 2>"$log" &
    else
        "${in_session[@]}" env WAYLAND_DEBUG=client wl-copy --foreground -- "$1" 2>"$log" &
    fi
    others+=("$!")
    for _ in $(seq 50); do
        "$protocol_log" took-selection "$log" && return 0
        sleep 0.1
    done
    return 1
}

# Whether the program still runs; one that has ended but is not waited for yet does not. Reads /proc only, without
# starting a process, so that it can run after every step.
program_running() { process_running "$app"; }
process_running() { # process_running <pid>
    local stat
    [ -n "$1" ] || return 1
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    [[ ${stat##*) } != Z* ]]
}
program_state() { program_running && echo running || echo gone; }
process_state() { process_running "$1" && echo running || echo gone; } # process_state <pid>
process_letter() { # process_letter <pid>: the process's state letter (T while stopped), from /proc
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat"
    stat=${stat##*) }
    echo "${stat%% *}"
}
gone_within_a_second() { # gone_within_a_second <pid>: gone once the process has ended within 1 s, else running
    for _ in $(seq 10); do
        process_running "$1" || break
        sleep 0.1
    done
    process_state "$1"
}
# bytes_read <pid>: what the process has read so far, from any file, pipes among them; root's to read, as the program
# and its keeper make themselves unreadable to the user's other processes (a test that reads it is held with
# --keep-sudo, and asks root_available first).
bytes_read() {
    local name value
    while read -r name value; do
        [ "$name" = rchar: ] && echo "$value"
    done < <(as_root cat "/proc/$1/io" 2>/dev/null)
}
# memory_mib <pid> <VmRSS|VmHWM|...>: that figure of the process's memory (/proc's status), in whole MiB.
memory_mib() {
    local name value
    while read -r name value _; do
        [ "$name" = "$2:" ] && echo $((value / 1024))
    done <"/proc/$1/status"
}
# The clipboard keepers running now: the test's own, the only ones its namespace shows.
keepers() { pgrep -f -- '--keep-clipboard' | sort; }
new_keeper() { comm -13 <(echo "$1") <(keepers) | head -n 1; } # new_keeper <keepers before>: one started since
end_keepers() { # ends the keepers running now
    local kept
    mapfile -t kept < <(keepers)
    [ ${#kept[@]} -eq 0 ] || kill "${kept[@]}" 2>/dev/null
}

# program_windows: what the program shows on the display now, read in one exchange with the X server. Sets
#   focus          the window that has the keyboard focus
#   main_geometry  WIDTHxHEIGHT+X+Y of the program's window, empty when it is not shown
#   dialogs        the program's other windows (message boxes), bottom to top, with their captions in dialog_names
#   menus          the program's open pop-up menus (tooltips are left out: they close by themselves)
# shellcheck disable=SC2034 # what it sets is the tests' to read
program_windows() {
    local id pid type override geometry name
    focus='' main_geometry='' dialogs=() dialog_names=() menus=()
    while read -r id pid type override geometry name; do
        if [ "$id" = focus ]; then
            focus=$pid
        elif [ "$pid" != "$app" ]; then
            continue
        elif [ "$id" = "$window" ]; then
            main_geometry=$geometry
        elif [ "$override" = 1 ]; then
            [ "$type" = tooltip ] || menus+=("$id")
        else
            dialogs+=("$id")
            dialog_names+=("$name")
        fi
    done < <("$X11_TOOLS/x11_windows")
}

# Whether the program's event loop answers a ping within the given milliseconds (1000 unless given).
answers() { "$X11_TOOLS/x11_ping" "$window" "$(slack "${1:-1000}")"; }

# The processor time the program used, in clock ticks: its user and system times, after its name in /proc.
cpu_ticks() {
    local stat fields
    read -r stat <"/proc/$app/stat"
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
}

# The share of one processor, in percent, that the program used over the given seconds (2 unless given).
cpu_percent() {
    local seconds=${1:-2} before after
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    echo $(((after - before) * 100 / ($(getconf CLK_TCK) * seconds)))
}

# check_rests <what>: the window answers, and then rests under 10 % of a processor over two idle seconds.
check_rests() {
    local percent
    check_true "$1: the window answers" answers
    percent=$(cpu_percent 2)
    check "$1: rests idle (under 10 % of a processor; used $percent %)" yes "$([ "$percent" -lt 10 ] && echo yes || echo no)"
}

screenshot() { "$X11_TOOLS/x11_screenshot" "$@" || true; } # screenshot <file.png> [window-id [scale]]

# Weston, a compositor of the test's own, for the Wayland tests: the test sets OUT first.
# --debug lets weston-debug read the compositor's scene graph, where the program's window is found.
# weston_start <weston options...>: starts it and waits for its socket; sets compositor and WAYLAND_DISPLAY.
weston_start() {
    local socket=kestrilo-test-$$
    compositor_start Weston "$socket" weston --socket="$socket" --idle-time=0 --debug --log="$OUT/compositor.log" "$@"
}

# weston_on_xvfb: Weston as a window on an Xvfb display of the test's own, which gives it a seat with a keyboard and a
# pointer; the program then runs on Weston with no X display, logging its Wayland requests and events (WAYLAND_DEBUG).
weston_on_xvfb() {
    nested_display_start
    export XDG_SESSION_TYPE=wayland
    weston_start --backend=x11-backend.so --width=1024 --height=768
    nested_session weston Weston --onlyvisible --class '^Weston Compositor$'
    program_env=(WAYLAND_DEBUG=client)
}

# weston_start_program [NAME=value...]: starts the program on Weston, with that environment besides the session's,
# and waits for its window and for Weston's keyboard focus on it, the sign that Weston has made it the active window
# and sends it input; sets app, and left and top, the client area's place on Weston's output.
weston_start_program() {
    local area
    session_start_program "$@"
    area=$(weston_wait_window "$app")
    require "the window appeared on Weston" not_empty "$area"
    read -r left top _ _ <<<"$area"
    require "Weston gave the window its keyboard focus" test "$(weston_wait_focus)" = yes
}

# weston_focused: whether the program's protocol log shows Weston's keyboard entering its window and the program
# acknowledging the last configure Weston sent it (the one that makes it the active window).
weston_focused() { "$protocol_log" focused "$OUT/program.log"; }
weston_wait_focus() { # yes once weston_focused holds, within 20 s; else no
    for _ in $(seq 200); do
        weston_focused && { echo yes; return; }
        sleep 0.1
    done
    echo no
}

# weston_client_area: "left top right bottom" of the program's window's client area (its opaque part, without the
# decorations) on Weston's output; nothing while the window is not shown.
weston_client_area() { timeout 5 weston-debug scene-graph 2>/dev/null | "$weston_scene" area "$window_caption"; }
# weston_shows <caption>: whether Weston shows a window of the program's with that caption.
weston_shows() { timeout 5 weston-debug scene-graph 2>/dev/null | "$weston_scene" shows "$1"; }

# weston_wait_window <pid>: the window's client area once it is shown, within 20 s, while the process runs; nothing
# else.
weston_wait_window() {
    local area
    for _ in $(seq 100); do
        area=$(weston_client_area)
        [ -n "$area" ] && { echo "$area"; return; }
        kill -0 "$1" 2>/dev/null || return
        sleep 0.2
    done
}

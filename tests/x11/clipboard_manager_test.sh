#!/usr/bin/env bash
# A copy outlives the program where a clipboard manager runs, and Выход never waits long for one: a manager that says
# it saved the copy keeps it; one that owns the manager's place but never says so (Xfce's clipman does that) is
# waited for about a second, and a keeper holds the copy instead. Then the same with the real xfce4-clipman, twice
# in one of its sessions, as it forgets a copy once a restore of its own has failed.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
x11_begin "$@"

manager=
clipman=
cleanup() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    [ -n "$clipman" ] && kill "$clipman" 2>/dev/null
    end_keepers
    x11_cleanup
}
trap cleanup EXIT

manager_said() { grep -c -x "$1" "$OUT/manager.log" 2>/dev/null; } # manager_said <line>: how often
start_manager() { # start_manager saves|silent
    [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
    "$X11_TOOLS/x11_clipboard_manager" "$1" >"$OUT/manager.log" 2>&1 &
    manager=$!
    require "a clipboard manager that $1 runs" test "$(wait_for 1 manager_said ready)" = 1
}
copy_password() { # generates a 12-character password and copies it; sets password
    click_on PassLength && xdotool key ctrl+a type 12
    click_on GenBtn
    click_on CopyBtn
    password=
    for _ in $(seq 50); do
        password=$(clipboard)
        [ ${#password} -eq 12 ] && break
        sleep 0.1
    done
    require "$1: the copy is on the clipboard" test ${#password} -eq 12
}
exit_program() { # clicks Выход and waits until the program has ended; sets ended_ms, from the click to the end
    local start
    start=$(date +%s%N)
    click_on ExitBtn
    for _ in $(seq 400); do
        program_running || break
        sleep 0.02
    done
    ended_ms=$((($(date +%s%N) - start) / 1000000))
    require "$1: Выход ends the program" test "$(program_state)" = gone
    app=
}
qt_waited() { grep -c 'clipboard manager in a reasonable time' "$OUT/program.log"; }
# Under a busy processor the second the program waits, the keeper's start and the end itself take longer; Qt's own
# wait for a manager that does not answer is 5 s.
ended_soon() { [ "$ended_ms" -le $((2000 + $(slack 500))) ] && echo yes || echo "no ($ended_ms ms)"; }

# A manager that answers: it keeps the copy, and no keeper is started.
start_manager saves
copy_password "manager that saves"
before=$(keepers)
exit_program "manager that saves"
# Qt asks once more as it ends; the manager has answered the program's own request by then.
check "manager that saves: saved the 12-character password" yes \
    "$([ "$(manager_said "saved 12")" -ge 1 ] && echo yes || echo no)"
check "manager that saves: it holds the password after Выход" "$password" "$(wait_for "$password" clipboard)"
check "manager that saves: no keeper was started" "" "$(new_keeper "$before")"
check "manager that saves: Выход took under 2.5 s ($ended_ms ms)" yes "$(ended_soon)"

# A manager that never answers: a keeper holds the copy, and the program does not wait Qt's 5 s at its end.
x11_start_program "$program"
start_manager silent
copy_password "silent manager"
before=$(keepers)
exit_program "silent manager"
require "silent manager: it was asked to save" test "$(manager_said "asked to save")" -ge 1
check "silent manager: the password survives Выход" "$password" "$(wait_for "$password" clipboard)"
keeper=$(new_keeper "$before")
check "silent manager: a keeper holds it" yes "$([ -n "$keeper" ] && echo yes || echo no)"
check "silent manager: Qt did not wait for it at the end" 0 "$(qt_waited)"
check "silent manager: Выход took under 2.5 s ($ended_ms ms)" yes "$(ended_soon)"
printf 'another program' | xclip -i -selection clipboard
check "silent manager: the keeper ends when another program copies" gone "$(gone_within_a_second "$keeper")"

# Text selected in a field is the primary selection; it ends with the program, without a wait for the manager.
x11_start_program "$program"
click_on GenBtn
click_on GnrtdPass
xdotool click --repeat 2 1
primary=$(timeout 3 xclip -o -selection primary 2>/dev/null)
require "silent manager, no copy: the password selected in its field is the primary selection" test ${#primary} -ge 1
exit_program "silent manager, no copy"
check "silent manager, no copy: Qt did not wait for it at the end" 0 "$(qt_waited)"
check "silent manager, no copy: Выход took under 2.5 s ($ended_ms ms)" yes "$(ended_soon)"
kill "$manager" && wait "$manager" 2>/dev/null
manager=

# Xfce's own manager, with its default settings, in a session bus of its own (it ends by itself a minute later, with
# no tray to show its icon in). Once a holder has gone away without handing its text over, it drops every copy
# after; then two copies of the program, one after the other.
export HOME=$OUT/home
rm -rf "$HOME" && mkdir -p "$HOME"
session_bus_start
DBUS_SESSION_BUS_ADDRESS=$session_bus_address xfce4-clipman >"$OUT/clipman.log" 2>&1 &
clipman=$!
clipman_owns() { "$X11_TOOLS/x11_clipboard_manager" owned && echo yes || echo no; }
require "xfce4-clipman owns CLIPBOARD_MANAGER" test "$(wait_for yes clipman_owns)" = yes
printf 'gone without a word' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
holder=$!
require "another program holds the clipboard" test "$(wait_for 'gone without a word' clipboard)" = "gone without a word"
kill "$holder" && wait "$holder" 2>/dev/null
sleep 0.5
for round in 1 2; do
    x11_start_program "$program"
    copy_password "xfce4-clipman, copy $round"
    exit_program "xfce4-clipman, copy $round"
    check "xfce4-clipman, copy $round: the password survives Выход" "$password" \
        "$(wait_for "$password" clipboard)"
    sleep 1
    check "xfce4-clipman, copy $round: and a second later" "$password" "$(clipboard)"
    check "xfce4-clipman, copy $round: Qt did not wait for it at the end" 0 "$(qt_waited)"
    check "xfce4-clipman, copy $round: Выход took under 2.5 s ($ended_ms ms)" yes "$(ended_soon)"
done

finish_checks

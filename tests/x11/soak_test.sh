#!/usr/bin/env bash
# A person who tries everything: a seeded random sequence of actions over the whole window of the real program, on
# its own Xvfb display, with real input (xdotool) and the real clipboard (xclip). Clicks on every control (list lines
# with Shift and Ctrl too), typing in the fields (numbers, non-numbers, long texts, Cyrillic, characters that
# Windows-1251 lacks), context-menu commands, large pastes (up to tens of thousands of characters, lines ended by
# CR LF, CR or LF), mode switches, spin-button presses and holds, and the keyboard (Tab, arrows, Space, Enter, ...).
# After every action the program must still run, its window must answer within a second and keep its place and one
# of its two sizes, and every dialog or menu left open is closed; every 50 actions, and at the end, the program
# must rest idle; at the end it must exit through Выход with status 0.
#
#   soak_test.sh <kestrilo> <folder of the x11 helpers> <output folder> [options]
#     --seed N       the random sequence (default: a new one, printed at the start); or KESTRILO_SOAK_SEED=N
#     --seconds N    stop after N seconds of actions, 0 for no limit (default 57); or KESTRILO_SOAK_SECONDS=N
#     --actions N    stop after N actions, 0 for no limit (default 0); or KESTRILO_SOAK_ACTIONS=N
#     --plan FILE    carry out the actions in FILE instead: the soak_plan.txt of an earlier run, perhaps cut down
# CTest runs the short form, about a minute. The long form, a few thousand actions (10 to 15 minutes):
#   bash tests/x11/soak_test.sh build/app/kestrilo build/tests/x11 /tmp/soak --seconds 0 --actions 4000
# A failure prints the seed, the action's number and the last actions, and saves soak_failure.png; the same seed
# with --seconds 0 --actions <number> replays the run up to the failure. The actions come from soak_plan.py, which
# makes every random choice from the seed; every run writes them to soak_plan.txt in the output folder, one a line,
# in the form --plan reads.
#
# What the soak keeps away from, and why:
# - Password counts stay under 300: a list of thousands of long passwords keeps the window busy for seconds, by
#   design. So the count field only receives typed texts of three digits at most and pastes that start with a
#   letter, and random keys never paste.
# - Выход is never clicked before the end. Keys can still press it when it has the focus: then the program must
#   have ended with status 0 after an action that sent Space or Enter, and it is started again.
# - Typing comes in bursts of 8 keys, as a fast typist's; long texts outside ASCII arrive by paste, since xdotool
#   changes the keyboard map twice for every character the map lacks.
set -uo pipefail
export LC_ALL=C.UTF-8 # texts are cut into characters, and xdotool types them, in UTF-8
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
program=$1
X11_TOOLS=$2
OUT=$3
shift 3
seed=${KESTRILO_SOAK_SEED:-}
seconds=${KESTRILO_SOAK_SECONDS:-57}
max_actions=${KESTRILO_SOAK_ACTIONS:-0}
plan_in=
while [ $# -gt 0 ]; do
    case $1 in
    --seed) seed=$2 ;;
    --seconds) seconds=$2 ;;
    --actions) max_actions=$2 ;;
    --plan) plan_in=$2 ;;
    *)
        echo "unknown option $1" >&2
        exit 2
        ;;
    esac
    shift 2
done

[ -n "$seed" ] || seed=$(((RANDOM << 15 | RANDOM) % 1000000))
actions_from="--seed $seed" # what replays this run
[ -n "$plan_in" ] && actions_from="--plan $plan_in"
echo "soak test; this run replays with: $actions_from"

# --- Carrying the actions out.

list_mode=0 # from the window's height, read after every action

# control_point <control> <x %> <y %>: "x y", the point at the given percentages of a control's inside, a pixel clear of
# its edges. A control hidden in this mode is clicked where it would be, kept within the window; a point on Выход
# moves just above it.
control_point() {
    local x y w h px py bottom=$((list_mode ? 205 : 155))
    read -r x y w h <<<"$(control_rect "$1")"
    px=$((x + 1 + $2 * (w - 3) / 100))
    py=$((y + 1 + $3 * (h - 3) / 100))
    [ "$py" -gt "$bottom" ] && py=$bottom
    read -r x y w h <<<"$(control_rect ExitBtn)"
    if [ "$px" -ge "$x" ] && [ "$px" -lt $((x + w)) ] && [ "$py" -ge "$y" ] && [ "$py" -lt $((y + h)) ]; then
        py=$((y - 3))
    fi
    echo "$px $py"
}

pointer() { # pointer <control> <x %> <y %> [xdotool commands after the move...]
    local px py
    read -r px py <<<"$(control_point "$1" "$2" "$3")"
    shift 3
    xdotool mousemove --window "$window" "$px" "$py" "$@"
}

late= # set when the window took over a second to answer in the middle of an action
settle() { # waits until the program has handled all input so far
    answers || late=${late:-"the window did not answer within 1 s in the middle of the action"}
}

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

wait_answering() { # wait_answering <ms>: waits, asking every 200 ms whether the window answers
    local end
    end=$(($(now_ms) + $1))
    while [ "$(now_ms)" -lt "$end" ]; do
        sleep 0.2
        settle
    done
}

soak_text() { "$X11_TOOLS/soak_text" "$@"; }

# Types as a fast typist does: bursts of 8 keys, the window catching up after each.
type_text() { # type_text <text, or "gen <seed> <characters> <pool>">
    local text=$1 i
    if [[ $text == gen\ * ]]; then
        # Tabs and line ends would move the focus or press a button: typed texts stay in their field.
        local generated
        read -r -a generated <<<"${text#gen }"
        text=$(soak_text "${generated[@]}" none 0 | tr -d '\t\r\n')
    fi
    for ((i = 0; i < ${#text}; i += 8)); do
        xdotool type --delay 12 -- "${text:i:8}"
        answers || late=${late:-"the window did not answer within 1 s after typing 8 characters"}
    done
}

# Opens a menu on the control, by a right click or by a key after a click, and picks an item by keys. The pointer
# leaves the menu first, as a hand does: a menu opens under the pointer, and an item it happens to light up would
# shift the keys' pick by one (and a menu closed under a pointer that has not moved does not open again at the next
# click on the same spot).
open_menu() { # open_menu <control> <right|key> <Escape|down:n|up:n>
    if [ "$2" = right ]; then
        pointer "$1" 50 50 click --delay 1 3
    else
        pointer "$1" 50 50 click --delay 1 1
        settle
        local pressed
        mapfile -t pressed < <(keys_by_code "$2")
        xdotool key "${pressed[@]}"
    fi
    settle
    xdotool mousemove 0 0
    settle
    case $3 in
    Escape) xdotool key Escape ;;
    down:* | up:*)
        local key=Down presses=()
        [[ $3 == up:* ]] && key=Up
        while [ ${#presses[@]} -lt "${3#*:}" ]; do presses+=("$key"); done
        xdotool key --delay 10 "${presses[@]}" Return
        ;;
    esac
}

hold_spin() { # hold_spin <y %> <ms> <wander 0|1>: presses a half, may leave it and come back halfway, releases
    pointer UpDownBtn 50 "$1" mousedown 1
    if [ "$3" = 1 ]; then
        wait_answering $(($2 / 2))
        pointer PassLength 50 50
        wait_answering 300
        pointer UpDownBtn 50 "$1"
        wait_answering $(($2 / 2))
    else
        wait_answering "$2"
    fi
    xdotool mouseup 1
}

may_press_button=0 # whether the action sent Space or Enter, which press a focused button, Выход among them
run_action() {
    local words
    eval "words=($1)"
    may_press_button=0
    case ${words[0]} in
    click) # click <control> <x %> <y %> <none|shift|ctrl> <clicks>
        local press=() release=() px py
        [ "${words[4]}" != none ] && press=(keydown "${words[4]}") release=(keyup "${words[4]}")
        read -r px py <<<"$(control_point "${words[1]}" "${words[2]}" "${words[3]}")"
        # xdotool waits the delay after every click, the last one too
        xdotool "${press[@]}" mousemove --window "$window" "$px" "$py" \
            click --repeat "${words[5]}" --delay $((words[5] > 1 ? 60 : 1)) 1 "${release[@]}"
        ;;
    type) # type <field> <replace|append|insert> <x %> <text>
        [[ ${words[4]} == *' '* ]] && may_press_button=1 # the field may be hidden, the focus elsewhere
        pointer "${words[1]}" "${words[3]}" 50 click --delay 1 1
        case ${words[2]} in
        replace) xdotool key ctrl+a BackSpace ;;
        append) xdotool key End ;;
        esac
        type_text "${words[4]}"
        ;;
    keys) # keys <key...>
        [[ " ${words[*]:1} " =~ [\ +](space|Return|KP_Enter)\  ]] && may_press_button=1 # with Ctrl or Shift too
        xdotool key --delay 10 "${words[@]:1}"
        ;;
    menu) # menu <output|field> <right|Menu|shift+F10> <Escape|down:n|up:n> <seed>
        [ "${words[3]}" != Escape ] && may_press_button=1 # the menu may not open, the Enter go elsewhere
        # The count field's own menu can paste: then a text of the soak's, which never reads as a number.
        if [ "${words[1]}" = PassCount ]; then
            { printf п && soak_text "${words[4]}" 12 mixed none 0; } | xclip -i -selection clipboard 2>/dev/null
        fi
        open_menu "${words[1]}" "${words[2]}" "${words[3]}"
        ;;
    paste) # paste <output|field> <seed> <characters> <pool> <line ends> <longest line>
        {
            [ "${words[1]}" = PassCount ] && printf п
            soak_text "${words[@]:2}"
        } | xclip -i -selection clipboard 2>/dev/null
        if [ "${words[1]}" = output ]; then
            may_press_button=1
            # The menu's last item is Очистить; the one above it Вставить, or Копировать while pasting is off.
            open_menu output right up:2
        else
            pointer "${words[1]}" 50 50 click --delay 1 1
            xdotool key End ctrl+v
        fi
        ;;
    spin) # spin <up|down> <click|hold> <ms> <wander 0|1>
        local y=80
        [ "${words[1]}" = up ] && y=20
        if [ "${words[2]}" = click ]; then
            pointer UpDownBtn 50 "$y" click --delay 1 1
        else
            hold_spin "$y" "${words[3]}" "${words[4]}"
        fi
        ;;
    hover) # hover <x %> <y %> <ms>
        pointer window "${words[1]}" "${words[2]}"
        wait_answering "${words[3]}"
        ;;
    *) soak_failed "the plan holds an action the soak does not know: $1" ;;
    esac
}

# --- Watching the program after every action.

known_captions=("$app_title" "Слишком много символов" "Слишком мало символов" "Ошибка при генерации пароля")
declare -A dialogs_seen
dismissals=0
keyboard_exits=0
recent=()

soak_failed() { # soak_failed <what went wrong...>: reports it with the way to replay it, and ends the test
    echo "FAIL: after action $n: $*"
    echo "  $actions_from; the last actions (all of them in $OUT/soak_plan.txt):"
    printf '    %s\n' "${recent[@]}"
    screenshot "$OUT/soak_failure.png"
    echo "  screenshot: $OUT/soak_failure.png"
    echo "  replay: soak_test.sh <kestrilo> <helpers> <output> $actions_from --seconds 0 --actions $n"
    failed=$((failed + 1))
    finish_checks
}

known_caption() {
    local caption
    for caption in "${known_captions[@]}"; do [ "$1" = "$caption" ] && return 0; done
    return 1
}

# Closes what the action left open: menus with Escape, message boxes with Return, Space or Escape in turn, the newest
# first (it is the one that takes input). Then gives the window the keyboard back, as a window manager does when a
# dialog closes. Sets main_geometry.
close_what_is_open() {
    local keys=(Return space Escape) last
    for _ in $(seq 20); do
        program_windows
        if [ ${#menus[@]} -gt 0 ]; then
            xdotool key Escape
        elif [ ${#dialogs[@]} -gt 0 ]; then
            last=$((${#dialogs[@]} - 1))
            known_caption "${dialog_names[last]}" ||
                soak_failed "a window the program should never show: \"${dialog_names[last]}\""
            dialogs_seen[${dialog_names[last]}]=$((${dialogs_seen[${dialog_names[last]}]:-0} + 1))
            xdotool windowfocus "${dialogs[last]}" key "${keys[dismissals % 3]}"
            dismissals=$((dismissals + 1))
        else
            [ "$focus" = "$window" ] || xdotool windowfocus "$window"
            return
        fi
        settle
    done
    soak_failed "a dialog or menu stays open: dialogs [${dialog_names[*]}], menus [${menus[*]}]"
}

# The window was silent for a second: reports that, with how long it stays silent and how busy the program is.
report_silence() { # report_silence <when>
    local waited=0 percent
    answers && soak_failed "$1; it answers again now"
    percent=$(cpu_percent 1)
    while [ "$waited" -lt 10 ] && ! answers; do waited=$((waited + 1)); done
    [ "$waited" -lt 10 ] &&
        soak_failed "$1; it answered about $((waited + 2)) s later, at $percent % of a processor meanwhile"
    soak_failed "$1, nor in the next 10 s (busy at $percent % of a processor)"
}

after_action() {
    local silent=
    program_running && ! answers && silent=1
    if ! program_running; then
        wait "$app"
        local status=$? signal=
        app=
        if [ "$status" -eq 0 ] && [ "$may_press_button" = 1 ]; then
            keyboard_exits=$((keyboard_exits + 1))
            echo "action $n: the keys pressed Выход; the program ended with status 0 and starts again"
            mv "$OUT/program.log" "$OUT/program.$keyboard_exits.log"
            x11_start_program "$program"
            list_mode=0
            return
        fi
        [ "$status" -gt 128 ] && signal=" (signal $(kill -l "$status"))"
        soak_failed "the program ended with status $status$signal"
    fi
    [ -n "$late" ] && report_silence "$late"
    [ -n "$silent" ] && report_silence "the window did not answer within 1 s"
    close_what_is_open
    case $main_geometry in
    "$single_geometry") list_mode=0 ;;
    "$list_geometry") list_mode=1 ;;
    *) soak_failed "the window left its place or size: ${main_geometry:-not shown}" ;;
    esac
}

x11_begin "$program" "$X11_TOOLS" "$OUT"
single_geometry=$(placed single) list_geometry=$(placed list)

plan_out=$OUT/soak_plan.txt
: >"$plan_out"
# The actions, from the planner, which makes every random choice: a plan file's whole, or the seed's in batches as
# they are carried out.
planner=$(dirname "$0")/soak_plan.py
planned=()
[ -n "$plan_in" ] && mapfile -t planned < <("$planner" --plan "$plan_in")
rest_every=50 # actions between two checks that the program rests while nothing happens
rested=0     # the action after which it last did
n=0
start=$SECONDS
while :; do
    [ "$max_actions" -gt 0 ] && [ "$n" -ge "$max_actions" ] && break
    [ "$seconds" -gt 0 ] && [ $((SECONDS - start)) -ge "$seconds" ] && break
    if [ -z "$plan_in" ] && [ "$n" -ge ${#planned[@]} ]; then
        mapfile -t -O "$n" planned < <("$planner" --seed "$seed" --from $((n + 1)) --count 100)
    fi
    [ "$n" -lt ${#planned[@]} ] || break
    line=${planned[n]}
    n=$((n + 1))
    echo "$n $line" >>"$plan_out"
    recent+=("$n: $line")
    [ ${#recent[@]} -gt 8 ] && recent=("${recent[@]:1}")
    late=
    run_action "$line"
    after_action
    if [ $((n % rest_every)) -eq 0 ]; then
        percent=$(cpu_percent 1)
        [ "$percent" -lt 10 ] || soak_failed "the program keeps $percent % of a processor busy while nothing" \
            "happens (it rested after action $rested)"
        rested=$n
    fi
done

summary=
for caption in "${!dialogs_seen[@]}"; do summary+=" \"$caption\" ${dialogs_seen[$caption]},"; done
echo "soak: $n actions in $((SECONDS - start)) s; dialogs dismissed:${summary:- none,}" \
    "Выход pressed by keys $keyboard_exits times"
require "the soak carried out actions" test "$n" -gt 0
passed=$((passed + 1)) # reached only when every action passed its checks
echo "PASS: soak: after each of $n actions the program ran, answered within 1 s and kept its window"
check_rests "after $n actions"
screenshot "$OUT/soak_end.png"

# The end: Выход, as a person leaves, and the program's own exit status.
read -r px py <<<"$(control_at ExitBtn)"
xdotool mousemove --window "$window" "$px" "$py" click --delay 1 1
if [ "$(wait_for gone program_state)" = gone ]; then
    wait "$app"
    status=$?
    app=
    check "Выход ends the program with status 0" 0 "$status"
else
    check "Выход ends the program" gone running
fi
finish_checks

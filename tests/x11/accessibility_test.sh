#!/usr/bin/env bash
# The window as a screen reader meets it, on an Xvfb display with its own session bus and AT-SPI bus. First through
# AT-SPI itself (pyatspi, atspi_probe.py): the controls' roles and names, the spin button's role, value, limits and
# actions, and the events a screen reader is sent when the length is stepped with the keys and when Check and
# Generate show their results. Then with Orca, speaking through speech-dispatcher's dummy output: what Orca's debug
# log says it spoke. The results come as Qt's announcement where the program's Qt has one (6.8 and later), otherwise
# as a notification the program shows; the build says which Qt that is.
set -uo pipefail
# shellcheck source=../display_session.sh
source "$(dirname "$0")/../display_session.sh"
probe_script=$(dirname "$0")/atspi_probe.py
program=$1 X11_TOOLS=$2 OUT=$3
qt_version=${KESTRILO_QT_VERSION:?the version of the Qt the program was built with, which the build passes to the tests}
IFS=. read -r qt_major qt_minor _ <<<"$qt_version"
if [ "$qt_major" -gt 6 ] || { [ "$qt_major" -eq 6 ] && [ "$qt_minor" -ge 8 ]; }; then
    announced_by=announcement
else
    announced_by=notification
fi
echo "Qt $qt_version: the results are announced through the $announced_by"
x11_start_display
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORMTHEME='' QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export HOME=$OUT/home XDG_CONFIG_HOME=$OUT/home/config XDG_DATA_HOME=$OUT/home/data XDG_CACHE_HOME=$OUT/home/cache
rm -rf "$HOME"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
# A session bus of the test's own, on which the program and the screen reader find the AT-SPI bus.
session_bus_start
export DBUS_SESSION_BUS_ADDRESS=$session_bus_address

launcher='' listener='' orca=''
speech_dispatchers() { pgrep -x speech-dispatc; } # the speech servers Orca started: the test's namespace's only
a11y_cleanup() {
    local pid
    [ -n "$listener" ] && kill "$listener" 2>/dev/null
    [ -n "$orca" ] && kill "$orca" 2>/dev/null
    for pid in $(speech_dispatchers); do kill "$pid" 2>/dev/null; done
    [ -n "$launcher" ] && kill "$launcher" 2>/dev/null
    x11_cleanup
}
trap a11y_cleanup EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$OUT/at-spi-bus-launcher.log" 2>&1 &
launcher=$!

probe() { /usr/bin/python3 "$probe_script" "$app" "$@" 2>>"$OUT/probe.log"; }
# AT-SPI's roles by value (AtspiRole): the same on every release, where the names a screen reader shows are not.
role_check_box=7 role_label=29 role_push_button=43 role_radio_button=44 role_spin_button=52 role_text=61
role_notification=101
x11_start_program "$program"
require "the program's controls are on the AT-SPI bus" \
    test "$(wait_for $role_push_button probe role Генерировать)" = $role_push_button

# Roles and names.
check "the length field is named by its label (and the label itself)" $role_label,$role_text \
    "$(probe role "Кол-во знаков в пароле:")"
check "a class switch is a check box" $role_check_box "$(probe role Цифры)"
check "a mode is a radio button" $role_radio_button "$(probe role "один пароль")"
check "the spin button is a spin button" $role_spin_button "$(probe role "Знаков в пароле")"
check "its value is the length, from 1 to 255 in steps of 1" "1 1 255 1" "$(probe value "Знаков в пароле")"
check "its actions increase and decrease" "Increase,Decrease" "$(probe actions "Знаков в пароле")"

# The events, as they come.
# Python itself in the background, not a shell running it, so that the listener's number is the one to end.
/usr/bin/python3 "$probe_script" "$app" listen >"$OUT/events.txt" 2>>"$OUT/probe.log" &
listener=$!
listening() { head -n 1 "$OUT/events.txt"; }
require "the event listener runs" test "$(wait_for listening listening)" = listening
spin_values() {
    grep "^object:property-change:accessible-value|$role_spin_button|" "$OUT/events.txt" | cut -d'|' -f5 | xargs
}
shown_notifications() {
    grep "^object:state-changed:showing|$role_notification|.*|1|" "$OUT/events.txt" | cut -d'|' -f3
}
# The text of the last announcement, or the name of the last notification shown, as the program's Qt has them.
announcements() { grep "^object:announcement|" "$OUT/events.txt" | cut -d'|' -f5; }
last_announced() {
    if [ $announced_by = announcement ]; then announcements | tail -n 1; else shown_notifications | tail -n 1; fi
}
# Each announcement's politeness, by AtspiLive's value: 1 polite, 2 assertive.
politeness() { grep "^object:announcement|" "$OUT/events.txt" | cut -d'|' -f4 | xargs; }

check "the increase action steps the length up" "done" "$(probe "do" "Знаков в пароле" Increase)"
check "and the value follows" "2 1 255 1" "$(wait_for "2 1 255 1" probe value "Знаков в пароле")"
check "the decrease action steps it down" "done" "$(probe "do" "Знаков в пароле" Decrease)"
check "a value-change event for each step" "2 1" "$(wait_for "2 1" spin_values)"

# The keys: from "свой пароль", Left over the disabled Check button onto the spin button, then Up, Up, Down.
click_on OwnPass
click_on OwnPass # checked and unchecked again: only the focus stays
# Each key only once the event of the one before has come: the listener reads the value when it handles an event.
keys Left Up
wait_for "2 1 2" spin_values >/dev/null
keys Up
wait_for "2 1 2 3" spin_values >/dev/null
keys Down
check "Up, Up, Down on the spin button: a value-change event for each, 2, 3, 2" "2 1 2 3 2" \
    "$(wait_for "2 1 2 3 2" spin_values)"

# Check: the rating is announced.
click_on OwnPass
click_on GnrtdPass && xdotool type ab
click_on CheckBtn
check "Check announces the rating" "Стойкость пароля: 67%" "$(wait_for "Стойкость пароля: 67%" last_announced)"
# Generate, single mode: the password is announced. The length is 2 now.
click_on GenBtn
generated=$(wait_for x last_announced)
check "Generate announces the password" yes "$([[ $generated =~ ^Пароль:\ ..$ ]] && echo yes || echo no)"
# Generate, list mode: the number of passwords.
click_on PassList
require "the list mode is shown" window_sized list
click_on PassCount && keys ctrl+a && xdotool type 3
click_on GenBtn
check "Generate in the list mode announces the number of passwords" "Паролей в списке: 3" \
    "$(wait_for "Паролей в списке: 3" last_announced)"
if [ $announced_by = announcement ]; then
    # Polite: after what the screen reader is saying, not cutting it off.
    check "the announcements are polite" "1 1 1" "$(politeness)"
    check "no notification is shown" "" "$(shown_notifications | xargs)"
    require "the program's objects are counted by role" test "$(probe count $role_push_button)" -gt 0
    check "the program has no notification object" 0 "$(probe count $role_notification)"
else
    check "the program has one notification object" 1 "$(probe count $role_notification)"
fi
kill "$listener"
listener=
click_on ExitBtn
check "exit ends the program" gone "$(wait_for gone program_state)"
app=

# Orca, speaking to speech-dispatcher's dummy output; its debug log holds what it spoke.
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
/usr/bin/python3 "$(dirname "$0")/orca_line_log.py" "$OUT/orca.log" >"$OUT/orca.out" 2>&1 &
orca=$!
orca_speech=$(dirname "$0")/orca_speech.py
spoken_count() { "$orca_speech" count "$OUT/orca.log"; } # how many utterances Orca has spoken
# heard_since <utterances before> <words>...: whether Orca spoke each of the words since then, in any order and in any
# number of utterances, waiting up to 30 s (orca_speech.py says how the words are found).
heard_since() {
    local before=$1
    shift
    for _ in $(seq 300); do
        "$orca_speech" heard "$OUT/orca.log" "$before" "$@" && { echo yes; return; }
        sleep 0.1
    done
    echo no
}
require "Orca speaks" test "$(heard_since 0 "Screen reader on")" = yes
# The window only once Orca tracks the focus: Orca speaks first and starts listening after, and one that finds the
# window already there when it starts presents it but then hears none of its focus changes.
orca_tracks_focus() {
    for _ in $(seq 300); do
        [ "$(/usr/bin/python3 "$probe_script" "$orca" listens object:state-changed:focused 2>>"$OUT/probe.log")" = yes ] &&
            { echo yes; return; }
        sleep 0.1
    done
    echo no
}
require "Orca tracks the focus" test "$(orca_tracks_focus)" = yes
x11_start_program "$program"
require "Orca presents the window" test "$(heard_since 0 "$window_caption")" = yes

before=$(spoken_count)
click_on OwnPass
click_on OwnPass
keys Left
require "Orca presents the spin button with the length" \
    test "$(heard_since "$before" "Знаков в пароле" "spin button" 1)" = yes
for step in Up:2 Up:3 Down:2; do
    before=$(spoken_count)
    keys "${step%:*}"
    check "Orca speaks the new length after ${step%:*}: ${step#*:}" yes "$(heard_since "$before" "${step#*:}")"
done

# Orca says "notification" before a notification's name; an announcement it speaks as it comes.
spoken_as=()
[ $announced_by = notification ] && spoken_as=(notification)
click_on OwnPass
# The password is set through AT-SPI: with a screen reader, Qt 6.4 hands each key to it first over the bus and loses
# a key whose answer does not come, so typed keys are not a step this check can stand on.
click_on GnrtdPass
require "the own password is ab" test "$(wait_for ab probe settext "Пароль:" ab)" = ab
before=$(spoken_count)
click_on CheckBtn
check "Orca speaks the rating after Check" yes "$(heard_since "$before" "${spoken_as[@]}" "Стойкость пароля: 67%")"
before=$(spoken_count)
click_on GenBtn
copied_password() { click_on CopyBtn >/dev/null; clipboard; }
password=$(copied_password)
require "Generate made a password of 2 characters" test "${#password}" -eq 2
check "Orca speaks the password after Generate" yes "$(heard_since "$before" "${spoken_as[@]}" "Пароль: $password")"
click_on ExitBtn
check "exit ends the program" gone "$(wait_for gone program_state)"
app=

finish_checks

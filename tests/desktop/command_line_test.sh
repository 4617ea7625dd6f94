#!/usr/bin/env bash
# The program's command line: --help and --version answer with status 0 without any display; the keeper's option
# given by hand says what it is for; every other argument is ignored and the window starts.
#   command_line_test.sh <kestrilo>
set -uo pipefail
program=$1
version=${KESTRILO_VERSION:?the version, which the build passes to the tests}

# shellcheck source=../checks.sh
source "$(dirname "$0")/../checks.sh"

# answer <language> <arguments...>: the status and the first line printed, with no display of any kind.
answer() {
    local language=$1 output status
    shift
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES LANG="$language" \
        "$program" "$@" 2>&1)
    status=$?
    echo "$status ${output%%$'\n'*}"
}

check "--version" "0 Kestrilo $version" "$(answer C.UTF-8 --version)"
check "--help in English" "0 Usage: kestrilo [--help | --version]" "$(answer C.UTF-8 --help)"
check "--help in Russian" "0 Использование: kestrilo [--help | --version]" "$(answer ru_RU.UTF-8 --help)"
check "--help after an argument it ignores" "0 Usage: kestrilo [--help | --version]" "$(answer en_GB.UTF-8 -x file --help)"

# Without a display for the window: a message that says so, not Qt's abort with advice to reinstall.
runtime=$(mktemp -d)
no_session=$(XDG_RUNTIME_DIR=$runtime answer C.UTF-8)
check "no display: status 1 and why" "1 kestrilo: there is no graphical session to open the window in (neither \
DISPLAY nor WAYLAND_DISPLAY is set)." "$no_session"
check "no display, in Russian" "1 kestrilo: окно открыть негде: нет графического сеанса (не заданы ни DISPLAY, ни \
WAYLAND_DISPLAY)." "$(XDG_RUNTIME_DIR=$runtime answer ru_RU.UTF-8 -x)"
rm -rf "$runtime"

# The keeper's option given by hand, with no text on a socket: it says what it is for, starts nothing, and fails.
runtime=$(mktemp -d)
for kind in "" x11; do
    check "--keep-clipboard $kind by hand: status 2 and why" \
        "2 $program: --keep-clipboard is Kestrilo's own: it keeps a copied text on the clipboard after the window \
closes, and only the program itself starts it." "$(XDG_RUNTIME_DIR=$runtime answer C.UTF-8 --keep-clipboard $kind </dev/null)"
done
rm -rf "$runtime"

# Other arguments are ignored: the program starts its window (here on Qt's offscreen platform) and runs until asked
# to stop.
runtime=$(mktemp -d)
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen "$program" --unknown file >/dev/null 2>&1 &
app=$!
sleep 1
check "unknown arguments: the window starts" "running" "$(kill -0 "$app" 2>/dev/null && echo running || echo gone)"
kill -TERM "$app" 2>/dev/null
wait "$app"
check "unknown arguments: ends with status 0 when asked to stop" "0" "$?"
rm -rf "$runtime"

finish_checks

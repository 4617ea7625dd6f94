# shellcheck shell=bash
# Checks for the shell tests, sourced by each: check compares, require checks a step that later checks stand on,
# finish_checks reports and sets the exit status.

passed=0
failed=0

# slack <n>: a margin of the test's own on a bound of time (ms) or memory (MiB), for the machine rather than the
# program, widened under the sanitizers by the one factor the test command states (KESTRILO_TEST_SLOWDOWN). The
# program's own bounds, which the margin is added to, are never widened.
slack() { echo $(($1 * ${KESTRILO_TEST_SLOWDOWN:-1})); }

check() { # check <what> <expected> <actual>
    if [ "$2" == "$3" ]; then
        echo "PASS: $1"
        passed=$((passed + 1))
    else
        echo "FAIL: $1: expected [$2], got [$3]"
        failed=$((failed + 1))
    fi
}

# require <what> <command...>: passes when the command succeeds. When it fails, the step did not happen, every
# check after it would only measure that, so the test stops here, failed, and says which step it was.
require() {
    local what=$1
    shift
    if "$@"; then
        echo "PASS: $what"
        passed=$((passed + 1))
    else
        echo "FAIL: $what; the checks after it stand on it, so the test stops here"
        failed=$((failed + 1))
        finish_checks
    fi
}

not_empty() { [ -n "$1" ]; } # not_empty <text>, for require

# Called on every failure path a test ends on; a test may set it to show what the program said.
on_failure() { :; }

finish_checks() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ] || on_failure
    [ "$failed" -eq 0 ]
    exit
}

# Every test runs held in a process namespace of its own (process_holder.py), where /proc shows only the processes
# the test started: they end with it, and whatever it left running is named and fails it. A test started by hand
# holds itself so, with the holder's options that the test set before (--keep-sudo for one that uses sudo): a test
# sources this file before it takes its arguments apart, so that it starts again with them whole.
process_holder=$(dirname "${BASH_SOURCE[0]}")/process_holder.py
[ -v hold_options ] || hold_options=()
if [ "${KESTRILO_HELD_NAMESPACE:-}" != "$(readlink /proc/$$/ns/pid)" ]; then
    exec "$process_holder" "${hold_options[@]}" -- bash "$0" "$@"
fi

# root_available: whether a command can run as root here (as_root): as root, or through sudo without a password. A
# test that reads what only root may (the counters of the program, which makes itself unreadable to the user's other
# processes) is held with --keep-sudo, so that sudo works in its namespace.
root_available() { [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi; } # as_root <command...>, once root_available

# Ends every process the test started but the test's own shell and those it runs in, whatever started them (a
# session bus, a bus a program started, a daemon a bus started, a keeper); called last when a test ends, however it
# ends.
end_test_processes() { "$process_holder" --end-others; }

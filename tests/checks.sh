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

# Every process a test starts carries the test's mark in its environment, so that its end finds them all, also those
# that left their parent (a session bus, a bus a program started, a daemon a bus started).
if [ -z "${KESTRILO_TEST_MARK:-}" ]; then
    KESTRILO_TEST_MARK=$$-$(date +%s%N)
    export KESTRILO_TEST_MARK
fi

# The processes that carry this test's mark, but the test's own shell and those it runs in.
marked_processes() {
    local pid=$BASHPID ancestors=" " environ stat
    while [ -r "/proc/$pid/stat" ] && [ "$pid" -gt 1 ]; do
        ancestors+="$pid "
        stat=$(<"/proc/$pid/stat")
        read -r _ pid _ <<<"${stat##*) }"
    done
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [[ $ancestors == *" $pid "* ]] && continue
        { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "KESTRILO_TEST_MARK=$KESTRILO_TEST_MARK" && echo "$pid"
    done
}

# Ends every process the test started, whatever started it; called last when a test ends, however it ends.
end_test_processes() {
    local signal left
    for signal in TERM TERM TERM KILL; do
        left=$(marked_processes)
        [ -n "$left" ] || return 0
        # shellcheck disable=SC2086
        kill -s "$signal" $left 2>/dev/null
        sleep 0.5
    done
}

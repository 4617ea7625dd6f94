# shellcheck shell=bash
# Checks shared by the package's tests, sourced by each: check compares, require checks a step that later checks
# stand on and stops the test when it did not happen, finish_checks reports and sets the exit status. Everything is
# printed to stdout: autopkgtest takes any output on stderr for a failure. A copy of tests/checks.sh's words: the
# package's tests check the installed program and stand on nothing of the source tree outside debian/tests.

passed=0
failed=0
check() { # check <what> <expected> <actual>
    if [ "$2" == "$3" ]; then
        echo "PASS: $1"
        passed=$((passed + 1))
    else
        echo "FAIL: $1: expected [$2], got [$3]"
        failed=$((failed + 1))
    fi
}
require() { # require <what> <command...>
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
not_empty() { [ -n "$1" ]; }
on_failure() { :; } # a test sets it to show what the program said
finish_checks() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ] || on_failure
    [ "$failed" -eq 0 ]
    exit
}

# The upstream version of the package under test, from the changelog's latest entry (the test runs in the source
# tree's root): without an epoch and, where there is one, a Debian revision.
changelog_version() {
    local entry
    entry=$(sed -n '1s/^kestrilo (\([^)]*\)).*/\1/p' debian/changelog)
    entry=${entry#*:}
    [[ "$entry" != *-* ]] || entry=${entry%-*}
    echo "$entry"
}

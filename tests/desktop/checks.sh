# Checks for the shell tests here, sourced by each: check compares, finish_checks reports and sets the exit status.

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

finish_checks() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}

#!/usr/bin/env bash
# Runs a shell test with every sanitizer report written to a file of its own, and fails the test when any process it
# started wrote one: the program, its keeper or a helper of the tests, whose exit status the test may never see (a
# report at the program's end, or from the keeper, which outlives the program).
#   sanitizer_reports.sh COMMAND...
set -uo pipefail
reports=$(mktemp -d "${TMPDIR:-/tmp}/kestrilo-sanitizer-reports.XXXXXX")
trap 'rm -rf "$reports"' EXIT
# A test may run the program as a user of its own (sway refuses root).
chmod 1777 "$reports"
# LeakSanitizer writes where AddressSanitizer does; its suppressions are copied where any user may read them.
if [ -n "${KESTRILO_LSAN_SUPPRESSIONS:-}" ]; then
    cp "$KESTRILO_LSAN_SUPPRESSIONS" "$reports/lsan.supp"
    chmod 644 "$reports/lsan.supp"
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$reports/lsan.supp"
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$reports/asan"
# A test that its build marks so (KESTRILO_LEAK_CHECK=off) runs without LeakSanitizer; the other sanitizers stay.
[ "${KESTRILO_LEAK_CHECK:-on}" = off ] && ASAN_OPTIONS+=:detect_leaks=0
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$reports/ubsan"
"$@"
status=$?
mapfile -t written < <(find "$reports" -type f -size +0c ! -name lsan.supp | sort)
if [ ${#written[@]} -gt 0 ]; then
    echo "Sanitizer reports of the processes this test started:" >&2
    for report in "${written[@]}"; do
        echo "--- ${report##*/}" >&2
        cat "$report" >&2
    done
    exit 1
fi
exit "$status"

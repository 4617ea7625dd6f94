#!/usr/bin/env bash
# A long fuzzing campaign, by hand after the test command: each target in turn, one process at a time, for the given CPU
# minutes from its kept corpus (on a busy machine, or at a low priority, that takes longer on the clock); then the
# inputs that reach new coverage are merged into the kept corpus (tests/fuzz/corpus/<target>/), and a coverage build
# replays everything to report, per target, the runs, the edges reached and the lines of the target's own code left
# uncovered (llvm-cov). A finding stops the campaign with its input.
#   fuzz-campaign.sh [minutes per target, 30] [target...]
# Builds into build-fuzz/ and build-fuzz-coverage/; the campaign's corpora and logs are in build-fuzz/campaign/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

minutes=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || read -r -a targets < <(bash scripts/fuzz.sh targets)

# The code each target is there for, whose uncovered lines are listed.
sources_of() {
    case "$1" in
    score_fuzzer) echo engine/strength.cpp engine/strength_meter.h engine/portable_score_arithmetic.h \
        engine/x87_score_arithmetic.h engine/extended_float.h engine/wide_multiply.h ;;
    generator_fuzzer) echo engine/generator.cpp engine/char_pool.h engine/char_pool.cpp ;;
    list_lines_fuzzer) echo engine/list_lines.cpp ;;
    win1251_fuzzer) echo widgets/win1251.cpp ;;
    str_to_int_fuzzer) echo widgets/str_to_int.cpp ;;
    keeper_fuzzer) echo clipboard/keeper/keeper_protocol.cpp ;;
    *) return 1 ;;
    esac
}

bash scripts/fuzz.sh build build-fuzz
bash scripts/fuzz.sh build build-fuzz-coverage coverage
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
export ASAN_OPTIONS="abort_on_error=1:allocator_may_return_null=0"

hz=$(getconf CLK_TCK)
interrupted=72
fuzzer=
trap '[ -z "$fuzzer" ] || kill "$fuzzer" 2>/dev/null' EXIT
summary=build-fuzz/campaign/summary.txt
mkdir -p build-fuzz/campaign
: >"$summary"
for target in "${targets[@]}"; do
    binary="build-fuzz/tests/fuzz/$target"
    work="build-fuzz/campaign/$target"
    mkdir -p "$work/corpus" "$work/artifacts"
    # The clock's bound only ends a campaign that gets under a sixth of a processor.
    options=(-interrupt_exit_code="$interrupted" -max_total_time=$((minutes * 60 * 6)) -max_len=4096 -timeout=20
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work/artifacts/")
    [ -f "tests/fuzz/$target.dict" ] && options+=(-dict="tests/fuzz/$target.dict")
    echo "$target: fuzzing for $minutes CPU minutes"
    status=0
    "$binary" "${options[@]}" "$work/corpus" "tests/fuzz/corpus/$target" >"$work/log" 2>&1 &
    fuzzer=$!
    # Its CPU time, read every few seconds; once it has had its minutes it is interrupted, which libFuzzer answers
    # with its final figures and its interrupt status.
    ticks=0
    while read -r stat 2>/dev/null <"/proc/$fuzzer/stat"; do
        # Its user and system times, after its name.
        read -r -a fields <<<"${stat##*) }"
        ticks=$((fields[11] + fields[12]))
        if [ "$ticks" -ge $((minutes * 60 * hz)) ]; then
            kill -INT "$fuzzer"
            break
        fi
        sleep 2
    done
    wait "$fuzzer" || status=$?
    fuzzer=
    [ $status -ne "$interrupted" ] || status=0
    cpu=$((ticks / hz))
    for input in "$work/artifacts"/*; do
        [ -f "$input" ] || continue
        echo "$target: finding $(basename "$input"), in hexadecimal:"
        od -An -tx1 -v "$input"
        status=1
    done
    if [ $status -ne 0 ]; then
        tail -n 60 "$work/log"
        echo "$target: the campaign found a fault (status $status); its log: $work/log" >&2
        exit 1
    fi

    # The kept corpus takes only the inputs that reach coverage it lacks, each at most 4 KiB.
    "$binary" -merge=1 -max_len=4096 "tests/fuzz/corpus/$target" "$work/corpus" >"$work/merge.log" 2>&1

    # Edges: libFuzzer's count at the end against the instrumented edges of the program.
    edges_total=$(grep -oE 'Loaded 1 modules +\([0-9]+ inline 8-bit counters\)' "$work/log" | grep -oE '[0-9]+ inline' |
        grep -oE '[0-9]+')
    last=$(grep -E '^#[0-9]+' "$work/log" | tail -n 1)
    runs=$(grep -oE '^stat::number_of_executed_units: +[0-9]+' "$work/log" | grep -oE '[0-9]+$')
    edges=$(echo "$last" | grep -oE 'cov: [0-9]+' | grep -oE '[0-9]+')

    # Lines and regions of the target's own code, replaying the kept corpus and the campaign's.
    coverage="build-fuzz-coverage/campaign/$target"
    rm -rf "$coverage"
    mkdir -p "$coverage"
    LLVM_PROFILE_FILE="$root/$coverage/%p.profraw" "build-fuzz-coverage/tests/fuzz/$target" -runs=0 \
        "tests/fuzz/corpus/$target" "$work/corpus" >"$coverage/replay.log" 2>&1
    llvm-profdata merge -sparse "$coverage"/*.profraw -o "$coverage/profdata"
    read -r -a sources < <(sources_of "$target")
    {
        echo "== $target: $runs runs in $cpu s of CPU time; libFuzzer edges $edges of $edges_total instrumented" \
            "(the whole program's, Qt-facing layers included)"
        llvm-cov report "build-fuzz-coverage/tests/fuzz/$target" -instr-profile="$coverage/profdata" "${sources[@]}"
        echo "Lines of the target's code never run:"
        llvm-cov show "build-fuzz-coverage/tests/fuzz/$target" -instr-profile="$coverage/profdata" "${sources[@]}" \
            -show-line-counts | awk '/^\/.*:$/ { file = $0 } /^ *[0-9]+\| *0\|/ { print file " " $0 }'
    } | tee -a "$summary"
done
echo "Summary in $summary"

#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in a
# build folder of their own, as the fuzz preset (fuzz-coverage with coverage) configures them, and runs one over its kept corpus for a fixed number of inputs, as CTest does (label
# fuzz). A finding fails the run, and the input that found it is printed in hexadecimal.
#   fuzz.sh build <build folder> [coverage]   configure and build every target (coverage: with llvm-cov's counters)
#   fuzz.sh run <build folder> <target>       the target's bounded run
#   fuzz.sh targets                           the targets' names
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

targets=(score_fuzzer generator_fuzzer list_lines_fuzzer win1251_fuzzer str_to_int_fuzzer keeper_fuzzer)

# Each target's bounded run: inputs tried (about 20 s each on a 2-core AMD EPYC) and the longest input it makes.
runs_of() {
    case "$1" in
    score_fuzzer) echo "80000 1024" ;;
    generator_fuzzer) echo "1000 1024" ;;
    list_lines_fuzzer) echo "120000 1024" ;;
    win1251_fuzzer) echo "140000 1024" ;;
    str_to_int_fuzzer) echo "400000 256" ;;
    keeper_fuzzer) echo "300000 1024" ;;
    *) return 1 ;;
    esac
}

# What every run sets: UndefinedBehaviorSanitizer's findings end the run like AddressSanitizer's.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
export ASAN_OPTIONS="abort_on_error=1:allocator_may_return_null=0"

# Prints every input the run left as a finding, in hexadecimal, with how to replay it.
print_findings() {
    local binary=$1 artifacts=$2 found=0
    for input in "$artifacts"/*; do
        [ -f "$input" ] || continue
        found=1
        echo "Finding $(basename "$input") ($(stat -c %s "$input") bytes), in hexadecimal:"
        od -An -tx1 -v "$input"
        echo "Replay: $binary $input"
    done
    return $found
}

case "${1:-}" in
build)
    dir=${2:?build folder}
    preset=fuzz
    [ "${3:-}" = coverage ] && preset=fuzz-coverage
    cmake -S "$root" --preset "$preset" -B "$dir"
    cmake --build "$dir" --parallel "$(nproc)" --target "${targets[@]}"
    ;;
run)
    dir=${2:?build folder}
    target=${3:?target}
    runs_of "$target" >/dev/null || { echo "$target: no such fuzz target (the targets: ${targets[*]})" >&2; exit 2; }
    read -r runs max_len < <(runs_of "$target")
    binary="$dir/tests/fuzz/$target"
    [ -x "$binary" ] || { echo "$binary is not built: run $0 build $dir first" >&2; exit 1; }
    work="$dir/fuzz-run/$target"
    rm -rf "$work"
    mkdir -p "$work/new" "$work/artifacts"
    options=(-seed=1 -runs="$runs" -max_len="$max_len" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1
        -artifact_prefix="$work/artifacts/")
    dictionary="$root/tests/fuzz/$target.dict"
    [ -f "$dictionary" ] && options+=(-dict="$dictionary")
    # New inputs go to the first folder, a scratch one: the kept corpus is only read.
    status=0
    "$binary" "${options[@]}" "$work/new" "$root/tests/fuzz/corpus/$target" >"$work/log" 2>&1 || status=$?
    if ! print_findings "$binary" "$work/artifacts" || [ $status -ne 0 ]; then
        tail -n 60 "$work/log"
        echo "$target: a property did not hold or the run failed (status $status); its log: $work/log"
        exit 1
    fi
    # The run went through the corpus and the inputs it was given.
    grep -E '^#[0-9]+[[:space:]]+INITED' "$work/log" >/dev/null || { echo "$target: never started" >&2; exit 1; }
    done_line=$(grep -E '^Done [0-9]+ runs' "$work/log") || { echo "$target: did not finish its runs" >&2; exit 1; }
    echo "$target: $done_line; $(grep -E '^stat::(number_of_executed_units|peak_rss_mb|new_units_added)' \
        "$work/log" | tr '\n' ' ')"
    echo "$target: coverage at the end: $(grep -E '^#[0-9]+' "$work/log" | tail -n 1)"
    ;;
targets)
    echo "${targets[@]}"
    ;;
*)
    echo "usage: $0 build <build folder> [coverage] | run <build folder> <target> | targets" >&2
    exit 2
    ;;
esac

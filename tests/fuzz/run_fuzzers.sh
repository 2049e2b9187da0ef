#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60), all at once, each on a copy of its seed
# corpus in a temporary folder. Builds the fuzz folder first (build-fuzz, or the folder named by
# TESSEL_FUZZ_BUILD_DIR) when needed. Exit status 1 on any finding (crash, sanitizer report,
# failed check, hang, memory limit), after printing the target's report and the input that
# caused it in hexadecimal; the input is also kept beside the report. Exit status 77 (skipped)
# without clang, or when a target could not be built.
#
#   tests/fuzz/run_fuzzers.sh [SECONDS]
set -euo pipefail

seconds="${1:-60}"
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
    echo "usage: $0 [SECONDS]   (a whole number of seconds, 1 or more)" >&2
    exit 2
fi

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${TESSEL_FUZZ_BUILD_DIR:-$root/build-fuzz}"

if ! command -v "${CXX:-clang++}" >/dev/null 2>&1; then
    echo "SKIP: ${CXX:-clang++} is not installed: the fuzz targets need clang's libFuzzer"
    exit 77
fi
if [[ ! -f $build/build.ninja ]]; then
    CXX="${CXX:-clang++}" cmake -S "$root" -B "$build" -G Ninja -DTESSEL_FUZZ=ON \
        -DTESSEL_TESTS=OFF -DTESSEL_STATIC_READER=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target fuzz_targets

# Target, then its own options: the reader's documents may fill the text area.
targets=(
    "fuzz_reader -max_len=16384"
    "fuzz_volumes -max_len=65536"
    "fuzz_key_decoder"
    "fuzz_tessel_source"
    "fuzz_markdown_import"
    "fuzz_volume_segment -max_len=4096"
)

work="$(mktemp -d "${TMPDIR:-/tmp}/tessel-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT

declare -A pids
unbuilt=()
for entry in "${targets[@]}"; do
    read -r name options <<<"$entry"
    binary="$build/tests/fuzz/$name"
    if [[ ! -x $binary ]]; then
        echo "$name: not built (its library is missing), skipped"
        unbuilt+=("$name")
        continue
    fi
    mkdir -p "$work/$name/artifacts"
    cp -R "$root/tests/fuzz/corpus/$name" "$work/$name/corpus"
    # shellcheck disable=SC2086 # the options are words
    "$binary" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/$name/artifacts/" $options "$work/$name/corpus" \
        >"$work/$name/log" 2>&1 &
    pids[$name]=$!
done

failed=0
for entry in "${targets[@]}"; do
    read -r name _ <<<"$entry"
    [[ -n ${pids[$name]:-} ]] || continue
    status=0
    wait "${pids[$name]}" || status=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log")"
    speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name/log")"
    shopt -s nullglob
    findings=("$work/$name/artifacts/"*)
    shopt -u nullglob
    if ((status == 0 && ${#findings[@]} == 0)); then
        echo "$name: no finding in ${seconds} s (${runs:-?} runs, ${speed:-?} per second)"
        continue
    fi
    failed=1
    echo "$name: FINDING (exit status $status)"
    echo "----- $name report -----"
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse|INITED)' "$work/$name/log" | tail -n 80
    for finding in "${findings[@]}"; do
        kept="$build/tests/fuzz/$(basename "$finding")"
        cp "$finding" "$kept"
        echo "----- $name input $(basename "$finding") ($(wc -c <"$finding") bytes, kept as $kept) -----"
        od -An -tx1 -v "$finding"
    done
done
if ((failed == 0 && ${#unbuilt[@]} > 0)); then
    echo "SKIP: fuzz targets not built, their libraries missing: ${unbuilt[*]}"
    exit 77
fi
exit "$failed"

#!/usr/bin/env bash
# Every Markdown file under /usr/share/doc (the .gz ones decompressed), which no one here wrote,
# bound twice: as it is and with --transliterate. Each binds without an error, or fails with
# errors at FILE:LINE:COLUMN of its own, each checked against the character it names (a
# misplaced error fails the test), or is refused by the read limit that names its size; a
# file no larger than the largest book (64 volumes of 49,999 bytes) refused by the read limit
# fails the test. Reports the figures of both passes, how many volumes each book bound needed,
# and the volumes of each book of more than four.
# Bounded: each pass has half the time, and files left when
# it is up are counted as such.
set -uo pipefail
bin="${TESSEL_BIN:?TESSEL_BIN names the folder of tessel and tessel-reader}"
budget="${TESSEL_CORPUS_SECONDS:-60}"
corpus="${TESSEL_CORPUS:-/usr/share/doc}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d /tmp/tessel-corpus-XXXXXX)"
trap 'rm -rf "$work"' EXIT

mapfile -t files < <(find "$corpus" \( -name '*.md' -o -name '*.md.gz' -o -name '*.markdown' \) \
                          -type f 2>/dev/null | sort)
if [ ${#files[@]} -eq 0 ]; then
    echo "SKIP: markdown corpus: no Markdown files under $corpus"
    exit 77
fi
check_places=1
if ! command -v python3 >/dev/null; then
    echo "markdown corpus: python3 is missing: the errors' places are not checked"
    check_places=0
fi

failures=0
largest_book=$((64 * 49999))
run_pass() { # NAME OPTION...
    local name="$1"
    shift
    local bound=0 positioned=0 errors=0 too_big=0 unreadable=0 left=0 start=$SECONDS
    local pass_budget=$((budget / 2)) n=0
    local checks=() # MARKDOWN ERRORS NAME of each bind that failed
    local -A volumes=() # the books bound, by their number of volumes
    for file in "${files[@]}"; do
        n=$((n + 1))
        if (( SECONDS - start >= pass_budget )); then
            left=$((left + 1))
            continue
        fi
        input="$work/$name-$n.md"
        case "$file" in
            *.gz) gzip -dc "$file" >"$input" 2>/dev/null || { unreadable=$((unreadable + 1)); continue; } ;;
            *) cp "$file" "$input" 2>/dev/null || { unreadable=$((unreadable + 1)); continue; } ;;
        esac
        errors_file="$work/$name-$n.err"
        "$bin/tessel" bind "$input" -o "$work/book" --reader "$bin/tessel-reader" -q "$@" \
            >/dev/null 2>"$errors_file"
        status=$?
        if [ $status -eq 1 ] && grep -q "that a Markdown text may have" "$errors_file"; then
            too_big=$((too_big + 1)) # refused by the read limit, which names it
            if [ "$(stat -c %s "$input")" -le $largest_book ]; then
                echo "FAIL: $file ($name) fits the largest book and is refused as too large"
                failures=$((failures + 1))
            fi
            continue
        fi
        if [ $status -eq 0 ]; then
            bound=$((bound + 1))
            count=$("$bin/tessel" info "$work/book" | sed -n 's/^Volumes: *\([0-9]*\) of 64$/\1/p')
            count=${count:-1}
            volumes[$count]=$((${volumes[$count]:-0} + 1))
            if [ "$count" -gt 4 ]; then
                echo "markdown corpus, $name: $file ($(stat -c %s "$input") bytes): $count volumes"
            fi
        elif [ $status -eq 1 ] && grep -Eq "^$input:[0-9]+:[0-9]+: [^w]" "$errors_file"; then
            positioned=$((positioned + 1))
            errors=$((errors + $(grep -Ec "^$input:[0-9]+:[0-9]+: [^w]" "$errors_file")))
            checks+=("$input" "$errors_file" "$file")
            continue
        else
            echo "FAIL: bind of $file ($name) ended with status $status and no positioned error"
            grep -v ": warning: " "$errors_file" | head -3
            failures=$((failures + 1))
        fi
        rm -f "$input" "$errors_file"
    done
    # Every error against the character it names, all files at once.
    if [ $check_places -eq 1 ] && [ ${#checks[@]} -gt 0 ] &&
        ! python3 "$here/markdown_corpus_places.py" "${checks[@]}" >"$work/places.out"; then
        echo "FAIL ($name): $(grep -c '^misplaced' "$work/places.out") errors stand at the wrong place"
        head -10 "$work/places.out"
        failures=$((failures + 1))
    fi
    echo "markdown corpus, $name: ${#files[@]} files in $((SECONDS - start)) s: $bound bind," \
         "$positioned fail with $errors positioned errors (each at its character)," \
         "$too_big are larger than a Markdown text may be, $unreadable unreadable," \
         "$left not reached in $pass_budget s"
    local needed="" count
    for count in $(printf '%s\n' "${!volumes[@]}" | sort -n); do
        needed+="${needed:+, }${volumes[$count]} of $count"
    done
    echo "markdown corpus, $name: the books bound, by their volumes: $needed"
}
run_pass plain
run_pass transliterate --transliterate
echo "markdown corpus: $failures faults"
[ $failures -eq 0 ]

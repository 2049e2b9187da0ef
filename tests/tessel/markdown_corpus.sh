#!/usr/bin/env bash
# Every Markdown file under /usr/share/doc (the .gz ones decompressed), which no one here wrote:
# each imports without a crash, and each either binds without an error or fails with an error
# at a FILE:LINE:COLUMN of its own, or is refused by the read limit that names its size. Reports
# how many bind, how many fail, and how many of those pass the 49,999 bytes of a book. Bounded: files left when the time is up are counted as such.
set -uo pipefail
bin="${TESSEL_BIN:?TESSEL_BIN names the folder of tessel and tessel-reader}"
budget="${TESSEL_CORPUS_SECONDS:-60}"
corpus="${TESSEL_CORPUS:-/usr/share/doc}"
read -r -a options <<<"${TESSEL_CORPUS_OPTIONS:-}" # e.g. --transliterate
work="$(mktemp -d /tmp/tessel-corpus-XXXXXX)"
trap 'rm -rf "$work"' EXIT

mapfile -t files < <(find "$corpus" \( -name '*.md' -o -name '*.md.gz' -o -name '*.markdown' \) \
                          -type f 2>/dev/null | sort)
if [ ${#files[@]} -eq 0 ]; then
    echo "SKIP: markdown corpus: no Markdown files under $corpus"
    exit 77
fi

bound=0 positioned=0 refused=0 too_big=0 unreadable=0 left=0 failures=0
start=$SECONDS
for file in "${files[@]}"; do
    if (( SECONDS - start >= budget )); then
        left=$((left + 1))
        continue
    fi
    input="$work/input.md"
    case "$file" in
        *.gz) gzip -dc "$file" >"$input" 2>/dev/null || { unreadable=$((unreadable + 1)); continue; } ;;
        *) cp "$file" "$input" 2>/dev/null || { unreadable=$((unreadable + 1)); continue; } ;;
    esac
    "$bin/tessel" import "$input" -o "$work/out.tsl" "${options[@]}" >/dev/null 2>"$work/import.err"
    status=$?
    if [ $status -eq 1 ] && grep -q "that a Markdown text may have" "$work/import.err"; then
        too_big=$((too_big + 1)) # refused by the read limit, which names it
        refused=$((refused + 1))
        continue
    fi
    if [ $status -ne 0 ]; then
        echo "FAIL: import of $file ended with status $status"; head -3 "$work/import.err"
        failures=$((failures + 1))
        continue
    fi
    "$bin/tessel" bind "$input" -o "$work/book" --reader "$bin/tessel-reader" -q "${options[@]}" \
        >/dev/null 2>"$work/bind.err"
    status=$?
    if [ $status -eq 0 ]; then
        bound=$((bound + 1))
    elif [ $status -eq 1 ] && grep -Eq "^$input:[0-9]+:[0-9]+: [^w]" "$work/bind.err"; then
        positioned=$((positioned + 1))
        grep -q "49,999" "$work/bind.err" && too_big=$((too_big + 1))
    else
        echo "FAIL: bind of $file ended with status $status and no positioned error"
        grep -v ": warning: " "$work/bind.err" | head -3
        failures=$((failures + 1))
    fi
done
echo "markdown corpus: ${#files[@]} files in $((SECONDS - start)) s: $bound bind," \
     "$positioned fail with a positioned error, $refused are larger than a Markdown text may be" \
     "($too_big over 49,999 bytes in all)," \
     "$unreadable unreadable, $left not reached in ${budget} s, $failures faults"
[ $failures -eq 0 ]

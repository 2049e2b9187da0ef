#!/usr/bin/env bash
# The Markdown files of /usr/share/doc (or TESSEL_CORPUS) bound four ways: as they are, with
# --transliterate, with --codepage auto, and with both. Reports how many bind each way, and of
# those refused for their characters alone (every error "has no code page N form") with
# --transliterate, how many bind with --codepage auto, with and without --transliterate, and
# in which pages.
#
#   bench/code_page_corpus.sh [BIN]      (BIN: the folder of tessel and tessel-reader)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/bin}"
corpus="${TESSEL_CORPUS:-/usr/share/doc}"
work="$(mktemp -d /tmp/tessel-pages-XXXXXX)"
trap 'rm -rf "$work"' EXIT

mapfile -t files < <(find "$corpus" \( -name '*.md' -o -name '*.md.gz' -o -name '*.markdown' \) \
                          -type f 2>/dev/null | sort)
# How one file binds: "ok PAGE", "characters" (refused only for characters no page form
# holds) or "other".
bind_one() {
    local input=$1 err=$2
    shift 2
    if "$bin/tessel" bind "$input" -o "$input.book" --reader "$bin/tessel-reader" -q "$@" \
        >/dev/null 2>"$err"; then
        echo "ok $("$bin/tessel" info "$input.book" | sed -n 's/^Code page: *\([0-9]*\).*/\1/p')"
    elif grep -q "has no code page" "$err" &&
        ! grep -E "^$input:[0-9]+:[0-9]+: " "$err" | grep -v ": warning: " | grep -vq "has no code page"; then
        echo characters
    else
        echo other
    fi
}
plain=0 translit=0 auto=0 both=0 refused=0 auto_after=0 both_after=0
declare -A pages
n=0
for file in "${files[@]}"; do
    n=$((n + 1))
    input="$work/$n.md"
    case "$file" in
        *.gz) gzip -dc "$file" >"$input" 2>/dev/null || continue ;;
        *) cp "$file" "$input" 2>/dev/null || continue ;;
    esac
    a=$(bind_one "$input" "$work/a" )
    b=$(bind_one "$input" "$work/b" --transliterate)
    c=$(bind_one "$input" "$work/c" --codepage auto)
    d=$(bind_one "$input" "$work/d" --codepage auto --transliterate)
    [[ $a == ok* ]] && plain=$((plain + 1))
    [[ $b == ok* ]] && translit=$((translit + 1))
    [[ $c == ok* ]] && auto=$((auto + 1))
    [[ $d == ok* ]] && both=$((both + 1))
    if [[ $b == characters ]]; then
        refused=$((refused + 1))
        [[ $c == ok* ]] && auto_after=$((auto_after + 1))
        if [[ $d == ok* ]]; then
            both_after=$((both_after + 1))
            pages[${d#ok }]=$((${pages[${d#ok }]:-0} + 1))
        else
            echo "  still refused: $file: $(grep -m1 -o "'.' (U+[0-9A-F]*) has no code page [0-9]* form" "$work/d")"
        fi
    fi
    rm -f "$input.book"
done
echo "files: ${#files[@]}"
echo "bind as they are: $plain; with --transliterate: $translit; with --codepage auto: $auto;" \
     "with both: $both"
echo "refused for their characters even with --transliterate: $refused; of those bind with" \
     "--codepage auto: $auto_after, with --codepage auto --transliterate: $both_after"
for page in "${!pages[@]}"; do echo "  code page $page: ${pages[$page]}"; done

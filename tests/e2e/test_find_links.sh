#!/usr/bin/env bash
# Find, links and menu picks of a real book in a real terminal: keys sent as the terminal sends
# them (through the reader's key decoder), the screen read back from tmux, colours included.
#
# Needs TESSEL_BIN (the build's bin folder with tessel and tessel-reader) and tmux.

set -u

if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed"
    exit 0
fi
bin=${TESSEL_BIN:-}
if [[ -z "$bin" || ! -x "$bin/tessel" || ! -x "$bin/tessel-reader" ]]; then
    echo "SKIP: no tessel and tessel-reader in TESSEL_BIN ('$bin')"
    exit 0
fi

work=$(mktemp -d)
server="tessel-$$"
cleanup() {
    tmux -L "$server" kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The document: a header line, a menu of three picks in lines 1..4 (the third one broken) and
# numbered lines, one of them holding the word to find. CR line ends; 15 is the link marker.
{
    printf '#Find and links\r'
    printf 'Main menu\r'
    printf '1\01720 Chapter one\r'
    printf '2\01730 Chapter two\r'
    printf '3\01799999 Broken link\r'
    for ((k = 5; k <= 60; k++)); do
        if ((k == 40)); then
            printf 'Line 40 has the \003trea\004sure word\r'
        else
            printf 'Line %d\r' "$k"
        fi
    done
} >"$work/document"
book="$work/book"
if ! "$bin/tessel" bind --raw "$work/document" -o "$book" >"$work/bind.log" 2>&1; then
    echo "FAIL: tessel bind --raw failed:"
    cat "$work/bind.log"
    exit 1
fi

tmux -L "$server" -f /dev/null new-session -d -x 80 -y 25 "$book"

screen() { tmux -L "$server" capture-pane -p "$@"; }
row() { screen | sed -n "${1}p"; }
keys() { tmux -L "$server" send-keys "$@"; }

# Waits up to five seconds until `row N` starts with TEXT (a fixed string).
wait_row() {
    local number=$1 text=$2
    for ((i = 0; i < 50; i++)); do
        [[ "$(row "$number")" == "$text"* ]] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to five seconds until the screen holds TEXT somewhere.
wait_text() {
    for ((i = 0; i < 50; i++)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

wait_row 2 "Main menu" || fail "start-up: row 2 shows '$(row 2)'"

# Find through the emphasis codes: line 40 stands on row 12 (line 30 on top), and only the
# matched characters are in the match colour, light green (ANSI 10, SGR 92) on blue (SGR 44).
keys f
wait_text "Find: " || fail "no Find prompt"
keys -l treasure
keys Enter
if wait_row 2 "Line 30"; then
    [[ "$(row 12)" == "Line 40 has the treasure word"* ]] || fail "find: row 12 is '$(row 12)'"
    coloured=$(screen -e | sed -n 12p)
    # The SGR parameters in force at the first matched character, and right after the match.
    before=$(sed -E 's/^(.*)treasure.*$/\1/' <<<"$coloured" | grep -oE $'\e\\[[0-9;]*m' | tail -n 2)
    after=$(sed -E 's/^.*treasure//' <<<"$coloured" | grep -oE $'\e\\[[0-9;]*m' | head -n 2)
    if ! grep -qE '\[(.*;)?92(;.*)?m' <<<"$before" || ! grep -qE '\[(.*;)?44(;.*)?m' <<<"$before"; then
        fail "find: the match is not light green on blue: $(cat -v <<<"$coloured")"
    fi
    grep -qE '\[(.*;)?92(;.*)?m' <<<"$after" && fail "find: the highlight runs past the match"
else
    fail "find: the view did not move to line 40 (row 2 is '$(row 2)')"
fi

keys f
keys -l nothing
keys Enter
wait_text "    NOT FOUND" || fail "find: no NOT FOUND notice"

# A digit follows the link labelled with it on screen; Alt-1 and Alt-2, as the terminal sends
# them (ESC and the digit), follow the menu picks from anywhere.
keys Home
wait_row 2 "Main menu" || fail "home: row 2 is '$(row 2)'"
keys 1
wait_row 2 "Line 20" || fail "link 1: row 2 is '$(row 2)'"
keys M-2
wait_row 2 "Line 30" || fail "Alt-2: row 2 is '$(row 2)'"
keys Escape 1
wait_row 2 "Line 20" || fail "ESC 1: row 2 is '$(row 2)'"

# A link to a line past the end rings the bell and says so; the view stays.
keys Home
wait_row 2 "Main menu" || fail "home: row 2 is '$(row 2)'"
keys 3
wait_text "Invalid line number" || fail "link 3: no 'Invalid line number' ($(row 25))"
[[ "$(row 2)" == "Main menu"* ]] || fail "link 3: the view moved (row 2 is '$(row 2)')"
wait_text "<F>ind, <R>epeat" || fail "link 3: the command bar did not come back"

keys Escape
for ((i = 0; i < 50; i++)); do
    tmux -L "$server" has-session 2>/dev/null || break
    sleep 0.1
done
tmux -L "$server" has-session 2>/dev/null && fail "Esc did not end the reader"

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "PASS: find, links and menu picks in tmux"

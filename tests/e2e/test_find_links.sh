#!/usr/bin/env bash
# Find, links and menu picks of a real book in a real terminal: keys sent as the terminal sends
# them (through the reader's key decoder), the screen read back from tmux, colours included.
source "$(dirname "$0")/lib.sh"

# The document: a header line, a menu of three picks in lines 1..4 (the third one broken) and
# numbered lines, one of them holding the word to find. CR line ends; 15 is the link marker.
document='#Find and links\rMain menu\r1\01720 Chapter one\r2\01730 Chapter two\r'
document+='3\01799999 Broken link\r'
for ((k = 5; k <= 60; k++)); do
    if ((k == 40)); then
        document+='Line 40 has the \003trea\004sure word\r'
    else
        document+="Line $k\\r"
    fi
done
e2e_book "$E2E_DIR/book" "$document"
e2e_start 80 25 ./book
e2e_wait_for_row 2 "Main menu"

# The SGR parameters in force at the first character of WORD on row N, then right after it.
sgr_before() { e2e_screen -e | sed -n "${1}p" | sed -E "s/^(.*)$2.*\$/\\1/" |
    grep -oE $'\e\\[[0-9;]*m' | tail -n 2; }
sgr_after() { e2e_screen -e | sed -n "${1}p" | sed -E "s/^.*$2//" |
    grep -oE $'\e\\[[0-9;]*m' | head -n 2; }
has_parameter() { grep -qE "\\[(.*;)?$1(;.*)?m" && echo yes || echo no; }

# Find through the emphasis codes: line 40 stands on row 12 (line 30 on top), and only the
# matched characters are in the match colour, light green (ANSI 10, SGR 92) on blue (SGR 44).
e2e_tmux send-keys f
e2e_answer "Find: " -l treasure
e2e_tmux send-keys Enter
e2e_wait_for_row 2 "Line 30"
e2e_settle
e2e_check "find: row 12" "Line 40 has the treasure word" "$(e2e_row 12 | sed 's/ *$//')"
e2e_check "find: the match in light green" yes "$(sgr_before 12 treasure | has_parameter 92)"
e2e_check "find: the match on blue" yes "$(sgr_before 12 treasure | has_parameter 44)"
e2e_check "find: the highlight ends with the match" no "$(sgr_after 12 treasure | has_parameter 92)"

e2e_tmux send-keys f
e2e_answer "Find: " -l nothing
e2e_tmux send-keys Enter
e2e_wait_for "    NOT FOUND"

# A digit follows the link labelled with it on screen; Alt-1 and Alt-2, as the terminal sends
# them (ESC and the digit), follow the menu picks from anywhere.
for step in "Home|Main menu" "1|Line 20" "M-2|Line 30" "Escape 1|Line 20" "Home|Main menu"; do
    keys=${step%%|*}
    # shellcheck disable=SC2086 # the keys are words
    e2e_tmux send-keys $keys
    e2e_wait_for_row 2 "${step#*|}"
done

# A link to a line past the end rings the bell and says so; the view stays.
e2e_tmux send-keys 3
e2e_wait_for "Invalid line number"
e2e_check "link 3: the view stays" "Main menu" "$(e2e_row 2 | sed 's/ *$//')"
e2e_wait_for "<F>ind, <R>epeat"

e2e_tmux send-keys Escape
e2e_wait_until "the reader to end with Esc" e2e_pane_dead
e2e_finish

#!/usr/bin/env bash
# The colour option and the help screen in a real terminal: a scheme's colours on the text and
# the bar, F1's box and the key that closes it, and an invalid argument's message left in the
# shell with exit status 0 and the terminal modes as they were.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # one character of the captured pane is one cell, box glyphs included


reader="$TESSEL_BIN/tessel-reader"
book="$E2E_DIR/book"
# Line 1 holds "strong" in the highlight attribute (style codes 16 and 17).
e2e_book "$book" "#Colour Book\rplain \x10strong\x11 text\r$(e2e_numbered_lines 40)"

# The colours of the cell in COLUMN of the pane's row ROW, as "foreground background" SGR
# numbers (39 and 49: the terminal's own), read from the SGR sequences of capture-pane -e. The
# pane's colours run on from row to row, so the rows before ROW are read as well.
cell_colours() {
    local row=$1 column=$2 fg=39 bg=49 line_number=0 line
    while IFS= read -r line; do
        line_number=$((line_number + 1))
        local cells=0 i=0 n=${#line} params code k
        local -a codes
        while ((i < n)); do
            if [[ ${line:i:2} == $'\e[' ]]; then
                params=${line:i+2}
                params=${params%%m*}
                i=$((i + 3 + ${#params}))
                IFS=';' read -ra codes <<<"${params:-0}"
                for ((k = 0; k < ${#codes[@]}; k++)); do
                    code=${codes[k]}
                    case $code in
                    0 | "") fg=39 bg=49 ;;
                    3[0-7] | 9[0-7] | 39) fg=$code ;;
                    4[0-7] | 10[0-7] | 49) bg=$code ;;
                    38) fg="38;5;${codes[k + 2]}" k=$((k + 2)) ;;
                    48) bg="48;5;${codes[k + 2]}" k=$((k + 2)) ;;
                    esac
                done
                continue
            fi
            cells=$((cells + 1))
            if ((line_number == row && cells == column)); then
                echo "$fg $bg"
                return
            fi
            i=$((i + 1))
        done
        if ((line_number == row)); then
            break
        fi
    done < <(e2e_screen -e -N)
    echo "no cell $column on row $row"
}

# Columns FIRST..LAST of the pane's row ROW (counted in characters, not bytes).
row_part() {
    local line
    line=$(e2e_row "$1")
    echo "${line:$2-1:$3-$2+1}"
}

# Waits until the pane's row ROW begins with TEXT and the screen has settled.
wait_for_row() { e2e_wait_for_row "$@" && e2e_settle; }

# --- Scheme 11: white on blue, yellow on blue, black on light grey --------------------------
# PC colour n shows as ANSI colour: PC 1 blue = ANSI 4 (SGR 44), PC 7 light grey = ANSI 7 (47),
# PC 14 yellow = ANSI 11 (93), PC 15 white = ANSI 15 (97), PC 0 black = ANSI 0 (30).
e2e_start 80 25 "'$book' 11; echo \"status=\$?\"; sleep 60"
e2e_wait_for "Esc: quit"
e2e_check "scheme 11 text row" "plain strong text" "$(e2e_row 2 | sed 's/ *$//')"
e2e_check "scheme 11 normal text (1Fh)" "97 44" "$(cell_colours 2 1)"
e2e_check "scheme 11 highlight (1Eh)" "93 44" "$(cell_colours 2 7)"
e2e_check "scheme 11 blank after the text (1Fh)" "97 44" "$(cell_colours 2 80)"
e2e_check "scheme 11 title row (70h)" "30 47" "$(cell_colours 1 1)"
e2e_check "scheme 11 command bar (70h)" "30 47" "$(cell_colours 25 20)"
e2e_keys Escape
e2e_wait_for "status=0"

# --- F1: the help box over the text window; a key closes it -----------------------------------
e2e_start 80 25 "'$book'; echo \"status=\$?\"; sleep 60"
e2e_wait_for "Esc: quit"
page_before=$(e2e_screen -e)
e2e_keys F1
e2e_wait_for "- Press any key to exit help -"
e2e_check "help heading" "- Help -" "$(row_part 4 36 43)"
e2e_check "help banner" "This program was created with Tessel v5.2" "$(row_part 5 19 59)"
e2e_check "help Home line" "Home    : go to start of document" "$(row_part 14 20 52)"
e2e_check "help colours line" "Colors: run program with parameter of 0..18" \
    "$(row_part 19 19 61)"
e2e_check "box cell (1Fh)" "97 44" "$(cell_colours 3 15)"
e2e_check "heading cell (1Eh)" "93 44" "$(cell_colours 4 36)"
e2e_check "left shadow glyph" "▓" "$(row_part 4 14 14)"
e2e_check "left shadow (70h)" "30 47" "$(cell_colours 4 14)"
e2e_check "bottom shadow" "$(printf '▓%.0s' $(seq 50))" "$(row_part 23 14 63)"
e2e_check "no shadow above the box" "" "$(row_part 3 14 14 | tr -d ' ')"
e2e_check "text left of the box" "Line 3" "$(row_part 5 1 6)"
e2e_check "command bar kept" "Esc: quit" "$(e2e_row 25 | grep -o 'Esc: quit')"
# Esc closes the help screen only: the same page comes back and the reader goes on.
e2e_tmux send-keys Escape
wait_for_row 22 "Line 20"
e2e_check "page back after help" "$page_before" "$(e2e_screen -e)"
e2e_tmux send-keys Down
wait_for_row 2 "Line 1"
e2e_check "next key after help" "Line 1" "$(e2e_row 2 | sed 's/ *$//')"
e2e_keys Escape
e2e_wait_for "status=0"

# --- An invalid argument: the message in the shell, status 0, the terminal as it was -----------
e2e_start 80 25 "printf 'SHELL BEFORE\n'; stty -g >before; '$reader' x; echo \"status=\$?\"; \
stty -g >after; cmp -s before after && echo modes=same || echo modes=changed; sleep 60"
e2e_wait_for "modes="
e2e_check "shell screen kept" "SHELL BEFORE" "$(e2e_row 1)"
e2e_check "line end before the message" "" "$(e2e_row 2)"
e2e_check "message" "Valid colours 0..18" "$(e2e_row 3)"
e2e_check "exit status" "status=0" "$(e2e_row 4)"
e2e_check "terminal modes" "modes=same" "$(e2e_row 5)"

e2e_finish

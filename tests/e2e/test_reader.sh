#!/usr/bin/env bash
# The reader in a real terminal: the start-up screen, movements by real keys, Esc giving the
# shell back, and the refusals of a bad book and a small terminal.
source "$(dirname "$0")/lib.sh"

book="$E2E_DIR/book"
e2e_book "$book" "#A Bound Book\r$(e2e_numbered_lines 60)"

# The shell prints a line first, so that its screen can be recognised after Esc.
e2e_start 80 25 "printf 'SHELL BEFORE\n'; '$book'; echo \"status=\$?\"; sleep 60"
e2e_wait_for "Esc: quit"
e2e_check "title row" "A Bound Book" "$(e2e_row 1 | sed 's/ *$//')"
e2e_check "first text row" "Line 1" "$(e2e_row 2 | sed 's/ *$//')"
e2e_check "last text row" "Line 23" "$(e2e_row 24 | sed 's/ *$//')"
e2e_check "command bar" " More..          <F>ind, <R>epeat, F1: Help, ↑/↓,PgUp/Dn,Hm/End, Esc: quit   23" \
    "$(e2e_row 25 | sed 's/ *$//')"
# Black on light grey for the bar; white on light blue for the text.
colours=$(e2e_screen -e)
e2e_check "bar colours" $'\e[30m\e[47mA Bound Book' "$(sed -n 1p <<<"$colours" | sed 's/ *$//')"
e2e_check "text colours" $'\e[97m\e[104mLine 1' "$(sed -n 2p <<<"$colours" | sed 's/ *$//')"

# Each key, and the line then on top of the text window.
while IFS='|' read -r what key expected; do
    e2e_key_shows "$what" 2 "$expected" "$key"
    case $what in
    Down) e2e_check "Down indicator" "24" "$(e2e_row 25 | awk '{print $NF}')" ;;
    End) e2e_check "End bar" " End   " "$(e2e_row 25 | cut -c1-7)" ;;
    esac
done <<'EOF'
Down|Down|Line 2
PgDn|PageDown|Line 24
Up|Up|Line 23
End|End|Line 38
Alt-F1 moves up|M-F1|Line 37
Ctrl-PgUp|C-PageUp|Line 1
Space|Space|Line 2
EOF

e2e_tmux send-keys Escape
e2e_wait_for "status=0"
e2e_check "shell screen back after Esc" "SHELL BEFORE" "$(e2e_row 1)"
e2e_check "exit status" "status=0" "$(e2e_screen | grep -o 'status=[0-9]*')"
e2e_tmux kill-server

# A book whose stored length has been patched to 0 is refused before the screen is touched.
bad="$E2E_DIR/bad-book"
cp "$book" "$bad"
offset=$(grep -obUaP '\x05ZZZZZ' "$bad" | head -n1 | cut -d: -f1)
printf '\x00\x00' | dd of="$bad" bs=1 seek=$((offset - 2)) conv=notrunc status=none
set +e
message=$("$bad" 2>&1 </dev/null)
status=$?
set -e
e2e_check "bad block exit status" "1" "$status"
e2e_check "bad block message" "yes" "$(grep -q 'cannot be shown' <<<"$message" && echo yes || echo no)"

# A terminal of 80x20 is refused with a message naming the size.
e2e_start 80 20 "'$book'; echo \"status=\$?\"; sleep 60"
e2e_wait_for "status="
e2e_check "small terminal exit status" "status=1" "$(e2e_screen | grep -o 'status=[0-9]*')"
e2e_check "small terminal message" "yes" "$(e2e_screen | grep -q '80x20' && echo yes || echo no)"

e2e_finish

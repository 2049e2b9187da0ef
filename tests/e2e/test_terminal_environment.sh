#!/usr/bin/env bash
# The reader with nothing of the machine but its terminal: terminal types this machine has no
# description of, the terminal database and locale files hidden, an empty root, GNU screen,
# TERM=dumb; sixteen colours for the stock types; the too-small line after a resize; a stop and
# continue; the cursor's place at the end without an alternate screen; the program's own name.
source "$(dirname "$0")/lib.sh"

cells_of() { python3 "$(dirname "$0")/pane_cells.py"; }
screen_cells() { e2e_screen -e -N | cells_of; }
book="$E2E_DIR/book"
# Code page 437 glyphs in the text: box corners and lines, a shade, a face.
e2e_book "$book" "#Plain Book\r\xc9\xcd\xcd\xbb \xb0\xb1\xb2 \x01\r$(e2e_numbered_lines 100)"

# Runs the book in an 80x25 pane under COMMAND (a shell text) and waits for its first screen;
# its cells are then in $cells.
first_screen() {
    rm -f "$E2E_DIR/status"
    e2e_start 80 25 "$1; echo status=\$? > '$E2E_DIR/status'; sleep 60"
    e2e_wait_for "Esc: quit" >/dev/null && e2e_settle
    cells=$(screen_cells)
}

# The reference: the type tmux gives its panes, whose blanks are written.
first_screen "TERM=tmux-256color '$book'"
reference=$cells
e2e_check "reference: the glyphs in UTF-8" yes \
    "$(e2e_screen | grep -qF '╔══╗ ░▒▓ ☺' && echo yes)"
for term in xterm-kitty foot ""; do
    if [ -n "$term" ]; then setting="TERM=$term"; else setting="-u TERM"; fi
    first_screen "env $setting '$book'"
    e2e_check "first screen with ${setting}" "$reference" "$cells"
done

# --- Sixteen colours for the stock types: the text window (9Fh) in the bright blue.
for term in xterm screen tmux-256color; do
    first_screen "TERM=$term '$book'"
    e2e_check "TERM=$term: the text window's background (ANSI 12, PC 9)" "[ /12]" \
        "$(echo "$cells" | sed -n 4p | grep -o '\[ /[0-9]*\]$')"
done

# --- The terminal database and the locale files hidden (root only: a mount namespace).
hide="for d in /usr/share/terminfo /lib/terminfo /etc/terminfo /usr/lib/locale /usr/share/i18n; do [ -d \$d ] && mount -t tmpfs none \$d; done"
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    first_screen "unshare -m sh -c '$hide; ls /usr/share/terminfo | wc -l > $E2E_DIR/left; TERM=xterm-256color exec $book'"
    e2e_check "terminfo and locales hidden" "$reference" "$cells"
    e2e_check "terminfo hidden: nothing left to read" 0 "$(cat "$E2E_DIR/left")"
else
    echo "not root or no mount namespaces: the hidden terminfo and locale case is skipped"
fi

# --- An empty root: only the book and /dev.
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    root="$E2E_DIR/root"
    mkdir -p "$root/dev"
    cp "$book" "$root/book"
    first_screen "unshare -m sh -c 'mount --rbind /dev $root/dev && TERM=xterm-256color exec chroot $root /book'"
    e2e_check "empty root: first screen" "$reference" "$cells"
    e2e_tmux send-keys f
    e2e_wait_for "Find:" >/dev/null
    e2e_keys "Line 50" Enter
    e2e_check "empty root: Find" yes "$(e2e_screen | grep -q '^Line 50 *$' && echo yes)"
    e2e_tmux send-keys Escape
    for _ in $(seq 100); do [ -s "$E2E_DIR/status" ] && break; sleep 0.05; done
    e2e_check "empty root: exit status" status=0 "$(cat "$E2E_DIR/status")"
else
    echo "not root or no mount namespaces: the empty-root case is skipped"
fi

# --- Inside GNU screen (in tmux, which shows what screen draws): blanks in the window's
# colours, written since screen's erase does not fill.
if command -v screen >/dev/null 2>&1; then
    mkdir -m 700 "$E2E_DIR/screens"
    first_screen "SCREENDIR=$E2E_DIR/screens screen -q -c /dev/null '$book'"
    inside=$cells
    e2e_check "inside GNU screen: blanks of the text window" \
        "$(echo "$reference" | sed -n 4p | grep -o '\[ /[0-9]*\]$')" \
        "$(echo "$inside" | sed -n 4p | grep -o '\[ /[0-9]*\]$')"
    e2e_check "inside GNU screen: the text row" "$(echo "$reference" | sed -n 4p)" \
        "$(echo "$inside" | sed -n 4p)"
    e2e_tmux send-keys Escape
else
    e2e_skip_case "GNU screen is not installed: the screen case"
fi

# --- TERM=dumb: refused before the screen is touched.
e2e_start 80 25 "TERM=dumb '$book' 2> '$E2E_DIR/dumb.err'; echo \$? > '$E2E_DIR/dumb.status'; echo ENDED; sleep 60"
e2e_wait_for ENDED >/dev/null
e2e_check "dumb: exit status" 1 "$(cat "$E2E_DIR/dumb.status")"
e2e_check "dumb: message" \
    "book: the terminal type is \"dumb\", which cannot show a screen (set TERM to the terminal's type)" \
    "$(cat "$E2E_DIR/dumb.err")"
e2e_check "dumb: nothing written" ENDED "$(e2e_screen | grep -v '^$')"

# --- Too small after a resize: one line says so, keys wait; whole again once large enough.
first_screen "'$book'"
e2e_tmux resize-window -x 70 -y 20
e2e_wait_for "The reader needs 80x24; the terminal is 70x20." >/dev/null
e2e_check "too small: the line" "The reader needs 80x24; the terminal is 70x20." "$(e2e_row 1)"
e2e_check "too small: nothing else" 1 "$(e2e_screen | grep -cv '^$')"
e2e_tmux send-keys Down
e2e_settle
e2e_check "too small: a key waits" 1 "$(e2e_screen | grep -cv '^$')"
# Narrower than the long line: the short one, whole.
e2e_tmux resize-window -x 40 -y 10
e2e_wait_for "Needs 80x24: 40x10" >/dev/null
e2e_check "too small and narrow: the short line" "Needs 80x24: 40x10" "$(e2e_row 1)"
e2e_tmux resize-window -x 80 -y 25
e2e_wait_for "Esc: quit" >/dev/null
e2e_settle
e2e_check "large enough: the key acted on" "Line 1" "$(e2e_row 2 | sed 's/ *$//')"
e2e_check "large enough: the title row" "Plain Book" "$(e2e_row 1 | sed 's/^ *//;s/ *$//')"

# --- Stopped and continued without SIGTSTP (kill -STOP, then fg in the shell).
e2e_start 80 25 "bash --norc --noprofile -i"
e2e_tmux send-keys "PS1='$ '; '$book'" Enter
e2e_wait_for "Esc: quit" >/dev/null
e2e_settle
before=$(e2e_screen -e)
kill -STOP "$(pgrep -n -f "^$book\$")"
e2e_wait_for "Stopped" >/dev/null
e2e_tmux send-keys "fg" Enter
for _ in $(seq 100); do [ "$(e2e_screen -e)" = "$before" ] && break; sleep 0.05; done
e2e_check "continued: the screen painted again" same "$([ "$(e2e_screen -e)" = "$before" ] && echo same || e2e_screen)"
e2e_keys Down
e2e_check "continued: keys one by one, not echoed" "Line 1" "$(e2e_row 2 | sed 's/ *$//')"
e2e_tmux send-keys Escape

# --- Asked to stop (kill -TSTP, as a job control shell does): the shell gets its screen, its
# cursor and its modes while the reader is stopped; fg takes the terminal again.
e2e_start 80 25 "bash --norc --noprofile -i"
e2e_tmux send-keys "PS1='$ '; stty -g > '$E2E_DIR/tstp.before'; '$book'" Enter
e2e_wait_for "Esc: quit" >/dev/null
e2e_settle
before=$(e2e_screen -e)
kill -TSTP "$(pgrep -n -f "^$book\$")"
e2e_wait_for "Stopped" >/dev/null
e2e_tmux send-keys "stty -g > '$E2E_DIR/tstp.stopped'" Enter
e2e_settle
e2e_check "asked to stop: the alternate screen left" 0 "$(e2e_tmux display -p '#{alternate_on}')"
e2e_check "asked to stop: the cursor shown" 1 "$(e2e_tmux display -p '#{cursor_flag}')"
e2e_check "asked to stop: the terminal modes given back" "$(cat "$E2E_DIR/tstp.before")" \
    "$(cat "$E2E_DIR/tstp.stopped")"
e2e_tmux send-keys "fg" Enter
for _ in $(seq 100); do [ "$(e2e_screen -e)" = "$before" ] && break; sleep 0.05; done
e2e_check "asked to stop: fg paints the screen again" same \
    "$([ "$(e2e_screen -e)" = "$before" ] && echo same || e2e_screen)"
e2e_keys Down
e2e_check "asked to stop: keys one by one after fg" "Line 1" "$(e2e_row 2 | sed 's/ *$//')"
e2e_tmux send-keys Escape

# --- No alternate screen: the cursor ends in the top-left corner.
# The reader starts once the option is set.
e2e_start 80 25 "until [ -e go ]; do sleep 0.05; done; '$book'; echo \$? > '$E2E_DIR/plain.status'; sleep 60"
e2e_tmux set-option -g alternate-screen off
: >"$E2E_DIR/go"
e2e_wait_for "Esc: quit" >/dev/null
e2e_tmux send-keys Escape
for _ in $(seq 100); do [ -s "$E2E_DIR/plain.status" ] && break; sleep 0.05; done
e2e_check "no alternate screen: the cursor at the end" "0,0" "$(e2e_tmux display -p '#{cursor_x},#{cursor_y}')"
e2e_check "no alternate screen: the screen blank" 0 "$(e2e_screen | grep -cv '^$')"

# --- The program's own name: a book renamed and started in a small terminal.
cp "$book" "$E2E_DIR/mybook"
e2e_start 70 20 "./mybook 2> '$E2E_DIR/name.err'; echo ENDED; sleep 60"
e2e_wait_for ENDED >/dev/null
e2e_check "renamed book: its name in the message" \
    "mybook: the terminal is 70x20; the reader needs at least 80 columns and 24 rows" \
    "$(cat "$E2E_DIR/name.err")"

e2e_finish

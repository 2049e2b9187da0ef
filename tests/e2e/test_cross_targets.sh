#!/usr/bin/env bash
# One book made for every other machine there is a template for (aarch64, armhf, riscv64), run
# under qemu-user in a real terminal beside the same book for this machine: the start-up
# screen cell for cell with its colours, a find, a link, a print job to a file byte for byte,
# and Esc with the terminal given back and exit status 0. A target without its template (see
# scripts/build-targets) or without its qemu is skipped with a note; when none ran, the test
# is skipped, or fails where scripts/build-targets was asked for templates.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
templates="$TESSEL_BIN/../lib/tessel"

{
    echo '@title Harbour charts'
    echo '@print file'
    echo '{b Contents}'
    echo '   {link 1 tides}  Tides'
    for n in $(seq 3 30); do echo "Chart line $n"; done
    echo '{anchor tides}Tides {u of the} bay ½ ░▒▓ ☺'
    for n in $(seq 32 60); do echo "Tide line $n, with the {b beacon} word"; done
} >"$E2E_DIR/charts.tsl"

# A book of three volumes: Alt-PgDn, a link into volume 3 and a Find across volumes.
{
    echo '@title Three ports'
    echo '{b Ports}'
    echo '   {link 1 north}  North'
    echo '@volume North'
    echo '{anchor north}North port, {link 2 south} to the south'
    echo 'Beacon word north'
    echo '@volume South'
    echo '{anchor south}South port'
    echo 'Beacon word south'
} >"$E2E_DIR/ports.tsl"

# Runs one session of the book with the shell command COMMAND and keeps what it showed in
# NAME.start, NAME.find and NAME.link, its print job in NAME.out and its exit status and the
# screen after it in NAME.status and NAME.after.
session() {
    local name=$1 command=$2
    e2e_start 80 25 "$command; echo \$? >$name.status; printf 'shell is back'; sleep 60"
    e2e_wait_for "Esc: quit"
    e2e_settle
    e2e_screen -e >"$E2E_DIR/$name.start"
    e2e_tmux send-keys f
    e2e_answer "Find: " -l beacon
    e2e_tmux send-keys Enter
    e2e_wait_for "Tide line 32"
    e2e_settle
    e2e_screen -e >"$E2E_DIR/$name.find"
    e2e_tmux send-keys Home
    e2e_wait_for_row 2 "Contents"
    e2e_tmux send-keys 1
    e2e_wait_for_row 2 "Tides"
    e2e_settle
    e2e_screen -e >"$E2E_DIR/$name.link"
    e2e_tmux send-keys p
    e2e_file_job y "$name.out"
    e2e_wait_for_command_bar
    e2e_tmux send-keys Escape
    e2e_wait_for "shell is back"
    e2e_screen >"$E2E_DIR/$name.after"
}

# One session of the book of volumes with the shell command COMMAND: the screens at start-up,
# after Alt-PgDn, after the link into volume 3 and after a Find, in NAME.v*.
volume_session() {
    local name=$1 command=$2
    e2e_start 80 25 "$command; printf 'shell is back'; sleep 60"
    e2e_wait_for "Esc: quit"
    e2e_settle
    e2e_screen -e >"$E2E_DIR/$name.vstart"
    e2e_keys M-NPage
    e2e_screen -e >"$E2E_DIR/$name.vnext"
    e2e_keys 2
    e2e_screen -e >"$E2E_DIR/$name.vlink"
    e2e_tmux send-keys f
    e2e_answer "Find: " -l beacon
    e2e_keys Enter
    e2e_screen -e >"$E2E_DIR/$name.vfind"
    e2e_tmux send-keys Escape
    e2e_wait_for "shell is back"
}

same_file() {
    local what=$1 expected=$2 actual=$3
    if cmp -s "$E2E_DIR/$expected" "$E2E_DIR/$actual"; then
        e2e_check "$what" same same
    else
        e2e_check "$what" "$(cat -v "$E2E_DIR/$expected" | head -30)" \
            "$(cat -v "$E2E_DIR/$actual" 2>&1 | head -30)"
    fi
}

"$TESSEL_BIN/tessel" bind "$E2E_DIR/charts.tsl" -o "$E2E_DIR/charts"
session native ./charts
e2e_check "the native book shows its title" "Harbour charts" \
    "$(head -1 "$E2E_DIR/native.start" | sed 's/\x1b\[[0-9;]*m//g; s/ *$//')"
e2e_check "the native book's find reaches the word" "yes" \
    "$(grep -q 'Tide line 32' "$E2E_DIR/native.find" && echo yes)"
e2e_check "the native book's link reaches its anchor" "yes" \
    "$(sed -n 2p "$E2E_DIR/native.link" | grep -q 'Tides' && echo yes)"
e2e_check "the native book's exit status after Esc" 0 "$(cat "$E2E_DIR/native.status")"
"$TESSEL_BIN/tessel" bind -q "$E2E_DIR/ports.tsl" -o "$E2E_DIR/ports"
volume_session native ./ports
e2e_check "the native book of volumes after Alt-PgDn" "North port, 2 to the south" \
    "$(sed -n 2p "$E2E_DIR/native.vnext" | sed 's/\x1b\[[0-9;]*m//g; s/ *$//')"
e2e_check "the native book of volumes after the link" "South port" \
    "$(sed -n 2p "$E2E_DIR/native.vlink" | sed 's/\x1b\[[0-9;]*m//g; s/ *$//')"
e2e_check "the native book of volumes after Find" "North Vol 2/3" \
    "$(head -1 "$E2E_DIR/native.vfind" | sed 's/\x1b\[[0-9;]*m//g; s/  */ /g; s/ *$//')"

ran=0
# Every target of the list whose books qemu-user runs here.
while read -r target qemu; do
    [ "$qemu" != "-" ] || continue
    if [ ! -f "$templates/$target/tessel-reader" ]; then
        echo "$target: skipped, no template in $templates (scripts/build-targets builds it)"
        continue
    fi
    if ! command -v "$qemu" >/dev/null 2>&1; then
        echo "$target: skipped, $qemu is not installed (package qemu-user)"
        continue
    fi
    "$TESSEL_BIN/tessel" bind "$E2E_DIR/charts.tsl" --target "$target" -o "$E2E_DIR/charts-$target"
    session "$target" "$qemu ./charts-$target"
    same_file "$target: the start-up screen with its colours" native.start "$target.start"
    same_file "$target: the screen after a find" native.find "$target.find"
    same_file "$target: the screen after a link" native.link "$target.link"
    same_file "$target: the print job's file" native.out "$target.out"
    same_file "$target: the terminal after Esc" native.after "$target.after"
    e2e_check "$target: exit status after Esc" 0 "$(cat "$E2E_DIR/$target.status")"
    "$TESSEL_BIN/tessel" bind -q "$E2E_DIR/ports.tsl" --target "$target" -o "$E2E_DIR/ports-$target"
    volume_session "$target" "$qemu ./ports-$target"
    for screen in vstart vnext vlink vfind; do
        same_file "$target: the book of volumes, screen $screen" "native.$screen" "$target.$screen"
    done
    ran=$((ran + 1))
done < <("$E2E_SCRIPTS/targets" qemu)
echo "ran $ran other machine(s)"
if [ "$ran" -eq 0 ]; then
    if [ -f "$templates/targets-asked-for" ]; then
        e2e_check "other machines run (scripts/build-targets asked for $(tr '\n' ' ' \
            <"$templates/targets-asked-for"| sed 's/ $//'))" "at least one" none
    else
        [ "$E2E_FAILURES" -eq 0 ] || e2e_finish
        e2e_skip "no template for another machine (scripts/build-targets builds them)"
    fi
fi
e2e_finish

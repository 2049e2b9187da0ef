#!/usr/bin/env bash
# Faults of the terminal under the real reader in tmux: the terminal going away while the
# reader waits or prints (it ends at once and takes no processor time), the termination signals
# while it waits and while it is held up by a printer (modes and the shell's screen come back),
# standard input or output that is no terminal, resizes, and a terminal of 255 rows or more.
source "$(dirname "$0")/lib.sh"
e2e_require python3

book="$E2E_DIR/book"
e2e_book "$book" "#Fault Book\r$(e2e_numbered_lines 1000)"
tab_book="$E2E_DIR/tab-book"
e2e_tab_book "$tab_book" "pTabs"

# The pane's program: a plain sh that prints a line the shell's screen is known by, records
# the terminal modes before and after, the reader's process id and exit status, and restores
# nothing itself. A NAME beginning with "nohup" starts the reader with SIGHUP ignored.
cat >"$E2E_DIR/run.sh" <<'EOF'
name=$1
shift
case $name in
nohup*) trap '' HUP ;;
*) trap ':' HUP ;;
esac
printf 'SHELL BEFORE %s\n' "$name"
stty -g >"$name.before"
sh -c 'echo $$ >"$0.pid"; exec "$@"' "$name" "$@"
echo $? >"$name.status"
# The pane stays for the test to read, unless its terminal has gone.
stty -g >"$name.after" 2>/dev/null || exit 0
echo "ENDED $name"
exec sleep 600
EOF

# The pane's program for the cases that the terminal goes away: python3 ./controlling.py NAME
# [nohup] COMMAND... runs COMMAND as the controlling process of the pane's terminal (SIGHUP
# ignored with "nohup") and, as its parent, records its process id, its exit status and the
# processor seconds that wait4 reports it used in all (NAME.pid, NAME.status, NAME.usage).
cat >"$E2E_DIR/controlling.py" <<'EOF'
import fcntl, os, signal, sys, termios
name, command = sys.argv[1], sys.argv[2:]
nohup = command[0] == "nohup"
command = command[1:] if nohup else command
signal.signal(signal.SIGHUP, signal.SIG_IGN)
# The terminal is given up here and taken by the child, in a session of its own.
fcntl.ioctl(0, termios.TIOCNOTTY)
child = os.fork()
if child == 0:
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
    if not nohup:
        signal.signal(signal.SIGHUP, signal.SIG_DFL)
    os.execvp(command[0], command)
with open(name + ".pid", "w") as out:
    out.write("%d\n" % child)
_, status, usage = os.wait4(child, 0)
with open(name + ".usage", "w") as out:
    out.write("%.3f\n" % (usage.ru_utime + usage.ru_stime))
with open(name + ".status", "w") as out:
    out.write("%d\n" % os.waitstatus_to_exitcode(status))
EOF

holders=()
stop_holders() {
    local pid
    for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; done
    e2e_cleanup
}
trap stop_holders EXIT

# Starts NAME in an 80 x HEIGHT pane: run.sh with the rest as the reader's command.
start_reader() {
    local name=$1 height=$2
    shift 2
    rm -f "$E2E_DIR/$name".*
    e2e_start 80 "$height" sh ./run.sh "$name" "$@"
    e2e_wait_for "Esc: quit"
    pid=$(cat "$E2E_DIR/$name.pid")
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo gone; }
has_ended() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

# Polls up to SECONDS for process PID to end; prints "ended" or "running".
ended_within() {
    local pid=$1 seconds=$2
    for _ in $(seq $((seconds * 50))); do
        if has_ended "$pid"; then
            echo ended
            return
        fi
        sleep 0.02
    done
    echo running
}

# Processor ticks that PID uses in half a second of waiting.
idle_ticks() {
    local before after
    before=$(cpu_ticks "$1")
    sleep 0.5
    after=$(cpu_ticks "$1")
    echo $((after - before))
}
at_most_one_tick() { [ "$1" -le 1 ] && echo "~0" || echo "$1 ticks"; }

# Starts a whole-document printer job of the tab book to a named pipe that is open but never
# read: the reader fills it and then waits for the printer.
start_held_up_job() {
    local name=$1
    shift
    local fifo="$E2E_DIR/printer-$name"
    mkfifo "$fifo"
    sleep 600 <>"$fifo" &
    holders+=($!)
    start_reader "$name" 25 "$@" env TESSEL_PRINTER="$fifo" "$tab_book"
    e2e_tmux send-keys p
    e2e_print_whole_to_printer
    e2e_wait_for "PRINTING"
    e2e_wait_held_up "$pid"
}

# The reader NAME has ended with STATUS, the modes are as before and the shell's screen is back.
check_given_back() {
    local name=$1 status=$2
    e2e_wait_for "ENDED $name" >/dev/null
    e2e_check "$name: exit status" "$status" "$(cat "$E2E_DIR/$name.status")"
    e2e_check "$name: terminal modes" "$(cat "$E2E_DIR/$name.before")" "$(cat "$E2E_DIR/$name.after")"
    e2e_check "$name: alternate screen left" 0 "$(e2e_tmux display -p '#{alternate_on}')"
    e2e_check "$name: shell's screen back" "SHELL BEFORE $name" "$(e2e_row 1)"
}

# --- The terminal goes away while the reader waits.

# The processor time that the reader NAME used after TICKS (as /proc counts them, hundredths of
# a second), from what its parent's wait4 reported once it ended: "~0" under two hundredths.
used_since() {
    local name=$1 ticks=$2
    e2e_wait_until "$name's processor time" test -s "$E2E_DIR/$name.usage" || true
    awk -v ticks="$ticks" '{ late = $1 - ticks / 100; print late < 0.02 ? "~0" : late " s" }' \
        "$E2E_DIR/$name.usage" 2>/dev/null || echo "not recorded"
}

# The reader is the controlling process of the pane's terminal: hang-up; then the same with
# SIGHUP ignored: the reader sees only that its input has ended, and ends with status 1.
for name in hangup nohup-wait; do
    rm -f "$E2E_DIR/$name".*
    what="hang-up" mode=""
    [ "$name" = nohup-wait ] && what="input ended" mode=nohup
    e2e_start 80 25 python3 ./controlling.py "$name" $mode "'$book'"
    e2e_wait_for "Esc: quit"
    e2e_wait_until "the reader's process id" test -s "$E2E_DIR/$name.pid"
    pid=$(cat "$E2E_DIR/$name.pid")
    if [ "$name" = hangup ]; then
        e2e_check "waiting takes no processor time" "~0" "$(at_most_one_tick "$(idle_ticks "$pid")")"
    fi
    before=$(cpu_ticks "$pid")
    e2e_tmux kill-pane
    e2e_check "$what: ends at once" ended "$(ended_within "$pid" 1)"
    e2e_check "$what: no processor time on the way" "~0" "$(used_since "$name" "$before")"
done
e2e_check "input ended: exit status" 1 "$(cat "$E2E_DIR/nohup-wait.status")"

# The same while the reader is held up by a printer that takes nothing.
start_held_up_job nohup-busy
e2e_tmux kill-pane
e2e_check "input ended while printing: ends at once" ended "$(ended_within "$pid" 1)"

# Standard input a terminal that is not the controlling one, whose other side is closed: no
# hang-up signal at all, only the end of input.
result=$(python3 - "$book" <<'EOF'
import fcntl, os, select, struct, subprocess, sys, termios, time
master, slave = os.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
env = dict(os.environ, TERM="xterm", LANG="C.UTF-8", LC_ALL="C.UTF-8")
child = subprocess.Popen([sys.argv[1]], stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                         env=env, start_new_session=True)
os.close(slave)
seen, deadline = b"", time.monotonic() + 5
while b"Esc: quit" not in seen and time.monotonic() < deadline:
    if select.select([master], [], [], 0.1)[0]:
        seen += os.read(master, 65536)
def ticks():
    with open(f"/proc/{child.pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])
idle = ticks()
time.sleep(0.5)
idle = ticks() - idle
os.close(master)
start = time.monotonic()
while time.monotonic() - start < 2:
    pid, status, usage = os.wait4(child.pid, os.WNOHANG)
    if pid:
        break
    time.sleep(0.01)
else:
    child.kill()
    print("still running")
    sys.exit()
print("idle ticks %s, ended %s, status %d, processor %s" % (
    "~0" if idle <= 1 else idle, "at once" if time.monotonic() - start < 1 else "late",
    os.waitstatus_to_exitcode(status),
    "~0" if usage.ru_utime + usage.ru_stime < 0.1 else "%.2f s" % (usage.ru_utime + usage.ru_stime)))
EOF
)
e2e_check "input closed" "idle ticks ~0, ended at once, status 1, processor ~0" "$result"

# --- Termination signals while waiting and while held up by the printer.
for signal in TERM HUP INT QUIT; do
    number=$(kill -l "$signal")
    start_reader "wait-$signal" 25 "$book"
    e2e_keys Down
    kill -"$signal" "$pid"
    e2e_check "wait-$signal: ends at once" ended "$(ended_within "$pid" 1)"
    check_given_back "wait-$signal" $((128 + number))

    start_held_up_job "busy-$signal"
    kill -"$signal" "$pid"
    e2e_check "busy-$signal: ends at once" ended "$(ended_within "$pid" 1)"
    check_given_back "busy-$signal" $((128 + number))
done

# --- Standard input or output that is no terminal: one line on standard error, status 1,
# nothing on standard output, the terminal untouched.
cat >"$E2E_DIR/not-terminal.sh" <<EOF
stty -g >modes.before
'$book' </dev/null 2>stdin.err; echo \$? >stdin.status
'$book' >stdout.out 2>stdout.err; echo \$? >stdout.status
{ '$book' 2>pipe.err; echo \$? >pipe.status; } | cat >pipe.out
stty -g >modes.after
echo DONE
exec sleep 600
EOF
e2e_start 80 25 sh ./not-terminal.sh
e2e_wait_for DONE
# Messages name the program as it was started: here the book.
message="book: standard input and output must be a terminal"
for case in stdin stdout pipe; do
    e2e_check "$case: status" 1 "$(cat "$E2E_DIR/$case.status")"
    e2e_check "$case: message" "$message" "$(cat "$E2E_DIR/$case.err")"
done
e2e_check "stdout: nothing written" 0 "$(wc -c <"$E2E_DIR/stdout.out")"
e2e_check "pipe: nothing written" 0 "$(wc -c <"$E2E_DIR/pipe.out")"
e2e_check "not a terminal: nothing on the screen" DONE "$(e2e_screen | grep -v '^$')"
e2e_check "not a terminal: modes" "$(cat "$E2E_DIR/modes.before")" "$(cat "$E2E_DIR/modes.after")"

# --- Resizes: whatever happens while the terminal is smaller (or larger), the screen is whole
# again once it is back to its size.
# Resizes the window to W x H, waits for the reader's answer, types KEYS, and resizes back.
resize_and_back() {
    local width=$1 height=$2
    shift 2
    e2e_tmux resize-window -x "$width" -y "$height"
    e2e_settle
    if [ $# -gt 0 ]; then e2e_keys "$@"; fi
    e2e_tmux resize-window -x 80 -y "$full_height"
    for _ in $(seq 200); do # up to 10 s on a loaded machine
        [ "$(e2e_screen -e)" = "$whole" ] && break
        sleep 0.05
    done
    e2e_screen -e
}
# Compares two screens, showing only the rows that differ.
check_screen() {
    local what=$1 expected=$2 actual=$3
    if [ "$expected" = "$actual" ]; then
        e2e_check "$what" same same
    else
        e2e_check "$what" "the screen before" \
            "$(diff <(echo "$expected") <(echo "$actual") | head -10 | cat -v)"
    fi
}
full_height=25
start_reader resize 25 "$book"
e2e_keys Down Down Down
whole=$(e2e_screen -e)
check_screen "resize to 20 rows and back" "$whole" "$(resize_and_back 80 20)"
check_screen "resize to 60 columns and back" "$whole" "$(resize_and_back 60 25)"
check_screen "keys while 70x20, resize back" "$whole" "$(resize_and_back 70 20 Down Down Up Up)"
e2e_check "resize larger and back" "$whole" "$(resize_and_back 120 40)"
e2e_tmux send-keys F1
e2e_wait_for "Press any key to exit help"
whole=$(e2e_screen -e)
check_screen "help box: resize to 20 rows and back" "$whole" "$(resize_and_back 80 20)"
e2e_tmux send-keys x
e2e_wait_for "Esc: quit"
e2e_tmux send-keys Escape
check_given_back resize 0

# --- A terminal left non-blocking by an earlier program (O_NONBLOCK on the shared terminal):
# what the terminal cannot take at once waits for it instead of being lost. The terminal is
# held up by stopping tmux while the reader paints the screen again and again.
cat >"$E2E_DIR/set-nonblocking.py" <<'EOF'
import fcntl, os, sys
fcntl.fcntl(1, fcntl.F_SETFL, fcntl.fcntl(1, fcntl.F_GETFL) | os.O_NONBLOCK)
os.execv(sys.argv[1], sys.argv[1:])
EOF
start_reader nonblocking 25 python3 ./set-nonblocking.py "$book"
e2e_settle
whole=$(e2e_screen -e)
server=$(e2e_tmux display -p '#{pid}')
kill -STOP "$server"
for _ in $(seq 40); do
    kill -WINCH "$pid"
    sleep 0.02
done
kill -CONT "$server"
for _ in $(seq 100); do
    [ "$(e2e_screen -e)" = "$whole" ] && break
    sleep 0.05
done
check_screen "non-blocking terminal held up: the screen whole" "$whole" "$(e2e_screen -e)"
e2e_tmux send-keys Escape
check_given_back nonblocking 0

# --- A terminal of 255 rows or more: the reader draws on 255 rows (the most a PC text screen
# has), the rows below stay blank, and everything else works as on any height.
for height in 255 300; do
    full_height=$height
    start_reader "tall-$height" "$height" "$book"
    e2e_check "$height rows: last text row" "Line 253" "$(e2e_row 254 | sed 's/ *$//')"
    e2e_check "$height rows: command bar on row 255" " More.. 253" \
        "$(e2e_row 255 | cut -c1-7) $(e2e_row 255 | awk '{ print $NF }')"
    e2e_check "$height rows: rows below blank" "" "$(e2e_screen | sed -n '256,$p' | tr -d ' \n')"
    e2e_keys PageDown
    e2e_check "$height rows: PgDn" "Line 253" "$(e2e_row 2 | sed 's/ *$//')"
    e2e_keys Down
    e2e_check "$height rows: Down scrolls" "Line 506" "$(e2e_row 254 | sed 's/ *$//')"
    e2e_keys End
    e2e_check "$height rows: End" " End   " "$(e2e_row 255 | cut -c1-7)"
    e2e_check "$height rows: End's last row" "Line 1000" "$(e2e_row 254 | sed 's/ *$//')"
    e2e_tmux send-keys f
    e2e_wait_for "Find:"
    e2e_check "$height rows: prompt on row 255" "yes" "$(e2e_row 255 | grep -q 'Find:' && echo yes)"
    e2e_tmux send-keys Escape
    e2e_wait_for "Esc: quit"
    e2e_settle
    whole=$(e2e_screen -e)
    check_screen "$height rows: resize to 100 rows and back" "$whole" "$(resize_and_back 80 100)"
    e2e_tmux send-keys Escape
    check_given_back "tall-$height" 0
done

e2e_finish

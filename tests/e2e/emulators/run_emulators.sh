#!/usr/bin/env bash
# The reader's keys in real terminal emulators: each emulator runs under Xvfb with the reader
# directly in it (no tmux between them, which would translate the keys first), real X key
# events come from xdotool, and the screen is read back by recording the reader's output with
# `script` and replaying it live into a tmux pane of the same size. The cases are the table in
# key_cases.txt; the stage prints its own pass/fail table, one row per key and one column per
# terminal, and the bytes each terminal sent for every failed case. Once the reader has ended,
# each terminal must send Alt-1 as its own setting has it (the reader gives that back).
#
# The colours of the rows a scroll brings in, read from the screen's pixels (the file Xvfb
# keeps of its screen): in kitty, which fills a row brought in by a scroll with its own
# background, the text window shows none of it after Down, Down, Up and after PgDn, Down x3,
# Alt-3; in xterm at 100 columns taken for screen-256color (as tmux and GNU screen are, where
# the row's blanks are written), and in tmux inside xterm at 100 columns, columns 81 on of the
# text window keep the terminal's own background after Down x3, Up. (tmux's capture-pane does
# not give back erased cells, so tmux is looked at through the terminal it draws in.)
#
# Terminals: stock xterm (TERM=xterm) in C.UTF-8 and in C, xterm with metaSendsEscape, urxvt,
# and kitty where it starts (it needs OpenGL: LIBGL_ALWAYS_SOFTWARE=1 gives Mesa's software
# renderer). A terminal that is not installed is skipped; without Xvfb, xdotool, script or tmux,
# or when no terminal could run, the stage is skipped (exit 77) with a one-line note.
#
# Needs TESSEL_BIN (the build's bin folder with tessel and tessel-reader): without them it fails.
# TESSEL_XVFB_DISPLAY may name the X display to take (":45"); else Xvfb takes a free one.
# TESSEL_EMULATORS may name the terminals to run (blank-separated names of the list below);
# TESSEL_EMULATOR_REPORT may name a file that receives the table as well.
# Bounded: a case waits at most 4 seconds, a terminal at most 15 seconds to show the book, and
# the whole stage stops starting cases after 200 seconds.

set -u

here=$(cd "$(dirname "$0")" && pwd)
bin=${TESSEL_BIN:-}
if [[ -z "$bin" || ! -x "$bin/tessel" || ! -x "$bin/tessel-reader" ]]; then
    echo "FAIL: no tessel and tessel-reader in TESSEL_BIN ('$bin')"
    exit 1
fi
for tool in Xvfb xdotool script tmux; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed: real terminal emulators not tried"
        exit 77
    fi
done

stage_start=$SECONDS
stage_budget=200
case_wait=4
work=$(mktemp -d)
socket=tessel-emulators-$$
xvfb_pid=""
emulator_pid=""

cleanup() {
    [[ -n "$emulator_pid" ]] && kill "$emulator_pid" 2>/dev/null
    tmux -L "$socket" kill-server >/dev/null 2>&1
    tmux -L "$socket-inner" kill-server >/dev/null 2>&1
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The book: a header line, 300 numbered lines, the menu picks 1..9 in lines 20..28 leading to
# lines 110, 120, .. 190 (CR line ends; 15 is the link marker).
line_count=300
{
    printf '#Keys in real terminals\r'
    for ((k = 1; k <= line_count; k++)); do
        if ((k >= 20 && k <= 28)); then
            printf '%d\017%d Pick %d\r' $((k - 19)) $((100 + 10 * (k - 19))) $((k - 19))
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

# The cases: key name, xdotool key, expected.
case_keys=()
case_events=()
case_expected=()
while IFS='|' read -r key event expected; do
    key=${key%"${key##*[! ]}"}
    case_keys+=("$key")
    case_events+=("$(echo "$event" | tr -d ' ')")
    case_expected+=("$(echo "$expected" | sed 's/^ *//; s/ *$//')")
done < <(grep -v '^#' "$here/key_cases.txt" | grep -v '^ *$')

# The bottom line number a pane shows: the last word of the command bar.
bar_number() {
    tmux -L "$socket" capture-pane -p -t "$1" | grep -F 'Esc: quit' | tail -n 1 | awk '{print $NF}'
}
help_shown() { tmux -L "$socket" capture-pane -p -t "$1" | grep -qF -- '- Help -'; }

declare -A result   # [terminal,case] -> ok, the line shown, or a word
declare -A column_note
details=()
passed=0
failed=0
skipped=0

# Passes or fails the check WHAT (a row of the table's notes): EXPECTED against ACTUAL.
colour_check() {
    if [[ "$2" == "$3" ]]; then
        passed=$((passed + 1))
        echo "ok - $1"
    else
        failed=$((failed + 1))
        details+=("$1: expected $2, got $3")
    fi
}

# The X server: a display number of its own, no listening on the network.
# shellcheck disable=SC2086
Xvfb ${TESSEL_XVFB_DISPLAY:-} -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -fbdir "$work" \
    3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
    echo "SKIP: Xvfb did not start: $(tail -n 1 "$work/xvfb.log")"
    exit 77
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# Counts the pixels of the text window's rows (2..24) and columns FIRST..LAST (1-based) of the
# terminal window WINDOW (BORDER pixels round its cells, COLUMNS x 25 cells) that are the
# terminal's own background (the colour of its bottom-right pixel) when SAME is "same", or
# any other colour when it is "other". One pixel is left out round the rectangle.
count_pixels() {
    # SCREEN is set by the geometry read below, and not used.
    # shellcheck disable=SC2034
    local window=$1 border=$2 columns=$3 first=$4 last=$5 same=$6 X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local cw=$(((WIDTH - 2 * border) / columns)) ch=$(((HEIGHT - 2 * border) / 25))
    local own
    own=$(python3 "$here/screen_colours.py" "$work/Xvfb_screen0" $((X + WIDTH - 1)) \
        $((Y + HEIGHT - 1)) 1 1 | cut -d' ' -f1)
    python3 "$here/screen_colours.py" "$work/Xvfb_screen0" $((X + border + (first - 1) * cw + 1)) \
        $((Y + border + ch + 1)) $(((last - first + 1) * cw - 2)) $((23 * ch - 2)) |
        awk -v own="$own" -v same="$same" \
            '($1 == own) == (same == "same") { n += $2 } END { print n + 0 }'
}

# Runs the colour case NAME: terminal PROGRAM (the rest: its options up to "--", then keys
# and checks) showing the book. Each "key:K1,K2.." presses the keys; each
# "check:WHAT:FIRST:LAST:SAME" expects no pixel counted so.
colour_case() {
    local name=$1 program=$2 border=$3 columns=$4 word window pid keys
    shift 4
    local options=()
    while [[ $# -gt 0 && "$1" != -- ]]; do options+=("$1"); shift; done
    shift
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "note: $name: $program is not installed: its colour checks skipped"
        return
    fi
    env -i PATH="$PATH" HOME="$work" DISPLAY="$DISPLAY" SHELL=/bin/sh LANG=C.UTF-8 \
        LC_ALL=C.UTF-8 LIBGL_ALWAYS_SOFTWARE=1 XDG_RUNTIME_DIR="$work" \
        "$program" "${options[@]}" >"$work/$name.log" 2>&1 &
    pid=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    # The book is up when the text window is no longer the terminal's own background.
    local up=0
    for _ in $(seq 150); do
        [[ -n "$window" ]] || break
        if (($(count_pixels "$window" "$border" "$columns" 1 80 other) > 10000)); then
            up=1
            break
        fi
        sleep 0.1
    done
    if ((!up)); then
        failed=$((failed + 1))
        details+=("$name: the book did not show: $(grep -v '^$' "$work/$name.log" | tail -n 1)")
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return
    fi
    xdotool windowfocus --sync "$window" >/dev/null 2>&1
    for word in "$@"; do
        case $word in
        key:*)
            IFS=, read -r -a keys <<<"${word#key:}"
            for key in "${keys[@]}"; do
                xdotool key "$key"
                sleep 0.2
            done
            sleep 0.3
            ;;
        check:*)
            IFS=: read -r _ what first last same <<<"$word"
            colour_check "$name: $what" 0 \
                "$(count_pixels "$window" "$border" "$columns" "$first" "$last" "$same")"
            ;;
        esac
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

colour_case kitty kitty 0 80 --config NONE -o initial_window_width=80c \
    -o initial_window_height=25c -o remember_window_size=no "$book" -- \
    key:Down,Down,Up "check:the text window's own background after Down, Down, Up:1:80:same" \
    key:Next,Down,Down,Down,alt+3 \
    "check:the text window's own background after PgDn, Down x3, Alt-3:1:80:same"
colour_case xterm-screen-100 xterm 2 100 -tn screen-256color -geometry 100x25 -e "$book" -- \
    key:Down,Down,Down,Up "check:columns 81 on coloured after Down x3, Up:81:100:other"
colour_case tmux-100 xterm 2 100 -geometry 100x25 -e tmux -L "$socket-inner" -f /dev/null \
    new-session "$book" \; set-option status off -- \
    key:Down,Down,Down,Up "check:columns 81 on coloured after Down x3, Up:81:100:other"
tmux -L "$socket-inner" kill-server >/dev/null 2>&1

# The session each terminal runs: the reader under `script`, which records what the reader
# writes (out) and what the terminal sends (in), and then its exit status.
cat >"$work/session.sh" <<'EOF'
#!/bin/sh
script -q -f -e -O "$1/out" -I "$1/in" -c "$2"
echo $? >"$1/status"
# What the terminal sends for a key once the reader has ended (its own setting back).
stty raw -echo
: >"$1/ready"
dd bs=1 count=4 of="$1/after" 2>/dev/null
EOF
chmod +x "$work/session.sh"

# The terminals: name, the program that must be there, the locale, and the command that opens
# an 80x25 window running the session.
terminals=(xterm-utf8 xterm-c xterm-meta urxvt kitty)
declare -A needs=([xterm-utf8]=xterm [xterm-c]=xterm [xterm-meta]=xterm [urxvt]=urxvt
                  [kitty]=kitty)
declare -A locale=([xterm-utf8]=C.UTF-8 [xterm-c]=C [xterm-meta]=C.UTF-8 [urxvt]=C.UTF-8
                   [kitty]=C.UTF-8)
declare -A window_class=([xterm-utf8]=xterm [xterm-c]=xterm [xterm-meta]=xterm [urxvt]=urxvt
                         [kitty]=kitty)
# How each terminal sends Alt-1 by its own setting: the reader leaves it so.
declare -A alt1_after=([xterm-utf8]='\xc2\xb1' [xterm-c]='\xb1' [xterm-meta]='\e1'
                       [urxvt]='\e1' [kitty]='\e1')
declare -A title=([xterm-utf8]="xterm UTF-8" [xterm-c]="xterm C" [xterm-meta]="xterm meta"
                  [urxvt]="urxvt" [kitty]="kitty")
# Sets `argv` to the command of terminal NAME running the words after NAME.
terminal_command() {
    local name=$1
    shift
    case $name in
    xterm-utf8 | xterm-c) argv=(xterm -tn xterm -geometry 80x25 -e "$@") ;;
    xterm-meta)
        argv=(xterm -tn xterm -geometry 80x25 -xrm 'XTerm*metaSendsEscape: true' -e "$@") ;;
    urxvt) argv=(urxvt -geometry 80x25 -e "$@") ;;
    kitty)
        argv=(kitty --config NONE -o initial_window_width=80c -o initial_window_height=25c
              -o remember_window_size=no "$@") ;;
    esac
}
if [[ -n "${TESSEL_EMULATORS:-}" ]]; then
    read -r -a terminals <<<"$TESSEL_EMULATORS"
fi

# The bytes the terminal sent since byte OFFSET of the input record: printable characters as
# they are, ESC as \e, every other byte as \xNN.
sent_since() {
    local byte text=""
    for byte in $(tail -c +"$(($2 + 1))" "$1" | od -An -v -tu1); do
        if ((byte == 27)); then
            text+='\e'
        elif ((byte > 32 && byte < 127)); then
            text+=$(printf "\\$(printf '%03o' "$byte")")
        else
            text+=$(printf '\\x%02x' "$byte")
        fi
    done
    echo "${text:-nothing}"
}

run_terminal() {
    local name=$1 dir="$work/$1" argv rows columns pane window i
    mkdir -p "$dir"
    if [[ -z "${needs[$name]:-}" ]]; then
        title[$name]=$name
        column_note[$name]="is not a terminal of this stage"
        return 1
    fi
    if ((SECONDS - stage_start > stage_budget)); then
        column_note[$name]="not started: the stage's time is up"
        return 1
    fi
    if ! command -v "${needs[$name]}" >/dev/null 2>&1; then
        column_note[$name]="not installed"
        return 1
    fi
    terminal_command "$name" "$work/session.sh" "$dir" "$book"
    # A clean, stock environment: no resource files, no ESCDELAY.
    env -i PATH="$PATH" HOME="$work" DISPLAY="$DISPLAY" SHELL=/bin/sh LANG="${locale[$name]}" \
        LC_ALL="${locale[$name]}" LIBGL_ALWAYS_SOFTWARE=1 XDG_RUNTIME_DIR="$work" \
        "${argv[@]}" >"$dir/terminal.log" 2>&1 &
    emulator_pid=$!
    # The book on screen: the record holds its first page.
    for _ in $(seq 150); do
        grep -qF 'Esc: quit' "$dir/out" 2>/dev/null && break
        kill -0 "$emulator_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -qF 'Esc: quit' "$dir/out" 2>/dev/null; then
        column_note[$name]="did not start: $(grep -v '^$' "$dir/terminal.log" | tail -n 1)"
        kill "$emulator_pid" 2>/dev/null
        wait "$emulator_pid" 2>/dev/null
        emulator_pid=""
        return 1
    fi
    # The screen size the reader got, from the record's first line.
    columns=$(head -n 1 "$dir/out" | sed -n 's/.*COLUMNS="\([0-9]*\)".*/\1/p')
    rows=$(head -n 1 "$dir/out" | sed -n 's/.*LINES="\([0-9]*\)".*/\1/p')
    column_note[$name]="${columns}x${rows}, TERM=$(head -n 1 "$dir/out" | sed -n 's/.*TERM="\([^"]*\)".*/\1/p'), ${locale[$name]}"
    pane=$name
    tmux -L "$socket" -f /dev/null new-session -d -s "$pane" -x "$columns" -y "$rows" \
        "stty raw -echo -opost; exec tail -n +2 -f $dir/out"
    # W, N and B are read by the expressions of the cases.
    # shellcheck disable=SC2034
    local W=$((rows - 2)) N=$line_count B
    window=$(timeout 10 xdotool search --sync --onlyvisible --class "${window_class[$name]}" |
        head -n 1)
    xdotool mousemove --window "$window" 40 40 >/dev/null 2>&1
    xdotool windowfocus --sync "$window" >/dev/null 2>&1

    # The first page, then each case in turn.
    local shown="" expected want before got
    for _ in $(seq 50); do
        shown=$(bar_number "$pane")
        [[ "$shown" == "$W" ]] && break
        sleep 0.1
    done
    if [[ "$shown" != "$W" ]]; then
        failed=$((failed + 1))
        details+=("${title[$name]}: the first page: expected $W, got ${shown:-nothing}")
    fi
    for i in "${!case_keys[@]}"; do
        if ((SECONDS - stage_start > stage_budget)); then
            result[$name,$i]="not run"
            failed=$((failed + 1))
            continue
        fi
        expected=${case_expected[$i]}
        # shellcheck disable=SC2034
        B=$shown
        before=$(stat -c %s "$dir/in" 2>/dev/null || echo 0)
        xdotool key "${case_events[$i]}"
        got=""
        local deadline=$((SECONDS + case_wait)) ok=0
        while ((SECONDS <= deadline)); do
            case $expected in
            help)
                want=$shown
                help_shown "$pane" && [[ "$(bar_number "$pane")" == "$want" ]] && ok=1
                ;;
            exit)
                want="status 0"
                [[ -s "$dir/status" ]] && got="status $(cat "$dir/status")"
                [[ "$got" == "$want" ]] && ok=1
                [[ -n "$got" ]] && break
                ;;
            *)
                want=$((expected))
                ! help_shown "$pane" && [[ "$(bar_number "$pane")" == "$want" ]] && ok=1
                ;;
            esac
            ((ok)) && break
            sleep 0.05
        done
        if [[ "$expected" != exit ]]; then
            got=$(bar_number "$pane")
            help_shown "$pane" && got="$got, help shown"
            [[ "$got" =~ ^[0-9]+$ ]] && shown=$got
        fi
        [[ -z "$got" ]] && got="nothing"
        if [[ "${case_keys[$i]}" == Alt-1 ]]; then
            column_note[$name]+=", Alt-1 sent as $(sent_since "$dir/in" "$before")"
        fi
        if ((ok)); then
            result[$name,$i]=ok
            passed=$((passed + 1))
        else
            result[$name,$i]="FAIL"
            failed=$((failed + 1))
            details+=("${title[$name]}: ${case_keys[$i]} (${case_events[$i]}): expected $want, got $got; sent: $(sent_since "$dir/in" "$before")")
        fi
    done
    # After the reader: Alt-1 as the terminal's own setting sends it.
    got="the reader did not end"
    if [[ -s "$dir/status" ]]; then
        for _ in $(seq 40); do
            [[ -e "$dir/ready" ]] && break
            sleep 0.05
        done
        xdotool key alt+1
        # All the bytes that Alt-1 is expected to send, or what came within 2 seconds.
        want_bytes=$(printf '%b' "${alt1_after[$name]}" | wc -c)
        for _ in $(seq 40); do
            (($(stat -c %s "$dir/after" 2>/dev/null || echo 0) >= want_bytes)) && break
            sleep 0.05
        done
        got=$(sent_since "$dir/after" 0)
    fi
    if [[ "$got" == "${alt1_after[$name]}" ]]; then
        column_note[$name]+=", Alt-1 after the reader sent as $got"
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        details+=("${title[$name]}: Alt-1 after the reader: expected ${alt1_after[$name]}, got $got")
    fi
    kill "$emulator_pid" 2>/dev/null
    wait "$emulator_pid" 2>/dev/null
    emulator_pid=""
    return 0
}

ran=()
for name in "${terminals[@]}"; do
    if run_terminal "$name"; then
        ran+=("$name")
    else
        skipped=$((skipped + ${#case_keys[@]}))
        echo "note: ${title[$name]} ${column_note[$name]}: its cases skipped"
    fi
done

# The table: one row per key, one column per terminal that ran.
report() {
    printf '\n%-14s' "key"
    for name in "${ran[@]}"; do printf ' %-12s' "${title[$name]}"; done
    printf '\n'
    for i in "${!case_keys[@]}"; do
        printf '%-14s' "${case_keys[$i]}"
        for name in "${ran[@]}"; do printf ' %-12s' "${result[$name,$i]}"; done
        printf '\n'
    done
    for name in "${ran[@]}"; do echo "${title[$name]}: ${column_note[$name]}"; done
    for line in "${details[@]}"; do echo "FAIL: $line"; done
    echo "emulator stage: $((SECONDS - stage_start)) s"
    echo "$passed passed, $failed failed, $skipped skipped"
}
if [[ -n "${TESSEL_EMULATOR_REPORT:-}" ]]; then
    report | tee "$TESSEL_EMULATOR_REPORT"
else
    report
fi
((failed == 0)) || exit 1
if ((${#ran[@]} == 0)); then
    echo "SKIP: no terminal emulator of the list could be run (${terminals[*]})"
    exit 77
fi

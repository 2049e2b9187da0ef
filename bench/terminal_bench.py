#!/usr/bin/env python3
"""Terminal benchmark: tessel-reader side by side with less (and most) on the same text.

Every program runs in a pseudo-terminal of the given size. For the first full screen and for
each movement the benchmark counts the bytes the program writes to the terminal and the time
until its last byte, taking the median of paired runs. It also reports each program's peak
resident memory, and the processor time and wake-ups of the reader while it waits for a key.

Keys: the reader and most get what a terminal sends for the arrow keys, PgDn, PgUp and End
in their keypad mode (ESC [ B ...). less switches the terminal to application cursor keys,
where the arrows send ESC O B, and it echoes every key of a multi-byte command on its prompt
line; it is driven by its one-letter commands instead (j k f b >), its leanest output, so that
the comparison is the strict one (--less-keys arrows gives the arrow-key figures).

Twenty line steps are measured twice: as a held key (one key every 1/30 s, the pace of key
repeat, each key drawn on its own) and typed ahead (twenty keys in one write, which a program
may draw as one update).

    bench/terminal_bench.py --bin build/bin [--rows 25] [--runs 5]
"""

import argparse
import fcntl
import os
import pty
import random
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET = 0.15  # seconds without output that end a burst

WORDS = ("the reader moves line by line and page by page through a book that travels with its "
         "own program finds text follows numbered links shows help prints screens colours "
         "terminal column window command bar position indicator menu pick emphasis").split()


def make_text(lines, size):
    rng = random.Random(1)
    out = []
    per_line = max(8, size // lines)
    for n in range(lines):
        line = f"{n + 1:4d} "
        while len(line) < per_line - 1:
            line += rng.choice(WORDS) + " "
        out.append(line[:min(per_line - 1, 78)].rstrip())
    return "\n".join(out) + "\n"


class Session:
    def __init__(self, argv, rows, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))
        self.start = time.monotonic()

    def burst(self, timeout=5.0):
        """Reads until the program has been quiet for QUIET seconds; returns (bytes, seconds
        from `self.mark` to the last byte)."""
        total = 0
        last = None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], QUIET)
            if not ready:
                if total:
                    break
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                break
            if not data:
                break
            total += len(data)
            last = time.monotonic()
        return total, ((last or self.mark) - self.mark)

    def send(self, keys):
        self.mark = time.monotonic()
        os.write(self.fd, keys)

    def held(self, key, count, rate=30.0):
        """Sends `key` `count` times at `rate` keys a second, reading the output meanwhile,
        until the program has been quiet for QUIET seconds after the last key; returns (bytes,
        seconds from the first key to the last byte)."""
        self.mark = time.monotonic()
        total = 0
        last = self.mark
        for n in range(count + 1):
            if n < count:
                os.write(self.fd, key)
            due = self.mark + (n + 1) / rate if n < count else time.monotonic() + QUIET
            while True:
                left = due - time.monotonic()
                if left <= 0:
                    break
                ready, _, _ = select.select([self.fd], [], [], left)
                if not ready:
                    continue
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    data = b""
                if not data:
                    return total, last - self.mark
                total += len(data)
                last = time.monotonic()
                if n == count:
                    due = last + QUIET
        return total, last - self.mark

    def peak_memory(self):
        """Peak resident memory in KiB, read while the program still runs (the rusage of a
        child would count the forked benchmark itself)."""
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def finish(self, keys):
        try:
            os.write(self.fd, keys)
        except OSError:
            pass
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            pid, _, _ = os.wait4(self.pid, os.WNOHANG)
            if pid:
                return
            try:
                select.select([self.fd], [], [], 0.05)
                os.read(self.fd, 65536)
            except OSError:
                pass
        os.kill(self.pid, 9)
        os.wait4(self.pid, 0)


PROGRAMS = {
    # name: keys for each step
    "tessel": {"line down": b"\x1b[B", "line up": b"\x1b[A", "page down": b"\x1b[6~",
               "page up": b"\x1b[5~", "end": b"\x1b[F", "quit": b"\x1b"},
    "less": {"line down": b"j", "line up": b"k", "page down": b"f", "page up": b"b",
             "end": b">", "quit": b"q"},
    "most": {"line down": b"\x1b[B", "line up": b"\x1b[A", "page down": b"\x1b[6~",
             "page up": b"\x1b[5~", "end": b">", "quit": b"q"},
}

# less with the keys an xterm sends in its application cursor mode.
LESS_ARROW_KEYS = {"line down": b"\x1bOB", "line up": b"\x1bOA", "page down": b"\x1b[6~",
                   "page up": b"\x1b[5~", "end": b"\x1bOF", "quit": b"q"}

STEPS = ["first screen", "line down", "line up", "page down", "page up", "end",
         "20 line downs held", "20 line ups held", "20 line downs typed ahead",
         "20 line ups typed ahead"]


def run_once(keys, argv, rows, env):
    s = Session(argv, rows, env)
    s.mark = s.start
    result = {"first screen": s.burst()}
    # Page down twice first, so that line up and page up have somewhere to go.
    for step, measured in (("page down", True), ("page down", False), ("line down", True),
                           ("line up", True), ("page up", True)):
        s.send(keys[step])
        got = s.burst()
        if measured:
            result[step] = got
    for step, key in (("20 line downs held", keys["line down"]),
                      ("20 line ups held", keys["line up"])):
        result[step] = s.held(key, 20)
    for step, key in (("20 line downs typed ahead", keys["line down"]),
                      ("20 line ups typed ahead", keys["line up"])):
        s.send(key * 20)
        result[step] = s.burst()
    s.send(keys["end"])
    result["end"] = s.burst()
    result["peak memory"] = s.peak_memory()
    s.finish(keys["quit"])
    return result


def idle_cost(argv, rows, env, seconds=5.0):
    s = Session(argv, rows, env)
    s.mark = s.start
    s.burst()

    def sample():
        with open(f"/proc/{s.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])
        switches = 0
        with open(f"/proc/{s.pid}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
        return ticks, switches

    t0, w0 = sample()
    time.sleep(seconds)
    t1, w1 = sample()
    s.finish(PROGRAMS["tessel"]["quit"])
    return (t1 - t0) / os.sysconf("SC_CLK_TCK"), w1 - w0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder with tessel and tessel-reader")
    parser.add_argument("--rows", type=int, default=25)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--lines", type=int, default=1700)
    parser.add_argument("--size", type=int, default=45000)
    parser.add_argument("--less-keys", choices=("letters", "arrows"), default="letters",
                        help="drive less by its one-letter commands or by the arrow keys")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="tessel-bench-")
    text = make_text(args.lines, args.size)
    text_path = os.path.join(work, "text.txt")
    with open(text_path, "w") as f:
        f.write(text)
    doc_path = os.path.join(work, "text.doc")
    with open(doc_path, "wb") as f:
        f.write(text.replace("\n", "\r").encode())
    book = os.path.join(work, "book")
    subprocess.run([os.path.join(args.bin, "tessel"), "bind", "--raw", doc_path, "-o", book, "-q"],
                   check=True)

    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
           "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "HOME": work, "LESSHISTFILE": "-"}
    programs = {"tessel": [book], "less": ["less", text_path]}
    if shutil.which("most"):
        programs["most"] = ["most", text_path]

    keys = dict(PROGRAMS)
    if args.less_keys == "arrows":
        keys["less"] = LESS_ARROW_KEYS
    results = {name: [] for name in programs}
    for _ in range(args.runs):
        for name, argv in programs.items():  # paired: one run of each in turn
            results[name].append(run_once(keys[name], argv, args.rows, env))

    def median(name, step, part):
        return statistics.median(r[step][part] for r in results[name])

    print(f"A text of {len(text):,} bytes in {args.lines:,} lines, terminal 80x{args.rows}, "
          f"median of {args.runs} paired runs:\n")
    names = list(programs)
    against = [n for n in ("less", "most") if n in programs]
    print("| step | " + " | ".join(f"{n} bytes" for n in names) + " | "
          + " | ".join(f"ratio to {n}" for n in against) + " | "
          + " | ".join(f"{n} ms" for n in names) + " |")
    print("|---" * (1 + 2 * len(names) + len(against)) + "|")

    def ratio(value, name, what):
        return f"{value('tessel', what) / max(1, value(name, what)):.2f}"

    def bytes_of(name, step):
        return median(name, step, 0)

    for step in STEPS:
        row = [step]
        row += [f"{bytes_of(n, step):.0f}" for n in names]
        row += [ratio(bytes_of, n, step) for n in against]
        row += [f"{1000 * median(n, step, 1):.1f}" for n in names]
        print("| " + " | ".join(row) + " |")

    def memory_of(name, _):
        return statistics.median(r["peak memory"] for r in results[name])

    print("| peak memory (KiB) | " + " | ".join(f"{memory_of(n, 0):.0f}" for n in names) + " | "
          + " | ".join(ratio(memory_of, n, 0) for n in against) + " |" + " |" * len(names))
    cpu, wakeups = idle_cost([book], args.rows, env)
    print(f"\nwaiting 5 s for a key: {cpu:.3f} s of processor time, {wakeups} wake-ups")
    shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())

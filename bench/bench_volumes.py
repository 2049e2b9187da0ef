#!/usr/bin/env python3
"""Start-up time, peak memory and a whole-book Find: a book of one volume and one of twenty.

Each volume is a document of exactly 49,999 characters in 6,998 lines. The reader runs in a
pseudo-terminal of 80x25; start-up is the time from the start to the command bar on the
screen, the Find one of a text that is nowhere (every volume scanned) up to "NOT FOUND", the
peak memory the reader's maximum resident set. Medians of RUNS runs.

    bench/bench_volumes.py --bin build/bin [--runs 9]
"""

import argparse
import fcntl
import os
import pty
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_instructions import document  # noqa: E402


def read_until(fd, text, seen, limit=20.0):
    end = time.monotonic() + limit
    while text not in seen:
        left = end - time.monotonic()
        if left <= 0:
            raise RuntimeError("no %r on the screen" % text)
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            seen += os.read(fd, 65536)
    return seen


def one_run(book, work):
    # The peak is measured by time(1): a child forked from this interpreter would count the
    # interpreter's own pages before its exec.
    peak_file = os.path.join(work, "peak")
    pid, fd = pty.fork()
    if pid == 0:
        os.execv("/usr/bin/time", ["time", "-f", "%M", "-o", peak_file, book])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    started = time.monotonic()
    seen = read_until(fd, b"Esc: quit", b"")
    start_up = time.monotonic() - started
    time.sleep(0.05)
    os.write(fd, b"f")
    seen = read_until(fd, b"Find: ", seen)
    os.write(fd, b"qqqqzzzz")
    time.sleep(0.05)
    seen = b""
    started = time.monotonic()
    os.write(fd, b"\r")
    read_until(fd, b"NOT FOUND", seen)
    find = time.monotonic() - started
    os.write(fd, b"\x1b")
    os.waitpid(pid, 0)
    os.close(fd)
    with open(peak_file) as f:
        peak = int(f.read().split()[-1])
    return start_up, find, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True)
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="tessel-volumes-")
    doc = os.path.join(work, "document")
    with open(doc, "wb") as f:
        f.write(document())
    tessel = os.path.join(args.bin, "tessel")
    results = {}
    for count in (1, 20):
        book = os.path.join(work, "book%d" % count)
        subprocess.run([tessel, "bind", "-q", "--raw"] + [doc] * count + ["-o", book],
                       check=True)
        runs = [one_run(book, work) for _ in range(args.runs)]
        results[count] = [statistics.median(r[i] for r in runs) for i in range(3)]
    print("| book | start-up | whole-book Find (not found) | peak memory |")
    print("|---|---|---|---|")
    for count, (start_up, find, peak) in results.items():
        print("| %d volume%s of 49,999 characters | %.1f ms | %.1f ms | %d KB |"
              % (count, "" if count == 1 else "s", start_up * 1000, find * 1000, peak))
    one, twenty = results[1], results[20]
    print("\n20 volumes against 1: start-up %.2fx, peak memory %.2fx"
          % (twenty[0] / one[0], twenty[2] / one[2]))


if __name__ == "__main__":
    main()

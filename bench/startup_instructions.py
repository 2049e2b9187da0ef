#!/usr/bin/env python3
"""Instructions from the reader's start to its first screen, counted by callgrind.

The reader runs under `valgrind --tool=callgrind` in a pseudo-terminal of 80x25 with a book of
exactly 49,999 characters in 6,998 lines. Callgrind starts a new count at every call of `poll`,
the system call the reader waits for its first key in, so the first part is everything from
the program's start to the first full screen on the terminal.

    bench/startup_instructions.py --bin build/bin
"""

import argparse
import fcntl
import glob
import os
import pty
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time


def document(size=49999, lines=6998):
    words = "the reader shows a line of text and then the next one with care here ".split()
    out, w = [], 0
    body = size - lines
    for n in range(lines):
        length = body * (n + 1) // lines - body * n // lines
        line = ""
        while len(line) < length:
            line += words[w % len(words)] + " "
            w += 1
        out.append(line[:length] + "\r")
    return "".join(out).encode()


def drain(fd, quiet):
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return
        try:
            if not os.read(fd, 65536):
                return
        except OSError:
            return


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="tessel-startup-")
    doc = os.path.join(work, "document")
    with open(doc, "wb") as f:
        f.write(document())
    book = os.path.join(work, "book")
    # The template as linked keeps its symbols, so that callgrind finds `poll` in the book;
    # the installed one is stripped.
    template = os.path.join(args.bin, "..", "template", "tessel-reader-template")
    reader = ["--reader", template] if os.path.exists(template) else []
    subprocess.run([os.path.join(args.bin, "tessel"), "bind", "--raw", doc, "-o", book, "-q", *reader],
                   check=True)
    out = os.path.join(work, "callgrind.out")
    argv = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
            "--dump-before=poll", "--dump-instr=no", book]
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        os.execvp(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    drain(fd, 3.0)  # valgrind is slow: wait until the first screen has been quiet for 3 s
    os.write(fd, b"\x1b")
    time.sleep(1.0)
    drain(fd, 1.0)
    os.waitpid(pid, 0)
    parts = sorted(glob.glob(out + ".*"), key=lambda p: int(p.rsplit(".", 1)[1]))
    if not parts:
        print("callgrind wrote no part", file=sys.stderr)
        return 1
    with open(parts[0]) as f:
        total = next(int(line.split()[1]) for line in f if line.startswith(("summary:", "totals:")))
    print(f"start-up to the first screen (49,999 characters, 6,998 lines, 80x25): "
          f"{total:,} instructions")
    return 0


if __name__ == "__main__":
    sys.exit(main())

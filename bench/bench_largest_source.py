#!/usr/bin/env python3
"""The authoring tool on the largest book: time and peak memory of `tessel` on a source of 64
full volumes, and on sources of the most bytes a source may have (8 MiB) that cost the most for
their size; the median of RUNS runs each (5 by default).

The book is made here, the same every time: 64 documents of exactly 49,999 bytes (a link to the
next volume on the first line of each, then lines of text with box glyphs, accents and bold),
bound with `bind --raw`; `extract` writes its source, which is bound again whole and split at
its volumes over 64 files that a source of its own includes. Every bind of it must give the
same book byte for byte.

    bench/bench_largest_source.py --bin build/bin [--runs 5]
"""
import argparse
import os
import random
import statistics
import subprocess
import tempfile
import time

LIMIT = 8 * 1024 * 1024
VOLUMES, CHARACTERS = 64, 49_999


def documents():
    glyphs = bytes([0xB0, 0xB1, 0xB2, 0xC4, 0xBF, 0x82, 0xAB])  # ░▒▓─┐é½ in code page 437
    for k in range(1, VOLUMES + 1):
        target = (k % VOLUMES + 1) * 10_000 + 2  # line 2 of the next volume
        text = b"1\x0f%d the next volume\r" % target
        line = 2
        while True:
            more = (b"Line %d of %d: " % (line, k) + glyphs * 2 + b" \x06bold\x07 " +
                    glyphs * 3 + b" words\r")
            if len(text) + len(more) > CHARACTERS:
                break
            text += more
            line += 1
        yield text + b"x" * (CHARACTERS - len(text))


def hostile(folder):
    """Sources of the most bytes, each as costly as a source can be for its size."""
    def repeated(unit):
        return unit * (LIMIT // len(unit))
    with open(os.path.join(folder, "x.tsl"), "w") as f:
        f.write("x")
    anchors = []
    size = 0
    for i in range(LIMIT):
        line = b"{anchor a%d}{link a%d}\n" % (i, i)
        if size + len(line) > LIMIT:
            break
        anchors.append(line)
        size += len(line)
    noise = random.Random(8)
    cases = {
        "one line of '{'": b"{" * LIMIT,
        "a line end for every byte": b"\n" * LIMIT,
        "a volume for every 8 bytes": repeated(b"@volume\n"),
        "one file included 560,000 times": repeated(b"@include x.tsl\n")[:LIMIT * 15 // 16],
        "a link for every 9 bytes": repeated(b"{link #1}{link #1}{link #1}{link #1}\n"),
        "an anchor and a link on every line": b"".join(anchors),
        "bytes that are not UTF-8": bytes(noise.randrange(256) for _ in range(LIMIT)),
    }
    for name, text in cases.items():
        path = os.path.join(folder, name.replace(" ", "-").replace("'", "") + ".tsl")
        with open(path, "wb") as f:
            f.write(text)
        yield name, path


def measure(command, runs, may_fail=False):
    """Median wall time and peak resident set, by /usr/bin/time: a child of this script would
    count the script's own memory, which it shares at the fork, as its own."""
    seconds, peaks = [], []
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%x %M", *command],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        seconds.append(time.perf_counter() - start)
        status, peak = done.stderr.strip().splitlines()[-1].split()
        peaks.append(int(peak))
        if status != "0" and not may_fail:
            raise SystemExit(f"{' '.join(command)} failed")
    return statistics.median(seconds) * 1000, statistics.median(peaks)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    tessel = os.path.join(arguments.bin, "tessel")
    reader = os.path.join(arguments.bin, "tessel-reader")
    with tempfile.TemporaryDirectory() as work:
        def at(name):
            return os.path.join(work, name)
        raw = []
        for k, document in enumerate(documents()):
            raw.append(at(f"volume-{k + 1}"))
            with open(raw[-1], "wb") as f:
                f.write(document)
        subprocess.run([tessel, "bind", "-q", "--raw", *raw, "-o", at("raw"), "--reader", reader],
                       check=True)
        subprocess.run([tessel, "extract", at("raw"), "-o", at("largest.tsl")], check=True)
        with open(at("largest.tsl"), encoding="utf-8") as f:
            whole = f.read()
        parts, begin = [], 0
        while begin < len(whole):
            end = whole.find("\n@volume", begin)
            end = len(whole) if end < 0 else end + 1
            parts.append(f"part-{len(parts) + 1}.tsl")
            with open(at(parts[-1]), "w", encoding="utf-8") as f:
                f.write(whole[begin:end])
            begin = end
        with open(at("parts.tsl"), "w") as f:
            f.write("".join(f"@include {name}\n" for name in parts))
        size = os.path.getsize(at("largest.tsl"))
        print(f"The largest book: {VOLUMES} volumes of {CHARACTERS:,} bytes; its source "
              f"{size:,} bytes ({len(parts)} files when split); median of {arguments.runs} runs")
        print()
        print("| step | ms | peak memory KB |")
        print("|---|---|---|")
        steps = [
            ("bind --raw of the 64 documents", [tessel, "bind", "--raw", *raw, "-o", at("b0"),
                                                "--reader", reader]),
            ("bind of its source", [tessel, "bind", at("largest.tsl"), "-o", at("b1"),
                                    "--reader", reader]),
            ("bind of its source in 64 included files",
             [tessel, "bind", at("parts.tsl"), "-o", at("b2"), "--reader", reader]),
            ("check of its source", [tessel, "check", at("largest.tsl")]),
            ("extract of the book", [tessel, "extract", at("b1"), "-o", at("back.tsl")]),
        ]
        for name, command in steps:
            ms, peak = measure(command, arguments.runs)
            print(f"| {name} | {ms:.1f} | {peak:,} |")
        with open(at("b1"), "rb") as one, open(at("b2"), "rb") as two:
            same = one.read() == two.read()
        subprocess.run([tessel, "bind", "-q", at("back.tsl"), "-o", at("b3"), "--reader",
                        reader], check=True, stderr=subprocess.DEVNULL)
        with open(at("b1"), "rb") as one, open(at("b3"), "rb") as three:
            same = same and one.read() == three.read()
        if not same:
            raise SystemExit("the books differ")
        print()
        print("Every bind of the source, whole, split or extracted again, gives the same book.")
        print()
        print(f"`tessel check` of sources of {LIMIT:,} bytes, the most a source may have:")
        print()
        print("| source | ms | peak memory KB |")
        print("|---|---|---|")
        for name, path in hostile(work):
            ms, peak = measure([tessel, "check", path], arguments.runs, may_fail=True)
            print(f"| {name} | {ms:.1f} | {peak:,} |")


if __name__ == "__main__":
    main()

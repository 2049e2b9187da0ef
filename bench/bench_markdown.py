#!/usr/bin/env python3
"""Import and bind of a 45 KB Markdown guide: time and peak memory of `tessel import` and of
`tessel bind GUIDE.md`, the median of RUNS runs each (11 by default).

The guide is made here, the same every time: chapters and sections, filled paragraphs with
emphasis, code and links to headings and elsewhere, lists, quotes, code blocks and tables.

    bench/bench_markdown.py --bin build/bin [--runs 11] [--keep GUIDE.md]
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

WORDS = ("the keeper wrote in the log every hour as the rules asked and the lamp "
         "turned through the night while storms came from the north east").split()


def paragraph(seed, words=120):
    out = []
    for i in range(words):
        word = WORDS[(seed * 7 + i * 3) % len(WORDS)]
        if i % 17 == 5:
            word = "*" + word + "*"
        elif i % 23 == 9:
            word = "**" + word + "**"
        elif i % 29 == 13:
            word = "`" + word + "`"
        out.append(word)
    return " ".join(out).capitalize() + "."


def make_guide():
    parts = ["# The Keeper's Guide", "", paragraph(0), ""]
    chapter = 0
    while sum(len(p) + 1 for p in parts) < 43_500:
        chapter += 1
        parts += [f"## Chapter {chapter}: keeping watch", "", paragraph(chapter), ""]
        parts += [f"See [the next chapter](#chapter-{chapter + 1}-keeping-watch) and "
                  f"[the tables](#tables-{chapter}), or <https://example.org/{chapter}>.", ""]
        for section in range(2):
            parts += [f"### Section {chapter}.{section}", "", paragraph(chapter * 3 + section), ""]
            parts += ["- " + paragraph(section, 14), "- " + paragraph(section + 1, 9),
                      "  1. nested step", "  2. another step", ""]
        parts += ["> " + paragraph(chapter + 5, 30), ""]
        parts += ["```sh", "tessel bind guide.md -o guide", "for n in 1 2 3; do",
                  "\techo \"{$n}\"", "done", "```", ""]
        parts += [f"### Tables {chapter}", "", "| Name | Meaning | Count |", "|:--|:--|--:|"]
        parts += [f"| row {r} | {paragraph(r, 8)} | {r * chapter} |" for r in range(2)]
        parts += [""]
    return "\n".join(parts) + "\n"


def measure(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{' '.join(command)} failed with status {status}")
    return elapsed * 1000, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--keep")
    args = parser.parse_args()
    tessel = os.path.join(args.bin, "tessel")
    reader = os.path.join(args.bin, "tessel-reader")
    with tempfile.TemporaryDirectory() as folder:
        guide = args.keep or os.path.join(folder, "guide.md")
        with open(guide, "w", encoding="utf-8") as out:
            out.write(make_guide())
        size = os.path.getsize(guide)
        steps = {
            "import GUIDE.md -o GUIDE.tsl": [tessel, "import", guide, "-o",
                                             os.path.join(folder, "guide.tsl")],
            "bind GUIDE.md -o BOOK": [tessel, "bind", guide, "-o", os.path.join(folder, "book"),
                                      "--reader", reader, "-q"],
        }
        print(f"Markdown guide: {size:,} bytes; median of {args.runs} runs")
        print()
        print("| step | ms | peak memory KB |")
        print("|---|---|---|")
        for name, command in steps.items():
            runs = [measure(command) for _ in range(args.runs)]
            print(f"| {name} | {statistics.median(r[0] for r in runs):.1f} | "
                  f"{int(statistics.median(r[1] for r in runs)):,} |")
        checked = subprocess.run([tessel, "check", guide], check=False, capture_output=True,
                                 text=True)
        print()
        print(checked.stdout.replace(folder + os.sep, "").strip())


if __name__ == "__main__":
    main()

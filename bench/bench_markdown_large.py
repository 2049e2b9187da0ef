#!/usr/bin/env python3
"""Markdown texts as large as the largest book: time and peak memory of `tessel bind TEXT.md`
(the median of RUNS runs each, 3 by default) on the largest Markdown file of the machine's own
documentation, a text of 3,000,000 bytes made of those files, a text of words that fills most
of the 64 volumes, and the costliest texts of the read limit's 4 MiB (what the parser takes
the most memory for: nothing but brackets, empty list items, empty headings, short paragraphs
of a bracketed word, rules; and what fills the most lines of the book: short paragraphs with
emphasis, a code block of a million lines). Each ends with a book or with errors at their places; the table
says which, with the first error.

    bench/bench_markdown_large.py --bin build/bin [--runs 3] [--corpus /usr/share/doc]
"""
import argparse
import gzip
import os
import statistics
import subprocess
import tempfile
import time

LIMIT = 4 * 1024 * 1024


def corpus_texts(corpus):
    """Every Markdown file under `corpus`, decompressed, largest first."""
    texts = []
    for folder, _, names in os.walk(corpus):
        for name in names:
            path = os.path.join(folder, name)
            if not (name.endswith(".md") or name.endswith(".md.gz")) or not os.path.isfile(path):
                continue
            try:
                opener = gzip.open if name.endswith(".gz") else open
                with opener(path, "rb") as source:
                    texts.append((source.read(), path))
            except OSError:
                continue
    texts.sort(key=lambda text: (-len(text[0]), text[1]))
    return texts


def repeated(unit, size=LIMIT):
    return unit * (size // len(unit))


def hostile_texts():
    return {
        "4 MiB of '['": b"[" * LIMIT,
        "4 MiB of empty list items": repeated(b"-\n"),
        "4 MiB of empty headings": repeated(b"#\n"),
        "4 MiB of '[a]' paragraphs": repeated(b"[a]\n\n"),
        "4 MiB of rules": repeated(b"***\n"),
        "4 MiB of short paragraphs with emphasis": repeated(b"*a* **b** ~~c~~ `d` [e](f)\n\n"),
        "4 MiB of code indented by tabs": repeated(b"\t\t\tx\n"),
        "a table of 1,048,575 columns": b"|" + b"a|" * (LIMIT // 4 - 1) + b"\n|" + b"-|" * (LIMIT // 4 - 1),
    }


def words_text(size):
    paragraph = ("Words of a paragraph that goes on and on, as paragraphs of a long book do, "
                 "line after line.\nAnd the next line of it.\n\n")
    parts = ["# A long book\n\n"]
    total, chapter = len(parts[0]), 0
    while total < size:
        chapter += 1
        part = f"## Chapter {chapter}\n\n" + paragraph * 60
        parts.append(part)
        total += len(part)
    return "".join(parts).encode()


def peak_and_time(command):
    """Runs `command` under /usr/bin/time -v: its peak resident memory in KB and its time."""
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, capture_output=True,
                          check=False)
    elapsed = time.perf_counter() - start
    lines = done.stderr.decode("utf-8", "replace").strip().splitlines()
    peak = int(lines[-1]) if lines and lines[-1].isdigit() else 0
    return elapsed, peak, done.returncode, "\n".join(lines[:-1])


def outcome(tessel, book, status, errors, folder):
    if status == 0:
        info = subprocess.run([tessel, "info", book], capture_output=True, text=True, check=False)
        volumes = next((line.split()[1] for line in info.stdout.splitlines()
                        if line.startswith("Volumes:")), "1")
        return f"a book of {volumes} volumes"
    first = next((line for line in errors.splitlines()
                  if ": warning: " not in line and not line.startswith("tessel:")
                  and "showing the first" not in line), errors.splitlines()[-1] if errors else "")
    first = first.replace(folder + os.sep, "")
    if len(first) > 110:
        first = first[:107] + "..."
    return "errors: " + first.replace("|", "\\|")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--corpus", default="/usr/share/doc")
    args = parser.parse_args()
    tessel = os.path.join(args.bin, "tessel")
    reader = os.path.join(args.bin, "tessel-reader")
    with tempfile.TemporaryDirectory() as folder:
        texts = []
        corpus = corpus_texts(args.corpus)
        if corpus:
            largest, path = corpus[0]
            texts.append((f"largest corpus file ({os.path.basename(path)})", largest,
                          ["--transliterate"]))
            joined = b"\n\n".join(text for text, _ in corpus)
            joined = joined[:3_000_000]
            texts.append(("3,000,000 bytes of the corpus's files", joined, ["--transliterate"]))
        texts.append(("words filling most of 64 volumes", words_text(2_500_000), []))
        for name, text in hostile_texts().items():
            texts.append((name, text, []))
        print(f"`tessel bind TEXT.md`, median of {args.runs} runs; peak resident memory of the "
              "whole command")
        print()
        print("| text | bytes | s | peak memory KB | outcome |")
        print("|---|---|---|---|---|")
        for name, text, options in texts:
            markdown = os.path.join(folder, "text.md")
            book = os.path.join(folder, "book")
            with open(markdown, "wb") as out:
                out.write(text)
            command = [tessel, "bind", markdown, "-o", book, "--reader", reader, "-q"] + options
            runs = [peak_and_time(command) for _ in range(args.runs)]
            seconds = statistics.median(run[0] for run in runs)
            peak = int(statistics.median(run[1] for run in runs))
            _, _, status, errors = runs[-1]
            print(f"| {name} | {len(text):,} | {seconds:.2f} | {peak:,} | "
                  f"{outcome(tessel, book, status, errors, folder)} |")
            if os.path.exists(book):
                os.remove(book)


if __name__ == "__main__":
    main()

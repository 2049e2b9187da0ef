#!/usr/bin/env bash
# Time and peak memory of the authoring tool on the largest book it can make: a generated
# source whose document has 49,999 bytes in 6,998 lines with 1,000 links to 1,000 anchors;
# `tessel bind` of it, and `tessel extract` of the book.
#
#   bench/bench_tessel.sh [RUNS]      (default 7 runs; medians are reported)
#
# TESSEL_BIN names the folder with tessel and tessel-reader (default: build/bin).

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bin=${TESSEL_BIN:-$here/../build/bin}
runs=${1:-7}
tessel=$bin/tessel
if [[ ! -x "$tessel" || ! -x "$bin/tessel-reader" ]]; then
    echo "no tessel and tessel-reader in $bin (set TESSEL_BIN)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The source: a title, then 6,998 lines. Every sixth line from line 100 on holds a labelled
# link to an anchor three lines further on; filler letters bring the document to 49,999 bytes.
python3 - "$work/big.tsl" <<'PY'
import sys
lines, links, limit = 6998, 1000, 49999
header = b"#Benchmark book\r"
text = [[] for _ in range(lines)]   # source pieces of each line
size = [0] * lines                  # document bytes of each line, CR included
for k in range(links):
    at = 100 + 6 * k
    target = at + 3
    text[at].append("{link %d a%d}" % (k % 9 + 1, k))
    size[at] += 2 + len(str(target + 1))        # label, marker, line number
    text[target].append("{anchor a%d}" % k)
for i in range(lines):
    size[i] += 1
spare = limit - len(header) - sum(size)
for i in range(lines):                          # spread the filler evenly
    add = spare // lines + (1 if i < spare % lines else 0)
    text[i].insert(0, ("line %d " % (i + 1) + "x" * add)[:add])
with open(sys.argv[1], "w") as out:
    out.write("@title Benchmark book\n")
    for pieces in text:
        out.write("".join(pieces))
        out.write("\n")
PY

# Runs the command RUNS times; prints the median wall time and the median peak resident size
# (from /usr/bin/time where it is installed, else from the kernel's rusage of the child).
measure() {
    local label=$1
    shift
    python3 - "$runs" "$label" "$@" <<'PY'
import os, resource, statistics, subprocess, sys, time
runs, label, command = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
timer = "/usr/bin/time"
seconds, peaks = [], []
for _ in range(runs):
    if os.access(timer, os.X_OK):
        start = time.perf_counter()
        done = subprocess.run([timer, "-f", "%M", *command], check=True,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        seconds.append(time.perf_counter() - start)
        peaks.append(int(done.stderr.strip().splitlines()[-1]))
    else:
        before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        seconds.append(time.perf_counter() - start)
        peaks.append(max(before, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
print("%-36s %7.1f ms %8d KB peak" % (label, statistics.median(seconds) * 1000,
                                       statistics.median(peaks)))
PY
}

"$tessel" check "$work/big.tsl" | sed "s|$work/||"
"$tessel" bind "$work/big.tsl" -o "$work/book" -q
printf 'source: %s bytes; book: %s bytes\n' "$(stat -c %s "$work/big.tsl")" \
    "$(stat -c %s "$work/book")"
echo "medians of $runs runs:"
measure "tessel --version (start-up alone)" "$tessel" --version
measure "tessel bind (49,999 B, 6,998 lines)" "$tessel" bind "$work/big.tsl" -o "$work/book"
measure "tessel check" "$tessel" check "$work/big.tsl"
measure "tessel extract" "$tessel" extract "$work/book" -o "$work/back.tsl"
measure "tessel extract --raw" "$tessel" extract --raw "$work/book" -o "$work/back.raw"
measure "tessel info" "$tessel" info "$work/book"
"$tessel" bind "$work/back.tsl" -o "$work/again" -q
if cmp -s "$work/book" "$work/again"; then
    echo "round trip: extract and bind again gives the same book"
else
    echo "round trip: the books differ" >&2
    exit 1
fi

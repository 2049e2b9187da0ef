#!/usr/bin/env python3
"""The book for Windows under wine against the same book on Linux: the template's size, and the
time from starting each book in an 80x25 tmux pane to its first whole screen (the command bar
drawn), the median of RUNS starts. Wine's own cost is the start of the same .exe whose input is
no console: it says so and ends at once, so the time is wine starting a program and nothing of
the reader's screen. "Cold" stops wine's server before each start, as the first book of a
session finds it; "warm" leaves it running, as every start after the first does.

    bench/windows_bench.py --bin BUILD/bin [--runs N]
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

parser = argparse.ArgumentParser()
parser.add_argument("--bin", required=True)
parser.add_argument("--runs", type=int, default=5)
args = parser.parse_args()

tessel = os.path.join(args.bin, "tessel")
template = os.path.join(args.bin, "..", "lib", "tessel", "windows-x86_64", "tessel-reader.exe")
folder = tempfile.mkdtemp(prefix="tessel-windows-bench-")
env = dict(os.environ, WINEPREFIX=os.path.join(folder, "wine"), WINEDEBUG="-all",
           WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
env.pop("DISPLAY", None)
guide = os.path.join(os.path.dirname(__file__), "..", "docs", "guide.tsl")
subprocess.run([tessel, "bind", guide, "-o", os.path.join(folder, "guide"), "-q"], check=True)
subprocess.run([tessel, "bind", guide, "--target", "windows-x86_64", "-o",
                os.path.join(folder, "guide.exe"), "-q"], check=True)
socket = f"tessel-windows-bench-{os.getpid()}"


def tmux(*words, capture=False):
    return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", *words], env=env, cwd=folder,
                          capture_output=capture, text=True)


def first_screen(command):
    tmux("kill-server", capture=True)
    started = time.monotonic()
    tmux("new-session", "-d", "-x", "80", "-y", "25", f"{command}; sleep 60")
    while time.monotonic() - started < 60:
        if "Esc: quit" in tmux("capture-pane", "-p", capture=True).stdout:
            seconds = time.monotonic() - started
            tmux("send-keys", "Escape")
            time.sleep(0.3)
            tmux("kill-server", capture=True)
            return seconds
        time.sleep(0.005)
    raise SystemExit(f"no first screen from {command}")


def wine_alone():
    started = time.monotonic()
    # No pipe: wine's server would hold it open for seconds after the program.
    subprocess.run(["wine", "./guide.exe"], env=env, cwd=folder, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - started


def stop_wine():
    subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
    time.sleep(0.2)


wine_alone()  # makes the prefix
median = statistics.median
linux = median(first_screen("./guide") for _ in range(args.runs))
cold, warm, wine_cold, wine_warm = [], [], [], []
for _ in range(args.runs):
    stop_wine()
    wine_cold.append(wine_alone())
    wine_warm.append(wine_alone())
    stop_wine()
    cold.append(first_screen("wine ./guide.exe"))
    warm.append(first_screen("wine ./guide.exe"))
stop_wine()
print(f"The Windows template: {os.path.getsize(template):,} bytes stripped. First screen of the "
      f"guide, median of {args.runs} starts:")
print()
print("| | first screen | wine alone |")
print("|---|---|---|")
print(f"| Linux reader | {linux * 1000:.1f} ms | — |")
print(f"| under wine, cold server | {median(cold) * 1000:.1f} ms | {median(wine_cold) * 1000:.1f} ms |")
print(f"| under wine, warm server | {median(warm) * 1000:.1f} ms | {median(wine_warm) * 1000:.1f} ms |")

#!/usr/bin/env python3
"""The cells of a tmux pane, read from `capture-pane -p -e -N` on standard input, one line a
row: each cell as its character with its colours and attributes. A blank shows only its
background (its foreground cannot be seen), and cells a row's capture leaves out at its end
(erased ones, which tmux does not give back) are blanks in the colours running there, so that
a screen drawn with erases and one drawn with written blanks read the same.

    tmux capture-pane -p -e -N | pane_cells.py [WIDTH] [--eight-backgrounds]

With --eight-backgrounds the colours are read as QEMU's curses display shows a PC text
screen: a bright foreground as bold, a bright background as its dark colour. Both screens of
a comparison are read so, each foreground then a colour 0..15 and each background 0..7.
"""
import re
import sys

eight_backgrounds = "--eight-backgrounds" in sys.argv[1:]
numbers = [a for a in sys.argv[1:] if a != "--eight-backgrounds"]
width = int(numbers[0]) if numbers else 80
state = {"fg": None, "bg": None, "bold": False, "underline": False, "blink": False,
         "reverse": False}


def colour(codes, k, base):
    code = codes[k]
    if code == 38 or code == 48:
        return codes[k + 2], k + 2
    if 90 <= code - base + 30 <= 97:
        return code - base - 60 + 8, k
    return code - base, k


def apply(parameters):
    codes = [int(c) if c else 0 for c in (parameters or "0").split(";")]
    k = 0
    while k < len(codes):
        c = codes[k]
        if c == 0:
            state.update(fg=None, bg=None, bold=False, underline=False, blink=False, reverse=False)
        elif c in (1, 4, 5, 7):
            state[{1: "bold", 4: "underline", 5: "blink", 7: "reverse"}[c]] = True
        elif c in (22, 24, 25, 27):
            state[{22: "bold", 24: "underline", 25: "blink", 27: "reverse"}[c]] = False
        elif 30 <= c <= 37 or 90 <= c <= 97 or c == 38:
            state["fg"], k = (codes[k + 2], k + 2) if c == 38 else ((c - 30) if c < 90 else (c - 82), k)
        elif 40 <= c <= 47 or 100 <= c <= 107 or c == 48:
            state["bg"], k = (codes[k + 2], k + 2) if c == 48 else ((c - 40) if c < 100 else (c - 92), k)
        elif c == 39:
            state["fg"] = None
        elif c == 49:
            state["bg"] = None
        k += 1


def cell(character):
    if eight_backgrounds:
        return eight_background_cell(character)
    flags = "".join(f for f, on in (("r", state["reverse"]), ("u", state["underline"])) if on)
    if character == " ":
        return f"[ /{state['bg']}{flags}]"
    flags += "b" if state["bold"] else ""
    flags += "k" if state["blink"] else ""
    return f"[{character}{state['fg']}/{state['bg']}{flags}]"


def eight_background_cell(character):
    fg, bg = state["fg"], state["bg"]
    if fg is not None and fg < 8 and state["bold"]:
        fg += 8
    if bg is not None:
        bg &= 7
    flags = "".join(f for f, on in (("r", state["reverse"]), ("u", state["underline"])) if on)
    if character == " ":
        return f"[ /{bg}{flags}]"
    return f"[{character}{fg}/{bg}{flags}]"


for line in sys.stdin.read().split("\n"):
    cells = []
    for part in re.split(r"(\x1b\[[0-9;]*m)", line):
        if part.startswith("\x1b["):
            apply(part[2:-1])
        else:
            cells.extend(cell(ch) for ch in part)
    while len(cells) < width:
        cells.append(cell(" "))
    print("".join(cells[:width]))

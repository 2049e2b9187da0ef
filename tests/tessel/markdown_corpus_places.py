#!/usr/bin/env python3
"""Checks each error of Markdown binds against the character it names: the character at the
error's line and column of the Markdown text (a letter with its combining marks as one), the
entity written there, or the byte that is not UTF-8. Prints each misplaced error; exits 1 when
there is one."""
import re
import sys
import unicodedata

def misplaced_errors(markdown_path, errors_path, shown_as):
    """The errors of one bind that stand where their character is not."""
    data = open(markdown_path, "rb").read()
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    text = data.decode("utf-8", errors="surrogateescape").replace("\0", "\udc00")
    lines = re.split(r"\r\n|\r|\n", text)
    character = re.compile(r"^.*?:(\d+):(\d+): '(.+?)' \(U\+([0-9A-F]+)\) has no code page \d+ form")
    byte = re.compile(r"^.*?:(\d+):(\d+): byte ([0-9A-F]{2})h is not UTF-8")
    misplaced = 0
    for report in open(errors_path, encoding="utf-8", errors="replace"):
        if not report.startswith(markdown_path + ":"):
            continue
        report = report[len(markdown_path):]
        found = character.match(report)
        if found:
            line, column, shown, code = int(found[1]), int(found[2]), found[3], int(found[4], 16)
            here = lines[line - 1][column - 1:] if line <= len(lines) else ""
            if shown.startswith("&"):
                good = here.startswith(shown)
            else:
                grapheme = here[:1]
                for c in here[1:]:
                    if not unicodedata.combining(c):
                        break
                    grapheme += c
                good = unicodedata.normalize("NFC", grapheme)[:1] == chr(code)
        else:
            found = byte.match(report)
            if not found:
                continue
            line, column, value = int(found[1]), int(found[2]), int(found[3], 16)
            here = lines[line - 1][column - 1:] if line <= len(lines) else ""
            good = here[:1] == chr(0xDC00 + value)
        if not good:
            misplaced += 1
            print("misplaced:", shown_as + report.rstrip(), "| the text there:", repr(here[:12]))
    return misplaced


# Arguments: MARKDOWN ERRORS NAME, three for each bind.
total = 0
for at in range(1, len(sys.argv) - 2, 3):
    total += misplaced_errors(sys.argv[at], sys.argv[at + 1], sys.argv[at + 2])
sys.exit(1 if total else 0)

#!/usr/bin/env python3
"""Writes a benchmark's output into the benchmarks page, so that its figures are made, not typed.

    bench/fill_page.py PAGE SECTION COMMAND... 

runs COMMAND, and puts what it printed between the page's lines `<!-- SECTION -->` and
`<!-- /SECTION -->`, under a line that names the command, the date and the machine. The rest
of the page is left as it is; a page without the section's markers is an error.
"""
import datetime
import os
import platform
import re
import subprocess
import sys


def machine():
    model = ""
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{os.cpu_count()} cores{', ' + model if model else ''}, {platform.machine()}"


def relative(word):
    """A path of this machine as it is from the project's root; NAME=PATH as well."""
    name, equals, value = word.rpartition("=")
    if os.path.isabs(value) and os.path.exists(value):
        return name + equals + os.path.relpath(value)
    return word


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    page, section, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        print(f"fill_page: {' '.join(command)} failed (exit {result.returncode})", file=sys.stderr)
        return 1
    with open(page, encoding="utf-8") as f:
        text = f.read()
    begin, end = f"<!-- {section} -->", f"<!-- /{section} -->"
    pattern = re.compile(re.escape(begin) + r"\n.*?" + re.escape(end), re.S)
    if not pattern.search(text):
        print(f"fill_page: {page} has no section {section}", file=sys.stderr)
        return 1
    shown = " ".join(relative(word) for word in command)
    stamp = datetime.date.today().isoformat()
    output = result.stdout.strip()
    if not any(line.startswith("|") for line in output.splitlines()):
        output = f"```\n{output}\n```"  # plain lines, kept as the command printed them
    body = (f"{begin}\n_Made by `{shown}` on {stamp}, {machine()}._\n\n"
            f"{output}\n{end}")
    text = pattern.sub(lambda _: body, text, count=1)
    with open(page, "w", encoding="utf-8") as f:
        f.write(text)
    sys.stdout.write(result.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())

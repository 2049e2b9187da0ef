#!/usr/bin/env python3
"""Runs the examples the documents show, so that a changed option breaks this test, not a user.

Every `tessel` command of the README's shell blocks and of the man pages' EXAMPLE sections runs
in a temporary folder, in order, with the sources the same documents show (the README's first
source, the guide's hello.tsl); every source shown in docs/markup.md and the guide is checked.
Commands that read a book interactively (./mybook, tessel preview) are only checked to be
there; a command for a machine whose reader template is not built is passed over with a note.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
binaries = os.path.abspath(os.environ.get("TESSEL_BIN", ""))
if not os.environ.get("TESSEL_BIN") or not os.access(os.path.join(binaries, "tessel"), os.X_OK):
    print("TESSEL_BIN must name the folder with the built tessel", file=sys.stderr)
    sys.exit(1)
failures = []
ran = 0


def read(name):
    with open(os.path.join(root, name), encoding="utf-8") as f:
        return f.read()


def fenced_blocks(text, languages):
    """The bodies of the Markdown code blocks whose language is one of `languages`."""
    return [m.group(2) for m in re.finditer(r"^```(\w*)\n(.*?)^```", text, re.S | re.M)
            if m.group(1) in languages]


def man_examples(text):
    """The lines between .nf and .fi of a man page's EXAMPLE(S) section."""
    section = re.search(r"^\.SH EXAMPLES?\n(.*?)(?=^\.SH )", text, re.S | re.M)
    if not section:
        return []
    body = re.search(r"^\.nf\n(.*?)^\.fi", section.group(1), re.S | re.M)
    lines = body.group(1).splitlines() if body else []
    return [line.replace("\\-", "-").replace("\\&", "") for line in lines]


def guide_source():
    """The example source of the guide's chapter on making a book, as a reader sees it."""
    guide = read("docs/guide.tsl")
    block = re.search(r"called \{b hello\.tsl\}:\n\n(.*?)\n\n", guide, re.S)
    lines = [line[6:] for line in block.group(1).splitlines()]
    return "".join(re.sub(r"\\([@{}\\])", r"\1", line) + "\n" for line in lines)


built_targets = subprocess.run([os.path.join(binaries, "tessel"), "targets"],
                               capture_output=True, text=True).stdout


def run_command(line, folder, where):
    global ran
    line = line.split("  #")[0].split(" # ")[0].strip()
    if not line:
        return
    words = shlex.split(line)
    if words[0] != "tessel":
        if words[0].startswith("./"):
            # A book read interactively: it must have been made by the lines before.
            if not os.access(os.path.join(folder, words[0][2:]), os.X_OK):
                failures.append(f"{where}: {line}: no such book was made")
        return
    if words[1] == "preview":
        return
    if words[1] == "html" and not os.path.exists(os.path.join(binaries, "tessel-web.wasm")):
        print(f"note: {where}: {line}: the web reader is not built here, not run")
        return
    if words[1] == "boot-image" and not re.search(r"^pc\s", built_targets, re.M):
        print(f"note: {where}: {line}: no pc template here, so no pc book, not run")
        return
    if words[1] == "boot-image" and not shutil.which("grub-mkrescue"):
        print(f"note: {where}: {line}: grub-mkrescue is not installed here, not run")
        return
    if "--target" in words:
        target = words[words.index("--target") + 1]
        if not re.search(rf"^{re.escape(target)}\s", built_targets, re.M):
            print(f"note: {where}: {line}: no {target} template here, not run")
            return
    ran += 1
    result = subprocess.run([os.path.join(binaries, "tessel")] + words[1:], cwd=folder,
                            capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        failures.append(f"{where}: {line}: exit {result.returncode}: {result.stderr.strip()}")


with tempfile.TemporaryDirectory() as folder:
    readme = read("README.md")
    # The README's first source is the one its commands bind as mybook.tsl.
    first_source = fenced_blocks(readme, ["text"])[0]
    with open(os.path.join(folder, "mybook.tsl"), "w", encoding="utf-8") as f:
        f.write(first_source)
    shutil.copy(os.path.join(root, "README.md"), folder)
    with open(os.path.join(folder, "hello.tsl"), "w", encoding="utf-8") as f:
        f.write(guide_source())
    for block in fenced_blocks(readme, ["sh"]):
        for line in block.splitlines():
            if not line.startswith("scripts/"):  # the Quick start builds; it is not run here
                run_command(line, folder, "README.md")
    for page in ["docs/tessel.1", "docs/tessel-reader.1"]:
        for line in man_examples(read(page)):
            run_command(line, folder, page)
    run_command("tessel bind hello.tsl -o hello", folder, "docs/guide.tsl")
    run_command("./hello", folder, "docs/guide.tsl")
    # Every source that docs/markup.md shows must check without an error.
    for n, block in enumerate(fenced_blocks(read("docs/markup.md"), [""])):
        if not re.search(r"^@|\{(b|i|u|link|anchor) ", block, re.M):
            continue
        name = os.path.join(folder, f"markup-{n}.tsl")
        with open(name, "w", encoding="utf-8") as f:
            f.write(block)
        ran += 1
        result = subprocess.run([os.path.join(binaries, "tessel"), "check", name],
                                capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            failures.append(f"docs/markup.md source {n + 1}: {result.stderr.strip()}")

for failure in failures:
    print("FAIL", failure)
print(f"{ran} examples run, {len(failures)} failed")
sys.exit(1 if failures or ran == 0 else 0)

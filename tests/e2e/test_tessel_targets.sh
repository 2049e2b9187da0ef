#!/usr/bin/env bash
# `tessel` choosing its template by target, as installed: a copy of tessel in PREFIX/bin with
# the templates there are in PREFIX/lib/tessel. --target for each template, a missing one,
# --target with --reader, --all-targets, `targets`, `info` naming the machine, `verify`, and
# extract of a book for another machine giving the same source.
source "$(dirname "$0")/lib.sh"
templates="$TESSEL_BIN/../lib/tessel"
prefix="$E2E_DIR/prefix"
mkdir -p "$prefix/bin" "$prefix/lib/tessel"
cp "$TESSEL_BIN/tessel" "$prefix/bin/"
tessel="$prefix/bin/tessel"
# The ending of a target's template and of the books for it, as the list of targets has it.
ending() {
    local ending
    ending=$("$E2E_SCRIPTS/targets" ending "$1")
    [ "$ending" = - ] || echo "$ending"
}
found=()
while read -r target; do
    if [ -f "$templates/$target/tessel-reader$(ending "$target")" ]; then
        cp -r "$templates/$target" "$prefix/lib/tessel/"
        found+=("$target")
    fi
done < <("$E2E_SCRIPTS/targets")
echo "templates: ${found[*]}"

printf '@title Tide tables\n@colours normal 1F highlight 1E bar 70\nHigh water {b 06:12}\n' >"$E2E_DIR/tides.tsl"

listed=$("$tessel" targets | awk '{print $1}' | tr '\n' ' ')
e2e_check "targets lists every template" "${found[*]} " "$listed"
e2e_check "targets names where each is" "$prefix/lib/tessel/${found[0]}/tessel-reader$(ending "${found[0]}")" \
    "$("$tessel" targets | awk 'NR == 1 {print $2}')"

"$tessel" bind "$E2E_DIR/tides.tsl" -o "$E2E_DIR/reference" --target "${found[0]}"
"$tessel" extract "$E2E_DIR/reference" -o "$E2E_DIR/reference.tsl"
for target in "${found[@]}"; do
    book="$E2E_DIR/tides-$target$(ending "$target")"
    "$tessel" bind "$E2E_DIR/tides.tsl" --target "$target" -o "$book"
    e2e_check "$target: info names the machine" "$target" \
        "$("$tessel" info "$book" | sed -n 's/^Machine: *\([a-z0-9_-]*\) .*/\1/p')"
    e2e_check "$target: verify" \
        "$book: a Tessel $("$tessel" --version | cut -d' ' -f2) reader for $target, as installed here; only the document and its settings differ" \
        "$("$tessel" verify "$book")"
    e2e_check "$target: verify --against that machine's own reader" \
        "$book: a Tessel reader for $target, the same as $prefix/lib/tessel/$target/tessel-reader$(ending "$target"); only the document and its settings differ" \
        "$("$tessel" verify "$book" --against "$prefix/lib/tessel/$target/tessel-reader$(ending "$target")")"
    e2e_check "$target: extract gives the same source as for ${found[0]}" \
        "$(cat "$E2E_DIR/reference.tsl")" "$("$tessel" extract "$book")"
    e2e_check "$target: the same size as its template" \
        "$(stat -c %s "$prefix/lib/tessel/$target/tessel-reader$(ending "$target")")" "$(stat -c %s "$book")"
done

# The document block and the settings record, byte for byte the same in every machine's book.
parts() {
    python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
block = data.index(b"\x05ZZZZZ") - 2
record = data.index(b"\x07SETTING")
sys.stdout.write((data[block:block + 50011] + data[record:record + 62]).hex())' "$1"
}
reference_parts=$(parts "$E2E_DIR/reference")
e2e_check "the block and the settings record are found" $(((50011 + 62) * 2)) ${#reference_parts}
for target in "${found[@]}"; do
    e2e_check "$target: the block and the settings record as in the ${found[0]} book" \
        "$reference_parts" "$(parts "$E2E_DIR/tides-$target$(ending "$target")")"
done

# A template that is not there: the error names where it looked; nothing is written.
rm -rf "$prefix/lib/tessel/riscv64"
status=0
message=$("$tessel" bind "$E2E_DIR/tides.tsl" --target riscv64 -o "$E2E_DIR/missing" 2>&1) ||
    status=$?
e2e_check "missing template: exit status 1" 1 "$status"
e2e_check "missing template: the message names the path" yes \
    "$(grep -qF "no reader template for riscv64: looked for $prefix/lib/tessel/riscv64/tessel-reader" <<<"$message" && echo yes)"
e2e_check "missing template: nothing written" no "$([ -e "$E2E_DIR/missing" ] && echo yes || echo no)"

status=0
"$tessel" bind "$E2E_DIR/tides.tsl" --target aarch64 --reader "$TESSEL_BIN/tessel-reader" \
    -o "$E2E_DIR/both" 2>/dev/null || status=$?
e2e_check "--target with --reader: usage error" 2 "$status"

# --all-targets: one book per template, named BOOKNAME-TARGET, in a new folder.
"$tessel" bind "$E2E_DIR/tides.tsl" --all-targets -o "$E2E_DIR/shelf"
expected=$(for target in "${found[@]}"; do
    [ "$target" = riscv64 ] || echo "tides-$target$(ending "$target")"
done | sort)
e2e_check "--all-targets writes one book per template" "$expected" "$(ls "$E2E_DIR/shelf")"
for book in "$E2E_DIR"/shelf/*; do
    e2e_check "--all-targets: $(basename "$book") is the book that --target makes" same \
        "$(cmp "$book" "$E2E_DIR/$(basename "$book")" && echo same)"
done

# The settings record laid into a run of zeros of the program, its own place blanked: the
# program code differs, for verify and for info's verdict alike.
for target in "${found[@]}"; do
    python3 -c '
import sys
data = bytearray(open(sys.argv[1], "rb").read())
record = data.index(b"\x07SETTING")
block = data.index(b"\x05ZZZZZ") - 2
zeros = data.index(bytes(64))
while zeros < record + 60 and zeros + 64 > record or zeros < block + 50011 and zeros + 64 > block:
    zeros = data.index(bytes(64), zeros + 1)
data[zeros + 2:zeros + 62] = data[record:record + 60]
data[record:record + 60] = bytes(60)
open(sys.argv[2], "wb").write(data)' "$E2E_DIR/tides-$target$(ending "$target")" "$E2E_DIR/moved-$target"
    e2e_check "$target: a moved settings record is program code" "1: the program code differs" \
        "$(status=0; message=$("$tessel" verify "$E2E_DIR/moved-$target") || status=$?; echo "$status: $message" | sed 's/: .*: \(the program code differs\).*/: \1/')"
    e2e_check "$target: info's verdict follows" yes \
        "$("$tessel" info "$E2E_DIR/moved-$target" | grep -q '^Verdict: *the program code differs' && echo yes)"
done

# The build tree's tessel knows the template as linked, before it is stripped, as well: a book
# bound from it verifies; a copy of tessel elsewhere knows only its installed templates.
"$TESSEL_BIN/tessel" bind -q "$E2E_DIR/tides.tsl" --reader "$TESSEL_TEMPLATE" -o "$E2E_DIR/linked"
e2e_check "a book of the linked template verifies in the build tree" \
    "0: $E2E_DIR/linked: a Tessel $("$tessel" --version | cut -d' ' -f2) reader for $(sed -n "s/^target //p" "$TESSEL_TEMPLATE.fingerprint"), as built here; only the document and its settings differ" \
    "$(status=0; message=$("$TESSEL_BIN/tessel" verify "$E2E_DIR/linked") || status=$?; echo "$status: $message")"
e2e_check "a book of the linked template is not known to an installed tessel" 1 \
    "$(status=0; "$tessel" verify "$E2E_DIR/linked" >/dev/null || status=$?; echo "$status")"

# No templates at all.
rm -rf "$prefix/lib/tessel"
status=0
message=$("$tessel" targets 2>&1) || status=$?
e2e_check "targets without templates" "1: tessel: no reader templates found in $prefix/lib/tessel" \
    "$status: $message"
e2e_finish

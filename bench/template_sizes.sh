#!/usr/bin/env bash
# The reader template of every machine built in BUILD (default build/): its size as linked, with
# its debugging information, and stripped as it is installed in lib/tessel/TARGET/. A book is
# exactly as large as its stripped template. Prints a Markdown table.
#
#   bench/template_sizes.sh [BUILD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"

echo "| target | linked as | as linked, bytes | stripped (installed), bytes |"
echo "|---|---|---|---|"
for folder in "$build"/lib/tessel/*/; do
    target="$(basename "$folder")"
    installed="$(find "$folder" -maxdepth 1 -type f -name 'tessel-reader*' ! -name '*.fingerprint' | head -n1)"
    [ -n "$installed" ] || continue
    if [ "$target" = "$(uname -m)" ]; then
        linked="$build/template/tessel-reader-template"
    else
        linked="$root/build-$target/template/tessel-reader-template"
    fi
    # A Windows program is named as its installed copy is, with .exe.
    [ "${installed%.exe}" != "$installed" ] && linked="$linked.exe"
    case "$(head -c 4 "$installed" | od -An -c | tr -d ' ')" in
        MZ*) kind="PE executable" ;;
        177ELF)
            case "$(readelf -h "$installed" | sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p')" in
                DYN) kind="static-pie" ;;
                *) kind="static" ;;
            esac ;;
        *) kind="?" ;;
    esac
    [ "$target" = pc ] && kind="freestanding i386 multiboot"
    size_linked="—"
    [ -f "$linked" ] && size_linked="$(stat -c %s "$linked" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')"
    echo "| $target | $kind | $size_linked | $(stat -c %s "$installed" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta') |"
done

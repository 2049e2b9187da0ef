#!/usr/bin/env bash
# The manual pages read without a warning by both of the formatters users have: mandoc's lint
# and groff's man macros with every warning on.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in mandoc groff; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: the manual pages are not linted"
        exit 77
    fi
done
status=0
for page in "$root"/docs/*.1; do
    # STYLE notes (long source lines) are left out: they change nothing a reader sees.
    if ! report=$(mandoc -T lint -W warning "$page" 2>&1) || [ -n "$report" ]; then
        echo "$report"
        status=1
    fi
    report=$(groff -man -ww -z "$page" 2>&1)
    if [ -n "$report" ]; then
        echo "$report"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "manual pages: no warnings"
exit "$status"

#!/usr/bin/env bash
# The reader under valgrind's memcheck through whole sessions in tmux (see
# tests/memcheck/run_memcheck.sh), run with the other end-to-end tests.
set -euo pipefail
: "${TESSEL_BIN:?TESSEL_BIN must name the folder with tessel and tessel-reader}"
exec bash "$(dirname "$0")/../memcheck/run_memcheck.sh" "$(dirname "$TESSEL_BIN")"

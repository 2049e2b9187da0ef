#!/usr/bin/env bash
# The web book's benchmarks: builds the guide's page with the tools of BUILD (default build/)
# and measures it in headless Chromium. Usage: bench/web_bench.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSEL_BUILD_DIR:-$root/build}"
TESSEL_BUILD_DIR="$build" "$root/scripts/build-web" --no-tests >/dev/null
(cd "$root/tests/web" && [ -d node_modules ] || npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
page="$(mktemp -d)/guide.html"
"$build/bin/tessel" html "$root/docs/guide.tsl" -o "$page"
echo "module: $(stat -c %s "$build/bin/tessel-web.wasm") bytes; page template: $(stat -c %s "$build/bin/tessel-page.html") bytes"
node "$root/bench/web_bench.js" "$page" "${1:-5}"
rm -rf "$(dirname "$page")"

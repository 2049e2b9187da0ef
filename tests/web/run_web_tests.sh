#!/usr/bin/env bash
# The tests of the book in a web page: the host's key table under node's test runner, then the
# page in headless Chromium and Firefox ESR against the terminal reader (skipped, with a message, where
# Chromium or the npm packages cannot be had). TESSEL_BIN names the folder of the built tools.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="${TESSEL_BIN:-${TESSEL_BUILD_DIR:-$root/build}/bin}"
export TESSEL_BIN="$bin" TESSEL_WEB_MODULE="$bin/tessel-web.wasm"
export TESSEL_WEB_ARTEFACTS="${TESSEL_WEB_ARTEFACTS:-$bin/../web-artefacts}"

if ! command -v node >/dev/null; then
    echo "SKIP: web book: node is missing (scripts/install-dependencies installs it)"
    exit 77
fi
started=$SECONDS
echo "== web book: the key table and tessel html"
node --test "$here/keys.test.js" "$here/screen_state.test.js" "$here/page.test.js"

echo "== web book: the page in headless Chromium and Firefox ESR"
cd "$here"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    if ! command -v npm >/dev/null || ! npm ci --no-audit --no-fund --ignore-scripts >/dev/null; then
        echo "SKIP: web book: the npm packages of tests/web could not be installed (browser test)"
        exit 77
    fi
fi
if [ ! -x "${TESSEL_CHROMIUM:-/usr/bin/chromium}" ]; then
    echo "SKIP: web book: Chromium is not installed (browser test)"
    exit 77
fi
if ! command -v tmux >/dev/null; then
    echo "SKIP: web book: tmux is not installed (browser test)"
    exit 77
fi
# A browser's test that skips itself (node's t.skip: the browser is missing or cannot run)
# says why; the stage is then a skip. A case that one browser cannot do is not counted.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
node --test "$here/browser.test.js" | tee "$log"
echo "web book: tests took $((SECONDS - started)) s"
if grep -qE '^ok [0-9]+ - .* # SKIP' "$log"; then
    grep -E '^ok [0-9]+ - .* # SKIP' "$log" | sed -E 's/^.* # SKIP /SKIP: web book: /'
    exit 77
fi

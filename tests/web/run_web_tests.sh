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
    echo "web book: node is missing (scripts/install-dependencies installs it); tests skipped"
    exit 0
fi
started=$SECONDS
echo "== web book: the key table and tessel html"
node --test "$here/keys.test.js" "$here/screen_state.test.js" "$here/page.test.js"

echo "== web book: the page in headless Chromium and Firefox ESR"
cd "$here"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    if ! command -v npm >/dev/null || ! npm ci --no-audit --no-fund --ignore-scripts >/dev/null; then
        echo "web book: the npm packages of tests/web could not be installed; browser test skipped"
        exit 0
    fi
fi
if [ ! -x "${TESSEL_CHROMIUM:-/usr/bin/chromium}" ]; then
    echo "web book: Chromium is not installed; browser test skipped"
    exit 0
fi
if ! command -v tmux >/dev/null; then
    echo "web book: tmux is not installed; browser test skipped"
    exit 0
fi
node --test "$here/browser.test.js"
echo "web book: tests took $((SECONDS - started)) s"

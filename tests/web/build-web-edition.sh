#!/bin/sh
# Builds the web edition for the browser tests with `make web`, and says plainly when there is
# nothing to test: the tests that need the site are then not run, and counted as failed.
cd "$(dirname "$0")/../.." || exit 1
if ! make web; then
    echo "FAILED: 'make web' did not build the web edition; the browser tests cannot run." >&2
    exit 1
fi
# The site's program files are named after their content: NAME.HASH.EXT, 16 hex digits.
hash='????????????????'
for file in build-web/index.html build-web/service-worker.js "build-web/pustulon.$hash.js" \
    "build-web/pustulon.$hash.wasm" "build-web/pustulon.$hash.data" \
    build-emscripten/test-site/scriptrun.html tools/serve-web.py; do
    # The first file the pattern names, or the pattern itself when none.
    set -- $file
    if [ ! -e "$1" ]; then
        echo "FAILED: 'make web' left no $file; the browser tests cannot run." >&2
        exit 1
    fi
done

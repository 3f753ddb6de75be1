#!/bin/sh
# Builds the web edition for the browser tests with `make web`, and says plainly when there is
# nothing to test: the tests that need the site are then not run, and counted as failed.
cd "$(dirname "$0")/../.." || exit 1
if ! make web; then
    echo "FAILED: 'make web' did not build the web edition; the browser tests cannot run." >&2
    exit 1
fi
for file in build-web/index.html build-web/pustulon.js build-web/pustulon.wasm \
    build-web/pustulon.data build-emscripten/test-site/scriptrun.html tools/serve-web.py; do
    if [ ! -e "$file" ]; then
        echo "FAILED: 'make web' left no $file; the browser tests cannot run." >&2
        exit 1
    fi
done

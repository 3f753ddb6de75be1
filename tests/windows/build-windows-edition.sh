#!/bin/sh
# Builds the Windows edition for its tests with `make windows`, and says plainly when there is
# nothing to test: the tests that need it are then not run, and counted as failed.
cd "$(dirname "$0")/../.." || exit 1
if ! make windows; then
    echo "FAILED: 'make windows' did not build the Windows edition; its tests cannot run." >&2
    exit 1
fi
for file in build-windows/pustulon-windows-x64.zip build-windows/build/scriptrun.exe \
    build-windows/build/unit_tests.exe build-windows/build/SDL2.dll; do
    if [ ! -e "$file" ]; then
        echo "FAILED: 'make windows' left no $file; the Windows tests cannot run." >&2
        exit 1
    fi
done

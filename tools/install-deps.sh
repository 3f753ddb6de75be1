#!/usr/bin/env bash
# Installs the Debian packages that are missing. With --game, only what building and running the
# game needs (`make run`); otherwise also what the tests, the benchmarks, the web edition and the
# package checks need, and the packages named as arguments (the fuzz command adds its compiler
# this way). --list-tests prints the packages of the second kind, one a line, and installs
# nothing.
#   tools/install-deps.sh [--game | --list-tests] [PACKAGE...]
set -euo pipefail

game_packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libx11-dev
    # The desktop icons are drawn as PNG files at build time.
    libpng-dev
    # The font configuration library with its default fonts (DejaVu, which the unit tests and
    # the web page draw with too), and a font it finds for composed Chinese text.
    libfontconfig-dev fonts-dejavu-core fonts-wqy-microhei
    # The X core fonts: without them SDL cannot draw a message box at all.
    xfonts-base
    # The keyboard layouts, and X11's compose tables that compose dead keys.
    xkb-data libx11-data
    # The D-Bus library SDL loads to talk to an input method.
    libdbus-1-3
)
# dpkg-dev (the Debian package's library dependencies) and patch (the web build's changes to its
# libraries) come with build-essential, python3 with its libraries below.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    # The end-to-end tests: an X server, keys sent through XTEST (the benchmarks' window probe
    # links it too), screenshots and window lists, and the pictures compared in Python.
    xvfb xdotool x11-apps x11-utils libxtst6 libxtst-dev python3-pil python3-numpy
    # A keyboard layout with dead keys is set with setxkbmap.
    x11-xkb-utils
    # A real input method: a session bus, and IBus with the m17n engines.
    dbus-daemon ibus ibus-m17n m17n-db
    # The Debian package, the desktop entry and the metainfo are checked.
    lintian appstream desktop-file-utils
    # The web edition: emscripten builds it, brotli (and gzip, which every Debian system has)
    # keep its files compressed beside themselves; its browser tests drive Chromium, and Firefox
    # ESR over WebDriver BiDi, from Node.js.
    emscripten brotli chromium firefox-esr nodejs
    # npm fetches the browser tests' packages over TLS.
    ca-certificates
    # The Windows edition: cross-built with mingw-w64 (the posix flavour gives std::thread) and
    # its unit tests and programs run under Wine. The zip's programs are stripped, and their
    # imports and exports read, with the toolchain's binutils.
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
)
# npm comes with some builds of Node.js that replace Debian's package of it; only a machine
# without the command gets Debian's.
command -v npm >/dev/null || test_packages+=(npm)

case ${1:-} in
--game)
    shift
    packages=("${game_packages[@]}" "$@")
    ;;
--list-tests)
    printf '%s\n' "${test_packages[@]}"
    exit 0
    ;;
*)
    packages=("${game_packages[@]}" "${test_packages[@]}" "$@")
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    run_as_root=()
else
    run_as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -qq
"${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

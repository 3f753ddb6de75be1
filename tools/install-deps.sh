#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing; packages named
# as arguments are installed with them (the fuzz command adds its compiler this way).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libx11-dev libxtst-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool x11-apps x11-utils libx11-6 libxtst6 python3 python3-pil python3-numpy
    fonts-dejavu-core
    # The font configuration library, and a font it finds for composed Chinese text.
    libfontconfig-dev fonts-wqy-microhei
    # The X core fonts: without them SDL cannot draw a message box at all.
    xfonts-base
    # The desktop icons are written as PNG; the Debian package is built, its library
    # dependencies worked out and checked.
    libpng-dev dpkg-dev lintian
    # A keyboard layout with dead keys, and X11's compose tables that compose them.
    x11-xkb-utils xkb-data libx11-data
    # A real input method: a session bus, IBus with the m17n engines, and the D-Bus library SDL
    # loads to talk to it.
    dbus-daemon ibus ibus-m17n m17n-db libdbus-1-3
    # The web edition: emscripten, and what fetches, unpacks and patches Debian's sources of
    # the libraries it builds; its browser tests drive Chromium from Node.js (the page's text
    # is drawn with the DejaVu fonts above).
    emscripten dpkg-dev patch chromium nodejs
    # npm fetches the browser tests' packages over TLS.
    ca-certificates
    "$@"
)
# npm comes with some builds of Node.js that replace Debian's package of it; only a machine
# without the command gets Debian's.
command -v npm >/dev/null || packages+=(npm)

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

#!/usr/bin/env bash
# Builds the web edition into build-web/ (the site to publish, nothing else). SDL2, SDL2_mixer,
# SDL2_ttf and FreeType come from Debian's source packages, built once with emscripten into the
# libraries' cache (tools/debian-source-deps.sh) and rebuilt only when a package version
# changes. The test site of the scripted runner goes to build-emscripten/test-site/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build-emscripten
site=$root/build-web
jobs=${JOBS:-2}

# Debian's emscripten finds its node modules only on Debian's module path, and the node first
# on PATH may be another one.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The compiler checks its setup once, not on each of the thousands of calls.
export EMCC_SKIP_SANITY_CHECK=1
# The optimisation goes with the release flags only: the libraries' configure checks, each a
# program linked by emscripten, then link unoptimised, several times faster. Nothing is built
# for threads: the page runs on any server, without the headers that threads need.
release_flags="-Os -DNDEBUG"

# The libraries, from Debian's sources (tools/debian-source-deps.sh).
patches=$root/tools/web-patches
target=emscripten
configure=(emcmake cmake -DCMAKE_C_FLAGS_RELEASE="$release_flags")
# shellcheck source=tools/debian-source-deps.sh
. "$root/tools/debian-source-deps.sh"
use_deps_cache web "$(package_version emscripten)" "${configure[@]}"

# Our own sources, then the site (publish_site) and the runner's test site.
build_programs() {
    local build=$work/cmake
    emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_PREFIX_PATH="$install" -DCMAKE_FIND_ROOT_PATH="$install" \
        -DSDL2_DIR="$install/lib/cmake/SDL2" -DSDL2_mixer_DIR="$install/lib/cmake/SDL2_mixer" \
        -DSDL2_ttf_DIR="$install/lib/cmake/SDL2_ttf" >/dev/null
    cmake --build "$build" -j "$jobs" --target pustulon scriptrun
    rm -rf "$work/test-site"
    mkdir -p "$work/test-site"
    local file
    for file in scriptrun.html scriptrun.js scriptrun.wasm scriptrun.data; do
        cp "$build/$file" "$work/test-site/"
    done
    publish_site "$build"
}

# The app's icons, drawn by make_icons built for this machine: it writes PNG files with libpng,
# which the emscripten build has not. Rebuilt when its sources change.
draw_icons() {
    local tool=$work/host/make_icons
    local sources=("$root/tools/make_icons.cpp" "$root/game/window_icon.cpp")
    local source
    for source in "${sources[@]}" "$root/game/window_icon.h"; do
        if [ ! "$tool" -nt "$source" ]; then
            mkdir -p "$work/host"
            c++ -std=c++20 -O2 -I"$root" "${sources[@]}" -lpng -o "$tool"
            break
        fi
    done
    rm -rf "$work/icons"
    "$tool" "$work/icons" "$@"
}

# NAME.EXT as NAME.HASH.EXT, HASH the first 16 hex digits of the file's SHA-256: a new build
# renames only the files that changed, and a name stands for one content for good
# (tools/serve-web.py, and the README's rules for a server, let browsers keep such files).
hashed_name() {
    local name=${1##*/} hash
    hash=$(sha256sum "$1" | cut -c1-16)
    echo "${name%.*}.$hash.${name##*.}"
}

# Renames a file of the site after its content and writes the new name over the plain one,
# wherever it stands in double quotes in the other files named.
name_after_content() {
    local file=$1 named
    shift
    named=$(hashed_name "$site/$file")
    mv "$site/$file" "$site/$named"
    sed -i "s/\"${file//./\\.}\"/\"$named\"/g" "$@"
    echo "$named"
}

# The site to publish: the game's page, script, wasm and sounds, its manifest and icons,
# all but the page named after their content, the service worker that keeps them for playing
# offline, and each file that compresses kept beside itself in brotli and gzip.
publish_site() {
    local build=$1
    rm -rf "$site"
    mkdir -p "$site"
    cp "$build/index.html" "$build/pustulon.js" "$build/pustulon.wasm" "$build/pustulon.data" \
        "$root/platform/web/manifest.webmanifest" "$site/"
    mv "$site/manifest.webmanifest" "$site/pustulon.webmanifest"
    local size
    draw_icons 32 192 512
    for size in 32 192 512; do
        cp "$work/icons/${size}x$size/pustulon.png" "$site/icon-$size.png"
    done
    # The files that name others go after them, so that their own names cover what they name.
    local files=() file
    for file in icon-192.png icon-512.png; do
        files+=("$(name_after_content "$file" "$site/pustulon.webmanifest")")
    done
    for file in pustulon.wasm pustulon.data pustulon.js icon-32.png pustulon.webmanifest; do
        files+=("$(name_after_content "$file" "$site/index.html")")
    done
    # The cache is named after the page, which names every file of the build.
    local cache list
    cache="pustulon-$(sha256sum "$site/index.html" | cut -c1-16)"
    list=$(printf ', "%s"' "${files[@]}")
    sed -e "s/@CACHE_NAME@/\"$cache\"/" -e "s/@SITE_FILES@/[\".\/\"$list]/" \
        "$root/platform/web/service-worker.js" >"$site/service-worker.js"
    for file in "$site"/*; do
        case $file in
        *.png) ;;
        *)
            brotli --best --keep --force "$file"
            gzip --best --keep --force --no-name "$file"
            ;;
        esac
    done
}

build_sdl_dependencies -DSDL_PTHREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON
release_deps_cache
build_programs

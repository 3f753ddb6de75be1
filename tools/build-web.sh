#!/usr/bin/env bash
# Builds the web edition into build-web/ (the site to publish, nothing else). SDL2, SDL2_mixer,
# SDL2_ttf and FreeType come from Debian's source packages, built once with emscripten into
# build-emscripten/deps/install and rebuilt only when the package version changes. The test
# site of the scripted runner goes to build-emscripten/test-site/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build-emscripten
deps=$work/deps
install=$deps/install
site=$root/build-web
jobs=${JOBS:-2}

# Debian's emscripten finds its node modules only on Debian's module path, and the node first
# on PATH may be another one.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The compiler checks its setup once, not on each of the thousands of calls.
export EMCC_SKIP_SANITY_CHECK=1
# Every object linked into a threaded build must be compiled for threads. The optimisation goes
# with the release flags only: the libraries' configure checks, each a program linked by
# emscripten, then link unoptimised, several times faster.
thread_flags="-pthread"
release_flags="-Os -DNDEBUG"

# A private apt configuration with deb-src entries for the mirrors and suites the machine
# already uses: no root needed, the system's apt setup untouched.
apt_dir=$deps/apt
apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    # Downloads into our own folders as ourselves, even as root.
    -o "APT::Sandbox::User=$(id -un)"
)

update_source_lists() {
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
        sort -u | sed 's/^/deb-src /' >"$apt_dir/sources.list"
    apt-get "${apt_options[@]}" update -qq
}

newest_source_version() {
    apt-cache "${apt_options[@]}" showsrc --only-source "$1" | sed -n 's/^Version: //p' |
        sort -V | tail -n 1
}

# Our changes to a package (tools/web-patches/PACKAGE/*.patch), applied in name order.
patches_of() {
    if [ -d "$root/tools/web-patches/$1" ]; then
        find "$root/tools/web-patches/$1" -name '*.patch' | sort
    fi
}

# Fetches and unpacks a source package (once per version and set of patches) and prints its
# folder.
fetch_source() {
    local package=$1 version=$2 patched=$3
    local folder=$deps/src/$package-$version
    if [ ! -d "$folder" ] || [ "$(cat "$folder.patched" 2>/dev/null)" != "$patched" ]; then
        rm -rf "$folder"
        rm -rf "$deps/src/download-$package"
        mkdir -p "$deps/src/download-$package"
        (cd "$deps/src/download-$package" &&
            apt-get "${apt_options[@]}" source -qq "$package=$version" >/dev/null)
        local unpacked
        unpacked=$(find "$deps/src/download-$package" -mindepth 1 -maxdepth 1 -type d)
        mv "$unpacked" "$folder"
        rm -rf "$deps/src/download-$package"
        local patch
        for patch in $(patches_of "$package"); do
            patch -s -d "$folder" -p1 <"$patch"
        done
        echo "$patched" >"$folder.patched"
    fi
    echo "$folder"
}

# Configures, builds and installs one CMake project with emscripten, static and threaded.
build_cmake_dependency() {
    local package=$1 source=$2
    shift 2
    local build=$deps/build/$package
    # An interrupted build of the same source goes on where it stopped.
    if [ "$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null)" \
        != "$source" ]; then
        rm -rf "$build"
    fi
    emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="$thread_flags" -DCMAKE_C_FLAGS_RELEASE="$release_flags" \
        -DCMAKE_INSTALL_PREFIX="$install" \
        -DCMAKE_PREFIX_PATH="$install" -DCMAKE_FIND_ROOT_PATH="$install" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" \
        >"$deps/build/$package.log"
    cmake --build "$build" -j "$jobs" >>"$deps/build/$package.log"
    cmake --install "$build" >>"$deps/build/$package.log"
}

# Builds a dependency unless the same package version, with the same patches, is installed
# already.
dependency() {
    local package=$1
    shift
    local version patched stamp=$install/stamps/$package
    version=$(newest_source_version "$package")
    [ -n "$version" ] || { echo "no source package $package" >&2; exit 1; }
    patched=$(patches_of "$package" | xargs -r cat | sha256sum | cut -c1-16)
    if [ "$(cat "$stamp" 2>/dev/null)" = "$version $patched" ]; then
        return
    fi
    echo "Building $package $version with emscripten"
    mkdir -p "$deps/build" "$install/stamps"
    local source
    source=$(fetch_source "$package" "$version" "$patched")
    build_cmake_dependency "$package" "$source" "$@"
    echo "$version $patched" >"$stamp"
}

build_dependencies() {
    update_source_lists
    dependency freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    dependency libsdl2 -DSDL_PTHREADS=ON -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    dependency libsdl2-mixer -DSDL2_DIR="$install/lib/cmake/SDL2" -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
        -DSDL2MIXER_WAVE=ON
    dependency libsdl2-ttf -DSDL2_DIR="$install/lib/cmake/SDL2" -DSDL2TTF_SAMPLES=OFF \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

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
    for file in scriptrun.html scriptrun.js scriptrun.wasm scriptrun.data scriptrun.worker.js; do
        [ -f "$build/$file" ] && cp "$build/$file" "$work/test-site/"
    done
    publish_site "$build"
}

# The app's icons, drawn by make_icons built for this machine: it writes PNG files with libpng,
# which the emscripten build has not. Rebuilt when its sources change.
draw_icons() {
    local tool=$work/host/make_icons
    local sources=("$root/tools/make_icons.cpp" "$root/runtime/core/window_icon.cpp")
    local source
    for source in "${sources[@]}" "$root/runtime/core/window_icon.h"; do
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

# The site to publish: the game's page, script, wasm, worker and sounds, its manifest and icons,
# all but the page named after their content, the service worker that keeps them for playing
# offline, and each file that compresses kept beside itself in brotli and gzip.
publish_site() {
    local build=$1
    rm -rf "$site"
    mkdir -p "$site"
    cp "$build/index.html" "$build/pustulon.js" "$build/pustulon.wasm" "$build/pustulon.data" \
        "$build/pustulon.worker.js" "$root/platform/web/manifest.webmanifest" "$site/"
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
    for file in pustulon.wasm pustulon.data pustulon.worker.js pustulon.js icon-32.png \
        pustulon.webmanifest; do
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

build_dependencies
build_programs

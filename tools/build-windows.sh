#!/usr/bin/env bash
# Builds the Windows edition with mingw-w64 into build-windows/: the programs in
# build-windows/build and the zip to hand out, build-windows/pustulon-windows-x64.zip. SDL2,
# SDL2_mixer, SDL2_ttf and FreeType come from Debian's source packages, built once into the
# libraries' cache (tools/debian-source-deps.sh) and rebuilt only when a package version changes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build-windows
jobs=${JOBS:-2}
toolchain=$root/tools/mingw-w64-x86_64.cmake

# The libraries, from Debian's sources (tools/debian-source-deps.sh). SDL2 is the one shared
# library: the programs and the input-method library must share one SDL, as on Linux.
# libgcc goes into it, so that it needs no DLL but the system's.
patches=$root/tools/windows-patches
target=mingw-w64
configure=(cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_SHARED_LINKER_FLAGS=-static-libgcc)
# MP3 streams as on Linux, with the decoder SDL2_mixer carries in its sources.
mixer_formats=(-DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON)
# shellcheck source=tools/debian-source-deps.sh
. "$root/tools/debian-source-deps.sh"
use_deps_cache windows "$(package_version g++-mingw-w64-x86-64-posix)" \
    "$(package_version googletest)" "$(cat "$toolchain")" "${configure[@]/$root/}" \
    "${mixer_formats[@]}"
# The toolchain looks for libraries in the prefix too.
configure+=(-DPUSTULON_DEPS_PREFIX="$install")

# GoogleTest for the unit tests, from the sources Debian's googletest package installs; rebuilt
# when that package's version changes.
build_googletest() {
    local version stamp=$install/stamps/googletest
    version=$(dpkg-query -W -f='${Version}' googletest)
    if [ "$(cat "$stamp" 2>/dev/null)" = "$version" ]; then
        return
    fi
    echo "Building googletest $version for $target"
    mkdir -p "$deps/build" "$install/stamps"
    build_cmake_dependency googletest /usr/src/googletest
    echo "$version" >"$stamp"
    seal_install
}

# The programs, the unit tests and the game's sounds in build-windows/build.
build_programs() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DPUSTULON_DEPS_PREFIX="$install" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSDL2_DIR="$install/lib/cmake/SDL2" \
        -DSDL2_mixer_DIR="$install/lib/cmake/SDL2_mixer" \
        -DSDL2_ttf_DIR="$install/lib/cmake/SDL2_ttf" -DGTest_DIR="$install/lib/cmake/GTest" \
        >/dev/null
    cmake --build "$build" -j "$jobs" --target pustulon scriptrun unit_tests
    # SDL2.dll beside the programs, so that they start from the build folder too.
    cp "$install/bin/SDL2.dll" "$build/"
}

# The zip to hand out: the game, its library, SDL and the sounds in one folder, with our
# README.txt. The programs go in without their debugging information.
make_zip() {
    local folder=$work/zip/pustulon
    rm -rf "$work/zip"
    mkdir -p "$folder"
    local file
    for file in pustulon.exe pustulon-inputmethod.dll SDL2.dll zit.wav fhg.wav tryagain.wav \
        doya.wav; do
        cp "$build/$file" "$folder/"
    done
    x86_64-w64-mingw32-strip "$folder/pustulon.exe" "$folder/pustulon-inputmethod.dll" \
        "$folder/SDL2.dll"
    sed "s/@VERSION@/$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")/" \
        "$root/platform/windows/README.txt" | sed 's/$/\r/' >"$folder/README.txt"
    rm -f "$work/pustulon-windows-x64.zip"
    (cd "$work/zip" && cmake -E tar cf "$work/pustulon-windows-x64.zip" --format=zip pustulon)
    echo "Built $work/pustulon-windows-x64.zip"
}

build=$work/build
build_sdl_dependencies -DSDL_SHARED=ON -DSDL_STATIC=OFF
build_googletest
release_deps_cache
build_programs
make_zip

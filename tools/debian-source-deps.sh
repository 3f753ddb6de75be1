# Builds SDL2, SDL2_mixer, SDL2_ttf and FreeType from Debian's source packages for another
# target (the browser, Windows), static, into $deps/install, each rebuilt only when its package
# version or our changes to it change. Sourced by tools/build-web.sh and tools/build-windows.sh,
# which call use_deps_cache first and set, before calling build_sdl_dependencies:
#   patches    the folder of our changes to the packages (PATCHES/PACKAGE/*.patch), if any
#   jobs       how many compilers run at once
#   target     the target's name, for the messages
#   configure  the command that configures a CMake project for the target, with the options
#              every package takes (an array; the project's folders and options are added)
# and may set mixer_formats, SDL2_mixer's options for formats besides WAV (an array).

# The downloads, sources, builds and the install prefix (install/) of one target live outside the
# clone, so that a new clone of the project (CI's) finds them built: in $PUSTULON_DEPS_CACHE, else
# the user's cache folder, one folder for each target and key. The key is what the libraries'
# build depends on besides the packages' own versions, which each package's stamp holds: the
# toolchain's Debian package version and the flags. Sets deps and install, and holds a lock on
# the folder until release_deps_cache, so that two clones never build into one folder at once.
use_deps_cache() {
    local name=$1 key
    shift
    key=$(printf '%s\n' "$@" | sha256sum | cut -c1-16)
    deps=${PUSTULON_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pustulon-deps}/$name-$key
    install=$deps/install
    # A private apt configuration with deb-src entries for the mirrors and suites the machine
    # already uses: no root needed, the system's apt setup untouched.
    apt_dir=$deps/apt
    apt_options=(
        -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
        # Downloads into our own folders as ourselves, even as root.
        -o "APT::Sandbox::User=$(id -un)"
    )
    mkdir -p "$deps"
    exec {deps_lock}>"$deps.lock"
    flock "$deps_lock"
    check_install
}

# The libraries are built: another clone may use the folder too.
release_deps_cache() {
    flock --unlock "$deps_lock"
}

# A prefix whose files differ from what its last build sealed (a cache restored in part, a file
# changed by hand) is built again from nothing. A build under way has no seal: an interrupted
# one goes on where it stopped.
check_install() {
    if [ -f "$deps/install.sha256" ] && ! (cd "$install" 2>/dev/null &&
        sha256sum --check --quiet --status "$deps/install.sha256"); then
        echo "The libraries in $install are not as built: building them again"
        rm -rf "$install" "$deps/build"
    fi
}

# Records the prefix's files as built, for check_install.
seal_install() {
    (cd "$install" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$deps/install.sha256"
}

# The version of an installed Debian package, for use_deps_cache's key.
package_version() {
    dpkg-query -W -f='${Version}' "$1"
}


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

# Our changes to a package ($patches/PACKAGE/*.patch), applied in name order.
patches_of() {
    if [ -d "$patches/$1" ]; then
        find "$patches/$1" -name '*.patch' | sort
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

# Configures, builds and installs one CMake project for the target.
build_cmake_dependency() {
    local package=$1 source=$2
    shift 2
    local build=$deps/build/$package
    # An interrupted build of the same source goes on where it stopped.
    if [ "$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null)" \
        != "$source" ]; then
        rm -rf "$build"
    fi
    "${configure[@]}" -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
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
    echo "Building $package $version for $target"
    rm -f "$deps/install.sha256"
    mkdir -p "$deps/build" "$install/stamps"
    local source
    source=$(fetch_source "$package" "$version" "$patched")
    build_cmake_dependency "$package" "$source" "$@"
    echo "$version $patched" >"$stamp"
}

# FreeType without the libraries it can use, SDL2 with the options given (static or shared),
# SDL2_mixer with WAV and mixer_formats only, and SDL2_ttf without HarfBuzz.
build_sdl_dependencies() {
    update_source_lists
    dependency freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    dependency libsdl2 -DSDL_TEST=OFF "$@"
    dependency libsdl2-mixer -DSDL2_DIR="$install/lib/cmake/SDL2" -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
        -DSDL2MIXER_WAVE=ON ${mixer_formats[@]+"${mixer_formats[@]}"}
    dependency libsdl2-ttf -DSDL2_DIR="$install/lib/cmake/SDL2" -DSDL2TTF_SAMPLES=OFF \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
    seal_install
}

# The two commands of the README: `make run` builds and starts the game, `make test` builds
# everything and runs every test. Both install missing Debian packages first: `make run` only
# the game's, every other target also the tests' and the tools'.
BUILD ?= build
SANITIZE ?=
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 600

.PHONY: run game test build deps game-deps test-address test-thread fuzz fault-runs bench \
	screenshots format clean web serve-web test-web windows test-windows

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DPUSTULON_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS)

deps:
	@tools/install-deps.sh

game-deps:
	@tools/install-deps.sh --game

# A build folder made here has no tests, which need packages the game does not; one made by
# `build` keeps them, and only the game's targets are built.
game: game-deps
	@[ -f $(BUILD)/build.ninja ] || $(CONFIGURE) -DPUSTULON_TESTS=OFF
	cmake --build $(BUILD) --target pustulon

# Everything, with the tests: a folder that `game` made without them is configured again.
build: deps
	@[ -f $(BUILD)/build.ninja ] && grep -qx 'PUSTULON_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt || \
		$(CONFIGURE) -DPUSTULON_TESTS=ON
	cmake --build $(BUILD)

run: game
	$(BUILD)/pustulon

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300

# Only the web edition's tests: built and played in Chromium and Firefox ESR (its first build
# takes a while: it builds the libraries it needs from Debian's sources).
test-web: build
	cd $(BUILD) && ctest --output-on-failure --label-regex web

# Only the Windows edition's tests: its unit suite and programs under Wine, and its zip (the
# first build of its libraries takes a while).
test-windows: build
	cd $(BUILD) && ctest --output-on-failure --label-regex windows

# The README's screenshots, taken from the game by the end-to-end harness.
screenshots: build
	cd tests/e2e && PUSTULON_BUILD_DIR=$(abspath $(BUILD)) python3 screenshots.py

# Sanitizer builds of the whole suite, each in its own build folder.
test-address:
	$(MAKE) test BUILD=build-address SANITIZE=address

test-thread:
	$(MAKE) test BUILD=build-thread SANITIZE=thread

# Each libFuzzer target for FUZZ_SECONDS over its corpus (clang build in build-fuzz).
fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh

# The window closed at 200 random moments, a flood of keys and broken sound files (long).
fault-runs: build
	BUILD=$(BUILD) tools/fault-runs.sh

# The performance figures with their goals, as one table (release build in build-bench/).
bench: deps
	bench/run.sh

# The web edition: the site in build-web/, everything else of its build in build-emscripten/.
web: deps
	tools/build-web.sh

# The Windows edition, cross-built with mingw-w64: build-windows/pustulon-windows-x64.zip, the
# programs and the unit tests in build-windows/build (tools/build-windows.sh).
windows: deps
	tools/build-windows.sh

# The site on http://127.0.0.1:8000/, with the caching and compression headers of the README.
serve-web: web
	tools/serve-web.py

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-address build-thread build-fuzz build-bench build-web build-emscripten \
		build-windows

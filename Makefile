# The two commands of the README: `make run` builds and starts the game, `make test` builds
# everything and runs every test. Both install missing Debian packages first.
BUILD ?= build
SANITIZE ?=
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 600

.PHONY: run test build deps test-address test-thread fuzz fault-runs bench screenshots format clean \
	web serve-web test-web

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DPUSTULON_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	$(BUILD)/pustulon

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300

# Only the web edition's tests: built and played in Chromium (its first build takes a while: it
# builds the libraries it needs from Debian's sources).
test-web: build
	cd $(BUILD) && ctest --output-on-failure --label-regex web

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

# The site on http://127.0.0.1:8000/, with the headers its threads need.
serve-web: web
	tools/serve-web.py

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-address build-thread build-fuzz build-bench build-web build-emscripten

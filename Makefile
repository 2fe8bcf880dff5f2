# The two commands of the README. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
# Extra cmake options of the build folder, e.g. -DVR_SANITIZE=ON (.ci/run)
CMAKE_ARGS ?=

.PHONY: all deps configure build run test test-sanitize fuzz-long clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -Wno-dev $(CMAKE_ARGS) >/dev/null

build: configure
	@start=$$(date +%s); cmake --build $(BUILD) -j $(JOBS); rc=$$?; \
	 echo "build time: $$(( $$(date +%s) - start )) s"; exit $$rc

run: build
	$(BUILD)/bin/Virelto -svn_path_structure $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The interpreter's fuzz targets for their long budget each (KVR_FUZZ_LONG_SECONDS, 600 s unless
# CMAKE_ARGS sets it); the test suite runs them for a few seconds only.
fuzz-long: build
	cmake --build $(BUILD) --target fuzz_long

# The suite under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its own.
test-sanitize:
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	 $(MAKE) test BUILD=build-sanitize CMAKE_ARGS="-DVR_SANITIZE=ON"

clean:
	rm -rf $(BUILD)

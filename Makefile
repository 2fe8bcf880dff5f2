# The two commands of the README. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
# Test files run side by side; the sanitizer leg runs half as many on four cores or more: its
# instrumented files are bound by memory: eight side by side took each about three times as long as
# one alone, and the whole leg only a tenth less time than four (bench/README.md, "Test times").
TEST_JOBS ?= $(JOBS)
SANITIZE_TEST_JOBS ?= $(shell n=$$(nproc); if [ $$n -ge 4 ]; then echo $$((n / 2)); else echo $$n; fi)
# Extra cmake options of the build folder, e.g. -DVR_SANITIZE=ON (.ci/run)
CMAKE_ARGS ?=
# Options for every build folder, the sanitizer leg's too (.ci/run: its test batch size)
CMAKE_EXTRA_ARGS ?=
# The sanitizer leg compiles with clang where it is installed (scripts/install-deps installs it):
# GCC took two and a half times as long for the same instrumented objects. The program and the
# first leg stay GCC's. Full paths, so that a second configure sees the same compiler.
SANITIZE_CXX ?= $(shell command -v clang++)
SANITIZE_CC ?= $(shell command -v clang)
SANITIZE_COMPILERS = $(if $(SANITIZE_CXX),-DCMAKE_CXX_COMPILER=$(SANITIZE_CXX) -DCMAKE_C_COMPILER=$(SANITIZE_CC))
# The compiler a build folder must have been made by (empty: whichever made it).
COMPILER ?=

.PHONY: all deps configure build run test test-sanitize build-sanitize fuzz-long clean

all: build

deps:
	@scripts/install-deps

# A folder that another compiler made is configured afresh: when CMake itself switches compilers it
# drops the cache and, for that run, the options given with it (a sanitizer folder that GCC had made
# was then built without the sanitizers).
configure: deps
	@if [ -n "$(COMPILER)" ] && [ -f $(BUILD)/CMakeCache.txt ] && \
	    ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$(COMPILER)$$" $(BUILD)/CMakeCache.txt; then \
	    rm -rf $(BUILD)/CMakeCache.txt $(BUILD)/CMakeFiles; fi
	@cmake -S . -B $(BUILD) -G Ninja -Wno-dev $(CMAKE_ARGS) $(CMAKE_EXTRA_ARGS) >/dev/null

build: configure
	@start=$$(date +%s); cmake --build $(BUILD) -j $(JOBS); rc=$$?; \
	 echo "build time: $$(( $$(date +%s) - start )) s"; exit $$rc

run: build
	$(BUILD)/bin/Virelto -svn_path_structure $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# The interpreter's fuzz targets for their long budget each (KVR_FUZZ_LONG_SECONDS, 600 s unless
# CMAKE_ARGS sets it); the test suite runs them for a few seconds only.
fuzz-long: build
	cmake --build $(BUILD) --target fuzz_long

# The suite under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its own.
SANITIZE_BUILD = BUILD=build-sanitize CMAKE_ARGS="-DVR_SANITIZE=ON $(SANITIZE_COMPILERS)" COMPILER=$(SANITIZE_CXX)
test-sanitize:
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	 $(MAKE) test $(SANITIZE_BUILD) TEST_JOBS=$(SANITIZE_TEST_JOBS)

# Its build alone (.ci/run starts it beside the first leg).
build-sanitize:
	@$(MAKE) build $(SANITIZE_BUILD)

clean:
	rm -rf $(BUILD)

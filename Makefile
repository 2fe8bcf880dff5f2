# The two commands of the README. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
# Extra cmake options of the build folder, e.g. -DVR_SANITIZE=ON (.ci/run)
CMAKE_ARGS ?=

.PHONY: all deps configure build run test clean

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

clean:
	rm -rf $(BUILD)

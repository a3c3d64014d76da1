# The two entry points of the README. Everything else is CMake presets (see CMakePresets.json).
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
FRAMES ?= 600

.PHONY: play test deps configure build asan-test release clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# A window when a display can be opened, else headless for $(FRAMES) frames.
play: build
	@scripts/play $(BUILD_DIR)/blockrescue $(FRAMES)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

asan-test:
	@$(MAKE) --no-print-directory test PRESET=asan

release:
	@$(MAKE) --no-print-directory build PRESET=release

clean:
	@rm -rf build

# The two entry points of the README. Everything else is CMake presets (see CMakePresets.json).
PRESET ?= default
BUILD_DIR = build/$(PRESET)
JOBS ?= $(shell nproc)
FRAMES ?= 600
PREFIX ?= /usr/local

.PHONY: play test deps configure build asan-test release install package clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# A window when a display can be opened, else headless for $(FRAMES) frames.
play: build
	@scripts/play $(BUILD_DIR)/blockrescue $(FRAMES)

# Leak checking is off under the sanitizers: Mesa's drivers keep allocations past exit that
# cannot be told from ours (their modules are unloaded before the report). allow_addr2line: clang's
# sanitizers name functions and lines through binutils' addr2line (llvm-symbolizer is not installed).
test: build
	@ASAN_OPTIONS=detect_leaks=0:allow_addr2line=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:allow_addr2line=1 \
	  ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# A player's build (the release preset: no debug layer, no cheats) unless PRESET says otherwise.
# DESTDIR=... stages the files for a packager.
install package: PRESET = release

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package, build/release/blockrescue_<version>_<arch>.deb.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

asan-test:
	@$(MAKE) --no-print-directory test PRESET=asan

release:
	@$(MAKE) --no-print-directory build PRESET=release

clean:
	@rm -rf build

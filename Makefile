# Top-level commands over CMake presets. `make run` shows the demo, `make test`
# runs every test. They expect the Debian packages in place: run
# ./scripts/install-deps.sh (or `make deps`) first, as the README's first
# commands do; a missing library is then a configure error naming its
# package.
.PHONY: all deps build run test build-win32 test-wine package test-package screenshots clean format

all: build

deps:
	./scripts/install-deps.sh

build:
	cmake --preset default
	cmake --build --preset default

# Only what the demo run needs: the launcher, brino-check (run-demo.sh checks
# the data first) and the demo data, which brings brino-make and the demo's
# drawing program. Tests and benchmarks wait for `make build` or `make test`.
RUN_TARGETS = brino brino-check demo

run:
	cmake --preset default
	cmake --build --preset default --target $(RUN_TARGETS)
	./scripts/run-demo.sh

# Unit tests, then the same tests built with AddressSanitizer + UBSan (clang)
# together with short runs of every fuzz target. Each run's results go to
# test-results.xml in its build directory, and the tests that skipped
# themselves are listed with their reasons (CI fails on any: .ci/run).
test: build
	ctest --preset default -j2 --output-junit test-results.xml
	./tests/support/check_skips.py --list-only build/test-results.xml
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan -j2 --output-junit test-results.xml
	./tests/support/check_skips.py --list-only build-asan/test-results.xml

# The native 32-bit Windows executables, cross-compiled with mingw-w64 into
# build-win32/bin, and their end-to-end tests under Wine and Xvfb. Both set
# up the cross compiler and Wine first (scripts/setup-win32.sh, idempotent). The
# Wine tests also run the Linux launcher handing a Windows program to Wine,
# so test-wine builds it too.
build-win32:
	./scripts/setup-win32.sh --build
	cmake --preset win32
	cmake --build --preset win32

# On a 64-bit-only kernel 32-bit Wine runs through qemu-i386, where its own
# services die at random: there a Wine scenario that fails runs once more
# (a fault of Brino's fails both runs).
# Read when the tests start: setup-win32.sh registers the emulation.
WINE_REPEAT = $$(grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null \
                && echo --repeat until-pass:2)

test-wine:
	./scripts/setup-win32.sh
	cmake --preset default
	cmake --build --preset default --target brino brino-pak
	cmake --preset win32
	cmake --build --preset win32
	ctest --preset win32 -L wine --no-tests=error $(WINE_REPEAT) --output-junit test-results.xml
	./tests/support/check_skips.py --list-only build-win32/test-results.xml

# The Debian package (build/brino_X.Y.Z_amd64.deb) and the Windows zip
# (build-win32/brino-X.Y.Z-win32.zip, which takes the demo the Linux build
# drew), then the packages installed and run as people get them.
package: build build-win32
	cmake --build --preset default --target package
	cmake --preset win32
	cmake --build --preset win32 --target package

test-package: package
	./tests/package/test-package.sh build build-win32

# The README's pictures of the demo, made under Xvfb into docs/images.
screenshots:
	cmake --preset default
	cmake --build --preset default --target $(RUN_TARGETS)
	./scripts/screenshots.sh

format:
	find platform pak image launcher app tools tests bench demo -name '*.cpp' -o -name '*.h' \
	  | xargs clang-format -i

clean:
	rm -rf build build-asan build-win32

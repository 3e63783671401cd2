# Top-level commands over CMake presets. `make run` shows the demo, `make test`
# runs every test; both install missing Debian packages first.
.PHONY: all deps build run test clean format

all: build

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./scripts/run-demo.sh

# Unit tests, then the same tests built with AddressSanitizer + UBSan (clang)
# together with short runs of every fuzz target.
test: build
	ctest --preset default -j2
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan -j2

format:
	find platform pak image launcher app tools tests bench demo -name '*.cpp' -o -name '*.h' \
	  | xargs clang-format -i

clean:
	rm -rf build build-asan

# The two commands of the README. Both install what is missing first, so they work on a
# fresh Debian 12 machine.
JOBS ?= $(shell nproc)

.PHONY: run test bench deps build build-test assets clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

run: build
	./build/qb

# The test build carries AddressSanitizer and UndefinedBehaviorSanitizer; the suite starts and
# stops its own Xvfb for the tests that need an X server.
build-test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DQB_SANITIZE=ON
	cmake --build build-test -j $(JOBS)

test: build-test
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQB_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	./build-bench/qb_bench

# Rebuilds the pictures, sounds and names from their readable sources in assets/.
assets: build
	./build/qb-assetgen assets

clean:
	rm -rf build build-test build-bench

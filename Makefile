# The two commands of the README. Both install what is missing first, so they work on a
# fresh Debian 12 machine.
JOBS ?= $(shell nproc)

.PHONY: run test check bench deps test-deps build build-test build-release assets clean package lint web web-build bench-web

# Only what the game needs to be built and played.
deps:
	bash scripts/install-deps.sh

test-deps:
	bash scripts/install-deps.sh --test

# The game alone, with its pictures, sounds and names and the catalogue of its messages: no
# tests, no tools. Played from here, it keeps the player's files in the player's own folders
# ($$XDG_DATA_HOME/qb, $$XDG_CONFIG_HOME/qb), so `make clean` never costs a save.
build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQB_TESTS=OFF
	cmake --build build -j $(JOBS) --target qb

run: build
	./build/qb

# The test build carries AddressSanitizer and UndefinedBehaviorSanitizer, checks every render
# cache hit against the plain computation and makes warnings errors; the suite starts and stops
# its own Xvfb for the tests that need an X server.
build-test: test-deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DQB_SANITIZE=ON -DQB_CHECK_CACHES=ON \
	  -DQB_WERROR=ON
	cmake --build build-test -j $(JOBS)

# The Release build with the tests and the benchmarks, warnings as errors: its optimiser and
# the fortified C library warn of what the test build never shows. Built, not run (the suite
# ran the same sources); .ci/run builds it after make test.
build-release:
	bash scripts/install-deps.sh --bench
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQB_WERROR=ON -DQB_BENCH=ON
	cmake --build build-release -j $(JOBS)

test: build-test web-build
	cd build-test && ctest --output-on-failure -j $(JOBS)

# Every test of the same build that needs no window nor the browser's build (the labels unit
# and slow; window and web are the rest): the loop to run before a commit. It is about four
# and a half minutes of one core, most of it the sanitized streams of random runs, so its time
# is the cores it is given (JOBS, every core by default): a little over twenty seconds on
# fifteen. ctest -L
# unit runs the quick ones alone, in seconds; ctest -L web the browser's, after make
# web-build; docs/HACKING.md has the other loops.
check: build-test
	cd build-test && ctest --output-on-failure -j $(JOBS) -LE 'window|web'

# The browser's build, offline, with Debian's emscripten: the page and qb-replay.js in
# build-web/, a static folder that any web server can serve as it is (its build files are in
# build-web/.build). `make web` serves it at http://127.0.0.1:$(PORT)/ until stopped.
PORT ?= 8000
WEB_PYTHON := /usr/bin/python3
web-build:
	bash scripts/install-deps.sh --web
	emcmake cmake -S . -B build-web/.build -DCMAKE_BUILD_TYPE=Release -DQB_TESTS=OFF \
	  -DQB_WEB_FREETYPE=$(CURDIR)/build-web-deps/freetype -DQB_WEB_OUTPUT=$(CURDIR)/build-web \
	  -DQB_PYTHON=$(WEB_PYTHON) >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build build-web/.build -j $(JOBS)

web: web-build
	$(WEB_PYTHON) web/serve.py build-web $(PORT)

# The benchmarks, each against a plain memcpy of one frame measured in the same run, then the
# resource figures of the real game against a minimal SDL program, under an Xvfb and a headless
# Wayland compositor of their own, and of watching a recording against playing.
bench:
	bash scripts/install-deps.sh --bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQB_BENCH=ON -DQB_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	./build-bench/qb_bench
	bash bench/resources.sh build-bench/qb
	bash bench/resources_wayland.sh build-bench/qb
	bash bench/watch.sh build-bench/qb
	$(MAKE) bench-web

# The page's cost in Debian's chromium against a minimal canvas page (bench/web.sh).
bench-web: web-build
	bash bench/web.sh build-web

# The long soak: SOAK_RUNS whole runs in one process, resident memory after run 100 and
# after the last compared.
SOAK_RUNS ?= 10000
.PHONY: soak fuzz
soak:
	bash scripts/install-deps.sh --bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQB_BENCH=ON -DQB_TESTS=OFF
	cmake --build build-bench -j $(JOBS) --target qb_soak
	./build-bench/qb_soak $(SOAK_RUNS)

# Each fuzz target for FUZZ_SECONDS (a minute by default) from its seeds in fuzz/corpus/.
FUZZ_SECONDS ?= 60
fuzz:
	bash scripts/install-deps.sh --fuzz
	$(MAKE) -C fuzz -j $(JOBS) all
	$(MAKE) -C fuzz run FUZZ_SECONDS=$(FUZZ_SECONDS)

# A Debian package of the installed game, built in a folder of its own (the programs go to
# /usr/games there) and left in build/ as the one qb_*.deb there.
package: deps
	bash scripts/install-deps.sh --package
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DQB_TESTS=OFF -DQB_INSTALL_BINDIR=games
	cmake --build build-package -j $(JOBS)
	rm -f build-package/qb_*.deb
	cd build-package && cpack -G DEB
	mkdir -p build
	rm -f build/qb_*.deb
	mv build-package/qb_*.deb build/

# clang-tidy with the checks of .clang-tidy over every source a build compiles (the game, the
# tools, the tests and the benchmarks; build-lint/ is only configured, never built), then
# clang-format's check of every C++ file in the tree but the generated code page tables (laid
# out by their generator, which the tests hold them to). Not part of make test: at six jobs it
# takes about four minutes, longer than the whole suite.
lint:
	bash scripts/install-deps.sh --lint
	cmake -S . -B build-lint -DQB_BENCH=ON >/dev/null
	run-clang-tidy-14 -p build-lint -j $(JOBS) -quiet
	git ls-files '*.cpp' '*.h' ':!:src/platform/core/Cp932Tables.cpp' | \
	  xargs clang-format-14 --dry-run --Werror

# Rebuilds the pictures, sounds and names from their readable sources in assets/.
assets: build
	cmake --build build -j $(JOBS) --target qb-assetgen
	./build/qb-assetgen assets

# The build folders, and nothing a player left in them (scripts/clean.sh says what it keeps).
clean:
	bash scripts/clean.sh build build-test build-release build-bench build-fuzz build-package build-lint build-web

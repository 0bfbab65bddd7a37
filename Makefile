# Thin wrapper around CMake: `make run` starts the program, `make test` runs every test
# (script/run and script/test install what they need first).
# The other targets are the checks that CI adds: the Clang build, the sanitizers, clang-tidy
# and the fuzzer, each in a build folder of its own.

# No "Entering directory" lines from the make that CMake runs below this one.
MAKEFLAGS += --no-print-directory

BUILD ?= build
CMAKE_FLAGS ?=
# ON: compiler warnings are errors, as in CI.
WERROR ?= OFF
FUZZ_SECONDS ?= 60
SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

# The other processors: Debian's cross compilers, every test run under qemu-user.
CROSS := aarch64 i686 s390x riscv64

.PHONY: run program test build configure package clang libcxx sanitize tidy format-check fuzz \
  fuzz-build fuzz-dialogue fuzz-query windows web site web-test clean $(CROSS)

# `make` alone builds the program and its tests.
.DEFAULT_GOAL := build

# Configured on every run, so that WERROR and CMAKE_FLAGS hold for this run too, not only for
# the first one; CMake redoes only what they change.
configure:
	@cmake -S . -B $(BUILD) -DZANBERG_WERROR=$(WERROR) $(CMAKE_FLAGS) >&2

build: configure
	cmake --build $(BUILD) --parallel

# The build's progress goes to standard error, so that standard output holds the program's
# bytes alone.
program: configure
	@cmake --build $(BUILD) --parallel --target zanberg >&2

run: program
	@$(BUILD)/zanberg

test: build
	ctest --test-dir $(BUILD) --output-on-failure --parallel 4 --no-tests=error

# The .deb package, in $(BUILD)/packages, checked by lintian.
package: build
	cd $(BUILD) && cpack
	lintian --fail-on error,warning --info $(BUILD)/packages/zanberg_*.deb

# The builds below only run the tests: the program is optimized as always but carries no
# debugging information, and the tests' own sources are compiled quickly.
QUICK := -DZANBERG_QUICK_TESTS=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2
# Those that only run the tests with another library, processor or system, or under the
# sanitizers or the fuzzers, compile ten sources at a time, as one file: the headers are read
# once. make test and make web still compile each source on its own, so a source that lacks an
# include of its own is found there.
UNITY := -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=10

# Every test, built with Clang.
clang:
	$(MAKE) test BUILD=build-clang CMAKE_FLAGS="$(QUICK) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON"

# Every test built with Clang and LLVM's C++ library, libc++ (the C++ library of macOS,
# FreeBSD and Android), GoogleTest compiled with it; its compile commands are clang-tidy's.
LIBCXX_FLAGS := $(QUICK) $(UNITY) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
  -DZANBERG_GTEST_FROM_SOURCES=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
libcxx:
	$(MAKE) test BUILD=build-libcxx CMAKE_FLAGS="$(LIBCXX_FLAGS)"

# Every test of a build for another processor, run under qemu-user: make aarch64, make i686,
# make s390x (big-endian), make riscv64.
$(CROSS):
	$(MAKE) test BUILD=build-$@ CMAKE_FLAGS="$(QUICK) $(UNITY) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/$@-linux-gnu.cmake"

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, with libstdc++'s checks of
# preconditions (an empty optional read, an index out of range); any finding fails.
# Unoptimized, with the lines of the code in the reports (-g1, quicker to compile than -g).
sanitize:
	$(MAKE) test BUILD=build-sanitize \
	  CMAKE_FLAGS="$(UNITY) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
	  -DCMAKE_CXX_FLAGS='$(SANITIZE) -D_GLIBCXX_ASSERTIONS'"

# clang-tidy over the program and its tests, with the checks of .clang-tidy, as the libc++
# build compiles them (after make libcxx, nothing to build again): ten sources a file, each
# file on a processor of its own, so that the headers are read once for ten (such a file is
# the includes of its sources, which bugprone-suspicious-include would take for a mistake).
tidy:
	$(MAKE) build BUILD=build-libcxx CMAKE_FLAGS="$(LIBCXX_FLAGS)"
	python3 -c 'import json; [print(e["file"]) for e in json.load(open("build-libcxx/compile_commands.json")) if "/Unity/" in e["file"] and "googletest" not in e["file"]]' | \
	  xargs -P "$$(nproc)" -n 1 clang-tidy -p build-libcxx --quiet --checks=-bugprone-suspicious-include

# The layout of every C++ source as clang-format lays it out (.clang-format); a difference fails.
format-check:
	clang-format --dry-run -Werror $$(git ls-files '*.cc' '*.h')

# The dialogue fuzzer for FUZZ_SECONDS, seeded with the transcripts' inputs, and beside it, on
# a processor of its own, the condition fuzzer as long, seeded with a few conditions; the output
# of each comes whole when it ends.
FUZZ_RUN = -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
  -artifact_prefix=build-fuzz/findings/
fuzz: fuzz-build
	$(MAKE) -j2 --output-sync=target fuzz-dialogue fuzz-query

fuzz-build:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DZANBERG_TESTS=OFF -DZANBERG_FUZZ=ON \
	  -DZANBERG_WERROR=$(WERROR) $(UNITY) \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $(SANITIZE)"
	cmake --build build-fuzz --parallel --target zanberg_fuzzer zanberg_query_fuzzer
	mkdir -p build-fuzz/corpus build-fuzz/seeds build-fuzz/findings build-fuzz/query-corpus
	cp tests/transcripts/*.in build-fuzz/seeds/

fuzz-dialogue:
	build-fuzz/tests/fuzz/zanberg_fuzzer $(FUZZ_RUN) build-fuzz/corpus build-fuzz/seeds

fuzz-query:
	build-fuzz/tests/fuzz/zanberg_query_fuzzer $(FUZZ_RUN) -max_len=400 \
	  build-fuzz/query-corpus tests/fuzz/query_seeds

# The Windows zanberg.exe, cross-built with mingw-w64, its tests run through wine, and its
# .zip package in build-windows/packages.
windows:
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DZANBERG_WERROR=$(WERROR) $(QUICK) $(UNITY)
	cmake --build build-windows --parallel
	tools/wine-ctest.sh build-windows
	cd build-windows && cpack
	cmake -E tar tf build-windows/packages/zanberg-*-win64.zip

# The browser page: build-web/zanberg.wasm, the program for WASI, and build-web/zanberg.html,
# the page that carries it. web-test runs the module's tests under node, and the page in
# headless Chromium against the native program, then reports the page's size and timings.
WEB_CMAKE := cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake \
  -DCMAKE_BUILD_TYPE=Release -DZANBERG_WERROR=$(WERROR)
web:
	$(WEB_CMAKE) -DZANBERG_NATIVE_PROGRAM=
	cmake --build build-web --parallel

# The page installable where it is served: build-web/site/, to put on a web server as it is.
site: web
	@echo "build-web/site: the page as index.html, its manifest, icons and service worker"

web-test: program
	$(WEB_CMAKE) -DZANBERG_NATIVE_PROGRAM=$(CURDIR)/$(BUILD)/zanberg
	cmake --build build-web --parallel
	ctest --test-dir build-web --output-on-failure --parallel 4 --no-tests=error
	@grep -h -e '^timing:' -e '^page:' build-web/Testing/Temporary/LastTest.log || true

clean:
	rm -rf $(BUILD) build build-clang build-libcxx build-sanitize build-fuzz build-windows build-web \
	  build-release $(addprefix build-,$(CROSS))

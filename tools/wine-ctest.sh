#!/usr/bin/env bash
# Runs the tests of a Windows build (CMAKE_CROSSCOMPILING_EMULATOR=wine) under wine, in a
# fresh prefix with one wineserver kept running: without it every test would start wine
# anew, and wine's background services starting inside a test could stall it.
# Usage: tools/wine-ctest.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR}"

WINEPREFIX="$(mktemp -d /tmp/zanberg-wine.XXXXXX)"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko to install: there is no network
stop() {
  timeout 60 wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap stop EXIT

timeout 60 wineserver -p
timeout 300 wine cmd /c exit  # makes the prefix and starts wine's services before ctest
# Now and then (about once in two thousand process starts) wine fails to start a process: the
# test program ends at once with no output, or CreateProcess fails with ERROR_INTERNAL_ERROR
# (1359) for the program a test starts. A test that fails is therefore run up to twice more,
# so that a failed start does not fail the build; the log keeps the output of every failed try.
timeout 900 ctest --test-dir "$build" --output-on-failure --timeout 120 --parallel 4 \
  --repeat until-pass:3

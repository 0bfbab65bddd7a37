#!/usr/bin/env bash
# Runs the tests of a Windows build (CMAKE_CROSSCOMPILING_EMULATOR=wine) under wine, in a
# fresh prefix with one wineserver kept running: without it every test would start wine
# anew, and wine's background services starting inside a test could stall it. No test is run
# twice.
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
# Makes the prefix and starts wine's services before ctest; a wine that cannot do that is named.
if ! timeout 300 wine cmd /c exit; then
  echo "wine-ctest: wine does not start (wine cmd /c exit failed in a fresh prefix)" >&2
  exit 1
fi
# Every test runs once: a test that fails, fails the run. Now and then (about once in two
# thousand process starts) wine fails to start a process, and the test program ends at once
# without a line of its own; such a failure is named as wine's, so that it is not taken for
# the program's.
if timeout 900 ctest --test-dir "$build" --output-on-failure --timeout 120 --parallel 4; then
  exit 0
fi
log="$build/Testing/Temporary/LastTest.log"
while read -r failed; do
  name="${failed#*:}"
  if ! awk -v name="$name" '$0 ~ ("Testing: " name "$") {inside = 1}
      inside && /Running main\(\)/ {found = 1}
      inside && /<end of output>/ {exit}
      END {exit !found}' "$log"; then
    echo "wine-ctest: $name: the test program wrote nothing; wine may have failed to start it" >&2
  fi
done <"$build/Testing/Temporary/LastTestsFailed.log"
exit 1

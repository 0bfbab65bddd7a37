#!/usr/bin/env bash
# The browser page's figures in headless Chromium: its size, its first screen from navigation
# (median of 5 loads), each answer's screen, and the 2,000th answers of one session against
# the 10th. The page's tests report the same lines in CI without failing on them; this runs
# them alone, on a machine at rest. Needs the group web of script/bootstrap.
# Usage: bench/page.sh
set -euo pipefail
cd "$(dirname "$0")/.."
make program >/dev/null
make web >/dev/null
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
/usr/bin/python3 tests/web/page_test.py build-web/zanberg.html build/zanberg "$shots" --timings |
  grep -E '^(timing|page):'

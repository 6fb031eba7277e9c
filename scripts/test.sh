#!/usr/bin/env bash
# Builds everything and runs every test of both builds: the native build's
# tests directly, the Windows build's through Wine, its window tests on a
# virtual X display.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" || exit 1

failed=0
"$root/scripts/build.sh" native || exit 1
(cd "$root/build/native" && ctest --output-on-failure) || failed=1

"$root/scripts/build.sh" windows || exit 1
# shellcheck source=wine-env.sh
source "$root/scripts/wine-env.sh"
display_file=$(mktemp)
# -displayfd prints the display number Xvfb chose once it is ready.
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$display_file" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$display_file")"
rm -f "$display_file"
(cd "$root/build/windows" && ctest --output-on-failure) || failed=1
wineserver -k >/dev/null 2>&1 || true
kill "$xvfb" 2>/dev/null || true

if [ "$failed" -ne 0 ]; then
  echo "Some tests failed."
  exit 1
fi
echo "All tests of both builds passed."

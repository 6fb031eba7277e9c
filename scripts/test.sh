#!/usr/bin/env bash
# Builds everything and runs every test: the native build's tests with g++
# (every warning an error), the engine again with clang (its warnings errors
# too) and the decoding threads under ThreadSanitizer, a bounded
# fuzzing run, the Windows build's tests through Wine (its window tests on a
# virtual X display), and the packages a user installs.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test || exit 1

failed=0
# Each step says when it starts, so a slow run shows where its time went.
step() { echo "== ${SECONDS}s: $1"; }
# The Windows build's decoder libraries are fetched and cross-built while the
# native builds compile and test, at the lowest priority: much of that is
# waiting for the network and for configure's small compiles, and the rest
# takes what the tests leave idle.
mkdir -p "$root/build"
nice -n 19 "$root/scripts/windows-decoders.sh" >"$root/build/windows-decoders.log" 2>&1 &
decoders=$!
step "the native build and its tests"
"$root/scripts/build.sh" native || exit 1
# The tests wait on their processes and files as much as they compute: one
# more at a time than there are processors keeps them all busy.
(cd "$root/build/native" && ctest --output-on-failure -j "$(($(nproc) + 1))") || failed=1
# The g++ build has run every test, every warning an error; clang's build
# makes the engine with its own warnings as errors and ThreadSanitizer in
# every object, and decodes tracks side by side under it, again and again,
# since a race shows only when two threads meet.
step "the clang build and the decoding threads under ThreadSanitizer"
"$root/scripts/build.sh" clang thread_tests || exit 1
(cd "$root/build/clang" && ctest --output-on-failure -R '^encoded_tracks$' >/dev/null &&
  TSAN_OPTIONS=halt_on_error=1 ./tests/thread_tests --gtest_repeat=8 --gtest_brief=1) || failed=1

step "the fuzz target and the Windows build"
# The virtual display and Wine's prefix (its services start with the display
# they will draw on) are made ready while the Windows build compiles.
display_file=$(mktemp)
# -displayfd prints the display number Xvfb chose once it is ready.
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$display_file" 2>/dev/null &
xvfb=$!
trap 'wineserver -k >/dev/null 2>&1; kill "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$display_file")"
rm -f "$display_file"
# shellcheck source=wine-env.sh
(source "$root/scripts/wine-env.sh") &
prefix=$!
# The audio track repair against arbitrary bytes, under the address and
# undefined behaviour sanitizers, for a bounded time.
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -DTRACKMEND_FUZZ=ON -DTRACKMEND_WERROR=ON -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1" >/dev/null &&
  cmake --build "$root/build/fuzz" -j "$(nproc)" --target wave_header_fuzz >/dev/null || exit 1
wait "$decoders" || { cat "$root/build/windows-decoders.log"; exit 1; }
"$root/scripts/build.sh" windows || exit 1
# The fuzzer keeps one processor busy; the Windows tests, which mostly wait
# for Wine and for windows, run beside it.
mkdir -p "$root/build/fuzz/corpus"
"$root/build/fuzz/wave_header_fuzz" -max_total_time=30 -print_final_stats=0 "$root/build/fuzz/corpus" \
  >"$root/build/fuzz/last-run.log" 2>&1 &
fuzzer=$!
# The packages of the builds just made are checked beside the Windows tests
# too: a package holds what the install rules name, tests or not.
"$root/tests/packages/check_packages.sh" native windows >"$root/build/packages.log" 2>&1 &
packages=$!

step "the Windows tests"
wait "$prefix"
# Wine's own services start with the display they will draw on: started
# without one, its desktop has no driver and no window of a test appears.
# shellcheck source=wine-env.sh
source "$root/scripts/wine-env.sh"
(cd "$root/build/windows" && ctest --output-on-failure -j "$(nproc)") || failed=1
wineserver -k >/dev/null 2>&1 || true
kill "$xvfb" 2>/dev/null || true
if wait "$fuzzer"; then
  echo "fuzz: $(grep -E '^Done' "$root/build/fuzz/last-run.log")"
else
  echo "fuzz: the audio track repair failed on an input:"; tail -n 30 "$root/build/fuzz/last-run.log"; failed=1
fi

step "the packages"
wait "$packages" || failed=1
cat "$root/build/packages.log"

step "done"
if [ "$failed" -ne 0 ]; then
  echo "Some tests failed."
  exit 1
fi
echo "All tests passed."

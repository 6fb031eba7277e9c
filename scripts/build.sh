#!/usr/bin/env bash
# Configures and builds one of the two builds: native (Linux: engine, CLI,
# tests) or windows (mingw-w64: engine, both programs, tests run through Wine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?usage: build.sh native|windows}
case "$kind" in
  native) extra=() ;;
  windows) extra=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake") ;;
  *) echo "build.sh: unknown build '$kind'" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" -DCMAKE_BUILD_TYPE=Release "${extra[@]}" >/dev/null
cmake --build "$root/build/$kind" -j "$(nproc)"

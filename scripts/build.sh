#!/usr/bin/env bash
# Configures and builds one build of the project into build/KIND:
#   cli      the command-line program alone (no tests), with the system's compiler
#   gui      the Windows programs alone (no tests), with mingw-w64
#   native   the command-line program and the Linux tests (g++, every warning an
#            error); the benchmarks with the target benches
#   clang    the same, with clang, every warning an error, and
#            ThreadSanitizer in every object (the checks against Mednafen and
#            chdman run in the native build only)
#   windows  both Windows programs and the Windows tests, which run through Wine
# Targets named after the kind are built instead of every target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?usage: build.sh cli|gui|native|clang|windows [TARGET...]}
shift
# The Windows programs link in decoder libraries cross-built from Debian's
# sources (once; later builds find them built).
mingw=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake"
       -DTRACKMEND_WINDOWS_DECODERS="$root/build/windows-decoders/prefix")
case "$kind" in
  cli) options=(-DTRACKMEND_TESTS=OFF) ;;
  gui) options=(-DTRACKMEND_TESTS=OFF "${mingw[@]}") ;;
  native) options=(-DTRACKMEND_WERROR=ON) ;;
  clang) options=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTRACKMEND_WERROR=ON
                  -DTRACKMEND_ORACLE_CHECKS=OFF -DTRACKMEND_THREAD_SANITIZER=ON) ;;
  windows) options=("${mingw[@]}") ;;
  *) echo "build.sh: unknown build '$kind'" >&2; exit 2 ;;
esac
case "$kind" in gui|windows) "$root/scripts/windows-decoders.sh" ;; esac
# One unit a few files (a unity build): the same code, in a fraction of the
# compiler's starts, headers parsed once a batch.
cmake -S "$root" -B "$root/build/$kind" -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON "${options[@]}" >/dev/null
# Every target, or the ones named after the kind.
cmake --build "$root/build/$kind" -j "$(nproc)" ${1:+--target "$@"}

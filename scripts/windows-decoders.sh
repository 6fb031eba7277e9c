#!/usr/bin/env bash
# Cross-builds the decoder libraries the Windows programs link in (libogg,
# libvorbis, libFLAC, libmpg123), and libdeflate for its CRC-32, from
# Debian's own source packages, patches applied, into
# build/windows-decoders/prefix. Done once: a later call finds
# the prefix complete and returns at once. The libraries are kept in the
# user's cache too, under the hash of this script (its recipe), so that
# another clone on the same machine copies them instead of building them
# again (two minutes of CPU); any change to the recipe builds afresh.
#
# Each library is built with its own CMake files: their autotools builds take
# three times as long under a cross compiler, most of it in configure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/build/windows-decoders"
prefix="$work/prefix"
[ -f "$prefix/complete" ] && exit 0
rm -rf "$work"
recipe=$(sha256sum "$0" | cut -c1-16)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/trackmend/windows-decoders-$recipe"
if [ -f "$cache/complete" ]; then
  mkdir -p "$work" && cp -a "$cache" "$prefix.partial" && mv "$prefix.partial" "$prefix" && exit 0
  rm -rf "$work"
fi
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/sources"

# Debian's source packages through a list of this build's own, so that the
# machine's apt configuration is neither needed nor changed. apt checks each
# file against the signed index it fetched.
cat >"$work/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
apt=(apt-get -q -o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
     -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o APT::Sandbox::User="$(id -un)")
"${apt[@]}" update >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
packages=(libogg libvorbis flac mpg123 libdeflate)
# The mirrors lack the upstream signature (.asc) mpg123's package lists, so
# apt reports a failure although every file it verifies arrived; the
# unpacking below needs each package's files and stops on a missing one.
(cd "$work/sources" && "${apt[@]}" source --download-only "${packages[@]}" >>"$work/apt.log" 2>&1) || true
for package in "${packages[@]}"; do
  dsc=$(ls "$work/sources/${package}"_*.dsc 2>/dev/null) || { cat "$work/apt.log"; exit 1; }
  # The files were checked by apt; --no-check lets the missing .asc pass.
  (cd "$work/sources" && dpkg-source --no-check -x "$dsc" "$package" >>"$work/apt.log" 2>&1) ||
    { cat "$work/apt.log"; exit 1; }
done

# One library: configure quietly, build the targets (a quoted list), install;
# its log is shown only when it fails.
build() {
  local name=$1 source=$2 targets=$3
  shift 3
  local log="$work/$name.log"
  { cmake -S "$source" -B "$work/build-$name" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_TESTING=OFF "$@" &&
    cmake --build "$work/build-$name" -j "$(nproc)" --target $targets &&
    cmake --install "$work/build-$name"; } >"$log" 2>&1 || { echo "Building $name for Windows failed:"; tail -n 40 "$log"; return 1; }
}
# The libraries the programs do not use are built as far as each install
# needs them; the programs, tools and documents are switched off.
(build ogg "$work/sources/libogg" ogg -DINSTALL_DOCS=OFF &&
  build vorbis "$work/sources/libvorbis" "vorbisfile vorbisenc" -DOGG_LIBRARY="$prefix/lib/libogg.a" \
    -DOGG_INCLUDE_DIR="$prefix/include") &
vorbis=$!
build flac "$work/sources/flac" FLAC -DWITH_OGG=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF \
  -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF &
flac=$!
build mpg123 "$work/sources/mpg123/ports/cmake" "libmpg123 libsyn123" -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF &
mpg123=$!
# libdeflate's own Makefile knows mingw-w64 (this version has no CMake files);
# only its static library is made.
{ make -C "$work/sources/libdeflate" -j "$(nproc)" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar \
    libdeflatestatic.lib >"$work/libdeflate.log" 2>&1 &&
  install -D -m644 "$work/sources/libdeflate/libdeflatestatic.lib" "$prefix/lib/libdeflate.a" &&
  install -D -m644 "$work/sources/libdeflate/libdeflate.h" "$prefix/include/libdeflate.h"; } ||
  { echo "Building libdeflate for Windows failed:"; tail -n 40 "$work/libdeflate.log"; exit 1; } &
deflate=$!
failed=0
for job in $vorbis $flac $mpg123 $deflate; do wait "$job" || failed=1; done
[ "$failed" -eq 0 ] || exit 1
touch "$prefix/complete"
# Into the cache beside a draft renamed at the end, so that a stopped copy
# is never taken for a whole one.
if [ ! -d "$cache" ]; then
  mkdir -p "$(dirname "$cache")" && rm -rf "$cache.partial" && cp -a "$prefix" "$cache.partial" &&
    mv -T "$cache.partial" "$cache" 2>/dev/null || rm -rf "$cache.partial"
fi

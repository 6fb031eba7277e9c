#!/usr/bin/env bash
# Installs the Debian packages one use of the project needs, when any is
# missing:
#   install-deps.sh cli    the command line: compiler, CMake, Python (table generator)
#   install-deps.sh gui    the above, and mingw-w64, Wine and dpkg-dev (to unpack the Windows
#                          build's decoder sources) for the Windows program
#   install-deps.sh test   everything the tests use: both builds, clang, GoogleTest,
#                          a virtual X display and its tools, dpkg tools; for the
#                          power cuts qemu, busybox, each file system's tools and
#                          mtools, and Debian's kernel unpacked into build/vm-kernel
set -euo pipefail
cli=(cmake make g++ python3 pkg-config libmpg123-dev libvorbis-dev libflac-dev nlohmann-json3-dev zlib1g-dev libdeflate-dev nettle-dev)
gui=("${cli[@]}" mingw-w64 libz-mingw-w64-dev wine wine64 dpkg-dev)
test=("${gui[@]}" googletest clang libclang-rt-14-dev xvfb xdotool imagemagick x11-utils zip unzip
      file man-db time strace lame vorbis-tools flac ffmpeg mpg123 mednafen mame-tools libxml2-utils
      qemu-system-x86 busybox-static dosfstools exfatprogs e2fsprogs xfsprogs btrfs-progs mtools)
case "${1:-}" in
  cli) packages=("${cli[@]}") ;;
  gui) packages=("${gui[@]}") ;;
  test) packages=("${test[@]}") ;;
  *) echo "usage: install-deps.sh cli|gui|test" >&2; exit 2 ;;
esac
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    # A fresh Debian has no sudo: the user is told in one line what to run.
    if ! command -v sudo >/dev/null 2>&1; then
      echo "install-deps.sh: Debian packages are missing and there is no sudo; as root run" \
        "'apt-get install ${missing[*]}' (or 'su -c \"$0 ${1}\"'), then this again" >&2
      exit 1
    fi
    sudo_cmd=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The power cuts boot Debian's own kernel: its package unpacked, never
# installed (no boot loader or initramfs of this machine is touched).
if [ "${1:-}" = test ]; then
  root=$(cd "$(dirname "$0")/.." && pwd)
  kernel=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ {print $2; exit}')
  if [ -z "$kernel" ]; then
    echo "install-deps.sh: apt knows no linux-image-amd64; as root run 'apt-get update', then this again" >&2
    exit 1
  fi
  if [ ! -e "$root/build/vm-kernel/$kernel" ]; then
    echo "Unpacking $kernel for the power cuts"
    download=$(mktemp -d)
    chmod 777 "$download"
    (cd "$download" && apt-get download -qq "$kernel" 2>/dev/null) || { rm -rf "$download"; exit 1; }
    rm -rf "$root/build/vm-kernel"
    mkdir -p "$root/build/vm-kernel"
    dpkg-deb -x "$download"/*.deb "$root/build/vm-kernel"
    touch "$root/build/vm-kernel/$kernel"
    rm -rf "$download"
  fi
fi

#!/usr/bin/env bash
# Builds the two packages as a user gets them and looks inside: the .deb of the
# command line (installed into a temporary root, where its trackmend lists the
# titles and its manual page opens) and the .zip of the Windows build.
#   check_packages.sh [POSIX_BUILD WINDOWS_BUILD]
# packs builds made already (kinds of scripts/build.sh: a package holds what
# the install rules name, the same with tests or without); by default the
# builds without tests, cli and gui, are made for it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
posix=${1:-cli}
windows=${2:-gui}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
check() { if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAILED: $1: got '$2', expected '$3'"; status=1; fi; }

"$root/scripts/build.sh" "$posix" >/dev/null
(cd "$root/build/$posix" && rm -f ./*.deb && cpack >/dev/null)
deb=$(ls "$root/build/$posix"/*.deb)
check "the .deb holds the program and its manual page" \
  "$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort | tr '\n' ' ')" \
  "./usr/bin/trackmend ./usr/share/man/man1/trackmend.1 "
check "the .deb depends on the C library alone" "$(dpkg-deb -f "$deb" Depends | sed 's/ (.*//')" "libc6"
dpkg -x "$deb" "$work/root"
check "the installed trackmend lists 501 titles" "$("$work/root/usr/bin/trackmend" titles | wc -l)" 501
# The commands the general help lists, each once (a command of several forms
# has a line each); the manual's section of commands has one part each.
listed=$("$work/root/usr/bin/trackmend" --help | sed -n '/^Commands:/,/^$/p' | grep -oP '^  \K[a-z]+(?= )' |
  awk '!seen[$0]++' | tr '\n' ' ')
check "the manual page opens and has a part for every command the help lists" \
  "$(man -l "$work/root/usr/share/man/man1/trackmend.1" 2>/dev/null | sed -n '/^COMMANDS$/,/^[A-Z]/p' |
     grep -oP '^   \K[a-z]+$' | tr '\n' ' ')" "$listed"

"$root/scripts/build.sh" "$windows" >/dev/null
(cd "$root/build/$windows" && rm -f ./*.zip && cpack >/dev/null)
zip=$(ls "$root/build/$windows"/*.zip)
check "the .zip holds both programs and the README" \
  "$(unzip -Z1 "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort | tr '\n' ' ')" "README.md Trackmend.exe cli/trackmend.exe "
exit $status

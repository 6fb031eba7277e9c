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
check "the .deb holds the program, its manual page and its copyright file" \
  "$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort | tr '\n' ' ')" \
  "./usr/bin/trackmend ./usr/share/doc/trackmend/copyright ./usr/share/man/man1/trackmend.1 "
check "the .deb depends on the C library alone" "$(dpkg-deb -f "$deb" Depends | sed 's/ (.*//')" "libc6"
# apt brings what Recommends names; the decoders are loaded only for compressed tracks.
check "the .deb recommends the decoder libraries and suggests chdman's package" \
  "$(dpkg-deb -f "$deb" Recommends) / $(dpkg-deb -f "$deb" Suggests)" \
  "libmpg123-0, libvorbisfile3, libflac12 / mame-tools"
dpkg -x "$deb" "$work/root"
check "the .deb's copyright file is the project's" \
  "$(cmp "$work/root/usr/share/doc/trackmend/copyright" "$root/packaging/copyright" && echo same)" same
# Debian's tools read the copyright file's machine-readable form: every
# paragraph's fields, and a licence text for every licence a Files paragraph names.
check "the copyright file is in Debian's machine-readable form" "$(python3 - "$root/packaging/copyright" <<'PYTHON'
import email.parser, sys
text = open(sys.argv[1], encoding="utf-8").read()
paragraphs = [email.parser.Parser().parsestr(p) for p in text.strip("\n").split("\n\n")]
named = {p["License"].split("\n")[0].strip() for p in paragraphs if "Files" in p}
given = {p["License"].split("\n")[0].strip() for p in paragraphs if "Files" not in p and "License" in p}
ok = paragraphs[0]["Format"].startswith("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0") and \
    all("Copyright" in p for p in paragraphs if "Files" in p) and named <= given
print("ok" if ok else "named %s, given %s" % (sorted(named), sorted(given)))
PYTHON
)" ok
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
check "the .zip holds both programs, the README, the licence and the notices" \
  "$(unzip -Z1 "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort | tr '\n' ' ')" \
  "LICENSE README.md Trackmend.exe cli/trackmend.exe licences/GPL-3.txt licences/LGPL-2.1.txt licences/NOTICES.txt "
# Each library linked into the Windows programs has its notice.
unzip -q "$zip" -d "$work/zip"
notices=$(find "$work/zip" -name NOTICES.txt)
for library in libmpg123 libogg libvorbis libFLAC libdeflate zlib mingw-w64 winpthreads; do
  check "the notices of $library are in the .zip" "$(grep -c "^$library " "$notices")" 1
done
# The version resource of both programs, as windres reads it back, says what
# the About box and the README say: GPL 3 for the programs, 2 or later for the code.
licence="Copyright (C) 2026 Trackmend developers. GNU General Public License, version 3 (its own code: version 2 or later)"
for program in Trackmend.exe cli/trackmend.exe; do
  check "$program's version resource gives the licence" \
    "$(x86_64-w64-mingw32-windres -i "$(find "$work/zip" -path "*/$program")" -O rc 2>/dev/null |
       grep -oP 'VALUE "LegalCopyright", "\K[^"]*')" "$licence"
done
check "the About box gives the same licence" \
  "$(strings "$(find "$work/zip" -path '*/Trackmend.exe')" | grep -c 'GNU General Public License, version 3 as it')" 1
exit $status

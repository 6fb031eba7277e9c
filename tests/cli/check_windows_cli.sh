#!/usr/bin/env bash
# The Windows build of the command-line program prints the same report, with
# the CR LF line ends of Windows.
set -euo pipefail
trackmend=$(realpath "$1")
expected=$'    --------------------- Specifications ---------------------\r\nGame Title:\tBikini Girls (U)\r\nTotal Image Size:\t9,205,760 bytes (ISO/2048+WAV)\r\nTotal Track Files:\t1\r\n\r\nTrack-01.iso\t9,205,760 bytes\r\nRedump:\tBikini Girls (USA)\r\n'
actual=$(wine "$trackmend" show 26; echo x)
if [ "${actual%x}" != "$expected" ]; then
  echo "trackmend.exe show 26 printed:"; printf '%s' "${actual%x}" | od -c | head -20
  exit 1
fi
set +e
wine "$trackmend" show 'no such game' 2>/dev/null
code=$?
set -e
[ "$code" -eq 2 ] || { echo "unknown title exited with $code, expected 2"; exit 1; }
echo "trackmend.exe: show and its exit codes as on Linux"

# The Windows build decodes nothing: it says so, in check (where the track
# counts 0 bytes) as in repair, and changes nothing.
set_folder=$(mktemp -d)
trap 'rm -rf "$set_folder"' EXIT
truncate -s 636928 "$set_folder/Track-02.iso"
says_decoding_needs_linux() {  # COMMAND TRACK
  head -c 5000 /dev/urandom > "$set_folder/$2"
  set +e
  report=$(cd "$set_folder" && wine "$trackmend" "$1" 33 . 2>/dev/null)
  code=$?
  set -e
  [ "$code" -eq 1 ] || { echo "$1 of a compressed track: exit $code, expected 1"; exit 1; }
  case "$report" in
    *"Error:"$'\t'"'$2' is compressed; decoding MP3, Ogg Vorbis and FLAC tracks needs the Linux build"*) ;;
    *) echo "$1 of a compressed track: the report does not say that decoding needs the Linux build:"; echo "$report"
       exit 1 ;;
  esac
  [ ! -e "$set_folder/Track-01.wav" ] || { echo "a WAV file was written"; exit 1; }
  rm "$set_folder/$2"
}
says_decoding_needs_linux repair Track-01.mp3
says_decoding_needs_linux check Track-01.flac
echo "trackmend.exe: compressed tracks need the Linux build, and it says so"

# The library walk reads folders through the Windows calls.
mkdir "$set_folder/nested"
mv "$set_folder/Track-02.iso" "$set_folder/nested/Bikini Girls.iso"
truncate -s 9205760 "$set_folder/nested/Bikini Girls.iso"
set +e
listing=$(wine "$trackmend" check --library "$(winepath -w "$set_folder")" 2>/dev/null)
code=$?
set -e
case "$listing" in
  *"exact"$'\t'"Bikini Girls (U)"$'\t'*"nested\\"$'\t'"every size right"*"1 set(s): 1 exact"*) ;;
  *) echo "check --library did not find the set:"; echo "$listing"; exit 1 ;;
esac
[ "$code" -eq 0 ] || { echo "check --library: exit $code, expected 0"; exit 1; }
echo "trackmend.exe: check --library walks the folders"

# The sheet names the file as it is stored: a sheet in capitals would not
# load where names tell letter case apart.
(cd "$set_folder/nested" && wine "$trackmend" repair 26 . >/dev/null 2>&1) || { echo "repair 26 failed"; exit 1; }
sheet=$(cat "$set_folder/nested/Bikini Girls (U).cue")
expected=$'FILE "Bikini Girls.iso" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r'
[ "$sheet" = "$expected" ] || { echo "the sheet does not name the file as stored:"; printf '%s' "$sheet" | od -c | head; exit 1; }
echo "trackmend.exe: the sheet names the file as it is stored"

# Names outside ASCII: the program takes them in Windows' ANSI code page
# (Windows-1252 here), prints text in it for every command, the library as
# a single set, and JSON in UTF-8.
export LC_ALL=C.UTF-8  # how Wine reads the names this script hands it
cafe="$set_folder/Café Über"
mkdir "$cafe"
truncate -s 9205760 "$cafe/Bikini Girls.iso"
cafe_windows=$(winepath -w "$cafe")
cafe_1252=$(printf 'Caf\351 \334ber')
expect_output() {  # WHAT EXPECTED-EXIT PATTERN COMMAND...
  local what=$1 expected_code=$2 pattern=$3; shift 3
  set +e
  output=$(wine "$trackmend" "$@" 2>&1)
  code=$?
  set -e
  [ "$code" -eq "$expected_code" ] || { echo "$what: exit $code, expected $expected_code:"; echo "$output"; exit 1; }
  # shellcheck disable=SC2254
  case "$output" in
    $pattern) ;;
    *) echo "$what printed:"; printf '%s' "$output" | od -c | head -20; exit 1 ;;
  esac
}
expect_output "check of a set" 0 "Working Folder: *$cafe_1252*" check 26 "$cafe_windows"
expect_output "check --library" 0 "exact"$'\t'"Bikini Girls (U)"$'\t'"*$cafe_1252"'\\'$'\t'"every size right*" \
  check --library "$cafe_windows"
expect_output "check --json" 0 '*"folder": "*Café Über\\\\",*"report": "Working Folder: *Café Über\\\\*' \
  check --json 26 "$cafe_windows"
expect_output "check --library --json" 0 '*"root": "*Café Über",*"folder": "*Café Über\\\\",*' \
  check --library "$cafe_windows" --json
expect_output "export into a new folder" 0 "Exported Bikini Girls (USA) to *$cafe_1252"'\\Sortie*' \
  export 26 "$cafe_windows" --format bin --out "$cafe_windows\\Sortie é"
[ -f "$cafe/Sortie é/Bikini Girls (USA).cue" ] || { echo "export did not write into 'Sortie é'"; exit 1; }
echo "trackmend.exe: names outside ASCII in the code page for text, in UTF-8 for JSON"

# A track name the code page cannot hold is refused at the scan, named, not
# listed with '?' and then failed file by file.
lost="$set_folder/lost"
mkdir "$lost"
truncate -s 9205760 "$lost/曲-01.iso"
expect_output "check of a name outside the code page" 2 \
  "Error: The name of the track file '?-01.iso' holds characters that this system cannot pass to the program*" \
  check 26 "$(winepath -w "$lost")"
echo "trackmend.exe: a name outside the code page is refused with why"

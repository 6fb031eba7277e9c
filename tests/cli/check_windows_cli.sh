#!/usr/bin/env bash
# The Windows build of the command-line program prints the same report, with
# the CR LF line ends of Windows.
set -euo pipefail
trackmend=$(realpath "$1")
encoded=${2:?usage: check_windows_cli.sh TRACKMEND ENCODED_TRACKS}  # the decoding tests' tracks and their signal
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

# Its manifest and version information, as Windows reads them from the file.
python3 - "$trackmend" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
assert b'<requestedExecutionLevel level="asInvoker"' in data, "no manifest"
for value in ("Trackmend command line for PC Engine ISO/WAV file sets", "trackmend.exe", "1.02"):
    assert value.encode("utf-16-le") in data, "no version value " + value
PY
echo "trackmend.exe: its manifest and version information"

set_folder=$(mktemp -d)
trap 'rm -rf "$set_folder"' EXIT
truncate -s 636928 "$set_folder/Track-02.iso"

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

# A collection's export: two sets side by side on Windows' threads, their
# lines in the folders' order, the record at the folder's top.
mkdir "$set_folder/second"
truncate -s 2406400 "$set_folder/second/Hawaiian.iso"
out_folder=$(mktemp -d)
set +e
listing=$(wine "$trackmend" export --library "$(winepath -w "$set_folder")" --for mister \
  --out "$(winepath -w "$out_folder")" 2>/dev/null)
code=$?
set -e
case "$listing" in
  "exported"$'\t'"Bikini Girls (U)"$'\t'*"nested\\"$'\t'"to "*"exported"$'\t'"Hawiian Island Girls (U)"$'\t'*"second\\"*"2 set(s): 2 exported"*) ;;
  *) echo "export --library did not export both sets in order:"; echo "$listing"; exit 1 ;;
esac
[ "$code" -eq 0 ] && [ -s "$out_folder/trackmend-exports.tsv" ] || { echo "export --library: exit $code, or no record"; exit 1; }
# Each recorded file's size and CRC-32 (summed as the Windows build wrote it)
# as Python's zlib reads the file.
python3 - "$out_folder" <<'CHECK' || exit 1
import os, sys, zlib
out = sys.argv[1]
lines = [line.split("\t") for line in open(os.path.join(out, "trackmend-exports.tsv"), encoding="utf-8")
         if not line.startswith("#")]
for fields in lines:
    data = open(os.path.join(out, fields[2].replace("\\", "/")), "rb").read()
    if fields[3] != str(len(data)) or fields[5] != "%08x" % zlib.crc32(data):
        sys.exit("the record's line for %s: %r" % (fields[2], fields))
if len(lines) != 4:
    sys.exit("the record holds %d files, not each set's BIN and sheet" % len(lines))
CHECK
rm -rf "$out_folder" "$set_folder/second"
echo "trackmend.exe: export --library exports two sets at a time, in order, with its record's sizes and CRC-32s"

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
expect_output "export into a new folder" 0 "Exported Bikini Girls (USA) (Unl) to *$cafe_1252"'\\Sortie*' \
  export 26 "$cafe_windows" --format bin --out "$cafe_windows\\Sortie é"
[ -f "$cafe/Sortie é/Bikini Girls (USA) (Unl).cue" ] || { echo "export did not write into 'Sortie é'"; exit 1; }
echo "trackmend.exe: names outside ASCII in the code page for text, in UTF-8 for JSON"

# A track name the code page cannot hold is refused at the scan, named, not
# listed with '?' and then failed file by file.
lost="$set_folder/lost"
mkdir "$lost"
truncate -s 9205760 "$lost/曲-01.iso"
expect_output "check of a name outside the code page" 2 \
  "Error: The name of the track file '?-01.iso' holds characters that this system cannot pass to the program*" \
  check 26 "$(winepath -w "$lost")"
expect_output "check --library of a track name outside the code page" 2 \
  "unreadable"$'\t'"-"$'\t'"*"$'\t'"the name of the track file '?-01.iso' holds characters that this system*" \
  check --library "$(winepath -w "$lost")"
mkdir -p "$set_folder/lost library/ゲーム"
truncate -s 9205760 "$set_folder/lost library/ゲーム/Track-01.iso"
expect_output "check --library of a folder outside the code page" 2 \
  "unreadable"$'\t'"-"$'\t'"*"'\\???\\'$'\t'"its name holds characters that this system cannot pass to the program*" \
  check --library "$(winepath -w "$set_folder/lost library")"
echo "trackmend.exe: a name outside the code page is refused with why"

# Compressed tracks are decoded as on Linux, in a folder whose name the
# decoders must be handed in UTF-8. Each WAV file holds what Debian's own
# decoder gives for the file, padded to its track: byte for byte for MP3
# and FLAC; for Vorbis, whose float arithmetic rounds through the C
# runtime's, within one step of a sample.
signal="$encoded/signal.wav"
decodes_like() {  # EXTENSION ENCODE... -- DECODE... (IN and OUT stand for the files)
  local extension=$1 folder="$set_folder/Décodé $1"; shift
  mkdir "$folder"
  truncate -s 636928 "$folder/Track-02.iso"
  local encode=() decode=()
  while [ "$1" != -- ]; do encode+=("${1/#IN/$signal}"); shift; done; shift
  encode=("${encode[@]/#OUT/$folder/Track-01.$extension}")
  decode=("${@/#IN/$folder/Track-01.$extension}")
  "${encode[@]}"
  "${decode[@]}" >"$set_folder/expected.raw"
  expect_output "repair of a set with Track-01.$extension" 0 \
    "*Action:"$'\t'"Decoded 'Track-01.$extension' into 'Track-01.wav': 7,072,000 bytes of audio for the track's 7,077,168.*Success!*" \
    repair 33 "$(winepath -w "$folder")"
  python3 - "$folder/Track-01.wav" "$set_folder/expected.raw" "$extension" <<'PYTHON' || exit 1
import struct, sys
wave, expected, extension = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), sys.argv[3]
header = b"RIFF" + struct.pack("<I", 7077204) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) \
    + b"data" + struct.pack("<I", 7077168)
expected = header + expected + bytes(7077212 - 44 - len(expected))
if len(wave) != len(expected) or wave[:44] != header:
    sys.exit(f"{extension}: the WAV file is {len(wave)} bytes or its header is not CD audio's")
if extension != "ogg" and wave != expected:
    sys.exit(f"{extension}: the audio differs from the decoder's at byte {next(i for i in range(len(wave)) if wave[i] != expected[i])}")
samples = lambda data: struct.unpack(f"<{(len(data) - 44) // 2}h", data[44:])
worst = max(abs(a - b) for a, b in zip(samples(wave), samples(expected)))
if worst > 1:
    sys.exit(f"{extension}: a sample differs from the decoder's by {worst}")
PYTHON
  [ -f "$folder/Track-01.$extension" ] || { echo "the $extension file is gone"; exit 1; }
}
decodes_like mp3 lame --quiet -b 192 IN OUT -- mpg123 -q -s IN
decodes_like ogg oggenc -Q -q 5 IN -o OUT -- oggdec -Q -R -o - IN
decodes_like flac flac -s IN -o OUT -- flac -s -d -c --force-raw-format --endian=little --sign=signed IN
echo "trackmend.exe: MP3, Ogg Vorbis and FLAC tracks decode to the decoders' audio"

# verify, with zlib's CRC-32 and Windows' own SHA-1: redump's files of a
# random set of Bomberman '94 Taikenban (J) made by the Linux check's own
# encoder, its audio track read 5 samples late.
verify_set="$set_folder/verify"
mkdir "$verify_set"
python3 - "$verify_set" "$(dirname "$0")/../verify" <<'PYTHON'
import os, random, sys
sys.path.insert(0, sys.argv[2])
from check_verify import audio_dat_text, mode1_sector, redump_file
from track_files import write_track
folder = sys.argv[1]
random.seed(5)
audio, iso = random.randbytes(7077168), random.randbytes(636928)
write_track(os.path.join(folder, "Track-01.wav"), True, 7077212, audio)
write_track(os.path.join(folder, "Track-02.iso"), False, len(iso), iso)
start = 3009 + 225  # the data track's first sector: the audio track, then its 225-sector gap
data = b"".join(mode1_sector(start + n, iso[n * 2048:(n + 1) * 2048]) for n in range(311))
files = {1: audio[20:] + bytes(20), 2: redump_file(iso, start, 225, "mode1", data)}
with open(os.path.join(folder, "test.dat"), "w", encoding="ascii") as out:
    out.write(audio_dat_text("Bomberman '94 Taikenban (Japan)", files))
PYTHON
expect_output "verify" 0 "Bomberman '94 Taikenban (J)"$'\n'"Track 01: matches redump Bomberman '94 Taikenban (Japan) at +5 samples"$'\n'"Track 02: matches redump Bomberman '94 Taikenban (Japan) (a pregap of 225 sectors, Mode 1)"$'\n'"Verdict: good" \
  verify 33 "$(winepath -w "$verify_set")" --dat "$(winepath -w "$verify_set/test.dat")"
echo "trackmend.exe: verify finds the data and the audio tracks' dumps"

# Two runs that read one set at once share its files, as Wine's sharing
# modes keep them: each gives the verdict one run gives.
verify_args=(verify 33 "$(winepath -w "$verify_set")" --dat "$(winepath -w "$verify_set/test.dat")")
wine "$trackmend" "${verify_args[@]}" >"$set_folder/first.txt" 2>&1 &
first=$!
second=$(wine "$trackmend" "${verify_args[@]}" 2>&1) || { echo "verify beside another: $second"; exit 1; }
wait "$first" || { echo "verify beside another:"; cat "$set_folder/first.txt"; exit 1; }
for said in "$second" "$(cat "$set_folder/first.txt")"; do
  case "$said" in
    *"Verdict: good"*) ;;
    *) echo "verify beside another printed:"; echo "$said"; exit 1 ;;
  esac
done
echo "trackmend.exe: two verifies of one set at once both read it"

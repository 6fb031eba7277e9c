#!/usr/bin/env bash
# The Windows build of the command-line program prints the same report, with
# the CR LF line ends of Windows.
set -euo pipefail
trackmend=$(realpath "$1")
expected=$'    --------------------- Specifications ---------------------\r\nGame Title:\tBikini Girls (U)\r\nTotal Image Size:\t9,205,760 bytes (ISO/2048+WAV)\r\nTotal Track Files:\t1\r\n\r\nTrack-01.iso\t9,205,760 bytes\r\n'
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

# The Windows build decodes nothing: it says so and changes nothing.
set_folder=$(mktemp -d)
trap 'rm -rf "$set_folder"' EXIT
head -c 5000 /dev/urandom > "$set_folder/Track-01.mp3"
truncate -s 636928 "$set_folder/Track-02.iso"
set +e
report=$(cd "$set_folder" && wine "$trackmend" repair 33 . 2>/dev/null)
code=$?
set -e
[ "$code" -eq 1 ] || { echo "a compressed track: exit $code, expected 1"; exit 1; }
case "$report" in
  *"Error:"$'\t'"'Track-01.mp3' is compressed; decoding MP3, Ogg Vorbis and FLAC tracks needs the Linux build"*) ;;
  *) echo "a compressed track: the report does not say that decoding needs the Linux build:"; echo "$report"; exit 1 ;;
esac
[ ! -e "$set_folder/Track-01.wav" ] || { echo "a WAV file was written"; exit 1; }
# A check shows such a track as 0 bytes: it says why.
mv "$set_folder/Track-01.mp3" "$set_folder/Track-01.flac"
set +e
report=$(cd "$set_folder" && wine "$trackmend" check 33 . 2>/dev/null)
code=$?
set -e
[ "$code" -eq 1 ] || { echo "check of a compressed track: exit $code, expected 1"; exit 1; }
case "$report" in
  *"Error:"$'\t'"'Track-01.flac' is compressed; decoding MP3, Ogg Vorbis and FLAC tracks needs the Linux build"*) ;;
  *) echo "check of a compressed track: no word of why it is 0 bytes:"; echo "$report"; exit 1 ;;
esac
echo "trackmend.exe: compressed tracks need the Linux build, and it says so"

#!/usr/bin/env bash
# Makes the compressed tracks the decoding tests take, with
# Debian's encoders, and beside each what Debian's decoder makes of it (raw
# samples): a 40-second tone, 1,292 frames short of the audio track of
# Bomberman '94 Taikenban (J).
set -euo pipefail
out=${1:?usage: make_encoded_tracks.sh FOLDER}
mkdir -p "$out"
ffmpeg -y -loglevel error -f lavfi -i "sine=frequency=440:duration=41" -af atrim=end_sample=1768000 -ac 2 -ar 44100 \
  -c:a pcm_s16le -fflags +bitexact -map_metadata -1 "$out/signal.wav"
lame --quiet -b 192 "$out/signal.wav" "$out/Track-01.mp3"
mpg123 -q -s "$out/Track-01.mp3" >"$out/Track-01.mp3.raw"
flac -s -f "$out/signal.wav" -o "$out/Track-01.flac"
flac -s -d -c --force-raw-format --endian=little --sign=signed "$out/Track-01.flac" >"$out/Track-01.flac.raw"

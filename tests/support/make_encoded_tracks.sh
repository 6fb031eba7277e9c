#!/usr/bin/env bash
# Makes the compressed tracks the decoding tests take, with
# Debian's encoders, and beside each what Debian's decoder makes of it (raw
# samples): a 40-second tone, 1,292 frames short of the audio track of
# Bomberman '94 Taikenban (J); and the tone with silence to the track's
# length, as FLAC: a compressed track at its size.
set -euo pipefail
out=${1:?usage: make_encoded_tracks.sh FOLDER}
mkdir -p "$out"
ffmpeg -y -loglevel error -f lavfi -i "sine=frequency=440:duration=41" -af atrim=end_sample=1768000 -ac 2 -ar 44100 \
  -c:a pcm_s16le -fflags +bitexact -map_metadata -1 "$out/signal.wav"
lame --quiet -b 192 "$out/signal.wav" "$out/Track-01.mp3"
mpg123 -q -s "$out/Track-01.mp3" >"$out/Track-01.mp3.raw"
flac -s -f "$out/signal.wav" -o "$out/Track-01.flac"
flac -s -d -c --force-raw-format --endian=little --sign=signed "$out/Track-01.flac" >"$out/Track-01.flac.raw"
ffmpeg -y -loglevel error -i "$out/signal.wav" -af apad=whole_len=1769292 -c:a pcm_s16le -fflags +bitexact \
  -map_metadata -1 "$out/exact.wav"
flac -s -f "$out/exact.wav" -o "$out/Track-01-exact.flac"
rm "$out/exact.wav"

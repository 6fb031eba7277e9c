#!/usr/bin/env bash
# The Windows build of the command-line program prints the same report, with
# the CR LF line ends of Windows.
set -euo pipefail
trackmend=$1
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

#!/usr/bin/env bash
# Starts the real Trackmend.exe under Wine as a user would, from a folder of
# its own so that its settings file lands there; picks a title with the
# keyboard, saves a screenshot into the build folder, and ends it with Escape.
set -euo pipefail
exe=$1
build=$2
: "${DISPLAY:?a display is needed (the test command starts Xvfb)}"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$exe" "$folder/Trackmend.exe"

(cd "$folder" && wine Trackmend.exe; echo $? > "$folder/exit-code") &
window=""
for _ in $(seq 150); do
  window=$(xdotool search --name '^Trackmend For PC Engine' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the main window did not appear"; exit 1; }
sleep 1
xdotool windowfocus --sync "$window"
# The focus starts in the title list: the arrow key picks the first titles.
xdotool key Down
sleep 0.3
xdotool key Down
sleep 1
import -window root "$build/main-window.png"
echo "screenshot: $build/main-window.png"
xdotool key Escape
for _ in $(seq 100); do [ -f "$folder/exit-code" ] && break; sleep 0.2; done

status=0
check() { if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAILED: $1: got '$2', expected '$3'"; status=1; fi; }
check "exit code after Escape" "$(cat "$folder/exit-code" 2>/dev/null || echo none)" 0
ini=$(tr -d '\r' < "$folder/Trackmend.ini" 2>/dev/null || true)
check "settings file" "$ini" $'[TrackmendSettings]\nWaveResizeLimitInSeconds=3\nLeft=0\nTop=0'
exit $status

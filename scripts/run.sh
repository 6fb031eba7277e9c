#!/usr/bin/env bash
# Runs Trackmend, building it first (and installing what the build needs).
#   scripts/run.sh gui          the Windows program, under Wine (needs an X display)
#   scripts/run.sh ARGUMENTS    the command-line program, e.g. 'show 173'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "gui" ]; then
  "$root/scripts/install-deps.sh" gui
  if [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: the Windows program needs an X display and DISPLAY is not set." >&2
    echo "Start one (for example 'Xvfb :5 & export DISPLAY=:5') or use the command line: scripts/run.sh --help" >&2
    exit 2
  fi
  "$root/scripts/build.sh" gui >/dev/null
  # shellcheck source=wine-env.sh
  source "$root/scripts/wine-env.sh"
  exec wine "$root/build/gui/Trackmend.exe"
fi
"$root/scripts/install-deps.sh" cli
"$root/scripts/build.sh" cli >/dev/null
exec "$root/build/cli/trackmend" "$@"

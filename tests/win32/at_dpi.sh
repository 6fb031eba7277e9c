#!/usr/bin/env bash
# Runs a Windows program under Wine at another DPI, as a user with a larger
# display setting would: Wine reads the setting when a program starts. The
# prefix's own setting (96) is put back however the run ends.
set -uo pipefail
dpi=$1
shift
set_dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
trap 'set_dpi 96' EXIT
set_dpi "$dpi" || { echo "could not set the DPI to $dpi"; exit 1; }
wine "$@"

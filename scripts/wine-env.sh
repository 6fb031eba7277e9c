# Sourced: Wine settings for the Windows build's programs and tests. The build
# gets its own prefix; one wineserver is kept running so that every program
# start does not pay for a new one, and the prefix's own services are started
# here, before the first test, every time: left to the first program, they
# start inside it and can hold it up for good.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEDEBUG=-all
export WINEARCH=win64
export WINEPREFIX="$root/build/wineprefix"
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 || true
wineboot >/dev/null 2>&1 || true
# The virtual display has no window manager: Wine, managing its windows
# itself, would wait two seconds on every window closed for one to answer.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
# A program that crashes ends at once with its fault on standard error: Wine's
# own debugger, started for it, can hang on a large test program for good.
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ \
  /d 'no-debugger %ld %ld' /f >/dev/null 2>&1 || true

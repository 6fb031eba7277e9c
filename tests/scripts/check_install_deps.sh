#!/usr/bin/env bash
# scripts/install-deps.sh run by a user who is not root, on a machine without
# sudo and without the packages (a fresh Debian): one line on standard error
# that says what to run instead, and exit 1, never a shell's 127.
#   check_install_deps.sh INSTALL_DEPS
set -euo pipefail
install_deps=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
# Only what the script needs, with a user who is not root and a package
# database that holds nothing: no sudo on the path.
for tool in bash grep; do ln -s "$(command -v "$tool")" "$stubs/$tool"; done
printf '#!%s\necho 1000\n' "$(command -v bash)" >"$stubs/id"
printf '#!%s\nexit 1\n' "$(command -v bash)" >"$stubs/dpkg-query"
chmod +x "$stubs/id" "$stubs/dpkg-query"
status=0
err=$(PATH="$stubs" "$(command -v bash)" "$install_deps" cli 2>&1 >/dev/null) || status=$?
# The packages' list is the script's own: the line around it is checked.
start="install-deps.sh: Debian packages are missing and there is no sudo; as root run 'apt-get install cmake make "
end="' (or 'su -c \"$install_deps cli\"'), then this again"
if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] || [[ "$err" != "$start"*"$end" ]]; then
  echo "FAILED: exit $status, said:"
  echo "$err"
  exit 1
fi
echo "ok: install-deps.sh without root or sudo says what to run"

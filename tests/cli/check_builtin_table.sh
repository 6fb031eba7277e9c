#!/usr/bin/env bash
# The table built into the program must be the project's titles.tsv row for
# row, the project's copy must be the shared reference, and the built-in table
# must pass the reference checker.
set -euo pipefail
trackmend=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
shared=$here/../../../shared
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$trackmend" titles --tsv > "$out"
diff <(grep -v '^#' "$data") "$out"
echo "built-in table equals $data"
if [ -d "$shared" ]; then
  cmp "$data" "$shared/catalogue/titles.tsv"
  python3 "$shared/tools/check_titles.py" "$out"
else
  echo "no shared folder beside the project: reference checks skipped" >&2
  exit 1
fi

#!/usr/bin/env bash
# The table built into the program must be the project's titles.tsv row for
# row, and the file itself must be in the form the generator and the tests
# rely on: UTF-8, LF line ends, three tab-separated fields a row. Every
# property of the rows is checked by the engine tests' title table test.
set -euo pipefail
trackmend=$1
data=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT

if grep -q $'\r' "$data"; then echo "$data has CR line ends"; exit 1; fi
iconv -f UTF-8 -t UTF-8 "$data" >/dev/null || { echo "$data is not UTF-8"; exit 1; }
bad=$(grep -v '^#' "$data" | awk -F'\t' 'NF != 3' | head -n 3)
[ -z "$bad" ] || { echo "rows without three tab-separated fields:"; echo "$bad"; exit 1; }
"$trackmend" titles --tsv > "$out"
diff <(grep -v '^#' "$data") "$out"
echo "built-in table equals $data"

#!/usr/bin/env bash
# The checked-in icon is what make_icon.py draws: four 256-colour images of
# 16, 24, 32 and 48 pixels.
set -euo pipefail
resources=$1
drawn=$(mktemp)
trap 'rm -f "$drawn"' EXIT
python3 "$resources/make_icon.py" "$drawn"
cmp "$drawn" "$resources/trackmend.ico"
python3 - "$drawn" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
reserved, kind, count = struct.unpack_from("<HHH", data)
assert (reserved, kind, count) == (0, 1, 4), (reserved, kind, count)
for i, size in enumerate((16, 24, 32, 48)):
    width, height, colours, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
    assert (width, height, colours, planes, bits) == (size, size, 0, 1, 8), (width, height, bits)
    assert struct.unpack_from("<I", data, offset + 32)[0] == 256
print("icon: 16, 24, 32 and 48 pixels, 256 colours each, as make_icon.py draws it")
PY

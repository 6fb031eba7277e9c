#!/usr/bin/env python3
"""The mapping of redump's discs to the title table's rows holds together.

Usage: check_redump_map.py GENERATOR TITLES_TSV REDUMP_DAT

Checked against the files themselves, not against the generator's own rules:
each mapped disc's data track file is exactly the row's ISO sectors plus its
pregap, 2352 bytes a sector; no disc name lands on two rows; the discs looked
up by hand land where they belong; editions the names cannot tell apart stay
unmapped and listed; and a DAT that is cut short, or not a DAT, is refused
with a message instead of giving a smaller table.
"""

import os
import subprocess
import sys
import tempfile

generator_path, titles_path, dat_path = sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(generator_path)))
import generate_redump_table as generator  # noqa: E402

failures = []


def check(holds, what):
    if not holds:
        failures.append(what)


rows = {number: (title, tracks) for number, title, tracks in generator.read_rows(titles_path)}
discs = generator.read_discs(dat_path)
with open(dat_path, encoding="ascii") as source:
    check(len(discs) == source.read().count("\ngame ("), "every game entry of the DAT is read")
results = generator.map_discs(list((n, t, tr) for n, (t, tr) in rows.items()), discs)

rows_of_name = {}
for disc, row, gap, why in results:
    if row is None:
        check(why, "%s: an unmapped disc says why" % disc["name"])
        continue
    title, tracks = rows[row]
    data = tracks[disc["track"] - 1]
    check(data[0] == "D", "%s: track %d of row %d is a data track" % (disc["name"], disc["track"], row))
    iso_sectors = int(data[1:]) // 2048
    check(disc["size"] == (iso_sectors + gap) * 2352,
          "%s: %d bytes are row %d's %d sectors and a pregap of %d" % (disc["name"], disc["size"], row,
                                                                       iso_sectors, gap))
    check(gap in ((0,) if disc["track"] == 1 else (150, 224, 225)), "%s: pregap %d" % (disc["name"], gap))
    rows_of_name.setdefault(disc["name"], set()).add(row)
for name, landed in rows_of_name.items():
    check(len(landed) == 1, "%s lands on rows %s" % (name, sorted(landed)))

# Looked up by hand in both files: names that differ in spelling, a disc of
# one data track, and revisions of one row.
expected = {
    "1552 Tenka Tairan (Japan)": 0,
    "A.III. - A Ressha de Ikou III (Japan)": 4,
    "Bikini Girls (USA)": 26,
    "3x3 Eyes - Sanjiyan Henjou (Japan)": 2,
    "3x3 Eyes - Sanjiyan Henjou (Japan) (Rev 1)": 2,
    "Advanced V.G. (Japan)": 5,
}
found = {disc["name"]: row for disc, row, _, _ in results}
for name, row in expected.items():
    check(found.get(name) == row, "%s maps to row %s, not %s" % (name, row, found.get(name)))
# Editions with the same data track that the names do not tell apart.
check(found.get("Tokimeki Memorial (Japan) (Rev 1)") is None, "Tokimeki Memorial (Rev 1) is not guessed")

with tempfile.TemporaryDirectory() as folder:
    with open(dat_path, encoding="ascii") as source:
        text = source.read()
    cases = {"cut short": text[: len(text) // 2], "no DAT": "just some text\n",
             "no rom": 'game (\n\tname "X (Japan)"\n\tregion "Japan"\n)\n'}
    for what, content in cases.items():
        bad = os.path.join(folder, "bad.dat")
        with open(bad, "w", encoding="ascii") as out:
            out.write(content)
        run = subprocess.run([sys.executable, generator_path, titles_path, bad, os.path.join(folder, "out.cpp")],
                             capture_output=True, text=True)
        check(run.returncode != 0 and run.stderr.startswith("generate_redump_table: "),
              "a DAT %s is refused with a message (exit %d, %r)" % (what, run.returncode, run.stderr[:80]))

if failures:
    for failure in failures:
        print("FAIL: " + failure)
    sys.exit(1)
mapped = [row for _, row, _, _ in results if row is not None]
print("redump mapping: %d discs, %d mapped to %d rows" % (len(discs), len(mapped), len(set(mapped))))

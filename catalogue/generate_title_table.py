#!/usr/bin/env python3
"""Turn titles.tsv into the C++ source of the constant title table.

Usage: generate_title_table.py titles.tsv lead_ins.tsv title_notes.tsv output.cpp

The table lives in the program as constant data; this runs at build time so
the data file stays the one place where a size is written down. Titles become
Windows-1252 bytes, the program's text encoding.
"""

import sys

TITLE_COUNT = 501
MAX_TRACKS = 100
# Each note a bit of TitleRecord::notes (catalogue/title_table.h).
NOTES = {"system-card-1": 1, "games-express": 2, "arcade-card": 4, "pocket-no-boot": 8}


def fail(message):
    sys.stderr.write("generate_title_table: %s\n" % message)
    sys.exit(1)


def c_string(text):
    # Octal escapes always take three digits, so no following character can
    # be swallowed into an escape the way a hex escape would.
    out = []
    for byte in text.encode("cp1252"):
        if byte in (0x22, 0x5C) or byte < 0x20 or byte > 0x7E:
            out.append("\\%03o" % byte)
        else:
            out.append(chr(byte))
    return '"' + "".join(out) + '"'


def data_lines(path):
    """The numbered lines of a TSV file that hold data, split at the tabs."""
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield number, line.split("\t")


def read_rows(path):
    rows = []
    for number, fields in data_lines(path):
        if len(fields) != 3:
            fail("%s:%d: expected three tab-separated fields" % (path, number))
        row, title, tokens = fields
        if int(row) != len(rows):
            fail("%s:%d: row %s out of sequence" % (path, number, row))
        tracks = []
        for token in tokens.split(" "):
            if token[0] not in "AD" or not token[1:].isdigit():
                fail("%s:%d: bad track token %r" % (path, number, token))
            tracks.append((1 if token[0] == "A" else 0, int(token[1:])))
        if not 1 <= len(tracks) < MAX_TRACKS:
            fail("%s:%d: %d tracks" % (path, number, len(tracks)))
        rows.append((title, tracks))
    if len(rows) != TITLE_COUNT:
        fail("%s: %d rows, expected %d" % (path, len(rows), TITLE_COUNT))
    return rows


def read_lead_ins(path, rows):
    lead_ins = {}
    for number, fields in data_lines(path):
        if len(fields) != 3 or not fields[0].isdigit() or not fields[2].isdigit():
            fail("%s:%d: expected row, title and sectors" % (path, number))
        row = int(fields[0])
        if row >= len(rows) or rows[row][0] != fields[1]:
            fail("%s:%d: row %s is not %r" % (path, number, fields[0], fields[1]))
        lead_ins[row] = int(fields[2])
    return lead_ins


def read_notes(path, rows):
    notes = {}
    for number, fields in data_lines(path):
        if len(fields) != 3 or not fields[0].isdigit() or fields[2] not in NOTES:
            fail("%s:%d: expected row, title and one of %s" % (path, number, ", ".join(NOTES)))
        row = int(fields[0])
        if row >= len(rows) or rows[row][0] != fields[1]:
            fail("%s:%d: row %s is not %r" % (path, number, fields[0], fields[1]))
        notes[row] = notes.get(row, 0) | NOTES[fields[2]]
    return notes


def main():
    if len(sys.argv) != 5:
        fail("usage: generate_title_table.py titles.tsv lead_ins.tsv title_notes.tsv output.cpp")
    rows = read_rows(sys.argv[1])
    lead_ins = read_lead_ins(sys.argv[2], rows)
    notes = read_notes(sys.argv[3], rows)
    lines = [
        "// Generated from catalogue/titles.tsv by generate_title_table.py; do not edit.",
        '#include "catalogue/title_table.h"',
        "",
        "const char titleText[] =",
    ]
    offsets = []
    offset = 0
    for title, _ in rows:
        offsets.append(offset)
        # Each title ends in an explicit NUL; the last one's NUL is the array's own.
        lines.append("    %s%s" % (c_string(title), ' "\\000"' if len(offsets) < len(rows) else ";"))
        offset += len(title.encode("cp1252")) + 1
    lines.append("")
    lines.append("const TitleRecord titleTable[kTitleCount] = {")
    for row, ((title, tracks), start) in enumerate(zip(rows, offsets)):
        slots = ", ".join("{%d, %du}" % track for track in tracks)
        lines.append("    {%du, %du, %du, {%s}}," % (start, lead_ins.get(row, 0), notes.get(row, 0), slots))
    lines.append("};")
    with open(sys.argv[4], "w", encoding="ascii", newline="\n") as output:
        output.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

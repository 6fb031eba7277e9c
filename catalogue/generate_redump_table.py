#!/usr/bin/env python3
"""Turn the reviewed map of redump's discs into the C++ source of the program's table.

Usage: generate_redump_table.py titles.tsv lead_ins.tsv redump.dat all-tracks.smdb \
           redump_discs.tsv redump_sheets.tsv output.cpp

redump_discs.tsv says which row each of redump's discs is and how its files
lie on the disc; redump_sheets.tsv which of the 2020 list's sheets that layout
gives. Both are kept reviewed in catalogue/ and made by derive_redump_map.py;
this decides nothing: it takes each disc's checksums from the DAT (its data
track) and the list (its audio tracks, and the data track of a disc the list
alone has), works out each file's size from the layout, and fails on a line
that does not fit the sources (a disc or folder they lack, a layout that
leaves a file without its track or the DAT's file at another size).

A disc of one row takes its audio tracks from its folder; an edition that
several rows fit alike is listed under each with its data track alone, since
its audio files' sizes differ from row to row and the data cannot tell which
is its own. The output is sorted by row, a row's mapped discs before its
editions.
"""

import re
import sys

from redump_sources import (DATA_AFTER_AUDIO_GAP, data_lines, fail, file_sectors, read_all_tracks, read_discs,
                            read_lead_ins, read_rows, usual_pregaps)


def c_bytes(hexadecimal):
    return "{" + ", ".join("0x" + hexadecimal[i:i + 2] for i in range(0, len(hexadecimal), 2)) + "}"


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def read_map(path):
    """The disc lines: [(line number, disc, source, rows, folder, pregaps text, catalog)]."""
    lines = []
    for number, fields in data_lines(path):
        if len(fields) != 7 or fields[1] not in ("dat", "list") or fields[5] not in ("yes", "no"):
            fail("%s:%d: expected disc, dat|list, rows, folder, pregaps, yes|no and the evidence" % (path, number))
        disc, source, rows, folder, pregaps, catalog, _ = fields
        rows = [] if rows == "-" else [int(row) for row in rows.split(" ")]
        lines.append((number, disc, source, rows, None if folder == "-" else folder, pregaps, catalog == "yes"))
    return lines


def read_sheets(path):
    """The sheet lines: [(folder, disc or None, catalog, reproduced)]."""
    sheets = []
    for number, fields in data_lines(path):
        if len(fields) != 4 or fields[2] not in ("yes", "no"):
            fail("%s:%d: expected sheet, disc, yes|no and the result" % (path, number))
        sheets.append((fields[0], None if fields[1] == "-" else fields[1], fields[2] == "yes",
                       fields[3] == "reproduced"))
    return sheets


def layout_of(text, tracks, lead_in, where):
    """Each track's pregap in its file: the TOC database's gaps, but those the text names."""
    pregaps = usual_pregaps(tracks, lead_in)
    if text != "gaps":
        for item in text.split(" "):
            match = re.fullmatch(r"(\d+):(\d+)", item)
            if not match or not 1 <= int(match.group(1)) <= len(tracks):
                fail("%s: %r is no TRACK:SECTORS of the row's tracks" % (where, item))
            pregaps[int(match.group(1)) - 1] = int(match.group(2))
    return pregaps


def later_pregap(tracks, k, pregaps):
    """The pregap of the disc's other data tracks after audio (the first of them; a disc whose
    files are not all known holds it before each), else the usual one."""
    for j in range(1, len(tracks)):
        if j != k and tracks[j][0] == "D" and tracks[j - 1][0] == "A":
            return pregaps[j]
    return min(pregaps[k], DATA_AFTER_AUDIO_GAP) if k > 0 else DATA_AFTER_AUDIO_GAP


def table_entries(rows, lead_ins, discs, folders, lines, map_path):
    """One entry a disc and row: (row, edition, name, data track, pregap, later pregap, files' name,
    catalog, in the DAT, crc, size, sha1, [(track, pregap, size, crc, sha1)])."""
    tracks_of = {number: tracks for number, _, tracks in rows}
    dat = {disc["name"]: disc for disc in discs}
    entries = []
    for number, name, source, found_rows, folder, pregaps_text, catalog in lines:
        where = "%s:%d" % (map_path, number)
        if folder is not None and folder not in folders:
            fail("%s: the list has no folder %r" % (where, folder))
        for row in found_rows:
            if row not in tracks_of:
                fail("%s: no row %d" % (where, row))
            tracks, lead_in = tracks_of[row], lead_ins.get(row, 0)
            pregaps = layout_of(pregaps_text, tracks, lead_in, where)
            sizes = file_sectors(tracks, lead_in, pregaps)
            if sizes is None:
                fail("%s: the layout leaves a file of row %d without its track" % (where, row))
            listed = folders[folder]["tracks"] if folder is not None else {}
            if folder is not None and sorted(listed) != list(range(1, len(tracks) + 1)):
                fail("%s: %r holds no file for each of row %d's tracks" % (where, folder, row))
            if source == "dat":
                if name not in dat:
                    fail("%s: the DAT has no disc %r" % (where, name))
                disc = dat[name]
                k = disc["track"] - 1
                if k >= len(tracks) or tracks[k][0] != "D" or sizes[k] * 2352 != disc["size"]:
                    fail("%s: the layout does not hold the DAT's file of track %d at its size on row %d" %
                         (where, k + 1, row))
                files = re.sub(r"( \(Track \d+\))?\.bin$", "", disc["rom"])
                crc, size, sha1 = disc["crc"], disc["size"], disc["sha1"]
            else:
                if folder is None:
                    fail("%s: a disc of the list alone needs its folder" % where)
                k = next(j for j, token in enumerate(tracks) if token[0] == "D")
                files = folders[folder]["base"]
                (crc, sha1), size = listed[k + 1], sizes[k] * 2352
            audio = []
            if folder is not None and len(found_rows) == 1:
                audio = [(j + 1, pregaps[j], sizes[j] * 2352) + listed[j + 1]
                         for j, token in enumerate(tracks) if token[0] == "A"]
            entries.append((row, len(found_rows) > 1, name, k + 1, pregaps[k], later_pregap(tracks, k, pregaps), files,
                            catalog, source == "dat", crc, size, sha1, audio))
    return sorted(entries, key=lambda e: (e[0], e[1], e[2]))


def write_table(entries, sheets, folders, output):
    names, offsets = [], {}

    def offset_of(name):
        if name not in offsets:
            offsets[name] = sum(len(n) + 1 for n in names)
            names.append(name)
        return offsets[name]

    lines = ['// Generated by catalogue/generate_redump_table.py from catalogue/redump_discs.tsv, '
             'catalogue/redump_sheets.tsv and catalogue/redump/; do not edit.',
             '#include "catalogue/redump_table.h"', '']
    disc_lines, audio_lines, sheet_lines, first, index_of = [], [], [], 0, {}
    for index, (row, edition, name, track, pregap, later, files, catalog, in_dat, crc, size, sha1,
                audio) in enumerate(entries):
        index_of.setdefault(name, index)
        disc_lines.append("    {%d, %d, %d, %d, %u, %u, %s, %s, %s, 0x%08Xu, %du, %s, %d, %d}," %
                          (row, track, pregap, later, offset_of(name), offset_of(files), "true" if catalog else "false",
                           "true" if in_dat else "false", "true" if edition else "false", crc, size, c_bytes(sha1),
                           first, len(audio)))
        for number, audio_pregap, bytes_, audio_crc, audio_sha1 in audio:
            audio_lines.append("    {%d, %d, %du, 0x%08Xu, %s}," % (number, audio_pregap, bytes_, audio_crc,
                                                                 c_bytes(audio_sha1)))
        first += len(audio)
    count = 0
    for folder, disc, catalog, reproduced in sheets:
        if disc is None or disc not in index_of:
            continue
        count += 1
        sheet_lines.append("    {%d, %u, %s, %s, %s}," % (index_of[disc], offset_of(folders[folder]["base"]),
                                                          "true" if catalog else "false",
                                                          "true" if reproduced else "false",
                                                          c_bytes(folders[folder]["sheet"])))
    lines += ["extern const char redumpNames[] ="] + ["    %s \"\\0\"" % c_string(n) for n in names] + ['    "";', ""]
    lines += ["extern const uint32_t redumpDiscCount = %d;" % len(entries), "extern const RedumpDisc redumpDiscs[] = {"]
    lines += disc_lines + ["};", "", "extern const RedumpAudioTrack redumpAudioTracks[] = {"] + audio_lines + ["};", ""]
    lines += ["extern const uint32_t redumpSheetCount = %d;" % count, "extern const RedumpSheet redumpSheets[] = {"]
    lines += sheet_lines + ["};"]
    with open(output, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 8:
        fail("usage: generate_redump_table.py titles.tsv lead_ins.tsv redump.dat all-tracks.smdb "
             "redump_discs.tsv redump_sheets.tsv output.cpp")
    rows = read_rows(sys.argv[1])
    lead_ins = read_lead_ins(sys.argv[2])
    discs = read_discs(sys.argv[3])
    folders = read_all_tracks(sys.argv[4])
    lines = read_map(sys.argv[5])
    sheets = read_sheets(sys.argv[6])
    for folder, disc, _, _ in sheets:
        if folder not in folders or not folders[folder]["sheet"]:
            fail("%s: the list has no sheet %r" % (sys.argv[6], folder))
    write_table(table_entries(rows, lead_ins, discs, folders, lines, sys.argv[5]), sheets, folders, sys.argv[7])
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Map redump's dumps of PC Engine CD discs to the title table's rows.

Usage: generate_redump_table.py titles.tsv redump.dat all-tracks.smdb output.cpp
       generate_redump_table.py titles.tsv redump.dat all-tracks.smdb --report

redump.dat is a clrmamepro DAT with one game a disc and one rom a game: the
disc's main data track as redump dumps it (its pregap sectors, then its data
sectors, 2352 bytes each). A disc maps to a row when

  - the rom's track is a data track of the row, and the rom's sectors minus
    the row's ISO sectors are a pregap the disc can have there: 0 for a data
    track 1, else 150, 224 or 225 (2 seconds, 3 seconds, and the 224 of the
    discs whose data track starts a sector early);
  - the region agrees (Japan: a " (J)" row, USA: " (U)", World: either);
  - the names agree: equal, one the start of the other, or alike enough
    (the two sources spell the same titles differently), once both are
    folded the same way (letter case, punctuation, roman numerals, a
    trailing ", The", bracketed notes).

A disc that fits no row, or several rows equally, is left unmapped and listed
by --report; nothing is guessed.

all-tracks.smdb lists every track file of redump's dumps (one a line: sha256,
path, sha1, md5, crc32), audio tracks included, without sizes. A mapped
disc's audio tracks are taken from it when a folder bears the disc's name
and holds one file for each of the row's tracks; the size of each audio
track's file is that of its WAV file's audio and the gaps redump keeps in it:
the 150 sectors before an audio track that follows data, and, before a data
track, the sectors of the table's 225-sector gap that the disc's data track
does not hold as its pregap. A mapped disc without such a folder is listed
by --report.

The output is the C++ source of the table of mapped discs, sorted by row, and
of their audio tracks. The run fails on a file it cannot read whole.
"""

import difflib
import re
import sys

PREGAPS_AFTER_AUDIO = (150, 224, 225)
ALIKE = 0.6       # similarity of folded names that counts as the same title
CLEAR_LEAD = 0.15  # how far the best row must lead the next to be chosen
ROMAN = {"i": "1", "ii": "2", "iii": "3", "iv": "4", "v": "5", "vi": "6"}


def fail(message):
    sys.stderr.write("generate_redump_table: %s\n" % message)
    sys.exit(1)


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            number, title, tracks = line.rstrip("\n").split("\t")
            rows.append((int(number), title, tracks.split(" ")))
    return rows


GAME = re.compile(r'^game \($\n(.*?)^\)$', re.MULTILINE | re.DOTALL)
FIELD = re.compile(r'^\t(name|region|serial) "([^"\\]*)"$', re.MULTILINE)
ROM = re.compile(r'^\trom \( name "([^"\\]*)" size (\d+) crc ([0-9A-Fa-f]{8}) md5 ([0-9A-Fa-f]{32}) '
                 r'sha1 ([0-9A-Fa-f]{40})(?: serial "[^"\\]*")? \)$', re.MULTILINE)


def read_discs(path):
    with open(path, encoding="ascii") as source:
        text = source.read()
    blocks = GAME.findall(text)
    if not blocks:
        fail("%s holds no game entry of a clrmamepro DAT" % path)
    if len(blocks) != text.count("\ngame (") + text.startswith("game ("):
        fail("%s: a game entry is not closed where it should be" % path)
    discs = []
    for block in blocks:
        fields = dict(FIELD.findall(block))
        roms = ROM.findall(block)
        if "name" not in fields or len(roms) != 1:
            fail("%s: the game entry %r has no name or not exactly one rom" % (path, block[:60]))
        rom, size, crc, _, sha1 = roms[0]
        if int(size) % 2352 != 0:
            fail("%s: %s is no whole number of 2352-byte sectors" % (path, rom))
        track = re.search(r"\(Track 0?(\d+)\)\.bin$", rom)
        discs.append({"name": fields["name"], "region": fields.get("region", ""), "rom": rom,
                      "track": int(track.group(1)) if track else 1, "sectors": int(size) // 2352,
                      "size": int(size), "crc": int(crc, 16), "sha1": sha1.lower()})
    return discs


def read_all_tracks(path):
    """Each disc folder's track files: {disc name: {track: (crc, sha1)}}."""
    discs = {}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 5 or not re.fullmatch(r"[0-9a-f]{40}", fields[2]) or \
                    not re.fullmatch(r"[0-9a-f]{8}", fields[4]):
                fail("%s, line %d: not sha256, path, sha1, md5 and crc32" % (path, number))
            folder, _, file = fields[1].rpartition("/")
            if not file.endswith(".bin"):
                continue
            disc = folder.rpartition("/")[2]
            track = re.search(r"\(Track (\d+)\)\.bin$", file)
            discs.setdefault(disc, {})[int(track.group(1)) if track else 1] = (int(fields[4], 16), fields[2])
    if not discs:
        fail("%s lists no track file" % path)
    return discs


def audio_tracks(disc, tracks, gap, all_tracks):
    """The disc's audio track files as (track, size, crc, sha1), or None."""
    files = all_tracks.get(disc["name"])
    if files is None or sorted(files) != list(range(1, len(tracks) + 1)):
        return None
    audio = []
    for k, track in enumerate(tracks, 1):
        if track[0] != "A":
            continue
        sectors = (int(track[1:]) - 44) // 2352
        if k > 1 and tracks[k - 2][0] == "D":
            sectors += 150
        if k < len(tracks) and tracks[k][0] == "D":
            sectors += 225 - (gap if k + 1 == disc["track"] else 225)
        audio.append((k, sectors * 2352) + files[k])
    return audio


def folded(name):
    text = re.sub(r"\([^)]*\)|\{[^}]*\}|\[[^]]*\]", "", name.lower()).strip()
    text = re.sub(r"^(.*), the\b", r"the \1", text)
    words = [ROMAN.get(w, w) for w in re.findall(r"[a-z0-9]+", text.replace("&", " and ").replace("'", ""))]
    if words and words[0] == "the":
        words = words[1:]
    return "".join(words)


def likeness(a, b):
    if a == b:
        return 1.0
    if a.startswith(b) or b.startswith(a):
        return 0.95
    return difflib.SequenceMatcher(None, a, b).ratio()


def pregap(disc, tracks):
    k = disc["track"]
    if k > len(tracks) or tracks[k - 1][0] != "D":
        return None
    sectors = disc["sectors"] - int(tracks[k - 1][1:]) // 2048
    allowed = (0,) if k == 1 else PREGAPS_AFTER_AUDIO
    return sectors if sectors in allowed else None


def region_agrees(disc, title):
    mark = "Japan" if title.endswith(" (J)") else "USA"
    return disc["region"] in (mark, "World", "")


def map_discs(rows, discs):
    """Each disc's row and pregap, or why it has none."""
    results = []
    for disc in discs:
        candidates = []
        for number, title, tracks in rows:
            gap = pregap(disc, tracks)
            if gap is None or not region_agrees(disc, title):
                continue
            alike = likeness(folded(disc["name"]), folded(title))
            if alike >= ALIKE:
                candidates.append((alike, number, gap))
        candidates.sort(key=lambda c: (-c[0], c[1]))
        exact = [c for c in candidates if c[0] == 1.0]
        if len(exact) == 1:
            results.append((disc, exact[0][1], exact[0][2], None))
        elif len(candidates) == 1 or (len(candidates) > 1 and not exact and
                                      candidates[0][0] >= candidates[1][0] + CLEAR_LEAD):
            results.append((disc, candidates[0][1], candidates[0][2], None))
        elif candidates:
            results.append((disc, None, None, "several rows: " + ", ".join(str(c[1]) for c in candidates)))
        else:
            results.append((disc, None, None, "no row of its size and name"))
    return results


def c_bytes(hexadecimal):
    return "{" + ", ".join("0x" + hexadecimal[i:i + 2] for i in range(0, len(hexadecimal), 2)) + "}"


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_table(results, rows, all_tracks, output):
    """The C++ source of the mapped discs, sorted by row, their names and audio tracks."""
    mapped = sorted(((row, gap, disc) for disc, row, gap, _ in results if row is not None),
                    key=lambda m: (m[0], m[2]["name"]))
    tracks_of = {number: tracks for number, _, tracks in rows}
    names, offsets, used = [], [], 0
    for _, _, disc in mapped:
        offsets.append(used)
        names.append(c_string(disc["name"]) + ' "\\0"')
        used += len(disc["name"]) + 1
    lines = ['// Generated by catalogue/generate_redump_table.py from catalogue/redump/; do not edit.',
             '#include "catalogue/redump_table.h"', '',
             "extern const char redumpNames[] ="]
    lines += ["    " + name for name in names] + ["    \"\";", ""]
    audio_lines, first = [], 0
    lines.append("extern const uint32_t redumpDiscCount = %d;" % len(mapped))
    lines.append("extern const RedumpDisc redumpDiscs[] = {")
    for offset, (row, gap, disc) in zip(offsets, mapped):
        audio = audio_tracks(disc, tracks_of[row], gap, all_tracks) or []
        lines.append("    {%d, %d, %d, %u, 0x%08Xu, %du, %s, %d, %d}," %
                     (row, disc["track"], gap, offset, disc["crc"], disc["size"], c_bytes(disc["sha1"]), first,
                      len(audio)))
        for track, size, crc, sha1 in audio:
            audio_lines.append("    {%d, %du, 0x%08Xu, %s}," % (track, size, crc, c_bytes(sha1)))
        first += len(audio)
    lines.append("};")
    lines += ["", "extern const RedumpAudioTrack redumpAudioTracks[] = {"] + audio_lines + ["};"]
    with open(output, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 5:
        fail("usage: generate_redump_table.py titles.tsv redump.dat all-tracks.smdb output.cpp|--report")
    rows = read_rows(sys.argv[1])
    discs = read_discs(sys.argv[2])
    all_tracks = read_all_tracks(sys.argv[3])
    results = map_discs(rows, discs)
    mapped_rows = {row for _, row, _, _ in results if row is not None}
    mapped = sum(1 for _, row, _, _ in results if row is not None)
    if sys.argv[4] == "--report":
        print("%d discs, %d mapped to %d rows, %d not mapped" %
              (len(discs), mapped, len(mapped_rows), len(discs) - mapped))
        tracks_of = {number: tracks for number, _, tracks in rows}
        with_audio = [disc for disc, row, gap, _ in results
                      if row is not None and audio_tracks(disc, tracks_of[row], gap, all_tracks) is not None]
        print("%d mapped discs with every track's checksums" % len(with_audio))
        for disc, row, _, why in results:
            if row is None:
                print("not mapped\t%s\t%s" % (disc["name"], why))
        for disc, row, gap, _ in results:
            if row is not None and disc not in with_audio:
                print("no audio tracks\t%s\tno folder of that name with one file a track of row %d" %
                      (disc["name"], row))
        return 0
    write_table(results, rows, all_tracks, sys.argv[4])
    return 0


if __name__ == "__main__":
    sys.exit(main())
